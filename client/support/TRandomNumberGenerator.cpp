/*
 * Gathers seed bytes in Results, turns them into the generator's state at the first draw and then
 * hands out numbers in blocks of 256. getNumber drives the rest: its first call adds the entropy
 * bytes and runs init, which spreads the seed over Memory and makes the first block through
 * generate. Later calls read that block and have generate replace it once it is used up. Results
 * therefore holds the seed before the start and output after it.
 */
#include "support/TRandomNumberGenerator.h"

#include "platform/sys/Entropy.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"

namespace {

constexpr uint32_t GOLDEN_RATIO = 0x9E3779B9u;

void Mix(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t& f, uint32_t& g, uint32_t& h) {
  a ^= b << 11;
  d += a;
  b += c;
  b ^= c >> 2;
  e += b;
  c += d;
  c ^= d << 8;
  f += c;
  d += e;
  d ^= e >> 16;
  g += d;
  e += f;
  e ^= f << 10;
  h += e;
  f += g;
  f ^= g >> 4;
  a += f;
  g += h;
  g ^= h << 8;
  b += g;
  h += a;
  h ^= a >> 9;
  c += h;
  a += b;
}

// Overwrites memory that held key material, in a way the compiler keeps.
void Wipe(void* Data, size_t Size) {
  volatile unsigned char* Bytes = static_cast<volatile unsigned char*>(Data);
  for (size_t i = 0; i < Size; ++i) Bytes[i] = 0;
}

}  // namespace

TRandomNumberGenerator::TRandomNumberGenerator() : Entropy(&platform::sys::FillWithEntropy) {}

TRandomNumberGenerator::TRandomNumberGenerator(EntropySource Source) : Entropy(Source) {}

TRandomNumberGenerator::~TRandomNumberGenerator() {
  Wipe(Results, sizeof Results);
  Wipe(Memory, sizeof Memory);
  A = B = C = 0;
}

void TRandomNumberGenerator::addSeedByte(int Value) {
  if (Started) return;
  // Adding instead of assigning keeps earlier input when the position comes round again: 200 and
  // then 100 on the same word leave 300.
  Results[SeedPosition] += static_cast<uint32_t>(Value) & 0xFFu;
  SeedPosition = static_cast<uint16_t>((SeedPosition + 1) & 0xFF);
}

uint32_t TRandomNumberGenerator::getNumber() {
  if (!Started) {
    if (Entropy != nullptr) {
      unsigned char Bytes[ENTROPY_BYTES];
      if (!Entropy(Bytes, sizeof Bytes)) {
        Wipe(Bytes, sizeof Bytes);
        throw TMyException(__FILE__, __LINE__, "no random bytes from the operating system");
      }
      for (size_t i = 0; i < ENTROPY_BYTES / 4; ++i)
        Results[i] += uint32_t(Bytes[4 * i]) | uint32_t(Bytes[4 * i + 1]) << 8 | uint32_t(Bytes[4 * i + 2]) << 16 |
                      uint32_t(Bytes[4 * i + 3]) << 24;
      Wipe(Bytes, sizeof Bytes);
    }
    init();
    // Set only after the entropy call has succeeded, so a throw leaves the generator unstarted and
    // the next call tries again.
    Started = true;
  }
  // ResultCounter is the number of unread words, which are taken from the end: 256 returns
  // Results[255], 1 returns Results[0]. At 0 the subtraction wraps, but the refill then stores
  // 255, as its first word is handed out at once.
  const uint32_t n = ResultCounter;
  ResultCounter = n - 1;
  if (n == 0) {
    generate();
    ResultCounter = 255;
    return Results[255];
  }
  return Results[n - 1];
}

void TRandomNumberGenerator::init() {
  uint32_t a, b, c, d, e, f, g, h;
  a = b = c = d = e = f = g = h = GOLDEN_RATIO;
  A = B = C = 0;
  for (int i = 0; i < 4; ++i) Mix(a, b, c, d, e, f, g, h);
  // The second pass feeds Memory back into itself, so that the last seed words also affect the
  // first words of the state.
  for (int Pass = 0; Pass < 2; ++Pass) {
    const uint32_t* Source = Pass == 0 ? Results : Memory;
    for (int i = 0; i < 256; i += 8) {
      a += Source[i];
      b += Source[i + 1];
      c += Source[i + 2];
      d += Source[i + 3];
      e += Source[i + 4];
      f += Source[i + 5];
      g += Source[i + 6];
      h += Source[i + 7];
      Mix(a, b, c, d, e, f, g, h);
      Memory[i] = a;
      Memory[i + 1] = b;
      Memory[i + 2] = c;
      Memory[i + 3] = d;
      Memory[i + 4] = e;
      Memory[i + 5] = f;
      Memory[i + 6] = g;
      Memory[i + 7] = h;
    }
  }
  generate();
  ResultCounter = 256;
}

void TRandomNumberGenerator::generate() {
  uint32_t a = A;
  uint32_t b = B + (++C);
  for (int i = 0; i < 256; ++i) {
    switch (i & 3) {
      case 0: a ^= a << 13; break;
      case 1: a ^= a >> 6; break;
      case 2: a ^= a << 2; break;
      default: a ^= a >> 16; break;
    }
    // The old word must be read before Memory[i] is overwritten, because it both selects the word
    // for y and goes into the result.
    const uint32_t x = Memory[i];
    a += Memory[(i + 128) & 255];
    const uint32_t y = Memory[(x >> 2) & 255] + a + b;
    Memory[i] = y;
    b = Memory[(y >> 10) & 255] + x;
    Results[i] = b;
  }
  A = a;
  B = b;
}

// The generator of the whole program, built with the other static objects.
static TStaticObject<TRandomNumberGenerator> RandomNumberGenerator(EStaticSource::TRandomNumberGenerator, 1);

TRandomNumberGenerator& GetRandomNumberGenerator() { return RandomNumberGenerator.get(); }

#include "support/TRandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/MyException.h"

namespace {

// ISAAC as published (randinit with the seed flag, then isaac), written out
// on its own so that the generator is checked against a second reading of the
// algorithm rather than against itself.
struct ReferenceIsaac {
  uint32_t randrsl[256] = {};
  uint32_t mm[256] = {};
  uint32_t aa = 0, bb = 0, cc = 0;

  static void mix(uint32_t* v) {
    uint32_t &a = v[0], &b = v[1], &c = v[2], &d = v[3], &e = v[4], &f = v[5], &g = v[6], &h = v[7];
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

  void isaac() {
    cc = cc + 1;
    bb = bb + cc;
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t x = mm[i];
      switch (i % 4) {
        case 0: aa = aa ^ (aa << 13); break;
        case 1: aa = aa ^ (aa >> 6); break;
        case 2: aa = aa ^ (aa << 2); break;
        case 3: aa = aa ^ (aa >> 16); break;
      }
      aa = mm[(i + 128) % 256] + aa;
      const uint32_t y = mm[(x >> 2) % 256] + aa + bb;
      mm[i] = y;
      bb = mm[(y >> 10) % 256] + x;
      randrsl[i] = bb;
    }
  }

  void randinit() {
    uint32_t v[8];
    for (uint32_t& w : v) w = 0x9e3779b9;
    aa = bb = cc = 0;
    for (int i = 0; i < 4; ++i) mix(v);
    for (int i = 0; i < 256; i += 8) {
      for (int j = 0; j < 8; ++j) v[j] += randrsl[i + j];
      mix(v);
      for (int j = 0; j < 8; ++j) mm[i + j] = v[j];
    }
    for (int i = 0; i < 256; i += 8) {
      for (int j = 0; j < 8; ++j) v[j] += mm[i + j];
      mix(v);
      for (int j = 0; j < 8; ++j) mm[i + j] = v[j];
    }
    isaac();
  }

  // The numbers in the order the generator hands them out: each block from
  // its last word down to its first.
  std::vector<uint32_t> draws(int Blocks) {
    randinit();
    std::vector<uint32_t> Out;
    for (int Block = 0; Block < Blocks; ++Block) {
      if (Block > 0) isaac();
      for (int i = 255; i >= 0; --i) Out.push_back(randrsl[i]);
    }
    return Out;
  }
};

std::vector<uint32_t> Draw(TRandomNumberGenerator& Generator, int Count) {
  std::vector<uint32_t> Out;
  for (int i = 0; i < Count; ++i) Out.push_back(Generator.getNumber());
  return Out;
}

TEST(RandomNumberGenerator, AllZeroSeedGivesTheReferenceSequence) {
  TRandomNumberGenerator Generator(nullptr);
  const std::vector<uint32_t> Got = Draw(Generator, 3 * 256);
  EXPECT_EQ(Got, ReferenceIsaac().draws(3));
  // The published test vector of the all-zero seed begins with the second
  // block: f650e4c8 e448e96d 98db2fb4 f5fad54f ..., handed out last to first.
  EXPECT_EQ(Got[511], 0xf650e4c8u);
  EXPECT_EQ(Got[510], 0xe448e96du);
  EXPECT_EQ(Got[509], 0x98db2fb4u);
  EXPECT_EQ(Got[508], 0xf5fad54fu);
}

TEST(RandomNumberGenerator, SeedBytesAreSummedIntoWords) {
  TRandomNumberGenerator Generator(nullptr);
  Generator.addSeedByte(200);
  for (int i = 1; i < 256; ++i) Generator.addSeedByte(i == 5 ? 0x1234 : 0);  // lowest byte only
  EXPECT_EQ(Generator.getSeedPosition(), 0);
  Generator.addSeedByte(100);  // the 257th byte lands on word 0 again
  EXPECT_EQ(Generator.getSeedWord(0), 300u);
  EXPECT_EQ(Generator.getSeedWord(5), 0x34u);
  EXPECT_EQ(Generator.getSeedPosition(), 1);

  ReferenceIsaac Reference;
  Reference.randrsl[0] = 300;
  Reference.randrsl[5] = 0x34;
  const std::vector<uint32_t> Expected = Reference.draws(2);
  EXPECT_EQ(Draw(Generator, 300), std::vector<uint32_t>(Expected.begin(), Expected.begin() + 300));
}

TEST(RandomNumberGenerator, SeedBytesAfterTheStartAreIgnored) {
  TRandomNumberGenerator Seeded(nullptr), Plain(nullptr);
  Seeded.addSeedByte(7);
  Plain.addSeedByte(7);
  EXPECT_EQ(Seeded.getNumber(), Plain.getNumber());
  EXPECT_TRUE(Seeded.isStarted());
  for (int i = 0; i < 600; ++i) Seeded.addSeedByte(i);
  EXPECT_EQ(Draw(Seeded, 600), Draw(Plain, 600));
}

TEST(RandomNumberGenerator, BlocksOf256Numbers) {
  // The 257th draw after the start is the first of a new block.
  ReferenceIsaac Reference;
  const std::vector<uint32_t> Expected = Reference.draws(2);
  TRandomNumberGenerator Generator(nullptr);
  const std::vector<uint32_t> Got = Draw(Generator, 257);
  EXPECT_EQ(Got[0], Expected[0]);
  EXPECT_EQ(Got[255], Expected[255]);
  EXPECT_EQ(Got[256], Expected[256]);
  EXPECT_NE(Got[256], Expected[0]);
}

// Fixed bytes in place of the operating system's.
bool FixedEntropy(void* Buffer, size_t Size) {
  auto* Bytes = static_cast<uint8_t*>(Buffer);
  for (size_t i = 0; i < Size; ++i) Bytes[i] = static_cast<uint8_t>(0xA0 + i);
  return true;
}
bool NoEntropy(void*, size_t) { return false; }
size_t RequestedBytes = 0;
bool CountingEntropy(void* Buffer, size_t Size) {
  RequestedBytes += Size;
  std::memset(Buffer, 0, Size);
  return true;
}

TEST(RandomNumberGenerator, OperatingSystemBytesJoinTheSeedAtTheStart) {
  TRandomNumberGenerator Generator(FixedEntropy);
  Generator.addSeedByte(1);
  Generator.addSeedByte(2);
  // 32 bytes, little-endian into the first eight seed words, on top of the
  // seed bytes given so far.
  ReferenceIsaac Reference;
  for (int w = 0; w < 8; ++w) {
    uint32_t Word = 0;
    for (int b = 0; b < 4; ++b) Word |= uint32_t(0xA0 + 4 * w + b) << (8 * b);
    Reference.randrsl[w] = Word;
  }
  Reference.randrsl[0] += 1;
  Reference.randrsl[1] += 2;
  EXPECT_EQ(Draw(Generator, 256), Reference.draws(1));
}

TEST(RandomNumberGenerator, OperatingSystemBytesAreTakenOnceOnly) {
  RequestedBytes = 0;
  TRandomNumberGenerator Generator(CountingEntropy);
  EXPECT_EQ(RequestedBytes, 0u);
  Draw(Generator, 1000);
  EXPECT_EQ(RequestedBytes, TRandomNumberGenerator::ENTROPY_BYTES);
}

TEST(RandomNumberGenerator, NoOperatingSystemBytesIsAnError) {
  TRandomNumberGenerator Generator(NoEntropy);
  EXPECT_THROW(Generator.getNumber(), TMyException);
  EXPECT_FALSE(Generator.isStarted());
}

TEST(RandomNumberGenerator, TwoDefaultGeneratorsDiffer) {
  // The kernel's bytes make two generators with the same seed bytes differ.
  TRandomNumberGenerator First, Second;
  EXPECT_NE(Draw(First, 8), Draw(Second, 8));
}

}  // namespace

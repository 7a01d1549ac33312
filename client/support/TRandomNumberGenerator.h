// The ISAAC generator (32-bit, 256 words of state) that gives the symmetric
// keys, the filler of the public-key blocks and the padding of encrypted
// frames. Seed bytes from the clock and the user's input are summed into its
// seed until the first number is drawn; at that moment 32 bytes from the
// operating system are added to the seed as well, so that the numbers cannot
// be predicted from the seed bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>

class TRandomNumberGenerator {
 public:
  // Where the operating system's bytes come from; false reports a failure.
  using EntropySource = bool (*)(void* Buffer, size_t Size);
  static constexpr size_t ENTROPY_BYTES = 32;

  // Takes the operating system's bytes through platform::sys.
  TRandomNumberGenerator();
  // Takes them from Source; a null Source adds none, so that the numbers
  // follow from the seed bytes alone (for tests that seed explicitly).
  explicit TRandomNumberGenerator(EntropySource Source);
  virtual ~TRandomNumberGenerator();
  TRandomNumberGenerator(const TRandomNumberGenerator&) = default;
  TRandomNumberGenerator& operator=(const TRandomNumberGenerator&) = default;

  // Adds the value's lowest byte to the seed word at the seed position and
  // moves the position on (255 wraps to 0). Ignored once started.
  void addSeedByte(int Value);
  // The next number. The first call starts the generator; it throws
  // TMyException when the operating system gives no random bytes.
  uint32_t getNumber();

  bool isStarted() const { return Started; }
  uint16_t getSeedPosition() const { return SeedPosition; }
  uint32_t getSeedWord(int Index) const { return Results[Index & 255]; }

 private:
  void init();
  void generate();

  bool Started = false;
  uint16_t SeedPosition = 0;
  uint32_t ResultCounter = 0;
  uint32_t Results[256] = {};
  uint32_t Memory[256] = {};
  uint32_t A = 0, B = 0, C = 0;
  EntropySource Entropy;
};

// The program's one generator, a static object (see StaticObjects.h).
TRandomNumberGenerator& GetRandomNumberGenerator();

// The frame cipher over one 2 KiB frame and one public-key block as the login
// request builds it (modulus parsed from its text, then the Montgomery power),
// beside GMP's mpz_powm with the same modulus.
#include <benchmark/benchmark.h>

#include <gmp.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

#include "support/LargeNumber.h"
#include "support/XTEA.h"

namespace {

constexpr size_t FrameSize = 2048;
constexpr size_t FirstEncrypted = 6;  // after the length and the checksum

TXTEASymmetricKey BenchKey() {
  uint8_t Bytes[16];
  for (int I = 0; I < 16; ++I) Bytes[I] = uint8_t(0x5A ^ (I * 37));
  TXTEASymmetricKey Key;
  Key.setKey(Bytes);
  return Key;
}

void BM_XTEAEncryptFrame(benchmark::State& State) {
  const TXTEASymmetricKey Key = BenchKey();
  std::array<uint8_t, FrameSize> Frame{};
  for (size_t I = 0; I < FrameSize; ++I) Frame[I] = uint8_t(I);
  size_t Bytes = 0;
  for (auto _ : State) {
    for (size_t Offset = FirstEncrypted; Offset + 8 <= FrameSize; Offset += 8) {
      Key.encryptBlock(Frame.data() + Offset);
    }
    benchmark::DoNotOptimize(Frame.data());
    benchmark::ClobberMemory();
    Bytes += (FrameSize - FirstEncrypted) / 8 * 8;
  }
  State.SetBytesProcessed(int64_t(Bytes));
}
BENCHMARK(BM_XTEAEncryptFrame);

void BM_XTEADecryptFrame(benchmark::State& State) {
  const TXTEASymmetricKey Key = BenchKey();
  std::array<uint8_t, FrameSize> Frame{};
  for (size_t I = 0; I < FrameSize; ++I) Frame[I] = uint8_t(I * 7);
  size_t Bytes = 0;
  for (auto _ : State) {
    for (size_t Offset = FirstEncrypted; Offset + 8 <= FrameSize; Offset += 8) {
      Key.decryptBlock(Frame.data() + Offset);
    }
    benchmark::DoNotOptimize(Frame.data());
    benchmark::ClobberMemory();
    Bytes += (FrameSize - FirstEncrypted) / 8 * 8;
  }
  State.SetBytesProcessed(int64_t(Bytes));
}
BENCHMARK(BM_XTEADecryptFrame);

// A fixed 1024-bit RSA modulus (product of two 512-bit primes) made with GMP.
struct KeyPair {
  std::string ModulusText;
  mpz_t Modulus, Exponent;
  KeyPair() {
    mpz_inits(Modulus, Exponent, nullptr);
    mpz_set_ui(Exponent, 65537);
    gmp_randstate_t Random;
    gmp_randinit_mt(Random);
    gmp_randseed_ui(Random, 2024);
    mpz_t P, Q;
    mpz_inits(P, Q, nullptr);
    for (mpz_ptr Prime : {P, Q}) {
      mpz_urandomb(Prime, Random, 512);
      mpz_setbit(Prime, 511);
      mpz_setbit(Prime, 510);
      mpz_nextprime(Prime, Prime);
    }
    mpz_mul(Modulus, P, Q);
    mpz_clears(P, Q, nullptr);
    gmp_randclear(Random);
    char* Text = mpz_get_str(nullptr, 10, Modulus);
    ModulusText = Text;
    free(Text);
  }
  ~KeyPair() { mpz_clears(Modulus, Exponent, nullptr); }
};

const KeyPair& Pair() {
  static const KeyPair P;
  return P;
}

std::array<uint8_t, 128> PlainBlock() {
  std::array<uint8_t, 128> Block;
  for (size_t I = 0; I < Block.size(); ++I) Block[I] = uint8_t(I * 131 + 7);
  Block[0] = 0;
  return Block;
}

// One block as the login request does it: a key object, the modulus parsed
// from its text, the block encrypted.
void OurBlock(const std::array<uint8_t, 128>& Plain) {
  auto Block = Plain;
  TRSAPublicKey Key;
  Key.setModulus(Pair().ModulusText);
  Key.RSAEncryptBlock(Block.data());
  benchmark::DoNotOptimize(Block.data());
}

void GmpBlock(const std::array<uint8_t, 128>& Plain, mpz_t Work, mpz_t Result) {
  std::array<uint8_t, 128> Block{};
  mpz_import(Work, 128, 1, 1, 1, 0, Plain.data());
  mpz_powm(Result, Work, Pair().Exponent, Pair().Modulus);
  size_t Count = 0;
  mpz_export(Block.data(), &Count, 1, 1, 1, 0, Result);
  benchmark::DoNotOptimize(Block.data());
}

void BM_RSAEncryptBlock(benchmark::State& State) {
  const auto Plain = PlainBlock();
  for (auto _ : State) OurBlock(Plain);
}
BENCHMARK(BM_RSAEncryptBlock)->Unit(benchmark::kMicrosecond);

void BM_ParseModulusOnly(benchmark::State& State) {
  for (auto _ : State) {
    TRSAPublicKey Key;
    Key.setModulus(Pair().ModulusText);
    benchmark::DoNotOptimize(&Key);
  }
}
BENCHMARK(BM_ParseModulusOnly)->Unit(benchmark::kMicrosecond);

void BM_GmpPowmBlock(benchmark::State& State) {
  const auto Plain = PlainBlock();
  mpz_t Work, Result;
  mpz_inits(Work, Result, nullptr);
  for (auto _ : State) GmpBlock(Plain, Work, Result);
  mpz_clears(Work, Result, nullptr);
}
BENCHMARK(BM_GmpPowmBlock)->Unit(benchmark::kMicrosecond);

// Both in one run, alternating, with the ratio of their times as a counter.
void BM_RSABlockVersusGmp(benchmark::State& State) {
  using Clock = std::chrono::steady_clock;
  const auto Plain = PlainBlock();
  mpz_t Work, Result;
  mpz_inits(Work, Result, nullptr);
  Clock::duration Ours{}, Gmp{};
  for (auto _ : State) {
    const auto T0 = Clock::now();
    OurBlock(Plain);
    const auto T1 = Clock::now();
    GmpBlock(Plain, Work, Result);
    const auto T2 = Clock::now();
    Ours += T1 - T0;
    Gmp += T2 - T1;
  }
  mpz_clears(Work, Result, nullptr);
  const double N = double(State.iterations());
  State.counters["ours_us"] = std::chrono::duration<double, std::micro>(Ours).count() / N;
  State.counters["gmp_us"] = std::chrono::duration<double, std::micro>(Gmp).count() / N;
  State.counters["ratio"] = double(Ours.count()) / double(Gmp.count());
}
BENCHMARK(BM_RSABlockVersusGmp)->Unit(benchmark::kMicrosecond);

}  // namespace

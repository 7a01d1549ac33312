// The public-key block of the login with the key set once (the arithmetic
// alone), and the pieces the block and the big-number fuzz target spend their
// time in: the Montgomery context of a modulus, one division, one inverse.
#include "support/LargeNumber.h"

#include <benchmark/benchmark.h>

#include <gmp.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

// An odd 1024-bit modulus with its top bit set, and a second number of the
// same size, drawn from GMP's generator with a fixed seed.
struct Operands {
  std::string ModulusText, OtherText;
  Operands() {
    gmp_randstate_t Random;
    gmp_randinit_mt(Random);
    gmp_randseed_ui(Random, 39);
    mpz_t Value;
    mpz_init(Value);
    for (std::string* Text : {&ModulusText, &OtherText}) {
      mpz_urandomb(Value, Random, 1024);
      mpz_setbit(Value, 1023);
      mpz_setbit(Value, 0);
      char* Digits = mpz_get_str(nullptr, 10, Value);
      *Text = Digits;
      free(Digits);
    }
    mpz_clear(Value);
    gmp_randclear(Random);
  }
};

const Operands& Numbers() {
  static const Operands O;
  return O;
}

TLargeNumber Parsed(const std::string& Text) {
  TLargeNumber Number;
  ParseModulusText(Number, Text);
  return Number;
}

void BM_RSAEncryptBlockKeySet(benchmark::State& State) {
  TRSAPublicKey Key;
  Key.setModulus(Numbers().ModulusText);
  std::array<uint8_t, 128> Plain;
  for (size_t I = 0; I < Plain.size(); ++I) Plain[I] = uint8_t(I * 131 + 7);
  Plain[0] = 0;
  for (auto _ : State) {
    auto Block = Plain;
    Key.RSAEncryptBlock(Block.data());
    benchmark::DoNotOptimize(Block.data());
  }
}
BENCHMARK(BM_RSAEncryptBlockKeySet)->Unit(benchmark::kMicrosecond);

void BM_MontgomeryContext1024(benchmark::State& State) {
  const TLargeNumber Modulus = Parsed(Numbers().ModulusText);
  for (auto _ : State) {
    TMontgomery Context(Modulus);
    benchmark::DoNotOptimize(&Context);
  }
}
BENCHMARK(BM_MontgomeryContext1024)->Unit(benchmark::kMicrosecond);

void BM_Remainder2048By1024(benchmark::State& State) {
  const TLargeNumber Modulus = Parsed(Numbers().ModulusText);
  const TLargeNumber Other = Parsed(Numbers().OtherText);
  const TLargeNumber Dividend = Other * Other + Other;
  for (auto _ : State) {
    const TLargeNumber Remainder = Dividend % Modulus;
    benchmark::DoNotOptimize(&Remainder);
  }
}
BENCHMARK(BM_Remainder2048By1024)->Unit(benchmark::kMicrosecond);

void BM_ModularInverse1024(benchmark::State& State) {
  const TLargeNumber Modulus = Parsed(Numbers().ModulusText);
  const TLargeNumber Other = Parsed(Numbers().OtherText) % Modulus;
  for (auto _ : State) {
    const TLargeNumber Inverse = ModularInverse(Other, Modulus);
    benchmark::DoNotOptimize(&Inverse);
  }
}
BENCHMARK(BM_ModularInverse1024)->Unit(benchmark::kMicrosecond);

}  // namespace

// Differential fuzzing of the multi-precision arithmetic against GMP, and of
// the modulus text and block checks of the public key on arbitrary input.
#include "support/LargeNumber.h"

#include <gmp.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Mpz {
  mpz_t V;
  Mpz() { mpz_init(V); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(V); }
};

// The sign is applied after parsing, by subtraction from zero, because ParseModulusText takes
// digits only. Without a buffer mpz_get_str allocates the text itself, by default with malloc, so
// it is given back with free.
TLargeNumber FromMpz(const mpz_t Value) {
  Mpz Magnitude;
  mpz_abs(Magnitude.V, Value);
  char* Text = mpz_get_str(nullptr, 10, Magnitude.V);
  TLargeNumber Number;
  ParseModulusText(Number, Text);
  free(Text);
  if (mpz_sgn(Value) < 0) Number = TLargeNumber(0) - Number;
  return Number;
}

// Limb 0 is the lowest, hence the word order -1 of the import. A zero top limb is refused
// separately, since the value alone would still compare equal.
void Expect(const TLargeNumber& Got, const mpz_t Expected) {
  std::vector<uint32_t> Limbs(Got.getLimbCount());
  for (uint32_t I = 0; I < Limbs.size(); ++I) Limbs[I] = Got.getLimb(I);
  Mpz Value;
  mpz_import(Value.V, Limbs.size(), -1, sizeof(uint32_t), 0, 0, Limbs.data());
  if (Got.isNegative()) mpz_neg(Value.V, Value.V);
  if (mpz_cmp(Value.V, Expected) != 0) abort();
  if (Got.getLimbCount() > 0 && Got.getLimb(Got.getLimbCount() - 1) == 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The upper limit keeps each operand at 600 bytes or less, about 1445 decimal digits, which the
  // text parser still takes.
  if (Size < 2 || Size > 1200) return 0;
  const uint8_t Mode = Data[0];
  const uint8_t* Rest = Data + 1;
  const size_t RestSize = Size - 1;

  if (Mode % 4 == 0) {
    // The modulus text and the block checks: only clean errors or a result.
    const size_t Split = RestSize > 128 ? RestSize - 128 : 0;
    TRSAPublicKey Key;
    try {
      // A refused text leaves the key without a modulus, and the block is still tried on it. Other
      // exception types escape and end the run.
      Key.setModulus(std::string(reinterpret_cast<const char*>(Rest), Split));
    } catch (const std::invalid_argument&) {
    }
    uint8_t Block[128] = {};
    std::memcpy(Block, Rest + Split, RestSize - Split);
    try {
      Key.RSAEncryptBlock(Block);
    } catch (const std::invalid_argument&) {
    }
    return 0;
  }

  // Two signed numbers from the two halves, compared with GMP.
  const size_t Half = RestSize / 2;
  Mpz A, B, Expected, Remainder;
  mpz_import(A.V, Half, 1, 1, 1, 0, Rest);
  mpz_import(B.V, RestSize - Half, 1, 1, 1, 0, Rest + Half);
  if (Mode & 0x10) mpz_neg(A.V, A.V);
  if (Mode & 0x20) mpz_neg(B.V, B.V);
  const TLargeNumber X = FromMpz(A.V), Y = FromMpz(B.V);

  mpz_add(Expected.V, A.V, B.V);
  Expect(X + Y, Expected.V);
  mpz_sub(Expected.V, A.V, B.V);
  Expect(X - Y, Expected.V);
  mpz_mul(Expected.V, A.V, B.V);
  Expect(X * Y, Expected.V);
  if (mpz_sgn(B.V) != 0) {
    // The quotient is rounded toward zero, so -7 / 2 gives -3 with remainder -1, as the operators
    // do.
    mpz_tdiv_qr(Expected.V, Remainder.V, A.V, B.V);
    Expect(X / Y, Expected.V);
    Expect(X % Y, Remainder.V);
  }
  const int Cmp = mpz_cmp(A.V, B.V);
  if (X.compareSigned(Y) != (Cmp < 0 ? -1 : Cmp > 0 ? 1 : 0)) abort();

  if (Mode % 4 == 2 && mpz_sgn(B.V) > 0) {
    // The Montgomery power for an odd modulus, any base.
    mpz_setbit(B.V, 0);
    const TLargeNumber M = FromMpz(B.V);
    Mpz E;
    mpz_set_ui(E.V, 65537);
    mpz_powm(Expected.V, A.V, E.V, B.V);
    Expect(ModularPower(X, M), Expected.V);
    // ModularInverse gets the magnitude, so GMP must too: for A = -3 and modulus 7 the answer is
    // 5, the inverse of 3, and not 2.
    Mpz AbsA;
    mpz_abs(AbsA.V, A.V);
    if (mpz_invert(Expected.V, AbsA.V, B.V) != 0 && mpz_cmp_ui(B.V, 1) > 0) {
      TLargeNumber AbsX = X;
      if (AbsX.isNegative()) AbsX = TLargeNumber(0) - AbsX;
      Expect(ModularInverse(AbsX % M, M), Expected.V);
    }
  }
  return 0;
}

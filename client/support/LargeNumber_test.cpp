/*
 * Checks the multi-precision numbers, the Montgomery multiplication and the public-key block
 * operation against results computed by GMP. Operands start as GMP integers or decimal text, enter
 * the tested class through its decimal parser, and come back limb by limb, so that comparisons are
 * made on GMP's own decimal text. Fixed tables cover signs, limb boundaries and error messages,
 * while seeded random rounds cover the breadth. The key tests work on 128-byte big-endian blocks
 * that are replaced in place, and they need a modulus to be set before a block is encrypted.
 */
#include "support/LargeNumber.h"

#include <gtest/gtest.h>

#include <gmp.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Compiler.h"

namespace {

// GMP is the oracle here: an independent implementation of the same
// arithmetic.
struct Mpz {
  mpz_t V;
  Mpz() { mpz_init(V); }
  // mpz_init_set_str initializes V even when the text is not a number, so the destructor may clear
  // it in either case.
  explicit Mpz(const char* Decimal) { mpz_init_set_str(V, Decimal, 10); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(V); }
  // The conversions let an Mpz be passed straight to GMP functions. Macros such as mpz_sgn and
  // mpz_odd_p read the structure's fields through the argument and therefore need .V.
  operator mpz_ptr() { return V; }
  operator mpz_srcptr() const { return V; }
  std::string str() const {
    std::unique_ptr<char, void (*)(void*)> Text(mpz_get_str(nullptr, 10, V), free);
    return Text.get();
  }
};

// The seed is fixed by each test, so a failing round comes back with the same numbers on the next
// run.
struct Random {
  gmp_randstate_t State;
  explicit Random(unsigned long Seed) {
    gmp_randinit_mt(State);
    gmp_randseed_ui(State, Seed);
  }
  ~Random() { gmp_randclear(State); }
  // The result is uniform from 0 to 2^Bits - 1 and can have fewer bits than asked for. Tests that
  // need an exact length set the top bit afterwards.
  void bits(mpz_ptr Out, unsigned Bits) { mpz_urandomb(Out, State, Bits); }
  // Numbers with long runs of ones and zeros, which stress carries and borrows.
  void runs(mpz_ptr Out, unsigned Bits) { mpz_rrandomb(Out, State, Bits); }
  // Gives 0 to N - 1, so N must not be 0.
  unsigned long below(unsigned long N) { return gmp_urandomm_ui(State, N); }
};

// The parser refuses a minus sign, so the magnitude is parsed and a negative value is made by
// subtracting it from zero. The magnitude must stay within the parser's limit of 4096 characters.
TLargeNumber FromMpz(mpz_srcptr Value) {
  Mpz Magnitude;
  mpz_abs(Magnitude, Value);
  TLargeNumber Number;
  ParseModulusText(Number, Magnitude.str());
  if (mpz_sgn(Value) < 0) Number = TLargeNumber(0) - Number;
  return Number;
}

// Limbs are read lowest first, which the order -1 tells mpz_import. A number without limbs imports
// as 0, and a sign flag on zero disappears here, because GMP has no negative zero.
void ToMpz(mpz_ptr Out, const TLargeNumber& Number) {
  std::vector<uint32_t> Limbs(Number.getLimbCount());
  for (uint32_t I = 0; I < Limbs.size(); ++I) Limbs[I] = Number.getLimb(I);
  mpz_import(Out, Limbs.size(), -1, sizeof(uint32_t), 0, 0, Limbs.data());
  if (Number.isNegative()) mpz_neg(Out, Out);
}

std::string Text(const TLargeNumber& Number) {
  Mpz Value;
  ToMpz(Value, Number);
  return Value.str();
}

// The magnitude must fit one 32-bit limb: 4294967295 is the largest that works, and 4294967296
// would be cut to 0 by the cast.
TLargeNumber Signed(long long Value) {
  const TLargeNumber Magnitude(uint32_t(Value < 0 ? -Value : Value));
  return Value < 0 ? TLargeNumber(0) - Magnitude : Magnitude;
}

// An action that does not throw yields a text that matches no expected message, so a missing error
// fails the comparison. Exceptions of other types are not caught and fail the test themselves.
template <typename F>
std::string ErrorText(F&& Action) {
  try {
    Action();
  } catch (const std::invalid_argument& Error) {
    return Error.what();
  }
  return "(no error)";
}

TEST(LargeNumber, ComparisonAndBitLength) {
  EXPECT_EQ(Signed(-5).compareSigned(Signed(-3)), -1);
  EXPECT_EQ(Signed(-3).compareSigned(Signed(0)), -1);
  EXPECT_EQ(Signed(3).compareSigned(Signed(-5)), 1);
  EXPECT_EQ(Signed(-5).compare(Signed(3)), 1);               // magnitudes only
  const TLargeNumber NegativeZero = Signed(-7) % Signed(7);  // remainder keeps the sign flag
  EXPECT_TRUE(NegativeZero.isZero());
  EXPECT_EQ(NegativeZero.compareSigned(TLargeNumber(0)), 0);
  EXPECT_EQ(TLargeNumber(0).compareSigned(NegativeZero), 0);
  EXPECT_TRUE(IsNotLessThan(NegativeZero, TLargeNumber(0)));
  EXPECT_FALSE(IsNotLessThan(Signed(-1), NegativeZero));

  // The lengths step at the limb boundary: 4294967295 fills 32 bits, and 4294967296 needs a 33rd
  // and so a second limb. Zero has length 0.
  const struct {
    const char* Decimal;
    uint32_t Bits;
  } Lengths[] = {{"0", 0},           {"1", 1},           {"2147483648", 32},
                 {"4294967295", 32}, {"4294967296", 33}, {"18446744073709551616", 65}};
  for (const auto& C : Lengths) {
    TLargeNumber N;
    ParseModulusText(N, C.Decimal);
    EXPECT_EQ(N.getBitLength(), C.Bits) << C.Decimal;
  }
}

TEST(LargeNumber, CopiesShareUntilChanged) {
  TLargeNumber A;
  ParseModulusText(A, "340282366920938463463374607431768211455");  // 2^128 - 1
  TLargeNumber B(A);
  EXPECT_TRUE(B.sharesValueWith(A));
  // All 128 bits of A are ones, so adding 1 carries through four limbs and into a fifth. Had B not
  // taken its own value first, A would change with it.
  B += TLargeNumber(1);
  EXPECT_FALSE(B.sharesValueWith(A));
  EXPECT_EQ(Text(A), "340282366920938463463374607431768211455");
  EXPECT_EQ(Text(B), "340282366920938463463374607431768211456");

  TLargeNumber C = A;
  // 128 - 100 leaves 28 one bits, 2^28 - 1 = 268435455.
  C.shiftRight(100);
  EXPECT_EQ(Text(A), "340282366920938463463374607431768211455");
  EXPECT_EQ(Text(C), "268435455");

  // An operand that is the number itself, or shares its value.
  TLargeNumber D = A;
  // The operand changes while it is being added, so limbs that are already written must not be
  // read again as input. The result is 2 * (2^128 - 1).
  D += D;
  EXPECT_EQ(Text(D), "680564733841876926926749214863536422910");
  // The self-subtraction is what is tested.
  ORVEK_CLANG_IGNORE("-Wself-assign-overloaded")
  D -= D;
  ORVEK_CLANG_RESTORE
  EXPECT_TRUE(D.isZero());
  TLargeNumber E = A;
  // E and A are different objects with one shared value. The subtraction has to leave that value
  // alone, which the check of A below confirms.
  E -= A;
  EXPECT_TRUE(E.isZero());
  EXPECT_EQ(Text(A), "340282366920938463463374607431768211455");
  TLargeNumber& Same = E;
  E = Same;  // self-assignment keeps the value
  EXPECT_TRUE(E.isZero());
}

// The quotient is rounded toward zero and the remainder takes the sign of the dividend, so
// Dividend = Quotient * Divisor + Remainder holds in each row: -7 = -3 * 2 - 1, and 7 = -3 * -2 +
// 1.
TEST(LargeNumber, DivisionTable) {
  const struct {
    long long Dividend, Divisor, Quotient, Remainder;
  } Cases[] = {
      {7, 7, 1, 0},
      {6, 7, 0, 6},
      {-7, 2, -3, -1},
      {7, -2, -3, 1},
      {-7, -2, 3, -1},
      {0, 5, 0, 0},
      {1, 1, 1, 0},
      {4294967295LL, 1, 4294967295LL, 0},
      {4294967295LL, 65536, 65535, 65535},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Dividend) + " / " + std::to_string(C.Divisor));
    EXPECT_EQ(Text(Signed(C.Dividend) / Signed(C.Divisor)), std::to_string(C.Quotient));
    EXPECT_EQ(Text(Signed(C.Dividend) % Signed(C.Divisor)), std::to_string(C.Remainder));
  }
  EXPECT_EQ(ErrorText([] { (void)(TLargeNumber(5) / TLargeNumber(0)); }), "division by zero");
  EXPECT_EQ(ErrorText([] { (void)(TLargeNumber(5) % TLargeNumber(0)); }), "division by zero");
}

// Values where limb-wise division and reduction turn: zero, one, powers of
// two and their neighbours at limb boundaries, and limb patterns that need
// the rare corrections of a quotient limb (the estimate one too large, the
// divisor added back). Each also appears negated.
std::vector<std::string> EdgeValues() {
  // In schoolbook division the first u and v below estimate a quotient limb as 7fffffff80000000 /
  // 80000000 = ffffffff. The middle limb of v is 0, so a check against it does not lower the
  // estimate. The lowest limb, 1, then makes the product too large by ffffffff, v is added back,
  // and the quotient is fffffffe.
  std::vector<std::string> Hex = {
      "0", "1", "2", "3", "7fffffff", "80000000", "ffffffff", "100000000", "100000001", "8000000000000000",
      "ffffffffffffffff", "10000000000000000", "10000000000000001", "ffffffffffffffffffffffff",
      "80000000000000000000000000000000", "100000000000000000000000000000001",
      // u = 7fffffff 80000000 0 0, v = 80000000 0 1
      "7fffffff800000000000000000000000", "800000000000000000000001",
      // u = 80000000 0 fffffffe 0, v = 80000000 0 ffffffff
      "8000000000000000fffffffe00000000",
      "80000000"
      "00000000"
      "ffffffff",
      "800000000000000000000003", "200000000000000000000001", "8000000000000000fffe00000000", "8000000000000000ffff"};
  Hex.push_back(std::string(256, 'f'));  // 2^1024 - 1
  // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
  ORVEK_GCC_IGNORE("-Wrestrict")
  Hex.push_back("1" + std::string(256, '0'));  // 2^1024
  // This is 2^1024 + 1, an odd number of 1025 bits, so as a modulus it needs a 33rd limb.
  Hex.push_back("1" + std::string(255, '0') + "1");
  ORVEK_GCC_RESTORE
  std::vector<std::string> Values;
  for (const std::string& H : Hex) {
    Mpz V;
    mpz_set_str(V, H.c_str(), 16);
    // The tests build their numbers from decimal text, so the hexadecimal patterns are converted
    // here.
    Values.push_back(V.str());
    // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
    ORVEK_GCC_IGNORE("-Wrestrict")
    if (mpz_sgn(V.V) != 0) Values.push_back("-" + V.str());
    ORVEK_GCC_RESTORE
  }
  return Values;
}

TEST(LargeNumber, DivisionAndPowerOnEdgeValues) {
  const std::vector<std::string> Values = EdgeValues();
  const Mpz E("65537");
  for (const std::string& DividendText : Values) {
    const Mpz A(DividendText.c_str());
    const TLargeNumber X = FromMpz(A);
    for (const std::string& DivisorText : Values) {
      const Mpz B(DivisorText.c_str());
      const TLargeNumber Y = FromMpz(B);
      SCOPED_TRACE(DividendText + " / " + DivisorText);
      // A zero divisor has no GMP result to compare with, since GMP's division would end the
      // program. The error is checked and the pair is left.
      if (mpz_sgn(B.V) == 0) {
        EXPECT_EQ(ErrorText([&] { (void)(X / Y); }), "division by zero");
        continue;
      }
      Mpz Q, R;
      mpz_tdiv_qr(Q, R, A, B);
      EXPECT_EQ(Text(X / Y), Q.str());
      const TLargeNumber Remainder = X % Y;
      EXPECT_EQ(Text(Remainder), R.str());
      // A dividend smaller than the divisor is its own remainder.
      EXPECT_EQ(Remainder.sharesValueWith(X), mpz_cmpabs(A, B) < 0);
      // The Montgomery power needs a positive odd modulus. A modulus of 1 passes this condition,
      // and there the result is 0 for each base.
      if (mpz_sgn(B.V) > 0 && mpz_odd_p(B.V)) {
        Mpz Expected;
        mpz_powm(Expected, A, E, B);
        EXPECT_EQ(Text(ModularPower(X, Y)), Expected.str());
        Mpz AbsA;
        mpz_abs(AbsA, A);
        // mpz_invert returns 0 when the numbers share a factor. Such pairs are passed over here,
        // as is modulus 1.
        if (mpz_invert(Expected, AbsA, B) != 0 && mpz_cmp_ui(B.V, 1) > 0) {
          // The magnitude goes in without being reduced first. For X = 2^1024 and Y = 3, for
          // example, the remainder is 1 and so is the inverse.
          EXPECT_EQ(Text(ModularInverse(X.isNegative() ? TLargeNumber(0) - X : X, Y)), Expected.str());
        }
      }
    }
  }
}

TEST(LargeNumber, ArithmeticAgainstGmp) {
  Random Rng(1);
  // The sizes sit on and beside 32-bit limb boundaries, and 0 brings in zero operands. The two
  // sizes are drawn independently, so long numbers also meet short ones.
  const unsigned Sizes[] = {0, 1, 31, 32, 33, 64, 95, 200, 512, 1024, 1500, 2048};
  for (int Round = 0; Round < 400; ++Round) {
    Mpz A, B, Expected, Remainder, Got;
    const unsigned BitsA = Sizes[Rng.below(std::size(Sizes))];
    const unsigned BitsB = Sizes[Rng.below(std::size(Sizes))];
    if (Round % 2 == 0) {
      Rng.bits(A, BitsA);
      Rng.bits(B, BitsB);
    } else {
      Rng.runs(A, BitsA);
      Rng.runs(B, BitsB);
    }
    if (Rng.below(2) != 0) mpz_neg(A, A);
    if (Rng.below(2) != 0) mpz_neg(B, B);
    const TLargeNumber X = FromMpz(A), Y = FromMpz(B);
    const std::string Trace = A.str() + " ? " + B.str();
    SCOPED_TRACE(Trace);

    mpz_add(Expected, A, B);
    EXPECT_EQ(Text(X + Y), Expected.str());
    mpz_sub(Expected, A, B);
    EXPECT_EQ(Text(X - Y), Expected.str());
    // InPlace starts as a copy of X, which is used again below. The subtraction must therefore not
    // reach X through a shared value.
    TLargeNumber InPlace = X;
    InPlace -= Y;
    EXPECT_EQ(Text(InPlace), Expected.str());
    mpz_mul(Expected, A, B);
    EXPECT_EQ(Text(X * Y), Expected.str());
    // mpz_cmp promises only the sign of its result, so it is folded to -1, 0 or 1 before the
    // comparison.
    EXPECT_EQ(X.compareSigned(Y), mpz_cmp(A, B) < 0 ? -1 : mpz_cmp(A, B) > 0 ? 1 : 0);
    EXPECT_EQ(X.compare(Y), mpz_cmpabs(A, B) < 0 ? -1 : mpz_cmpabs(A, B) > 0 ? 1 : 0);
    if (mpz_sgn(B.V) != 0) {
      mpz_tdiv_qr(Expected, Remainder, A, B);
      EXPECT_EQ(Text(X / Y), Expected.str());
      EXPECT_EQ(Text(X % Y), Remainder.str());
    }
    // Adding 1 moves the range to 1 through 4294967295, so the single-limb operand is never 0 but
    // can have all its bits set.
    const uint32_t Small = uint32_t(Rng.below(0xFFFFFFFFul)) + 1;
    mpz_add_ui(Expected, A, Small);
    EXPECT_EQ(Text(X + Small), Expected.str());
    mpz_mul_ui(Expected, A, Small);
    EXPECT_EQ(Text(X * Small), Expected.str());

    // Magnitude shifts and truncation.
    const uint32_t Shift = uint32_t(Rng.below(1100));
    // Shifts and truncation act on the magnitude, so GMP gets the absolute value and compare
    // ignores the sign. For -5 shifted right by 1 the expected magnitude is 2, where rounding the
    // signed number down would give 3.
    Mpz AbsA;
    mpz_abs(AbsA, A);
    TLargeNumber Shifted = X;
    // Shift reaches 1099 and often exceeds the length of the number. The result must then be zero.
    Shifted.shiftRight(Shift);
    mpz_fdiv_q_2exp(Expected, AbsA, Shift);
    EXPECT_EQ(Shifted.compare(FromMpz(Expected)), 0);
    TLargeNumber Truncated = X;
    // Truncation keeps the lowest Shift bits: 13 cut to 2 bits is 1, and a Shift of 0 leaves
    // nothing.
    Truncated.truncate(Shift);
    mpz_fdiv_r_2exp(Expected, AbsA, Shift);
    EXPECT_EQ(Truncated.compare(FromMpz(Expected)), 0);
    TLargeNumber Doubled = X;
    Doubled.shiftLeft1();
    mpz_mul_2exp(Expected, AbsA, 1);
    EXPECT_EQ(Doubled.compare(FromMpz(Expected)), 0);
    // The truncated product must equal the low bits of the full one, signs ignored: 7 * -5 with
    // Shift 4 gives 35 mod 16 = 3.
    mpz_mul(Got, A, B);
    mpz_abs(Got, Got);
    mpz_fdiv_r_2exp(Expected, Got, Shift);
    EXPECT_EQ(TLargeNumber::multiplyTruncated(X, Y, Shift).compare(FromMpz(Expected)), 0);
  }
}

TEST(LargeNumber, ModularInverse) {
  EXPECT_EQ(Text(ModularInverse(TLargeNumber(3), TLargeNumber(7))), "5");
  EXPECT_EQ(Text(ModularInverse(TLargeNumber(6), TLargeNumber(7))), "6");
  EXPECT_EQ(Text(ModularInverse(TLargeNumber(1), TLargeNumber(7))), "1");
  // 6 and 9 share the factor 3. In the following case both numbers are 0, and their greatest
  // common divisor is not 1 either.
  EXPECT_EQ(ErrorText([] { ModularInverse(TLargeNumber(6), TLargeNumber(9)); }),
            "no modular inverse: the numbers have a common factor");
  EXPECT_EQ(ErrorText([] { ModularInverse(TLargeNumber(0), TLargeNumber(0)); }),
            "no modular inverse: the numbers have a common factor");

  Random Rng(2);
  for (int Round = 0; Round < 40; ++Round) {
    Mpz A, M, Expected;
    Rng.bits(M, 1024);
    mpz_setbit(M, 0);
    Rng.bits(A, 1 + unsigned(Rng.below(1024)));
    // Random pairs with a common factor have no inverse to compare and are passed over. Their
    // error is covered by the fixed cases above.
    if (mpz_invert(Expected, A, M) == 0) continue;
    EXPECT_EQ(Text(ModularInverse(FromMpz(A), FromMpz(M))), Expected.str());
  }
}

TEST(LargeNumber, ByteBlocks) {
  uint8_t Block[128];
  // Blocks are big-endian and filled from the right, so the number 1 sets the last byte and the
  // other 127 must be written as 0.
  TLargeNumber::toBytes(TLargeNumber(1), Block, 128);
  for (int I = 0; I < 127; ++I) EXPECT_EQ(Block[I], 0) << I;
  EXPECT_EQ(Block[127], 1);

  Random Rng(3);
  for (int Round = 0; Round < 20; ++Round) {
    for (auto& B : Block) B = uint8_t(Rng.below(256));
    // Rounds 0 to 3 clear 0, 40, 80 and 120 leading bytes, which leaves numbers of at most 128,
    // 88, 48 and 8 bytes.
    if (Round < 4) std::memset(Block, 0, size_t(Round) * 40);  // short numbers too
    TLargeNumber N;
    TLargeNumber::fromBytes(Block, N);
    Mpz Expected;
    mpz_import(Expected, 128, 1, 1, 1, 0, Block);
    EXPECT_EQ(Text(N), Expected.str());
    uint8_t Back[128];
    TLargeNumber::toBytes(N, Back, 128);
    // The way back must restore the leading zero bytes too, although the number itself does not
    // hold them.
    EXPECT_EQ(0, std::memcmp(Block, Back, 128));
  }

  // Only the lowest 1024 bits of a larger number fit.
  TLargeNumber Large(1);
  // The number becomes 2^1030 + 0x01020304. The high bit lies above the 1024 bits of the block and
  // is dropped, which leaves 1, 2, 3, 4 in bytes 124 to 127.
  for (int I = 0; I < 1030; ++I) Large.shiftLeft1();
  Large += TLargeNumber(0x01020304);
  TLargeNumber::toBytes(Large, Block, 128);
  EXPECT_EQ(Block[124], 1);
  EXPECT_EQ(Block[127], 4);
  EXPECT_EQ(Block[0], 0);

  // The value 5 shows that a refused read leaves the target as it was.
  TLargeNumber Into(5);
  EXPECT_EQ(ErrorText([&] { TLargeNumber::fromBytes(nullptr, Into); }), "pData pointer is NULL");
  EXPECT_EQ(Text(Into), "5");
  EXPECT_EQ(ErrorText([] { TLargeNumber::toBytes(TLargeNumber(1), nullptr, 128); }), "pData pointer is NULL");
}

TEST(LargeNumber, DecimalText) {
  // The length limit counts characters: 4096 zeros still parse to 0, while 4097 digits are
  // refused. The text with a zero byte inside is given its length of 4, because otherwise it would
  // end after "12" and parse.
  const struct {
    std::string Text;
    const char* Result;  // the number, or the error text
  } Cases[] = {
      {"0", "0"},
      {"7", "7"},
      {"000123", "123"},
      {"4294967295", "4294967295"},
      {"4294967296", "4294967296"},
      {"18446744073709551617", "18446744073709551617"},
      {"", "decimal text is empty"},
      {"12a", "digit out of range"},
      {"-5", "digit out of range"},
      {"+5", "digit out of range"},
      {" 5", "digit out of range"},
      {"5\n", "digit out of range"},
      {std::string("12\0"
                   "3",
                   4),
       "digit out of range"},
      {std::string(4096, '0'), "0"},
      {std::string(4097, '1'), "decimal text is too long"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text.substr(0, 30));
    // Starting from 99 exposes a parser that writes as it goes: "12a" would leave 12 behind.
    TLargeNumber N(99);
    try {
      ParseModulusText(N, C.Text);
      EXPECT_EQ(Text(N), C.Result);
    } catch (const std::invalid_argument& Error) {
      EXPECT_STREQ(Error.what(), C.Result);
      EXPECT_EQ(Text(N), "99");  // unchanged on failure
    }
  }
  Random Rng(4);
  Mpz Big;
  // 4000 bits are at most 1205 digits, well inside the limit, and they need 125 limbs.
  Rng.bits(Big, 4000);
  TLargeNumber N;
  ParseModulusText(N, Big.str());
  EXPECT_EQ(Text(N), Big.str());
}

TEST(Montgomery, PowerAgainstGmpWithItsCost) {
  Random Rng(5);
  const unsigned Sizes[] = {2, 17, 32, 33, 64, 100, 512, 1000, 1024};
  const Mpz E("65537");
  for (int Round = 0; Round < 36; ++Round) {
    Mpz M, Base, Expected;
    Rng.bits(M, Sizes[Round % std::size(Sizes)]);
    // The top bit gives the modulus exactly the chosen length, and the lowest bit set next makes
    // it odd. With 2 bits the modulus is 3.
    mpz_setbit(M, Sizes[Round % std::size(Sizes)] - 1);
    mpz_setbit(M, 0);
    if (Round % 4 == 0) {
      Rng.bits(Base, 1100);  // not reduced
    } else {
      mpz_urandomm(Base, Rng.State, M);
    }
    mpz_powm(Expected, Base, E, M);
    SCOPED_TRACE(M.str());
    // A new context in each round makes the count below cover a single power. 65537 = 2^16 + 1, so
    // sixteen squarings reach the power 65536 and a multiplication by the base completes it.
    TMontgomery Context(FromMpz(M));
    TLargeNumber Result;
    Context.power(Result, FromMpz(Base));
    EXPECT_EQ(Text(Result), Expected.str());
    EXPECT_EQ(Context.getMultiplyCount(), 18u);  // 16 squarings, 2 multiplications
    EXPECT_EQ(Text(ModularPower(FromMpz(Base), FromMpz(M))), Expected.str());
  }
  // A negative base is reduced into the range first.
  Mpz Expected, Base("-12345"), M("1000003");
  mpz_powm(Expected, Base, E, M);
  EXPECT_EQ(Text(ModularPower(FromMpz(Base), FromMpz(M))), Expected.str());
  // Modulo 1 each number is 0, so the power must not come back as 1 or as the base.
  EXPECT_EQ(Text(ModularPower(TLargeNumber(5), TLargeNumber(1))), "0");

  // The reduction needs the inverse of the modulus modulo a power of two, which an even number
  // does not have. Zero is refused with the same message.
  for (uint32_t Even : {0u, 2u, 1024u}) {
    EXPECT_EQ(ErrorText([&] { TMontgomery Context{TLargeNumber(Even)}; }), "modulus must be a positive odd number");
  }
}

// With R = 2^1024, multiply must return X * Y / R modulo M, not the plain product. In small
// numbers, with M = 5, R = 8, X = 3 and Y = 4: the inverse of 8 is 2, so the result is 12 * 2 mod
// 5 = 4.
TEST(Montgomery, MultiplyIsRedc) {
  Random Rng(6);
  Mpz M, X, Y, R, RInverse, Expected;
  Rng.bits(M, 1024);
  // R is taken from the length of the modulus, so this bit is what makes R = 2^1024 the matching
  // value.
  mpz_setbit(M, 1023);
  mpz_setbit(M, 0);
  mpz_urandomm(X, Rng.State, M);
  mpz_urandomm(Y, Rng.State, M);
  mpz_setbit(R, 1024);
  mpz_invert(RInverse, R, M);
  mpz_mul(Expected, X, Y);
  mpz_mul(Expected, Expected, RInverse);
  mpz_mod(Expected, Expected, M);
  TMontgomery Context(FromMpz(M));
  TLargeNumber Product = FromMpz(X);
  Context.multiply(Product, FromMpz(Y));
  EXPECT_EQ(Text(Product), Expected.str());
}

// Multiply is the reduction (t + m * N) / R with N subtracted once, for any
// operands: also not reduced, and negative, where the result takes the
// exclusive or of the signs and moves away from zero by N instead.
TEST(Montgomery, MultiplyOnAnyOperandsAndModuli) {
  Random Rng(8);
  const unsigned Sizes[] = {1, 2, 5, 31, 32, 33, 63, 64, 65, 96, 200, 1024, 1025};
  for (int Round = 0; Round < 120; ++Round) {
    const unsigned Bits = Sizes[Round % std::size(Sizes)];
    Mpz M, X, Y, R, Inverse, T, Mm, Expected;
    Rng.runs(M, Bits);
    mpz_setbit(M, Bits - 1);
    mpz_setbit(M, 0);
    // R is 2^K with K the bit length of M. Modulus 1 is the exception: mpz_sizeinbase gives 1 for
    // it, but its R is 1, so K is 0.
    const unsigned K = mpz_cmp_ui(M.V, 1) == 0 ? 0 : unsigned(mpz_sizeinbase(M, 2));
    // Operands longer than M can leave a result that is still not below M after one subtraction.
    // The expected value is therefore built step by step and not with a final mpz_mod.
    Rng.bits(X, Round % 3 == 0 ? Bits + 40 : Bits);
    Rng.bits(Y, Round % 5 == 0 ? 2 * Bits : Bits);
    if (Round % 4 == 1) mpz_neg(X, X);
    if (Round % 7 == 2) mpz_neg(Y, Y);
    const bool Square = Round % 6 == 0;  // the operand is the number itself
    if (Square) mpz_set(Y, X);
    // m = -t / N modulo R, the result (|t| + m * N) / R.
    mpz_setbit(R, K);
    mpz_mul(T, X, Y);
    mpz_abs(T, T);
    mpz_neg(Mm, T);
    if (mpz_invert(Inverse, M, R) == 0) mpz_set_ui(Inverse, 0);  // R = 1
    mpz_mul(Mm, Mm, Inverse);
    mpz_mod(Mm, Mm, R);
    // Adding m * N clears the lowest K bits, so the shift that follows loses nothing. For N = 5, R
    // = 8 and t = 12, m is 4, and (12 + 20) / 8 = 4.
    mpz_addmul(T, Mm, M);
    mpz_fdiv_q_2exp(Expected, T, K);
    // A zero operand makes the product zero, which must not count as negative whatever the other
    // sign is.
    const bool Negative = (mpz_sgn(X.V) < 0) != (mpz_sgn(Y.V) < 0) && mpz_sgn(X.V) != 0 && mpz_sgn(Y.V) != 0;
    if (mpz_cmp(Expected, M) >= 0) {
      // For N = 5, R = 8 and t = -35, m is 1 and the magnitude is (35 + 5) / 8 = 5. That is not
      // below N, so the result is -(5 + 5) = -10, while t = 35 would give 0.
      if (Negative) {
        mpz_add(Expected, Expected, M);
      } else {
        mpz_sub(Expected, Expected, M);
      }
    }
    if (Negative) mpz_neg(Expected, Expected);
    SCOPED_TRACE(M.str() + ": " + X.str() + " * " + Y.str());
    TMontgomery Context(FromMpz(M));
    TLargeNumber Product = FromMpz(X);
    if (Square) {
      // The operand is the object being overwritten, so multiply has to finish reading it before
      // it stores the product.
      Context.multiply(Product, Product);
    } else {
      Context.multiply(Product, FromMpz(Y));
    }
    EXPECT_EQ(Text(Product), Expected.str());
  }
  TMontgomery One{TLargeNumber(1)};
  TLargeNumber Product(5);
  One.multiply(Product, TLargeNumber(7));
  EXPECT_EQ(Text(Product), "34");  // R = 1: (35 + 0) / 1, minus N once
}

// A 128-byte block whose number is below Modulus, first byte 0.
std::array<uint8_t, 128> RandomBlock(Random& Rng) {
  std::array<uint8_t, 128> Block;
  for (auto& B : Block) B = uint8_t(Rng.below(256));
  // A zero first byte keeps the number below 2^1016, which is enough for a modulus of at least
  // 1017 bits.
  Block[0] = 0;
  return Block;
}

std::string BlockText(const std::array<uint8_t, 128>& Block) {
  Mpz Value;
  mpz_import(Value, 128, 1, 1, 1, 0, Block.data());
  return Value.str();
}

TEST(RSAPublicKey, BlockAgainstGmpOnRandomModuli) {
  Random Rng(7);
  const Mpz E("65537");
  for (int Round = 0; Round < 16; ++Round) {
    Mpz M, Plain, Expected;
    Rng.bits(M, 1024);
    // Rounds 3, 7, 11 and 15 keep the top bit as it was drawn, so shorter moduli can occur as
    // well.
    if (Round % 4 != 3) mpz_setbit(M, 1023);  // mostly full 1024-bit moduli
    mpz_setbit(M, 0);
    auto Block = RandomBlock(Rng);
    // A first byte of 128 or more would be refused before the comparison with the modulus.
    Block[0] = uint8_t(Rng.below(128));
    mpz_import(Plain, 128, 1, 1, 1, 0, Block.data());
    // RSAEncryptBlock refuses a number that is not below the modulus, so the plain number is
    // reduced and the block rebuilt from it.
    if (mpz_cmp(Plain, M) >= 0) mpz_tdiv_r(Plain, Plain, M);
    std::fill(Block.begin(), Block.end(), uint8_t(0));
    // mpz_export writes no leading zero bytes, so the number is placed by its length at the end of
    // the cleared block: 127 bytes start at index 1. For 0 it writes nothing, and the block stays
    // zero.
    mpz_export(Block.data() + 128 - (mpz_sizeinbase(Plain, 256)), nullptr, 1, 1, 1, 0, Plain);
    mpz_powm(Expected, Plain, E, M);

    TRSAPublicKey Key;
    Key.setModulus(M.str());
    Key.RSAEncryptBlock(Block.data());
    EXPECT_EQ(BlockText(Block), Expected.str());
  }
}

TEST(RSAPublicKey, RoundTripWithGeneratedKeyPair) {
  Random Rng(8);
  Mpz P, Q, N, Lambda, P1, Q1, D;
  const Mpz E("65537");
  // D undoes the power with E modulo the least common multiple of P - 1 and Q - 1. For the primes
  // 61 and 53 that is 780, 65537 mod 780 is 17, and D is 413, as 17 * 413 = 9 * 780 + 1. The
  // primes are drawn again if they are equal or if E has no inverse.
  do {
    for (mpz_ptr Prime : {static_cast<mpz_ptr>(P), static_cast<mpz_ptr>(Q)}) {
      Rng.bits(Prime, 512);
      mpz_setbit(Prime, 511);
      // With the two top bits set each prime is at least 3/4 of 2^512, so the product is at least
      // 9/16 of 2^1024 and keeps its top bit.
      mpz_setbit(Prime, 510);  // the product has 1024 bits
      mpz_nextprime(Prime, Prime);
    }
    mpz_sub_ui(P1, P, 1);
    mpz_sub_ui(Q1, Q, 1);
    mpz_lcm(Lambda, P1, Q1);
  } while (mpz_cmp(P, Q) == 0 || mpz_invert(D, E, Lambda) == 0);
  mpz_mul(N, P, Q);
  ASSERT_EQ(mpz_sizeinbase(N, 2), 1024u);

  TRSAPublicKey Key;
  Key.setModulus(N.str());
  for (int Round = 0; Round < 4; ++Round) {
    const auto Plain = RandomBlock(Rng);
    auto Block = Plain;
    Key.RSAEncryptBlock(Block.data());  // a second block with the same key object
    EXPECT_NE(Block, Plain);
    Mpz Cipher, Decrypted;
    mpz_import(Cipher, 128, 1, 1, 1, 0, Block.data());
    // GMP decrypts with the private exponent, so the block must be a true encryption and not
    // merely a changed one.
    mpz_powm(Decrypted, Cipher, D, N);
    EXPECT_EQ(Decrypted.str(), BlockText(Plain));
  }
}

TEST(RSAPublicKey, SmallModulus) {
  TRSAPublicKey Key;
  Key.setModulus("3233");  // 61 * 53
  std::array<uint8_t, 128> Block{};
  Block[127] = 65;
  // The result is 2790 = 10 * 256 + 230, so bytes 126 and 127 become 10 and 230. Results below
  // 3233 fit two bytes, and the rest of the block must be zero.
  Key.RSAEncryptBlock(Block.data());
  Mpz Expected, Base("65"), E("65537"), M("3233");
  mpz_powm(Expected, Base, E, M);
  EXPECT_EQ(BlockText(Block), Expected.str());
  for (int I = 0; I < 126; ++I) EXPECT_EQ(Block[I], 0) << I;
}

TEST(RSAPublicKey, Refusals) {
  const std::string Modulus1024 =
      "1797693134862315907729305190789024733617976978942306572734300811577326758055009631327084773224"
      "07536021120113879871393357658789768814416622492847430639474124377767893424865485276302219601"
      "24609411945308295208500576883815068234246288147391311054082723716335051068458629823994724593"
      "8479716304835356329624224137215";  // 2^1024 - 1 (odd)
  TRSAPublicKey Unset;
  std::array<uint8_t, 128> Block{};
  // The rows fix the order of the checks. The null pointer is reported before the missing modulus,
  // and the missing modulus before a first byte of 0x80.
  const struct {
    const TRSAPublicKey* Key;
    uint8_t First;
    bool Null;
    const char* Error;
  } Blocks[] = {
      {&Unset, 0, true, "Data pointer is NULL"},
      {&Unset, 0x80, false, "m_ModulusM is 0"},
  };
  for (const auto& C : Blocks) {
    Block[0] = C.First;
    EXPECT_EQ(ErrorText([&] { C.Key->RSAEncryptBlock(C.Null ? nullptr : Block.data()); }), C.Error);
  }

  TRSAPublicKey Small;
  Small.setModulus("3233");
  // All three blocks hold numbers far above 3233, but a first byte over 127 is reported first.
  // 0x7F passes that check and is caught by the comparison with the modulus.
  struct {
    uint8_t First;
    const char* Error;
  } Firsts[] = {
      {0x80, "first byte of data is larger than 127 which violates the condition 'plain < m'"},
      {0xFF, "first byte of data is larger than 127 which violates the condition 'plain < m'"},
      {0x7F, "Plain is not smaller than m_ModulusM which violates the condition 'plain < m'"},
  };
  for (const auto& C : Firsts) {
    std::array<uint8_t, 128> Refused{};
    Refused[0] = C.First;
    Refused[127] = 9;
    const auto Before = Refused;
    EXPECT_EQ(ErrorText([&] { Small.RSAEncryptBlock(Refused.data()); }), C.Error);
    EXPECT_EQ(Refused, Before);  // nothing written
  }
  std::array<uint8_t, 128> Equal{};
  // 3233 is split into the bytes 12 and 161. A number equal to the modulus is refused, so 3232 is
  // the largest one allowed.
  Equal[126] = 3233 >> 8;
  Equal[127] = 3233 & 0xFF;
  EXPECT_EQ(ErrorText([&] { Small.RSAEncryptBlock(Equal.data()); }),
            "Plain is not smaller than m_ModulusM which violates the condition 'plain < m'");

  // Bad modulus texts keep the key's previous modulus.
  const struct {
    // Zero is refused as even. Putting a 1 before the 309 digits of 2^1024 - 1 adds 10^309, and
    // the number still ends in 5, so it passes the parity check and fails on its length.
    std::string Text;
    const char* Error;
  } Texts[] = {
      {"32x3", "failed to convert decimal text to large number, reason: digit out of range"},
      {"", "failed to convert decimal text to large number, reason: decimal text is empty"},
      {std::string(5000, '1'), "failed to convert decimal text to large number, reason: decimal text is too long"},
      {"3234", "m_ModulusM is even"},
      {"0", "m_ModulusM is even"},
      {"1" + Modulus1024, "m_ModulusM is larger than 1024 bits"},
  };
  for (const auto& C : Texts) {
    EXPECT_EQ(ErrorText([&] { Small.setModulus(C.Text); }), C.Error);
    EXPECT_EQ(Text(Small.getModulus()), "3233");
  }
  TRSAPublicKey Widest;
  // 2^1024 - 1 is the largest number within the limit and must be accepted at its full length.
  Widest.setModulus(Modulus1024);
  EXPECT_EQ(Widest.getModulus().getBitLength(), 1024u);
}

}  // namespace

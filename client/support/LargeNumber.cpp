#include "support/LargeNumber.h"

#include <string.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "support/StaticObjects.h"

namespace {

// Limb storage is wiped before it is freed; explicit_bzero is not removed by
// the optimiser as a store to dead memory could be.
void WipeLimbs(uint32_t* Limbs, uint32_t Count) {
  if (Limbs != nullptr && Count > 0) explicit_bzero(Limbs, size_t(Count) * sizeof(uint32_t));
}

TLargeNumberValue* NewValue(uint32_t Capacity) {
  auto* V = new TLargeNumberValue;
  if (Capacity > 0) {
    try {
      V->Limbs = new uint32_t[Capacity]();
    } catch (...) {
      delete V;
      throw;
    }
  }
  V->Capacity = Capacity;
  return V;
}

void DestroyValue(TLargeNumberValue* V) {
  WipeLimbs(V->Limbs, V->Capacity);
  delete[] V->Limbs;
  delete V;
}

// The full 64-bit product of two limbs, built from their 16-bit halves so that
// only 32-bit multiplications are needed.
inline void MultiplyLimbs(uint32_t A, uint32_t B, uint32_t& Low, uint32_t& High) {
  const uint32_t AL = A & 0xFFFFu, AH = A >> 16, BL = B & 0xFFFFu, BH = B >> 16;
  const uint32_t LL = AL * BL, LH = AL * BH, HL = AH * BL, HH = AH * BH;
  const uint32_t Mid = LH + (LL >> 16);           // below 2^32
  const uint32_t Mid2 = (Mid & 0xFFFFu) + HL;     // below 2^32
  Low = (Mid2 << 16) | (LL & 0xFFFFu);
  High = HH + (Mid >> 16) + (Mid2 >> 16);
}

int CompareMagnitudes(const TLargeNumberValue& A, const TLargeNumberValue& B) {
  if (A.Count != B.Count) return A.Count < B.Count ? -1 : 1;
  for (uint32_t I = A.Count; I-- > 0;) {
    if (A.Limbs[I] != B.Limbs[I]) return A.Limbs[I] < B.Limbs[I] ? -1 : 1;
  }
  return 0;
}

}  // namespace

TLargeNumber::TLargeNumber(uint32_t Number) : Value(NewValue(Number != 0 ? 1 : 0)) {
  if (Number != 0) {
    Value->Limbs[0] = Number;
    Value->Count = 1;
  }
}

TLargeNumber::TLargeNumber(const TLargeNumber& Other) : Value(Other.Value), Negative(Other.Negative) {
  ++Value->Shares;
}

TLargeNumber& TLargeNumber::operator=(const TLargeNumber& Other) {
  TLargeNumberValue* const Shared = Other.Value;
  const int32_t SharedNegative = Other.Negative;
  ++Shared->Shares;  // first, so that self-assignment keeps the value
  release();
  Value = Shared;
  Negative = SharedNegative;
  return *this;
}

TLargeNumber::~TLargeNumber() { release(); }

void TLargeNumber::release() {
  if (Value->Shares > 0) {
    --Value->Shares;
  } else {
    DestroyValue(Value);
  }
  Value = nullptr;
}

void TLargeNumber::makeUnique() {
  if (Value->Shares == 0) return;
  TLargeNumberValue* Copy = NewValue(Value->Count);
  std::copy(Value->Limbs, Value->Limbs + Value->Count, Copy->Limbs);
  Copy->Count = Value->Count;
  --Value->Shares;
  Value = Copy;
}

void TLargeNumber::reserve(uint32_t Limbs) {
  makeUnique();
  if (Value->Capacity >= Limbs) return;
  uint32_t* Grown = new uint32_t[Limbs]();
  std::copy(Value->Limbs, Value->Limbs + Value->Count, Grown);
  WipeLimbs(Value->Limbs, Value->Capacity);
  delete[] Value->Limbs;
  Value->Limbs = Grown;
  Value->Capacity = Limbs;
}

void TLargeNumber::trim() {
  while (Value->Count > 0 && Value->Limbs[Value->Count - 1] == 0) --Value->Count;
}

int TLargeNumber::compare(const TLargeNumber& Other) const {
  return CompareMagnitudes(*Value, *Other.Value);
}

int TLargeNumber::compareSigned(const TLargeNumber& Other) const {
  const bool ANeg = isNegative(), BNeg = Other.isNegative();
  if (ANeg != BNeg) return ANeg ? -1 : 1;
  const int C = compare(Other);
  return ANeg ? -C : C;
}

uint32_t TLargeNumber::getBitLength() const {
  if (Value->Count == 0) return 0;
  const uint32_t Top = Value->Limbs[Value->Count - 1];
  return 32 * (Value->Count - 1) + uint32_t(32 - __builtin_clz(Top));
}

bool TLargeNumber::testBit(uint32_t Index) const {
  const uint32_t Limb = Index / 32;
  return Limb < Value->Count && ((Value->Limbs[Limb] >> (Index % 32)) & 1u) != 0;
}

uint32_t TLargeNumber::getLimb(uint32_t Index) const {
  return Index < Value->Count ? Value->Limbs[Index] : 0;
}

void TLargeNumber::addSigned(const TLargeNumber& Other, bool Subtract) {
  // A share of the operand keeps it intact when it is this number or shares
  // its value: making this value unique then copies it.
  const TLargeNumber B(Other);
  const int32_t BNegative = B.Negative ^ (Subtract ? 1 : 0);
  const uint32_t NA = Value->Count, NB = B.Value->Count;
  if (Negative == BNegative) {
    reserve(std::max(NA, NB) + 1);
    uint32_t* A = Value->Limbs;
    const uint32_t* BL = B.Value->Limbs;
    uint64_t Carry = 0;
    const uint32_t N = std::max(NA, NB);
    for (uint32_t I = 0; I < N; ++I) {
      const uint64_t S = uint64_t(A[I]) + (I < NB ? BL[I] : 0u) + Carry;
      A[I] = uint32_t(S);
      Carry = S >> 32;
    }
    A[N] = uint32_t(Carry);
    Value->Count = N + 1;
    trim();
    return;
  }
  if (CompareMagnitudes(*Value, *B.Value) >= 0) {
    // |this| - |B|, the sign stays.
    makeUnique();
    uint32_t* A = Value->Limbs;
    const uint32_t* BL = B.Value->Limbs;
    uint32_t Borrow = 0;
    for (uint32_t I = 0; I < NA; ++I) {
      const uint64_t D = uint64_t(A[I]) - (I < NB ? BL[I] : 0u) - Borrow;
      A[I] = uint32_t(D);
      Borrow = uint32_t(D >> 63);
    }
    trim();
  } else {
    // |B| - |this|, the sign of B.
    reserve(NB);
    uint32_t* A = Value->Limbs;
    const uint32_t* BL = B.Value->Limbs;
    uint32_t Borrow = 0;
    for (uint32_t I = 0; I < NB; ++I) {
      const uint64_t D = uint64_t(BL[I]) - (I < NA ? A[I] : 0u) - Borrow;
      A[I] = uint32_t(D);
      Borrow = uint32_t(D >> 63);
    }
    Value->Count = NB;
    trim();
    Negative = BNegative;
  }
}

TLargeNumber& TLargeNumber::operator+=(const TLargeNumber& Other) {
  addSigned(Other, false);
  return *this;
}

TLargeNumber& TLargeNumber::operator-=(const TLargeNumber& Other) {
  addSigned(Other, true);
  return *this;
}

TLargeNumber TLargeNumber::operator+(const TLargeNumber& Other) const {
  TLargeNumber Result(*this);
  Result += Other;
  return Result;
}

TLargeNumber TLargeNumber::operator-(const TLargeNumber& Other) const {
  TLargeNumber Result(*this);
  Result -= Other;
  return Result;
}

TLargeNumber TLargeNumber::multiplyTruncated(const TLargeNumber& A, const TLargeNumber& B,
                                             uint32_t Bits) {
  const uint32_t OutLimbs = uint32_t((uint64_t(Bits) + 31) / 32);
  TLargeNumber Result;
  Result.Negative = A.Negative ^ B.Negative;
  const uint32_t NA = std::min(A.Value->Count, OutLimbs);
  const uint32_t NB = std::min(B.Value->Count, OutLimbs);
  if (NA == 0 || NB == 0) return Result;
  Result.reserve(OutLimbs);
  uint32_t* Out = Result.Value->Limbs;
  const uint32_t* AL = A.Value->Limbs;
  const uint32_t* BL = B.Value->Limbs;
  for (uint32_t I = 0; I < NA; ++I) {
    const uint32_t Columns = std::min(NB, OutLimbs - I);
    const uint32_t X = AL[I];
    uint32_t Carry = 0;
    for (uint32_t J = 0; J < Columns; ++J) {
      uint32_t Low, High;
      MultiplyLimbs(X, BL[J], Low, High);
      const uint64_t S = uint64_t(Out[I + J]) + Low + Carry;
      Out[I + J] = uint32_t(S);
      Carry = High + uint32_t(S >> 32);  // the whole sum fits 64 bits
    }
    if (I + Columns < OutLimbs) Out[I + Columns] = Carry;
  }
  Result.Value->Count = OutLimbs;
  if (Bits % 32 != 0) Out[OutLimbs - 1] &= (1u << (Bits % 32)) - 1;
  Result.trim();
  return Result;
}

TLargeNumber TLargeNumber::operator*(const TLargeNumber& Other) const {
  return multiplyTruncated(*this, Other, getBitLength() + Other.getBitLength());
}

TLargeNumber TLargeNumber::operator+(uint32_t Other) const { return *this + TLargeNumber(Other); }

TLargeNumber TLargeNumber::operator*(uint32_t Other) const { return *this * TLargeNumber(Other); }

void TLargeNumber::shiftLeft1() {
  if (Value->Count == 0) return;
  reserve(Value->Count + 1);
  uint32_t* L = Value->Limbs;
  uint32_t Carry = 0;
  for (uint32_t I = 0; I < Value->Count; ++I) {
    const uint32_t Next = L[I] >> 31;
    L[I] = (L[I] << 1) | Carry;
    Carry = Next;
  }
  if (Carry != 0) L[Value->Count++] = Carry;
}

void TLargeNumber::shiftRight1() {
  if (Value->Count == 0) return;
  makeUnique();
  uint32_t* L = Value->Limbs;
  const uint32_t Last = Value->Count - 1;
  for (uint32_t I = 0; I < Last; ++I) L[I] = (L[I] >> 1) | (L[I + 1] << 31);
  L[Last] >>= 1;
  if (L[Last] == 0) --Value->Count;
}

void TLargeNumber::shiftRight(uint32_t Bits) {
  if (Value->Count == 0 || Bits == 0) return;
  makeUnique();
  uint32_t* L = Value->Limbs;
  const uint32_t Count = Value->Count;
  const uint32_t Whole = Bits / 32, Rest = Bits % 32;
  if (Whole >= Count) {
    WipeLimbs(L, Count);
    Value->Count = 0;
    return;
  }
  const uint32_t Kept = Count - Whole;
  for (uint32_t I = 0; I < Kept; ++I) {
    uint32_t W = L[I + Whole] >> Rest;
    if (Rest != 0 && I + Whole + 1 < Count) W |= L[I + Whole + 1] << (32 - Rest);
    L[I] = W;
  }
  WipeLimbs(L + Kept, Whole);
  Value->Count = Kept;
  trim();
}

void TLargeNumber::truncate(uint32_t Bits) {
  const uint32_t Keep = uint32_t((uint64_t(Bits) + 31) / 32);
  if (Keep > Value->Count || (Keep == Value->Count && Bits % 32 == 0)) return;
  makeUnique();
  uint32_t* L = Value->Limbs;
  WipeLimbs(L + Keep, Value->Count - Keep);
  Value->Count = Keep;
  if (Keep > 0 && Bits % 32 != 0) L[Keep - 1] &= (1u << (Bits % 32)) - 1;
  trim();
}

void TLargeNumber::divide(const TLargeNumber& Dividend, const TLargeNumber& Divisor,
                          TLargeNumber* Quotient, TLargeNumber* Remainder) {
  if (Divisor.isZero()) throw std::invalid_argument("division by zero");
  // Shift and subtract on the magnitudes. The work numbers are wiped when
  // they go out of scope, like every value.
  TLargeNumber R(Dividend), AbsDivisor(Divisor), D(Divisor), Bit(1), Q(0);
  R.Negative = AbsDivisor.Negative = D.Negative = 0;
  while (R.compare(D) > 0) {
    D.shiftLeft1();
    Bit.shiftLeft1();
  }
  while (R.compare(AbsDivisor) >= 0) {
    while (R.compare(D) < 0) {
      D.shiftRight1();
      Bit.shiftRight1();
    }
    R -= D;
    Q += Bit;
  }
  Q.Negative = Dividend.Negative ^ Divisor.Negative;
  R.Negative = Dividend.Negative;
  if (Quotient != nullptr) *Quotient = Q;
  if (Remainder != nullptr) *Remainder = R;
}

TLargeNumber TLargeNumber::operator/(const TLargeNumber& Other) const {
  TLargeNumber Quotient;
  divide(*this, Other, &Quotient, nullptr);
  return Quotient;
}

TLargeNumber TLargeNumber::operator%(const TLargeNumber& Other) const {
  TLargeNumber Remainder;
  divide(*this, Other, nullptr, &Remainder);
  return Remainder;
}

void TLargeNumber::fromBytes(const uint8_t* Data, TLargeNumber& Into) {
  if (Data == nullptr) throw std::invalid_argument("pData pointer is NULL");
  TLargeNumber Number;
  Number.reserve(32);
  uint32_t* L = Number.Value->Limbs;
  for (uint32_t I = 0; I < 32; ++I) {
    const uint8_t* P = Data + 4 * I;
    L[31 - I] = uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | uint32_t(P[3]);
  }
  Number.Value->Count = 32;
  Number.trim();
  Into = Number;
}

void TLargeNumber::toBytes(const TLargeNumber& Number, uint8_t* Data, uint16_t Length) {
  if (Data == nullptr) throw std::invalid_argument("pData pointer is NULL");
  std::fill(Data, Data + Length, uint8_t(0));
  const uint32_t Words = (uint32_t(Length) + 3) / 4;
  for (uint32_t Offset = 0; Offset < Length; Offset += 4) {
    const uint32_t W = Number.getLimb(Words - 1 - Offset / 4);
    for (uint32_t B = 0; B < 4 && Offset + B < Length; ++B) {
      Data[Offset + B] = uint8_t(W >> (24 - 8 * B));
    }
  }
}

bool IsNotLessThan(const TLargeNumber& A, const TLargeNumber& B) { return A.compareSigned(B) >= 0; }

TLargeNumber ModularInverse(const TLargeNumber& A, const TLargeNumber& M) {
  // Extended Euclid on the remainders R, R1 with the coefficients T, T1 of A.
  TLargeNumber R(M), R1(A), T(0), T1(1);
  while (!R1.isZero()) {
    const TLargeNumber Q = R / R1;
    const TLargeNumber R2 = R - Q * R1;
    R = R1;
    R1 = R2;
    const TLargeNumber T2 = T - Q * T1;
    T = T1;
    T1 = T2;
  }
  // R is now the greatest common divisor; without 1 there is no inverse.
  if (R.compare(TLargeNumber(1)) != 0) {
    throw std::invalid_argument("no modular inverse: the numbers have a common factor");
  }
  if (T.isNegative()) T += M;
  return T;
}

namespace {

// The numbers 65537 among the program's static objects. Only the second of
// the public-key code is read (by every exponentiation); the copy of the
// connection code and the first one here are kept with them.
TStaticObject<TLargeNumber> ConnectionExponent(EStaticSource::Communication, 1,
                                               [] { return TLargeNumber(65537); });
TStaticObject<TLargeNumber> FirstExponent(EStaticSource::PublicKeyCode, 1,
                                          [] { return TLargeNumber(65537); });
TStaticObject<TLargeNumber> PublicExponent(EStaticSource::PublicKeyCode, 2,
                                           [] { return TLargeNumber(65537); });

}  // namespace

const TLargeNumber& GetPublicExponent() { return PublicExponent.get(); }

TLargeNumber ModularPower(const TLargeNumber& Base, const TLargeNumber& Modulus) {
  TMontgomery Context(Modulus);
  TLargeNumber Result;
  Context.power(Result, Base);
  return Result;
}

void ParseModulusText(TLargeNumber& Into, std::string_view Text) {
  if (Text.empty()) throw std::invalid_argument("decimal text is empty");
  if (Text.size() > 4096) throw std::invalid_argument("decimal text is too long");
  TLargeNumber Number(0);
  for (const char C : Text) {
    if (C < '0' || C > '9') throw std::invalid_argument("digit out of range");
    Number = Number * 10u + uint32_t(C - '0');
  }
  Into = Number;
}

TMontgomery::TMontgomery(const TLargeNumber& Modulus) : N(Modulus) {
  // An even modulus has no Montgomery form: R and N would share the factor 2.
  if (!N.testBit(0) || N.isNegative()) {
    throw std::invalid_argument("modulus must be a positive odd number");
  }
  R = TLargeNumber(1);
  K = 0;
  while (R.compare(N) < 0) {
    R.shiftLeft1();  // R = R + R
    ++K;
  }
  Rinv = ModularInverse(R - N, N);  // R - N is R modulo N, as N <= R < 2N
  NPrime = R - ModularInverse(N, R);  // N * NPrime = -1 modulo R
}

void TMontgomery::multiply(TLargeNumber& X, const TLargeNumber& Y) {
  ++MultiplyCount;
  T = X * Y;
  M = TLargeNumber::multiplyTruncated(T, NPrime, K);  // ((T mod R) * N') mod R
  T += M * N;
  T.shiftRight(K);
  if (T.compare(N) >= 0) T -= N;
  X = T;
}

void TMontgomery::power(TLargeNumber& Result, const TLargeNumber& Base) {
  const TLargeNumber& E = GetPublicExponent();
  TLargeNumber A = R - N;      // 1 in Montgomery form
  TLargeNumber P = Base * R % N;  // Base in Montgomery form
  if (P.isNegative()) P += N;
  // Right to left over the exponent's bits: multiply for a set bit, square
  // after every bit but the last. For 65537: 16 squarings, 2 multiplications.
  const uint32_t Bits = E.getBitLength();
  for (uint32_t I = 0; I < Bits; ++I) {
    if (E.testBit(I)) multiply(A, P);
    if (I + 1 == Bits) break;
    multiply(P, P);
  }
  Result = A * Rinv % N;
}

void TRSAPublicKey::setModulus(std::string_view DecimalText) {
  TLargeNumber Modulus;
  try {
    ParseModulusText(Modulus, DecimalText);
  } catch (const std::exception& Error) {
    throw std::invalid_argument(
        std::string("failed to convert decimal text to large number, reason: ") + Error.what());
  }
  // The block holds 1024 bits: a larger modulus would lose the top of the
  // result. An even modulus has no Montgomery form.
  if (Modulus.getBitLength() > 1024) throw std::invalid_argument("m_ModulusM is larger than 1024 bits");
  if (!Modulus.testBit(0)) throw std::invalid_argument("m_ModulusM is even");
  m_ModulusM = Modulus;
}

void TRSAPublicKey::RSAEncryptBlock(uint8_t* Data) const {
  if (Data == nullptr) throw std::invalid_argument("Data pointer is NULL");
  if (m_ModulusM.isZero()) throw std::invalid_argument("m_ModulusM is 0");
  if (Data[0] > 127) {
    throw std::invalid_argument(
        "first byte of data is larger than 127 which violates the condition 'plain < m'");
  }
  TLargeNumber Plain;
  try {
    TLargeNumber::fromBytes(Data, Plain);
  } catch (const std::exception& Error) {
    throw std::invalid_argument(
        std::string("failed to convert byte array to large number, reason: ") + Error.what());
  }
  if (IsNotLessThan(Plain, m_ModulusM)) {
    throw std::invalid_argument(
        "Plain is not smaller than m_ModulusM which violates the condition 'plain < m'");
  }
  const TLargeNumber Cipher = ModularPower(Plain, m_ModulusM);
  try {
    TLargeNumber::toBytes(Cipher, Data, 128);
  } catch (const std::exception& Error) {
    throw std::invalid_argument(
        std::string("failed to convert large number to byte array, reason: ") + Error.what());
  }
}

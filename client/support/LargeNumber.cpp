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
  const uint32_t Mid = LH + (LL >> 16);        // below 2^32
  const uint32_t Mid2 = (Mid & 0xFFFFu) + HL;  // below 2^32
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

// One limb of a row: Out += A * X + Carry, Carry the limb above.
inline void MultiplyAddLimb(uint32_t& Out, uint32_t A, uint32_t X, uint32_t& Carry) {
  uint32_t Low, High;
  MultiplyLimbs(A, X, Low, High);
  const uint64_t S = uint64_t(Out) + Low + Carry;
  Out = uint32_t(S);
  Carry = High + uint32_t(S >> 32);  // the whole sum fits 64 bits
}

// One limb of a row: Out -= A * X + Carry, Carry the limb still to subtract.
inline void MultiplySubtractLimb(uint32_t& Out, uint32_t A, uint32_t X, uint32_t& Carry) {
  uint32_t Low, High;
  MultiplyLimbs(A, X, Low, High);
  const uint64_t P = uint64_t(Low) + Carry;
  const uint32_t Part = uint32_t(P), Old = Out;
  Out = Old - Part;
  Carry = High + uint32_t(P >> 32) + (Old < Part ? 1u : 0u);  // at most 2^32 - 1
}

// The rows run four limbs at a time, each group moved as one block: the
// inner loops of every product, reduction and division, where the
// per-access checks of a checking build would otherwise cost more than the
// arithmetic.
constexpr uint32_t RowGroup = 4;

template <void (*Step)(uint32_t&, uint32_t, uint32_t, uint32_t&)>
inline uint32_t Row(uint32_t* Out, const uint32_t* A, uint32_t N, uint32_t X) {
  uint32_t Carry = 0, I = 0;
  for (; I + RowGroup <= N; I += RowGroup) {
    uint32_t O[RowGroup], L[RowGroup];
    memcpy(O, Out + I, sizeof O);
    memcpy(L, A + I, sizeof L);
    for (uint32_t K = 0; K < RowGroup; ++K) Step(O[K], L[K], X, Carry);
    memcpy(Out + I, O, sizeof O);
  }
  for (; I < N; ++I) Step(Out[I], A[I], X, Carry);
  return Carry;
}

// Out[0, N) += A[0, N) * X; returns the carry limb.
inline uint32_t MultiplyAddRow(uint32_t* Out, const uint32_t* A, uint32_t N, uint32_t X) {
  return Row<MultiplyAddLimb>(Out, A, N, X);
}

// Out[0, N) -= A[0, N) * X; returns the limb still to subtract above.
inline uint32_t MultiplySubtractRow(uint32_t* Out, const uint32_t* A, uint32_t N, uint32_t X) {
  return Row<MultiplySubtractLimb>(Out, A, N, X);
}

// Out[0, N) += A[0, N); returns the carry.
inline uint32_t AddRow(uint32_t* Out, const uint32_t* A, uint32_t N) {
  uint64_t Carry = 0;
  for (uint32_t I = 0; I < N; ++I) {
    const uint64_t S = uint64_t(Out[I]) + A[I] + Carry;
    Out[I] = uint32_t(S);
    Carry = S >> 32;
  }
  return uint32_t(Carry);
}

// Out[0, N) -= A[0, N); returns the borrow.
inline uint32_t SubtractRow(uint32_t* Out, const uint32_t* A, uint32_t N) {
  uint32_t Borrow = 0;
  for (uint32_t I = 0; I < N; ++I) {
    const uint64_t D = uint64_t(Out[I]) - A[I] - Borrow;
    Out[I] = uint32_t(D);
    Borrow = uint32_t(D >> 63);
  }
  return Borrow;
}

// Subtracts Borrow at Out[0] and borrows up while it lasts (the caller's
// bound keeps it inside the Count limbs).
inline void BorrowUp(uint32_t* Out, uint32_t Count, uint32_t Borrow) {
  for (uint32_t I = 0; Borrow != 0 && I < Count; ++I) {
    const uint32_t Old = Out[I];
    Out[I] = Old - Borrow;
    Borrow = Old < Borrow ? 1u : 0u;
  }
}

// Adds Carry at Out[0] and carries it up while it lasts (the caller's bound
// keeps it inside the Count limbs).
inline void CarryUp(uint32_t* Out, uint32_t Count, uint32_t Carry) {
  for (uint32_t I = 0; Carry != 0 && I < Count; ++I) {
    const uint64_t S = uint64_t(Out[I]) + Carry;
    Out[I] = uint32_t(S);
    Carry = uint32_t(S >> 32);
  }
}

// Out[0, NA + NB) += A * B (Out zero where the product lands beyond what it
// held); zero rows of A add nothing and are skipped.
inline void MultiplyInto(uint32_t* Out, const uint32_t* A, uint32_t NA, const uint32_t* B, uint32_t NB) {
  for (uint32_t I = 0; I < NA; ++I) {
    if (A[I] != 0) Out[I + NB] = MultiplyAddRow(Out + I, B, NB, A[I]);
  }
}

// Out[0, 2 * N) = A * A (Out zero): the products of two different limbs once,
// doubled, then the squares of the limbs added; the same sum as
// MultiplyInto with half the limb products.
void SquareInto(uint32_t* Out, const uint32_t* A, uint32_t N) {
  for (uint32_t I = 0; I + 1 < N; ++I) {
    if (A[I] != 0) Out[I + N] = MultiplyAddRow(Out + 2 * I + 1, A + I + 1, N - I - 1, A[I]);
  }
  uint32_t Top = 0;
  for (uint32_t I = 0; I < 2 * N; ++I) {
    const uint32_t Next = Out[I] >> 31;
    Out[I] = Out[I] << 1 | Top;
    Top = Next;
  }
  uint64_t Carry = 0;
  for (uint32_t I = 0; I < N; ++I) {
    uint32_t Low, High;
    MultiplyLimbs(A[I], A[I], Low, High);
    uint64_t S = uint64_t(Out[2 * I]) + Low + Carry;
    Out[2 * I] = uint32_t(S);
    S = uint64_t(Out[2 * I + 1]) + High + (S >> 32);
    Out[2 * I + 1] = uint32_t(S);
    Carry = S >> 32;
  }
}

// The number of limbs of W[0, Count) without its leading zeros.
inline uint32_t Trimmed(const uint32_t* W, uint32_t Count) {
  while (Count > 0 && W[Count - 1] == 0) --Count;
  return Count;
}

// -A^-1 modulo 2^32 for an odd A, by Newton's iteration (each step doubles
// the correct low bits; A itself is correct to 3).
uint32_t NegatedLimbInverse(uint32_t A) {
  uint32_t X = A;
  for (int I = 0; I < 4; ++I) X *= 2u - A * X;
  return 0u - X;
}

// Montgomery reduction limb by limb: adds the m * N with 0 <= m < 2^Bits
// that makes the low Bits bits of W[0, Size) zero (N odd, N0 = -N^-1
// modulo 2^32), a limb of m at a time and the rest bits last. The m is the
// only one below 2^Bits, so this is the same sum as the whole-number form
// t + ((t mod R) * N' mod R) * N. Its limbs go to MOut when given.
void ReduceLimbs(uint32_t* W, uint32_t Size, const uint32_t* N, uint32_t NN, uint32_t Bits, uint32_t N0,
                 uint32_t* MOut) {
  const uint32_t Whole = Bits / 32, Rest = Bits % 32;
  for (uint32_t I = 0; I <= Whole; ++I) {
    uint32_t M = W[I] * N0;
    if (I == Whole) {
      if (Rest == 0) break;
      M &= (1u << Rest) - 1;
    }
    if (MOut != nullptr) MOut[I] = M;
    if (M == 0) continue;
    const uint32_t Carry = MultiplyAddRow(W + I, N, NN, M);
    CarryUp(W + I + NN, Size - I - NN, Carry);
  }
}

// W[0, Count) shifted right by Bits in place; the limbs it frees become 0.
void ShiftLimbsRight(uint32_t* W, uint32_t Count, uint32_t Bits) {
  const uint32_t Whole = Bits / 32, Rest = Bits % 32;
  if (Whole >= Count) {
    WipeLimbs(W, Count);
    return;
  }
  const uint32_t Kept = Count - Whole;
  for (uint32_t I = 0; I < Kept; ++I) {
    uint32_t V = W[I + Whole] >> Rest;
    if (Rest != 0 && I + Whole + 1 < Count) V |= W[I + Whole + 1] << (32 - Rest);
    W[I] = V;
  }
  WipeLimbs(W + Kept, Whole);
}

// Knuth's long division of U[0, NU + 1) by the normalised V[0, NV) (NV >= 2,
// its top bit set, U[NU] below V's top limb): the quotient's NU - NV + 1
// limbs go to Q, the remainder stays in U[0, NV) and the limbs above it
// become 0. Each quotient limb is estimated from the top two limbs of the
// rest and the top limb of V, corrected with the second limb (at most twice)
// and, rarely, by adding V back once.
void DivideLimbs(uint32_t* U, uint32_t NU, const uint32_t* V, uint32_t NV, uint32_t* Q) {
  const uint32_t VTop = V[NV - 1], VNext = V[NV - 2];
  for (uint32_t J = NU - NV + 1; J-- > 0;) {
    const uint64_t Top = uint64_t(U[J + NV]) << 32 | U[J + NV - 1];
    uint64_t QHat = Top / VTop, RHat = Top % VTop;
    while (QHat > 0xFFFFFFFFu) {
      --QHat;
      RHat += VTop;
    }
    while (RHat <= 0xFFFFFFFFu) {
      uint32_t Low, High;
      MultiplyLimbs(uint32_t(QHat), VNext, Low, High);
      const uint64_t Product = uint64_t(High) << 32 | Low;
      if (Product <= (RHat << 32 | U[J + NV - 2])) break;
      --QHat;
      RHat += VTop;
    }
    const uint32_t Borrow = MultiplySubtractRow(U + J, V, NV, uint32_t(QHat));
    if (U[J + NV] < Borrow) {
      --QHat;
      U[J + NV] += AddRow(U + J, V, NV) - Borrow;
    } else {
      U[J + NV] -= Borrow;
    }
    Q[J] = uint32_t(QHat);
  }
}

// The 64 bits of W[0, Count) from bit From up (zeros beyond the top).
uint64_t Bits64(const uint32_t* W, uint32_t Count, uint32_t From) {
  const uint32_t Limb = From / 32, Rest = From % 32;
  auto At = [&](uint32_t I) -> uint64_t { return I < Count ? W[I] : 0u; };
  uint64_t Result = (At(Limb) | At(Limb + 1) << 32) >> Rest;
  if (Rest != 0) Result |= At(Limb + 2) << (64 - Rest);
  return Result;
}

// One step of the extended Euclid when R >= R1 and the quotient fits a
// limb: R becomes R % R1 and T becomes |T| + q * |T1| in place, and true
// is returned; otherwise nothing changes and false is returned. The
// quotient is first estimated from the top 64 bits of R (never above the
// true one, and at most three below it), then raised while R >= R1.
bool SmallQuotientStep(TLargeNumberValue& R, const TLargeNumberValue& R1, TLargeNumberValue& T,
                       const TLargeNumberValue& T1) {
  const uint32_t NR = R.Count, NR1 = R1.Count;
  if (CompareMagnitudes(R, R1) < 0) return false;
  const uint32_t BitsR = 32 * (NR - 1) + uint32_t(32 - __builtin_clz(R.Limbs[NR - 1]));
  const uint32_t BitsR1 = 32 * (NR1 - 1) + uint32_t(32 - __builtin_clz(R1.Limbs[NR1 - 1]));
  if (BitsR - BitsR1 >= 32) return false;
  const uint32_t NT = T.Count, NT1 = T1.Count;
  const uint32_t NTNew = std::max(NT, NT1 + 1) + 1;
  if (T.Capacity < NTNew) return false;
  const uint32_t From = BitsR > 64 ? BitsR - 64 : 0;
  const uint64_t Top = Bits64(R.Limbs, NR, From), Top1 = Bits64(R1.Limbs, NR1, From);
  uint32_t Q = 0;
  if (From == 0) {
    Q = uint32_t(Top / Top1);  // both whole
  } else if (Top1 != ~uint64_t(0)) {
    Q = uint32_t(Top / (Top1 + 1));
  }
  if (Q != 0) {
    const uint32_t Borrow = MultiplySubtractRow(R.Limbs, R1.Limbs, NR1, Q);
    BorrowUp(R.Limbs + NR1, NR - NR1, Borrow);
    R.Count = Trimmed(R.Limbs, NR);
  }
  while (CompareMagnitudes(R, R1) >= 0) {
    BorrowUp(R.Limbs + NR1, R.Count - NR1, SubtractRow(R.Limbs, R1.Limbs, NR1));
    R.Count = Trimmed(R.Limbs, R.Count);
    ++Q;
  }
  const uint32_t Carry = MultiplyAddRow(T.Limbs, T1.Limbs, NT1, Q);
  CarryUp(T.Limbs + NT1, NTNew - NT1, Carry);
  T.Count = Trimmed(T.Limbs, NTNew);
  return true;
}

// Divides U[0, NU) by the limb D in place (U becomes the quotient); returns
// the remainder.
uint32_t DivideByLimb(uint32_t* U, uint32_t NU, uint32_t D) {
  uint64_t Rest = 0;
  for (uint32_t I = NU; I-- > 0;) {
    const uint64_t Part = Rest << 32 | U[I];
    U[I] = uint32_t(Part / D);
    Rest = Part % D;
  }
  return uint32_t(Rest);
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

int TLargeNumber::compare(const TLargeNumber& Other) const { return CompareMagnitudes(*Value, *Other.Value); }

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

uint32_t TLargeNumber::getLimb(uint32_t Index) const { return Index < Value->Count ? Value->Limbs[Index] : 0; }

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

TLargeNumber TLargeNumber::multiplyTruncated(const TLargeNumber& A, const TLargeNumber& B, uint32_t Bits) {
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
    // A zero row adds nothing: the limb above it is still 0 or cut off.
    if (AL[I] == 0) continue;
    const uint32_t Columns = std::min(NB, OutLimbs - I);
    const uint32_t Carry = MultiplyAddRow(Out + I, BL, Columns, AL[I]);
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
  const uint32_t Whole = Bits / 32;
  ShiftLimbsRight(Value->Limbs, Value->Count, Bits);
  Value->Count = Whole >= Value->Count ? 0 : Value->Count - Whole;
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

void TLargeNumber::divide(const TLargeNumber& Dividend, const TLargeNumber& Divisor, TLargeNumber* Quotient,
                          TLargeNumber* Remainder) {
  if (Divisor.isZero()) throw std::invalid_argument("division by zero");
  // Long division on the magnitudes, a quotient limb at a time: the same
  // quotient and remainder as shifting and subtracting bit by bit. A dividend
  // smaller than the divisor is its own remainder and shares its value.
  TLargeNumber Q(0), R(Dividend);
  const TLargeNumberValue& A = *Dividend.Value;
  const TLargeNumberValue& B = *Divisor.Value;
  if (CompareMagnitudes(A, B) >= 0) {
    const uint32_t NA = A.Count, NB = B.Count;
    Q.reserve(NA - NB + 1);
    R = TLargeNumber();
    R.reserve(NA + 1);
    uint32_t* U = R.Value->Limbs;
    if (NB == 1) {
      std::copy(A.Limbs, A.Limbs + NA, Q.Value->Limbs);
      U[0] = DivideByLimb(Q.Value->Limbs, NA, B.Limbs[0]);
      Q.Value->Count = NA;
    } else {
      // Normalised so that the divisor's top bit is set; the shifted divisor
      // is a work number and wiped like one.
      const uint32_t Shift = uint32_t(__builtin_clz(B.Limbs[NB - 1]));
      TLargeNumber D;
      D.reserve(NB);
      uint32_t* V = D.Value->Limbs;
      for (uint32_t I = NB; I-- > 0;) {
        V[I] = B.Limbs[I] << Shift;
        if (Shift != 0 && I > 0) V[I] |= B.Limbs[I - 1] >> (32 - Shift);
      }
      U[NA] = Shift != 0 ? A.Limbs[NA - 1] >> (32 - Shift) : 0;
      for (uint32_t I = NA; I-- > 0;) {
        U[I] = A.Limbs[I] << Shift;
        if (Shift != 0 && I > 0) U[I] |= A.Limbs[I - 1] >> (32 - Shift);
      }
      DivideLimbs(U, NA, V, NB, Q.Value->Limbs);
      Q.Value->Count = NA - NB + 1;
      if (Shift != 0) {
        for (uint32_t I = 0; I < NB; ++I) {
          U[I] = U[I] >> Shift | (I + 1 < NB ? U[I + 1] << (32 - Shift) : 0u);
        }
      }
      WipeLimbs(U + NB, NA + 1 - NB);
      WipeLimbs(V, NB);
    }
    R.Value->Count = NB;
    R.trim();
    Q.trim();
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
  if (!A.isNegative() && !M.isNegative() && !M.isZero()) return TLargeNumber::inverse(A, M);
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

void TLargeNumber::setPowerOfTwo(TLargeNumber& Into, uint32_t Bits) {
  TLargeNumber Number;
  Number.reserve(Bits / 32 + 1);
  Number.Value->Limbs[Bits / 32] = 1u << (Bits % 32);
  Number.Value->Count = Bits / 32 + 1;
  Into = Number;
}

void TLargeNumber::montgomeryConstants(const TLargeNumber& N, uint32_t Bits, TLargeNumber& NPrime,
                                       TLargeNumber& RInverse) {
  const uint32_t NN = N.Value->Count, Size = NN + Bits / 32 + 2;
  TLargeNumber W, M;
  W.reserve(Size);
  M.reserve(Bits / 32 + 1);
  W.Value->Limbs[0] = 1;
  ReduceLimbs(W.Value->Limbs, Size, N.Value->Limbs, NN, Bits, NegatedLimbInverse(N.Value->Limbs[0]), M.Value->Limbs);
  ShiftLimbsRight(W.Value->Limbs, Size, Bits);
  W.Value->Count = Trimmed(W.Value->Limbs, Size);
  M.Value->Count = Trimmed(M.Value->Limbs, Bits / 32 + 1);
  NPrime = M;
  RInverse = W;
}

void TLargeNumber::multiplyReduce(TLargeNumber& X, const TLargeNumber& Y, const TLargeNumber& N, uint32_t Bits,
                                  uint32_t N0, TLargeNumber& Work) {
  // t = x * y; t + m * N with the m below R = 2^Bits that clears t's low
  // Bits bits; shifted right by Bits; N subtracted once when it is not
  // smaller. The sign is the exclusive or of the signs, and a negative
  // result not below N moves away from zero by N, as the signed steps do.
  const uint32_t NX = X.Value->Count, NY = Y.Value->Count, NN = N.Value->Count;
  const int32_t Negative = X.Negative ^ Y.Negative;
  // t has NX + NY limbs and m * N at most Bits / 32 + 1 + NN: their sum one
  // more than the longer.
  const uint32_t Size = std::max(NX + NY, Bits / 32 + 1 + NN) + 1;
  Work.reserve(Size);
  uint32_t* W = Work.Value->Limbs;
  if (X.Value == Y.Value) {
    SquareInto(W, X.Value->Limbs, NX);
  } else {
    MultiplyInto(W, X.Value->Limbs, NX, Y.Value->Limbs, NY);
  }
  ReduceLimbs(W, Size, N.Value->Limbs, NN, Bits, N0, nullptr);
  ShiftLimbsRight(W, Size, Bits);
  uint32_t Count = Trimmed(W, Size);
  const TLargeNumberValue Result{Count, W, Size, 0};
  if (CompareMagnitudes(Result, *N.Value) >= 0) {
    if (Negative == 0) {
      BorrowUp(W + NN, Count - NN, SubtractRow(W, N.Value->Limbs, NN));
    } else {
      CarryUp(W + NN, Size - NN, AddRow(W, N.Value->Limbs, NN));
    }
    Count = Trimmed(W, Size);
  }
  const uint32_t OldCount = X.Value->Count;
  X.reserve(Count);
  uint32_t* L = X.Value->Limbs;
  std::copy(W, W + Count, L);
  if (OldCount > Count) WipeLimbs(L + Count, OldCount - Count);
  X.Value->Count = Count;
  X.Negative = Negative;
  WipeLimbs(W, Size);
}

TLargeNumber TLargeNumber::inverse(const TLargeNumber& A, const TLargeNumber& M) {
  // The same extended Euclid for A >= 0 and M > 0, in place on limbs. Every
  // remainder is non-negative, so R - (R / R1) * R1 is R % R1, and the
  // coefficients alternate in sign (T is 0 or of the other sign than T1):
  // T - Q * T1 has T1's opposite sign and the magnitude |T| + Q * |T1|.
  const uint32_t Size = std::max(A.Value->Count, M.Value->Count) + 2;
  TLargeNumber R, R1, R2, Q, T, T1, T2;
  for (TLargeNumber* Work : {&R, &R1, &R2, &Q, &T, &T1, &T2}) Work->reserve(Size);
  auto Set = [](TLargeNumber& Into, const TLargeNumberValue& From) {
    std::copy(From.Limbs, From.Limbs + From.Count, Into.Value->Limbs);
    Into.Value->Count = From.Count;
  };
  Set(R, *M.Value);
  Set(R1, *A.Value);
  T1.Value->Limbs[0] = 1;
  T1.Value->Count = 1;
  bool T1Negative = false;
  auto Rotate = [](TLargeNumber& X, TLargeNumber& Y, TLargeNumber& Z) {
    // (X, Y, Z) = (Y, Z, X): X's old limbs are wiped for their next use.
    TLargeNumberValue* Old = X.Value;
    X.Value = Y.Value;
    Y.Value = Z.Value;
    Z.Value = Old;
    WipeLimbs(Old->Limbs, Old->Count);
    Old->Count = 0;
  };
  while (R1.Value->Count != 0) {
    if (SmallQuotientStep(*R.Value, *R1.Value, *T.Value, *T1.Value)) {
      // R, R1 = R1, R % R1 and T, T1 = T1, T - Q * T1, both made in place.
      std::swap(R.Value, R1.Value);
      std::swap(T.Value, T1.Value);
      T1Negative = !T1Negative;
      continue;
    }
    // Q, R2 = R / R1, R % R1 on the magnitudes.
    const uint32_t NR = R.Value->Count, NR1 = R1.Value->Count;
    uint32_t* QL = Q.Value->Limbs;
    uint32_t* RL = R2.Value->Limbs;
    WipeLimbs(QL, Q.Value->Count);
    Q.Value->Count = 0;
    if (CompareMagnitudes(*R.Value, *R1.Value) < 0) {
      Set(R2, *R.Value);
    } else if (NR1 == 1) {
      std::copy(R.Value->Limbs, R.Value->Limbs + NR, QL);
      RL[0] = DivideByLimb(QL, NR, R1.Value->Limbs[0]);
      Q.Value->Count = Trimmed(QL, NR);
      R2.Value->Count = Trimmed(RL, 1);
    } else {
      // The normalised divisor sits in T2's limbs until T2 is computed.
      const uint32_t Shift = uint32_t(__builtin_clz(R1.Value->Limbs[NR1 - 1]));
      const uint32_t* B = R1.Value->Limbs;
      const uint32_t* From = R.Value->Limbs;
      uint32_t* V = T2.Value->Limbs;
      for (uint32_t I = NR1; I-- > 0;) {
        V[I] = B[I] << Shift | (Shift != 0 && I > 0 ? B[I - 1] >> (32 - Shift) : 0u);
      }
      RL[NR] = Shift != 0 ? From[NR - 1] >> (32 - Shift) : 0;
      for (uint32_t I = NR; I-- > 0;) {
        RL[I] = From[I] << Shift | (Shift != 0 && I > 0 ? From[I - 1] >> (32 - Shift) : 0u);
      }
      DivideLimbs(RL, NR, V, NR1, QL);
      if (Shift != 0) {
        for (uint32_t I = 0; I < NR1; ++I) {
          RL[I] = RL[I] >> Shift | (I + 1 < NR1 ? RL[I + 1] << (32 - Shift) : 0u);
        }
      }
      WipeLimbs(RL + NR1, NR + 1 - NR1);
      WipeLimbs(V, NR1);
      Q.Value->Count = Trimmed(QL, NR - NR1 + 1);
      R2.Value->Count = Trimmed(RL, NR1);
    }
    // T2 = |T| + Q * |T1|, growing when it must.
    const uint32_t NT = T.Value->Count, NT1 = T1.Value->Count, NQ = Q.Value->Count;
    const uint32_t NT2 = std::max(NT, NQ + NT1) + 1;
    T2.reserve(NT2);
    uint32_t* T2L = T2.Value->Limbs;
    std::copy(T.Value->Limbs, T.Value->Limbs + NT, T2L);
    for (uint32_t I = 0; I < NQ; ++I) {
      const uint32_t Carry = MultiplyAddRow(T2L + I, T1.Value->Limbs, NT1, QL[I]);
      CarryUp(T2L + I + NT1, NT2 - I - NT1, Carry);
    }
    T2.Value->Count = Trimmed(T2L, NT2);
    Rotate(R, R1, R2);  // R, R1 = R1, R % R1
    Rotate(T, T1, T2);  // T, T1 = T1, T - Q * T1
    T1Negative = !T1Negative;
  }
  // R is now the greatest common divisor; without 1 there is no inverse.
  if (R.Value->Count != 1 || R.Value->Limbs[0] != 1) {
    throw std::invalid_argument("no modular inverse: the numbers have a common factor");
  }
  T.Negative = !T1Negative && T.Value->Count != 0 ? 1 : 0;  // the other sign than T1
  if (T.isNegative()) T += M;
  return T;
}

namespace {

// The numbers 65537 among the program's static objects. Only the second of
// the public-key code is read (by every exponentiation); the copy of the
// connection code and the first one here are kept with them.
TStaticObject<TLargeNumber> ConnectionExponent(EStaticSource::Communication, 1, [] { return TLargeNumber(65537); });
TStaticObject<TLargeNumber> FirstExponent(EStaticSource::PublicKeyCode, 1, [] { return TLargeNumber(65537); });
TStaticObject<TLargeNumber> PublicExponent(EStaticSource::PublicKeyCode, 2, [] { return TLargeNumber(65537); });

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
  for (const char C : Text) {
    if (C < '0' || C > '9') throw std::invalid_argument("digit out of range");
  }
  TLargeNumber::fromDecimal(Into, Text);
}

void TLargeNumber::fromDecimal(TLargeNumber& Into, std::string_view Digits) {
  // Number * 10 + digit for every digit, nine digits at a time: Number * 10^9
  // plus the nine digits' value, in one buffer (the first group takes what
  // is left over from the groups of nine).
  TLargeNumber Number;
  Number.reserve(uint32_t(Digits.size() / 9 + 2));
  uint32_t* L = Number.Value->Limbs;
  uint32_t Count = 0;
  size_t Next = 0;
  while (Next < Digits.size()) {
    const size_t Group = Next == 0 && Digits.size() % 9 != 0 ? Digits.size() % 9 : 9;
    uint32_t Scale = 1, Part = 0;
    for (size_t I = 0; I < Group; ++I) {
      Scale *= 10;
      Part = Part * 10 + uint32_t(Digits[Next + I] - '0');
    }
    Next += Group;
    uint32_t Up = Part;
    for (uint32_t I = 0; I < Count; ++I) {
      uint32_t Low, High;
      MultiplyLimbs(L[I], Scale, Low, High);
      const uint64_t S = uint64_t(Low) + Up;
      L[I] = uint32_t(S);
      Up = High + uint32_t(S >> 32);
    }
    if (Up != 0) L[Count++] = Up;
  }
  Number.Value->Count = Count;
  Into = Number;
}

TMontgomery::TMontgomery(const TLargeNumber& Modulus) : N(Modulus) {
  // An even modulus has no Montgomery form: R and N would share the factor 2.
  if (!N.testBit(0) || N.isNegative()) {
    throw std::invalid_argument("modulus must be a positive odd number");
  }
  if (N.compare(TLargeNumber(1)) == 0) {
    // R = 1: everything is 0 modulo 1.
    R = TLargeNumber(1);
    K = 0;
    Rinv = ModularInverse(R - N, N);
    NPrime = R - ModularInverse(N, R);
    return;
  }
  // An odd N above 1 is no power of two: R = 2^k with k its bit length.
  K = N.getBitLength();
  TLargeNumber::setPowerOfTwo(R, K);
  // N' is the m below R with 1 + m * N = 0 modulo R (so N * N' = -1), and
  // then (1 + N' * N) / R is R's inverse modulo N, below N: the same numbers
  // as the inverses of R - N modulo N and of N modulo R.
  TLargeNumber::montgomeryConstants(N, K, NPrime, Rinv);
}

void TMontgomery::multiply(TLargeNumber& X, const TLargeNumber& Y) {
  ++MultiplyCount;
  TLargeNumber::multiplyReduce(X, Y, N, K, NPrime.getLimb(0), T);
}

void TMontgomery::power(TLargeNumber& Result, const TLargeNumber& Base) {
  const TLargeNumber& E = GetPublicExponent();
  TLargeNumber A = R - N;         // 1 in Montgomery form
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
    throw std::invalid_argument(std::string("failed to convert decimal text to large number, reason: ") + Error.what());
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
    throw std::invalid_argument("first byte of data is larger than 127 which violates the condition 'plain < m'");
  }
  TLargeNumber Plain;
  try {
    TLargeNumber::fromBytes(Data, Plain);
  } catch (const std::exception& Error) {
    throw std::invalid_argument(std::string("failed to convert byte array to large number, reason: ") + Error.what());
  }
  if (IsNotLessThan(Plain, m_ModulusM)) {
    throw std::invalid_argument("Plain is not smaller than m_ModulusM which violates the condition 'plain < m'");
  }
  const TLargeNumber Cipher = ModularPower(Plain, m_ModulusM);
  try {
    TLargeNumber::toBytes(Cipher, Data, 128);
  } catch (const std::exception& Error) {
    throw std::invalid_argument(std::string("failed to convert large number to byte array, reason: ") + Error.what());
  }
}

// Multi-precision integers of 32-bit limbs with shared, copy-on-write values,
// Montgomery arithmetic and the public-key block: one 128-byte block raised to
// the power 65537 modulo the public modulus. No outside library is used.
//
// Errors are std::invalid_argument with their own texts; callers' catch
// wrappers chain them. Limb memory is overwritten with zeros before it is
// freed or given up, so key material does not linger on the heap.
#pragma once

#include <cstdint>
#include <string_view>

// The shared magnitude. Limbs are least significant first; the limb at
// Count - 1 is never 0 (zero has Count 0); the limbs from Count up to Capacity
// are 0. Shares counts the holders besides the first.
struct TLargeNumberValue {
  uint32_t Count = 0;
  uint32_t* Limbs = nullptr;
  uint32_t Capacity = 0;
  uint32_t Shares = 0;
};

class TLargeNumber {
 public:
  explicit TLargeNumber(uint32_t Number = 0);
  // Copies share the value; a change in place first makes it unique.
  TLargeNumber(const TLargeNumber& Other);
  TLargeNumber& operator=(const TLargeNumber& Other);
  ~TLargeNumber();

  // Magnitudes only: -1, 0 or 1.
  int compare(const TLargeNumber& Other) const;
  // By sign and value; a zero magnitude is non-negative whatever its flag.
  int compareSigned(const TLargeNumber& Other) const;
  // Index of the highest set bit + 1; 0 for zero.
  uint32_t getBitLength() const;
  bool isZero() const { return Value->Count == 0; }
  bool isNegative() const { return Negative != 0 && Value->Count != 0; }
  bool testBit(uint32_t Index) const;
  uint32_t getLimbCount() const { return Value->Count; }
  // Limb Index of the magnitude, 0 beyond the count.
  uint32_t getLimb(uint32_t Index) const;
  bool sharesValueWith(const TLargeNumber& Other) const { return Value == Other.Value; }

  // Signed arithmetic. Division truncates: the quotient's sign is the
  // exclusive or of the signs, the remainder has the dividend's sign.
  // Division by zero throws.
  TLargeNumber& operator+=(const TLargeNumber& Other);
  TLargeNumber& operator-=(const TLargeNumber& Other);
  TLargeNumber operator+(const TLargeNumber& Other) const;
  TLargeNumber operator-(const TLargeNumber& Other) const;
  TLargeNumber operator*(const TLargeNumber& Other) const;
  TLargeNumber operator/(const TLargeNumber& Other) const;
  TLargeNumber operator%(const TLargeNumber& Other) const;
  TLargeNumber operator+(uint32_t Other) const;
  TLargeNumber operator*(uint32_t Other) const;

  // The product of the magnitudes truncated to its low Bits bits, with the
  // exclusive or of the signs.
  static TLargeNumber multiplyTruncated(const TLargeNumber& A, const TLargeNumber& B, uint32_t Bits);
  // Magnitude shifts and truncation in place; the sign stays.
  void shiftLeft1();
  void shiftRight1();
  void shiftRight(uint32_t Bits);
  void truncate(uint32_t Bits);

  // Into = the 128 bytes at Data as one big-endian unsigned number.
  static void fromBytes(const uint8_t* Data, TLargeNumber& Into);
  // Writes the low limbs of Number's magnitude big-endian into Length bytes
  // (for 128 bytes: the lowest 1024 bits, padded with leading zeros).
  static void toBytes(const TLargeNumber& Number, uint8_t* Data, uint16_t Length);

 private:
  void release();
  void makeUnique();
  void reserve(uint32_t Limbs);
  void trim();
  void addSigned(const TLargeNumber& Other, bool Subtract);
  static void divide(const TLargeNumber& Dividend, const TLargeNumber& Divisor, TLargeNumber* Quotient,
                     TLargeNumber* Remainder);
  // The limb-wise forms behind the free functions and TMontgomery.
  static TLargeNumber inverse(const TLargeNumber& A, const TLargeNumber& M);
  static void fromDecimal(TLargeNumber& Into, std::string_view Digits);
  static void setPowerOfTwo(TLargeNumber& Into, uint32_t Bits);
  static void montgomeryConstants(const TLargeNumber& N, uint32_t Bits, TLargeNumber& NPrime, TLargeNumber& RInverse);
  static void multiplyReduce(TLargeNumber& X, const TLargeNumber& Y, const TLargeNumber& N, uint32_t Bits, uint32_t N0,
                             TLargeNumber& Work);
  friend TLargeNumber ModularInverse(const TLargeNumber& A, const TLargeNumber& M);
  friend void ParseModulusText(TLargeNumber& Into, std::string_view Text);
  friend class TMontgomery;

  TLargeNumberValue* Value;
  int32_t Negative = 0;
};

// compareSigned(A, B) >= 0.
bool IsNotLessThan(const TLargeNumber& A, const TLargeNumber& B);
// The X with 0 <= X < M and A * X = 1 modulo M. Throws when A and M have a
// common factor (no inverse exists).
TLargeNumber ModularInverse(const TLargeNumber& A, const TLargeNumber& M);
// Base to the power 65537 modulo Modulus (odd), through a Montgomery context.
TLargeNumber ModularPower(const TLargeNumber& Base, const TLargeNumber& Modulus);
// Into = the decimal text as a number. Only the digits 0 to 9 are accepted;
// the text must not be empty and has at most 4096 characters.
void ParseModulusText(TLargeNumber& Into, std::string_view Text);
// The public exponent 65537 that every exponentiation reads.
const TLargeNumber& GetPublicExponent();

// Montgomery context of an odd modulus N with R = 2^k the smallest power of two
// not below N.
class TMontgomery {
 public:
  explicit TMontgomery(const TLargeNumber& Modulus);

  // X = X * Y * R^-1 modulo N (REDC), for 0 <= X, Y < N.
  void multiply(TLargeNumber& X, const TLargeNumber& Y);
  // Result = Base to the power 65537 modulo N: 16 squarings and 2
  // multiplications in Montgomery form.
  void power(TLargeNumber& Result, const TLargeNumber& Base);

  // Number of calls of multiply so far (the cost of power).
  uint32_t getMultiplyCount() const { return MultiplyCount; }

 private:
  TLargeNumber R, Rinv, N, NPrime, T, M;
  uint32_t K = 0;
  uint32_t MultiplyCount = 0;
};

// The public key of the login blocks: the modulus only, the exponent is 65537.
class TRSAPublicKey {
 public:
  // Sets the modulus from its decimal text. It must be odd and fit 1024 bits.
  void setModulus(std::string_view DecimalText);
  const TLargeNumber& getModulus() const { return m_ModulusM; }

  // Encrypts the 128-byte block at Data in place (big-endian, first byte at
  // most 127, the number below the modulus). On a refused block nothing is
  // written.
  void RSAEncryptBlock(uint8_t* Data) const;

 private:
  TLargeNumber m_ModulusM;
};

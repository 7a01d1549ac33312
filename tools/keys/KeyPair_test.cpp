#include "tools/keys/KeyPair.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tools::keys {
namespace {

TEST(KeyPair, SeededPairsRepeatAndRoundTrip) {
  const TKeyPair A = GenerateKeyPair(42);
  const TKeyPair B = GenerateKeyPair(42);
  EXPECT_EQ(A.Modulus, B.Modulus);
  EXPECT_NE(GenerateKeyPair(43).Modulus, A.Modulus);
  // 2^1023 has 308 decimal digits, 2^1024 309.
  EXPECT_GE(A.Modulus.size(), 308u);
  EXPECT_LE(A.Modulus.size(), 309u);

  TBlock Plain{};
  for (size_t i = 1; i < Plain.size(); ++i) Plain[i] = uint8_t(i * 7);
  const TBlock Encrypted = EncryptBlock(A, Plain);
  EXPECT_NE(Encrypted, Plain);
  EXPECT_EQ(DecryptBlock(A, Encrypted), Plain);

  TBlock Zero{};
  EXPECT_EQ(DecryptBlock(A, EncryptBlock(A, Zero)), Zero);
  // A block not below the modulus is refused.
  TBlock Ones;
  Ones.fill(0xFF);
  EXPECT_THROW(EncryptBlock(A, Ones), std::invalid_argument);
}

// Neighbouring seeds must not fall onto one pair: tests give two parties
// keys of their own by choosing two seeds.
TEST(KeyPair, NeighbouringSeedsGiveDistinctPairs) {
  const TKeyPair Five = GenerateKeyPair(5);
  const TKeyPair Six = GenerateKeyPair(6);
  EXPECT_NE(Five.Modulus, Six.Modulus);
  EXPECT_NE(Five.PrimeP, Six.PrimeP);
  EXPECT_NE(Five.PrimeQ, Six.PrimeQ);
}

TEST(KeyPair, KeyFileRoundTrip) {
  const TKeyPair Key = GenerateKeyPair(7);
  const auto Parsed = ParseKeyFile(FormatKeyFile(Key));
  ASSERT_TRUE(Parsed);
  EXPECT_EQ(Parsed->Modulus, Key.Modulus);
  EXPECT_EQ(Parsed->PrivateExponent, Key.PrivateExponent);
  EXPECT_EQ(Parsed->PrimeQ, Key.PrimeQ);
  EXPECT_FALSE(ParseKeyFile("modulus = 12x\nexponent = 3\n"));
  EXPECT_FALSE(ParseKeyFile("exponent = 3\n"));
}

}  // namespace
}  // namespace tools::keys

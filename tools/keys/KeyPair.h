// Key pairs for the login blocks, for tests and the demo: a 1024-bit modulus
// of two primes with the public exponent 65537, the private exponent, and the
// private operation on one 128-byte block. The client holds only the modulus
// (as an installation setting); the loopback servers decrypt with the private
// exponent. GMP does the arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tools::keys {

using TBlock = std::array<uint8_t, 128>;

struct TKeyPair {
  // Decimal texts.
  std::string Modulus;
  std::string PrivateExponent;
  std::string PrimeP;
  std::string PrimeQ;
};

// A new key pair with a 1024-bit modulus. Seed 0 takes the seed from the
// operating system; another seed gives the same pair every time (tests).
TKeyPair GenerateKeyPair(uint64_t Seed = 0);

// Block to the power 65537 modulo the modulus: what the client does.
TBlock EncryptBlock(const TKeyPair& Key, const TBlock& Plain);
// The private operation: the plain block of an encrypted one.
TBlock DecryptBlock(const TKeyPair& Key, const TBlock& Encrypted);

// The key file: one "name = decimal" line each for modulus, exponent, p and q.
// Written readable by its owner only.
std::string FormatKeyFile(const TKeyPair& Key);
std::optional<TKeyPair> ParseKeyFile(const std::string& Text);
bool WriteKeyFile(const std::string& Path, const TKeyPair& Key);
std::optional<TKeyPair> ReadKeyFile(const std::string& Path);

// The relay's key file: a comment line, then the primes p and q in decimal,
// one a line. Written readable by its owner only, as the relay demands.
std::string FormatRelayKeyFile(const TKeyPair& Key);
bool WriteRelayKeyFile(const std::string& Path, const TKeyPair& Key);

}  // namespace tools::keys

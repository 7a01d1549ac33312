#pragma once
// Installation settings of the relay that the fetched configuration does not
// carry, and the identity of this run.
#include <cstdint>
#include <string>

// The private key is kept in a file of the installation: the path named by
// this environment variable, or kDefaultPrivateKeyFile in the current folder.
// The file holds the two prime factors as decimal numbers separated by white
// space; lines that begin with '#' are comments. There is no built-in key.
inline constexpr const char* kPrivateKeyFileVariable = "PELMARIS_PRIVATE_KEY_FILE";
inline constexpr const char* kDefaultPrivateKeyFile = "pelmaris-private.key";

std::string PrivateKeyFilePath();

// Reads the two primes from `path`. Returns "" on success or the reason of the
// failure; a reason never holds the file's contents. A file that the group or
// other users may read is refused.
std::string ReadRelayPrimes(const std::string& path, std::string& p, std::string& q);

// One number per run, taken once from the wall clock (low 32 bits of the
// nanoseconds since 1970), carried by every ping.
uint32_t InstanceId();

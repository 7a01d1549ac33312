#pragma once
// Installation settings of the relay that the fetched configuration does not
// carry, and the identity of this run.
#include <cstddef>
#include <cstdint>
#include <string>

// The private key is kept in a file of the installation: the path named by
// this environment variable, or kDefaultPrivateKeyFile in the current folder.
// The file holds the two prime factors as decimal numbers separated by white
// space; lines that begin with '#' are comments. There is no built-in key.
inline constexpr const char* kPrivateKeyFileVariable = "PELMARIS_PRIVATE_KEY_FILE";
inline constexpr const char* kDefaultPrivateKeyFile = "pelmaris-private.key";

std::string PrivateKeyFilePath();

// The largest key file read: two primes of 400 digits at most, with room
// for comments. A larger file is no key file and is refused unread.
inline constexpr size_t kMaxPrivateKeyFileBytes = 16384;

// Reads the two primes from `path`. Returns "" on success or the reason of the
// failure; a reason never holds the file's contents. A file that the group or
// other users may read is refused, and so is one larger than
// kMaxPrivateKeyFileBytes.
std::string ReadRelayPrimes(const std::string& path, std::string& p, std::string& q);

// One number per run, taken once from the wall clock (low 32 bits of the
// nanoseconds since 1970), carried by every ping.
uint32_t InstanceId();

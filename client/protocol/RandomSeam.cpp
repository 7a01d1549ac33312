/*
 * Builds a process-wide Mersenne Twister only where the library's generator header is absent.
 */
#if !__has_include("support/TRandomNumberGenerator.h")
#include "protocol/RandomSeam.h"

#include <random>

uint32_t GetRandomNumber() {
  static std::mt19937 Generator{std::random_device{}()};
  return static_cast<uint32_t>(Generator());
}
#endif

// The program's random numbers until the support library's generator is
// part of the build: the next number of a generator seeded from the system.
#pragma once

#include <cstdint>

uint32_t GetRandomNumber();

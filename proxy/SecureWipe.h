// Wiping memory that held key material.
#pragma once

#include <cstddef>

// Overwrites memory so that the compiler cannot leave the stores out.
void SecureWipe(void* data, size_t size);

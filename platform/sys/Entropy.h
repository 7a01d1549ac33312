// Unpredictable bytes from the operating system, for seeding the generator
// of session keys. Tests may install a source of their own.
#pragma once

#include <cstddef>

namespace platform::sys {

// Fills Size bytes with random bytes from the kernel (getrandom, falling back
// to /dev/urandom). Returns false only when neither gives enough bytes; the
// buffer's contents are then unspecified.
bool FillWithEntropy(void* Buffer, size_t Size);

// A replacement for the kernel's bytes: returns false to report a failure.
using EntropySource = bool (*)(void* Buffer, size_t Size);

// Installs Source in place of the kernel; nullptr restores the kernel.
// Returns the source that was installed before.
EntropySource SetEntropySource(EntropySource Source);

}  // namespace platform::sys

// Files by descriptor, through the system calls alone: safe to use in a
// signal handler (no allocation, no locks, no stdio).
#pragma once

#include <cstddef>

namespace platform::sys {

// Opens Path for appending, creating it with mode 0600; -1 when that failed.
int OpenForAppend(const char* Path);
// Writes all bytes, retrying after interruptions; false on an error.
bool WriteAll(int File, const char* Data, size_t Size);
void CloseFile(int File);
void WriteStandardError(const char* Data, size_t Size);

}  // namespace platform::sys

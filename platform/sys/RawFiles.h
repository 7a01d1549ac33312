// Files by descriptor, through the system calls alone: safe to use in a
// signal handler (no allocation, no locks, no stdio).
#pragma once

#include <cstddef>

namespace platform::sys {

// Opens Path for appending, creating it with mode 0600; -1 when that failed.
int OpenForAppend(const char* Path);
// Writes all bytes, retrying after interruptions; false on an error.
bool WriteAll(int File, const char* Data, size_t Size);
// Creates a new file for writing with the given mode (before the umask); -1
// when Path exists already (a symbolic link included) or cannot be created.
int CreateNewFile(const char* Path, int Mode);
// Closes File; false when the system reports a write error at the close.
bool CloseFileChecked(int File);
void CloseFile(int File);
void WriteStandardError(const char* Data, size_t Size);

}  // namespace platform::sys

/*
 * Wraps open, write and close with the handling of interruptions, keeping no state between calls;
 * the caller owns each descriptor it is given.
 */
#include "platform/sys/RawFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::sys {

int OpenForAppend(const char* Path) {
  int File;
  do {
    File = open(Path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  } while (File < 0 && errno == EINTR);
  return File;
}

bool WriteAll(int File, const char* Data, size_t Size) {
  while (Size > 0) {
    const ssize_t Written = write(File, Data, Size);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write() may take only part of the data, so the rest is offered again.
    Data += Written;
    Size -= static_cast<size_t>(Written);
  }
  return true;
}

int CreateNewFile(const char* Path, int Mode) {
  int File;
  do {
    File = open(Path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(Mode));
  } while (File < 0 && errno == EINTR);
  return File;
}

// After EINTR Linux has already released the descriptor; closing again could hit one newly opened
// elsewhere.
bool CloseFileChecked(int File) { return close(File) == 0 || errno == EINTR; }

void CloseFile(int File) {
  if (File >= 0) close(File);
}

void WriteStandardError(const char* Data, size_t Size) { WriteAll(STDERR_FILENO, Data, Size); }

}  // namespace platform::sys

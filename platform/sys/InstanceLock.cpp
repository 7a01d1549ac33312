/*
 * Takes a non-blocking flock on a file and keeps the descriptor in fd_ for as long as the lock is
 * held; -1 means not held. The lock file itself stays on disk after release, so its existence says
 * nothing about a holder.
 */
#include "platform/sys/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::sys {

InstanceLock::~InstanceLock() { release(); }

InstanceLock::Result InstanceLock::acquire(const std::string& path) {
  // Any lock already held is dropped first, so a failed acquire leaves the object holding nothing.
  release();
  // Without O_CLOEXEC a program started by exec would inherit the descriptor and could keep the
  // lock alive after this process ends.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so it is saved first.
    int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

std::string DefaultInstanceLockPath(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative or missing runtime folder is passed over; the fallback adds the user id because
  // /tmp is shared between users.
  if (runtime != nullptr && runtime[0] == '/') {
    struct stat info {};
    if (stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
      return std::string(runtime) + "/" + std::string(name) + ".lock";
    }
  }
  return "/tmp/" + std::string(name) + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace platform::sys

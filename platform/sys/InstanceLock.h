// A lock that only one running instance of a program holds: an exclusive
// advisory lock on a file, released when the holder ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace platform::sys {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Failed };

  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Creates the lock file when needed (mode 0600, never through a symbolic
  // link) and takes its lock without waiting.
  Result acquire(const std::string& path);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Where the lock called `name` lives for the current user:
// $XDG_RUNTIME_DIR/<name>.lock, else /tmp/<name>-<uid>.lock.
std::string DefaultInstanceLockPath(std::string_view name);

}  // namespace platform::sys

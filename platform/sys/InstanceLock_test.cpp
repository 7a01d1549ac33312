/*
 * Checks InstanceLock with several lock objects inside one process, then the choice of the default
 * path. This works because flock ties a lock to the open file, not to the process, so two objects
 * that open the same path compete as two programs would.
 */
#include "platform/sys/InstanceLock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using platform::sys::InstanceLock;

namespace {

class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart; tests within one process
    // reuse the name after TearDown has removed the folder.
    dir_ = fs::temp_directory_path() / ("instancelock-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LockFolder, OnlyOneHolderAtATime) {
  std::string path = (dir_ / "x.lock").string();
  InstanceLock first, second;
  EXPECT_EQ(first.acquire(path), InstanceLock::Result::Acquired);
  EXPECT_EQ(second.acquire(path), InstanceLock::Result::HeldElsewhere);
  EXPECT_FALSE(second.held());
  first.release();
  // The object that was refused can be used again once the holder lets go.
  EXPECT_EQ(second.acquire(path), InstanceLock::Result::Acquired);
}

TEST_F(LockFolder, EndingTheHolderFreesTheLock) {
  std::string path = (dir_ / "x.lock").string();
  {
    // Leaving the block runs the destructor, which is the release under test.
    InstanceLock scoped;
    ASSERT_EQ(scoped.acquire(path), InstanceLock::Result::Acquired);
  }
  InstanceLock next;
  EXPECT_EQ(next.acquire(path), InstanceLock::Result::Acquired);
}

TEST_F(LockFolder, RefusesSymbolicLinksAndMissingFolders) {
  fs::create_symlink(dir_ / "target", dir_ / "link.lock");
  InstanceLock lock;
  EXPECT_EQ(lock.acquire((dir_ / "link.lock").string()), InstanceLock::Result::Failed);
  // Opening must fail at the link itself; following it with O_CREAT would have created the target.
  EXPECT_FALSE(fs::exists(dir_ / "target"));
  // acquire creates the file but not its parent folder.
  EXPECT_EQ(lock.acquire((dir_ / "none" / "x.lock").string()), InstanceLock::Result::Failed);
}

TEST_F(LockFolder, DefaultPathPrefersTheRuntimeFolder) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied before setenv, which may invalidate the text that getenv returned; later only the null
  // check on old is used.
  std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  EXPECT_EQ(platform::sys::DefaultInstanceLockPath("{A}"), (dir_ / "{A}.lock").string());
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::sys::DefaultInstanceLockPath("{A}"), "/tmp/{A}-" + std::to_string(getuid()) + ".lock");
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace

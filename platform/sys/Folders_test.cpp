/*
 * Exercises the folder and file helpers of platform/sys/Folders.h against real directories. The
 * fixture makes a unique folder for a test, remembers HOME and the two XDG variables, and puts
 * them back when the test ends, so tests may change the environment freely. Tests build their
 * starting state with Write, call the helper, then check the result through Read, stat, PathExists
 * or ListFolder. The umask and the second folder in /dev/shm lie outside the fixture's care, so
 * the tests that touch them clean up themselves.
 */
#include "platform/sys/Folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// A fresh folder under the build tree, removed afterwards.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = std::string(ORVEK_BINARY_DIR) + "/folders-test-XXXXXX";
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
    // writable buffer; Root then holds the real name.
    ASSERT_NE(mkdtemp(Root.data()), nullptr);
    SavedHome = Get("HOME");
    SavedData = Get("XDG_DATA_HOME");
    SavedCache = Get("XDG_CACHE_HOME");
  }
  void TearDown() override {
    Restore("HOME", SavedHome);
    Restore("XDG_DATA_HOME", SavedData);
    Restore("XDG_CACHE_HOME", SavedCache);
    // The quotes keep a build path with spaces one shell argument.
    std::system(("rm -rf '" + Root + "'").c_str());
  }
  static std::optional<std::string> Get(const char* Name) {
    const char* V = std::getenv(Name);
    return V ? std::optional<std::string>(V) : std::nullopt;
  }
  // An empty optional means the variable was unset, which differs from being set to an empty text,
  // so it is removed again.
  static void Restore(const char* Name, const std::optional<std::string>& V) {
    if (V)
      setenv(Name, V->c_str(), 1);
    else
      unsetenv(Name);
  }
  // The temporary stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before the caller goes on.
  static void Write(const std::string& Path, const std::string& Text) { std::ofstream(Path) << Text; }
  static std::string Read(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }

  std::string Root;
  std::optional<std::string> SavedHome, SavedData, SavedCache;
};

TEST_F(FoldersTest, XdgFoldersFallBackToHome) {
  // The trailing slash checks that joining gives "/home/.local/share" without a doubled slash. One
  // variable is unset and the other relative, covering both ways into the fallback.
  setenv("HOME", (Root + "/home/").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(UserDataBaseFolder(), Root + "/home/.local/share");
  EXPECT_EQ(UserCacheBaseFolder(), Root + "/home/.cache");
  setenv("XDG_DATA_HOME", (Root + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (Root + "/cache").c_str(), 1);
  EXPECT_EQ(UserDataBaseFolder(), Root + "/data");
  EXPECT_EQ(UserCacheBaseFolder(), Root + "/cache");
}

TEST_F(FoldersTest, MakeFoldersCreatesPrivateParents) {
  const std::string Deep = Root + "/a/b/c";
  EXPECT_TRUE(MakeFolders(Deep));
  EXPECT_TRUE(MakeFolders(Deep));  // existing is fine
  struct stat Info;
  ASSERT_EQ(stat((Root + "/a").c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0700u);
  Write(Root + "/file", "x");
  // A plain file in the way is a failure, both as the last component and as a parent.
  EXPECT_FALSE(MakeFolders(Root + "/file"));
  EXPECT_FALSE(MakeFolders(Root + "/file/sub"));
  EXPECT_TRUE(PathExists(Deep));
  EXPECT_FALSE(MakeFolder(Root + "/x/y"));  // one level only
  EXPECT_TRUE(MakeFolder(Root + "/x"));
  EXPECT_TRUE(MakeFolder(Root + "/x"));
  EXPECT_FALSE(PathExists(Root + "/missing"));
}

TEST_F(FoldersTest, ListsEntriesWithoutDotEntries) {
  Write(Root + "/one", "1");
  MakeFolders(Root + "/two");
  auto Names = ListFolder(Root);
  // Directory order is unspecified, so the names are sorted before comparing.
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(ListFolder(Root + "/missing").empty());
}

TEST_F(FoldersTest, ReplaceFileSwapsContentAndReportsFailures) {
  Write(Root + "/new", "new content");
  Write(Root + "/old", "old");
  EXPECT_EQ(ReplaceFile(Root + "/new", Root + "/old"), ReplaceResult::Replaced);
  EXPECT_EQ(Read(Root + "/old"), "new content");
  EXPECT_FALSE(PathExists(Root + "/new"));
  int Error = 0;
  // The first call moved "new" away, so this one has no source: it must report ENOENT and leave
  // the destination's content as it was.
  EXPECT_EQ(ReplaceFile(Root + "/new", Root + "/old", &Error), ReplaceResult::Failed);
  EXPECT_EQ(Error, ENOENT);
  EXPECT_EQ(Read(Root + "/old"), "new content");
}

TEST_F(FoldersTest, ReplaceFileCopiesAcrossFileSystems) {
  std::string Other = "/dev/shm/folders-test-XXXXXX";
  struct stat A, B;
  if (mkdtemp(Other.data()) == nullptr) GTEST_SKIP() << "no /dev/shm";
  // rename cannot cross file systems. With equal device numbers the copying path would not be
  // reached, so the test is skipped.
  if (stat(Other.c_str(), &A) != 0 || stat(Root.c_str(), &B) != 0 || A.st_dev == B.st_dev) {
    std::system(("rm -rf '" + Other + "'").c_str());
    GTEST_SKIP() << "no second file system";
  }
  Write(Other + "/new", "moved across");
  // chmod is not subject to the umask, so the source has exactly 0640, and the check below shows
  // that the mode travels with the content.
  chmod((Other + "/new").c_str(), 0640);
  Write(Root + "/old", "old");
  EXPECT_EQ(ReplaceFile(Other + "/new", Root + "/old"), ReplaceResult::Replaced);
  EXPECT_EQ(Read(Root + "/old"), "moved across");
  EXPECT_FALSE(PathExists(Other + "/new"));
  ASSERT_EQ(stat((Root + "/old").c_str(), &A), 0);
  EXPECT_EQ(A.st_mode & 0777, 0640u);
  EXPECT_EQ(ListFolder(Root).size(), 1u);  // no temporary copy left behind
  std::system(("rm -rf '" + Other + "'").c_str());
}

TEST_F(FoldersTest, SaveFileReplacesWholeAndSetsTheMode) {
  auto Mode = [](const std::string& Path) {
    struct stat Info;
    // A missing file gives 0, which matches none of the modes expected below.
    return stat(Path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : 0u;
  };
  // Under a permissive umask a private file is still the owner's alone, also
  // when it replaces a file that others could read.
  const mode_t Saved = umask(0);
  Write(Root + "/secret", "old");
  chmod((Root + "/secret").c_str(), 0644);
  EXPECT_TRUE(SaveFile(Root + "/secret", "new secret", SaveMode::OwnerOnly));
  EXPECT_EQ(Read(Root + "/secret"), "new secret");
  EXPECT_EQ(Mode(Root + "/secret"), 0600u);
  EXPECT_TRUE(SaveFile(Root + "/fresh", "x", SaveMode::OwnerOnly));
  EXPECT_EQ(Mode(Root + "/fresh"), 0600u);

  // Other files keep their mode, or take the umask's.
  Write(Root + "/settings", "a = 1\n");
  chmod((Root + "/settings").c_str(), 0640);
  EXPECT_TRUE(SaveFile(Root + "/settings", "a = 2\n", SaveMode::KeepMode));
  EXPECT_EQ(Mode(Root + "/settings"), 0640u);
  // A new file now gets 0666 & ~027 = 0640.
  umask(027);
  EXPECT_TRUE(SaveFile(Root + "/public", "", SaveMode::KeepMode));
  EXPECT_EQ(Mode(Root + "/public"), 0640u);
  // The umask belongs to the whole process and would otherwise leak into later tests.
  umask(Saved);

  // A failed save leaves nothing behind.
  int Error = 0;
  EXPECT_FALSE(SaveFile(Root + "/missing/file", "x", SaveMode::OwnerOnly, &Error));
  EXPECT_EQ(Error, ENOENT);
  // The four are secret, fresh, settings and public; a leftover temporary file would make it five.
  EXPECT_EQ(ListFolder(Root).size(), 4u);
}

TEST_F(FoldersTest, CurrentFolderIsAbsolute) {
  const auto Folder = CurrentFolder();
  // Fatal on purpose, as the next line dereferences the optional.
  ASSERT_TRUE(Folder.has_value());
  EXPECT_EQ(Folder->front(), '/');
}

}  // namespace
}  // namespace platform

/*
 * Exercises the path functions against real folders on disk. The fixture builds a throwaway tree,
 * points the current folder and the two XDG variables into it, and puts everything back
 * afterwards. A test then calls InitPaths, which fills the global folder texts that the other path
 * functions build on, and compares the results with paths put together from Root. Those folder
 * texts and the ring position outlive a test, so tests set the folders again before they rely on
 * them.
 */
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/MyException.h"

namespace {

// Runs each case in a fresh folder tree: the current folder is Root/app, the
// data and cache homes point into Root.
class PathsTest : public ::testing::Test {
 protected:
  // The old variables and the old current folder are recorded before anything is changed, because
  // TearDown can restore only what was saved here.
  void SetUp() override {
    Root = std::string(ORVEK_BINARY_DIR) + "/paths-test-XXXXXX";
    // mkdtemp replaces the six X characters inside Root itself, so from here on Root holds the
    // real folder name.
    ASSERT_NE(mkdtemp(Root.data()), nullptr);
    Saved[0] = Get("XDG_DATA_HOME");
    Saved[1] = Get("XDG_CACHE_HOME");
    char Buffer[4096];
    ASSERT_NE(getcwd(Buffer, sizeof(Buffer)), nullptr);
    OldFolder = Buffer;
    Run("mkdir -p '" + Root + "/app'");
    ASSERT_EQ(chdir((Root + "/app").c_str()), 0);
    setenv("XDG_DATA_HOME", (Root + "/data").c_str(), 1);
    // The trailing slash is deliberate: InitPathsSetsAndCreatesTheFolders expects "cache/Orvek"
    // with a single separator, while the data home above is given without one.
    setenv("XDG_CACHE_HOME", (Root + "/cache/").c_str(), 1);
  }
  // The process leaves the tree before the tree is deleted, so the next test does not start in a
  // folder that is gone.
  void TearDown() override {
    EXPECT_EQ(chdir(OldFolder.c_str()), 0);
    Restore("XDG_DATA_HOME", Saved[0]);
    Restore("XDG_CACHE_HOME", Saved[1]);
    Run("rm -rf '" + Root + "'");
  }
  // A failed ASSERT returns from Run alone, not from its caller. In SetUp a failed mkdir is
  // therefore caught by the chdir check that follows. Callers put paths in single quotes so that
  // blanks in them survive the shell.
  static void Run(const std::string& Command) { ASSERT_EQ(std::system(Command.c_str()), 0) << Command; }
  // Copies the value, since a later setenv may invalidate the pointer from getenv. An unset
  // variable gives nullopt, which Restore keeps apart from one set to an empty text.
  static std::optional<std::string> Get(const char* Name) {
    const char* V = std::getenv(Name);
    return V ? std::optional<std::string>(V) : std::nullopt;
  }
  static void Restore(const char* Name, const std::optional<std::string>& V) {
    if (V)
      setenv(Name, V->c_str(), 1);
    else
      unsetenv(Name);
  }
  // The temporary stream is closed at the end of the statement, so the text is in the file when
  // Write returns.
  static void Write(const std::string& Path, const std::string& Text) { std::ofstream(Path) << Text; }
  // A missing file reads as an empty text, so existence has to be tested with FileExists.
  static std::string Read(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  // Turns the outcome of InitPaths into a number: the PROGRAM_ERROR code, or 0 when the folders
  // were set up. Other exceptions pass through.
  static int StartUpError(const char* UserPath) {
    try {
      InitPaths(UserPath);
    } catch (PROGRAM_ERROR Error) {
      return Error;
    }
    return 0;
  }

  std::string Root, OldFolder;
  std::optional<std::string> Saved[2];
};

TEST_F(PathsTest, InitPathsSetsAndCreatesTheFolders) {
  InitPaths("");
  EXPECT_EQ(std::string(ApplicationFolder), Root + "/app");
  EXPECT_EQ(std::string(UserFolder), Root + "/data/Orvek");
  EXPECT_EQ(std::string(TempFolder), Root + "/cache/Orvek");
  EXPECT_TRUE(FileExists((Root + "/data/Orvek/Automap").c_str()));
  EXPECT_TRUE(FileExists(TempFolder));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(PathsTest, UserPathOptionIsTrimmedAndNotCreated) {
  Run("mkdir -p '" + Root + "/mine'");
  // The option ends in a slash, a backslash and a double quote, and all three have to go.
  const std::string Option = Root + "/mine/\\\"";
  InitPaths(Option.c_str());
  EXPECT_EQ(std::string(UserFolder), Root + "/mine");
  EXPECT_TRUE(FileExists((Root + "/mine/Automap").c_str()));
  EXPECT_FALSE(FileExists((Root + "/data").c_str()));
  // A missing folder is not made: its Automap subfolder cannot be created.
  EXPECT_EQ(StartUpError((Root + "/missing").c_str()), 23);
}

// A regular file stands where a folder is needed, which fails even for a user whom permissions
// would not stop. The bad cache home stays in place throughout, so the later results also show the
// order of the steps: 22 and 23 for the user folder are reported before 21 for the temporary one.
TEST_F(PathsTest, FoldersThatCannotBeMadeAreStartUpErrors) {
  Write(Root + "/file", "x");
  setenv("XDG_CACHE_HOME", (Root + "/file/cache").c_str(), 1);
  EXPECT_EQ(StartUpError(""), 21);
  setenv("XDG_DATA_HOME", (Root + "/file/data").c_str(), 1);
  EXPECT_EQ(StartUpError(""), 22);
  setenv("XDG_DATA_HOME", Root.c_str(), 1);
  Write(Root + "/Orvek", "a file where the user folder should be");
  EXPECT_EQ(StartUpError(""), 23);
}

TEST_F(PathsTest, FilePathsFollowTheTable) {
  InitPaths("");
  const std::string App = Root + "/app/", User = Root + "/data/Orvek/", Temp = Root + "/cache/Orvek/";
  // Numbers 7 and -1 belong to no program file and lead to a placeholder name in the temporary
  // folder, with no exception. The settings file's temporary path stays in the user folder.
  const struct {
    int File;
    std::string Normal, Temporary;
  } Cases[] = {
      {EXECUTABLE_FILE, App + "Orvek", Temp + "Orvek.bak"},
      {PATCHER_FILE, App + "Patch", Temp + "Patch.bak"},
      {ERRORDIALOG_FILE, Temp + "impossible_file.txt", Temp + "Showerror.bak"},
      {OBJECTDATA_FILE, App + "Orvek.dat", Temp + "Orvek_dat.bak"},
      {SPRITE_FILE, App + "Orvek.spr", Temp + "Orvek_spr.bak"},
      {PICTURE_FILE, App + "Orvek.pic", Temp + "Orvek_pic.bak"},
      {SETTINGS_FILE, User + "Orvek.cfg", User + "Orvek.cfg.bak"},
      {7, Temp + "unknown_file.txt", Temp + "unknown_file.txt"},
      {ERRORLOG_FILE, User + "Error.txt", Temp + "impossible_file.txt"},
      {EXPORT_FILE, User + "Orvek.exp", User + "Orvek.exp"},
      {-1, Temp + "unknown_file.txt", Temp + "unknown_file.txt"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(GetFilePath(C.File, false), C.Normal) << C.File;
    EXPECT_EQ(GetFilePath(C.File, true), C.Temporary) << C.File;
  }
  // x and y take three digits and z two, so 127, 128, 7 becomes "12712807".
  EXPECT_EQ(std::string(GetAutomapFileName(127, 128, 7)), User + "Automap/12712807.map");
  EXPECT_THROW(GetUserFilePath(nullptr), TMyException);
}

TEST_F(PathsTest, SixPathsInARowReuseTheFirstBuffer) {
  InitPaths("");
  // The test does not assume which of the five buffers comes first. The four paths after this one
  // must leave it intact, and the sixth call overwrites it.
  const char* First = GetUserFilePath("1");
  for (const char* Name : {"2", "3", "4", "5"}) GetUserFilePath(Name);
  EXPECT_EQ(std::string(First), std::string(UserFolder) + "/1");
  const char* Sixth = GetUserFilePath("6");
  EXPECT_EQ(Sixth, First);
  EXPECT_EQ(std::string(First), std::string(UserFolder) + "/6");
  // PathBufferIndex names the buffer to be used next, so the one handed out last lies just before
  // it, and before 0 comes 4.
  EXPECT_EQ(GetPathBuffer(PathBufferIndex == 0 ? 4 : PathBufferIndex - 1), First);
  try {
    GetPathBuffer(5);
    FAIL();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("index out of range (original i: 5, i: 5, min: 0, d: 5)"),
              std::string::npos);
  }
}

TEST_F(PathsTest, ChatLogNamesAreMadeSingleSafeFileNames) {
  InitPaths("");
  // Dots are replaced only when the name has nothing else, so ".." becomes "__" but "../settings"
  // keeps its dots. "Error.txt" needs no suffix, because its log would be "Error.txt.txt".
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"Game-Chat 1", "Game-Chat 1"},
      {"K\xF6nig..x", "K\xC3\xB6nig..x"},  // Latin-1 in, UTF-8 out
      {"", "_"},
      {".", "_"},
      {"..", "__"},
      {"../settings", ".._settings"},
      {"a/b\\c:d", "a_b_c_d"},
      {"tab\there", "tab_here"},
      {"bell\x7F c1\x85", "bell_ c1_"},
      {"<x>|*?\"", "_x_____"},
      {std::string(5000, 'a'), std::string(CHAT_LOG_NAME_LENGTH, 'a')},
      // A log that would be the crash report, in any case, is kept beside it.
      {"Error", "Error (chat)"},
      {"eRRoR", "eRRoR (chat)"},
      {"Errors", "Errors"},
      {"Error.txt", "Error.txt"},
      {"Orvek.cfg", "Orvek.cfg"},
  };
  for (const auto& [Caption, Name] : Cases) {
    EXPECT_EQ(GetChatLogName(Caption.c_str()), Name) << Caption;
    EXPECT_TRUE(IsSafeFileName(Name)) << Caption;
    EXPECT_EQ(std::string(GetChatLogFileName(Caption.c_str())), std::string(UserFolder) + "/" + Name + ".txt");
  }
  EXPECT_THROW(GetChatLogFileName(nullptr), TMyException);
}

// Every file the client reads back in the user folder, and its temporary
// file, whatever the case of its letters; nothing else.
TEST_F(PathsTest, OwnUserFileNames) {
  for (const char* Name :
       {"Orvek.cfg", "Orvek.cfg.tmp", "Orvek.cfg.bak", "Orvek.cfg.bak.tmp", "Orvek.cfg.unreadable",
        "Orvek.cfg.unreadable.tmp", "Error.txt", "Error.txt.tmp", "ERROR.TXT", "Orvek.exp", "Orvek.exp.tmp", "Automap"})
    EXPECT_TRUE(IsOwnUserFileName(Name)) << Name;
  // "Error" alone is not an own name; GetChatLogName adds the suffix because the log made from it
  // would be "Error.txt".
  for (const char* Name : {"Error", "Error.txt.txt", "Error .txt", "Local Chat.txt", "Orvek", "install.cfg", ""})
    EXPECT_FALSE(IsOwnUserFileName(Name)) << Name;
}

TEST_F(PathsTest, ListsOnlyAutomapBlockNames) {
  InitPaths("");
  const std::string Folder = std::string(UserFolder) + "/Automap/";
  // Two names qualify. The others fail by x = 256, z = 16, seven digits instead of eight, an
  // ending after ".map", or no digits at all.
  for (const char* Name :
       {"notes.map", "12712807.map", "25600001.map", "00000016.map", "1271280.map", "12712807.map.tmp", "00100215.map"})
    Write(Folder + Name, "");
  auto Files = ListAutomapFiles();
  // Directory order is not predictable, so the list is sorted before it is compared. x is enough
  // as a key because the two expected blocks differ in it.
  std::sort(Files.begin(), Files.end(), [](const TAutomapFile& A, const TAutomapFile& B) { return A.x < B.x; });
  EXPECT_EQ(Files, (std::vector<TAutomapFile>{{1, 2, 15}, {127, 128, 7}}));
}

TEST_F(PathsTest, RenameUpdatedFileReplacesAtomically) {
  InitPaths("");
  // Both files are missing here, and the message shows that the download is looked for first.
  try {
    RenameUpdatedFile(OBJECTDATA_FILE);
    FAIL();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("temporary file does not exist"), std::string::npos);
  }
  Write(GetFilePath(OBJECTDATA_FILE, true), "new");
  try {
    RenameUpdatedFile(OBJECTDATA_FILE);
    FAIL();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("outdated file does not exist"), std::string::npos);
  }
  EXPECT_TRUE(FileExists(GetFilePath(OBJECTDATA_FILE, true)));  // nothing touched
  Write(GetFilePath(OBJECTDATA_FILE, false), "old");
  // With both files present the download takes the old file's place, and its own path is empty
  // afterwards.
  EXPECT_TRUE(RenameUpdatedFile(OBJECTDATA_FILE));
  EXPECT_EQ(Read(GetFilePath(OBJECTDATA_FILE, false)), "new");
  EXPECT_FALSE(FileExists(GetFilePath(OBJECTDATA_FILE, true)));
}

TEST(TrimPathEnd, RemovesQuotesAndSeparators) {
  const struct {
    const char* In;
    const char* Out;
  } Cases[] = {{"/a/b/", "/a/b"}, {"/a/b\\\"", "/a/b"}, {"\"x\"//", "\"x"}, {"/", ""}, {"", ""}, {"abc", "abc"}};
  for (const auto& C : Cases) {
    // TrimPathEnd writes into its argument, so each literal is copied to a writable buffer first.
    char Buffer[32];
    std::snprintf(Buffer, sizeof(Buffer), "%s", C.In);
    TrimPathEnd(Buffer);
    EXPECT_STREQ(Buffer, C.Out) << C.In;
  }
}

}  // namespace

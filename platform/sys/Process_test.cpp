/*
 * Checks the process list, the name comparison, the program start and the browser opener through
 * their public functions. The FakeProc tests write a small /proc-like tree into the temporary
 * folder and list that, while the other tests read the real /proc and start real programs. Output
 * of a started program is caught by putting a pipe in place of descriptor 1, which the program
 * inherits. Descriptor 1, the descriptor limit and PATH belong to the whole test process, so a
 * test that changes one puts it back before it ends.
 */
#include "platform/sys/Process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::sys::IsProgramRunning;
using platform::sys::ListProcesses;
using platform::sys::ProcessEntry;
using platform::sys::ProgramState;
using platform::sys::SameExecutableName;
using platform::sys::StartProgram;

namespace {

// Gives each test an empty tree of its own under root_; add() fills it and list() reads it through
// the overload that takes a root folder.
class FakeProc : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("fakeproc-" + std::to_string(getpid()));
    // The process id in the name keeps test runs that go on at the same time apart; a tree left by
    // an earlier run with the same id is removed first.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // One process directory: its stat line, its exe link (empty: none) and its
  // command line.
  void add(int pid, const std::string& comm, char state, const std::string& exe, const std::string& cmdline) {
    fs::path dir = root_ / std::to_string(pid);
    fs::create_directories(dir);
    // Written as in "10 (client) S 1 1 1 0": the reader takes the state letter two characters
    // after the last closing parenthesis.
    std::ofstream(dir / "stat") << pid << " (" << comm << ") " << state << " 1 1 1 0\n";
    std::ofstream(dir / "cmdline", std::ios::binary) << cmdline;
    // The link may point to a file that does not exist, since the reader only takes the text of
    // the link.
    if (!exe.empty()) fs::create_symlink(exe, dir / "exe");
  }

  std::vector<ProcessEntry> list() {
    std::vector<ProcessEntry> all = ListProcesses(root_.string());
    // The order in which a folder is read is not defined, so the entries are sorted by pid before
    // a test indexes them.
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    return all;
  }

  fs::path root_;
};

TEST_F(FakeProc, NamesComeFromTheExecutableNotTheShortCommandName) {
  // The length is given so that the NUL stays in the string: six letters and the NUL make 7.
  add(10, "client-pelmaris", 'S', "/opt/game/client-pelmaris-ssl-fix", std::string("client\0", 7));
  // The command name holds parentheses itself, so searching for the first ")" would give a wrong
  // state letter.
  add(11, "a) b (c", 'R', "/usr/bin/odd name", "");
  add(12, "gone", 'S', "/home/u/Orvek (deleted)", "");
  // Without a link the name comes from the first argument: the 20 characters before the first NUL,
  // of which "Orvek" follows the last slash.
  add(13, "other", 'S', "", std::string("/usr/local/bin/Orvek\0-x\0", 24));
  // Dropped for its state Z although its link could be read.
  add(14, "zombie", 'Z', "/usr/bin/zombie", "");
  add(15, "kthreadd", 'S', "", "");
  // Neither "self" nor "version" consists of digits alone, so both are passed over as no process.
  fs::create_directories(root_ / "self");
  std::ofstream(root_ / "version") << "x";

  std::vector<ProcessEntry> all = list();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].pid, 10);
  EXPECT_EQ(all[0].executableName, "client-pelmaris-ssl-fix");
  EXPECT_EQ(all[1].executableName, "odd name");
  EXPECT_EQ(all[2].executableName, "Orvek");
  EXPECT_EQ(all[3].pid, 13);
  EXPECT_EQ(all[3].executableName, "Orvek");
}

TEST_F(FakeProc, AProcessWhoseFilesOpenButCannotBeReadIsLeftOut) {
  // So are the files of a process that ends while the list is read (ESRCH;
  // here a folder in a file's place, EISDIR).
  add(10, "client", 'S', "/opt/game/Orvek", "");
  // A folder can be opened for reading, but read() on it fails, so this reaches the read error and
  // not the open error.
  fs::create_directories(root_ / "20" / "stat");
  add(30, "other", 'S', "", "");
  // The state of process 30 can be read; it is the later step, the command line used for want of a
  // link, that fails here.
  fs::remove(root_ / "30" / "cmdline");
  fs::create_directories(root_ / "30" / "cmdline");
  std::vector<ProcessEntry> all = list();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].pid, 10);
}

TEST_F(FakeProc, MissingTreeGivesNoProcesses) {
  bool complete = true;
  EXPECT_TRUE(ListProcesses((root_ / "absent").string(), &complete).empty());
  EXPECT_FALSE(complete);  // which is no proof that nothing runs
  add(10, "x", 'S', "/usr/bin/x", "");
  list();
  // `complete` is still false from the call above, so the check below also shows that a full read
  // sets it to true.
  EXPECT_EQ(ListProcesses(root_.string(), &complete).size(), 1u);
  EXPECT_TRUE(complete);
}

TEST(ExecutableName, ComparisonIgnoresAsciiCaseOnly) {
  EXPECT_TRUE(SameExecutableName("Orvek", "orVEK"));
  EXPECT_FALSE(SameExecutableName("Orvek", "Orvek.exe"));
  // These bytes are the two cases of one letter in Latin-1; outside A to Z bytes are compared as
  // they are.
  EXPECT_FALSE(SameExecutableName("\xC4rvek", "\xE4rvek"));
  EXPECT_TRUE(SameExecutableName("", ""));
}

TEST(ProcessList, FindsThisTestByItsFullExecutableName) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::string name = fs::path(std::string(self, static_cast<size_t>(n))).filename().string();
  ASSERT_GT(name.size(), 15u);  // longer than the kernel's command name
  EXPECT_EQ(IsProgramRunning(name), ProgramState::Running);
  std::string upper = name;
  // toupper() is defined only for values of an unsigned char (and EOF), hence the parameter type.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  EXPECT_EQ(IsProgramRunning(upper), ProgramState::Running);
  // The first 15 characters are what a cut command name would give; they must not match the full
  // name.
  EXPECT_EQ(IsProgramRunning(name.substr(0, 15)), ProgramState::NotRunning);
  EXPECT_EQ(IsProgramRunning(""), ProgramState::NotRunning);
}

// Without a free descriptor the process list cannot be read: the answer is
// "not known", never "not running", whether the folder itself or only its
// entries cannot be opened.
TEST(ProcessList, WithoutFreeDescriptorsTheAnswerIsUnknown) {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  ASSERT_GT(n, 0);
  const std::string name = fs::path(std::string(path, static_cast<size_t>(n))).filename().string();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // A low limit keeps the loop that uses up the descriptors short; the minimum avoids raising a
  // limit that is lower already.
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  // With 0 free the process folder itself cannot be opened; with 1 free opening it takes the last
  // one, and each process entry then fails.
  for (int free : {0, 1}) {
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
    for (int i = 0; i < free; ++i) {
      close(taken.back());
      taken.pop_back();
    }
    // Both answers are stored and the descriptors given back before anything is checked, so a
    // failing check can still write its report.
    const ProgramState self = IsProgramRunning(name);
    const ProgramState absent = IsProgramRunning("no-such-program");
    for (int fd : taken) close(fd);
    EXPECT_EQ(self, ProgramState::Unknown) << free;
    EXPECT_EQ(absent, ProgramState::Unknown) << free;
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(IsProgramRunning("no-such-program"), ProgramState::NotRunning);
}

// Runs `path` with `args`, its standard output captured until it ends.
std::string RunCaptured(const std::string& path, const std::vector<std::string>& args,
                        platform::sys::StartResult* result) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  int savedOut = dup(1);
  dup2(fds[1], 1);
  // Descriptor 1 is now the one write end in this process, and the started program inherits it.
  close(fds[1]);
  *result = StartProgram(path, args);
  // Putting the old output back closes this process's write end. Without that the loop below would
  // never see the end of the pipe, even after the program has ended.
  dup2(savedOut, 1);
  close(savedOut);
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  return out;
}

TEST(StartProgram, PassesArgumentsWithoutAShell) {
  platform::sys::StartResult result;
  // A shell would split the argument at the semicolon and expand $HOME and the backquotes; printf
  // must get it as one piece.
  std::string out = RunCaptured("/usr/bin/printf", {"[%s]", "a; echo $HOME `id` > x"}, &result);
  EXPECT_TRUE(result.started);
  EXPECT_GT(result.pid, 0);
  EXPECT_EQ(out, "[a; echo $HOME `id` > x]");
}

TEST(StartProgram, ReportsProgramsThatCannotStart) {
  fs::path dir = fs::temp_directory_path() / ("startprogram-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "plain") << "not a program";
  fs::permissions(dir / "plain", fs::perms::owner_read | fs::perms::owner_write);

  platform::sys::StartResult missing = StartProgram((dir / "absent").string());
  EXPECT_FALSE(missing.started);
  // The exec fails in a child process, so this also checks that its errno comes back to the
  // caller.
  EXPECT_EQ(missing.error, ENOENT);
  // No execute bit at all: refused even for root.
  platform::sys::StartResult denied = StartProgram((dir / "plain").string());
  EXPECT_FALSE(denied.started);
  EXPECT_EQ(denied.error, EACCES);
  fs::remove_all(dir);
}

// The browser opener finds xdg-open on PATH and hands it the address as its
// one argument, untouched by any shell.
TEST(OpenWebAddress, StartsXdgOpenFromThePathWithTheAddressAlone) {
  const fs::path dir = fs::temp_directory_path() / ("webaddress-" + std::to_string(getpid()));
  fs::create_directories(dir / "first");
  fs::create_directories(dir / "second");
  // Not executable: passed over.
  std::ofstream(dir / "first" / "xdg-open") << "#!/bin/sh\necho wrong\n";
  fs::permissions(dir / "first" / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
  // printf repeats its format for each argument, so two arguments would show as "[a][b]".
  std::ofstream(dir / "second" / "xdg-open") << "#!/bin/sh\nprintf '[%s]' \"$@\"\n";
  fs::permissions(dir / "second" / "xdg-open", fs::perms::owner_all);
  const char* saved = std::getenv("PATH");
  // Copied, because the text getenv() points to may change with the setenv() below.
  const std::string oldPath = saved != nullptr ? saved : "";
  setenv("PATH", (dir.string() + "/first:" + dir.string() + "/second:" + oldPath).c_str(), 1);
  EXPECT_EQ(platform::sys::FindProgramOnPath("xdg-open"), (dir / "second" / "xdg-open").string());
  EXPECT_EQ(platform::sys::FindProgramOnPath("no-such-program-here"), "");
  // A name with a slash is no name to search for, even when that file exists.
  EXPECT_EQ(platform::sys::FindProgramOnPath("/bin/sh"), "");

  const std::string address = "https://www.example.org/?a=1&b=$(touch pwned);x `id` \"q\"";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int savedOut = dup(1);
  dup2(fds[1], 1);
  close(fds[1]);
  const platform::sys::StartResult result = platform::sys::OpenWebAddress(address);
  dup2(savedOut, 1);
  close(savedOut);
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(out, "[" + address + "]");
  // Had a shell expanded the address, its touch command would have left this file in the current
  // folder.
  EXPECT_FALSE(fs::exists("pwned"));

  // Now the one file of that name on PATH is not executable, so the search finds nothing.
  setenv("PATH", (dir / "first").c_str(), 1);
  const platform::sys::StartResult none = platform::sys::OpenWebAddress(address);
  EXPECT_FALSE(none.started);
  EXPECT_EQ(none.error, ENOENT);
  setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(dir);
}

}  // namespace

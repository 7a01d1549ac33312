#include "platform/sys/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Compiler.h"

namespace platform::sys {
namespace {

std::string BaseName(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(const char* text) {
  if (*text == 0) return false;
  for (; *text != 0; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// An error that says the system is short of something, not that the process
// has gone.
bool ShortOfResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS; }

// Reads a small file whole, at most its first 64 KiB (a command line may be
// longer; its first argument is all that is read of it); false, with errno
// set, when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& out) {
  constexpr size_t kMaxSize = 65536;
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  ssize_t n = 0;
  while (out.size() < kMaxSize && (n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  const int error = errno;
  close(fd);
  errno = error;
  return n >= 0;
}

// What one process directory tells: its program's name, nothing (a zombie,
// a kernel thread, a process that has gone), or that it could not be read.
enum class EntryRead { Named, Skipped, ShortOfResources };

EntryRead Skipped(int error) { return ShortOfResources(error) ? EntryRead::ShortOfResources : EntryRead::Skipped; }

// The state letter of /proc/<pid>/stat: the first field after the command
// name, which is in parentheses and may itself hold blanks and parentheses.
EntryRead ProcessState(const std::string& dir, char& state) {
  std::string stat;
  if (!ReadWhole(dir + "/stat", stat)) return Skipped(errno);
  std::string::size_type close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return EntryRead::Skipped;
  state = stat[close + 2];
  return EntryRead::Named;
}

EntryRead ExecutableName(const std::string& dir, std::string& name) {
  char target[4096];
  ssize_t n = readlink((dir + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string path(target, static_cast<size_t>(n));
    static constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
      path.resize(path.size() - kDeleted.size());
    }
    name = BaseName(path);
    return EntryRead::Named;
  }
  if (ShortOfResources(errno)) return EntryRead::ShortOfResources;
  // Another user's process: its first argument names the program.
  std::string cmdline;
  if (!ReadWhole(dir + "/cmdline", cmdline)) return Skipped(errno);
  name = BaseName(cmdline.substr(0, cmdline.find('\0')));
  return name.empty() ? EntryRead::Skipped : EntryRead::Named;  // a kernel thread has no arguments
}

}  // namespace

std::vector<ProcessEntry> ListProcesses(const std::string& procRoot, bool* complete) {
  std::vector<ProcessEntry> result;
  bool whole = true;
  DIR* proc = opendir(procRoot.c_str());
  if (proc == nullptr) {
    if (complete) *complete = false;
    return result;
  }
  for (;;) {
    errno = 0;
    dirent* entry = readdir(proc);
    if (entry == nullptr) {
      whole = whole && errno == 0;
      break;
    }
    if (!AllDigits(entry->d_name)) continue;
    std::string dir = procRoot + "/" + entry->d_name;
    char state = '?';
    std::string name;
    EntryRead read = ProcessState(dir, state);
    if (read == EntryRead::Named && (state == 'Z' || state == 'X')) continue;
    if (read == EntryRead::Named) read = ExecutableName(dir, name);
    if (read == EntryRead::ShortOfResources) whole = false;
    if (read != EntryRead::Named) continue;
    result.push_back({std::atoi(entry->d_name), std::move(name)});
  }
  closedir(proc);
  if (complete) *complete = whole;
  return result;
}

std::vector<ProcessEntry> ListProcesses(bool* complete) { return ListProcesses("/proc", complete); }

bool SameExecutableName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

ProgramState IsProgramRunning(std::string_view fileName) {
  if (fileName.empty()) return ProgramState::NotRunning;
  bool complete = true;
  for (const ProcessEntry& process : ListProcesses(&complete)) {
    if (SameExecutableName(process.executableName, fileName)) return ProgramState::Running;
  }
  return complete ? ProgramState::NotRunning : ProgramState::Unknown;
}

namespace {

// What the helper processes report to the starter through the pipe.
struct StartReport {
  int kind;  // 1: pid of the program, 2: errno of a failed start
  int value;
};

void WriteReport(int fd, int kind, int value) {
  StartReport report{kind, value};
  ssize_t ignored = write(fd, &report, sizeof report);
  (void)ignored;
}

}  // namespace

StartResult StartProgram(const std::string& path, const std::vector<std::string>& args) {
  StartResult result;
  // Everything the children need is prepared before fork: after it only
  // async-signal-safe calls are made.
  std::vector<std::string> argvText;
  argvText.push_back(path);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    result.error = errno;
    return result;
  }
  pid_t helper = fork();
  if (helper < 0) {
    result.error = errno;
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (helper == 0) {
    close(fds[0]);
    setsid();
    pid_t program = fork();
    if (program < 0) {
      WriteReport(fds[1], 2, errno);
      _exit(1);
    }
    if (program == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGPIPE, SIG_DFL);
      signal(SIGCHLD, SIG_DFL);
      execv(argv[0], argv.data());
      WriteReport(fds[1], 2, errno);
      _exit(127);
    }
    WriteReport(fds[1], 1, program);
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
  }
  // The write ends close when the helper has gone and the program has either
  // exec'd (close-on-exec) or reported its failure and ended.
  StartReport report{};
  for (;;) {
    ssize_t n = read(fds[0], &report, sizeof report);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof report)) break;
    if (report.kind == 1) result.pid = report.value;
    if (report.kind == 2) result.error = report.value;
  }
  close(fds[0]);
  result.started = result.pid != 0 && result.error == 0;
  if (!result.started && result.error == 0) result.error = ECHILD;
  return result;
}

std::string FindProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.empty() || name.find('/') != std::string::npos) return std::string();
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // GCC 12 reports an overlapping copy of 2^63 bytes inside std::string
    // here (a false -Wrestrict of its string code); the copy is one byte.
    ORVEK_GCC_IGNORE("-Wrestrict")
    if (folder.empty()) folder = ".";
    ORVEK_GCC_RESTORE
    const std::string candidate = folder + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::string();
}

StartResult OpenWebAddress(const std::string& address) {
  const std::string opener = FindProgramOnPath("xdg-open");
  if (opener.empty()) {
    StartResult result;
    result.error = ENOENT;
    return result;
  }
  return StartProgram(opener, {address});
}

}  // namespace platform::sys

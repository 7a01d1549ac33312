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

// A file of a process's folder, at most its first 64 KiB, or "" when it
// cannot be read: the files of a process that ends while the list is read
// still open, but reading them fails (ESRCH).
std::string ReadProcessFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  while (text.size() < 65536) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) text.clear();
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

// The state letter of /proc/<pid>/stat: the first field after the command
// name, which is in parentheses and may itself hold blanks and parentheses.
char ProcessState(const std::string& dir) {
  const std::string stat = ReadProcessFile(dir + "/stat");
  std::string::size_type close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return '?';
  return stat[close + 2];
}

std::string ExecutableName(const std::string& dir) {
  char target[4096];
  ssize_t n = readlink((dir + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string path(target, static_cast<size_t>(n));
    static constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
      path.resize(path.size() - kDeleted.size());
    }
    return BaseName(path);
  }
  // Another user's process: its first argument names the program.
  const std::string arguments = ReadProcessFile(dir + "/cmdline");
  return BaseName(arguments.substr(0, arguments.find('\0')));
}

}  // namespace

std::vector<ProcessEntry> ListProcesses(const std::string& procRoot) {
  std::vector<ProcessEntry> result;
  DIR* proc = opendir(procRoot.c_str());
  if (proc == nullptr) return result;
  while (dirent* entry = readdir(proc)) {
    if (!AllDigits(entry->d_name)) continue;
    std::string dir = procRoot + "/" + entry->d_name;
    char state = ProcessState(dir);
    if (state == 'Z' || state == 'X' || state == '?') continue;
    std::string name = ExecutableName(dir);
    if (name.empty()) continue;  // kernel thread
    result.push_back({std::atoi(entry->d_name), std::move(name)});
  }
  closedir(proc);
  return result;
}

std::vector<ProcessEntry> ListProcesses() { return ListProcesses("/proc"); }

bool SameExecutableName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsProgramRunning(std::string_view fileName) {
  if (fileName.empty()) return false;
  for (const ProcessEntry& process : ListProcesses()) {
    if (SameExecutableName(process.executableName, fileName)) return true;
  }
  return false;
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

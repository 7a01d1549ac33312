/*
 * Starts a program with fork and execve, its standard streams connected to pipes, and learns
 * through a fourth pipe whether the start succeeded. Two reader threads collect its output and a
 * third thread reaps it; all three write into one State and signal its condition variable. The
 * public methods read that State under its mutex, and readLine and wait sleep on the variable up
 * to their limit. The threads share ownership of the State, so a detached reader may outlive the
 * ChildProcess object.
 */
#include "platform/sys/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform::sys {

struct ChildProcess::State {
  pid_t pid = 0;
  int input = -1;
  std::mutex mutex;
  std::condition_variable changed;
  std::string out, err;
  // Offset in out of the first byte not yet returned by readLine. The text itself is never
  // trimmed, so output() still gives all of it.
  size_t outRead = 0;
  bool outEnded = false;
  bool errEnded = false;
  std::optional<int> exitCode;
  std::thread outReader, errReader, waiter;
};

namespace {

// Owns fd and closes it at the end. The read happens outside the lock, so a silent child does not
// block the other methods; end of file and any error but EINTR both end the stream.
void ReadAll(const std::shared_ptr<ChildProcess::State>& state, int fd, bool isOutput) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    std::lock_guard<std::mutex> lock(state->mutex);
    (isOutput ? state->out : state->err).append(buffer, static_cast<size_t>(n));
    state->changed.notify_all();
  }
  close(fd);
  std::lock_guard<std::mutex> lock(state->mutex);
  (isOutput ? state->outEnded : state->errEnded) = true;
  state->changed.notify_all();
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& path, const std::vector<std::string>& args,
                                                  const Options& options) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    size_t equals = text.find('=');
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // Removal comes before the additions, so a name listed in both unset and environment ends up
  // set.
  for (const std::string& name : options.unset) env.erase(name);
  for (const std::string& text : options.environment) {
    // Splits at the first equals sign: "A=b=c" gives the name A and the value "b=c". Entries
    // without one are skipped.
    size_t equals = text.find('=');
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers refer into envText, so it must be complete before this loop and stay unchanged
  // until execve. Building everything before fork also keeps allocation out of the child, where
  // another thread's heap lock could be held forever.
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvText{path};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2], report[2];
  // Close-on-exec drops the original pipe ends when the program starts, while the dup2 copies on 0
  // to 2 survive. It also closes report[1], which is how the parent notices success.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) || pipe2(report, O_CLOEXEC)) {
    return nullptr;
  }
  pid_t pid = fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (options.fileCreationMask >= 0) umask(static_cast<mode_t>(options.fileCreationMask & 0777));
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) {
      int error = errno;
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
      // _exit skips the exit handlers and stream buffers inherited from the parent.
      _exit(127);
    }
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve failed, as it does not return otherwise.
    int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  // The parent's copies of the child's ends must go: with out[1] or err[1] open the readers would
  // never see the end, and with report[1] open the read below would block.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  close(report[1]);
  int error = 0;
  // Blocks until the child has started its program or given up. End of file, 0 bytes, means
  // success; a whole int means that chdir or execve failed, and the child is reaped before null is
  // returned.
  ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    waitpid(pid, nullptr, 0);
    return nullptr;
  }
  std::unique_ptr<ChildProcess> child(new ChildProcess);
  auto state = std::make_shared<State>();
  state->pid = pid;
  state->input = in[1];
  state->outReader = std::thread(ReadAll, state, out[0], true);
  state->errReader = std::thread(ReadAll, state, err[0], false);
  state->waiter = std::thread([state] {
    int status = 0;
    while (waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    // A child ended by SIGTERM, 15 on Linux, gives 143.
    state->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    state->changed.notify_all();
  });
  child->state_ = state;
  return child;
}

ChildProcess::~ChildProcess() {
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (!state_->exitCode) kill(state_->pid, SIGKILL);
  }
  // Called outside the block above because it takes the same non-recursive mutex.
  closeInput();
  // Returns once the child has been reaped, so no zombie is left behind.
  state_->waiter.join();
  // A grandchild that kept our pipes open must not hold us: the readers are
  // let go once the child has been reaped.
  state_->outReader.detach();
  state_->errReader.detach();
}

int ChildProcess::pid() const { return state_->pid; }

bool ChildProcess::readLine(std::string* line, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  bool found = state_->changed.wait_for(
      lock, limit, [&] { return state_->out.find('\n', state_->outRead) != std::string::npos || state_->outEnded; });
  // Searched again because the wait also ends when the output does. For "ab\ncd" the first call
  // gives "ab"; the unfinished "cd" gives false and remains visible only through output().
  size_t end = state_->out.find('\n', state_->outRead);
  if (!found || end == std::string::npos) return false;
  *line = state_->out.substr(state_->outRead, end - state_->outRead);
  state_->outRead = end + 1;
  return true;
}

std::string ChildProcess::output() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->out;
}

std::string ChildProcess::errorOutput() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->err;
}

void ChildProcess::closeInput() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->input >= 0) close(state_->input);
  state_->input = -1;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // The exit is reported once the readers have also taken what the child wrote
  // (unless a grandchild keeps the pipes open past the limit).
  state_->changed.wait_for(lock, limit,
                           [&] { return state_->exitCode.has_value() && state_->outEnded && state_->errEnded; });
  // Read whether or not the wait timed out: an exit already recorded is returned even if a reader
  // has not finished.
  return state_->exitCode;
}

// Does nothing once an exit code is recorded, since the system may have given the pid to another
// process.
void ChildProcess::signal(int number) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->exitCode) kill(state_->pid, number);
}

}  // namespace platform::sys

// A program started as a child, with its standard streams in pipes, that can
// be waited for: for running peers and programs under test.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sys {

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> environment;  // NAME=VALUE entries added to (or replacing in) ours
    std::vector<std::string> unset;        // names removed from the environment
    std::string workingFolder;             // empty: ours
    int fileCreationMask = -1;             // the child's umask, e.g. 0; -1: ours
  };

  // Starts `path` (no shell, no search of PATH) with `args`. Null when the
  // program cannot be started.
  static std::unique_ptr<ChildProcess> Start(const std::string& path, const std::vector<std::string>& args,
                                             const Options& options);
  ~ChildProcess();  // kills the child when it still runs, and reaps it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const;
  // The next line of its standard output (without the line feed); false when
  // none came within `limit` or the output ended.
  bool readLine(std::string* line, std::chrono::milliseconds limit);
  std::string output() const;       // all of its standard output so far
  std::string errorOutput() const;  // all of its standard error so far
  void closeInput();
  // Its exit code (128 + signal when a signal ended it), or nothing when it
  // still runs after `limit`.
  std::optional<int> wait(std::chrono::milliseconds limit);
  void signal(int number);

  struct State;

 private:
  ChildProcess() = default;
  std::shared_ptr<State> state_;
};

}  // namespace platform::sys

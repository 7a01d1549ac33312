// The process list of the system and the start of another program without a
// shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::sys {

struct ProcessEntry {
  int pid = 0;
  // The bare file name of the program the process runs (no folder), as the
  // kernel knows it (/proc/<pid>/exe); not the 15-character command name.
  std::string executableName;
};

// Every live process whose program can be named: zombies and kernel threads
// are left out. A process of another user whose executable link cannot be read
// is named by the file name of its first argument. `complete`, when given,
// tells whether the list could be read whole: it cannot when the tree cannot
// be opened, or when an entry cannot be read for want of descriptors or
// memory (a process that ends meanwhile is just left out).
std::vector<ProcessEntry> ListProcesses(bool* complete = nullptr);

// Reads the /proc-like tree below `procRoot` (for tests).
std::vector<ProcessEntry> ListProcesses(const std::string& procRoot, bool* complete = nullptr);

// Whether two executable file names are the same, ignoring the case of ASCII
// letters.
bool SameExecutableName(std::string_view a, std::string_view b);

enum class ProgramState {
  Running,
  NotRunning,
  // Not found in a list that could not be read whole: it may run.
  Unknown,
};

// Whether any live process runs a program of that file name. A caller must
// not take Unknown for "it does not run".
ProgramState IsProgramRunning(std::string_view fileName);

struct StartResult {
  bool started = false;
  int error = 0;  // errno of the failure when not started
  int pid = 0;    // the new process when started
};

// Starts the program at `path` (used as given: a relative path is relative to
// the current folder, no search of PATH) with the arguments, in the current
// folder and environment, without a shell. The program runs detached in a
// session of its own, so it outlives the caller and is never left as a zombie
// of it. A failed exec (missing file, no permission) is reported as not
// started.
StartResult StartProgram(const std::string& path, const std::vector<std::string>& args = {});

// The first executable file `name` in the folders of PATH (no shell); empty
// when there is none.
std::string FindProgramOnPath(const std::string& name);

// Opens a web address in the user's browser: xdg-open from PATH is started
// with StartProgram, the address as its one argument. Not started, with
// ENOENT, when there is no xdg-open.
StartResult OpenWebAddress(const std::string& address);

}  // namespace platform::sys

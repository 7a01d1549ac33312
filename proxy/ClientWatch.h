// The state the relay shows and watches while it runs: the tray tip built
// from the links' status, and the watch over the configured clients.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/Process.h"

// What the tip shows of one upstream link.
struct LinkStatus {
  bool ready = false;
  bool hasSessions = false;
  std::string name;
  int32_t ping = 0;
};

inline constexpr size_t kTipLimit = 127;

// "Pelmaris Proxy system", the number of ready links, and a line for each
// link that carries a session; cut to at most 127 characters.
std::string buildTipText(const std::vector<LinkStatus>& links);

// Whether a process runs the client of that configured name (".exe" dropped,
// compared by the executable's file name, ignoring ASCII case). A name that
// is no bare file name never runs. Unknown when the process list cannot be
// read (no descriptor free, say).
platform::sys::ProgramState isProcessRunning(const std::string& configuredName);

using ClientProbe = std::function<platform::sys::ProgramState(const std::string&)>;

// True when it is known that none of the configured clients runs (also for
// an empty list); false while one runs or may run.
bool noClientRuns(const std::vector<std::string>& clientNames, const ClientProbe& isRunning);

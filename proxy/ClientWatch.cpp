/*
 * Turns link states into the tray text and process probes into one answer on whether all clients
 * are gone.
 */
#include "ClientWatch.h"

#include "ProxyConfig.h"
#include "platform/sys/Process.h"

std::string buildTipText(const std::vector<LinkStatus>& links) {
  size_t ready = 0;
  for (const LinkStatus& link : links) ready += link.ready ? 1 : 0;
  std::string tip = "Pelmaris Proxy system\r\nConnections: " + std::to_string(ready) + "\r\n";
  for (const LinkStatus& link : links) {
    // The sessions decide, so a link that is not ready can still have a line.
    if (link.hasSessions) tip += link.name + " " + std::to_string(link.ping) + " ms\r\n";
    if (tip.size() > kTipLimit) break;
  }
  // The last line added may cross the limit and is then cut midway.
  if (tip.size() > kTipLimit) tip.resize(kTipLimit);
  return tip;
}

platform::sys::ProgramState isProcessRunning(const std::string& configuredName) {
  std::string name = bareClientName(configuredName);
  return name.empty() ? platform::sys::ProgramState::NotRunning : platform::sys::IsProgramRunning(name);
}

bool noClientRuns(const std::vector<std::string>& clientNames, const ClientProbe& isRunning) {
  size_t notRunning = 0;
  for (const std::string& name : clientNames) {
    // An Unknown state is not counted, so a single unreadable probe makes the result false.
    notRunning += isRunning(name) == platform::sys::ProgramState::NotRunning ? 1 : 0;
  }
  return notRunning == clientNames.size();
}

#include "ProxyMain.h"

std::string initializationErrorText(const std::set<uint16_t>& ports) {
  return "Proxy initialization error. Check if ports " + portList(ports) + " are used by other program.";
}

int runProxy(ProxyHost& host, const ProxySettings& settings, ProxyConfig& config) {
  std::string reason = loadConfig(config, settings, [&host] { return host.fetchConfig(); });
  if (!reason.empty()) {
    host.messageBox(kCriticalCaption, "Wrong proxy.config file: " + reason);
    return 1;
  }
  if (config.clientPath.empty() || !host.startClient(config.clientPath)) {
    host.messageBox("Error", kNoClientText);
    return 0;
  }
  // The client is started before the instance test: a relay that already
  // runs serves it, as its watch finds it by name.
  if (host.lockInstance() != platform::sys::InstanceLock::Result::Acquired) return 0;
  std::string failure = host.createWindow(config);
  if (!failure.empty()) {
    host.messageBox(kCriticalCaption, failure);
    return 1;
  }
  if (!host.startServer(config)) {
    host.messageBox("Error", initializationErrorText(config.listenPorts));
    return 0;
  }
  host.runMessageLoop();
  host.unlockInstance();
  host.stopServer();
  return 0;
}

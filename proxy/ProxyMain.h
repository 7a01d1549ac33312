// The relay's start-up and end, in their fixed order: configuration, client,
// single instance, window, relay, message loop.
#pragma once

#include <string>

#include "ProxyConfig.h"
#include "platform/sys/InstanceLock.h"

// What the start-up does to the world; the program's own and a test's.
class ProxyHost {
 public:
  virtual ~ProxyHost() = default;
  virtual std::string fetchConfig() = 0;  // the body of "/game/proxy_list", empty on failure
  virtual bool startClient(const std::string& path) = 0;
  virtual platform::sys::InstanceLock::Result lockInstance() = 0;
  virtual void unlockInstance() = 0;
  virtual void messageBox(const std::string& caption, const std::string& text) = 0;
  virtual std::string createWindow(const ProxyConfig& config) = 0;  // empty, or the failure message
  virtual bool startServer(const ProxyConfig& config) = 0;
  virtual void runMessageLoop() = 0;  // until the window is gone
  virtual void stopServer() = 0;
};

inline constexpr const char* kCriticalCaption = "Proxy critical error";
inline constexpr const char* kNoClientText = "Error, cannot find client .exe file";

// The message when the relay cannot listen; it names the configured ports.
std::string initializationErrorText(const std::set<uint16_t>& ports);

// Runs the program; returns its exit code: 1 after a critical error, else 0.
int runProxy(ProxyHost& host, const ProxySettings& settings, ProxyConfig& config);

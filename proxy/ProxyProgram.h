#pragma once
// The relay's start-up on the real system: the HTTPS fetch, the client
// started without a shell, the lock file, the logo window and tray icon, and
// the relay on its network thread.
#include <memory>
#include <string>
#include <vector>

#include "ProxyClientServer.h"
#include "ProxyMain.h"
#include "ProxyWindow.h"
#include "platform/sys/InstanceLock.h"

class ProxyProgram : public ProxyHost {
 public:
  explicit ProxyProgram(const ProxySettings& settings);

  std::string fetchConfig() override;
  bool startClient(const std::string& path) override;
  platform::sys::InstanceLock::Result lockInstance() override;
  void unlockInstance() override;
  void messageBox(const std::string& caption, const std::string& text) override;
  std::string createWindow(const ProxyConfig& config) override;
  bool startServer(const ProxyConfig& config) override;
  void runMessageLoop() override;
  void stopServer() override;

 private:
  ProxySettings settings_;
  ProxyClientServer server_;
  platform::sys::InstanceLock lock_;
  ProxyWindow window_;
  std::unique_ptr<ProxyWindowTicks> ticks_;
};

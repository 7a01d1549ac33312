#include "ProxyProgram.h"

#include "Proxy.h"
#include "RelayLimits.h"
#include "RelayLog.h"
#include "platform/sys/Process.h"
#include "platform/window/MessageBox.h"

ProxyProgram::ProxyProgram(const ProxySettings& settings) : settings_(settings), server_(settings.webServer.host) {
  // Every descriptor the system allows; the relay caps its sessions below.
  RaiseDescriptorLimit();
  server_.setWebServer(settings.webServer);
  SetWebsocketPorts(settings.websocketPorts);
}

std::string ProxyProgram::fetchConfig() {
  return httpsGet(settings_.webServer, "/game/proxy_list", settings_.fetchTimeLimit);
}

bool ProxyProgram::startClient(const std::string& path) { return platform::sys::StartProgram(path).started; }

platform::sys::InstanceLock::Result ProxyProgram::lockInstance() { return lock_.acquire(settings_.lockFile); }

void ProxyProgram::unlockInstance() { lock_.release(); }

void ProxyProgram::messageBox(const std::string& caption, const std::string& text) {
  platform::window::ShowMessageBox(caption, text);
}

std::string ProxyProgram::createWindow(const ProxyConfig& config) {
  std::string failure = createProxyWindow(proxyLogo(), window_);
  if (!failure.empty()) return failure;
  ticks_ = std::make_unique<ProxyWindowTicks>(
      config.clientNames, *window_.tray, [this] { window_.window->hide(); },
      [] {
        // Membership is fixed while the window runs; the values read are the
        // links' atomics.
        std::vector<LinkStatus> links;
        for (const std::shared_ptr<Proxy>& link : LinkRegistry::snapshot()) {
          links.push_back({link->isReady(), link->hasSessions(), link->name(), link->ping()});
        }
        return links;
      },
      isProcessRunning);
  return {};
}

bool ProxyProgram::startServer(const ProxyConfig& config) {
  if (!server_.init(config.listenPorts)) return false;
  server_.setLinksPerSession(static_cast<uint16_t>(config.max_connections));
  for (const ProxyLine& line : config.proxyLines) {
    server_.addProxy(line.host, static_cast<uint16_t>(line.port), line.bias);
  }
  server_.start();
  return true;
}

void ProxyProgram::runMessageLoop() {
  window_.window->run(kWindowTickMs, [this] {
    // The count of log lines left out follows a flood that has stopped.
    FlushRelayLog();
    return ticks_->onTimer();
  });
  // The window goes, and the tray icon with it.
  ticks_.reset();
  window_.tray.reset();
  window_.window.reset();
}

void ProxyProgram::stopServer() {
  server_.stop();
  FlushRelayLog(true);
}

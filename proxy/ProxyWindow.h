// The relay's window: its logo, shown for the first two seconds, the tray icon
// with the links' status as its tip, and the 2000 ms tick that watches the
// clients and ends the program when none runs any more.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientWatch.h"
#include "platform/tray/TrayIcon.h"
#include "platform/window/LogoWindow.h"

inline constexpr int kWindowTickMs = 2000;
inline constexpr const char* kFirstTip = "DDoS Protection for Pelmaris";

// The program's pictures: the 600 x 600 logo on white, and the tray icon in
// 16, 32 and 48 pixels.
platform::window::RgbImage proxyLogo();
std::vector<platform::tray::TrayImage> proxyIconImages();

// "Can't load logo" for a picture without pixels, "Invalid logo size" when a
// side lies outside 10 to 1000 pixels, else the empty text.
std::string checkLogo(const platform::window::RgbImage& logo);

// What one tick does (the window procedure's timer message).
class ProxyWindowTicks {
 public:
  ProxyWindowTicks(std::vector<std::string> clientNames, platform::tray::TrayIcon& tray, std::function<void()> hideLogo,
                   std::function<std::vector<LinkStatus>()> links, ClientProbe isRunning);

  // Hides the logo at the first tick, refreshes the tip, watches the clients.
  // False when no configured client runs: the window is to be destroyed. A
  // watch that cannot tell (the process list cannot be read) keeps the relay
  // and looks again at the next tick; it logs one line for such a run.
  bool onTimer();
  bool logoVisible() const { return logoVisible_; }

 private:
  std::vector<std::string> clientNames_;
  platform::tray::TrayIcon& tray_;
  std::function<void()> hideLogo_;
  std::function<std::vector<LinkStatus>()> links_;
  ClientProbe isRunning_;
  bool logoVisible_ = true;
  bool watchBlind_ = false;
};

// The window and icon of a running relay.
struct ProxyWindow {
  std::unique_ptr<platform::window::LogoWindow> window;
  std::unique_ptr<platform::tray::TrayIcon> tray;
};

// Shows the logo and adds the tray icon. Returns the empty text, or the
// message for a failure ("Can't load logo", "Invalid logo size", "Can't
// create program window").
std::string createProxyWindow(const platform::window::RgbImage& logo, ProxyWindow& out);

#include "ProxyWindow.h"

#include <cmath>

#include "RelayLog.h"

using platform::tray::TrayImage;
using platform::window::RgbImage;

namespace {

struct Colour {
  uint8_t r, g, b;
};
constexpr Colour kNavy{18, 38, 82};
constexpr Colour kGold{214, 170, 60};

// The emblem at a point of the unit square: 0 outside, 1 disc, 2 ring or letter.
int Emblem(double x, double y) {
  double dx = x - 0.5, dy = y - 0.5;
  double r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.45) return 0;
  if (r > 0.41) return 2;
  // A "P": its stem, and the bowl as a ring on the upper right.
  bool stem = x > 0.36 && x < 0.44 && y > 0.26 && y < 0.74;
  double bx = x - 0.46, by = y - 0.39;
  double br = std::sqrt(bx * bx + by * by);
  bool bowl = x > 0.40 && br > 0.06 && br < 0.13;
  return stem || bowl ? 2 : 1;
}

}  // namespace

RgbImage proxyLogo() {
  RgbImage logo;
  logo.width = logo.height = 600;
  logo.rgb.assign(600 * 600 * 3, 255);  // white: transparent
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 600; ++x) {
      int part = Emblem((x + 0.5) / 600.0, (y + 0.5) / 600.0);
      if (part == 0) continue;
      Colour c = part == 1 ? kNavy : kGold;
      uint8_t* pixel = &logo.rgb[(static_cast<size_t>(y) * 600 + static_cast<size_t>(x)) * 3];
      pixel[0] = c.r;
      pixel[1] = c.g;
      pixel[2] = c.b;
    }
  }
  return logo;
}

std::vector<TrayImage> proxyIconImages() {
  std::vector<TrayImage> images;
  for (int size : {16, 32, 48}) {
    TrayImage image;
    image.width = image.height = size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        int part = Emblem((x + 0.5) / size, (y + 0.5) / size);
        Colour c = part == 1 ? kNavy : kGold;
        uint32_t alpha = part == 0 ? 0 : 0xFF;
        image.argb.push_back(alpha << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
      }
    }
    images.push_back(std::move(image));
  }
  return images;
}

std::string checkLogo(const RgbImage& logo) {
  if (logo.rgb.empty() || logo.rgb.size() != static_cast<size_t>(logo.width) * static_cast<size_t>(logo.height) * 3) {
    return "Can't load logo";
  }
  if (logo.width < 10 || logo.width > 1000 || logo.height < 10 || logo.height > 1000) return "Invalid logo size";
  return {};
}

ProxyWindowTicks::ProxyWindowTicks(std::vector<std::string> clientNames, platform::tray::TrayIcon& tray,
                                   std::function<void()> hideLogo, std::function<std::vector<LinkStatus>()> links,
                                   ClientProbe isRunning)
    : clientNames_(std::move(clientNames)),
      tray_(tray),
      hideLogo_(std::move(hideLogo)),
      links_(std::move(links)),
      isRunning_(std::move(isRunning)) {}

bool ProxyWindowTicks::onTimer() {
  if (logoVisible_) {
    hideLogo_();
    logoVisible_ = false;
  }
  tray_.setTip(buildTipText(links_()));
  bool running = false, unknown = false;
  const bool none = noClientRuns(clientNames_, [&](const std::string& name) {
    const platform::sys::ProgramState state = isRunning_(name);
    running = running || state == platform::sys::ProgramState::Running;
    unknown = unknown || state == platform::sys::ProgramState::Unknown;
    return state;
  });
  const bool blind = unknown && !running;
  if (blind && !watchBlind_) {
    RelayLogLine(RelayLogStream::Err,
                 "Client watch: the process list cannot be read; the relay goes on and looks again");
  }
  watchBlind_ = blind;
  return !none;
}

std::string createProxyWindow(const RgbImage& logo, ProxyWindow& out) {
  std::string failure = checkLogo(logo);
  if (!failure.empty()) return failure;
  std::string reason;
  out.window = platform::window::LogoWindow::Create("Pelmaris Proxy", logo, &reason);
  if (!out.window) return "Can't create program window";
  platform::tray::TrayIconSetup setup;
  setup.id = "PelmarisProxy";
  setup.title = "Pelmaris Proxy";
  setup.images = proxyIconImages();
  setup.tip = kFirstTip;
  out.tray = platform::tray::AddTrayIcon(setup);
  out.window->show();
  return {};
}

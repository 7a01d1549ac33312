// An icon in the desktop's notification area with a tip text: the
// status-notifier item of the session bus (D-Bus), or a recording stand-in
// where there is no bus.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::tray {

// One picture of the icon: width x height pixels, rows from the top, each
// pixel 0xAARRGGBB.
struct TrayImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

struct TrayIconSetup {
  std::string id;                 // the program's name for the item, e.g. "PelmarisProxy"
  std::string title;              // the item's title
  std::vector<TrayImage> images;  // the icon in several sizes
  std::string tip;                // the first tip text
};

// The icon exists from its creation until it is destroyed.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Replaces the tip. Lines are separated by LF or CR LF. Text that is not
  // UTF-8 is taken as Latin-1.
  virtual void setTip(const std::string& tip) = 0;
  virtual std::string tip() const = 0;
};

// Keeps what it is told; used where there is no session bus, and by tests.
class RecordingTrayIcon : public TrayIcon {
 public:
  explicit RecordingTrayIcon(const TrayIconSetup& setup) : setup_(setup), tips_{setup.tip} {}
  void setTip(const std::string& tip) override;
  std::string tip() const override;
  std::vector<std::string> tips() const;
  const TrayIconSetup& setup() const { return setup_; }

 private:
  TrayIconSetup setup_;
  mutable std::mutex mutex_;
  std::vector<std::string> tips_;
};

// Adds the icon as a status-notifier item on the bus at `busAddress` (empty:
// the user's session bus). Null when the bus cannot be reached.
std::unique_ptr<TrayIcon> AddStatusNotifierIcon(const TrayIconSetup& setup, const std::string& busAddress = "");

// The status-notifier icon on the user's session bus when there is one, else
// a recording stand-in.
std::unique_ptr<TrayIcon> AddTrayIcon(const TrayIconSetup& setup);

// The tip as the bus carries it: valid UTF-8 without NUL bytes, CR LF as LF,
// split into the first line (title) and the rest (description).
struct TipParts {
  std::string title;
  std::string description;
};
TipParts SplitTip(const std::string& tip);

}  // namespace platform::tray

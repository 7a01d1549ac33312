// The current mode of the primary display, for the system information.
#pragma once

namespace platform::sys {

struct DisplayMode {
  int Width = 0;
  int Height = 0;
  int RefreshRate = 0;  // Hz; 0 when the display does not say
};

// The desktop mode of the first display. False, with a mode of zeros, when no
// display can be opened (no X server or Wayland compositor, say).
bool ReadDesktopDisplayMode(DisplayMode& Mode);

}  // namespace platform::sys

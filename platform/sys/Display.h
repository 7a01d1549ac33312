// The modes of the primary display: the desktop's, for the system
// information and the renderers, and the list of full-screen modes.
#pragma once

#include <vector>

namespace platform::sys {

struct DisplayMode {
  int Width = 0;
  int Height = 0;
  int RefreshRate = 0;   // Hz; 0 when the display does not say
  int BitsPerPixel = 0;  // bytes of a pixel x 8 (a 24-bit depth in 32-bit pixels is 32); 0 unknown
};

// The desktop mode of the first display. False, with a mode of zeros, when no
// display can be opened (no X server or Wayland compositor, say).
bool ReadDesktopDisplayMode(DisplayMode& Mode);

// The full-screen modes of the first display in the order the system lists
// them (largest first). False, with an empty list, when no display can be
// opened or it lists no modes.
bool ListFullscreenModes(std::vector<DisplayMode>& Modes);

}  // namespace platform::sys

// Message boxes: a modal box with an OK button when a display exists, a line
// on standard error otherwise.
#pragma once

#include <string>

namespace platform::window {

// Whether a real display can show windows: an X11 or Wayland display is set
// and the video driver chosen is not one that draws nowhere (offscreen,
// dummy).
bool DisplayAvailable();

// Shows `text` under `caption` with an OK button and no owner window, and
// returns when it is closed. Without a display, or when the box cannot be
// shown, writes "caption: text" and a line feed to standard error instead.
void ShowMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform::window

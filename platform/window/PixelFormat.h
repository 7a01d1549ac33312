// The OpenGL pixel format that a window can have, for the renderer choice:
// whether a double-buffered RGBA format of 8 bits a colour exists for it, and
// whether it is drawn by a software rasteriser.
#pragma once

#include <string>

namespace platform::window {

class MainWindow;

struct PixelFormatAnswer {
  bool Found = false;
  // Drawn in software (Mesa's llvmpipe, softpipe or swrast) and software
  // OpenGL not allowed (see SoftwareOpenGLAllowed).
  bool Generic = false;
  // A software format that hands parts of the work to the hardware; Linux has
  // no such kind, so it stays false.
  bool GenericAccelerated = false;
  std::string Vendor;
  std::string Renderer;
};

// Asks the window's OpenGL driver for the format by making a context with
// it, reading who draws, and dropping the context again. Not found when the
// window has no OpenGL support or no context can be made.
PixelFormatAnswer ChooseOpenGLPixelFormat(MainWindow& Window);

// A software rasteriser counts as usable only when the environment variable
// ORVEK_SOFTWARE_GL is "1" (tests and machines without a graphics driver).
bool SoftwareOpenGLAllowed();
// Whether a renderer text names a software rasteriser.
bool IsSoftwareRenderer(const std::string& Renderer);

}  // namespace platform::window

// The window-system side of OpenGL for the OpenGL renderer, in place of the
// pixel formats, rendering contexts and off-screen pixel buffer it was
// written for: a compatibility context on the main window from SDL2, a
// framebuffer object as the off-screen drawing target, the check that the
// driver offers what that target needs, and the display settings the
// renderer switches between. The drawing itself is plain OpenGL 1.1 with
// GLU (Mesa), which the renderer calls directly.
//
// Tests steer it through the process-wide Faults: refusals of each step and
// a replaced list of display modes. With them all off it is the real driver
// (Mesa's llvmpipe under Xvfb in the tests).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Display.h"

namespace platform::window {
class MainWindow;
}

namespace platform::gl {

// The switches of the tests. ResetFaults puts every one back.
struct Faults {
  bool NoPixelFormat = false;       // SetPixelFormat fails
  bool NoContext = false;           // Context::Create fails
  bool NoOffscreenSupport = false;  // LoadOffscreenExtensions answers false
  bool NoOffscreenBuffer = false;   // OffscreenBuffer::Create fails
  bool RefuseDisplayMode = false;   // ChangeDisplayMode fails
  bool RefuseDesktopMode = false;   // RestoreDisplayMode fails
  bool ModeListFails = false;
  // Replaces the display's own list of modes, and the desktop's depth.
  std::optional<std::vector<sys::DisplayMode>> ModeList;
  int DesktopBitsPerPixel = 0;  // 0: the desktop's own
};
Faults& GetFaults();
void ResetFaults();

// Chooses and sets the window's pixel format for the contexts made on it
// afterwards: RGBA, double-buffered, ColourBits bits of colour (8 a channel
// for 24 and 32, else 5-6-5). False when the window has no OpenGL support.
bool SetPixelFormat(window::MainWindow& Window, int ColourBits);

// An OpenGL compatibility context on the main window (any version that keeps
// the fixed-function pipeline). Only one exists at a time. While an SDL
// renderer draws into the window (the pixel copier's presentation) no
// context can be made: that renderer must be destroyed first.
class Context {
 public:
  // Made and current. Null, with the reason in Error, when SetPixelFormat
  // has not succeeded on the window, an SDL renderer still holds it, or the
  // driver refuses.
  static std::unique_ptr<Context> Create(window::MainWindow& Window, std::string* Error);
  // Not current any more, then deleted.
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  bool makeCurrent();
  // No context current on the window.
  void releaseCurrent();
  bool current() const;
  // Shows the window's back buffer.
  void swapBuffers();
  window::MainWindow& window() const { return *Window; }

  // GL_VENDOR, GL_RENDERER, GL_VERSION and GL_EXTENSIONS (the whole list,
  // names separated by blanks), read when the context was made.
  const std::string& vendor() const { return Vendor; }
  const std::string& renderer() const { return Renderer; }
  const std::string& version() const { return Version; }
  const std::string& extensions() const { return Extensions; }

 private:
  Context() = default;
  window::MainWindow* Window = nullptr;
  void* Handle = nullptr;
  std::string Vendor, Renderer, Version, Extensions;
};

// What the off-screen buffer needs of the current context (OpenGL 3.0 or
// ARB_framebuffer_object), its entry points loaded. False when the driver
// lacks it or no context is current.
bool LoadOffscreenExtensions();

// The off-screen drawing target of the current context: Width x Height
// pixels of 8-bit red, green, blue and alpha, whose area can be copied into
// textures of the same context. Row 0 is the bottom row, as in OpenGL.
class OffscreenBuffer {
 public:
  // Null when LoadOffscreenExtensions has not answered true, the size is not
  // positive or the driver refuses the buffer.
  static std::unique_ptr<OffscreenBuffer> Create(int Width, int Height);
  // Gives drawing back to the window first when it is bound.
  ~OffscreenBuffer();
  OffscreenBuffer(const OffscreenBuffer&) = delete;
  OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

  // Drawing, reading and copies into textures go to this buffer.
  void bind();
  bool bound() const;
  int width() const { return Width; }
  int height() const { return Height; }

 private:
  OffscreenBuffer() = default;
  unsigned Framebuffer = 0;
  unsigned Colour = 0;
  int Width = 0;
  int Height = 0;
};

// Drawing and reading go to the window's back buffer.
void BindWindowBuffer();

// The display settings: the desktop's mode, the list of modes (in the
// system's order), full screen in a mode, and the desktop's mode back.
bool ReadDesktopMode(sys::DisplayMode& Mode);
bool EnumerateDisplayModes(std::vector<sys::DisplayMode>& Modes);
bool ChangeDisplayMode(window::MainWindow& Window, const sys::DisplayMode& Mode);
bool RestoreDisplayMode(window::MainWindow& Window);

// Whether a list of names separated by blanks (an extension list) holds Name.
bool NameInList(const std::string& List, const char* Name);

// A line for whoever debugs the program (standard error).
void DebugOutput(const std::string& Text);

}  // namespace platform::gl

// The client's main window: one SDL window, made with OpenGL support from its
// creation so that any of the renderers can draw into it, resizable, and able
// to go full screen in a display mode of its own. Its events (resizes, the
// close request, mouse and keys) arrive through the GUI thread's event loop
// (platform/events), whose native-event handler asks ownsEvent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/Display.h"
#include "platform/window/RgbImage.h"

struct SDL_Window;
union SDL_Event;

namespace platform::window {

class MainWindow {
 public:
  // Creates the window hidden, its client area ClientWidth x ClientHeight
  // centred on the first display. The title is Latin-1. When the system
  // cannot give the window OpenGL support (no OpenGL driver at all), the
  // window is made without it, so that a renderer that only copies pixels
  // still has a window; openGLSupport tells. Null, with the reason in Error,
  // when there is no video or no window can be made.
  static std::unique_ptr<MainWindow> Create(const std::string& Title, int ClientWidth, int ClientHeight,
                                            std::string* Error);

  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void show();
  void hide();
  bool shown() const;
  void setTitle(const std::string& Title);  // Latin-1
  bool openGLSupport() const { return OpenGL; }

  // SDL's number of the window, as its events carry it.
  uint32_t id() const;
  // Whether the event is one of this window's (window, mouse, key and text
  // events name their window).
  bool ownsEvent(const SDL_Event& Event) const;

  // The client area in pixels, and its top left corner on the screen.
  void clientSize(int* Width, int* Height) const;
  void clientOrigin(int* X, int* Y) const;
  // Moves and sizes the client area (windowed only).
  void setClientRect(int X, int Y, int Width, int Height);

  // Full screen in Mode (its width, height and refresh rate; the depth is the
  // display's). False when the display refuses the mode or full screen.
  bool enterFullscreen(const sys::DisplayMode& Mode);
  // Back to the window on the desktop.
  void leaveFullscreen();
  bool fullscreen() const;

  // What the display shows of the client area, read back from the X server:
  // a real screenshot. False when the window system cannot be read (not X11,
  // say) or the window is not on the screen.
  bool capture(RgbImage& Image) const;

  // The SDL window, for the other parts of the platform layer (the pixel
  // copier's presentation, the OpenGL context).
  SDL_Window* sdlWindow() const { return Window; }

 private:
  MainWindow() = default;

  SDL_Window* Window = nullptr;
  bool OpenGL = false;
};

}  // namespace platform::window

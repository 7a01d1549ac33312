#include "platform/window/MainWindow.h"

#include "platform/window/Clipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Xlib last: it defines macros with common names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::window {

namespace {

// SDL's video, once started for a main window, stays started until the
// program ends: closing it closes the display connection and unloads the
// OpenGL driver, whose memory then looks leaked, and a later window would
// load the driver again.
bool StartVideo(std::string* Error) {
  static bool Started = false;
  if (!Started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *Error = SDL_GetError();
    return false;
  }
  Started = true;
  return true;
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(const std::string& Title, int ClientWidth, int ClientHeight,
                                               std::string* Error) {
  if (ClientWidth <= 0 || ClientHeight <= 0) {
    *Error = "the client area must have a size";
    return nullptr;
  }
  if (!StartVideo(Error)) return nullptr;
  std::unique_ptr<MainWindow> Made(new MainWindow);
  const std::string Utf8 = Latin1ToUtf8(Title);
  const Uint32 Flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  Made->Window = SDL_CreateWindow(Utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ClientWidth,
                                  ClientHeight, Flags | SDL_WINDOW_OPENGL);
  Made->OpenGL = Made->Window != nullptr;
  if (Made->Window == nullptr) {
    Made->Window = SDL_CreateWindow(Utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ClientWidth,
                                    ClientHeight, Flags);
  }
  if (Made->Window == nullptr) {
    *Error = SDL_GetError();
    return nullptr;
  }
  return Made;
}

MainWindow::~MainWindow() {
  if (Window != nullptr) SDL_DestroyWindow(Window);
}

void MainWindow::show() {
  SDL_ShowWindow(Window);
  SDL_RaiseWindow(Window);
}

void MainWindow::hide() { SDL_HideWindow(Window); }

bool MainWindow::shown() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_SHOWN) != 0; }

void MainWindow::setTitle(const std::string& Title) { SDL_SetWindowTitle(Window, Latin1ToUtf8(Title).c_str()); }

uint32_t MainWindow::id() const { return SDL_GetWindowID(Window); }

bool MainWindow::ownsEvent(const SDL_Event& Event) const {
  const Uint32 Id = id();
  switch (Event.type) {
    case SDL_WINDOWEVENT: return Event.window.windowID == Id;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Event.key.windowID == Id;
    case SDL_TEXTINPUT: return Event.text.windowID == Id;
    case SDL_TEXTEDITING: return Event.edit.windowID == Id;
    case SDL_MOUSEMOTION: return Event.motion.windowID == Id;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return Event.button.windowID == Id;
    case SDL_MOUSEWHEEL: return Event.wheel.windowID == Id;
    default: return false;
  }
}

void MainWindow::clientSize(int* Width, int* Height) const { SDL_GetWindowSize(Window, Width, Height); }

void MainWindow::clientOrigin(int* X, int* Y) const { SDL_GetWindowPosition(Window, X, Y); }

void MainWindow::setClientRect(int X, int Y, int Width, int Height) {
  if (fullscreen()) return;
  SDL_SetWindowSize(Window, Width, Height);
  SDL_SetWindowPosition(Window, X, Y);
}

bool MainWindow::enterFullscreen(const sys::DisplayMode& Mode) {
  SDL_DisplayMode Wanted{};
  Wanted.w = Mode.Width;
  Wanted.h = Mode.Height;
  Wanted.refresh_rate = Mode.RefreshRate;
  return SDL_SetWindowDisplayMode(Window, &Wanted) == 0 && SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) == 0;
}

void MainWindow::leaveFullscreen() { SDL_SetWindowFullscreen(Window, 0); }

bool MainWindow::fullscreen() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0; }

namespace {

// The position of a mask's lowest bit and the mask's width, to scale a
// channel to 8 bits.
void MaskShape(unsigned long Mask, int* Shift, int* Bits) {
  *Shift = 0;
  *Bits = 0;
  if (Mask == 0) return;
  while ((Mask & 1) == 0) {
    Mask >>= 1;
    ++*Shift;
  }
  while ((Mask & 1) != 0) {
    Mask >>= 1;
    ++*Bits;
  }
}

uint8_t Channel(unsigned long Pixel, int Shift, int Bits) {
  if (Bits == 0) return 0;
  const unsigned long Value = (Pixel >> Shift) & ((1UL << Bits) - 1);
  return static_cast<uint8_t>(Bits >= 8 ? Value >> (Bits - 8) : (Value * 255) / ((1UL << Bits) - 1));
}

}  // namespace

bool MainWindow::capture(RgbImage& Image) const {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(Window, &Info) != SDL_TRUE || Info.subsystem != SDL_SYSWM_X11) return false;
  ::Display* X = Info.info.x11.display;
  const ::Window Target = Info.info.x11.window;
  XSync(X, False);
  XWindowAttributes Attributes;
  if (XGetWindowAttributes(X, Target, &Attributes) == 0 || Attributes.map_state != IsViewable) return false;
  XImage* Pixels = XGetImage(X, Target, 0, 0, static_cast<unsigned>(Attributes.width),
                             static_cast<unsigned>(Attributes.height), AllPlanes, ZPixmap);
  if (Pixels == nullptr) return false;
  int Shift[3];
  int Bits[3];
  MaskShape(Pixels->red_mask, &Shift[0], &Bits[0]);
  MaskShape(Pixels->green_mask, &Shift[1], &Bits[1]);
  MaskShape(Pixels->blue_mask, &Shift[2], &Bits[2]);
  Image.width = Attributes.width;
  Image.height = Attributes.height;
  Image.rgb.assign(static_cast<size_t>(Image.width) * static_cast<size_t>(Image.height) * 3, 0);
  size_t Out = 0;
  for (int y = 0; y < Image.height; ++y) {
    for (int x = 0; x < Image.width; ++x) {
      const unsigned long Pixel = XGetPixel(Pixels, x, y);
      for (int c = 0; c < 3; ++c) Image.rgb[Out++] = Channel(Pixel, Shift[c], Bits[c]);
    }
  }
  XDestroyImage(Pixels);
  return true;
}

}  // namespace platform::window

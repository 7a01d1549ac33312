// The client's main window: one SDL window, made with OpenGL support from its
// creation so that any of the renderers can draw into it, resizable, and able
// to go full screen in a display mode of its own. Its events (resizes, the
// close request, mouse and keys) arrive through the GUI thread's event loop
// (platform/events), whose native-event handler asks ownsEvent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Display.h"
#include "platform/window/RgbImage.h"
#include "platform/window/WindowEvent.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform::window {

// The pointer shapes: the system's arrow, vertical resize arrows and busy
// pointer, and the program's own target cross and magnifying glass.
enum class PointerShape : int { Arrow, ResizeVertical, Busy, Target, Magnifier };

class MainWindow {
 public:
  // Creates the window hidden, its client area ClientWidth x ClientHeight
  // centred on the first display. The title is Latin-1. When the system
  // cannot give the window OpenGL support (no OpenGL driver at all), the
  // window is made without it, so that a renderer that only copies pixels
  // still has a window; openGLSupport tells. Null, with the reason in Error,
  // when there is no video or no window can be made, and when there is no
  // display and SDL_VIDEODRIVER does not ask for one that draws nowhere
  // (offscreen, dummy).
  static std::unique_ptr<MainWindow> Create(const std::string& Title, int ClientWidth, int ClientHeight,
                                            std::string* Error);

  // Destroying the window releases its capture and frees its pointers.
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void show();
  void hide();
  bool shown() const;
  void setTitle(const std::string& Title);  // Latin-1
  std::string title() const;                // Latin-1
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

  // The whole window with its frame on the screen: the client area grown by
  // the borders that the window manager draws (none without one).
  void frameBorders(int* Left, int* Top, int* Right, int* Bottom) const;
  void windowRect(int* X, int* Y, int* Width, int* Height) const;
  // Moves and sizes the whole window, frame included (windowed only).
  void setWindowRect(int X, int Y, int Width, int Height);
  // The whole window's rectangle as it is when neither maximised, minimised
  // nor full screen: the rectangle it goes back to.
  void normalRect(int* X, int* Y, int* Width, int* Height) const;
  void setMinimumClientSize(int Width, int Height);
  void maximize();
  bool maximized() const;
  bool minimized() const;
  // Without a frame, above every other window, not resizable (full screen
  // drawn by the program), or back to the normal resizable window.
  void setPopupStyle(bool Popup);

  // The size of the first display's desktop; false when there is no video.
  static bool screenSize(int* Width, int* Height);

  // The pointer in client coordinates (negative, or beyond the size, when it
  // is outside the client area), wherever it is on the screen: the latest of
  // SDL's global pointer state and the positions this window's mouse events
  // carried (see translate).
  void cursorPosition(int* X, int* Y) const;
  // Mouse events go to this window also while the pointer is outside it,
  // until released. Needs the window to have the focus.
  void captureMouse(bool Capture);
  bool mouseCaptured() const { return Captured; }
  // The pointer over the client area; Visible false hides it there (the
  // program draws its own).
  void setCursor(PointerShape Shape);
  void showCursor(bool Visible);
  // The program's icon.
  void setIcon();

  // Appends to Events what the SDL event means to the owner (nothing for an
  // event that is not this window's or means nothing to it). Motion events
  // mean nothing to the owner, which polls cursorPosition, but their
  // positions are noted for it. Key presses
  // also give the characters that the system of the original types for
  // them: Enter 13 (Ctrl: 10), Backspace 8 (Ctrl: 127), Tab 9, Escape 27,
  // and Ctrl with a letter 1 to 26.
  void translate(const SDL_Event& Event, std::vector<WindowEvent>& Events);

  // What the display shows of the client area, read back from the X server:
  // a real screenshot. False when the window system cannot be read (not X11,
  // say) or the window is not on the screen. The first call has the X server
  // keep the window's picture apart from the windows over it (or, without
  // that, raises it); what was covered reads back after the next frame.
  bool capture(RgbImage& Image) const;

  // The SDL window, for the other parts of the platform layer (the pixel
  // copier's presentation, the OpenGL context).
  SDL_Window* sdlWindow() const { return Window; }

 private:
  MainWindow() = default;

  void noteNormalRect();
  void notePointer(int ClientX, int ClientY);

  SDL_Window* Window = nullptr;
  bool OpenGL = false;
  bool Captured = false;
  // The rectangle of the last normal placement (see normalRect).
  int NormalX = 0, NormalY = 0, NormalWidth = 0, NormalHeight = 0;
  SDL_Cursor* Cursors[5] = {};
  // The pointer on the screen as last known, and SDL's global pointer state
  // as last read. On X11 SDL refreshes that state only on input from a
  // device (XInput2 raw events): a pointer moved otherwise (warped, as by a
  // test driver or a remote-control program) shows only in the window's
  // motion events, which SDL delivers also outside the window while the
  // mouse is captured. Whichever of the two changed last holds.
  mutable int PointerX = 0, PointerY = 0;
  mutable int GlobalX = 0, GlobalY = 0;
  mutable bool GlobalRead = false;
  // The X server keeps the window's own picture (see capture).
  mutable bool Redirected = false;
};

}  // namespace platform::window

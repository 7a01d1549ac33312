// What the main frame asks of its window on the screen. The program's is the
// SDL window of the platform layer (CreateFrameWindow); the frame's tests put
// in a scripted one. Rectangles of the whole window include the frame that
// the window manager draws; the client area is what the program draws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "platform/window/MainWindow.h"
#include "platform/window/WindowEvent.h"

union SDL_Event;

class CFrameWindow {
 public:
  virtual ~CFrameWindow() = default;

  // The window the renderer draws into; null for a window that is not on
  // the screen.
  virtual TWindowHandle handle() = 0;
  // The window's own meaning of an SDL event, appended to Events.
  virtual void translate(const SDL_Event& Event, std::vector<platform::window::WindowEvent>& Events) = 0;

  virtual void setTitle(const std::string& Title) = 0;  // Latin-1
  virtual void setIcon() = 0;
  virtual void show(bool Maximized) = 0;
  virtual void hide() = 0;

  virtual void clientSize(int* Width, int* Height) = 0;
  virtual void clientOrigin(int* X, int* Y) = 0;
  virtual void windowRect(int* X, int* Y, int* Width, int* Height) = 0;
  virtual void setWindowRect(int X, int Y, int Width, int Height) = 0;
  // The whole window as it is when neither maximised nor full screen.
  virtual void normalRect(int* X, int* Y, int* Width, int* Height) = 0;
  virtual bool maximized() = 0;
  virtual void setMinimumClientSize(int Width, int Height) = 0;
  // The size of the screen the window is shown on.
  virtual void screenSize(int* Width, int* Height) = 0;
  // Without a frame and above every other window (full screen), or back.
  virtual void setPopupStyle(bool Popup) = 0;

  // The pointer in client coordinates, wherever it is.
  virtual void cursorPosition(int* X, int* Y) = 0;
  virtual void captureMouse(bool Capture) = 0;
  virtual void setCursor(platform::window::PointerShape Shape) = 0;
  virtual void showCursor(bool Visible) = 0;
};

// The program's window, hidden, of that client size; null with the reason in
// Error when no window can be made (no display).
std::unique_ptr<CFrameWindow> CreateFrameWindow(const std::string& Title, int ClientWidth, int ClientHeight,
                                                std::string* Error);

// A borderless picture window that stays on top of the others and has no
// task-bar entry, with its white pixels transparent: a program's logo while
// it starts. It also runs the program's message loop with a periodic timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/RgbImage.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform::window {

class LogoWindow {
 public:
  enum class LoopEnd { TimerEnded, CloseRequested };

  // Creates the window hidden, centred on the first display. White pixels
  // are cut out where the video driver supports shaped windows (X11); on
  // drivers without shapes the whole rectangle shows. Null, with the reason
  // in `error`, when there is no video or the window cannot be made.
  static std::unique_ptr<LogoWindow> Create(const std::string& title, const RgbImage& picture, std::string* error);

  ~LogoWindow();
  LogoWindow(const LogoWindow&) = delete;
  LogoWindow& operator=(const LogoWindow&) = delete;

  void show();  // shows the window and draws the picture at once
  void hide();
  bool shown() const;
  bool colourKeyed() const { return shaped_; }
  void position(int* x, int* y) const;
  void size(int* width, int* height) const;
  bool bordered() const;
  bool alwaysOnTop() const;
  bool inTaskBar() const;

  // The message loop: calls `onTimer` every `periodMs` (a tick that is late
  // is not made up for) until it returns false, or until the window gets a
  // close request (also SIGINT or SIGTERM of the program, and an SDL_QUIT
  // event pushed from any thread). Between deadlines the thread sleeps until
  // the next deadline or an event, on every video driver.
  LoopEnd run(int periodMs, const std::function<bool()>& onTimer);

 private:
  LogoWindow() = default;
  void draw();
  // The X11 connection's descriptor, or -1; `otherWindowSystem` tells
  // whether events come from a window system whose connection is not known.
  int windowSystemConnection(bool* otherWindowSystem) const;

  ::SDL_Window* window_ = nullptr;
  ::SDL_Surface* picture_ = nullptr;
  bool shaped_ = false;
};

}  // namespace platform::window

#include "platform/window/LogoWindow.h"

#include <SDL.h>
#include <SDL_shape.h>

#include "platform/events/IdleWait.h"
#include "platform/sys/Clock.h"

// Last: with X11 it brings Xlib and its macros.
#include <SDL_syswm.h>

namespace platform::window {

std::unique_ptr<LogoWindow> LogoWindow::Create(const std::string& title, const RgbImage& picture, std::string* error) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3) {
    *error = "picture has no pixels or the wrong number of them";
    return nullptr;
  }
  // The picture is copied into the window's own pixels: no renderer, and so
  // no OpenGL, is needed for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<LogoWindow> window(new LogoWindow);
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()), picture.width,
                                                        picture.height, 24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (rgb != nullptr) {
    window->picture_ = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rgb);
  }
  if (window->picture_ == nullptr) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }

  SDL_Rect desktop{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &desktop);
  int x = desktop.x + (desktop.w - picture.width) / 2;
  int y = desktop.y + (desktop.h - picture.height) / 2;
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;

  window->window_ =
      SDL_CreateShapedWindow(title.c_str(), static_cast<unsigned>(x), static_cast<unsigned>(y),
                             static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), flags);
  if (window->window_ != nullptr) {
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeColorKey;
    mode.parameters.colorKey = SDL_Color{255, 255, 255, 255};
    window->shaped_ = SDL_SetWindowShape(window->window_, window->picture_, &mode) == 0;
    if (!window->shaped_) {
      SDL_DestroyWindow(window->window_);
      window->window_ = nullptr;
    }
  }
  if (window->window_ == nullptr) {
    window->window_ = SDL_CreateWindow(title.c_str(), x, y, picture.width, picture.height, flags);
  }
  if (window->window_ == nullptr) {
    *error = SDL_GetError();
    SDL_FreeSurface(window->picture_);
    window->picture_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowPosition(window->window_, x, y);
  return window;
}

LogoWindow::~LogoWindow() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (picture_ != nullptr) SDL_FreeSurface(picture_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void LogoWindow::show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  draw();
}

void LogoWindow::hide() { SDL_HideWindow(window_); }

bool LogoWindow::shown() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void LogoWindow::position(int* x, int* y) const { SDL_GetWindowPosition(window_, x, y); }

void LogoWindow::size(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }

bool LogoWindow::bordered() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) == 0; }

bool LogoWindow::alwaysOnTop() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_ALWAYS_ON_TOP) != 0; }

bool LogoWindow::inTaskBar() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SKIP_TASKBAR) == 0; }

void LogoWindow::draw() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;  // drawing failures leave the window as it is
  SDL_BlitSurface(picture_, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
}

namespace {

// Wakes the idle wait for the events that other threads push, and counts
// every event for the loop's look at what is still on its way to the queue.
struct OtherThreadsEventWatch {
  OtherThreadsEventWatch() {
    SDL_AddEventWatch(&OtherThreadsEventWatch::Seen, this);
    arriving.alreadyQueued(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
  }
  ~OtherThreadsEventWatch() { SDL_DelEventWatch(&OtherThreadsEventWatch::Seen, this); }
  OtherThreadsEventWatch(const OtherThreadsEventWatch&) = delete;
  OtherThreadsEventWatch& operator=(const OtherThreadsEventWatch&) = delete;

  static int Seen(void* self, SDL_Event* event) {
    auto* watch = static_cast<OtherThreadsEventWatch*>(self);
    if (event->type == SDL_POLLSENTINEL) return 0;  // SDL's marker of the end of a poll
    watch->arriving.announced();
    if (SDL_ThreadID() != watch->thread) WakeIdleWait();
    return 0;
  }

  SDL_threadID thread = SDL_ThreadID();
  ArrivingEvents arriving;
};

}  // namespace

int LogoWindow::windowSystemConnection(bool* otherWindowSystem) const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  *otherWindowSystem = false;
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE) return -1;  // offscreen, dummy: no events come
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  *otherWindowSystem = true;
  return -1;
}

LogoWindow::LoopEnd LogoWindow::run(int periodMs, const std::function<bool()>& onTimer) {
  CloseSignals closeSignals;
  OtherThreadsEventWatch watch;
  bool otherWindowSystem = false;
  const int connection = windowSystemConnection(&otherWindowSystem);

  auto handleEvents = [&] {
    if (closeSignals.take()) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
      watch.arriving.taken();
      if (event.type == SDL_QUIT) return false;
      if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && shown()) draw();
      }
    }
    return true;
  };
  // SDL's own event wait polls every millisecond on drivers that cannot
  // block (offscreen, dummy) and needs a shown window to block on the
  // others. The loop therefore sleeps on a wait of its own that the X11
  // connection, other threads' events and close signals end; only a window
  // system whose connection it cannot watch gets SDL's wait, while the window
  // is shown and its events matter.
  auto wait = [&](uint64_t ms) {
    if (connection < 0 && otherWindowSystem && shown()) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(ms < 1000000 ? ms : 1000000));
    } else {
      IdleWait(watch.arriving.sleepFor(ms, sys::MonotonicMilliseconds()), connection);
    }
  };
  const DeadlineLoopEnd end =
      RunDeadlineLoop(static_cast<uint64_t>(periodMs > 0 ? periodMs : 1), onTimer, handleEvents, wait);
  return end == DeadlineLoopEnd::TimerEnded ? LoopEnd::TimerEnded : LoopEnd::CloseRequested;
}

}  // namespace platform::window

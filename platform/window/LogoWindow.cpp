#include "platform/window/LogoWindow.h"

#include <SDL.h>
#include <SDL_shape.h>

namespace platform::window {

std::unique_ptr<LogoWindow> LogoWindow::Create(const std::string& title, const RgbImage& picture,
                                               std::string* error) {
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
                                                         picture.height, 24, picture.width * 3,
                                                         SDL_PIXELFORMAT_RGB24);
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

  window->window_ = SDL_CreateShapedWindow(title.c_str(), static_cast<unsigned>(x), static_cast<unsigned>(y),
                                           static_cast<unsigned>(picture.width),
                                           static_cast<unsigned>(picture.height), flags);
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

LogoWindow::LoopEnd LogoWindow::run(int periodMs, const std::function<bool()>& onTimer) {
  Uint64 period = periodMs > 0 ? static_cast<Uint64>(periodMs) : 1;
  Uint64 next = SDL_GetTicks64() + period;
  for (;;) {
    Uint64 now = SDL_GetTicks64();
    if (now >= next) {
      if (!onTimer()) return LoopEnd::TimerEnded;
      next += period;
      if (next <= now) next = now + period;
      continue;
    }
    SDL_Event event;
    Uint64 wait = next - now;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait < 1000000 ? wait : 1000000)) == 0) continue;
    if (event.type == SDL_QUIT) return LoopEnd::CloseRequested;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return LoopEnd::CloseRequested;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED && shown()) draw();
    }
  }
}

}  // namespace platform::window

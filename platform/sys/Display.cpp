#include "platform/sys/Display.h"

#include <SDL.h>

namespace platform::sys {

namespace {

DisplayMode FromSdl(const SDL_DisplayMode& Mode) {
  return DisplayMode{Mode.w, Mode.h, Mode.refresh_rate, static_cast<int>(SDL_BYTESPERPIXEL(Mode.format)) * 8};
}

// Runs Read with SDL's video started. The video subsystem counts its users,
// so an open window is left alone; when nothing else uses SDL, it is closed
// again with its connections (to the session bus, say).
template <typename F>
bool WithVideo(F Read) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool Ok = SDL_GetNumVideoDisplays() > 0 && Read();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  return Ok;
}

}  // namespace

bool ReadDesktopDisplayMode(DisplayMode& Mode) {
  Mode = DisplayMode{};
  return WithVideo([&] {
    SDL_DisplayMode Current{};
    if (SDL_GetDesktopDisplayMode(0, &Current) != 0) return false;
    Mode = FromSdl(Current);
    return true;
  });
}

bool ListFullscreenModes(std::vector<DisplayMode>& Modes) {
  Modes.clear();
  return WithVideo([&] {
    const int Count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < Count; ++i) {
      SDL_DisplayMode Mode{};
      if (SDL_GetDisplayMode(0, i, &Mode) == 0) Modes.push_back(FromSdl(Mode));
    }
    return !Modes.empty();
  });
}

}  // namespace platform::sys

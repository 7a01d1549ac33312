#include "platform/sys/Display.h"

#include <SDL.h>

namespace platform::sys {

bool ReadDesktopDisplayMode(DisplayMode& Mode) {
  Mode = DisplayMode{};
  // The video subsystem counts its users: this leaves an open window alone.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisplayMode Current{};
  const bool Ok = SDL_GetNumVideoDisplays() > 0 && SDL_GetDesktopDisplayMode(0, &Current) == 0;
  if (Ok) {
    Mode.Width = Current.w;
    Mode.Height = Current.h;
    Mode.RefreshRate = Current.refresh_rate;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // When nothing else uses SDL, let it close its connections (to the session
  // bus, say) as well.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  return Ok;
}

}  // namespace platform::sys

/*
 * Draws a surface's pixels into an SDL window. ShowInWindow fills the caller's slot once, and show
 * then clips both rectangles, gets a renderer and texture for the window, uploads the source
 * rectangle and presents one frame. The texture is as large as the whole surface, so one rectangle
 * serves both the upload and the draw.
 */
#include <SDL.h>

#include <algorithm>

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/Internal.h"
#include "platform/window/MainWindow.h"

namespace platform::ddraw {

Result Presenter::show(window::MainWindow& Window, const Surface& Source, Rect S, Rect Target) {
  const Uint32 Format = Source.Format.BitsPerPixel == 16   ? SDL_PIXELFORMAT_RGB565
                        : Source.Format.BitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888
                                                           : SDL_PIXELFORMAT_UNKNOWN;
  if (Format == SDL_PIXELFORMAT_UNKNOWN || Source.Pixels.empty()) return Result::Unsupported;
  if (!clipToMemory(Source, S, Target)) return Result::Ok;
  if (!ready(Window.sdlWindow(), Format, Source.Width, Source.Height)) return Result::Refused;

  const SDL_Rect From{S.Left, S.Top, S.width(), S.height()};
  const SDL_Rect To{Target.Left, Target.Top, Target.width(), Target.height()};
  // The upload starts at the rectangle's first pixel but steps by the surface's full pitch, which
  // skips the rest of each row and its padding.
  const uint8_t* First =
      Source.Pixels.data() + static_cast<ptrdiff_t>(S.Top) * Source.Pitch + S.Left * Source.Format.bytesPerPixel();
  if (SDL_UpdateTexture(Texture, &From, First, Source.Pitch) != 0) return Result::Refused;
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  // Whatever Target leaves uncovered comes out black instead of showing remains of an earlier
  // frame.
  SDL_RenderClear(Renderer);
  if (SDL_RenderCopy(Renderer, Texture, &From, &To) != 0) return Result::Refused;
  SDL_RenderPresent(Renderer);
  return Result::Ok;
}

bool Presenter::clipToMemory(const Surface& Source, Rect& S, Rect& Target) {
  const Rect Inside{std::max(S.Left, 0), std::max(S.Top, 0), std::min(S.Right, Source.Width),
                    std::min(S.Bottom, Source.Height)};
  if (Inside.Left >= Inside.Right || Inside.Top >= Inside.Bottom || Target.width() <= 0 || Target.height() <= 0)
    return false;
  // Inside lies within S and is not empty, so neither division is by zero. With S from 0 to 200 on
  // a surface 100 wide and a target from 0 to 400, Sx is 2 and the right edge becomes 400 - 100 *
  // 2 = 200.
  const double Sx = static_cast<double>(Target.width()) / S.width();
  const double Sy = static_cast<double>(Target.height()) / S.height();
  Target = Rect{Target.Left + static_cast<int>((Inside.Left - S.Left) * Sx),
                Target.Top + static_cast<int>((Inside.Top - S.Top) * Sy),
                Target.Right - static_cast<int>((S.Right - Inside.Right) * Sx),
                Target.Bottom - static_cast<int>((S.Bottom - Inside.Bottom) * Sy)};
  // This has to come last, because the target's edges are worked out from the uncut S.
  S = Inside;
  return Target.width() > 0 && Target.height() > 0;
}

bool Presenter::ready(SDL_Window* Window, uint32_t Format, int Width, int Height) {
  if (Window != For) {
    release();
    Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
    if (Renderer == nullptr) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    if (Renderer == nullptr) return false;
    // Set only once a renderer exists, so after a failure the next call tries again.
    For = Window;
  }
  if (Texture == nullptr || Format != TextureFormat || Width != TextureWidth || Height != TextureHeight) {
    if (Texture != nullptr) SDL_DestroyTexture(Texture);
    Texture = SDL_CreateTexture(Renderer, Format, SDL_TEXTUREACCESS_STREAMING, Width, Height);
    if (Texture == nullptr) return false;
    TextureFormat = Format;
    TextureWidth = Width;
    TextureHeight = Height;
  }
  return true;
}

void Presenter::release() {
  // The texture goes first, because destroying a renderer also frees the textures made with it.
  if (Texture != nullptr) SDL_DestroyTexture(Texture);
  if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
  Texture = nullptr;
  Renderer = nullptr;
  For = nullptr;
}

Rect ToClientArea(const window::MainWindow& Window, const Rect& OnScreen) {
  int X = 0;
  int Y = 0;
  Window.clientOrigin(&X, &Y);
  return Rect{OnScreen.Left - X, OnScreen.Top - Y, OnScreen.Right - X, OnScreen.Bottom - Y};
}

Rect WholeClientArea(const window::MainWindow& Window) {
  int Width = 0;
  int Height = 0;
  Window.clientSize(&Width, &Height);
  return Rect{0, 0, Width, Height};
}

Result ShowInWindow(std::unique_ptr<Presenter>& Slot, window::MainWindow& Window, const Surface& Pixels,
                    const Rect& SourceRect, const Rect& Target) {
  if (!Slot) Slot = std::make_unique<Presenter>();
  return Slot->show(Window, Pixels, SourceRect, Target);
}

}  // namespace platform::ddraw

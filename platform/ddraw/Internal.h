// What the parts of the stand-in share among themselves.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ddraw/DirectDraw.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::ddraw {

// Surfaces made before the current generation are lost.
uint64_t CurrentGeneration();

// Bytes of a row: the pixels, rounded up to a multiple of 8.
inline int RowPitch(int Width, const PixelFormat& Format) { return (Width * Format.bytesPerPixel() + 7) & ~7; }

// The memory that one device's surfaces take, counted against the budgets.
struct Surface::Pool {
  uint64_t Video = 0;
  uint64_t System = 0;
  // Where Bytes more can go: video memory while it fits (unless only system
  // memory is left), else system memory; nothing when neither has room.
  bool take(Memory Where, uint64_t Bytes, Placement& Out);
  void giveBack(Placement Where, uint64_t Bytes);
};

// Shows a surface's pixels in a window through an SDL renderer and a
// streaming texture, never SDL's window surface, because the OpenGL renderer
// later draws into the same window with a GL context of its own. It keeps
// the renderer and the texture between frames.
class Presenter {
 public:
  ~Presenter() { release(); }
  // SourceRect of Source at Target (client coordinates), then presents.
  Result show(window::MainWindow& Window, const Surface& Source, Rect SourceRect, Rect Target);

 private:
  // Cuts the source to the pixels the surface really has and the target by
  // the same share. False when nothing is left.
  static bool clipToMemory(const Surface& Source, Rect& S, Rect& Target);
  bool ready(SDL_Window* Window, uint32_t Format, int Width, int Height);
  void release();

  SDL_Window* For = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  uint32_t TextureFormat = 0;
  int TextureWidth = 0;
  int TextureHeight = 0;
};

// A rectangle on the screen in the client area of Window.
Rect ToClientArea(const window::MainWindow& Window, const Rect& OnScreen);
Rect WholeClientArea(const window::MainWindow& Window);

// Shows SourceRect of Pixels at Target (client coordinates) in Window through
// the presenter in Slot (made on first use).
Result ShowInWindow(std::unique_ptr<Presenter>& Slot, window::MainWindow& Window, const Surface& Pixels,
                    const Rect& SourceRect, const Rect& Target);

}  // namespace platform::ddraw

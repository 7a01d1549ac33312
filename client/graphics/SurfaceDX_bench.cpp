// The pixel copier through the render surface: filling the 600 x 500 screen,
// a map view's worth of keyed 32 x 32 sprite copies, and the whole frame
// presented in a real window (needs a display; Xvfb will do).
#include "graphics/SurfaceDX.h"

#include <benchmark/benchmark.h>

#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"

namespace {

constexpr TRGBColor KEY{255, 0, 255};

// Ok stays false when no window can be made, and the benchmarks then skip. Each benchmark builds
// its own Engine outside the timed loop, so the set-up is not measured.
struct Engine {
  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  CSurfaceDX Surface;
  bool Ok = false;
  Engine() {
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window) return;
    Window->show();
    Handle = Window.get();
    Settings.ConfineFramerate = 250;  // no limit: Present does not wait
    Surface.InitSurfaces();
    Surface.InitDevice(&Handle, WINDOWED_MODE, nullptr, false);
    std::vector<uint8_t> Sprite(32 * 32 * 3);
    for (int i = 0; i < 32 * 32; ++i) {
      // A border four pixels wide in the key colour: of the 1024 pixels 24 x 24 = 576 are copied
      // and 448 left out.
      const bool Ring = i % 32 < 4 || i % 32 >= 28 || i / 32 < 4 || i / 32 >= 28;
      Sprite[i * 3] = Ring ? 255 : 32;
      Sprite[i * 3 + 1] = Ring ? 0 : 160;
      Sprite[i * 3 + 2] = Ring ? 255 : 64;
    }
    Surface.WritePixels(SPRITE_SURFACE, TRect{0, 0, 32, 32}, Sprite.data(), false);
    Ok = true;
  }
  ~Engine() { Surface.ExitSurfaces(); }
  void Sprites() {
    // 15 x 11 sprites cover 480 x 352 pixels from (60, 30) to (540, 382), inside the screen, so no
    // copy is clipped.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 15; ++x)
        Surface.CopyTransparent(SCREEN_SURFACE, 60 + x * 32, 30 + y * 32, SPRITE_SURFACE, TRect{0, 0, 32, 32}, KEY);
  }
};

void BM_FillScreen(benchmark::State& State) {
  Engine E;
  if (!E.Ok) return State.SkipWithError("no display");
  for (auto _ : State) E.Surface.FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 64, 0, 255);
}
BENCHMARK(BM_FillScreen);

void BM_KeyedSpriteCopies(benchmark::State& State) {
  Engine E;
  if (!E.Ok) return State.SkipWithError("no display");
  for (auto _ : State) E.Sprites();
  // 15 x 11 = 165 copies in each round, which makes the reported rate one of single sprites.
  State.SetItemsProcessed(State.iterations() * 165);
}
BENCHMARK(BM_KeyedSpriteCopies);

void BM_PresentFrame(benchmark::State& State) {
  Engine E;
  if (!E.Ok) return State.SkipWithError("no display");
  for (auto _ : State) E.Surface.Present();
}
// Measured by the wall clock, as time spent waiting for the window system would not show up as CPU
// time.
BENCHMARK(BM_PresentFrame)->UseRealTime();

void BM_WholeFrame(benchmark::State& State) {
  Engine E;
  if (!E.Ok) return State.SkipWithError("no display");
  for (auto _ : State) {
    // Part of the timed loop because the engine is asked for its device at the start of each
    // frame.
    E.Surface.InitDevice(&E.Handle, WINDOWED_MODE, nullptr, false);
    E.Surface.FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 64, 0, 255);
    E.Sprites();
    E.Surface.Present();
  }
}
BENCHMARK(BM_WholeFrame)->UseRealTime();

}  // namespace

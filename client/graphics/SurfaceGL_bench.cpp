// A whole game-screen frame through the render surface, OpenGL and Direct3D
// 9 (both on Mesa's llvmpipe under Xvfb in CI) against the pixel copier in
// the same run: the
// map view's 15 x 11 fields of ground and two layers of keyed sprites on
// TEMP_SURFACE, its light, the view scaled onto the 800 x 600 screen, the
// side panel's frames and fills, the automap, 400 characters of text, and
// Present. Needs a display.
#include "graphics/SurfaceGL.h"

#include <benchmark/benchmark.h>

#include "graphics/SurfaceDX.h"
#include "graphics/surfaceDX9.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"

namespace {

constexpr TRGBColor KEY{255, 0, 255};

struct GameScreen {
  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  std::unique_ptr<CSurface> Surface;
  std::vector<TRect> LightRects;
  std::vector<TRGBColor> LightColors;

  explicit GameScreen(int Engine) {
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 800, 600, &Error);
    if (!Window || (Engine != ENGINE_DIRECTX5 && !Window->openGLSupport())) return;
    Window->show();
    Handle = Window.get();
    SetDefaultSettings();
    Settings.ConfineFramerate = 250;  // no limit: Present does not wait
    // Mesa's software rasteriser serves as Direct3D 9's hardware device.
    setenv("ORVEK_SOFTWARE_GL", "1", 1);
    if (Engine == ENGINE_OPENGL)
      Surface = std::make_unique<CSurfaceGL>();
    else if (Engine == ENGINE_DIRECTX9)
      Surface = std::make_unique<CSurfaceDX9>();
    else
      Surface = std::make_unique<CSurfaceDX>();
    Surface->InitSurfaces();
    if (!Surface->InitDevice(&Handle, WINDOWED_MODE, nullptr, false)) {
      Surface.reset();
      return;
    }
    // Page 0: a ground tile, two keyed sprites and a row of 8 x 10 glyphs.
    std::vector<uint8_t> Pixels(32 * 32 * 3);
    for (int Kind = 0; Kind < 3; ++Kind) {
      for (int i = 0; i < 32 * 32; ++i) {
        const int x = i % 32, y = i / 32;
        const bool Keyed = Kind > 0 && (std::abs(x - 16) + std::abs(y - 16) > 10 + 3 * Kind);
        Pixels[i * 3] = Keyed ? 255 : static_cast<uint8_t>(40 * Kind + x);
        Pixels[i * 3 + 1] = Keyed ? 0 : static_cast<uint8_t>(100 + y);
        Pixels[i * 3 + 2] = Keyed ? 255 : 60;
      }
      Surface->SetColorKey(SPRITE_SURFACE, KEY.Red, KEY.Green, KEY.Blue);
      Surface->WritePixels(SPRITE_SURFACE, TRect{32 * Kind, 0, 32, 32}, Pixels.data(), false);
    }
    std::vector<uint8_t> Glyphs(256 * 10 * 3);
    for (int i = 0; i < 256 * 10; ++i) {
      // White ink on the key colour.
      const bool Ink = (i % 8) == (i / 256) % 8 || (i % 8) == 3;
      Glyphs[i * 3] = 255;
      Glyphs[i * 3 + 1] = Ink ? 255 : 0;
      Glyphs[i * 3 + 2] = 255;
    }
    Surface->WritePixels(SPRITE_SURFACE, TRect{0, 32, 256, 10}, Glyphs.data(), false);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 15; ++x) {
        LightRects.push_back(TRect{32 * x, 32 * y, 32, 32});
        for (int Corner = 0; Corner < 4; ++Corner) {
          const int v = 120 + 8 * ((x + y + Corner) % 16);
          LightColors.push_back(TRGBColor{v, v, v - 20});
        }
      }
  }
  ~GameScreen() {
    if (Surface) Surface->ExitSurfaces();
  }

  void Frame() {
    Surface->InitDevice(&Handle, WINDOWED_MODE, nullptr, false);
    MapView();
    Screen();
    Surface->Present();
  }

  // The map view: ground, sprites and light on TEMP_SURFACE.
  void MapView() {
    CSurface& S = *Surface;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 15; ++x) {
        S.Copy(TEMP_SURFACE, 32 * x, 32 * y, SPRITE_SURFACE, TRect{0, 0, 32, 32});
        S.CopyTransparent(TEMP_SURFACE, 32 * x, 32 * y, SPRITE_SURFACE, TRect{32 + 32 * ((x + y) % 2), 0, 32, 32}, KEY);
        if ((x * y) % 3 == 0)
          S.CopyTransparent(TEMP_SURFACE, 32 * x - 8, 32 * y - 8, SPRITE_SURFACE, TRect{64, 0, 32, 32}, KEY);
      }
    S.ModulateRectangles(TEMP_SURFACE, static_cast<int>(LightRects.size()), LightRects.data(), LightColors.data());
  }

  // The screen: background, the scaled view, the side panel, the automap
  // and the console.
  void Screen() {
    CSurface& S = *Surface;
    S.FillRectangle(SCREEN_SURFACE, TRect{0, 0, 800, 600}, 30, 30, 30, 255);
    S.StretchCopy(SCREEN_SURFACE, TRect{8, 8, 600, 440}, TEMP_SURFACE, TRect{0, 0, 480, 352});
    S.FillRectangle(SCREEN_SURFACE, TRect{616, 0, 184, 600}, 60, 50, 40, 255);
    for (int i = 0; i < 12; ++i) {
      S.DrawFrame(SCREEN_SURFACE, TRect{620, 120 + 38 * i, 176, 34}, 1, 140, 120, 90);
      S.FillRectangle(SCREEN_SURFACE, TRect{622, 122 + 38 * i, 172 * (i + 1) / 12, 6}, 200, 40, 40, 255);
    }
    S.FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 106, 106}, 10, 80, 10, 255);
    S.Copy(SCREEN_SURFACE, 650, 8, AUTOMAP_SURFACE, TRect{0, 0, 106, 106});
    // The console: 400 characters.
    for (int i = 0; i < 400; ++i)
      S.CopyTransparent(SCREEN_SURFACE, 8 + 8 * (i % 70), 460 + 12 * (i / 70), SPRITE_SURFACE,
                        TRect{8 * (i % 32), 32, 8, 10}, KEY);
  }
};

const char* EngineLabel(int64_t Engine) {
  return Engine == ENGINE_OPENGL ? "OpenGL" : Engine == ENGINE_DIRECTX9 ? "Direct3D 9" : "pixel copier";
}

void BM_GameScreenFrame(benchmark::State& State) {
  GameScreen Screen(static_cast<int>(State.range(0)));
  if (!Screen.Surface) return State.SkipWithError("no display or no OpenGL");
  Screen.Frame();
  for (auto _ : State) Screen.Frame();
  State.SetLabel(EngineLabel(State.range(0)));
}
// CPU time counts every thread of the process (llvmpipe draws on several).
BENCHMARK(BM_GameScreenFrame)
    ->Arg(ENGINE_DIRECTX5)
    ->Arg(ENGINE_OPENGL)
    ->Arg(ENGINE_DIRECTX9)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The parts of the frame. OpenGL (under engines 1 and 2) draws
// asynchronously, so a part is timed up to a read of one pixel, which waits
// for the drawing.
void BM_GameScreenPart(benchmark::State& State) {
  GameScreen Screen(static_cast<int>(State.range(0)));
  if (!Screen.Surface) return State.SkipWithError("no display or no OpenGL");
  const bool Map = State.range(1) == 0;
  Screen.Frame();
  auto* GL = dynamic_cast<CSurfaceGL*>(Screen.Surface.get());
  auto* DX9 = dynamic_cast<CSurfaceDX9*>(Screen.Surface.get());
  std::vector<uint8_t> Pixel;
  for (auto _ : State) {
    if (Map)
      Screen.MapView();
    else
      Screen.Screen();
    const int Read = Map ? TEMP_SURFACE : SCREEN_SURFACE;
    if (GL != nullptr) GL->ReadPixels(Read, TRect{0, 0, 1, 1}, Pixel);
    if (DX9 != nullptr) DX9->ReadPixels(Read, TRect{0, 0, 1, 1}, Pixel);
  }
  State.SetLabel(std::string(EngineLabel(State.range(0))) + (Map ? ", map view and light" : ", screen"));
}
BENCHMARK(BM_GameScreenPart)
    ->Args({ENGINE_DIRECTX5, 0})
    ->Args({ENGINE_OPENGL, 0})
    ->Args({ENGINE_DIRECTX9, 0})
    ->Args({ENGINE_DIRECTX5, 1})
    ->Args({ENGINE_OPENGL, 1})
    ->Args({ENGINE_DIRECTX9, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

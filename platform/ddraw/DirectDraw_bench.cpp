// The stand-in's fills and keyed blits on a 600 x 500 frame of 32-bit
// pixels, beside SDL's own software fill and colour-keyed blit of the same
// work.
#include "platform/ddraw/DirectDraw.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

namespace {

using namespace platform::ddraw;

constexpr int WIDTH = 600, HEIGHT = 500;
constexpr uint32_t KEY = 0xFF00FF;

// 15 x 11 sprites of 32 x 32, as a map view draws one layer of fields.
constexpr int SPRITES_X = 15, SPRITES_Y = 11;

struct Frame {
  std::unique_ptr<Device> Driver;
  std::shared_ptr<Surface> Screen, Page;
  bool Ok = false;
  Frame() {
    ResetFaults();
    // The depth is set after the reset and before Create, since the device takes its display
    // format from these shared settings.
    GetFaults().DisplayBitsPerPixel = 32;
    if (Device::Create(Driver) != Result::Ok) return;
    Driver->createSurface(WIDTH, HEIGHT, Memory::Anywhere, false, Screen);
    Driver->createSurface(320, 320, Memory::Anywhere, false, Page);
    // A sprite whose outer ring is the key colour.
    Page->colorFill(nullptr, KEY);
    // Rect holds edges, with right and bottom exclusive: 4 to 28 is 24 pixels, which leaves a ring
    // 4 wide, or 1024 - 576 = 448 key pixels in the 32 x 32 sprite.
    Rect Inner{4, 4, 28, 28};
    Page->colorFill(&Inner, 0x20A040);
    Page->setSourceColorKey(KEY, KEY);
    Ok = Screen && Page;
  }
};

void BM_StandInFill(benchmark::State& State) {
  Frame F;
  if (!F.Ok) return State.SkipWithError("no display");
  for (auto _ : State) F.Screen->colorFill(nullptr, 0x004000);
  State.SetBytesProcessed(State.iterations() * WIDTH * HEIGHT * 4);
}
BENCHMARK(BM_StandInFill);

void BM_StandInKeyedBlits(benchmark::State& State) {
  Frame F;
  if (!F.Ok) return State.SkipWithError("no display");
  const Rect From{0, 0, 32, 32};
  for (auto _ : State) {
    for (int y = 0; y < SPRITES_Y; ++y)
      for (int x = 0; x < SPRITES_X; ++x) {
        // The last sprite ends at 480 x 352, inside the 600 x 500 screen, so clipping never
        // shortens a copy.
        const Rect To{x * 32, y * 32, x * 32 + 32, y * 32 + 32};
        F.Screen->blit(&To, *F.Page, &From, true);
      }
  }
  State.SetItemsProcessed(State.iterations() * SPRITES_X * SPRITES_Y);
}
BENCHMARK(BM_StandInKeyedBlits);

void BM_StandInScaledKeyedBlit(benchmark::State& State) {
  Frame F;
  if (!F.Ok) return State.SkipWithError("no display");
  const Rect From{0, 0, 32, 32};
  const Rect To{0, 0, 64, 64};
  for (auto _ : State) F.Screen->blit(&To, *F.Page, &From, true);
}
BENCHMARK(BM_StandInScaledKeyedBlit);

// The map view's light: 19 x 15 quads of 32 x 32 with shaded corners
// multiplied onto a 480 x 352 light target.
void BM_StandInLight(benchmark::State& State) {
  ResetFaults();
  GetFaults().DisplayBitsPerPixel = 32;
  std::unique_ptr<Device> Driver;
  if (Device::Create(Driver) != Result::Ok) return State.SkipWithError("no display");
  std::shared_ptr<Surface> Target;
  std::unique_ptr<LightSystem> System;
  std::unique_ptr<LightDevice> Light;
  Driver->createSurface(480, 352, Memory::Anywhere, true, Target);
  if (!Target || Driver->openLight(System) != Result::Ok || System->createDevice(Target, Light) != Result::Ok)
    return State.SkipWithError("no light");
  Light->setMultiplyBlend(true);
  const auto Corner = [](int X, int Y) {
    // X * 7 + Y * 13 can be negative, and % keeps the sign: corner (16, -16) gives -96, so C is
    // 32. On this grid the sum is a multiple of 32, so C stays within 32 to 224 and C - 20 does
    // not wrap.
    const auto C = static_cast<uint8_t>(128 + (X * 7 + Y * 13) % 128);
    return LightVertex{static_cast<float>(X), static_cast<float>(Y), C, C, static_cast<uint8_t>(C - 20), 0};
  };
  for (auto _ : State) {
    // Multiplying darkens what is already there, so each pass starts from white again.
    Target->colorFill(nullptr, 0xFFFFFF);
    // drawStrip is refused outside a scene.
    Light->beginScene();
    for (int i = 0; i < 15; ++i)
      for (int j = 0; j < 19; ++j) {
        // The grid runs from -48 to 560 across and to 432 down, past every side of the target, so
        // clipping is part of the measured work.
        const int X = 32 * j - 48, Y = 32 * i - 48;
        // Corners go top left, top right, bottom left, bottom right, so the strip's two triangles
        // share the diagonal.
        const LightVertex Strip[4] = {Corner(X, Y), Corner(X + 32, Y), Corner(X, Y + 32), Corner(X + 32, Y + 32)};
        Light->drawStrip(Strip);
      }
    Light->endScene();
  }
  // An item here is a target pixel, not a quad.
  State.SetItemsProcessed(State.iterations() * 480 * 352);
}
BENCHMARK(BM_StandInLight)->Unit(benchmark::kMicrosecond);

struct SdlFrame {
  SDL_Surface* Screen = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* Page = SDL_CreateRGBSurfaceWithFormat(0, 320, 320, 32, SDL_PIXELFORMAT_RGB888);
  SdlFrame() {
    SDL_FillRect(Page, nullptr, KEY);
    // SDL_Rect takes width and height, so this is the same 4 to 28 square as in Frame.
    SDL_Rect Inner{4, 4, 24, 24};
    SDL_FillRect(Page, &Inner, 0x20A040);
    // The key belongs to the surface, so later blits from Page need no flag.
    SDL_SetColorKey(Page, SDL_TRUE, KEY);
  }
  ~SdlFrame() {
    SDL_FreeSurface(Screen);
    SDL_FreeSurface(Page);
  }
};

void BM_SdlFill(benchmark::State& State) {
  SdlFrame F;
  for (auto _ : State) SDL_FillRect(F.Screen, nullptr, 0x004000);
  State.SetBytesProcessed(State.iterations() * WIDTH * HEIGHT * 4);
}
BENCHMARK(BM_SdlFill);

void BM_SdlKeyedBlits(benchmark::State& State) {
  SdlFrame F;
  SDL_Rect From{0, 0, 32, 32};
  for (auto _ : State) {
    for (int y = 0; y < SPRITES_Y; ++y)
      for (int x = 0; x < SPRITES_X; ++x) {
        // SDL writes the clipped rectangle back into To, so it is built anew for each blit.
        SDL_Rect To{x * 32, y * 32, 32, 32};
        SDL_BlitSurface(F.Page, &From, F.Screen, &To);
      }
  }
  State.SetItemsProcessed(State.iterations() * SPRITES_X * SPRITES_Y);
}
BENCHMARK(BM_SdlKeyedBlits);

void BM_SdlScaledKeyedBlit(benchmark::State& State) {
  SdlFrame F;
  SDL_Rect From{0, 0, 32, 32};
  for (auto _ : State) {
    SDL_Rect To{0, 0, 64, 64};
    SDL_BlitScaled(F.Page, &From, F.Screen, &To);
  }
}
BENCHMARK(BM_SdlScaledKeyedBlit);

}  // namespace

// The stand-in's fills and keyed blits on a 600 x 500 frame of 32-bit
// pixels, beside SDL's own software fill and colour-keyed blit of the same
// work.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/ddraw/DirectDraw.h"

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
    GetFaults().DisplayBitsPerPixel = 32;
    if (Device::Create(Driver) != Result::Ok) return;
    Driver->createSurface(WIDTH, HEIGHT, Memory::Anywhere, false, Screen);
    Driver->createSurface(320, 320, Memory::Anywhere, false, Page);
    // A sprite whose outer ring is the key colour.
    Page->colorFill(nullptr, KEY);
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

struct SdlFrame {
  SDL_Surface* Screen = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* Page = SDL_CreateRGBSurfaceWithFormat(0, 320, 320, 32, SDL_PIXELFORMAT_RGB888);
  SdlFrame() {
    SDL_FillRect(Page, nullptr, KEY);
    SDL_Rect Inner{4, 4, 24, 24};
    SDL_FillRect(Page, &Inner, 0x20A040);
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

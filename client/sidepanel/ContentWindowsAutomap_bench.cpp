// An automap rebuild at each zoom with its four blocks read from disk (the
// block cache emptied before every rebuild), against a frame of 16.7 ms; the
// same from the cache; the look for the mark under the pointer with every
// block full of marks.
#include "sidepanel/ContentWindowsAutomap.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "graphics/RecordingSurface.h"
#include "graphics/Surface.h"
#include "gui/GUI.h"
#include "support/Paths.h"
#include "support/StaticObjects.h"
#include "world/Automap.h"
#include "world/Map.h"
#include "world/Markers.h"

namespace {

// The player at (1000, 1000, 7): the picture covers blocks 3 and 4 in x and
// y, each coloured and saved in the user folder.
void Prepare() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  ConstructStaticObjects();
  const auto Folder =
      std::filesystem::temp_directory_path() / ("orvek-automap-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(Folder);
  InitPaths(Folder.c_str());
  ResetAutomapCache();
  InitGuiImageRects();
  InitGUILook();
  SetSurfaceMaker([](int) { return new CRecordingSurface; });
  PlayerPositionX = PlayerPositionY = 1000;
  PlayerPositionZ = 7;
  for (int bx = 3; bx <= 4; ++bx) {
    for (int by = 3; by <= 4; ++by) {
      TAutomapBlock& Block = GetAutomapBlock(bx, by, 7);
      for (int i = 0; i < AUTOMAP_LAYER_SIZE; ++i) Block.Colors[i] = uint8_t(1 + (i * 7 + bx + by) % 200);
      Block.Dirty = true;
    }
  }
  SaveAutomapCache();
}

void BM_AutomapRebuildFromDisk(benchmark::State& State) {
  Prepare();
  auto Window = std::make_unique<CAutomapWindow>();
  Window->Zoom = static_cast<int>(State.range(0));
  for (auto _ : State) {
    ResetAutomapCache();
    Window->Dirty = true;
    Window->Display->draw(SCREEN_SURFACE, 9, 5);
  }
  State.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AutomapRebuildFromDisk)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The same rebuild with the blocks in the cache.
void BM_AutomapRebuildCached(benchmark::State& State) {
  Prepare();
  auto Window = std::make_unique<CAutomapWindow>();
  Window->Zoom = static_cast<int>(State.range(0));
  for (auto _ : State) {
    Window->Dirty = true;
    Window->Display->draw(SCREEN_SURFACE, 9, 5);
  }
}
BENCHMARK(BM_AutomapRebuildCached)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// Finding the mark under the pointer (the automap's tooltip and menu) with
// each of the four blocks holding as many marks as a block may, which a
// server's marks can make of them; the marks go with the cache afterwards,
// never saved.
void BM_AutomapMarkUnderPointerFullBlocks(benchmark::State& State) {
  Prepare();
  for (int bx = 3; bx <= 4; ++bx)
    for (int by = 3; by <= 4; ++by)
      for (int i = 0; uint32_t(i) < AUTOMAP_MARKERS_LIMIT; ++i)
        AddAutomapFlag(
            {bx * AUTOMAP_BLOCK_SIZE + i / AUTOMAP_BLOCK_SIZE, by * AUTOMAP_BLOCK_SIZE + i % AUTOMAP_BLOCK_SIZE, 7},
            "mark", i % AUTOMAP_MARKER_TYPES);
  auto Window = std::make_unique<CAutomapWindow>();
  for (auto _ : State) benchmark::DoNotOptimize(Window->Display->getMarkerAt(1, 1));
  ResetAutomapCache();
}
BENCHMARK(BM_AutomapMarkUnderPointerFullBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

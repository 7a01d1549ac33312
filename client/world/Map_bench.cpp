// Benchmarks of the map module: the field iteration and queries of one drawn
// frame over a full window, and the path finder's worst case.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/Compiler.h"
#include "world/Creatures.h"
#include "world/Effects.h"
#include "world/FieldQueries.h"
#include "world/Light.h"
#include "world/MapTestWorld.h"
#include "world/PathFinder.h"
#include "world/PathFinderReference.h"

// Every allocation of the program is counted (the benchmarks run on one
// thread), so that a benchmark can report its allocations per iteration.
namespace {
long long Allocations = 0;
}

void* operator new(std::size_t Size) {
  ++Allocations;
  if (void* Memory = std::malloc(Size != 0 ? Size : 1)) return Memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return operator new(Size); }
// Once this is inlined, GCC takes the memory for operator new's, which free
// must not release, and reports it (a false -Wmismatched-new-delete): this
// operator new takes it from malloc.
ORVEK_GCC_IGNORE("-Wmismatched-new-delete")
void operator delete(void* Memory) noexcept { std::free(Memory); }
ORVEK_GCC_RESTORE
void operator delete[](void* Memory) noexcept { operator delete(Memory); }
void operator delete(void* Memory, std::size_t) noexcept { operator delete(Memory); }
void operator delete[](void* Memory, std::size_t) noexcept { operator delete(Memory); }

namespace {

using namespace maptest;

// Ten objects on every field of the window, 50 creatures among them, and a
// few effects and missiles on the player's floor.
void FillWindow() {
  PlayerPositionX = 32000;
  PlayerPositionY = 32000;
  PlayerPositionZ = 7;
  ClearMap();
  int Creatures = 0;
  for (int rz = 0; rz < MAPSIZE_Z; ++rz)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry)
      for (int rx = 0; rx < MAPSIZE_X; ++rx) {
        AppendFieldObject(rx, ry, rz, TObjectInstance(GROUND, 0));
        AppendFieldObject(rx, ry, rz, TObjectInstance(BORDER, 0));
        AppendFieldObject(rx, ry, rz, TObjectInstance(CARPET, 0));
        const bool WithCreature = rz == 0 && (rx + 3 * ry) % 5 == 0 && Creatures < 50;
        if (WithCreature) {
          const uint32_t ID = 0x40000000u + uint32_t(++Creatures);
          AssignCreatureSlot(0, ID);
          AppendFieldObject(rx, ry, rz, TObjectInstance(CREATURE, int(ID)));
        }
        while (GetMapPoint(rx, ry, rz).getObjectCount() < OBJECTS_PER_POINT)
          AppendFieldObject(rx, ry, rz, TObjectInstance((rx + ry) % 2 ? PLAIN : PARCEL, 0));
      }
  for (int i = 0; i < 20; ++i) AddGraphicalEffect(i % 18, i % 14, 0, EFFECT_SPARKLE);
  for (int i = 0; i < 10; ++i) AddMissile(8, 6, 0, i % 18, (i * 3) % 14, 0, 1);
}

// What drawing one frame asks of the map: effects and missiles advanced to
// the frame's clock, the floors to draw from the player's field and its four
// neighbours, then every field's objects in display order (with the flags the
// drawing tests and the creature records), its effect chain and its light
// flag, and the ambient brightness.
int64_t DrawFrame() {
  int64_t Work = 0;
  ProcessEffects(true, false);
  MoveMissiles();
  const int PlayerZ = GetPlayerWindowZ();
  static const int Around[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& Offset : Around)
    Work += IsFieldFreeOfFlag14(PLAYER_WINDOW_X + Offset[0], PLAYER_WINDOW_Y + Offset[1], PlayerZ);
  for (int rz = MAPSIZE_Z - 1; rz >= 0; --rz)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry)
      for (int rx = 0; rx < MAPSIZE_X; ++rx) {
        for (TObjectInstance Object = GetFirstFieldObject(rx, ry, rz); Object.Type != 0;
             Object = GetNextFieldObject()) {
          if (Object.Type == CREATURE) {
            const TCreature* Creature = GetCreature(uint32_t(Object.Data));
            Work += Creature != nullptr;
          } else {
            Work += GetObjectFlag(Object, HEIGHT) + GetObjectFlag(Object, LIGHT);
          }
        }
        for (int Effect = GetFirstFieldEffect(rx, ry, rz); Effect != -1; Effect = GetNextFieldEffect())
          Work += GetEffectStatus(Effect);
        Work += FieldHasFlag24Object(rx, ry, rz);
      }
  Work += GetAmbientBrightness();
  return Work;
}

void BM_DrawFrameQueries(benchmark::State& State) {
  TTempWorld World;
  FillWindow();
  for (auto _ : State) benchmark::DoNotOptimize(DrawFrame());
  State.SetItemsProcessed(State.iterations() * MAP_POINTS * OBJECTS_PER_POINT);
  State.counters["fields"] = MAP_POINTS;
}
BENCHMARK(BM_DrawFrameQueries)->Unit(benchmark::kMicrosecond);

constexpr int SX = 1000, SY = 1000, SZ = 7;

// An open area of 221 x 221 fields of one cost and the farthest destination.
void SetUpOpenArea() {
  for (int x = SX - 110; x <= SX + 110; ++x)
    for (int y = SY - 110; y <= SY + 110; ++y)
      GetAutomapBlock(x / 256, y / 256, SZ).Waypoints[GetAutomapLayerIndex(x, y)] = 100;
  DestX = SX + 110;
  DestY = SY - 110;
  DestZ = SZ;
  MustReach = true;
  ForceDiagonal = false;
}

void BM_FindPathOpenArea(benchmark::State& State) {
  TTempWorld World;
  SetUpOpenArea();
  // The first search of the program allocates the node matrix and the heap;
  // the benchmark may run this function more than once.
  static long long FirstSearchAllocations = -1;
  long long Before = Allocations;
  FindPath(SX, SY, SZ);
  if (FirstSearchAllocations < 0) FirstSearchAllocations = Allocations - Before;
  State.counters["first_search_allocs"] = double(FirstSearchAllocations);
  Before = Allocations;
  int Result = 0;
  for (auto _ : State) {
    Result = FindPath(SX, SY, SZ);
    benchmark::DoNotOptimize(Result);
  }
  State.counters["allocs_per_search"] = double(Allocations - Before) / double(State.iterations());
  State.counters["result"] = Result;
  State.counters["steps"] = WalkStepCount;
}
BENCHMARK(BM_FindPathOpenArea)->Unit(benchmark::kMillisecond);

// The same search in the path finder's former form, kept as the reference.
void BM_FindPathOpenAreaFormer(benchmark::State& State) {
  TTempWorld World;
  SetUpOpenArea();
  std::vector<int> Steps;
  int Result = 0;
  for (auto _ : State) {
    Result = pathreference::FindPath(SX, SY, SZ, Steps);
    benchmark::DoNotOptimize(Result);
  }
  State.counters["result"] = Result;
  State.counters["steps"] = double(Steps.size());
}
BENCHMARK(BM_FindPathOpenAreaFormer)->Unit(benchmark::kMillisecond);

}  // namespace

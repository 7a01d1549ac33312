// Benchmarks of the per-pass creature work: the step pass over the whole
// creature table and the battle-list update.
#include "world/Walking.h"

#include <benchmark/benchmark.h>

#include "support/StaticObjects.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Player.h"

namespace {

// A full table of 1300 creatures around the player at (1000, 1000, 7): 50
// in view on the player's floor, walking steps that last far longer than the
// benchmark, the rest elsewhere and standing.
void FillTable() {
  ConstructStaticObjects();
  ClearCreatureTable();
  SetWalkTiming(50, 0.0, 0.0, 219.6);
  PlayerPositionX = 1000;
  PlayerPositionY = 1000;
  PlayerPositionZ = 7;
  SetPlayerID(1);
  for (int i = 0; i < CREATURES; ++i) {
    TCreature* Creature = AssignCreatureSlot(0, 0x40000000u + static_cast<uint32_t>(i));
    const bool InView = i % 26 == 0;
    Creature->SetPosition(1000 + (InView ? i % 15 - 7 : 500), 1000 + (InView ? i % 11 - 5 : 0), 7);
    Creature->OnMap = true;
    Creature->Health = 100;
    Creature->OutfitType = 1;
    Creature->Speed = 220;
    if (InView) Creature->StartCreatureStep(1, 0, 60000);
  }
}

void BM_AnimateCreatureSteps(benchmark::State& State) {
  FillTable();
  for (auto _ : State) benchmark::DoNotOptimize(AnimateCreatureSteps());
  ClearCreatureTable();
}
BENCHMARK(BM_AnimateCreatureSteps);

void BM_UpdateBattleList(benchmark::State& State) {
  FillTable();
  for (auto _ : State) benchmark::DoNotOptimize(UpdateBattleList());
  ClearCreatureTable();
}
BENCHMARK(BM_UpdateBattleList);

}  // namespace

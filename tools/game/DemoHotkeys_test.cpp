// The demo world's answer to an object used on a creature.
#include "tools/game/DemoHotkeys.h"

#include <gtest/gtest.h>

#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoWorld.h"

namespace {

using namespace tools::game;
namespace w = tools::dat::world;

TBytes UseOn(uint32_t Creature) {
  return {CMD_USE_ON_CREATURE,
          0xFF,
          0xFF,
          0,
          0,
          0,
          uint8_t(w::Rope),
          0,
          0,
          uint8_t(Creature),
          uint8_t(Creature >> 8),
          uint8_t(Creature >> 16),
          uint8_t(Creature >> 24)};
}

TEST(DemoHotkeys, AnObjectUsedOnACreatureInViewSparklesOnItsField) {
  TDemoWorld World("Ann");
  const TPosition Player = World.Player();
  EXPECT_EQ(World.Answer({CMD_USE_ON_CREATURE, UseOn(TDemoWorld::PLAYER_ID)}),
            std::vector<TBytes>{GraphicalEffect(Player, uint8_t(w::Sparkle))});
  // The first rat, three fields east and two north.
  const TPosition Rat{uint16_t(Player.X + 3), uint16_t(Player.Y - 2), Player.Z};
  EXPECT_EQ(World.Answer({CMD_USE_ON_CREATURE, UseOn(TDemoWorld::RAT_ID)}),
            std::vector<TBytes>{GraphicalEffect(Rat, uint8_t(w::Sparkle))});
  // A creature nobody sees, and a cut command, get no answer.
  EXPECT_TRUE(World.Answer({CMD_USE_ON_CREATURE, UseOn(0x4000FFFF)}).empty());
  TBytes Cut = UseOn(TDemoWorld::PLAYER_ID);
  Cut.pop_back();
  EXPECT_TRUE(World.Answer({CMD_USE_ON_CREATURE, Cut}).empty());
}

}  // namespace

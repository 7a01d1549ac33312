// The client's map window against a loopback server's world: for tests that
// let a server move the player and must find what the server holds on every
// field of the client's window.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <variant>
#include <vector>

#include "tools/game/GameWire.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

// The number of window fields whose objects and creatures differ from the
// server's world at the player position World holds (each one a test
// failure); the object types are the test world's.
inline int CompareWindowWithWorld(const tools::game::TWorldMap& World, tools::game::TPosition Player) {
  namespace game = tools::game;
  EXPECT_EQ(PlayerPositionX, Player.X);
  EXPECT_EQ(PlayerPositionY, Player.Y);
  EXPECT_EQ(PlayerPositionZ, Player.Z);
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  int Mismatches = 0;
  for (int rz = 0; rz < MAPSIZE_Z; ++rz)
    for (int rx = 0; rx < MAPSIZE_X; ++rx)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry) {
        std::vector<std::pair<int, int>> Want, Have;
        if (const game::TField* F = World.Find(game::WindowToWorld(Player, rx, ry, rz))) {
          for (const game::TThing& T : F->Things) {
            if (const auto* O = std::get_if<game::TObjectThing>(&T))
              Want.emplace_back(O->Type, Types.HasData(O->Type) ? O->Data : 0);
            else
              Want.emplace_back(CREATURE, int(std::get<game::TCreatureThing>(T).Id));
          }
        }
        for (int i = 0; i < GetMapPoint(rx, ry, rz).getObjectCount(); ++i) {
          const TObjectInstance O = GetFieldObject(rx, ry, rz, i);
          Have.emplace_back(O.Type, O.Data);
        }
        if (Want != Have) {
          ++Mismatches;
          ADD_FAILURE() << "field (" << rx << "," << ry << "," << rz << ")";
        }
      }
  return Mismatches;
}

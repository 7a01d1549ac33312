/*
 * Lays small stacks of objects on a window field and compares what each query answers with a table
 * of expected values. Lay fixes the stack order, because the picks and the walk state depend on
 * which object comes first. The tables cover picks, walk states and automap data; elevation and
 * the drawing flags are checked step by step, since there the fields change between questions.
 */
#include "world/FieldQueries.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/Creatures.h"
#include "world/MapTestWorld.h"

using namespace maptest;

namespace {

// Holds the helpers that build fields. GoogleTest makes a new fixture object for each test, so
// World is set up afresh each time.
class FieldQueriesTest : public ::testing::Test {
 protected:
  static TObjectInstance Object(int Type) { return TObjectInstance(Type, 0); }
  // A creature on a field is an object of type CREATURE whose data value carries the creature's
  // ID.
  static TObjectInstance Creature(uint32_t ID) { return TObjectInstance(CREATURE, static_cast<int>(ID)); }
  // Puts the objects on the field in exactly this stack order.
  static void Lay(int rx, int ry, int rz, const std::vector<TObjectInstance>& Objects) {
    ClearField(rx, ry, rz, true);
    // Appending keeps the order of the list, so index i in Objects is stack position i, the number
    // the pick table expects.
    for (const TObjectInstance& O : Objects) AppendFieldObject(rx, ry, rz, O);
  }

  TTempWorld World;
};

// Runs the four picks over the same stacks, to show where they part. With ground, creature, plain,
// the drag and the use pass over the creature to position 2, while the look and the use-with stop
// at it, position 1. With ground, glass it is the look that passes over the glass and falls back
// to the ground at 0.
TEST_F(FieldQueriesTest, Picks) {
  struct Case {
    const char* Name;
    std::vector<TObjectInstance> Field;
    int Drag, Look, Use, UseTarget;  // stack positions
  } Cases[] = {
      {"ground, class 3, plain", {Object(GROUND), Object(CARPET), Object(PLAIN)}, 2, 2, 2, 2},
      {"ground, creature, plain", {Object(GROUND), Creature(7), Object(PLAIN)}, 2, 1, 2, 1},
      {"ground, creature", {Object(GROUND), Creature(7)}, 1, 1, 0, 1},
      {"ground, unmovable wall", {Object(GROUND), Object(WALL)}, 0, 1, 1, 1},
      {"ground, use priority, plain", {Object(GROUND), Object(LEVER), Object(PLAIN)}, 1, 1, 1, 1},
      {"ground, plain, use priority", {Object(GROUND), Object(PLAIN), Object(LEVER)}, 1, 1, 1, 1},
      {"ground, use priority last", {Object(GROUND), Object(LEVER)}, 1, 1, 1, 1},
      {"ground, pool", {Object(GROUND), Object(POOL)}, 1, 1, 0, 0},
      {"ground, glass", {Object(GROUND), Object(GLASS)}, 1, 0, 1, 1},
      {"ground, glass, plain", {Object(GROUND), Object(GLASS), Object(PLAIN)}, 1, 2, 1, 1},
      {"only classes", {Object(GROUND), Object(BORDER), Object(STAIRS)}, 2, 2, 2, 2},
      {"only glass", {Object(GLASS)}, 0, 0, 0, 0},
      {"empty", {}, 0, 0, 0, 0},
  };
  for (const Case& C : Cases) {
    Lay(3, 4, 0, C.Field);
    // A position past the end of the stack stands for the empty object, type 0. The empty field
    // needs this: its expected position is 0, but there is no object there.
    const auto Expected = [&](int Position) {
      return Position < static_cast<int>(C.Field.size()) ? C.Field[size_t(Position)].Type : 0;
    };
    // No pick can return -7, so the first check also proves that Position is written.
    int Position = -7;
    EXPECT_EQ(GetDragObject(3, 4, 0, Position).Type, Expected(C.Drag)) << C.Name;
    EXPECT_EQ(Position, C.Drag) << C.Name;
    EXPECT_EQ(GetLookObject(3, 4, 0, Position).Type, Expected(C.Look)) << C.Name;
    EXPECT_EQ(Position, C.Look) << C.Name;
    EXPECT_EQ(GetUseObject(3, 4, 0, Position).Type, Expected(C.Use)) << C.Name;
    EXPECT_EQ(Position, C.Use) << C.Name;
    EXPECT_EQ(GetUseTargetObject(3, 4, 0, Position).Type, Expected(C.UseTarget)) << C.Name;
    EXPECT_EQ(Position, C.UseTarget) << C.Name;
  }
  int Position = 0;
  // Column 18 lies outside the window, and the pick must throw rather than return an empty object.
  EXPECT_THROW(GetDragObject(18, 0, 0, Position), TMyException);
}

// Checks which object decides the walk state. The first object with a verdict wins, so fire before
// a wall gives FIELD_AVOID, although the wall alone gives FIELD_BLOCKED. A passable creature gives
// no verdict, and the walk goes on to the objects behind it.
TEST_F(FieldQueriesTest, WalkStates) {
  TCreature* Player = AssignCreatureSlot(0, 0x12);
  TCreature* Monster = AssignCreatureSlot(0, 0x40000012);
  TCreature* Passable = AssignCreatureSlot(0, 0x40000013);
  // Makes this monster one that can be walked through. The other monster keeps the value it got
  // with its slot and is expected to block. ID 0x40000099 gets no slot here, which makes it the
  // unknown creature of the table.
  Passable->Unpassable = false;
  struct Case {
    const char* Name;
    std::vector<TObjectInstance> Field;
    int State;
  } Cases[] = {
      {"empty", {}, FIELD_FREE},
      {"ground", {Object(GROUND)}, FIELD_FREE},
      {"wall", {Object(GROUND), Object(WALL)}, FIELD_BLOCKED},
      {"fire", {Object(GROUND), Object(FIRE)}, FIELD_AVOID},
      {"fire before wall", {Object(GROUND), Object(FIRE), Object(WALL)}, FIELD_AVOID},
      {"player", {Object(GROUND), Creature(0x12)}, FIELD_AVOID},
      {"monster", {Object(GROUND), Creature(0x40000012)}, FIELD_BLOCKED},
      {"passable monster then wall", {Object(GROUND), Creature(0x40000013), Object(WALL)}, FIELD_BLOCKED},
      {"only the first creature counts", {Object(GROUND), Creature(0x40000013), Creature(0x40000012)}, FIELD_FREE},
      {"unknown creature gives no verdict", {Object(GROUND), Creature(0x40000099), Object(FIRE)}, FIELD_AVOID},
  };
  for (const Case& C : Cases) {
    Lay(9, 6, 0, C.Field);
    // CheckElevation is false, so that the heights of neighbouring fields cannot change the
    // result.
    EXPECT_EQ(GetFieldWalkState(9, 6, 0, false), C.State) << C.Name;
  }
  (void)Player;
  (void)Monster;
}

// Follows one blocked field through the two ways in which elevation opens it: three parcels on the
// field below it, or three under the player. The same field is asked with and without
// CheckElevation to show that the flag makes the difference.
TEST_F(FieldQueriesTest, ElevationMakesHighFieldsWalkable) {
  PlayerPositionZ = 7;  // player window floor 0
  // Field (8, 6) on this floor is the player's own. It starts without parcels, so that the first
  // results come from the field below the target alone.
  Lay(8, 6, 0, {Object(GROUND)});
  // A field above without its own ground, over three parcels one floor down.
  Lay(3, 3, 1, {Object(WALL)});
  // The field below (3, 3, 1) is (4, 4, 0): one floor down is also one column and one row further
  // on.
  Lay(4, 4, 0, {Object(GROUND), Object(PARCEL), Object(PARCEL), Object(PARCEL)});
  EXPECT_EQ(CountElevationObjects(4, 4, 0), 3);
  EXPECT_EQ(GetFieldWalkState(3, 3, 1, false), FIELD_BLOCKED);
  EXPECT_EQ(GetFieldWalkState(3, 3, 1, true), FIELD_FREE);
  // With a ground of its own the field is judged by its objects.
  Lay(3, 3, 1, {Object(GROUND), Object(WALL)});
  EXPECT_EQ(GetFieldWalkState(3, 3, 1, true), FIELD_BLOCKED);
  // Standing on three parcels, the player may step anywhere.
  Lay(8, 6, 0, {Object(GROUND), Object(PARCEL), Object(PARCEL), Object(PARCEL)});
  EXPECT_EQ(GetFieldWalkState(3, 3, 1, true), FIELD_FREE);
}

// The two questions have opposite senses: one is true when no object has its flag, the other when
// some object has its flag. Both answers must therefore flip between the two stacks.
TEST_F(FieldQueriesTest, DrawingFlags) {
  Lay(1, 1, 0, {Object(GROUND), Object(PLAIN)});
  EXPECT_TRUE(IsFieldFreeOfFlag14(1, 1, 0));
  EXPECT_FALSE(FieldHasFlag24Object(1, 1, 0));
  Lay(1, 1, 0, {Object(GROUND), Object(ROOF), Object(COLUMN)});
  EXPECT_FALSE(IsFieldFreeOfFlag14(1, 1, 0));
  EXPECT_TRUE(FieldHasFlag24Object(1, 1, 0));
}

// Checks the recorded colour and cost, and that the query leaves the object iteration where a full
// walk over the field would. The wall changes both values of the slow ground, from 0 and 250 to
// 186 and 255, while a creature or a boulder raises the cost to 255 and keeps the ground's colour
// 24.
TEST_F(FieldQueriesTest, AutomapData) {
  struct Case {
    const char* Name;
    std::vector<TObjectInstance> Field;
    int Color, Cost;
  } Cases[] = {
      {"ground", {Object(GROUND)}, 24, 150},
      {"slow ground, wall", {Object(SLOW_GROUND), Object(WALL)}, 186, 255},
      {"slow ground", {Object(SLOW_GROUND)}, 0, 250},
      {"creature", {Object(GROUND), Creature(4)}, 24, 255},
      {"boulder", {Object(GROUND), Object(BOULDER)}, 24, 255},
      {"no ground", {Object(PLAIN)}, 0, 255},
      {"empty", {}, 0, 255},
  };
  for (const Case& C : Cases) {
    Lay(2, 2, 0, C.Field);
    // The object iteration is left where a walk over the field ends.
    for (TObjectInstance O = GetFirstFieldObject(2, 2, 0); O.Type != 0; O = GetNextFieldObject()) {
    }
    const int WalkedField = ObjectIteratorField, Walked = ObjectIteratorCount;
    // Moves the iteration away from the end state just saved, so that the comparison below cannot
    // pass on leftovers of the walk above.
    ObjectIteratorField = -1;
    ObjectIteratorCount = 7;
    // The value 1 is in no row of the table, so an output left unwritten fails.
    uint8_t Color = 1, Cost = 1;
    GetFieldAutomapData(2, 2, 0, Color, Cost);
    EXPECT_EQ(Color, C.Color) << C.Name;
    EXPECT_EQ(Cost, C.Cost) << C.Name;
    EXPECT_EQ(ObjectIteratorField, WalkedField) << C.Name;
    EXPECT_EQ(ObjectIteratorCount, Walked) << C.Name;
  }
}

}  // namespace

/*
 * Checks the map window of 18 x 14 x 8 fields: how shifts and floor changes renumber its points,
 * how window and world coordinates convert, and where objects land in the ten slots of a field.
 * The tests lay out fields with AppendFieldObject, which keeps the order given, then call the
 * function under test and read the slots back. Window, player position and object iterator are
 * global state, reached without a handle. Creatures that lose their place on a field arrive in
 * LeftMap through CreatureLeftMapCallback, and a test empties that list wherever its count has to
 * start again.
 */
#include "world/Map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "world/MapTestWorld.h"

using namespace maptest;

namespace {

// Creature ids in the order of their reports. It stands outside the fixture because the callback
// is a free function without access to a test object, so SetUp has to empty it between tests.
std::vector<uint32_t> LeftMap;
void RecordLeftMap(uint32_t CreatureID) { LeftMap.push_back(CreatureID); }

class MapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LeftMap.clear();
    CreatureLeftMapCallback = RecordLeftMap;
  }

  static TObjectInstance Object(int Type) { return TObjectInstance(Type, 0); }
  static TObjectInstance Creature(uint32_t ID) { return TObjectInstance(CREATURE, static_cast<int>(ID)); }
  // Gives a field's stack as plain numbers, so that one comparison covers it: the type of an
  // object, or the negated id of a creature, which keeps creature 1 apart from an object of type
  // 1.
  static std::vector<int> Slots(int rx, int ry, int rz) {
    std::vector<int> Types;
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    for (int i = 0; i < Point.getObjectCount(); ++i) {
      const TObjectInstance& O = Point.getObject(i);
      Types.push_back(O.Type == CREATURE ? -O.Data : O.Type);
    }
    return Types;
  }
  // Holds slot indices, not types: {1, 0} means that slot 1 is drawn before slot 0.
  static std::vector<int> DisplayOrder(int rx, int ry, int rz) {
    std::vector<int> Order;
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    for (int i = 0; i < Point.getObjectCount(); ++i) Order.push_back(Point.getOrder(i));
    return Order;
  }
  // Every point number exactly once in the matrix.
  static bool NumberingIsPermutation() {
    // at() throws for a number outside 0..2015. With 2016 fields and 2016 counters, a repeated
    // number also means a missing one, so both faults show as a count other than 1.
    std::vector<int> Seen(MAP_POINTS, 0);
    for (int rz = 0; rz < MAPSIZE_Z; ++rz)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry)
        for (int rx = 0; rx < MAPSIZE_X; ++rx) ++Seen.at(GetMapPointNumber(rx, ry, rz));
    return std::all_of(Seen.begin(), Seen.end(), [](int n) { return n == 1; });
  }
  static void FillEveryField(int Type) {
    for (int rz = 0; rz < MAPSIZE_Z; ++rz)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry)
        for (int rx = 0; rx < MAPSIZE_X; ++rx) {
          // The ground tells the field apart: its Data is the field's number
          // when it was filled.
          AppendFieldObject(rx, ry, rz, TObjectInstance(Type, rx + 18 * ry + 252 * rz));
        }
  }

  // GoogleTest builds a new fixture object for each test, and this member is constructed before
  // SetUp runs.
  TTempWorld World;
};

// At the start a point's number is rx + 18 * ry + 252 * rz, where 252 is the 18 * 14 fields of a
// floor. Field (5, 3, 2) has 5 + 54 + 504 = 563, and the last field 17 + 234 + 1764 = 2015.
TEST_F(MapWindowTest, NumberingAfterStartUp) {
  EXPECT_EQ(MapPoint_Low, 0);
  EXPECT_EQ(MapPoint_High, 2015);
  EXPECT_EQ(GetMapPointNumber(0, 0, 0), 0);
  EXPECT_EQ(GetMapPointNumber(5, 3, 2), 5 + 18 * 3 + 252 * 2);
  EXPECT_EQ(GetMapPointNumber(17, 13, 7), 2015);
  int x, y, z;
  GetPlayerPosition(x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  // -1 stands for no field: no object iteration has begun yet.
  EXPECT_EQ(ObjectIteratorField, -1);
}

TEST_F(MapWindowTest, ShiftEastRotatesRowsAndEmptiesTheEnteringColumn) {
  FillEveryField(GROUND);
  // Has to be read before the shift. It is 828, the number that leaves column 0 and comes back in
  // column 17 of the same row, while column 0 takes over 829 from its neighbour.
  const int Before = GetMapPointNumber(0, 4, 3);
  ShiftMapWindowEast();
  EXPECT_EQ(GetMapPointNumber(17, 4, 3), Before);
  EXPECT_EQ(GetMapPointNumber(0, 4, 3), 1 + 18 * 4 + 252 * 3);
  for (int rz = 0; rz < MAPSIZE_Z; ++rz)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry) {
      EXPECT_EQ(GetMapPoint(17, ry, rz).getObjectCount(), 0);
      // Column 16 now shows what column 17 was filled with: the objects stayed with their point,
      // and only the numbering moved.
      EXPECT_EQ(GetMapPoint(16, ry, rz).getObject(0).Data, 17 + 18 * ry + 252 * rz);
    }
  // Starts at 1 because one shift is already done. After 18 in all, each row has rotated once
  // around, so the numbering is back at its start, and each column has entered once and been
  // emptied.
  for (int i = 1; i < MAPSIZE_X; ++i) ShiftMapWindowEast();
  for (int rz = 0; rz < MAPSIZE_Z; ++rz)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry)
      for (int rx = 0; rx < MAPSIZE_X; ++rx) {
        EXPECT_EQ(GetMapPointNumber(rx, ry, rz), rx + 18 * ry + 252 * rz);
        EXPECT_EQ(GetMapPoint(rx, ry, rz).getObjectCount(), 0);
      }
}

TEST_F(MapWindowTest, ShiftMapWindowMovesPositionThenEmptiesEnteringLines) {
  PlayerPositionX = 100;
  PlayerPositionY = 200;
  PlayerPositionZ = 7;
  FillEveryField(GROUND);
  // The arguments give the way the content moves, so the player goes the other way: +1 in x takes
  // the position from 100 to 99, and column 0 enters empty.
  ShiftMapWindow(1, 0);
  EXPECT_EQ(PlayerPositionX, 99);
  EXPECT_EQ(PlayerPositionY, 200);
  for (int rz = 0; rz < MAPSIZE_Z; ++rz)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry) {
      EXPECT_EQ(GetMapPoint(0, ry, rz).getObjectCount(), 0);
      // The content moved one field east: window (1, ry) shows what (0, ry) showed.
      EXPECT_EQ(GetMapPoint(1, ry, rz).getObject(0).Data, 18 * ry + 252 * rz);
    }
  // The content moves two rows up and the position goes from 200 to 202, so the two entering rows
  // are the last ones, 12 and 13.
  ShiftMapWindow(0, -2);
  EXPECT_EQ(PlayerPositionY, 202);
  for (int rx = 0; rx < MAPSIZE_X; ++rx) {
    EXPECT_EQ(GetMapPoint(rx, 12, 0).getObjectCount(), 0);
    EXPECT_EQ(GetMapPoint(rx, 13, 0).getObjectCount(), 0);
  }
}

TEST_F(MapWindowTest, RandomShiftsAndFloorChangesKeepEveryPointNumberOnce) {
  // The fixed seed repeats the same rounds in each run with the same standard library, so the
  // round number in a failure message can be reached again.
  std::mt19937 Random(20261231);
  std::uniform_int_distribution<int> Kind(0, 5), Distance(-3, 3);
  for (int Round = 0; Round < 300; ++Round) {
    switch (Kind(Random)) {
      case 0: ShiftMapWindowEast(); break;
      case 1: ShiftMapWindowWest(); break;
      case 2: ShiftMapWindowNorth(); break;
      case 3: ShiftMapWindowSouth(); break;
      case 4: ShiftMapWindow(Distance(Random), Distance(Random)); break;
      default: ChangeMapFloor(Distance(Random)); break;
    }
    // Checked after each round, and ASSERT ends the test at the first bad one, since later rounds
    // would start from a broken numbering.
    ASSERT_TRUE(NumberingIsPermutation()) << "after round " << Round;
  }
}

TEST_F(MapWindowTest, ConversionsAboveGround) {
  PlayerPositionX = 32000;
  PlayerPositionY = 32000;
  PlayerPositionZ = 7;
  EXPECT_EQ(GetPlayerWindowZ(), 0);
  // The cases follow z = 7 - rz and x = 32000 + (rx - 8) + rz, with y alike from 6: a floor
  // further up shifts the view by one field. For (0, 0, 7) that is x = 32000 - 8 + 7 = 31999 and y
  // = 32000 - 6 + 7 = 32001. The last case has ry = -1, so the conversion has to work outside the
  // window too.
  struct Case {
    int rx, ry, rz, x, y, z;
  } Cases[] = {
      {8, 6, 0, 32000, 32000, 7},
      {8, 6, 1, 32001, 32001, 6},
      {0, 0, 7, 31999, 32001, 0},
      {1, -1, 7, 32000, 32000, 0},
  };
  for (const Case& C : Cases) {
    int x = C.rx, y = C.ry, z = C.rz;
    WindowToWorld(x, y, z);
    EXPECT_EQ(x, C.x);
    EXPECT_EQ(y, C.y);
    EXPECT_EQ(z, C.z);
    // Converts the results just checked in place, so the two functions have to be exact inverses.
    WorldToWindow(x, y, z);
    EXPECT_EQ(x, C.rx);
    EXPECT_EQ(y, C.ry);
    EXPECT_EQ(z, C.rz);
  }
}

TEST_F(MapWindowTest, ConversionsBelowGround) {
  PlayerPositionX = 32000;
  PlayerPositionY = 32000;
  PlayerPositionZ = 10;
  EXPECT_EQ(GetPlayerWindowZ(), 2);
  // Below ground the player's floor is window floor 2, so the world floor is 10 + 2 - rz: window
  // floor 0 is world floor 12, and 4 is world floor 8.
  for (int rz = 0; rz <= 4; ++rz) {
    int x = 8, y = 6, z = rz;
    WindowToWorld(x, y, z);
    EXPECT_EQ(z, 12 - rz);
  }
  // World floor 8 lies two above the player's, which moves the field by two: x = 8 - 2 = 6 and y =
  // 6 - 2 = 4.
  int x = 32000, y = 32000, z = 8;
  WorldToWindow(x, y, z);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(z, 4);
}

TEST_F(MapWindowTest, ClearFieldReportsEveryCreatureClearMapNone) {
  AppendFieldObject(3, 3, 0, Object(GROUND));
  AppendFieldObject(3, 3, 0, Creature(5));
  AppendFieldObject(3, 3, 0, Creature(0x40000007));
  ClearField(3, 3, 0, false);
  EXPECT_EQ(LeftMap, (std::vector<uint32_t>{5, 0x40000007}));
  EXPECT_EQ(GetMapPoint(3, 3, 0).getObjectCount(), 0);

  // Emptied so that the next check sees nothing but what ClearMap reports; ClearMap removes
  // creature 9 without a call.
  LeftMap.clear();
  AppendFieldObject(3, 3, 0, Creature(9));
  ClearMap();
  EXPECT_TRUE(LeftMap.empty());
  EXPECT_EQ(GetMapPoint(3, 3, 0).getObjectCount(), 0);
}

TEST_F(MapWindowTest, ChangeFloorDownAcrossGroundKeepsTwoFloors) {
  FillEveryField(GROUND);
  // The floors move three places along the window: former floor 0 is found at 3 and floor 1 at 4,
  // and the other six are empty.
  ChangeMapFloor(3);
  for (int rz = 0; rz < MAPSIZE_Z; ++rz) {
    const bool Holding = rz == 3 || rz == 4;
    EXPECT_EQ(GetMapPoint(4, 5, rz).getObjectCount(), Holding ? 1 : 0) << "floor " << rz;
  }
  // The fill value shows where the content came from: 4 + 90 = 94 belongs to floor 0, and 94 + 252
  // = 346 to floor 1.
  EXPECT_EQ(GetMapPoint(4, 5, 3).getObject(0).Data, 4 + 18 * 5);
  EXPECT_EQ(GetMapPoint(4, 5, 4).getObject(0).Data, 4 + 18 * 5 + 252);
  // Moving back returns the content of floor 0 to its place and must leave the numbering whole.
  ChangeMapFloor(-3);
  EXPECT_TRUE(NumberingIsPermutation());
  EXPECT_EQ(GetMapPoint(4, 5, 0).getObject(0).Data, 4 + 18 * 5);
}

TEST_F(MapWindowTest, CoordinatesOutsideTheWindowFailWithoutChange) {
  struct Case {
    int rx, ry, rz;
    const char* Text;
  } Cases[] = {
      {-1, 0, 0, "In(rx,0,MAPSIZE_X-1) [bug0000013]"},
      {18, 0, 0, "In(rx,0,MAPSIZE_X-1) [bug0000013]"},
      {0, 14, 0, "In(ry,0,MAPSIZE_Y-1) [bug0000013]"},
      {0, 0, 8, "In(rz,0,MAPSIZE_Z-1) [bug0000013]"},
  };
  for (const Case& C : Cases) {
    try {
      AddFieldObject(C.rx, C.ry, C.rz, Object(GROUND));
      // Reached when AddFieldObject returns normally; a failure recorded here is not a
      // TMyException, so the handler below does not hide it.
      ADD_FAILURE() << "no error for " << C.rx << "," << C.ry << "," << C.rz;
    } catch (const TMyException& Error) {
      EXPECT_NE(Error.getErrorMessage().find(C.Text), std::string::npos) << Error.getErrorMessage();
    }
    EXPECT_THROW(ClearField(C.rx, C.ry, C.rz, true), TMyException);
  }
  // The refused calls must not have touched the numbering or put the ground on some other field,
  // so the whole window is searched.
  EXPECT_TRUE(NumberingIsPermutation());
  for (int rz = 0; rz < MAPSIZE_Z; ++rz)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry)
      for (int rx = 0; rx < MAPSIZE_X; ++rx) EXPECT_EQ(GetMapPoint(rx, ry, rz).getObjectCount(), 0);
}

TEST_F(MapWindowTest, PointReferenceRefusesNumbersOutOfRange) {
  // One past the highest point number. Constructing the reference accepts it; the check comes when
  // the value is read.
  int Entry = 2016;
  TMapPointRef Ref(&Entry);
  try {
    (void)static_cast<int>(Ref);
    ADD_FAILURE();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("*pValue <= MapPoint_High"), std::string::npos);
  }
  // The new value is checked before it is stored, so Entry keeps 2016. A valid number can then
  // replace the bad one, since assigning does not check the old value.
  EXPECT_THROW(Ref = -1, TMyException);
  EXPECT_EQ(Entry, 2016);
  Ref = 7;
  EXPECT_EQ(static_cast<int>(Ref), 7);
  EXPECT_THROW(TMapPointRef(nullptr), TMyException);
}

// ---------------------------------------------------------------------------
// Objects on fields.

TEST_F(MapWindowTest, AddFieldObjectKeepsStackOrder) {
  // Before is laid out as written, then AddFieldObject picks the slot for New. In the third case
  // PLAIN2 lands in slot 2, right after creature 1, and PLAIN moves on to slot 3; a creature
  // instead goes behind the creatures already there.
  struct Case {
    const char* Name;
    std::vector<TObjectInstance> Before;
    TObjectInstance New;
    std::vector<int> After;  // types; creatures as minus their id
  } Cases[] = {
      {"new ground goes first", {Object(GROUND)}, Object(SLOW_GROUND), {SLOW_GROUND, GROUND}},
      {"creature after ground, before plain", {Object(GROUND), Object(PLAIN)}, Creature(1), {GROUND, -1, PLAIN}},
      {"plain after the creatures, newest first",
       {Object(GROUND), Creature(1), Object(PLAIN)},
       Object(PLAIN2),
       {GROUND, -1, PLAIN2, PLAIN}},
      {"creatures keep their arrival order",
       {Object(GROUND), Creature(1), Object(PLAIN2), Object(PLAIN)},
       Creature(2),
       {GROUND, -1, -2, PLAIN2, PLAIN}},
      {"stack class 3 before creatures",
       {Object(GROUND), Creature(1), Object(PLAIN)},
       Object(CARPET),
       {GROUND, CARPET, -1, PLAIN}},
      {"class 1 after ground",
       {Object(GROUND), Object(STAIRS), Object(PLAIN)},
       Object(BORDER),
       {GROUND, BORDER, STAIRS, PLAIN}},
      {"empty field", {}, Object(PLAIN), {PLAIN}},
  };
  for (const Case& C : Cases) {
    // Empties the shared field, so that no case depends on the one before it.
    ClearField(1, 1, 1, true);
    for (const TObjectInstance& O : C.Before) AppendFieldObject(1, 1, 1, O);
    AddFieldObject(1, 1, 1, C.New);
    EXPECT_EQ(Slots(1, 1, 1), C.After) << C.Name;
  }
}

TEST_F(MapWindowTest, FullFieldDropsAndReportsCreatures) {
  // A plain object pushes the object in slot 9 off the field.
  AppendFieldObject(2, 2, 0, Object(GROUND));
  // Fills slots 1 to 9 with Data 0 to 8. PLAIN2 then enters at slot 1, 0 to 7 move to slots 2 to
  // 9, and 8 falls off, which is why slot 9 holds 7 below. An object that falls off makes no
  // report.
  for (int i = 0; i < 9; ++i) AppendFieldObject(2, 2, 0, TObjectInstance(PLAIN, i));
  AddFieldObject(2, 2, 0, TObjectInstance(PLAIN2, 99));
  EXPECT_EQ(GetMapPoint(2, 2, 0).getObjectCount(), 10);
  EXPECT_EQ(GetFieldObject(2, 2, 0, 1).Type, PLAIN2);
  EXPECT_EQ(GetFieldObject(2, 2, 0, 9).Data, 7);
  EXPECT_TRUE(LeftMap.empty());

  // A creature that finds no room is reported, player or not.
  ClearField(2, 2, 0, true);
  AppendFieldObject(2, 2, 0, Object(GROUND));
  // Creatures 100 to 108 take slots 1 to 9. A new one belongs behind them, in a slot 10 that does
  // not exist, so the newcomer is turned away and 108 stays in slot 9.
  for (uint32_t i = 0; i < 9; ++i) AppendFieldObject(2, 2, 0, Creature(100 + i));
  LeftMap.clear();
  AddFieldObject(2, 2, 0, Creature(0x40000001));
  AddFieldObject(2, 2, 0, Creature(0x10000001));
  EXPECT_EQ(LeftMap, (std::vector<uint32_t>{0x40000001, 0x10000001}));
  EXPECT_EQ(GetFieldObject(2, 2, 0, 9).Data, 108);

  // A creature pushed out of slot 9 by an insert is reported too.
  LeftMap.clear();
  InsertFieldObject(2, 2, 0, 1, Object(CARPET));
  EXPECT_EQ(LeftMap, (std::vector<uint32_t>{108}));
  EXPECT_EQ(GetFieldObject(2, 2, 0, 1).Type, CARPET);
}

TEST_F(MapWindowTest, InsertAppendChangeDeleteChecks) {
  AppendFieldObject(0, 0, 0, Object(GROUND));
  // A position equal to the object count is allowed and appends; with two objects on the field,
  // position 3 would leave a gap and is refused.
  InsertFieldObject(0, 0, 0, 1, Object(PLAIN));
  EXPECT_EQ(Slots(0, 0, 0), (std::vector<int>{GROUND, PLAIN}));
  try {
    InsertFieldObject(0, 0, 0, 3, Object(PLAIN));
    ADD_FAILURE();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("Position<=Point.getObjectCount()"), std::string::npos);
  }
  EXPECT_THROW(InsertFieldObject(0, 0, 0, 10, Object(PLAIN)), TMyException);
  EXPECT_THROW(GetFieldObject(0, 0, 0, 10), TMyException);
  // A slot beyond the count but within the ten reads as Type 0, whereas slot 10 throws.
  EXPECT_EQ(GetFieldObject(0, 0, 0, 5).Type, 0);

  // Adds eight objects to the two already there, so the next append is the eleventh.
  for (int i = 2; i < 10; ++i) AppendFieldObject(0, 0, 0, Object(PLAIN2));
  try {
    AppendFieldObject(0, 0, 0, Object(PLAIN));
    ADD_FAILURE();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("too many objects on map point"), std::string::npos);
    EXPECT_NE(Error.getErrorMessage().find("ObjectCount: 10 rx: 0 ry: 0 rz: 0"), std::string::npos);
  }

  ChangeFieldObject(0, 0, 0, 1, Object(LEVER));
  EXPECT_EQ(GetFieldObject(0, 0, 0, 1).Type, LEVER);
  EXPECT_THROW(ChangeFieldObject(0, 0, 0, 10, Object(LEVER)), TMyException);
  // Deleting closes the gap: LEVER moves from slot 1 to slot 0 and the count drops from 10 to 9.
  DeleteFieldObject(0, 0, 0, 0);
  EXPECT_EQ(GetFieldObject(0, 0, 0, 0).Type, LEVER);
  EXPECT_EQ(GetMapPoint(0, 0, 0).getObjectCount(), 9);

  ClearField(5, 5, 5, true);
  // On an empty field even slot 0 cannot be deleted or changed, though reading it is allowed.
  EXPECT_THROW(DeleteFieldObject(5, 5, 5, 0), TMyException);
  EXPECT_THROW(ChangeFieldObject(5, 5, 5, 0, Object(PLAIN)), TMyException);
  AppendFieldObject(5, 5, 5, Object(PLAIN));
  DeleteFieldObject(5, 5, 5, 0);
  EXPECT_EQ(GetMapPoint(5, 5, 5).getObjectCount(), 0);
  EXPECT_EQ(GetFirstFieldObject(5, 5, 5).Type, 0);
}

TEST_F(MapWindowTest, DisplayOrderAndIteration) {
  for (int Type : {GROUND, BORDER, CARPET}) AppendFieldObject(4, 4, 0, Object(Type));
  AppendFieldObject(4, 4, 0, Creature(3));
  AppendFieldObject(4, 4, 0, Object(PLAIN));
  AppendFieldObject(4, 4, 0, Object(PLAIN2));
  // GROUND and BORDER come first in slot order, then the rest from the last slot back to the
  // first: 5, 4, 3, 2.
  EXPECT_EQ(DisplayOrder(4, 4, 0), (std::vector<int>{0, 1, 5, 4, 3, 2}));

  std::vector<int> Drawn;
  // GetNextFieldObject takes no field: it goes on from the global iterator that
  // GetFirstFieldObject set, so a second iteration cannot run inside this one. Type 0 ends the
  // loop.
  for (TObjectInstance O = GetFirstFieldObject(4, 4, 0); O.Type != 0; O = GetNextFieldObject()) Drawn.push_back(O.Type);
  EXPECT_EQ(Drawn, (std::vector<int>{GROUND, BORDER, PLAIN2, PLAIN, CREATURE, CARPET}));
  EXPECT_EQ(ObjectIteratorField, GetMapPointNumber(4, 4, 0));

  // A ground that an insert puts behind a plain object is drawn in the rest.
  ClearField(4, 4, 0, true);
  AppendFieldObject(4, 4, 0, Object(PLAIN));
  AppendFieldObject(4, 4, 0, Object(GROUND));
  EXPECT_EQ(DisplayOrder(4, 4, 0), (std::vector<int>{1, 0}));
}

TEST_F(MapWindowTest, HangDirectionFollowsTheFirstHook) {
  AppendFieldObject(6, 6, 0, Object(GROUND));
  AppendFieldObject(6, 6, 0, Object(HOOK2_WALL));
  AppendFieldObject(6, 6, 0, Object(PICTURE));
  EXPECT_EQ(GetFieldObject(6, 6, 0, 2).HangDirection, HOOK2);
  // The insert puts HOOK_WALL in slot 1, ahead of HOOK2_WALL in slot 2, and moves the picture to
  // slot 3. Its direction changes although the picture itself was not touched, so an insert works
  // it out again for the field.
  InsertFieldObject(6, 6, 0, 1, Object(HOOK_WALL));
  EXPECT_EQ(GetFieldObject(6, 6, 0, 3).HangDirection, HOOK1);
  // Without a hook the direction stays as it was.
  ClearField(6, 6, 0, true);
  AppendFieldObject(6, 6, 0, Object(PICTURE));
  EXPECT_EQ(GetFieldObject(6, 6, 0, 0).HangDirection, 0);
}

}  // namespace

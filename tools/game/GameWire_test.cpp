// The server-side encoder: geometry of the window, object details by type
// flags, the three creature forms and the skip runs of field descriptions.
#include "tools/game/GameWire.h"

#include <gtest/gtest.h>

#include "tools/datfile/TestWorld.h"

namespace {

using namespace tools::game;
namespace w = tools::dat::world;

// Runs every row in both directions, so the two conversions must undo each other. The player's own
// field is window (8, 6), and each floor above him shifts the world position by one: from floor 7,
// window (0, 0, 7) is 32000 - 8 + 7 = 31999 and 32000 - 6 + 7 = 32001 on floor 0.
TEST(GameWire, WindowAndWorldPositions) {
  struct TCase {
    TPosition Player;
    int RX, RY, RZ;
    TPosition World;
  };
  // Window floor 0 is world floor 7 for the player on floor 7, but lies two floors beneath the
  // player on floor 10, where RZ 4 means 10 + 2 - 4 = 8.
  const TCase Cases[] = {
      {{32000, 32000, 7}, 8, 6, 0, {32000, 32000, 7}},   {{32000, 32000, 7}, 8, 6, 1, {32001, 32001, 6}},
      {{32000, 32000, 7}, 0, 0, 7, {31999, 32001, 0}},   {{32000, 32000, 10}, 6, 4, 4, {32000, 32000, 8}},
      {{32000, 32000, 10}, 8, 6, 2, {32000, 32000, 10}},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(WindowToWorld(C.Player, C.RX, C.RY, C.RZ), C.World);
    int RX, RY, RZ;
    EXPECT_TRUE(WorldToWindow(C.Player, C.World, &RX, &RY, &RZ));
    EXPECT_EQ(RX, C.RX);
    EXPECT_EQ(RY, C.RY);
    EXPECT_EQ(RZ, C.RZ);
  }
  int RX, RY, RZ;
  // The outputs are filled even when the result is false. Seven floors up shift the field to 8 - 7
  // = 1 and 6 - 7 = -1, so the row alone puts it outside the window.
  EXPECT_FALSE(WorldToWindow({32000, 32000, 7}, {32000, 32000, 0}, &RX, &RY, &RZ));
  EXPECT_EQ(RX, 1);
  EXPECT_EQ(RY, -1);
  EXPECT_EQ(RZ, 7);
}

TEST(GameWire, FloorsInReadingOrder) {
  EXPECT_EQ(ReadFloors(7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ReadFloors(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Underground the order runs downwards through the world, from two floors above the player to
  // two below. World floor 15 is the last, so floor 14 drops window floor 0 and floor 15 drops 1
  // as well.
  EXPECT_EQ(ReadFloors(9), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(ReadFloors(14), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(ReadFloors(15), (std::vector<int>{4, 3, 2}));
}

// Each object starts with its type in two bytes, low byte first, and a mark that is 255 unless
// set. A fourth byte follows only for some types: a count, a liquid or a phase, with 255 for the
// torch, whose phase is not set.
TEST(GameWire, ObjectDetailsFollowTheTypeFlags) {
  const TTypeTable Types = TTypeTable::TestWorld();
  struct TCase {
    TObjectThing Object;
    TBytes Bytes;
  };
  TObjectThing MarkedCoins = Object(w::GoldCoin, 7);
  MarkedCoins.Mark = 12;
  TObjectThing Water = Object(w::Water);
  Water.Phase = 3;
  const TCase Cases[] = {
      {Object(w::Grass), {100, 0, 255}},        {MarkedCoins, {106, 0, 12, 7}}, {Object(w::Vial, 2), {108, 0, 255, 2}},
      {Object(w::Puddle, 5), {109, 0, 255, 5}}, {Water, {102, 0, 255, 3}},      {Object(w::Torch), {113, 0, 255, 255}},
  };
  for (const TCase& C : Cases) {
    TBytes Out;
    PutObject(Out, C.Object, Types);
    EXPECT_EQ(Out, C.Bytes) << C.Object.Type;
  }
}

TEST(GameWire, CreatureFormsAndTheirLengths) {
  TBytes Known;
  PutCreature(Known, KnownCreature(0x40000001, 3, 0));
  EXPECT_EQ(Known, (TBytes{0x63, 0, 0x01, 0, 0, 0x40, 3, 0}));

  // The second argument decides the length: 0 makes the form three bytes shorter, the same
  // difference as between the five colour bytes and the two-byte object type in PutMonster of the
  // prey packets.
  TBytes Outdated;
  PutCreature(Outdated, OutdatedCreature(7, 1));
  EXPECT_EQ(Outdated.size(), 29u);
  TBytes OutdatedItem;
  PutCreature(OutdatedItem, OutdatedCreature(7, 0));
  EXPECT_EQ(OutdatedItem.size(), 26u);

  TCreatureThing New = NewCreature(0x10000001, "Ann", 1, 5);
  TBytes Full;
  PutCreature(Full, New);
  // Outdated form plus forget id, unused byte, name and guild emblem.
  EXPECT_EQ(Full.size(), 29u + 4 + 1 + 2 + 3 + 1);
  // Offsets: form marker at 0, forget id at 2, id at 6, the unused byte at 10, name length at 11
  // and the name from 13. Numbers go low byte first, so index 6 holds the 0x01 that ends
  // 0x10000001.
  EXPECT_EQ(Full[0], 0x61);
  EXPECT_EQ(Full[2], 5);      // forget id
  EXPECT_EQ(Full[6], 0x01);   // id
  EXPECT_EQ(Full[11], 3);     // name length
  EXPECT_EQ(Full.back(), 1);  // unpassable
}

TEST(GameWire, FieldsWithSkipRuns) {
  const TTypeTable Types = TTypeTable::TestWorld();
  TField Grass;
  Grass.Things = {Object(w::Grass)};
  TField Header;
  Header.Header = 0x61;
  Header.Things = {Object(w::StoneFloor), KnownCreature(9)};
  // A null pointer stands for an empty field. The others point to the locals above, which must
  // outlive the call.
  std::vector<const TField*> Fields = {nullptr, &Grass};
  // After a field with things an end marker can skip 255 empty fields, but a marker that is itself
  // an empty field covers 256. The 300 here therefore split into 255 and 45, and 45 is written as
  // 1 + 44 (0x2C).
  for (int I = 0; I < 300; ++I) Fields.push_back(nullptr);
  Fields.push_back(&Header);
  TBytes Out;
  PutFields(Out, Fields, Types);
  const TBytes Expected = {0x00, 0xFF,                        // empty field alone
                           0x00, 0x00, 100, 0, 255,           // header, grass
                           0xFF, 0xFF,                        // end, 255 empty fields follow
                           0x2C, 0xFF,                        // one empty field and 44 more
                           0x61, 0x00, 101, 0, 255,           // header 0x61, stone floor
                           0x63, 0,    9,   0, 0,   0, 2, 1,  // known creature 9
                           0x00, 0xFF};
  EXPECT_EQ(Out, Expected);
}

TEST(GameWire, EmptyFullMapIsEightEndMarkers) {
  const TTypeTable Types = TTypeTable::TestWorld();
  TWorldMap Map;
  const TBytes Out = FullMap(Map, {32000, 32000, 7}, Types);
  // 2016 fields = 7 x 256 + 224.
  TBytes Expected = {FULL_MAP, 0x00, 0x7D, 0x00, 0x7D, 7};
  // Runs go on across floor borders here: all 8 x 252 fields form one sequence, and the last
  // marker stands for 1 + 223 (0xDF) fields.
  for (int I = 0; I < 7; ++I) Expected.insert(Expected.end(), {0xFF, 0xFF});
  Expected.insert(Expected.end(), {0xDF, 0xFF});
  EXPECT_EQ(Out, Expected);
}

TEST(GameWire, MapAreaFollowsTheFloorsOfThePlayer) {
  const TTypeTable Types = TTypeTable::TestWorld();
  TWorldMap Map;
  const TPosition Player{100, 100, 9};
  // The player's own field and the field under the window's first corner on
  // the highest floor read first (world floor 7).
  Map.At({100, 100, 9}).Things = {Object(w::Grass)};
  // Window floor 4 is 9 + 2 - 4 = 7 in the world, two floors up, so this thing lands on (94, 96,
  // 7).
  Map.At(WindowToWorld(Player, 0, 0, 4)).Things = {Object(w::StoneFloor)};
  TBytes Out;
  // The corners are inclusive: 0 to 17 and 0 to 13 make 18 x 14 = 252 fields a floor. Within a
  // floor the rows of one column are read before the next column.
  PutMapArea(Out, Map, Player, 0, 0, 17, 13, Types);
  // Window (0, 0, 4) is read first; the player's field follows after
  // 252 x 2 fields of floors 4 and 3 and 8 x 14 + 6 of floor 2, that is
  // after 621 empty fields: runs of 255, then 1 + 255, then 1 + 109.
  const TBytes Expected = {0x00, 0x00, 101, 0, 255, 0xFF, 0xFF, 0xFF, 0xFF, 109, 0xFF, 0x00, 0x00, 100, 0, 255};
  ASSERT_GE(Out.size(), Expected.size());
  // Only the beginning is compared, since the markers for the empty fields after the player's own
  // follow it.
  EXPECT_EQ(TBytes(Out.begin(), Out.begin() + static_cast<std::ptrdiff_t>(Expected.size())), Expected);
}

// The counts come from the difference between the old and new views. Going up to floor 7 replaces
// floors 6 to 10 by 0 to 7, so 0 to 5 are new; going down to 8 adds 8, 9 and 10. Floors 5 and 6
// show the same eight floors as their neighbours and add nothing.
TEST(GameWire, FloorChangesCarryTheFloorsThatComeIntoView) {
  const TTypeTable Types = TTypeTable::TestWorld();
  TWorldMap Map;
  struct TCase {
    bool Up;
    uint8_t NewZ;
    size_t Floors;
  };
  // An empty floor of 252 fields is one end marker with a run of 251.
  const TCase Cases[] = {{true, 8, 1},   {true, 7, 6},  {true, 5, 0}, {false, 13, 1},
                         {false, 14, 0}, {false, 8, 3}, {false, 6, 0}};
  for (const TCase& C : Cases) {
    const TPosition P{1000, 1000, C.NewZ};
    const TBytes Out = C.Up ? TopFloor(Map, P, Types) : BottomFloor(Map, P, Types);
    EXPECT_EQ(Out.size(), 1 + 2 * C.Floors) << int(C.NewZ);
    for (size_t F = 0; F < C.Floors; ++F) {
      // The run starts afresh on each floor, unlike in the full map; a run carried over would give
      // 255 in the first marker.
      EXPECT_EQ(Out[1 + 2 * F], 251);
      EXPECT_EQ(Out[2 + 2 * F], 0xFF);
    }
  }
}

TEST(GameWire, PacketLayouts) {
  const TTypeTable Types = TTypeTable::TestWorld();
  EXPECT_EQ(LoginChallenge(0x01020304, 9), (TBytes{0x1F, 4, 3, 2, 1, 9}));
  // The second value is written for kind 0 only in these two cases; kind 1 ends after its own
  // byte.
  EXPECT_EQ(Dead(0, 80), (TBytes{0x28, 0, 80}));
  EXPECT_EQ(Dead(1), (TBytes{0x28, 1}));
  // 0xFFFF takes the place of an x coordinate and tells the reader that a creature id follows
  // instead of a position.
  EXPECT_EQ(MoveCreatureById(5, {1, 2, 3}), (TBytes{0x6D, 0xFF, 0xFF, 5, 0, 0, 0, 1, 0, 2, 0, 3}));
  // A deletion without an object still carries a two-byte zero where the object type would be.
  EXPECT_EQ(ContainerObject(DELETE_IN_CONTAINER, 2, 7, std::nullopt, Types), (TBytes{0x72, 2, 7, 0, 0, 0}));
  TBytes Decimal;
  // The number is stored with 0x7FFFFFFF added, after a byte for the decimal places: 1234 is
  // 0x4D2, which gives 0x800004D1.
  PutDecimal(Decimal, 2, 1234);
  EXPECT_EQ(Decimal, (TBytes{2, 0xD1, 0x04, 0x00, 0x80}));
  const TBytes Success = LoginSuccess({});
  EXPECT_EQ(Success[0], 0x17);
  // Every part but the store image base has a fixed width, so the sum follows that default string
  // when it changes.
  EXPECT_EQ(Success.size(), 1 + 4 + 2 + 3 * 5 + 3 + 2 + TLoginSuccess{}.StoreImageBase.size() + 2);
}

}  // namespace

namespace {

using namespace tools::game;
namespace w = tools::dat::world;

TEST(GameWire, ThingsAreAddedInTheServersStackOrder) {
  const TTypeTable Types = TTypeTable::TestWorld();
  // Creatures appear as negative ids, which keeps them apart from object types in one list.
  auto Ids = [](const TField& F) {
    std::vector<int> Out;
    for (const TThing& T : F.Things) {
      if (const auto* O = std::get_if<TObjectThing>(&T))
        Out.push_back(O->Type);
      else
        Out.push_back(-int(std::get<TCreatureThing>(T).Id));
    }
    return Out;
  };
  TField F;
  F.Things = {Object(w::Grass), Object(w::Parcel)};
  EXPECT_EQ(AddThing(F, KnownCreature(1), Types), 1u);
  // The rope goes behind the creature but in front of the older parcel, so ordinary objects stand
  // newest first, while the second creature below goes behind the first.
  EXPECT_EQ(AddThing(F, Object(w::Rope), Types), 2u);
  EXPECT_EQ(AddThing(F, KnownCreature(2), Types), 2u);
  EXPECT_EQ(Ids(F), (std::vector<int>{w::Grass, -1, -2, w::Rope, w::Parcel}));
  EXPECT_EQ(AddThing(F, Object(w::Border), Types), 1u);      // stack class 1 before the creatures
  EXPECT_EQ(AddThing(F, Object(w::StoneFloor), Types), 0u);  // a new ground goes first
  // Index 3 also shows that the new ground was inserted and did not replace the grass: stone
  // floor, grass and border come before the hook.
  EXPECT_EQ(AddThing(F, Object(w::WallHook1), Types), 3u);   // class 2 after class 1
}

}  // namespace

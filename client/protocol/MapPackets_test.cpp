// The map packets against the test server's encoder: full maps on every
// kind of floor, rows, single fields, skip runs, the three creature forms
// and the errors of malformed field descriptions.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "chat/Talkboxes.h"
#include "platform/Compiler.h"
#include "protocol/GameWorldFixture.h"
#include "tools/codec/FrameCodec.h"

namespace {

using namespace protocol_test;
using game::TPosition;
using ::testing::HasSubstr;
namespace codec = tools::codec;

// Checks the map packet readers by encoding worlds with the test server's tools, decoding them and
// comparing the window, the creature records and the error messages with what was sent.
// MapPacketsTest passes whole packets through Receive, so the position, the shifting and the
// clearing take part. FieldDescriptionTest sets the position itself and calls ReadField on bare
// descriptions, which allows malformed and cut input. Many tests also expect Unread to be 0, which
// shows that the reader took exactly the bytes the encoder wrote.
class MapPacketsTest : public TGameWorldTest {
 protected:
  // A world with a ground on every field of every floor around the player,
  // some stacks, and distinct grounds per floor so that a floor read into
  // the wrong window floor shows.
  static game::TWorldMap BuildWorld(TPosition Player) {
    // The area is 22 by 19 fields around the player on each floor. Higher floors are seen shifted:
    // for a player on floor 7 the window on floor 0 starts at dx -1 and runs to dx 16, so its
    // columns past dx 11 are empty and give longer skip runs.
    game::TWorldMap World;
    for (int z = 0; z <= 15; ++z) {
      for (int dx = -10; dx <= 11; ++dx) {
        for (int dy = -9; dy <= 9; ++dy) {
          // One field in three is a hole. The remainder of a negative multiple of 3 is 0 too, so
          // the pattern goes on unbroken west and north of the player: dx -9, dy -9 on floor 0
          // gives -18 and is a hole.
          if ((dx + dy + z) % 3 == 0) continue;  // leave holes for skip runs
          const TPosition P{uint16_t(Player.X + dx), uint16_t(Player.Y + dy), uint8_t(z)};
          game::TField& F = World.At(P);
          F.Things.push_back(game::Object(z % 2 == 0 ? w::Grass : w::StoneFloor));
          // The ground alternates between even and odd floors; the coin count, 1 on floor 0 to 16
          // on floor 15, tells floors of the same ground apart.
          if ((dx * 7 + dy * 3 + z) % 5 == 0) F.Things.push_back(game::Object(w::GoldCoin, uint8_t(z + 1)));
          if ((dx + 2 * dy) % 7 == 0) F.Things.push_back(game::Object(w::Water));
        }
      }
    }
    return World;
  }
};

TEST_F(MapPacketsTest, FullMapsOnEveryKindOfFloorMatchTheServersWorld) {
  // Floors 7, 0 and 5 take the branch with eight window floors. Underground the number falls near
  // the bottom: 8 and 9 show five floors, 14 shows four (12 to 15) and 15 shows three (13 to 15).
  for (uint8_t Z : {7, 0, 5, 8, 9, 14, 15}) {
    const TPosition Player{32000, 31000, Z};
    const game::TWorldMap World = BuildWorld(Player);
    Receive(game::FullMap(World, Player, Types));
    EXPECT_EQ(PlayerPositionX, 32000);
    EXPECT_EQ(PlayerPositionY, 31000);
    EXPECT_EQ(PlayerPositionZ, Z);
    EXPECT_EQ(CompareWindow(World), 0) << "floor " << int(Z);
    EXPECT_EQ(Unread(), 0);
  }
}

TEST_F(MapPacketsTest, RowsFollowThePlayer) {
  TPosition Player{1000, 1000, 7};
  game::TWorldMap World = BuildWorld(Player);
  // Objects on the rows that will come into view.
  for (int z = 0; z <= 7; ++z) {
    // On floor 7 this is (992, 993), one row above the window, whose corner is at (992, 994). The
    // corner moves by one field per floor, up to (999, 1000) on floor 0, so the first step north
    // brings in a torch at the start of the row on each of the eight floors.
    World.At({uint16_t(1000 - 8 + 7 - z), uint16_t(1000 - 7 + 7 - z), uint8_t(z)}).Things = {game::Object(w::Torch)};
  }
  Receive(game::FullMap(World, Player, Types));
  // A step of the player together with the encoder of the row that the step brings into view.
  struct TMove {
    int dx, dy;
    TBytes (*Row)(const game::TWorldMap&, TPosition, const game::TTypeTable&);
  };
  // The walk goes north, east, south, west, west and north, from (1000, 1000) to (999, 999). It
  // uses each row function at least once and also repeats a step in one direction.
  const TMove Moves[] = {{0, -1, game::TopRow},  {1, 0, game::RightRow}, {0, 1, game::BottomRow},
                         {-1, 0, game::LeftRow}, {-1, 0, game::LeftRow}, {0, -1, game::TopRow}};
  for (const TMove& Move : Moves) {
    // The row is encoded for the position after the step, so the player moves before Row is
    // called.
    Player.X = uint16_t(Player.X + Move.dx);
    Player.Y = uint16_t(Player.Y + Move.dy);
    MapViewChanged = false;
    Receive(Move.Row(World, Player, Types));
    EXPECT_TRUE(MapViewChanged);  // the talk boxes are placed anew
    EXPECT_EQ(PlayerPositionX, Player.X);
    EXPECT_EQ(PlayerPositionY, Player.Y);
    // The whole window is compared, not just the new row, so fields shifted to a wrong place show
    // as well.
    EXPECT_EQ(CompareWindow(World), 0);
  }
}

TEST_F(MapPacketsTest, FieldDataReplacesOneFieldAndKeepsItsEffects) {
  const TPosition Player{500, 500, 7};
  game::TWorldMap World = BuildWorld(Player);
  Receive(game::FullMap(World, Player, Types));
  // Window field (9, 6, 0) is world field (501, 500, 7): the player at x 500 stands in window
  // column 8. The effect is laid before the packet arrives and has to outlive the clearing of the
  // field.
  AddGraphicalEffect(9, 6, 0, w::Sparkle);
  game::TField Field;
  Field.Things = {game::Object(w::StoneFloor), game::Object(w::Parcel)};
  // The expected world gets the same field, so that CompareWindow checks the replaced field and
  // that its neighbours stayed as they were.
  World.Set({501, 500, 7}, Field);
  Receive(game::FieldData({501, 500, 7}, Field, Types));
  EXPECT_EQ(CompareWindow(World), 0);
  EXPECT_NE(GetFirstFieldEffect(9, 6, 0), -1);
  // A position outside the window fails in the field clearing.
  EXPECT_NE(ReceiveError(game::FieldData({400, 500, 7}, Field, Types)).find("[bug0000913]"), std::string::npos);
}

// Field descriptions written by hand: skip runs, header values and errors.
class FieldDescriptionTest : public TGameWorldTest {
 protected:
  // These tests receive no full map, so the position is set by hand, after the base set-up. Window
  // field (0, 0, 0) is then world field (92, 94, 7), from which creature positions follow.
  void SetUp() override {
    TGameWorldTest::SetUp();
    PlayerPositionX = 100;
    PlayerPositionY = 100;
    PlayerPositionZ = 7;
  }
  // Reads the described fields into window floor 0 from (0, 0) on.
  void ReadFields(const TBytes& Description, int Fields) {
    TBytes Payload = {0x00};  // a type byte for the loader
    // GCC 12 at -O3 reports a copy past the short vector's end and a read from nothing (a false
    // -Warray-bounds and -Wstringop-overread of its vector code); the vector grows first.
    ORVEK_GCC_IGNORE("-Warray-bounds")
    ORVEK_GCC_IGNORE("-Wstringop-overread")
    Payload.insert(Payload.end(), Description.begin(), Description.end());
    ORVEK_GCC_RESTORE
    ORVEK_GCC_RESTORE
    Load(Payload);
    // The count outlives a read, and a description that failed or ended in a skip run could leave
    // it above 0.
    FieldSkipCount = 0;
    // Fields go down column 0, so field i is (0, i, 0). Nothing is cleared here: a test that reads
    // twice and wants an empty field calls ClearMap in between.
    for (int i = 0; i < Fields; ++i) ReadField(0, i, 0);
  }
  static void Put16(TBytes& Out, int Value) { codec::PutU16(Out, uint16_t(Value)); }
};

TEST_F(FieldDescriptionTest, SkipRunsAndTheHeaderValue) {
  TBytes D;
  Put16(D, 0xFF03);  // field 0 empty, fields 1..3 too
  // Taken as the header and dropped, so it never becomes an object.
  Put16(D, 0x0061);
  Put16(D, w::Grass);
  // The mark byte, which follows the type of every object. Grass has neither data nor phases, so
  // nothing else comes before the next value.
  D.push_back(255);
  Put16(D, 0xFF00);  // field 4: header 0x61
  Put16(D, 0x0000);
  Put16(D, w::Grass);
  D.push_back(255);
  Put16(D, 0xFF00);  // field 5: header 0
  Put16(D, 0xFF00);  // field 6 empty, skips nothing
  Put16(D, 7);
  Put16(D, w::StoneFloor);
  D.push_back(255);
  Put16(D, 0xFF00);  // field 7
  // Eight fields come from five end values: the first covers fields 0 to 3, the others one field
  // each.
  ReadFields(D, 8);
  for (int y : {0, 1, 2, 3, 6}) EXPECT_EQ(GetMapPoint(0, y, 0).getObjectCount(), 0) << y;
  EXPECT_EQ(FieldObjects(0, 4, 0), (std::vector<std::pair<int, int>>{{w::Grass, 0}}));
  EXPECT_EQ(FieldObjects(0, 5, 0), (std::vector<std::pair<int, int>>{{w::Grass, 0}}));
  EXPECT_EQ(FieldObjects(0, 7, 0), (std::vector<std::pair<int, int>>{{w::StoneFloor, 0}}));
  EXPECT_EQ(Unread(), 0);
}

TEST_F(FieldDescriptionTest, ATypeZeroAfterTheHeaderIsAnError) {
  TBytes D;
  // The first 0 passes as the header; the second stands where a thing's type belongs and is
  // refused.
  Put16(D, 0x0000);
  Put16(D, 0x0000);
  EXPECT_THAT(FailureOf([&] { ReadFields(D, 1); }), HasSubstr(": client recieved field with type 0 (0,0,0)"));
  TBytes Unknown;
  Put16(Unknown, 0);
  // The type has no record, so ReadObjectDetails falls through to the checked queries, and those
  // raise the error.
  Put16(Unknown, 5000);  // no such object type
  Unknown.push_back(255);
  EXPECT_NE(MessageOf([&] { ReadFields(Unknown, 1); }), "no error");
}

TEST_F(FieldDescriptionTest, MoreThanTenThings) {
  // Ten parcels fill the field, and the eleventh is refused by the count in ReadField after its
  // details were read. The 114 in the message is the type of the parcel.
  game::TField Eleven;
  for (int i = 0; i < 11; ++i) Eleven.Things.push_back(game::Object(w::Parcel));
  TBytes D;
  game::PutFields(D, {&Eleven}, Types);
  EXPECT_THAT(FailureOf([&] { ReadFields(D, 1); }), HasSubstr(": creature expected but got 114 at (0,0,0)"));

  // The ten parcels read before the error are still on the field.
  ClearMap();
  game::TField TenAndACreature;
  for (int i = 0; i < 10; ++i) TenAndACreature.Things.push_back(game::Object(w::Parcel));
  TenAndACreature.Things.push_back(game::NewCreature(0x40000005, "rat"));
  TBytes D2;
  game::PutFields(D2, {&TenAndACreature}, Types);
  ReadFields(D2, 1);
  EXPECT_EQ(GetMapPoint(0, 0, 0).getObjectCount(), 10);
  for (const auto& Object : FieldObjects(0, 0, 0)) EXPECT_EQ(Object.first, w::Parcel);
  // The eleventh thing has no place on the field, but its record is complete: it is on the map,
  // with the x of window column 0, 100 - 8 = 92.
  TCreature* Rat = GetCreature(0x40000005);
  ASSERT_NE(Rat, nullptr);
  EXPECT_TRUE(Rat->OnMap);
  EXPECT_EQ(Rat->RealX, 100 - 8);
  EXPECT_EQ(Unread(), 0);
}

// A field description read onto a field, whole or cut off inside a thing,
// leaves the field as appending its things one by one does: slots, count,
// display order (with the entries past the count) and hang directions, also
// on a field that already holds objects and one that runs full.
TEST_F(FieldDescriptionTest, ReadingAFieldIsAppendingItsThingsOneByOne) {
  using TThings = std::vector<game::TThing>;
  const game::TThing Spider = game::NewCreature(0x40000021, "spider");
  struct Case {
    const char* Name;
    TThings Before;  // laid with AppendFieldObject first
    TThings Read;
    // A cut of 3 removes the two-byte end value and the last byte of the water, so the read fails
    // inside that thing while the torch and the vial are already on the field.
    int Cut;       // bytes cut off the description's end
    // In the full case eight parcels, the border and the spider make ten. The picture is just the
    // third thing of its description, so ReadField's own count lets it pass and the appending
    // fails.
    int Appended;  // things of Read that reach the field
    const char* Error;
  } Cases[] = {
      {"stack",
       {},
       {game::Object(w::Grass), game::Object(w::Border), game::Object(w::Picture), Spider, game::Object(w::WallHook1),
        game::Object(w::Parcel)},
       0,
       6,
       nullptr},
      {"onto objects",
       {game::Object(w::Grass), game::Object(w::Picture)},
       {game::Object(w::WallHook2), Spider, game::Object(w::GoldCoin, 7)},
       0,
       3,
       nullptr},
      {"cut in the last thing",
       {game::Object(w::StoneFloor)},
       {game::Object(w::Torch), game::Object(w::Vial, 3), game::Object(w::Water)},
       3,
       2,
       "Position<=Size-"},
      {"runs full",
       TThings(8, game::Object(w::Parcel)),
       {game::Object(w::Border), Spider, game::Object(w::Picture)},
       0,
       2,
       "too many objects on map point"},
  };
  // Read is filled by ReadField, Appended thing by thing; they must end up equal.
  TMapPoint& Read = GetMapPoint(0, 0, 0);
  TMapPoint& Appended = GetMapPoint(5, 5, 0);
  for (const Case& C : Cases) {
    ClearMap();
    // The same order entries past the count on both fields.
    for (int i = 0; i < OBJECTS_PER_POINT; ++i) {
      // Slot 0 gets 9, slot 1 gets 8 and so on. With known values in the unused slots, a reader
      // that disturbs entries past the count is noticed.
      Read.setOrder(i, 9 - i);
      Appended.setOrder(i, 9 - i);
    }
    // First the things already on the field, then those of the description, in one list, so that
    // the replay on the second field can take them by index.
    std::vector<TObjectInstance> Things;
    for (const game::TThing& Thing : C.Before) {
      const auto& Object = std::get<game::TObjectThing>(Thing);
      // Types without a data byte decode to 0, whatever the encoder's thing holds, so the expected
      // object gets 0 too. Before may hold objects only, as std::get throws on a creature.
      Things.emplace_back(Object.Type, Types.HasData(Object.Type) ? Object.Data : 0);
    }
    for (const TObjectInstance& Object : Things) AppendFieldObject(0, 0, 0, Object);
    game::TField Field;
    Field.Things = C.Read;
    for (const auto& [Type, Data] : Expected(&Field)) Things.emplace_back(Type, Data);
    TBytes D;
    game::PutFields(D, {&Field}, Types);
    D.resize(D.size() - size_t(C.Cut));
    const std::string Message = MessageOf([&] { ReadFields(D, 1); });
    if (C.Error != nullptr)
      EXPECT_THAT(Message, HasSubstr(C.Error)) << C.Name;
    else
      EXPECT_EQ(Message, "no error") << C.Name;
    // Just the things that arrived are replayed: 1 + 2 for the cut case, 8 + 2 for the full one.
    for (size_t i = 0; i < C.Before.size() + size_t(C.Appended); ++i) AppendFieldObject(5, 5, 0, Things[i]);
    ASSERT_EQ(Read.getObjectCount(), Appended.getObjectCount()) << C.Name;
    for (int i = 0; i < OBJECTS_PER_POINT; ++i) {
      EXPECT_EQ(Read.getOrder(i), Appended.getOrder(i)) << C.Name << " " << i;
      // The order is compared for all slots, the objects only up to the count.
      if (i >= Read.getObjectCount()) continue;
      EXPECT_EQ(Read.getObject(i).Type, Appended.getObject(i).Type) << C.Name << " " << i;
      EXPECT_EQ(Read.getObject(i).Data, Appended.getObject(i).Data) << C.Name << " " << i;
      EXPECT_EQ(Read.getObject(i).HangDirection, Appended.getObject(i).HangDirection) << C.Name << " " << i;
    }
  }
}

TEST_F(FieldDescriptionTest, CreatureFormsAndTheirRecords) {
  game::TCreatureThing Monster =
      game::NewCreature(0x40000010, std::string("giant spider queen") + std::string(22, 'x'));
  Monster.Health = 55;
  Monster.Direction = 3;
  // The values are the outfit, four colours, the add-ons, the item type and the mount. The item
  // type matters only when the outfit is 0, as with the player below.
  Monster.Outfit = {1, 10, 20, 30, 40, 3, 0, 0};
  Monster.LightBrightness = 4;
  Monster.LightColor = 210;
  Monster.Speed = 300;
  Monster.Skull = 2;
  Monster.Party = 1;
  Monster.Guild = 3;
  Monster.CreatureType = 1;
  Monster.Speech = 2;
  Monster.Mark = 30;
  Monster.PvpHelper = 7;
  Monster.Unpassable = 0;
  game::TCreatureThing Player = game::NewCreature(PLAYER_ID, "ann of the hill", 0);
  Player.Outfit.ObjectType = w::Parcel;
  Player.Speed = 250;
  game::TField Field;
  // The last two creatures come in forms that expect a known record, with ids that have none.
  // Their bytes must still be consumed and their ids still land on the field.
  Field.Things = {game::Object(w::Grass), Monster, Player, game::KnownCreature(0x40000099, 1, 0),
                  game::OutdatedCreature(0x40000098)};
  TBytes D;
  game::PutFields(D, {&Field}, Types);
  ReadFields(D, 1);
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(FieldObjects(0, 0, 0), (std::vector<std::pair<int, int>>{{w::Grass, 0},
                                                                     {CREATURE, 0x40000010},
                                                                     {CREATURE, int(PLAYER_ID)},
                                                                     {CREATURE, 0x40000099},
                                                                     {CREATURE, 0x40000098}}));
  TCreature* M = GetCreature(0x40000010);
  ASSERT_NE(M, nullptr);
  EXPECT_STREQ(M->Name, "Giant Spider Queenxxxxxxxxxxx");  // 29 characters, words capitalised
  EXPECT_EQ(M->Health, 55);
  EXPECT_EQ(M->LookDirection, 3);
  EXPECT_EQ(M->OutfitType, 1);
  EXPECT_EQ(M->OutfitData[3], 40);
  EXPECT_EQ(M->AddOns, 3);
  EXPECT_EQ(M->LightColor, 210);
  EXPECT_EQ(M->Speed, 300);
  EXPECT_EQ(M->PKFlag, 2);
  EXPECT_EQ(M->PARTYFlag, 1);
  EXPECT_EQ(M->GUILDFlag, 3);
  EXPECT_EQ(M->CreatureType, 1);
  EXPECT_EQ(M->SpeechFlag, 2);
  EXPECT_TRUE(M->MarkSet);
  EXPECT_EQ(M->PvpHelper, 7);
  EXPECT_FALSE(M->Unpassable);
  EXPECT_TRUE(M->OnMap);
  TCreature* P = GetCreature(PLAYER_ID);
  ASSERT_NE(P, nullptr);
  EXPECT_STREQ(P->Name, "ann of the hill");  // a player's name as sent
  EXPECT_EQ(P->OutfitType, 0);
  EXPECT_EQ(P->OutfitData[0], w::Parcel);
  EXPECT_EQ(PlayerData.Speed, 250);
  // Only the full form assigns a record; the two shorter ones leave an unknown id without one.
  EXPECT_EQ(GetCreature(0x40000099), nullptr);
  EXPECT_EQ(GetCreature(0x40000098), nullptr);

  // The shorter forms update a known record.
  ClearMap();
  game::TCreatureThing Again = game::OutdatedCreature(0x40000010, 0);
  Again.Outfit.ObjectType = w::Rope;
  Again.Health = 12;
  game::TField Second;
  // The same creature comes twice: the outdated form changes look and health, then the known form
  // sets direction 0 and makes it unpassable. M still points to the record filled by the first
  // read.
  Second.Things = {game::Object(w::Grass), Again, game::KnownCreature(0x40000010, 0, 1)};
  TBytes D2;
  game::PutFields(D2, {&Second}, Types);
  ReadFields(D2, 1);
  EXPECT_EQ(M->Health, 12);
  EXPECT_EQ(M->OutfitType, 0);
  EXPECT_EQ(M->OutfitData[0], w::Rope);
  EXPECT_EQ(M->GUILDFlag, 3);  // not in the outdated form
  EXPECT_EQ(M->LookDirection, 0);
  EXPECT_TRUE(M->Unpassable);
}

TEST_F(FieldDescriptionTest, AnInvalidSpeechFlagFails) {
  game::TCreatureThing Talker = game::NewCreature(0x40000011, "x");
  // The reader passes this value to SetSpeechFlag, which refuses it, so the read fails although
  // the description is well formed.
  Talker.Speech = 6;
  game::TField Field;
  Field.Things = {game::Object(w::Grass), Talker};
  TBytes D;
  game::PutFields(D, {&Field}, Types);
  EXPECT_NE(MessageOf([&] { ReadFields(D, 1); }).find("Invalid speech flag"), std::string::npos);
}

// Values that the map view has no picture for end the connection when they
// arrive, so that no frame fails on them later.
TEST_F(FieldDescriptionTest, EmblemsAndLookItemsWithoutPicturesFail) {
  struct TCase {
    const char* Name;
    std::function<void(game::TCreatureThing&)> Set;
    const char* Error;
  };
  // Each case spoils one value of an otherwise valid creature, so the message names the check that
  // refused it.
  const TCase Cases[] = {
      {"party 12", [](game::TCreatureThing& C) { C.Party = 12; }, "unknown creature party flag"},
      {"skull 7", [](game::TCreatureThing& C) { C.Skull = 7; }, "unknown creature PK flag"},
      {"guild 6", [](game::TCreatureThing& C) { C.Guild = 6; }, "unknown creature guild war flag"},
      {"look item", [](game::TCreatureThing& C) { C.Outfit = {0, 0, 0, 0, 0, 0, w::HighestObject + 1, 0}; },
       "unknown look item"},
      {"look item 99", [](game::TCreatureThing& C) { C.Outfit = {0, 0, 0, 0, 0, 0, 99, 0}; }, "unknown look item"},
      {"outfit", [](game::TCreatureThing& C) { C.Outfit = {w::OutfitCount + 1, 0, 0, 0, 0, 0, 0, 0}; },
       "unknown outfit"},
      {"mount", [](game::TCreatureThing& C) { C.Outfit = {w::Rat, 0, 0, 0, 0, 0, 0, w::OutfitCount + 1}; },
       "unknown mount"},
  };
  for (const TCase& C : Cases) {
    game::TCreatureThing Creature = game::NewCreature(0x40000012, "x");
    C.Set(Creature);
    game::TField Field;
    Field.Things = {game::Object(w::Grass), Creature};
    TBytes D;
    game::PutFields(D, {&Field}, Types);
    EXPECT_NE(MessageOf([&] { ReadFields(D, 1); }).find(C.Error), std::string::npos) << C.Name;
    // The refused value never reached the creature's record.
    const TCreature* Stored = GetCreature(0x40000012);
    // The record exists although the read failed, because the slot is assigned before the look and
    // the emblems are read.
    ASSERT_NE(Stored, nullptr) << C.Name;
    // The three emblems are checked together before one of them is stored, so a wrong guild flag
    // also keeps party and skull at 0.
    EXPECT_TRUE(Stored->PARTYFlag == 0 && Stored->PKFlag == 0 && Stored->GUILDFlag == 0) << C.Name;
    EXPECT_LE(Stored->OutfitType, w::OutfitCount) << C.Name;
    EXPECT_EQ(Stored->Mount, 0) << C.Name;
    EXPECT_TRUE(Stored->OutfitType != 0 || Stored->OutfitData[0] <= w::HighestObject) << C.Name;
  }
  // The last of each is drawn.
  game::TCreatureThing Last = game::NewCreature(0x40000013, "y");
  // Party 11, skull 6 and guild 5 are each one below the values refused above, and so is the item
  // type of the second creature.
  Last.Party = 11;
  Last.Skull = 6;
  Last.Guild = 5;
  game::TCreatureThing Item = game::NewCreature(0x40000014, "z");
  Item.Outfit = {0, 0, 0, 0, 0, 0, w::HighestObject, 0};
  game::TField Field;
  Field.Things = {game::Object(w::Grass), Last, Item};
  TBytes D;
  game::PutFields(D, {&Field}, Types);
  ReadFields(D, 1);
  EXPECT_EQ(GetCreature(0x40000013)->PARTYFlag, 11);
  EXPECT_EQ(GetCreature(0x40000014)->OutfitData[0], w::HighestObject);
}

TEST_F(MapPacketsTest, AFullMapTakesEveryCreatureOffTheMap) {
  const TPosition Player{300, 300, 7};
  game::TWorldMap World;
  World.At(Player).Things = {game::Object(w::Grass), game::NewCreature(PLAYER_ID, "Ann")};
  World.At({302, 300, 7}).Things = {game::Object(w::Grass), game::NewCreature(0x40000001, "Rat")};
  Receive(game::FullMap(World, Player, Types));
  ASSERT_TRUE(GetCreature(0x40000001)->OnMap);
  // The second map no longer names the rat, and no packet says that it left. Its record stays, but
  // OnMap must turn false, while the player is named again and turns back to true.
  World.Clear({302, 300, 7});
  Receive(game::FullMap(World, Player, Types));
  EXPECT_FALSE(GetCreature(0x40000001)->OnMap);
  EXPECT_TRUE(GetCreature(PLAYER_ID)->OnMap);
}

TEST_F(MapPacketsTest, ObjectsReadTheirDetailsByType) {
  const TPosition Player{300, 300, 7};
  game::TWorldMap World;
  game::TObjectThing Coins = game::Object(w::GoldCoin, 42);
  Coins.Mark = 5;
  game::TObjectThing Candle = game::Object(w::Candle);
  Candle.Phase = 2;
  // The four things need different extra bytes after the mark: none, a count, a phase and a
  // liquid. A wrong length for one of them would spoil those after it.
  World.At(Player).Things = {game::Object(w::Grass), Coins, Candle, game::Object(w::Vial, 3)};
  Receive(game::FullMap(World, Player, Types));
  // The player's field is window column 8, row 6, and the last index is the place in the order
  // sent: grass 0, coins 1, candle 2, vial 3.
  const TObjectInstance ReadCoins = GetFieldObject(8, 6, 0, 1);
  EXPECT_EQ(ReadCoins.Data, 42);
  EXPECT_TRUE(ReadCoins.Marked);
  EXPECT_EQ(ReadCoins.Mark, (TRGBColor{0, 0, 255}));
  const TObjectInstance ReadCandle = GetFieldObject(8, 6, 0, 2);
  ASSERT_TRUE(ReadCandle.Animation);
  EXPECT_EQ(ReadCandle.Animation->GetCurrentPhase(), 2);
  EXPECT_FALSE(GetFieldObject(8, 6, 0, 0).Animation);
  EXPECT_EQ(GetFieldObject(8, 6, 0, 3).Data, 3);
}

}  // namespace

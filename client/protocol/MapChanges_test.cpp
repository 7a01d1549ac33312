// Creating, changing and deleting things on fields and moving creatures,
// with the checks against the client's own fields and their dumps.
#include <gmock/gmock.h>

#include "protocol/GameWorldFixture.h"

namespace {

using namespace protocol_test;
using game::TPosition;
using ::testing::HasSubstr;

// The dumps print this id in decimal, as 1073741825.
constexpr uint32_t RAT = 0x40000001;
constexpr uint32_t WOLF = 0x40000002;
using TObjects = std::vector<std::pair<int, int>>;

// Each test starts from the same picture: Ann at 1000, 1000, 7, and two fields east of her grass,
// rat and parcel in slots 0, 1 and 2. The field south of the rat holds a parcel without ground.
class MapChangesTest : public TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    // 18 by 14 fields of grass, from 8 west and 6 north of the player to 9 east and 7 south, which
    // puts her at 8, 6 in the window.
    for (int dx = -8; dx <= 9; ++dx)
      for (int dy = -6; dy <= 7; ++dy)
        World.At({uint16_t(1000 + dx), uint16_t(1000 + dy), 7}).Things = {game::Object(w::Grass)};
    World.At(Player).Things.push_back(game::NewCreature(PLAYER_ID, "Ann"));
    World.At({1002, 1000, 7}).Things.push_back(game::NewCreature(RAT, "rat", w::Rat));
    World.At({1002, 1000, 7}).Things.push_back(game::Object(w::Parcel));
    // Assigned, not added, so the grass placed by the loop is gone.
    World.At({1002, 1001, 7}).Things = {game::Object(w::Parcel)};  // no ground
    // Sent once the world is complete; the client knows of it only through this packet.
    Receive(game::FullMap(World, Player, Types));
  }
  // Offsets are from the player: At(2, 0) is 1002, 1000, 7.
  static TPosition At(int dx, int dy, int z = 7) { return {uint16_t(1000 + dx), uint16_t(1000 + dy), uint8_t(z)}; }
  // Window field of a world position.
  static TObjects Field(TPosition P) {
    int x = P.X, y = P.Y, z = P.Z;
    WorldToWindow(x, y, z);
    return FieldObjects(x, y, z);
  }

  const TPosition Player{1000, 1000, 7};
  game::TWorldMap World;
};

TEST_F(MapChangesTest, CreateByPriorityOrAtAStackPosition) {
  // With 255 the border goes between the ground and the rat, not to the end of the stack.
  Receive(game::CreateOnMap(At(2, 0), 255, game::Object(w::Border), Types));
  EXPECT_EQ(Field(At(2, 0)), (TObjects{{w::Grass, 0}, {w::Border, 0}, {CREATURE, int(RAT)}, {w::Parcel, 0}}));
  // Slot 2 is taken literally, and the rat and the parcel move up by one.
  Receive(game::CreateOnMap(At(2, 0), 2, game::Object(w::GoldCoin, 9), Types));
  EXPECT_EQ(Field(At(2, 0)),
            (TObjects{{w::Grass, 0}, {w::Border, 0}, {w::GoldCoin, 9}, {CREATURE, int(RAT)}, {w::Parcel, 0}}));
  Receive(game::CreateOnMap(At(3, 0), 255, game::NewCreature(WOLF, "wolf"), Types));
  EXPECT_EQ(Field(At(3, 0)), (TObjects{{w::Grass, 0}, {CREATURE, int(WOLF)}}));
  EXPECT_EQ(GetCreature(WOLF)->RealX, 1003);
  EXPECT_TRUE(GetCreature(WOLF)->OnMap);
  // A stack position beyond the count fails in the field operation.
  EXPECT_THAT(ReceiveMessage(game::CreateOnMap(At(3, 0), 5, game::Object(w::Parcel), Types)),
              HasSubstr("Position<=Point.getObjectCount()"));
}

TEST_F(MapChangesTest, ChangeAndDeleteByField) {
  Receive(game::ChangeOnMap(At(2, 0), 2, game::Object(w::GoldCoin, 3), Types));
  EXPECT_EQ(Field(At(2, 0)), (TObjects{{w::Grass, 0}, {CREATURE, int(RAT)}, {w::GoldCoin, 3}}));
  // Replacing the creature takes it off the map.
  Receive(game::ChangeOnMap(At(2, 0), 1, game::Object(w::Parcel), Types));
  EXPECT_FALSE(GetCreature(RAT)->OnMap);
  // Slot 1 now holds the parcel that replaced the rat. Deleting it moves the coins down from slot
  // 2.
  Receive(game::DeleteOnMap(At(2, 0), 1));
  EXPECT_EQ(Field(At(2, 0)), (TObjects{{w::Grass, 0}, {w::GoldCoin, 3}}));
}

TEST_F(MapChangesTest, AMisplacedObjectIsReportedWithTheFieldDump) {
  // Slots 0 to 2 are filled, so 3 is a valid slot with nothing in it. The two lists in the dump
  // differ because display order puts the parcel before the rat.
  const std::string Message = ReceiveMessage(game::DeleteOnMap(At(2, 0), 3));
  EXPECT_THAT(Message, HasSubstr("Object is not where it should be, reason:\n"
                                 " hx: 10 hy: 6 hz: 0 Pos: 3\n"
                                 " Cylinder (1):  (100,0) (114,0) (99,1073741825)\n"
                                 " Cylinder (2):  (100,0) (99,1073741825) (114,0)(-)(-)(-)(-)(-)(-)(-)"));
  EXPECT_THAT(ReceiveMessage(game::ChangeOnMap(At(2, 0), 3, game::Object(w::Parcel), Types)),
              HasSubstr("Object is not where it should be"));
  // Slot 10 is past the last one and fails in the range check of the field access, before the test
  // for an empty slot.
  EXPECT_THAT(ReceiveMessage(game::DeleteOnMap(At(2, 0), 10)), HasSubstr("In(Position,0,OBJECTS_PER_POINT-1)"));
  EXPECT_EQ(Field(At(2, 0)).size(), 3u);
}

TEST_F(MapChangesTest, ChangeByIdTakesOnlyACreatureAndKeepsItsPosition) {
  game::TCreatureThing Changed = game::OutdatedCreature(RAT, w::Rat);
  Changed.Health = 40;
  Receive(game::ChangeOnMapById(RAT, Changed));
  TCreature* Rat = GetCreature(RAT);
  EXPECT_EQ(Rat->Health, 40);
  // It keeps the position of its field, and its field keeps it.
  EXPECT_EQ(Rat->RealX, 1002);
  EXPECT_EQ(Rat->RealY, 1000);
  EXPECT_EQ(Rat->RealZ, 7);
  EXPECT_TRUE(Rat->OnMap);
  EXPECT_EQ(Field(At(2, 0))[1], (std::pair<int, int>{CREATURE, int(RAT)}));

  // A packet built by hand: the type, 0xFFFF in place of x, and the id 0x40000001 with its lowest
  // byte first. An object follows where a creature marker must stand.
  TBytes Object = {0x6B, 0xFF, 0xFF, 1, 0, 0, 0x40};
  game::PutObject(Object, game::Object(w::Parcel), Types);
  EXPECT_THAT(ReceiveMessage(Object), HasSubstr("Received an object when a creature was expected."));
}

TEST_F(MapChangesTest, DeleteByIdOnlyTakesTheCreatureOffTheMap) {
  Receive(game::DeleteOnMapById(RAT));
  EXPECT_FALSE(GetCreature(RAT)->OnMap);
  // The field still lists the rat; only the flag in its record has changed.
  EXPECT_EQ(Field(At(2, 0))[1], (std::pair<int, int>{CREATURE, int(RAT)}));
  Receive(game::DeleteOnMapById(0x40000777));  // unknown: nothing
}

TEST_F(MapChangesTest, AStepOntoGroundAndJumps) {
  Receive(game::MoveCreature(At(2, 0), 1, At(3, 0)));
  TCreature* Rat = GetCreature(RAT);
  EXPECT_EQ(Field(At(2, 0)), (TObjects{{w::Grass, 0}, {w::Parcel, 0}}));
  EXPECT_EQ(Field(At(3, 0)), (TObjects{{w::Grass, 0}, {CREATURE, int(RAT)}}));
  EXPECT_EQ(Rat->RealX, 1003);
  EXPECT_TRUE(Rat->Moving);
  // The record already names the new field, so the step to the east begins 32 behind it.
  EXPECT_EQ(Rat->DeltaX, -32);
  EXPECT_EQ(Rat->LookDirection, 1);

  struct TJump {
    TPosition To;
    int Direction;
  };
  // A jump north-east turns east; north turns north; one floor up keeps the
  // direction of the delta.
  const TJump Jumps[] = {{At(5, -2), 1}, {At(5, -4), 0}, {At(4, -5, 6), 3}};
  TPosition From = At(3, 0);
  for (const TJump& J : Jumps) {
    int rx = From.X, ry = From.Y, rz = From.Z;
    WorldToWindow(rx, ry, rz);
    // The slot depends on what the field already holds, so it is looked up before each move.
    int Slot = -1;
    for (int i = 0; i < GetMapPoint(rx, ry, rz).getObjectCount(); ++i)
      if (GetFieldObject(rx, ry, rz, i).Data == int(RAT)) Slot = i;
    ASSERT_GE(Slot, 0);
    Receive(game::MoveCreature(From, uint8_t(Slot), J.To));
    EXPECT_EQ(Rat->LookDirection, J.Direction);
    EXPECT_EQ(Rat->StepDistanceX, 0);  // a step of no length
    EXPECT_EQ(Rat->DeltaX, 0);
    EXPECT_EQ(Rat->RealX, J.To.X);
    EXPECT_EQ(Rat->RealZ, J.To.Z);
    EXPECT_EQ(Field(J.To).back(), (std::pair<int, int>{CREATURE, int(RAT)}));
    From = J.To;
  }
}

TEST_F(MapChangesTest, MovesThatDisagreeWithTheFields) {
  // Onto a field without ground: the record has moved, the fields have not.
  const std::string NoBank = ReceiveMessage(game::MoveCreature(At(2, 0), 1, At(2, 1)));
  EXPECT_THAT(NoBank, HasSubstr("no bank as first object [bug0000484], reason:\n StartX: 10 StartY: 6 StartZ: 0\n"
                                " RNum: 1\n DestX: 10 DestY: 7 DestZ: 0\n dx: 0 dy: 1 dz: 0\n"
                                " abs_sx: 1002 abs_sy: 1000 abs_sz: 7\n abs_zx: 1002 abs_zy: 1001 abs_zz: 7\n"
                                " Start Cylinder (1):  (100,0) (114,0) (99,1073741825)\n"));
  EXPECT_THAT(NoBank, HasSubstr(" Destination Cylinder (2):  (114,0)(-)(-)(-)(-)(-)(-)(-)(-)(-)\n"
                                " ID: 1073741825 Name: Rat\n RealX: 1002 RealY: 1001 RealZ: 7\n DeltaX: 0 DeltaY: 0"));
  TCreature* Rat = GetCreature(RAT);
  EXPECT_EQ(Rat->RealY, 1001);
  EXPECT_EQ(Field(At(2, 0)).size(), 3u);
  // The refused move has advanced the record, so it is put back to match the fields. The move by
  // id below measures its distance from here and needs a difference of 1 to count as a step.
  Rat->RealY = 1000;
  // The source slot holds an object, or nothing.
  EXPECT_THAT(ReceiveMessage(game::MoveCreature(At(2, 0), 2, At(3, 0))),
              HasSubstr("no creature anymore [bug0000017] (114, 0), reason:"));
  // Slot 5 is empty, so the message carries no type and data, unlike slot 2 with its parcel.
  EXPECT_THAT(ReceiveMessage(game::MoveCreature(At(2, 0), 5, At(3, 0))),
              HasSubstr("no creature anymore [bug0000017], reason:"));
  EXPECT_EQ(Field(At(3, 0)).size(), 1u);
  // By id onto a field without ground.
  EXPECT_THAT(ReceiveMessage(game::MoveCreatureById(RAT, At(2, 1))), HasSubstr("[bug0000484]"));
  // By id the ground is checked before the record is written, so here the position has not moved.
  EXPECT_EQ(Rat->RealY, 1000);
}

TEST_F(MapChangesTest, TheOwnCreatureMustStandOnThePlayersField) {
  // Slot 1 is Ann's own creature, above the grass.
  Receive(game::DeleteOnMap(Player, 1));
  EXPECT_THAT(ReceiveMessage(game::MoveCreature(At(2, 0), 1, At(3, 0))),
              HasSubstr("Player object is not where it should be, reason:\n hx: 8 hy: 6 hz: 0\n"));
  // A full player's field passes.
  for (int i = 0; i < 9; ++i) Receive(game::CreateOnMap(Player, 1, game::Object(w::Parcel), Types));
  Receive(game::MoveCreature(At(2, 0), 1, At(3, 0)));
  EXPECT_EQ(GetCreature(RAT)->RealX, 1003);
}

TEST_F(MapChangesTest, MoveByIdLeavesNoCopyOnTheOldField) {
  // Names no source field, so the client has to find the rat's old slot itself.
  Receive(game::MoveCreatureById(RAT, At(3, 0)));
  EXPECT_EQ(Field(At(2, 0)), (TObjects{{w::Grass, 0}, {w::Parcel, 0}}));
  EXPECT_EQ(Field(At(3, 0)), (TObjects{{w::Grass, 0}, {CREATURE, int(RAT)}}));
  EXPECT_TRUE(GetCreature(RAT)->Moving);
  // A jump by id, and an unknown id that changes nothing.
  Receive(game::MoveCreatureById(RAT, At(6, 3)));
  EXPECT_EQ(Field(At(3, 0)), (TObjects{{w::Grass, 0}}));
  EXPECT_EQ(Field(At(6, 3)), (TObjects{{w::Grass, 0}, {CREATURE, int(RAT)}}));
  // The jump is by 3, 3, and the horizontal part decides: east.
  EXPECT_EQ(GetCreature(RAT)->LookDirection, 1);
  Receive(game::MoveCreatureById(0x40000555, At(4, 4)));
  EXPECT_EQ(Field(At(4, 4)), (TObjects{{w::Grass, 0}}));
}

TEST_F(MapChangesTest, CreatingTheOwnCreatureStopsTheWalk) {
  // Stands for a walk in progress; the creation must set it back to 0.
  PredictedStepX = 1;
  Receive(game::CreateOnMap(At(1, 0), 255, game::KnownCreature(PLAYER_ID), Types));
  EXPECT_EQ(PredictedStepX, 0);
}

}  // namespace

// Walking corrections and the floor changes with the floors they bring.
#include "chat/Talkboxes.h"
#include "protocol/Commands.h"
#include "protocol/GameWorldFixture.h"

namespace {

using namespace protocol_test;
using game::TPosition;

class FloorPacketsTest : public TGameWorldTest {
 protected:
  // Ground on every floor around (X, Y), a different type on every other floor.
  static game::TWorldMap BuildWorld(int X, int Y) {
    game::TWorldMap World;
    for (int z = 0; z <= 15; ++z)
      for (int dx = -12; dx <= 12; ++dx)
        for (int dy = -12; dy <= 12; ++dy) {
          // Leaves about a quarter of the fields empty, in a pattern that shifts from floor to
          // floor, so the packets hold runs of skipped fields.
          if ((dx * 3 + dy + z) % 4 == 0) continue;
          game::TField& F = World.At({uint16_t(X + dx), uint16_t(Y + dy), uint8_t(z)});
          F.Things = {game::Object(z % 2 ? w::Grass : w::StoneFloor)};
          // The amount is the floor number plus one, 1 to 16, so a floor stored at the wrong level
          // shows in the comparison.
          if ((dx + dy) % 5 == 0) F.Things.push_back(game::Object(w::GoldCoin, uint8_t(z + 1)));
        }
    return World;
  }
  // Keeps the world, because the floor packets and CompareWindow must use the same fields as the
  // full map.
  void EnterAt(TPosition P) {
    World = BuildWorld(P.X, P.Y);
    Receive(game::FullMap(World, P, Types));
  }
  game::TWorldMap World;
};

TEST_F(FloorPacketsTest, FloorChangesReadTheFloorsThatComeIntoView) {
  struct TCase {
    uint8_t From;
    bool Up;
    size_t Floors;  // floors the packet carries
  };
  // The cases sit around the limits. From 13 down to 14 nothing new appears, since two floors
  // further down would be 16. From 7 to 8 the floors 8, 9 and 10 appear, and from 8 to 7 the
  // floors 5 to 0.
  const TCase Cases[] = {{12, false, 1}, {13, false, 0}, {14, false, 0}, {7, false, 3}, {9, false, 1},
                         {8, true, 6},   {10, true, 1},  {6, true, 0},   {15, true, 1}, {9, true, 1}};
  for (const TCase& C : Cases) {
    TPosition P{2000, 2000, C.From};
    EnterAt(P);
    // A step under way when the floor changes; it must be gone afterwards.
    PredictedStepX = 1;
    // A floor change also shifts the player by one field in x and y, forward when going up and
    // back when going down.
    P.X = uint16_t(P.X + (C.Up ? 1 : -1));
    P.Y = uint16_t(P.Y + (C.Up ? 1 : -1));
    P.Z = uint8_t(P.Z + (C.Up ? -1 : 1));
    const TBytes Packet = C.Up ? game::TopFloor(World, P, Types) : game::BottomFloor(World, P, Types);
    MapViewChanged = false;
    Receive(Packet);
    EXPECT_TRUE(MapViewChanged);  // the talk boxes are placed anew
    EXPECT_EQ(PlayerPositionX, P.X);
    EXPECT_EQ(PlayerPositionZ, P.Z);
    // Compares the window with the world, so the floors that were kept and moved count as well as
    // those just read.
    EXPECT_EQ(CompareWindow(World), 0) << int(C.From) << (C.Up ? " up" : " down");
    EXPECT_EQ(PredictedStepX, 0);
    // The client read exactly as many floors as the packet held.
    EXPECT_EQ(Unread(), 0);
  }
}

TEST_F(FloorPacketsTest, TheSeventeenthSnapBackInARowStopsTheWalk) {
  EnterAt({3000, 3000, 7});
  // The key is global, so it is cleared of what an earlier test may have left.
  SnapBackKey = TSnapBackKey();
  AttackTarget = 77;
  // The first of these only notes the place, so after sixteen the count is 15, one short of the
  // limit.
  for (int i = 1; i <= 16; ++i) Receive(game::SnapBack(2));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(AttackTarget, 77u);
  Receive(game::SnapBack(2));
  const auto Commands = Sent();
  ASSERT_EQ(Commands.size(), 1u);
  EXPECT_EQ(Commands[0], TBytes{0xBE});
  EXPECT_EQ(AttackTarget, 0u);
  EXPECT_EQ(SnapBackKey.Repeats, 0);
  // A snap-back at another place starts counting again.
  for (int i = 0; i < 10; ++i) Receive(game::SnapBack(1));
  // The predicted step is part of the place. With it x becomes 3001, and the ten repeats counted
  // at 3000 are dropped.
  PredictedStepX = 1;
  Receive(game::SnapBack(1));
  EXPECT_EQ(SnapBackKey.Repeats, 0);
  EXPECT_EQ(SnapBackKey.x, 3001);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(FloorPacketsTest, WaitDelaysTheOwnCreaturesNextStep) {
  game::TWorldMap W;
  W.At({100, 100, 7}).Things = {game::Object(w::Grass), game::NewCreature(PLAYER_ID, "Ann")};
  Receive(game::FullMap(W, {100, 100, 7}, Types));
  TCreature* Own = GetCreature(PLAYER_ID);
  ASSERT_NE(Own, nullptr);
  // The delay is added to the time already there, so the test compares against the old value.
  const int64_t Before = Own->NextStepTime;
  Receive(game::Wait(350));
  EXPECT_EQ(Own->NextStepTime, Before + 350);
  SetPlayerID(0x10000999);  // no record: dropped
  Receive(game::Wait(350));
  EXPECT_EQ(Own->NextStepTime, Before + 350);
}

}  // namespace

/*
 * Checks step timing, the own player's walk and its status texts on a fake clock, so that offsets
 * can be compared at exact milliseconds. The fixture builds a small grass world around the player;
 * Put places obstacles and ServerMovesPlayer plays the server's part. A typical test requests a
 * walk, advances the clock, calls AnimateCreatureSteps and reads the global walk state and the
 * creature record. With the fixture's timing a straight step on grass takes 700 ms, so 701 ms is
 * the first whole millisecond after its end.
 */
#include "world/Walking.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "platform/sys/Clock.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/MapTestWorld.h"
#include "world/PathFinder.h"
#include "world/Player.h"

namespace {

using platform::sys::FakeClock;

constexpr uint32_t PLAYER = 0x10000001;
constexpr uint32_t MONSTER = 0x40000001;
constexpr int X0 = 32000, Y0 = 32000, Z0 = 7;

// With M = 0 the effective speed is K + 0.5, truncated: 220 here.
void SetSpeed220() { SetWalkTiming(50, 0.0, 0.0, 219.6); }

// Fresh static objects on a fake clock; the map module started on a small
// type table; the own player at (32000, 32000, 7) on a floor of grass
// (ground speed 150) that the automap has seen.
class WalkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyStaticObjects();
    ConstructStaticObjects();
    Clock.advanceMilliseconds(10000);
    World = std::make_unique<maptest::TTempWorld>();
    InitPlayerData();
    SetPlayerID(PLAYER);
    SetPlayerHitPoints(100);
    SetSpeed220();
    PlayerPositionX = X0;
    PlayerPositionY = Y0;
    PlayerPositionZ = Z0;
    // The slot must carry the ID given to SetPlayerID; otherwise the walking code finds no own
    // creature and treats this one as a stranger.
    Player = AssignCreatureSlot(0, PLAYER);
    Player->Speed = 220;
    Player->SetPosition(X0, Y0, Z0);
    FillFloor();
    SetStatusMessage(nullptr);
  }
  void TearDown() override {
    World.reset();
    // The timing lives outside the static objects, so it would otherwise carry over into the next
    // test.
    SetWalkTiming(50, 0.0, 0.0, 0.0);
    DestroyStaticObjects();
  }

  // Grass on every empty field of the player's floor, then the automap.
  static void FillFloor() {
    // Fields that already have an object at position 0 are left alone, so repeated calls do not
    // pile up grass.
    const int rz = GetPlayerWindowZ();
    for (int rx = 0; rx < MAPSIZE_X; ++rx)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry)
        if (GetFieldObject(rx, ry, rz, 0).Type == 0) AppendFieldObject(rx, ry, rz, TObjectInstance(maptest::GROUND, 0));
    UpdateAutomap();
  }
  static void UpdateAutomap() {
    for (int rx = 0; rx < MAPSIZE_X; ++rx)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry) UpdateAutomapField(rx, ry);
  }
  // Puts an object on the field at offset (dx, dy) from the player.
  static void Put(int dx, int dy, int Type) {
    AppendFieldObject(PLAYER_WINDOW_X + dx, PLAYER_WINDOW_Y + dy, GetPlayerWindowZ(), TObjectInstance(Type, 0));
    UpdateAutomap();
  }
  // What a move packet of the own player by one field does.
  void ServerMovesPlayer(int dx, int dy) {
    Player->StartCreatureStep(dx, dy, 150);
    Player->RealX += dx;
    Player->RealY += dy;
    // The window moves against the step, and fields that come in empty at the edge get their
    // ground from FillFloor.
    ShiftMapWindow(-dx, -dy);
    FillFloor();
  }
  std::vector<int> Path() const { return std::vector<int>(WalkSteps, WalkSteps + WalkStepCount); }
  static std::string Status() { return GetStatusMessage(); }

  FakeClock Clock{1000000000ULL * 3600};
  std::unique_ptr<maptest::TTempWorld> World;
  TCreature* Player = nullptr;
};

TEST(EffectiveSpeed, FormulaAndItsLimits) {
  const double Inf = std::numeric_limits<double>::infinity();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double M, A, K;
    int Speed, Effective;
  };
  // In the third row ln(220 + 261.29) is about 6.1765; times 857.36, less 4795.01, plus 0.5 gives
  // about 500.95, cut to 500. The rows with NaN or infinity end at 0, finite values out of range
  // at the limits of int.
  const Case Cases[] = {
      {0.0, 0.0, 219.6, 220, 220},
      {1.0, 0.0, 0.0, 148, 5},  // ln 148 = 4.997 + 0.5
      {857.36, 261.29, -4795.01, 220, 500},
      {1.0, 10.0, 0.0, -10, 0},  // at -A
      {1.0, 10.0, 0.0, -20, 0},  // below -A
      {NaN, 0.0, 0.0, 100, 0},
      {1.0, NaN, 0.0, 100, 0},
      {1.0, 0.0, Inf, 100, 0},
      {Inf, 0.0, 0.0, 100, 0},
      {-Inf, 0.0, 0.0, 100, 0},
      {0.0, 0.0, 1e12, 100, INT_MAX},
      {0.0, 0.0, -1e12, 100, INT_MIN},
  };
  for (const Case& C : Cases) {
    SetWalkTiming(50, C.M, C.A, C.K);
    TCreature Creature;
    Creature.Speed = C.Speed;
    EXPECT_EQ(Creature.GetEffectiveSpeed(), C.Effective) << C.M << " " << C.A << " " << C.K;
  }
  SetWalkTiming(50, 0.0, 0.0, 0.0);
}

TEST_F(WalkingTest, StepTimesAreWholeBeats) {
  struct Case {
    int Beat, dx, dy, Ground;
    double K;
    int Duration, NextStep;
  };
  // The effective speed is K + 0.5 cut to an integer, here 220, 200 or the lower limit of int,
  // which is raised to 1. Row one: 150000 / 220 = 681, then (681 + 49) / 50 = 14 beats, or 700 ms.
  // The wait after a diagonal step, 450000 / 220 = 2045, is not rounded to beats.
  const Case Cases[] = {
      {50, 1, 0, 150, 219.6, 700, 700},        // 681 rounded up to the beat
      {50, 1, 1, 150, 219.6, 700, 2045},       // a diagonal step holds the next one back
      {50, 0, -1, 100, 199.6, 500, 500},       // exactly a whole number of beats
      {0, 1, 0, 150, 219.6, 681, 681},         // a beat of 0 counts as 1
      {50, 1, 0, 150, -1e12, 150000, 150000},  // speed below 1 counts as 1
  };
  for (const Case& C : Cases) {
    SetWalkTiming(C.Beat, 0.0, 0.0, C.K);
    TCreature& Monster = *AssignCreatureSlot(0, MONSTER);
    Monster.Speed = 220;
    const int64_t Now = GetElapsedMilliseconds();
    Monster.StartCreatureStep(C.dx, C.dy, C.Ground);
    EXPECT_EQ(Monster.StepDuration, C.Duration) << C.Beat << " " << C.Ground;
    EXPECT_EQ(Monster.StepEndTime, Now + C.Duration);
    EXPECT_EQ(Monster.NextStepTime, Now + C.NextStep);
    EXPECT_EQ(Monster.DeltaX, -32 * C.dx);
    EXPECT_EQ(Monster.DeltaY, -32 * C.dy);
    EXPECT_EQ(Monster.StepDistanceX, 32 * std::abs(C.dx));
    EXPECT_EQ(Monster.StepDistanceY, 32 * std::abs(C.dy));
    EXPECT_TRUE(Monster.Moving);
  }
}

TEST_F(WalkingTest, TheOffsetShrinksWithTheTimeLeft) {
  TCreature& Monster = *AssignCreatureSlot(0, MONSTER);
  Monster.Speed = 220;
  Monster.LookDirection = 2;
  Monster.StartCreatureStep(-1, 1, 150);  // 700 ms, next step after 2045 ms
  EXPECT_EQ(Monster.LookDirection, 3);
  EXPECT_EQ(Monster.GetDisplayDirection(), 3);
  struct Sample {
    int At, DeltaX, DeltaY;
    bool Moving;
  };
  int Elapsed = 0;
  // The size of the offset is 32 times the time left over 700, cut down: at 678 ms, 22 * 32 / 700
  // = 1.006 leaves 1. At 2045 ms the creature still counts as moving, because the time must have
  // passed, not just been reached.
  for (const Sample& S :
       {Sample{0, 32, -32, true}, Sample{175, 24, -24, true}, Sample{350, 16, -16, true}, Sample{678, 1, -1, true},
        Sample{700, 0, 0, true}, Sample{2045, 0, 0, true}, Sample{2046, 0, 0, false}}) {
    Clock.advanceMilliseconds(uint64_t(S.At - Elapsed));
    Elapsed = S.At;
    EXPECT_FALSE(AnimateCreatureSteps());
    EXPECT_EQ(Monster.GetWalkOffsetX(), S.DeltaX) << S.At;
    EXPECT_EQ(Monster.GetWalkOffsetY(), S.DeltaY) << S.At;
    EXPECT_EQ(Monster.Moving, S.Moving) << S.At;
  }
  // The step is over, so this now reads LookDirection, which the step itself turned from 2 to 3.
  EXPECT_EQ(Monster.GetDisplayDirection(), 3);
}

TEST_F(WalkingTest, StepTimesRunPast24Days) {
  // Thirty days are 2592000000 ms, more than INT_MAX at 2147483647, so a 32-bit time would
  // overflow here.
  Clock.advanceMilliseconds(30ULL * 24 * 3600 * 1000);
  TCreature& Monster = *AssignCreatureSlot(0, MONSTER);
  Monster.Speed = 220;
  Monster.StartCreatureStep(1, 0, 150);
  EXPECT_GT(Monster.StepEndTime, INT_MAX);
  Clock.advanceMilliseconds(350);
  AnimateCreatureSteps();
  EXPECT_EQ(Monster.DeltaX, -16);
  Clock.advanceMilliseconds(351);
  AnimateCreatureSteps();
  EXPECT_FALSE(Monster.Moving);
}

TEST_F(WalkingTest, APlannedPathStartsItsFirstStepAtOnce) {
  EXPECT_EQ(WalkToField(X0 + 3, Y0, Z0, true, false), 1);
  EXPECT_EQ(Path(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(DestX, 0);  // the whole path is planned
  EXPECT_EQ(PredictedStepX, 1);
  EXPECT_EQ(PredictedStepY, 0);
  EXPECT_EQ(WalkStepIndex, 1);
  EXPECT_EQ(PathMarker, 537);
  EXPECT_TRUE(Player->Moving);
  // Drawn from its field toward the next one: the window is not shifted yet.
  EXPECT_EQ(Player->DeltaX, -32);
  // The sum of -32 from the step and 32 for the predicted field.
  EXPECT_EQ(Player->GetWalkOffsetX(), 0);
  EXPECT_EQ(Player->GetDisplayDirection(), 1);
  Clock.advanceMilliseconds(350);
  AnimateCreatureSteps();
  EXPECT_EQ(Player->GetWalkOffsetX(), 16);
  EXPECT_EQ(GetPlayerStep(0), 1);
  EXPECT_EQ(GetPlayerStep(2), 1);
  try {
    // Valid indexes are 0 to 2; the text shows the index, the number of steps and PathMarker.
    GetPlayerStep(3);
    FAIL();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("invalid player step, reason:\n (Step: 3 Number: 3 Line: 537)"),
              std::string::npos)
        << Error.getErrorMessage();
  }
}

TEST_F(WalkingTest, TheServersMatchingMoveKeepsTheStepRunning) {
  WalkToField(X0 + 3, Y0, Z0, true, false);
  Clock.advanceMilliseconds(300);
  AnimateCreatureSteps();
  const int Offset = Player->DeltaX;
  const int64_t End = Player->StepEndTime;
  ServerMovesPlayer(1, 0);
  EXPECT_EQ(PredictedStepX, 0);
  EXPECT_EQ(Player->DeltaX, Offset);
  EXPECT_EQ(Player->StepEndTime, End);
  EXPECT_EQ(WalkStepIndex, 1);
  EXPECT_EQ(Player->GetWalkOffsetX(), Offset);
  // The step ends; the next one of the path starts locally.
  Clock.advanceMilliseconds(401);
  EXPECT_FALSE(AnimateCreatureSteps());
  EXPECT_EQ(PredictedStepX, 1);
  EXPECT_EQ(WalkStepIndex, 2);
  EXPECT_EQ(Player->DeltaX, -32);
}

TEST_F(WalkingTest, WithoutTheServersAnswerTheNextStepWaits) {
  WalkToField(X0 + 3, Y0, Z0, true, false);
  // The pass ends the slide, finds the prediction unanswered and sets Moving again. The index
  // stays at 1 and the player is drawn a full field ahead, 0 + 32.
  Clock.advanceMilliseconds(701);
  AnimateCreatureSteps();
  EXPECT_EQ(WalkStepIndex, 1);
  EXPECT_EQ(PredictedStepX, 1);
  EXPECT_TRUE(Player->Moving);  // looked at again on the next pass
  EXPECT_EQ(Player->DeltaX, 0);
  EXPECT_EQ(Player->GetWalkOffsetX(), 32);
}

TEST_F(WalkingTest, ADifferentMoveDropsThePrediction) {
  WalkToField(X0 + 3, Y0, Z0, true, false);
  ServerMovesPlayer(0, 1);
  EXPECT_EQ(PredictedStepX, 0);
  EXPECT_EQ(PredictedStepY, 0);
  // One for the predicted step and one for the server's differing move.
  EXPECT_EQ(WalkStepIndex, 2);
  EXPECT_EQ(Player->DeltaX, 0);
  EXPECT_EQ(Player->DeltaY, -32);
  EXPECT_EQ(Player->GetDisplayDirection(), 2);
}

TEST_F(WalkingTest, AClickWhileWalkingWaitsForTheServer) {
  WalkToField(X0 + 3, Y0, Z0, true, false);
  EXPECT_EQ(WalkToField(X0, Y0 + 4, Z0, true, false), 2);
  EXPECT_TRUE(ReplanPending);
  // The destination changes to this field, but the stop command is already due, so nothing more is
  // to be sent.
  EXPECT_EQ(WalkToField(X0 - 2, Y0, Z0, true, false), 0);  // still pending
  // The stop command is answered with a snap-back: the new path goes out.
  EXPECT_TRUE(SnapBackPlayer(2));
  EXPECT_FALSE(ReplanPending);
  // Two steps of (-1, 0) toward the last destination, planned from the player's own field because
  // the prediction was dropped first.
  EXPECT_EQ(Path(), (std::vector<int>{5, 5}));
  EXPECT_EQ(PredictedStepX, -1);
  EXPECT_EQ(Player->LookDirection, 3);
}

TEST_F(WalkingTest, SnapBackDuringAServerStepOnlyTurns) {
  Player->StartCreatureStep(0, 1, 150);  // a push by the server
  // Nothing is predicted and the player is moving, so the call returns after the turn, and the
  // pushed step runs on.
  EXPECT_FALSE(SnapBackPlayer(1));
  EXPECT_EQ(Player->LookDirection, 1);
  EXPECT_EQ(Player->DeltaY, -32);
  EXPECT_TRUE(Player->Moving);
  EXPECT_EQ(PathMarker, 631);
}

TEST_F(WalkingTest, SnapBackDropsThePredictionAndDrawsThePlayerOnItsField) {
  WalkToField(X0 + 3, Y0, Z0, true, false);
  ASSERT_EQ(DestX, 0);
  EXPECT_FALSE(SnapBackPlayer(0));  // the destination was planned whole
  EXPECT_EQ(PredictedStepX, 0);
  EXPECT_EQ(Player->GetWalkOffsetX(), 0);
  EXPECT_EQ(Player->LookDirection, 0);
  // The step of length 0 sets NextStepTime to the present moment, and the pass needs a later time
  // to end it.
  Clock.advanceMilliseconds(1);
  AnimateCreatureSteps();
  EXPECT_FALSE(Player->Moving);
}

TEST_F(WalkingTest, BlockedFieldsInViewAreRefused) {
  Put(2, 0, maptest::WALL);
  EXPECT_EQ(WalkToField(X0 + 2, Y0, Z0, true, false), 0);
  EXPECT_EQ(Status(), "Sorry, not possible.");
  EXPECT_EQ(DestX, 0);
  EXPECT_EQ(WalkStepCount, 0);
  // Outside the visible part the path finder decides.
  Put(8, 0, maptest::WALL);
  SetStatusMessage(nullptr);
  // MustReach is false here, so a path that stops beside the wall is accepted.
  EXPECT_EQ(WalkToField(X0 + 8, Y0, Z0, false, false), 1);
  EXPECT_EQ(Status(), "");
  int dx = 0, dy = 0;
  // The wall at (2, 0) stands in the straight line, so the sum of the steps is compared, not the
  // list.
  for (int Step : Path()) {
    int sx = 0, sy = 0;
    GetStepOffset(Step, sx, sy);
    dx += sx;
    dy += sy;
  }
  EXPECT_EQ(dx, 7);  // ends next to the wall
  EXPECT_EQ(dy, 0);
}

TEST_F(WalkingTest, TheFieldThePlayerStandsOrStepsOnIsNoRequest) {
  EXPECT_EQ(WalkToField(X0, Y0, Z0, true, false), 0);
  EXPECT_EQ(DestX, 0);
  WalkToField(X0 + 3, Y0, Z0, true, false);
  const int Count = WalkStepCount;
  // The window has not shifted, but position plus predicted step already gives X0 + 1.
  EXPECT_EQ(WalkToField(X0 + 1, Y0, Z0, true, false), 0);  // the field stepped onto
  EXPECT_EQ(WalkStepCount, Count);
  EXPECT_FALSE(ReplanPending);
}

TEST_F(WalkingTest, PathFinderFailuresGoToTheStatusLine) {
  struct Case {
    int x, y, z;
    const char* Text;
  };
  for (const Case& C :
       {Case{X0 + 1, Y0, Z0 - 1, "First go upstairs."}, Case{X0 + 1, Y0, Z0 + 1, "First go downstairs."},
        Case{X0 + 111, Y0, Z0, "Destination is out of range."}}) {
    SetStatusMessage(nullptr);
    EXPECT_EQ(WalkToField(C.x, C.y, C.z, true, false), 0);
    EXPECT_EQ(Status(), C.Text);
    EXPECT_EQ(DestX, 0);
  }
  // A field walled in on all sides.
  for (int dx = 3; dx <= 5; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx != 4 || dy != 0) Put(dx, dy, maptest::WALL);
  // The target itself is free, so the early refusal does not apply and the path finder gives the
  // answer.
  SetStatusMessage(nullptr);
  EXPECT_EQ(WalkToField(X0 + 4, Y0, Z0, true, false), 0);
  EXPECT_EQ(Status(), "There is no way.");
}

TEST_F(WalkingTest, AFieldToBeAvoidedIsNotPredicted) {
  Put(1, 0, maptest::FIRE);
  EXPECT_EQ(WalkToField(X0 + 2, Y0, Z0, true, false), 1);
  ASSERT_GE(WalkStepCount, 1);
  if (WalkSteps[0] != 1) GTEST_SKIP() << "the path avoids the fire";
  // The walk was planned and returned 1, yet the first step waits for the server, and so the index
  // stays 0.
  EXPECT_EQ(PredictedStepX, 0);
  EXPECT_FALSE(Player->Moving);
  EXPECT_EQ(WalkStepIndex, 0);
  // The server's move starts it and counts the step.
  ServerMovesPlayer(1, 0);
  EXPECT_EQ(WalkStepIndex, 1);
  EXPECT_TRUE(Player->Moving);
}

TEST_F(WalkingTest, NoStepUpTwoElevationsOrWithoutHitPoints) {
  // Two parcels make the field two elevations higher than the player's; one is the limit for a
  // local step.
  Put(1, 0, maptest::PARCEL);
  Put(1, 0, maptest::PARCEL);
  EXPECT_EQ(WalkToField(X0 + 1, Y0, Z0, true, false), 1);
  EXPECT_EQ(PredictedStepX, 0);
  // Otherwise the untaken step would still count as a walk in progress and the next request would
  // return 2.
  ClearPlayerPath();
  SetPlayerHitPoints(0);
  EXPECT_EQ(WalkToField(X0, Y0 + 1, Z0, true, false), 1);
  EXPECT_EQ(PredictedStepY, 0);
  EXPECT_FALSE(Player->Moving);
}

TEST_F(WalkingTest, ALongWayIsPlannedPieceByPiece) {
  // Fourteen straight steps: only the first ten are planned, and the
  // destination stays for the next piece.
  EXPECT_EQ(WalkToField(X0 + 8, Y0 + 6, Z0, true, false), 1);
  EXPECT_EQ(WalkStepCount, 10);
  EXPECT_EQ(DestX, X0 + 8);
  // The server confirms every step; the last one makes the next piece.
  int Confirmed = 0;
  // The pass in the tenth round ends the last step and plans the rest. The break comes before the
  // counter is raised, so it stops at 9.
  for (; Confirmed < 10; ++Confirmed) {
    ASSERT_TRUE(PredictedStepX != 0 || PredictedStepY != 0) << Confirmed;
    // The arguments are copied, so clearing the prediction inside the call does not change them.
    ServerMovesPlayer(PredictedStepX, PredictedStepY);
    Clock.advanceMilliseconds(701);
    if (AnimateCreatureSteps()) break;
  }
  EXPECT_EQ(Confirmed, 9);
  EXPECT_EQ(WalkStepCount, 4);
  EXPECT_EQ(WalkStepIndex, 1);
  EXPECT_EQ(DestX, 0);
}

TEST_F(WalkingTest, PlanningWaitsForADiagonalPrediction) {
  EXPECT_EQ(WalkToField(X0 + 1, Y0 + 1, Z0, true, true), 1);
  EXPECT_EQ(PredictedStepX, 1);
  EXPECT_EQ(PredictedStepY, 1);
  DestX = X0 + 5;
  DestY = Y0;
  DestZ = Z0;
  // Turned off so that the check below proves that RecomputePlayerPath turns it on.
  Player->Moving = false;
  EXPECT_EQ(RecomputePlayerPath(), 0);
  EXPECT_TRUE(Player->Moving);
  EXPECT_EQ(DestX, X0 + 5);
}

TEST_F(WalkingTest, CancelStopsThePlayerOnItsField) {
  WalkToField(X0 + 3, Y0, Z0, true, false);
  Clock.advanceMilliseconds(100);
  AnimateCreatureSteps();
  CancelPlayerWalk();
  EXPECT_EQ(WalkStepCount, 0);
  EXPECT_EQ(PathMarker, 599);
  EXPECT_EQ(PredictedStepX, 0);
  EXPECT_FALSE(Player->Moving);
  // Both parts are 0: the step's own offset and the dropped prediction.
  EXPECT_EQ(Player->GetWalkOffsetX(), 0);
  EXPECT_EQ(Player->StepDirection, Player->LookDirection);
  EXPECT_TRUE(GetCreature(PLAYER) == Player);
}

}  // namespace

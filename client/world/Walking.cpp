/*
 * Turns each step between fields into a pixel offset that shrinks to 0 over time, and feeds the
 * own player's planned path into the same steps. WalkToField sets a destination,
 * RecomputePlayerPath asks FindPath for the steps, and StartPredictedPlayerStep begins the next
 * one before the server answers. The answer comes back through StartCreatureStep or
 * SnapBackPlayer, which end the prediction. AnimateCreatureSteps has to run again and again, since
 * it ends steps and starts or plans what follows. The path, its index and the predicted step are
 * global state shared by these functions.
 */
#include "world/Walking.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/TextSink.h"
#include "world/Creatures.h"
#include "world/FieldQueries.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/PathFinder.h"
#include "world/Player.h"

namespace {

int Beat = 1;
double SpeedM = 0.0;
double SpeedA = 0.0;
double SpeedK = 0.0;

bool IsOwnPlayer(const TCreature& Creature) { return Creature.CreatureID != 0 && Creature.CreatureID == GetPlayerID(); }

TCreature* GetOwnCreature() {
  const uint32_t ID = GetPlayerID();
  return ID != 0 ? GetCreature(ID) : nullptr;
}

// On a diagonal the x part wins: (1, -1) gives 1, not 0. A step of length 0 returns Otherwise.
int DirectionOfDelta(int dx, int dy, int Otherwise) {
  if (dx > 0) return 1;
  if (dx < 0) return 3;
  if (dy < 0) return 0;
  if (dy > 0) return 2;
  return Otherwise;
}

int ClampToInt(int64_t Value) {
  if (Value > INT_MAX) return INT_MAX;
  if (Value < INT_MIN) return INT_MIN;
  return static_cast<int>(Value);
}

[[noreturn]] void ThrowInvalidPlayerStep(const char* File, int Line, int Step) {
  const std::string Reason = " (Step: " + std::to_string(Step) + " Number: " + std::to_string(WalkStepCount) +
                             " Line: " + std::to_string(PathMarker) + ")";
  throw TMyException(File, Line, "invalid player step", "", 0, "", 0, Reason);
}

// Shrinks one walk offset toward 0 in proportion to the time left of the
// step; it never grows.
void ShrinkOffset(int32_t& Offset, int64_t Duration, int64_t Left, int64_t Distance) {
  while (Offset > 0 && int64_t{Offset} * Duration > Left * Distance) --Offset;
  while (Offset < 0 && -int64_t{Offset} * Duration > Left * Distance) ++Offset;
}

}  // namespace

// StartCreatureStep advances this when a step begins, whether predicted or sent by the server; the
// confirmation of a predicted step must not count it again.
int WalkStepIndex = 0;
int PredictedStepX = 0, PredictedStepY = 0, PredictedStepDirection = 0;
bool ReplanPending = false;
int PathMarker = 0;

void SetWalkTiming(int NewBeat, double M, double A, double K) {
  Beat = NewBeat;
  SpeedM = M;
  SpeedA = A;
  SpeedK = K;
}

int GetWalkBeat() { return Beat; }

void GetStepOffset(int StepCode, int& dx, int& dy) {
  static constexpr int Offsets[9][2] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  const int Code = In(StepCode, 1, 8) ? StepCode : 0;
  dx = Offsets[Code][0];
  dy = Offsets[Code][1];
}

// ---------------------------------------------------------------------------
// Creature steps

int TCreature::GetEffectiveSpeed() const {
  const double s = Speed;
  // The logarithm needs an argument above 0. A NaN in SpeedA passes this test and is caught by the
  // isfinite check.
  if (s <= -SpeedA) return 0;
  const double Value = SpeedM * std::log(s + SpeedA) + SpeedK + 0.5;
  // Constants from the server may make this anything; only a finite value
  // in range is converted.
  if (!std::isfinite(Value)) return 0;
  if (Value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (Value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(Value);
}

// For ground speed 150 and effective speed 220, 150 * 1000 / 220 gives 681 ms, rounded up to 700
// with a beat of 50. A diagonal step slides just as long, but its NextStepTime lies 150 * 3000 /
// 220 = 2045 ms ahead. The offset starts one field behind, at -32 for dx = 1, because it is
// measured from the field the creature is moving to.
void TCreature::StartCreatureStep(int dx, int dy, int GroundSpeed) {
  ORVEK_TRY {
    LookDirection = DirectionOfDelta(dx, dy, LookDirection);
    if (GroundSpeed != 0 && IsOwnPlayer(*this)) {
      // Must be compared before the clear below. A match is the server's confirmation, so offset
      // and times stay untouched; otherwise the new step replaces the predicted one.
      const bool WasPredicted = dx == PredictedStepX && dy == PredictedStepY;
      ClearPredictedPlayerStep();
      // The predicted step already runs.
      if (WasPredicted) return;
      // A step of the path was taken without prediction.
      ++WalkStepIndex;
    }
    StepDirection = LookDirection;
    const int64_t S = std::max(1, GetEffectiveSpeed());
    const int64_t B = Beat > 0 ? Beat : 1;
    const int64_t Duration = int64_t{GroundSpeed} * 1000 / S;
    const int64_t Rounded = B * ((Duration + B - 1) / B);
    DeltaX = ClampToInt(-int64_t{dx} * FIELD_PIXELS);
    DeltaY = ClampToInt(-int64_t{dy} * FIELD_PIXELS);
    StepDistanceX = ClampToInt(std::abs(int64_t{dx}) * FIELD_PIXELS);
    StepDistanceY = ClampToInt(std::abs(int64_t{dy}) * FIELD_PIXELS);
    StepDuration = ClampToInt(Rounded);
    const int64_t Now = GetElapsedMilliseconds();
    StepEndTime = Now + Rounded;
    if (dx != 0 && dy != 0)
      NextStepTime = Now + int64_t{GroundSpeed} * 3000 / S;
    else
      NextStepTime = Now + Rounded;
    Moving = true;
  }
  ORVEK_CATCH1(CreatureID)
}

// Until the server confirms, the map window still centres on the old field, so the predicted field
// is added: -32 + 32 = 0 at the start, 0 + 32 = 32 at the end. Confirmation drops the addition as
// the window shifts, and the picture does not jump.
int TCreature::GetWalkOffsetX() const { return IsOwnPlayer(*this) ? DeltaX + PredictedStepX * FIELD_PIXELS : DeltaX; }

int TCreature::GetWalkOffsetY() const { return IsOwnPlayer(*this) ? DeltaY + PredictedStepY * FIELD_PIXELS : DeltaY; }

int TCreature::GetDisplayDirection() const {
  if (IsOwnPlayer(*this) && (PredictedStepX != 0 || PredictedStepY != 0)) return PredictedStepDirection;
  return Moving ? StepDirection : LookDirection;
}

bool AnimateCreatureSteps() {
  ORVEK_TRY {
    bool Planned = false;
    const int64_t Now = GetElapsedMilliseconds();
    TCreature* const Records = GetCreatureRecords();
    for (int i = 0; i < CREATURES; ++i) {
      TCreature& Creature = Records[i];
      if (!Creature.Moving) continue;
      // Goes negative once the end time has passed, which lets ShrinkOffset bring the offset all
      // the way to 0. With 350 of 700 ms left, 32 pixels shrink to 16.
      const int64_t Left = Creature.StepEndTime - Now;
      ShrinkOffset(Creature.DeltaX, Creature.StepDuration, Left, Creature.StepDistanceX);
      ShrinkOffset(Creature.DeltaY, Creature.StepDuration, Left, Creature.StepDistanceY);
      // A diagonal step reaches offset 0 early but stays Moving until NextStepTime has passed,
      // which holds the next step back.
      if (Creature.DeltaX != 0 || Creature.DeltaY != 0 || Creature.NextStepTime >= Now) continue;
      // Must come before the calls below, which set Moving again when a step starts or has to
      // wait.
      Creature.Moving = false;
      if (!IsOwnPlayer(Creature)) continue;
      if (WalkStepIndex < WalkStepCount)
        StartPredictedPlayerStep();
      else if (RecomputePlayerPath() == 1)
        Planned = true;
    }
    return Planned;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// The own player's walk

void StartPredictedPlayerStep() {
  // Returning without a local step leaves WalkStepIndex alone; the server's move then counts the
  // step. When a step does start, PredictedStepX and PredictedStepY are set after
  // StartCreatureStep, because that call clears them and would take a step equal to them for the
  // server's confirmation.
  ORVEK_TRY {
    if (WalkStepIndex < 0 || WalkStepIndex >= WalkStepCount) ThrowInvalidPlayerStep(__FILE__, __LINE__, WalkStepIndex);
    if (ReplanPending || GetPlayerHitPoints() == 0) return;
    TCreature* Player = GetOwnCreature();
    if (Player == nullptr) return;
    if (PredictedStepX != 0 || PredictedStepY != 0) {
      // Wait for the server's answer; the animation pass looks again.
      Player->Moving = true;
      return;
    }
    int dx = 0, dy = 0;
    GetStepOffset(WalkSteps[WalkStepIndex], dx, dy);
    const int rz = GetPlayerWindowZ();
    const int rx = PLAYER_WINDOW_X + dx;
    const int ry = PLAYER_WINDOW_Y + dy;
    const TObjectInstance Ground = GetFieldObject(rx, ry, rz, 0);
    if (Ground.Type == 0 || !GetTypeFlag(Ground.Type, BANK)) return;
    const int WalkState = GetFieldWalkState(rx, ry, rz, false);
    if (WalkState == 2) return;
    if (CountElevationObjects(rx, ry, rz) > CountElevationObjects(PLAYER_WINDOW_X, PLAYER_WINDOW_Y, rz) + 1) return;
    // A field to be avoided gets no local step; the server's move starts it.
    if (WalkState != 0) return;
    Player->StartCreatureStep(dx, dy, GetGroundSpeed(Ground.Type));
    PredictedStepX = dx;
    PredictedStepY = dy;
    PredictedStepDirection = DirectionOfDelta(dx, dy, 0);
  }
  ORVEK_CATCH0()
}

int RecomputePlayerPath() {
  ORVEK_TRY {
    WalkStepCount = 0;
    PathMarker = 525;
    ReplanPending = false;
    if (DestX == 0) return 0;
    if (std::abs(PredictedStepX) + std::abs(PredictedStepY) > 1) {
      // Planning waits for the end of the diagonal step.
      if (TCreature* Player = GetOwnCreature(); Player != nullptr) Player->Moving = true;
      // DestX is kept, so AnimateCreatureSteps keeps coming back here until the prediction is
      // gone.
      return 0;
    }
    const int Result = FindPath(PlayerPositionX + PredictedStepX, PlayerPositionY + PredictedStepY, PlayerPositionZ);
    if (WalkStepCount != 0) PathMarker = 537;
    // A path longer than what was written keeps the destination, so that
    // planning goes on when it has been walked.
    if (Result != 2) DestX = 0;
    if (Result > 0) {
      // An index left from the old path could lie past the end of the new one and make the next
      // call throw.
      WalkStepIndex = 0;
      StartPredictedPlayerStep();
      // Also returned when the first step was not started locally, since the server still has to
      // get the path.
      return 1;
    }
    switch (Result) {
      case -1: ShowStatusText("First go upstairs."); break;
      case -2: ShowStatusText("First go downstairs."); break;
      case -3: ShowStatusText("Destination is out of range."); break;
      case -4: ShowStatusText("There is no way."); break;
      default: break;
    }
    return 0;
  }
  ORVEK_CATCH0()
}

int WalkToField(int x, int y, int z, bool NewMustReach, bool NewForceDiagonal) {
  ORVEK_TRY {
    if (x == DestX && y == DestY && z == DestZ) return 0;
    // The field the player stands on, or is stepping onto, is no request.
    if (z == PlayerPositionZ && x == PlayerPositionX + PredictedStepX && y == PlayerPositionY + PredictedStepY)
      return 0;
    DestX = x;
    DestY = y;
    DestZ = z;
    MustReach = NewMustReach;
    ForceDiagonal = NewForceDiagonal;
    int rx = x, ry = y, rz = z;
    WorldToWindow(rx, ry, rz);
    if (In(rx, 1, 15) && In(ry, 1, 11) && rz == GetPlayerWindowZ() &&
        (rx != PLAYER_WINDOW_X || ry != PLAYER_WINDOW_Y) && GetFieldWalkState(rx, ry, rz, true) == 2) {
      ShowStatusText("Sorry, not possible.");
      DestX = 0;
      return 0;
    }
    if (ReplanPending) return 0;
    if (WalkStepCount == 0) return RecomputePlayerPath();
    if (WalkStepIndex < WalkStepCount) {
      // The old path stays in place, but StartPredictedPlayerStep starts nothing while this is
      // set. Later requests only replace the destination and return 0, so one stop command is
      // enough.
      ReplanPending = true;
      return 2;
    }
    return 0;
  }
  ORVEK_CATCH0()
}

int GetPlayerStep(int Index) {
  if (Index < 0 || Index >= WalkStepCount) ThrowInvalidPlayerStep(__FILE__, __LINE__, Index);
  return WalkSteps[Index];
}

void ClearPlayerPath() {
  DestX = 0;
  WalkStepCount = 0;
  PathMarker = 599;
  WalkStepIndex = 0;
  ReplanPending = false;
}

void ClearPredictedPlayerStep() {
  PredictedStepX = 0;
  PredictedStepY = 0;
}

void CancelPlayerWalk() {
  ORVEK_TRY {
    ClearPlayerPath();
    ClearPredictedPlayerStep();
    if (TCreature* Player = GetOwnCreature(); Player != nullptr) {
      Player->StepDirection = Player->LookDirection;
      // With Moving off, the animation pass skips this creature, so the offsets must be zeroed
      // here rather than left to shrink.
      Player->Moving = false;
      Player->DeltaX = 0;
      Player->DeltaY = 0;
    }
  }
  ORVEK_CATCH0()
}

bool SnapBackPlayer(int NewDirection) {
  // The ground speed of -1 matters: StartCreatureStep handles predictions only for values other
  // than 0, and a negative one gives a duration of 0 or less. For a player standing still without
  // a prediction, that call returns at once and only the planning remains.
  ORVEK_TRY {
    WalkStepCount = 0;
    PathMarker = 631;
    TCreature* Player = GetOwnCreature();
    if (Player == nullptr) {
      ClearPredictedPlayerStep();
      return false;
    }
    Player->LookDirection = NewDirection;
    // A step that the server started: planning follows when it ends.
    if (PredictedStepX == 0 && PredictedStepY == 0 && Player->Moving) return false;
    // Drops a prediction with a step of length 0 that ends at once.
    Player->StartCreatureStep(0, 0, -1);
    return RecomputePlayerPath() == 1;
  }
  ORVEK_CATCH("NewDirection", NewDirection, "GetPlayerID()", GetPlayerID())
}

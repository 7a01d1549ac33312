#include "world/Walking.h"

#include <string>

#include "support/MyException.h"

int WalkSteps[MAX_WALK_STEPS];
int WalkStepCount = 0;
int WalkStepIndex = 0;
int DestX = 0;
int DestY = 0;
int DestZ = 0;
bool WalkReplanPending = false;
int WalkPathMarker = 0;

void ClearPlayerPath() {
  DestX = 0;
  WalkStepCount = 0;
  WalkPathMarker = 599;
  WalkStepIndex = 0;
  WalkReplanPending = false;
}

int GetPlayerStep(int Index) {
  if (Index < 0 || Index >= WalkStepCount || Index >= MAX_WALK_STEPS) {
    const std::string Reason = " (Step: " + std::to_string(Index) + " Number: " +
                               std::to_string(WalkStepCount) + " Line: " +
                               std::to_string(WalkPathMarker) + ")";
    throw TMyException(__FILE__, __LINE__, "invalid player step", "", 0, "", 0, Reason);
  }
  return WalkSteps[Index];
}

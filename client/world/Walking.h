// The own player's planned path: the step codes that the path finder fills,
// the index of the next step to take, the walk destination, and the
// operations that the walk and object commands use to read and forget it.
#pragma once

// Step codes of a planned path.
enum EWalkStep : int {
  STEP_EAST = 1,
  STEP_NORTHEAST = 2,
  STEP_NORTH = 3,
  STEP_NORTHWEST = 4,
  STEP_WEST = 5,
  STEP_SOUTHWEST = 6,
  STEP_SOUTH = 7,
  STEP_SOUTHEAST = 8,
};

// The path finder hands out at most this many steps at a time.
constexpr int MAX_WALK_STEPS = 10;

extern int WalkSteps[MAX_WALK_STEPS];
// The path length; 0 = no path.
extern int WalkStepCount;
// The next step of the path to take.
extern int WalkStepIndex;
// The walk destination; DestX 0 = none.
extern int DestX;
extern int DestY;
extern int DestZ;
// A new destination arrived while a path was being walked.
extern bool WalkReplanPending;
// The last operation that changed the path (only reported in "invalid player
// step"): recompute 525, path found 537, clear 599, snap back 631.
extern int WalkPathMarker;

// Forgets the destination and the path.
void ClearPlayerPath();
// The step code at Index; an index outside the path is "invalid player step".
int GetPlayerStep(int Index);

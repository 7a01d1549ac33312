// Creature steps from field to field, and the own player's walk: a planned
// path of single steps toward a destination, each started locally before
// the server confirms it (the predicted step) and undone when it refuses.
#pragma once

#include <cstdint>

#include "world/PathFinder.h"

// ---------------------------------------------------------------------------
// Step timing from the login-success packet.

// Beat: every step lasts a whole number of beats (milliseconds; 0 counts as
// 1). M, A, K: the effective speed is M x ln(speed + A) + K + 0.5.
void SetWalkTiming(int Beat, double M, double A, double K);
int GetWalkBeat();

// ---------------------------------------------------------------------------
// The own player's walk state.

// The planned path is WalkSteps and WalkStepCount (0 = no path), written by
// the path finder from the walk destination DestX, DestY, DestZ (DestX 0 =
// none) and its options MustReach and ForceDiagonal.
extern int WalkStepIndex;  // the next step of the path to take
// The predicted step (0, 0 = none) and its direction.
extern int PredictedStepX, PredictedStepY, PredictedStepDirection;
// A new destination arrived while a path was being walked.
extern bool ReplanPending;
// The last operation that changed the path, for the text of "invalid player
// step": recompute 525, path found 537, clear 599, snap back 631.
extern int PathMarker;

// The field offset of a step code; (0, 0) for any other code.
void GetStepOffset(int StepCode, int& dx, int& dy);

// Advances every moving creature; true when a new path was planned for the
// own player (the caller sends the walk command).
bool AnimateCreatureSteps();
// 0 nothing to send, 1 a new path was planned (send the walk command), 2 a
// path is being walked (send the stop command; the new path follows the
// server's answer).
int WalkToField(int x, int y, int z, bool MustReach, bool ForceDiagonal);
// 1 when a path was planned and its first step started, else 0.
int RecomputePlayerPath();
// Starts the next step of the path locally.
void StartPredictedPlayerStep();
// The step code at Index of the path.
int GetPlayerStep(int Index);
// Forgets the destination and the path.
void ClearPlayerPath();
// Forgets the predicted step.
void ClearPredictedPlayerStep();
// Forgets path and prediction and stops the own creature on its field.
void CancelPlayerWalk();
// The server refused a step; true when a new path was planned.
bool SnapBackPlayer(int NewDirection);

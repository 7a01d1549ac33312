// Questions about the objects of one window field: which object a drag, a
// look, a use or a use-with on the field takes, how many elevating objects it
// holds, whether the player may walk onto it, two drawing flags, and the
// colour and walking cost that the automap records for it. They change
// nothing.
#pragma once

#include <cstdint>

#include "world/ObjectInstance.h"

// Walk states of a field.
enum : int {
  FIELD_FREE = 0,
  FIELD_AVOID = 1,
  FIELD_BLOCKED = 2,
};

// The picks: a copy of the chosen object and its stack position.
TObjectInstance GetDragObject(int rx, int ry, int rz, int& Position);
TObjectInstance GetUseTargetObject(int rx, int ry, int rz, int& Position);
TObjectInstance GetLookObject(int rx, int ry, int rz, int& Position);
TObjectInstance GetUseObject(int rx, int ry, int rz, int& Position);

// These read the field through the object iteration, abandoning any running.
int CountElevationObjects(int rx, int ry, int rz);
int GetFieldWalkState(int rx, int ry, int rz, bool CheckElevation);
bool IsFieldFreeOfFlag14(int rx, int ry, int rz);
bool FieldHasFlag24Object(int rx, int ry, int rz);
void GetFieldAutomapData(int rx, int ry, int rz, uint8_t& Color, uint8_t& Cost);

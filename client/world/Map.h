// The map window: 18 x 14 fields on 8 floors around the player's character,
// held in fixed field records that a matrix of point numbers maps onto the
// window, so that moving the window only rotates numbers. Each field holds up
// to ten objects in stack order, with a display order beside it, and the head
// of its chain of effects.
#pragma once

#include <cstdint>

#include "support/Container.h"
#include "support/Hook.h"
#include "world/ObjectInstance.h"

constexpr int MAPSIZE_X = 18;
constexpr int MAPSIZE_Y = 14;
constexpr int MAPSIZE_Z = 8;
constexpr int OBJECTS_PER_POINT = 10;
constexpr int EFFECTS = 200;
constexpr int MAP_POINTS = MAPSIZE_X * MAPSIZE_Y * MAPSIZE_Z;

// The world's ranges: x and y 0..65535 (16 bits on the wire), floors 0..15
// (7 the ground floor, 8 to 15 below it).
constexpr int MAP_MAX_COORDINATE = 65535;
constexpr int MAP_MAX_FLOOR = 15;

// The window field on which the player stands, on the player's window floor.
constexpr int PLAYER_WINDOW_X = 8;
constexpr int PLAYER_WINDOW_Y = 6;

// Creature ids from here up are not player characters.
constexpr uint32_t FIRST_NONPLAYER_ID = 0x40000000;

class TMapPoint {
 public:
  TMapPoint() = default;

  int getObjectCount() const { return ObjectCount; }
  // Sets the count; the slots from n up drop their animation references.
  void setObjectCount(int n);
  TObjectInstance& getObject(int Index);
  int getOrder(int Index) const;
  void setOrder(int Index, int Slot);
  int getEffectNumber() const;
  void setEffectNumber(int EffectNumber);

 private:
  friend class TFieldFiller;

  // The effect head beside the count, so that clearing an empty field
  // touches one cache line.
  int ObjectCount = 0;
  int m_EffectNumber = -1;
  int Order[OBJECTS_PER_POINT] = {};
  TObjectInstance Objects[OBJECTS_PER_POINT];
};

// The field store, indexed by point number, and the bounds of the point
// numbers, taken from the store when it is built.
TBoundedVector<TMapPoint>& GetMapPoints();
extern int MapPoint_Low;
extern int MapPoint_High;
// The point-number matrix, (rx, ry, rz), x varying fastest.
TBoundedMatrix3D<int>& GetMapPointNumbers();

// Guarded access to one entry of the point-number matrix: every value read or
// written is checked against MapPoint_Low and MapPoint_High.
class TMapPointRef {
 public:
  TMapPointRef(int rx, int ry, int rz);
  explicit TMapPointRef(int* pOrigValue);

  operator int() const;
  TMapPointRef& operator=(int NewValue);
  TMapPointRef& operator=(const TMapPointRef& Other);

 private:
  int* pValue;
};

// The record that plays window field (rx, ry, rz); the coordinates are tested
// first ("[bug0000013]").
TMapPoint& GetMapPoint(int rx, int ry, int rz);
// The point number of window field (rx, ry, rz), tested the same way.
int GetMapPointNumber(int rx, int ry, int rz);

// The world position of the player and of the window field (8, 6) on the
// player's window floor.
extern int PlayerPositionX;
extern int PlayerPositionY;
extern int PlayerPositionZ;

// Set by every change of a talk box or the status line, by the map packets
// when the map window is filled, scrolls or changes floor, and by the map
// window's size; the map view lays the boxes out anew when it finds it set,
// and clears it.
extern bool MapViewChanged;

// Told of every creature that leaves the window or finds no room on a field.
extern THook<void(uint32_t CreatureID)> CreatureLeftMapCallback;

void GetPlayerPosition(int& x, int& y, int& z);
int GetPlayerWindowZ();
void WindowToWorld(int& x, int& y, int& z);
void WorldToWindow(int& x, int& y, int& z);
// True when the window coordinates lie inside the window.
bool IsInsideWindow(int rx, int ry, int rz);

void ClearField(int rx, int ry, int rz, bool ClearEffects);
void ClearMap();
// Numbers every window field afresh: (rx, ry, rz) gets rx + 18 ry + 252 rz.
void NumberMapPoints();

void ShiftMapWindow(int dx, int dy);
void ShiftMapWindowEast();
void ShiftMapWindowWest();
void ShiftMapWindowSouth();
void ShiftMapWindowNorth();
void ChangeMapFloor(int dz);
void RotateMapFloorsUp();
void RotateMapFloorsDown();

// ---------------------------------------------------------------------------
// Objects on fields.

// The one object iteration of the program.
extern int ObjectIteratorField;
extern int ObjectIteratorCount;

TObjectInstance GetFirstFieldObject(int rx, int ry, int rz);
TObjectInstance GetNextFieldObject();
TObjectInstance GetFieldObject(int rx, int ry, int rz, int Position);
void InsertFieldObject(int rx, int ry, int rz, int Position, const TObjectInstance& Object);
void AddFieldObject(int rx, int ry, int rz, const TObjectInstance& Object);
void AppendFieldObject(int rx, int ry, int rz, const TObjectInstance& Object);
void ChangeFieldObject(int rx, int ry, int rz, int Position, const TObjectInstance& Object);
void DeleteFieldObject(int rx, int ry, int rz, int Position);
void SortFieldObjects(int rx, int ry, int rz);

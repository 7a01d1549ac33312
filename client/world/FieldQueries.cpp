/*
 * Answers questions about the objects on one window field: which object a drag, a look or a use
 * means, whether the field can be walked on, and its automap colour and cost. The four picks read
 * the slots by number and report the chosen one in Position. The flag tests, the elevation count
 * and the automap walk go through the shared object iteration, so calling them ends a walk that
 * the caller has in progress.
 */
#include "world/FieldQueries.h"

#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Objects.h"

namespace {

// An object of none of the classes that the picks pass over.
bool IsPassableClass(const TObjectInstance& Object) {
  // A creature has none of these flags and therefore passes this test as well. The picks that must
  // step over creatures ask IsCreature in addition.
  return !GetObjectFlag(Object, BANK) && !GetObjectFlag(Object, STACKCLASS1) && !GetObjectFlag(Object, STACKCLASS2) &&
         !GetObjectFlag(Object, STACKCLASS3);
}

bool IsCreature(const TObjectInstance& Object) { return Object.Type == CREATURE; }

// The field of a pick, after the coordinate checks.
TMapPoint& GetPickedField(int rx, int ry, int rz) { return GetMapPoint(rx, ry, rz); }

// The first object of the field in display order has BANK.
bool HasOwnGround(int rx, int ry, int rz) {
  // Type 0 marks an empty object, so an empty field has no ground.
  const TObjectInstance First = GetFirstFieldObject(rx, ry, rz);
  return First.Type != 0 && GetObjectFlag(First, BANK);
}

// Some object of the field, walked in display order, has Flag.
bool FieldHasObjectWithFlag(int rx, int ry, int rz, int Flag) {
  for (TObjectInstance Object = GetFirstFieldObject(rx, ry, rz); Object.Type != 0; Object = GetNextFieldObject()) {
    if (GetObjectFlag(Object, Flag)) return true;
  }
  return false;
}

}  // namespace

// Goes up the slots past creatures and objects of the four classes to the first other object; if
// there is none, the last slot is taken without a test. If the choice is UNMOVABLE, the slot just
// below it is returned, whatever it holds. An empty field gives an empty object and Position 0.
TObjectInstance GetDragObject(int rx, int ry, int rz, int& Position) {
  Position = 0;
  ORVEK_TRY {
    TMapPoint& Point = GetPickedField(rx, ry, rz);
    const int Count = Point.getObjectCount();
    if (Count == 0) return TObjectInstance();
    while (Position < Count - 1) {
      const TObjectInstance& Object = Point.getObject(Position);
      if (IsPassableClass(Object) && !IsCreature(Object)) break;
      ++Position;
    }
    if (Position > 0 && GetObjectFlag(Point.getObject(Position), UNMOVABLE)) --Position;
    return Point.getObject(Position);
  }
  ORVEK_CATCH1(Position)
}

TObjectInstance GetLookObject(int rx, int ry, int rz, int& Position) {
  Position = -1;
  ORVEK_TRY {
    TMapPoint& Point = GetPickedField(rx, ry, rz);
    const int Count = Point.getObjectCount();
    if (Count == 0) {
      Position = 0;
      return TObjectInstance();
    }
    for (int i = 0; i < Count; ++i) {
      const TObjectInstance& Object = Point.getObject(i);
      // -1 means that nothing has been chosen yet, so the first object becomes the candidate even
      // with LOOKTHROUGH. Later objects replace it unless they have that flag. With ground in slot
      // 0, a LOOKTHROUGH object in slot 1 and an ordinary object in slot 2, the result is slot 2.
      if (Position == -1 || !GetObjectFlag(Object, LOOKTHROUGH)) {
        Position = i;
        // Ends the search only at an object that was chosen; one that is looked through does not
        // stop it. A creature stops it too.
        if (IsPassableClass(Object)) break;
      }
    }
    if (Position == -1) Position = 0;
    return Point.getObject(Position);
  }
  ORVEK_CATCH1(Position)
}

// An object with USEPRIORITY wins as soon as it is met. Otherwise the search stops as in
// GetDragObject and then goes back down over creatures and liquid pools, at most to slot 0. With
// ground, a creature and a pool in slots 0 to 2, it reaches slot 2 and returns to the ground.
TObjectInstance GetUseObject(int rx, int ry, int rz, int& Position) {
  Position = 0;
  ORVEK_TRY {
    TMapPoint& Point = GetPickedField(rx, ry, rz);
    const int Count = Point.getObjectCount();
    if (Count == 0) return TObjectInstance();
    while (Position < Count - 1) {
      const TObjectInstance& Object = Point.getObject(Position);
      if (GetObjectFlag(Object, USEPRIORITY)) return Object;
      if (IsPassableClass(Object) && !IsCreature(Object)) break;
      ++Position;
    }
    while (Position > 0 &&
           (IsCreature(Point.getObject(Position)) || GetObjectFlag(Point.getObject(Position), LIQUIDPOOL)))
      --Position;
    return Point.getObject(Position);
  }
  ORVEK_CATCH1(Position)
}

// Differs from GetUseObject in that a creature can be the target: it ends the search, and only one
// step back is made from a liquid pool. With ground, a creature and a pool in slots 0 to 2, the
// creature is picked.
TObjectInstance GetUseTargetObject(int rx, int ry, int rz, int& Position) {
  Position = 0;
  ORVEK_TRY {
    TMapPoint& Point = GetPickedField(rx, ry, rz);
    const int Count = Point.getObjectCount();
    if (Count == 0) return TObjectInstance();
    while (Position < Count - 1) {
      const TObjectInstance& Object = Point.getObject(Position);
      if (GetObjectFlag(Object, USEPRIORITY)) return Object;
      if (IsPassableClass(Object)) break;
      ++Position;
    }
    if (Position > 0 && GetObjectFlag(Point.getObject(Position), LIQUIDPOOL)) --Position;
    return Point.getObject(Position);
  }
  ORVEK_CATCH1(Position)
}

int CountElevationObjects(int rx, int ry, int rz) {
  ORVEK_TRY {
    int Count = 0;
    for (TObjectInstance Object = GetFirstFieldObject(rx, ry, rz); Object.Type != 0; Object = GetNextFieldObject()) {
      if (GetObjectFlag(Object, HEIGHT)) ++Count;
    }
    return Count;
  }
  ORVEK_CATCH2(rx, ry)
}

// The first object that decides sets the result, so an AVOIDWALK object before a BLOCKWALK one
// gives FIELD_AVOID. On one and the same object BLOCKWALK comes first. An empty field is free.
int GetFieldWalkState(int rx, int ry, int rz, bool CheckElevation) {
  ORVEK_TRY {
    if (CheckElevation) {
      // The limits on rx, ry and rz keep the neighbouring field at rx + 1, ry + 1, rz - 1 inside
      // the window. At least three HEIGHT objects there make a field without ground of its own
      // walkable.
      if (rz > 0 && rx < MAPSIZE_X - 1 && ry < MAPSIZE_Y - 1 && !HasOwnGround(rx, ry, rz) &&
          CountElevationObjects(rx + 1, ry + 1, rz - 1) > 2)
        return FIELD_FREE;
      // Three or more HEIGHT objects under the player make the field free before its own objects
      // are examined.
      if (CountElevationObjects(PLAYER_WINDOW_X, PLAYER_WINDOW_Y, GetPlayerWindowZ()) > 2) return FIELD_FREE;
    }
    bool CreatureSeen = false;
    for (int i = 0; i < OBJECTS_PER_POINT; ++i) {
      const TObjectInstance Object = GetFieldObject(rx, ry, rz, i);
      if (Object.Type == 0) break;
      if (IsCreature(Object)) {
        // Only the first creature of the field is judged; further ones are passed over, whatever
        // they are.
        if (CreatureSeen) continue;
        CreatureSeen = true;
        const uint32_t CreatureID = static_cast<uint32_t>(Object.Data);
        // Id 0 names no creature; the table is not asked for it.
        const TCreature* Creature = CreatureID != 0 ? GetCreature(CreatureID) : nullptr;
        // A creature that is unknown or not Unpassable does not decide, and the search goes on
        // with the next object.
        if (Creature != nullptr && Creature->Unpassable)
          return CreatureID < FIRST_NONPLAYER_ID ? FIELD_AVOID : FIELD_BLOCKED;
        continue;
      }
      if (GetObjectFlag(Object, BLOCKWALK)) return FIELD_BLOCKED;
      if (GetObjectFlag(Object, AVOIDWALK)) return FIELD_AVOID;
    }
    return FIELD_FREE;
  }
  ORVEK_CATCH2(rx, ry)
}

bool IsFieldFreeOfFlag14(int rx, int ry, int rz) {
  ORVEK_TRY { return !FieldHasObjectWithFlag(rx, ry, rz, FLOORVIEWSKIP); }
  ORVEK_CATCH2(rx, ry)
}

bool FieldHasFlag24Object(int rx, int ry, int rz) {
  ORVEK_TRY { return FieldHasObjectWithFlag(rx, ry, rz, LIGHTSTOP); }
  ORVEK_CATCH2(rx, ry)
}

namespace {

// GetFieldAutomapData with one type lookup per object, for a field inside
// the window whose objects all have types of the table (or are creatures):
// the same results, and the object iteration left where the walk below
// leaves it. False, with nothing changed, for any other field.
bool GetKnownFieldAutomapData(int rx, int ry, int rz, uint8_t& Color, uint8_t& Cost) {
  // Every refusal comes before the first write to Color, Cost or the iterator, so the slow walk
  // can start from an untouched state.
  if (!IsInsideWindow(rx, ry, rz)) return false;
  const int Number = GetMapPointNumbers().at(rx, ry, rz);
  if (Number < MapPoint_Low || Number > MapPoint_High) return false;
  TMapPoint& Point = GetMapPoints().at(Number);
  const int Count = Point.getObjectCount();
  if (!In(Count, 0, OBJECTS_PER_POINT)) return false;
  // The walk stops at the first empty object; Types[p] is null for a creature.
  const TObjectType* Types[OBJECTS_PER_POINT];
  int Walked = 0;
  // All types are looked up before any is evaluated, because an unknown type in the last slot must
  // still lead to a refusal without changes.
  for (; Walked < Count; ++Walked) {
    const int Slot = Point.getOrder(Walked);
    if (!In(Slot, 0, OBJECTS_PER_POINT - 1)) return false;
    const int Type = Point.getObject(Slot).Type;
    if (Type == 0) break;
    if (Type == CREATURE) {
      Types[Walked] = nullptr;
    } else if ((Types[Walked] = FindObjectType(Type)) == nullptr) {
      return false;
    }
  }
  uint8_t NewColor = 0;
  uint8_t NewCost = AUTOMAP_COST_UNKNOWN;
  // A creature has only BLOCKPATH.
  bool Blocked = Walked == 0 || Types[0] == nullptr || !Types[0]->Flags.test(BANK);
  for (int p = 0; p < Walked; ++p) {
    const TObjectType* Type = Types[p];
    if (Type == nullptr) {
      Blocked = true;
      continue;
    }
    if (Type->Flags.test(BANK)) {
      const uint32_t Speed = Type->GroundSpeed;
      // The speed is capped before it is narrowed to 8 bits; without the cap, a speed of 300 would
      // turn into a cost of 44.
      NewCost = static_cast<uint8_t>(Speed < AUTOMAP_COST_UNKNOWN ? Speed : AUTOMAP_COST_UNKNOWN);
    }
    // A later object in display order replaces the colour of an earlier one.
    if (Type->Flags.test(AUTOMAP)) NewColor = static_cast<uint8_t>(Type->AutomapColor);
    if (Type->Flags.test(BLOCKPATH) || Type->Flags.test(BLOCKWALK)) Blocked = true;
  }
  Color = NewColor;
  Cost = Blocked ? AUTOMAP_COST_BLOCKED : NewCost;
  ObjectIteratorField = Number;
  ObjectIteratorCount = Walked;
  return true;
}

}  // namespace

// Tries the quick form first and walks the field object by object only where that refuses. A field
// that does not begin with a BANK object, an empty one included, counts as blocked, and blocking
// overrides the cost taken from the ground speed but not the colour.
void GetFieldAutomapData(int rx, int ry, int rz, uint8_t& Color, uint8_t& Cost) {
  ORVEK_TRY {
    if (GetKnownFieldAutomapData(rx, ry, rz, Color, Cost)) return;
    Color = 0;
    Cost = AUTOMAP_COST_UNKNOWN;
    bool Blocked = false;
    TObjectInstance Object = GetFirstFieldObject(rx, ry, rz);
    if (Object.Type == 0 || !GetObjectFlag(Object, BANK)) Blocked = true;
    for (; Object.Type != 0; Object = GetNextFieldObject()) {
      if (GetObjectFlag(Object, BANK)) {
        const uint32_t Speed = GetGroundSpeed(Object.Type);
        Cost = static_cast<uint8_t>(Speed < AUTOMAP_COST_UNKNOWN ? Speed : AUTOMAP_COST_UNKNOWN);
      }
      if (GetObjectFlag(Object, AUTOMAP)) Color = static_cast<uint8_t>(GetObjectAutomapColor(Object.Type));
      if (GetObjectFlag(Object, BLOCKPATH) || GetObjectFlag(Object, BLOCKWALK)) Blocked = true;
    }
    if (Blocked) Cost = AUTOMAP_COST_BLOCKED;
  }
  ORVEK_CATCH2(rx, ry)
}

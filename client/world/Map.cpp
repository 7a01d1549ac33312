/*
 * Keeps the map window as a fixed set of field records plus a matrix of point numbers that says
 * which record stands at which window field. Access to a field goes from window coordinates
 * through the matrix to a record, with range tests on the way. Moving the window rotates numbers
 * in the matrix and empties the records that wrap round, so objects stay in their records. Changes
 * to a field's object stack end in a sort that rebuilds the display order, which the object
 * iteration then follows. The stores, their bounds and the numbering must be set up before fields
 * are used.
 */
#include "world/Map.h"

#include <bitset>
#include <cstdlib>
#include <string>

#include "support/StaticObjects.h"
#include "world/Effects.h"
#include "world/FieldFiller.h"
#include "world/Objects.h"

namespace {

// The valid point numbers are 0 to 2015, as 18 * 14 * 8 = 2016 records.
TStaticObject<TBoundedVector<TMapPoint>> MapPoints(EStaticSource::Map, 1,
                                                   [] { return TBoundedVector<TMapPoint>(0, MAP_POINTS - 1); });

// Allocated here, filled by the map module's start-up.
TStaticObject<TBoundedMatrix3D<int>> MapPointNumbers(EStaticSource::Map, 2, [] {
  return TBoundedMatrix3D<int>(0, MAPSIZE_X - 1, 0, MAPSIZE_Y - 1, 0, MAPSIZE_Z - 1);
});

// Index 3 is the effect pool, 4 the automap cache.
TStaticAction MapPointBounds(EStaticSource::Map, 5, [] {
  MapPoint_Low = MapPoints->low();
  MapPoint_High = MapPoints->high();
});

bool IsCreature(const TObjectInstance& Object) { return Object.Type == CREATURE; }

// A creature's object carries its id in Data, which is what the callback receives.
void ReportCreatureLeft(const TObjectInstance& Object) { CreatureLeftMapCallback(static_cast<uint32_t>(Object.Data)); }

// Window coordinates are compared as unsigned, so that a negative one fails
// like one that is too large. The failure is kept out of line, so that the
// test inlines into the field operations.
[[noreturn]] __attribute__((noinline, cold)) void FailWindowCoordinates(int rx, int ry, int rz) {
  // The three coordinates are tested one by one here, so the error names the first bad one; the
  // combined test in CheckWindowCoordinates only knows that one of them is bad.
  ORVEK_CHECK_TEXT(unsigned(rx) <= unsigned(MAPSIZE_X - 1), "In(rx,0,MAPSIZE_X-1) [bug0000013]", "rx", rx, "", 0);
  ORVEK_CHECK_TEXT(unsigned(ry) <= unsigned(MAPSIZE_Y - 1), "In(ry,0,MAPSIZE_Y-1) [bug0000013]", "ry", ry, "", 0);
  ORVEK_CHECK_TEXT(unsigned(rz) <= unsigned(MAPSIZE_Z - 1), "In(rz,0,MAPSIZE_Z-1) [bug0000013]", "rz", rz, "", 0);
  std::abort();  // not reached: one of the tests above failed
}

inline void CheckWindowCoordinates(int rx, int ry, int rz) {
  if (unsigned(rx) > unsigned(MAPSIZE_X - 1) || unsigned(ry) > unsigned(MAPSIZE_Y - 1) ||
      unsigned(rz) > unsigned(MAPSIZE_Z - 1)) [[unlikely]]
    FailWindowCoordinates(rx, ry, rz);
}

// The point-number tests of TMapPointRef, out of line in the same way.
// Name is the expression the texts give for the value ("*pValue", ...).
[[noreturn]] __attribute__((noinline, cold)) void FailPointNumber(int Value, const char* Name, const char* LowText,
                                                                  const char* HighText) {
  ORVEK_CHECK_TEXT(Value >= MapPoint_Low, LowText, Name, Value, "MapPoint_Low", MapPoint_Low);
  ORVEK_CHECK_TEXT(Value <= MapPoint_High, HighText, Name, Value, "MapPoint_High", MapPoint_High);
  std::abort();  // not reached
}

// The argument is evaluated more than once, so it must have no side effects. Its source text
// becomes part of the error message, which is why this is a macro; the do/while makes it a single
// statement after an if.
#define ORVEK_CHECK_POINT_NUMBER(Value)                                                        \
  do {                                                                                         \
    if ((Value) < MapPoint_Low || (Value) > MapPoint_High) [[unlikely]]                        \
      FailPointNumber((Value), #Value, #Value " >= MapPoint_Low", #Value " <= MapPoint_High"); \
  } while (0)

}  // namespace

// Both bounds are constant-initialised, so they hold 0 before any dynamic start-up code runs and
// cannot overwrite what MapPointBounds stores later. Until that action has run, only point number
// 0 passes the range tests.
int MapPoint_Low = 0;
int MapPoint_High = 0;
int PlayerPositionX = 0;
int PlayerPositionY = 0;
int PlayerPositionZ = 0;
bool MapViewChanged = false;
THook<void(uint32_t CreatureID)> CreatureLeftMapCallback;
// Holds a point number, not window coordinates; -1 means that no iteration has begun, and
// GetNextFieldObject then returns an empty object.
int ObjectIteratorField = -1;
int ObjectIteratorCount = 0;

TBoundedVector<TMapPoint>& GetMapPoints() { return MapPoints.get(); }
TBoundedMatrix3D<int>& GetMapPointNumbers() { return MapPointNumbers.get(); }

// ---------------------------------------------------------------------------
// Field record.

void TMapPoint::setObjectCount(int n) {
  ORVEK_CHECK_TEXT(In(n, 0, OBJECTS_PER_POINT), "In(n,0,OBJECTS_PER_POINT)", "n", n, "", 0);
  // Only the slots below the old count can hold an animation: the count drops
  // them whenever it falls, and only the slot that it then takes in is
  // written beyond it.
  const int Held = In(ObjectCount, 0, OBJECTS_PER_POINT) ? ObjectCount : OBJECTS_PER_POINT;
  // Held was taken from the old count, so this assignment must come after it. Going from 5 to 3
  // resets the animations of slots 3 and 4; a growing count resets nothing, which lets
  // InsertFieldObject write the new slot before raising the count. An old count out of range makes
  // the loop run to the last slot.
  ObjectCount = n;
  for (int i = n; i < Held; ++i) Objects[i].Animation.reset();
}

TObjectInstance& TMapPoint::getObject(int Index) {
  ORVEK_CHECK_TEXT(In(Index, 0, OBJECTS_PER_POINT - 1), "In(Index, 0, OBJECTS_PER_POINT - 1)", "Index", Index, "", 0);
  return Objects[Index];
}

// Index is a place in the display order and the result is a slot of the object stack. Only entries
// below the object count are kept up to date, by SortFieldObjects.
int TMapPoint::getOrder(int Index) const {
  ORVEK_CHECK_TEXT(In(Index, 0, OBJECTS_PER_POINT - 1), "In(Index, 0, OBJECTS_PER_POINT - 1)", "Index", Index, "", 0);
  return Order[Index];
}

void TMapPoint::setOrder(int Index, int Slot) {
  ORVEK_CHECK_TEXT(In(Index, 0, OBJECTS_PER_POINT - 1), "In(Index, 0, OBJECTS_PER_POINT - 1)", "Index", Index, "", 0);
  Order[Index] = Slot;
}

// The range starts at -1 because that value marks a field without effects; anything else indexes
// the effect pool.
int TMapPoint::getEffectNumber() const {
  ORVEK_CHECK_TEXT(In(m_EffectNumber, -1, EFFECTS - 1), "In(m_EffectNumber, -1, EFFECTS - 1)", "m_EffectNumber",
                   m_EffectNumber, "", 0);
  return m_EffectNumber;
}

void TMapPoint::setEffectNumber(int EffectNumber) {
  ORVEK_CHECK_TEXT(In(EffectNumber, -1, EFFECTS - 1), "In(EffectNumber, -1, EFFECTS - 1)", "EffectNumber", EffectNumber,
                   "", 0);
  m_EffectNumber = EffectNumber;
}

// ---------------------------------------------------------------------------
// Point numbers.

TMapPointRef::TMapPointRef(int* pOrigValue) : pValue(pOrigValue) { ORVEK_CHECK(pOrigValue != NULL); }

// Binds to the matrix entry itself, so an assignment through the reference changes which record
// plays that window field.
TMapPointRef::TMapPointRef(int rx, int ry, int rz) : TMapPointRef(&MapPointNumbers->at(rx, ry, rz)) {}

// The number is tested on reading too, so a matrix entry that was never numbered properly raises
// an error here instead of selecting a wrong record.
TMapPointRef::operator int() const {
  ORVEK_CHECK_POINT_NUMBER(*pValue);
  return *pValue;
}

TMapPointRef& TMapPointRef::operator=(int NewValue) {
  ORVEK_CHECK_POINT_NUMBER(NewValue);
  *pValue = NewValue;
  return *this;
}

// Copies the number, not the pointer: the generated assignment would make this reference point at
// the other entry and leave the matrix unchanged. RotateMapLine depends on this when it assigns
// one entry to another.
TMapPointRef& TMapPointRef::operator=(const TMapPointRef& Other) {
  ORVEK_CHECK_POINT_NUMBER(*Other.pValue);
  *pValue = *Other.pValue;
  return *this;
}

// The coordinates are tested before the matrix is touched, and the conversion to int then tests
// the number found there.
int GetMapPointNumber(int rx, int ry, int rz) {
  CheckWindowCoordinates(rx, ry, rz);
  return TMapPointRef(rx, ry, rz);
}

TMapPoint& GetMapPoint(int rx, int ry, int rz) { return MapPoints->at(GetMapPointNumber(rx, ry, rz)); }

void NumberMapPoints() {
  // Gives every record to exactly one field: (0, 0, 0) gets 0, (1, 2, 3) gets 1 + 36 + 756 = 793
  // and (17, 13, 7) gets 2015. The rotations only permute these numbers, so that stays true. The
  // bounds must already be set, as each assignment is range-tested. Records are not emptied, so
  // after earlier rotations their contents turn up at other fields.
  ORVEK_TRY {
    for (int rz = 0; rz < MAPSIZE_Z; ++rz)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry)
        for (int rx = 0; rx < MAPSIZE_X; ++rx)
          TMapPointRef(rx, ry, rz) = rx + MAPSIZE_X * ry + MAPSIZE_X * MAPSIZE_Y * rz;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Coordinates.

void GetPlayerPosition(int& x, int& y, int& z) {
  x = PlayerPositionX;
  y = PlayerPositionY;
  z = PlayerPositionZ;
}

// Up to floor 7 the window starts at the ground floor, so a player on floor 5 stands on window
// floor 2. Below ground the player is on window floor 2 throughout, which leaves two deeper floors
// beneath.
int GetPlayerWindowZ() { return PlayerPositionZ <= 7 ? 7 - PlayerPositionZ : 2; }

void WindowToWorld(int& x, int& y, int& z) {
  // Each window floor above the player's shifts x and y by one. With the player at (100, 200, 7),
  // window field (8, 6, 1) gives d = 1 and the world position (101, 201, 6). All three values are
  // converted in place.
  const int d = z - GetPlayerWindowZ();
  x = x + PlayerPositionX - PLAYER_WINDOW_X + d;
  y = y + PlayerPositionY - PLAYER_WINDOW_Y + d;
  z = PlayerPositionZ - d;
}

void WorldToWindow(int& x, int& y, int& z) {
  // The exact inverse of WindowToWorld: world (101, 201, 6) with the player at (100, 200, 7) gives
  // e = 1 and returns to (8, 6, 1). The result may lie outside the window, so callers need
  // IsInsideWindow before using it as a field.
  const int e = PlayerPositionZ - z;
  x = x - PlayerPositionX + PLAYER_WINDOW_X - e;
  y = y - PlayerPositionY + PLAYER_WINDOW_Y - e;
  z = GetPlayerWindowZ() + e;
}

bool IsInsideWindow(int rx, int ry, int rz) {
  // A negative coordinate turns into a huge unsigned value and fails the same comparison as one
  // that is too large.
  return unsigned(rx) < unsigned(MAPSIZE_X) && unsigned(ry) < unsigned(MAPSIZE_Y) && unsigned(rz) < unsigned(MAPSIZE_Z);
}

// ---------------------------------------------------------------------------
// Clearing.

void ClearField(int rx, int ry, int rz, bool ClearEffects) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(unsigned(rx) <= unsigned(MAPSIZE_X - 1), "In(rx,0,MAPSIZE_X-1) [bug0000913]", "rx", rx, "", 0);
    ORVEK_CHECK_TEXT(unsigned(ry) <= unsigned(MAPSIZE_Y - 1), "In(ry,0,MAPSIZE_Y-1) [bug0000913]", "ry", ry, "", 0);
    ORVEK_CHECK_TEXT(unsigned(rz) <= unsigned(MAPSIZE_Z - 1), "In(rz,0,MAPSIZE_Z-1) [bug0000913]", "rz", rz, "", 0);
    TMapPoint& Point = MapPoints->at(TMapPointRef(rx, ry, rz));
    for (int i = 0; i < Point.getObjectCount(); ++i) {
      // Creatures are reported while the objects are still on the field, since setting the count
      // to 0 below makes them unreachable.
      if (IsCreature(Point.getObject(i))) ReportCreatureLeft(Point.getObject(i));
    }
    Point.setObjectCount(0);
    if (ClearEffects) {
      // The head is read again on each pass, so the loop relies on DeleteEffect taking the effect
      // off this field's chain; it ends when the head is -1. With ClearEffects false the chain
      // stays attached to the record.
      while (Point.getEffectNumber() != -1) {
        ORVEK_CHECK_TEXT(GetEffects()[Point.getEffectNumber()].Status != 0,
                         "Effects[Point.getEffectNumber()].Status!=0 [bug0000611]", "Point.getEffectNumber()",
                         Point.getEffectNumber(), "", 0);
        DeleteEffect(Point.getEffectNumber());
      }
    }
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

void ClearMap() {
  ORVEK_TRY {
    // The slots from a field's count up never hold an animation (see
    // setObjectCount), so an empty field has nothing to drop and its slots
    // are left untouched.
    // The points lie one after another: the ends are looked up checked, the
    // walk between them needs no index test.
    TBoundedVector<TMapPoint>& Points = *MapPoints;
    TMapPoint* const End = &Points.at(Points.high()) + 1;
    for (TMapPoint* Point = &Points.at(Points.low()); Point != End; ++Point) {
      if (Point->getObjectCount() != 0) Point->setObjectCount(0);
      // The heads are simply cut off rather than passed to DeleteEffect, because the whole effect
      // pool is released below. Both halves belong together: a head left behind would point to an
      // effect with status 0, which ClearField rejects. Unlike ClearField, this reports no
      // creatures.
      Point->setEffectNumber(-1);
    }
    TEffect* Effects = GetEffects();
    for (int i = 0; i < EFFECTS; ++i) {
      Effects[i].Status = 0;
      Effects[i].Animation.reset();
    }
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Moving the window.

// Rotates one line of the point-number matrix by one place and clears the
// field that receives the point wrapped round. The line starts at window field
// (rx, ry, rz) and runs Count fields along the step (sx, sy, sz). Towards the
// start, every field takes the next field's point and the first point goes to
// the last field; otherwise every field takes the previous one's and the last
// point goes to the first field.
static void RotateMapLine(int rx, int ry, int rz, int sx, int sy, int sz, int Count, bool TowardsStart) {
  // The line's entries of the point-number matrix, looked up once.
  constexpr int LongestLine = MAPSIZE_X > MAPSIZE_Y ? (MAPSIZE_X > MAPSIZE_Z ? MAPSIZE_X : MAPSIZE_Z)
                                                    : (MAPSIZE_Y > MAPSIZE_Z ? MAPSIZE_Y : MAPSIZE_Z);
  // Cells has room for the longest window side, 18 entries, and a count of 0 would leave no first
  // or last entry to save.
  ORVEK_CHECK1(In(Count, 1, LongestLine), Count);
  TBoundedMatrix3D<int>& Numbers = *MapPointNumbers;
  int* Cells[LongestLine];
  for (int i = 0; i < Count; ++i) Cells[i] = &Numbers.at(rx + i * sx, ry + i * sy, rz + i * sz);
  const auto At = [&](int i) { return TMapPointRef(Cells[i]); };
  int Cleared = 0;
  if (TowardsStart) {
    // The first number is saved before the loop overwrites it. Points 7, 8, 9 become 8, 9, 7, so
    // the record that left at the start reappears at the end and is the one to clear.
    const int First = At(0);
    for (int i = 0; i < Count - 1; ++i) At(i) = At(i + 1);
    Cleared = Count - 1;
    At(Cleared) = First;
  } else {
    const int Last = At(Count - 1);
    // Runs from the end down, so each number is read before it is overwritten. Points 7, 8, 9
    // become 9, 7, 8, and field 0 is cleared.
    for (int i = Count - 1; i > 0; --i) At(i) = At(i - 1);
    At(Cleared) = Last;
  }
  // Must follow the rotation: ClearField finds the record through the matrix, and before the
  // rotation these coordinates would still name a record that stays in view.
  ClearField(rx + Cleared * sx, ry + Cleared * sy, rz + Cleared * sz, true);
}

void ShiftMapWindowEast() {
  // The loop variables are declared outside the block so that the catch macro can report where the
  // failure happened.
  int rz = 0, ry = 0;
  ORVEK_TRY {
    for (rz = 0; rz < MAPSIZE_Z; ++rz) {
      // Moving east pulls each row towards rx 0; the column that left at rx 0 comes back empty at
      // rx 17, ready for new contents.
      for (ry = 0; ry < MAPSIZE_Y; ++ry) RotateMapLine(0, ry, rz, 1, 0, 0, MAPSIZE_X, true);
    }
  }
  ORVEK_CATCH2(ry, rz)
}

void ShiftMapWindowWest() {
  int rz = 0, ry = 0;
  ORVEK_TRY {
    for (rz = 0; rz < MAPSIZE_Z; ++rz) {
      for (ry = 0; ry < MAPSIZE_Y; ++ry) RotateMapLine(0, ry, rz, 1, 0, 0, MAPSIZE_X, false);
    }
  }
  ORVEK_CATCH2(ry, rz)
}

void ShiftMapWindowSouth() {
  int rz = 0, rx = 0;
  ORVEK_TRY {
    for (rz = 0; rz < MAPSIZE_Z; ++rz) {
      // Here the lines run along y: each column moves towards ry 0 and the emptied row appears at
      // ry 13.
      for (rx = 0; rx < MAPSIZE_X; ++rx) RotateMapLine(rx, 0, rz, 0, 1, 0, MAPSIZE_Y, true);
    }
  }
  ORVEK_CATCH2(rx, rz)
}

void ShiftMapWindowNorth() {
  int rz = 0, rx = 0;
  ORVEK_TRY {
    for (rz = 0; rz < MAPSIZE_Z; ++rz) {
      for (rx = 0; rx < MAPSIZE_X; ++rx) RotateMapLine(rx, 0, rz, 0, 1, 0, MAPSIZE_Y, false);
    }
  }
  ORVEK_CATCH2(rx, rz)
}

void ShiftMapWindow(int dx, int dy) {
  // Positive steps go west and north: dx = 1 lowers PlayerPositionX by one and runs
  // ShiftMapWindowWest once. Position and rotation must change together, or objects would change
  // their world position. The position comes first, so a creature callback run during the rotation
  // already sees the new one.
  ORVEK_TRY {
    PlayerPositionX -= dx;
    PlayerPositionY -= dy;
    for (int i = 0; i < dx; ++i) ShiftMapWindowWest();
    for (int i = 0; i < -dx; ++i) ShiftMapWindowEast();
    for (int i = 0; i < dy; ++i) ShiftMapWindowNorth();
    for (int i = 0; i < -dy; ++i) ShiftMapWindowSouth();
  }
  ORVEK_CATCH2(dx, dy)
}

void RotateMapFloorsUp() {
  int rx = 0, ry = 0;
  ORVEK_TRY {
    for (rx = 0; rx < MAPSIZE_X; ++rx) {
      // Each record moves one window floor higher; the one from floor 7 wraps to floor 0 and is
      // cleared there.
      for (ry = 0; ry < MAPSIZE_Y; ++ry) RotateMapLine(rx, ry, 0, 0, 0, 1, MAPSIZE_Z, false);
    }
  }
  ORVEK_CATCH2(rx, ry)
}

void RotateMapFloorsDown() {
  int rx = 0, ry = 0;
  ORVEK_TRY {
    for (rx = 0; rx < MAPSIZE_X; ++rx) {
      for (ry = 0; ry < MAPSIZE_Y; ++ry) RotateMapLine(rx, ry, 0, 0, 0, 1, MAPSIZE_Z, true);
    }
  }
  ORVEK_CATCH2(rx, ry)
}

void ChangeMapFloor(int dz) {
  // Only the records move here; PlayerPositionZ is left to the caller.
  ORVEK_TRY {
    for (int i = 0; i < dz; ++i) RotateMapFloorsUp();
    for (int i = 0; i < -dz; ++i) RotateMapFloorsDown();
    if (dz > 0) {
      // Window floors 5 to 7 are emptied after a change with positive dz. For dz = 1 the former
      // floors 0 to 3 survive on floors 1 to 4, while what stood on 4 to 6 has moved to 5 to 7 and
      // is dropped.
      for (int rz = 5; rz < MAPSIZE_Z; ++rz)
        for (int ry = 0; ry < MAPSIZE_Y; ++ry)
          for (int rx = 0; rx < MAPSIZE_X; ++rx) ClearField(rx, ry, rz, true);
    }
  }
  ORVEK_CATCH1(dz)
}

// ---------------------------------------------------------------------------
// Objects on fields.

TObjectInstance GetFirstFieldObject(int rx, int ry, int rz) {
  // Starts the single shared iteration, so a second call replaces one still in progress. The
  // objects come in display order, not in stack order. The field is kept as a point number, so the
  // iteration stays with its record even if the window moves.
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    ObjectIteratorField = TMapPointRef(rx, ry, rz);
    ObjectIteratorCount = 0;
    TMapPoint& Point = MapPoints->at(ObjectIteratorField);
    if (Point.getObjectCount() == 0) return TObjectInstance();
    return Point.getObject(Point.getOrder(0));
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

TObjectInstance GetNextFieldObject() {
  // The count is compared afresh on each call, so a field that shrinks in the meantime ends the
  // iteration early. Both the end and a missing start give an empty object.
  ORVEK_TRY {
    ++ObjectIteratorCount;
    if (ObjectIteratorField == -1) return TObjectInstance();
    TMapPoint& Point = MapPoints->at(ObjectIteratorField);
    if (ObjectIteratorCount >= Point.getObjectCount()) return TObjectInstance();
    return Point.getObject(Point.getOrder(ObjectIteratorCount));
  }
  ORVEK_CATCH2(ObjectIteratorField, ObjectIteratorCount)
}

TObjectInstance GetFieldObject(int rx, int ry, int rz, int Position) {
  // Position is a stack slot, not a place in the display order as in GetFirstFieldObject. An
  // unused slot gives an empty object, but a position outside 0 to 9 is an error.
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    ORVEK_CHECK_TEXT(In(Position, 0, OBJECTS_PER_POINT - 1), "In(Position,0,OBJECTS_PER_POINT-1)", "Position", Position,
                     "", 0);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    if (Position >= Point.getObjectCount()) return TObjectInstance();
    return Point.getObject(Position);
  }
  ORVEK_CATCH1(Position)
}

// Moves the objects from Position on up by one slot. With 4 objects and Position 1, slots 4 to 2
// take slots 3 to 1 and the count becomes 5. On a full field slot 9 is overwritten, so its object
// falls off and the count stays 10. Position may equal the count, which appends, but may not leave
// a gap.
void InsertFieldObject(int rx, int ry, int rz, int Position, const TObjectInstance& Object) {
  int i = -1;
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    ORVEK_CHECK_TEXT(In(Position, 0, OBJECTS_PER_POINT - 1), "In(Position,0,OBJECTS_PER_POINT-1)", "Position", Position,
                     "", 0);
    ORVEK_CHECK_TEXT(Position <= Point.getObjectCount(), "Position<=Point.getObjectCount()", "Position", Position,
                     "Point.getObjectCount()", Point.getObjectCount());
    const int Count = Point.getObjectCount();
    const int Last = Count < OBJECTS_PER_POINT - 1 ? Count : OBJECTS_PER_POINT - 1;
    // A creature pushed off a full field is reported whatever its id, so that
    // no record stays "on map" without a field.
    if (Count == OBJECTS_PER_POINT && IsCreature(Point.getObject(OBJECTS_PER_POINT - 1)))
      ReportCreatureLeft(Point.getObject(OBJECTS_PER_POINT - 1));
    // The new object is copied first: it may be a copy of a slot that moves.
    const TObjectInstance NewObject = Object;
    for (i = Last; i > Position; --i) Point.getObject(i) = Point.getObject(i - 1);
    Point.getObject(Position) = NewObject;
    if (Count < OBJECTS_PER_POINT) Point.setObjectCount(Count + 1);
    SortFieldObjects(rx, ry, rz);
  }
  ORVEK_CATCH2(Position, i)
}

void AddFieldObject(int rx, int ry, int rz, const TObjectInstance& Object) {
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    static const int StackFlags[] = {BANK, STACKCLASS1, STACKCLASS2, STACKCLASS3};
    const int Count = Point.getObjectCount();
    int Position = 0;
    for (; Position < Count; ++Position) {
      const TObjectInstance& Slot = Point.getObject(Position);
      int Verdict = 0;  // 1: the new object goes here; -1: the slot is passed over
      // The flags are tried in order of rank, and the first one that only one of the two objects
      // has decides. A new STACKCLASS1 object therefore passes over a BANK slot but goes in front
      // of one with only STACKCLASS2.
      for (int Flag : StackFlags) {
        const bool New = GetObjectFlag(Object, Flag);
        const bool Old = GetObjectFlag(Slot, Flag);
        if (New && !Old) {
          Verdict = 1;
          break;
        }
        if (Old && !New) {
          Verdict = -1;
          break;
        }
      }
      // With equal flags the new object goes behind creatures and in front of other objects. On a
      // field of ground, creature and item, a new plain item passes the first two and lands in
      // slot 2, just before the older item.
      if (Verdict == 0) Verdict = IsCreature(Slot) ? -1 : 1;
      if (Verdict == 1) break;
    }
    if (Position < OBJECTS_PER_POINT) {
      // Position can be below 10 on a full field; the insertion then pushes off the last object.
      // Only when all ten slots are passed over is the new object itself dropped.
      InsertFieldObject(rx, ry, rz, Position, Object);
    } else if (IsCreature(Object)) {
      // No room: the creature is reported whatever its id.
      ReportCreatureLeft(Object);
    }
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

void AppendFieldObject(int rx, int ry, int rz, const TObjectInstance& Object) {
  // Places the object on top of the stack without regard to its flags. A full field is an error
  // here, whereas AddFieldObject drops an object.
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    if (Point.getObjectCount() >= OBJECTS_PER_POINT) {
      const std::string Reason = "ObjectCount: " + std::to_string(Point.getObjectCount()) +
                                 " rx: " + std::to_string(rx) + " ry: " + std::to_string(ry) +
                                 " rz: " + std::to_string(rz);
      throw TMyException(__FILE__, __LINE__, "too many objects on map point", "", 0, "", 0, Reason);
    }
    InsertFieldObject(rx, ry, rz, Point.getObjectCount(), Object);
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

void ChangeFieldObject(int rx, int ry, int rz, int Position, const TObjectInstance& Object) {
  // The upper limit is the count less one, so any position fails on an empty field. The sort is
  // needed because the new object may have other flags than the old one. A replaced creature is
  // not reported.
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    ORVEK_CHECK_TEXT(In(Position, 0, Point.getObjectCount() - 1), "In(Position,0,Point.getObjectCount()-1)", "Position",
                     Position, "Point.getObjectCount()", Point.getObjectCount());
    Point.getObject(Position) = Object;
    SortFieldObjects(rx, ry, rz);
  }
  ORVEK_CATCH1(Position)
}

void DeleteFieldObject(int rx, int ry, int rz, int Position) {
  // Closes the gap by moving later objects down: deleting slot 1 of 4 copies slots 2 and 3 to 1
  // and 2. Lowering the count then drops the animation reference still held by slot 3. A deleted
  // creature is not reported.
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    ORVEK_CHECK_TEXT(In(Position, 0, Point.getObjectCount() - 1), "In(Position,0,Point.getObjectCount()-1)", "Position",
                     Position, "Point.getObjectCount()", Point.getObjectCount());
    const int Count = Point.getObjectCount();
    for (int i = Position; i < Count - 1; ++i) Point.getObject(i) = Point.getObject(i + 1);
    Point.setObjectCount(Count - 1);
    SortFieldObjects(rx, ry, rz);
  }
  ORVEK_CATCH1(Position)
}

namespace {

// The sorting flags of every object of a field from one type lookup each;
// false when a type is not in the table (creatures have none of the flags),
// where the checked queries must run to give their errors.
bool GetSortFlags(TMapPoint& Point, int Count, uint8_t* Flags) {
  for (int i = 0; i < Count; ++i) {
    const int Type = Point.getObject(i).Type;
    if (Type == CREATURE) {
      Flags[i] = 0;
      continue;
    }
    const TObjectType* Known = FindObjectType(Type);
    // Flags is only partly filled at this point, so a caller must not read it after a false
    // result.
    if (Known == nullptr) return false;
    Flags[i] = TFieldFiller::SortFlagsOf(*Known);
  }
  return true;
}

// The display order and the hang direction of a field's Count objects from
// their sorting flags.
void ApplySortFlags(TMapPoint& Point, int Count, const uint8_t* Flags) {
  // Only the unbroken run of lead objects at the bottom keeps its stack order; a lead object above
  // another kind is treated like the rest.
  int Lead = 0;
  while (Lead < Count && (Flags[Lead] & TFieldFiller::SORT_LEAD) != 0) {
    Point.setOrder(Lead, Lead);
    ++Lead;
  }
  // The rest is shown from the top of the stack down. Five objects with two leading ones get the
  // order 0, 1, 4, 3, 2.
  for (int p = Lead, Slot = Count - 1; p < Count; ++p, --Slot) Point.setOrder(p, Slot);
  int Hanging = -1, Hook = -1;
  for (int i = 0; i < Count; ++i) {
    if (Hanging < 0 && (Flags[i] & TFieldFiller::SORT_HANG) != 0) Hanging = i;
    if (Hook < 0 && (Flags[i] & (TFieldFiller::SORT_HOOK1 | TFieldFiller::SORT_HOOK2)) != 0) Hook = i;
  }
  // The first hook object sets the direction of the first hanging one, and HOOK1 wins if it has
  // both flags. Without a hook the direction is left as it was.
  if (Hanging >= 0 && Hook >= 0)
    Point.getObject(Hanging).HangDirection = (Flags[Hook] & TFieldFiller::SORT_HOOK1) != 0 ? HOOK1 : HOOK2;
}

}  // namespace

void SortFieldObjects(int rx, int ry, int rz) {
  ORVEK_TRY {
    CheckWindowCoordinates(rx, ry, rz);
    TMapPoint& Point = GetMapPoint(rx, ry, rz);
    const int Count = Point.getObjectCount();
    ORVEK_CHECK_TEXT(In(Count, 0, OBJECTS_PER_POINT), "In(Point.getObjectCount(),0,OBJECTS_PER_POINT)",
                     "Point.getObjectCount()", Count, "", 0);
    static_assert(BLOCKPATH != BANK && BLOCKPATH != STACKCLASS1 && BLOCKPATH != STACKCLASS2 && BLOCKPATH != HANG &&
                  BLOCKPATH != HOOK1 && BLOCKPATH != HOOK2);
    uint8_t Flags[OBJECTS_PER_POINT];
    if (GetSortFlags(Point, Count, Flags)) {
      ApplySortFlags(Point, Count, Flags);
      return;
    }
    int Lead = 0;
    while (Lead < Count) {
      // Reached when a type is missing from the table: the same ordering as ApplySortFlags, but
      // through GetObjectFlag, so that its checks run.
      const TObjectInstance& Object = Point.getObject(Lead);
      if (!GetObjectFlag(Object, BANK) && !GetObjectFlag(Object, STACKCLASS1) && !GetObjectFlag(Object, STACKCLASS2))
        break;
      Point.setOrder(Lead, Lead);
      ++Lead;
    }
    for (int p = Lead, Slot = Count - 1; p < Count; ++p, --Slot) Point.setOrder(p, Slot);

    int Hanging = -1, Hook = -1;
    for (int i = 0; i < Count; ++i) {
      const TObjectInstance& Object = Point.getObject(i);
      if (Hanging < 0 && GetObjectFlag(Object, HANG)) Hanging = i;
      if (Hook < 0 && (GetObjectFlag(Object, HOOK1) || GetObjectFlag(Object, HOOK2))) Hook = i;
    }
    if (Hanging >= 0 && Hook >= 0)
      Point.getObject(Hanging).HangDirection = GetObjectFlag(Point.getObject(Hook), HOOK1) ? HOOK1 : HOOK2;
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

// ---------------------------------------------------------------------------
// Filling a field from a field description.

TFieldFiller::TFieldFiller(int rx, int ry, int rz) {
  // Bad coordinates, a bad point number, a bad count or an unknown type end the constructor
  // without an error. Point is set last, once the flags and the lead, hanging and hook positions
  // match the field's present objects, so those values count only if Point was set.
  if (!IsInsideWindow(rx, ry, rz)) return;
  // Read straight from the matrix instead of through TMapPointRef, whose range test would raise an
  // error where this constructor just returns.
  const int Number = MapPointNumbers->at(rx, ry, rz);
  if (Number < MapPoint_Low || Number > MapPoint_High) return;
  TMapPoint& Field = MapPoints->at(Number);
  const int Count = Field.ObjectCount;
  if (!In(Count, 0, OBJECTS_PER_POINT) || !GetSortFlags(Field, Count, Flags)) return;
  while (Lead < Count && (Flags[Lead] & SORT_LEAD) != 0) ++Lead;
  for (int i = 0; i < Count; ++i) {
    if (Hanging < 0 && (Flags[i] & SORT_HANG) != 0) Hanging = i;
    if (Hook < 0 && (Flags[i] & (SORT_HOOK1 | SORT_HOOK2)) != 0) Hook = i;
  }
  Point = &Field;
}

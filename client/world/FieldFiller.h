// The appends of one field description, as the field reader makes them:
// the field is looked up and the sorting flags of its objects are read once,
// and after every Append the field is in the state that AppendFieldObject
// would leave. Append refuses, leaving everything as it was, where
// AppendFieldObject has to run instead: a full field (its error),
// coordinates or a point number out of range, an object on the field whose
// type is not in the table, or an object without its type's record. The
// field must not be changed otherwise between the appends.
#pragma once

#include <bitset>
#include <cstdint>
#include <utility>

#include "world/Map.h"
#include "world/Objects.h"

class TFieldFiller {
 public:
  // The flags that order a field's objects and hang its wall objects.
  enum : uint8_t {
    SORT_LEAD = 1,   // BANK, STACKCLASS1 or STACKCLASS2
    SORT_HANG = 2,   // HANG
    SORT_HOOK1 = 4,  // HOOK1
    SORT_HOOK2 = 8,  // HOOK2
  };
  static uint8_t SortFlagsOf(const TObjectType& Type) {
    const std::bitset<256>& Bits = Type.Flags;
    return uint8_t((Bits.test(BANK) || Bits.test(STACKCLASS1) || Bits.test(STACKCLASS2) ? SORT_LEAD : 0) |
                   (Bits.test(HANG) ? SORT_HANG : 0) | (Bits.test(HOOK1) ? SORT_HOOK1 : 0) |
                   (Bits.test(HOOK2) ? SORT_HOOK2 : 0));
  }

  TFieldFiller(int rx, int ry, int rz);
  // Type: the record of Object's type; null for a creature. The object is
  // moved onto the field when Append returns true.
  bool Append(TObjectInstance& Object, const TObjectType* Type) {
    if (Point == nullptr) return false;
    const int Count = Point->ObjectCount;
    if (Count >= OBJECTS_PER_POINT || (Object.Type != CREATURE && Type == nullptr)) {
      // AppendFieldObject takes this one and every later one, so that the
      // flags read here never stand for a field changed elsewhere.
      Point = nullptr;
      return false;
    }
    const uint8_t New = Object.Type == CREATURE ? 0 : SortFlagsOf(*Type);
    Flags[Count] = New;
    // InsertFieldObject at the count: the slot takes the object, the count
    // grows (the slots behind it hold no animation to drop), then the sort,
    // here from what it found before: the leading part grows only while
    // every object is in it, the rest is the slots from the last one down.
    TMapPoint& Field = *Point;
    Field.Objects[Count] = std::move(Object);
    const int NewCount = Count + 1;
    Field.ObjectCount = NewCount;
    const bool Leads = Lead == Count && (New & SORT_LEAD) != 0;
    if (Leads) ++Lead;
    if (Rewrite) {
      for (int p = 0; p < Lead; ++p) Field.Order[p] = p;
      Rewrite = false;
    } else if (Leads) {
      Field.Order[Count] = Count;
    }
    for (int p = Lead, Slot = NewCount - 1; p < NewCount; ++p, --Slot) Field.Order[p] = Slot;
    if (Hanging < 0 && (New & SORT_HANG) != 0) Hanging = Count;
    if (Hook < 0 && (New & (SORT_HOOK1 | SORT_HOOK2)) != 0) Hook = Count;
    if (Hanging >= 0 && Hook >= 0)
      Field.Objects[Hanging].HangDirection = (Flags[Hook] & SORT_HOOK1) != 0 ? HOOK1 : HOOK2;
    return true;
  }

 private:
  TMapPoint* Point = nullptr;
  uint8_t Flags[OBJECTS_PER_POINT] = {};
  // What the sort finds in the flags so far: the length of the leading part
  // and the lowest slots with HANG and with a hook (-1: none). The first
  // append writes the whole display order, later ones only what changes.
  int Lead = 0;
  int Hanging = -1;
  int Hook = -1;
  bool Rewrite = true;
};

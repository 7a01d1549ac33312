/*
 * Creates, ages, moves and ends the map effects, and keeps each record in use linked into the
 * chain of the field that shows it. The three Add functions take a record from NewEffect and then
 * fill in the members of their kind. ProcessEffects ages graphical effects and texts, MoveMissiles
 * carries missiles from field to field, and both end a record through DeleteEffect, which also
 * takes it out of its chain. Drawing code walks a field with GetFirstFieldEffect and
 * GetNextFieldEffect, which share one iteration state, so two walks cannot be interleaved. The
 * getters for one kind check the record's status before they read it.
 */
#include "world/Effects.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "support/StaticObjects.h"
#include "support/Utils.h"
#include "world/Objects.h"

namespace {

// A freed record keeps most of its old values, its chain links included. NewEffect therefore sets
// the links afresh, and each Add function has to set every member that the getters and the update
// of its kind read.
TStaticObject<std::array<TEffect, EFFECTS>> EffectPool(EStaticSource::Map, 3);

// Window coordinates from outside (effect packets) are refused beyond this
// distance, so that no difference or pixel product of them can overflow. Real
// positions are 16-bit and lie far inside it.
constexpr int64_t MISSILE_COORDINATE_LIMIT = 1 << 24;

void CheckEffectNumber(int EffectNumber) {
  ORVEK_CHECK_TEXT(In(EffectNumber, 0, EFFECTS - 1), "In(EffectNumber,0,EFFECTS-1)", "EffectNumber", EffectNumber, "",
                   0);
}

// Returns the record after checking its number and its kind. Any Status other than
// EFFECT_GRAPHICAL and EFFECT_TEXT is checked as a missile, so a new kind needs its own branch
// here.
TEffect& GetEffectOfKind(int EffectNumber, int Status) {
  CheckEffectNumber(EffectNumber);
  TEffect& Effect = GetEffects()[EffectNumber];
  if (Status == EFFECT_GRAPHICAL)
    ORVEK_CHECK_TEXT(Effect.Status == 1, "Effects[EffectNumber].Status==1", "Status", Effect.Status, "", 0);
  else if (Status == EFFECT_TEXT)
    ORVEK_CHECK_TEXT(Effect.Status == 2, "Effects[EffectNumber].Status==2", "Status", Effect.Status, "", 0);
  else
    ORVEK_CHECK_TEXT(Effect.Status == 3, "Effects[EffectNumber].Status==3", "Status", Effect.Status, "", 0);
  return Effect;
}

// Links a record in at the head of the chain of the field with that point
// number.
void LinkAtHead(int Number, int PointNumber) {
  TEffect* Effects = GetEffects();
  TMapPoint& Point = GetMapPoints().at(PointNumber);
  const int Head = Point.getEffectNumber();
  ORVEK_CHECK_TEXT(In(Head, -1, EFFECTS - 1), "In(Point.getEffectNumber(),-1,EFFECTS-1) [bug0000913]",
                   "Point.getEffectNumber()", Head, "", 0);
  // With the chain 5, 3 and the record 8, the field ends up with 8, 5, 3: record 8 gets Next 5 and
  // Previous -1, record 5 gets Previous 8. PointNumber is stored because UnlinkEffect finds the
  // field through it.
  TEffect& Effect = Effects[Number];
  Effect.PointNumber = PointNumber;
  Effect.Previous = -1;
  Effect.Next = Head;
  if (Head != -1) Effects[Head].Previous = Number;
  Point.setEffectNumber(Number);
}

// Takes a record out of its field's chain; its own links stay as they were.
void UnlinkEffect(int Number) {
  TEffect* Effects = GetEffects();
  TEffect& Effect = Effects[Number];
  // PointNumber must still name the field whose chain holds the record, so unlinking has to come
  // before any LinkAtHead that overwrites it.
  TMapPoint& Point = GetMapPoints().at(Effect.PointNumber);
  // A record at the head has no predecessor to bridge, so the field itself takes over its
  // successor, or -1 when the chain becomes empty.
  if (Point.getEffectNumber() == Number) {
    ORVEK_CHECK_TEXT(In(Effect.Next, -1, EFFECTS - 1), "In(Effect.Next,-1,EFFECTS-1) [bug0000913]", "Effect.Next",
                     Effect.Next, "", 0);
    Point.setEffectNumber(Effect.Next);
  }
  // The two neighbours are joined to each other. Taking 0 out of the chain 2, 0, 1 sets Next of 2
  // to 1 and Previous of 1 to 2.
  if (Effect.Previous != -1) {
    ORVEK_CHECK_TEXT(In(Effect.Previous, -1, EFFECTS - 1), "In(Effect.Previous,-1,EFFECTS-1) [bug0000913]",
                     "Effect.Previous", Effect.Previous, "", 0);
    ORVEK_CHECK_TEXT(In(Effect.Next, -1, EFFECTS - 1), "In(Effect.Next,-1,EFFECTS-1) [bug0000913]", "Effect.Next",
                     Effect.Next, "", 0);
    Effects[Effect.Previous].Next = Effect.Next;
  }
  if (Effect.Next != -1) {
    ORVEK_CHECK_TEXT(In(Effect.Next, -1, EFFECTS - 1), "In(Effect.Next,-1,EFFECTS-1) [bug0000913]", "Effect.Next",
                     Effect.Next, "", 0);
    ORVEK_CHECK_TEXT(In(Effect.Previous, -1, EFFECTS - 1), "In(Effect.Previous,-1,EFFECTS-1) [bug0000913]",
                     "Effect.Previous", Effect.Previous, "", 0);
    Effects[Effect.Next].Previous = Effect.Previous;
  }
}

// Blank, or one of the five codes from tab to carriage return; unlike isspace, this does not
// depend on the locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True when the whole text reads as a decimal integer: optional white space,
// an optional sign and at least one digit, nothing after them. The empty text
// reads as 0.
bool ReadDecimal(const char* Text, int64_t& Value) {
  Value = 0;
  // The digit test below would refuse an empty text, so it is accepted here first.
  if (*Text == 0) return true;
  const char* p = Text;
  while (IsCSpace(*p)) ++p;
  bool Negative = false;
  if (*p == '+' || *p == '-') Negative = *p++ == '-';
  // White space or a sign without a digit behind it is no number. Value may hold a partial result
  // when false is returned after the digits, so callers may use it only after true.
  if (*p < '0' || *p > '9') return false;
  // A text of at most nine characters cannot leave 64 bits.
  while (*p >= '0' && *p <= '9') Value = Value * 10 + (*p++ - '0');
  if (*p != 0) return false;
  if (Negative) Value = -Value;
  return true;
}

// The remaining pixel offset of one axis at the remaining flight time: the
// largest offset towards zero whose share of the distance does not exceed the
// share of the time left. Computed in 64 bits, in one step.
int ShrinkMissileOffset(int Offset, int Duration, int Total, int64_t Remaining) {
  // An axis that has reached the target stays there. Other offsets keep their sign and can shrink
  // but not grow, since the result is at most the present magnitude.
  if (Offset == 0) return 0;
  // Beyond these bounds the comparison has the same outcome; inside them
  // every product fits 64 bits.
  if (Remaining < -1) Remaining = -1;
  if (Remaining > int64_t{Duration} + 1) Remaining = int64_t{Duration} + 1;
  // For 4 fields, Total is 128 pixels and Duration 300 ms. With 250 ms left, Allowed is 250 * 128
  // = 32000, less than 128 * 300 = 38400, so the offset becomes 32000 / 300 = 106. With no time
  // left, Allowed is 0 and so is the offset.
  const int64_t Allowed = Remaining * Total;  // compared with |Offset| * Duration
  const int64_t Magnitude = Offset > 0 ? int64_t{Offset} : -int64_t{Offset};
  int64_t Result;
  if (Allowed < 0)
    Result = 0;
  else if (Duration == 0)
    Result = Magnitude;  // 0 > Allowed never holds
  else
    Result = Magnitude * Duration > Allowed ? Allowed / Duration : Magnitude;
  return Offset > 0 ? static_cast<int>(Result) : -static_cast<int>(Result);
}

int64_t TruncatingDivide32(int64_t Value) { return Value / 32; }

// The record Count places behind the head of a field's chain, or -1.
int GetFieldEffectAt(int PointNumber, int Count) {
  // The walk starts at the head on each call and keeps no record number between calls. A Count at
  // or beyond the chain's length gives -1.
  int EffectNumber = GetMapPoints().at(PointNumber).getEffectNumber();
  ORVEK_CHECK_TEXT(In(EffectNumber, -1, EFFECTS - 1), "In(EffectNumber,-1,EFFECTS-1) [bug0000913]", "EffectNumber",
                   EffectNumber, "", 0);
  TEffect* Effects = GetEffects();
  for (int i = 0; i < Count && EffectNumber != -1; ++i) {
    EffectNumber = Effects[EffectNumber].Next;
    ORVEK_CHECK_TEXT(In(EffectNumber, -1, EFFECTS - 1), "In(EffectNumber,-1,EFFECTS-1) [bug0000913]", "EffectNumber",
                     EffectNumber, "", 0);
  }
  return EffectNumber;
}

}  // namespace

// -1 means that no walk has been started; GetNextFieldEffect then returns -1.
int EffectIteratorField = -1;
int EffectIteratorCount = 0;

TEffect* GetEffects() { return EffectPool->data(); }

// Takes the lowest free record, links it to its field and returns its number, or -1 when the pool
// is full. A position outside the window is replaced by the field (0, 0, 0). The members of the
// kind are left to the caller, who has to fill them before the record is updated or drawn.
int NewEffect(int iStatus, int rx, int ry, int rz, bool AtEnd) {
  ORVEK_TRY {
    TEffect* Effects = GetEffects();
    int Number = -1;
    for (int i = 0; i < EFFECTS; ++i) {
      // Taking the first free number keeps the records in use towards the front of the pool, where
      // the merge scan of AddAnimatedText looks.
      if (Effects[i].Status == EFFECT_FREE) {
        Number = i;
        break;
      }
    }
    if (Number < 0) return -1;
    if (!IsInsideWindow(rx, ry, rz)) rx = ry = rz = 0;

    const int PointNumber = GetMapPointNumber(rx, ry, rz);
    TMapPoint& Point = GetMapPoints().at(PointNumber);
    const int Head = Point.getEffectNumber();
    ORVEK_CHECK_TEXT(In(Head, -1, EFFECTS - 1), "In(Point.getEffectNumber(),-1,EFFECTS-1) [bug0000913]",
                     "Point.getEffectNumber()", Head, "", 0);
    TEffect& Effect = Effects[Number];
    Effect.Status = iStatus;
    Effect.PointNumber = PointNumber;
    Effect.Next = -1;
    Effect.Previous = -1;
    if (!AtEnd || Head == -1) {
      LinkAtHead(Number, PointNumber);
    } else {
      int Last = Head;
      // A sound chain ends within the pool; the bound keeps a broken one from
      // holding the program.
      for (int Steps = 0; Effects[Last].Next != -1 && Steps < EFFECTS; ++Steps) {
        ORVEK_CHECK_TEXT(In(Effects[Last].Next, -1, EFFECTS - 1), "In(Effects[Last].Next,-1,EFFECTS-1) [bug0000913]",
                         "Last", Last, "", 0);
        Last = Effects[Last].Next;
      }
      // The new record becomes the last one: its Next is already -1, and only the link to its
      // predecessor is missing.
      Effects[Last].Next = Number;
      Effect.Previous = Last;
    }
    return Number;
  }
  ORVEK_CATCH1(iStatus)
}

// Each record gets its own copy of the type's animation, so that two effects of one type, started
// at different times, run independently. A type without an animation leaves the record without
// one, and ProcessEffects ends it at its next graphical pass. Types with APPENDEFFECT go to the
// end of the chain, others to its head. A full pool drops the effect silently.
void AddGraphicalEffect(int rx, int ry, int rz, int Type) {
  ORVEK_TRY {
    const bool AtEnd = GetEffectFlag(Type, APPENDEFFECT);
    const int Number = NewEffect(EFFECT_GRAPHICAL, rx, ry, rz, AtEnd);
    if (Number < 0) return;
    TEffect& Effect = GetEffects()[Number];
    Effect.Type = Type;
    const TAnimationRef& TypeAnimation = GetEffectTypeAnimation(Type);
    if (TypeAnimation)
      Effect.Animation = new TAnimation(*TypeAnimation);
    else
      Effect.Animation.reset();
  }
  ORVEK_CATCH1(Type)
}

// Shows a text of at most nine characters on a field; coordinates outside the window are moved to
// its nearest edge. A number is added to a number already shown there instead of getting a record
// of its own, if one qualifies.
void AddAnimatedText(int rx, int ry, int rz, int Color, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text != NULL);
    ORVEK_CHECK(strlen(Text) < 10);
    Clamp(rx, 0, MAPSIZE_X - 1);
    Clamp(ry, 0, MAPSIZE_Y - 1);
    Clamp(rz, 0, MAPSIZE_Z - 1);
    const int PointNumber = GetMapPointNumber(rx, ry, rz);
    TEffect* Effects = GetEffects();

    int64_t Value = 0;
    if (ReadDecimal(Text, Value)) {
      // The scan ends at the first free record, so a text behind a gap in the pool is not found
      // and the number gets its own record.
      for (int i = 0; i < EFFECTS && Effects[i].Status != EFFECT_FREE; ++i) {
        TEffect& Effect = Effects[i];
        int64_t Shown = 0;
        // Counter is 0 only until the first tick, so numbers merge only within one tick, and only
        // with the same colour on the same field. "12" followed by "30" becomes "42"; "Hit" is not
        // a number and does not merge.
        if (Effect.Status == EFFECT_TEXT && Effect.Counter == 0 && Effect.Color == Color &&
            Effect.PointNumber == PointNumber && ReadDecimal(Effect.Text, Shown)) {
          // Both values have at most nine characters; their sum is exact in
          // 64 bits, and the text keeps its first nine characters.
          FormatText(Effect.Text, EFFECT_TEXT_SIZE, "%lld", static_cast<long long>(Shown + Value));
          return;
        }
      }
    }

    const int Number = NewEffect(EFFECT_TEXT, rx, ry, rz, false);
    if (Number < 0) return;
    TEffect& Effect = Effects[Number];
    Effect.Color = Color;
    CopyText(Effect.Text, Text, EFFECT_TEXT_SIZE);
    Effect.Counter = 0;
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

// Compares the slope with 618/256 (about 2.41) and 106/256 (about 0.41), which puts the sector
// borders near 67.5 and 22.5 degrees; y grows to the south. From (8, 6) to (10, 7), dy256 is 256
// and a is 2: 256 is not above 1236 but is above 212, so the direction is 3.
int GetMissileDirectionOf(int sx, int sy, int tx, int ty) {
  const int64_t dy256 = (int64_t{ty} - sy) * 256;
  const int64_t a = std::llabs(int64_t{tx} - sx);
  // In the same column the slope has no meaning; only the sign of the y distance counts, and start
  // and target on one field give 0.
  if (tx == sx) return ty > sy ? 4 : 0;
  if (tx > sx) {
    if (dy256 > 618 * a) return 4;
    if (dy256 > 106 * a) return 3;
    if (dy256 > -106 * a) return 2;
    if (dy256 > -618 * a) return 1;
    return 0;
  }
  // The western half mirrors the eastern one, with 5, 6 and 7 in place of 3, 2 and 1.
  if (dy256 > 618 * a) return 4;
  if (dy256 > 106 * a) return 5;
  if (dy256 > -106 * a) return 6;
  if (dy256 > -618 * a) return 7;
  return 0;
}

// The time grows with the square root of the distance: the root of the root of the squared
// distance, cut to a whole number, times 150. Four fields give 16, 4, 2 and so 300 ms; one to
// three fields in a straight line all give 150 ms, and a distance of zero gives 0.
int GetMissileDuration(int sx, int sy, int tx, int ty) {
  const int64_t dx = int64_t{sx} - tx;
  const int64_t dy = int64_t{sy} - ty;
  const float Squared = static_cast<float>(dx * dx + dy * dy);
  const float Root = std::sqrt(std::sqrt(Squared));
  return static_cast<int>(Root) * 150;
}

// A missile that does not start and end on the player's window floor, or that has far-off
// coordinates, is dropped silently, while a bad type is reported, and first. The offset runs from
// the target back to the missile, so a flight from x 8 to x 12 starts with OffsetX -128 and TotalX
// 128. Target and current field are stored as world coordinates, which do not depend on where the
// window lies; MoveMissiles converts them back.
void AddMissile(int sx, int sy, int sz, int tx, int ty, int tz, int Type) {
  ORVEK_TRY {
    ORVEK_CHECK(Type>0);
    // A type beyond the missile table would fail every frame that draws it.
    ORVEK_CHECK_TEXT(MissileProperties != nullptr && Type <= MissileProperties->high(),
                     "Type<=MissileProperties->high()", "Type", Type, "", 0);
    const int PlayerZ = GetPlayerWindowZ();
    if (sz != PlayerZ || tz != PlayerZ) return;
    for (int Coordinate : {sx, sy, tx, ty})
      if (std::llabs(int64_t{Coordinate}) > MISSILE_COORDINATE_LIMIT) return;

    const int Number = NewEffect(EFFECT_MISSILE, sx, sy, sz, false);
    if (Number < 0) return;
    TEffect& Effect = GetEffects()[Number];
    Effect.MissileType = Type;
    Effect.Direction = GetMissileDirectionOf(sx, sy, tx, ty);
    Effect.Duration = GetMissileDuration(sx, sy, tx, ty);
    const int dx = sx - tx;
    const int dy = sy - ty;
    Effect.OffsetX = dx * 32;
    Effect.OffsetY = dy * 32;
    Effect.TotalX = std::abs(dx) * 32;
    Effect.TotalY = std::abs(dy) * 32;
    Effect.ArrivalTime = AnimationClock + Effect.Duration;

    int StartX = sx, StartY = sy, StartZ = sz;
    WindowToWorld(StartX, StartY, StartZ);
    int TargetX = tx, TargetY = ty, TargetZ = tz;
    WindowToWorld(TargetX, TargetY, TargetZ);
    Effect.TargetX = TargetX;
    Effect.TargetY = TargetY;
    Effect.TargetZ = TargetZ;
    Effect.CurrentX = StartX;
    Effect.CurrentY = StartY;
  }
  ORVEK_CATCH1(Type)
}

// Frees the record, drops its animation and takes it out of its chain. A record that is already
// free is an error, because its old links could damage a chain that has changed since.
void DeleteEffect(int Number) {
  ORVEK_TRY {
    ORVEK_CHECK(In(Number,0,EFFECTS-1));
    TEffect& Effect = GetEffects()[Number];
    ORVEK_CHECK_TEXT(Effect.Status != 0, "Effect.Status!=0", "Number", Number, "", 0);
    Effect.Status = EFFECT_FREE;
    Effect.Animation.reset();
    UnlinkEffect(Number);
  }
  ORVEK_CATCH1(Number)
}

// The two flags let frames and timer ticks share this loop while each ages its own kind; missiles
// are left to MoveMissiles. The loop runs over pool numbers and not over chains, so deleting a
// record does not disturb it.
void ProcessEffects(bool Graphical, bool Texts) {
  int i = 0;
  ORVEK_TRY {
    TEffect* Effects = GetEffects();
    for (i = 0; i < EFFECTS; ++i) {
      TEffect& Effect = Effects[i];
      if (Effect.Status == EFFECT_GRAPHICAL && Graphical) {
        // The animation has to be brought to the present clock before IsFinished is asked, or its
        // end would be noticed a pass late.
        if (Effect.Animation) Effect.Animation->Update(AnimationClock, 0);
        ORVEK_CHECK_TEXT(Effect.Type > 0, "Effect.Type > 0", "Effect.Type", Effect.Type, "", 0);
        if (!Effect.Animation || Effect.Animation->IsFinished()) DeleteEffect(i);
      } else if (Effect.Status == EFFECT_TEXT && Texts) {
        ++Effect.Counter;
        // The text survives the tick that brings Counter to 10 and ends at the eleventh.
        if (Effect.Counter > EFFECT_TEXT_TICKS) DeleteEffect(i);
      }
    }
  }
  ORVEK_CATCH1(i)
}

void MoveMissiles() {
  int i = 0;
  ORVEK_TRY {
    TEffect* Effects = GetEffects();
    const int64_t Now = AnimationClock;
    for (i = 0; i < EFFECTS; ++i) {
      TEffect& Effect = Effects[i];
      if (Effect.Status != EFFECT_MISSILE) continue;
      // Goes negative once the arrival time has passed; ShrinkMissileOffset then returns 0 for
      // both axes.
      const int64_t Remaining = Effect.ArrivalTime - Now;
      Effect.OffsetX = ShrinkMissileOffset(Effect.OffsetX, Effect.Duration, Effect.TotalX, Remaining);
      Effect.OffsetY = ShrinkMissileOffset(Effect.OffsetY, Effect.Duration, Effect.TotalY, Remaining);
      // The strict comparison keeps the missile on its target field for a frame that falls exactly
      // on the arrival time. A missile with a flight time of 0 is likewise kept until the clock
      // moves on.
      if (Effect.OffsetX == 0 && Effect.OffsetY == 0 && Effect.ArrivalTime < Now) {
        DeleteEffect(i);
        continue;
      }
      // Adding 31 before the division rounds a positive position up to the next field. With
      // TargetX 100 and OffsetX -106 the sum is 3125 and the field 97, so the missile is drawn 10
      // pixels short of it.
      const int64_t FieldX = TruncatingDivide32(int64_t{Effect.TargetX} * 32 + Effect.OffsetX + 31);
      const int64_t FieldY = TruncatingDivide32(int64_t{Effect.TargetY} * 32 + Effect.OffsetY + 31);
      if (FieldX == Effect.CurrentX && FieldY == Effect.CurrentY) continue;
      // Unlinking needs the old PointNumber and links, which LinkAtHead overwrites. CurrentX and
      // CurrentY keep the real field even when the record has to hang on the corner field.
      UnlinkEffect(i);
      Effect.CurrentX = static_cast<int>(FieldX);
      Effect.CurrentY = static_cast<int>(FieldY);
      int rx = Effect.CurrentX, ry = Effect.CurrentY, rz = Effect.TargetZ;
      WorldToWindow(rx, ry, rz);
      if (!IsInsideWindow(rx, ry, rz)) rx = ry = rz = 0;
      LinkAtHead(i, GetMapPointNumber(rx, ry, rz));
    }
  }
  ORVEK_CATCH1(i)
}

int GetFirstFieldEffect(int rx, int ry, int rz) {
  ORVEK_TRY {
    EffectIteratorField = GetMapPointNumber(rx, ry, rz);
    EffectIteratorCount = 0;
    return GetFieldEffectAt(EffectIteratorField, EffectIteratorCount);
  }
  ORVEK_CATCH("rx", rx, "ry", ry)
}

// The place is counted from the head anew on each call. If the record just returned is deleted
// during the walk, the rest moves up one place and the next call skips a record.
int GetNextFieldEffect() {
  ORVEK_TRY {
    ++EffectIteratorCount;
    if (EffectIteratorField == -1) return -1;
    return GetFieldEffectAt(EffectIteratorField, EffectIteratorCount);
  }
  ORVEK_CATCH2(EffectIteratorField, EffectIteratorCount)
}

// Unlike the getters for one kind, this one also accepts a free record.
int GetEffectStatus(int EffectNumber) {
  CheckEffectNumber(EffectNumber);
  return GetEffects()[EffectNumber].Status;
}

int GetGraphicalEffectType(int EffectNumber) { return GetEffectOfKind(EffectNumber, EFFECT_GRAPHICAL).Type; }

int GetGraphicalEffectPhase(int EffectNumber) {
  const TEffect& Effect = GetEffectOfKind(EffectNumber, EFFECT_GRAPHICAL);
  return Effect.Animation ? Effect.Animation->GetCurrentPhase() : 1;
}

int GetTextEffectColor(int EffectNumber) { return GetEffectOfKind(EffectNumber, EFFECT_TEXT).Color; }

// The pointer leads into the pool record itself, so a later merge or reuse of the record changes
// the text behind it.
const char* GetTextEffectText(int EffectNumber) { return GetEffectOfKind(EffectNumber, EFFECT_TEXT).Text; }

int GetTextEffectCounter(int EffectNumber) { return GetEffectOfKind(EffectNumber, EFFECT_TEXT).Counter; }

int GetMissileType(int EffectNumber) { return GetEffectOfKind(EffectNumber, EFFECT_MISSILE).MissileType; }

int GetMissileDirection(int EffectNumber) { return GetEffectOfKind(EffectNumber, EFFECT_MISSILE).Direction; }

// Pixels from the field that shows the missile, not from the target. Three fields before the
// target with OffsetX -106, this gives 3 * 32 - 106 = -10.
int GetMissileOffsetX(int EffectNumber) {
  const TEffect& Effect = GetEffectOfKind(EffectNumber, EFFECT_MISSILE);
  return (Effect.TargetX - Effect.CurrentX) * 32 + Effect.OffsetX;
}

int GetMissileOffsetY(int EffectNumber) {
  const TEffect& Effect = GetEffectOfKind(EffectNumber, EFFECT_MISSILE);
  return (Effect.TargetY - Effect.CurrentY) * 32 + Effect.OffsetY;
}

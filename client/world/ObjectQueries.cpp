// The attribute, flag, size, sprite and pattern queries of the object types.
// Each is one table index, one map lookup and a field read.
#include <stdexcept>

#include "support/MyException.h"
#include "world/Objects.h"

namespace {

// Lives as long as the program, so Group can return a reference to it.
const TFrameGroup NoFrameGroup;

// Turns a table pointer that is still null into a clear exception, before anything is read through
// it.
const TBoundedVector<TObjectType>& Table(const TBoundedVector<TObjectType>* Properties) {
  if (Properties == nullptr) throw TMyException(__FILE__, __LINE__, "object types not loaded");
  return *Properties;
}

// These three return references into their tables, so a result must not be kept beyond the life of
// the table.
const TObjectType& Outfit(int Number) { return Table(OutfitProperties).at(Number); }
const TObjectType& Effect(int Number) { return Table(EffectProperties).at(Number); }
const TObjectType& Missile(int Number) { return Table(MissileProperties).at(Number); }

// The group, or an all-zero group when the type lacks it.
const TFrameGroup& Group(const TObjectType& Type, int FrameGroupID) {
  // A missing group is no error here: sizes read as 0. GetSpriteNumber still refuses such a group,
  // because no X lies between 1 and 0.
  const auto Found = Type.FrameGroups.find(FrameGroupID);
  return Found != Type.FrameGroups.end() ? Found->second : NoFrameGroup;
}

const TAnimationRef& GroupAnimation(const TObjectType& Type, int FrameGroupID) {
  // Unlike Group, this throws when the group is missing, so an empty reference coming back means
  // that the group exists but has no animation state.
  const auto Found = Type.FrameGroups.find(FrameGroupID);
  if (Found == Type.FrameGroups.end()) throw std::out_of_range("invalid map<K, T> key");
  return Found->second.Animation;
}

// Value mod Size + 1, with a pattern size of 0 (a file may give one) taken as
// a single pattern instead of a division by zero.
int PatternOf(int Value, int Size) { return Size > 0 ? Value % Size + 1 : 1; }

}  // namespace

bool IsOutfitType(int Number) {
  // The null test has to come first, as low() and high() are called through the pointer. With no
  // table loaded every number is simply not an outfit.
  return OutfitProperties != nullptr && Number >= OutfitProperties->low() && Number <= OutfitProperties->high();
}

void CheckObjectType(int Type, const char* Name) {
  // Name is the caller's word for the value and goes into the exception text next to it. The empty
  // string and 0 fill the second name and value pair, which is not needed here.
  if (!IsObjectType(Type))
    throw TMyException(__FILE__, __LINE__, "unknown object type", Name, Type, "", 0,
                       "In(Type,ObjectProperties->low(),ObjectProperties->high())");
}

void CheckOutfitType(int Number, const char* Name) {
  // Zero gets no special treatment here, unlike in CheckMountType: it passes only if the table's
  // range includes it.
  if (!IsOutfitType(Number))
    throw TMyException(__FILE__, __LINE__, "unknown outfit", Name, Number, "", 0,
                       "In(OutfitType,OutfitProperties->low(),OutfitProperties->high())");
}

void CheckMountType(int Number, const char* Name) {
  // Mount 0 is accepted without looking at the table, so it passes even when no outfit types are
  // loaded. Any other number must be a valid outfit number, since mounts share the outfit table.
  if (Number != 0 && !IsOutfitType(Number))
    throw TMyException(__FILE__, __LINE__, "unknown mount", Name, Number, "", 0,
                       "In(Mount,OutfitProperties->low(),OutfitProperties->high())");
}

// ---------------------------------------------------------------------------
// Record values.

uint32_t TObjectType::GetGroundSpeed() const {
  // Entry is an alias for this record and lets the checked expression match its quoted text. The
  // speed may be asked for only when the type has the BANK flag; without it the check fails
  // instead of a stored value being returned.
  const TObjectType& Entry = *this;
  ORVEK_CHECK_TEXT(GetEntryFlag(Entry, BANK), "GetEntryFlag(Entry,BANK)", "", 0, "", 0);
  return GroundSpeed;
}

uint32_t TObjectType::GetLightBrightness() const {
  // Brightness and colour both depend on the LIGHT flag, so a caller tests that flag once before
  // reading the two.
  const TObjectType& Entry = *this;
  ORVEK_CHECK_TEXT(GetEntryFlag(Entry, LIGHT), "GetEntryFlag(Entry,LIGHT)", "", 0, "", 0);
  return LightBrightness;
}

uint32_t TObjectType::GetLightColor() const {
  const TObjectType& Entry = *this;
  ORVEK_CHECK_TEXT(GetEntryFlag(Entry, LIGHT), "GetEntryFlag(Entry,LIGHT)", "", 0, "", 0);
  return LightColor;
}

uint32_t TObjectType::GetElevation() const {
  const TObjectType& Entry = *this;
  ORVEK_CHECK_TEXT(GetEntryFlag(Entry, HEIGHT), "GetEntryFlag(Entry,HEIGHT)", "", 0, "", 0);
  return Elevation;
}

uint32_t TObjectType::GetAutomapColor() const {
  const TObjectType& Entry = *this;
  ORVEK_CHECK_TEXT(GetEntryFlag(Entry, AUTOMAP), "GetEntryFlag(Entry,AUTOMAP)", "", 0, "", 0);
  return AutomapColor;
}

uint32_t TObjectType::GetLensHelp() const {
  const TObjectType& Entry = *this;
  ORVEK_CHECK_TEXT(GetEntryFlag(Entry, LENSHELP), "GetEntryFlag(Entry,LENSHELP)", "", 0, "", 0);
  return LensHelp;
}

// These three read frame group 0 and give 0 when the type has no such group. Callers that divide
// by a result or loop from 1 to it need to allow for that.
int TObjectType::GetExactSize() const { return Group(*this, 0).ExactSize; }
int TObjectType::GetPatternDepth() const { return Group(*this, 0).PatternDepth; }
int TObjectType::GetPhases() const { return Group(*this, 0).Phases; }

// ---------------------------------------------------------------------------
// Flag tests.

bool GetEntryFlag(const TObjectType& Entry, int Flag) {
  // The range is tested before the cast, because a negative flag would turn into a huge size_t.
  if (!In(Flag, 0, 255)) throw std::out_of_range("invalid bitset position");
  return Entry.Flags.test(static_cast<size_t>(Flag));
}

// Flag -1 becomes 4294967295 as unsigned, so a single comparison rejects both negative flags and
// those above 255. CREATURE is kept off the quick path because its answer does not come from the
// object table.
bool GetTypeFlag(int Type, int Flag) {
  // The common case in one test each; anything else takes the checked way
  // below, with its errors.
  if (Type != CREATURE && unsigned(Flag) <= 255u)
    if (const TObjectType* Known = FindObjectType(Type)) return Known->Flags.test(static_cast<size_t>(Flag));
  // Reached for CREATURE, for a flag outside 0 to 255 and for a type that FindObjectType did not
  // find. A creature has the BLOCKPATH flag and no other, whatever number is passed. The remaining
  // cases go through the checks in turn: table loaded, type in range, flag in range.
  ORVEK_TRY {
    if (Type == CREATURE) return Flag == BLOCKPATH;
    const TBoundedVector<TObjectType>& Objects = Table(ObjectProperties);
    ORVEK_CHECK_TEXT(In(Type, Objects.low(), Objects.high()),
                     "In(Type,ObjectProperties->low(),ObjectProperties->high())", "Type", Type,
                     "ObjectProperties->high()", Objects.high());
    return GetEntryFlag(Objects.at(Type), Flag);
  }
  ORVEK_CATCH("Type", Type, "Flag", Flag)
}

bool GetObjectFlag(const TObjectInstance& Obj, int Flag) { return GetTypeFlag(Obj.Type, Flag); }

bool GetOutfitFlag(int Number, int Flag) {
  // The lookup happens inside the try block, so a bad outfit number is handled with the same
  // Number and Flag values as a bad flag.
  ORVEK_TRY { return GetEntryFlag(Outfit(Number), Flag); }
  ORVEK_CATCH("Number", Number, "Flag", Flag)
}

bool GetEffectFlag(int Number, int Flag) {
  ORVEK_TRY { return GetEntryFlag(Effect(Number), Flag); }
  ORVEK_CATCH("Number", Number, "Flag", Flag)
}

bool GetMissileLightFlag(int Number) {
  ORVEK_TRY { return GetEntryFlag(Missile(Number), LIGHT); }
  ORVEK_CATCH("Number", Number, "", 0)
}

// ---------------------------------------------------------------------------
// Values by id.

const TObjectType& GetObjectType(int Type) {
  // Nearly all queries by object type below go through this lookup. CREATURE is not handled
  // specially here, in contrast to GetTypeFlag.
  ORVEK_TRY { return Table(ObjectProperties).at(Type); }
  ORVEK_CATCH("Type", Type, "", 0)
}

// One query of a record by object type id or by number.
#define ORVEK_TYPE_QUERY(Result, Name, Expression)       \
  Result Name(int Type) {                                \
    ORVEK_TRY { return GetObjectType(Type).Expression; } \
    ORVEK_CATCH("Type", Type, "", 0)                     \
  }
// Record is the name of a lookup function, Outfit, Effect or Missile, and Expression is applied to
// the record it returns. For example, GetOutfitLightColor(5) evaluates Outfit(5).GetLightColor().
#define ORVEK_NUMBER_QUERY(Result, Name, Record, Expression) \
  Result Name(int Number) {                                  \
    ORVEK_TRY { return Record(Number).Expression; }          \
    ORVEK_CATCH("Number", Number, "", 0)                     \
  }
// Expression is a field of the frame group. An outfit that lacks the requested group yields 0,
// while a bad outfit number is an error.
#define ORVEK_GROUP_QUERY(Result, Name, Record, Expression)              \
  Result Name(int Number, int FrameGroupID) {                            \
    ORVEK_TRY { return Group(Record(Number), FrameGroupID).Expression; } \
    ORVEK_CATCH("Number", Number, "", 0)                                 \
  }

// Getters that check a flag pass that condition on: asking for the ground speed of a type without
// BANK fails, so test the flag with GetTypeFlag first. The free function and the member share a
// name, and the record before the dot selects the member.
ORVEK_TYPE_QUERY(uint32_t, GetGroundSpeed, GetGroundSpeed())
ORVEK_TYPE_QUERY(uint32_t, GetObjectLightBrightness, GetLightBrightness())
ORVEK_TYPE_QUERY(uint32_t, GetObjectLightColor, GetLightColor())
ORVEK_NUMBER_QUERY(uint32_t, GetOutfitLightBrightness, Outfit, GetLightBrightness())
ORVEK_NUMBER_QUERY(uint32_t, GetOutfitLightColor, Outfit, GetLightColor())
ORVEK_NUMBER_QUERY(uint32_t, GetEffectLightBrightness, Effect, GetLightBrightness())
ORVEK_NUMBER_QUERY(uint32_t, GetEffectLightColor, Effect, GetLightColor())
ORVEK_NUMBER_QUERY(uint32_t, GetMissileLightBrightness, Missile, GetLightBrightness())
ORVEK_NUMBER_QUERY(uint32_t, GetMissileLightColor, Missile, GetLightColor())
ORVEK_TYPE_QUERY(uint32_t, GetObjectDisplacementX, GetDisplacementX())
ORVEK_TYPE_QUERY(uint32_t, GetObjectDisplacementY, GetDisplacementY())
ORVEK_NUMBER_QUERY(uint32_t, GetOutfitDisplacementX, Outfit, GetDisplacementX())
ORVEK_NUMBER_QUERY(uint32_t, GetOutfitDisplacementY, Outfit, GetDisplacementY())
ORVEK_TYPE_QUERY(uint32_t, GetObjectElevation, GetElevation())
ORVEK_TYPE_QUERY(uint32_t, GetObjectAutomapColor, GetAutomapColor())
ORVEK_TYPE_QUERY(uint32_t, GetObjectLensHelp, GetLensHelp())
ORVEK_TYPE_QUERY(uint32_t, GetObjectClothSlot, GetClothSlot())
ORVEK_TYPE_QUERY(uint32_t, GetObjectMarketCategory, GetMarketCategory())
ORVEK_TYPE_QUERY(uint32_t, GetObjectMarketTradeAs, GetMarketTradeAs())
ORVEK_TYPE_QUERY(uint32_t, GetObjectMarketShowAs, GetMarketShowAs())
ORVEK_TYPE_QUERY(uint32_t, GetObjectMarketProfession, GetMarketProfession())
ORVEK_TYPE_QUERY(uint32_t, GetObjectMarketMinimumLevel, GetMarketMinimumLevel())

ORVEK_TYPE_QUERY(int, GetObjectExactSize, GetExactSize())
ORVEK_TYPE_QUERY(int, GetObjectPhases, GetPhases())
ORVEK_TYPE_QUERY(int, GetObjectPatternDepth, GetPatternDepth())
ORVEK_NUMBER_QUERY(int, GetOutfitExactSize, Outfit, GetExactSize())
ORVEK_NUMBER_QUERY(int, GetEffectPhases, Effect, GetPhases())

#define ORVEK_GROUP0_TYPE_QUERY(Name, Member)                  \
  int Name(int Type) {                                         \
    ORVEK_TRY { return Group(GetObjectType(Type), 0).Member; } \
    ORVEK_CATCH("Type", Type, "", 0)                           \
  }
#define ORVEK_GROUP0_NUMBER_QUERY(Name, Record, Member)   \
  int Name(int Number) {                                  \
    ORVEK_TRY { return Group(Record(Number), 0).Member; } \
    ORVEK_CATCH("Number", Number, "", 0)                  \
  }

ORVEK_GROUP0_TYPE_QUERY(GetObjectWidth, Width)
ORVEK_GROUP0_TYPE_QUERY(GetObjectHeight, Height)
ORVEK_GROUP0_TYPE_QUERY(GetObjectLayers, Layers)
ORVEK_GROUP0_TYPE_QUERY(GetObjectPatternWidth, PatternWidth)
ORVEK_GROUP0_TYPE_QUERY(GetObjectPatternHeight, PatternHeight)
ORVEK_GROUP_QUERY(int, GetOutfitWidth, Outfit, Width)
ORVEK_GROUP_QUERY(int, GetOutfitHeight, Outfit, Height)
ORVEK_GROUP_QUERY(int, GetOutfitLayers, Outfit, Layers)
ORVEK_GROUP_QUERY(int, GetOutfitPatternWidth, Outfit, PatternWidth)
ORVEK_GROUP_QUERY(int, GetOutfitPatternHeight, Outfit, PatternHeight)
ORVEK_GROUP_QUERY(int, GetOutfitPatternDepth, Outfit, PatternDepth)
ORVEK_GROUP0_NUMBER_QUERY(GetEffectWidth, Effect, Width)
ORVEK_GROUP0_NUMBER_QUERY(GetEffectHeight, Effect, Height)
ORVEK_GROUP0_NUMBER_QUERY(GetEffectLayers, Effect, Layers)
ORVEK_GROUP0_NUMBER_QUERY(GetEffectPatternWidth, Effect, PatternWidth)
ORVEK_GROUP0_NUMBER_QUERY(GetEffectPatternHeight, Effect, PatternHeight)
ORVEK_GROUP0_NUMBER_QUERY(GetMissileWidth, Missile, Width)
ORVEK_GROUP0_NUMBER_QUERY(GetMissileHeight, Missile, Height)
ORVEK_GROUP0_NUMBER_QUERY(GetMissileLayers, Missile, Layers)

const TAnimationRef& GetObjectTypeAnimation(int Type) {
  // Returns the type's own reference, not a clone. TObjectInstance::SetAnimation decides whether
  // an instance shares that state or copies it.
  ORVEK_TRY { return GroupAnimation(GetObjectType(Type), 0); }
  ORVEK_CATCH("Type", Type, "", 0)
}

const TAnimationRef& GetOutfitAnimation(int Number, int FrameGroupID) {
  // The group number is passed to the catch as well, since a valid outfit may still lack the
  // requested group.
  ORVEK_TRY { return GroupAnimation(Outfit(Number), FrameGroupID); }
  ORVEK_CATCH("Number", Number, "FrameGroupID", FrameGroupID)
}

const TAnimationRef& GetEffectTypeAnimation(int Number) {
  ORVEK_TRY { return GroupAnimation(Effect(Number), 0); }
  ORVEK_CATCH("Number", Number, "", 0)
}

// ---------------------------------------------------------------------------
// Sprite numbers.

uint32_t GetSpriteNumber(const TObjectType& Entry, int FrameGroupID, int X, int Y, int Layer, int PatternX,
                         int PatternY, int PatternZ, int Phase) {
  // All positions count from 1. The checks below must run before the index is computed, as a
  // position of 0 would wrap around in the unsigned arithmetic.
  const TFrameGroup& FrameGroup = Group(Entry, FrameGroupID);
  ORVEK_CHECK_TEXT(In(X, 1, FrameGroup.Width), "In(X, 1, FrameGroup.Width)", "X", X, "FrameGroup.Width",
                   int{FrameGroup.Width});
  ORVEK_CHECK_TEXT(In(Y, 1, FrameGroup.Height), "In(Y, 1, FrameGroup.Height)", "Y", Y, "FrameGroup.Height",
                   int{FrameGroup.Height});
  ORVEK_CHECK_TEXT(In(Layer, 1, FrameGroup.Layers), "In(Layer, 1, FrameGroup.Layers)", "Layer", Layer,
                   "FrameGroup.Layers", int{FrameGroup.Layers});
  ORVEK_CHECK_TEXT(In(PatternX, 1, FrameGroup.PatternWidth), "In(PatternX, 1, FrameGroup.PatternWidth)", "PatternX",
                   PatternX, "FrameGroup.PatternWidth", int{FrameGroup.PatternWidth});
  ORVEK_CHECK_TEXT(In(PatternY, 1, FrameGroup.PatternHeight), "In(PatternY, 1, FrameGroup.PatternHeight)", "PatternY",
                   PatternY, "FrameGroup.PatternHeight", int{FrameGroup.PatternHeight});
  ORVEK_CHECK_TEXT(In(PatternZ, 1, FrameGroup.PatternDepth), "In(PatternZ, 1, FrameGroup.PatternDepth)", "PatternZ",
                   PatternZ, "FrameGroup.PatternDepth", int{FrameGroup.PatternDepth});
  ORVEK_CHECK_TEXT(In(Phase, 1, FrameGroup.Phases), "In(Phase, 1, FrameGroup.Phases)", "Phase", Phase,
                   "FrameGroup.Phases", int{FrameGroup.Phases});
  // X varies fastest, then Y, Layer, PatternX, PatternY, PatternZ and Phase. Take a group 2 wide
  // and 2 high with 1 layer, 4 by 1 by 1 patterns and 3 phases, so 48 sprites. X 2, Phase 2 and
  // PatternX 3 with the rest 1 give 1 * 4 + 2 = 6, then 6 * 2 = 12 for the height, then 12 * 2 + 1
  // = 25.
  const size_t Index =
      ((((((size_t(Phase) - 1) * FrameGroup.PatternDepth + size_t(PatternZ) - 1) * FrameGroup.PatternHeight +
          size_t(PatternY) - 1) *
             FrameGroup.PatternWidth +
         size_t(PatternX) - 1) *
            FrameGroup.Layers +
        size_t(Layer) - 1) *
           FrameGroup.Height +
       size_t(Y) - 1) *
          FrameGroup.Width +
      size_t(X) - 1;
  // The loader reads exactly the product of the sizes, so the index lies
  // inside; the check guards groups built any other way.
  ORVEK_CHECK_TEXT(Index < FrameGroup.Sprites.size(), "Index < FrameGroup.Sprites.size()", "Index", Index,
                   "FrameGroup.Sprites.size()", FrameGroup.Sprites.size());
  return FrameGroup.Sprites[Index];
}

uint32_t GetObjectSpriteNumber(int Type, int X, int Y, int Layer, int PatternX, int PatternY, int PatternZ, int Phase) {
  ORVEK_TRY { return GetSpriteNumber(GetObjectType(Type), 0, X, Y, Layer, PatternX, PatternY, PatternZ, Phase); }
  ORVEK_CATCH("Type", Type, "", 0)
}

uint32_t GetOutfitSpriteNumber(int Number, int FrameGroupID, int X, int Y, int Layer, int Direction, int PatternY,
                               int PatternZ, int Phase) {
  // Direction counts from 0 while patterns count from 1, so direction 2 reads PatternX 3. A
  // direction outside the group's pattern width fails in GetSpriteNumber, where it is reported as
  // PatternX, one higher than the value passed in.
  ORVEK_TRY {
    return GetSpriteNumber(Outfit(Number), FrameGroupID, X, Y, Layer, Direction + 1, PatternY, PatternZ, Phase);
  }
  ORVEK_CATCH("Number", Number, "", 0)
}

uint32_t GetEffectSpriteNumber(int Number, int X, int Y, int Layer, int PatternX, int PatternY, int Phase) {
  // Effects are read from frame group 0 at depth 1, so PatternZ is not a parameter.
  ORVEK_TRY { return GetSpriteNumber(Effect(Number), 0, X, Y, Layer, PatternX, PatternY, 1, Phase); }
  ORVEK_CATCH("Number", Number, "", 0)
}

uint32_t GetMissileSpriteNumber(int Number, int X, int Y, int Layer, int Direction) {
  // The two tables walk around the edge of a 3 by 3 pattern grid: direction 0 is column 2 of row
  // 1, direction 2 is column 3 of row 2, and direction 7 is column 1 of row 1. The middle cell is
  // not used. The range check must precede the table reads, and the missile's group needs 3 by 3
  // patterns for all eight directions to work.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(In(Direction, 0, 7), "In(Direction,0,7)", "Direction", Direction, "", 0);
    static constexpr int PatternX[8] = {2, 3, 3, 3, 2, 1, 1, 1};
    static constexpr int PatternY[8] = {1, 1, 2, 3, 3, 3, 2, 1};
    return GetSpriteNumber(Missile(Number), 0, X, Y, Layer, PatternX[Direction], PatternY[Direction], 1, 1);
  }
  ORVEK_CATCH("Number", Number, "Direction", Direction)
}

// ---------------------------------------------------------------------------
// Patterns of object instances.

void GetCumulativePattern(const TObjectInstance& Obj, int& PatternX, int& PatternY) {
  // The count picks one of eight cells, four across and two down. A count of 30 gives X 2 and Y 1,
  // which is pattern 3, 2 in a 4 by 2 group. In a smaller group PatternOf wraps the cell, so with
  // a single pattern every count gives 1, 1. Counts of 0 and below look like a single object.
  ORVEK_TRY {
    ORVEK_CHECK(GetObjectFlag(Obj,CUMULATIVE));
    const int Count = Obj.Data;
    int X, Y;
    if (Count <= 1)
      X = 0, Y = 0;
    else if (Count == 2)
      X = 1, Y = 0;
    else if (Count == 3)
      X = 2, Y = 0;
    else if (Count == 4)
      X = 3, Y = 0;
    else if (Count < 10)
      X = 0, Y = 1;
    else if (Count < 25)
      X = 1, Y = 1;
    else if (Count < 50)
      X = 2, Y = 1;
    else
      X = 3, Y = 1;
    const TFrameGroup& FrameGroup = Group(GetObjectType(Obj.Type), 0);
    PatternX = PatternOf(X, FrameGroup.PatternWidth);
    PatternY = PatternOf(Y, FrameGroup.PatternHeight);
  }
  ORVEK_CATCH("Type", Obj.Type, "", 0)
}

int GetFluidColor(int FluidType) {
  static constexpr int Colors[18] = {0, 1, 7, 3, 3, 2, 4, 3, 5, 6, 7, 2, 5, 3, 5, 6, 3, 3};
  // A fluid type outside the table gets colour 1 and raises no error. When adding a type, extend
  // both the table and this range.
  return In(FluidType, 0, 17) ? Colors[FluidType] : 1;
}

void GetLiquidPattern(const TObjectInstance& Obj, int& PatternX, int& PatternY) {
  // The colour is split into four columns and two rows. Fluid type 2 has colour 7, and 7 % 4 = 3
  // with 7 / 4 = 1 gives pattern 4, 2 in a 4 by 2 group. Either of the two liquid flags is enough.
  ORVEK_TRY {
    ORVEK_CHECK(GetObjectFlag(Obj,LIQUIDPOOL) || GetObjectFlag(Obj,LIQUIDCONTAINER));
    const int Color = GetFluidColor(Obj.Data);
    const TFrameGroup& FrameGroup = Group(GetObjectType(Obj.Type), 0);
    PatternX = PatternOf(Color % 4, FrameGroup.PatternWidth);
    PatternY = PatternOf(Color / 4, FrameGroup.PatternHeight);
  }
  ORVEK_CATCH("Type", Obj.Type, "", 0)
}

void GetHangPattern(const TObjectInstance& Obj, int& PatternX, int& PatternY) {
  // Pattern 1 is the object hanging on no hook, 2 is HOOK1 and 3 is HOOK2. A group too narrow for
  // its hook falls back to pattern 1. PatternOf would wrap instead: with two patterns, HOOK2 stays
  // at 1 here.
  ORVEK_TRY {
    ORVEK_CHECK(GetObjectFlag(Obj,HANG));
    const int Width = Group(GetObjectType(Obj.Type), 0).PatternWidth;
    PatternY = 1;
    if (Obj.HangDirection == HOOK1)
      PatternX = Width >= 2 ? 2 : 1;
    else if (Obj.HangDirection == HOOK2)
      PatternX = Width >= 3 ? 3 : 1;
    else
      PatternX = 1;
  }
  ORVEK_CATCH("Type", Obj.Type, "", 0)
}

// ---------------------------------------------------------------------------
// Outfits and market.

int GetOutfitAddOnMask(int Number) {
  // Each pattern row beyond the first adds one low bit to the mask, so a height of 4 has three
  // extra rows and gives 1 + 2 + 4 = 7. A height of 0, 1 or more than 4 gives no bits at all.
  ORVEK_TRY {
    switch (Group(Outfit(Number), 0).PatternHeight) {
      case 2: return 1;
      case 3: return 3;
      case 4: return 7;
      default: return 0;
    }
  }
  ORVEK_CATCH("Number", Number, "", 0)
}

std::vector<int> GetOutfitFrameGroups(int Number) {
  // Collects the ids that are present, each of which can be passed to GetOutfitAnimation for this
  // outfit without hitting its missing-group error.
  ORVEK_TRY {
    std::vector<int> Groups;
    for (const auto& Entry : Outfit(Number).FrameGroups) Groups.push_back(Entry.first);
    return Groups;
  }
  ORVEK_CATCH("Number", Number, "", 0)
}

// Usable as a sort comparison: names that differ only in the case of A to Z count as equal, and
// neither is less than the other. An invalid type throws, so a sort over unchecked ids can be
// interrupted.
bool ObjectTypeNameLess(int Left, int Right) {
  ORVEK_TRY {
    const char* A = GetObjectType(Left).Name;
    const char* B = GetObjectType(Right).Name;
    const auto Fold = [](char C) {
      // Going through unsigned char keeps bytes above 127 positive, which places them after the
      // ASCII letters.
      const auto Byte = static_cast<unsigned char>(C);
      return Byte >= 'A' && Byte <= 'Z' ? Byte + 32 : Byte;
    };
    for (size_t I = 0; I < sizeof(TObjectType::Name); ++I) {
      const int CA = Fold(A[I]);
      const int CB = Fold(B[I]);
      if (CA != CB) return CA < CB;
      // Both names end here, as CA equals CB. Bytes behind the terminator must not affect the
      // order. The loop bound covers a name that fills the whole array without a terminator.
      if (CA == 0) break;
    }
    return false;
  }
  ORVEK_CATCH("Left", Left, "Right", Right)
}

// Returned by value, so a caller can sort or filter its list without changing the global one.
std::vector<int> GetMarketObjectTypes() { return MarketObjectTypes; }

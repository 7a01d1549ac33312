/*
 * Keeps the client's creatures in one fixed table of records, looked up by id or name, plus an
 * overflow record for a creature that gets no slot. Id 0 marks a free record, and a record that is
 * freed or handed on keeps old data until it is overwritten. The battle list is a doubly linked
 * list of table indices inside the same records: UpdateBattleList adds and removes entries, and
 * GetBattleListCreature reads them. Each record also picks its outfit and mount animation by
 * whether the creature is walking.
 */
#include "world/Creatures.h"

#include <array>
#include <cstring>

#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

namespace {

using TCreatureTable = std::array<TCreature, CREATURES + 1>;

// One record more than CREATURES: the loops below stop before the last one, so searches and the
// battle list do not see it.
TStaticObject<TCreatureTable> Creatures(EStaticSource::Creatures, 1);

// The battle list runs through the records; -1 = none.
int BattleListHead = -1;
// Whether a record is listed shows in its BattleListNext: NOT_IN_BATTLE_LIST when it is not, -1
// when it is the last entry, else the index of the next.
int BattleListTail = -1;

}  // namespace

// ---------------------------------------------------------------------------
// TCreatureAnimations

int TCreatureAnimations::Update(int64_t Now, int StepDuration) {
  // A frame group without an animation is drawn in phase 1.
  const auto Found = Animations.find(FrameGroup);
  if (Found == Animations.end() || !Found->second) return 1;
  Found->second->Update(Now, StepDuration);
  return Found->second->GetCurrentPhase();
}

// Synchronous animations are shared with the outfit type, so all creatures of that look run in
// step; the others are copied, so that each creature has its own timing. FrameGroup is left alone,
// so a creature that changes its look in mid-step stays in its walking group.
void TCreatureAnimations::Rebuild(int LookType) {
  Animations.clear();
  if (LookType < 1) return;
  const auto Add = [&](int Group, const TAnimationRef& TypeAnimation) {
    if (!TypeAnimation) return;
    if (TypeAnimation->GetAnimationType() == ANIMATION_SYNCHRON)
      Animations.emplace(Group, TypeAnimation);
    else
      Animations.emplace(Group, TAnimationRef(new TAnimation(*TypeAnimation)));
  };
  // An outfit of the table is walked once; any other number takes the
  // checked queries, which fail with their errors.
  if (OutfitProperties != nullptr && In(LookType, OutfitProperties->low(), OutfitProperties->high())) {
    for (const auto& [Group, FrameGroup] : OutfitProperties->at(LookType).FrameGroups) Add(Group, FrameGroup.Animation);
    return;
  }
  for (const int Group : GetOutfitFrameGroups(LookType)) Add(Group, GetOutfitAnimation(LookType, Group));
}

// Called for every phase drawn, so an unchanged group must return at once or the animation would
// restart each time. Walking last updated at 5000 goes on when selected again up to 6000 and
// starts anew from 6001; standing is always reset.
void TCreatureAnimations::SelectFrameGroup(int Group) {
  ORVEK_TRY {
    if (Group == FrameGroup) return;
    FrameGroup = Group;
    const auto Found = Animations.find(Group);
    if (Found == Animations.end() || !Found->second) return;
    // A creature that steps again within a second keeps its walking cycle.
    const bool KeepsWalking = Group == 1 && Found->second->GetLastUpdate() + 1000 >= AnimationClock;
    if (!KeepsWalking) Found->second->Reset();
  }
  ORVEK_CATCH0()
}

void TCreatureAnimations::Clear() {
  Animations.clear();
  FrameGroup = 0;
}

// ---------------------------------------------------------------------------
// TCreature

TCreature::TCreature() = default;

// Run whenever AssignCreatureSlot hands out a record, even to the creature that already has it.
// Name, position, outfit and battle list links stay. The animations are gone until
// RebuildAnimations is called, and phase 1 is drawn meanwhile.
void TCreature::Reset() {
  MarkColor = GetNoMarkColor();
  PKFlag = 0;
  PARTYFlag = 0;
  MarkSet = false;
  GUILDFlag = 0;
  Unpassable = true;
  PvpHelper = 0;
  OutfitAnimations.Clear();
  MountAnimations.Clear();
}

// A different position ends the step in progress, and the standing group is drawn even if
// StepEndTime is still ahead. Setting the same position again does not disturb the step.
void TCreature::SetPosition(int x, int y, int z) {
  if (x != RealX || y != RealY || z != RealZ) {
    DeltaX = 0;
    DeltaY = 0;
    Moving = false;
  }
  RealX = x;
  RealY = y;
  RealZ = z;
}

void TCreature::SetSpeechFlag(int Value) {
  if (!In(Value, 0, 5)) throw TMyException(__FILE__, __LINE__, "Invalid speech flag", "SpeechFlag", Value, "", 0, "");
  SpeechFlag = Value;
}

// An index whose colour equals the no-mark colour takes the mark away.
void TCreature::SetPermanentMark(int Index) {
  MarkColor = GetCubeColor(Index);
  MarkSet = MarkColor != GetNoMarkColor();
}

// A second call replaces the colour and starts the second over.
void TCreature::StartTemporaryMark(int ColorIndex) {
  ORVEK_TRY {
    TemporaryMarkColor = ColorIndex;
    TemporaryMarkEnd = GetElapsedMilliseconds() + 1000;
  }
  ORVEK_CATCH1(CreatureID)
}

// Now must come from the clock of GetElapsedMilliseconds. A mark started at 5000 shows up to 5999
// and is gone at 6000; Color is then left untouched.
bool TCreature::GetTemporaryMark(int64_t Now, TRGBColor& Color) const {
  if (Now >= TemporaryMarkEnd) return false;
  Color = GetCubeColor(TemporaryMarkColor);
  return true;
}

TRGBColor TCreature::GetHealthColor() const {
  TRGBColor Color;
  // Each limit belongs to the better band: 3 is still the darkest red, 4 already the next; 94 is
  // pale green and 95 full green.
  if (Health < 4) {
    Color = {96, 0, 0};
  } else if (Health < 10) {
    Color = {192, 0, 0};
  } else if (Health < 30) {
    Color = {192, 48, 48};
  } else if (Health < 60) {
    Color = {192, 192, 0};
  } else if (Health < 95) {
    Color = {96, 192, 96};
  } else {
    Color = {0, 192, 0};
  }
  return Color;
}

void CheckCreatureEmblems(int PARTYFlag, int PKFlag, int GUILDFlag) {
  if (!In(PARTYFlag, 0, LAST_PARTY_FLAG))
    throw TMyException(__FILE__, __LINE__, "unknown creature party flag", "Creature->PARTYFlag", PARTYFlag, "", 0,
                       "Creature->PARTYFlag [bug0001106]");
  if (!In(PKFlag, 0, LAST_PK_FLAG))
    throw TMyException(__FILE__, __LINE__, "unknown creature PK flag", "Creature->PKFlag", PKFlag, "", 0,
                       "Creature->PKFlag");
  if (!In(GUILDFlag, 0, LAST_GUILD_FLAG))
    throw TMyException(__FILE__, __LINE__, "unknown creature guild war flag", "Creature->GUILDFlag", GUILDFlag, "", 0,
                       "Creature->GUILDFlag");
}

// The look item counts only with outfit type 0, so it is not checked otherwise. Type 0 with item 0
// passes; IsCreatureInBattleRange leaves out non-players that look like that.
void CheckCreatureOutfit(int OutfitType, int LookItem, int Mount) {
  if (OutfitType != 0) CheckOutfitType(OutfitType, "Creature->OutfitType");
  CheckMountType(Mount, "Creature->Mount");
  if (OutfitType != 0 || LookItem == 0) return;
  if (!IsObjectType(LookItem))
    throw TMyException(__FILE__, __LINE__, "unknown look item", "Creature->OutfitData[0]", LookItem, "", 0,
                       "In(OutfitData[0],ObjectProperties->low(),ObjectProperties->high())");
}

// Needed after every change of OutfitType or Mount, since the phases are taken from the animations
// built here.
void TCreature::RebuildAnimations() {
  OutfitAnimations.Rebuild(OutfitType);
  MountAnimations.Rebuild(Mount);
}

namespace {

// Not a plain read: it may switch the frame group, and it moves the animation on to
// AnimationClock. Walking needs both an unfinished step and Moving, which SetPosition can clear
// early.
int PhaseToDraw(const TCreature& Creature, TCreatureAnimations& Animations) {
  const int64_t Now = AnimationClock;
  if (Now < Creature.StepEndTime && Creature.Moving) {
    Animations.SelectFrameGroup(1);
    return Animations.Update(Now, Creature.StepDuration);
  }
  Animations.SelectFrameGroup(0);
  return Animations.Update(Now, 0);
}

}  // namespace

int TCreature::GetOutfitPhase() { return PhaseToDraw(*this, OutfitAnimations); }

int TCreature::GetMountPhase() { return PhaseToDraw(*this, MountAnimations); }

// ---------------------------------------------------------------------------
// The table

TCreature& GetCreatureRecord(int Index) {
  ORVEK_CHECK1(In(Index, 0, CREATURE_OVERFLOW), Index);
  return Creatures.get()[static_cast<size_t>(Index)];
}

TCreature* GetCreatureRecords() { return Creatures.get().data(); }

// With the ids 7, 0, 9, 0 in the table, replacing 0 by 9 gives the third record, which 9 already
// has; replacing 0 by 12 gives the second, and replacing 7 by 12 the first. An old id that no
// record holds leads to the overflow record, even while others are free.
TCreature* AssignCreatureSlot(uint32_t OldCreatureID, uint32_t NewCreatureID) {
  ORVEK_TRY {
    ORVEK_CHECK(NewCreatureID!=0);
    TCreatureTable& Table = Creatures.get();
    // A creature that has a record keeps it, so that no id is held by two
    // records; otherwise the first record of the creature it replaces (the
    // first free record when it replaces none) is taken.
    TCreature* Own = nullptr;
    TCreature* Replaced = nullptr;
    for (int i = 0; i < CREATURES && Own == nullptr; ++i) {
      // The search goes on after the replaced creature is found, because the new id may sit in a
      // later record.
      TCreature& Record = Table[static_cast<size_t>(i)];
      if (Record.CreatureID == NewCreatureID)
        Own = &Record;
      else if (Replaced == nullptr && Record.CreatureID == OldCreatureID)
        Replaced = &Record;
    }
    TCreature* Taken = Own != nullptr ? Own : Replaced;
    if (Taken == nullptr) Taken = &Table[CREATURE_OVERFLOW];
    // A record taken over from another creature keeps its place in the
    // battle list.
    if (Taken->CreatureID == 0) Taken->BattleListNext = NOT_IN_BATTLE_LIST;
    Taken->Reset();
    Taken->CreatureID = NewCreatureID;
    return Taken;
  }
  ORVEK_CATCH2(NewCreatureID, OldCreatureID)
}

TCreature* GetCreature(uint32_t CreatureID) {
  // Every free record has id 0, so a search for 0 would return one of them as a creature.
  ORVEK_CHECK(CreatureID!=0);
  TCreatureTable& Table = Creatures.get();
  for (int i = 0; i < CREATURES; ++i) {
    if (Table[static_cast<size_t>(i)].CreatureID == CreatureID) return &Table[static_cast<size_t>(i)];
  }
  return nullptr;
}

TCreature* FindCreatureByName(const char* Name) {
  if (Name == nullptr) return nullptr;
  TCreatureTable& Table = Creatures.get();
  for (int i = 0; i < CREATURES; ++i) {
    TCreature& Record = Table[static_cast<size_t>(i)];
    // A freed record keeps its name; it is not a creature any more.
    if (Record.CreatureID != 0 && std::strcmp(Record.Name, Name) == 0) return &Record;
  }
  return nullptr;
}

void MarkCreatureOffMap(uint32_t CreatureID) {
  ORVEK_TRY {
    // A creature object with id 0 names no record.
    if (CreatureID == 0) return;
    if (TCreature* Creature = GetCreature(CreatureID); Creature != nullptr) Creature->OnMap = false;
  }
  ORVEK_CATCH1(CreatureID)
}

void MarkAllCreaturesOffMap() {
  TCreatureTable& Table = Creatures.get();
  for (int i = 0; i < CREATURES; ++i) Table[static_cast<size_t>(i)].OnMap = false;
}

// The links and both ends must be reset together, or the list would lead into freed records.
void ClearCreatureTable() {
  TCreatureTable& Table = Creatures.get();
  for (int i = 0; i < CREATURES; ++i) {
    TCreature& Record = Table[static_cast<size_t>(i)];
    Record.CreatureID = 0;
    Record.BattleListPrevious = -1;
    Record.BattleListNext = NOT_IN_BATTLE_LIST;
  }
  BattleListHead = -1;
  BattleListTail = -1;
}

bool IsCreatureInBattleRange(const TCreature* Creature) {
  ORVEK_CHECK(Creature!=NULL);
  if (Creature->CreatureID == 0 || Creature->CreatureID == GetPlayerID()) return false;
  if (!Creature->OnMap || Creature->Health <= 0) return false;
  if (Creature->CreatureID >= FIRST_NONPLAYER_ID && Creature->OutfitType == 0 && Creature->OutfitData[0] == 0)
    return false;
  if (Creature->RealZ != PlayerPositionZ) return false;
  // Measured from where the predicted step takes the player, in 64 bits so that far coordinates
  // cannot overflow. With the player at x 100 and a predicted step of 1, a creature at 108 is in
  // range (7) and one at 93 is not (-8).
  const int64_t dx = int64_t{Creature->RealX} - (int64_t{PlayerPositionX} + PredictedStepX);
  const int64_t dy = int64_t{Creature->RealY} - (int64_t{PlayerPositionY} + PredictedStepY);
  return dx >= -7 && dx <= 7 && dy >= -5 && dy <= 5;
}

// New entries go to the end, so creatures already listed keep their order while others come and
// go. The result is the number of creatures in range, which is also the length of the list
// afterwards.
int UpdateBattleList() {
  ORVEK_TRY {
    TCreatureTable& Table = Creatures.get();
    int InRange = 0;
    for (int i = 0; i < CREATURES; ++i) {
      TCreature& Record = Table[static_cast<size_t>(i)];
      if (Record.CreatureID == 0) continue;
      const bool Range = IsCreatureInBattleRange(&Record);
      const bool Listed = Record.BattleListNext != NOT_IN_BATTLE_LIST;
      if (Range) ++InRange;
      if (Range && !Listed) {
        Record.BattleListPrevious = BattleListTail;
        Record.BattleListNext = -1;
        if (BattleListTail != -1) Table[static_cast<size_t>(BattleListTail)].BattleListNext = i;
        BattleListTail = i;
        if (BattleListHead == -1) BattleListHead = i;
      } else if (!Range && Listed) {
        // Both neighbours are read before the record's own links are cleared. Taking 9 out of 4,
        // 9, 2 links 4 and 2 to each other; taking out a sole entry sets head and tail to -1.
        const int Previous = Record.BattleListPrevious;
        const int Next = Record.BattleListNext;
        if (Previous != -1)
          Table[static_cast<size_t>(Previous)].BattleListNext = Next;
        else
          BattleListHead = Next;
        if (Next != -1)
          Table[static_cast<size_t>(Next)].BattleListPrevious = Previous;
        else
          BattleListTail = Previous;
        Record.BattleListPrevious = -1;
        Record.BattleListNext = NOT_IN_BATTLE_LIST;
      }
    }
    return InRange;
  }
  ORVEK_CATCH0()
}

// Entry 0 is the head. Past the end the result is null, so a caller can count up until it gets
// null.
TCreature* GetBattleListCreature(int Number) {
  ORVEK_CHECK1(Number>=0, Number);
  TCreatureTable& Table = Creatures.get();
  int Index = BattleListHead;
  for (int Step = 0; Step < Number && Index != -1; ++Step) Index = Table[static_cast<size_t>(Index)].BattleListNext;
  return Index != -1 ? &Table[static_cast<size_t>(Index)] : nullptr;
}

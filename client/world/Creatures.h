// The creature table: every creature the server has described, in 1300
// records looked up by id and by name, plus one overflow record that takes a
// creature when no record is free. A map field holds only an object of type
// CREATURE whose data is the creature id; the record holds the rest.
#pragma once

#include <cstdint>
#include <map>

#include "world/Animation.h"
#include "world/Light.h"
#include "world/ObjectInstance.h"

constexpr int CREATURES = 1300;                 // regular records 0..1299
constexpr int CREATURE_OVERFLOW = CREATURES;    // index of the overflow record
constexpr int CREATURE_NAME_LENGTH = 30;        // with the terminator
constexpr int NOT_IN_BATTLE_LIST = 0x7FFFFFFF;  // battle-list next of a record outside it
constexpr int FIELD_PIXELS = 32;                // pixel length of one field

// The animations of an outfit or a mount: one per frame group (0 standing,
// 1 walking), and the group shown now.
class TCreatureAnimations {
 public:
  // Advances the animation of the current group and returns its phase; 1
  // when the group has no animation.
  int Update(int64_t Now, int StepDuration);
  // Rebuilds the map for an outfit or mount look type (below 1: none).
  // Synchronous animations are shared with the type, asynchronous ones
  // copied.
  void Rebuild(int LookType);
  // Changes the current group; the animation of the new group restarts,
  // unless it is the walking group and was updated within the last second.
  void SelectFrameGroup(int Group);
  // Empties the map; group 0.
  void Clear();

  int GetFrameGroup() const { return FrameGroup; }
  const std::map<int, TAnimationRef>& GetAnimations() const { return Animations; }

 private:
  int FrameGroup = 0;
  std::map<int, TAnimationRef> Animations;
};

// Directions: 0 north, 1 east, 2 south, 3 west.
class TCreature {
 public:
  // Mark colour (0, 0, 0), both animation maps empty with group 0.
  TCreature();
  ~TCreature() = default;
  TCreature(const TCreature&) = delete;
  TCreature& operator=(const TCreature&) = delete;

  // Prepares the record for a new creature: marks, emblems and PvP helper
  // cleared, unpassable set, both animation maps emptied. Name, position,
  // outfit, light, health, speed, type and walking keep their values.
  void Reset();
  // Stores the position; a changed position ends any step on the spot.
  void SetPosition(int x, int y, int z);
  // 0..5; any other value is refused and the flag stays.
  void SetSpeechFlag(int Value);
  // Sets the permanent mark from its colour index: 255 clears the mark, any
  // other index marks the creature with its colour-cube colour.
  void SetPermanentMark(int Index);
  // A mark of that colour index for one second from now.
  void StartTemporaryMark(int ColorIndex);
  // The colour-cube colour of the temporary mark's index while the mark runs
  // at Now; false otherwise.
  bool GetTemporaryMark(int64_t Now, TRGBColor& Color) const;
  TRGBColor GetHealthColor() const;
  // After every change of outfit or mount.
  void RebuildAnimations();
  // The phase to draw at AnimationClock: walking while a step runs, else
  // standing.
  int GetOutfitPhase();
  int GetMountPhase();
  // The frame groups shown now (0 standing, 1 walking), as the last phase
  // query chose them.
  int getOutfitFrameGroup() const { return OutfitAnimations.GetFrameGroup(); }
  int getMountFrameGroup() const { return MountAnimations.GetFrameGroup(); }
  // The PvP helper marks the creature as risky to attack.
  bool getRiskinessFlag() const { return PvpHelper >= 5; }

  // Walking.
  // The speed that step durations are computed from.
  int GetEffectiveSpeed() const;
  // Starts a step of (dx, dy) fields onto ground of that speed.
  void StartCreatureStep(int dx, int dy, int GroundSpeed);
  int GetWalkOffsetX() const;
  int GetWalkOffsetY() const;
  int GetDisplayDirection() const;

  uint32_t CreatureID = 0;  // 0 = free
  char Name[CREATURE_NAME_LENGTH] = {};
  int32_t RealZ = 0, RealY = 0, RealX = 0;
  int32_t DeltaY = 0, DeltaX = 0;  // walk offsets in pixels
  int32_t LookDirection = 0;
  int64_t StepEndTime = 0;   // milliseconds: the running step ends
  int64_t NextStepTime = 0;  // milliseconds: the step state does not end before
  int32_t StepDistanceY = 0, StepDistanceX = 0;
  int32_t StepDuration = 0;
  bool Moving = false;
  int32_t StepDirection = 0;
  int32_t BattleListPrevious = -1;
  int32_t BattleListNext = NOT_IN_BATTLE_LIST;
  int32_t OutfitType = 0;      // 0: shown as the object OutfitData[0]
  int32_t OutfitData[4] = {};  // head, body, legs, feet colours
  int32_t AddOns = 0;
  int32_t Mount = 0;
  int32_t LightBrightness = 0, LightColor = 0;
  int32_t TemporaryMarkColor = 0;
  int64_t TemporaryMarkEnd = 0;  // milliseconds
  int32_t Health = 0;            // percent
  int32_t Speed = 0;
  bool Unpassable = false;
  int32_t PKFlag = 0;
  int32_t PARTYFlag = 0;
  int32_t GUILDFlag = 0;
  bool OnMap = false;
  TRGBColor MarkColor;
  bool MarkSet = false;
  int32_t PvpHelper = 0;
  int32_t CreatureType = 0;
  int32_t SpeechFlag = 0;
  TCreatureAnimations OutfitAnimations;
  TCreatureAnimations MountAnimations;
};

// The highest emblem values that have pictures: party shields, skulls and
// guild-war emblems.
constexpr int LAST_PARTY_FLAG = 11;
constexpr int LAST_PK_FLAG = 6;
constexpr int LAST_GUILD_FLAG = 5;
// Checks of a creature's values as the server sends them, before they are
// stored: an emblem beyond the pictures ("unknown creature party flag", "...
// PK flag", "... guild war flag"); an outfit or mount beyond the outfit
// table ("unknown outfit", "unknown mount"), and a look item (OutfitData[0]
// of outfit type 0) that names no object type ("unknown look item").
void CheckCreatureEmblems(int PARTYFlag, int PKFlag, int GUILDFlag);
void CheckCreatureOutfit(int OutfitType, int LookItem, int Mount);

// The record in which creature NewCreatureID is to be stored, replacing
// OldCreatureID (0: none). The creature's own record when it has one, else
// the first record of OldCreatureID (the first free one when that is 0),
// else the overflow record. The record is reset and given the new id.
TCreature* AssignCreatureSlot(uint32_t OldCreatureID, uint32_t NewCreatureID);
// The regular record of that creature, or null.
TCreature* GetCreature(uint32_t CreatureID);
// The first regular record of a creature with exactly that name, or null.
TCreature* FindCreatureByName(const char* Name);
// The creature left the map window or did not fit on a field.
void MarkCreatureOffMap(uint32_t CreatureID);

// The battle list: the creatures in view, in the order they came into it.
// A creature other than the own player, on the map, alive, a player
// character or shown with an outfit or an object, on the player's floor
// within 7 fields east-west and 5 north-south of the player's field (the
// predicted step included).
bool IsCreatureInBattleRange(const TCreature* Creature);
// Appends the creatures that came into range, drops those that left it;
// returns the number in range.
int UpdateBattleList();
// The creature at that place of the list, or null past its end.
TCreature* GetBattleListCreature(int Number);

// Record 0..1299, or the overflow record 1300.
TCreature& GetCreatureRecord(int Index);
// The whole table: CREATURES regular records, then the overflow record.
TCreature* GetCreatureRecords();
// Entering a world: every regular record free, the battle list empty. The
// overflow record is not touched.
void ClearCreatureTable();
// The full map: no regular record is on the map any more.
void MarkAllCreaturesOffMap();

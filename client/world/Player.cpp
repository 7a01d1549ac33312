/*
 * Holds the own character's values in file-level variables and gives them out through plain
 * functions. Where a setter checks its arguments, it does so before storing, so a failed check
 * leaves the old values in place. Experience values also feed a ring of minute slots, read against
 * the wall clock, from which the hourly rate is worked out; cooldowns run on the program clock
 * instead. Emblem questions are answered from the creature table through the stored player id.
 * ResetPlayerData has to run first: it fills the group cooldown list and writes the statistics
 * through a fresh mask.
 */
#include "world/Player.h"

#include <algorithm>
#include <climits>

#include "platform/sys/Clock.h"
#include "support/Hook.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"
#include "world/Creatures.h"
#include "world/Walking.h"

TPlayerData PlayerData;
TUnjustPoints UnjustPoints;
uint32_t AttackTarget = 0;
uint32_t FollowTarget = 0;

namespace {

// 0 stands for no player; FindOwnCreature then skips the table lookup.
uint32_t PlayerID = 0;

// SetPlayerSkill replaces the three numbers of an entry together and keeps Progress within 0 to
// 100.
struct TSkill {
  int Level = 0;
  int Base = 0;
  int Progress = 0;
};
TSkill Skills[SKILLS];

// The position is the skill number, so the order must match the numbers given to SetPlayerSkill.
// If SKILLS grows without a new name here, the last entries become null pointers and GetSkillName
// returns them.
const char* const SkillNames[SKILLS] = {"Fist Fighting",     "Club Fighting",     "Sword Fighting", "Axe Fighting",
                                        "Distance Fighting", "Shielding",         "Fishing",        "Critical Chance",
                                        "Critical Damage",   "Life Leech Chance", "Life Leech",     "Mana Leech Chance",
                                        "Mana Leech"};

int Level = 0;
// -1 is a legal value here and for the magic level, but not for a skill.
int LevelProgress = 0;
// 0 doubles as "no value yet": SetPlayerExperience counts no gain on top of it.
uint64_t Experience = 0;
int MagicLevel = 0;
int MagicLevelBase = 0;
int MagicLevelProgress = 0;

// The experience of the last 15 minutes, one slot a minute.
constexpr int HISTORY_SLOTS = 15;
// Minute is the calendar minute the gain belongs to. It tells a current slot from one left over
// from an earlier round through the ring, so old slots need no clearing.
struct TExperienceSlot {
  int64_t Minute = 0;
  int64_t Gain = 0;
};
TExperienceSlot History[HISTORY_SLOTS];
// The calendar minute for which ExperiencePerHour was last worked out. 0 matches no present-day
// minute, so after a clear the next gain or query sums the slots again.
int64_t LastUpdateMinute = 0;
int64_t ExperiencePerHour = 0;

bool Premium = false;
int64_t PremiumEnd = 0;
// Taken from the local clock when the premium data is stored; IsGratisPremium compares the premium
// end with it.
int64_t PremiumReceiveTime = 0;

// The masked statistics: each is kept as its value XOR the mask, which is
// drawn anew whenever the player data is reset.
uint32_t StatisticsMask = 0x5A3C96E1u;
// MASKED_COUNT sizes the array and ends the loop in ResetPlayerData, so a new statistic has to go
// before it.
enum EMaskedStatistic { HIT_POINTS, MAX_HIT_POINTS, MANA, MAX_MANA, CAPACITY, MAX_CAPACITY, MASKED_COUNT };
// These zeros are not masked values: until ResetPlayerData has written through the mask, a read
// yields the mask itself.
uint32_t MaskedStatistics[MASKED_COUNT] = {};

// XOR with the same mask undoes the masking, so a value reads back correctly only under the mask
// it was written with.
uint32_t ReadMasked(EMaskedStatistic Which) { return MaskedStatistics[Which] ^ StatisticsMask; }
void WriteMasked(EMaskedStatistic Which, uint32_t Value) { MaskedStatistics[Which] = Value ^ StatisticsMask; }

void RenewStatisticsMask() {
  // splitmix64 over the old mask and the clock: not predictable from outside
  // the process, which is all the mask needs.
  uint64_t z = (uint64_t{StatisticsMask} << 32) + platform::sys::MonotonicNanoseconds() + 0x9E3779B97F4A7C15ULL;
  // The products are expected to wrap, which is well defined for unsigned 64-bit numbers.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The lowest bit is forced on so that the mask can't be 0, which would leave the statistics in
  // plain form. The stored values aren't converted to the new mask; the caller has to write them
  // all again.
  StatisticsMask = static_cast<uint32_t>(z) | 1u;
}

using TSpellGroupList = std::vector<TSpellGroupCooldown>;
using TSpellList = std::vector<TSpellCooldown>;
// After a reset this list has one entry for each group, running or not, while the spell list below
// has entries just for spells that were started.
TStaticObject<TSpellGroupList> SpellGroupCooldowns(EStaticSource::Creatures, 2);
TStaticObject<TSpellList> SpellCooldowns(EStaticSource::Creatures, 3);

// Wall-clock time, used for premium and the experience history. Cooldowns use
// GetElapsedMilliseconds, and the two must not be mixed.
int64_t CalendarSeconds() { return platform::sys::WallClockSeconds(); }
int64_t CalendarMinute() { return CalendarSeconds() / 60; }

int64_t ExperienceForLevel64(int64_t L) {
  if (L < 1) return 2147483647;
  // ((((L - 6) x L + 17) x L - 12) / 6) x 100, capped at the 64-bit maximum
  // for levels that no server sends.
  int64_t Value = 0;
  // Each step works on the result of the one before, and the first overflow ends the chain. Level
  // 8 runs 2 x 8 = 16, 33, 264, 252, then 252 / 6 = 42 and 4200. The division leaves no remainder
  // for a whole level, so nothing is lost by dividing before the factor 100.
  if (__builtin_mul_overflow(L - 6, L, &Value) || __builtin_add_overflow(Value, 17, &Value) ||
      __builtin_mul_overflow(Value, L, &Value) || __builtin_sub_overflow(Value, 12, &Value) ||
      __builtin_mul_overflow(Value / 6, 100, &Value))
    return INT64_MAX;
  return Value;
}

// The own creature's record; null before the login names the player.
const TCreature* FindOwnCreature() { return PlayerID != 0 ? GetCreature(PlayerID) : nullptr; }

const TCreature& RequirePlayer() {
  const TCreature* Player = FindOwnCreature();
  // Fails both when no id is set and when the table has no creature with that id. Callers may
  // therefore use the reference without a test of their own.
  ORVEK_CHECK_TEXT(Player != nullptr, "Player != NULL", "GetPlayerID()", GetPlayerID(), "", 0);
  return *Player;
}

void CheckSkillNumber(int SkillNumber) { ORVEK_CHECK1(In(SkillNumber,0,SKILLS-1), SkillNumber); }

}  // namespace

// ---------------------------------------------------------------------------
// Identity

uint32_t GetPlayerID() { return PlayerID; }
// Stores the id alone. The emblem functions also need a creature with this id in the table.
void SetPlayerID(uint32_t ID) { PlayerID = ID; }

// ---------------------------------------------------------------------------
// Skills

void SetPlayerSkill(int SkillNumber, int NewLevel, int Base, int Progress) {
  // Both checks come before the assignment, so a bad number or progress changes no skill.
  ORVEK_TRY {
    CheckSkillNumber(SkillNumber);
    ORVEK_CHECK1(In(Progress,0,100), Progress);
    Skills[SkillNumber] = {NewLevel, Base, Progress};
  }
  ORVEK_CATCH("SkillNumber", SkillNumber, "Value", NewLevel)
}

int GetPlayerSkillLevel(int SkillNumber) {
  CheckSkillNumber(SkillNumber);
  return Skills[SkillNumber].Level;
}

int GetPlayerSkillBase(int SkillNumber) {
  // The condition text is spelled with spaces here, unlike the one from CheckSkillNumber, and
  // Player_test.cpp looks for this spelling.
  ORVEK_CHECK_TEXT(In(SkillNumber, 0, SKILLS - 1), "In(SkillNumber, 0, SKILLS - 1)", "SkillNumber", SkillNumber, "", 0);
  return Skills[SkillNumber].Base;
}

int GetPlayerSkillProgress(int SkillNumber) {
  CheckSkillNumber(SkillNumber);
  return Skills[SkillNumber].Progress;
}

const char* GetSkillName(int SkillNumber) {
  CheckSkillNumber(SkillNumber);
  return SkillNames[SkillNumber];
}

// ---------------------------------------------------------------------------
// Experience and magic level

int64_t ExperienceForLevel(int L) { return ExperienceForLevel64(L); }

void ClearExperienceHistory() {
  for (TExperienceSlot& Slot : History) Slot = TExperienceSlot();
  LastUpdateMinute = 0;
  ExperiencePerHour = 0;
}

// Gains near the 63-bit limit saturate instead of overflowing.
int64_t SaturatedSum(int64_t A, int64_t B) { return A > INT64_MAX - B ? INT64_MAX : A + B; }
// Scales a 15-minute sum to an hour, in effect times 4: 100 becomes 400. Sums too large to
// multiply by 60 give the highest rate the formula can reach.
int64_t GainPerHour(int64_t Gain) {
  return Gain > INT64_MAX / 60 ? INT64_MAX / HISTORY_SLOTS : Gain * 60 / HISTORY_SLOTS;
}

void UpdateExperienceRate(int64_t Minute) {
  LastUpdateMinute = Minute;
  int64_t Sum = 0;
  for (const TExperienceSlot& Slot : History) {
    // Slots the ring has not overwritten yet may be too old and are left out by their minute.
    // Untouched slots have a gain of 0 and add nothing either way.
    if (Slot.Minute + HISTORY_SLOTS >= Minute) Sum = SaturatedSum(Sum, Slot.Gain);
  }
  ExperiencePerHour = GainPerHour(Sum);
}

void AddExperienceGain(int64_t Gain) {
  const int64_t Minute = CalendarMinute();
  // The same slot comes round again after 15 minutes: minute 28333334 uses slot 14 and the next
  // one slot 0.
  TExperienceSlot& Slot = History[Minute % HISTORY_SLOTS];
  // Both conditions are needed. A query may already have refreshed the rate in this minute while
  // the slot still has the gain of an earlier round, and adding to that would count old
  // experience.
  if (Minute == LastUpdateMinute && Slot.Minute == Minute) {
    Slot.Gain = SaturatedSum(Slot.Gain, Gain);
    // Within the same minute no slot drops out, so adding the new share gives the rate without
    // summing again: 1200 plus a gain of 100 makes 1600.
    ExperiencePerHour = SaturatedSum(ExperiencePerHour, GainPerHour(Gain));
  } else {
    // The slot starts over for this minute, dropping what an earlier round left in it, and must be
    // filled before the sum is taken.
    Slot.Minute = Minute;
    Slot.Gain = Gain;
    UpdateExperienceRate(Minute);
  }
}

void SetPlayerExperience(int NewLevel, int Progress, uint64_t NewExperience) {
  ORVEK_CHECK_TEXT(In(Progress, -1, 100), "In(Progress,-1,100) [bug0000038]", "Progress", Progress, "", 0);
  // The comparison also keeps the unsigned subtraction below from wrapping. Equal values count as
  // a gain of 0.
  if (NewExperience < Experience) {
    ClearExperienceHistory();
  } else if (Experience != 0) {
    // The gain is exact; a gain beyond the 63-bit range is capped.
    const uint64_t Gain = NewExperience - Experience;
    AddExperienceGain(Gain > uint64_t{INT64_MAX} ? INT64_MAX : static_cast<int64_t>(Gain));
  }
  // Stored last, since the gain is the difference from the previous value.
  Experience = NewExperience;
  Level = NewLevel;
  LevelProgress = Progress;
}

void SetPlayerMagicLevel(int NewLevel, int Base, int Progress) {
  ORVEK_CHECK_TEXT(In(Progress, -1, 100), "In(Progress,-1,100) [bug0000038]", "Progress", Progress, "", 0);
  MagicLevel = NewLevel;
  MagicLevelBase = Base;
  MagicLevelProgress = Progress;
}

int GetPlayerLevel() { return Level; }
int GetPlayerLevelProgress() { return LevelProgress; }
uint64_t GetPlayerExperience() { return Experience; }
int GetPlayerMagicLevel() { return MagicLevel; }
int GetPlayerMagicLevelBase() { return MagicLevelBase; }
int GetPlayerMagicLevelProgress() { return MagicLevelProgress; }

void GetExperienceStatistics(int& Needed, int64_t& PerHour, int64_t& Minutes) {
  // Shown as a 32-bit number: the low 32 bits of the difference.
  const uint64_t Difference = static_cast<uint64_t>(ExperienceForLevel64(int64_t{Level} + 1)) - Experience;
  Needed = static_cast<int32_t>(static_cast<uint32_t>(Difference));
  const int64_t Minute = CalendarMinute();
  // Without this the rate would stand still while no experience comes in; old gains have to drop
  // out as minutes pass.
  if (Minute != LastUpdateMinute) UpdateExperienceRate(Minute);
  PerHour = ExperiencePerHour;
  // The product is formed in 64 bits because it can exceed the int range. For example, 2700 needed
  // at 1200 an hour gives 135 minutes.
  Minutes = PerHour > 0 ? int64_t{Needed} * 60 / PerHour : 0;
}

// ---------------------------------------------------------------------------
// Premium, stamina, money

namespace {
THook<void()> PremiumWindowUpdater;
}

void SetPremiumWindowUpdater(void (*Updater)()) { PremiumWindowUpdater = Updater; }

void SetPlayerPremium(bool NewPremium, int64_t NewPremiumEnd) {
  // The three values are stored before the updater runs, so that it finds the new state when it
  // asks for it.
  Premium = NewPremium;
  PremiumEnd = NewPremiumEnd;
  PremiumReceiveTime = CalendarSeconds();
  // The updater (the shell's) creates the premium manager when it does not
  // exist yet.
  PremiumWindowUpdater();
}

bool GetPlayerPremium() { return Premium; }
int64_t GetPlayerPremiumEnd() { return PremiumEnd; }
int64_t GetPlayerPremiumReceiveTime() { return PremiumReceiveTime; }

// An end equal to the arrival second doesn't count as gratis.
bool IsGratisPremium() { return Premium && PremiumEnd < PremiumReceiveTime; }

// The limits belong to the lower class: 840 still gives -1 and 2400 still gives 0. Premium isn't
// looked at, so 1 is returned without it too.
int GetStaminaLevel() {
  const int s = PlayerData.Stamina;
  if (s <= 0) return -2;
  if (s <= 840) return -1;
  if (s <= 2400) return 0;
  return 1;
}

void GetXpGainRateInfo(int& BonusStaminaMinutes, unsigned& BoostHours, bool& BoostPaused) {
  BonusStaminaMinutes = Premium ? std::max(PlayerData.Stamina - 2400, 0) : 0;
  BoostHours = (static_cast<unsigned>(PlayerData.ExperienceBoostTime) + 59) / 60;
  // Paused means that boost time is left while its factor is exactly 0; with no time left the
  // answer is false.
  BoostPaused = PlayerData.ExperienceBoostTime != 0 && PlayerData.ExperienceFactors[EXPERIENCE_FACTOR_BOOST] == 0.0;
}

uint64_t GetPlayerMoneyTotal() { return PlayerData.BankBalance + PlayerData.Gold; }

// ---------------------------------------------------------------------------
// Emblems

bool HasPlayerGuildFlag() {
  // A missing creature simply means no flag here, whereas the functions below raise an error.
  const TCreature* Player = FindOwnCreature();
  return Player != nullptr && Player->GUILDFlag != 0 && Player->GUILDFlag != 4;
}

bool IsPlayerPartyLeader() {
  const int Flag = RequirePlayer().PARTYFlag;
  // These flags all lie in the set IsPlayerInParty accepts, so a leader is also in a party.
  return Flag == 1 || Flag == 4 || Flag == 6 || Flag == 8 || Flag == 10;
}

bool IsPlayerInParty() {
  const int Flag = RequirePlayer().PARTYFlag;
  // Flag 2 is left out on purpose of the range: 1 counts, 2 doesn't, 3 to 10 do.
  return Flag == 1 || In(Flag, 3, 10);
}

bool IsSharedExperienceActive() { return In(RequirePlayer().PARTYFlag, 5, 10); }

int GetPlayerPartyFlag() { return RequirePlayer().PARTYFlag; }

bool IsPlayerMounted() { return RequirePlayer().Mount != 0; }

// ---------------------------------------------------------------------------
// Cooldowns

TSpellGroupCooldown::TSpellGroupCooldown(int SpellGroup) : m_SpellGroup(SpellGroup) {
  ORVEK_CHECK_TEXT(SpellGroup > SPELLGROUP_NONE, "SpellGroup > SPELLGROUP_NONE", "SpellGroup", SpellGroup, "", 0);
  ORVEK_CHECK_TEXT(SpellGroup < SPELLGROUP_BEYONDLAST, "SpellGroup < SPELLGROUP_BEYONDLAST", "SpellGroup", SpellGroup,
                   "", 0);
}

void TSpellGroupCooldown::Start(int64_t Now, int64_t Delay) {
  ORVEK_CHECK_TEXT(Now > 0, "Now > 0", "m_SpellGroup", m_SpellGroup, "Now", Now);
  ORVEK_CHECK_TEXT(Delay > 0, "Delay > 0", "m_SpellGroup", m_SpellGroup, "Delay", Delay);
  // Overwrites whatever was running, so a group's cooldown can also become shorter, unlike a
  // spell's.
  StartTime = Now;
  EndTime = Now + Delay;
}

TSpellCooldown::TSpellCooldown(int Spell, int64_t Now, int64_t Delay)
    : m_Spell(Spell), StartTime(Now), EndTime(Now + (Delay > 0 ? Delay : 0)) {
  // The initialisers above have already run when these checks are made. A Delay of 0 or less gives
  // an end equal to the start, and the last check then refuses the object.
  ORVEK_CHECK_TEXT(Spell > SPELL_NONE, "Spell > SPELL_NONE", "Spell", Spell, "", 0);
  ORVEK_CHECK_TEXT(Spell < SPELL_BEYONDLAST, "Spell < SPELL_BEYONDLAST", "Spell", Spell, "", 0);
  ORVEK_CHECK_TEXT(Now > 0, "Now > 0", "Spell", Spell, "Now", Now);
  ORVEK_CHECK_TEXT(Delay > 0, "Delay > 0", "Spell", Spell, "Delay", Delay);
}

void SetSpellGroupCooldown(int SpellGroup, int64_t Delay) {
  ORVEK_CHECK_TEXT(SpellGroup > SPELLGROUP_NONE, "SpellGroup > SPELLGROUP_NONE", "SpellGroup", SpellGroup, "Delay",
                   Delay);
  ORVEK_CHECK_TEXT(SpellGroup < SPELLGROUP_BEYONDLAST, "SpellGroup < SPELLGROUP_BEYONDLAST", "SpellGroup", SpellGroup,
                   "Delay", Delay);
  ORVEK_CHECK_TEXT(Delay > 0, "Delay > 0", "SpellGroup", SpellGroup, "Delay", Delay);
  // The list is filled by ResetPlayerData with groups 1 to 4. Without an entry for the group the
  // call has no effect.
  for (TSpellGroupCooldown& Cooldown : SpellGroupCooldowns.get()) {
    if (Cooldown.m_SpellGroup == SpellGroup) {
      Cooldown.Start(GetElapsedMilliseconds(), Delay);
      return;
    }
  }
}

void SetSpellCooldown(int Spell, int64_t Delay) {
  ORVEK_CHECK_TEXT(Spell > SPELL_NONE, "Spell > SPELL_NONE", "Spell", Spell, "Delay", Delay);
  ORVEK_CHECK_TEXT(Spell < SPELL_BEYONDLAST, "Spell < SPELL_BEYONDLAST", "Spell", Spell, "Delay", Delay);
  ORVEK_CHECK_TEXT(Delay > 0, "Delay > 0", "Spell", Spell, "Delay", Delay);
  const int64_t Now = GetElapsedMilliseconds();
  // Ended entries go first, so the list doesn't grow with spells long finished, and an old entry
  // isn't mistaken for a running one.
  RemoveSpellCooldownsIf(&TSpellCooldown::hasEndedBy, Now);
  TSpellList& List = SpellCooldowns.get();
  const auto Found =
      std::find_if(List.begin(), List.end(), [Spell](const TSpellCooldown& C) { return C.m_Spell == Spell; });
  if (Found != List.end()) {
    // A longer cooldown is never shortened.
    if (Found->EndTime >= Now + Delay) return;
    List.erase(Found);
  }
  // Together with the erase above this keeps at most one entry for a spell. The list is ordered by
  // when entries were added, not by spell number or end time.
  List.emplace_back(Spell, Now, Delay);
}

void RemoveSpellCooldownsIf(bool (TSpellCooldown::*Predicate)(int64_t) const, int64_t Time) {
  TSpellList& List = SpellCooldowns.get();
  // The predicate is a member function of the cooldown, called with Time. With hasEndedBy, an
  // entry ending exactly at Time stays.
  List.erase(std::remove_if(List.begin(), List.end(), [&](const TSpellCooldown& C) { return (C.*Predicate)(Time); }),
             List.end());
}

void PurgeSpellCooldowns(int64_t Time) { RemoveSpellCooldownsIf(&TSpellCooldown::hasEndedBy, Time); }

// A reference to the live list, not a copy: iterators into it don't survive ResetPlayerData. For
// the spell list below, SetSpellCooldown and the purge can invalidate them as well.
const std::vector<TSpellGroupCooldown>& GetSpellGroupCooldowns() { return SpellGroupCooldowns.get(); }
const std::vector<TSpellCooldown>& GetSpellCooldowns() { return SpellCooldowns.get(); }

// ---------------------------------------------------------------------------
// Masked statistics

int GetPlayerHitPoints() { return static_cast<int>(ReadMasked(HIT_POINTS)); }
void SetPlayerHitPoints(int Value) { WriteMasked(HIT_POINTS, static_cast<uint32_t>(Value)); }
int GetPlayerMaxHitPoints() { return static_cast<int>(ReadMasked(MAX_HIT_POINTS)); }
void SetPlayerMaxHitPoints(int Value) { WriteMasked(MAX_HIT_POINTS, static_cast<uint32_t>(Value)); }
int GetPlayerMana() { return static_cast<int>(ReadMasked(MANA)); }
void SetPlayerMana(int Value) { WriteMasked(MANA, static_cast<uint32_t>(Value)); }
int GetPlayerMaxMana() { return static_cast<int>(ReadMasked(MAX_MANA)); }
void SetPlayerMaxMana(int Value) { WriteMasked(MAX_MANA, static_cast<uint32_t>(Value)); }
// Capacity stays unsigned throughout, so 4000000000 is kept, which an int couldn't hold.
uint32_t GetPlayerCapacity() { return ReadMasked(CAPACITY); }
void SetPlayerCapacity(uint32_t Value) { WriteMasked(CAPACITY, Value); }
uint32_t GetPlayerMaxCapacity() { return ReadMasked(MAX_CAPACITY); }
void SetPlayerMaxCapacity(uint32_t Value) { WriteMasked(MAX_CAPACITY, Value); }

// ---------------------------------------------------------------------------
// Life cycle

void ResetPlayerData() {
  // The order matters in two places. The mask is renewed before the statistics are zeroed, since
  // zeros written under the old mask would read back as other numbers. BoostOffer is set after
  // PlayerData has been replaced, because the fresh structure has it off.
  ORVEK_TRY {
    ClearCreatureTable();
    ClearPlayerPath();
    ClearPredictedPlayerStep();
    RenewStatisticsMask();
    PlayerID = 0;
    for (int i = 0; i < MASKED_COUNT; ++i) WriteMasked(static_cast<EMaskedStatistic>(i), 0);
    Experience = 0;
    Level = 0;
    LevelProgress = 0;
    MagicLevel = 0;
    MagicLevelBase = 0;
    MagicLevelProgress = 0;
    PlayerData = TPlayerData();
    Premium = false;
    PremiumEnd = 0;
    ClearExperienceHistory();
    for (TSkill& Skill : Skills) Skill = TSkill();
    TSpellGroupList& Groups = SpellGroupCooldowns.get();
    Groups.clear();
    for (int Group = SPELLGROUP_NONE + 1; Group < SPELLGROUP_BEYONDLAST; ++Group) Groups.emplace_back(Group);
    SpellCooldowns.get().clear();
    // The boost-offer flag, the last flag of the player data, starts set.
    PlayerData.BoostOffer = true;
    UnjustPoints = TUnjustPoints();
    AttackTarget = 0;
    FollowTarget = 0;
  }
  ORVEK_CATCH0()
}

void InitPlayerData() {
  ORVEK_TRY { ResetPlayerData(); }
  ORVEK_CATCH0()
}

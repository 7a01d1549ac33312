// The values that only the own character has, beside its creature record:
// id, skills, experience with its per-hour figure, magic level, premium,
// stamina, money, spell and spell-group cooldowns, the statistics of the
// player-data packets, the combat targets and the unjustified points. All
// exist once; entering a world sets them back.
#pragma once

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Identity

uint32_t GetPlayerID();
void SetPlayerID(uint32_t ID);

// ---------------------------------------------------------------------------
// Skills

constexpr int SKILLS = 13;

void SetPlayerSkill(int SkillNumber, int Level, int Base, int Progress);
int GetPlayerSkillLevel(int SkillNumber);
int GetPlayerSkillBase(int SkillNumber);
int GetPlayerSkillProgress(int SkillNumber);
const char* GetSkillName(int SkillNumber);

// ---------------------------------------------------------------------------
// Experience and magic level

// Progress -1..100. Falling experience (a death) clears the history; the
// first value after a reset adds no gain.
void SetPlayerExperience(int Level, int Progress, uint64_t Experience);
void SetPlayerMagicLevel(int Level, int Base, int Progress);
int GetPlayerLevel();
int GetPlayerLevelProgress();
uint64_t GetPlayerExperience();
int GetPlayerMagicLevel();
int GetPlayerMagicLevelBase();
int GetPlayerMagicLevelProgress();

// The total experience a level needs; 2147483647 below level 1.
int64_t ExperienceForLevel(int Level);
// Experience still needed for the next level, experience per hour (over the
// last 15 minutes) and minutes to the next level at that rate (0 without a
// rate).
void GetExperienceStatistics(int& Needed, int64_t& PerHour, int64_t& Minutes);
void ClearExperienceHistory();
void AddExperienceGain(int64_t Gain);
void UpdateExperienceRate(int64_t Minute);

// ---------------------------------------------------------------------------
// Premium, stamina, money

// Stores the premium data and lets the window updater (the shell's,
// registered at start-up, which also creates the premium manager) show the
// new state.
void SetPlayerPremium(bool Premium, int64_t PremiumEnd);
void SetPremiumWindowUpdater(void (*Updater)());
bool GetPlayerPremium();
int64_t GetPlayerPremiumEnd();          // calendar seconds
int64_t GetPlayerPremiumReceiveTime();  // calendar seconds
// Premium flag set although the premium end lay before its arrival.
bool IsGratisPremium();
// -2 no experience, -1 half, 0 normal, 1 bonus for premium.
int GetStaminaLevel();
// The stamina minutes above 2400 (with premium only), the boost time in
// hours rounded up, and whether the boost is paused.
void GetXpGainRateInfo(int& BonusStaminaMinutes, unsigned& BoostHours, bool& BoostPaused);
uint64_t GetPlayerMoneyTotal();

// ---------------------------------------------------------------------------
// The own creature's emblems. Each but the first needs the own creature.

bool HasPlayerGuildFlag();
bool IsPlayerPartyLeader();
bool IsPlayerInParty();
bool IsSharedExperienceActive();
int GetPlayerPartyFlag();
bool IsPlayerMounted();

// ---------------------------------------------------------------------------
// Cooldowns, in milliseconds of the program clock. Start and end 0 mean no
// cooldown.

constexpr int SPELLGROUP_NONE = 0;
constexpr int SPELLGROUP_BEYONDLAST = 5;
constexpr int SPELL_NONE = 0;
constexpr int SPELL_BEYONDLAST = 181;

class TSpellGroupCooldown {
 public:
  explicit TSpellGroupCooldown(int SpellGroup);
  void Start(int64_t Now, int64_t Delay);

  int m_SpellGroup;
  int64_t StartTime = 0;
  int64_t EndTime = 0;
};

class TSpellCooldown {
 public:
  TSpellCooldown(int Spell, int64_t Now, int64_t Delay);
  // The cooldown has ended before Time.
  bool hasEndedBy(int64_t Time) const { return EndTime < Time; }

  int m_Spell;
  int64_t StartTime;
  int64_t EndTime;
};

void SetSpellGroupCooldown(int SpellGroup, int64_t Delay);
// A running cooldown of the spell is never shortened.
void SetSpellCooldown(int Spell, int64_t Delay);
void PurgeSpellCooldowns(int64_t Time);
void RemoveSpellCooldownsIf(bool (TSpellCooldown::*Predicate)(int64_t) const, int64_t Time);
const std::vector<TSpellGroupCooldown>& GetSpellGroupCooldowns();
const std::vector<TSpellCooldown>& GetSpellCooldowns();

// ---------------------------------------------------------------------------
// Statistics of the player-data packets.

// Stored masked in memory, as a guard against programs that read the
// client's memory.
int GetPlayerHitPoints();
void SetPlayerHitPoints(int Value);
int GetPlayerMaxHitPoints();
void SetPlayerMaxHitPoints(int Value);
int GetPlayerMana();
void SetPlayerMana(int Value);
int GetPlayerMaxMana();
void SetPlayerMaxMana(int Value);
uint32_t GetPlayerCapacity();  // hundredths
void SetPlayerCapacity(uint32_t Value);
uint32_t GetPlayerMaxCapacity();
void SetPlayerMaxCapacity(uint32_t Value);

constexpr int EXPERIENCE_FACTORS = 5;
constexpr int EXPERIENCE_FACTOR_BOOST = 3;  // the boost bonus

struct TPlayerData {
  int SoulPoints = 0;
  int Stamina = 0;  // minutes
  int BaseSpeed = 0;
  int Speed = 0;
  int FoodSeconds = 0;
  int OfflineTrainingMinutes = 0;
  int ExperienceBoostTime = 0;  // remaining boost, seconds
  bool BoostOffer = false;      // the packet's last flag
  uint16_t ConditionFlags = 0;
  int Vocation = 0;
  bool PreyAllowed = false;
  int Blessings = 0;
  int64_t MultiUseCooldownEnd = 0;  // milliseconds
  double ExperienceFactors[EXPERIENCE_FACTORS] = {};
  uint64_t BankBalance = 0;  // resource kind 0
  uint64_t Gold = 0;         // resource kind 1
  int OpenPvpSituations = 0;
};
extern TPlayerData PlayerData;

struct TUnjustPoints {
  int ProgressDay = 0;  // percent
  int OpenDay = 0;
  int ProgressWeek = 0;
  int OpenWeek = 0;
  int ProgressMonth = 0;
  int OpenMonth = 0;
  int SkullDays = 0;  // remaining skull time
};
extern TUnjustPoints UnjustPoints;

// The combat targets: creature ids, 0 = none.
extern uint32_t AttackTarget;
extern uint32_t FollowTarget;

// ---------------------------------------------------------------------------
// Life cycle

// Entering a world: the creature table, the walk, the statistics, skills,
// cooldowns, targets and unjustified points all set back.
void ResetPlayerData();
// ResetPlayerData at start-up.
void InitPlayerData();

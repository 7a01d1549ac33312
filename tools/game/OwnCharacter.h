// Builders of the server packets that carry the own character's data:
// statistics, skills, conditions, cooldowns, combat settings, blessings,
// premium state and hints, hotkey presets and the unjustified points.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/game/GameWire.h"

namespace tools::game {

enum : uint8_t {
  BLESSINGS = 0x9C,
  SWITCH_PRESET = 0x9D,
  PREMIUM_TRIGGER = 0x9E,
  PLAYER_DATA_BASIC = 0x9F,
  PLAYER_DATA_CURRENT = 0xA0,
  PLAYER_SKILLS = 0xA1,
  PLAYER_STATE = 0xA2,
  CLEAR_TARGET = 0xA3,
  SPELL_DELAY = 0xA4,
  SPELL_GROUP_DELAY = 0xA5,
  MULTI_USE_DELAY = 0xA6,
  SET_TACTICS = 0xA7,
  SET_STORE_DEEP_LINK = 0xA8,
  UNJUSTIFIED_POINTS = 0xB7,
  PVP_SITUATIONS = 0xB8,
};

struct TPlayerDataBasic {
  uint8_t Premium = 0;
  uint32_t PremiumEnd = 0;  // calendar seconds
  uint8_t Vocation = 0;
  uint8_t PreyAllowed = 0;
  std::vector<uint8_t> Spells;  // read and dropped by the client
};

struct TPlayerDataCurrent {
  uint16_t HitPoints = 150, MaxHitPoints = 150;
  uint32_t Capacity = 40000, MaxCapacity = 40000;  // hundredths
  uint64_t Experience = 4200;
  uint16_t Level = 8;
  uint8_t LevelProgress = 10;
  std::array<uint16_t, 5> Factors{100, 0, 0, 0, 100};  // hundredths
  uint16_t Mana = 50, MaxMana = 50;
  uint8_t MagicLevel = 0, MagicLevelBase = 0, MagicLevelProgress = 0;
  uint8_t SoulPoints = 100;
  uint16_t Stamina = 2520, BaseSpeed = 220, FoodSeconds = 0, OfflineTraining = 720, BoostSeconds = 0;
  uint8_t BoostOffer = 0;
};

struct TSkill {
  uint16_t Level = 10;
  uint16_t Base = 10;
  uint8_t Progress = 0;  // sent for skills 0 to 6 only
};

struct TUnjustPointsPacket {
  uint8_t ProgressDay = 0, OpenDay = 3;
  uint8_t ProgressWeek = 0, OpenWeek = 5;
  uint8_t ProgressMonth = 0, OpenMonth = 10;
  uint8_t SkullDays = 0;
};

TBytes Blessings(uint16_t Bitfield);
TBytes SwitchPreset(uint32_t PresetId);
TBytes PremiumTrigger(const std::vector<uint8_t>& Triggers);
TBytes PlayerDataBasic(const TPlayerDataBasic& Data);
TBytes PlayerDataCurrent(const TPlayerDataCurrent& Data);
// 13 skills: 13 x 4 bytes plus 7 progress bytes after the type.
TBytes PlayerSkills(const std::array<TSkill, 13>& Skills);
TBytes PlayerState(uint16_t Flags);
TBytes ClearTarget(uint32_t Sequence);
TBytes SpellDelay(uint8_t Spell, uint32_t Milliseconds);
TBytes SpellGroupDelay(uint8_t Group, uint32_t Milliseconds);
TBytes MultiUseDelay(uint32_t Milliseconds);
TBytes SetTacticsPacket(uint8_t Attack, uint8_t Chase, uint8_t Secure, uint8_t PvpMode);
TBytes SetStoreDeepLink(uint8_t Target);
TBytes UnjustifiedPoints(const TUnjustPointsPacket& Points);
TBytes PvpSituations(uint8_t Open);

}  // namespace tools::game

// The demo's characters: one sheet for each character that the demo login
// lists ("Demo Knight", "Demo Druid"). Every answer of the demo world reads
// the character from its sheet: the statistics and skills on entering, the
// level of its talk, its look and mount on the map, and the one purse that
// prey, imbuing and the market pay from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/game/GameWire.h"
#include "tools/game/OwnCharacter.h"
#include "tools/game/PreyWire.h"

namespace tools::game {

struct TDemoCharacter {
  std::string Name;
  uint8_t Vocation = 1;  // 1 knight, 2 paladin, 3 sorcerer, 4 druid
  uint16_t Level = 8;
  uint64_t Experience = 0;
  uint8_t LevelProgress = 0;
  uint16_t HitPoints = 0, MaxHitPoints = 0;
  uint16_t Mana = 0, MaxMana = 0;
  uint8_t MagicLevel = 0;
  uint32_t Capacity = 0;  // hundredths
  std::array<TSkill, 13> Skills{};
  // What the character wears; Outfit.Mount is 0 while it does not ride.
  TOutfit Outfit;
  // The mount it rides when it mounts.
  uint16_t Mount = 0;
  uint64_t Bank = 0;
  uint64_t Gold = 0;  // carried

  uint64_t Money() const { return Bank + Gold; }
  // Pays from the carried gold first, then from the bank; pays nothing and
  // returns false when both together fall short.
  bool Pay(uint64_t Amount);
  // The statistics packet of the sheet.
  TBytes CurrentData() const;
  // The balances of the bank and of the carried gold.
  std::vector<TBytes> Balances() const;
};

// The sheet of the character Name: the demo knight's or the demo druid's;
// any other name gets the knight's sheet under that name.
TDemoCharacter DemoCharacter(const std::string& Name);

}  // namespace tools::game

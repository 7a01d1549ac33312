#include "tools/game/DemoCharacter.h"

#include <algorithm>

#include "tools/datfile/TestWorld.h"

namespace tools::game {

namespace w = tools::dat::world;

bool TDemoCharacter::Pay(uint64_t Amount) {
  if (Money() < Amount) return false;
  const uint64_t FromGold = std::min(Gold, Amount);
  Gold -= FromGold;
  Bank -= Amount - FromGold;
  return true;
}

TBytes TDemoCharacter::CurrentData() const {
  TPlayerDataCurrent Data;
  Data.HitPoints = HitPoints;
  Data.MaxHitPoints = MaxHitPoints;
  Data.Capacity = Data.MaxCapacity = Capacity;
  Data.Experience = Experience;
  Data.Level = Level;
  Data.LevelProgress = LevelProgress;
  Data.Mana = Mana;
  Data.MaxMana = MaxMana;
  Data.MagicLevel = Data.MagicLevelBase = MagicLevel;
  return PlayerDataCurrent(Data);
}

std::vector<TBytes> TDemoCharacter::Balances() const { return {ResourceBalance(0, Bank), ResourceBalance(1, Gold)}; }

namespace {

// Outfit colours are indices of the outfit palette (19 hues in 7 rows).
TOutfit Look(uint8_t Head, uint8_t Body, uint8_t Legs, uint8_t Feet, uint8_t Addons) {
  TOutfit Outfit;
  Outfit.Type = w::Human;
  Outfit.Head = Head;
  Outfit.Body = Body;
  Outfit.Legs = Legs;
  Outfit.Feet = Feet;
  Outfit.Addons = Addons;
  return Outfit;
}

// Skills 0 to 6 (fist to fishing); the critical and leech skills stay 0.
std::array<TSkill, 13> Skills(std::array<TSkill, 7> Fighting) {
  std::array<TSkill, 13> All{};
  for (size_t i = 0; i < All.size(); ++i) All[i] = i < Fighting.size() ? Fighting[i] : TSkill{0, 0, 0};
  return All;
}

}  // namespace

TDemoCharacter DemoCharacter(const std::string& Name) {
  TDemoCharacter C;
  C.Name = Name;
  if (Name == "Demo Druid") {
    // Level 12, a quarter of the way to 13; green with brown hair.
    C.Vocation = 4;
    C.Level = 12;
    C.Experience = 19000;
    C.LevelProgress = 25;
    C.HitPoints = 130;
    C.MaxHitPoints = 175;
    C.Mana = 290;
    C.MaxMana = 335;
    C.MagicLevel = 17;
    C.Capacity = 47000;
    C.Skills =
        Skills({{{12, 12, 40}, {14, 14, 10}, {12, 12, 5}, {12, 12, 0}, {15, 15, 30}, {20, 20, 55}, {11, 10, 80}}});
    C.Outfit = Look(116, 120, 116, 115, 0);
    C.Mount = w::WalkerOnly;  // the Shadow Wolf
    C.Bank = 52000;
    C.Gold = 4300;
    return C;
  }
  // Level 8, a tenth of the way to 9; blue with a cape, steel-grey hair.
  C.Vocation = 1;
  C.Level = 8;
  C.Experience = 4420;
  C.LevelProgress = 10;
  C.HitPoints = 120;
  C.MaxHitPoints = 150;
  C.Mana = 45;
  C.MaxMana = 90;
  C.MagicLevel = 2;
  C.Capacity = 40000;
  C.Skills = Skills({{{12, 12, 20}, {14, 14, 0}, {32, 30, 45}, {15, 15, 0}, {12, 12, 0}, {28, 28, 70}, {10, 10, 0}}});
  C.Outfit = Look(57, 106, 76, 95, 2);
  C.Mount = w::Rat;  // the Giant Rat
  C.Bank = 30000;
  C.Gold = 2500;
  return C;
}

}  // namespace tools::game

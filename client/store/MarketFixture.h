// Test support of the market tests: an object-type table with market types
// of several categories (written by the tools and loaded), the market model
// emptied, a fresh store manager and a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/sys/Clock.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "support/Paths.h"
#include "tools/datfile/DatWriter.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace market_test {

namespace dat = tools::dat;

// Market types; the ids between them and the coins have no market flag.
constexpr int Sword = 100;                      // "Sword", Weapons: Swords, one-handed, level 20, vocation 1
constexpr int Axe = 101;                        // "War Axe", Weapons: Axes, two-handed
constexpr int Arrows = 102;                     // "Arrow", Weapons: Ammunition, stackable
constexpr int Helmet = 103;                     // "Steel Helmet", Helmets and Hats
constexpr int Potion = 104;                     // "Mana Potion", Potions, stackable, shown as the arrow
constexpr int Wand = 105;                       // "Wand of Vortex", Weapons: Wands, one-handed, vocation 3
constexpr int Plain = 106;                      // no market flag
constexpr int Coins = MARKET_COIN_OBJECT_TYPE;  // "Orvek Coin", Orvek Coins, stackable

inline dat::Entry MarketEntry(uint16_t Category, uint16_t Id, const char* Name, uint16_t Professions = 0,
                              uint16_t Level = 0, int ClothSlot = -1, bool Stackable = false, uint16_t ShowAs = 0) {
  dat::Entry E;
  E.Groups.push_back(dat::SimpleGroup());
  if (Stackable) E.Flags.push_back(dat::MakeFlag(dat::FLAG_CUMULATIVE));
  if (ClothSlot >= 0) E.Flags.push_back(dat::MakeFlag(dat::FLAG_CLOTHES, {static_cast<uint16_t>(ClothSlot)}));
  E.Flags.push_back(dat::MakeMarket(Category, Id, ShowAs, Name, Professions, Level));
  return E;
}

inline dat::File MarketTypes() {
  dat::File F;
  F.Objects.push_back(MarketEntry(20, Sword, "Sword", 1 << 1, 20, 6));
  F.Objects.push_back(MarketEntry(17, Axe, "War Axe", 0, 0, 0));
  F.Objects.push_back(MarketEntry(16, Arrows, "Arrow", 0, 0, -1, true));
  F.Objects.push_back(MarketEntry(7, Helmet, "Steel Helmet", 0, 0, 1));
  F.Objects.push_back(MarketEntry(10, Potion, "Mana Potion", 0, 0, -1, true, Arrows));
  F.Objects.push_back(MarketEntry(21, Wand, "Wand of Vortex", 1 << 3, 0, 6));
  // The fillers have no sprites; the coins share the first one.
  dat::Entry Empty;
  Empty.Groups.push_back(dat::SimpleGroup());
  Empty.Groups[0].Sprites = {0};
  F.Objects.resize(static_cast<size_t>(Coins - 100), Empty);
  F.Objects.push_back(MarketEntry(23, Coins, "Orvek Coin", 0, 0, -1, true));
  F.Objects.back().Groups[0].Sprites = {1};
  F.Outfits.push_back(Empty);
  F.Effects.push_back(Empty);
  F.Missiles.push_back(Empty);
  return F;
}

template <typename TBase>
class TMarketFixture : public TBase {
 protected:
  void SetUp() override {
    // First, as its first use builds the program's static objects, which
    // resets the look record that the base may fill.
    InitPlayerData();
    TBase::SetUp();
    std::random_device Random;
    Root = std::filesystem::temp_directory_path() /
           ("orvek-market-" + std::to_string(Random()) + "-" + std::to_string(Random()));
    std::filesystem::create_directories(Root / "user");
    std::filesystem::create_directories(Root / "app");
    InitPaths((Root / "user").c_str());
    const std::string File = (Root / "app" / "Orvek.dat").string();
    dat::Save(File, MarketTypes());
    LoadObjectTypes(File.c_str());
    ResetMarket();
    TIngameShopManager::destroyInstance();
    Shop = TIngameShopManager::getInstance();
  }
  void TearDown() override {
    ResetMarket();
    TIngameShopManager::destroyInstance();
    FreeObjectTypes();
    std::error_code Error;
    std::filesystem::remove_all(Root, Error);
    TBase::TearDown();
  }

  platform::sys::FakeClock Clock{1000000000ULL, 1700000000LL * 1000000000LL};
  TIngameShopManager* Shop = nullptr;
  std::filesystem::path Root;
};

}  // namespace market_test

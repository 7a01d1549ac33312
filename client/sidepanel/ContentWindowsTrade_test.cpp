#include "sidepanel/ContentWindowsTrade.h"

#include <gtest/gtest.h>

#include "sidepanel/SidePanelFixture.h"

namespace {

using namespace sidepanel_test;

class TradeAmountTest : public SidePanelTest {
 protected:
  void TearDown() override {
    Settings.BuyWithBackpacks = Settings.IgnoreCapacity = Settings.SellEquipped = false;
    SidePanelTest::TearDown();
  }
};

TEST_F(TradeAmountTest, MoneyCapacityAndBackpacksLimitABuy) {
  struct TCase {
    const char* Name;
    bool Backpacks, IgnoreCapacity;
    int Type;
    uint64_t Money;
    uint32_t Capacity, Weight, Price;
    int Amount, Max;
  };
  const TCase Cases[] = {
      {"no money", false, false, w::Rope, 0, 100000, 100, 5, 100, 0},
      {"money", false, false, w::Rope, 50, 100000, 100, 5, 100, 10},
      {"the amount asked", false, false, w::Rope, 5000, 100000, 100, 5, 7, 7},
      {"at most 100", false, false, w::Rope, 5000, 100000, 100, 5, 500, 100},
      {"capacity", false, false, w::Rope, 5000, 1050, 100, 5, 100, 10},
      {"weight 0 counts as 1", false, false, w::Rope, 5000, 42, 0, 5, 100, 42},
      {"price 0 counts as 1", false, false, w::Rope, 42, 100000, 1, 0, 100, 42},
      {"capacity ignored", false, true, w::Rope, 5000, 0, 100, 5, 100, 100},
      // 21 pieces of a non-stackable ware need two backpacks: 40 gold, 36.00 oz.
      {"two backpacks", true, false, w::Rope, 21 * 5 + 40, 21 * 100 + 3600, 100, 5, 100, 21},
      {"the second backpack not paid", true, false, w::Rope, 21 * 5 + 39, 100000, 100, 5, 100, 20},
      {"the second backpack too heavy", true, false, w::Rope, 5000, 21 * 100 + 3599, 100, 5, 100, 20},
      {"a stack in one backpack", true, false, w::GoldCoin, 100 + 20, 100000, 1, 1, 100, 100},
      {"backpacks with capacity ignored", true, true, w::Rope, 21 * 5 + 40, 0, 100, 5, 100, 21},
      // Prices and money beyond 2^31 stay unsigned.
      {"a price above 2^31", false, false, w::Rope, 3000000000ull * 3, 100000, 1, 3000000000u, 100, 3},
      {"money above 2^32", false, false, w::Rope, 1ull << 40, 100000, 1, 4294967295u, 100, 100},
      {"weight above 2^31", false, false, w::Rope, 5000, 4294967295u, 3000000000u, 1, 100, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Settings.BuyWithBackpacks = C.Backpacks;
    Settings.IgnoreCapacity = C.IgnoreCapacity;
    SetPlayerCapacity(C.Capacity);
    int Amount = C.Amount;
    EXPECT_EQ(GetMaxTradeAmount(true, C.Type, C.Money, C.Weight, C.Price, Amount), C.Max);
    EXPECT_EQ(Amount, C.Max);
  }
}

TEST_F(TradeAmountTest, ASaleLeavesThePiecesWornUnlessAsked) {
  SetInventoryObject(TObjectInstance(w::GoldCoin, 30), 5);
  SetInventoryObject(TObjectInstance(w::GoldCoin, 20), 6);
  SetInventoryObject(TObjectInstance(w::Rope, 0), 2);
  int Amount = 150;
  EXPECT_EQ(GetMaxTradeAmount(false, w::GoldCoin, 0, 0, 0, Amount), 50);  // 100 less the 50 worn
  Amount = 1;
  EXPECT_EQ(GetMaxTradeAmount(false, w::Rope, 0, 0, 0, Amount), 0);
  Amount = -5;
  EXPECT_EQ(GetMaxTradeAmount(false, w::Vial, 0, 0, 0, Amount), 0);
  Settings.SellEquipped = true;
  Amount = 150;
  EXPECT_EQ(GetMaxTradeAmount(false, w::GoldCoin, 0, 0, 0, Amount), 100);
}

}  // namespace

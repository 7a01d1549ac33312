#include "sidepanel/ContentWindowsTrade.h"

#include <algorithm>

#include "shell/Preferences.h"
#include "world/Inventory.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

constexpr int MAX_TRADE_AMOUNT = 100;
// One backpack costs 20 gold, weighs 18.00 oz and holds 20 objects, or 2000
// pieces of a stackable ware.
constexpr uint64_t BACKPACK_PRICE = 20;
constexpr uint64_t BACKPACK_WEIGHT = 1800;

uint64_t PiecesPerBackpack(int Type) { return Type > 0 && GetTypeFlag(Type, CUMULATIVE) ? 2000 : 20; }

}  // namespace

int GetMaxTradeAmount(bool Buying, int Type, uint64_t Money, uint32_t Weight, uint32_t Price, int& Amount) {
  Amount = std::clamp(Amount, 0, MAX_TRADE_AMOUNT);
  if (!Buying) {
    if (!Settings.SellEquipped) {
      for (int Position = 1; Position <= BODY_POSITIONS; ++Position) {
        const TObjectInstance& Worn = GetInventoryObject(Position);
        if (Worn.Type == 0 || Worn.Type != Type) continue;
        Amount -= GetTypeFlag(Type, CUMULATIVE) ? Worn.Data : 1;
      }
      Amount = std::max(Amount, 0);
    }
    return Amount;
  }
  const uint64_t Capacity = GetPlayerCapacity();
  const uint64_t w = std::max<uint32_t>(Weight, 1), p = std::max<uint32_t>(Price, 1);
  uint64_t n = std::min<uint64_t>(Money / p, MAX_TRADE_AMOUNT);
  if (!Settings.IgnoreCapacity) n = std::min(n, Capacity / w);
  if (Settings.BuyWithBackpacks) {
    const uint64_t Per = PiecesPerBackpack(Type);
    for (; n > 0; --n) {
      const uint64_t Backpacks = (n + Per - 1) / Per;
      const bool Carried = Settings.IgnoreCapacity || w * n + BACKPACK_WEIGHT * Backpacks <= Capacity;
      if (Carried && p * n + BACKPACK_PRICE * Backpacks <= Money) break;
    }
  }
  Amount = std::min(Amount, static_cast<int>(n));
  return Amount;
}

// The trades of the side panel: how many pieces of a ware the player can buy
// from or sell to an NPC.
#pragma once

#include <cstdint>

// At most Amount (held to 0 .. 100) pieces of Type: buying, as many as the
// money, the free capacity (unless "IgnoreCapacity") and, with
// "BuyWithBackpacks", the backpacks for them allow; selling, less the pieces
// worn on the body unless "SellEquipped". Weight is in hundredths of an oz
// and a weight or price of 0 counts as 1. Amount takes the result, which is
// also returned.
int GetMaxTradeAmount(bool Buying, int Type, uint64_t Money, uint32_t Weight, uint32_t Price, int& Amount);

// The market's packets. Each one is read whole before the market model
// changes, and a model check that refuses a server value (too many active
// offers, an offer of type or price 0, more offers than a list holds)
// leaves the model as it was: the error ends the connection.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "store/Market.h"
#include "support/ActionStateWord.h"
#include "support/MyException.h"
#include "world/Objects.h"

namespace {

// Size in bytes of the local buffer for an offer's trader name; the same number is passed to
// GetString as the limit.
constexpr int TRADER_NAME_BUFFER = 30;
// This and the next value share the 16-bit request word with object types, so an object type equal
// to either could not be browsed.
constexpr uint16_t REQUEST_HISTORY = 0xFFFF;
constexpr uint16_t REQUEST_OWN_OFFERS = 0xFFFE;

// The order is the packet's order: ReceiveMarketDetail reads one string per label and pairs them
// by index, so an added, removed or moved label changes how the packet is read.
const char* const DETAIL_LABELS[] = {"Armor",
                                     "Attack",
                                     "Capacity",
                                     "Defence",
                                     "Description",
                                     "Expires after",
                                     "Protection",
                                     "Minimum Required Level",
                                     "Minimum Required Magic Level",
                                     "Professions",
                                     "Spell",
                                     "Skill Boost",
                                     "Charges",
                                     "Weapon Type",
                                     "Weight",
                                     "Imbuement Slots"};
constexpr int DETAIL_COUNT = static_cast<int>(sizeof(DETAIL_LABELS) / sizeof(DETAIL_LABELS[0]));
// Index of "Description" in DETAIL_LABELS; it must move with that label.
constexpr int DESCRIPTION_DETAIL = 4;

// Sums over one side's records. The totals have 64 bits because 32-bit values are added: four
// records of 4294967295 transactions give 17179869180.
struct TStatistics {
  uint64_t Transactions = 0;
  uint64_t TotalPrice = 0;
  uint32_t HighestPrice = 0;
  // Starts at the largest value so that the first record's lowest price replaces it.
  uint32_t LowestPrice = 0xFFFFFFFF;
  int NonEmptyRecords = 0;
};

// Reads a count byte and that many records of four 32-bit values, folding each into the sums at
// once. The calls must follow the packet: buy side first, then sell.
TStatistics ReadStatistics() {
  TStatistics Sums;
  for (int Count = GetByte(); Count > 0; --Count) {
    const uint32_t Transactions = GetU32();
    const uint32_t TotalPrice = GetU32();
    const uint32_t Highest = GetU32();
    const uint32_t Lowest = GetU32();
    Sums.Transactions += Transactions;
    Sums.TotalPrice += TotalPrice;
    Sums.HighestPrice = std::max(Sums.HighestPrice, Highest);
    Sums.LowestPrice = std::min(Sums.LowestPrice, Lowest);
    // A record without transactions is not counted here, yet its prices still entered the maximum
    // and minimum above, so an empty record with price 0 makes the lowest price 0.
    if (Transactions != 0) ++Sums.NonEmptyRecords;
  }
  // Without records the start value is still there; it becomes 0.
  if (Sums.LowestPrice == 0xFFFFFFFF) Sums.LowestPrice = 0;
  return Sums;
}

}  // namespace

// Reads the whole packet into locals, then replaces the depot. Balance, pending flag and dialog
// message come after the last check that can throw, so a refused packet leaves them alone.
void ReceiveMarketEnter() {
  ORVEK_TRY {
    const uint64_t Gold = GetU64();
    const int ActiveOffers = GetByte();
    // Grows with the entries read, not with the count the server names.
    std::vector<TMarketDepotItem> Items;
    for (int Count = GetU16(); Count > 0; --Count) {
      TMarketDepotItem Item;
      Item.ObjectType = GetU16();
      // A depot holds objects of the table's types, as every object sent.
      CheckObjectType(Item.ObjectType, "Item.ObjectType");
      Item.Amount = GetU16();
      Items.push_back(Item);
    }
    const std::vector<TMarketDepotItem> Old = GetMarketDepotItems();
    try {
      ClearMarketDepotItems();
      for (const TMarketDepotItem& Item : Items) AddMarketDepotItem(Item.ObjectType, Item.Amount);
      SetMarketActiveOfferCount(ActiveOffers);
    } catch (...) {
      // A refusal can come halfway: with 2 ropes and then 0 arrows, the ropes are already in when
      // the arrows are refused. The partial depot is dropped, the old one refilled, and the error
      // passed on.
      ClearMarketDepotItems();
      for (const TMarketDepotItem& Item : Old) AddMarketDepotItem(Item.ObjectType, Item.Amount);
      throw;
    }
    MarketAccountBalance = Gold;
    MarketRequestPending = false;
    if (MarketDialog == MARKETDIALOG_NONE) GUIMessageQueue.PushMessage({MSG_MARKET_DIALOG, 0, 0});
  }
  ORVEK_CATCH0()
}

// The action state is reset only while a market dialog is open; otherwise leaving would also end
// an unrelated dialog.
void ReceiveMarketLeave() {
  ORVEK_TRY {
    ClearMarketOffers();
    if (MarketDialog != MARKETDIALOG_NONE) SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH0()
}

// The strings are held by unique_ptr, so they are freed even if a later read throws. Both
// statistics are read before the model is touched.
void ReceiveMarketDetail() {
  ORVEK_TRY {
    const int ObjectType = GetU16();
    std::array<std::unique_ptr<char[]>, DETAIL_COUNT> Values;
    for (auto& Value : Values) Value.reset(GetNewString());
    const TStatistics Buy = ReadStatistics();
    const TStatistics Sell = ReadStatistics();
    SetMarketDetailObjectType(ObjectType);
    for (int i = 0; i < DETAIL_COUNT; ++i)
      AddMarketDetail(DETAIL_LABELS[i], Values[static_cast<size_t>(i)].get(), i == DESCRIPTION_DETAIL);
    for (const auto& [Side, Sums] : {std::pair{MARKET_BUY, Buy}, std::pair{MARKET_SELL, Sell}})
      AddMarketStatistics(Side, Sums.Transactions, Sums.TotalPrice, Sums.HighestPrice, Sums.LowestPrice,
                          Sums.NonEmptyRecords);
  }
  ORVEK_CATCH0()
}

void ReceiveMarketBrowse() {
  // Declared outside the try block so that the catch macro can still name the request.
  int Request = 0;
  ORVEK_TRY {
    Request = GetU16();
    const int List = Request == REQUEST_HISTORY      ? MARKETOFFERTYPE_OWNHISTORY
                     : Request == REQUEST_OWN_OFFERS ? MARKETOFFERTYPE_OWNOFFER
                                                     : MARKETOFFERTYPE_BROWSEOFFER;
    // Grows with the offers read, not with the counts the server names.
    std::vector<TMarketOfferData> Offers;
    for (bool Side : {MARKET_BUY, MARKET_SELL}) {
      for (uint32_t Count = GetU32(); Count > 0; --Count) {
        TMarketOfferData Offer;
        Offer.Side = Side;
        Offer.Timestamp = GetU32();
        Offer.Counter = GetU16();
        // A browse answer names its type once, as the request: 107 gives every offer type 107. For
        // 0xFFFE or 0xFFFF each offer carries its own type, which must be read here, between
        // counter and amount.
        Offer.ObjectType = List == MARKETOFFERTYPE_BROWSEOFFER ? Request : GetU16();
        Offer.Amount = GetU16();
        Offer.PricePerObject = GetU32();
        // Only history offers carry a state byte; offers of the other two lists keep this value.
        Offer.State = 4;
        if (List == MARKETOFFERTYPE_OWNHISTORY) Offer.State = GetByte();
        if (List == MARKETOFFERTYPE_BROWSEOFFER) {
          char Name[TRADER_NAME_BUFFER] = {};
          GetString(Name, TRADER_NAME_BUFFER);
          Offer.CharacterName = Name;
        }
        Offers.push_back(std::move(Offer));
      }
    }
    AddMarketOffers(List, Offers, List == MARKETOFFERTYPE_BROWSEOFFER && Request != GetBrowsedObjectType());
  }
  ORVEK_CATCH1(Request)
}

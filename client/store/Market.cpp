#include "store/Market.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <unordered_set>
#include <utility>

#include "platform/sys/Clock.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Objects.h"

bool MarketRequestPending = false;
int MarketDialog = MARKETDIALOG_NONE;
uint64_t MarketAccountBalance = 0;

namespace {

constexpr int LIST_COUNT = 3;
constexpr size_t LINE_SIZE = 256;

int ActiveOfferCount = 0;
std::vector<TMarketDepotItem> DepotItems;
bool DepotItemsChanged = false;
// One side of an offer list, with the ids it holds so that a new offer
// needs no search; the ids are taken again after a change from outside.
struct TOfferList {
  std::vector<TMarketOffer> Offers;
  std::unordered_set<uint64_t> Ids;
  bool IdsValid = true;
};
TOfferList OfferLists[LIST_COUNT][2];
bool ListChanged[LIST_COUNT] = {};
int DetailObjectType = 0;
std::vector<std::string> DetailLines;
std::vector<std::string> StatisticsLines;
uint32_t ReferencePrice = 0;
bool DetailsChanged = false;

TOfferList& ListOf(int List, bool Side) {
  ORVEK_CHECK1(List >= 0 && List < LIST_COUNT, List);
  return OfferLists[List][Side ? 1 : 0];
}

uint64_t KeyOf(uint32_t Timestamp, uint16_t Counter) { return (static_cast<uint64_t>(Timestamp) << 16) | Counter; }

void TakeIds(TOfferList& List) {
  if (List.IdsValid) return;
  List.Ids.clear();
  for (const TMarketOffer& O : List.Offers) List.Ids.insert(KeyOf(O.OfferID.Timestamp, O.OfferID.Counter));
  List.IdsValid = true;
}

std::string Grouped(uint64_t Value) {
  return FormatNumber(false, static_cast<int64_t>(std::min<uint64_t>(Value, INT64_MAX)));
}

const char* StateWord(bool Side, int State) {
  switch (State) {
    case 1: return "cancelled";
    case 2: return "expired";
    case 3: return Side ? "bought" : "sold";
    default: return "unknown";
  }
}

TMarketOffer MakeOffer(int List, bool Side, uint32_t Timestamp, uint16_t Counter, int ObjectType, uint16_t Amount,
                       uint32_t PricePerObject, int State, const char* CharacterName) {
  ORVEK_CHECK(CharacterName != NULL);
  TMarketOffer Offer;
  Offer.OfferID = TMarketOfferID{Timestamp, Counter};
  Offer.ObjectType = ObjectType;
  Offer.Amount = Amount;
  Offer.PricePerObject = PricePerObject;
  char Date[32] = "?\?\?\?-?\?-?? ?\?:?\?:??";
  std::tm Local{};
  if (platform::sys::LocalDateTime(Timestamp, Local)) std::strftime(Date, sizeof(Date), "%Y-%m-%d %H:%M:%S", &Local);
  const std::string AmountText = Grouped(Amount);
  const std::string PriceText = Grouped(PricePerObject);
  const std::string TotalText = Grouped(static_cast<uint64_t>(Amount) * PricePerObject);
  if (List == MARKETOFFERTYPE_BROWSEOFFER) {
    FormatText(Offer.Text, sizeof(Offer.Text), "amount %s / %s gold each / %s gold total / ends %s (offer from %s)",
               AmountText.c_str(), PriceText.c_str(), TotalText.c_str(), Date, CharacterName);
  } else {
    const char* Name = GetObjectType(ObjectType).Name;
    if (List == MARKETOFFERTYPE_OWNOFFER)
      FormatText(Offer.Text, sizeof(Offer.Text), "%s: amount %s / %s gold each / %s gold total / ends %s", Name,
                 AmountText.c_str(), PriceText.c_str(), TotalText.c_str(), Date);
    else
      FormatText(Offer.Text, sizeof(Offer.Text), "%s: amount %s / %s gold each / %s gold total / ends %s / %s", Name,
                 AmountText.c_str(), PriceText.c_str(), TotalText.c_str(), Date, StateWord(Side, State));
  }
  return Offer;
}

}  // namespace

// ---------------------------------------------------------------------------
// Market state.

void SetMarketActiveOfferCount(int Count) {
  ORVEK_CHECK_TEXT(Count >= 0 && Count <= MARKET_MAX_ACTIVE_OFFERS, "In(ActiveOffers, 0, MARKET_MAX_ACTIVE_OFFERS)",
                   "Count", Count, "", 0);
  ActiveOfferCount = Count;
}

int GetMarketActiveOfferCount() { return ActiveOfferCount; }

void ClearMarketDepotItems() {
  DepotItems.clear();
  DepotItemsChanged = true;
}

void AddMarketDepotItem(int ObjectType, uint16_t Amount) {
  ORVEK_CHECK1(ObjectType != 0, ObjectType);
  ORVEK_CHECK1(Amount != 0, ObjectType);
  DepotItems.push_back(TMarketDepotItem{ObjectType, Amount});
  DepotItemsChanged = true;
}

const std::vector<TMarketDepotItem>& GetMarketDepotItems() { return DepotItems; }

bool TakeMarketDepotItemsChanged() { return std::exchange(DepotItemsChanged, false); }

uint32_t GetMarketAvailableAmount(int ObjectType) {
  if (ObjectType == MARKET_COIN_OBJECT_TYPE) {
    const TIngameShopManager* Shop = TIngameShopManager::getInstance();
    return Shop->m_BalanceKnown ? Shop->m_TransferableCoins : 0;
  }
  for (const TMarketDepotItem& Item : DepotItems)
    if (Item.ObjectType == ObjectType) return Item.Amount;
  return 0;
}

int GetMarketMaxOfferAmount(int ObjectType) {
  ORVEK_TRY {
    ORVEK_CHECK1(ObjectType >= 0, ObjectType);
    return GetTypeFlag(ObjectType, CUMULATIVE) ? 64000 : 2000;
  }
  ORVEK_CATCH1(ObjectType)
}

// ---------------------------------------------------------------------------
// Offer lists.

const std::vector<TMarketOffer>& GetMarketOfferList(int List, bool Side) { return ListOf(List, Side).Offers; }

std::vector<TMarketOffer>& GetMarketOfferListForUpdate(int List, bool Side) {
  TOfferList& Offers = ListOf(List, Side);
  ListChanged[List] = true;
  Offers.IdsValid = false;
  return Offers.Offers;
}

void ClearMarketOfferList(int List, bool Side) {
  GetMarketOfferListForUpdate(List, Side).clear();
  TOfferList& Offers = ListOf(List, Side);
  Offers.Ids.clear();
  Offers.IdsValid = true;
}

void ClearMarketOffers() {
  for (int List = 0; List < LIST_COUNT; ++List) {
    ClearMarketOfferList(List, MARKET_BUY);
    ClearMarketOfferList(List, MARKET_SELL);
  }
}

void AddMarketOffer(int List, bool Side, uint32_t Timestamp, uint16_t Counter, int ObjectType, uint16_t Amount,
                    uint32_t PricePerObject, int State, const char* CharacterName) {
  ORVEK_TRY {
    ORVEK_CHECK1(ObjectType != 0, List);
    ORVEK_CHECK1(PricePerObject != 0, ObjectType);
    ListOf(List, Side);
    // The new offer is made first, so that a failure leaves the list as it was.
    TMarketOffer Offer;
    if (Amount != 0) Offer = MakeOffer(List, Side, Timestamp, Counter, ObjectType, Amount, PricePerObject, State, CharacterName);
    TOfferList& Offers = ListOf(List, Side);
    TakeIds(Offers);
    const uint64_t Key = KeyOf(Timestamp, Counter);
    if (Offers.Ids.erase(Key) != 0) {
      const auto Same = std::find_if(Offers.Offers.begin(), Offers.Offers.end(), [&](const TMarketOffer& O) {
        return O.OfferID.Timestamp == Timestamp && O.OfferID.Counter == Counter;
      });
      if (Same != Offers.Offers.end()) Offers.Offers.erase(Same);
    }
    if (Amount != 0) {
      Offers.Offers.push_back(Offer);
      Offers.Ids.insert(Key);
    }
    ListChanged[List] = true;
  }
  ORVEK_CATCH2(List, ObjectType)
}

bool MarketOfferLess::operator()(const TMarketOffer& A, const TMarketOffer& B) const {
  if (A.PricePerObject != B.PricePerObject)
    return Side ? A.PricePerObject > B.PricePerObject : A.PricePerObject < B.PricePerObject;
  if (A.OfferID.Timestamp != B.OfferID.Timestamp) return A.OfferID.Timestamp < B.OfferID.Timestamp;
  return A.OfferID.Counter < B.OfferID.Counter;
}

void SortMarketOffers(int List, bool Side) {
  TOfferList& Offers = ListOf(List, Side);
  std::sort(Offers.Offers.begin(), Offers.Offers.end(), MarketOfferLess(Side));
  ListChanged[List] = true;
}

bool TakeMarketListChanged(int List) {
  ORVEK_CHECK1(List >= 0 && List < LIST_COUNT, List);
  return std::exchange(ListChanged[List], false);
}

int GetMarketOfferCount(int List, bool Side) { return static_cast<int>(ListOf(List, Side).Offers.size()); }

const TMarketOffer* GetMarketOffer(int List, bool Side, int n) {
  const std::vector<TMarketOffer>& Offers = ListOf(List, Side).Offers;
  return n >= 0 && static_cast<size_t>(n) < Offers.size() ? &Offers[static_cast<size_t>(n)] : nullptr;
}

TMarketOfferID GetMarketOfferID(int List, bool Side, int n) {
  const TMarketOffer* Offer = GetMarketOffer(List, Side, n);
  return Offer != nullptr ? Offer->OfferID : TMarketOfferID{};
}

std::string GetMarketOfferText(int List, bool Side, int n) {
  const TMarketOffer* Offer = GetMarketOffer(List, Side, n);
  return Offer != nullptr ? Offer->Text : "(unknown)";
}

uint16_t GetBrowsedOfferAmount(bool Side, int n) {
  const TMarketOffer* Offer = GetMarketOffer(MARKETOFFERTYPE_BROWSEOFFER, Side, n);
  return Offer != nullptr ? Offer->Amount : 0;
}

uint32_t GetBrowsedOfferPrice(bool Side, int n) {
  const TMarketOffer* Offer = GetMarketOffer(MARKETOFFERTYPE_BROWSEOFFER, Side, n);
  return Offer != nullptr ? Offer->PricePerObject : 0;
}

int GetBrowsedObjectType() {
  for (bool Side : {MARKET_BUY, MARKET_SELL}) {
    const std::vector<TMarketOffer>& Offers = ListOf(MARKETOFFERTYPE_BROWSEOFFER, Side).Offers;
    if (!Offers.empty()) return Offers.front().ObjectType;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Details and statistics.

void SetMarketDetailObjectType(int ObjectType) {
  DetailObjectType = ObjectType;
  ReferencePrice = 0;
  DetailLines.clear();
  StatisticsLines.clear();
  DetailsChanged = true;
}

int GetMarketDetailObjectType() { return DetailObjectType; }

void AddMarketDetail(const char* Name, const char* Value, bool AddPeriod) {
  ORVEK_CHECK(Name != NULL);
  ORVEK_CHECK(Value != NULL);
  if (Value[0] == 0) return;
  char Line[LINE_SIZE];
  FormatText(Line, sizeof(Line), "%s: %s%s", Name, Value, AddPeriod ? "." : "");
  DetailLines.emplace_back(Line);
  DetailsChanged = true;
}

void AddMarketStatistics(bool Side, uint64_t Transactions, uint64_t TotalPrice, uint32_t HighestPrice,
                         uint32_t LowestPrice, int NonEmptyRecords) {
  // Rounded half up, floor(Total / Transactions + 1/2), in integers: the
  // quotient goes up when twice the remainder reaches the divisor.
  uint64_t Average = 0;
  if (Transactions != 0) {
    const uint64_t Remainder = TotalPrice % Transactions;
    Average = TotalPrice / Transactions + (Remainder >= Transactions - Remainder ? 1 : 0);
  }
  if (Side == MARKET_SELL && Transactions >= 10 && NonEmptyRecords >= 5)
    ReferencePrice = static_cast<uint32_t>(std::min<uint64_t>(Average, UINT32_MAX));
  StatisticsLines.emplace_back(Side ? "Buy Offers:" : "Sell Offers:");
  StatisticsLines.push_back("  Number of Transactions: " + Grouped(Transactions));
  StatisticsLines.push_back("  Highest Price: " + Grouped(HighestPrice) + " gold");
  StatisticsLines.push_back("  Average Price: " + Grouped(Average) + " gold");
  StatisticsLines.push_back("  Lowest Price: " + Grouped(LowestPrice) + " gold");
  DetailsChanged = true;
}

bool TakeMarketDetailsChanged() { return std::exchange(DetailsChanged, false); }

int GetMarketDetailLineCount(bool Details) {
  return static_cast<int>((Details ? DetailLines : StatisticsLines).size());
}

std::string GetMarketDetailLine(bool Details, int n) {
  const std::vector<std::string>& Lines = Details ? DetailLines : StatisticsLines;
  return n >= 0 && static_cast<size_t>(n) < Lines.size() ? Lines[static_cast<size_t>(n)] : std::string();
}

uint32_t GetMarketReferencePrice() { return ReferencePrice; }

bool IsDubiousMarketPrice(bool Side, uint32_t Price) {
  const uint64_t R = ReferencePrice;
  if (R == 0) return false;
  return Side ? Price <= R - R / 4 : Price >= R + R / 4;
}

// ---------------------------------------------------------------------------
// Categories.

const char* GetMarketCategoryName(int Category) {
  static const char* const Names[] = {
      "Armors", "Amulets", "Boots", "Containers", "Decoration", "Food", "Helmets and Hats ", "Legs",
      "Others", "Potions", "Rings", "Runes", "Shields", "Tools", "Valuables", "Weapons: Ammunition",
      "Weapons: Axes", "Weapons: Clubs", "Weapons: Distance", "Weapons: Swords", "Weapons: Wands"};
  if (Category >= 1 && Category <= 21) return Names[Category - 1];
  if (Category == 23) return "Orvek Coins";
  if (Category == 24) return "Weapons: All";
  return "(unknown)";
}

bool IsMarketWeaponCategory(int Category, bool ExcludeAmmunition) {
  if (Category == 16) return !ExcludeAmmunition;
  return (Category >= 17 && Category <= 21) || Category == 24;
}

void ResetMarket() {
  MarketDialog = MARKETDIALOG_NONE;
  MarketAccountBalance = 0;
  MarketRequestPending = false;
  ActiveOfferCount = 0;
  ClearMarketDepotItems();
  ClearMarketOffers();
  SetMarketDetailObjectType(0);
}

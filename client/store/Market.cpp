/*
 * Keeps the market's state in file-wide variables: depot items, three offer lists with two sides
 * each, detail and statistics lines, and a reference price. Incoming offers are turned into
 * finished texts, checked against the list's limit and only then put, while sorting and the
 * removal of replaced offers wait until a reader needs the order. Writers set changed flags; the
 * Take functions return and clear them, so one change is reported to one caller. Even the reading
 * functions may rebuild a list and nothing is locked, so all calls have to come from one thread.
 */
#include "store/Market.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <utility>

#include "platform/sys/Clock.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Objects.h"

bool MarketRequestPending = false;
int MarketDialog = MARKETDIALOG_NONE;
uint64_t MarketAccountBalance = 0;

namespace {

// Sizes OfferLists and ListChanged and bounds the check in ListOf; MARKET_OFFER_LIMITS is indexed
// by the same list numbers.
constexpr int LIST_COUNT = 3;
constexpr size_t LINE_SIZE = 256;

int ActiveOfferCount = 0;
std::vector<TMarketDepotItem> DepotItems;
bool DepotItemsChanged = false;
// One side of an offer list. A change costs what it changes: a replaced
// offer only gets the amount 0 (a kept offer never has it) and stays until
// enough of them gather, a sort of list 2 is only noted. The next reader of
// the order settles the list once: it drops the replaced offers and sorts.
struct TOfferList {
  std::vector<TMarketOffer> Offers;
  // The index of each kept offer and the number of kept offers per object
  // type, taken again after a change from outside.
  std::unordered_map<uint64_t, size_t> Where;
  // A type whose count falls to 0 is erased, so the map's size is the number of different types;
  // GetBrowsedObjectType relies on that.
  std::unordered_map<int, int> Types;
  // The number of offers with amount 0 still in Offers; like the two maps, it can only be relied
  // on while IndexValid is true.
  size_t Replaced = 0;
  // False means that Where, Types and Replaced may be stale: call TakeIndex before using them.
  bool IndexValid = true;
  bool SortDue = false;
  bool Side = MARKET_BUY;
};
TOfferList OfferLists[LIST_COUNT][2];
bool ListChanged[LIST_COUNT] = {};
int DetailObjectType = 0;
std::vector<std::string> DetailLines;
std::vector<std::string> StatisticsLines;
uint32_t ReferencePrice = 0;
bool DetailsChanged = false;

// Every access to a list goes through here, which checks the list number and stores the side that
// Settled later hands to the comparison.
TOfferList& ListOf(int List, bool Side) {
  ORVEK_CHECK1(List >= 0 && List < LIST_COUNT, List);
  TOfferList& Offers = OfferLists[List][Side ? 1 : 0];
  Offers.Side = Side;
  return Offers;
}

// The 32-bit timestamp sits above the 16-bit counter, so different ids get different keys:
// timestamp 1 with counter 2 gives 65538. The key uses 48 bits, which leaves AddOffers room to
// append the side.
uint64_t KeyOf(const TMarketOfferID& ID) { return (static_cast<uint64_t>(ID.Timestamp) << 16) | ID.Counter; }

void TakeIndex(TOfferList& List) {
  if (List.IndexValid) return;
  List.Where.clear();
  List.Types.clear();
  List.Replaced = 0;
  for (size_t i = 0; i < List.Offers.size(); ++i) {
    const TMarketOffer& O = List.Offers[i];
    // An offer whose amount was set to 0 through GetMarketOfferListForUpdate is counted as
    // replaced here, so the next reader drops it.
    if (O.Amount == 0) {
      ++List.Replaced;
      continue;
    }
    List.Where[KeyOf(O.OfferID)] = i;
    ++List.Types[O.ObjectType];
  }
  List.IndexValid = true;
}

// Needs a valid index, since Replaced decides whether there is anything to do. Erasing keeps the
// order of the rest but shifts their positions, so the index has to be taken again.
void DropReplaced(TOfferList& List) {
  if (List.Replaced == 0) return;
  std::erase_if(List.Offers, [](const TMarketOffer& O) { return O.Amount == 0; });
  List.Replaced = 0;
  List.IndexValid = false;
}

// The list in its order, as the readers see it.
TOfferList& Settled(TOfferList& List) {
  // The index comes first because DropReplaced trusts its count, and the dropping comes before the
  // sort so that dead offers are not sorted.
  TakeIndex(List);
  DropReplaced(List);
  if (List.SortDue) {
    std::sort(List.Offers.begin(), List.Offers.end(), MarketOfferLess(List.Side));
    List.SortDue = false;
    // Sorting moves the offers, so the positions in Where no longer fit. The index is rebuilt only
    // when someone needs it.
    List.IndexValid = false;
  }
  return List;
}

// An offer made by MakeOffer (amount 0: the removal of its id) into the
// list; it cannot fail.
void PutOffer(TOfferList& List, const TMarketOffer& Offer) {
  // A changed offer is not overwritten: the old one is emptied and the new one goes to the end,
  // where it stays until a sort. With 100 kept offers the clean-up below starts at the 101st
  // replaced one, with 10 kept offers at the 65th.
  TakeIndex(List);
  const uint64_t Key = KeyOf(Offer.OfferID);
  const auto Same = List.Where.find(Key);
  if (Same != List.Where.end()) {
    TMarketOffer& Old = List.Offers[Same->second];
    if (--List.Types[Old.ObjectType] == 0) List.Types.erase(Old.ObjectType);
    // Erasing the offer here would shift all later ones and break their positions in Where; the
    // amount 0 leaves them in place.
    Old.Amount = 0;
    ++List.Replaced;
    List.Where.erase(Same);
  }
  // A removal ends here, with its old offer already emptied; the removal of an unknown id changes
  // nothing.
  if (Offer.Amount != 0) {
    // The size before the push_back is the index the new offer will get, so this line has to stay
    // ahead of it.
    List.Where[Key] = List.Offers.size();
    ++List.Types[Offer.ObjectType];
    List.Offers.push_back(Offer);
  }
  // The replaced offers never outnumber the kept ones for long.
  if (List.Replaced > 64 && List.Replaced > List.Where.size()) DropReplaced(List);
}

std::string Grouped(uint64_t Value) {
  // FormatNumber gets a signed number; without the cap a value above INT64_MAX would come out
  // negative.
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

// The offer of AddMarketOffer, with its checks; with amount 0 it stands for
// the removal of its id and has no text.
TMarketOffer MakeOffer(int List, bool Side, uint32_t Timestamp, uint16_t Counter, int ObjectType, uint16_t Amount,
                       uint32_t PricePerObject, int State, const char* CharacterName) {
  // These checks also apply to a removal, as they run before the return for amount 0: it needs a
  // type, a price and a name too.
  ORVEK_CHECK1(ObjectType != 0, List);
  ORVEK_CHECK1(PricePerObject != 0, ObjectType);
  ORVEK_CHECK(CharacterName != NULL);
  TMarketOffer Offer;
  Offer.OfferID = TMarketOfferID{Timestamp, Counter};
  Offer.ObjectType = ObjectType;
  Offer.Amount = Amount;
  Offer.PricePerObject = PricePerObject;
  if (Amount == 0) return Offer;
  // Stays in the text when the time cannot be converted. The backslashes keep the compiler from
  // reading two question marks and a dash as a trigraph; the text itself has none.
  char Date[32] = "?\?\?\?-?\?-?? ?\?:?\?:??";
  std::tm Local{};
  if (platform::sys::LocalDateTime(Timestamp, Local)) std::strftime(Date, sizeof(Date), "%Y-%m-%d %H:%M:%S", &Local);
  const std::string AmountText = Grouped(Amount);
  const std::string PriceText = Grouped(PricePerObject);
  // Widened before multiplying: 64000 objects at 1,000,000 gold make 64,000,000,000, which does
  // not fit 32 bits.
  const std::string TotalText = Grouped(static_cast<uint64_t>(Amount) * PricePerObject);
  // A browse line leaves out the object's name and shows who made the offer. The other two kinds
  // name the object, and only the last one uses State.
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

// Does not merge: a type is expected once between two clears, since GetMarketAvailableAmount
// returns the first entry it finds.
void AddMarketDepotItem(int ObjectType, uint16_t Amount) {
  ORVEK_CHECK1(ObjectType != 0, ObjectType);
  ORVEK_CHECK1(Amount != 0, ObjectType);
  DepotItems.push_back(TMarketDepotItem{ObjectType, Amount});
  DepotItemsChanged = true;
}

const std::vector<TMarketDepotItem>& GetMarketDepotItems() { return DepotItems; }

// Reads and clears the flag in one step, so only the first call after a change returns true.
bool TakeMarketDepotItemsChanged() { return std::exchange(DepotItemsChanged, false); }

uint32_t GetMarketAvailableAmount(int ObjectType) {
  if (ObjectType == MARKET_COIN_OBJECT_TYPE) {
    const TIngameShopManager* Shop = TIngameShopManager::getInstance();
    // The stored coins outlive a cleared balance, so an unknown balance has to be asked for
    // separately and counts as 0.
    return Shop->m_BalanceKnown ? Shop->m_TransferableCoins : 0;
  }
  for (const TMarketDepotItem& Item : DepotItems)
    if (Item.ObjectType == ObjectType) return Item.Amount;
  return 0;
}

int GetMarketMaxOfferAmount(int ObjectType) {
  // Both limits, 64000 for a cumulative type and 2000 for others, fit the 16-bit amount of an
  // offer.
  ORVEK_TRY {
    ORVEK_CHECK1(ObjectType >= 0, ObjectType);
    return GetTypeFlag(ObjectType, CUMULATIVE) ? 64000 : 2000;
  }
  ORVEK_CATCH1(ObjectType)
}

// ---------------------------------------------------------------------------
// Offer lists.

const std::vector<TMarketOffer>& GetMarketOfferList(int List, bool Side) { return Settled(ListOf(List, Side)).Offers; }

// Hands out the list itself, already dropped and sorted, and marks the index stale because the
// caller may change anything. Do not keep the reference across other calls: once one of them has
// retaken the index, later changes through it go unnoticed. After changing prices, call
// SortMarketOffers.
std::vector<TMarketOffer>& GetMarketOfferListForUpdate(int List, bool Side) {
  TOfferList& Offers = Settled(ListOf(List, Side));
  ListChanged[List] = true;
  Offers.IndexValid = false;
  return Offers.Offers;
}

void ClearMarketOfferList(int List, bool Side) {
  TOfferList& Offers = ListOf(List, Side);
  Offers.Offers.clear();
  Offers.Where.clear();
  Offers.Types.clear();
  Offers.Replaced = 0;
  // Empty maps are the correct index of an empty list, so nothing needs to be retaken.
  Offers.IndexValid = true;
  Offers.SortDue = false;
  ListChanged[List] = true;
}

void ClearMarketOffers() {
  for (int List = 0; List < LIST_COUNT; ++List) {
    ClearMarketOfferList(List, MARKET_BUY);
    ClearMarketOfferList(List, MARKET_SELL);
  }
}

namespace {

// The offers made, then checked against the list's limit, then put: a
// failure leaves the lists as they were.
void AddOffers(int List, const std::vector<TMarketOfferData>& Offers, bool Replace, bool Sort) {
  // Called only for its range check: with an empty answer MakeOffer would not run and
  // MARKET_OFFER_LIMITS would be indexed by an unchecked number.
  ListOf(List, MARKET_BUY);
  std::vector<TMarketOffer> Made;
  Made.reserve(Offers.size());
  for (const TMarketOfferData& O : Offers)
    Made.push_back(MakeOffer(List, O.Side, O.Timestamp, O.Counter, O.ObjectType, O.Amount, O.PricePerObject, O.State,
                             O.CharacterName.c_str()));
  // The offers kept afterwards: those of the list, then each id of the
  // answer kept or not by its last offer.
  int64_t Kept = 0;
  if (!Replace)
    for (bool Side : {MARKET_BUY, MARKET_SELL}) {
      TOfferList& Present = ListOf(List, Side);
      // Where must be current both for the count here and for the lookups in the loop below.
      TakeIndex(Present);
      Kept += static_cast<int64_t>(Present.Where.size());
    }
  // Remembers for each id of this answer whether its last offer keeps it. The side is the lowest
  // bit of the key, because the same id may stand on both sides.
  std::unordered_map<uint64_t, bool> Touched;
  for (size_t i = 0; i < Made.size(); ++i) {
    const uint64_t Key = (KeyOf(Made[i].OfferID) << 1) | (Offers[i].Side ? 1 : 0);
    const auto Seen = Touched.find(Key);
    bool Before = false;
    if (Seen != Touched.end())
      Before = Seen->second;
    else if (!Replace)
      Before = ListOf(List, Offers[i].Side).Where.count(KeyOf(Made[i].OfferID)) != 0;
    const bool After = Made[i].Amount != 0;
    // Adds 1, 0 or -1. With 10 kept offers, an answer that removes a known id and then brings it
    // back goes to 9 and returns to 10, so an id that appears twice is not counted twice.
    Kept += int64_t{After} - int64_t{Before};
    Touched[Key] = After;
  }
  // Judges the final count, not the highest one on the way, and runs before anything is cleared or
  // put.
  ORVEK_CHECK_TEXT(Kept <= MARKET_OFFER_LIMITS[List], "Offers <= MARKET_OFFER_LIMITS[List]", "Offers", Kept, "List",
                   List);
  if (Replace) {
    ClearMarketOfferList(List, MARKET_BUY);
    ClearMarketOfferList(List, MARKET_SELL);
  }
  // Put in the order of the answer, so the last offer of an id wins, as the count above assumed.
  for (size_t i = 0; i < Made.size(); ++i) PutOffer(ListOf(List, Offers[i].Side), Made[i]);
  if (Sort)
    for (bool Side : {MARKET_BUY, MARKET_SELL}) SortMarketOffers(List, Side);
  ListChanged[List] = true;
}

}  // namespace

void AddMarketOffer(int List, bool Side, uint32_t Timestamp, uint16_t Counter, int ObjectType, uint16_t Amount,
                    uint32_t PricePerObject, int State, const char* CharacterName) {
  // The null check comes before the offer data is built, as a std::string must not be made from a
  // null pointer. The new offer is not sorted in; call SortMarketOffers for that.
  ORVEK_TRY {
    ORVEK_CHECK(CharacterName != NULL);
    const TMarketOfferData Offer{Side, Timestamp, Counter, ObjectType, Amount, PricePerObject, State, CharacterName};
    AddOffers(List, {Offer}, false, false);
  }
  ORVEK_CATCH2(List, ObjectType)
}

void AddMarketOffers(int List, const std::vector<TMarketOfferData>& Offers, bool Replace) {
  // Only the browse list is sorted by itself; the other lists keep the order in which their offers
  // came.
  ORVEK_TRY { AddOffers(List, Offers, Replace, List == MARKETOFFERTYPE_BROWSEOFFER); }
  ORVEK_CATCH1(List)
}

// Buy offers go from the highest price down, sell offers from the lowest up. Equal prices go by
// age and then by counter, so two different ids never compare as equal and the result does not
// depend on the order before sorting.
bool MarketOfferLess::operator()(const TMarketOffer& A, const TMarketOffer& B) const {
  if (A.PricePerObject != B.PricePerObject)
    return Side ? A.PricePerObject > B.PricePerObject : A.PricePerObject < B.PricePerObject;
  if (A.OfferID.Timestamp != B.OfferID.Timestamp) return A.OfferID.Timestamp < B.OfferID.Timestamp;
  return A.OfferID.Counter < B.OfferID.Counter;
}

void SortMarketOffers(int List, bool Side) {
  // Several calls before the next read cost one sort, done by Settled.
  ListOf(List, Side).SortDue = true;
  ListChanged[List] = true;
}

bool TakeMarketListChanged(int List) {
  ORVEK_CHECK1(List >= 0 && List < LIST_COUNT, List);
  return std::exchange(ListChanged[List], false);
}

int GetMarketOfferCount(int List, bool Side) {
  TOfferList& Offers = ListOf(List, Side);
  // The count needs no settled list: Where holds just the kept offers, which is what a reader will
  // find after settling.
  TakeIndex(Offers);
  return static_cast<int>(Offers.Where.size());
}

// The number n counts in the settled order. The pointer goes into the list, so use it before the
// list is changed or settled again; outside the range it is null.
const TMarketOffer* GetMarketOffer(int List, bool Side, int n) {
  const std::vector<TMarketOffer>& Offers = GetMarketOfferList(List, Side);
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

// A kept offer never has amount 0, so 0 clearly means that there is no offer n.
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
    TOfferList& Offers = ListOf(MARKETOFFERTYPE_BROWSEOFFER, Side);
    TakeIndex(Offers);
    if (Offers.Types.empty()) continue;
    // Offers of one type (as browse answers leave them) need no order.
    if (Offers.Types.size() == 1) return Offers.Types.begin()->first;
    // Several types are present, so the first offer in sorted order decides. A type in the map
    // means a kept offer, so front has an element even after the replaced ones are dropped.
    return Settled(Offers).Offers.front().ObjectType;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Details and statistics.

void SetMarketDetailObjectType(int ObjectType) {
  // Begins a new set of details: call it before AddMarketDetail and AddMarketStatistics, because
  // it clears what they added, even for the same type.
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
  // An empty value adds no line and does not set the changed flag.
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
    // Comparing with the rest of the divisor avoids doubling the remainder, which could overflow.
    // A total of 7 over 2 leaves 1 against 1 and gives 4; 10 over 3 leaves 1 against 2 and gives
    // 3.
    const uint64_t Remainder = TotalPrice % Transactions;
    Average = TotalPrice / Transactions + (Remainder >= Transactions - Remainder ? 1 : 0);
  }
  // Only sell statistics with enough trades set the reference, capped to 32 bits. Otherwise it
  // keeps its value, which is 0 after SetMarketDetailObjectType.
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
  // Held in 64 bits because a quarter on top may exceed 32. With a reference of 1000, a buy price
  // is dubious from 750 down and a sell price from 1250 up; without a reference nothing is.
  const uint64_t R = ReferencePrice;
  if (R == 0) return false;
  return Side ? Price <= R - R / 4 : Price >= R + R / 4;
}

// ---------------------------------------------------------------------------
// Categories.

const char* GetMarketCategoryName(int Category) {
  static const char* const Names[] = {"Armors",
                                      "Amulets",
                                      "Boots",
                                      "Containers",
                                      "Decoration",
                                      "Food",
                                      "Helmets and Hats ",
                                      "Legs",
                                      "Others",
                                      "Potions",
                                      "Rings",
                                      "Runes",
                                      "Shields",
                                      "Tools",
                                      "Valuables",
                                      "Weapons: Ammunition",
                                      "Weapons: Axes",
                                      "Weapons: Clubs",
                                      "Weapons: Distance",
                                      "Weapons: Swords",
                                      "Weapons: Wands"};
  // The table starts at category 1, hence the shift by one. 0, 22 and numbers above 24 have no
  // name.
  if (Category >= 1 && Category <= 21) return Names[Category - 1];
  if (Category == 23) return "Orvek Coins";
  if (Category == 24) return "Weapons: All";
  return "(unknown)";
}

bool IsMarketWeaponCategory(int Category, bool ExcludeAmmunition) {
  // Category 16 is ammunition in the table above, the one weapon category that a caller can leave
  // out.
  if (Category == 16) return !ExcludeAmmunition;
  return (Category >= 17 && Category <= 21) || Category == 24;
}

void ResetMarket() {
  MarketDialog = MARKETDIALOG_NONE;
  MarketAccountBalance = 0;
  MarketRequestPending = false;
  ActiveOfferCount = 0;
  // Cleared through the functions rather than directly, so that the changed flags are set and the
  // dialogs learn of it. The last call also empties both line lists and the reference price.
  ClearMarketDepotItems();
  ClearMarketOffers();
  SetMarketDetailObjectType(0);
}

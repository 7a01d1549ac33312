// The market model: the state of the player's visit to the market (balance,
// active offers, depot items), three offer lists with a buy and a sell side
// each, the details and statistics of one object type, and the texts and
// limits that the market dialogs show. Free functions over module state,
// used on the GUI thread only; the receive functions fill it, the dialogs
// read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The store's OpenStore, which the callers of this header also use.
#include "store/IngameShop.h"

// The lists of the market: the player's own offer history, the player's own
// current offers, the offers of one object type.
enum EMarketOfferType : int {
  MARKETOFFERTYPE_OWNHISTORY = 0,
  MARKETOFFERTYPE_OWNOFFER = 1,
  MARKETOFFERTYPE_BROWSEOFFER = 2,
};

// A market offer's id: its end time (seconds since 1970) and a counter that
// tells apart offers of the same end time. Both 0 is the null id.
struct TMarketOfferID {
  uint32_t Timestamp = 0;
  uint16_t Counter = 0;

  uint32_t getTimestamp() const { return Timestamp; }
  uint16_t getCounter() const { return Counter; }
  bool isNull() const { return Timestamp == 0 && Counter == 0; }
};

// Sides of an offer list: true is the buy side.
constexpr bool MARKET_BUY = true;
constexpr bool MARKET_SELL = false;

constexpr int MARKET_MAX_ACTIVE_OFFERS = 100;
// The store's coins, traded on the market.
constexpr int MARKET_COIN_OBJECT_TYPE = 22118;
constexpr int MARKET_OFFER_TEXT_SIZE = 256;

struct TMarketOffer {
  TMarketOfferID OfferID;
  int ObjectType = 0;
  uint16_t Amount = 0;
  uint32_t PricePerObject = 0;
  char Text[MARKET_OFFER_TEXT_SIZE] = {};
};

struct TMarketDepotItem {
  int ObjectType = 0;
  uint16_t Amount = 0;
};

// The market dialog that is open.
enum EMarketDialog : int {
  MARKETDIALOG_NONE = 0,
  MARKETDIALOG_BROWSE = 1,
  MARKETDIALOG_OWN_OFFERS = 2,
};
// Set by the market dialogs when they send a request, cleared by the
// server's answer; and the open market dialog.
extern bool MarketRequestPending;
extern int MarketDialog;
// The account balance in gold, as the server sent it on entering.
extern uint64_t MarketAccountBalance;

// Market state.
// More than MARKET_MAX_ACTIVE_OFFERS fails the check; the count stays.
void SetMarketActiveOfferCount(int Count);
int GetMarketActiveOfferCount();
void ClearMarketDepotItems();
void AddMarketDepotItem(int ObjectType, uint16_t Amount);
const std::vector<TMarketDepotItem>& GetMarketDepotItems();
// The depot-items-changed flag, cleared by the call.
bool TakeMarketDepotItemsChanged();
// The coin type: the store's transferable coins once the balance is known,
// else 0. Any other type: its first depot item's amount, else 0.
uint32_t GetMarketAvailableAmount(int ObjectType);
// 64000 for a stackable type, else 2000.
int GetMarketMaxOfferAmount(int ObjectType);

// Offer lists: List 0 history, 1 own offers, 2 browsed offers.
const std::vector<TMarketOffer>& GetMarketOfferList(int List, bool Side);
// Raises the list's changed flag.
std::vector<TMarketOffer>& GetMarketOfferListForUpdate(int List, bool Side);
void ClearMarketOfferList(int List, bool Side);
void ClearMarketOffers();
// The most offers a list holds over both sides: the history, the own offers
// (the server's limit of active offers) and the browsed offers.
constexpr int MARKET_OFFER_LIMITS[3] = {2000, MARKET_MAX_ACTIVE_OFFERS, 20000};
// Replaces an offer of the same id (the new one goes to the end); Amount 0
// only removes. CharacterName may be empty, not null. An offer beyond the
// list's limit fails, and the list stays.
void AddMarketOffer(int List, bool Side, uint32_t Timestamp, uint16_t Counter, int ObjectType, uint16_t Amount,
                    uint32_t PricePerObject, int State, const char* CharacterName);
// An offer as a browse answer brings it.
struct TMarketOfferData {
  bool Side = MARKET_BUY;
  uint32_t Timestamp = 0;
  uint16_t Counter = 0;
  int ObjectType = 0;
  uint16_t Amount = 0;
  uint32_t PricePerObject = 0;
  int State = 0;
  std::string CharacterName;
};
// A browse answer's offers in their order, each as AddMarketOffer adds it,
// then for list 2 both sides sorted; with Replace both sides are emptied
// first. All or none: when an offer fails its checks or the list would go
// beyond its limit, the lists stay as they were.
void AddMarketOffers(int List, const std::vector<TMarketOfferData>& Offers, bool Replace);
void SortMarketOffers(int List, bool Side);
bool TakeMarketListChanged(int List);
int GetMarketOfferCount(int List, bool Side);
const TMarketOffer* GetMarketOffer(int List, bool Side, int n);
TMarketOfferID GetMarketOfferID(int List, bool Side, int n);
std::string GetMarketOfferText(int List, bool Side, int n);
uint16_t GetBrowsedOfferAmount(bool Side, int n);
uint32_t GetBrowsedOfferPrice(bool Side, int n);
// The type of the first buy offer of list 2, else of its first sell offer,
// else 0.
int GetBrowsedObjectType();

// The order of a side: the best price first (highest buy, lowest sell),
// then the earlier end, then the smaller counter.
struct MarketOfferLess {
  explicit MarketOfferLess(bool _Side) : Side(_Side) {}
  bool operator()(const TMarketOffer& A, const TMarketOffer& B) const;
  bool Side;
};

// Details and statistics.
void SetMarketDetailObjectType(int ObjectType);
int GetMarketDetailObjectType();
void AddMarketDetail(const char* Name, const char* Value, bool AddPeriod);
// Sums over the records of one side; LowestPrice 0 when there was none.
void AddMarketStatistics(bool Side, uint64_t Transactions, uint64_t TotalPrice, uint32_t HighestPrice,
                         uint32_t LowestPrice, int NonEmptyRecords);
bool TakeMarketDetailsChanged();
// Details true: the detail lines; false: the statistics lines.
int GetMarketDetailLineCount(bool Details);
std::string GetMarketDetailLine(bool Details, int n);
uint32_t GetMarketReferencePrice();
bool IsDubiousMarketPrice(bool Side, uint32_t Price);

// Categories.
const char* GetMarketCategoryName(int Category);
bool IsMarketWeaponCategory(int Category, bool ExcludeAmmunition);

// Empties the model at shut-down.
void ResetMarket();

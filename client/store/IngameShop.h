// The in-game store's model: its records (categories, offers, products,
// history entries), the manager that the store packets fill and the store
// dialogs read, the category walks, the texts the records build for the
// dialogs, and OpenStore. Everything runs on the GUI thread; signals call
// their subscribers synchronously inside the operation that fires them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/FormattedText.h"
#include "support/Signals.h"
#include "support/Singleton.h"

// The time the store's texts count from, in seconds since 1970 UTC (the
// wall clock).
int64_t StoreClockSeconds();

struct TIngameShopProduct {
  std::string m_Name;
  std::string m_Description;
  // The first one is the product's picture.
  std::vector<std::string> m_IconNames;
  // Kept, shown nowhere.
  std::string m_ExtraText;
};

struct TIngameShopOffer {
  uint32_t m_OfferID = 0;
  std::string m_Name;
  std::string m_Description;
  std::vector<std::string> m_IconNames;
  // One product: a plain offer; more: a bundle.
  std::vector<TIngameShopProduct> m_Products;
  // Coins, the whole u32 of the packet.
  uint32_t m_Price = 0;
  // The price before a sale; 0 means the same as m_Price.
  uint32_t m_OriginalPrice = 0;
  // 0 none, 1 "New", 2 "Sale", 3 "Last Chance".
  int m_Badge = 0;
  // 0 available, 1 shown but not for this character.
  int m_Disabled = 0;
  // The offer's index in the packet that delivered it; -1 until placed.
  int m_Position = -1;
  std::string m_DisabledReason;
  // Seconds since 1970 UTC; 0: no end.
  int64_t m_SaleEnd = 0;

  // m_OriginalPrice when above 0, else m_Price.
  uint32_t getEffectiveOriginalPrice() const;
  // The line of the offer list.
  TFormattedText getListText() const;
  std::string getPriceText() const;
  std::string getSaleEndText() const;
  std::string getDiscountText() const;
  std::string getRemainingTimeText() const;
};

struct TIngameShopCategory {
  std::string m_Name;
  std::string m_Description;
  std::vector<std::string> m_IconNames;
  int m_Order = -1;
  bool m_OffersLoaded = false;
  std::vector<TIngameShopCategory> m_Subcategories;
  std::vector<TIngameShopOffer> m_Offers;
  // Not 0: the category list shows it highlighted.
  int m_State = 0;
};

struct TIngameShopHistoryEntry {
  uint32_t m_Time = 0;
  // The packet's u32 taken as a signed number.
  int m_Amount = 0;
  std::string m_Description;
  // 0 a change of the balance, 1 a gift, 2 a refund.
  int m_Kind = 0;

  // The entry's line of the history list.
  TFormattedText getText() const;
};

struct TIngameShopBalance {
  uint32_t m_TotalCoins = 0;
  uint32_t m_TransferableCoins = 0;
};

enum EPurchaseResult : int {
  PURCHASE_SUCCESS = 0,
  PURCHASE_INFORMATION = 1,
  PURCHASE_FAILED = 2,
};

// Where an offer of an offers packet goes: its id, the packet's category and
// the offer's index in the packet (hidden offers counted).
struct TIngameShopOfferPlacement {
  uint32_t m_OfferID = 0;
  std::string m_CategoryName;
  uint16_t m_Position = 0;
};

class TIngameShopManager : public TSingleton<TIngameShopManager> {
 public:
  // The tree holds at most this many categories, and at most this many
  // offers and products over all its categories; more are refused.
  static constexpr int CATEGORY_LIMIT = 1000;
  static constexpr size_t OFFER_LIMIT = 10000;

  // The model registers itself for the end of the connection while it
  // exists (SetConnectionEndedHook).
  TIngameShopManager();
  ~TIngameShopManager() override;

  boost::signals2::signal<void(EPurchaseResult, const std::string&)> m_PurchaseResultSignal;
  boost::signals2::signal<void(const TIngameShopBalance&, bool Known, bool Updating)> m_BalanceSignal;
  boost::signals2::signal<void(const TIngameShopCategory&)> m_CategorySignal;
  boost::signals2::signal<void(uint32_t Page, uint32_t PageCount, bool MorePages,
                               const std::vector<TIngameShopHistoryEntry>&)>
      m_HistorySignal;
  boost::signals2::signal<void(const std::string&)> m_HistoryErrorSignal;
  boost::signals2::signal<void(const std::string&)> m_MessageSignal;
  boost::signals2::signal<void(const std::string&)> m_ErrorSignal;
  boost::signals2::signal<void(uint32_t OfferID)> m_PurchaseDataSignal;
  boost::signals2::signal<void()> m_HistoryDoneSignal;

  std::string m_SelectedCategoryName;
  std::vector<TIngameShopCategory> m_Categories;
  uint32_t m_TotalCoins = 0;
  uint32_t m_TransferableCoins = 0;
  // A buy, a named buy or a gift has gone out and is not answered yet. Set
  // only when such a request is sent; cleared by its answer and when the
  // connection ends.
  bool m_PurchaseRunning = false;
  bool m_BalanceKnown = false;
  bool m_BalanceUpdating = false;
  // As the login sent it; getCoinStep is what the store counts with.
  uint16_t m_CoinStep = 0;

  void setCoinBalance(uint32_t Total, uint32_t Transferable);
  void clearCoinBalance();
  void setBalanceUpdating(bool Updating);
  // Replaces the offers of the named category; a name that is not in the
  // tree changes nothing and fires nothing. Offers that would take the tree
  // beyond OFFER_LIMIT fail, and the tree stays.
  void setCategoryOffers(const std::string& CategoryName, const std::vector<TIngameShopOffer>& Offers,
                         const std::vector<TIngameShopOfferPlacement>& Placements);
  // Replaces the tree (already ordered by the caller's rules) and sorts it.
  void setCategories(std::vector<TIngameShopCategory> Categories);
  std::vector<TIngameShopCategory> getCategories() const { return m_Categories; }
  TIngameShopCategory getCategory(const std::string& Name) const;
  std::string getSelectedCategoryName() const { return m_SelectedCategoryName; }
  // The coin step, a step of 0 counting as 1.
  uint32_t getCoinStep() const { return m_CoinStep == 0 ? 1u : m_CoinStep; }
  void reselectCategory();
  void buyOffer(uint32_t OfferID);
  // The name-change box's buy.
  void buyOfferWithName(uint32_t OfferID, const std::string& Name);
  void transferCoins(const std::string& Recipient, uint32_t Amount);
  // The game connection is gone: no answer to a running purchase can come.
  // Without this, the next connection's buys and gifts would all be dropped.
  void connectionEnded() { m_PurchaseRunning = false; }

 private:
  void notifyBalance();

  // The offers and products of the tree, as the two setters leave them.
  size_t m_StoredOffers = 0;
};

// With Request: the open-store command with Reason and CategoryName (null:
// none) and the store button stops blinking. Without: the store dialog is
// queued.
void OpenStore(bool Request, int Reason, const char* CategoryName);

// By m_Order, equal orders by name (byte-wise); then every subcategory list.
void SortShopCategories(std::vector<TIngameShopCategory>& Categories);
// Depth first in list order; null when nothing matches.
const TIngameShopCategory* FindShopCategory(const std::string& Name,
                                            const std::vector<TIngameShopCategory>& Categories);
TIngameShopCategory* FindShopCategory(const std::string& Name, std::vector<TIngameShopCategory>& Categories);
// Each category, followed at once by its subcategories.
void ForEachShopCategory(std::vector<TIngameShopCategory>& Categories,
                         const std::function<void(TIngameShopCategory&)>& Function);

/*
 * Holds the store's categories, offers and coin balance, and builds the texts shown for offers and
 * history entries. Category and offer lists come in whole, are sorted, and are kept as a tree
 * whose size is counted in m_StoredOffers. Changes go out through two signals, one for the balance
 * and one carrying a copy of the selected category. Purchases and coin transfers go out as
 * commands, and one shared flag lets a single one run at a time. setCategories has to fill the
 * tree before setCategoryOffers can place anything in it.
 */
#include "store/IngameShop.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_map>

#include "gui/ScreenHooks.h"
#include "platform/Compiler.h"
#include "platform/sys/Clock.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

const TRGBColor BADGE_COLOR{247, 175, 72};
const TRGBColor DISABLED_COLOR{120, 120, 120};
const TRGBColor NEGATIVE_COLOR{211, 60, 60};
const TRGBColor POSITIVE_COLOR{68, 173, 37};
const TRGBColor GIFT_COLOR{14, 132, 218};

// Local time, with the seconds for a history line; empty when the time
// cannot be shown.
std::string LocalTimeText(int64_t Seconds, bool HistoryLine) {
  const std::time_t Time = static_cast<std::time_t>(Seconds);
  const std::tm* Local = std::localtime(&Time);
  if (Local == nullptr) return std::string();
  char Buffer[64];
  // strftime returns the number of characters written, and 0 when the text does not fit, which
  // gives an empty string. The history form ends in a colon and a space because the amount or word
  // follows it directly.
  const size_t Length = HistoryLine ? std::strftime(Buffer, sizeof(Buffer), "%Y-%m-%d, %H:%M:%S: ", Local)
                                    : std::strftime(Buffer, sizeof(Buffer), "%Y-%m-%d %H:%M", Local);
  return std::string(Buffer, Length);
}

bool ByOrderThenName(const TIngameShopCategory& A, const TIngameShopCategory& B) {
  if (A.m_Order != B.m_Order) return A.m_Order < B.m_Order;
  return A.m_Name < B.m_Name;
}

// Depth first, a category before its own subcategories, so the first match in that order wins when
// a name occurs twice. The element type is a parameter of its own so that one body serves both the
// const and the mutable tree.
template <typename TList, typename TCategory>
TCategory* FindIn(const std::string& Name, TList& Categories) {
  for (TCategory& Category : Categories) {
    if (Category.m_Name == Name) return &Category;
    if (TCategory* Found = FindIn<TList, TCategory>(Name, Category.m_Subcategories)) return Found;
  }
  return nullptr;
}

}  // namespace

int64_t StoreClockSeconds() { return platform::sys::WallClockSeconds(); }

// ---------------------------------------------------------------------------
// Offer texts.

uint32_t TIngameShopOffer::getEffectiveOriginalPrice() const { return m_OriginalPrice > 0 ? m_OriginalPrice : m_Price; }

std::string TIngameShopOffer::getDiscountText() const {
  const uint32_t Original = getEffectiveOriginalPrice();
  // Nothing to compare with: no discount (rather than a division by 0).
  if (Original == 0) return "-0%";
  // Done in double because the integer quotient would be 0 for any real discount. A price of 75
  // against 100 gives 25 and the text "-25%"; 2 against 3 gives 33.3, rounded to "-33%".
  const double Percent = (1.0 - static_cast<double>(m_Price) / static_cast<double>(Original)) * 100.0;
  // GCC 12 reports an overlapping copy of 2^63 bytes inside std::string
  // here (a false -Wrestrict of its string code); the copy is a few bytes.
  ORVEK_GCC_IGNORE("-Wrestrict")
  return "-" + std::to_string(static_cast<long long>(std::round(Percent))) + "%";
  ORVEK_GCC_RESTORE
}

// Names only the largest whole unit and drops the rest: 90000 seconds left is "1 day", 7200 is "2
// hours", 3599 is "less than 1 hour". Empty once the end is reached.
std::string TIngameShopOffer::getRemainingTimeText() const {
  const int64_t Left = m_SaleEnd - StoreClockSeconds();
  if (Left <= 0) return std::string();
  const int64_t Days = Left / 86400;
  if (Days > 0) return std::to_string(Days) + " day" + (Days > 1 ? "s" : "");
  const int64_t Hours = Left / 3600;
  if (Hours > 0) return std::to_string(Hours) + " hour" + (Hours > 1 ? "s" : "");
  return "less than 1 hour";
}

std::string TIngameShopOffer::getPriceText() const {
  return "Sale price: " + std::to_string(m_Price) + " Coins (" + getDiscountText() +
         ", original price: " + std::to_string(getEffectiveOriginalPrice()) + " Coins)";
}

std::string TIngameShopOffer::getSaleEndText() const {
  return "Sale ends: " + LocalTimeText(m_SaleEnd, false) + " (" + getRemainingTimeText() + " left)";
}

TFormattedText TIngameShopOffer::getListText() const {
  std::vector<TTextSection> Sections;
  static const char* const BADGES[] = {nullptr, "New ", "Sale ", "Last Chance "};
  // The range check also keeps the null entry at index 0 from being turned into a string. Any
  // other badge value shows no badge.
  if (m_Badge >= 1 && m_Badge <= 3) Sections.push_back({BADGES[m_Badge], BADGE_COLOR});
  std::optional<TRGBColor> Color;
  if (m_Disabled == 1) Color = DISABLED_COLOR;
  Sections.push_back({m_Name, Color});
  Sections.push_back({" | " + std::to_string(m_Price) + " Coins", Color});
  // The discount needs both a price below the original and a sale end. An offer without an
  // original price compares its price with itself and so never gets here.
  if (getEffectiveOriginalPrice() > m_Price && m_SaleEnd > 0)
    Sections.push_back({" (" + getDiscountText() + ", " + getRemainingTimeText() + " left)", Color});
  return TFormattedText(std::move(Sections));
}

TFormattedText TIngameShopHistoryEntry::getText() const {
  std::vector<TTextSection> Sections;
  Sections.push_back({LocalTimeText(m_Time, true), std::nullopt});
  // Only kind 0 shows its amount, coloured by sign. Kinds 1 and 2 show a word in its place, and
  // any other kind goes straight from the time to the description.
  switch (m_Kind) {
    case 0:
      if (m_Amount < 0)
        Sections.push_back({FormatNumber(false, m_Amount), NEGATIVE_COLOR});
      else if (m_Amount > 0)
        Sections.push_back({FormatNumber(true, m_Amount), POSITIVE_COLOR});
      else
        Sections.push_back({FormatNumber(false, 0), std::nullopt});
      break;
    case 1: Sections.push_back({"Gift", GIFT_COLOR}); break;
    case 2: Sections.push_back({"Refunded", GIFT_COLOR}); break;
    default: break;
  }
  Sections.push_back({" " + m_Description, std::nullopt});
  return TFormattedText(std::move(Sections));
}

// ---------------------------------------------------------------------------
// The category walks.

void SortShopCategories(std::vector<TIngameShopCategory>& Categories) {
  std::stable_sort(Categories.begin(), Categories.end(), ByOrderThenName);
  for (TIngameShopCategory& Category : Categories) {
    if (!Category.m_Subcategories.empty()) SortShopCategories(Category.m_Subcategories);
  }
}

const TIngameShopCategory* FindShopCategory(const std::string& Name,
                                            const std::vector<TIngameShopCategory>& Categories) {
  return FindIn<const std::vector<TIngameShopCategory>, const TIngameShopCategory>(Name, Categories);
}

// The pointer leads into the given tree and is good only until the vectors that hold the category
// change.
TIngameShopCategory* FindShopCategory(const std::string& Name, std::vector<TIngameShopCategory>& Categories) {
  return FindIn<std::vector<TIngameShopCategory>, TIngameShopCategory>(Name, Categories);
}

// Function runs on a category before its subcategories are walked. It must not add or remove
// categories in the list being walked, as that would invalidate the loop.
void ForEachShopCategory(std::vector<TIngameShopCategory>& Categories,
                         const std::function<void(TIngameShopCategory&)>& Function) {
  for (TIngameShopCategory& Category : Categories) {
    Function(Category);
    ForEachShopCategory(Category.m_Subcategories, Function);
  }
}

// ---------------------------------------------------------------------------
// The manager.

TIngameShopManager::TIngameShopManager() {
  // The hook captures nothing and reaches the manager through getInstance(); the destructor takes
  // it out again so that it cannot fire for a destroyed manager.
  SetConnectionEndedHook([] { getInstance()->connectionEnded(); });
}

TIngameShopManager::~TIngameShopManager() { SetConnectionEndedHook(nullptr); }

void TIngameShopManager::notifyBalance() {
  m_BalanceSignal(TIngameShopBalance{m_TotalCoins, m_TransferableCoins}, m_BalanceKnown, m_BalanceUpdating);
}

void TIngameShopManager::setCoinBalance(uint32_t Total, uint32_t Transferable) {
  m_TotalCoins = Total;
  m_TransferableCoins = Transferable;
  m_BalanceKnown = true;
  notifyBalance();
}

// The two amounts keep their last values and still go out with the signal, so listeners must look
// at the known flag before showing them.
void TIngameShopManager::clearCoinBalance() {
  m_BalanceKnown = false;
  notifyBalance();
}

void TIngameShopManager::setBalanceUpdating(bool Updating) {
  m_BalanceUpdating = Updating;
  notifyBalance();
}

namespace {

// What a list of offers counts against the tree's limit.
size_t OfferEntries(const std::vector<TIngameShopOffer>& Offers) {
  size_t Entries = 0;
  for (const TIngameShopOffer& Offer : Offers) Entries += 1 + Offer.m_Products.size();
  return Entries;
}

void SortOffers(std::vector<TIngameShopOffer>& Offers) {
  std::stable_sort(Offers.begin(), Offers.end(), [](const TIngameShopOffer& A, const TIngameShopOffer& B) {
    if (A.m_Position != B.m_Position) return A.m_Position < B.m_Position;
    return A.m_Name < B.m_Name;
  });
}

}  // namespace

void TIngameShopManager::setCategories(std::vector<TIngameShopCategory> Categories) {
  SortShopCategories(Categories);
  // Every category's offers are in their order from here on, so that a
  // change sorts only the category it changes.
  size_t Entries = 0;
  ForEachShopCategory(Categories, [&](TIngameShopCategory& Category) {
    SortOffers(Category.m_Offers);
    Entries += OfferEntries(Category.m_Offers);
  });
  m_Categories = std::move(Categories);
  m_StoredOffers = Entries;
}

void TIngameShopManager::setCategoryOffers(const std::string& CategoryName, const std::vector<TIngameShopOffer>& Offers,
                                           const std::vector<TIngameShopOfferPlacement>& Placements) {
  // Offers for a category the tree does not hold have nowhere to go: the
  // packet is ignored, and the selection stays.
  TIngameShopCategory* Target = FindShopCategory(CategoryName, m_Categories);
  if (Target == nullptr) return;
  // The first offer of each id, which its placements copy.
  std::unordered_map<uint32_t, const TIngameShopOffer*> ByID;
  // emplace keeps the entry already there, so a repeated id does not replace the first offer. The
  // pointers lead into Offers, which outlives the map.
  for (const TIngameShopOffer& Offer : Offers) ByID.emplace(Offer.m_OfferID, &Offer);
  std::vector<TIngameShopOffer> Placed;
  for (const TIngameShopOfferPlacement& Placement : Placements) {
    const auto Offer = ByID.find(Placement.m_OfferID);
    // A placement whose id has no offer is skipped. One offer may be placed several times, each
    // copy with its own position.
    if (Offer == ByID.end()) continue;
    Placed.push_back(*Offer->second);
    Placed.back().m_Position = Placement.m_Position;
  }
  size_t Cleared = 0;
  ForEachShopCategory(m_Categories, [&](TIngameShopCategory& Category) {
    if (Category.m_Name == CategoryName) Cleared += OfferEntries(Category.m_Offers);
  });
  // The old entries of this name are already part of m_StoredOffers, so they come off before the
  // new ones are added: 100 stored, 10 cleared and 15 placed give 105. The limit is checked before
  // the first write to the tree.
  const size_t Entries = m_StoredOffers - Cleared + OfferEntries(Placed);
  ORVEK_CHECK_TEXT(Entries <= OFFER_LIMIT, "Entries <= TIngameShopManager::OFFER_LIMIT", "Entries", Entries, "", 0);
  // Every category of this name is emptied and marked as loaded, matching what Cleared counted,
  // but only the first one found receives the new offers.
  ForEachShopCategory(m_Categories, [&](TIngameShopCategory& Category) {
    if (Category.m_Name != CategoryName) return;
    Category.m_Offers.clear();
    Category.m_OffersLoaded = true;
  });
  SortOffers(Placed);
  Target->m_Offers = std::move(Placed);
  m_StoredOffers = Entries;
  m_SelectedCategoryName = Target->m_Name;
  // Listeners get a copy, so a handler that calls back and replaces the tree does not pull the
  // category away from those still to be called.
  const TIngameShopCategory Copy = *Target;
  m_CategorySignal(Copy);
}

TIngameShopCategory TIngameShopManager::getCategory(const std::string& Name) const {
  const TIngameShopCategory* Found = FindShopCategory(Name, m_Categories);
  // An unknown name gives a default category, not an error.
  return Found != nullptr ? *Found : TIngameShopCategory();
}

// Sends the selected category out again with its present contents. If the tree no longer holds
// that name, nothing is signalled and the name is kept.
void TIngameShopManager::reselectCategory() {
  const TIngameShopCategory* Found = FindShopCategory(m_SelectedCategoryName, m_Categories);
  if (Found == nullptr) return;
  const TIngameShopCategory Copy = *Found;
  m_CategorySignal(Copy);
}

void TIngameShopManager::buyOffer(uint32_t OfferID) {
  // A call during a running purchase or transfer is dropped, not queued. The flag is set after the
  // send, so a send that throws does not leave it set.
  if (m_PurchaseRunning) return;
  SendBuyPremiumShopOffer(OfferID);
  m_PurchaseRunning = true;
}

void TIngameShopManager::buyOfferWithName(uint32_t OfferID, const std::string& Name) {
  if (m_PurchaseRunning) return;
  SendBuyPremiumShopOfferWithName(OfferID, Name.c_str());
  m_PurchaseRunning = true;
}

void TIngameShopManager::transferCoins(const std::string& Recipient, uint32_t Amount) {
  if (m_PurchaseRunning) return;
  SendTransferCoins(Recipient.c_str(), Amount);
  m_PurchaseRunning = true;
}

// ---------------------------------------------------------------------------

void OpenStore(bool Request, int Reason, const char* CategoryName) {
  // Without a request the dialog is only queued as a message. With one, the command goes out, the
  // button highlight stops, and no dialog is queued here.
  if (!Request) {
    GUIMessageQueue.PushMessage({MSG_STORE_DIALOG, 0, 0});
    return;
  }
  SendOpenPremiumShop(Reason, CategoryName != nullptr ? CategoryName : "");
  ScreenHooks.StopStoreButtonHighlight();
}

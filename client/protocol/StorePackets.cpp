// The store's packets: the category tree with the balance, a category's
// offers, the coin history, purchase results and errors, the balance alone,
// the request for a new character name and the balance-updating mark. They
// hand what they read to the store manager, which tells the open store.
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "store/IngameShop.h"
#include "support/MyException.h"

namespace {

// GetNewString hands over an array that the caller must free, which the unique_ptr does even if
// the copy throws. A null pointer becomes an empty string, so callers need no check of their own.
std::string TakeString() {
  std::unique_ptr<char[]> Text(GetNewString());
  return Text ? std::string(Text.get()) : std::string();
}

// Blanks and line ends go from both ends and stay inside the text: " Bought. " becomes "Bought.".
std::string TakeTrimmed() {
  std::string Text = TakeString();
  boost::algorithm::trim(Text);
  return Text;
}

std::vector<std::string> TakeIconNames() {
  // The count is one byte, so at most 255 names are reserved, whatever the packet says.
  const int Count = GetByte();
  std::vector<std::string> Names;
  Names.reserve(static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) Names.push_back(TakeString());
  return Names;
}

// The balance flag and, with flag 1, both balances.
void TakeBalance() {
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  // With any flag but 1 no balance follows in the packet, so nothing more may be read here, or the
  // next field would be taken for coins.
  if (GetByte() == 1) {
    const uint32_t Total = GetU32();
    const uint32_t Transferable = GetU32();
    Shop->setCoinBalance(Total, Transferable);
  } else {
    Shop->clearCoinBalance();
  }
}

}  // namespace

// Reads the whole packet into local containers first and hands over the finished tree in one call.
// Parents are looked up after the last category has been read, so a subcategory may come before
// its parent. The balance at the head is passed on as soon as it is read, and so takes effect even
// when the tree is refused.
void ReceivePremiumShop() {
  ORVEK_TRY {
    TakeBalance();
    const int Count = GetU16();
    ORVEK_CHECK_TEXT(Count <= TIngameShopManager::CATEGORY_LIMIT, "Count <= TIngameShopManager::CATEGORY_LIMIT",
                     "Count", Count, "", 0);
    std::map<std::string, TIngameShopCategory> TopLevel;
    std::vector<std::pair<std::string, TIngameShopCategory>> Children;
    std::map<std::string, int> ChildCounts;
    for (int i = 0; i < Count; ++i) {
      TIngameShopCategory Category;
      Category.m_Name = TakeString();
      Category.m_Description = TakeString();
      Category.m_State = GetByte();
      Category.m_IconNames = TakeIconNames();
      const std::string Parent = TakeString();
      if (Parent.empty()) {
        // The position counts all categories of the packet, subcategories included: for Zeta, Zeta
        // sub, Alpha the orders are 0 for Zeta and 2 for Alpha. It has to be stored, because the
        // map sorts by name and loses the packet's order.
        Category.m_Order = i;
        // Of two top-level categories of one name the first stays.
        TopLevel.emplace(Category.m_Name, std::move(Category));
      } else {
        // operator[] creates a missing count as 0, so the children of each parent are numbered 0,
        // 1, 2 in packet order.
        Category.m_Order = ChildCounts[Parent]++;
        Children.emplace_back(Parent, std::move(Category));
      }
    }
    std::stable_sort(Children.begin(), Children.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (auto& [Parent, Child] : Children) {
      // Only top-level categories are searched, so a subcategory named as parent is refused like
      // an unknown name.
      const auto Found = TopLevel.find(Parent);
      // The old tree stays: the error ends the connection before anything
      // of this packet's tree is kept.
      if (Found == TopLevel.end())
        throw TMyException(__FILE__, __LINE__, "Premium Shop: Invalid parent category " + Parent);
      // The sort above was stable, so the children of one parent are appended in packet order and
      // their position agrees with m_Order.
      Found->second.m_Subcategories.push_back(std::move(Child));
    }
    std::vector<TIngameShopCategory> Tree;
    Tree.reserve(TopLevel.size());
    for (auto& Entry : TopLevel) Tree.push_back(std::move(Entry.second));
    TIngameShopManager::getInstance()->setCategories(std::move(Tree));
    OpenStore(false, 0, "");
  }
  ORVEK_CATCH0()
}

// Fields are read strictly in packet order, and the optional ones depend on values read before
// them. If no offer is left to show, the manager is not called and the category keeps the offers
// it had.
void ReceivePremiumShopOffers() {
  ORVEK_TRY {
    const std::string CategoryName = TakeString();
    const int Count = GetU16();
    std::vector<TIngameShopOffer> Offers;
    std::vector<TIngameShopOfferPlacement> Placements;
    for (int i = 0; i < Count; ++i) {
      TIngameShopOffer Offer;
      Offer.m_OfferID = GetU32();
      Offer.m_Name = TakeString();
      Offer.m_Description = TakeTrimmed();
      Offer.m_Price = GetU32();
      Offer.m_Badge = GetByte();
      // The two sale fields are in the packet for badge 2 and for no other.
      if (Offer.m_Badge == 2) {
        // Widened from unsigned, so a time such as 0xF0000000 stays positive.
        Offer.m_SaleEnd = static_cast<int64_t>(GetU32());
        Offer.m_OriginalPrice = GetU32();
      }
      const int Availability = GetByte();
      if (Availability == 1) {
        Offer.m_Disabled = 1;
        Offer.m_DisabledReason = TakeString();
      }
      Offer.m_IconNames = TakeIconNames();
      const int Products = GetU16();
      for (int j = 0; j < Products; ++j) {
        TIngameShopProduct Product;
        Product.m_Name = TakeString();
        Product.m_Description = TakeString();
        Product.m_IconNames = TakeIconNames();
        Product.m_ExtraText = TakeString();
        Offer.m_Products.push_back(std::move(Product));
      }
      // A hidden offer is dropped here and not earlier, because its products must be read to reach
      // the next offer.
      if (Availability == 2) continue;
      // The position is the index in the packet, with hidden offers counted: if offer 0 is hidden,
      // the next two are placed at 1 and 2. Count comes from 16 bits, so the cast loses nothing.
      Placements.push_back({Offer.m_OfferID, CategoryName, static_cast<uint16_t>(i)});
      Offers.push_back(std::move(Offer));
    }
    if (!Offers.empty()) TIngameShopManager::getInstance()->setCategoryOffers(CategoryName, Offers, Placements);
  }
  ORVEK_CATCH0()
}

// The entries go out before the done signal, so a listener has the page when it learns that the
// request is finished. Pages count from 0: page 0 of 3 has more to come and page 2 has not.
void ReceiveTransactionHistory() {
  ORVEK_TRY {
    const uint32_t Page = GetU32();
    const uint32_t PageCount = GetU32();
    const int Count = GetByte();
    std::vector<TIngameShopHistoryEntry> Entries;
    for (int i = 0; i < Count; ++i) {
      TIngameShopHistoryEntry Entry;
      Entry.m_Time = GetU32();
      Entry.m_Kind = GetByte();
      // Sent as unsigned but meant as signed: 0xFFFFFF9C is -100.
      Entry.m_Amount = static_cast<int32_t>(GetU32());
      Entry.m_Description = TakeString();
      Entries.push_back(std::move(Entry));
    }
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    // 64 bits: the last page of 2^32 pages has no further one.
    Shop->m_HistorySignal(Page, PageCount, uint64_t{Page} + 1 < PageCount, Entries);
    Shop->m_HistoryDoneSignal();
  }
  ORVEK_CATCH0()
}

// The balance and the cleared purchase mark are set before a signal goes out, because slots run
// inside the call and should find the new state. A kind other than 0 or 1 raises neither signal,
// yet still updates both.
void ReceiveShopSuccess() {
  ORVEK_TRY {
    const int Kind = GetByte();
    const std::string Message = TakeTrimmed();
    const uint32_t Total = GetU32();
    const uint32_t Transferable = GetU32();
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    Shop->setCoinBalance(Total, Transferable);
    Shop->m_PurchaseRunning = false;
    if (Kind == 0)
      Shop->m_PurchaseResultSignal(PURCHASE_SUCCESS, Message);
    else if (Kind == 1)
      Shop->m_MessageSignal(Message);
  }
  ORVEK_CATCH0()
}

void ReceiveCreditBalance() {
  ORVEK_TRY { TakeBalance(); }
  ORVEK_CATCH0()
}

// The message is read before the kind is looked at, so an unknown kind leaves the packet read to
// its end and changes nothing.
void ReceiveShopError() {
  ORVEK_TRY {
    const int Kind = GetByte();
    const std::string Message = TakeTrimmed();
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    switch (Kind) {
      case 0:
      case 1:
        Shop->m_PurchaseRunning = false;
        Shop->m_PurchaseResultSignal(PURCHASE_FAILED, Message);
        break;
      case 2:
        // A history error says nothing about a purchase, so the purchase mark stays as it is. The
        // done signal follows here too, as it does after a page that arrived.
        Shop->m_HistoryErrorSignal(Message);
        Shop->m_HistoryDoneSignal();
        break;
      case 3:
        Shop->m_PurchaseRunning = false;
        Shop->m_ErrorSignal(Message);
        break;
      case 4:
        Shop->m_PurchaseRunning = false;
        Shop->m_PurchaseResultSignal(PURCHASE_INFORMATION, Message);
        break;
      default: break;
    }
  }
  ORVEK_CATCH0()
}

// The service type is checked before the manager is touched, so a refused packet neither clears
// the purchase mark nor raises the signal.
void ReceiveRequestPurchaseData() {
  ORVEK_TRY {
    const uint32_t OfferID = GetU32();
    const int ServiceType = GetByte();
    if (ServiceType != 1)
      throw TMyException(__FILE__, __LINE__, "unkown service type in request for purchase data", "ServiceType",
                         ServiceType, "", 0, "");
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    Shop->m_PurchaseRunning = false;
    Shop->m_PurchaseDataSignal(OfferID);
  }
  ORVEK_CATCH0()
}

void ReceiveUpdatingBalance() {
  // Zero starts the updating mark and any other value ends it.
  ORVEK_TRY { TIngameShopManager::getInstance()->setBalanceUpdating(GetByte() == 0); }
  ORVEK_CATCH0()
}

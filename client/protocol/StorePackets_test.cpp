// The store's packets, sent as the loopback server builds them: the tree's
// order numbers and its refusals, the offers' placements, the history, the
// results and errors with the purchase-running mark, and the balances.
#include <gmock/gmock.h>

#include "protocol/GameWorldFixture.h"
#include "store/IngameShop.h"

namespace {

using namespace protocol_test;
using ::testing::ElementsAre;

// Runs each test against a fresh store manager. Packets go in through Receive, and the tests look
// at the manager's fields, its signals and the message queue.
class StorePacketsTest : public TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    // The manager is a single shared instance, so one left by an earlier test is removed before
    // Shop is fetched. Otherwise old categories or a running purchase would leak into this test.
    TIngameShopManager::destroyInstance();
    Shop = TIngameShopManager::getInstance();
  }
  void TearDown() override {
    // Torn down in reverse order of SetUp, the manager before the game world beneath it.
    TIngameShopManager::destroyInstance();
    TGameWorldTest::TearDown();
  }

  // Description and icon are derived from the name, so a mixed-up field can be traced to its
  // category. An empty Parent makes a top-level category.
  static game::TShopCategory Category(const std::string& Name, const std::string& Parent = "", uint8_t State = 0) {
    return game::TShopCategory{Name, Name + " text", State, {Name + ".png"}, Parent};
  }
  static game::TShopOffer Offer(uint32_t Id, const std::string& Name, uint8_t Availability = 0) {
    game::TShopOffer O;
    O.Id = Id;
    O.Name = Name;
    // The blanks and the line end are there for the trimming: offer Y must arrive as "Y offer".
    O.Description = "  " + Name + " offer \n";
    O.Price = 100;
    O.Availability = Availability;
    O.Products = {{Name, "one", {"p.png"}, "x"}};
    return O;
  }
  // The names of a category list, subcategories in brackets, with orders.
  static std::string Shape(const std::vector<TIngameShopCategory>& List) {
    // Each entry ends with a blank, also inside the brackets, so category A with the one child B
    // gives "A:0[B:0 ] ".
    std::string Text;
    for (const TIngameShopCategory& C : List) {
      Text += C.m_Name + ":" + std::to_string(C.m_Order);
      if (!C.m_Subcategories.empty()) Text += "[" + Shape(C.m_Subcategories) + "]";
      Text += " ";
    }
    return Text;
  }
  // Name and position in one string: "Y@1" is offer Y at packet position 1.
  static std::vector<std::string> OfferNames(const TIngameShopCategory& C) {
    std::vector<std::string> Names;
    for (const TIngameShopOffer& O : C.m_Offers) Names.push_back(O.m_Name + "@" + std::to_string(O.m_Position));
    return Names;
  }

  // Not owned here; valid from SetUp until TearDown destroys the instance.
  TIngameShopManager* Shop = nullptr;
};

TEST_F(StorePacketsTest, TheTreeTakesOrderNumbersDropsADuplicateAndQueuesTheStore) {
  std::vector<std::tuple<uint32_t, uint32_t, bool>> Balances;
  // The connection is declared after the list its slot writes to, so it is cut before that list
  // goes away.
  boost::signals2::scoped_connection C =
      Shop->m_BalanceSignal.connect([&](const TIngameShopBalance& B, bool Known, bool) {
        Balances.emplace_back(B.m_TotalCoins, B.m_TransferableCoins, Known);
      });
  // The packet positions are Zeta 0, Zeta sub 1, Alpha 2, the second Zeta 3, Second 4 and Alpha
  // sub 5. Top-level categories keep these numbers, while subcategories are numbered anew under
  // their parent.
  Receive({game::PremiumShop(game::TShopBalance{1500, 250},
                             {Category("Zeta"), Category("Zeta sub", "Zeta"), Category("Alpha", "", 1),
                              Category("Zeta"), Category("Second", "Zeta"), Category("Alpha sub", "Alpha")})});
  // Zeta (0) before Alpha (2); the second Zeta is dropped, its subcategory
  // goes to the first.
  EXPECT_EQ(Shape(Shop->m_Categories), "Zeta:0[Zeta sub:0 Second:1 ] Alpha:2[Alpha sub:0 ] ");
  EXPECT_EQ(Shop->m_Categories[1].m_State, 1);
  EXPECT_EQ(Shop->m_Categories[0].m_IconNames, std::vector<std::string>{"Zeta.png"});
  // Exactly one signal, with both numbers already in place: the two balances are not reported one
  // by one.
  EXPECT_THAT(Balances, ElementsAre(std::make_tuple(1500u, 250u, true)));
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_STORE_DIALOG);
  // Emptied so that the message of the first packet does not stay in the queue for the second.
  GUIMessageQueue.ClearMessages();
  // No balance: the balance is not known.
  Receive({game::PremiumShop(std::nullopt, {Category("Only")})});
  EXPECT_FALSE(Shop->m_BalanceKnown);
  // The new tree replaces the old one as a whole; nothing of Zeta or Alpha is left.
  EXPECT_EQ(Shape(Shop->m_Categories), "Only:0 ");
}

// Both bad packets begin with a valid category A, so a tree that was built up step by step in the
// manager would show here as a change.
TEST_F(StorePacketsTest, AnInvalidParentIsAnErrorAndKeepsTheOldTree) {
  Receive({game::PremiumShop(std::nullopt, {Category("A"), Category("B", "A")})});
  // Without this the queue would still hold the store message of the good packet, and the check
  // for an empty queue below would fail.
  GUIMessageQueue.ClearMessages();
  for (const auto& Bad : {std::vector<game::TShopCategory>{Category("A"), Category("X", "Nowhere")},
                          // A subcategory cannot be a parent.
                          std::vector<game::TShopCategory>{Category("A"), Category("B", "A"), Category("C", "B")}}) {
    // The last category of each list is the one with the bad parent, so its Parent must be the
    // name in the error text.
    const std::string Parent = Bad.back().Parent;
    EXPECT_THAT(FailureOf([&] { Receive({game::PremiumShop(std::nullopt, Bad)}); }),
                ::testing::EndsWith("Premium Shop: Invalid parent category " + Parent));
    EXPECT_EQ(Shape(Shop->m_Categories), "A:0[B:0 ] ");
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  }
}

TEST_F(StorePacketsTest, OffersArePlacedByPacketPositionHiddenOnesCounted) {
  Receive({game::PremiumShop(std::nullopt, {Category("A"), Category("Sub", "A")})});
  std::vector<std::string> Signalled;
  boost::signals2::scoped_connection C =
      Shop->m_CategorySignal.connect([&](const TIngameShopCategory& Cat) { Signalled.push_back(Cat.m_Name); });
  game::TShopOffer Sale = Offer(3, "Z");
  // Badge 2 brings the sale end and the original price into the packet. Their values, like the
  // price, have the top bit set, so a detour through a signed 32-bit number would show as a
  // negative or changed value.
  Sale.Badge = 2;
  Sale.SaleEnd = 0xF0000000u;
  Sale.OriginalPrice = 0xFFFFFFFFu;
  Sale.Price = 0x80000001u;
  game::TShopOffer Unavailable = Offer(2, "Y", 1);
  Unavailable.Reason = "too young";
  // X is hidden and sits at position 0. It does not appear in the list, but Y and Z keep positions
  // 1 and 2.
  Receive({game::PremiumShopOffers("A", {Offer(1, "X", 2), Unavailable, Sale})});
  const TIngameShopCategory A = Shop->getCategory("A");
  EXPECT_THAT(OfferNames(A), ElementsAre("Y@1", "Z@2"));
  EXPECT_TRUE(A.m_OffersLoaded);
  EXPECT_EQ(A.m_Offers[0].m_Disabled, 1);
  EXPECT_EQ(A.m_Offers[0].m_DisabledReason, "too young");
  EXPECT_EQ(A.m_Offers[0].m_Description, "Y offer");
  EXPECT_EQ(A.m_Offers[1].m_SaleEnd, int64_t{0xF0000000});
  // Prices keep their whole 32 bits.
  EXPECT_EQ(A.m_Offers[1].m_Price, 0x80000001u);
  EXPECT_EQ(A.m_Offers[1].m_OriginalPrice, 0xFFFFFFFFu);
  EXPECT_EQ(A.m_Offers[1].m_Products[0].m_ExtraText, "x");
  // Offers that arrive also select their category, and the category is signalled once.
  EXPECT_EQ(Shop->m_SelectedCategoryName, "A");
  EXPECT_THAT(Signalled, ElementsAre("A"));

  // One id twice: both placements find the first offer of that id.
  Receive({game::PremiumShopOffers("Sub", {Offer(7, "Twice"), Offer(7, "Other")})});
  EXPECT_THAT(OfferNames(Shop->getCategory("Sub")), ElementsAre("Twice@0", "Twice@1"));
  // Another category's packet leaves these offers alone.
  EXPECT_THAT(OfferNames(Shop->getCategory("A")), ElementsAre("Y@1", "Z@2"));
  EXPECT_EQ(Shop->m_SelectedCategoryName, "Sub");

  // All hidden, or a category the tree does not hold: nothing changes.
  Signalled.clear();
  // The first packet leaves no offer to hand over, so the manager is not called. The second does
  // reach the manager, which has no such category and must not change the selection either.
  Receive({game::PremiumShopOffers("A", {Offer(9, "Hidden", 2)})});
  Receive({game::PremiumShopOffers("Elsewhere", {Offer(10, "Lost")})});
  EXPECT_THAT(OfferNames(Shop->getCategory("A")), ElementsAre("Y@1", "Z@2"));
  EXPECT_EQ(Shop->m_SelectedCategoryName, "Sub");
  EXPECT_TRUE(Signalled.empty());
}

// All slots write into one list, so the test also fixes the order: the page, then done, for an
// empty page as well.
TEST_F(StorePacketsTest, HistoryPagesTellWhetherMoreFollow) {
  std::vector<std::string> Seen;
  boost::signals2::scoped_connection H = Shop->m_HistorySignal.connect(
      [&](uint32_t Page, uint32_t Count, bool More, const std::vector<TIngameShopHistoryEntry>& Entries) {
        Seen.push_back("page " + std::to_string(Page) + "/" + std::to_string(Count) + (More ? " more " : " last ") +
                       std::to_string(Entries.size()));
        // The first entry stands for the rest; its amount 0xFFFFFF9C must come out as -100.
        if (!Entries.empty()) Seen.push_back(std::to_string(Entries[0].m_Amount) + " " + Entries[0].m_Description);
      });
  boost::signals2::scoped_connection D = Shop->m_HistoryDoneSignal.connect([&] { Seen.push_back("done"); });
  Receive({game::TransactionHistory(0, 3, {{100, 0, 0xFFFFFF9Cu, "spent"}, {200, 1, 5, "gift"}})});
  Receive({game::TransactionHistory(2, 3, {})});
  // The largest page number tests the sum Page + 1. In 32 bits it would wrap to 0, which is less
  // than the page count, and the page would wrongly claim that more follow.
  Receive({game::TransactionHistory(0xFFFFFFFFu, 0xFFFFFFFFu, {})});
  EXPECT_THAT(Seen, ElementsAre("page 0/3 more 2", "-100 spent", "done", "page 2/3 last 0", "done",
                                "page 4294967295/4294967295 last 0", "done"));
}

// Every signal a result or error can raise here is connected to the same list, so a signal too
// many, a missing one or a wrong order fails the comparison.
TEST_F(StorePacketsTest, ResultsAndErrorsByKind) {
  std::vector<std::string> Seen;
  boost::signals2::scoped_connection R =
      Shop->m_PurchaseResultSignal.connect([&](EPurchaseResult Result, const std::string& M) {
        Seen.push_back("result " + std::to_string(Result) + " " + M);
      });
  boost::signals2::scoped_connection M =
      Shop->m_MessageSignal.connect([&](const std::string& T) { Seen.push_back("message " + T); });
  boost::signals2::scoped_connection E =
      Shop->m_ErrorSignal.connect([&](const std::string& T) { Seen.push_back("error " + T); });
  boost::signals2::scoped_connection HE =
      Shop->m_HistoryErrorSignal.connect([&](const std::string& T) { Seen.push_back("history error " + T); });
  boost::signals2::scoped_connection D = Shop->m_HistoryDoneSignal.connect([&] { Seen.push_back("done"); });
  boost::signals2::scoped_connection P =
      Shop->m_PurchaseDataSignal.connect([&](uint32_t Id) { Seen.push_back("name for " + std::to_string(Id)); });

  struct TCase {
    TBytes Packet;
    // True where the packet ends a running purchase. It is false for the history error and for
    // unknown error kinds, which leave the purchase waiting for its answer.
    bool ClearsRunning;
    std::vector<std::string> Signals;
  };
  // The numbers after "result" are the enum values: 0 for success, 1 for information and 2 for
  // failure. Success kind 5 and error kinds 5 and 255 are unknown, and they differ: the success
  // packet still clears the mark, the errors do not.
  const TCase Cases[] = {
      {game::ShopSuccess(0, " Bought. ", {90, 10}), true, {"result 0 Bought."}},
      {game::ShopSuccess(1, "Gifted", {80, 0}), true, {"message Gifted"}},
      {game::ShopSuccess(5, "Quiet", {70, 0}), true, {}},
      {game::ShopError(0, "No. "), true, {"result 2 No."}},
      {game::ShopError(1, "Nope"), true, {"result 2 Nope"}},
      {game::ShopError(2, "No history"), false, {"history error No history", "done"}},
      {game::ShopError(3, "Bad"), true, {"error Bad"}},
      {game::ShopError(4, "Note"), true, {"result 1 Note"}},
      {game::ShopError(5, "Ignored"), false, {}},
      {game::ShopError(255, "Ignored"), false, {}},
      {game::RequestPurchaseData(44, 1), true, {"name for 44"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Packet[0]) + "/" + std::to_string(Case.Packet[1]));
    Seen.clear();
    // Set anew for each case, since most of the packets clear it.
    Shop->m_PurchaseRunning = true;
    Receive({Case.Packet});
    EXPECT_EQ(Shop->m_PurchaseRunning, !Case.ClearsRunning);
    EXPECT_EQ(Seen, Case.Signals);
  }
  // 70 is the total of the last success packet. The errors and the request after it carry no
  // balance and must leave it alone.
  EXPECT_EQ(Shop->m_TotalCoins, 70u);
  EXPECT_THAT(FailureOf([&] { Receive({game::RequestPurchaseData(44, 2)}); }),
              ::testing::HasSubstr("unkown service type in request for purchase data"));
}

TEST_F(StorePacketsTest, BalancesAndTheUpdatingMark) {
  std::vector<std::string> Seen;
  boost::signals2::scoped_connection C =
      Shop->m_BalanceSignal.connect([&](const TIngameShopBalance& B, bool Known, bool Updating) {
        Seen.push_back(std::to_string(B.m_TotalCoins) + "/" + std::to_string(B.m_TransferableCoins) +
                       (Known ? " known" : " unknown") + (Updating ? " updating" : ""));
      });
  // The four packets change two independent marks. The first makes the balance known, 0 starts the
  // updating mark, the packet without a balance makes it unknown while updating goes on, and 7
  // ends the updating.
  Receive({game::CreditBalance(game::TShopBalance{0xFFFFFFFFu, 3})});
  Receive({game::UpdatingBalance(0)});
  Receive({game::CreditBalance(std::nullopt)});
  Receive({game::UpdatingBalance(7)});
  // The coin numbers stay when the balance becomes unknown, so a listener has to go by the known
  // flag and not by the numbers.
  EXPECT_THAT(Seen, ElementsAre("4294967295/3 known", "4294967295/3 known updating", "4294967295/3 unknown updating",
                                "4294967295/3 unknown"));
}

TEST_F(StorePacketsTest, TheEndOfTheConnectionEndsARunningPurchase) {
  SetConnectionState(GAME_RUNNING);
  Shop->buyOffer(5);
  EXPECT_TRUE(Shop->m_PurchaseRunning);
  // A second purchase while one is running is not sent: two calls, one payload.
  Shop->buyOffer(6);
  EXPECT_EQ(Sent().size(), 1u);
  // No answer can come once the connection is gone. If the mark stayed, the store would wait for
  // one in the next session as well.
  SetConnectionState(OFFLINE);
  EXPECT_FALSE(Shop->m_PurchaseRunning);
  SetConnectionState(GAME_RUNNING);
  // Sent in the new session to show that the store works again; the payload must carry the
  // recipient as text and the amount as number.
  Shop->transferCoins("Sam", 25);
  const auto Payloads = Sent();
  ASSERT_EQ(Payloads.size(), 1u);
  const auto Gift = game::DecodeStoreCommand(Payloads[0]);
  ASSERT_TRUE(Gift);
  EXPECT_EQ(Gift->Type, game::CMD_TRANSFER_COINS);
  EXPECT_EQ(Gift->Text, "Sam");
  EXPECT_EQ(Gift->Number, 25u);
}

TEST_F(StorePacketsTest, TruncatedPacketsAreErrors) {
  // Availability 1 and badge 2 bring the reason and the sale fields into the packet, so the
  // longest form of an offer is cut.
  game::TShopOffer Full = Offer(1, "X", 1);
  Full.Badge = 2;
  for (const TBytes& Whole :
       {game::PremiumShop(game::TShopBalance{1, 2}, {Category("A"), Category("B", "A")}),
        game::PremiumShopOffers("A", {Full}), game::TransactionHistory(0, 1, {{1, 0, 1, "x"}}),
        game::ShopSuccess(0, "m", {1, 1}), game::ShopError(1, "m"), game::RequestPurchaseData(1, 1)}) {
    // One byte less cuts into the last field of each packet, the smallest loss there can be. The
    // reader must notice it and not make up a value.
    const TBytes Cut(Whole.begin(), Whole.end() - 1);
    // FailureOf returns "no error" when nothing was thrown, so any other text means that the cut
    // was noticed.
    EXPECT_NE(FailureOf([&] { Receive({Cut}); }), "no error");
  }
}

}  // namespace

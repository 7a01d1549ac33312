// The market's packets, sent as the loopback server builds them: entering
// with and without an open market dialog, leaving, the detail lines and
// statistics, and the three kinds of offer lists; refused values keep the
// model as it was.
#include <gmock/gmock.h>

#include "gui/ActionState.h"
#include "platform/Compiler.h"
#include "protocol/GameWorldFixture.h"
#include "store/Market.h"

namespace {

using namespace protocol_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MarketPacketsTest : public TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    ResetMarket();
    SetActionState(ACTIONSTATE_NONE);
  }
  void TearDown() override {
    ResetMarket();
    SetActionState(ACTIONSTATE_NONE);
    TGameWorldTest::TearDown();
  }
  // The queued messages' types; the queue is emptied.
  static std::vector<int> Queued() {
    std::vector<int> Types;
    while (!GUIMessageQueue.IsEmpty()) {
      CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
      Types.push_back(M->Type);
      M->FreeMessageData();
      delete M;
    }
    return Types;
  }
  // "timestamp/counter type xamount @price" of one side.
  static std::vector<std::string> Offers(int List, bool Side) {
    std::vector<std::string> Out;
    for (const TMarketOffer& O : GetMarketOfferList(List, Side))
      Out.push_back(std::to_string(O.OfferID.Timestamp) + "/" + std::to_string(O.OfferID.Counter) + " " +
                    std::to_string(O.ObjectType) + " x" + std::to_string(O.Amount) + " @" +
                    std::to_string(O.PricePerObject));
    return Out;
  }
  static std::vector<std::string> Lines(bool Details) {
    std::vector<std::string> Out;
    for (int i = 0; i < GetMarketDetailLineCount(Details); ++i) Out.push_back(GetMarketDetailLine(Details, i));
    return Out;
  }
  static game::TMarketOfferWire Offer(uint32_t Timestamp, uint16_t Counter, uint16_t Amount, uint32_t Price,
                                      uint16_t Type = 0, uint8_t State = 0, const std::string& Trader = "") {
    return game::TMarketOfferWire{Timestamp, Counter, Type, Amount, Price, State, Trader};
  }
};

TEST_F(MarketPacketsTest, EnteringStoresTheStateAndOpensTheBrowseDialogOnlyWhenNoneIsOpen) {
  for (int Open : {MARKETDIALOG_NONE, MARKETDIALOG_BROWSE, MARKETDIALOG_OWN_OFFERS}) {
    SCOPED_TRACE(Open);
    MarketDialog = Open;
    MarketRequestPending = true;
    Receive(game::MarketEnter(0x123456789ull, 7, {{w::Arrow, 30}, {w::Rope, 2}}));
    EXPECT_EQ(MarketAccountBalance, 0x123456789ull);
    EXPECT_EQ(GetMarketActiveOfferCount(), 7);
    EXPECT_EQ(GetMarketAvailableAmount(w::Arrow), 30u);
    EXPECT_EQ(GetMarketAvailableAmount(w::Rope), 2u);
    EXPECT_FALSE(MarketRequestPending);
    EXPECT_EQ(Queued(), Open == MARKETDIALOG_NONE ? std::vector<int>{MSG_MARKET_DIALOG} : std::vector<int>{});
  }
  // A second visit replaces the depot.
  Receive(game::MarketEnter(5, 0, {{w::Rope, 1}}));
  EXPECT_EQ(GetMarketDepotItems().size(), 1u);
  EXPECT_EQ(GetMarketAvailableAmount(w::Arrow), 0u);
}

TEST_F(MarketPacketsTest, RefusedEnteringKeepsTheModel) {
  Receive(game::MarketEnter(100, 3, {{w::Arrow, 30}}));
  Queued();
  EXPECT_THAT(ReceiveError(game::MarketEnter(999, 101, {{w::Rope, 2}})),
              HasSubstr("In(ActiveOffers, 0, MARKET_MAX_ACTIVE_OFFERS)"));
  EXPECT_THAT(ReceiveError(game::MarketEnter(999, 4, {{w::Rope, 2}, {w::Arrow, 0}})), HasSubstr("Amount != 0"));
  EXPECT_EQ(MarketAccountBalance, 100u);
  EXPECT_EQ(GetMarketActiveOfferCount(), 3);
  EXPECT_EQ(GetMarketAvailableAmount(w::Arrow), 30u);
  EXPECT_EQ(GetMarketAvailableAmount(w::Rope), 0u);
  EXPECT_TRUE(Queued().empty());
  // A count larger than the packet: a read error, nothing reserved for it.
  TBytes Short = game::MarketEnter(1, 1, {});
  Short[Short.size() - 2] = Short[Short.size() - 1] = 0xFF;
  EXPECT_FALSE(ReceiveError(Short).empty());
  EXPECT_EQ(MarketAccountBalance, 100u);
}

TEST_F(MarketPacketsTest, LeavingEmptiesTheListsAndEndsAnOpenMarketDialog) {
  Receive(game::MarketBrowse(w::Arrow, {Offer(10, 1, 5, 7, 0, 0, "Mira")}, {}));
  Receive(game::MarketBrowse(game::MARKET_REQUEST_OWN_OFFERS, {}, {Offer(11, 1, 5, 7, w::Rope)}));
  ASSERT_EQ(GetMarketOfferCount(2, MARKET_BUY), 1);
  MarketDialog = MARKETDIALOG_BROWSE;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Receive(game::MarketLeave());
  EXPECT_EQ(GetMarketOfferCount(2, MARKET_BUY), 0);
  EXPECT_EQ(GetMarketOfferCount(1, MARKET_SELL), 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // Without a market dialog another dialog stays.
  MarketDialog = MARKETDIALOG_NONE;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Receive(game::MarketLeave());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
}

TEST_F(MarketPacketsTest, DetailsComeInTheSixteenLabelsOrderWithBothSidesStatistics) {
  std::vector<std::string> Values;
  // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
  ORVEK_GCC_IGNORE("-Wrestrict")
  for (int i = 0; i < 16; ++i) Values.push_back("v" + std::to_string(i));
  ORVEK_GCC_RESTORE
  Values[1] = "";  // "Attack" adds no line
  // The sell side: 12 transactions in 5 records, one empty record not
  // counted; the buy side has no records.
  const std::vector<game::TMarketRecord> Sell = {{2, 2000, 1200, 900},  {2, 2000, 1100, 950},  {0, 0, 0, 0},
                                                 {3, 3000, 1000, 1000}, {2, 2000, 1000, 1000}, {3, 3000, 1300, 800}};
  Receive(game::MarketDetail(w::Rope, Values, {}, Sell));
  EXPECT_EQ(GetMarketDetailObjectType(), w::Rope);
  EXPECT_THAT(
      Lines(true),
      ElementsAre("Armor: v0", "Capacity: v2", "Defence: v3", "Description: v4.", "Expires after: v5", "Protection: v6",
                  "Minimum Required Level: v7", "Minimum Required Magic Level: v8", "Professions: v9", "Spell: v10",
                  "Skill Boost: v11", "Charges: v12", "Weapon Type: v13", "Weight: v14", "Imbuement Slots: v15"));
  // The empty record's lowest price 0 is the lowest.
  EXPECT_THAT(Lines(false), ElementsAre("Buy Offers:", "  Number of Transactions: 0", "  Highest Price: 0 gold",
                                        "  Average Price: 0 gold", "  Lowest Price: 0 gold",
                                        "Sell Offers:", "  Number of Transactions: 12", "  Highest Price: 1,300 gold",
                                        "  Average Price: 1,000 gold", "  Lowest Price: 0 gold"));
  EXPECT_EQ(GetMarketReferencePrice(), 1000u);
  // Four non-empty records are too few; sums beyond 32 bits stay exact.
  Receive(game::MarketDetail(w::Rope, {}, {}, std::vector<game::TMarketRecord>(4, {0xFFFFFFFF, 0xFFFFFFFF, 9, 1})));
  EXPECT_EQ(GetMarketReferencePrice(), 0u);
  EXPECT_THAT(Lines(false), testing::Contains("  Number of Transactions: 17,179,869,180"));
  EXPECT_THAT(Lines(false), testing::Contains("  Lowest Price: 1 gold"));
  EXPECT_TRUE(Lines(true).empty());
}

TEST_F(MarketPacketsTest, BrowseAnswersFillTheHistoryTheOwnOffersAndTheBrowsedType) {
  Receive(game::MarketBrowse(game::MARKET_REQUEST_HISTORY, {Offer(20, 1, 3, 50, w::Arrow, 3)},
                             {Offer(30, 2, 1, 90, w::Rope, 1), Offer(10, 1, 2, 40, w::Arrow, 2)}));
  EXPECT_THAT(Offers(0, MARKET_BUY), ElementsAre("20/1 107 x3 @50"));
  // Lists 0 and 1 keep the order received.
  EXPECT_THAT(Offers(0, MARKET_SELL), ElementsAre("30/2 115 x1 @90", "10/1 107 x2 @40"));
  EXPECT_THAT(GetMarketOfferText(0, MARKET_BUY, 0), testing::EndsWith(" / bought"));
  EXPECT_THAT(GetMarketOfferText(0, MARKET_SELL, 0), testing::EndsWith(" / cancelled"));

  Receive(game::MarketBrowse(game::MARKET_REQUEST_OWN_OFFERS, {Offer(40, 1, 4, 60, w::Backpack)}, {}));
  EXPECT_THAT(Offers(1, MARKET_BUY), ElementsAre("40/1 111 x4 @60"));
  EXPECT_THAT(GetMarketOfferText(1, MARKET_BUY, 0), testing::StartsWith("backpack: amount 4 / 60 gold each"));

  // List 2 sorts each side: buy high first, sell low first.
  Receive(game::MarketBrowse(w::Arrow, {Offer(50, 1, 1, 10, 0, 0, "A"), Offer(51, 1, 1, 30, 0, 0, "B")},
                             {Offer(52, 1, 1, 30, 0, 0, "C"), Offer(53, 1, 1, 10, 0, 0, "D")}));
  EXPECT_THAT(Offers(2, MARKET_BUY), ElementsAre("51/1 107 x1 @30", "50/1 107 x1 @10"));
  EXPECT_THAT(Offers(2, MARKET_SELL), ElementsAre("53/1 107 x1 @10", "52/1 107 x1 @30"));
  EXPECT_THAT(GetMarketOfferText(2, MARKET_SELL, 0), testing::EndsWith("(offer from D)"));
  // The same type merges: a changed amount replaces, amount 0 removes.
  Receive(game::MarketBrowse(w::Arrow, {Offer(50, 1, 0, 10)}, {Offer(53, 1, 9, 10, 0, 0, "D"), Offer(54, 1, 1, 20)}));
  EXPECT_THAT(Offers(2, MARKET_BUY), ElementsAre("51/1 107 x1 @30"));
  EXPECT_THAT(Offers(2, MARKET_SELL), ElementsAre("53/1 107 x9 @10", "54/1 107 x1 @20", "52/1 107 x1 @30"));
  // Another type starts from empty lists.
  Receive(game::MarketBrowse(w::Rope, {}, {Offer(60, 1, 2, 5, 0, 0, "E")}));
  EXPECT_TRUE(Offers(2, MARKET_BUY).empty());
  EXPECT_THAT(Offers(2, MARKET_SELL), ElementsAre("60/1 115 x2 @5"));
  EXPECT_EQ(GetBrowsedObjectType(), w::Rope);
  // The own lists are untouched by browsing.
  EXPECT_EQ(Offers(0, MARKET_SELL).size(), 2u);
}

TEST_F(MarketPacketsTest, ARefusedOfferLeavesTheListsAsTheyWere) {
  Receive(game::MarketBrowse(w::Arrow, {Offer(50, 1, 1, 10, 0, 0, "A")}, {}));
  // Another type with a price of 0 in its second offer.
  EXPECT_THAT(ReceiveError(game::MarketBrowse(w::Rope, {Offer(60, 1, 2, 5)}, {Offer(61, 1, 2, 0)})),
              HasSubstr("PricePerObject != 0"));
  EXPECT_THAT(Offers(2, MARKET_BUY), ElementsAre("50/1 107 x1 @10"));
  EXPECT_TRUE(Offers(2, MARKET_SELL).empty());
  EXPECT_THAT(ReceiveError(game::MarketBrowse(game::MARKET_REQUEST_OWN_OFFERS, {Offer(1, 1, 1, 1, 0)}, {})),
              HasSubstr("ObjectType != 0"));
  EXPECT_TRUE(Offers(1, MARKET_BUY).empty());
  // A count of offers the frame does not hold: a read error.
  TBytes Huge = game::MarketBrowse(w::Arrow, {}, {});
  Huge[3] = Huge[4] = Huge[5] = Huge[6] = 0xFF;
  EXPECT_FALSE(ReceiveError(Huge).empty());
  EXPECT_THAT(Offers(2, MARKET_BUY), ElementsAre("50/1 107 x1 @10"));
}

}  // namespace

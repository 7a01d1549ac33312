// The market model: replacing and removing offers, the order of each side,
// the display texts, the statistics with the reference price and the
// dubious prices, the category table, the coins' available amount and the
// change flags.
#include "store/Market.h"

#include <gmock/gmock.h>

#include "store/MarketFixture.h"
#include "support/MyException.h"

namespace {

using namespace market_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test starts on an emptied model and a new store manager, so the indices and counts below
// need no clean-up between tests. The helpers turn lists and failed checks into strings that a
// matcher compares whole.
class MarketTest : public TMarketFixture<::testing::Test> {
 protected:
  // "timestamp/counter x amount" of one side of a list.
  static std::vector<std::string> Ids(int List, bool Side) {
    std::vector<std::string> Out;
    // Reading through the const list leaves the changed flag alone, and a sort asked for earlier
    // already shows in the order.
    for (const TMarketOffer& O : GetMarketOfferList(List, Side))
      Out.push_back(std::to_string(O.OfferID.Timestamp) + "/" + std::to_string(O.OfferID.Counter) + " x" +
                    std::to_string(O.Amount));
    return Out;
  }
  // The type defaults to a real object type because type 0 fails the offer checks. State 4 has no
  // word of its own, so tests of the history texts call AddMarketOffer directly.
  static void Add(int List, bool Side, uint32_t Timestamp, uint16_t Counter, uint16_t Amount, uint32_t Price = 10,
                  int Type = Sword) {
    AddMarketOffer(List, Side, Timestamp, Counter, Type, Amount, Price, 4, "Trader");
  }
  // Gives the message of a failed check, or an empty string when the call returns normally. A
  // HasSubstr on the result therefore also fails when nothing was thrown. Exceptions of other
  // types pass through to the test runner.
  static std::string Failure(const std::function<void()>& Call) {
    try {
      Call();
    } catch (const TMyException& E) {
      return E.getErrorMessage();
    }
    return "";
  }
};

TEST_F(MarketTest, AnOfferAgainReplacesAndMovesToTheEndAndAmountZeroRemovesIt) {
  Add(2, MARKET_SELL, 100, 1, 5);
  Add(2, MARKET_SELL, 100, 2, 6);
  Add(2, MARKET_SELL, 200, 1, 7);
  // The id 100/1 is already first in the list. The old entry with amount 5 goes and the new one is
  // appended, so 100/2 moves up to the front.
  Add(2, MARKET_SELL, 100, 1, 9);
  EXPECT_THAT(Ids(2, MARKET_SELL), ElementsAre("100/2 x6", "200/1 x7", "100/1 x9"));
  Add(2, MARKET_SELL, 100, 2, 0);
  EXPECT_THAT(Ids(2, MARKET_SELL), ElementsAre("200/1 x7", "100/1 x9"));
  // The other side and the other lists are untouched.
  EXPECT_TRUE(Ids(2, MARKET_BUY).empty());
  EXPECT_EQ(GetMarketOfferCount(1, MARKET_SELL), 0);
  // Out of range: null, the null id, "(unknown)", 0.
  EXPECT_EQ(GetMarketOffer(2, MARKET_SELL, 2), nullptr);
  EXPECT_TRUE(GetMarketOfferID(2, MARKET_SELL, -1).isNull());
  EXPECT_EQ(GetMarketOfferText(2, MARKET_SELL, 5), "(unknown)");
  EXPECT_EQ(GetBrowsedOfferAmount(MARKET_SELL, 9), 0);
  // After the removal 200/1 stands first, and it carries the helper's default price of 10.
  EXPECT_EQ(GetBrowsedOfferPrice(MARKET_SELL, 0), 10u);
}

TEST_F(MarketTest, RefusedOffersLeaveTheListAsItWas) {
  // The refused calls below reuse this id. If the old offer were taken out before the new one is
  // checked, the list would end up empty instead of still holding 100/1 x5.
  Add(2, MARKET_BUY, 100, 1, 5);
  EXPECT_THAT(Failure([] { AddMarketOffer(2, MARKET_BUY, 100, 1, 0, 5, 10, 4, ""); }), HasSubstr("ObjectType != 0"));
  // Amount 0 asks for a removal, yet the price is still checked, so a removal must also pass a
  // price other than 0.
  EXPECT_THAT(Failure([] { AddMarketOffer(2, MARKET_BUY, 100, 1, Sword, 0, 0, 4, ""); }),
              HasSubstr("PricePerObject != 0"));
  EXPECT_THAT(Failure([] { AddMarketOffer(2, MARKET_BUY, 100, 1, Sword, 5, 10, 4, nullptr); }),
              HasSubstr("CharacterName != NULL"));
  EXPECT_THAT(Ids(2, MARKET_BUY), ElementsAre("100/1 x5"));
  EXPECT_THAT(Failure([] { SetMarketActiveOfferCount(101); }),
              HasSubstr("In(ActiveOffers, 0, MARKET_MAX_ACTIVE_OFFERS)"));
  SetMarketActiveOfferCount(100);
  EXPECT_EQ(GetMarketActiveOfferCount(), 100);
}

TEST_F(MarketTest, EachSideSortsBestPriceFirstThenEarlierEndThenCounter) {
  // The two offers at 70 share their end time and are split by counter; the two at 50 are split by
  // end time. Only the price order flips between the sides: buy runs 90, 70, 70, 50, 50 and sell
  // 50, 50, 70, 70, 90, while ties keep the same order. The sell side is thus not the buy side
  // reversed.
  const struct {
    uint32_t Timestamp;
    uint16_t Counter;
    uint32_t Price;
  } Offers[] = {{300, 1, 50}, {200, 2, 70}, {200, 1, 70}, {100, 1, 50}, {50, 1, 90}};
  for (bool Side : {MARKET_BUY, MARKET_SELL}) {
    for (const auto& O : Offers) Add(2, Side, O.Timestamp, O.Counter, 1, O.Price);
    SortMarketOffers(2, Side);
  }
  EXPECT_THAT(Ids(2, MARKET_BUY), ElementsAre("50/1 x1", "200/1 x1", "200/2 x1", "100/1 x1", "300/1 x1"));
  EXPECT_THAT(Ids(2, MARKET_SELL), ElementsAre("100/1 x1", "300/1 x1", "200/1 x1", "200/2 x1", "50/1 x1"));
}

TEST_F(MarketTest, DisplayTextsByListWithStateWordsAndSixtyFourBitTotals) {
  // The fake local time is UTC.
  const uint32_t End = 1700000000;  // 2023-11-14 22:13:20
  // Both factors are the largest their fields hold. 65,535 x 4,294,967,295 is 281,470,681,677,825,
  // which a 32-bit product would cut short.
  AddMarketOffer(2, MARKET_SELL, End, 1, Sword, 65535, 4294967295u, 4, "Mira");
  EXPECT_EQ(GetMarketOfferText(2, MARKET_SELL, 0),
            "amount 65,535 / 4,294,967,295 gold each / 281,470,681,677,825 gold total / ends 2023-11-14 22:13:20 "
            "(offer from Mira)");
  // A list 1 text begins with the object's name and has no trader, whereas list 2 leaves the name
  // out and ends with the trader.
  AddMarketOffer(1, MARKET_BUY, End, 1, Axe, 3, 1500, 4, "");
  EXPECT_EQ(GetMarketOfferText(1, MARKET_BUY, 0),
            "War Axe: amount 3 / 1,500 gold each / 4,500 gold total / ends 2023-11-14 22:13:20");
  // State 3 is the one whose word depends on the side. Numbers outside 1 to 3 read as "unknown"
  // instead of failing.
  const struct {
    bool Side;
    int State;
    const char* Word;
  } States[] = {{MARKET_BUY, 1, "cancelled"}, {MARKET_SELL, 2, "expired"}, {MARKET_BUY, 3, "bought"},
                {MARKET_SELL, 3, "sold"},     {MARKET_BUY, 4, "unknown"},  {MARKET_SELL, 0, "unknown"}};
  for (const auto& S : States) {
    ClearMarketOfferList(0, S.Side);
    AddMarketOffer(0, S.Side, End, 2, Arrows, 1, 2, S.State, "");
    EXPECT_EQ(GetMarketOfferText(0, S.Side, 0),
              std::string("Arrow: amount 1 / 2 gold each / 2 gold total / ends 2023-11-14 22:13:20 / ") + S.Word);
  }
}

TEST_F(MarketTest, AnEndTimeThatDoesNotConvertShowsQuestionMarks) {
  Clock.setLocalTimeFails(true);
  AddMarketOffer(2, MARKET_BUY, 1700000000, 1, Sword, 1, 1, 4, "Mira");
  EXPECT_THAT(GetMarketOfferText(2, MARKET_BUY, 0), HasSubstr("ends ?\?\?\?-?\?-?? ?\?:?\?:?? (offer from Mira)"));
}

TEST_F(MarketTest, StatisticsLinesAveragesAndTheReferencePrice) {
  SetMarketDetailObjectType(Sword);
  // 1000 gold over 3 transactions is 333.33, shown as 333.
  AddMarketStatistics(MARKET_BUY, 3, 1000, 400, 200, 2);
  EXPECT_THAT(std::vector<std::string>({GetMarketDetailLine(false, 0), GetMarketDetailLine(false, 1),
                                        GetMarketDetailLine(false, 2), GetMarketDetailLine(false, 3),
                                        GetMarketDetailLine(false, 4)}),
              ElementsAre("Buy Offers:", "  Number of Transactions: 3", "  Highest Price: 400 gold",
                          "  Average Price: 333 gold", "  Lowest Price: 200 gold"));
  EXPECT_EQ(GetMarketDetailLine(false, 5), "");
  // The buy side never sets the reference price, whatever it holds.
  AddMarketStatistics(MARKET_BUY, 100, 100000, 2000, 500, 10);
  EXPECT_EQ(GetMarketReferencePrice(), 0u);
  // A reference price needs at least 10 transactions and at least 5 records: 9 in 5 and 12 in 4
  // both leave it at 0. The average line is shown regardless, and with no transactions it is 0
  // rather than a division by zero.
  const struct {
    uint64_t Transactions, Total;
    int Records;
    uint32_t Reference;
    const char* Average;
  } Cases[] = {
      {0, 0, 0, 0, "  Average Price: 0 gold"},              // no transactions
      {9, 9000, 5, 0, "  Average Price: 1,000 gold"},       // too few transactions
      {12, 12000, 4, 0, "  Average Price: 1,000 gold"},     // too few records
      {10, 10005, 5, 1001, "  Average Price: 1,001 gold"},  // 1000.5 rounds up
      {10, 10004, 5, 1000, "  Average Price: 1,000 gold"},
      // Sums of many records pass 32 bits.
      {255ull * 0xFFFFFFFFull, 255ull * 0xFFFFFFFFull * 2, 255, 2, "  Average Price: 2 gold"},
  };
  for (const auto& C : Cases) {
    SetMarketDetailObjectType(Sword);
    AddMarketStatistics(MARKET_SELL, C.Transactions, C.Total, 0, 0, C.Records);
    EXPECT_EQ(GetMarketReferencePrice(), C.Reference) << C.Transactions << " in " << C.Records;
    EXPECT_EQ(GetMarketDetailLine(false, 3), C.Average);
    EXPECT_EQ(GetMarketDetailLine(false, 0), "Sell Offers:");
  }
  // A new detail type starts without a reference price and lines.
  SetMarketDetailObjectType(Axe);
  EXPECT_EQ(GetMarketReferencePrice(), 0u);
  EXPECT_EQ(GetMarketDetailLineCount(false), 0);
}

TEST_F(MarketTest, DetailLinesSkipEmptyValuesAndTheDescriptionEndsWithAPeriod) {
  SetMarketDetailObjectType(Sword);
  // Takes whatever flag the setup left, so that the next check sees the effect of AddMarketDetail
  // alone.
  TakeMarketDetailsChanged();
  // An empty value adds no line and raises no flag, which is why the count below is 2 after three
  // calls.
  AddMarketDetail("Armor", "", false);
  EXPECT_FALSE(TakeMarketDetailsChanged());
  AddMarketDetail("Attack", "14", false);
  AddMarketDetail("Description", "A sharp blade", true);
  EXPECT_TRUE(TakeMarketDetailsChanged());
  EXPECT_FALSE(TakeMarketDetailsChanged());
  EXPECT_EQ(GetMarketDetailLineCount(true), 2);
  EXPECT_EQ(GetMarketDetailLine(true, 0), "Attack: 14");
  EXPECT_EQ(GetMarketDetailLine(true, 1), "Description: A sharp blade.");
  EXPECT_EQ(GetMarketDetailObjectType(), Sword);
}

TEST_F(MarketTest, DubiousPricesAreAQuarterOffTheReference) {
  // While the reference price is 0, even the most extreme prices are not dubious.
  EXPECT_FALSE(IsDubiousMarketPrice(MARKET_BUY, 1));
  EXPECT_FALSE(IsDubiousMarketPrice(MARKET_SELL, 0xFFFFFFFF));
  SetMarketDetailObjectType(Sword);
  // 1000 gold over 10 transactions in 5 records just meets both minimums and gives a reference of
  // 100. A buy price is then dubious from 75 downwards and a sell price from 125 upwards, both
  // limits included.
  AddMarketStatistics(MARKET_SELL, 10, 1000, 0, 0, 5);
  ASSERT_EQ(GetMarketReferencePrice(), 100u);
  EXPECT_TRUE(IsDubiousMarketPrice(MARKET_BUY, 75));
  EXPECT_FALSE(IsDubiousMarketPrice(MARKET_BUY, 76));
  EXPECT_TRUE(IsDubiousMarketPrice(MARKET_SELL, 125));
  EXPECT_FALSE(IsDubiousMarketPrice(MARKET_SELL, 124));
}

TEST_F(MarketTest, CategoryNamesAndWeaponCategories) {
  EXPECT_STREQ(GetMarketCategoryName(1), "Armors");
  // The trailing blank is part of the name, and the comparison is exact.
  EXPECT_STREQ(GetMarketCategoryName(7), "Helmets and Hats ");
  EXPECT_STREQ(GetMarketCategoryName(21), "Weapons: Wands");
  EXPECT_STREQ(GetMarketCategoryName(22), "(unknown)");
  EXPECT_STREQ(GetMarketCategoryName(0), "(unknown)");
  EXPECT_STREQ(GetMarketCategoryName(23), "Orvek Coins");
  EXPECT_STREQ(GetMarketCategoryName(24), "Weapons: All");
  EXPECT_STREQ(GetMarketCategoryName(25), "(unknown)");
  for (int Category = 0; Category <= 25; ++Category) {
    // Ammunition, category 16, counts as a weapon only when it is not excluded; the collective
    // category 24 counts either way.
    const bool Weapon = (Category >= 17 && Category <= 21) || Category == 24;
    EXPECT_EQ(IsMarketWeaponCategory(Category, true), Weapon) << Category;
    EXPECT_EQ(IsMarketWeaponCategory(Category, false), Weapon || Category == 16) << Category;
  }
}

TEST_F(MarketTest, AvailableAmountsMaximaAndChangeFlagsTakenOnce) {
  TakeMarketDepotItemsChanged();
  AddMarketDepotItem(Sword, 3);
  // A second entry of the same type is neither added to the first nor put in its place: the
  // available amount stays 3, not 12 or 9.
  AddMarketDepotItem(Sword, 9);
  AddMarketDepotItem(Coins, 500);
  EXPECT_TRUE(TakeMarketDepotItemsChanged());
  EXPECT_FALSE(TakeMarketDepotItemsChanged());
  EXPECT_EQ(GetMarketAvailableAmount(Sword), 3u);
  EXPECT_EQ(GetMarketAvailableAmount(Axe), 0u);
  // The coins ignore the depot: unknown balance 0, then the whole balance.
  EXPECT_EQ(GetMarketAvailableAmount(Coins), 0u);
  // The second argument is the transferable part, and that is what comes back. 3,000,000,000 does
  // not fit a signed 32-bit integer, so the amount has to stay unsigned.
  Shop->setCoinBalance(4000000000u, 3000000000u);
  EXPECT_EQ(GetMarketAvailableAmount(Coins), 3000000000u);
  EXPECT_EQ(GetMarketMaxOfferAmount(Arrows), 64000);
  EXPECT_EQ(GetMarketMaxOfferAmount(Sword), 2000);
  EXPECT_THAT(Failure([] { GetMarketMaxOfferAmount(-1); }), HasSubstr("ObjectType >= 0"));
  // A depot item of amount 0 is refused, unlike an offer, where 0 means removal.
  EXPECT_THAT(Failure([] { AddMarketDepotItem(Sword, 0); }), HasSubstr("Amount != 0"));

  TakeMarketListChanged(0);
  TakeMarketListChanged(2);
  EXPECT_EQ(GetMarketOfferList(2, MARKET_BUY).size(), 0u);
  EXPECT_FALSE(TakeMarketListChanged(2));
  // Asking for the writable list raises the flag even though nothing is changed through it. Each
  // list has its own flag, so that of list 0 stays down.
  GetMarketOfferListForUpdate(2, MARKET_SELL);
  EXPECT_TRUE(TakeMarketListChanged(2));
  EXPECT_FALSE(TakeMarketListChanged(2));
  EXPECT_FALSE(TakeMarketListChanged(0));

  Add(2, MARKET_SELL, 1, 1, 1, 1, Axe);
  EXPECT_EQ(GetBrowsedObjectType(), Axe);
  // The buy side is looked at first, so this offer hides the axe on the sell side.
  Add(2, MARKET_BUY, 1, 1, 1, 1, Sword);
  EXPECT_EQ(GetBrowsedObjectType(), Sword);
  ResetMarket();
  EXPECT_EQ(GetBrowsedObjectType(), 0);
  EXPECT_TRUE(GetMarketDepotItems().empty());
  EXPECT_EQ(GetMarketDetailObjectType(), 0);
}

}  // namespace

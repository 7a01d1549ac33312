// The store's model: the category order and walks, the offers' placement
// and signals, and the texts of offers and history entries on a fake clock
// in UTC.
#include "store/IngameShop.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

#include "platform/sys/Clock.h"

namespace {

using ::testing::ElementsAre;

// The tests take their sale ends and entry times from this one moment, so the expected dates and
// remaining times follow from it by plain addition.
constexpr int64_t NOW = 1700000000;  // 2023-11-14 22:13:20 UTC

// Each test starts and ends by destroying the manager's instance, so categories, balances and
// subscribers of one test do not reach the next. The zone is fixed as well, since the expected
// texts contain dates and times of day.
class StoreModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* Old = std::getenv("TZ");
    // Copied into a string of its own, because the setenv below may overwrite or free the text
    // that getenv points to.
    OldZone = Old != nullptr ? std::optional<std::string>(Old) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; not every local time function does that by itself.
    tzset();
    TIngameShopManager::destroyInstance();
  }
  void TearDown() override {
    // A variable that was not there before is removed rather than set, so later tests get the
    // system's default zone back.
    if (OldZone)
      setenv("TZ", OldZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    // TearDown runs after the test body has returned, so the scoped connections held there are
    // already cut when the manager goes.
    TIngameShopManager::destroyInstance();
  }
  static TIngameShopCategory Cat(const std::string& Name, int Order, std::vector<TIngameShopCategory> Subs = {}) {
    TIngameShopCategory C;
    C.m_Name = Name;
    C.m_Order = Order;
    C.m_Subcategories = std::move(Subs);
    return C;
  }
  // The sale end, original price and badge keep their zero defaults, so this is an offer without a
  // sale until a test sets them.
  static TIngameShopOffer Offer(uint32_t Id, const std::string& Name, uint32_t Price) {
    TIngameShopOffer O;
    O.m_OfferID = Id;
    O.m_Name = Name;
    O.m_Price = Price;
    return O;
  }
  // Sections as "text" or "text(r,g,b)".
  static std::vector<std::string> Sections(const TFormattedText& Text) {
    // Kept apart, the sections show where a colour begins and ends, which the joined text of
    // getText would hide.
    std::vector<std::string> Out;
    for (const TTextSection& S : Text.getSections())
      Out.push_back(S.Text + (S.Color ? "(" + std::to_string(S.Color->Red) + "," + std::to_string(S.Color->Green) +
                                            "," + std::to_string(S.Color->Blue) + ")"
                                      : ""));
    return Out;
  }

  // The second value is NOW turned into nanoseconds; about 1.7e18, it still fits a signed 64-bit
  // number.
  platform::sys::FakeClock Clock{1000000000ULL, NOW * 1000000000LL};
  std::optional<std::string> OldZone;
};

TEST_F(StoreModelTest, CategoriesSortByOrderThenNameAndAreFoundDepthFirst) {
  // Given out of order on purpose: "ab" and "a" share order 0 and "x" and "y" share order 1, so
  // only the name can decide between them, while "w" with order 0 must pass both.
  std::vector<TIngameShopCategory> Tree{Cat("b", 2), Cat("ab", 0, {Cat("y", 1), Cat("x", 1), Cat("w", 0)}), Cat("a", 0),
                                        Cat("dup", 3, {Cat("dup", 0)})};
  SortShopCategories(Tree);
  std::vector<std::string> Walk;
  ForEachShopCategory(Tree, [&](TIngameShopCategory& C) { Walk.push_back(C.m_Name); });
  EXPECT_THAT(Walk, ElementsAre("a", "ab", "w", "x", "y", "b", "dup", "dup"));
  // The first match in tree order wins: the parent before its namesake.
  EXPECT_EQ(FindShopCategory("dup", Tree)->m_Order, 3);
  EXPECT_EQ(FindShopCategory("x", Tree)->m_Name, "x");
  EXPECT_EQ(FindShopCategory("none", Tree), nullptr);
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  Shop->setCategories(Tree);
  // getCategory returns a value, so a miss cannot be null; it shows as an empty category whose
  // order is the default -1.
  EXPECT_EQ(Shop->getCategory("none").m_Order, -1);
}

TEST_F(StoreModelTest, OffersReplaceEveryNamesakeAndSortByPositionThenName) {
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  TIngameShopCategory A = Cat("A", 0, {Cat("A", 0)});
  // Offer 99 must be gone after the packet below, which shows that offers are replaced and not
  // added to.
  A.m_Offers = {Offer(99, "old", 1)};
  Shop->setCategories({A, Cat("B", 1)});
  std::vector<std::string> Signals;
  boost::signals2::scoped_connection C = Shop->m_CategorySignal.connect([&](const TIngameShopCategory& Category) {
    Signals.push_back(Category.m_Name + " " + std::to_string(Category.m_Offers.size()));
  });
  // Offer 3 has position 0 and comes first; 1 and 2 share position 4, so the names put "a" before
  // "b". The placement for id 8 has no offer and must add nothing.
  Shop->setCategoryOffers("A", {Offer(1, "b", 5), Offer(2, "a", 5), Offer(3, "c", 5)},
                          {{3, "A", 0}, {1, "A", 4}, {2, "A", 4}, {8, "A", 1}});
  const TIngameShopCategory Found = Shop->getCategory("A");
  // An ASSERT, because the lines below index into the offers and must not run on a shorter list.
  ASSERT_EQ(Found.m_Offers.size(), 3u);
  EXPECT_EQ(Found.m_Offers[0].m_Name, "c");
  EXPECT_EQ(Found.m_Offers[1].m_Name, "a");
  EXPECT_EQ(Found.m_Offers[2].m_Name, "b");
  // The position is the one from the placement, 4, not the index 2 that the offer has after
  // sorting.
  EXPECT_EQ(Found.m_Offers[2].m_Position, 4);
  // Its namesake below lost its offers too and counts as loaded.
  EXPECT_TRUE(Found.m_Subcategories[0].m_OffersLoaded);
  EXPECT_TRUE(Found.m_Subcategories[0].m_Offers.empty());
  // One signal for the whole operation: the upper category with its 3 offers, none for the
  // namesake.
  EXPECT_THAT(Signals, ElementsAre("A 3"));
  // Reselecting fires the category seen last; a name no longer in the tree
  // fires nothing.
  Shop->reselectCategory();
  Shop->setCategories({Cat("B", 0)});
  Shop->reselectCategory();
  EXPECT_THAT(Signals, ElementsAre("A 3", "A 3"));
}

TEST_F(StoreModelTest, BalanceSignalsCarryTheStoredValues) {
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  std::vector<std::tuple<uint32_t, uint32_t, bool, bool>> Seen;
  boost::signals2::scoped_connection C =
      Shop->m_BalanceSignal.connect([&](const TIngameShopBalance& B, bool Known, bool Updating) {
        Seen.emplace_back(B.m_TotalCoins, B.m_TransferableCoins, Known, Updating);
      });
  // The transferable amount is larger than the total here, and both must arrive just as they were
  // set.
  Shop->setCoinBalance(10, 20);
  Shop->setBalanceUpdating(true);
  Shop->clearCoinBalance();
  // Each call changes only its own part: clearing the balance drops Known but leaves the amounts
  // 10 and 20 and the Updating flag, so a reader has to ask Known before using the amounts.
  EXPECT_THAT(Seen, ElementsAre(std::make_tuple(10u, 20u, true, false), std::make_tuple(10u, 20u, true, true),
                                std::make_tuple(10u, 20u, false, true)));
  // A coin step of 0 counts as 1.
  EXPECT_EQ(Shop->getCoinStep(), 1u);
  Shop->m_CoinStep = 25;
  EXPECT_EQ(Shop->getCoinStep(), 25u);
}

TEST_F(StoreModelTest, RemainingTimesAndDiscounts) {
  // The pairs sit on both sides of each limit. Units are rounded down: 86399 seconds are 23 hours,
  // one second more is a day. At 0 or below the text is empty.
  const std::pair<int64_t, const char*> Times[] = {
      {-5, ""},          {0, ""},           {1, "less than 1 hour"}, {3599, "less than 1 hour"},
      {3600, "1 hour"},  {7200, "2 hours"}, {86399, "23 hours"},     {86400, "1 day"},
      {172800, "2 days"}};
  for (const auto& [Left, Text] : Times) {
    TIngameShopOffer O = Offer(1, "x", 1);
    O.m_SaleEnd = NOW + Left;
    EXPECT_EQ(O.getRemainingTimeText(), Text) << Left;
  }
  struct TDiscount {
    uint32_t Price, Original;
    const char* Text;
  };
  // Percentages are rounded to the nearest: 2 of 3 saves 33.3 and gives 33, 1 of 200 saves 99.5
  // and gives 100. An original price of 0 counts as the price itself, so even 0 of 0 gives 0, and
  // the largest original price must not overflow.
  for (const TDiscount& D :
       {TDiscount{75, 100, "-25%"}, TDiscount{2, 3, "-33%"}, TDiscount{1, 200, "-100%"}, TDiscount{100, 100, "-0%"},
        TDiscount{80, 0, "-0%"}, TDiscount{0, 0, "-0%"}, TDiscount{1, 0xFFFFFFFFu, "-100%"}}) {
    TIngameShopOffer O = Offer(1, "x", D.Price);
    O.m_OriginalPrice = D.Original;
    EXPECT_EQ(O.getDiscountText(), D.Text) << D.Price << " of " << D.Original;
  }
}

TEST_F(StoreModelTest, ListLinesPriceTextsAndSaleEnds) {
  TIngameShopOffer Dye = Offer(1, "Dye", 80);
  Dye.m_OriginalPrice = 100;
  Dye.m_Badge = 2;
  Dye.m_SaleEnd = NOW + 3 * 86400;
  // The space after the badge belongs to the badge's coloured section. 80 instead of 100 coins
  // makes the 20%, and 3 * 86400 seconds make the 3 days.
  EXPECT_THAT(Sections(Dye.getListText()),
              ElementsAre("Sale (247,175,72)", "Dye", " | 80 Coins", " (-20%, 3 days left)"));
  EXPECT_EQ(Dye.getListText().getText(), "Sale Dye | 80 Coins (-20%, 3 days left)");
  EXPECT_EQ(Dye.getPriceText(), "Sale price: 80 Coins (-20%, original price: 100 Coins)");
  EXPECT_EQ(Dye.getSaleEndText(), "Sale ends: 2023-11-17 22:13 (3 days left)");
  // A sale that has ended still shows its bracket, with no time.
  Dye.m_SaleEnd = NOW - 1;
  EXPECT_EQ(Dye.getListText().getText(), "Sale Dye | 80 Coins (-20%,  left)");
  // Last chance without sale fields; an unavailable offer is greyed.
  TIngameShopOffer Last = Offer(2, "Cape", 50);
  Last.m_Badge = 3;
  Last.m_Disabled = 1;
  // Only the name and the price turn grey; the badge keeps its own colour.
  EXPECT_THAT(Sections(Last.getListText()),
              ElementsAre("Last Chance (247,175,72)", "Cape(120,120,120)", " | 50 Coins(120,120,120)"));
  // A price above 2^31 stays positive.
  EXPECT_EQ(Offer(3, "Big", 0x80000000u).getListText().getText(), "Big | 2147483648 Coins");
}

TEST_F(StoreModelTest, HistoryLines) {
  // The amount is passed as the packet's unsigned bits and turned signed here: 0xFFFFFF9C is
  // 4294967196, less 2^32 is -100.
  auto Entry = [](uint32_t Amount, int Kind) {
    TIngameShopHistoryEntry E;
    E.m_Time = static_cast<uint32_t>(NOW);
    E.m_Amount = static_cast<int32_t>(Amount);
    E.m_Kind = Kind;
    E.m_Description = "Bought";
    return E;
  };
  EXPECT_THAT(Sections(Entry(0xFFFFFF9Cu, 0).getText()),
              ElementsAre("2023-11-14, 22:13:20: ", "-100(211,60,60)", " Bought"));
  // A gain gets a plus sign and grouped digits, while a zero below has neither sign nor colour.
  EXPECT_THAT(Sections(Entry(1500, 0).getText()),
              ElementsAre("2023-11-14, 22:13:20: ", "+1,500(68,173,37)", " Bought"));
  EXPECT_THAT(Sections(Entry(0, 0).getText()), ElementsAre("2023-11-14, 22:13:20: ", "0", " Bought"));
  // For a gift or a refund a word stands in place of the amount, so the 5 appears nowhere.
  EXPECT_THAT(Sections(Entry(5, 1).getText()), ElementsAre("2023-11-14, 22:13:20: ", "Gift(14,132,218)", " Bought"));
  EXPECT_THAT(Sections(Entry(5, 2).getText()),
              ElementsAre("2023-11-14, 22:13:20: ", "Refunded(14,132,218)", " Bought"));
  // A kind outside 0 to 2 leaves the middle section out and keeps the date and the description.
  EXPECT_THAT(Sections(Entry(5, 9).getText()), ElementsAre("2023-11-14, 22:13:20: ", " Bought"));
}

}  // namespace

/*
 * Checks the trade amount limit by calling it directly, and the two trade windows by driving them
 * through the functions that open, update and close them. A test then reads back what shows:
 * button and list texts, grid hits, slider values, and the commands that went out. The settings,
 * the inventory and the trade offers are shared by all tests, so the fixtures reset what their
 * tests change. Both Open helpers end by draining the sent messages, so a later check of the
 * commands sees only what the test itself caused.
 */
#include "sidepanel/ContentWindowsTrade.h"

#include <gtest/gtest.h>

#include "gui/ActionState.h"
#include "platform/Compiler.h"
#include "shell/MainWindow.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/SidePanelFixture.h"
#include "world/Inventory.h"

namespace {

using namespace sidepanel_test;

class TradeAmountTest : public SidePanelTest {
 protected:
  // The settings outlive a test, and these three flags change the limit for the same arguments.
  // One left on would shift the results of whichever test runs next.
  void TearDown() override {
    Settings.BuyWithBackpacks = Settings.IgnoreCapacity = Settings.SellEquipped = false;
    SidePanelTest::TearDown();
  }
};

TEST_F(TradeAmountTest, MoneyCapacityAndBackpacksLimitABuy) {
  // Capacity and Weight are in hundredths of an oz. Amount is what is asked for, Max what must
  // come back both as the result and in the reference argument.
  struct TCase {
    const char* Name;
    bool Backpacks, IgnoreCapacity;
    int Type;
    uint64_t Money;
    uint32_t Capacity, Weight, Price;
    int Amount, Max;
  };
  // Without backpacks the limit is the smallest of the amount asked, money / price and capacity /
  // weight: 1050 / 100 gives 10. With them, 20 ropes fit one backpack of 20 gold, so one gold less
  // than 21 ropes need (144 instead of 145) falls back to 20 ropes for 120. The large rows catch
  // narrowing: the low 32 bits of 2^40 are all zero, so money cut to 32 bits would buy nothing
  // instead of 100.
  const TCase Cases[] = {
      {"no money", false, false, w::Rope, 0, 100000, 100, 5, 100, 0},
      {"money", false, false, w::Rope, 50, 100000, 100, 5, 100, 10},
      {"the amount asked", false, false, w::Rope, 5000, 100000, 100, 5, 7, 7},
      {"at most 100", false, false, w::Rope, 5000, 100000, 100, 5, 500, 100},
      {"capacity", false, false, w::Rope, 5000, 1050, 100, 5, 100, 10},
      {"weight 0 counts as 1", false, false, w::Rope, 5000, 42, 0, 5, 100, 42},
      {"price 0 counts as 1", false, false, w::Rope, 42, 100000, 1, 0, 100, 42},
      {"capacity ignored", false, true, w::Rope, 5000, 0, 100, 5, 100, 100},
      // 21 pieces of a non-stackable ware need two backpacks: 40 gold, 36.00 oz.
      {"two backpacks", true, false, w::Rope, 21 * 5 + 40, 21 * 100 + 3600, 100, 5, 100, 21},
      {"the second backpack not paid", true, false, w::Rope, 21 * 5 + 39, 100000, 100, 5, 100, 20},
      {"the second backpack too heavy", true, false, w::Rope, 5000, 21 * 100 + 3599, 100, 5, 100, 20},
      {"a stack in one backpack", true, false, w::GoldCoin, 100 + 20, 100000, 1, 1, 100, 100},
      {"backpacks with capacity ignored", true, true, w::Rope, 21 * 5 + 40, 0, 100, 5, 100, 21},
      // Prices and money beyond 2^31 stay unsigned.
      {"a price above 2^31", false, false, w::Rope, 3000000000ull * 3, 100000, 1, 3000000000u, 100, 3},
      {"money above 2^32", false, false, w::Rope, 1ull << 40, 100000, 1, 4294967295u, 100, 100},
      {"weight above 2^31", false, false, w::Rope, 5000, 4294967295u, 3000000000u, 1, 100, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Settings.BuyWithBackpacks = C.Backpacks;
    Settings.IgnoreCapacity = C.IgnoreCapacity;
    SetPlayerCapacity(C.Capacity);
    // The call overwrites its last argument, so the constant row hands over a copy.
    int Amount = C.Amount;
    EXPECT_EQ(GetMaxTradeAmount(true, C.Type, C.Money, C.Weight, C.Price, Amount), C.Max);
    EXPECT_EQ(Amount, C.Max);
  }
}

// Money, weight and price are passed as 0 and do not limit a sale. The amount is held to 100
// before the worn pieces come off: 150 becomes 100 and then 50, whereas subtracting first would
// give 100.
TEST_F(TradeAmountTest, ASaleLeavesThePiecesWornUnlessAsked) {
  SetInventoryObject(TObjectInstance(w::GoldCoin, 30), 5);
  SetInventoryObject(TObjectInstance(w::GoldCoin, 20), 6);
  SetInventoryObject(TObjectInstance(w::Rope, 0), 2);
  int Amount = 150;
  EXPECT_EQ(GetMaxTradeAmount(false, w::GoldCoin, 0, 0, 0, Amount), 50);  // 100 less the 50 worn
  Amount = 1;
  EXPECT_EQ(GetMaxTradeAmount(false, w::Rope, 0, 0, 0, Amount), 0);
  // A negative amount is raised to 0, and no vial is worn that could take it below.
  Amount = -5;
  EXPECT_EQ(GetMaxTradeAmount(false, w::Vial, 0, 0, 0, Amount), 0);
  Settings.SellEquipped = true;
  Amount = 150;
  EXPECT_EQ(GetMaxTradeAmount(false, w::GoldCoin, 0, 0, 0, Amount), 100);
}

// The trade window opened on an own offer of Own objects, with a counter
// offer of Counter objects when Counter > 0.
class TradeWindowTest : public SidePanelTest {
 protected:
  // The offers are not part of the window, so they are emptied before a test builds its own.
  void SetUp() override {
    SidePanelTest::SetUp();
    CloseTradeOffers();
  }
  // The hit test leaves the last action state of its loop set, and in that state clicks no longer
  // look at objects.
  void TearDown() override {
    SetActionState(ACTIONSTATE_NONE);
    SidePanelTest::TearDown();
  }
  // The own offer is filled before the window opens, and the counter offer comes after, as an
  // update to the open window. With Counter 0 the window stays in its waiting state.
  CContentWindow* Open(int Own, int Counter) {
    InitOwnOffer("Me");
    for (int i = 0; i < Own; ++i) AddOwnOfferObject(TObjectInstance(w::Rope, 0));
    OpenTradeWindow();
    if (Counter > 0) CounterOffer(Counter);
    Sent();
    return Window();
  }
  // Calling this again starts a new counter offer instead of adding to the old one. The coins get
  // the counts 1, 2, 3 and so on.
  static void CounterOffer(int Counter) {
    InitCounterOffer("Partner");
    for (int i = 0; i < Counter; ++i) AddCounterOfferObject(TObjectInstance(w::GoldCoin, i + 1));
    UpdateTradeWindow();
  }
  // Looked up anew on each call, because a click can close the window and a kept pointer would
  // then dangle. The result is null once it is closed.
  static CContentWindow* Window() {
    return dynamic_cast<CContentWindow*>(MainWindow->DialogWindow->FindContentWindow(TRADE_WINDOW));
  }
  static CTradeWindow* Body() { return Window() != nullptr ? dynamic_cast<CTradeWindow*>(Window()->Body) : nullptr; }
  // Needs an open window. The texts come in the order of the child list, not from left to right,
  // and the expected lists depend on it: "Cancel" stands before the waiting text, but "Reject"
  // after "Accept".
  static std::vector<std::string> PaneTexts() {
    std::vector<std::string> Texts;
    CTradeAcceptWindow* Pane = Body()->AcceptPane;
    for (CGUIComponent* C = Pane->getFirstChild(); C != nullptr; C = C->Next) {
      if (auto* B = dynamic_cast<CGUITextButton*>(C)) Texts.push_back(B->Text);
      if (auto* T = dynamic_cast<CGUITextRectangle*>(C)) Texts.push_back(T->getFullText());
    }
    return Texts;
  }
};

// Two objects share a row, so 100 of them make 50 rows: 3 + 1 + 50 x 36 = 1804. The three objects
// of the counter offer need fewer rows and do not count.
TEST_F(TradeWindowTest, AHundredObjectsMakeAGridOf1804Pixels) {
  Open(100, 3);
  CTradePreviewWindow* Preview = Body()->PreviewPane;
  EXPECT_EQ(Preview->getGridHeight(), 1804);
  EXPECT_EQ(Body()->getMaximumHeight(), 12 + 1804 + 26);
  // The names and the buttons keep their heights, so the grid gets the remaining 162 pixels and
  // the scroll bar runs to 1804 - 162 = 1642.
  Body()->setSize(Body()->getWidth(), 200);
  EXPECT_EQ(Preview->getHeight(), 200 - 12 - 26);
  EXPECT_EQ(Preview->ScrollBar->Bar->Max, 1804 - Preview->getHeight());
  // The wheel scrolls the grid; a click then hits the scrolled rows.
  Preview->handleMouseAction(10, 10, 2);
  const int Scroll = Preview->ScrollBar->Bar->Value;
  EXPECT_GT(Scroll, 0);
  int Side = -1, Index = -1;
  // The point is the top of the first row that starts below the upper edge, whatever distance the
  // wheel scrolled. With Scroll 50, y is 3 + 36 - 14 = 25, and 25 - 3 + 50 = 72 is the start of
  // row 2, whose left object has index 4.
  ASSERT_TRUE(Preview->findObjectAt(3, 3 + 36 - Scroll % 36, Side, Index));
  EXPECT_EQ(Index, (Scroll / 36 + 1) * 2);
}

TEST_F(TradeWindowTest, HitTestsSpareTheCellEdgesAndTheEmptyColumn) {
  Open(1, 3);
  CTradePreviewWindow* Preview = Body()->PreviewPane;
  struct TCase {
    int X, Y;
    bool Hit;
    int Side, Index;
  };
  // Cells repeat every 36 pixels and the last pixel is a gap: x 37 still hits, 38 does not. At
  // (118, 39) the column is (118 - 82) / 36 = 1 and the row 1, which makes index 3, one past the
  // three objects, so it misses. Side and Index of the missing rows are fillers and are not
  // compared.
  const TCase Cases[] = {
      {3, 3, true, 0, 0},   {37, 37, true, 0, 0},  {38, 3, false, 0, 0},  {3, 38, false, 0, 0},
      {2, 3, false, 0, 0},  {3, 2, false, 0, 0},   {40, 5, false, 0, 0},  // the empty second own column
      {82, 3, true, 1, 0},  {118, 3, true, 1, 1},  {82, 39, true, 1, 2},  {118, 39, false, 0, 0},
      {81, 3, false, 0, 0}, {117, 3, false, 0, 0}, {154, 3, false, 0, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.X << "," << C.Y);
    int Side = -1, Index = -1;
    EXPECT_EQ(Preview->findObjectAt(C.X, C.Y, Side, Index), C.Hit);
    if (C.Hit) {
      EXPECT_EQ(std::make_pair(Side, Index), std::make_pair(C.Side, C.Index));
    }
  }
  // A click looks at the object, except while dragging or choosing a target.
  Click(*Preview, 83, 40);
  // The numbers are the side and the index: y 40 lies in row 1 and x 83 in the left column of the
  // counter offer, hence object 2.
  EXPECT_EQ(Commands(), std::vector<std::string>{"look in trade 1 2"});
  for (int State : {ACTIONSTATE_DRAG, ACTIONSTATE_USE_WITH, ACTIONSTATE_SELECT_HOTKEY_OBJECT, ACTIONSTATE_TRADE_WITH}) {
    SetActionState(State);
    Preview->handleRightButtonUp(83, 40, 0);
    EXPECT_TRUE(Sent().empty()) << State;
  }
}

TEST_F(TradeWindowTest, TheAcceptPaneWaitsOffersAndAcceptsWhatTheGridShows) {
  Open(2, 0);
  EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"Cancel", "Please wait for a\ncounteroffer"}));
  CounterOffer(1);
  CounterOffer(2);  // a second counter offer replaces the first
  EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"Accept", "Reject"}));
  EXPECT_EQ(GetCounterOffer().Count, 2);
  EXPECT_EQ(Body()->NamesPane->CounterName->getFullText(), "Partner");
  // "Accept" deletes its own button while its click runs.
  CGUITextButton* Accept = Body()->AcceptPane->AcceptButton;
  // The click goes through the whole window, as a real one does. Afterwards Accept points to a
  // deleted button and must not be used.
  ClickOn(*Window(), Accept);
  EXPECT_EQ(Commands(), std::vector<std::string>{"accept trade"});
  EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"Please wait for \nyour partner to accept.", "Reject"}));
  // The button could not be freed while its own handler was running; zero shows that it is no
  // longer waiting for deletion either.
  EXPECT_EQ(GetNumberOfDeferredDeletions(), 0);
  // A further counter offer must be accepted again.
  CounterOffer(3);
  EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"Accept", "Reject"}));
  // Three counter objects need two rows against one row for the two own objects, and the longer
  // side decides.
  EXPECT_EQ(Body()->PreviewPane->getGridHeight(), 3 + 1 + 2 * 36);
}

TEST_F(TradeWindowTest, ThePlayersCloseIsSentAndTheServersIsNot) {
  Open(1, 0);
  // RejectButton is also the button that reads "Cancel" while no counter offer has come.
  ClickOn(*Window(), Body()->AcceptPane->RejectButton);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Commands(), std::vector<std::string>{"close trade"});
  EXPECT_EQ(GetOwnOffer().Count, 0);
  Open(1, 1);
  ClickOn(*Window(), Body()->AcceptPane->RejectButton);
  EXPECT_EQ(Commands(), std::vector<std::string>{"close trade"});
  Open(1, 1);
  // This must come before the window closes: it empties the own offer, and the window sends its
  // close only while that offer stands.
  ReceiveCloseTrade();
  CloseTradeWindow();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

// The NPC trade window opened on wares; the player carries Capacity.
class NPCTradeTest : public SidePanelTest {
 protected:
  // The sort orders go back to name for buying and owned amount for selling, which the tests rely
  // on when they pick lines by number.
  void TearDown() override {
    Settings.BuyWithBackpacks = Settings.IgnoreCapacity = Settings.SellEquipped = false;
    Settings.SortOrderBuy = 0;
    Settings.SortOrderSell = 2;
    SidePanelTest::TearDown();
  }
  // A price of 0 means that the ware is not traded in that direction and is missing from that
  // list.
  struct TWareRow {
    int Type, Data;
    const char* Name;
    uint32_t Weight, Buy, Sell;
  };
  // The array must come from new[] and is not freed here, because the window takes it over.
  static TNPCWare* Wares(const std::vector<TWareRow>& Rows) {
    auto* Array = new TNPCWare[Rows.size()];
    for (size_t i = 0; i < Rows.size(); ++i) {
      Array[i].ObjectType = static_cast<uint16_t>(Rows[i].Type);
      Array[i].Data = static_cast<uint8_t>(Rows[i].Data);
      std::snprintf(Array[i].Name, sizeof Array[i].Name, "%s", Rows[i].Name);
      Array[i].Weight = Rows[i].Weight;
      Array[i].BuyPrice = Rows[i].Buy;
      Array[i].SellPrice = Rows[i].Sell;
    }
    return Array;
  }
  static const std::vector<TWareRow>& Standard() {
    static const std::vector<TWareRow> Rows = {
        {w::Rope, 0, "rope", 1800, 50, 8},
        {w::Vial, 7, "Vial", 180, 5, 3},
        {w::Arrow, 0, "arrow", 70, 3, 0},
        {w::Backpack, 0, "backpack", 1800, 0, 4},
        {w::Torch, 0, "Crown", 500, 3000000000u, 1},
        {w::Candle, 0, "candle", 4294967295u, 2, 2},
    };
    return Rows;
  }
  CNPCTradeWindow* Open(const std::vector<TWareRow>& Rows) {
    OpenNPCTradeWindow(static_cast<int>(Rows.size()), Wares(Rows));
    Sent();
    return Body();
  }
  static CNPCTradeWindow* Body() {
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(NPCTRADE_WINDOW);
    return Window != nullptr ? dynamic_cast<CNPCTradeWindow*>(Window->getBody()) : nullptr;
  }
  // Each line with a '-' before it when it is greyed.
  static std::vector<std::string> Lines() {
    std::vector<std::string> Out;
    CGUIListbox* List = Body()->WaresPane->List;
    for (int i = 0; i < List->Lines; ++i) {
      // Grey is recognised by its red value of 128 alone, so a change of the list's colours has to
      // be followed here.
      const bool Grey = List->LineList[static_cast<size_t>(i)]->getTextStyle().Red == 128;
      // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
      ORVEK_GCC_IGNORE("-Wrestrict")
      Out.push_back((Grey ? "-" : "") + List->getLineText(i));
      ORVEK_GCC_RESTORE
    }
    return Out;
  }
  // The copy is handed over for good. Its spare element lies beyond the count passed and gives
  // even an empty list a real array.
  static void Goods(uint64_t Money, const std::vector<TNPCGood>& List) {
    auto* Array = new TNPCGood[List.size() + 1];
    std::copy(List.begin(), List.end(), Array);
    SetNPCTradePlayerGoods(Money, static_cast<int>(List.size()), Array);
  }
  static void Mode(bool Buy) {
    ClickOn(*Body(), Buy ? Body()->BuySellPane->BuyButton : Body()->BuySellPane->SellButton);
  }
  // Line counts in the list as shown, not in the array of wares. Firing the target afterwards lets
  // the deal pane take over the ware.
  static void Select(int Line) {
    CGUIListbox* List = Body()->WaresPane->List;
    List->select(Line);
    List->SelectTarget.fire();
  }
};

TEST_F(NPCTradeTest, TheListSortsAndGreysByModeOrderAndMoney) {
  SetPlayerCapacity(100000);
  Open(Standard());
  // Money 0: every buy line is grey; prices and weights stay unsigned.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"-arrow: 3 gold, 0.70 oz", "-candle: 2 gold, 42949672.95 oz",
                                               "-Crown: 3000000000 gold, 5.00 oz", "-rope: 50 gold, 18.00 oz",
                                               "-Vial: 5 gold, 1.80 oz"}));
  // Goods never match a ware of data other than 0.
  Goods(10, {{w::Vial, 0, 9}, {w::Rope, 0, 2}, {w::Backpack, 0, 2}, {w::Candle, 0, 2}, {0, 0, 7}});
  // The new order shows only after the refresh. Money 10 pays for the arrow at 3 and the Vial at
  // 5; the candle costs just 2 but weighs far more than the capacity of 1000.00 oz, so it stays
  // grey.
  Settings.SortOrderBuy = 1;
  RefreshNPCTradeWares();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"-candle: 2 gold, 42949672.95 oz", "arrow: 3 gold, 0.70 oz",
                                               "Vial: 5 gold, 1.80 oz", "-rope: 50 gold, 18.00 oz",
                                               "-Crown: 3000000000 gold, 5.00 oz"}));
  Settings.SortOrderBuy = 2;
  RefreshNPCTradeWares();
  EXPECT_EQ(Lines().front(), "arrow: 3 gold, 0.70 oz");
  EXPECT_EQ(Lines().back(), "-candle: 2 gold, 42949672.95 oz");
  // The sell list: the most numerous goods first, equal counts by name.
  Mode(false);
  // Backpack, candle and rope tie at two pieces each. The Vial has data 7, so the nine vials of
  // data 0 do not count for it, and it ends up with the Crown at zero.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"backpack: 4 gold, 18.00 oz", "candle: 2 gold, 42949672.95 oz",
                                      "rope: 8 gold, 18.00 oz", "-Crown: 1 gold, 5.00 oz", "-Vial: 3 gold, 1.80 oz"}));
  Settings.SortOrderSell = 1;
  RefreshNPCTradeWares();
  EXPECT_EQ(Lines().front(), "-Crown: 1 gold, 5.00 oz");
  // A rope worn on the body is not for sale.
  SetInventoryObject(TObjectInstance(w::Rope, 0), 6);
  // Two ropes are owned and both are now worn, which leaves none to sell. At 8 gold the rope has
  // the highest sell price and so comes last.
  SetInventoryObject(TObjectInstance(w::Rope, 0), 5);
  RefreshNPCTradeWares();
  EXPECT_EQ(Lines().back(), "-rope: 8 gold, 18.00 oz");
  // The window is as high as its list.
  EXPECT_EQ(Body()->getMaximumHeight(), 14 * 5 + 6 + 28 + 66);
  EXPECT_EQ(Body()->getMinimumHeight(), 142);
}

TEST_F(NPCTradeTest, TheSelectionStaysAcrossRefillsModesAndOffers) {
  SetPlayerCapacity(100000);
  Open(Standard());
  Goods(1000, {{w::Rope, 0, 3}});
  Select(3);  // rope
  EXPECT_EQ(Body()->DealPane->WareName, "rope");
  EXPECT_EQ(Body()->DealPane->AmountSlider->Slider->Value, 1);
  Mode(false);
  EXPECT_EQ(Body()->DealPane->WareName, "rope");
  EXPECT_EQ(Body()->DealPane->AmountSlider->Slider->Value, 1);  // the same type keeps the amount
  Mode(true);
  Goods(1000, {{w::Rope, 0, 3}});
  EXPECT_EQ(Body()->WaresPane->List->getLineText(Body()->WaresPane->List->getSelection()), "rope: 50 gold, 18.00 oz");
  // A new offer keeps the ware by type and data; arrows are sold only.
  OpenNPCTradeWindow(2, Wares({{w::Arrow, 0, "arrow", 70, 0, 1}, {w::Rope, 0, "rope", 1800, 60, 8}}));
  EXPECT_EQ(Body()->DealPane->WareName, "rope");
  // The kept selection takes the price of the new offer, 60 instead of 50.
  EXPECT_EQ(Body()->DealPane->WarePrice, 60u);
  // The arrows of the sell list are not listed to buy: the selection goes.
  Mode(false);
  // No goods have arrived since the new offer, so both wares count as 0 owned and the name puts
  // the arrow first. A greyed line can still be selected.
  Select(0);
  EXPECT_EQ(Body()->DealPane->WareName, "arrow");
  Mode(true);
  EXPECT_EQ(Body()->WaresPane->List->getSelection(), -1);
  EXPECT_EQ(Body()->DealPane->WareType, 0);
  EXPECT_EQ(Body()->DealPane->Description, "Please select an item you want to buy");
}

TEST_F(NPCTradeTest, OkSendsTheBuyAndSellBytes) {
  SetPlayerCapacity(1000000);
  Open(Standard());
  Goods(5000, {{w::Rope, 0, 30}, {w::Candle, 0, 2}});
  CNPCTradeDealWindow* Deal = Body()->DealPane;
  ClickOn(*Body(), Deal->OkButton);  // nothing chosen
  EXPECT_TRUE(Sent().empty());
  Select(3);  // rope, 50 gold
  // 5000 gold pay for exactly 100 ropes at 50, which is also the upper bound for one deal.
  EXPECT_EQ(Deal->AmountSlider->Slider->Max, 100);
  Deal->AmountSlider->Slider->setValue(21);
  Settings.BuyWithBackpacks = true;
  // Changing a setting does not reach the pane by itself, so the total is worked out again: 21 x
  // 50 + 2 x 20 = 1090.
  Deal->updateDeal();
  EXPECT_EQ(Deal->PriceValue->getFullText(), "1090");  // 21 x 50 and two backpacks
  EXPECT_EQ(Deal->Description, "Buy 21x rope for 1090 gold");
  EXPECT_EQ(Deal->OkButton->Tooltip, Deal->Description);
  EXPECT_EQ(Deal->GoldValue->getFullText(), "5000");
  Settings.IgnoreCapacity = true;
  ClickOn(*Body(), Deal->OkButton);
  // The picture looks at the ware.
  Click(*Deal, Deal->getWidth() - 20, 20);
  Mode(false);  // rope stays chosen, with its amount
  EXPECT_EQ(Deal->AmountSlider->Slider->Value, 21);
  ClickOn(*Body(), Deal->OkButton);
  // The command carries the opposite of the setting: with SellEquipped on, "keep equipped" is 0.
  Settings.SellEquipped = true;
  ClickOn(*Body(), Deal->OkButton);
  // Nothing was drained since the click without a ware, so this checks all four clicks and their
  // order.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"buy 115/0 x21 ignore capacity 1 backpacks 1", "look at ware 115/0",
                                                  "sell 115/0 x21 keep equipped 1", "sell 115/0 x21 keep equipped 0"}));
  // A total beyond 32 bits, and money beyond 2^32.
  Mode(true);
  Goods(1ull << 40, {});
  Select(2);  // Crown, 3000000000 gold
  // 100 x 3000000000 exceeds 32 bits, and the money of 2^40 is enough to pay it.
  Deal->AmountSlider->Slider->setValue(100);
  Settings.BuyWithBackpacks = false;
  Deal->updateDeal();
  EXPECT_EQ(Deal->PriceValue->getFullText(), "300000000000");
  EXPECT_EQ(Deal->GoldValue->getFullText(), "1099511627776");
  // The right click asks for the list's menu; closing sends the close.
  Body()->WaresPane->handleRightButtonUp(5, 5, 0);
  EXPECT_THAT(Posted(), testing::Contains(std::vector<intptr_t>{MSG_WARES_CONTEXT_MENU, 1, 0}));
  CloseNPCTradeWindow();
  // The close stands alone, so switching the mode, new goods, selecting and moving the slider sent
  // no command.
  EXPECT_EQ(Commands(), std::vector<std::string>{"close npc trade"});
}

}  // namespace

#include "sidepanel/ContentWindowsTrade.h"

#include <gtest/gtest.h>

#include "gui/ActionState.h"
#include "shell/MainWindow.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/SidePanelFixture.h"
#include "world/Inventory.h"

namespace {

using namespace sidepanel_test;

class TradeAmountTest : public SidePanelTest {
 protected:
  void TearDown() override {
    Settings.BuyWithBackpacks = Settings.IgnoreCapacity = Settings.SellEquipped = false;
    SidePanelTest::TearDown();
  }
};

TEST_F(TradeAmountTest, MoneyCapacityAndBackpacksLimitABuy) {
  struct TCase {
    const char* Name;
    bool Backpacks, IgnoreCapacity;
    int Type;
    uint64_t Money;
    uint32_t Capacity, Weight, Price;
    int Amount, Max;
  };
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
    int Amount = C.Amount;
    EXPECT_EQ(GetMaxTradeAmount(true, C.Type, C.Money, C.Weight, C.Price, Amount), C.Max);
    EXPECT_EQ(Amount, C.Max);
  }
}

TEST_F(TradeAmountTest, ASaleLeavesThePiecesWornUnlessAsked) {
  SetInventoryObject(TObjectInstance(w::GoldCoin, 30), 5);
  SetInventoryObject(TObjectInstance(w::GoldCoin, 20), 6);
  SetInventoryObject(TObjectInstance(w::Rope, 0), 2);
  int Amount = 150;
  EXPECT_EQ(GetMaxTradeAmount(false, w::GoldCoin, 0, 0, 0, Amount), 50);  // 100 less the 50 worn
  Amount = 1;
  EXPECT_EQ(GetMaxTradeAmount(false, w::Rope, 0, 0, 0, Amount), 0);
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
  void SetUp() override {
    SidePanelTest::SetUp();
    CloseTradeOffers();
  }
  void TearDown() override {
    SetActionState(ACTIONSTATE_NONE);
    SidePanelTest::TearDown();
  }
  CContentWindow* Open(int Own, int Counter) {
    InitOwnOffer("Me");
    for (int i = 0; i < Own; ++i) AddOwnOfferObject(TObjectInstance(w::Rope, 0));
    OpenTradeWindow();
    if (Counter > 0) CounterOffer(Counter);
    Sent();
    return Window();
  }
  static void CounterOffer(int Counter) {
    InitCounterOffer("Partner");
    for (int i = 0; i < Counter; ++i) AddCounterOfferObject(TObjectInstance(w::GoldCoin, i + 1));
    UpdateTradeWindow();
  }
  static CContentWindow* Window() {
    return dynamic_cast<CContentWindow*>(MainWindow->DialogWindow->FindContentWindow(TRADE_WINDOW));
  }
  static CTradeWindow* Body() { return Window() != nullptr ? dynamic_cast<CTradeWindow*>(Window()->Body) : nullptr; }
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

TEST_F(TradeWindowTest, AHundredObjectsMakeAGridOf1804Pixels) {
  Open(100, 3);
  CTradePreviewWindow* Preview = Body()->PreviewPane;
  EXPECT_EQ(Preview->getGridHeight(), 1804);
  EXPECT_EQ(Body()->getMaximumHeight(), 12 + 1804 + 26);
  Body()->setSize(Body()->getWidth(), 200);
  EXPECT_EQ(Preview->getHeight(), 200 - 12 - 26);
  EXPECT_EQ(Preview->ScrollBar->Bar->Max, 1804 - Preview->getHeight());
  // The wheel scrolls the grid; a click then hits the scrolled rows.
  Preview->handleMouseAction(10, 10, 2);
  const int Scroll = Preview->ScrollBar->Bar->Value;
  EXPECT_GT(Scroll, 0);
  int Side = -1, Index = -1;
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
  const TCase Cases[] = {
      {3, 3, true, 0, 0},     {37, 37, true, 0, 0},  {38, 3, false, 0, 0}, {3, 38, false, 0, 0},
      {2, 3, false, 0, 0},    {3, 2, false, 0, 0},   {40, 5, false, 0, 0},  // the empty second own column
      {82, 3, true, 1, 0},    {118, 3, true, 1, 1},  {82, 39, true, 1, 2},  {118, 39, false, 0, 0},
      {81, 3, false, 0, 0},   {117, 3, false, 0, 0}, {154, 3, false, 0, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.X << "," << C.Y);
    int Side = -1, Index = -1;
    EXPECT_EQ(Preview->findObjectAt(C.X, C.Y, Side, Index), C.Hit);
    if (C.Hit) EXPECT_EQ(std::make_pair(Side, Index), std::make_pair(C.Side, C.Index));
  }
  // A click looks at the object, except while dragging or choosing a target.
  Click(*Preview, 83, 40);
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
  ClickOn(*Window(), Accept);
  EXPECT_EQ(Commands(), std::vector<std::string>{"accept trade"});
  EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"Please wait for \nyour partner to accept.", "Reject"}));
  EXPECT_EQ(GetNumberOfDeferredDeletions(), 0);
  // A further counter offer must be accepted again.
  CounterOffer(3);
  EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"Accept", "Reject"}));
  EXPECT_EQ(Body()->PreviewPane->getGridHeight(), 3 + 1 + 2 * 36);
}

TEST_F(TradeWindowTest, ThePlayersCloseIsSentAndTheServersIsNot) {
  Open(1, 0);
  ClickOn(*Window(), Body()->AcceptPane->RejectButton);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Commands(), std::vector<std::string>{"close trade"});
  EXPECT_EQ(GetOwnOffer().Count, 0);
  Open(1, 1);
  ClickOn(*Window(), Body()->AcceptPane->RejectButton);
  EXPECT_EQ(Commands(), std::vector<std::string>{"close trade"});
  Open(1, 1);
  ReceiveCloseTrade();
  CloseTradeWindow();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace

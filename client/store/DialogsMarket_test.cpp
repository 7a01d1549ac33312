// The market dialogs over the recording surface: the browse dialog's
// filters, line texts and styles, the delayed browse request on a fake
// clock, the accept and create limits with the fee, the keys; the
// own-offers dialog's views, cancel and captions. Commands are decoded with
// the loopback server's own reader.
#include "store/DialogsMarket.h"

#include <gmock/gmock.h>

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "protocol/CommandCapture.h"
#include "protocol/MessageQueue.h"
#include "shell/InputRouting.h"
#include "store/MarketFixture.h"
#include "tools/game/ClientCommands.h"

namespace {

namespace game = tools::game;
using namespace market_test;
using ::testing::ElementsAre;

bool SameStyle(const TTextStyle& A, const TTextStyle& B) {
  return A.FontNumber == B.FontNumber && A.Red == B.Red && A.Green == B.Green && A.Blue == B.Blue;
}

class MarketDialogTest : public TMarketFixture<TCommandCapture<LookFixture>> {
 protected:
  void TearDown() override {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
    TMarketFixture<TCommandCapture<LookFixture>>::TearDown();
  }
  CMarketBrowseOffersDialog* Open() {
    CloseModalWindow();
    ModalWindow = OpenMarketDialog();
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Frame = static_cast<CGUIModalDialog*>(ModalWindow);
    Browse = dynamic_cast<CMarketBrowseOffersDialog*>(Frame->Dialog);
    return Browse;
  }
  CMarketOwnOffersDialog* OpenOwn() {
    CloseModalWindow();
    ModalWindow = OpenMarketOwnOffersDialog();
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Frame = static_cast<CGUIModalDialog*>(ModalWindow);
    return dynamic_cast<CMarketOwnOffersDialog*>(Frame->Dialog);
  }
  std::vector<std::string> Commands() {
    std::vector<std::string> Out;
    for (const auto& Payload : Sent()) {
      const auto Command = game::DecodeMarketCommand(Payload);
      Out.push_back(Command ? game::DescribeMarketCommand(*Command) : "other " + std::to_string(Payload.at(0)));
    }
    Frames.clear();
    return Out;
  }
  static std::vector<std::string> Lines(CGUIListbox* List) {
    std::vector<std::string> Out;
    for (int i = 0; i < List->Lines; ++i) Out.push_back(List->getLineText(i));
    return Out;
  }
  static TTextStyle StyleOf(CGUIListbox* List, int Line) {
    return List->LineList.at(static_cast<size_t>(Line))->getTextStyle();
  }
  static void Choose(CGUIListbox* List, int Line) {
    List->select(Line);
    TGUIEventScope Scope;
    List->SelectTarget.fire();
  }
  static void Click(CGUIButton* Button) {
    TGUIEventScope Scope;
    Button->handleLeftButtonDown(1, 1, 0);
    Button->handleLeftButtonUp(1, 1, 0);
  }
  static void Fire(CGUIComponent* Target, int EventID) {
    TGUIEventScope Scope;
    Target->handleEvent(EventID);
  }
  void ChooseCategory(int Category) {
    const int* End = CMarketBrowseOffersDialog::CATEGORY_ORDER + 23;
    const int* Found = std::find(CMarketBrowseOffersDialog::CATEGORY_ORDER, End, Category);
    ASSERT_NE(Found, End);
    Choose(Browse->CategoryList, static_cast<int>(Found - CMarketBrowseOffersDialog::CATEGORY_ORDER));
  }
  void ChooseType(int Type) {
    const auto Found = std::find(Browse->ObjectTypes.begin(), Browse->ObjectTypes.end(), Type);
    ASSERT_NE(Found, Browse->ObjectTypes.end()) << Type;
    Choose(Browse->ObjectList, static_cast<int>(Found - Browse->ObjectTypes.begin()));
  }
  void Keys(const std::string& Text) {
    TGUIEventScope Scope;
    for (char C : Text) Browse->handleKey(static_cast<unsigned char>(C));
  }
  void Key(int Code) {
    TGUIEventScope Scope;
    Browse->handleKey(Code);
  }
  void Draw() {
    TGUIEventScope Scope;
    Frame->Dialog->draw(0, 0, 0);
  }
  void Price(const char* Text) {
    Browse->PriceEdit->setText(Text);
    Fire(Browse, Browse->SellChoice->Checked ? 915 : 916);
  }
  // Offers of the browsed type arrive as the browse answer puts them.
  static void Offer(bool Side, uint32_t Timestamp, uint16_t Amount, uint32_t Price, int Type = Sword) {
    AddMarketOffer(2, Side, Timestamp, 1, Type, Amount, Price, 4, "Mira");
    SortMarketOffers(2, Side);
  }
  static std::pair<int, int> Range(CGUIButtonSlider* Slider) { return {Slider->Slider->Min, Slider->Slider->Max}; }

  CGUIModalDialog* Frame = nullptr;
  CMarketBrowseOffersDialog* Browse = nullptr;
};

TEST_F(MarketDialogTest, TheFrameCategoriesAndTheMarker) {
  Open();
  ASSERT_NE(Browse, nullptr);
  EXPECT_STREQ(Frame->Caption, "Market Offers");
  EXPECT_STREQ(Frame->OkButton->Text, "My Offers");
  EXPECT_STREQ(Frame->CancelButton->Text, "Close");
  EXPECT_STREQ(Frame->ThirdButton->Text, "Details");
  EXPECT_STREQ(Frame->FourthButton->Text, "Offers");
  EXPECT_TRUE(IsEmptyEventTarget(Frame->OkTarget));
  EXPECT_EQ(MarketDialog, MARKETDIALOG_BROWSE);
  const std::vector<std::string> Categories = Lines(Browse->CategoryList);
  ASSERT_EQ(Categories.size(), 23u);
  EXPECT_EQ(Categories[6], "Helmets and Hats ");
  EXPECT_EQ(Categories[13], "Orvek Coins");
  EXPECT_EQ(Categories[22], "Weapons: All");
  EXPECT_EQ(Browse->CategoryList->getSelection(), -1);
  // Neither a category nor a search: no types, and the weapon filters off.
  EXPECT_TRUE(Browse->ObjectTypes.empty());
  EXPECT_FALSE(Browse->OneHandFilter->Enabled);
  CloseModalWindow();
  EXPECT_EQ(MarketDialog, MARKETDIALOG_NONE);
  // The own-offers dialog leaves another dialog's marker alone.
  auto* Other = new CMarketBrowseOffersDialog();
  MarketDialog = MARKETDIALOG_OWN_OFFERS;
  delete Other;
  EXPECT_EQ(MarketDialog, MARKETDIALOG_OWN_OFFERS);
}

TEST_F(MarketDialogTest, FiltersByCategorySearchLevelVocationAndHands) {
  Open();
  ChooseCategory(24);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Sword, Wand, Axe}));
  EXPECT_TRUE(Browse->OneHandFilter->Enabled);
  Click(Browse->OneHandFilter);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Sword, Wand}));
  // 2H unticks 1H.
  Click(Browse->TwoHandFilter);
  EXPECT_FALSE(Browse->OneHandFilter->Checked);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Axe}));
  Click(Browse->TwoHandFilter);
  // Level 20 is needed for the sword.
  SetPlayerExperience(10, 0, 0);
  Click(Browse->LevelFilter);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Wand, Axe}));
  SetPlayerExperience(20, 0, 0);
  Fire(Browse, 907);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Sword, Wand, Axe}));
  // Vocation 3 keeps the wand (bit 3) and the types without a mask.
  PlayerData.Vocation = 3;
  Click(Browse->VocationFilter);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Wand, Axe}));
  PlayerData.Vocation = 0;
  Fire(Browse, 907);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Axe}));
  Click(Browse->VocationFilter);
  Click(Browse->LevelFilter);

  // A category without weapons disables and unticks the hand filters.
  Click(Browse->OneHandFilter);
  ChooseCategory(7);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Helmet}));
  EXPECT_FALSE(Browse->OneHandFilter->Enabled);
  EXPECT_FALSE(Browse->OneHandFilter->Checked);
  ChooseCategory(16);  // ammunition is no weapon category for them
  EXPECT_FALSE(Browse->OneHandFilter->Enabled);

  // Searching clears the category and finds names regardless of case, and
  // enables the hand filters.
  Keys("AR");
  EXPECT_EQ(Browse->CategoryList->getSelection(), -1);
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Axe}));
  EXPECT_TRUE(Browse->TwoHandFilter->Enabled);
  // The search edit holds at most 29 characters; names are cut to 29 too.
  Browse->SearchEdit->setText("wand of vortex and more than twenty-nine");
  Keys("x");
  EXPECT_STREQ(Browse->SearchEdit->getText(), "wand of vortex and more than ");
  EXPECT_TRUE(Browse->ObjectTypes.empty());
  Browse->SearchEdit->setText("");
  Keys("D of V");
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Wand}));
  // Choosing a category empties the search.
  ChooseCategory(10);
  EXPECT_STREQ(Browse->SearchEdit->getText(), "");
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Potion}));
}

TEST_F(MarketDialogTest, TypeLinesShowDepotCountsAndTheCoinsTheirBalance) {
  AddMarketDepotItem(Arrows, 150);
  Open();
  ChooseCategory(24);
  EXPECT_THAT(Lines(Browse->ObjectList), ElementsAre("Arrow (150)", "Sword (0)", "Wand of Vortex (0)", "War Axe (0)"));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->ObjectList, 0), MARKET_NORMAL_STYLE));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->ObjectList, 1), MARKET_UNAVAILABLE_STYLE));
  ChooseCategory(23);
  EXPECT_THAT(Lines(Browse->ObjectList), ElementsAre("Orvek Coin"));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->ObjectList, 0), MARKET_UNAVAILABLE_STYLE));
  EXPECT_EQ(Browse->CoinsLine->getFullText(), "Coins: -");
  // The store's balance arrives: the coins line follows the signal at once,
  // the list with the next rebuild.
  Shop->setCoinBalance(70000, 66000);
  EXPECT_EQ(Browse->CoinsLine->getFullText(), "Coins: 66,000");
  Shop->setBalanceUpdating(true);
  EXPECT_EQ(Browse->CoinsLine->getFullText(), "Coins: 66,000 (updating)");
  MarketAccountBalance = 1234567;
  AddMarketDepotItem(Sword, 1);
  Draw();
  EXPECT_TRUE(SameStyle(StyleOf(Browse->ObjectList, 0), MARKET_NORMAL_STYLE));
  EXPECT_EQ(Browse->BalanceLine->getFullText(), "Gold: 1,234,567");
}

TEST_F(MarketDialogTest, OneBrowseRequestForTheTypeTheSelectionRestsOn) {
  Open();
  ChooseCategory(24);
  ChooseType(Sword);
  Clock.advanceMilliseconds(100);
  ChooseType(Axe);
  Clock.advanceMilliseconds(100);
  ChooseType(Wand);
  Draw();
  EXPECT_TRUE(Commands().empty());
  Clock.advanceMilliseconds(299);
  Draw();
  EXPECT_TRUE(Commands().empty());
  // The pending type again neither sends nor moves the due time.
  ChooseType(Wand);
  Clock.advanceMilliseconds(1);
  Draw();
  EXPECT_THAT(Commands(), ElementsAre("browse market 105"));
  Clock.advanceMilliseconds(1000);
  Draw();
  EXPECT_TRUE(Commands().empty());
  // The answer shows on the next frame; choosing the browsed type sends nothing.
  Offer(MARKET_SELL, 100, 3, 50, Wand);
  Draw();
  EXPECT_EQ(Browse->SideList[0]->Lines, 1);
  ChooseType(Wand);
  Clock.advanceMilliseconds(1000);
  Draw();
  EXPECT_TRUE(Commands().empty());
  // Reopening with the browsed offers selects the type and asks again.
  Open();
  EXPECT_EQ(Browse->CategoryList->getSelection(), 21);
  EXPECT_EQ(Browse->getSelectedObjectType(), Wand);
  EXPECT_EQ(GetBrowsedObjectType(), 0);
  Clock.advanceMilliseconds(300);
  Draw();
  EXPECT_THAT(Commands(), ElementsAre("browse market 105"));
}

TEST_F(MarketDialogTest, OfferLinesStylesAndDubiousPrices) {
  Open();
  ChooseCategory(20);
  ChooseType(Sword);
  SetMarketDetailObjectType(Sword);
  AddMarketStatistics(MARKET_SELL, 10, 10000, 0, 0, 5);  // reference 1,000
  MarketAccountBalance = 1100;
  Offer(MARKET_SELL, 100, 1, 1000);
  Offer(MARKET_SELL, 101, 1, 1200);  // more than the balance
  Offer(MARKET_SELL, 102, 1, 1250);  // dubious
  Offer(MARKET_BUY, 103, 1, 750);    // dubious
  Offer(MARKET_BUY, 104, 1, 760);
  Draw();
  const std::vector<std::string> Sell = Lines(Browse->SideList[0]);
  ASSERT_EQ(Sell.size(), 3u);
  EXPECT_THAT(Sell[0], testing::StartsWith("amount 1 / 1,000 gold each / 1,000 gold total / ends "));
  EXPECT_THAT(Sell[0], testing::EndsWith("(offer from Mira)"));
  EXPECT_THAT(Sell[2], testing::EndsWith("(offer from Mira) (dubious offer)"));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->SideList[0], 0), MARKET_NORMAL_STYLE));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->SideList[0], 1), MARKET_UNAVAILABLE_STYLE));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->SideList[0], 2), MARKET_WARNING_STYLE));
  const std::vector<std::string> Buy = Lines(Browse->SideList[1]);
  ASSERT_EQ(Buy.size(), 2u);
  EXPECT_THAT(Buy[0], testing::HasSubstr("760 gold each"));
  // Not in the depot: unavailable; the dubious one warns.
  EXPECT_TRUE(SameStyle(StyleOf(Browse->SideList[1], 0), MARKET_UNAVAILABLE_STYLE));
  EXPECT_THAT(Buy[1], testing::EndsWith(" (dubious offer)"));
  EXPECT_TRUE(SameStyle(StyleOf(Browse->SideList[1], 1), MARKET_WARNING_STYLE));

  // The details view shows the detail and statistics lines, wrapped.
  AddMarketDetail("Description", "A long blade of fine steel that cuts through armour as if it were cloth", true);
  Fire(Browse, 902);
  EXPECT_EQ(Browse->SideCaption[0]->getFullText(), "Details:");
  EXPECT_GT(Browse->SideList[0]->Lines, 1);
  EXPECT_EQ(Lines(Browse->SideList[1]).at(0), "Sell Offers:");
  EXPECT_FALSE(Browse->AcceptButton[0]->Enabled);
  // Another type's details are not shown.
  SetMarketDetailObjectType(Axe);
  AddMarketDetail("Attack", "3", false);
  Draw();
  EXPECT_EQ(Browse->SideList[0]->Lines, 0);
  Fire(Browse, 901);
  EXPECT_EQ(Browse->SideCaption[1]->getFullText(), "Buy Offers:");
  EXPECT_EQ(Browse->SideList[1]->Lines, 2);
}

TEST_F(MarketDialogTest, AcceptSlidersFollowBalanceDepotAndCoinStep) {
  Open();
  ChooseCategory(24);
  ChooseType(Sword);
  MarketAccountBalance = 1000;
  AddMarketDepotItem(Sword, 4);
  Offer(MARKET_SELL, 100, 50, 300);
  Offer(MARKET_BUY, 101, 10, 20);
  Draw();
  EXPECT_EQ(Range(Browse->SideSlider[0]), std::make_pair(0, 0));
  Choose(Browse->SideList[0], 0);
  // 1000 / 300 = 3 affordable of 50.
  EXPECT_EQ(Range(Browse->SideSlider[0]), std::make_pair(1, 3));
  Browse->SideSlider[0]->Slider->setValue(3);
  EXPECT_EQ(Browse->SideAmount[0]->getFullText(), "amount  3");
  EXPECT_EQ(Browse->SideTotal[0]->getFullText(), "total  900");
  Choose(Browse->SideList[1], 0);
  // 4 in the depot of 10 wanted.
  EXPECT_EQ(Range(Browse->SideSlider[1]), std::make_pair(1, 4));
  Browse->SideSlider[1]->Slider->setValue(2);
  Click(Browse->AcceptButton[1]);
  EXPECT_THAT(Commands(), ElementsAre("accept offer 101/1 x2"));
  EXPECT_TRUE(MarketRequestPending);
  // The details view empties the sliders and accepts nothing.
  Fire(Browse, 902);
  EXPECT_EQ(Range(Browse->SideSlider[0]), std::make_pair(0, 0));
  Fire(Browse, 911);
  EXPECT_TRUE(Commands().empty());
  Fire(Browse, 901);

  // The coins move in the coin step; a step of 0 counts as 1.
  for (uint16_t CoinStep : {25, 0}) {
    SCOPED_TRACE(CoinStep);
    Shop->m_CoinStep = CoinStep;
    Shop->setCoinBalance(130, 130);
    ChooseCategory(23);
    ChooseType(Coins);
    MarketAccountBalance = 100000;
    Offer(MARKET_SELL, 200, 1000, 10, Coins);
    Offer(MARKET_BUY, 201, 1000, 10, Coins);
    Draw();
    Choose(Browse->SideList[0], 0);
    Choose(Browse->SideList[1], 0);
    const int Step = CoinStep == 0 ? 1 : CoinStep;
    EXPECT_EQ(Range(Browse->SideSlider[0]), std::make_pair(Step, 1000));
    EXPECT_EQ(Browse->SideSlider[0]->Slider->ButtonRange, Step);
    EXPECT_EQ(Range(Browse->SideSlider[1]), std::make_pair(Step, 130));
    // Fewer coins than one step: nothing to accept.
    Shop->setCoinBalance(24, 24);
    Choose(Browse->SideList[1], 0);
    EXPECT_EQ(Range(Browse->SideSlider[1]), CoinStep == 0 ? std::make_pair(1, 24) : std::make_pair(0, 0));
    ClearMarketOffers();
  }
}

TEST_F(MarketDialogTest, CreateLimitsAndFees) {
  EXPECT_EQ(GetMarketOfferFee(1000, 50), 500u);
  EXPECT_EQ(GetMarketOfferFee(10, 5), 20u);
  EXPECT_EQ(GetMarketOfferFee(2000, 101), 1000u);
  EXPECT_EQ(GetMarketOfferFee(999, 1001), 1000u);
  EXPECT_EQ(GetMarketOfferFee(999999999, 64000), 1000u);

  Open();
  MarketAccountBalance = 5000000000ull;
  AddMarketDepotItem(Sword, 7);
  AddMarketDepotItem(Arrows, 65000);
  ChooseCategory(24);
  ChooseType(Sword);
  Draw();
  // Sell: the depot amount; no price, no create.
  EXPECT_EQ(Range(Browse->CreateSlider), std::make_pair(1, 7));
  EXPECT_FALSE(Browse->CreateButton->Enabled);
  Price("1000");
  Browse->CreateSlider->Slider->setValue(5);
  EXPECT_EQ(Browse->CreateAmount->getFullText(), "5");
  EXPECT_EQ(Browse->FeeLine->getFullText(), "Fee: 50");
  EXPECT_TRUE(Browse->CreateButton->Enabled);
  // Buy at 1,000,000: 999 pieces, however large the balance.
  Click(Browse->BuyChoice);
  EXPECT_FALSE(Browse->SellChoice->Checked);
  Price("1000000");
  EXPECT_EQ(Range(Browse->CreateSlider), std::make_pair(1, 999));
  // The stackable type: 64,000 pieces at most.
  ChooseType(Arrows);
  Price("1");
  EXPECT_EQ(Range(Browse->CreateSlider), std::make_pair(1, 64000));
  Click(Browse->SellChoice);
  EXPECT_TRUE(Browse->SellChoice->Checked);
  EXPECT_FALSE(Browse->BuyChoice->Checked);
  EXPECT_EQ(Range(Browse->CreateSlider), std::make_pair(1, 64000));
  Browse->CreateSlider->Slider->setValue(10);
  Click(Browse->Anonymous);
  Click(Browse->CreateButton);
  EXPECT_THAT(Commands(), ElementsAre("create sell offer 102 x10 at 1 anonymous"));
  EXPECT_TRUE(MarketRequestPending);
  EXPECT_FALSE(Browse->CreateButton->Enabled);
  // Pending: no second offer until the answer.
  Fire(Browse, 918);
  EXPECT_TRUE(Commands().empty());
  MarketRequestPending = false;
  // 100 active offers: no create whatever else is set.
  SetMarketActiveOfferCount(100);
  Fire(Browse, 917);
  EXPECT_FALSE(Browse->CreateButton->Enabled);
  SetMarketActiveOfferCount(99);
  Fire(Browse, 917);
  EXPECT_TRUE(Browse->CreateButton->Enabled);
  // A price of 0 disables it.
  Price("0");
  EXPECT_FALSE(Browse->CreateButton->Enabled);
}

TEST_F(MarketDialogTest, KeysGoToTheSearchThePriceAndTheTypeList) {
  Open();
  Keys("Mana");
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Potion}));
  // Marks the search does not take are dropped.
  Keys("!#");
  EXPECT_STREQ(Browse->SearchEdit->getText(), "Mana");
  // 0xF1 arrives as 241 or as -15; both are typed.
  Key(241);
  Key(-15);
  EXPECT_STREQ(Browse->SearchEdit->getText(), "Mana\xF1\xF1");
  for (int i = 0; i < 6; ++i) Key(8);
  Keys("ar");
  EXPECT_EQ(Browse->ObjectTypes, (std::vector<int>{Arrows, Axe}));
  // Down moves the type list's selection, which schedules a browse.
  Key(GUIKEY_DOWN);
  EXPECT_EQ(Browse->getSelectedObjectType(), Arrows);
  Key(GUIKEY_DOWN);
  EXPECT_EQ(Browse->getSelectedObjectType(), Axe);
  Clock.advanceMilliseconds(300);
  Draw();
  EXPECT_THAT(Commands(), ElementsAre("browse market 101"));
  // The price edit takes digits and editing keys only.
  Browse->FocusGroup.setActive(Browse->PriceEdit);
  Keys("12a.3");
  EXPECT_STREQ(Browse->PriceEdit->getText(), "123");
  EXPECT_STREQ(Browse->SearchEdit->getText(), "ar");
  Browse->FocusGroup.setActive(Browse->SearchEdit);
  // Escape leaves the market.
  Key(27);
  EXPECT_THAT(Commands(), ElementsAre("leave market"));
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(MarketDialogTest, MyOffersReplacesTheBrowseDialog) {
  Open();
  Fire(Browse, 903);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_MARKET_OWN_OFFERS_DIALOG);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MarketDialogTest, OwnOffersViewsCancelAndCaptions) {
  AddMarketOffer(1, MARKET_SELL, 100, 1, Sword, 2, 30, 4, "");
  AddMarketOffer(1, MARKET_SELL, 101, 1, Axe, 1, 50, 4, "");
  CMarketOwnOffersDialog* Own = OpenOwn();
  ASSERT_NE(Own, nullptr);
  EXPECT_STREQ(Frame->Caption, "My Offers");
  EXPECT_STREQ(Frame->OkButton->Text, "Offer History");
  EXPECT_STREQ(Frame->CancelButton->Text, "Market");
  EXPECT_STREQ(Frame->ThirdButton->Text, "Current Offers");
  EXPECT_EQ(MarketDialog, MARKETDIALOG_OWN_OFFERS);
  EXPECT_THAT(Commands(), ElementsAre("browse market 65534"));
  EXPECT_EQ(Own->Caption[0]->getFullText(), "Sell Offers:");
  EXPECT_EQ(Own->Caption[0]->getWidth(), Own->Caption[1]->getWidth());
  // The model's list shows on the first frame.
  Draw();
  EXPECT_EQ(Own->Caption[0]->getFullText(), "Sell Offers (2):");
  EXPECT_EQ(Own->Caption[1]->getFullText(), "Buy Offers (0):");
  EXPECT_THAT(Lines(Own->List[0]).at(1), testing::StartsWith("War Axe: amount 1 / 50 gold each"));
  // Cancel needs a selection.
  Click(Own->CancelButton[0]);
  Click(Own->CancelButton[1]);
  EXPECT_TRUE(Commands().empty());
  Own->List[0]->select(1);
  Click(Own->CancelButton[0]);
  EXPECT_THAT(Commands(), ElementsAre("cancel offer 101/1"));
  EXPECT_TRUE(MarketRequestPending);
  // The history: one request however often it is chosen.
  AddMarketOffer(0, MARKET_BUY, 90, 1, Arrows, 5, 2, 3, "");
  Fire(Own, 904);
  Fire(Own, 904);
  EXPECT_THAT(Commands(), ElementsAre("browse market 65535"));
  EXPECT_EQ(GetMarketOfferCount(0, MARKET_BUY), 0);
  AddMarketOffer(0, MARKET_BUY, 90, 1, Arrows, 5, 2, 3, "");
  Draw();
  EXPECT_EQ(Own->Caption[1]->getFullText(), "Buy Offers (1):");
  EXPECT_THAT(Lines(Own->List[1]).at(0), testing::EndsWith(" / bought"));
  EXPECT_FALSE(Own->CancelButton[0]->Enabled);
  Own->List[1]->select(0);
  Fire(Own, 914);
  EXPECT_TRUE(Commands().empty());
  // Back to the current offers: list 1 is emptied and asked for again.
  Fire(Own, 903);
  EXPECT_THAT(Commands(), ElementsAre("browse market 65534"));
  EXPECT_EQ(GetMarketOfferCount(1, MARKET_SELL), 0);
  Draw();
  EXPECT_EQ(Own->Caption[0]->getFullText(), "Sell Offers (0):");
  EXPECT_TRUE(Own->CancelButton[0]->Enabled);
  // Escape: the browse dialog opens again.
  {
    TGUIEventScope Scope;
    Own->handleKey(27);
  }
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_MARKET_DIALOG);
  EXPECT_THAT([&] { Fire(Own, 905); }, testing::Throws<TMyException>());
}

}  // namespace

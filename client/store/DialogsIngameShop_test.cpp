// The store dialog over the recording surface: the frame and drawer traces,
// picture paging, the boxes with their refresh rules and the purchase mark,
// the pages' buy button, the sidebar and the dialog's navigation. Commands
// are decoded with the loopback server's own reader.
#include "store/DialogsIngameShop.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "protocol/CommandCapture.h"
#include "shell/InputRouting.h"
#include "support/InstallSettings.h"
#include "tools/game/ClientCommands.h"

namespace {

namespace game = tools::game;
using ::testing::ElementsAre;

// RecordAddress is a free function with no fixture to write to, so the addresses land in this
// namespace-level list. SetUp empties it, so one test's addresses are not counted by the next.
std::vector<std::string> OpenedAddresses;
void RecordAddress(const char* Address) { OpenedAddresses.emplace_back(Address); }

// Each test gets a fresh shop manager and plays both neighbours of the dialog. It raises widget
// events with Fire or ChooseLine, reads what the dialog sent with Commands, and answers as a
// server would through DeliverOffers or the manager's signals.
class StoreDialogTest : public TCommandCapture<LookFixture> {
 protected:
  void SetUp() override {
    TCommandCapture<LookFixture>::SetUp();
    // The manager is a singleton, so it is destroyed before it is fetched. Otherwise categories,
    // balances or a running purchase from an earlier test could show through.
    TIngameShopManager::destroyInstance();
    Shop = TIngameShopManager::getInstance();
    // Later expectations rest on these numbers: the smallest gift is one step of 25, the balance
    // reads "1,000 Coins", and 250 of those coins are transferable.
    Shop->m_CoinStep = 25;
    Shop->setCoinBalance(1000, 250);
    OpenedAddresses.clear();
  }
  void TearDown() override {
    // The windows go while the manager whose signals they react to still exists. Tests may end
    // with a box still open, because this one call also takes the store lying under it.
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    TIngameShopManager::destroyInstance();
    TCommandCapture<LookFixture>::TearDown();
  }

  // Products are named after the offer with an index, so "Pack" with three products holds Pack0,
  // Pack1 and Pack2. The count matters: the details event opens the plain page for one product and
  // the bundle page for three.
  static TIngameShopOffer MakeOffer(uint32_t Id, const std::string& Name, uint32_t Price, int Products = 1) {
    TIngameShopOffer O;
    O.m_OfferID = Id;
    O.m_Name = Name;
    O.m_Price = Price;
    O.m_Description = Name + " description";
    for (int i = 0; i < Products; ++i) O.m_Products.push_back({Name + std::to_string(i), "", {}, ""});
    return O;
  }
  static TIngameShopCategory MakeCategory(const std::string& Name, std::vector<TIngameShopCategory> Subs = {}) {
    TIngameShopCategory C;
    C.m_Name = Name;
    C.m_Order = 0;
    C.m_Subcategories = std::move(Subs);
    return C;
  }
  // A tree of "Items" (with the subcategory "Potions") and "Extras".
  void FillTree() {
    TIngameShopCategory Items = MakeCategory("Items", {MakeCategory("Potions")});
    TIngameShopCategory Extras = MakeCategory("Extras");
    Extras.m_Order = 1;
    Shop->setCategories({Items, Extras});
  }
  // Plays the server's answer to an offers request. Each offer is placed at its index in the
  // vector, so the order of the argument is the order on the page.
  void DeliverOffers(const std::string& Category, const std::vector<TIngameShopOffer>& Offers) {
    std::vector<TIngameShopOfferPlacement> Placements;
    for (size_t i = 0; i < Offers.size(); ++i)
      Placements.push_back({Offers[i].m_OfferID, Category, static_cast<uint16_t>(i)});
    Shop->setCategoryOffers(Category, Offers, Placements);
  }
  // Opens the store as the pump does.
  CIngameShopDialog* Open() {
    // Frame and Store only borrow from ModalWindow, which owns the dialogs. Both dangle after
    // CloseModalWindow until Open is called again.
    ModalWindow = OpenStoreDialog();
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Frame = static_cast<CGUIModalDialog*>(ModalWindow);
    Store = static_cast<CIngameShopDialog*>(Frame->Dialog);
    // Replaces the dialog's opener, so a "Get Coins" click is recorded instead of starting a
    // browser.
    Store->m_OpenWebPage = RecordAddress;
    return Store;
  }
  // The store commands sent since the last call.
  std::vector<game::TStoreCommand> Commands() {
    std::vector<game::TStoreCommand> Out;
    // A payload that cannot be decoded fails the test without ending it and is left out of the
    // result. The message gives its first byte, the command number.
    for (const auto& Payload : Sent()) {
      const auto Command = game::DecodeStoreCommand(Payload);
      EXPECT_TRUE(Command) << "command " << int(Payload.at(0));
      if (Command) Out.push_back(*Command);
    }
    // Emptying the capture is what makes each call return only new commands. Tests therefore also
    // call Commands() and ignore the result to discard traffic from their preparation.
    Frames.clear();
    return Out;
  }
  static std::vector<int> Types(const std::vector<game::TStoreCommand>& Commands) {
    std::vector<int> Out;
    for (const auto& C : Commands) Out.push_back(C.Type);
    return Out;
  }
  // The box lying over the store, and its content.
  static CGUIModalDialog* Box() {
    // Without a stacked box, ModalWindow is the store's own frame, so the owner pointer has to be
    // checked first. A null result means that no box lies over the store.
    return StoreStackedDialogOwner != nullptr ? static_cast<CGUIModalDialog*>(ModalWindow) : nullptr;
  }
  template <typename T>
  static T* BoxContent() {
    // The checked cast gives null for a box with other content, so a test that expects the gift
    // box does not read a message box as one.
    return Box() != nullptr ? dynamic_cast<T*>(Box()->Dialog) : nullptr;
  }
  static std::string BoxCaption() { return Box() != nullptr ? Box()->Caption : ""; }
  // Clicks a line of a list box, as the mouse would.
  static void ChooseLine(CGUIListbox* List, int Line) {
    // The event is fired even if the line was already selected, so choosing the same line twice
    // reaches the handler twice.
    List->select(Line);
    TGUIEventScope Scope;
    List->SelectTarget.fire();
  }
  // Calls the handler directly, past the button's shown and enabled state, so a test can raise an
  // event whose button is greyed out. The scope ends after the handler returns, which lets a
  // handler close or replace the very box it belongs to.
  static void Fire(CGUIComponent* Target, int EventID) {
    TGUIEventScope Scope;
    Target->handleEvent(EventID);
  }
  // Shows the offers of "Items" on the offer list.
  void ShowItems(const std::vector<TIngameShopOffer>& Offers) {
    FillTree();
    Open();
    ChooseLine(Store->m_Sidebar->m_CategoryList, 0);
    EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_SHOP_OFFERS));
    DeliverOffers("Items", Offers);
  }

  TIngameShopManager* Shop = nullptr;
  CGUIModalDialog* Frame = nullptr;
  CIngameShopDialog* Store = nullptr;
};

// ---------------------------------------------------------------------------
// Frames, drawers, paging.

TEST_F(StoreDialogTest, TheStoreFrameFillsItsInsideAndDrawsEightSkins) {
  // The fill is the frame less one pixel on each side: 10,20 with size 155 x 48 becomes 11,21 with
  // size 153 x 46.
  Surface->clear();
  DrawStoreFrame(0, 10, 20, 155, 48);
  ASSERT_FALSE(Surface->Calls.empty());
  EXPECT_EQ(Surface->Calls[0], "FillRectangle(0, {11,21,153,46}, 64, 64, 64, 255)");
  // One copy a pixel of the corners and a tiled run for each edge: at least
  // eight skin draws, all inside the frame.
  EXPECT_GE(Surface->Copies.size(), 8u);
  // The last column of the frame is 10 + 155 - 1 = 164 and the last row is 20 + 48 - 1 = 67. Each
  // copy must start within them.
  for (const auto& C : Surface->Copies) {
    EXPECT_GE(C.ToX, 10);
    EXPECT_LE(C.ToX, 164);
    EXPECT_GE(C.ToY, 20);
    EXPECT_LE(C.ToY, 67);
  }
  // The offer drawer adds the square picture frame at the left.
  Surface->clear();
  // At height 82 the picture frame is 82 wide, which leaves an inside of 80 x 80. The text frame
  // starts at x = 90 and runs to the full width: its fill begins at 91 and is 257 wide, and with
  // both borders that ends at 90 + 259 = 349.
  OfferDetailsDrawer(MakeOffer(1, "Cape", 10)).draw(0, 0, 0, 349, 82);
  std::vector<std::string> Fills;
  for (const std::string& Call : Surface->Calls)
    if (Call.rfind("FillRectangle(", 0) == 0) Fills.push_back(Call);
  EXPECT_THAT(Fills, ElementsAre("FillRectangle(0, {1,1,80,80}, 64, 64, 64, 255)",
                                 "FillRectangle(0, {91,1,257,80}, 64, 64, 64, 255)"));
}

TEST_F(StoreDialogTest, PicturesPageOneStepAtATime) {
  // The details panel is tried on its own, without a store around it. The pairs below are "next
  // shown" and "previous shown".
  CIngameShopItemDetails Details;
  auto Buttons = [&] {
    return std::make_pair(Details.m_NextImageButton->isShown(), Details.m_PreviousImageButton->isShown());
  };
  EXPECT_EQ(Buttons(), std::make_pair(false, false));
  TIngameShopOffer Offer = MakeOffer(1, "Cape", 10);
  Offer.m_IconNames = {"a", "b", "c"};
  Details.showOfferDetails(Offer);
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  // Event 0 steps forward. With three pictures the pairs run from (true, false) on the first
  // through (true, true) to (false, true) on the last.
  Details.handleEvent(0);
  EXPECT_EQ(Buttons(), std::make_pair(true, true));
  Details.handleEvent(0);
  EXPECT_EQ(Buttons(), std::make_pair(false, true));
  Details.handleEvent(0);  // no further picture: stays
  EXPECT_EQ(Buttons(), std::make_pair(false, true));
  // Shown again, it starts at its first picture.
  Details.showOfferDetails(Offer);
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  // A category without pictures must also clear the paging left by the offer shown before it, so
  // both buttons disappear.
  Details.showCategoryDetails(MakeCategory("Empty"));
  EXPECT_EQ(Buttons(), std::make_pair(false, false));
  EXPECT_THAT(ErrorOf([&] { Details.handleEvent(5); }),
              ::testing::HasSubstr("CIngameShopItemDetails::handleEvent - Invalid event"));
}

// ---------------------------------------------------------------------------
// Boxes.

TEST_F(StoreDialogTest, AMessageBoxIsAsHighAsItsWrappedLines) {
  const int LineHeight = GetFontLineHeight(4);
  // These boxes are never made the modal window, so nothing else deletes them and the test owns
  // them through unique_ptr.
  std::unique_ptr<CGUIModalDialog> One(OpenStoreMessageDialog("C", "short", "OK", false, false));
  EXPECT_EQ(One->Dialog->getHeight(), LineHeight);
  std::string Words;
  for (int i = 0; i < 40; ++i) Words += "several ";
  std::unique_ptr<CGUIModalDialog> Three(OpenStoreMessageDialog("C", Words, "OK", false, false));
  // The line count is read from the text control instead of being written down, so the check holds
  // whatever the font's glyph widths are. Only the wrap width of 420 is fixed.
  const int Lines = int(static_cast<CIngameShopMessageDialog*>(Three->Dialog)->m_Text->Lines.size());
  EXPECT_GT(Lines, 1);
  EXPECT_EQ(Three->Dialog->getWidth(), 420);
  EXPECT_EQ(Three->Dialog->getHeight(), LineHeight * Lines);
  EXPECT_FALSE(Three->EnterEnabled);
  EXPECT_FALSE(Three->EscapeEnabled);
  EXPECT_EQ(Three->CancelButton, nullptr);
}

// A server's long "Purchase failed" text at 640 x 480: the box stands on the
// screen with its button, shows what fits beside a scroll bar that the wheel
// turns to the last line, and its button closes it.
TEST_F(StoreDialogTest, ALongResultBoxIsAnsweredWithTheMouseOnA640By480Screen) {
  // RootWindow borrows this local object, so the pointer is cleared at the end of the test, before
  // Root is destroyed. Root and the window size are set before the store opens, so that the box is
  // laid out for the small screen.
  CGUIComposite Root;
  Root.setSize(640, 480);
  RootWindow = &Root;
  MainWindowWidth = 640;
  MainWindowHeight = 480;
  ShowItems({MakeOffer(1, "Cape", 10)});
  std::string Text;
  // 300 sentences of 38 characters make 11,400 characters, far more than 480 pixels of height can
  // show at a width of 420. The box has to limit its height and scroll.
  for (int i = 0; i < 300; ++i) Text += "Your purchase could not be completed. ";
  Shop->m_PurchaseResultSignal(PURCHASE_FAILED, Text);
  ASSERT_EQ(BoxCaption(), "Purchase failed");
  EXPECT_TRUE(WhollyOnScreen(Box(), 640, 480));
  auto* Message = BoxContent<CIngameShopMessageDialog>();
  ASSERT_NE(Message, nullptr);
  EXPECT_EQ(Message->getWidth(), 420);
  ASSERT_NE(Message->m_Text->Scrollbar, nullptr);
  // Offsets are relative to the parent, so a point on the screen is the frame's offset plus the
  // content's offset plus a few pixels to land inside the text.
  const int X = Box()->OffsetX + Message->OffsetX + 100, Y = Box()->OffsetY + Message->OffsetY + 10;
  // Far more turns than the text needs, so this also checks that scrolling stops at the end: the
  // first visible line plus the lines that fit equals the total.
  for (int i = 0; i < 400; ++i) HandleMouseWheel(X, Y, 2);
  const int Shown = Message->m_Text->getHeight() / GetFontLineHeight(4);
  EXPECT_EQ(Message->m_Text->getFirstVisibleLine() + Shown, int(Message->m_Text->Lines.size()));
  const CGUITextButton* Ok = Box()->OkButton;
  const int OkX = Box()->OffsetX + Ok->OffsetX + Ok->getWidth() / 2, OkY = Box()->OffsetY + Ok->OffsetY + 5;
  // The press and the release happen at the same point on the button, as in a real click.
  // Afterwards the box is gone and the store's frame is the modal window again.
  HandleMouseMove(OkX, OkY);
  HandleLeftButtonDown(OkX, OkY, 0);
  HandleLeftButtonUp(OkX, OkY, 0);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(ModalWindow, Frame);
  RootWindow = nullptr;
}

TEST_F(StoreDialogTest, ClosingAResultBoxRefreshesWhatIsInFront) {
  ShowItems({MakeOffer(1, "Cape", 10)});
  // Offer list in front: the selected top-level category's offers.
  Shop->m_PurchaseResultSignal(PURCHASE_SUCCESS, "Done");
  EXPECT_EQ(BoxCaption(), "Purchase completed successfully");
  // Event 0 is the message box's own button. Closing the box sends the request for the page in
  // front, which here is the offers of "Items".
  Fire(Box()->Dialog, 0);
  auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_SHOP_OFFERS));
  EXPECT_EQ(Sent[0].Text, "Items");
  EXPECT_EQ(ModalWindow, Frame);
  // History in front: the history; Escape in "Success!" also ends the store.
  Fire(Store->m_Sidebar, 3);
  EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_OPEN_HISTORY));
  Shop->m_MessageSignal("Gift sent");
  EXPECT_EQ(BoxCaption(), "Success!");
  // Key 27 is Escape. It takes the same closing path as the button, so the history is asked for
  // once more before the store ends. Ending only sets the action state: ModalWindow is still the
  // frame at this point.
  Box()->handleKey(27);
  EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_OPEN_HISTORY));
  EXPECT_EQ(ModalWindow, Frame);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(StoreDialogTest, ANewBoxReplacesTheOneShownWithoutRefreshing) {
  ShowItems({MakeOffer(1, "Cape", 10)});
  Shop->m_ErrorSignal("first");
  // Kept for comparing addresses only. The next signal replaces this box, so the pointer must not
  // be followed after that.
  CGUIModalDialog* First = Box();
  Shop->m_PurchaseResultSignal(PURCHASE_FAILED, "second");
  EXPECT_NE(Box(), First);
  EXPECT_EQ(BoxCaption(), "Purchase failed");
  // Replacing is not closing: had the first box run its closing rule, a request for the offers
  // would appear here.
  EXPECT_TRUE(Commands().empty());
  // The window to return to must stay the store's frame. If it became the first box, closing the
  // second would bring back a window that no longer exists.
  EXPECT_EQ(StoreUnderlyingModalWindow, Frame);
  // A failed buy also shows its message on the history page.
  EXPECT_EQ(Store->m_HistoryPage->m_List->getLineText(0), "second");
}

TEST_F(StoreDialogTest, ABoxReplacedFromItsOwnHandlerGoesAfterTheHandler) {
  ShowItems({MakeOffer(1, "Cape", 10)});
  ChooseLine(Store->m_OfferListPage->m_List, 0);
  // Event 0 of the offer list page is "buy". With the question before buying switched on, it opens
  // the confirmation box and sends nothing yet.
  Fire(Store->m_OfferListPage, 0);
  CGUIModalDialog* Confirmation = Box();
  ASSERT_NE(Confirmation, nullptr);
  {
    // The scope is opened by hand instead of through Fire, so the test can look at the moment
    // between the handler's return and the deletion.
    TGUIEventScope Scope;
    Confirmation->Dialog->handleEvent(1);
    // Replaced by the processing box, but still alive inside its handler.
    EXPECT_NE(Box(), Confirmation);
    EXPECT_GE(GetNumberOfDeferredDeletions(), 1);
    // Following Confirmation is allowed only inside this block. The replaced box waits in the
    // deferred list until the scope ends, and then the count drops to 0.
    EXPECT_EQ(Confirmation->Dialog->Parent, Confirmation);
  }
  EXPECT_EQ(GetNumberOfDeferredDeletions(), 0);
  EXPECT_EQ(BoxCaption(), "Processing purchase");
}

TEST_F(StoreDialogTest, ClosingTheModalWindowUnderABoxTakesTheStoreAlong) {
  ShowItems({MakeOffer(1, "Cape", 10)});
  Shop->m_ErrorSignal("shown");
  ASSERT_EQ(StoreUnderlyingModalWindow, Frame);
  // The connection ends with the box open: the pump's close deletes both
  // (the leak checker sees the store otherwise).
  CloseModalWindow();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(StoreUnderlyingModalWindow, nullptr);
  // Both stacking pointers must be cleared along with the windows. Box() relies on the owner
  // pointer, and a stale one would make the next store look as if a box lay over it.
  EXPECT_EQ(StoreStackedDialogOwner, nullptr);
}

// The range runs from one step to the largest multiple of the step that can be transferred: 260
// with step 25 gives 10 steps, so the maximum is 250. A step of 0 counts as 1, so 7 coins give the
// range 1 to 7. The slider starts at its minimum.
TEST_F(StoreDialogTest, TheGiftSliderCountsInCoinSteps) {
  struct TCase {
    uint32_t Transferable;
    uint16_t Step;
    int Min, Max, Value, SliderStep;
  };
  for (const TCase& C : {TCase{250, 25, 25, 250, 25, 25}, TCase{260, 25, 25, 250, 25, 25}, TCase{7, 0, 1, 7, 1, 1}}) {
    SCOPED_TRACE(std::to_string(C.Transferable) + "/" + std::to_string(C.Step));
    Shop->m_CoinStep = C.Step;
    Shop->setCoinBalance(1000, C.Transferable);
    std::unique_ptr<CGUIModalDialog> Gift(OpenStoreTransferDialog());
    auto* Content = static_cast<CIngameShopTransferDialog*>(Gift->Dialog);
    const CGUISlider& S = *Content->m_Slider->Slider;
    EXPECT_EQ(S.Min, C.Min);
    EXPECT_EQ(S.Max, C.Max);
    EXPECT_EQ(S.Value, C.Value);
    EXPECT_EQ(S.Step, C.SliderStep);
    EXPECT_EQ(Content->m_Amount, uint32_t(C.Value));
  }
  // The last case's settings, 7 coins and step 0, still apply, so the value 5 is a valid position.
  // Moving the slider has to update both the stored amount and the label.
  std::unique_ptr<CGUIModalDialog> Gift(OpenStoreTransferDialog());
  auto* Content = static_cast<CIngameShopTransferDialog*>(Gift->Dialog);
  EXPECT_EQ(Content->m_TransferableText, "Transferable Orvek Coins: 7");
  Content->m_Slider->Slider->setValue(5);
  EXPECT_EQ(Content->m_Amount, 5u);
  EXPECT_EQ(Content->m_AmountLabel->getFullText(), "Amount to gift: 5");
}

TEST_F(StoreDialogTest, GiftingAsksForANameAndSendsOnce) {
  ShowItems({MakeOffer(1, "Cape", 10)});
  Fire(Store->m_Sidebar, 4);
  auto* Gift = BoxContent<CIngameShopTransferDialog>();
  ASSERT_NE(Gift, nullptr);
  // Event 1 sends the gift. With no name typed, the failure box replaces the gift box and no
  // command goes out.
  Fire(Gift, 1);
  EXPECT_EQ(BoxCaption(), "Failure!");
  EXPECT_TRUE(Commands().empty());
  Fire(Store->m_Sidebar, 4);
  // The earlier Gift pointer belongs to the box that was replaced, so the content of the new box
  // has to be fetched again.
  Gift = BoxContent<CIngameShopTransferDialog>();
  for (char Key : std::string("Sam")) Box()->handleKey(Key);
  Fire(Gift, 1);
  EXPECT_EQ(BoxCaption(), "Gifting coins");
  auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_TRANSFER_COINS));
  EXPECT_EQ(Sent[0].Text, "Sam");
  // The slider was not touched, so the amount is its starting value of one step, 25 coins.
  EXPECT_EQ(Sent[0].Number, 25u);
  // Too few transferable coins: no gift box.
  Shop->setCoinBalance(1000, 24);
  Fire(Store->m_Sidebar, 4);
  EXPECT_EQ(BoxCaption(), "Transfer not possible");
}

TEST_F(StoreDialogTest, CancellingABoxKeepsAnUnansweredPurchaseRunning) {
  // Without the question, the buy event sends its command at once and sets the mark for a running
  // purchase, which the rest of the test watches.
  Settings.AskBeforeBuy = false;
  ShowItems({MakeOffer(1, "Cape", 10)});
  ChooseLine(Store->m_OfferListPage->m_List, 0);
  // Choosing the line has sent a selection command. It is discarded so that the next check sees
  // the buy alone.
  Commands();
  Fire(Store->m_OfferListPage, 0);
  EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_BUY_SHOP_OFFER));
  EXPECT_EQ(BoxCaption(), "Processing purchase");
  // The gift box, cancelled with its button and with Escape...
  for (int Cancel : {0, 3}) {
    // The action state is put back before each round, so every cancel starts from an open dialog
    // whatever the round before left behind.
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Fire(Store->m_Sidebar, 4);
    Fire(BoxContent<CIngameShopTransferDialog>(), Cancel);
    EXPECT_TRUE(Shop->m_PurchaseRunning);
  }
  // ... and the name-change box.
  for (int Cancel : {0, 2}) {
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    // The name-change box is opened directly for offer 9, which is not on the list. This tests the
    // box without an offer that needs a name.
    ShowStoreStackedDialog(Store, OpenStoreNameChangeDialog(9, Store));
    Fire(BoxContent<CIngameShopNameChangeDialog>(), Cancel);
    EXPECT_TRUE(Shop->m_PurchaseRunning);
  }
  // No second buy, gift or named buy goes out while the first is unanswered.
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Fire(Store->m_OfferListPage, 0);
  ShowStoreStackedDialog(Store, OpenStoreNameChangeDialog(9, Store));
  Fire(BoxContent<CIngameShopNameChangeDialog>(), 1);
  EXPECT_TRUE(Commands().empty());
  // The answer ends it.
  Shop->m_PurchaseRunning = false;
  ShowStoreStackedDialog(Store, OpenStoreNameChangeDialog(9, Store));
  for (char Key : std::string("Newname")) Box()->handleKey(Key);
  Fire(BoxContent<CIngameShopNameChangeDialog>(), 1);
  const auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_BUY_SHOP_OFFER));
  EXPECT_EQ(Sent[0].Number, 9u);
  EXPECT_EQ(Sent[0].Byte, 1);
  EXPECT_EQ(Sent[0].Text, "Newname");
}

// ---------------------------------------------------------------------------
// Pages.

TEST_F(StoreDialogTest, TheBuyButtonFollowsTheBalanceAndTheOffer) {
  // With a balance of 1000, this offer is affordable but disabled, so its button keeps the label
  // "Buy Now" and is greyed out. The reason is shown in the line's tooltip.
  TIngameShopOffer Unavailable = MakeOffer(2, "Mount", 500);
  Unavailable.m_Disabled = 1;
  Unavailable.m_DisabledReason = "Level too low";
  // The price 0x80000000 is 2,147,483,648, which would be negative as a signed 32-bit number and
  // so seem affordable. It has to count as above 1000, which turns the button into "Get Coins".
  ShowItems({MakeOffer(1, "Cape", 10), Unavailable, MakeOffer(3, "Castle", 0x80000000u)});
  COfferListPage* Page = Store->m_OfferListPage;
  // The button stays hidden until an offer is chosen, because there is nothing to buy yet.
  EXPECT_FALSE(Page->m_BuyButton->isShown());
  struct TCase {
    int Line;
    const char* Label;
    bool Enabled;
  };
  for (const TCase& C : {TCase{0, "Buy Now", true}, TCase{1, "Buy Now", false}, TCase{2, "Get Coins", true}}) {
    ChooseLine(Page->m_List, C.Line);
    EXPECT_TRUE(Page->m_BuyButton->isShown());
    EXPECT_STREQ(Page->m_BuyButton->Widget->Text, C.Label) << C.Line;
    EXPECT_EQ(Page->m_BuyButton->Widget->Enabled, C.Enabled) << C.Line;
  }
  EXPECT_THAT(Page->m_List->LineList[1]->Tooltip,
              ::testing::StartsWith("The product is not available for this character:\nLevel too low\n"));
  // "Get Coins" opens the shop page instead of buying.
  Commands();
  Fire(Page, 0);
  EXPECT_EQ(OpenedAddresses.size(), 1u);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(StoreDialogTest, BuyingAsksFirstUntilTheBoxIsTickedOff) {
  // The test needs the setting at its starting value. If it were already off, no confirmation box
  // would appear and the rest would prove nothing.
  ASSERT_TRUE(Settings.AskBeforeBuy);
  ShowItems({MakeOffer(1, "Cape", 10)});
  ChooseLine(Store->m_OfferListPage->m_List, 0);
  Commands();
  Fire(Store->m_OfferListPage, 0);
  auto* Confirm = BoxContent<CIngameShopConfirmationDialog>();
  ASSERT_NE(Confirm, nullptr);
  EXPECT_EQ(BoxCaption(), "Confirmation of Purchase");
  EXPECT_TRUE(Commands().empty());
  // Ticking the box is followed by event 1, the confirmation. After it the setting is off and the
  // purchase has still gone out.
  Confirm->m_CheckBox->setChecked(true);
  Fire(Confirm, 1);
  EXPECT_FALSE(Settings.AskBeforeBuy);
  EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_BUY_SHOP_OFFER));
  EXPECT_EQ(BoxCaption(), "Processing purchase");
  // The first purchase would block the second one, so its mark is cleared by hand. The next buy
  // then goes straight to the processing box.
  Shop->m_PurchaseRunning = false;
  Fire(Store->m_OfferListPage, 0);
  EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_BUY_SHOP_OFFER));
  EXPECT_EQ(BoxCaption(), "Processing purchase");
}

TEST_F(StoreDialogTest, DetailsPagesAndTheWayBack) {
  TIngameShopOffer Bundle = MakeOffer(2, "Pack", 30, 3);
  // Only the first product has a picture. The bundle page must leave the images of the other lines
  // empty instead of repeating the first.
  Bundle.m_Products[0].m_IconNames = {"first.png"};
  TIngameShopOffer Sale = MakeOffer(1, "Cape", 10);
  Sale.m_OriginalPrice = 20;
  Sale.m_SaleEnd = StoreClockSeconds() + 7200;
  ShowItems({Sale, Bundle});
  ChooseLine(Store->m_OfferListPage->m_List, 1);
  // Event 1 on the list page opens the details of the selected offer. On a details page, event 1
  // leads back to the list.
  Fire(Store->m_OfferListPage, 1);
  EXPECT_EQ(Store->m_Pages->getCurrentMember(), Store->m_BundleOfferPage);
  ASSERT_EQ(Store->m_BundleOfferPage->m_Products->LineList.size(), 3u);
  auto* First =
      static_cast<CGUIImageListbox::TListboxImageLine*>(Store->m_BundleOfferPage->m_Products->LineList[0].get());
  auto* Second =
      static_cast<CGUIImageListbox::TListboxImageLine*>(Store->m_BundleOfferPage->m_Products->LineList[1].get());
  EXPECT_EQ(First->Image, "first.png");
  EXPECT_EQ(Second->Image, "");
  Fire(Store->m_BundleOfferPage, 1);
  EXPECT_EQ(Store->m_Pages->getCurrentMember(), Store->m_OfferListPage);
  Commands();
  ChooseLine(Store->m_OfferListPage->m_List, 0);
  Fire(Store->m_OfferListPage, 1);
  EXPECT_EQ(Store->m_Pages->getCurrentMember(), Store->m_PlainOfferPage);
  EXPECT_THAT(Store->m_PlainOfferPage->m_List->getLineText(0), ::testing::StartsWith("Sale ends: "));
  // A sale that has ended: the description alone.
  Sale.m_SaleEnd = StoreClockSeconds() - 1;
  Store->m_PlainOfferPage->showOffer(Sale, MakeCategory("Items"));
  EXPECT_EQ(Store->m_PlainOfferPage->m_List->getLineText(0), "Cape description");
}

TEST_F(StoreDialogTest, HistoryPagesAndTheirButtons) {
  FillTree();
  Open();
  Fire(Store->m_Sidebar, 3);
  EXPECT_THAT(Types(Commands()), ElementsAre(game::CMD_OPEN_HISTORY));
  // The history button is off while an answer is awaited and comes back with the done signal,
  // which Deliver sends after the entries.
  EXPECT_FALSE(Store->m_Sidebar->m_HistoryButton->Enabled);
  CTransactionHistoryPage* Page = Store->m_HistoryPage;
  EXPECT_EQ(Page->m_List->getLineText(0), "Loading...");
  // Pages are counted from 0, so there is a next page if P + 1 < Count: for page 0 of 3 that is 1
  // < 3, for page 2 it is 3 < 3 and false. The sum is taken in 64 bits so that the highest page
  // number cannot wrap to 0.
  auto Deliver = [&](uint32_t P, uint32_t Count) {
    Shop->m_HistorySignal(P, Count, uint64_t{P} + 1 < Count, {TIngameShopHistoryEntry{0, 5, "x", 0}});
    Shop->m_HistoryDoneSignal();
  };
  Deliver(0, 3);
  EXPECT_TRUE(Store->m_Sidebar->m_HistoryButton->Enabled);
  EXPECT_EQ(Page->m_PageLabel->getFullText(), "Page 1/3");
  EXPECT_TRUE(Page->m_NextButton->isShown());
  EXPECT_FALSE(Page->m_PreviousButton->isShown());
  Fire(Page, 0);
  auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_HISTORY_PAGE));
  EXPECT_EQ(Sent[0].Number, 1u);
  EXPECT_EQ(Sent[0].Byte, 16);
  EXPECT_FALSE(Page->m_NextButton->Widget->Enabled);
  // Page 1 was asked for but page 2 arrives. The label and the buttons follow the delivered
  // number, and the previous button then asks for page 1.
  Deliver(2, 3);
  EXPECT_EQ(Page->m_PageLabel->getFullText(), "Page 3/3");
  EXPECT_FALSE(Page->m_NextButton->isShown());
  EXPECT_TRUE(Page->m_PreviousButton->isShown());
  Fire(Page, 1);
  EXPECT_EQ(Commands().at(0).Number, 1u);
  // With no pages at all the label is empty, so "Page 1/0" is never shown.
  Deliver(0, 0);
  EXPECT_EQ(Page->m_PageLabel->getFullText(), "");
  // A history error empties the page and says why.
  Shop->m_HistoryErrorSignal("No history.");
  EXPECT_TRUE(Page->m_List->LineList.empty());
  EXPECT_EQ(BoxCaption(), "Failed to retrieve Orvek Coins History");
}

// ---------------------------------------------------------------------------
// The dialog and its sidebar.

TEST_F(StoreDialogTest, OpeningShowsTheBalanceTheFirstCategoryAndNothingElse) {
  FillTree();
  Open();
  EXPECT_EQ(Frame->OkButton, nullptr);
  EXPECT_STREQ(Frame->CancelButton->Text, "Close");
  EXPECT_EQ(Store->m_Sidebar->m_CategoryList->getSelection(), 0);
  // The first category is marked in the sidebar but not yet chosen: no page is in front and no
  // request goes out until the player clicks a line.
  EXPECT_EQ(Store->m_Pages->getCurrentMember(), nullptr);
  EXPECT_NE(dynamic_cast<EmptyDetailsDrawer*>(Store->m_ItemDetails->m_Drawer.get()), nullptr);
  EXPECT_EQ(Store->m_Sidebar->m_BalanceText->getFullText(), "Your current balance:\n1,000 Coins");
  EXPECT_EQ(Store->m_Sidebar->m_BalanceText->Tooltip, "Transferable Orvek Coins: 250 Coins");
  EXPECT_TRUE(Commands().empty());
  Shop->setBalanceUpdating(true);
  EXPECT_EQ(Store->m_Sidebar->m_BalanceText->getFullText(), "Your current balance:\n1,000 Coins (updating)");
  // Escape is the frame's "Close": event 10 ends the store.
  Frame->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(StoreDialogTest, AmountTexts) {
  // The flags are "amount known" and "being updated". One coin takes the singular, the highest
  // 32-bit amount must not turn negative, and an unknown amount shows a dash whatever number is
  // passed.
  EXPECT_EQ(StoreAmountText(1, true, false), "1 Coin");
  EXPECT_EQ(StoreAmountText(12345, true, false), "12,345 Coins");
  EXPECT_EQ(StoreAmountText(0xFFFFFFFFu, true, false), "4,294,967,295 Coins");
  EXPECT_EQ(StoreAmountText(12345, false, false), "-");
  EXPECT_EQ(StoreAmountText(0, false, true), "- (updating)");
}

TEST_F(StoreDialogTest, SelectingOffersSendsEachSelectionOnceInARow) {
  ShowItems({MakeOffer(1, "Cape", 10), MakeOffer(2, "Hat", 10)});
  for (int Line : {0, 0, 1, 0}) ChooseLine(Store->m_OfferListPage->m_List, Line);
  const auto Sent = Commands();
  ASSERT_THAT(Types(Sent),
              ElementsAre(game::CMD_SELECT_SHOP_OFFER, game::CMD_SELECT_SHOP_OFFER, game::CMD_SELECT_SHOP_OFFER));
  EXPECT_EQ(Sent[0].Number, 1u);
  EXPECT_EQ(Sent[1].Number, 2u);
  EXPECT_EQ(Sent[2].Number, 1u);
  EXPECT_NE(dynamic_cast<OfferDetailsDrawer*>(Store->m_ItemDetails->m_Drawer.get()), nullptr);
}

TEST_F(StoreDialogTest, SubcategoriesShowAndTheirLinesResolve) {
  ShowItems({MakeOffer(1, "Cape", 10)});
  CIngameShopSidebar* Side = Store->m_Sidebar;
  EXPECT_TRUE(Side->m_SubcategoryList->isShown());
  // The category list gives up height to the subcategory part: 150 while that part is shown and
  // 236 without it.
  EXPECT_EQ(Side->m_CategoryList->getHeight(), 150);
  EXPECT_EQ(Store->m_Pages->getCurrentMember(), Store->m_OfferListPage);
  // The subcategory's offers arrive: the line resolves through the list it
  // was built from, and its offers join the page's table.
  ChooseLine(Side->m_SubcategoryList->Widget, 0);
  auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_SHOP_OFFERS));
  EXPECT_EQ(Sent[0].Text, "Potions");
  DeliverOffers("Potions", {MakeOffer(5, "Potion", 3)});
  EXPECT_EQ(Store->m_OfferListPage->getShownCategory().m_Name, "Potions");
  // Back on "Items", the loaded subcategory's offer is listed and can be
  // chosen.
  ChooseLine(Side->m_CategoryList, 0);
  Commands();
  DeliverOffers("Items", {MakeOffer(1, "Cape", 10)});
  // The list holds the category's own offer first and the loaded subcategory's offer after it, so
  // "Potion" has index 1.
  ASSERT_EQ(Store->m_OfferListPage->m_List->LineList.size(), 2u);
  EXPECT_EQ(Store->m_OfferListPage->m_Offers[1].m_Name, "Potion");
  // Selected another top-level line meanwhile: the subcategory list still
  // resolves its own lines.
  Side->selectCategoryByName(MakeCategory("Extras"));
  // An empty name means that no subcategory is selected. The list itself still holds the lines of
  // "Items", although "Extras" has no subcategories.
  EXPECT_EQ(Side->getSelectedSubcategory().m_Name, "");
  Side->m_SubcategoryList->Widget->select(0);
  EXPECT_EQ(Side->getSelectedSubcategory().m_Name, "Potions");
  // "History" hides the part and lengthens the category list again.
  Fire(Side, 3);
  EXPECT_FALSE(Side->m_SubcategoryList->isShown());
  EXPECT_EQ(Side->m_CategoryList->getHeight(), 236);
}

TEST_F(StoreDialogTest, SubcategoryOffersOnTheListAreChosenLikeTheCategorysOwn) {
  FillTree();
  TIngameShopCategory Items = Shop->getCategory("Items");
  // Marks the category as loaded, so selecting it shows these offers without a request. Only the
  // later choice of a line sends a command.
  Items.m_OffersLoaded = true;
  Items.m_Offers = {MakeOffer(1, "Cape", 10)};
  // Offer 1 stands in both the category and the subcategory but must be listed once, so the page
  // has two lines, not three. A line's number is also its index in m_Offers, so a duplicate in
  // only one of them would select the wrong offer.
  Items.m_Subcategories[0].m_Offers = {MakeOffer(1, "Cape", 10), MakeOffer(5, "Potion", 3)};
  Open();
  Store->selectCategory(Items);
  COfferListPage* Page = Store->m_OfferListPage;
  ASSERT_EQ(Page->m_List->LineList.size(), 2u);
  ASSERT_EQ(Page->m_Offers.size(), 2u);
  ChooseLine(Page->m_List, 1);
  const auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_SELECT_SHOP_OFFER));
  EXPECT_EQ(Sent[0].Number, 5u);
}

TEST_F(StoreDialogTest, ReopeningReturnsToTheLastCategory) {
  FillTree();
  // Offers delivered before the store opens make "Extras" the category to return to. They are
  // already loaded, so opening shows them without a request.
  DeliverOffers("Extras", {MakeOffer(8, "Name change", 250)});
  Open();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Store->m_OfferListPage->getShownCategory().m_Name, "Extras");
  EXPECT_EQ(Store->m_Sidebar->m_CategoryList->getSelection(), 1);
  CloseModalWindow();
  // A new tree: the category is asked for again.
  FillTree();
  // The new tree carries no offers, but the name of the last category has survived it. The store
  // therefore sends a request for "Extras" while opening.
  Open();
  const auto Sent = Commands();
  ASSERT_THAT(Types(Sent), ElementsAre(game::CMD_SHOP_OFFERS));
  EXPECT_EQ(Sent[0].Text, "Extras");
}

TEST_F(StoreDialogTest, GetCoinsOpensTheWebHostsShopPage) {
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.WebHost = "web.example";
  // The host is set before the click, because the address is built from the install settings. They
  // are shared by the whole program, so the defaults are put back at the end for the tests that
  // follow.
  SetInstallSettings(Install);
  FillTree();
  Open();
  Fire(Store->m_Sidebar, 0);
  EXPECT_THAT(OpenedAddresses, ElementsAre("https://web.example/shop/buy_points?3"));
  SetInstallSettings(GetDefaultInstallSettings());
}

// Each part has its own set of event numbers and must report one it does not know. The message
// names the class whose handler refused it, and for the plain offer page that name is COfferList.
TEST_F(StoreDialogTest, UnknownEventsAreErrors) {
  FillTree();
  Open();
  EXPECT_THAT(ErrorOf([&] { Store->handleEvent(3); }),
              ::testing::HasSubstr("CIngameShopDialog::handleEvent - Invalid event"));
  EXPECT_THAT(ErrorOf([&] { Store->m_Sidebar->handleEvent(9); }),
              ::testing::HasSubstr("CIngameShopSidebar::handleEvent - Invalid event"));
  EXPECT_THAT(ErrorOf([&] { Store->m_PlainOfferPage->handleEvent(7); }),
              ::testing::HasSubstr("COfferList::handleEvent - Invalid event"));
}

}  // namespace

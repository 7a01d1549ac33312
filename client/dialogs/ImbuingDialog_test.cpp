// The imbuing dialog over the recording surface: the slot lines, the clear
// page, the imbue page's money, ingredient, premium, chance and protection
// rules with 64-bit prices, the commands sent only after "Yes", the result
// box stacked and popped from its own button, new data and a changed
// balance under an open dialog, new data from the packet dispatch under an
// open confirmation, and the store button.
#include <gmock/gmock.h>

#include <cstring>

#include "dialogs/DialogFixture.h"
#include "dialogs/DialogsImbuing.h"
#include "platform/sys/Clock.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "tools/codec/FrameCodec.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/PreyWire.h"

namespace {

namespace game = tools::game;
namespace w = tools::dat::world;
using ::testing::ElementsAre;

// ColorOf reads a text's style back as one of these three. WARNING marks a price above the
// player's money, an ingredient that is short, or a chance of 50%. SUCCESS marks a chance of 100%,
// and the other checked texts use DEFAULT.
constexpr TRGBColor DEFAULT{192, 192, 192};
constexpr TRGBColor WARNING{248, 96, 96};
constexpr TRGBColor SUCCESS{68, 173, 37};

// The dialog takes its content from two globals, PlayerData and the TImbuingStorage instance, so a
// test fills both before it calls Open.
class ImbuingDialogTest : public GameDialogFixture {
 protected:
  // The requirements match the default Items of SetData exactly (5 vials, 1 rope), so with default
  // data only money, premium or the slot can disable the action button. A change to one list needs
  // the same change in the other.
  static TImbuement Imbuement(uint32_t Id, const std::string& Name, const std::string& Group, uint32_t Price = 1000) {
    TImbuement I;
    I.Id = Id;
    I.Name = Name;
    I.Description = Name + " described";
    I.Group = Group;
    I.RequiredItems = {{w::Vial, 5, "vials"}, {w::Rope, 1, "a rope"}};
    I.BasePrice = Price;
    I.ProtectionPrice = 500;
    I.SuccessRate = 60;
    return I;
  }
  // Empty has to be cleared here: a default-constructed TImbuementSlot serves as the empty slot
  // throughout these tests.
  static TImbuementSlot Occupied(const TImbuement& I, uint32_t Seconds, uint32_t Cost) {
    TImbuementSlot S;
    S.Imbuement = I;
    S.RemainingTime = Seconds;
    S.ClearingCost = Cost;
    S.Empty = false;
    return S;
  }
  // Goes through the shared storage, not the dialog. Before Open it prepares the content, and
  // under an open dialog it refreshes the page, even one covered by a result box.
  static void SetData(std::vector<TImbuementSlot> Slots, std::vector<TImbuement> Imbuements,
                      std::vector<TImbuementItem> Items = {{w::Vial, 5, ""}, {w::Rope, 1, ""}}) {
    TImbuingStorage::getInstance()->setData(w::Rope, std::move(Slots), std::move(Imbuements), std::move(Items));
  }
  CImbueDialog* Open() {
    TDialogAccess::Open(MSG_IMBUING_DIALOG);
    return Content<CImbueDialog>();
  }
  // Content looks at the topmost window, so this is null while a confirmation or result box covers
  // the dialog. Tests that open a box therefore fetch the page first and keep the pointer.
  static CImbueDetails* Details() {
    return Content<CImbueDialog>() != nullptr ? Content<CImbueDialog>()->m_Details : nullptr;
  }
  static std::vector<std::string> Lines(CGUIListbox* List) {
    std::vector<std::string> Out;
    for (int i = 0; i < List->Lines; ++i) Out.push_back(List->getLineText(i));
    return Out;
  }
  static std::string TextOf(CGUIBorderedTextRectangle* Box) { return Box->Text->getFullText(); }
  static TRGBColor ColorOf(CGUITextRectangle* Text) {
    return TRGBColor{Text->TextStyle.Red, Text->TextStyle.Green, Text->TextStyle.Blue};
  }
  // The box stacked over the dialog, or null.
  static CGUIModalDialog* Box() { return IsModalDialogStacked() ? Frame() : nullptr; }
  // One frame of server packets in the receive buffer, taken by the
  // controller's packet dispatch as the socket's readiness would have it.
  void Arrive(const TBytes& Packet) {
    const TBytes Frame = tools::codec::EncodeFrame(TCommandCapture<ShellFixture>::Key, Packet);
    // The encoded size is checked, not the packet's, because the encoded frame is what memcpy
    // writes into the fixed buffer. A failed ASSERT leaves only this helper; the calling test runs
    // on.
    ASSERT_LE(Frame.size(), sizeof ReceiveBuffer);
    // The reader and the frame end go back to zero so that the dispatch starts on a new frame and
    // not in the remains of the last one.
    FrameReader.Size = FrameReader.Position = 0;
    CurrentFrameEnd = 0;
    std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
    // Both counters take the full size, which presents the frame as completely received, with no
    // more bytes to wait for.
    NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
    EventPacketReceived();
    EXPECT_EQ(ConnectionState, GAME_RUNNING);
  }
  // The packet form of Imbuement(), except that it requires only the 5 vials. Packets built from
  // it can therefore leave out the rope and still satisfy it.
  static game::TImbuementWire Wire(uint32_t Id, const std::string& Name, const std::string& Group, uint32_t Price) {
    game::TImbuementWire I;
    I.Id = Id;
    I.Name = Name;
    I.Description = Name + " described";
    I.Group = Group;
    I.Required = {{w::Vial, "vials", 5}};
    I.BasePrice = Price;
    I.SuccessRate = 60;
    I.ProtectionPrice = 500;
    return I;
  }
};

TEST_F(ImbuingDialogTest, SlotLinesAndTheClearPage) {
  // One coin less than the clearing cost of 1000, so the cost is shown in WARNING and "Clear" is
  // disabled.
  PlayerData.Gold = 999;
  // 59 seconds is just under a minute; the page shows whole minutes rounded down, hence "0min"
  // below.
  SetData({Occupied(Imbuement(1, "Strike", "Critical"), 59, 1000)}, {});
  CImbueDialog* Dialog = Open();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_EQ(Caption(), "Imbuing");
  EXPECT_EQ(Frame()->OkButton->Text, std::string("Close"));
  EXPECT_EQ(Frame()->CancelButton, nullptr);
  EXPECT_EQ(TImbuingStorage::getInstance()->m_OpenDialog, Dialog);
  CGUIListbox* Slots = Dialog->m_ItemDetails->m_SlotList;
  // The list has three lines whatever the number of slots; places without a slot are filled with
  // "(not available)".
  EXPECT_THAT(Lines(Slots), ElementsAre("Strike", "(not available)", "(not available)"));
  EXPECT_EQ(Slots->getSelection(), 0);
  Slots->select(2);
  EXPECT_EQ(Slots->getSelection(), 0);  // not selectable
  CImbueDetails* Page = Details();
  EXPECT_FALSE(Page->m_ImbueMode);
  EXPECT_EQ(Page->m_Title->getFullText(), "Clear Imbuement \"Strike\"");
  EXPECT_EQ(Page->m_TimeText->getFullText(), "Time remaining: 0min");
  EXPECT_EQ(Page->m_LowerStack->CurrentMember, Page->m_TimePage);
  EXPECT_EQ(std::string(Page->m_ActionButton->m_Button->Text), "Clear");
  EXPECT_EQ(TextOf(Page->m_ActionButton->m_Cost), "1,000 gold");
  EXPECT_EQ(ColorOf(Page->m_ActionButton->m_Cost->Text), WARNING);
  EXPECT_FALSE(Page->m_ActionButton->m_Button->Enabled);
  EXPECT_THAT(Lines(Page->m_GroupList), ElementsAre("Critical"));
  // On the clear page the lists show just the imbuement in the slot, already selected and not
  // selectable, since there is nothing to choose.
  EXPECT_EQ(Page->m_ImbuementList->getSelection(), 0);
  EXPECT_FALSE(Page->m_ImbuementList->LineList[0]->Selectable);
  // Exactly the clearing cost.
  PlayerData.Gold = 1000;
  // No frame is drawn in this test, so the new amount reaches the button only through this call.
  Page->refresh();
  EXPECT_TRUE(Page->m_ActionButton->m_Button->Enabled);
  EXPECT_EQ(ColorOf(Page->m_ActionButton->m_Cost->Text), DEFAULT);
}

TEST_F(ImbuingDialogTest, WithoutSlotsSlotZeroIsChosenAndThePageReset) {
  SetData({}, {Imbuement(1, "Strike", "Critical")});
  CImbueDialog* Dialog = Open();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_THAT(Lines(Dialog->m_ItemDetails->m_SlotList),
              ElementsAre("(not available)", "(not available)", "(not available)"));
  EXPECT_EQ(Dialog->m_ItemDetails->m_SelectedSlot, 0);
  CImbueDetails* Page = Details();
  // The storage does hold an imbuement, but without a slot to put it in the page lists nothing and
  // both costs stay at 0.
  EXPECT_EQ(Page->m_GroupList->Lines, 0);
  EXPECT_EQ(Page->m_ImbuementList->Lines, 0);
  EXPECT_EQ(TextOf(Page->m_ActionButton->m_Cost), "0 gold");
  EXPECT_EQ(TextOf(Page->m_ProtectionButton->m_Cost), "0 gold");
}

TEST_F(ImbuingDialogTest, AnEmptySlotWithoutImbuementsShowsTheNoImbuementPage) {
  // The slot exists and is empty, so this is the imbue page with nothing to offer, unlike the case
  // without slots above.
  SetData({TImbuementSlot()}, {});
  Open();
  CImbueDetails* Page = Details();
  EXPECT_EQ(Page->m_LowerStack->CurrentMember, Page->m_EmptyPage);
  EXPECT_FALSE(Page->m_ActionButton->m_Button->Enabled);
  ASSERT_EQ(Page->m_Description->Lines.size(), 2u);
}

TEST_F(ImbuingDialogTest, TheImbuePageFollowsMoneyIngredientsPremiumAndChance) {
  // The second argument is the wall time in nanoseconds, 1700000000 seconds. The premium end times
  // in the table are set around it, so the clock has to live for the whole loop.
  platform::sys::FakeClock Clock(1000000000ULL, 1700000000LL * 1000000000LL);
  struct TCase {
    const char* Name;
    uint64_t Money;
    uint32_t Vials;  // owned; 5 needed
    bool PremiumOnly;
    int64_t PremiumEnd;  // 0: none
    uint8_t Rate;
    bool Enabled;
    TRGBColor CostColor;
    const char* Chance;
    TRGBColor ChanceColor;
  };
  // Each row moves one condition across its edge: 999 or 1000 gold for a price of 1000, 4 or 5
  // vials of 5, premium ending at the current second (over) or one second later (valid), and a
  // rate of 50 or 51 for the colour.
  const TCase Cases[] = {
      {"money below", 999, 5, false, 0, 60, false, WARNING, "60%", DEFAULT},
      {"money equal", 1000, 5, false, 0, 60, true, DEFAULT, "60%", DEFAULT},
      {"an ingredient short", 5000, 4, false, 0, 60, false, DEFAULT, "60%", DEFAULT},
      {"premium only, no premium", 5000, 5, true, 0, 60, false, DEFAULT, "60%", DEFAULT},
      {"premium only, premium ended", 5000, 5, true, 1700000000, 60, false, DEFAULT, "60%", DEFAULT},
      {"premium only, premium", 5000, 5, true, 1700000001, 60, true, DEFAULT, "60%", DEFAULT},
      {"rate 50", 5000, 5, false, 0, 50, true, DEFAULT, "50%", WARNING},
      {"rate 51", 5000, 5, false, 0, 51, true, DEFAULT, "51%", DEFAULT},
      {"rate 100", 5000, 5, false, 0, 100, true, DEFAULT, "100%", SUCCESS},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The money goes into the bank and none into cash, so the rows also show that the bank balance
    // counts towards the price.
    PlayerData.BankBalance = Case.Money;
    SetPlayerPremium(Case.PremiumEnd != 0, Case.PremiumEnd);
    TImbuement I = Imbuement(7, "Vampirism", "Life Leech");
    I.PremiumOnly = Case.PremiumOnly;
    I.SuccessRate = Case.Rate;
    SetData({TImbuementSlot()}, {I}, {{w::Vial, Case.Vials, ""}, {w::Rope, 1, ""}});
    Open();
    CImbueDetails* Page = Details();
    ASSERT_NE(Page, nullptr);
    EXPECT_TRUE(Page->m_ImbueMode);
    EXPECT_EQ(Page->m_Title->getFullText(), "Imbue Empty Slot");
    EXPECT_THAT(Lines(Page->m_ImbuementList), ElementsAre(Case.PremiumOnly ? "Vampirism (premium)" : "Vampirism"));
    EXPECT_EQ(Page->m_ActionButton->m_Button->Enabled, Case.Enabled);
    EXPECT_EQ(ColorOf(Page->m_ActionButton->m_Cost->Text), Case.CostColor);
    EXPECT_EQ(Page->m_SuccessValue->getFullText(), Case.Chance);
    EXPECT_EQ(ColorOf(Page->m_SuccessValue), Case.ChanceColor);
    // This works because the premium-only rows are disabled for lack of premium and nothing else.
    // A row with valid premium but too little money would need its own expected page.
    const bool PremiumAsked = Case.PremiumOnly && !Case.Enabled;
    EXPECT_EQ(Page->m_PremiumStack->CurrentMember, PremiumAsked ? Page->m_PremiumPageA : Page->m_PremiumPageB);
    EXPECT_EQ(TextOf(Page->m_AstralSources[0]->m_Count), std::to_string(Case.Vials) + " / 5");
    EXPECT_EQ(ColorOf(Page->m_AstralSources[0]->m_Count->Text), Case.Vials < 5 ? WARNING : DEFAULT);
    EXPECT_EQ(Page->m_AstralSources[0]->m_Tooltip,
              Case.Vials < 5 ? "The imbuement requires vials.\nUnfortunately you do not own the needed amount."
                             : "The imbuement you have selected requires vials.\nBe warned! The astral sources will "
                               "be used up whether\nthe imbuement is successful or not.");
    // Only two ingredients are required, so the third place stays without an object.
    EXPECT_EQ(Page->m_AstralSources[2]->m_ObjectType, 0);
    // The window and the action state are both reset so that the next row opens its dialog from a
    // clean start.
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  SetPlayerPremium(false, 0);
}

TEST_F(ImbuingDialogTest, TheProtectionCharmAndPricesNearTwoToThe32) {
  // The largest 32-bit price. With the charm at the same price the sum is 8,589,934,590, which
  // 32-bit arithmetic would wrap to 4,294,967,294.
  TImbuement I = Imbuement(7, "Vampirism", "Life Leech", 0xFFFFFFFFu);
  I.ProtectionPrice = 0xFFFFFFFFu;
  I.SuccessRate = 30;
  // With no ingredients required and none owned, money alone decides whether the buttons are
  // enabled.
  I.RequiredItems.clear();
  PlayerData.Gold = 0x1FFFFFFFEull;  // both prices exactly
  SetData({TImbuementSlot()}, {I}, {});
  Open();
  CImbueDetails* Page = Details();
  EXPECT_EQ(TextOf(Page->m_ActionButton->m_Cost), "4,294,967,295 gold");
  EXPECT_TRUE(Page->m_ProtectionButton->m_Button->Enabled);
  // Event 3000 toggles the charm. While it is on, its price is added to the cost and the chance
  // shows 100% in place of the rate of 30.
  Fire(Page, 3000);
  EXPECT_TRUE(Page->m_ProtectionCharm);
  EXPECT_EQ(TextOf(Page->m_ActionButton->m_Cost), "8,589,934,590 gold");
  EXPECT_TRUE(Page->m_ActionButton->m_Button->Enabled);
  EXPECT_EQ(Page->m_SuccessValue->getFullText(), "100%");
  EXPECT_EQ(ColorOf(Page->m_SuccessValue), SUCCESS);
  // A coin less: the charm itself is affordable, the sum is not.
  PlayerData.Gold = 0x1FFFFFFFDull;
  Page->refresh();
  EXPECT_FALSE(Page->m_ActionButton->m_Button->Enabled);
  EXPECT_TRUE(Page->m_ProtectionButton->m_Button->Enabled);
  // Toggled off, the cost falls back to 4,294,967,295, which the remaining 8,589,934,589 gold
  // covers, so the action is enabled again.
  Fire(Page, 3000);
  EXPECT_EQ(Page->m_SuccessValue->getFullText(), "30%");
  EXPECT_TRUE(Page->m_ActionButton->m_Button->Enabled);
  // The charm looks pressed while it is on.
  CRecordingSurface Surface;
  Fire(Page, 3000);
  // The button's picture is chosen while drawing, so each toggle needs a draw before ButtonUp can
  // be checked: 22 is pressed, 21 released.
  Page->draw(0, 0, 0);
  EXPECT_EQ(Page->m_ProtectionButton->m_Button->ButtonUp, 22);
  Fire(Page, 3000);
  Page->draw(0, 0, 0);
  EXPECT_EQ(Page->m_ProtectionButton->m_Button->ButtonUp, 21);
}

TEST_F(ImbuingDialogTest, CommandsAreSentOnlyAfterYesInTheirMode) {
  PlayerData.Gold = 100000;
  // Slot 0 is empty and slot 1 occupied, so choosing a slot switches between imbuing and clearing.
  // "Strike II" costs 2000, and with the charm's 500 the box names 2,500.
  SetData({TImbuementSlot(), Occupied(Imbuement(2, "Void", "Mana"), 7200, 300)},
          {Imbuement(1, "Strike", "Critical"), Imbuement(3, "Strike II", "Critical", 2000)});
  Open();
  CImbueDetails* Page = Details();
  ChooseLine(Page->m_ImbuementList, 1);
  EXPECT_EQ(Page->m_Imbuement.Id, 3u);
  Fire(Page, 3000);  // with the charm
  Click(Page->m_ActionButton->m_Button);
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Caption(), "Confirm Imbuing Attempt");
  EXPECT_EQ(BoxText(),
            "You are about to imbue your item with \"Strike II\". Your chance to\nsucceed is 100%. It will consume "
            "the required astral sources and\n2,500 gold coins. Do you wish to proceed?");
  EXPECT_TRUE(Commands().empty());
  Click(Frame()->CancelButton);  // "No"
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Content<CImbueDialog>()->m_Details, Page);
  // "No" pops the box only; the page keeps its choice and the charm, so the next click asks the
  // same question again.
  EXPECT_TRUE(Commands().empty());
  Click(Page->m_ActionButton->m_Button);
  Click(Frame()->OkButton);  // "Yes"
  EXPECT_EQ(Box(), nullptr);
  // Commands() hands over what was sent since the last call, so each check sees only the commands
  // of the step before it.
  const auto Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  const auto Apply = game::DecodeApplyImbuement(Sent[0]);
  ASSERT_TRUE(Apply);
  EXPECT_EQ(Apply->Slot, 0);
  EXPECT_EQ(Apply->Id, 3u);
  EXPECT_TRUE(Apply->Protection);
  // A "Yes" of the other mode sends nothing.
  Fire(Page, 925);
  EXPECT_TRUE(Commands().empty());

  // The occupied slot: clearing.
  ChooseLine(Content<CImbueDialog>()->m_ItemDetails->m_SlotList, 1);
  // Choosing an occupied slot is what turns the same page object from imbuing to clearing.
  EXPECT_FALSE(Page->m_ImbueMode);
  Click(Page->m_ActionButton->m_Button);
  EXPECT_EQ(Caption(), "Confirm Clearing");
  EXPECT_EQ(BoxText(), "Do you wish to spend 300 gold coins\nto clear the imbuement \"Void\" from your item?");
  Click(Frame()->OkButton);
  const auto Cleared = Commands();
  ASSERT_EQ(Cleared.size(), 1u);
  EXPECT_EQ(game::DecodeClearImbuement(Cleared[0]), std::optional<uint8_t>(1));
  // 924 is the "Yes" to imbuing and 925 the "Yes" to clearing. The page is in clear mode now, so
  // 924 sends nothing.
  Fire(Page, 924);
  EXPECT_TRUE(Commands().empty());
}

// Imbuing data that arrives while a confirmation is open rebuilds the page
// under it (the first imbuement, the charm off): the box, which names the
// old choice, closes, an answer to it sends nothing, and the next "Yes"
// sends what its own box names.
TEST_F(ImbuingDialogTest, NewDataUnderAConfirmationClosesItAndYesSendsWhatItsBoxNames) {
  PlayerData.Gold = 100000;
  const std::vector<game::TImbuementWire> Two = {Wire(1, "Strike", "Critical", 1000),
                                                 Wire(3, "Strike II", "Critical", 2000)};
  // Hides the fixture's Occupied inside this test. It builds the slot list of a packet: an empty
  // slot 0, and slot 1 holding "Void" with 600 seconds left and the given clearing cost.
  const auto Occupied = [](uint32_t Cost) {
    return std::vector<game::TImbuingSlotWire>{{}, {Wire(2, "Void", "Mana", 1), 600, Cost}};
  };
  // Open() is not called here: the packet itself brings up the dialog, which is there after one
  // Pass.
  Arrive(game::ImbuingData(w::Rope, Occupied(300), Two, {{w::Vial, 5}}));
  Pass();
  CImbueDetails* Page = Details();
  ASSERT_NE(Page, nullptr);

  // Imbuing: "Strike II" with the charm confirmed, then the same data again.
  ChooseLine(Page->m_ImbuementList, 1);
  Click(Page->m_ProtectionButton->m_Button);
  Click(Page->m_ActionButton->m_Button);
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Caption(), "Confirm Imbuing Attempt");
  // The data is identical to what is already shown, and the box closes all the same: arrival
  // counts, not a difference in content.
  Arrive(game::ImbuingData(w::Rope, Occupied(300), Two, {{w::Vial, 5}}));
  EXPECT_EQ(Box(), nullptr);
  // The page is refilled, not replaced, so the pointer taken at the start stays valid for the rest
  // of the test.
  EXPECT_EQ(Details(), Page);
  // Only the box has gone; the dialog below is still modal, so the action state must not drop to
  // none.
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  Fire(Page, 924);
  EXPECT_TRUE(Commands().empty());
  // The rebuild went back to the first imbuement without the charm, so this box names "Strike",
  // 60% and 1,000 gold, not the earlier 100% and 2,500.
  Click(Page->m_ActionButton->m_Button);
  EXPECT_EQ(BoxText(),
            "You are about to imbue your item with \"Strike\". Your chance to\nsucceed is 60%. It will consume the "
            "required astral sources and\n1,000 gold coins. Do you wish to proceed?");
  Click(Frame()->OkButton);
  auto Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  const auto Apply = game::DecodeApplyImbuement(Sent[0]);
  ASSERT_TRUE(Apply);
  EXPECT_EQ(Apply->Slot, 0);
  EXPECT_EQ(Apply->Id, 1u);
  EXPECT_FALSE(Apply->Protection);

  // Clearing: confirmed at 300 gold, then the clearing cost becomes 400.
  ChooseLine(Content<CImbueDialog>()->m_ItemDetails->m_SlotList, 1);
  Click(Page->m_ActionButton->m_Button);
  EXPECT_EQ(Caption(), "Confirm Clearing");
  Arrive(game::ImbuingData(w::Rope, Occupied(400), Two, {{w::Vial, 5}}));
  EXPECT_EQ(Box(), nullptr);
  Fire(Page, 925);
  EXPECT_TRUE(Commands().empty());
  // No slot is chosen again here: new data resets the imbuement choice but keeps the selected
  // slot, so the page still clears slot 1, now for 400.
  Click(Page->m_ActionButton->m_Button);
  EXPECT_EQ(BoxText(), "Do you wish to spend 400 gold coins\nto clear the imbuement \"Void\" from your item?");
  Click(Frame()->OkButton);
  Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(game::DecodeClearImbuement(Sent[0]), std::optional<uint8_t>(1));
}

TEST_F(ImbuingDialogTest, AResultBoxIsStackedAndPoppedFromItsOwnButton) {
  SetData({TImbuementSlot()}, {Imbuement(1, "Strike", "Critical")});
  Open();
  // Kept because ModalWindow points to the box while one is stacked; this pointer is the only way
  // to the covered dialog.
  CGUIComponent* Dialog = ModalWindow;
  TImbuingStorage* Store = TImbuingStorage::getInstance();
  // Message type 20 does not belong to this dialog and opens no box, while types 0, 1 and 11 do in
  // these tests.
  Store->m_MessageSignal(20, "prey's");
  EXPECT_EQ(Box(), nullptr);
  Store->m_MessageSignal(1, "Your imbuement was successful.");
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Caption(), "Info");
  EXPECT_EQ(BoxText(), "Your imbuement was successful.");
  // New data while the box lies over the dialog refreshes the dialog.
  SetData({Occupied(Imbuement(1, "Strike", "Critical"), 600, 10)}, {Imbuement(1, "Strike", "Critical")});
  EXPECT_EQ(Box() != nullptr, true);
  EXPECT_EQ(Content<CImbueDialog>(), nullptr);
  // Content() gives null under the box, so the page is reached through the saved frame. Its slot
  // is now occupied, and clear mode proves that the covered page was refreshed.
  EXPECT_FALSE(static_cast<CImbueDialog*>(static_cast<CGUIModalDialog*>(Dialog)->Dialog)->m_Details->m_ImbueMode);
  Click(Frame()->OkButton);
  EXPECT_EQ(ModalWindow, Dialog);
  EXPECT_FALSE(IsModalDialogStacked());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // Escape pops it as well.
  Store->m_MessageSignal(11, "again");
  HandleKey(27);
  EXPECT_EQ(ModalWindow, Dialog);
  EXPECT_FALSE(IsModalDialogStacked());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
}

TEST_F(ImbuingDialogTest, AResultBoxOfTheLongestTextStaysOnA640By480Screen) {
  delete MainWindow;
  // Replaced before Open, so that the dialog and its box are laid out for the small screen.
  MainWindow = new CMainWindow(640, 480);
  SetData({TImbuementSlot()}, {Imbuement(1, "Strike", "Critical")});
  Open();
  CGUIComponent* Dialog = ModalWindow;
  std::string Text;
  // Every ninth word ends a line, which makes 100 lines of nine words, far more than 480 pixels
  // can show.
  for (int i = 0; i < 900; ++i) Text += i % 9 == 8 ? "imbued\n" : "imbued ";
  TImbuingStorage::getInstance()->m_MessageSignal(1, Text);
  ASSERT_NE(Box(), nullptr);
  const TRect R = Box()->getRect();
  EXPECT_TRUE(R.x >= 0 && R.y >= 0 && R.x + R.width <= 640 && R.y + R.height <= 480)
      << R.x << "," << R.y << " " << R.width << "x" << R.height;
  // The box must also draw without trouble: one Pass presents exactly one frame and adds no error
  // report.
  const int Before = Presents();
  Pass();
  EXPECT_EQ(Presents(), Before + 1);
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
  Click(Frame()->OkButton);
  EXPECT_EQ(ModalWindow, Dialog);
  EXPECT_FALSE(IsModalDialogStacked());
}

// The confirmation names the server's imbuement: a name of 120 letters in
// one word, or of 40 lines, still makes a box that lies on a 640 x 480
// screen with its buttons, wrapped and scrolled, and "Yes" answers it.
TEST_F(ImbuingDialogTest, AConfirmationOfTheLongestNameStaysOnA640By480Screen) {
  delete MainWindow;
  MainWindow = new CMainWindow(640, 480);
  PlayerData.Gold = 100000;
  std::string Lines;
  for (int i = 0; i < 40; ++i) Lines += "Strike\n";
  // The two names strain different directions: one word of 120 letters has no place to wrap, and
  // 40 short lines are too high. The second has 280 characters, which is how the size test below
  // tells them apart.
  for (const std::string& Name : {std::string(120, 'W'), Lines}) {
    SCOPED_TRACE(Name.size());
    SetData({TImbuementSlot()}, {Imbuement(1, Name, "Critical")});
    Open();
    CImbueDetails* Page = Details();
    ASSERT_NE(Page, nullptr);
    Click(Page->m_ActionButton->m_Button);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Caption(), "Confirm Imbuing Attempt");
    EXPECT_TRUE(WhollyOnScreen(Box(), 640, 480));
    auto* Question = dynamic_cast<CYesNoDialog*>(Box()->Dialog);
    ASSERT_NE(Question, nullptr);
    // Wrapping and scrolling change only the display; the full text still holds the name unbroken.
    EXPECT_NE(Question->getFullText().find(Name), std::string::npos);
    if (Name.size() > 120) {
      // Cut to what fits, and the wheel over the text brings the last line.
      ASSERT_NE(Question->Scrollbar, nullptr);
      const TPoint At = Place(Question);
      for (int i = 0; i < 60; ++i) HandleMouseWheel(At.x + 10, At.y + 10, 2);
      // Whole lines that fit into the height. Scrolled to the end, the first visible line plus
      // this number equals the line count; 60 turns are more than enough for about 40 lines.
      const int Shown = Question->getHeight() / GetFontLineHeight(Question->TextStyle.FontNumber);
      EXPECT_EQ(Question->getFirstVisibleLine() + Shown, int(Question->Lines.size()));
    }
    Click(Frame()->OkButton);  // "Yes"
    EXPECT_EQ(Box(), nullptr);
    const auto Sent = Commands();
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_TRUE(game::DecodeApplyImbuement(Sent[0]));
    Fire(Frame()->Dialog, 10);  // "Close"
    // The close event only marks the end; the window goes away in this frame, and the next name
    // needs a screen without a modal window.
    Pass();
    ASSERT_EQ(ModalWindow, nullptr);
  }
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
}

TEST_F(ImbuingDialogTest, CloseEndsTheDialogAndTheBoxOverIt) {
  SetData({TImbuementSlot()}, {Imbuement(1, "Strike", "Critical")});
  Open();
  CGUIComponent* Dialog = ModalWindow;
  TImbuingStorage::getInstance()->m_MessageSignal(0, "failed");
  ASSERT_TRUE(IsModalDialogStacked());
  // The box's own "Ok" is not the close: end it through the dialog's.
  Fire(static_cast<CGUIModalDialog*>(Dialog)->Dialog, 10);
  EXPECT_FALSE(IsModalDialogStacked());
  // Closing takes two steps: the box is popped and the action state cleared at once, but the
  // dialog's window remains until the next Pass.
  EXPECT_EQ(ModalWindow, Dialog);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
  // The storage must forget the dialog when it goes, or later data would be passed to a deleted
  // object.
  EXPECT_EQ(TImbuingStorage::getInstance()->m_OpenDialog, nullptr);
  EXPECT_NE(ErrorOf([&] {
              SetData({}, {});
              Open();
              Content<CImbueDialog>()->handleEvent(99);
            }).find("CImbueDialog::handleEvent - Invalid event"),
            std::string::npos);
}

TEST_F(ImbuingDialogTest, TheCloseButtonEndsTheDialogFromItsOwnClick) {
  SetData({TImbuementSlot()}, {Imbuement(1, "Strike", "Critical")});
  Open();
  // The click is handled inside the window it closes, so the window has to survive the handler; it
  // is gone only after the Pass below.
  Click(Frame()->OkButton);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
}

TEST_F(ImbuingDialogTest, AChangedBalanceRefreshesThePageAtTheNextFrame) {
  PlayerData.Gold = 10;
  SetData({TImbuementSlot()}, {Imbuement(1, "Strike", "Critical")});
  Open();
  CImbueDetails* Page = Details();
  EXPECT_EQ(ErrorOf([] { ModalWindow->draw(0, 0, 0); }), "");
  EXPECT_FALSE(Page->m_ActionButton->m_Button->Enabled);
  // Cash 10 and bank 990 make exactly the price of 1000. Changing the number alone does nothing;
  // the next draw notices the new balance and refreshes the page.
  PlayerData.BankBalance = 990;
  EXPECT_FALSE(Page->m_ActionButton->m_Button->Enabled);
  ModalWindow->draw(0, 0, 0);
  EXPECT_TRUE(Page->m_ActionButton->m_Button->Enabled);
  EXPECT_EQ(TextOf(Page->m_Balance), "1,000 gold ");
  EXPECT_EQ(Page->m_Balance->Text->Tooltip, "Cash: 10 gold\nBank: 990 gold");
}

TEST_F(ImbuingDialogTest, CashAndBankBeyondSixtyFourBitsCountAsTheLargestAmount) {
  // Added in 64 bits, this and the 5 in the bank would wrap to 4 and make the player look poor.
  // The sum is held at INT64_MAX instead, which still covers the price.
  PlayerData.Gold = UINT64_MAX;
  PlayerData.BankBalance = 5;
  SetData({TImbuementSlot()}, {Imbuement(1, "Strike", "Critical", 0xFFFFFFFFu)});
  Open();
  CImbueDetails* Page = Details();
  ModalWindow->draw(0, 0, 0);
  EXPECT_TRUE(Page->m_ActionButton->m_Button->Enabled);
  EXPECT_EQ(TextOf(Page->m_Balance), "9,223,372,036,854,775,807 gold ");
  EXPECT_EQ(GetShownMoney(), INT64_MAX);
}

TEST_F(ImbuingDialogTest, ThePremiumButtonOpensTheStoreAndEndsTheDialog) {
  TImbuement I = Imbuement(1, "Strike", "Critical");
  // The player has no premium here, so the page offers the premium button, the last child of the
  // current member of the premium stack.
  I.PremiumOnly = true;
  SetData({TImbuementSlot()}, {I});
  Open();
  CImbueDetails* Page = Details();
  ASSERT_EQ(Page->m_PremiumStack->CurrentMember, Page->m_PremiumPageA);
  auto* Premium = static_cast<CGUIComposite*>(Page->m_PremiumStack->getCurrentMember());
  Click(Premium->getLastChild());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  const auto Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  const auto Store = game::DecodeStoreCommand(Sent[0]);
  ASSERT_TRUE(Store);
  EXPECT_EQ(Store->Type, game::CMD_OPEN_SHOP);
  EXPECT_EQ(Store->Byte, 2);
}

TEST_F(ImbuingDialogTest, FormatStringCutsAt1023Characters) {
  EXPECT_EQ(FormatString("%s and %d%%", "x", 5), "x and 5%");
  // Longer results are cut without an error, so text that may exceed 1023 characters cannot go
  // through FormatString whole.
  EXPECT_EQ(FormatString("%s", std::string(5000, 'a').c_str()).size(), 1023u);
}

}  // namespace

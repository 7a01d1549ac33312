// The prey dialog over the recording surface: opened through the pump, the
// panes by slot state with their geometry, the text tables, the reroll
// questions and notices that replace the dialog, and the answers that send
// the prey action and open the dialog anew.
#include <gmock/gmock.h>

#include "dialogs/DialogFixture.h"
#include "dialogs/DialogsPrey.h"
#include "shell/MessagePump.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/PreyWire.h"

namespace {

namespace game = tools::game;
using ::testing::ElementsAre;

// Holds no state of its own. The slots live in the TPreyStorage singleton and the money and the
// permission in PlayerData, so a test sets those up and then checks what the dialog shows and what
// it sends.
class PreyDialogTest : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    // Without this flag the pump answers the request with a notice instead of the dialog, even
    // when the slots are complete; the first test clears it to show that.
    PlayerData.PreyAllowed = true;
  }
  static TPreyStorage* Prey() { return TPreyStorage::getInstance(); }
  // The monsters differ in nothing but their name, so a check on a title or a list line identifies
  // the monster by that name.
  static TPreyMonster Monster(const std::string& Name) {
    TPreyMonster M;
    M.Name = Name;
    M.OutfitType = tools::dat::world::Rat;
    M.Values[0] = 1, M.Values[4] = 1;
    return M;
  }
  // Slot 0 active, slot 1 selecting, slot 2 locked.
  static void FillSlots() {
    // Slot 0, bonus type 2, 25 percent, value 7: the monster pane turns this into "Bonus XP 7/10"
    // and "+25% extra XP".
    Prey()->setActive(0, 2, 25, 7, Monster("Demon"));
    // The time left is in seconds, so 3600 reads "1h 0min". The free reroll times below are in
    // minutes: 90 reads "1h 30min", and 0 means a free reroll is available now.
    Prey()->setTimeLeft(0, 3600);
    Prey()->setFreeRerollTime(0, 0);
    Prey()->setSelection(1, {Monster("Rat"), Monster("Cave Rat")});
    Prey()->setFreeRerollTime(1, 90);
    // With 0 as second argument the locked pane keeps its m_Temporary button; with 1 the button
    // goes away.
    Prey()->setLocked(2, 0);
    Prey()->setFreeRerollTime(2, 0);
  }
  // Returns null when the window that came up holds something other than the prey dialog, such as
  // a notice.
  CPreyDialog* Open() {
    TDialogAccess::Open(MSG_PREY_DIALOG);
    return Content<CPreyDialog>();
  }
  // Reads through Commands(), which hands out what was sent since its last call, so a second call
  // sees newer actions only. Payloads that do not decode as a prey action are skipped, not
  // reported as a failure.
  std::vector<game::TPreyAction> PreyActions() {
    std::vector<game::TPreyAction> Out;
    for (const TBytes& Payload : Commands())
      if (const auto Action = game::DecodePreyAction(Payload)) Out.push_back(*Action);
    return Out;
  }
  static std::string Summary(const game::TPreyAction& A) {
    return std::to_string(A.Slot) + "/" + std::to_string(A.Action) + "/" + std::to_string(A.Index);
  }
  static TRect RectOf(CGUIComponent* C) { return C->getRect(); }
};

TEST_F(PreyDialogTest, OpensThroughThePumpOnlyWithCompleteSlots) {
  // No slot has been filled at this point, so the missing-data notice comes up, and it must not
  // send the open request.
  TDialogAccess::Open(MSG_PREY_DIALOG);
  EXPECT_EQ(Caption(), "Prey not available");
  EXPECT_EQ(BoxText(), PREY_DATA_MISSING_TEXT);
  EXPECT_TRUE(Commands().empty());
  CloseModalWindow();
  // Closing the window is followed by a reset of the action state by hand, so that the next
  // request starts from the same idle state as the first.
  SetActionState(ACTIONSTATE_NONE);
  FillSlots();
  PlayerData.PreyAllowed = false;
  TDialogAccess::Open(MSG_PREY_DIALOG);
  EXPECT_EQ(Caption(), "Prey not available");
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  PlayerData.PreyAllowed = true;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Caption(), "Prey");
  EXPECT_EQ(std::string(Frame()->OkButton->Text), "Close");
  EXPECT_EQ(Frame()->CancelButton, nullptr);
  const auto Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  // Opening sends exactly one request. The later tests call Commands() right after Open() to drop
  // it, so that their counts cover the answer alone.
  EXPECT_EQ(Sent[0], (TBytes{game::CMD_OPEN_PREY_DIALOG, 1}));
  Click(Frame()->OkButton);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(PreyDialogTest, PanesFollowTheStateWithTheirGeometry) {
  FillSlots();
  Prey()->setInactive(2);
  CPreyDialog* Dialog = Open();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_EQ(RectOf(Dialog), (TRect{Dialog->OffsetX, Dialog->OffsetY, 482, 349}));
  // The widgets are 170 wide and start at 0, 172 and 344, which leaves 2 between neighbours.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RectOf(Dialog->m_Widgets[i]), (TRect{172 * i, 0, 170, 334}));
  CPreyWidget* Active = Dialog->m_Widgets[0];
  ASSERT_NE(dynamic_cast<CMonsterAndBonusPane*>(Active->m_Upper), nullptr);
  ASSERT_NE(dynamic_cast<CActivePreyButtonPane*>(Active->m_Lower), nullptr);
  EXPECT_EQ(RectOf(Active->m_Upper), (TRect{0, 0, 160, 190}));
  EXPECT_EQ(RectOf(Active->m_Lower), (TRect{0, 190, 160, 100}));
  CPreyWidget* Selecting = Dialog->m_Widgets[1];
  ASSERT_NE(dynamic_cast<CMonsterSelectionPane*>(Selecting->m_Upper), nullptr);
  // The lower pane starts higher here than in the active state but is taller, so both end at the
  // same height: 160 + 130 and 190 + 100 are each 290.
  EXPECT_EQ(RectOf(Selecting->m_Lower), (TRect{0, 160, 160, 130}));
  CPreyWidget* Inactive = Dialog->m_Widgets[2];
  ASSERT_NE(dynamic_cast<CInactivePreyButtonPane*>(Inactive->m_Lower), nullptr);
  EXPECT_EQ(RectOf(Inactive->m_Lower), (TRect{0, 189, 160, 100}));
  // A new state rebuilds the widget's panes.
  Prey()->setLocked(2, 0);
  // Inactive still points at the widget of slot 2, which survives the change of state. Its panes
  // do not, so m_Lower is read again instead of being kept in a variable.
  ASSERT_NE(dynamic_cast<CLockedPreyButtonPane*>(Inactive->m_Lower), nullptr);
  EXPECT_EQ(RectOf(Inactive->m_Upper), (TRect{0, 0, 160, 160}));
  // The locked state leaves a gap of 4 between its panes: the upper one ends at 160, the lower one
  // starts at 164.
  EXPECT_EQ(RectOf(Inactive->m_Lower), (TRect{0, 164, 160, 120}));
  auto* Locked = static_cast<CLockedPreyButtonPane*>(Inactive->m_Lower);
  ASSERT_NE(Locked->m_Temporary, nullptr);
  Prey()->setLocked(2, 1);
  // The slot was locked before and stays locked, so Locked is used without being fetched again:
  // the pane has to survive this update and lose nothing but its button.
  EXPECT_EQ(Locked->m_Temporary, nullptr);
  // The count has to be two after a rebuild and an update; a higher one would mean that handlers
  // of replaced panes have piled up.
  EXPECT_EQ(Inactive->m_Handlers.size(), 2u);
  // An unknown state: no panes.
  Prey()->setSelection(2, {});
  EXPECT_NE(Inactive->m_Lower, nullptr);  // an empty list is the inactive state
}

TEST_F(PreyDialogTest, TheMonsterPaneTexts) {
  FillSlots();
  CPreyDialog* Dialog = Open();
  auto* Pane = static_cast<CMonsterAndBonusPane*>(Dialog->m_Widgets[0]->m_Upper);
  EXPECT_EQ(Pane->m_Title->getFullText(), "Demon");
  EXPECT_EQ(Pane->m_Time->getFullText(), "Time left: 1h 0min");
  EXPECT_EQ(Pane->m_Bonus->getFullText(), "Bonus XP 7/10");
  EXPECT_EQ(Pane->m_Creature->OutfitType, tools::dat::world::Rat);
  EXPECT_EQ(Pane->m_Bonus->Tooltip,
            "Monster: Demon\nDuration: 1h 0min\nValue: 7/10\nType: Bonus XP\nKilling your prey monster rewards +25% "
            "extra XP.");
  Prey()->setTimeLeft(0, 59);
  // Pane was fetched before the time changed, so this also checks that a new time updates the
  // existing pane and does not rebuild it.
  EXPECT_EQ(Pane->m_Time->getFullText(), "Time left: < 1min");
  Prey()->setTimeLeft(0, 0);
  EXPECT_EQ(Pane->m_Time->getFullText(), "No time left");
  // At zero the text changes from "< 1min" to a text of its own, and the tooltip is emptied with
  // it.
  EXPECT_EQ(Pane->m_Time->Tooltip, "");
  auto* Locked = static_cast<CMonsterAndBonusPane*>(Dialog->m_Widgets[2]->m_Upper);
  // Locked and inactive slots use the same upper pane class as an active one. They differ in the
  // title and in the bonus line, which is empty when locked and "No bonus" when inactive.
  EXPECT_EQ(Locked->m_Title->getFullText(), "Prey locked");
  EXPECT_EQ(Locked->m_Bonus->getFullText(), "");
  EXPECT_EQ(Locked->m_Time->getFullText(), "");
  Prey()->setInactive(2);
  auto* Inactive = static_cast<CMonsterAndBonusPane*>(Dialog->m_Widgets[2]->m_Upper);
  EXPECT_EQ(Inactive->m_Title->getFullText(), "Prey inactive");
  EXPECT_EQ(Inactive->m_Bonus->getFullText(), "No bonus");
}

TEST_F(PreyDialogTest, TheTextTables) {
  // Seconds are rounded down to whole minutes, so 3599 is still "59min", and 7260 = 2 * 3600 + 60
  // gives "2h 1min". Zero gives "< 1min" here; the text "No time left" comes from the pane.
  const std::pair<int64_t, const char*> Times[] = {
      {0, "< 1min"}, {59, "< 1min"}, {60, "1min"}, {3599, "59min"}, {7260, "2h 1min"}};
  for (const auto& [Seconds, Text] : Times) EXPECT_EQ(FormatPreyTime(Seconds), Text) << Seconds;
  // Types 0 to 3 have a name; 4 and 5 show that the numbers after them fall back to "No bonus".
  const char* const Names[] = {"Damage Boost", "Damage Reduct.", "Bonus XP", "Improved Loot", "No bonus", "No bonus"};
  for (int Type = 0; Type < 6; ++Type) EXPECT_EQ(GetPreyBonusName(Type), Names[Type]);
  EXPECT_EQ(GetPreyTooltip(nullptr), "");
  const char* const Effects[] = {
      "You deal +9% extra damage against your prey monster.", "You take +9% less damage from your prey monster.",
      "Killing your prey monster rewards +9% extra XP.", "Your monster has a +9% chance to drop additional loot."};
  // Overwrites slot 0 once for each named type with 9 percent and value 3, so a mix-up of the two
  // numbers in the tooltip would show. FillSlots() below puts the slot back.
  for (int Type = 0; Type < 4; ++Type) {
    Prey()->setActive(0, Type, 9, 3, Monster("Rat"));
    Prey()->setTimeLeft(0, 120);
    EXPECT_EQ(GetPreyTooltip(Prey()->getSlots()[0].get()),
              "Monster: Rat\nDuration: 2min\nValue: 3/10\nType: " + GetPreyBonusName(Type) + "\n" + Effects[Type]);
  }
  // The free reroll text and caption.
  FillSlots();
  CPreyDialog* Dialog = Open();
  auto* Active = static_cast<CActivePreyButtonPane*>(Dialog->m_Widgets[0]->m_Lower);
  EXPECT_EQ(Active->m_FreeReroll->getFullText(), "Free List Reroll:\navailable now");
  EXPECT_EQ(std::string(Active->m_ListReroll->Text), "Free List Reroll");
  auto* Selecting = static_cast<CMonsterSelectionButtonPane*>(Dialog->m_Widgets[1]->m_Lower);
  EXPECT_EQ(Selecting->m_FreeReroll->getFullText(), "Wait until Free Reroll:\n1h 30min");
  EXPECT_EQ(Selecting->m_FreeReroll->Tooltip,
            "You will get your next Free List Reroll in 1h 30min.\nYou get a Free List Reroll every 20 hours for "
            "each prey slot.");
  EXPECT_EQ(std::string(Selecting->m_ListReroll->Text), "Buy List Reroll");
  EXPECT_NE(Selecting->m_SelectCurrent->Tooltip.find("The bonus for your prey will be selected randomly"),
            std::string::npos);
  Prey()->setFreeRerollTime(1, 0);
  // The waiting time ran out while the dialog was open, so the caption has to change from "Buy" to
  // "Free" in the pane fetched above.
  EXPECT_EQ(std::string(Selecting->m_ListReroll->Text), "Free List Reroll");
  Prey()->setSelectionWithBonusChange(1, 1, 2, 10, {Monster("Rat")});
  // Fetched again because a new selection state can replace the panes of the widget.
  Selecting = static_cast<CMonsterSelectionButtonPane*>(Dialog->m_Widgets[1]->m_Lower);
  EXPECT_NE(Selecting->m_SelectCurrent->Tooltip.find("You will keep your current bonus."), std::string::npos);
  // The values under the widgets.
  Prey()->setListRerollPrice(12345);
  Prey()->setBonusRerolls(3);
  PlayerData.Gold = 1000;
  PlayerData.BankBalance = 2000000;
  // Gold and BankBalance are plain fields, so writing them tells nobody; this call makes the
  // dialog read them again. The box shows the sum, 1,000 + 2,000,000, and the tooltip the two
  // parts.
  Prey()->notifyBalanceChanged();
  EXPECT_EQ(Dialog->m_PriceBox->Text->getFullText(), "12,345 gold");
  EXPECT_EQ(Dialog->m_BonusRerollsBox->Text->getFullText(), "3");
  EXPECT_EQ(Dialog->m_BalanceBox->Text->getFullText(), "2,001,000 gold");
  EXPECT_EQ(Dialog->m_BalanceBox->Text->Tooltip, "Cash: 1,000 gold\nBank: 2,000,000 gold");
}

TEST_F(PreyDialogTest, ListRerollQuestionsAndNotices) {
  struct TCase {
    const char* Name;
    // 0 asks about the free reroll whatever the money is, as the first case with 0 gold shows;
    // with a wait left, the price of 1,000 decides.
    int FreeMinutes;
    uint64_t Money;
    const char* Caption;
    const char* Text;
    // True for a question, which has a cancel button and sends the reroll when accepted; false for
    // a notice, which has Ok alone and sends nothing. Having exactly the price, 1,000, is enough
    // for the question.
    bool Question;
  };
  const TCase Cases[] = {
      {"free", 0, 0, "Prey", "Are you sure you want to use the Free List Reroll?", true},
      {"money below", 30, 999, "Prey", "You only have 999 gold left. To buy a List Reroll, you need 1,000 gold.",
       false},
      {"money equal", 30, 1000, "Prey", "Do you want to spend 1,000 gold for a List Reroll ?", true},
      {"money above", 30, 5000, "Prey", "Do you want to spend 1,000 gold for a List Reroll ?", true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    FillSlots();
    Prey()->setFreeRerollTime(0, Case.FreeMinutes);
    Prey()->setListRerollPrice(1000);
    PlayerData.Gold = Case.Money;
    Open();
    Commands();
    auto* Pane = static_cast<CActivePreyButtonPane*>(Content<CPreyDialog>()->m_Widgets[0]->m_Lower);
    Click(Pane->m_ListReroll);  // replaces the dialog from its own button
    // The click has replaced the dialog that owns Pane, so Pane must not be used from here on.
    EXPECT_EQ(Content<CPreyDialog>(), nullptr);
    EXPECT_EQ(Caption(), Case.Caption);
    EXPECT_EQ(BoxText(), Case.Text);
    EXPECT_EQ(Frame()->CancelButton != nullptr, Case.Question);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
    // Ok or Yes: a question sends the list reroll; every answer reopens.
    Click(Frame()->OkButton);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    std::vector<std::string> Actions;
    for (const auto& A : PreyActions()) Actions.push_back(Summary(A));
    EXPECT_EQ(Actions, Case.Question ? std::vector<std::string>{"0/0/0"} : std::vector<std::string>{});
    // The answer does not reopen the dialog directly but through the message queue, so the pump
    // has to run before the dialog can be found again.
    Pass();
    EXPECT_NE(Content<CPreyDialog>(), nullptr);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    // The cases share one fixture; a message left in the queue would open a window in the next
    // case.
    GUIMessageQueue.ClearMessages();
  }
}

TEST_F(PreyDialogTest, BonusRerollQuestionsAndNoOnlyReopens) {
  const std::pair<int, const char*> Cases[] = {
      {0, "There are no Bonus Rerolls left.\nGo to the Store to purchase more Bonus Rerolls!"},
      {1, "Are you sure you want to use your last Bonus Reroll?\nGo to the Store to purchase more Bonus Rerolls!"},
      {1234, "Are you sure you want to use one of your remaining 1,234 Bonus Rerolls?"},
  };
  for (const auto& [Count, Text] : Cases) {
    SCOPED_TRACE(Count);
    FillSlots();
    Prey()->setBonusRerolls(Count);
    Open();
    Commands();
    auto* Pane = static_cast<CActivePreyButtonPane*>(Content<CPreyDialog>()->m_Widgets[0]->m_Lower);
    Click(Pane->m_BonusReroll);
    EXPECT_EQ(BoxText(), Text);
    // With a reroll left, the case answers twice: first with "No", then with "Yes" in the reopened
    // dialog. The notice for a count of 0 has just Ok, which sends nothing.
    if (Count > 0) {
      // "No": nothing sent, the dialog opens again.
      Click(Frame()->CancelButton);
      EXPECT_TRUE(PreyActions().empty());
      Pass();
      ASSERT_NE(Content<CPreyDialog>(), nullptr);
      Commands();  // the open-prey request
      // The first Pane went away with the old dialog; the reopened one has panes of its own.
      Pane = static_cast<CActivePreyButtonPane*>(Content<CPreyDialog>()->m_Widgets[0]->m_Lower);
      Click(Pane->m_BonusReroll);
      Click(Frame()->OkButton);
      const auto Actions = PreyActions();
      ASSERT_EQ(Actions.size(), 1u);
      EXPECT_EQ(Summary(Actions[0]), "0/1/0");
    } else {
      Click(Frame()->OkButton);
      EXPECT_TRUE(PreyActions().empty());
    }
    Pass();
    EXPECT_NE(Content<CPreyDialog>(), nullptr);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
  }
}

TEST_F(PreyDialogTest, ChoosingAMonsterSendsTheListIndexOnce) {
  FillSlots();
  Open();
  Commands();
  CPreyWidget* Widget = Content<CPreyDialog>()->m_Widgets[1];
  auto* List = static_cast<CMonsterSelectionPane*>(Widget->m_Upper);
  auto* Buttons = static_cast<CMonsterSelectionButtonPane*>(Widget->m_Lower);
  // The lines keep the order given to setSelection(), which matters because the line number is
  // what gets sent.
  EXPECT_THAT(std::vector<std::string>({List->m_List->getLineText(0), List->m_List->getLineText(1)}),
              ElementsAre("Rat", "Cave Rat"));
  Click(Buttons->m_SelectCurrent);  // nothing selected
  EXPECT_TRUE(PreyActions().empty());
  ChooseLine(List->m_List, 1);
  Click(Buttons->m_SelectCurrent);
  const auto Actions = PreyActions();
  ASSERT_EQ(Actions.size(), 1u);
  EXPECT_EQ(Summary(Actions[0]), "1/2/1");
  // The button is disabled once the choice is sent, so a second click cannot send it again while
  // the slot still shows the old state.
  EXPECT_FALSE(Buttons->m_SelectCurrent->Enabled);
  Click(Buttons->m_SelectCurrent);
  EXPECT_TRUE(PreyActions().empty());
}

TEST_F(PreyDialogTest, APreyMessageReplacesTheDialogAndStoreButtonsEndIt) {
  FillSlots();
  Open();
  // A server message takes the place of the open dialog like a reroll notice does, and its Ok
  // leads back to the dialog in the same way.
  Prey()->PreyMessage("You cannot do that now.");
  EXPECT_EQ(Caption(), "Prey");
  EXPECT_EQ(BoxText(), "You cannot do that now.");
  Click(Frame()->OkButton);
  Pass();
  ASSERT_NE(Content<CPreyDialog>(), nullptr);
  Commands();
  Click(Content<CPreyDialog>()->m_StoreButton);
  // The store button ends the dialog for good: the action state is idle, and the single command
  // sent is the store request.
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  auto Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(game::DecodeStoreCommand(Sent[0])->Byte, 7);
  Pass();
  Open();
  Commands();
  // Slot 2 was locked with 0 by FillSlots(), so its m_Temporary button exists and can be clicked.
  auto* Locked = static_cast<CLockedPreyButtonPane*>(Content<CPreyDialog>()->m_Widgets[2]->m_Lower);
  Click(Locked->m_Temporary);
  Sent = Commands();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(game::DecodeStoreCommand(Sent[0])->Byte, 2);
}

}  // namespace

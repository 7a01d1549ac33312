// The dialogs of the login road and the text entry dialog, on the fake
// clock: their openers, the wait boxes' countdowns and ends, the character
// list's inactivity, lines and account status, the enter-game dialog's
// fields, toggles and check box, and the text entry's callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/DialogsEnterExitGame.h"
#include "dialogs/DialogsWait.h"
#include "dialogs/EnterTextDialog.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "platform/sys/Clock.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "shell/InputRouting.h"
#include "shell/MessagePump.h"
#include "shell/ShellFixture.h"
#include "support/InstallSettings.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Player.h"

namespace {

class LoginDialogsTest : public ShellFixture, public TDialogAccess {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The clock stands a second after the program's start.
    Clock.setMilliseconds(GetProgramStartTime() + 1000);
    LoadGraphics();
    TickObjectTimers();  // anchors the timers' clock
    MainWindow = new CEmptyMainWindow;
    TAccountManager::getInstance().clearCharacters();
    AccountState = 0;
    SetPlayerPremium(false, 0);
  }
  void TearDown() override {
    TAccountManager::getInstance().clearCharacters();
    AccountState = 0;
    SetPlayerPremium(false, 0);
    ShellFixture::TearDown();
    InitGUILookRecords();
  }
  // Tenths of a second of 100 ms timer ticks.
  void Tick(int Tenths) {
    TickObjectTimers();
    for (int i = 0; i < Tenths; ++i) {
      Clock.advanceMilliseconds(100);
      TickObjectTimers();
    }
  }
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
  static void AddCharacters(const std::vector<std::pair<std::string, int>>& List) {
    for (const auto& [Name, Preview] : List)
      TAccountManager::getInstance().addCharacter(Name, "Loopback", Preview, THostData());
  }
};

TEST_F(LoginDialogsTest, TheLoginRoadOpenersCaptionsContentsAndSlots) {
  struct TCase {
    CMessageQueue::TMessageData Message;
    const char* Caption;
    std::vector<const char*> Labels;  // OK, Cancel, third ("" none)
    CGUIComponent* OkTarget;          // null: the content
    int OkEvent;
    CGUIComponent* EscapeTarget;  // null: the content
    int EscapeEvent;
    bool (*Content)(CGUIModalDialog*);
  };
  auto WaitBox = [](CGUIModalDialog* F) { return dynamic_cast<CWaitDialog*>(F->Dialog) != nullptr; };
  auto* WaitRecord = new TLoginWaitData;
  WaitRecord->Kind = 1;
  WaitRecord->Seconds = 5;
  WaitRecord->Text = "Too many players online.";
  const TCase Cases[] = {
      {{MSG_CONNECTING_LOGIN, 0, 0}, "Connecting", {"Abort", "", ""}, MainWindow, 29, MainWindow, 29, WaitBox},
      {{MSG_CONNECTING_GAME, 0, 0}, "Connecting", {"Abort", "", ""}, MainWindow, 29, MainWindow, 29, WaitBox},
      {{MSG_LOGIN_WAIT, MessageWord(WaitRecord), 0},
       "Please wait",
       {"Abort", "", ""},
       nullptr,
       29,
       nullptr,
       29,
       [](CGUIModalDialog* F) { return dynamic_cast<CLoginQueueWaitDialog*>(F->Dialog) != nullptr; }},
      {{MSG_ENTER_GAME_DIALOG, 0, 0},
       "Enter Game",
       {"Ok", "Cancel", "Auth."},
       nullptr,
       1,
       nullptr,
       2,
       [](CGUIModalDialog* F) { return dynamic_cast<CEnterGameDialog*>(F->Dialog) != nullptr; }},
      {{MSG_WAIT_CHARACTER_LIST, 20, 0},
       "Please wait",
       {"Abort", "", ""},
       nullptr,
       29,
       nullptr,
       29,
       [](CGUIModalDialog* F) {
         auto* Box = dynamic_cast<CWaitDialog*>(F->Dialog);
         return Box != nullptr && Box->getFullText() == "Please wait for your character list." &&
                Box->Countdown != nullptr && !Box->CloseOnMessage && Box->ClearQueueOnAbort;
       }},
      {{MSG_SELECT_CHARACTER_DIALOG, 300, 0},
       "Select Character",
       {"Ok", "Cancel", ""},
       nullptr,
       1,
       nullptr,
       2,
       [](CGUIModalDialog* F) {
         auto* List = dynamic_cast<CSelectCharacterDialog*>(F->Dialog);
         return List != nullptr && List->Timeout == 300 && List->Inactivity != nullptr;
       }},
      {{MSG_WEBSITE_INFO, 0, 0},
       "Info",
       {"Ok", "", ""},
       nullptr,
       1,
       nullptr,
       2,
       [](CGUIModalDialog* F) { return dynamic_cast<CGUIFrameWindow*>(F->Dialog) != nullptr; }},
      {{MSG_TOKEN_DIALOG, MSG_RECONNECT_LOGIN_SERVER, 0},
       "Two-Factor Authentication",
       {"Ok", "Cancel", ""},
       nullptr,
       1,
       nullptr,
       2,
       [](CGUIModalDialog* F) { return dynamic_cast<CEnterTextDialog*>(F) != nullptr; }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    CGUIModalDialog* F = Open(Case.Message);
    ASSERT_NE(F, nullptr) << GetErrorReportText(0);
    EXPECT_STREQ(F->Caption, Case.Caption);
    EXPECT_TRUE(Case.Content(F));
    CGUITextButton* Slots[3] = {F->OkButton, F->CancelButton, F->ThirdButton};
    for (int i = 0; i < 3; ++i) {
      if (Case.Labels[size_t(i)][0] == 0) {
        EXPECT_EQ(Slots[i], nullptr) << i;
      } else {
        ASSERT_NE(Slots[i], nullptr) << i;
        EXPECT_STREQ(Slots[i]->Text, Case.Labels[size_t(i)]) << i;
        EXPECT_EQ(Slots[i]->ButtonUp, 13);
        EXPECT_EQ(Slots[i]->ButtonDown, 14);
      }
    }
    // The info box and the frame's own Cancel close the frame; the text
    // entry is its own frame.
    const bool FrameTargets = Case.Message.Type == MSG_WEBSITE_INFO || Case.Message.Type == MSG_TOKEN_DIALOG;
    CGUIComponent* Own = FrameTargets ? static_cast<CGUIComponent*>(F) : F->Dialog;
    EXPECT_EQ(F->OkTarget.Target, Case.OkTarget != nullptr ? Case.OkTarget : Own);
    EXPECT_EQ(F->OkTarget.EventID, Case.OkEvent);
    const bool FrameCancel = Case.Message.Type == MSG_SELECT_CHARACTER_DIALOG || FrameTargets;
    EXPECT_EQ(F->CancelTarget.Target, Case.EscapeTarget != nullptr ? Case.EscapeTarget : FrameCancel ? F : F->Dialog);
    EXPECT_EQ(F->CancelTarget.EventID, Case.EscapeEvent);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
  }
  Settings.LinkedAuthenticator = true;
  CGUIModalDialog* F = Open({MSG_ENTER_GAME_DIALOG, 0, 0});
  ASSERT_NE(F, nullptr);
  EXPECT_STREQ(F->ThirdButton->Text, "No Auth.");
  EXPECT_EQ(F->ThirdButton->EventTarget.Target, F->Dialog);
  EXPECT_EQ(F->ThirdButton->EventTarget.EventID, 1000);
  EXPECT_NE(static_cast<CEnterGameDialog*>(F->Dialog)->TokenEdit, nullptr);
  EXPECT_EQ(F->Dialog->getHeight(), 144);
}

TEST_F(LoginDialogsTest, TheInfoBoxHoldsTheWholeAboutTextAndTheWebsiteLink) {
  InitHelp();
  CGUIModalDialog* F = Open({MSG_WEBSITE_INFO, 0, 0});
  ASSERT_NE(F, nullptr);
  auto* Framed = dynamic_cast<CGUIFrameWindow*>(F->Dialog);
  ASSERT_NE(Framed, nullptr);
  auto* Inner = dynamic_cast<CGUIComposite*>(Framed->Window);
  ASSERT_NE(Inner, nullptr);
  EXPECT_EQ(Inner->getWidth(), 190);
  auto* About = dynamic_cast<CGUIWrappingTextRectangle*>(Inner->FirstChild);
  ASSERT_NE(About, nullptr);
  ASSERT_FALSE(About->Lines.empty());
  EXPECT_EQ(About->Lines.back(), "Thank you for playing.");
  EXPECT_LE(About->getRect().y + About->getHeight(), Inner->getHeight() - 34);
  CGUILink* Link = nullptr;
  for (CGUIComponent* C = Inner->FirstChild; C != nullptr; C = C->Next)
    if (auto* L = dynamic_cast<CGUILink*>(C)) Link = L;
  ASSERT_NE(Link, nullptr);
  EXPECT_EQ(Link->Destination, "https://" + GetInstallSettings().WebHost + "/");
  EXPECT_EQ(Link->Label->getFullText(), "Official Website");
}

TEST_F(LoginDialogsTest, ConnectingClosesAtItsNextDrawingOnceAMessageIsQueued) {
  CGUIModalDialog* F = Open({MSG_CONNECTING_LOGIN, 0, 0});
  ASSERT_NE(F, nullptr);
  F->draw(0, 0, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  F->draw(0, 0, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The queue is kept: the character list opens next.
  ProcessGUIMessage();
  ASSERT_NE(Frame(), nullptr);
  EXPECT_STREQ(Frame()->Caption, "Select Character");
}

TEST_F(LoginDialogsTest, TheCharacterListWaitRunsOutOrIsAbortedWithTheQueue) {
  // Runs out: the list queued behind it opens.
  GUIMessageQueue.PushMessage({MSG_WAIT_CHARACTER_LIST, 20, 0});
  GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
  ProcessGUIMessage();
  ASSERT_NE(Frame(), nullptr);
  Frame()->draw(0, 0, 0);  // it does not close on the queued list
  Tick(19);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  Tick(1);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ProcessGUIMessage();
  EXPECT_STREQ(Frame()->Caption, "Select Character");
  CloseModalWindow();
  // Aborted: the queue is emptied, so the list never opens.
  GUIMessageQueue.PushMessage({MSG_WAIT_CHARACTER_LIST, 20, 0});
  GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
  SetActionState(ACTIONSTATE_NONE);
  ProcessGUIMessage();
  Frame()->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(LoginDialogsTest, TheLoginQueueCountsDownAndReconnectsOrAborts) {
  const struct {
    int Tenths;
    const char* Text;
  } Texts[] = {{460, "Trying to reconnect in 46 seconds."}, {20, "Trying to reconnect in 2 seconds."},
               {910, "Trying to reconnect in 2 minutes."},  {600, "Trying to reconnect in 60 seconds."},
               {610, "Trying to reconnect in 2 minutes."},  {10, "Trying to reconnect in 1 second."}};
  for (const auto& Case : Texts) EXPECT_EQ(LoginQueueCountdownText(Case.Tenths), Case.Text) << Case.Tenths;

  for (int Kind : {0, 1}) {
    SCOPED_TRACE(Kind);
    auto* Record = new TLoginWaitData;
    Record->Kind = Kind;
    Record->Seconds = 3;
    Record->Text = "Too many players online.";
    CGUIModalDialog* F = Open({MSG_LOGIN_WAIT, MessageWord(Record), 0});
    ASSERT_NE(F, nullptr);
    auto* Box = static_cast<CLoginQueueWaitDialog*>(F->Dialog);
    EXPECT_STREQ(Box->CountdownText, "Trying to reconnect in 4 seconds.");
    Tick(10);
    EXPECT_STREQ(Box->CountdownText, "Trying to reconnect in 3 seconds.");
    EXPECT_EQ(Box->Progress->Current, 10);
    Tick(20);
    // Run out: the reconnect is queued and the next drawing ends the box.
    EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
    F->draw(0, 0, 0);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(Queued(), Kind == 1 ? (std::vector<int>{MSG_CONNECT_GAME_SERVER, MSG_CONNECTING_GAME})
                                  : (std::vector<int>{MSG_CONNECT_LOGIN_SERVER, MSG_CONNECTING_LOGIN}));
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);

    // A wait of 0 seconds reconnects at the next tick.
    Record = new TLoginWaitData;
    Record->Kind = Kind;
    Record->Seconds = 0;
    F = Open({MSG_LOGIN_WAIT, MessageWord(Record), 0});
    ASSERT_NE(F, nullptr);
    Tick(1);
    F->draw(0, 0, 0);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(Queued().size(), 2u);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);

    // "Abort": the retries start again; kind 1 goes back to the list.
    ReconnectAttempts = 3;
    Record = new TLoginWaitData;
    Record->Kind = Kind;
    Record->Seconds = 45;
    F = Open({MSG_LOGIN_WAIT, MessageWord(Record), 0});
    ASSERT_NE(F, nullptr);
    F->handleKey(27);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(ReconnectAttempts, 0);
    EXPECT_EQ(Queued(), Kind == 1 ? (std::vector<int>{MSG_WAIT_CHARACTER_LIST, MSG_SELECT_CHARACTER_DIALOG})
                                  : std::vector<int>{});
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
}

TEST_F(LoginDialogsTest, TheCharacterListEndsAfterThirtySecondsWithoutInput) {
  AddCharacters({{"Demo Knight", 0}, {"Demo Druid", 0}});
  const struct {
    const char* Name;
    void (*Act)(CGUIModalDialog*);
    bool Restarts;
  } Cases[] = {
      {"a mouse move", [](CGUIModalDialog* F) { F->handleMouseMove(F->Dialog->OffsetX + 10, F->Dialog->OffsetY + 40); },
       false},
      {"a key", [](CGUIModalDialog* F) { F->handleKey(GUIKEY_DOWN); }, true},
      {"a click", [](CGUIModalDialog* F) { F->Dialog->handleLeftButtonDown(10, 40, 0); }, true},
      {"the wheel", [](CGUIModalDialog* F) { F->Dialog->handleMouseAction(10, 40, 1); }, true},
      {"a move of the dialog", [](CGUIModalDialog* F) { F->setPosition(F->OffsetX + 5, F->OffsetY); }, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    CGUIModalDialog* F = Open({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
    ASSERT_NE(F, nullptr);
    Tick(200);
    Case.Act(F);
    Tick(100);
    EXPECT_EQ(GetActionState(), Case.Restarts ? ACTIONSTATE_MODAL_DIALOG : ACTIONSTATE_NONE);
    Tick(200);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    ProcessGUIMessage();
    EXPECT_EQ(ModalWindow, nullptr);
  }
}

TEST_F(LoginDialogsTest, CharacterLinesPreviewValuesAndTheChoice) {
  AddCharacters({{"Early", 2}, {"Tester", 1}, {"Demo Druid", 0}});
  CGUIModalDialog* F = Open({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
  ASSERT_NE(F, nullptr);
  auto* Dialog = static_cast<CSelectCharacterDialog*>(F->Dialog);
  EXPECT_EQ(Dialog->Characters->getLineText(0), "Early (Loopback, Preview)");
  EXPECT_EQ(Dialog->Characters->getLineText(1), "Tester (Loopback, Preview)");
  EXPECT_EQ(Dialog->Characters->getLineText(2), "Demo Druid (Loopback)");
  EXPECT_EQ(Dialog->Characters->LineList[0]->getTextStyle().Red, 128);
  EXPECT_EQ(Dialog->Characters->LineList[2]->getTextStyle().Red, 176);
  // The first playable character became active and is selected.
  EXPECT_EQ(Dialog->Characters->getSelection(), 1);
  EXPECT_EQ(TAccountManager::getInstance().getActiveCharacter()->Name, "Tester");

  const struct {
    int Line;
    int State;
    std::vector<int> Posted;
  } Cases[] = {
      {0, OFFLINE, {MSG_MESSAGE_BOX, MSG_SELECT_CHARACTER_DIALOG}},
      {2, OFFLINE, {MSG_CONNECT_GAME_SERVER, MSG_CONNECTING_GAME}},
      {1, GAME_RUNNING, {MSG_RECONNECT_LOGIN_SERVER}},
      {-1, OFFLINE, {}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    SetActionState(ACTIONSTATE_NONE);
    F = Open({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
    ASSERT_NE(F, nullptr);
    static_cast<CSelectCharacterDialog*>(F->Dialog)->Characters->select(Case.Line);
    ConnectionState = Case.State;
    F->handleKey(13);
    ConnectionState = OFFLINE;
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    if (Case.Line >= 0) {
      EXPECT_EQ(
          TAccountManager::getInstance().getActiveCharacter() - TAccountManager::getInstance().findCharacter("Early"),
          Case.Line);
    }
    if (Case.Line == 0) {
      const CMessageQueue::TMessageData* Box = GUIMessageQueue.GetFirstMessage();
      EXPECT_STREQ(MessagePointer<const char>(Box->Data1), "Connection not possible");
      EXPECT_STREQ(MessagePointer<const char>(Box->Data2),
                   "This Orvek client can't connect to a character on a preview game world with active preview "
                   "phase.");
    }
    EXPECT_EQ(Queued(), Case.Posted);
    CloseModalWindow();
  }
}

TEST_F(LoginDialogsTest, TheAccountStatus) {
  const int64_t Day = 86400;
  const struct {
    int State;
    bool Premium;
    int64_t Days;  // premium end from now; negative: gratis
    const char* Tail;
  } Cases[] = {
      {1, true, 30, "Account Status:\nAccount frozen\n"},
      {2, false, 0, "Account Status:\nAccount suspended\n"},
      {0, true, -5, "Account Status:\nGratis Premium Account\n"},
      {0, false, 0, "Account Status:\nFree Account"},
      {0, true, 14, "Account Status:\nPremium Account (14 days left)"},
      {0, true, 13,
       "Account Status:\nPremium Account (<red=248><green=96><blue=96>13 days left<red=192><green=192>"
       "<blue=192>)"},
      {0, true, 1, "<blue=96>1 day left<red=192>"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Tail);
    AccountState = Case.State;
    SetPlayerPremium(Case.Premium, platform::sys::WallClockSeconds() + Case.Days * Day + Day / 2);
    const std::string Text = AccountStatusText();
    EXPECT_EQ(Text.rfind("<font=4><red=192><green=192><blue=192>", 0), 0u) << Text;
    EXPECT_NE(Text.find(Case.Tail), std::string::npos) << Text;
  }
}

TEST_F(LoginDialogsTest, EnterGameStoresTheFieldsTogglesAuthAndKeepsStayLoggedOnCancel) {
  TAccountManager& Account = TAccountManager::getInstance();
  Account.setLogin("old");
  Settings.LinkedAuthenticator = false;
  Settings.StayLoggedDefault = true;
  CGUIModalDialog* F = Open({MSG_ENTER_GAME_DIALOG, 0, 0});
  ASSERT_NE(F, nullptr);
  auto* Dialog = static_cast<CEnterGameDialog*>(F->Dialog);
  EXPECT_EQ(Dialog->getHeight(), 115);
  EXPECT_TRUE(Dialog->StayLoggedIn->isChecked());
  for (char C : std::string("demo")) F->handleKey(C);
  F->handleKey(9);  // Tab to the password
  for (char C : std::string("loopback")) F->handleKey(C);
  EXPECT_STREQ(Dialog->AccountEdit->getText(), "demo");
  EXPECT_STREQ(Dialog->PasswordEdit->getText(), "loopback");
  // Both edits draw stars only.
  F->draw(0, 0, 0);
  EXPECT_STREQ(Dialog->AccountEdit->MaskedText.get(), "****");
  EXPECT_STREQ(Dialog->PasswordEdit->MaskedText.get(), "********");
  // The check box: the setting changes at once, also when cancelled.
  Dialog->StayLoggedIn->setChecked(false);
  Dialog->handleEvent(2000);
  EXPECT_FALSE(Settings.StayLoggedDefault);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  F->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Account.getLogin(), "old");
  EXPECT_FALSE(Settings.StayLoggedDefault);
  EXPECT_TRUE(Queued().empty());

  // "Auth.": the dialog opens again at once, with the token row.
  ProcessGUIMessage();
  F = Open({MSG_ENTER_GAME_DIALOG, 0, 0});
  ASSERT_NE(F, nullptr);
  GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
  F->Dialog->handleEvent(1000);
  EXPECT_TRUE(Settings.LinkedAuthenticator);
  ProcessGUIMessage();
  ASSERT_NE(Frame(), nullptr);
  EXPECT_STREQ(Frame()->Caption, "Enter Game");
  Dialog = static_cast<CEnterGameDialog*>(Frame()->Dialog);
  ASSERT_NE(Dialog->TokenEdit, nullptr);
  for (char C : std::string("demo")) Frame()->handleKey(C);
  Frame()->handleKey(9);
  for (char C : std::string("pw")) Frame()->handleKey(C);
  Frame()->handleKey(9);
  for (char C : std::string("123456")) Frame()->handleKey(C);
  Frame()->handleKey(13);
  EXPECT_EQ(Account.getLogin(), "demo");
  EXPECT_EQ(Account.getPassword(), "pw");
  EXPECT_EQ(Account.getToken(), "123456");
  EXPECT_EQ(Queued(), (std::vector<int>{MSG_MESSAGE_OF_THE_DAY, MSG_CONNECT_LOGIN_SERVER, MSG_CONNECTING_LOGIN}));
  // Without the token row "Ok" stores an empty token.
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  Settings.LinkedAuthenticator = false;
  F = Open({MSG_ENTER_GAME_DIALOG, 0, 0});
  F->handleKey(13);
  EXPECT_EQ(Account.getToken(), "");
  EXPECT_EQ(Account.getLogin(), "");
  Queued();
}

TEST_F(LoginDialogsTest, TheTokenDialogKeepsItselfOpenOnAnEmptyTokenAndCancelsWhenDeleted) {
  TAccountManager& Account = TAccountManager::getInstance();
  Account.setToken("old");
  GUIMessageQueue.PushMessage({MSG_TOKEN_DIALOG, MSG_RECONNECT_LOGIN_SERVER, 0});
  GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
  ProcessGUIMessage();
  auto* Dialog = dynamic_cast<CEnterTextDialog*>(ModalWindow);
  ASSERT_NE(Dialog, nullptr);
  Dialog->handleKey(13);  // empty: stored nothing, still open
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  EXPECT_EQ(Account.getToken(), "old");
  for (char C : std::string("4711")) Dialog->handleKey(C);
  EXPECT_STREQ(Dialog->Edit->getText(), "4711");
  Dialog->handleKey(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Account.getToken(), "4711");
  // The reconnect behind it stays to be taken.
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_RECONNECT_LOGIN_SERVER);
  CloseModalWindow();
  EXPECT_EQ(Account.getToken(), "4711");  // answered: no Cancel on deletion

  // Deleted unanswered: the Cancel callback runs once, the reconnect goes.
  SetActionState(ACTIONSTATE_NONE);
  GUIMessageQueue.PushMessageFront({MSG_TOKEN_DIALOG, MSG_RECONNECT_LOGIN_SERVER, 0});
  ProcessGUIMessage();
  ASSERT_NE(dynamic_cast<CEnterTextDialog*>(ModalWindow), nullptr);
  CloseModalWindow();
  EXPECT_EQ(Account.getToken(), "");
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());

  // A callback that refuses keeps the dialog and its text; no callback closes.
  int Calls = 0;
  CEnterTextDialog Own("Name", "", SkinProperties.MessageText, "Label:");
  Own.setOkCallback([&](const std::string& Text) {
    ++Calls;
    return Text == "yes";
  });
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  for (char C : std::string("no")) Own.handleKey(C);
  Own.handleEvent(1);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  EXPECT_STREQ(Own.Edit->getText(), "no");
  EXPECT_GT(Own.Edit->OffsetX, 0);  // beside the label
  Own.handleEvent(2);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Calls, 1);
}

}  // namespace

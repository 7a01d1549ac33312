// The GUI message pump: what happens to every payload with and without an
// opened window (ASan and LeakSanitizer watch every byte), the order of the
// messages and the rules that stop a pass, the error text, and the token
// dialog's callbacks.
#include "shell/MessagePump.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/TextWindow.h"
#include "dialogs/DialogsReportPlayer.h"
#include "dialogs/DialogsWait.h"
#include "dialogs/ServerModalDialog.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteFile.h"
#include "gui/GUIFixture.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Liveness.h"
#include "protocol/MessagePayloads.h"
#include "shell/Modules.h"
#include "shell/ShellFixture.h"
#include "sidepanel/SideMenus.h"
#include "support/Hotkeys.h"
#include "world/Creatures.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

char* Text(const char* Value) {
  char* Copy = new char[std::strlen(Value) + 1];
  std::strcpy(Copy, Value);
  return Copy;
}

// One payload-carrying message and how to make it.
struct TPayloadCase {
  int Type;
  std::function<CMessageQueue::TMessageData()> Make;
};

intptr_t Coordinate() { return MessageWord(new TCoordinate{32000, 32001, 7}); }

std::vector<TPayloadCase> PayloadCases() {
  return {
      {MSG_MESSAGE_BOX,
       [] {
         return CMessageQueue::TMessageData{1, MessageWord("Sorry"), MessageText("no")};
       }},
      {MSG_FORMATTED_MESSAGE_BOX,
       [] {
         return CMessageQueue::TMessageData{2, MessageWord("Info"), MessageText("<b>x")};
       }},
      {MSG_LOGIN_WAIT,
       [] {
         auto* Wait = new TLoginWaitData;
         Wait->Text = "Too many players online.";
         return CMessageQueue::TMessageData{6, MessageWord(Wait), 0};
       }},
      {MSG_EDIT_TEXT_DIALOG,
       [] {
         auto* Edit = new TEditTextData;
         Edit->ObjectType = tools::dat::world::Grass;  // its picture is among the few sprites
         Edit->Text = Text("a letter");
         Edit->Author = Text("Ann");
         Edit->Date = Text("today");
         return CMessageQueue::TMessageData{16, MessageWord(Edit), 0};
       }},
      {MSG_EDIT_LIST_DIALOG,
       [] {
         auto* List = new TEditListData;
         List->Text = Text("Ann\nBob");
         return CMessageQueue::TMessageData{17, MessageWord(List), 0};
       }},
      {MSG_SELECT_OUTFIT_DIALOG,
       [] {
         auto* Outfits = new TOutfitData;
         Outfits->Outfits.push_back({1, "Citizen", 0});
         return CMessageQueue::TMessageData{18, MessageWord(Outfits), 0};
       }},
      {MSG_BUG_REPORT_DIALOG,
       [] {
         return CMessageQueue::TMessageData{21, Coordinate(), MessageWord(new TBugReportText{"Ann", "a bug"})};
       }},
      {MSG_CHANNEL_DIALOG,
       [] {
         // Two names in their slots, as the receive function lays them out.
         char* Names = new char[2 * CHANNEL_LIST_NAME_SIZE]();
         std::strcpy(Names, "Trade");
         std::strcpy(Names + CHANNEL_LIST_NAME_SIZE, "Help");
         return CMessageQueue::TMessageData{22, MessageWord(new int[3]{2, 10, 11}), MessageWord(Names)};
       }},
      {MSG_SET_AUTOMAP_MARK_DIALOG,
       [] {
         return CMessageQueue::TMessageData{33, Coordinate(), 0};
       }},
      {MSG_EDIT_AUTOMAP_MARK_DIALOG,
       [] {
         return CMessageQueue::TMessageData{34, Coordinate(), MessageWord(new TAutomapMarker)};
       }},
      {MSG_SURVEY_INVITATION_DIALOG,
       [] {
         return CMessageQueue::TMessageData{46, MessageWord(new TSurveyInvitationData), 0};
       }},
      {MSG_SIMPLE_EDIT_TEXT_DIALOG,
       [] {
         return CMessageQueue::TMessageData{63, MessageText("guild news"), 255};
       }},
      {MSG_REPORT_DIALOG,
       [] {
         return CMessageQueue::TMessageData{70, 0, MessageWord(new TReportData("Bob", false))};
       }},
      {MSG_SERVER_MODAL_DIALOG,
       [] {
         return CMessageQueue::TMessageData{73, MessageWord(new TServerModalDialogData), 0};
       }},
      {MSG_AUTOMAP_CONTEXT_MENU,
       [] {
         return CMessageQueue::TMessageData{87, MessageWord(new TAutomapContextData), 0};
       }},
      // Actions that open no window: without the console and the side
      // column their payloads are freed.
      {MSG_ADD_VIP_NAME,
       [] {
         return CMessageQueue::TMessageData{28, MessageText("Ann"), 0};
       }},
      {MSG_REMOVE_VIP_NAME,
       [] {
         return CMessageQueue::TMessageData{29, MessageText("Ann"), 0};
       }},
      {MSG_OPEN_PRIVATE_CHANNEL,
       [] {
         return CMessageQueue::TMessageData{56, 0, MessageText("Ann")};
       }},
      {MSG_SHOW_NPC_CHANNEL,
       [] {
         return CMessageQueue::TMessageData{
             60, MessageWord(OpenChannelBuffer(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID)), 0};
       }},
      {MSG_NPC_TRADE_OPEN,
       [] {
         return CMessageQueue::TMessageData{64, 2, MessageWord(new TNPCWare[2])};
       }},
      {MSG_NPC_TRADE_GOODS,
       [] {
         return CMessageQueue::TMessageData{65, MessageWord(new TNPCGoodsData), MessageWord(new TNPCGood[3])};
       }},
      {MSG_OPEN_URL,
       [] {
         return CMessageQueue::TMessageData{103, MessageText("https://www.orvek.example/"), 0};
       }},
  };
}

class MessagePumpTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    MainWindow = new CEmptyMainWindow;
    GetCurrentSurface();
    // No frame: quitting, closing and the browser do nothing.
    SavedCallbacks = FrameCallbacks;
    FrameCallbacks = {};
  }
  void TearDown() override {
    ConnectionLost = false;
    FrameCallbacks = SavedCallbacks;
    ShellFixture::TearDown();
  }
  TFrameCallbacks SavedCallbacks;
  // The window the pump opened ends itself.
  void EndWindow() { SetActionState(ACTIONSTATE_NONE); }
};

TEST_F(MessagePumpTest, EveryPayloadIsFreedUnlessAnOpenedWindowTookIt) {
  LoadGraphics();  // the built boxes measure their texts
  // The text dialog asks its object's type; the outfit dialog reads the
  // outfits' add-ons and draws the outfit.
  InitObjects();
  tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
  LoadSpriteFile();
  const std::set<int> Actions = {28, 29, 56, 60, 64, 65, 103};
  // The dialogs and menus that open; the server dialog,
  // the automap menu and the mark dialogs delete their records themselves.
  const std::set<int> Built = {MSG_MESSAGE_BOX,
                               MSG_FORMATTED_MESSAGE_BOX,
                               MSG_LOGIN_WAIT,
                               MSG_SERVER_MODAL_DIALOG,
                               MSG_AUTOMAP_CONTEXT_MENU,
                               MSG_EDIT_TEXT_DIALOG,
                               MSG_EDIT_LIST_DIALOG,
                               MSG_CHANNEL_DIALOG,
                               MSG_SET_AUTOMAP_MARK_DIALOG,
                               MSG_EDIT_AUTOMAP_MARK_DIALOG,
                               MSG_SIMPLE_EDIT_TEXT_DIALOG,
                               MSG_BUG_REPORT_DIALOG,
                               MSG_SURVEY_INVITATION_DIALOG,
                               MSG_REPORT_DIALOG,
                               MSG_SELECT_OUTFIT_DIALOG};
  // The object and attack menus open only with an object or a creature to
  // act on, which these messages come without.
  const std::set<int> NothingToActOn = {MSG_OBJECT_CONTEXT_MENU, MSG_ATTACK_CONTEXT_MENU};
  for (const TPayloadCase& Case : PayloadCases()) {
    const CMessageQueue::TMessageData Message = Case.Make();
    GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    EXPECT_TRUE(GUIMessageQueue.IsEmpty()) << Case.Type;
    const bool Opens =
        Built.count(Case.Type) != 0 && Actions.count(Case.Type) == 0 && NothingToActOn.count(Case.Type) == 0;
    EXPECT_EQ(ModalWindow != nullptr, Opens) << Case.Type;
    EXPECT_EQ(GetNumberOfErrorReports(), 0) << Case.Type << ": " << GetErrorReportText(0);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  ExitObjects();
}

TEST_F(MessagePumpTest, AQueueThatIsClearedFreesEveryPayload) {
  for (const TPayloadCase& Case : PayloadCases()) GUIMessageQueue.PushMessage(Case.Make());
  GUIMessageQueue.ClearMessages();
}

TEST_F(MessagePumpTest, OneWindowAtATimeCentredOrAtThePointer) {
  LoadGraphics();
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Sorry"), MessageText("first")});
  GUIMessageQueue.PushMessage({MSG_EXIT_DIALOG, 0, 0});
  GUIMessageQueue.PushMessage({MSG_VIP_CONTEXT_MENU, 0, 0});
  ProcessGUIMessage();
  EXPECT_EQ(ModalCaption(), "Sorry");
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  const int W = ModalWindow->getWidth(), H = ModalWindow->getHeight();
  EXPECT_EQ(ModalWindow->getRect(), (TRect{300 - W / 2, 250 - H / 2, W, H}));
  EXPECT_FALSE(MainWindow->ConsoleWindow->getInputActive());
  ProcessGUIMessage();  // the box is open: nothing is taken
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_EXIT_DIALOG, MSG_VIP_CONTEXT_MENU}));
  EndWindow();
  ProcessGUIMessage();
  EXPECT_EQ(ModalCaption(), "Warning");
  EndWindow();
  ProcessGUIMessage();
  // The VIP menu places itself at the pointer.
  EXPECT_NE(dynamic_cast<CBuddylistContextMenu*>(ModalWindow), nullptr);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_POPUP_MENU);
  EndWindow();
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_TRUE(MainWindow->ConsoleWindow->getInputActive());
}

// A right click on a "Server Log" line while a switch to the default tab
// waits in the queue ahead of its menu: by the time the pump opens the menu
// another player's line stands at that number, and the menu must not offer
// to report it. It opens on the clicked line, or not at all.
TEST_F(MessagePumpTest, TheConsoleLineMenuOpensOnTheClickedLineOrNotAtAll) {
  LoadGraphics();
  InitTalk();
  ClearCreatureTable();
  std::snprintf(AssignCreatureSlot(0, 0x10000001)->Name, sizeof TCreature::Name, "%s", "Knight");
  SetPlayerID(0x10000001);
  delete MainWindow;
  MainWindow = new CEmptyMainWindow;
  CConsoleWindow* Console = MainWindow->ConsoleWindow;
  Console->setSize(600, 200);
  Console->addServerLogTab(ServerMessagesTextBuffer);
  Console->addLocalChatTab(DefaultTextBuffer);
  auto* Statement = new TTalkLine(77, TALK_SAY, "Anna", 30, "buy my sword");
  Statement->setType(TALKTYPE_REPORT_STATEMENT);
  DefaultTextBuffer->appendLine(Statement);
  AppendToTextBuffer(ServerMessagesTextBuffer, 0, "Your depot contains 3 items.", TALK_STATUS_MESSAGE, nullptr, 0);
  CGUITextWindow* View = Console->CurrentConsole->TextWindow;
  auto RightClickOnTheFirstLine = [&] {
    Console->showServerLogTab();
    View->updateDrawingList();
    int X = 5, Y = 2;
    for (CGUIComponent* C = View; C != nullptr; C = C->Parent) X += C->OffsetX, Y += C->OffsetY;
    HandleMouseMove(X, Y);
    HandleRightButtonDown();
    HandleRightButtonUp(X, Y, 0);
  };
  for (const bool SwitchFirst : {true, false}) {
    SCOPED_TRACE(SwitchFirst ? "a tab switch queued ahead" : "nothing queued ahead");
    if (SwitchFirst) GUIMessageQueue.PushMessage({MSG_SHOW_DEFAULT_TAB, 0, 0});
    RightClickOnTheFirstLine();
    ASSERT_FALSE(GUIMessageQueue.IsEmpty());
    ProcessGUIMessage();
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    auto* Menu = dynamic_cast<CConsoleContextMenu*>(ModalWindow);
    if (SwitchFirst) {
      EXPECT_EQ(View->getTextBuffer(), DefaultTextBuffer);
      EXPECT_EQ(Menu, nullptr) << (Menu != nullptr ? Menu->Text : "");
      EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    } else {
      ASSERT_NE(Menu, nullptr) << GetErrorReportText(0);
      EXPECT_EQ(GetActionState(), ACTIONSTATE_POPUP_MENU);
      EXPECT_EQ(Menu->Text, "Your depot contains 3 items.");
      EXPECT_FALSE(Menu->ReportStatement);
    }
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  delete MainWindow;
  MainWindow = new CEmptyMainWindow;
  ExitTalk();
  SetPlayerID(0);
  ClearCreatureTable();
}

TEST_F(MessagePumpTest, WithoutWindowsEveryMessageIsTakenInOnePassAndAFrameDrawn) {
  LoadGraphics();  // the frame draws the console's skins
  // Openers with nothing to show open nothing: no stack is being dragged.
  ClearPickedObjects();
  GUIMessageQueue.PushMessage({MSG_MOVE_OBJECTS_DIALOG, 0, 0});
  GUIMessageQueue.PushMessage({MSG_MOVE_OBJECTS_DIALOG, 0, 0});
  GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG_END, 0, 0});
  ProcessGUIMessage();
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(LastMessageType, MSG_SERVER_MODAL_DIALOG_END);
  EXPECT_EQ(Presents(), 1);
}

TEST_F(MessagePumpTest, ACapturedChildHoldsTheQueueButAFrameIsDrawn) {
  LoadGraphics();  // the frame draws the console's skins
  auto* Child = new CRecordingWindow(Log);
  MainWindow->addChildLast(Child);
  MainWindow->captureMouse(Child);
  GUIMessageQueue.PushMessage({MSG_ENTER_GAME_DIALOG, 0, 0});
  ProcessGUIMessage();
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_ENTER_GAME_DIALOG});
  EXPECT_EQ(Presents(), 1);
  MainWindow->cancelCapture();
  ProcessGUIMessage();
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(MessagePumpTest, TheNPCMessageTickEndsThePass) {
  LoadGraphics();  // the frame draws the console's skins
  GUIMessageQueue.PushMessage({MSG_NPC_MESSAGE_TICK, 0, 0});
  GUIMessageQueue.PushMessage({MSG_ENTER_GAME_DIALOG, 0, 0});
  ProcessGUIMessage();
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_ENTER_GAME_DIALOG});
  ProcessGUIMessage();
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

// A queue that filled while a dialog was open is taken over several passes,
// a frame drawn after each: a pass takes no message after those it took
// hold PUMP_PASS_BYTES. Messages of small payloads, however many, take one.
TEST_F(MessagePumpTest, AFullQueueIsTakenOverSeveralShortPasses) {
  LoadGraphics();  // the frame draws the console's skins
  const auto Passes = [] {
    std::vector<size_t> Left;
    while (!GUIMessageQueue.IsEmpty() && Left.size() < 10) {
      ProcessGUIMessage();
      Left.push_back(GUIMessageQueue.GetMessageCount());
    }
    return Left;
  };
  // Names of 2/5 of the bytes each: three fill a pass.
  const std::string Name(PUMP_PASS_BYTES * 2 / 5, 'n');
  for (int i = 0; i < 5; ++i) GUIMessageQueue.PushMessage({MSG_REMOVE_VIP_NAME, MessageText(Name), 0});
  EXPECT_EQ(Passes(), (std::vector<size_t>{2, 0}));
  EXPECT_EQ(Presents(), 2);
  for (size_t i = 0; i < GUI_MESSAGE_LIMIT; ++i)
    GUIMessageQueue.PushMessage({MSG_REMOVE_VIP_NAME, MessageText("n"), 0});
  EXPECT_EQ(Passes(), (std::vector<size_t>{0}));
}

TEST_F(MessagePumpTest, ConditionsOfSomeWindows) {
  LoadGraphics();
  const struct {
    const char* Name;
    std::function<void()> Prepare;
    CMessageQueue::TMessageData Message;
    const char* Opener;  // null: none opens; the caption of a built dialog
  } Cases[] = {
      {"connection lost, not lost any more", [] { ConnectionLost = false; }, {MSG_CONNECTION_LOST, 0, 0}, nullptr},
      {"connection lost", [] { ConnectionLost = true; }, {MSG_CONNECTION_LOST, 0, 0}, "Warning"},
      {"no error report", [] { ClearErrorReports(); }, {MSG_ERROR_REPORT_DIALOG, 0, 0}, nullptr},
      {"an error report",
       [] {
         SetErrorReportTitle("Debug Assertion 1100 Control.cpp 10");
         SetErrorReportDate("Thu Jan  1 00:00:00 1970");
       },
       {MSG_ERROR_REPORT_DIALOG, 0, 0},
       "Error Report"},
      {"a character off the VIP list",
       [] { TBuddyManager::getInstance().clear(); },
       {MSG_EDIT_VIP_DIALOG, 77, 0},
       nullptr},
      {"prey not allowed", [] { PlayerData.PreyAllowed = false; }, {MSG_PREY_DIALOG, 0, 0}, "Prey not available"},
      {"a tutorial hint that only highlights", [] {}, {MSG_TUTORIAL_HINT, 19, 0}, nullptr},
      {"a tutorial hint with a dialog", [] {}, {MSG_TUTORIAL_HINT, 1, 0}, "Tutorial Hint"},
  };
  for (const auto& Case : Cases) {
    Case.Prepare();
    GUIMessageQueue.PushMessage(Case.Message);
    ProcessGUIMessage();
    if (Case.Opener == nullptr)
      EXPECT_EQ(ModalWindow, nullptr) << Case.Name;
    else
      EXPECT_EQ(ModalCaption(), Case.Opener) << Case.Name;
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  ClearErrorReports();
}

TEST_F(MessagePumpTest, LaterReportStepsOnlyRightAfterTheFormerStep) {
  LoadGraphics();
  (new TReportData("Bob", false))->makeCurrent();
  auto Step = [] {
    auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    if (Frame == nullptr) return 0;
    if (dynamic_cast<CReportStep1Dialog*>(Frame->Dialog) != nullptr) return 1;
    if (dynamic_cast<CReportStep2Dialog*>(Frame->Dialog) != nullptr) return 2;
    return dynamic_cast<CReportStep3Dialog*>(Frame->Dialog) != nullptr ? 3 : -1;
  };
  GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 1, 0});
  LastMessageType = MSG_REPORT_DIALOG;
  ProcessGUIMessage();
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(ModalCaption(), "Report Name");
  EndWindow();
  GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 2, 0});
  ProcessGUIMessage();  // the step-1 dialog is closed, then step 2 opens
  EXPECT_EQ(Step(), 2);
  EndWindow();
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Info"), MessageText("between")});
  GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 3, MessageWord(new TReportData("Ann", false))});
  ProcessGUIMessage();
  EXPECT_EQ(ModalCaption(), "Info");
  EndWindow();
  ProcessGUIMessage();  // dropped after the box, its payload freed
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_STREQ(CurrentReportData->Name, "Bob");
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  ExitStatus();
}

TEST_F(MessagePumpTest, AHeldArrowKeyRepeatsAfter250Milliseconds) {
  LoadGraphics();  // the frame draws the console's skins
  delete MainWindow;
  MainWindow = new CKeyLoggingMainWindow(Log);
  for (int Key : {int{GUIKEY_LEFT}, int{'a'}, GUIKEY_LEFT | GUIKEY_SHIFT}) {
    Log.clear();
    HandleKey(Key);
    Log.clear();
    Clock.advanceMilliseconds(250);
    ProcessGUIMessage();
    EXPECT_TRUE(Log.empty());
    Clock.advanceMilliseconds(1);
    ProcessGUIMessage();
    if (Key == GUIKEY_LEFT)
      EXPECT_EQ(Log, std::vector<std::string>{"root key(269)"});
    else
      EXPECT_TRUE(Log.empty()) << Key;
  }
  // Released: no more repeats.
  HandleKey(GUIKEY_UP);
  ClearLastKey();
  Log.clear();
  Clock.advanceMilliseconds(1000);
  ProcessGUIMessage();
  EXPECT_TRUE(Log.empty());
}

// Words enough to fill every line a dialog can show.
std::string LongText(size_t Words) {
  std::string Text;
  for (size_t i = 0; i < Words; ++i) Text += i % 9 == 8 ? "harbour\n" : "harbour ";
  return Text;
}

// A server dialog of ten choices under a message too long for any screen.
CMessageQueue::TMessageData LongServerDialog() {
  auto* Dialog = new TServerModalDialogData;
  Dialog->Title = "Ferry";
  Dialog->Message = LongText(900);
  for (uint8_t i = 0; i < 10; ++i) Dialog->Choices.push_back({"Harbour " + std::to_string(i), i});
  for (uint8_t i = 0; i < 4; ++i) Dialog->Buttons.push_back({"Go " + std::to_string(i), i});
  return CMessageQueue::TMessageData{MSG_SERVER_MODAL_DIALOG, MessageWord(Dialog), 0};
}

TEST_F(MessagePumpTest, EveryModalWindowLiesWhollyOnTheScreen) {
  LoadGraphics();
  // The title screen, which lays itself out at any size.
  delete MainWindow;
  MainWindow = new CMainWindow(600, 500);
  InitObjects();
  tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
  LoadSpriteFile();
  // The payloads of the table above, every other dialog without one, and
  // the largest of the boxes with server texts.
  std::vector<TPayloadCase> Cases = PayloadCases();
  std::set<int> WithPayload;
  for (const TPayloadCase& Case : Cases) WithPayload.insert(Case.Type);
  WithPayload.insert({MSG_CLONE_HOTKEY_PRESET_DIALOG, MSG_REMOVE_HOTKEY_PRESET_DIALOG});
  for (int Type = 1; Type < MSG_OBJECT_CONTEXT_MENU; ++Type)
    if (WithPayload.count(Type) == 0)
      Cases.push_back({Type, [Type] { return CMessageQueue::TMessageData{Type, 0, 0}; }});
  Cases.push_back({MSG_CLONE_HOTKEY_PRESET_DIALOG, [] {
                     return CMessageQueue::TMessageData{42, MessageWord(new std::vector<THotkey>), 0};
                   }});
  Cases.push_back({MSG_REMOVE_HOTKEY_PRESET_DIALOG, [] {
                     return CMessageQueue::TMessageData{43, MessageText("Knight"), 0};
                   }});
  Cases.push_back({MSG_MESSAGE_BOX, [] {
                     const std::string Long = LongText(900);
                     return CMessageQueue::TMessageData{1, MessageWord("Sorry"), MessageWord(Text(Long.c_str()))};
                   }});
  Cases.push_back({MSG_SERVER_MODAL_DIALOG, LongServerDialog});
  // Long words and one long line, which must wrap.
  Cases.push_back({MSG_MESSAGE_BOX, [] {
                     const std::string Word(300, 'm');
                     return CMessageQueue::TMessageData{1, MessageWord("Sorry"), MessageWord(Text(Word.c_str()))};
                   }});
  for (const std::string& Queue : {LongText(400), std::string(3000, 'q'), LongText(400).substr(0, 3000)}) {
    Cases.push_back({MSG_LOGIN_WAIT, [Queue] {
                       auto* Wait = new TLoginWaitData;
                       Wait->Text = Queue;
                       return CMessageQueue::TMessageData{6, MessageWord(Wait), 0};
                     }});
  }
  Cases.push_back({MSG_ERROR_REPORT_DIALOG, [] {
                     SetErrorReportTitle("Debug Assertion 1100 Control.cpp 10");
                     SetErrorReportDate("Thu Jan  1 00:00:00 1970");
                     return CMessageQueue::TMessageData{51, 0, 0};
                   }});
  // The default window, then a full-screen mode of 640 x 480.
  for (const bool FullScreen : {false, true}) {
    if (FullScreen) {
      Settings.ViewMode = FULLSCREEN_MODE;
      Settings.FullscreenMode = TGraphicsMode{640, 480, 16, 60};
      ResizeMainWindow(0, 0);
    }
    const int W = MainWindow->getWidth(), H = MainWindow->getHeight();
    ASSERT_EQ(W, FullScreen ? 640 : 600);
    ASSERT_EQ(H, FullScreen ? 480 : 500);
    int Opened = 0;
    bool TenChoicesSeen = false;
    for (const TPayloadCase& Case : Cases) {
      const std::string Name = std::to_string(W) + "x" + std::to_string(H) + " type " + std::to_string(Case.Type);
      GUIMessageQueue.PushMessage(Case.Make());
      const int Reports = GetNumberOfErrorReports();
      const int Before = Presents();
      ProcessGUIMessage();
      GUIMessageQueue.ClearMessages();
      if (ModalWindow != nullptr && GetActionState() == ACTIONSTATE_MODAL_DIALOG) {
        ++Opened;
        EXPECT_TRUE(WhollyOnScreen(ModalWindow, W, H)) << Name;
        // The frame in which it opened was drawn and presented.
        EXPECT_EQ(Presents(), Before + 1) << Name;
        if (auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow))
          if (auto* Server = dynamic_cast<TGUIServerModalDialog*>(Frame->Dialog))
            TenChoicesSeen = TenChoicesSeen || Server->Record->Choices.size() == 10;
      }
      EXPECT_EQ(GetNumberOfErrorReports(), Reports) << Name << ": " << GetErrorReportText(Reports);
      CloseModalWindow();
      SetActionState(ACTIONSTATE_NONE);
      ClearErrorReports();
    }
    EXPECT_GE(Opened, 45);
    EXPECT_TRUE(TenChoicesSeen);
  }
  ExitObjects();
}

// A login-queue box whose server text is too long for any screen.
CMessageQueue::TMessageData LongLoginQueueBox() {
  auto* Wait = new TLoginWaitData;
  Wait->Text = LongText(400);
  return CMessageQueue::TMessageData{MSG_LOGIN_WAIT, MessageWord(Wait), 0};
}

// A server dialog and a login-queue box shrunk to fit 600 x 500 take back
// what they gave up (the dialog's ten choice lines, the lines of either's
// text) when the window grows, and give it up again when it shrinks: the
// resize places them anew.
TEST_F(MessagePumpTest, AShrunkModalWindowTakesBackWhatFitsOnEveryResize) {
  LoadGraphics();
  const struct {
    const char* Name;
    CMessageQueue::TMessageData (*Make)();
  } Windows[] = {{"server dialog", LongServerDialog}, {"login-queue box", LongLoginQueueBox}};
  for (const auto& Window : Windows) {
    SCOPED_TRACE(Window.Name);
    delete MainWindow;
    MainWindow = new CMainWindow(600, 500);
    GUIMessageQueue.PushMessage(Window.Make());
    ProcessGUIMessage();
    auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    ASSERT_NE(Frame, nullptr);
    auto* Dialog = dynamic_cast<TGUIServerModalDialog*>(Frame->Dialog);
    auto* Queue = dynamic_cast<CLoginQueueWaitDialog*>(Frame->Dialog);
    ASSERT_TRUE(Dialog != nullptr || Queue != nullptr);
    CGUIWrappingTextRectangle* Text = Dialog != nullptr ? Dialog->Message : Queue->Text;
    const struct { int Width, Height; } Sizes[] = {{600, 500}, {1024, 768}, {600, 500}, {1280, 1024}};
    int Shrunk = 0;
    for (const auto& Size : Sizes) {
      SCOPED_TRACE(std::to_string(Size.Width) + "x" + std::to_string(Size.Height));
      if (Size.Width != MainWindow->getWidth()) ResizeMainWindow(Size.Width, Size.Height);
      EXPECT_EQ(ModalWindow, Frame);
      EXPECT_TRUE(WhollyOnScreen(Frame, Size.Width, Size.Height));
      const int Message = Text->getHeight();
      if (Size.Height == 500) {
        if (Dialog != nullptr) {
          EXPECT_EQ(Dialog->Choices->VisibleLines, 3);
        }
        EXPECT_NE(Text->Scrollbar, nullptr);
        if (Shrunk != 0) {
          EXPECT_EQ(Message, Shrunk);
        }
        Shrunk = Message;
      } else {
        // The full size: ten lines, and the message up to its bound.
        if (Dialog != nullptr) {
          EXPECT_EQ(Dialog->Choices->VisibleLines, 10);
        }
        EXPECT_GT(Message, Shrunk);
        EXPECT_LE(Message, MESSAGE_TEXT_HEIGHT);
        EXPECT_GT(Message, MESSAGE_TEXT_HEIGHT - GetFontLineHeight(Text->TextStyle.FontNumber));
      }
      // The frame holds its content with the frame's margins.
      EXPECT_EQ(Frame->getHeight(), Frame->Dialog->getHeight() + 92);
      if (Dialog != nullptr) {
        EXPECT_EQ(Dialog->Choices->getWidth(), Dialog->getWidth());
      }
    }
    EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
}

// A window that cannot shrink enough stands at 0 on the axis where it does
// not fit, so that its corner, its caption and its first buttons stay on
// the screen; on the other axis it is centred.
TEST_F(MessagePumpTest, AWindowLargerThanTheScreenStandsAtZeroWhereItDoesNotFit) {
  LoadGraphics();
  delete MainWindow;
  MainWindow = new CMainWindow(600, 500);
  GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 0, 0});
  ProcessGUIMessage();
  ASSERT_NE(ModalWindow, nullptr);
  const int W = ModalWindow->getWidth(), H = ModalWindow->getHeight();
  ASSERT_GT(W, 320);
  ASSERT_GT(H, 300);
  ResizeMainWindow(320, 300);
  EXPECT_EQ(ModalWindow->getRect(), (TRect{0, 0, W, H}));
  ResizeMainWindow(W + 100, 300);
  EXPECT_EQ(ModalWindow->getRect(), (TRect{50, 0, W, H}));
  ResizeMainWindow(320, H + 40);
  EXPECT_EQ(ModalWindow->getRect(), (TRect{0, 20, W, H}));
}

TEST_F(MessagePumpTest, ErrorsNameTheTypeAndBothWindowsInFullAndThePumpGoesOn) {
  LoadGraphics();
  GUIMessageQueue.PushMessage({MSG_OPEN_URL + 1, 0, 0});
  GUIMessageQueue.PushMessage({0, 0, 0});
  // A wait box without its record: the opener refuses it.
  GUIMessageQueue.PushMessage({MSG_LOGIN_WAIT, 0, 0});
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Sorry"), MessageText("still shown")});
  ProcessGUIMessage();
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(ModalCaption(), "Sorry");
  ASSERT_EQ(GetNumberOfErrorReports(), 3);
  char Addresses[64];
  FormatText(Addresses, sizeof Addresses, "MaW: %016" PRIXPTR " MoW: 0000000000000000)",
             reinterpret_cast<uintptr_t>(MainWindow));
  const std::string Unknown = GetErrorReportText(0);
  EXPECT_NE(Unknown.find(std::string("exception occurred (MessageType: 104 ") + Addresses), std::string::npos)
      << Unknown;
  EXPECT_NE(Unknown.find("unknown message type (Type = 104)"), std::string::npos);
  EXPECT_NE(GetErrorReportText(1).find("(MessageType: 0 MaW: "), std::string::npos);
  EXPECT_NE(GetErrorReportText(2).find("Data1!=NULL"), std::string::npos) << GetErrorReportText(2);
  ClearErrorReports();
}

TEST_F(MessagePumpTest, TheTokenDialogRefusesTokensTheAccountCannotHold) {
  TAccountManager& Account = TAccountManager::getInstance();
  Account.setToken("old");
  EXPECT_FALSE(TokenDialogOk(""));
  EXPECT_FALSE(TokenDialogOk("123456789"));
  EXPECT_EQ(Account.getToken(), "old");
  EXPECT_TRUE(TokenDialogOk("12345678"));
  EXPECT_EQ(Account.getToken(), "12345678");
  // Cancel drops the pending login retry at the front, and nothing else.
  GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
  GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
  EXPECT_TRUE(TokenDialogCancel(MSG_RECONNECT_LOGIN_SERVER));
  EXPECT_EQ(Account.getToken(), "");
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_RECONNECT_LOGIN_SERVER});
  GUIMessageQueue.ClearMessages();
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Info"), MessageText("stays")});
  EXPECT_TRUE(TokenDialogCancel(MSG_RECONNECT_LOGIN_SERVER));
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_MESSAGE_BOX});
}

TEST_F(MessagePumpTest, AnOutfitDialogClearsTheRequestMark) {
  LoadGraphics();  // the frame draws the console's skins
  OutfitRequested = true;
  GUIMessageQueue.PushMessage({MSG_SELECT_OUTFIT_DIALOG, MessageWord(new TOutfitData), 0});
  ProcessGUIMessage();
  EXPECT_FALSE(OutfitRequested);
}

TEST_F(MessagePumpTest, TheReloadsOfTheSpriteAndPictureFiles) {
  WriteDataFiles();
  LoadSpriteFile();
  LoadPictureFile();
  const int Sprites = NumberOfSprites;
  tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(Sprites + 5)));
  tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                        tools::gfx::EncodePictures(GraphicsFixture::StandardPictures(0x1234)));
  SpritesReloaded = false;
  GUIMessageQueue.PushMessage({MSG_RELOAD_SPRITES, 0, 0});
  GUIMessageQueue.PushMessage({MSG_RELOAD_PICTURES, 0, 0});
  ProcessGUIMessage();
  EXPECT_EQ(NumberOfSprites, Sprites + 5);
  EXPECT_TRUE(SpritesReloaded);
  EXPECT_EQ(PictureSignature, 0x1234u);
  FreeGraphics();
  SpriteTable.clear();
  NumberOfSprites = 0;
}

}  // namespace

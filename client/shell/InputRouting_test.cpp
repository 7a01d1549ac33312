// The controller's input routing: the action state machine of the mouse,
// the modal window's share of the input, keys and shortcuts, the close
// request and the resize; and entering and leaving the game.
#include "shell/InputRouting.h"

#include <gtest/gtest.h>

#include <functional>

#include "chat/Talk.h"
#include "gui/Help.h"
#include "protocol/MessagePayloads.h"
#include "protocol/TalkModes.h"
#include "shell/GameControl.h"
#include "shell/ShellFixture.h"
#include "sidepanel/ContextMenus.h"

namespace {

class InputRoutingTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    MainWindow = new CKeyLoggingMainWindow(Log);
    Root = new CRecordingWindow(Log, 600, 500);
    MainWindow->addChildLast(Root);
  }
  void TearDown() override {
    Settings.ClassicControl = false;
    ShellFixture::TearDown();
  }

  CRecordingWindow* Root = nullptr;
};

struct TButtonStep {
  char Button;  // 'L' or 'R'
  bool Down;
};

void Press(const TButtonStep& Step) {
  if (Step.Button == 'L')
    Step.Down ? HandleLeftButtonDown(10, 20, 0) : HandleLeftButtonUp(10, 20, 0);
  else
    Step.Down ? HandleRightButtonDown() : HandleRightButtonUp(10, 20, 0);
}

TEST_F(InputRoutingTest, BothButtonsGiveALookWithClassicControl) {
  const struct {
    const char* Name;
    bool Classic;
    std::vector<TButtonStep> Steps;
    std::vector<std::string> Delivered;
  } Cases[] = {
      {"left, right, left up, right up",
       true,
       {{'L', true}, {'R', true}, {'L', false}, {'R', false}},
       {"down(10,20,0)", "up(10,20,512)"}},
      {"right, left, left up, right up",
       true,
       {{'R', true}, {'L', true}, {'L', false}, {'R', false}},
       {"up(10,20,512)"}},
      {"right, left, right up, left up",
       true,
       {{'R', true}, {'L', true}, {'R', false}, {'L', false}},
       {"up(10,20,512)"}},
      {"classic off: left while right is held",
       false,
       {{'R', true}, {'L', true}, {'L', false}, {'R', false}},
       {"right(10,20,0)"}},
      {"a plain left click", false, {{'L', true}, {'L', false}}, {"down(10,20,0)", "up(10,20,0)"}},
  };
  for (const auto& Case : Cases) {
    Log.clear();
    Settings.ClassicControl = Case.Classic;
    for (const TButtonStep& Step : Case.Steps) Press(Step);
    EXPECT_EQ(Log, Case.Delivered) << Case.Name;
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE) << Case.Name;
  }
}

TEST_F(InputRoutingTest, ReleasesOfPicksAndStrayReleases) {
  // A left release in state 0 without a captured child delivers nothing.
  HandleLeftButtonUp(10, 20, 0);
  HandleRightButtonUp(10, 20, 0);
  EXPECT_TRUE(Log.empty());
  // A right release cancels a pick without any event; a left release makes it.
  for (int Pick : {ACTIONSTATE_USE_WITH, ACTIONSTATE_SELECT_HOTKEY_OBJECT, ACTIONSTATE_TRADE_WITH}) {
    SetActionState(Pick);
    HandleRightButtonUp(10, 20, 0);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_TRUE(Log.empty());
    SetActionState(Pick);
    HandleLeftButtonUp(10, 20, GUIKEY_CTRL);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(Log, (std::vector<std::string>{"up(10,20,1024)"}));
    Log.clear();
  }
}

TEST_F(InputRoutingTest, ALeftPressArmsTheRepeatAndAMoveBeyondThreePixelsDrags) {
  TimerTicks = 40;
  HandleLeftButtonDown(100, 100, 0);
  EXPECT_EQ(AutoRepeatAction, 6);
  EXPECT_EQ(AutoRepeatStartTick, 40);
  SetDraggedObject(TObjectInstance(100, 1), 3, 4, 7, 1);
  HandleMouseMove(103, 97);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_LEFT_BUTTON);
  HandleMouseMove(104, 100);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_DRAG);
  EXPECT_EQ(HoverStart, 40);
  HandleRightButtonUp(104, 100, 0);  // leaves the repeat alone
  EXPECT_EQ(AutoRepeatAction, 6);
  HandleLeftButtonUp(104, 100, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(AutoRepeatAction, 0);
  EXPECT_EQ(AutoRepeatStartTick, 0);
  EXPECT_EQ(Log.back(), "up(104,100,0)");
}

TEST_F(InputRoutingTest, TheModalWindowGetsItsShareWithItsPositionSubtracted) {
  CRecordingWindow* Dialog = OpenRecordingDialog();
  HandleMouseMove(60, 50);
  HandleLeftButtonDown(60, 50, GUIKEY_SHIFT);
  HandleMouseWheel(70, 60, 2);
  HandleRightButtonDown();
  HandleRightButtonUp(61, 51, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"move(10,10,0)", "down(10,10,512)", "action(20,20,2)", "right(11,11,0)"}));
  EXPECT_EQ(ModalWindow, Dialog);
  // The release after which the dialog ended itself closes it.
  Dialog->EndState = ACTIONSTATE_NONE;
  MainWindow->setConsoleInputActive(false);
  HandleLeftButtonUp(60, 50, 0);
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_TRUE(MainWindow->ConsoleWindow->getInputActive());
}

TEST_F(InputRoutingTest, WhichStatesCloseTheModalWindowAfterAnEvent) {
  const struct {
    int EndState;
    bool AfterLeftUp;
    bool AfterDoubleClick;
    bool AfterRightUp;
  } Cases[] = {
      {ACTIONSTATE_NONE, true, true, true},
      {ACTIONSTATE_USE_WITH, true, true, false},
      {ACTIONSTATE_SELECT_HOTKEY_OBJECT, true, false, false},
      {ACTIONSTATE_TRADE_WITH, true, true, false},
      {ACTIONSTATE_MODAL_DIALOG, false, false, false},
  };
  for (const auto& Case : Cases) {
    const std::function<void()> Events[] = {[] { HandleLeftButtonUp(60, 50, 0); },
                                            [] { HandleLeftButtonDoubleClick(60, 50, 0); },
                                            [] { HandleRightButtonUp(60, 50, 0); }};
    const bool Closes[] = {Case.AfterLeftUp, Case.AfterDoubleClick, Case.AfterRightUp};
    for (int i = 0; i < 3; ++i) {
      OpenRecordingDialog()->EndState = Case.EndState;
      Events[i]();
      EXPECT_EQ(ModalWindow == nullptr, Closes[i]) << Case.EndState << " event " << i;
      CloseModalWindow();
    }
  }
}

TEST_F(InputRoutingTest, AModalStateWithoutAModalWindowIsAFailedCheck) {
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  try {
    HandleMouseMove(1, 2);
    ADD_FAILURE() << "no error";
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("ModalWindow!=NULL"), std::string::npos);
    EXPECT_NE(Error.getErrorMessage().find("GetActionState() = 11"), std::string::npos);
  }
}

TEST_F(InputRoutingTest, KeysGoToTheDialogOrThroughTheShortcutsToTheMainWindow) {
  std::vector<std::string> ShortcutLog;
  auto* Target = new CRecordingWindow(ShortcutLog);
  MainWindow->addChildLast(Target);
  struct CTarget : CRecordingWindow {
    using CRecordingWindow::CRecordingWindow;
    void handleEvent(int EventID) override { Log.push_back("event(" + std::to_string(EventID) + ")"); }
  };
  auto* Shortcut = new CTarget(ShortcutLog);
  MainWindow->addChildLast(Shortcut);
  RegisterShortcut(GUIKEY_CTRL | 'F', Shortcut, 504);
  RegisterShortcut(0x907, Shortcut, 505);

  HandleKey(GUIKEY_CTRL | 'f');  // folded to the registered form
  HandleKey('a');
  EXPECT_EQ(ShortcutLog, (std::vector<std::string>{"event(504)"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"root key(97)"}));

  // With a dialog open the dialog alone gets keys; Alt+F8 reaches nobody.
  CRecordingWindow* Dialog = OpenRecordingDialog();
  Log.clear();
  HandleKey(GUIKEY_CTRL | 'f');
  HandleKey(0x907);
  EXPECT_TRUE(ShowPerformanceOverlay);
  HandleKey(0x907);
  EXPECT_FALSE(ShowPerformanceOverlay);
  EXPECT_EQ(Log, (std::vector<std::string>{"key(1126,0,0)"}));
  EXPECT_EQ(ShortcutLog, (std::vector<std::string>{"event(504)"}));
  // The same key twice is noted for the console; a key ends the dialog
  // that set the state 0.
  EXPECT_TRUE(SameKey);
  Dialog->EndState = ACTIONSTATE_NONE;
  HandleKey(GUIKEY_LEFT);
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(LastKeyCode, GUIKEY_LEFT);
  EXPECT_FALSE(SameKey);
  UnregisterShortcut(GUIKEY_CTRL | 'F');
  UnregisterShortcut(0x907);
}

TEST_F(InputRoutingTest, LensHelpAsksForHelpAndAnyButtonOrKeyEndsIt) {
  LoadGraphics();  // the pop-up lays its text out
  // The pop-ups made, by their addresses.
  std::vector<const CGUIComponent*> PopUps;
  auto Note = [&] {
    if (ModalWindow != nullptr && (PopUps.empty() || PopUps.back() != ModalWindow)) PopUps.push_back(ModalWindow);
  };
  Root->HelpHandle = HELP_SOUL_POINTS;
  SetActionState(ACTIONSTATE_LENS_HELP);
  SetHelpContext(0);
  HelpContextChanged = false;
  HandleMouseMove(30, 40);
  EXPECT_EQ(Log, (std::vector<std::string>{"help(30,40,0)"}));
  EXPECT_EQ(HelpContext, HELP_SOUL_POINTS);
  EXPECT_FALSE(HelpContextChanged);  // read and cleared by the routing
  ASSERT_NE(dynamic_cast<CLenshelpWindow*>(ModalWindow), nullptr);
  Note();
  // The same handle keeps the pop-up; a handle without a text has none.
  HandleMouseMove(31, 40);
  Note();
  EXPECT_EQ(PopUps.size(), 1u);
  Root->HelpHandle = 999;
  HandleMouseMove(32, 40);
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(PopUps.size(), 1u);
  HandleMouseWheel(30, 40, 1);  // the wheel does nothing in lens help
  EXPECT_EQ(Log.size(), 3u);
  Root->HelpHandle = HELP_SOUL_POINTS;
  HandleMouseMove(33, 40);
  ASSERT_NE(ModalWindow, nullptr);
  HandleLeftButtonUp(30, 40, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(ModalWindow, nullptr);
  SetActionState(ACTIONSTATE_LENS_HELP);
  HandleKey('x');
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Log.back(), "root key(120)");
}

TEST_F(InputRoutingTest, CloseRequestsByStateAndDialog) {
  EXPECT_TRUE(HandleCloseRequest());
  SetConnectionState(GAME_RUNNING);
  EXPECT_FALSE(HandleCloseRequest());
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_EXIT_DIALOG});
  GUIMessageQueue.ClearMessages();
  OpenRecordingDialog();
  EXPECT_FALSE(HandleCloseRequest());
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(InputRoutingTest, AResizeClosesAMenuAndCentresADialog) {
  OpenRecordingDialog(ACTIONSTATE_POPUP_MENU);
  ResizeMainWindow(700, 550);
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(MainWindowWidth, 700);
  CRecordingWindow* Dialog = OpenRecordingDialog();
  ResizeMainWindow(800, 600);
  EXPECT_EQ(Dialog->getRect(), (TRect{300, 250, 200, 100}));
  // In full screen the size is the full-screen mode's.
  Settings.ViewMode = FULLSCREEN_MODE;
  Settings.FullscreenMode.Width = 1024;
  Settings.FullscreenMode.Height = 768;
  ResizeMainWindow(0, 0);
  EXPECT_EQ(MainWindow->getRect(), (TRect{0, 0, 1024, 768}));
  EXPECT_EQ(Dialog->getRect(), (TRect{412, 334, 200, 100}));
}

// ---------------------------------------------------------------------------
// Entering and leaving the game.

// The game screen takes its sizes from the GUI look.
class GameModeTest : public InputRoutingTest {
 protected:
  void SetUp() override {
    InputRoutingTest::SetUp();
    InitGUILook();
  }
  void TearDown() override {
    InputRoutingTest::TearDown();
    InitGUILookRecords();
  }
};

TEST_F(GameModeTest, LeavingKeepsAnOpenServerDialogWhoseMarkerHeadsTheQueue) {
  const struct {
    bool Dialog;
    int Marker;  // Data1 of the MSG_SERVER_MODAL_DIALOG_END at the front; -1 none
    bool Kept;
  } Cases[] = {{true, 0, true}, {true, 1, false}, {true, -1, false}, {false, 0, false}};
  for (const auto& Case : Cases) {
    MainWindow->setGameMode(true);
    if (Case.Dialog) OpenRecordingDialog();
    if (Case.Marker >= 0) GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG_END, Case.Marker, 0});
    GUIMessageQueue.PushMessage({MSG_EXPORT_DATA, 0, 0});
    LeaveGame();
    EXPECT_FALSE(MainWindow->GameMode);
    EXPECT_EQ(ModalWindow != nullptr, Case.Kept);
    if (Case.Kept) {
      ASSERT_EQ(QueuedTypes(), (std::vector<int>{MSG_SERVER_MODAL_DIALOG_END, MSG_SELECT_CHARACTER_DIALOG}));
      EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Data1, 1);
      EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
    } else {
      EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_SELECT_CHARACTER_DIALOG});
      EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    }
    CloseModalWindow();
    GUIMessageQueue.ClearMessages();
  }
}

TEST_F(GameModeTest, EnteringResetsTalkAndKeepsAnOpenDialog) {
  InitTalk();
  AppendToTextBuffer(DefaultTextBuffer, 1, "old line", TALK_SAY, "Ann", 1);
  AddToIgnoreList("Spammer", true);
  OpenRecordingDialog();
  EnterGame();
  EXPECT_TRUE(MainWindow->GameMode);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  EXPECT_FALSE(MainWindow->ConsoleWindow->getInputActive());
  EXPECT_EQ(DefaultTextBuffer->LineCount, 0);
  ASSERT_EQ(ServerMessagesTextBuffer->LineCount, 1);
  EXPECT_STREQ(ServerMessagesTextBuffer->first->Text, "You are permanently ignoring players.");
  // Without a dialog the input goes back to the console.
  CloseModalWindow();
  SetActionState(ACTIONSTATE_DRAG);
  MainWindow->setConsoleInputActive(false);
  ClearIgnoreList();
  EnterGame();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_TRUE(MainWindow->ConsoleWindow->getInputActive());
  EXPECT_EQ(ServerMessagesTextBuffer->LineCount, 0);
  MainWindow->setGameMode(false);
  ExitTalk();
}

}  // namespace

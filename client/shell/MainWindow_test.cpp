#include "shell/MainWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "chat/ConsoleWindow.h"
#include "dialogs/DialogsTutorialHint.h"
#include "graphics/MapWindow.h"
#include "graphics/RecordingSurface.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "protocol/PremiumManager.h"
#include "shell/GameScreenFixture.h"
#include "shell/InputRouting.h"
#include "shell/MessagePump.h"
#include "shell/SettingsFile.h"
#include "shell/TitleWindow.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/ContextMenus.h"
#include "sidepanel/SideMenus.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/TRandomNumberGenerator.h"

namespace {

using protocol_test::TBytes;
using shell_test::TGameScreenTest;
using ::testing::HasSubstr;
namespace game = tools::game;
namespace w = tools::dat::world;

// The identifiers of a column's windows from the top.
std::vector<int> Identifiers(CDialogWindow* Column) {
  std::vector<int> Found;
  for (CGUIComponent* Window = Column->getFirstChild(); Window != nullptr; Window = Window->getNext())
    Found.push_back(dynamic_cast<CGenericContentWindow*>(Window)->Identifier);
  return Found;
}

// The height the map frame takes in an area of W x M: the map window keeps
// the ratio 15 : 11 of its fields inside the border of 5 pixels, so the frame
// may end up a pixel higher or lower than it was given.
int FrameFor(int W, int M) {
  const int MapWidth = std::min(W - 10, (M - 10) * 15 / 11 + 2);
  return int(MapWidth * 11 / 15.0) + 10;
}

// The message types queued, front first; the queue is emptied.
std::vector<int> TakeQueued() {
  std::vector<int> Types;
  while (!GUIMessageQueue.IsEmpty()) {
    CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
    Types.push_back(Message->Type);
    Message->FreeMessageData();
    delete Message;
  }
  return Types;
}

class MainWindowTest : public TGameScreenTest {
 protected:
  void SetUp() override {
    TGameScreenTest::SetUp();
    SetDefaultSettings();
    Settings.OpenDialogs.clear();
    Settings.ConsoleHeight = 0;
    SetActionState(ACTIONSTATE_NONE);
    InitTalk();
    ShowTitleScreen();
  }
  void TearDown() override {
    FrameCallbacks.CloseCallback = nullptr;
    FrameCallbacks.FullScreenCallback = nullptr;
    FrameCallbacks.OpenURLCallback = nullptr;
    FrameCallbacks.SetTitleCallback = nullptr;
    ModalWindow = nullptr;
    SetActionState(ACTIONSTATE_NONE);
    GameLoginValues = TGameLoginValues();
    TGameScreenTest::TearDown();
    ExitTalk();
    SetDefaultSettings();
    InitGUILookRecords();
  }
  // The game screen at Width x Height.
  void Game(int Width = 600, int Height = 500) {
    LoadGameScreenGraphics();
    MainWindow->setSize(Width, Height);
    MainWindow->setGameMode(true);
  }
  static int MapHeight() { return MainWindow->MapFrame->getHeight(); }
  static int ConsoleHeight() { return MainWindow->ConsoleWindow->getHeight(); }
  // The own player on grass at (100, 100, 7) with grass around it.
  void PlaceThePlayer() {
    game::TWorldMap World;
    for (int dx = -9; dx <= 9; ++dx)
      for (int dy = -7; dy <= 7; ++dy)
        World.At({uint16_t(100 + dx), uint16_t(100 + dy), 7}).Things = {game::Object(w::Grass)};
    World.At({100, 100, 7}).Things.push_back(game::NewCreature(protocol_test::PLAYER_ID, "Ann", w::Human));
    Receive(game::FullMap(World, {100, 100, 7}, Types));
  }
};

// ---------------------------------------------------------------------------
// Layout.

TEST_F(MainWindowTest, TheGameScreenAt600x500) {
  Game();
  ASSERT_EQ(MainWindow->getFirstChild(), MainWindow->DialogWindow);
  std::vector<CGUIComponent*> Order;
  for (CGUIComponent* Child = MainWindow->getFirstChild(); Child != nullptr; Child = Child->getNext())
    Order.push_back(Child);
  EXPECT_EQ(Order,
            (std::vector<CGUIComponent*>{MainWindow->DialogWindow, MainWindow->FixedDialogFrame,
                                         MainWindow->ConsoleWindow, MainWindow->SeparatorBar, MainWindow->MapFrame}));
  EXPECT_EQ(MainWindowWidth, 600);
  EXPECT_EQ(MainWindowHeight, 500);
  // The map and the console are 424 wide; the columns stand at x 424.
  EXPECT_EQ(MainWindow->MapFrame->getRect().width, 424);
  EXPECT_EQ(MainWindow->ConsoleWindow->getRect().width, 424);
  EXPECT_EQ(MainWindow->SeparatorBar->getRect(), (TRect{0, MapHeight(), 424, 5}));
  EXPECT_EQ(MainWindow->ConsoleWindow->getRect().y, MapHeight() + 5);
  EXPECT_EQ(MapHeight() + 5 + ConsoleHeight(), 500);
  // No saved height: the console asks for its minimum, and the map frame,
  // which keeps the map's ratio, takes what its width allows.
  EXPECT_EQ(MapHeight(), FrameFor(424, 500 - 5 - 136));
  EXPECT_EQ(MapHeight(), 313);
  const TRect Frame = MainWindow->FixedDialogFrame->getRect();
  EXPECT_EQ(Frame.x, 424);
  EXPECT_EQ(Frame.y, 0);
  EXPECT_EQ(Frame.width, 176);
  EXPECT_EQ(Frame.height,
            MainWindow->FixedDialogWindow->getMinimumHeight() + MainWindow->FixedDialogFrame->getMinimumHeight());
  EXPECT_EQ(MainWindow->DialogWindow->getRect(), (TRect{424, Frame.height, 176, 500 - Frame.height}));
  EXPECT_EQ(Identifiers(MainWindow->FixedDialogWindow),
            (std::vector<int>{AUTOMAP_WINDOW, STATUS_WINDOW, INVENTORY_WINDOW, BUTTON_WINDOW}));
  EXPECT_TRUE(Identifiers(MainWindow->DialogWindow).empty());
  // The console has its two standing tabs, "Local Chat" first and current.
  ASSERT_EQ(MainWindow->ConsoleWindow->TabWindow->getTabs().size(), 2u);
  EXPECT_EQ(std::string(MainWindow->ConsoleWindow->TabWindow->getTabs()[0]->getCaption()), "Local Chat");
  EXPECT_EQ(std::string(MainWindow->ConsoleWindow->TabWindow->getTabs()[1]->getCaption()), "Server Log");
  EXPECT_EQ(MainWindow->ConsoleWindow->getCurrentTextBuffer(), DefaultTextBuffer);
}

// A window wide enough for the map frame to take about the height it is
// given (its ratio rounds it by a pixel).
TEST_F(MainWindowTest, FiveHundredPixelsHighTheMapAndTheConsoleShareTheHeight) {
  EXPECT_EQ(MainWindow->MapFrame, nullptr);
  Game(1000, 500);
  EXPECT_EQ(MainWindow->MapFrame->getMinimumHeight(), 186);
  EXPECT_EQ(MainWindow->ConsoleWindow->getMinimumHeight(), 136);
  const struct {
    int Console;  // asked for with SetConsoleHeight
    int Height;   // of the window
    int Map;      // the height the main window gives the map frame
  } Cases[] = {
      {136, 500, 359},                   // the map's largest height: 500 - 5 - 136
      {200, 500, 295}, {100, 500, 359},  // the console never gets lower than its minimum
      {400, 500, 186},                   // the map keeps its minimum
      {200, 700, 495},                   // growing: the console keeps its height
      {200, 450, 245},                   // shrinking: the map gives way
      {200, 360, 186},                   // then the console, down to its minimum
      {200, 300, 186},                   // below both (the frame allows no less than 500): the map keeps its minimum
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Console) + " at " + std::to_string(Case.Height));
    MainWindow->setSize(1000, 500);
    SetConsoleHeight(Case.Console);
    MainWindow->setSize(1000, Case.Height);
    const int Map = FrameFor(824, Case.Map);
    EXPECT_EQ(MapHeight(), Map);
    EXPECT_LE(std::abs(Map - Case.Map), 1);
    EXPECT_EQ(ConsoleHeight(), Case.Height - 5 - Map);
    EXPECT_EQ(MainWindow->ConsoleWindow->getRect().y, Map + 5);
    EXPECT_EQ(GetConsoleHeight(), ConsoleHeight());
  }
}

TEST_F(MainWindowTest, TheSavedConsoleHeightIsTakenWhenTheMapKeepsItsMinimum) {
  Settings.ConsoleHeight = 250;
  Game(1000, 500);
  EXPECT_EQ(MapHeight(), FrameFor(824, 245));
  EXPECT_EQ(ConsoleHeight(), 500 - 5 - MapHeight());
  const int Console = ConsoleHeight();
  // A height that would squeeze the map gives the minimum console.
  MainWindow->setGameMode(false);
  EXPECT_EQ(Settings.ConsoleHeight, Console);  // the console left its height
  Settings.ConsoleHeight = 400;
  MainWindow->setGameMode(true);
  EXPECT_EQ(MapHeight(), FrameFor(824, 359));
  EXPECT_THAT(FailureOf([] {
                MainWindow->setGameMode(false);
                SetConsoleHeight(200);
              }),
              HasSubstr("ConsoleWindow != NULL"));
  EXPECT_EQ(GetConsoleHeight(), 0);
}

TEST_F(MainWindowTest, DraggingTheSeparatorBarMovesTheBorderOfMapAndConsole) {
  Game(1000, 700);
  CSeparatorBar* Bar = MainWindow->SeparatorBar;
  const int Map = MapHeight(), Console = ConsoleHeight();
  const int BarY = Bar->getRect().y;
  ASSERT_TRUE(MainWindow->handleLeftButtonDown(100, BarY + 2, 0));
  EXPECT_TRUE(Bar->Dragging);
  // Moving 30 up: the bar (which moves along) is asked with its own y.
  ASSERT_TRUE(MainWindow->handleMouseMove(100, BarY + 2 - 30));
  const int Dragged = FrameFor(824, 700 - 5 - (Console + 30));
  EXPECT_EQ(MapHeight(), Dragged);
  EXPECT_LE(std::abs(Map - 30 - Dragged), 1);
  EXPECT_EQ(ConsoleHeight(), 700 - 5 - Dragged);
  EXPECT_EQ(Bar->getRect().y, Dragged);
  EXPECT_EQ(DefaultCursorKind, CURSOR_RESIZE_VERTICAL);
  // Far up, the map stops at its minimum.
  MainWindow->handleMouseMove(100, 0);
  EXPECT_EQ(MapHeight(), FrameFor(824, 186));
  MainWindow->handleLeftButtonUp(100, 0, 0);
  EXPECT_FALSE(Bar->Dragging);
  EXPECT_EQ(MainWindow->getCapture(), nullptr);
  // A capture its parent takes away ends the drag too.
  MainWindow->handleLeftButtonDown(100, Bar->getRect().y + 1, 0);
  ASSERT_TRUE(Bar->Dragging);
  MainWindow->cancelCapture();
  EXPECT_FALSE(Bar->Dragging);
  const int Height = ConsoleHeight();
  MainWindow->handleMouseMove(100, 10);
  EXPECT_EQ(ConsoleHeight(), Height);
}

// The console's standing tabs show talk's own buffers, which outlive it.
TEST_F(MainWindowTest, TheConsoleLeavesTalksBuffersToTalk) {
  CTextBuffer* ServerLog = GetServerMessagesTextBuffer();
  {
    CConsoleWindow Console;
    Console.addServerLogTab(ServerLog);
    Console.addLocalChatTab(DefaultTextBuffer);
    Console.addLocalChatTab(nullptr);  // talk not started: no tab
    EXPECT_EQ(Console.TabWindow->getTabs().size(), 2u);
  }
  AppendToTextBuffer(ServerLog, 1, "still there", 0, nullptr, 0);
  EXPECT_STREQ(ServerLog->last->Text, "still there");
}

// ---------------------------------------------------------------------------
// The restore order and the saved layout.

TEST_F(MainWindowTest, TheOpenDialogsSettingRestoresBothColumns) {
  const struct {
    std::list<int> Saved;
    std::vector<int> Fixed;
    std::vector<int> Side;
  } Cases[] = {
      {{}, {3, 4, 1, 5}, {}},
      {{9, 6}, {3, 4, 1, 5}, {9, 6}},
      {{5, 2, 4, 3, 13, 7}, {5, 2, 4, 3}, {13, 7}},
      {{1, 2}, {3, 4, 5, 1, 2}, {}},                // what the list lacks goes first
      {{8, 10, 12, 64, 70, 6}, {3, 4, 1, 5}, {6}},  // never restored
      {{4, 5, 4, 1, 5, 9, 9}, {3, 4, 5, 1}, {9}},   // a repeated identifier builds one window
  };
  LoadGameScreenGraphics();
  for (const auto& Case : Cases) {
    Settings.OpenDialogs = Case.Saved;
    MainWindow->setGameMode(true);
    EXPECT_EQ(Identifiers(MainWindow->FixedDialogWindow), Case.Fixed);
    EXPECT_EQ(Identifiers(MainWindow->DialogWindow), Case.Side);
    // Leaving records both columns from the top, containers left out.
    TContainerViewManager::getInstance()->OpenView(0, TObjectInstance{w::Backpack, 0}, "bag", false, true, false, 8, 0,
                                                   0);
    OpenContainerWindow(0);
    ASSERT_TRUE(MainWindow->DialogWindow->hasContentWindow(CONTAINER_WINDOW));
    // (The container may have taken the room of the lowest window.)
    std::list<int> Expected(Case.Fixed.begin(), Case.Fixed.end());
    for (int Id : Identifiers(MainWindow->DialogWindow))
      if (Id < CONTAINER_WINDOW) Expected.push_back(Id);
    MainWindow->setGameMode(false);
    EXPECT_EQ(Settings.OpenDialogs, Expected);
  }
}

TEST_F(MainWindowTest, TheListWindowsHeightsSurviveARestartThroughTheSettingsFile) {
  const int Heights[3][2] = {{SKILLS_WINDOW, 80}, {BATTLE_WINDOW, 120}, {VIP_WINDOW, 150}};
  // A run saves what it loaded (here: no file yet, the defaults).
  int Version = 0;
  LoadSettings(Version);
  Settings.OpenDialogs.clear();
  Game(800, 900);
  for (const auto& H : Heights) {
    MainWindow->openContentWindow(H[0]);
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(H[0]);
    ASSERT_NE(Window, nullptr);
    Window->setSize(176, H[1] + GetContentWindowFrameHeight());
    EXPECT_EQ(Window->getBody()->getHeight(), H[1]);
  }
  // Leaving the game closes the windows, which store their body heights.
  MainWindow->setGameMode(false);
  for (const auto& H : Heights) EXPECT_EQ(GetContentWindowHeight(H[0]), H[1]);
  SaveSettings();
  SetDefaultSettings();
  ASSERT_EQ(Settings.ContentWindowCount, 0);
  ASSERT_TRUE(LoadSettings(Version));
  for (const auto& H : Heights) EXPECT_EQ(GetContentWindowHeight(H[0]), H[1]);
  Game(800, 900);
  for (const auto& H : Heights) {
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(H[0]);
    ASSERT_NE(Window, nullptr) << H[0];
    EXPECT_EQ(Window->getBody()->getHeight(), H[1]) << H[0];
  }
}

TEST_F(MainWindowTest, AnInventoryMinimisedForTheNPCTradeIsSavedFull) {
  Game();
  MainWindow->minimizeInventory(true);
  EXPECT_FALSE(MainWindow->isInventoryExpanded());
  delete MainWindow;  // the destructor records the layout too
  MainWindow = nullptr;
  EXPECT_EQ(Settings.OpenDialogs, (std::list<int>{3, 4, 1, 5}));
  ShowTitleScreen();
  Game();
  MainWindow->minimizeInventory(false);
  MainWindow->setGameMode(false);
  EXPECT_EQ(Settings.OpenDialogs, (std::list<int>{3, 4, 2, 5}));
}

// ---------------------------------------------------------------------------
// Key shortcuts.

std::vector<std::pair<int, int>> Shortcuts() {
  std::vector<std::pair<int, int>> Found;
  for (int i = 0; i < GetNumberOfShortcuts(); ++i) {
    const TKeyShortcut& Entry = GetShortcutList().at(i);
    if (Entry.Target.Target == MainWindow) Found.emplace_back(Entry.Key, Entry.Target.EventID);
  }
  std::sort(Found.begin(), Found.end());
  return Found;
}

TEST_F(MainWindowTest, EachModeRegistersItsShortcuts) {
  const std::vector<std::pair<int, int>> Both = {{GUIKEY_CTRL | 'F', 504}, {GUIKEY_ALT | 13, 504}};
  auto Sorted = [](std::vector<std::pair<int, int>> List) {
    std::sort(List.begin(), List.end());
    return List;
  };
  EXPECT_EQ(Shortcuts(), Sorted(Both));
  Game();
  std::vector<std::pair<int, int>> InGame = Both;
  for (auto [Letter, Event] : std::vector<std::pair<char, int>>{{'L', 506},
                                                                {'Q', 506},
                                                                {'G', 509},
                                                                {'S', 14},
                                                                {'B', 15},
                                                                {'P', 22},
                                                                {'Y', 921},
                                                                {'Z', 505},
                                                                {'R', 511},
                                                                {'H', 702},
                                                                {'T', 704}})
    InGame.emplace_back(GUIKEY_CTRL | Letter, Event);
  InGame.emplace_back(27, 32);
  EXPECT_EQ(Shortcuts(), Sorted(InGame));
  CGUIComposite Console;
  RegisterShortcut(GUIKEY_CTRL | 'J', &Console, 1);
  MainWindow->setGameMode(false);
  EXPECT_EQ(Shortcuts(), Sorted(Both));
  EXPECT_FALSE(DispatchShortcut(GUIKEY_CTRL | 'J'));
  // The title screen has no Ctrl+Z.
  EXPECT_FALSE(DispatchShortcut(GUIKEY_CTRL | 'Z'));
  // A deleted main window leaves no shortcut behind.
  delete MainWindow;
  MainWindow = nullptr;
  EXPECT_TRUE(Shortcuts().empty());
  EXPECT_EQ(GetNumberOfShortcuts(), 0);
}

// ---------------------------------------------------------------------------
// Keys.

TEST_F(MainWindowTest, KeysWalkTurnOrGoToTheConsoleWhileTheGameRuns) {
  Game();
  PlaceThePlayer();
  Sent();
  CConsoleWindow* Console = MainWindow->ConsoleWindow;
  // Only while the game runs: otherwise nothing, not even the console.
  SetConnectionState(CONNECTED_PENDING);
  for (int Key : {int(GUIKEY_UP), int('a'), int(GUIKEY_HOME)}) MainWindow->handleKey(Key);
  EXPECT_STREQ(Console->Input->getText(), "");
  EXPECT_TRUE(Sent().empty());
  SetConnectionState(GAME_RUNNING);
  // The separate block's Home to Page Down, and letters, go to the console.
  for (int Key : {int(GUIKEY_HOME), int(GUIKEY_END), int(GUIKEY_PAGEUP), int(GUIKEY_PAGEDOWN), int('a')})
    MainWindow->handleKey(Key);
  EXPECT_STREQ(Console->Input->getText(), "a");  // the input line took them
  EXPECT_TRUE(Sent().empty());
  // Turning.
  const struct {
    int Key;
    uint8_t Command;
  } Turns[] = {{GUIKEY_CTRL | GUIKEY_UP, 0x6F},
               {GUIKEY_CTRL | GUIKEY_RIGHT, 0x70},
               {GUIKEY_CTRL | GUIKEY_DOWN, 0x71},
               {GUIKEY_CTRL | GUIKEY_LEFT, 0x72}};
  for (const auto& Turn : Turns) {
    MainWindow->handleKey(Turn.Key);
    EXPECT_EQ(Sent(), (std::vector<TBytes>{{Turn.Command}})) << Turn.Key;
  }
  // The keypad's Home walks diagonally: one step north-west.
  MainWindow->handleKey(GUIKEY_KEYPAD_HOME);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0x6D}}));
  EXPECT_STREQ(Console->Input->getText(), "a");
}

TEST_F(MainWindowTest, TheArrowKeyWalksOneStep) {
  Game();
  PlaceThePlayer();
  Sent();
  MainWindow->handleKey(GUIKEY_UP);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0x65}}));
}

// ---------------------------------------------------------------------------
// The event table.

TEST_F(MainWindowTest, EventsPostMessagesAndClearTheActionState) {
  Game();
  const struct {
    int Event;
    std::vector<int> Posted;
    bool ClearsState;
  } Rows[] = {
      {2, {}, true},
      {8, {MSG_OPTIONS_MENU}, false},
      {39, {MSG_QUEST_LOG_DIALOG}, false},
      {44, {MSG_SHOW_PREMIUM_WIDGET}, false},
      {409, {MSG_EXPORT_DATA, MSG_HELP_MENU}, true},  // at the front
      {506, {}, true},
      {507, {MSG_CONFIRM_LEAVE_GAME}, false},
      {509, {MSG_SELECT_CHARACTER_DIALOG}, false},
      {510, {}, true},  // the queue is emptied
      {701, {MSG_HELP_MENU}, false},
      {702, {MSG_START_LENS_HELP}, true},
      {920, {}, true},
      {921, {MSG_PREY_DIALOG}, false},
      {12345, {}, false},
  };
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Event);
    if (Row.Event == 409 || Row.Event == 510 || Row.Event == 920) GUIMessageQueue.PushMessage({MSG_HELP_MENU, 0, 0});
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    ReconnectPending = true;
    MainWindow->handleEvent(Row.Event);
    EXPECT_EQ(TakeQueued(), Row.Posted);
    EXPECT_EQ(GetActionState(), Row.ClearsState ? ACTIONSTATE_NONE : ACTIONSTATE_MODAL_DIALOG);
    if (Row.Event == 506) {
      EXPECT_FALSE(ReconnectPending);
    }
  }
  // What went to the server: the quest log request, the logout, the enter
  // world and the store's opening with reason 5.
  const std::vector<TBytes> Commands = Sent();
  std::vector<uint8_t> Types;
  for (const TBytes& Command : Commands) Types.push_back(Command.at(0));
  EXPECT_THAT(Types, ::testing::ElementsAre(0xF0, 0x14, 0x0F, 0x0F, 0xFA));
}

TEST_F(MainWindowTest, YesInTheLinkCopyWarningCopiesTheKeptText) {
  CFakeClipboard Clipboard;
  const char Text[] = "see www.orvek.com now";
  CopyTextToClipboard(Text, int(sizeof(Text) - 1));
  EXPECT_EQ(Clipboard.Writes, 0);  // held back for the warning
  GUIMessageQueue.ClearMessages();
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  MainWindow->handleEvent(33);
  EXPECT_EQ(Clipboard.Writes, 1);
  EXPECT_EQ(Clipboard.Text, std::string(Text));
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(MainWindowTest, TheToggleEventsOpenAndCloseTheirWindows) {
  Game();
  for (auto [Event, Identifier] : std::vector<std::pair<int, int>>{{14, 6}, {15, 7}, {22, 9}, {603, 13}}) {
    MainWindow->handleEvent(Event);
    EXPECT_TRUE(MainWindow->DialogWindow->hasContentWindow(Identifier)) << Event;
    MainWindow->handleEvent(Event);
    EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(Identifier)) << Event;
  }
  MainWindow->handleEvent(23);
  EXPECT_FALSE(MainWindow->isInventoryExpanded());
  MainWindow->handleEvent(24);
  EXPECT_TRUE(MainWindow->isInventoryExpanded());
}

TEST_F(MainWindowTest, AbortingTheConnectingBoxDependsOnTheState) {
  Game();
  MainWindow->InGame = true;
  ReconnectPending = false;
  for (int State : {int(CONNECTING_GAME), int(CONNECTED_GAME), int(CONNECTING_ADMIN), int(GAME_RUNNING)}) {
    SCOPED_TRACE(State);
    SetConnectionState(State);
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    MainWindow->handleEvent(29);
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    if (State == GAME_RUNNING) {
      // Left: the title screen, and the character list is offered.
      EXPECT_FALSE(MainWindow->GameMode);
      EXPECT_FALSE(MainWindow->InGame);
      EXPECT_EQ(TakeQueued(), (std::vector<int>{MSG_SELECT_CHARACTER_DIALOG}));
    } else if (State == CONNECTING_ADMIN) {
      EXPECT_TRUE(TakeQueued().empty());
    } else {
      EXPECT_EQ(TakeQueued(), (std::vector<int>{MSG_WAIT_CHARACTER_LIST, MSG_SELECT_CHARACTER_DIALOG}));
    }
  }
}

TEST_F(MainWindowTest, FullScreenNeedsAChosenModeOfAtLeast600x500) {
  static std::vector<int> Modes;
  Modes.clear();
  FrameCallbacks.FullScreenCallback = [](int Mode) { Modes.push_back(Mode); };
  const struct {
    TGraphicsMode Chosen;
    TGraphicsMode After;
    bool Switched;
  } Cases[] = {
      {{0, 0, 32, 60}, {0, 0, 32, 60}, false},
      {{640, 512, 16, 75}, {640, 512, 16, 75}, true},
      {{640, 480, 16, 75}, {600, 500, 16, 75}, true},
      {{800, 400, 32, 60}, {600, 500, 32, 60}, true},
  };
  for (const auto& Case : Cases) {
    Modes.clear();
    MainWindow->setSize(900, 700);
    Settings.FullscreenMode = Case.Chosen;
    EXPECT_TRUE(DispatchShortcut(GUIKEY_CTRL | 'F'));
    EXPECT_EQ(Settings.FullscreenMode, Case.After);
    EXPECT_EQ(Modes, Case.Switched ? std::vector<int>{FULLSCREEN_MODE} : std::vector<int>{});
    const bool Raised = Case.Chosen.Width != 0 && (Case.Chosen.Width < 600 || Case.Chosen.Height < 500);
    EXPECT_EQ(MainWindow->getWidth(), Raised ? 600 : 900);
  }
  Settings.ViewMode = FULLSCREEN_MODE;
  MainWindow->handleEvent(504);
  EXPECT_EQ(Modes.back(), WINDOWED_MODE);
}

TEST_F(MainWindowTest, BugReportsNeedThePermissionTheGameAndNoDialog) {
  Game();
  SetStatusMessage(nullptr);
  GameLoginValues.BugReportsAllowed = false;
  EXPECT_TRUE(DispatchShortcut(GUIKEY_CTRL | 'Z'));
  EXPECT_STREQ(GetStatusMessage(), "You are not authorised to send bug reports.");
  EXPECT_TRUE(TakeQueued().empty());
  GameLoginValues.BugReportsAllowed = true;
  SetConnectionState(CONNECTED_PENDING);
  MainWindow->handleEvent(505);
  EXPECT_TRUE(TakeQueued().empty());
  SetConnectionState(GAME_RUNNING);
  CGUIComposite Dialog;
  ModalWindow = &Dialog;
  MainWindow->handleEvent(505);
  EXPECT_TRUE(TakeQueued().empty());
  ModalWindow = nullptr;
  MainWindow->handleEvent(505);
  EXPECT_EQ(TakeQueued(), std::vector<int>{MSG_BUG_REPORT_DIALOG});
}

// ---------------------------------------------------------------------------
// The side columns.

TEST_F(MainWindowTest, ContentWindowsOpenOnceAndUnknownOnesAreRefused) {
  Game();
  MainWindow->openContentWindow(SKILLS_WINDOW);
  MainWindow->openContentWindow(SKILLS_WINDOW);
  EXPECT_EQ(Identifiers(MainWindow->DialogWindow), std::vector<int>{SKILLS_WINDOW});
  for (int Identifier : {12, 64, 1, 11})
    EXPECT_THAT(FailureOf([&] { MainWindow->openContentWindow(Identifier); }), HasSubstr("unknown identifier"));
  MainWindow->closeContentWindow(BATTLE_WINDOW);  // not open
  MainWindow->closeContentWindow(SKILLS_WINDOW);
  EXPECT_TRUE(Identifiers(MainWindow->DialogWindow).empty());
  // On the title screen nothing opens and nothing fails.
  MainWindow->setGameMode(false);
  MainWindow->openContentWindow(SKILLS_WINDOW);
  MainWindow->closeContentWindow(SKILLS_WINDOW);
  EXPECT_EQ(MainWindow->getCombatButtonWindow(), nullptr);
  EXPECT_THAT(FailureOf([] { MainWindow->isInventoryExpanded(); }), HasSubstr("FixedDialogWindow != NULL"));
}

TEST_F(MainWindowTest, AContainerWindowGrowsWithItsBodyAndNeverShrinks) {
  Game(600, 900);
  auto Open = [&](int Objects, bool Paginated) {
    TContainerViewManager::getInstance()->OpenView(2, TObjectInstance{w::Backpack, 0}, "bag", false, true, Paginated,
                                                   20, 0, 0);
    for (int i = 0; i < Objects; ++i)
      TContainerViewManager::getInstance()->FindView(2)->InsertObject(i, TObjectInstance{w::Rope, 0});
    OpenContainerWindow(2);
  };
  Open(2, false);
  CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(CONTAINER_WINDOW + 2);
  ASSERT_NE(Window, nullptr);
  const int Small = Window->getHeight();
  EXPECT_EQ(Small, 37 + 7 + GetContentWindowFrameHeight());  // one row
  // The same container again, fuller: kept as it is, scrolled to the top.
  auto* Body = static_cast<TContainerWindow*>(Window->getBody());
  Body->Content->Scrollbar->Bar->setValue(20);
  Open(12, false);
  EXPECT_EQ(MainWindow->DialogWindow->FindContentWindow(CONTAINER_WINDOW + 2), Window);
  EXPECT_EQ(Window->getWidth(), 176);
  EXPECT_EQ(Window->getHeight(), Small);
  EXPECT_EQ(Body->Content->Scrollbar->Bar->Value, 0);
  // Paged, its minimum takes the footer: the window grows to it.
  Open(12, true);
  EXPECT_EQ(Window->getHeight(), Body->getMinimumHeight() + GetContentWindowFrameHeight());
  EXPECT_GT(Window->getHeight(), Small);
  const int Grown = Window->getHeight();
  Open(1, false);
  EXPECT_EQ(Window->getHeight(), Grown);
  CloseContainerWindow(2);
  EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(CONTAINER_WINDOW + 2));
  TContainerViewManager::getInstance()->CloseView(2);
  EXPECT_THAT(FailureOf([] { OpenContainerWindow(5); }), HasSubstr("ContainerView != NULL"));
}

TEST_F(MainWindowTest, TheNPCTradeWindowMakesRoomWithTheSmallInventory) {
  for (bool UserMinimised : {false, true}) {
    SCOPED_TRACE(UserMinimised);
    Game(600, 500);
    if (UserMinimised) MainWindow->minimizeInventory(false);
    // The skills and VIP windows (of the stored body height 100) leave less
    // free height than the trade window needs.
    SetContentWindowHeight(SKILLS_WINDOW, 100);
    SetContentWindowHeight(VIP_WINDOW, 100);
    MainWindow->openContentWindow(SKILLS_WINDOW);
    if (UserMinimised) MainWindow->openContentWindow(VIP_WINDOW);
    ASSERT_LT(MainWindow->DialogWindow->getFreeHeight(), 100);
    OpenNPCTradeWindow(2, new TNPCWare[2]);
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(NPCTRADE_WINDOW);
    ASSERT_NE(Window, nullptr);
    auto* Body = dynamic_cast<CNPCTradeWindow*>(Window->getBody());
    EXPECT_EQ(Body->WaresPane->Count, 2);
    // It asks for its maximum; the column gives what fits, at least its
    // minimum.
    EXPECT_GE(Window->getHeight(), Body->getMinimumHeight() + GetContentWindowFrameHeight());
    EXPECT_LE(Window->getHeight(), Body->getMaximumHeight() + GetContentWindowFrameHeight());
    EXPECT_GE(MainWindow->DialogWindow->getFreeHeight(), 0);
    EXPECT_FALSE(MainWindow->isInventoryExpanded());
    EXPECT_EQ(MainWindow->InventoryAutoMinimized, !UserMinimised);
    // More wares fill the open window.
    OpenNPCTradeWindow(1, new TNPCWare[1]);
    EXPECT_EQ(MainWindow->DialogWindow->FindContentWindow(NPCTRADE_WINDOW), Window);
    EXPECT_EQ(Body->WaresPane->Count, 1);
    EXPECT_TRUE(SetNPCTradePlayerGoods(1234, 3, new TNPCGood[3]));
    EXPECT_EQ(Body->DealPane->Money, 1234u);
    RefreshNPCTradeWares();
    CloseNPCTradeWindow();
    EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(NPCTRADE_WINDOW));
    // Only what the trade window minimised comes back.
    EXPECT_EQ(MainWindow->isInventoryExpanded(), !UserMinimised);
    // Without the window the goods are freed all the same (the leak check
    // sees it).
    EXPECT_FALSE(SetNPCTradePlayerGoods(1, 1, new TNPCGood[1]));
    RefreshNPCTradeWares();
    MainWindow->setGameMode(false);
  }
  // The NPC trade functions need the side column; the wares go also on a
  // failure (the leak check sees it).
  EXPECT_THAT(FailureOf([] { OpenNPCTradeWindow(1, new TNPCWare[1]); }), HasSubstr("DialogWindow != NULL"));
  EXPECT_THAT(FailureOf([] { OpenNPCTradeWindow(1, nullptr); }), HasSubstr("Wares != NULL"));
  EXPECT_THAT(FailureOf([] { ShowBattleWindow(); }), HasSubstr("DialogWindow != NULL"));
}

TEST_F(MainWindowTest, InventorySwapsAreLeftAloneWhenThereIsNothingToSwap) {
  Game();
  CGenericContentWindow* Full = MainWindow->FixedDialogWindow->FindContentWindow(INVENTORY_WINDOW);
  MainWindow->expandInventory(false);  // already full
  EXPECT_EQ(MainWindow->FixedDialogWindow->FindContentWindow(INVENTORY_WINDOW), Full);
  MainWindow->minimizeInventory(false);
  const int FrameHeight = MainWindow->FixedDialogFrame->getHeight();
  EXPECT_EQ(FrameHeight,
            MainWindow->FixedDialogWindow->getMinimumHeight() + MainWindow->FixedDialogFrame->getMinimumHeight());
  EXPECT_EQ(MainWindow->DialogWindow->getRect().y, FrameHeight);
  CGenericContentWindow* Small = MainWindow->FixedDialogWindow->FindContentWindow(SMALLINVENTORY_WINDOW);
  MainWindow->minimizeInventory(true);  // already small
  EXPECT_EQ(MainWindow->FixedDialogWindow->FindContentWindow(SMALLINVENTORY_WINDOW), Small);
  EXPECT_FALSE(MainWindow->InventoryAutoMinimized);
  MainWindow->rearrangeSidePanel();  // minimised by the user: stays
  EXPECT_FALSE(MainWindow->isInventoryExpanded());
  EXPECT_EQ(Identifiers(MainWindow->FixedDialogWindow), (std::vector<int>{3, 4, 2, 5}));
  EXPECT_NE(MainWindow->getCombatButtonWindow(), nullptr);
}

TEST_F(MainWindowTest, TheUnjustifiedPointsWindowFollowsItsPackets) {
  UpdateUnjustPointsWindow();  // the title screen: nothing
  Game();
  UpdateUnjustPointsWindow();  // closed: nothing
  MainWindow->openContentWindow(UNJUSTPOINTS_WINDOW);
  UpdateUnjustPointsWindow();
  CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(UNJUSTPOINTS_WINDOW);
  auto* Body = dynamic_cast<CUnjustPointsWindowBody*>(Window->getBody());
  ASSERT_NE(Body, nullptr);
  // Without the own creature the body keeps what it was built with.
  EXPECT_EQ(Body->OpenText->getFullText(), "Open: 3");
}

TEST_F(MainWindowTest, HighlightsOfTheButtons) {
  HighlightChaseButton();
  HighlightQuestLogButton();
  StartPremiumWindowHighlight(5000);
  StopStoreButtonHighlight();
  Game();
  // Each blinks from now (the clock runs: between two readings).
  auto Within = [](int64_t Until, int64_t Duration, int64_t Before) {
    return Until >= Before + Duration && Until <= GetElapsedMilliseconds() + Duration;
  };
  int64_t Before = GetElapsedMilliseconds();
  HighlightChaseButton();
  EXPECT_TRUE(Within(MainWindow->getCombatButtonWindow()->ChaseButton->HighlightUntil, 10000, Before));
  HighlightQuestLogButton();
  EXPECT_TRUE(Within(MainWindow->getCommandButtonWindow()->QuestLogButton->HighlightUntil, 30000, Before));
  // Without a Premium Features window the store button still blinks.
  StartPremiumWindowHighlight(5000);
  EXPECT_TRUE(Within(MainWindow->getStoreButtonWindow()->HighlightUntil, 5000, Before));
  EXPECT_TRUE(MainWindow->getStoreButtonWindow()->Highlighted);
  StopStoreButtonHighlight();
  EXPECT_FALSE(MainWindow->getStoreButtonWindow()->Highlighted);
  // A minimised Premium Features window takes the highlight skins.
  ShowPremiumWindow();
  auto* Premium = dynamic_cast<CPremiumWindow*>(MainWindow->DialogWindow->FindContentWindow(PREMIUM_WINDOW));
  ASSERT_NE(Premium, nullptr);
  EXPECT_TRUE(Premium->IsMinimized);  // it opens minimised
  Premium->maximize();
  StartPremiumWindowHighlight(5000);
  EXPECT_FALSE(Premium->Highlighted);  // not minimised
  Premium->minimize();
  StartPremiumWindowHighlight(5000);
  EXPECT_TRUE(Premium->Highlighted);
  EXPECT_EQ(Premium->MinimizeButton->ButtonUp, PREMIUM_HIGHLIGHT_SKIN_UP);
  ClearPremiumWindowHighlight();
  EXPECT_FALSE(Premium->Highlighted);
  EXPECT_EQ(Premium->MinimizeButton->ButtonUp, PREMIUM_MINIMIZE_SKIN_UP);
  EXPECT_TRUE(MainWindow->hasPremiumWindow());
  ClosePremiumWindow();
  EXPECT_FALSE(MainWindow->hasPremiumWindow());
}

// Choosing the quest log hint and the chase hint in the hint menu: the pump
// takes each hint and the menu comes back; the hint lights its button.
TEST_F(MainWindowTest, TheQuestLogAndChaseHintsLightTheirButtons) {
  platform::sys::FakeClock Clock;
  Clock.setMilliseconds(GetProgramStartTime() + 1000);
  auto Menu = [] {
    auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    return Dialog != nullptr ? dynamic_cast<CTutorialHintMenuDialog*>(Dialog->Dialog) : nullptr;
  };
  Game();
  for (int Hint = 0; Hint < TUTORIAL_HINT_COUNT; ++Hint) Settings.KnownTutorialHints.at(Hint) = Hint == 3 || Hint == 18;
  CGUIButton* QuestLog = MainWindow->getCommandButtonWindow()->QuestLogButton;
  CGUIButton* Chase = MainWindow->getCombatButtonWindow()->ChaseButton;
  const struct {
    int Hint;
    CGUIButton* Lit;
    int64_t Duration;
  } Cases[] = {{3, QuestLog, 30000}, {18, Chase, 10000}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Hint);
    QuestLog->HighlightUntil = Chase->HighlightUntil = 0;
    GUIMessageQueue.PushMessage({MSG_TUTORIAL_HINTS_MENU, Case.Hint, 0});
    ProcessGUIMessage();
    ASSERT_NE(Menu(), nullptr);
    HandleKey(13);  // Enter takes the selected hint
    Clock.advanceMilliseconds(100);
    ProcessGUIMessage();
    EXPECT_EQ(Case.Lit->HighlightUntil, GetElapsedMilliseconds() + Case.Duration);
    EXPECT_EQ((Case.Lit == QuestLog ? Chase : QuestLog)->HighlightUntil, 0);
    EXPECT_NE(Menu(), nullptr);
    EXPECT_EQ(GetNumberOfErrorReports(), 0);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
}

// A right click posts the skills window's or the edit field's address; when
// the component is gone before the pump takes the message (Ctrl+S closes the
// skills window, leaving the game deletes the console), no menu is built.
TEST_F(MainWindowTest, AContextMenuForAComponentThatIsGoneIsNotBuilt) {
  platform::sys::FakeClock Clock;
  Clock.setMilliseconds(GetProgramStartTime() + 1000);
  const struct {
    const char* Name;
    int Type;
    std::function<CGUIComponent*()> Target;
    std::function<void()> Delete;
    std::function<bool()> MenuOpen;
  } Rows[] = {
      {"skills window", MSG_SKILLS_CONTEXT_MENU,
       [] {
         if (!MainWindow->DialogWindow->hasContentWindow(SKILLS_WINDOW)) MainWindow->openContentWindow(SKILLS_WINDOW);
         return MainWindow->DialogWindow->FindContentWindow(SKILLS_WINDOW)->getBody();
       },
       [] { HandleKey(GUIKEY_CTRL | 'S'); }, [] { return dynamic_cast<CSkillsContextMenu*>(ModalWindow) != nullptr; }},
      {"console input", MSG_EDIT_CONTEXT_MENU, [] { return MainWindow->ConsoleWindow->Input; },
       [] { MainWindow->setGameMode(false); }, [] { return dynamic_cast<CEditContextMenu*>(ModalWindow) != nullptr; }},
  };
  for (const auto& Row : Rows) {
    for (const bool Gone : {false, true}) {
      SCOPED_TRACE(std::string(Row.Name) + (Gone ? ", gone" : ", there"));
      Game();
      CGUIComponent* Target = Row.Target();
      ASSERT_NE(Target, nullptr);
      int X = Target->getWidth() / 2, Y = Target->getHeight() / 2;
      for (const CGUIComponent* C = Target; C != nullptr; C = C->Parent) X += C->OffsetX, Y += C->OffsetY;
      HandleMouseMove(X, Y);
      HandleRightButtonDown();
      HandleRightButtonUp(X, Y, 0);
      ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
      ASSERT_EQ(GUIMessageQueue.GetFirstMessage()->Type, Row.Type);
      EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Data1, MessageWord(Target));
      if (Gone) Row.Delete();
      ProcessGUIMessage();
      EXPECT_EQ(GetNumberOfErrorReports(), 0);
      EXPECT_EQ(Row.MenuOpen(), !Gone);
      if (Gone) {
        EXPECT_EQ(ModalWindow, nullptr);
      }
      EXPECT_TRUE(GUIMessageQueue.IsEmpty());
      CloseModalWindow();
      SetActionState(ACTIONSTATE_NONE);
    }
  }
}

// ---------------------------------------------------------------------------
// The title window.

TEST_F(MainWindowTest, TheTitlePictureKeepsItsRatioAndThePanelItsCorner) {
  const struct {
    int W, H;
    TRect Picture;
  } Cases[] = {
      {600, 500, {0, 10, 600, 480}}, {1280, 720, {190, 0, 900, 720}}, {1000, 800, {0, 0, 1000, 800}},
      {601, 500, {0, 10, 601, 480}}, {625, 500, {0, 0, 625, 500}},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(GetTitlePictureRect(Case.W, Case.H), Case.Picture) << Case.W << "x" << Case.H;
    MainWindow->setSize(Case.W, Case.H);
    CTitleWindow* Title = MainWindow->TitleWindow;
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->getRect(), (TRect{0, 0, Case.W, Case.H}));
    EXPECT_EQ(Title->ButtonPanel->getRect().x, 25);
    EXPECT_EQ(Title->ButtonPanel->getRect().y, Case.H - 226);
  }
  // The panel: six buttons of 30 pixels' distance inside a 10-pixel margin.
  CGUIFrameWindow* Panel = MainWindow->TitleWindow->ButtonPanel;
  EXPECT_EQ(Panel->Window->getRect().width, 86);
  EXPECT_EQ(Panel->Window->getRect().height, 170);
  std::vector<std::string> Texts;
  for (CGUIComponent* Button = Panel->Window->getFirstChild(); Button != nullptr; Button = Button->getNext()) {
    Texts.push_back(dynamic_cast<CGUITextButton*>(Button)->Text);
    EXPECT_EQ(Button->getRect().y, 30 * (int(Texts.size()) - 1));
  }
  EXPECT_EQ(Texts,
            (std::vector<std::string>{"Enter Game", "Get Premium", "Access Account", "Options", "Info", "Exit Game"}));
}

TEST_F(MainWindowTest, TheTitleIsDrawnAtTheSurfacesOrigin) {
  auto* Surface = new CRecordingSurface;
  SetSurfaceMaker([Surface](int) { return Surface; });
  MainWindow->setSize(1280, 720);
  // Without the picture file the title cannot be drawn: a numbered error.
  try {
    MainWindow->draw(SCREEN_SURFACE, 0, 0);
    ADD_FAILURE() << "drawn";
  } catch (PROGRAM_ERROR Error) {
    EXPECT_EQ(Error, PROGRAM_ERROR(13));
  }
  std::vector<std::string> Calls;
  for (const std::string& Call : Surface->Calls)
    if (Call.rfind("FillRectangle", 0) == 0 || Call.rfind("StretchCopy", 0) == 0 || Call.rfind("Update", 0) == 0)
      Calls.push_back(Call);
  ASSERT_FALSE(Calls.empty());
  EXPECT_THAT(Calls[0], HasSubstr("UpdateWindowRect"));
  SurfaceExitInstance();
  SetSurfaceMaker(nullptr);
}

TEST_F(MainWindowTest, TitleButtonsEndAConnectionBeingMadeFirst) {
  static std::vector<std::string> Opened;
  static int Closed = 0;
  Opened.clear();
  Closed = 0;
  FrameCallbacks.OpenURLCallback = [](const char* Address) { Opened.push_back(Address); };
  FrameCallbacks.CloseCallback = [] { ++Closed; };
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.WebHost = "web.example";
  SetInstallSettings(Install);
  CTitleWindow* Title = MainWindow->TitleWindow;
  const struct {
    int Event;
    std::vector<int> Posted;
  } Rows[] = {{501, {MSG_ENTER_GAME_DIALOG}},
              {502, {MSG_WEBSITE_INFO}},
              {503, {MSG_OPTIONS_MENU}},
              {508, {}},
              {46, {MSG_OPEN_URL}},
              {7, {}},
              {9999, {}}};
  for (const auto& Row : Rows) {
    SetConnectionState(CONNECTING_ADMIN);
    Title->handleEvent(Row.Event);
    EXPECT_EQ(ConnectionState, OFFLINE) << Row.Event;
    if (Row.Event == 46) {
      CMessageQueue::TMessageData* Message = GUIMessageQueue.GetFirstMessage();
      ASSERT_NE(Message, nullptr);
      EXPECT_STREQ(reinterpret_cast<const char*>(Message->Data1), "https://web.example/shop/buy_points?0");
    }
    EXPECT_EQ(TakeQueued(), Row.Posted) << Row.Event;
  }
  EXPECT_EQ(Opened, std::vector<std::string>{"https://web.example/account/management?"});
  EXPECT_EQ(Closed, 1);
  SetInstallSettings(GetDefaultInstallSettings());
}

TEST_F(MainWindowTest, MovesOverTheTitleFeedTheRandomSeedAndNotTheButtons) {
  const bool Seeding = !GetRandomNumberGenerator().isStarted();
  const uint16_t Before = GetRandomNumberGenerator().getSeedPosition();
  // The first button lies at (35, 284) in a 600 x 500 window.
  EXPECT_FALSE(MainWindow->TitleWindow->handleMouseMove(40, 290));
  if (Seeding) {
    EXPECT_EQ(uint16_t(GetRandomNumberGenerator().getSeedPosition() - Before), 2);
  }
  CGUIFrameWindow* Panel = MainWindow->TitleWindow->ButtonPanel;
  auto* First = dynamic_cast<CGUIButton*>(Panel->Window->getFirstChild());
  EXPECT_FALSE(First->MouseInside);
}

// ---------------------------------------------------------------------------
// Premium.

TEST_F(MainWindowTest, PremiumTriggersSelectTheirHints) {
  TPremiumManager& Manager = *TPremiumManager::getInstance();
  Manager.SetTriggers({0, 15});
  ASSERT_EQ(Manager.getTriggers().size(), 2u);
  EXPECT_STREQ(Manager.getTriggers()[0]->Text, "Access new areas with\nnasty monsters");
  EXPECT_EQ(Manager.getTriggers()[1]->Skin, 444);
  EXPECT_EQ(&GetPremiumTrigger(-3), &GetPremiumTrigger(0));
  EXPECT_EQ(GetPremiumTrigger(14).Skin, 443);
  EXPECT_THAT(FailureOf([&] { Manager.SetTriggers({3, 16, 4}); }), HasSubstr("*Iter <= PREMIUM_TRIGGER_ARENA"));
  ASSERT_EQ(Manager.getTriggers().size(), 1u);  // nothing after the bad number
  EXPECT_EQ(Manager.getTriggers()[0]->Skin, 432);
  // The open window shows the new list.
  Game();
  ShowPremiumWindow();
  Manager.SetTriggers({1, 2, 3});
  auto* Premium = dynamic_cast<CPremiumWindow*>(MainWindow->DialogWindow->FindContentWindow(PREMIUM_WINDOW));
  ASSERT_NE(Premium, nullptr);
  // One icon a hint.
  int Icons = 0;
  for (CGUIComponent* Part = Premium->getBody()->FirstChild; Part != nullptr; Part = Part->Next)
    Icons += dynamic_cast<CGUISkinDisplay*>(Part) != nullptr;
  EXPECT_EQ(Icons, 3);
}

TEST_F(MainWindowTest, TheReminderRunsOnTheGameScreenOnly) {
  TPremiumManager& Manager = *TPremiumManager::getInstance();
  Manager.setReminderStart(0);
  Manager.StartReminder(7);  // the title screen: ignored
  EXPECT_EQ(Manager.getStoreLink(), 0);
  EXPECT_EQ(Manager.getReminderStart(), 0);
  Game();
  Manager.StartReminder(0);  // no link: ignored
  EXPECT_EQ(Manager.getReminderStart(), 0);
  const int64_t Before = GetElapsedMilliseconds();
  Manager.StartReminder(7);
  const int64_t After = GetElapsedMilliseconds();
  EXPECT_EQ(Manager.getStoreLink(), 7);
  EXPECT_EQ(Manager.getReminderDuration(), 600000);
  EXPECT_GE(Manager.getReminderStart(), Before);
  EXPECT_LE(Manager.getReminderStart(), After);
  const int64_t Until = MainWindow->getStoreButtonWindow()->HighlightUntil;
  EXPECT_GE(Until, Before + 600000);
  EXPECT_LE(Until, After + 600000);
}

TEST_F(MainWindowTest, PremiumDaysLeftAndExpiry) {
  constexpr int64_t Now = 1800000000;
  platform::sys::FakeClock Clock(1000000000ULL, Now * 1000000000LL);
  const struct {
    bool Premium;
    int64_t LeftSeconds;
    int64_t Days;
    bool Expiring;
  } Cases[] = {
      {true, 0, 0, true},  // ended exactly now
      {true, 3 * 86400 + 23 * 3600, 3, true},
      {true, 4 * 86400, 4, false},
      {false, 10 * 86400, 10, true},  // no premium
  };
  for (const auto& Case : Cases) {
    SetPlayerPremium(Case.Premium, Now + Case.LeftSeconds);
    EXPECT_EQ(GetPremiumDaysLeft(), Case.Days) << Case.LeftSeconds;
    EXPECT_EQ(IsPremiumExpiring(), Case.Expiring) << Case.LeftSeconds;
  }
  // Gratis premium: an end before the data arrived.
  SetPlayerPremium(true, Now - 1);
  EXPECT_FALSE(IsPremiumExpiring());
  EXPECT_EQ(GetPremiumDaysLeft(), (INT64_MAX - Now) / 86400);
  Game();
  SetConnectionState(CONNECTED_PENDING);
  UpdatePremiumWindow(IsPremiumExpiring());
  EXPECT_FALSE(IsPremiumWindowOpen());
}

}  // namespace

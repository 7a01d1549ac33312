/*
 * Builds and lays out the root window, which shows either the title screen or the game screen:
 * map, separator and console on the left, a framed fixed column and a side column on the right.
 * setGameMode tears one screen down and builds the other, and setSize then runs the layout, so
 * sizes flow from the window to its areas. Keys and shortcuts arrive in handleKey and handleEvent,
 * which send commands, change state or queue messages for dialogs. The free functions work on the
 * global MainWindow and its two columns on behalf of packets and other windows. Content windows
 * are found by identifier, and an absent column or window has to be expected, because both come
 * and go with the mode.
 */
#include "shell/MainWindow.h"

#include <algorithm>
#include <memory>

#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "graphics/MapWindow.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "gui/DialogElements.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PremiumManager.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/Modules.h"
#include "shell/SettingsFile.h"
#include "shell/TitleWindow.h"
#include "sidepanel/ContentWindows.h"
#include "store/IngameShop.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Walking.h"
#include "world/tcontainerview.h"

// Assigned in CreateMainWindow once the constructor has returned, so code that runs during
// construction still sees null here.
CMainWindow* MainWindow = nullptr;

namespace {

// Ctrl+F and Alt+Enter, registered for both modes.
constexpr int KEY_CTRL_F = GUIKEY_CTRL | 'F';
constexpr int KEY_ALT_ENTER = GUIKEY_ALT | GUIKEY_ENTER;
// Ctrl+J, which windows of the game screen may register; the title screen
// has none.
constexpr int KEY_CTRL_J = GUIKEY_CTRL | 'J';

// One table drives both registration and removal of the game shortcuts, so a key added to it needs
// no further code there. Several keys may share an event, as Ctrl+L and Ctrl+Q do.
struct TModeShortcut {
  int Key;
  int Event;
};
// The shortcuts of game mode.
constexpr TModeShortcut GameShortcuts[] = {
    {GUIKEY_CTRL | 'L', ROOT_EVENT_LOGOUT},
    {GUIKEY_CTRL | 'Q', ROOT_EVENT_LOGOUT},
    {GUIKEY_CTRL | 'G', ROOT_EVENT_SELECT_CHARACTER},
    {GUIKEY_CTRL | 'S', ROOT_EVENT_TOGGLE_SKILLS},
    {GUIKEY_CTRL | 'B', ROOT_EVENT_TOGGLE_BATTLE},
    {GUIKEY_CTRL | 'P', ROOT_EVENT_TOGGLE_VIP},
    {GUIKEY_CTRL | 'Y', ROOT_EVENT_PREY_DIALOG},
    {GUIKEY_CTRL | 'Z', ROOT_EVENT_BUG_REPORT},
    {GUIKEY_CTRL | 'R', ROOT_EVENT_TOGGLE_MOUNT},
    {GUIKEY_CTRL | 'H', ROOT_EVENT_LENS_HELP},
    {GUIKEY_CTRL | 'T', ROOT_EVENT_JOIN_HELP_CHANNEL},
    {GUIKEY_ESCAPE, ROOT_EVENT_STOP},
};

// Read from the skin at each call rather than cached, so a layout pass uses the values that hold
// at that moment.
int SeparatorHeight() { return SkinProperties.MainWindow.SeparatorHeight; }
int ColumnWidth() { return SkinProperties.ContentWindowWidth; }

void Post(int Type, intptr_t Data1 = 0) { GUIMessageQueue.PushMessage({Type, Data1, 0}); }

// The side column, or null without a game screen.
CDialogWindow* SideColumn() { return MainWindow != nullptr ? MainWindow->DialogWindow : nullptr; }

// For callers that may run only with a game screen. Once this returns, MainWindow is known to be
// non-null too, which is why those callers dereference it without a test.
CDialogWindow& CheckedSideColumn() {
  ORVEK_CHECK_TEXT(SideColumn() != nullptr, "DialogWindow != NULL", "", 0, "", 0);
  return *MainWindow->DialogWindow;
}

// The body of an open window of the side column, of its kind; null when the
// window is not open.
template <typename Body>
Body* OpenBody(int Identifier, const char* Check) {
  // Keeps two cases apart: a missing column or window is normal and gives null, while a window
  // whose body has another type fails the check. The text in Check names the condition in that
  // report.
  CDialogWindow* Column = SideColumn();
  if (Column == nullptr) return nullptr;
  CGenericContentWindow* Window = Column->FindContentWindow(Identifier);
  if (Window == nullptr) return nullptr;
  auto* Found = dynamic_cast<Body*>(Window->getBody());
  ORVEK_CHECK_TEXT(Found != nullptr, Check, "Identifier", Identifier, "", 0);
  return Found;
}

CPremiumWindow* FindPremiumWindow() {
  CDialogWindow* Column = SideColumn();
  // The cast is applied to the content window itself, not to its body as in OpenBody, because the
  // premium window is a content window class of its own.
  return Column != nullptr ? dynamic_cast<CPremiumWindow*>(Column->FindContentWindow(PREMIUM_WINDOW)) : nullptr;
}

void ToggleContentWindow(CMainWindow& Window, int Identifier) {
  // The title screen has no side column, so a toggle there does nothing.
  if (Window.DialogWindow == nullptr) return;
  if (Window.DialogWindow->hasContentWindow(Identifier))
    Window.closeContentWindow(Identifier);
  else
    Window.openContentWindow(Identifier);
}

// Ctrl+F and Alt+Enter.
void SwitchViewMode(CMainWindow& Window) {
  TGraphicsMode Mode = Settings.FullscreenMode;
  // A width of 0 means no usable fullscreen mode is set, and the switch is dropped.
  if (Mode.Width == 0) return;
  // One dimension below its minimum replaces both. 640 x 480 fails on the height and becomes 600 x
  // 500, while 800 x 600 passes unchanged. Color depth and refresh rate are kept.
  if (Mode.Width < 600 || Mode.Height < 500) {
    SetFullscreenMode(TGraphicsMode{600, 500, Mode.Depth, Mode.RefreshRate});
    Window.setSize(600, 500);
  }
  // The request goes through the frame callback, which InstallFrameCallbacks has to have set
  // before.
  FrameCallbacks.FullScreenCallback(Settings.ViewMode == WINDOWED_MODE ? FULLSCREEN_MODE : WINDOWED_MODE);
}

// Ctrl+Z.
void RequestBugReport() {
  // A missing permission is answered with a status message, whereas a wrong connection state or an
  // open modal window drops the request silently.
  if (!GameLoginValues.BugReportsAllowed) {
    SetStatusMessage("You are not authorised to send bug reports.");
    return;
  }
  if (ConnectionState == GAME_RUNNING && ModalWindow == nullptr) Post(MSG_BUG_REPORT_DIALOG);
}

// What the windows below the shell and the packets ask of the main window.
void RegisterMainWindowHooks() {
  // The lambdas read MainWindow when they are called, not when they are registered. That matters
  // because the constructor registers them while MainWindow is still null.
  ScreenHooks.HasPremiumWindow = [] { return MainWindow != nullptr && MainWindow->hasPremiumWindow(); };
  ScreenHooks.ConsoleWindow = []() -> CConsoleWindow* {
    return MainWindow != nullptr ? MainWindow->ConsoleWindow : nullptr;
  };
  ScreenHooks.StopStoreButtonHighlight = StopStoreButtonHighlight;
  ScreenHooks.ClearPremiumWindowHighlight = ClearPremiumWindowHighlight;
  ScreenHooks.ResizeMainWindow = ResizeMainWindow;
  ScreenHooks.ChangeEngine = ChangeEngine;
  ScreenHooks.SaveSettings = SaveSettings;
  GameScreenHooks.GameScreenShown = [] { return MainWindow != nullptr && MainWindow->GameMode; };
  GameScreenHooks.UpdateExpertPvPButtons = UpdateExpertPvPButtons;
  GameScreenHooks.UpdateUnjustPointsWindow = UpdateUnjustPointsWindow;
  GameScreenHooks.SetPremiumWindowFeatures = SetPremiumWindowFeatures;
  GameScreenHooks.StartPremiumWindowHighlight = StartPremiumWindowHighlight;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, modes and layout.

CMainWindow::CMainWindow(int NewWidth, int NewHeight) {
  // The size is set before setGameMode, which lays out its screen with the stored Width and
  // Height. The two view mode keys are registered once here and are not in GameShortcuts, so they
  // survive each change of mode.
  ORVEK_TRY {
    RootWindow = this;
    RegisterMainWindowHooks();
    CGUIComponent::setSize(NewWidth, NewHeight);
    setGameMode(false);
    InGame = false;
    RegisterShortcut(KEY_CTRL_F, this, ROOT_EVENT_TOGGLE_FULLSCREEN);
    RegisterShortcut(KEY_ALT_ENTER, this, ROOT_EVENT_TOGGLE_FULLSCREEN);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

CMainWindow::~CMainWindow() {
  try {
    // Has to come before the children are deleted, since the layout is read from the live columns.
    // An exception must not leave the destructor, hence the catch-all.
    saveLayout();
  } catch (...) {
    // The layout of a broken game screen is not recorded.
  }
  for (const TModeShortcut& Shortcut : GameShortcuts) UnregisterShortcut(Shortcut.Key);
  UnregisterShortcut(KEY_CTRL_F);
  UnregisterShortcut(KEY_ALT_ENTER);
  // The children go while the members still name them.
  while (FirstChild != nullptr) CGUIComposite::deleteChild(FirstChild);
  // Another window may have become the root in the meantime, and its registration must stay.
  if (RootWindow == this) RootWindow = nullptr;
}

// The order matters. saveLayout needs the old children, the old GameMode and the old
// InventoryAutoMinimized, so it runs first; on construction it finds no children and does nothing.
// The member pointers are cleared right after the deletion because they would dangle. The closing
// setSize keeps the same size but runs the layout for the new screen, and the console accepts
// input unless a modal window is open.
void CMainWindow::setGameMode(bool Game) {
  ORVEK_TRY {
    saveLayout();
    while (FirstChild != nullptr) deleteChild(FirstChild);
    MapFrame = nullptr;
    FixedDialogFrame = nullptr;
    DialogWindow = nullptr;
    FixedDialogWindow = nullptr;
    ConsoleWindow = nullptr;
    SeparatorBar = nullptr;
    TitleWindow = nullptr;
    GameMode = Game;
    InventoryAutoMinimized = false;
    if (Game) {
      buildGameScreen();
    } else {
      TitleWindow = new CTitleWindow;
      addChildFirst(TitleWindow);
      // The game shortcuts must not fire on the title screen. During construction this runs before
      // they were ever registered.
      for (const TModeShortcut& Shortcut : GameShortcuts) UnregisterShortcut(Shortcut.Key);
      UnregisterShortcut(KEY_CTRL_J);
    }
    setSize(Width, Height);
    setConsoleInputActive(ModalWindow == nullptr);
  }
  ORVEK_CATCH1(Game)
}

void CMainWindow::buildGameScreen() {
  // All five areas exist and are stored in the members before content is created, as the factories
  // below receive this window and the side column.
  auto* NewMapFrame = new CMapFrame;
  auto* NewSeparator = new CSeparatorBar;
  auto* NewConsole = new CConsoleWindow;
  auto* NewFixed = new CDialogWindow;
  auto* NewSide = new CDialogWindow;
  MapFrame = NewMapFrame;
  SeparatorBar = NewSeparator;
  ConsoleWindow = NewConsole;
  FixedDialogWindow = NewFixed;
  DialogWindow = NewSide;

  // The fixed column in the saved order, then what the list lacked.
  const std::list<int> Saved = CopyOpenDialogs();
  // Indexed by window identifier, so the identifiers of the fixed column have to stay below 6. The
  // list also holds identifiers of the side column, which is why the range is tested before the
  // lookup.
  bool Has[6] = {};
  // The list is walked backwards because addChildFirst puts each window on top: for A, B, C it
  // adds C, B, A and ends with A, B, C.
  for (auto Entry = Saved.rbegin(); Entry != Saved.rend(); ++Entry) {
    // A repeated identifier builds one window, at its first place.
    if (*Entry >= INVENTORY_WINDOW && *Entry <= BUTTON_WINDOW && Has[*Entry]) {
      // For the list A, B, A the walk builds A, then B above it, and then meets A again. The
      // existing A is moved to the top, which gives A, B.
      for (CGUIComponent* Built = NewFixed->getFirstChild(); Built != nullptr; Built = Built->getNext())
        if (static_cast<CGenericContentWindow*>(Built)->Identifier == *Entry) {
          // removeChild detaches the window so that it can be added again. The loop must end after
          // the move, since the window now has a different successor.
          NewFixed->removeChild(Built);
          NewFixed->addChildFirst(Built);
          break;
        }
      continue;
    }
    CGUIComponent* Window = nullptr;
    switch (*Entry) {
      case INVENTORY_WINDOW: Window = CreateInventoryArea(this); break;
      case SMALLINVENTORY_WINDOW: Window = CreateSmallInventoryArea(this); break;
      case AUTOMAP_WINDOW: Window = new CAutomapWindow; break;
      case STATUS_WINDOW: Window = new CStatusWindow; break;
      case BUTTON_WINDOW: Window = new CButtonWindow(NewSide, this); break;
      // Identifiers of the side column are passed over here and picked up by the loop at the end,
      // once that column has its size.
      default: continue;
    }
    Has[*Entry] = true;
    NewFixed->addChildFirst(Window);
  }
  // Missing windows go on top one after another. With an empty list the column reads automap,
  // status, inventory, buttons from top to bottom.
  if (!Has[BUTTON_WINDOW]) NewFixed->addChildFirst(new CButtonWindow(NewSide, this));
  // Either form of the inventory counts, because the column shows the full or the small one in the
  // same role.
  if (!Has[INVENTORY_WINDOW] && !Has[SMALLINVENTORY_WINDOW]) NewFixed->addChildFirst(CreateInventoryArea(this));
  if (!Has[STATUS_WINDOW]) NewFixed->addChildFirst(new CStatusWindow);
  if (!Has[AUTOMAP_WINDOW]) NewFixed->addChildFirst(new CAutomapWindow);
  NewFixed->arrange(ARRANGE_RESTACK, nullptr);
  // The frame, not the fixed column, becomes the child of the main window. Position and outer size
  // are therefore set on FixedDialogFrame, while content is looked up in FixedDialogWindow.
  FixedDialogFrame = new CGUIFrameWindow(NewFixed);

  addChildFirst(NewMapFrame);
  addChildFirst(NewSeparator);
  addChildFirst(NewConsole);
  addChildFirst(FixedDialogFrame);
  addChildFirst(NewSide);

  // The first layout: the console at its saved height while the map keeps
  // its minimum.
  const int ConsoleMinimum = NewConsole->getMinimumHeight();
  // The saved height may be smaller than the console allows, for instance when none was stored, so
  // the minimum is the lower bound.
  int K = std::max(Settings.ConsoleHeight, ConsoleMinimum);
  const int W = Width - ColumnWidth();
  int M = Height - K - SeparatorHeight();
  // When the saved console height leaves the map too little, the console drops straight to its
  // minimum instead of to the largest height that fits. With a height of 700, a bar of 5, a saved
  // 300, a console minimum of 100 and a map minimum of 450, M is first 395 and then 595.
  if (M < NewMapFrame->getMinimumHeight()) {
    K = ConsoleMinimum;
    M = Height - K - SeparatorHeight();
  }
  NewMapFrame->setPosition(0, 0);
  NewMapFrame->setSize(W, std::max(M, 0));
  NewSeparator->setSize(W, SeparatorHeight());
  NewSeparator->setPosition(0, M);
  NewSeparator->updateDrawingList();
  NewConsole->setSize(W, K);
  NewConsole->setPosition(0, M + SeparatorHeight());
  NewConsole->addServerLogTab(GetServerMessagesTextBuffer());
  NewConsole->addLocalChatTab(DefaultTextBuffer);
  NewConsole->updateDrawingList();
  FixedDialogFrame->setPosition(W, 0);
  // The frame is as high as the content of the fixed column plus its own border. It is sized
  // before the side column, which gets what remains below it.
  FixedDialogFrame->setSize(ColumnWidth(), NewFixed->getMinimumHeight() + FixedDialogFrame->getMinimumHeight());
  NewSide->setSize(ColumnWidth(), std::max(Height - FixedDialogFrame->getHeight(), 0));
  NewSide->setPosition(W, FixedDialogFrame->getHeight());

  for (int Identifier : Saved) {
    // Just these four kinds are reopened from the list. Containers and trades depend on a running
    // game and are opened by their own functions. A repeated identifier is harmless, as
    // openContentWindow ignores a window that is already open.
    if (Identifier == SKILLS_WINDOW || Identifier == BATTLE_WINDOW || Identifier == VIP_WINDOW ||
        Identifier == UNJUSTPOINTS_WINDOW)
      openContentWindow(Identifier);
  }
  // Registered last, when each area that the events act on exists.
  for (const TModeShortcut& Shortcut : GameShortcuts) RegisterShortcut(Shortcut.Key, this, Shortcut.Event);
}

// Also serves as a plain relayout when called with the current size, which setGameMode,
// swapInventoryArea and ClosePremiumWindow rely on. The base class stores the size first, because
// everything after it reads Width and Height.
void CMainWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    MainWindowWidth = Width;
    MainWindowHeight = Height;
    if (GameMode) {
      arrangeChildren();
    } else if (TitleWindow != nullptr) {
      TitleWindow->setSize(Width, Height);
      TitleWindow->setPosition(0, 0);
    }
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) Child->updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The console keeps its height and the map absorbs the change, until the map reaches its minimum;
// then the console gives way. Take a bar of 5, a console of 200 with a minimum of 100 and a map
// minimum of 300. At a height of 800 the map gets 595 and the console stays at 200. At 450 the map
// would get 245, is held at 300, and the console is left with 145.
void CMainWindow::arrangeChildren() {
  // Before the game screen is complete there is nothing to arrange. The map height is read back
  // after setSize, so the separator and console follow the height the frame really took. The fixed
  // frame keeps its size here, and the side column takes the rest of the height, down to 0.
  ORVEK_TRY {
    if (ConsoleWindow == nullptr || MapFrame == nullptr) return;
    const int W = Width - ColumnWidth();
    const int H = Height;
    const int MapMinimum = MapFrame->getMinimumHeight();
    const int Bar = SeparatorBar->getHeight();
    const int Largest = std::max(MapMinimum, H - Bar - ConsoleWindow->getMinimumHeight());
    int M = std::min(std::max(MapMinimum, H - Bar - ConsoleWindow->getHeight()), Largest);
    MapFrame->setPosition(0, 0);
    MapFrame->setSize(W, M);
    M = MapFrame->getHeight();
    SeparatorBar->setSize(W, SeparatorHeight());
    SeparatorBar->setPosition(0, M);
    SeparatorBar->updateDrawingList();
    ConsoleWindow->setSize(W, std::max(H - SeparatorHeight() - M, 0));
    ConsoleWindow->setPosition(0, M + SeparatorBar->getHeight());
    ConsoleWindow->updateDrawingList();
    FixedDialogFrame->setPosition(W, 0);
    DialogWindow->setSize(ColumnWidth(), std::max(H - FixedDialogFrame->getHeight(), 0));
    DialogWindow->setPosition(W, FixedDialogFrame->getHeight());
  }
  ORVEK_CATCH0()
}

void CMainWindow::draw(int Surface, int X, int Y) {
  if (!GameMode) {
    // Whatever goes wrong while the title screen is drawn leaves here as one program error, which
    // replaces the original exception.
    try {
      CGUIComposite::draw(Surface, X, Y);
    } catch (...) {
      throw PROGRAM_ERROR(13);
    }
    return;
  }
  // The areas are painted in the order written here and not in child order, with the separator
  // last and thus on top where areas overlap. Each area's offset is relative to the window, so the
  // window's own X and Y are added.
  ORVEK_TRY {
    for (CGUIComponent* Area :
         std::initializer_list<CGUIComponent*>{ConsoleWindow, FixedDialogFrame, DialogWindow, MapFrame, SeparatorBar})
      if (Area != nullptr) Area->draw(Surface, X + Area->OffsetX, Y + Area->OffsetY);
  }
  ORVEK_CATCH1(Surface)
}

void CMainWindow::setConsoleInputActive(bool Active) {
  // The title screen has no console, so the call has no effect there.
  if (ConsoleWindow != nullptr) ConsoleWindow->setInputActive(Active);
}

// ---------------------------------------------------------------------------
// Keys and events.

void CMainWindow::handleKey(int Key) {
  // Without a running game the key is swallowed, for the console as well. Coordinates grow to the
  // east and south, so Up is dy = -1 and Down is dy = 1.
  ORVEK_TRY {
    if (ConnectionState != GAME_RUNNING) return;
    switch (Key) {
      case GUIKEY_UP: WalkByKey(0, -1, false); break;
      case GUIKEY_LEFT: WalkByKey(-1, 0, false); break;
      case GUIKEY_RIGHT: WalkByKey(1, 0, false); break;
      case GUIKEY_DOWN: WalkByKey(0, 1, false); break;
      // Diagonal steps exist on the keypad alone and pass true, which WalkByKey hands on to
      // WalkToField. End leads southwest with (-1, 1).
      case GUIKEY_KEYPAD_END: WalkByKey(-1, 1, true); break;
      case GUIKEY_KEYPAD_PAGEDOWN: WalkByKey(1, 1, true); break;
      case GUIKEY_KEYPAD_HOME: WalkByKey(-1, -1, true); break;
      case GUIKEY_KEYPAD_PAGEUP: WalkByKey(1, -1, true); break;
      // Ctrl with an arrow turns the character on the spot, without a walk.
      case GUIKEY_CTRL | GUIKEY_UP: SendTurnNorth(); break;
      case GUIKEY_CTRL | GUIKEY_LEFT: SendTurnWest(); break;
      case GUIKEY_CTRL | GUIKEY_RIGHT: SendTurnEast(); break;
      case GUIKEY_CTRL | GUIKEY_DOWN: SendTurnSouth(); break;
      default:
        // Everything that is neither a step nor a turn is input for the console.
        if (ConsoleWindow != nullptr) ConsoleWindow->handleKey(Key);
        break;
    }
  }
  ORVEK_CATCH1(Key)
}

// Entry point for the shortcuts registered on this window. Dialogs are not opened from here: the
// event queues a message, and the dialog is created when that message is processed.
void CMainWindow::handleEvent(int Event) {
  ORVEK_TRY {
    switch (Event) {
      case ROOT_EVENT_CANCEL: SetActionState(ACTIONSTATE_NONE); break;
      case ROOT_EVENT_EXIT: FrameCallbacks.CloseCallback(); break;
      case ROOT_EVENT_OPTIONS_MENU: Post(MSG_OPTIONS_MENU); break;
      case ROOT_EVENT_TOGGLE_SKILLS: ToggleContentWindow(*this, SKILLS_WINDOW); break;
      case ROOT_EVENT_TOGGLE_BATTLE: ToggleContentWindow(*this, BATTLE_WINDOW); break;
      case ROOT_EVENT_TOGGLE_VIP: ToggleContentWindow(*this, VIP_WINDOW); break;
      // False marks the user's own choice, so that an automatic expansion does not undo it later.
      case ROOT_EVENT_MINIMIZE_INVENTORY: minimizeInventory(false); break;
      case ROOT_EVENT_EXPAND_INVENTORY: expandInventory(false); break;
      case ROOT_EVENT_ABORT_CONNECTION: {
        // Taken before Disconnect, so the branches judge the state in which the user aborted,
        // whatever the disconnect does to ConnectionState.
        const int State = ConnectionState;
        Disconnect(false);
        // The login to the game world had begun but the game was not running yet, so the user goes
        // back to the character selection. The wait message is queued ahead of the dialog message
        // and is processed first.
        if (State == CONNECTING_GAME || State == CONNECTED_GAME) {
          Post(MSG_WAIT_CHARACTER_LIST, 20);
          Post(MSG_SELECT_CHARACTER_DIALOG, 300);
        } else if (State == GAME_RUNNING) {
          LeaveGame();
        }
        SetConnectionState(OFFLINE);
        SetActionState(ACTIONSTATE_NONE);
        break;
      }
      case ROOT_EVENT_STOP:
        // The local path and both targets are dropped before the server is told to stop, with 0
        // standing for no target.
        ClearPlayerPath();
        AttackTarget = 0;
        FollowTarget = 0;
        SendStop();
        break;
      case ROOT_EVENT_COPY_TAINTED_TEXT:
        CopyTaintedTextToClipboard();
        SetActionState(ACTIONSTATE_NONE);
        break;
      case ROOT_EVENT_QUEST_LOG:
        SendRequestQuestLog();
        Post(MSG_QUEST_LOG_DIALOG, -1);
        break;
      case ROOT_EVENT_SHOW_PREMIUM_WIDGET: Post(MSG_SHOW_PREMIUM_WIDGET); break;
      case ROOT_EVENT_OPEN_STORE: OpenStore(true, 2, ""); break;
      case ROOT_EVENT_EXPORT_DATA:
        // Placed ahead of all waiting messages, unlike the other requests here, which queue at the
        // end.
        GUIMessageQueue.PushMessageFront({MSG_EXPORT_DATA, 0, 0});
        SetActionState(ACTIONSTATE_NONE);
        break;
      case ROOT_EVENT_TOGGLE_FULLSCREEN: SwitchViewMode(*this); break;
      case ROOT_EVENT_BUG_REPORT: RequestBugReport(); break;
      case ROOT_EVENT_LOGOUT:
        SetActionState(ACTIONSTATE_NONE);
        // A deliberate logout cancels a reconnect that may still be pending.
        ReconnectPending = false;
        SendLogout();
        break;
      case ROOT_EVENT_CONFIRM_LEAVE_GAME: Post(MSG_CONFIRM_LEAVE_GAME); break;
      case ROOT_EVENT_SELECT_CHARACTER: Post(MSG_SELECT_CHARACTER_DIALOG, 300); break;
      case ROOT_EVENT_ENTER_WORLD:
        // Messages queued before entering the world belong to the old state and are discarded.
        GUIMessageQueue.ClearMessages();
        SetActionState(ACTIONSTATE_NONE);
        SendEnterWorld();
        break;
      case ROOT_EVENT_TOGGLE_MOUNT: SendMount(!IsPlayerMounted()); break;
      case ROOT_EVENT_RECONNECT:
        // The old session is ended before the new one is requested. The queue has to be cleared
        // ahead of the final Post, which would otherwise be thrown away with the rest.
        Disconnect(false);
        LeaveGame();
        ReconnectPending = true;
        GUIMessageQueue.ClearMessages();
        SetActionState(ACTIONSTATE_NONE);
        Post(MSG_RECONNECT_LOGIN_SERVER);
        break;
      case ROOT_EVENT_TOGGLE_UNJUST_POINTS: ToggleContentWindow(*this, UNJUSTPOINTS_WINDOW); break;
      case ROOT_EVENT_HELP_MENU: Post(MSG_HELP_MENU); break;
      case ROOT_EVENT_LENS_HELP:
        SetActionState(ACTIONSTATE_NONE);
        Post(MSG_START_LENS_HELP);
        break;
      case ROOT_EVENT_JOIN_HELP_CHANNEL: SendJoinChannel(7); break;
      case ROOT_EVENT_ENTER_WORLD_AND_STORE:
        GUIMessageQueue.ClearMessages();
        SetActionState(ACTIONSTATE_NONE);
        SendEnterWorld();
        OpenStore(true, 5, "");
        break;
      case ROOT_EVENT_PREY_DIALOG: Post(MSG_PREY_DIALOG); break;
      default: break;
    }
  }
  ORVEK_CATCH1(Event)
}

// ---------------------------------------------------------------------------
// The columns.

void CMainWindow::openContentWindow(int Identifier) {
  // Keeps each identifier unique in the side column. The test comes before CreateContentWindow, so
  // no window is built that the column would not take.
  ORVEK_TRY {
    if (DialogWindow == nullptr || DialogWindow->hasContentWindow(Identifier)) return;
    DialogWindow->arrange(ARRANGE_INSERT, CreateContentWindow(Identifier));
  }
  ORVEK_CATCH1(Identifier)
}

void CMainWindow::closeContentWindow(int Identifier) {
  // Looks in the side column alone; windows of the fixed column cannot be closed this way. A
  // window that is not open is ignored.
  ORVEK_TRY {
    if (DialogWindow == nullptr) return;
    CGenericContentWindow* Window = DialogWindow->FindContentWindow(Identifier);
    if (Window != nullptr) DialogWindow->deleteChild(Window);
  }
  ORVEK_CATCH1(Identifier)
}

void CMainWindow::saveLayout() {
  // On the title screen the saved list has to stay as it is, so the function returns before clear.
  // Both columns then append to the same list, the fixed one first.
  ORVEK_TRY {
    if (FirstChild == nullptr || !GameMode) return;
    Settings.OpenDialogs.clear();
    if (FixedDialogWindow != nullptr) FixedDialogWindow->SaveContentWindowLayout(InventoryAutoMinimized);
    if (DialogWindow != nullptr) DialogWindow->SaveContentWindowLayout(InventoryAutoMinimized);
  }
  ORVEK_CATCH0()
}

bool CMainWindow::isInventoryExpanded() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(FixedDialogWindow != nullptr, "FixedDialogWindow != NULL", "", 0, "", 0);
    return FixedDialogWindow->hasContentWindow(INVENTORY_WINDOW);
  }
  ORVEK_CATCH0()
}

void CMainWindow::swapInventoryArea(CGenericContentWindow* Old, CBaseInventoryWidget* New) {
  // The new widget is inserted behind the old one before that is deleted, so it inherits the place
  // in the column.
  FixedDialogWindow->insertChildAfter(Old, New);
  FixedDialogWindow->deleteChild(Old);
  FixedDialogWindow->arrange(ARRANGE_RESTACK, nullptr);
  // Computed after the restack, since the two inventory forms differ in height. The setSize that
  // follows keeps the window's size and gives the side column the height that was gained or lost.
  FixedDialogFrame->setSize(ColumnWidth(),
                            FixedDialogWindow->getMinimumHeight() + FixedDialogFrame->getMinimumHeight());
  setSize(Width, Height);
}

void CMainWindow::minimizeInventory(bool Auto) {
  // If the small form is already shown, nothing changes, not even InventoryAutoMinimized. An
  // automatic request therefore cannot claim an inventory that the user minimized.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(FixedDialogWindow != nullptr, "FixedDialogWindow != NULL", "", 0, "", 0);
    CGenericContentWindow* Full = FixedDialogWindow->FindContentWindow(INVENTORY_WINDOW);
    if (Full == nullptr) return;
    InventoryAutoMinimized = Auto;
    swapInventoryArea(Full, CreateSmallInventoryArea(this));
  }
  ORVEK_CATCH1(Auto)
}

void CMainWindow::expandInventory(bool Auto) {
  // An automatic call reverses just an automatic minimization, while a call by the user expands in
  // either case. The flag is cleared with the swap, so the next automatic call finds nothing to
  // do.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(FixedDialogWindow != nullptr, "FixedDialogWindow != NULL", "", 0, "", 0);
    if (Auto && !InventoryAutoMinimized) return;
    CGenericContentWindow* Small = FixedDialogWindow->FindContentWindow(SMALLINVENTORY_WINDOW);
    if (Small == nullptr) return;
    InventoryAutoMinimized = false;
    swapInventoryArea(Small, CreateInventoryArea(this));
  }
  ORVEK_CATCH1(Auto)
}

void CMainWindow::rearrangeSidePanel() {
  // Gives the inventory its full form back if it had been minimized automatically. It does not
  // measure the room left in the column.
  ORVEK_TRY {
    if (DialogWindow != nullptr) expandInventory(true);
  }
  ORVEK_CATCH0()
}

CBaseInventoryWidget* CMainWindow::findInventoryArea() {
  // Covers the full and the small form, since both are inventory widgets that carry the combat and
  // store buttons. With neither present the cast of null yields null.
  if (FixedDialogWindow == nullptr) return nullptr;
  CGenericContentWindow* Area = FixedDialogWindow->FindContentWindow(INVENTORY_WINDOW);
  if (Area == nullptr) Area = FixedDialogWindow->FindContentWindow(SMALLINVENTORY_WINDOW);
  return dynamic_cast<CBaseInventoryWidget*>(Area);
}

CCombatButtonWindow* CMainWindow::getCombatButtonWindow() {
  // No fixed column is a normal case and gives null, but a column without combat buttons fails the
  // check. Callers still have to handle null.
  ORVEK_TRY {
    if (FixedDialogWindow == nullptr) return nullptr;
    CBaseInventoryWidget* Area = findInventoryArea();
    CCombatButtonWindow* CombatButtonWindow = Area != nullptr ? Area->getCombatButtonWindow() : nullptr;
    ORVEK_CHECK(CombatButtonWindow != NULL);
    return CombatButtonWindow;
  }
  ORVEK_CATCH0()
}

CStoreButtonWindow* CMainWindow::getStoreButtonWindow() {
  ORVEK_TRY {
    if (FixedDialogWindow == nullptr) return nullptr;
    CBaseInventoryWidget* Area = findInventoryArea();
    CStoreButtonWindow* StoreButtonWindow = Area != nullptr ? Area->getStoreButtonWindow() : nullptr;
    ORVEK_CHECK(StoreButtonWindow != NULL);
    return StoreButtonWindow;
  }
  ORVEK_CATCH0()
}

CButtonWindow* CMainWindow::getCommandButtonWindow() {
  // Stricter than the two getters above: the fixed column itself is checked, so callers have to
  // make sure a game screen exists.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(FixedDialogWindow != nullptr, "FixedDialogWindow!=NULL", "", 0, "", 0);
    auto* CommandButtonWindow = dynamic_cast<CButtonWindow*>(FixedDialogWindow->FindContentWindow(BUTTON_WINDOW));
    ORVEK_CHECK(CommandButtonWindow != NULL);
    return CommandButtonWindow;
  }
  ORVEK_CATCH0()
}

void CMainWindow::startStoreButtonHighlight(int64_t Duration) {
  ORVEK_TRY {
    if (CStoreButtonWindow* Store = getStoreButtonWindow()) Store->startHighlight(Duration);
  }
  ORVEK_CATCH1(Duration)
}

bool CMainWindow::hasPremiumWindow() {
  // Searches both columns, unlike IsPremiumWindowOpen, which asks the side column alone.
  return (FixedDialogWindow != nullptr && FixedDialogWindow->hasContentWindow(PREMIUM_WINDOW)) ||
         (DialogWindow != nullptr && DialogWindow->hasContentWindow(PREMIUM_WINDOW));
}

// ---------------------------------------------------------------------------
// Free functions of the main window.

void CreateMainWindow(int NewWidth, int NewHeight) {
  // No action may be in progress when the window is created. ModalWindow is reset before the
  // constructor runs, because setGameMode reads it there.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(GetActionState() == ACTIONSTATE_NONE, "GetActionState()==ACTIONSTATE_NONE", "GetActionState()",
                     GetActionState(), "", 0);
    ModalWindow = nullptr;
    MainWindow = new CMainWindow(NewWidth, NewHeight);
    InstallFrameCallbacks();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void InstallFrameCallbacks() {
  // Closing, view mode and title changes of the main window go through these pointers, so they
  // have to be set before the first such request.
  FrameCallbacks.CloseCallback = RequestClose;
  FrameCallbacks.ExitForPatchCallback = ExitForPatch;
  FrameCallbacks.FullScreenCallback = SetFullScreen;
  FrameCallbacks.OpenURLCallback = OpenURL;
  FrameCallbacks.SetTitleCallback = SetWindowTitle;
}

namespace {
// Initialized before the main code starts, so GetWindowTitle has an answer even when no title was
// ever set.
std::string LastWindowTitle = ComposeWindowTitle("");
}  // namespace

std::string GetWindowTitle() { return LastWindowTitle; }

void UpdateWindowTitle(std::string Title) {
  // The composed title is remembered for GetWindowTitle, while the callback receives the bare one.
  ORVEK_TRY {
    LastWindowTitle = ComposeWindowTitle(Title.c_str());
    FrameCallbacks.SetTitleCallback(Title.c_str());
  }
  ORVEK_CATCH0()
}

void SetConsoleHeight(int ConsoleHeight) {
  // Resizes the console alone, with its minimum as the lower bound. A later setSize of the main
  // window starts from this height and fits the map and the separator to it.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(MainWindow != nullptr && MainWindow->ConsoleWindow != nullptr, "ConsoleWindow != NULL", "", 0, "",
                     0);
    CConsoleWindow* Console = MainWindow->ConsoleWindow;
    Console->setSize(Console->getWidth(), std::max(ConsoleHeight, Console->getMinimumHeight()));
  }
  ORVEK_CATCH1(ConsoleHeight)
}

int GetConsoleHeight() {
  return MainWindow != nullptr && MainWindow->ConsoleWindow != nullptr ? MainWindow->ConsoleWindow->getHeight() : 0;
}

void WalkByKey(int dx, int dy, bool Diagonal) {
  // The target is the neighboring field on the player's own level: Up at (100, 200) asks for (100,
  // 199). Result 1 sends the walk and 2 sends a stop; any other result sends nothing.
  ORVEK_TRY {
    const int Result = WalkToField(PlayerPositionX + dx, PlayerPositionY + dy, PlayerPositionZ, true, Diagonal);
    if (Result == 1)
      SendWalk();
    else if (Result == 2)
      SendStopWalk();
  }
  ORVEK_CATCH2(dx, dy)
}

void OpenContainerWindow(int ContainerNumber) {
  const int ID = ContainerNumber;
  // Each container has its own identifier, CONTAINER_WINDOW plus its number, so several can be
  // open side by side. The container view must already be registered with the manager when this is
  // called.
  ORVEK_TRY {
    // Before the game screen exists there is nothing to show it in.
    CDialogWindow* Column = SideColumn();
    if (Column == nullptr) return;
    const TContainerView* ContainerView = TContainerViewManager::getInstance()->FindView(ContainerNumber);
    ORVEK_CHECK(ContainerView != NULL);
    CGenericContentWindow* Window = Column->FindContentWindow(CONTAINER_WINDOW + ContainerNumber);
    if (Window == nullptr) {
      // The first opening builds the window. Below, the same number is opened again, and its
      // window is reused with the new content shown from the top.
      Column->arrange(ARRANGE_INSERT, CreateContainerWindow(ContainerNumber));
      return;
    }
    auto* ContainerWindow = dynamic_cast<TContainerWindow*>(Window->getBody());
    ORVEK_CHECK(ContainerWindow != NULL);
    const int OldHeight = ContainerWindow->getHeight();
    ContainerWindow->scrollToTop();
    Window->updateDrawingList();
    if (OldHeight < ContainerWindow->getMinimumHeight()) {
      // A reused window grows when the new content needs more than the old height, and is not made
      // smaller here. The window's height includes the frame, so the frame height is added to that
      // of the body.
      Window->setSize(Window->getWidth(), ContainerWindow->getMinimumHeight() + GetContentWindowFrameHeight());
      Column->arrange(ARRANGE_SHRUNK, Window);
    }
  }
  ORVEK_CATCH1(ID)
}

void CloseContainerWindow(int ContainerNumber) {
  const int ID = ContainerNumber;
  // A container without a window is ignored, so closing twice does no harm.
  ORVEK_TRY {
    CDialogWindow* Column = SideColumn();
    if (Column == nullptr) return;
    if (CGenericContentWindow* Window = Column->FindContentWindow(CONTAINER_WINDOW + ContainerNumber))
      Column->deleteChild(Window);
  }
  ORVEK_CATCH1(ID)
}

void OpenTradeWindow() {
  ORVEK_TRY {
    CDialogWindow* Column = SideColumn();
    if (Column == nullptr) return;
    // One own offer per trade: a second one (even after an empty first) is
    // a server error, which ends the connection.
    ORVEK_CHECK_TEXT(!Column->hasContentWindow(TRADE_WINDOW), "!DialogWindow->hasContentWindow(TRADE_WINDOW)", "", 0,
                     "", 0);
    MainWindow->openContentWindow(TRADE_WINDOW);
  }
  ORVEK_CATCH0()
}

void UpdateTradeWindow() {
  // Without an open trade window there is nothing to refresh, but an open one must have a body.
  ORVEK_TRY {
    CDialogWindow* Column = SideColumn();
    if (Column == nullptr) return;
    CGenericContentWindow* Window = Column->FindContentWindow(TRADE_WINDOW);
    if (Window == nullptr) return;
    ORVEK_CHECK(Window->getBody() != NULL);
    Window->getBody()->handleEvent(21);
  }
  ORVEK_CATCH0()
}

void CloseTradeWindow() {
  ORVEK_TRY {
    if (MainWindow != nullptr) MainWindow->closeContentWindow(TRADE_WINDOW);
  }
  ORVEK_CATCH0()
}

void OpenNPCTradeWindow(int NumberOfWares, TNPCWare* Wares) {
  // The function owns Wares from the start, so the array, which has to come from new[], is freed
  // if a check throws. The free height is measured before the window opens and takes up room
  // itself. With 120 free and a minimum of 160 the result is -40, and a full inventory is
  // minimized automatically. The list is set after that, and release passes the ownership on.
  ORVEK_TRY {
    std::unique_ptr<TNPCWare[]> Taken(Wares);
    ORVEK_CHECK_TEXT(Wares != nullptr, "Wares != NULL", "NumberOfWares", NumberOfWares, "", 0);
    CDialogWindow& Column = CheckedSideColumn();
    const int Free = Column.getFreeHeight();
    if (!Column.hasContentWindow(NPCTRADE_WINDOW)) MainWindow->openContentWindow(NPCTRADE_WINDOW);
    CGenericContentWindow* Window = Column.FindContentWindow(NPCTRADE_WINDOW);
    auto* NPCTradeWindow = Window != nullptr ? dynamic_cast<CNPCTradeWindow*>(Window->getBody()) : nullptr;
    ORVEK_CHECK(NPCTradeWindow != NULL);
    if (Free - NPCTradeWindow->getMinimumHeight() < 0 && MainWindow->FixedDialogWindow != nullptr &&
        MainWindow->FixedDialogWindow->hasContentWindow(INVENTORY_WINDOW))
      MainWindow->minimizeInventory(true);
    // The window takes the height of its whole list.
    NPCTradeWindow->setWares(NumberOfWares, Taken.release());
    Window->setSize(ColumnWidth(), NPCTradeWindow->getDefaultHeight() + GetContentWindowFrameHeight());
  }
  ORVEK_CATCH1(NumberOfWares)
}

bool SetNPCTradePlayerGoods(uint64_t Money, int Count, TNPCGood* Goods) {
  // Takes ownership of Goods like the function above. Without an open trade window the array is
  // freed and false is returned; true means that the window has received the data.
  ORVEK_TRY {
    std::unique_ptr<TNPCGood[]> Taken(Goods);
    CheckedSideColumn();
    auto* NPCTradeWindow = OpenBody<CNPCTradeWindow>(NPCTRADE_WINDOW, "NPCTradeWindow != NULL");
    if (NPCTradeWindow == nullptr) return false;
    NPCTradeWindow->setPlayerGoods(Money, Count, Taken.release());
    return true;
  }
  ORVEK_CATCH1(Count)
}

void RefreshNPCTradeWares() {
  // The column is checked separately because OpenBody treats a missing column as a normal case.
  ORVEK_TRY {
    CheckedSideColumn();
    if (auto* NPCTradeWindow = OpenBody<CNPCTradeWindow>(NPCTRADE_WINDOW, "NPCTradeWindow != NULL"))
      NPCTradeWindow->refreshWares();
  }
  ORVEK_CATCH0()
}

void CloseNPCTradeWindow() {
  // Counterpart of OpenNPCTradeWindow: once the window is gone, an inventory that was minimized
  // for it is expanded again.
  ORVEK_TRY {
    CheckedSideColumn();
    MainWindow->closeContentWindow(NPCTRADE_WINDOW);
    MainWindow->rearrangeSidePanel();
  }
  ORVEK_CATCH0()
}

void ShowPremiumWindow() {
  // Goes to the top of the side column, followed by a restack, rather than through
  // openContentWindow with its insert. A second call leaves the open window untouched.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(MainWindow != nullptr && MainWindow->FixedDialogWindow != nullptr, "FixedDialogWindow != NULL", "",
                     0, "", 0);
    CDialogWindow& Column = CheckedSideColumn();
    if (Column.hasContentWindow(PREMIUM_WINDOW)) return;
    auto* Window = new CPremiumWindow;
    Column.addChildFirst(Window);
    Column.arrange(ARRANGE_RESTACK, nullptr);
  }
  ORVEK_CATCH0()
}

void ClosePremiumWindow() {
  // The relayout at the end runs even if no premium window was open.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(MainWindow != nullptr && MainWindow->FixedDialogWindow != nullptr, "FixedDialogWindow != NULL", "",
                     0, "", 0);
    CDialogWindow& Column = CheckedSideColumn();
    if (CGenericContentWindow* Window = Column.FindContentWindow(PREMIUM_WINDOW)) Column.deleteChild(Window);
    MainWindow->setSize(MainWindow->getWidth(), MainWindow->getHeight());
  }
  ORVEK_CATCH0()
}

bool IsPremiumWindowOpen() { return SideColumn() != nullptr && SideColumn()->hasContentWindow(PREMIUM_WINDOW); }

void SetPremiumWindowFeatures(const std::vector<const TPremiumTrigger*>& Features) {
  ORVEK_TRY {
    if (CPremiumWindow* Window = FindPremiumWindow()) Window->setFeatures(Features);
  }
  ORVEK_CATCH0()
}

void StartPremiumWindowHighlight(int64_t Duration) {
  // The premium window is highlighted just while minimized. The store button is highlighted
  // regardless, as long as there is a fixed column.
  ORVEK_TRY {
    if (MainWindow == nullptr) return;
    CPremiumWindow* Window = FindPremiumWindow();
    if (Window != nullptr && Window->IsMinimized) Window->highlight();
    if (MainWindow->FixedDialogWindow != nullptr) MainWindow->startStoreButtonHighlight(Duration);
  }
  ORVEK_CATCH1(Duration)
}

void ClearPremiumWindowHighlight() {
  // Restores the normal skins of the minimize button. A window that is not highlighted or no
  // longer minimized is left alone.
  ORVEK_TRY {
    CPremiumWindow* Window = FindPremiumWindow();
    if (Window == nullptr || !Window->Highlighted || !Window->IsMinimized) return;
    Window->Highlighted = false;
    Window->MinimizeButton->setSkins(PREMIUM_MINIMIZE_SKIN_UP, PREMIUM_MINIMIZE_SKIN_DOWN);
  }
  ORVEK_CATCH0()
}

void UpdatePremiumWindow(bool Show) {
  ORVEK_TRY {
    if (MainWindow == nullptr || !MainWindow->GameMode) return;
    if (IsPremiumWindowOpen()) {
      // A request to hide is followed just for players with premium; for others an open window
      // stays. Show opens the window if it is closed and changes nothing if it is open.
      if (!Show && GetPlayerPremium()) ClosePremiumWindow();
    } else if (Show) {
      ShowPremiumWindow();
    }
  }
  ORVEK_CATCH1(Show)
}

void UpdatePremiumWindowForPremiumData() {
  // Called for its effect, as the result is not used.
  TPremiumManager::getInstance();
  // The comparison relies on the order of the connection states: CONNECTED_PENDING and each state
  // with a higher value count.
  if (MainWindow != nullptr && MainWindow->GameMode && ConnectionState >= CONNECTED_PENDING)
    UpdatePremiumWindow(IsPremiumExpiring());
}

void StopStoreButtonHighlight() {
  // Tested before the lookup, so that a call on the title screen ends quietly.
  ORVEK_TRY {
    if (MainWindow == nullptr || MainWindow->FixedDialogWindow == nullptr) return;
    if (CStoreButtonWindow* Store = MainWindow->getStoreButtonWindow()) Store->stopHighlight();
  }
  ORVEK_CATCH0()
}

void UpdateUnjustPointsWindow() {
  ORVEK_TRY {
    // Without a side column the points show once the window is opened.
    if (SideColumn() == nullptr) return;
    if (auto* Body = OpenBody<CUnjustPointsWindowBody>(UNJUSTPOINTS_WINDOW, "Body != NULL")) Body->update();
  }
  ORVEK_CATCH0()
}

void UpdateExpertPvPButtons() {
  ORVEK_TRY {
    if (MainWindow == nullptr || MainWindow->FixedDialogWindow == nullptr) return;
    if (CCombatButtonWindow* Combat = MainWindow->getCombatButtonWindow()) Combat->updateExpertPvPButtons();
  }
  ORVEK_CATCH0()
}

void HighlightChaseButton() {
  // The highlight is stored as an end time in milliseconds: set at 5000 it lasts until 15000, and
  // a new call extends it.
  ORVEK_TRY {
    if (MainWindow == nullptr || MainWindow->FixedDialogWindow == nullptr) return;
    if (CCombatButtonWindow* Combat = MainWindow->getCombatButtonWindow())
      Combat->ChaseButton->HighlightUntil = GetElapsedMilliseconds() + 10000;
  }
  ORVEK_CATCH0()
}

void HighlightQuestLogButton() {
  // getCommandButtonWindow checks the fixed column instead of returning null, so it has to be
  // tested here first. The highlight lasts 30 seconds from now.
  ORVEK_TRY {
    if (MainWindow == nullptr || MainWindow->FixedDialogWindow == nullptr) return;
    CButtonWindow* Buttons = MainWindow->getCommandButtonWindow();
    if (Buttons != nullptr && Buttons->QuestLogButton != nullptr)
      Buttons->QuestLogButton->HighlightUntil = GetElapsedMilliseconds() + 30000;
  }
  ORVEK_CATCH0()
}

void ShowBattleWindow() {
  // Opens the window without ever closing it, in contrast to the toggle behind the shortcut. The
  // game screen must exist.
  ORVEK_TRY {
    CDialogWindow& Column = CheckedSideColumn();
    if (!Column.hasContentWindow(BATTLE_WINDOW)) MainWindow->openContentWindow(BATTLE_WINDOW);
  }
  ORVEK_CATCH0()
}

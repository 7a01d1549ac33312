// What the windows below the shell know of the screen and may ask of it.
//
// The shell's main window is the root of the component tree: it enters
// itself as RootWindow while it exists and keeps MainWindowWidth and
// MainWindowHeight at its size. The frame's functions (FrameCallbacks) and
// the main window's services (ScreenHooks) are registered by the shell when
// it makes the frame and the main window at start-up. An entry that is not
// registered does nothing (support/Hook.h).
#pragma once

#include "support/Hook.h"

class CConsoleWindow;
class CGUIComponent;
class CGUIComposite;

// The root window, or null before the main window exists and after it went.
extern CGUIComposite* RootWindow;
// The root window's width and height as its last setSize gave them.
extern int MainWindowWidth;
extern int MainWindowHeight;

// Centres Window in the root window as a modal window is placed
// (PlaceModalWindow: shrunk and kept on the screen where it is too large);
// nothing without either.
void CenterInRootWindow(CGUIComponent* Window);

// The root window's events: what the screen's buttons, the key shortcuts and
// the message boxes send the main window. Other numbers do nothing there.
enum : int {
  // The open dialog ends (the action state becomes ACTIONSTATE_NONE).
  ROOT_EVENT_CANCEL = 2,
  // The frame closes.
  ROOT_EVENT_EXIT = 7,
  // The options menu opens.
  ROOT_EVENT_OPTIONS_MENU = 8,
  // The Skills, Battle and VIP windows of the side column open, or close
  // when they are open.
  ROOT_EVENT_TOGGLE_SKILLS = 14,
  ROOT_EVENT_TOGGLE_BATTLE = 15,
  ROOT_EVENT_TOGGLE_VIP = 22,
  // The full inventory area gives way to the small one, and back.
  ROOT_EVENT_MINIMIZE_INVENTORY = 23,
  ROOT_EVENT_EXPAND_INVENTORY = 24,
  // The connection under way is given up; a game connection returns to the
  // character list, a running game is left.
  ROOT_EVENT_ABORT_CONNECTION = 29,
  // The planned path and the attacked and followed creatures are dropped,
  // and the stop command goes out.
  ROOT_EVENT_STOP = 32,
  // The text held back by the link copy warning goes to the clipboard.
  ROOT_EVENT_COPY_TAINTED_TEXT = 33,
  // The quest log is requested and its dialog opens.
  ROOT_EVENT_QUEST_LOG = 39,
  // The Premium Features window is shown.
  ROOT_EVENT_SHOW_PREMIUM_WIDGET = 44,
  // The store opens.
  ROOT_EVENT_OPEN_STORE = 45,
  // The data export runs before anything else queued.
  ROOT_EVENT_EXPORT_DATA = 409,
  // Window or full screen.
  ROOT_EVENT_TOGGLE_FULLSCREEN = 504,
  // The bug report dialog opens where bug reports are allowed.
  ROOT_EVENT_BUG_REPORT = 505,
  // The logout goes out, and no reconnect follows.
  ROOT_EVENT_LOGOUT = 506,
  // The question whether to leave the game opens.
  ROOT_EVENT_CONFIRM_LEAVE_GAME = 507,
  // The character list opens.
  ROOT_EVENT_SELECT_CHARACTER = 509,
  // The world is entered after the warning that precedes it.
  ROOT_EVENT_ENTER_WORLD = 510,
  // The own character mounts, or dismounts.
  ROOT_EVENT_TOGGLE_MOUNT = 511,
  // The game is left and the login server asked again.
  ROOT_EVENT_RECONNECT = 512,
  // The Unjustified Points window opens, or closes when it is open.
  ROOT_EVENT_TOGGLE_UNJUST_POINTS = 603,
  // The help menu opens.
  ROOT_EVENT_HELP_MENU = 701,
  // The lens help starts.
  ROOT_EVENT_LENS_HELP = 702,
  // The help channel is joined.
  ROOT_EVENT_JOIN_HELP_CHANNEL = 704,
  // The same as ROOT_EVENT_ENTER_WORLD, and the store opens there.
  ROOT_EVENT_ENTER_WORLD_AND_STORE = 920,
  // The prey dialog opens.
  ROOT_EVENT_PREY_DIALOG = 921,
};

// The frame's functions: close the frame, quit to run the patcher, window or
// full screen (view mode 1 or 2), open a web address, set the frame's title.
struct TFrameCallbacks {
  THook<void()> CloseCallback;
  THook<void()> ExitForPatchCallback;
  THook<void(int ViewMode)> FullScreenCallback;
  THook<void(const char* Address)> OpenURLCallback;
  THook<void(const char* Text)> SetTitleCallback;
};
extern TFrameCallbacks FrameCallbacks;

// What the main window does for the windows below the shell.
// (Whether it shows the game screen is protocol's GameScreenHooks.)
struct TScreenHooks {
  // Whether its side column holds the Premium Features window.
  THook<bool()> HasPremiumWindow;
  // The game screen's console, or null.
  THook<CConsoleWindow*()> ConsoleWindow;
  // The store button's and the Premium Features window's highlights end.
  THook<void()> StopStoreButtonHighlight;
  THook<void()> ClearPremiumWindowHighlight;
  // The main window takes a new size (in full screen the full-screen mode's).
  THook<void(int Width, int Height)> ResizeMainWindow;
  // The renderer becomes engine Engine (0, 1 or 2).
  THook<void(int Engine)> ChangeEngine;
  // The settings file is written.
  THook<void()> SaveSettings;
};
extern TScreenHooks ScreenHooks;

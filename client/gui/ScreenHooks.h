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

// The root window's events that the windows below the shell send it.
enum : int {
  // The open dialog ends (the action state becomes ACTIONSTATE_NONE).
  ROOT_EVENT_CANCEL = 2,
  // The frame closes.
  ROOT_EVENT_EXIT = 7,
  // The connection under way is given up; a game connection returns to the
  // character list, a running game is left.
  ROOT_EVENT_ABORT_CONNECTION = 29,
  // The logout goes out, and no reconnect follows.
  ROOT_EVENT_LOGOUT = 506,
  // The world is entered after the warning that precedes it.
  ROOT_EVENT_ENTER_WORLD = 510,
  // The same, and the store opens there.
  ROOT_EVENT_ENTER_WORLD_AND_STORE = 920,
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

// What the windows below the shell know of the screen and may ask of it.
//
// The shell's main window is the root of the component tree: it enters
// itself as RootWindow while it exists and keeps MainWindowWidth and
// MainWindowHeight at its size. The frame's functions (FrameCallbacks) and
// the main window's services (ScreenHooks) are registered by the shell when
// it makes the frame and the main window at start-up. A null entry does
// nothing.
#pragma once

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
  void (*CloseCallback)() = nullptr;
  void (*ExitForPatchCallback)() = nullptr;
  void (*FullScreenCallback)(int ViewMode) = nullptr;
  void (*OpenURLCallback)(const char* Address) = nullptr;
  void (*SetTitleCallback)(const char* Text) = nullptr;
};
extern TFrameCallbacks FrameCallbacks;

// What the main window does for the windows below the shell.
struct TScreenHooks {
  // Whether the main window shows the game screen.
  bool (*GameScreenShown)() = nullptr;
  // Whether its side column holds the Premium Features window.
  bool (*HasPremiumWindow)() = nullptr;
  // The game screen's console, or null.
  CConsoleWindow* (*ConsoleWindow)() = nullptr;
  // The store button's and the Premium Features window's highlights end.
  void (*StopStoreButtonHighlight)() = nullptr;
  void (*ClearPremiumWindowHighlight)() = nullptr;
  // The main window takes a new size (in full screen the full-screen mode's).
  void (*ResizeMainWindow)(int Width, int Height) = nullptr;
  // The renderer becomes engine Engine (0, 1 or 2).
  void (*ChangeEngine)(int Engine) = nullptr;
  // The settings file is written.
  void (*SaveSettings)() = nullptr;
};
extern TScreenHooks ScreenHooks;

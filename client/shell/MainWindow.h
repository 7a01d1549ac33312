// The root of the GUI component tree: the one composite that fills the
// frame's client area and under which every window of the screen hangs. It
// shows either the title screen or the game screen (map, console, side
// panel); until those screens are built it is an empty area of the look's
// background colour, and the mode is only recorded.
//
// The main window reaches the frame only through four callbacks, which
// CreateMainWindow installs.
#pragma once

#include "gui/GUI.h"

class CMainWindow : public CGUIComposite {
 public:
  CMainWindow(int Width, int Height);

  // Stores the size and copies it to MainWindowWidth and MainWindowHeight.
  void setSize(int NewWidth, int NewHeight) override;
  void updateDrawingList() override;

  // The title screen (false) or the game screen (true).
  void setGameMode(bool Game);
  bool getGameMode() const { return GameMode; }
  // Whether the console's input line takes keys; the controller turns it off
  // while a modal window is open.
  void setConsoleInputActive(bool Active) { ConsoleInputActive = Active; }
  bool getConsoleInputActive() const { return ConsoleInputActive; }
  // Closes the side panel's content window with that identifier (the NPC
  // trade window after a death); there is no side panel yet.
  void closeContentWindow(int Identifier);

 private:
  bool GameMode = false;
  bool ConsoleInputActive = true;
};

// The one main window, or null before the frame's window exists and after
// the controller's shut-down.
extern CMainWindow* MainWindow;

// Creates MainWindow at the frame's client size (the action state must be
// ACTIONSTATE_NONE), clears ModalWindow and installs the four callbacks of
// the frame.
void CreateMainWindow(int Width, int Height);

// The frame's callbacks as the main window uses them; null before
// CreateMainWindow.
extern void (*CloseCallback)();
extern void (*FullScreenCallback)(int ViewMode);
extern void (*OpenURLCallback)(const char* Address);
extern void (*SetTitleCallback)(const char* Text);

// Whether the game screen is shown. Its setter goes through MainWindow when
// it exists; the world model's tests switch the mode without a window.
bool IsMainWindowInGameMode();
void SetMainWindowGameMode(bool GameMode);

// The root window's width and height as its last setSize gave them.
extern int MainWindowWidth;
extern int MainWindowHeight;

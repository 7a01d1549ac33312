// The root of the GUI component tree: the one composite that fills the
// frame's client area and under which every window of the screen hangs. It
// shows either the title screen or the game screen (map, console, side
// panel); until those screens are built it is an empty area of the look's
// background colour, and the mode is only recorded.
//
// The main window reaches the frame only through four callbacks, which
// CreateMainWindow installs.
#pragma once

#include <cstdint>

#include "gui/GUI.h"

class CConsoleWindow;
class CDialogWindow;
struct TNPCWare;
struct TNPCGood;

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
  // Opens the content window of that identifier in the side column, unless
  // there is no side column or it holds one already. Of the factories only
  // the battle list (7) and the NPC trade window (10) exist; any other
  // identifier is "unknown identifier".
  void openContentWindow(int Identifier);
  // Deletes the side column's window of that identifier; nothing without one
  // or without a side column.
  void closeContentWindow(int Identifier);
  // With a side column: the inventory area that made room for the NPC trade
  // window comes back (there are no inventory areas yet).
  void rearrangeSidePanel();

  // The chat console and the side column of content windows; game mode only,
  // null until the game screen builds them. Both are children of the window.
  CConsoleWindow* ConsoleWindow = nullptr;
  CDialogWindow* DialogWindow = nullptr;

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

// The side column's NPC trade window and the battle list. Each asserts a
// side column ("DialogWindow != NULL"); the GUI messages reach them only
// when there is one.
// Opens or fills the NPC trade window; it takes the wares (Wares not null).
void OpenNPCTradeWindow(int NumberOfWares, TNPCWare* Wares);
// Hands the open NPC trade window the player's money and goods, which it
// takes; without the window nothing is taken.
bool SetNPCTradePlayerGoods(uint64_t Money, int NumberOfGoods, TNPCGood* Goods);
void RefreshNPCTradeWares();
// Closes the NPC trade window and re-arranges the side panel.
void CloseNPCTradeWindow();
// Opens the battle list unless it is open.
void ShowBattleWindow();

// The highlight of the Premium Features window and the store button (the
// premium reminder): neither window exists yet, so nothing is shown.
void StartPremiumWindowHighlight(int64_t Duration);
void ClearPremiumWindowHighlight();

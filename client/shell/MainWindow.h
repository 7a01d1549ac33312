// The root of the GUI component tree: the one composite that fills the
// frame's client area and under which every window of the screen hangs. In
// title mode it holds only the title window; in game mode the map frame, the
// separator bar, the chat console, the fixed column (automap, status bars,
// inventory area, buttons) in its frame, and the side column of content
// windows. It lays these out whenever the client area changes size, draws
// them, takes the keys nothing else took (walking and turning), and is the
// event target of the screen's buttons, the key shortcuts and the standard
// message boxes.
//
// The main window reaches the frame only through the frame's callbacks
// (gui/ScreenHooks.h), which CreateMainWindow installs. While it exists it is
// the root window of gui/ScreenHooks.h, and it registers the hooks through
// which the windows below the shell and the packets make it act. The free
// functions below work on MainWindow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/GUI.h"
#include "gui/ScreenHooks.h"

class CBaseInventoryWidget;
class CButtonWindow;
class CCombatButtonWindow;
class CConsoleWindow;
class CContentWindow;
class CGenericContentWindow;
class CDialogWindow;
class CGUIFrameWindow;
class CMapFrame;
class CSeparatorBar;
class CStoreButtonWindow;
class CTitleWindow;
struct TNPCGood;
struct TNPCWare;
struct TPremiumTrigger;

class CMainWindow : public CGUIComposite {
 public:
  CMainWindow(int Width, int Height);
  // Records the open content windows and removes the main window's key
  // shortcuts; the composite deletes the children. The root window is then
  // none.
  ~CMainWindow() override;

  // Stores the size (also in MainWindowWidth and MainWindowHeight) and lays
  // the children out.
  void setSize(int NewWidth, int NewHeight) override;
  // Game mode: the map gives way to the console down to its minimum height,
  // the console to the map's below that.
  void arrangeChildren() override;
  void draw(int Surface, int X, int Y) override;
  // Walking, turning; other keys go to the console. Only while the game runs.
  void handleKey(int Key) override;
  void handleEvent(int Event) override;

  // The title screen (false) or the game screen (true): the children are
  // rebuilt.
  void setGameMode(bool Game);
  // Whether the console's input line takes keys; the controller turns it off
  // while a modal window is open.
  void setConsoleInputActive(bool Active);

  // The side column: the window of that identifier opens (6 Skills, 7
  // Battle, 8 Trade, 9 VIP, 10 NPC Trade, 13 Unjustified Points; others
  // throw "unknown identifier") unless it is open, or closes.
  void openContentWindow(int Identifier);
  void closeContentWindow(int Identifier);
  // In game mode: the OpenDialogs setting takes the open windows of both
  // columns from the top.
  void saveLayout();
  bool isInventoryExpanded();
  // Swaps the full inventory area for the small one and back; Auto marks a
  // swap made for the NPC trade window, which only such a swap undoes.
  void minimizeInventory(bool Auto);
  void expandInventory(bool Auto);
  void rearrangeSidePanel();
  CCombatButtonWindow* getCombatButtonWindow();
  CStoreButtonWindow* getStoreButtonWindow();
  CButtonWindow* getCommandButtonWindow();
  void startStoreButtonHighlight(int64_t Duration);
  bool hasPremiumWindow();

  // The game screen belongs to the running game connection: set by the
  // packet dispatch when it builds the game screen, cleared by LeaveGame.
  bool InGame = false;
  // The small inventory area stands in for the full one because the NPC
  // trade window needed the room.
  bool InventoryAutoMinimized = false;
  // The children of game mode (the fixed column inside its frame) and of
  // title mode; not owning, null in the other mode.
  CMapFrame* MapFrame = nullptr;
  CGUIFrameWindow* FixedDialogFrame = nullptr;
  CDialogWindow* DialogWindow = nullptr;
  CDialogWindow* FixedDialogWindow = nullptr;
  CConsoleWindow* ConsoleWindow = nullptr;
  CSeparatorBar* SeparatorBar = nullptr;
  CTitleWindow* TitleWindow = nullptr;
  bool GameMode = false;

 private:
  void buildGameScreen();
  // The inventory area of the fixed column (1, else 2), or null.
  CBaseInventoryWidget* findInventoryArea();
  // Puts a new inventory area behind Old, deletes Old and sizes the frame.
  void swapInventoryArea(CGenericContentWindow* Old, CBaseInventoryWidget* New);
};

// The one main window, or null before the frame's window exists and after
// the controller's shut-down.
extern CMainWindow* MainWindow;

// Creates MainWindow at the frame's client size (the action state must be
// ACTIONSTATE_NONE), clears ModalWindow and installs the frame's callbacks
// (InstallFrameCallbacks).
void CreateMainWindow(int Width, int Height);
// The main frame's functions become the frame's callbacks.
void InstallFrameCallbacks();

// The frame's title names the character (an empty text: none).
void UpdateWindowTitle(std::string Title);
// The title last given, as the frame composes it.
std::string GetWindowTitle();
// The console's height becomes max(ConsoleHeight, its minimum); the caller
// lays the main window out again ("ConsoleWindow != NULL").
void SetConsoleHeight(int ConsoleHeight);
// 0 without a console.
int GetConsoleHeight();
// Walks one field from the own player's (DX, DY) on the same floor.
void WalkByKey(int DX, int DY, bool Diagonal);

// ---------------------------------------------------------------------------
// The side columns as packets and GUI messages change them. Those that the
// server drives do nothing while there is no game screen.

// Opens the container's window, or lets it re-read the container view.
void OpenContainerWindow(int ContainerNumber);
void CloseContainerWindow(int ContainerNumber);
// Opens the trade window; an open one is a failed check (a second own offer).
void OpenTradeWindow();
void UpdateTradeWindow();
void CloseTradeWindow();
// The NPC trade functions and ShowBattleWindow assert a side column
// ("DialogWindow != NULL"); the GUI messages reach them only when there is
// one. Takes the wares (not null), also on a failure.
void OpenNPCTradeWindow(int NumberOfWares, TNPCWare* Wares);
// The open NPC trade window takes the money and the goods: true; false
// without the window. The goods are taken (freed) in every case, also on a
// failure.
bool SetNPCTradePlayerGoods(uint64_t Money, int Count, TNPCGood* Goods);
void RefreshNPCTradeWares();
void CloseNPCTradeWindow();
void ShowPremiumWindow();
void ClosePremiumWindow();
bool IsPremiumWindowOpen();
void SetPremiumWindowFeatures(const std::vector<const TPremiumTrigger*>& Features);
void StartPremiumWindowHighlight(int64_t Duration);
void ClearPremiumWindowHighlight();
void StopStoreButtonHighlight();
void UpdateUnjustPointsWindow();
void UpdateExpertPvPButtons();
// While the game screen is shown: an open Premium Features window closes
// when Show is false and the account has premium; a closed one opens at the
// top of the side column when Show is true.
void UpdatePremiumWindow(bool Show);
// The world model's premium window updater: the premium manager exists, and
// once the game screen is shown and the connection has reached the pending
// state, the Premium Features window follows IsPremiumExpiring.
void UpdatePremiumWindowForPremiumData();
void HighlightChaseButton();
void HighlightQuestLogButton();
void ShowBattleWindow();

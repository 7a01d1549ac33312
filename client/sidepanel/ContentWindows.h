// The windows of the side panel's two columns, as far as the main window
// needs them: the factories of the titled content windows, the fixed
// column's windows (the two inventory areas with their combat and store
// buttons, the automap, the status bars and the button window) and the
// operations of the bodies that the main window calls. Until the side panel
// is built, each body is an area of its minimum height that only records
// what it was told; the heights are those of the look where it has them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/DialogElements.h"
#include "protocol/MessagePayloads.h"
#include "sidepanel/DialogWindow.h"

struct TPremiumTrigger;

// ---------------------------------------------------------------------------
// Bodies of the titled windows.

// The body height of the skills, battle and VIP windows without a saved one.
constexpr int DEFAULT_LIST_BODY_HEIGHT = 100;

class CTradeWindow : public CGUIContentBody {
 public:
  CTradeWindow();
  // Event 21 rebuilds the display of the two offers.
  void handleEvent(int EventID) override;
  int Rebuilds = 0;
};

class TContainerWindow : public CGUIContentBody {
 public:
  explicit TContainerWindow(int ContainerNumber);
  // Re-reads the container view; the minimum height follows its rows.
  void refresh();
  const int ContainerNumber;
  int Refreshes = 0;
};

class CNPCTradeWindow : public CGUIContentBody {
 public:
  CNPCTradeWindow();
  // The body takes the array ("Wares != NULL"); the former wares go.
  void setWares(int NumberOfWares, TNPCWare* Wares);
  // The body takes the array (which may be null); the former goods go.
  void setPlayerGoods(uint64_t Money, int Count, TNPCGood* Goods);
  void refreshWares();
  int getNumberOfWares() const { return NumberOfWares; }
  const TNPCWare* getWares() const { return Wares.get(); }
  uint64_t getMoney() const { return Money; }
  int getNumberOfGoods() const { return NumberOfGoods; }
  const TNPCGood* getGoods() const { return Goods.get(); }
  // The NPC trade body prefers its maximum height.
  int getPreferredHeight() override { return MaximumHeight; }

  int MaximumHeight;
  int NumberOfWares = 0;
  std::unique_ptr<TNPCWare[]> Wares;
  uint64_t Money = 0;
  int NumberOfGoods = 0;
  std::unique_ptr<TNPCGood[]> Goods;
  int WareRefreshes = 0;
};

class CUnjustPointsWindowBody : public CGUIContentBody {
 public:
  CUnjustPointsWindowBody();
  // Re-reads the unjustified points and bars from the player's data.
  void update();
  int Updates = 0;
};

// The "Premium Features" window (identifier 12): a titled window whose
// minimise button takes the highlight skins while it is highlighted.
class CPremiumWindow : public CContentWindow {
 public:
  CPremiumWindow();
  // Fills the window with the hints and resizes it.
  void setFeatures(const std::vector<const TPremiumTrigger*>& Features);
  // Marks the window and gives its minimise button the highlight skins.
  void highlight();

  std::vector<const TPremiumTrigger*> Features;
  bool Highlighted = false;
  CGUIButton* MinimizeButton;
};

// The skins of the Premium Features window's minimise button.
constexpr int PREMIUM_MINIMIZE_SKIN_UP = 178;
constexpr int PREMIUM_MINIMIZE_SKIN_DOWN = 179;
constexpr int PREMIUM_HIGHLIGHT_SKIN_UP = 180;
constexpr int PREMIUM_HIGHLIGHT_SKIN_DOWN = 181;

// ---------------------------------------------------------------------------
// The fixed column.

// The combat controls of an inventory area.
class CCombatButtonWindow : public CGUIComposite {
 public:
  CCombatButtonWindow();
  // Shows or hides the expert PvP buttons by the current setting.
  void updateExpertPvPButtons();
  CGUIButton* ChaseButton;
  int ExpertUpdates = 0;
};

// The store button of an inventory area.
class CStoreButtonWindow : public CGUIComposite {
 public:
  CStoreButtonWindow();
  // Highlights the store button until now + Duration ms.
  void startHighlight(int64_t Duration);
  void stopHighlight();
  CGUIButton* StoreButton;
};

// Both inventory areas own their combat and store buttons.
class CBaseInventoryWidget : public CContentWindow {
 public:
  CBaseInventoryWidget(int Identifier, int FixedHeight);
  CCombatButtonWindow* getCombatButtonWindow() const { return CombatButtons; }
  CStoreButtonWindow* getStoreButtonWindow() const { return StoreButtons; }

 private:
  CCombatButtonWindow* CombatButtons;
  CStoreButtonWindow* StoreButtons;
};

class CBigInventoryWindow : public CBaseInventoryWidget {
 public:
  CBigInventoryWindow();
};

class CSmallInventoryWindow : public CBaseInventoryWidget {
 public:
  CSmallInventoryWindow();
};

class CAutomapWindow : public CContentWindow {
 public:
  CAutomapWindow();
};

class CStatusWindow : public CContentWindow {
 public:
  CStatusWindow();
};

// The side buttons (skills, battle, VIP, quest log, unjustified points,
// options, leave), reporting to Target with events 14, 15, 22, 39, 603, 8
// and 507. CheckObject is the closable column ("_CheckObject!=NULL").
class CButtonWindow : public CContentWindow {
 public:
  CButtonWindow(CDialogWindow* _CheckObject, CGUIComponent* Target);
  CDialogWindow* CheckObject;
  CGUIButton* QuestLogButton = nullptr;
};

// ---------------------------------------------------------------------------
// Factories: each returns a new window that the caller puts into a column.

CContentWindow* CreateSkillsWindow();
CContentWindow* CreateBattleWindow();
CContentWindow* CreateTradeWindow();
CContentWindow* CreateVIPWindow();
CContentWindow* CreateNPCTradeWindow();
CContentWindow* CreateUnjustPointsWindow();
// Identifier 64 + ContainerNumber.
CContentWindow* CreateContainerWindow(int ContainerNumber);
CBaseInventoryWidget* CreateInventoryArea();
CBaseInventoryWidget* CreateSmallInventoryArea();

// The side windows that the main window opens by identifier, and the fixed
// column's inventory areas: the factories that assemble a body inside its
// titled frame, and the full and small inventory areas with their combat and
// store controls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/DialogElements.h"
#include "protocol/MessagePayloads.h"
#include "sidepanel/ContentWindowsAttack.h"
#include "sidepanel/ContentWindowsAutomap.h"
#include "sidepanel/ContentWindowsButtons.h"
#include "sidepanel/ContentWindowsCombat.h"
#include "sidepanel/ContentWindowsContainer.h"
#include "sidepanel/ContentWindowsInventory.h"
#include "sidepanel/ContentWindowsPremium.h"
#include "sidepanel/ContentWindowsSkills.h"
#include "sidepanel/ContentWindowsStatus.h"
#include "sidepanel/ContentWindowsTrade.h"
#include "sidepanel/ContentWindowsUnjust.h"
#include "sidepanel/ContentWindowsVIP.h"
#include "sidepanel/DialogWindow.h"

// ---------------------------------------------------------------------------
// The fixed column.

// Both inventory areas own their combat and store controls.
class CBaseInventoryWidget : public CSimpleContentWindow {
 public:
  CBaseInventoryWidget(int _Identifier, int FixedHeight);
  CCombatButtonWindow* getCombatButtonWindow() const { return CombatButtons; }
  CStoreButtonWindow* getStoreButtonWindow() const { return StoreButtons; }

 protected:
  CCombatButtonWindow* CombatButtons = nullptr;
  CStoreButtonWindow* StoreButtons = nullptr;
  friend CBaseInventoryWidget* CreateInventoryArea(CGUIComponent* Owner);
  friend CBaseInventoryWidget* CreateSmallInventoryArea(CGUIComponent* Owner);
};

class CBigInventoryWindow : public CBaseInventoryWidget {
 public:
  CBigInventoryWindow();
  CInventoryWindow* Inventory = nullptr;
};

class CSmallInventoryWindow : public CBaseInventoryWidget {
 public:
  CSmallInventoryWindow();
  // The blessing icon when it is not a child.
  ~CSmallInventoryWindow() override;
  // The drop zone's skin.
  void updateDrawingList() override;
  // The "E" button follows the server's expert-mode flag, the blessing icon
  // the blessing; a frame marks the drop zone under a dragged object.
  void draw(int Surface, int X, int Y) override;
  // A drop on the drop zone moves the object to (0xFFFF, 0, 0).
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleHelpRequest(int X, int Y) override;
  CGUITextButton* ExpertButton = nullptr;
  CBlessingIcon* BlessingIcon = nullptr;
};

// ---------------------------------------------------------------------------
// Factories: each returns a new window that the caller puts into a column.

CContentWindow* CreateSkillsWindow();
CContentWindow* CreateBattleWindow();
CContentWindow* CreateTradeWindow();
CContentWindow* CreateVIPWindow();
CContentWindow* CreateNPCTradeWindow();
CContentWindow* CreateUnjustPointsWindow();
// Identifier 64 + ContainerNumber; the container view must exist
// ("ContainerView != NULL").
CContentWindow* CreateContainerWindow(int ContainerNumber);
// Owner (the main window) gets the events of the inner buttons that are not
// the area's own business.
CBaseInventoryWidget* CreateInventoryArea(CGUIComponent* Owner);
CBaseInventoryWidget* CreateSmallInventoryArea(CGUIComponent* Owner);
// The window of an identifier that the main window opens in the closable
// column (6, 7, 8, 9, 10 and 13); any other throws "unknown identifier".
CContentWindow* CreateContentWindow(int Identifier);

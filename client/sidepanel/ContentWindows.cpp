/*
 * Builds the side panel's windows, either by wrapping a body in a titled frame or by filling a
 * fixed inventory area with its controls. CreateContentWindow picks a factory by identifier, and
 * most factories hand a new body to AssembleWindow, which takes the window's height from the body
 * and attaches buttons, icon and title. The inventory areas get their size in their constructors;
 * the Create functions then add and place the children and pass Owner on to the controls that
 * report to it.
 */
#include "sidepanel/ContentWindows.h"

#include <algorithm>

#include "gui/ScreenHooks.h"
#include "protocol/GamePackets.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace {

constexpr int SKILLS_ICON_SKIN = 182;
constexpr int VIP_ICON_SKIN = 183;
constexpr int BATTLE_ICON_SKIN = 184;
constexpr int TRADE_ICON_SKIN = 185;

// A titled window around Body: close and minimise buttons, icon and title,
// both resize handles, the body's default height.
CContentWindow* AssembleWindow(int Identifier, CGUIContentBody* Body, const char* Title, CGUIComponent* Icon,
                               CGUIButton* Extra = nullptr) {
  auto* Window = new CContentWindow(Identifier, Body, true, false);
  // The height is the body's default plus the frame's own. Asking for the default can do work: the
  // battle list counts its creatures at this point, before it is ever drawn.
  Window->setSize(SkinProperties.ContentWindowWidth, Body->getDefaultHeight() + GetContentWindowFrameHeight());
  Window->setCloseButton(NewCloseButton(Window));
  Window->setMinimizeButton(NewMinimizeButton(Window));
  // Container windows alone pass an extra button; for the others the slot stays unset.
  if (Extra != nullptr) Window->setExtraButton(Extra);
  Window->setIcon(Icon);
  Window->setTitle(NewWindowTitle(Title));
  Window->updateDrawingList();
  return Window;
}

// For windows with a fixed icon skin. A container window shows its own sprite and calls the other
// overload.
CContentWindow* AssembleWindow(int Identifier, CGUIContentBody* Body, const char* Title, int IconSkin) {
  return AssembleWindow(Identifier, Body, Title, new CGUISkinDisplay(IconSkin));
}

}  // namespace

// ---------------------------------------------------------------------------
// The fixed column.

CBaseInventoryWidget::CBaseInventoryWidget(int _Identifier, int FixedHeight) : CSimpleContentWindow(_Identifier, true) {
  CGUIComponent::setSize(SkinProperties.ContentWindowWidth, FixedHeight);
}

CBigInventoryWindow::CBigInventoryWindow()
    : CBaseInventoryWidget(INVENTORY_WINDOW, SkinProperties.InventoryArea.Layout[0]) {}

CSmallInventoryWindow::CSmallInventoryWindow()
    : CBaseInventoryWidget(SMALLINVENTORY_WINDOW, SkinProperties.SmallInventoryWindow.Height) {}

CSmallInventoryWindow::~CSmallInventoryWindow() {
  // CreateSmallInventoryArea makes the icon in either case but adds it as a child only for a
  // blessed player. An icon outside the child list is held by this pointer alone, so it is deleted
  // here; an attached one is left to the child list, as deleting it twice would corrupt memory.
  if (BlessingIcon != nullptr && BlessingIcon->Parent != this) delete BlessingIcon;
}

// ---------------------------------------------------------------------------
// Factories.

CContentWindow* CreateSkillsWindow() {
  return AssembleWindow(SKILLS_WINDOW, new CSkillsWindow, "Skills", SKILLS_ICON_SKIN);
}
CContentWindow* CreateBattleWindow() {
  return AssembleWindow(BATTLE_WINDOW, new CAttackWindow, "Battle", BATTLE_ICON_SKIN);
}
CContentWindow* CreateVIPWindow() { return AssembleWindow(VIP_WINDOW, new CBuddylistWindow, "VIP", VIP_ICON_SKIN); }
CContentWindow* CreateTradeWindow() {
  // Body stays in a variable because its accept pane needs the window as close target, and that
  // window exists only once AssembleWindow has returned.
  auto* Body = new CTradeWindow;
  CContentWindow* Window = AssembleWindow(TRADE_WINDOW, Body, "Trade", TRADE_ICON_SKIN);
  // "Cancel" and "Reject" close the window as its close button does.
  Body->AcceptPane->CloseTarget = TGUIEventTarget{Window, 10};
  Body->AcceptPane->setCancelMode(true);
  return Window;
}

CContentWindow* CreateNPCTradeWindow() {
  return AssembleWindow(NPCTRADE_WINDOW, new CNPCTradeWindow, "NPC Trade", TRADE_ICON_SKIN);
}

// CUnjustPointsWindow is itself a CContentWindow, so there is no body to wrap.
CContentWindow* CreateUnjustPointsWindow() { return new CUnjustPointsWindow; }

// The view is looked up first because icon and title both come from it. Adding the number to
// CONTAINER_WINDOW gives each container its own identifier: number 2 becomes 66. The extra button
// reports to the body, with event 3, and not to the window.
CContentWindow* CreateContainerWindow(int ContainerNumber) {
  ORVEK_TRY {
    const TContainerView* ContainerView = TContainerViewManager::getInstance()->FindView(ContainerNumber);
    ORVEK_CHECK_TEXT(ContainerView != nullptr, "ContainerView != NULL", "ContainerNumber", ContainerNumber, "", 0);
    auto* Body = new TContainerWindow(ContainerNumber);
    auto* Higher = new CGUIButton(EXTRA_SKIN_UP, EXTRA_SKIN_DOWN, "Show higher container", false, 0, 0, Body, 3);
    auto* Icon =
        new CGUISpriteResizer(ContainerView->getIcon(), SkinProperties.ContentWindow.ContainerIconColor, false);
    return AssembleWindow(CONTAINER_WINDOW + ContainerNumber, Body, ContainerView->getName().c_str(), Icon, Higher);
  }
  ORVEK_CATCH1(ContainerNumber)
}

// Container windows have no case here, since they need a container number; their identifiers reach
// the default branch and throw.
CContentWindow* CreateContentWindow(int Identifier) {
  ORVEK_TRY {
    switch (Identifier) {
      case SKILLS_WINDOW: return CreateSkillsWindow();
      case BATTLE_WINDOW: return CreateBattleWindow();
      case TRADE_WINDOW: return CreateTradeWindow();
      case VIP_WINDOW: return CreateVIPWindow();
      case NPCTRADE_WINDOW: return CreateNPCTradeWindow();
      case UNJUSTPOINTS_WINDOW: return CreateUnjustPointsWindow();
      default: throw TMyException(__FILE__, __LINE__, "unknown identifier", "Identifier", Identifier, "", 0, "");
    }
  }
  ORVEK_CATCH1(Identifier)
}

CBaseInventoryWidget* CreateInventoryArea(CGUIComponent* Owner) {
  ORVEK_TRY {
    auto* Area = new CBigInventoryWindow;
    const int* Layout = SkinProperties.InventoryArea.Layout;  // height, combat x, y, inventory x, y, store x, y
    Area->Inventory = new CInventoryWindow(Owner);
    Area->addChildFirst(Area->Inventory);
    Area->Inventory->setPosition(Layout[3], Layout[4]);
    Area->CombatButtons = new CCombatButtonWindow(Owner, true);
    Area->addChildFirst(Area->CombatButtons);
    Area->CombatButtons->setPosition(Layout[1], Layout[2]);
    Area->StoreButtons = new CStoreButtonWindow(Owner);
    Area->addChildFirst(Area->StoreButtons);
    Area->StoreButtons->setPosition(Layout[5], Layout[6]);
    Area->updateDrawingList();
    return Area;
  }
  ORVEK_CATCH0()
}

// The expert button reports to CombatButtons instead of Owner, so the combat buttons must be
// created before it. The blessing icon is made even without the blessing, but is then no child of
// the area.
CBaseInventoryWidget* CreateSmallInventoryArea(CGUIComponent* Owner) {
  ORVEK_TRY {
    auto* Area = new CSmallInventoryWindow;
    Area->CombatButtons = new CCombatButtonWindow(Owner, false);
    Area->addChildFirst(Area->CombatButtons);
    Area->CombatButtons->setPosition(56, 4);
    Area->addChildFirst(new CGUIButton(MAXIMIZE_SKIN_UP, MAXIMIZE_SKIN_DOWN, "Maximise inventory", false, 8, 4, Owner,
                                       ROOT_EVENT_EXPAND_INVENTORY));
    Area->ExpertButton = new CGUITextButton("E", 27, 28, "Toggle expert pvp settings", 8, 35, Area->CombatButtons, 117);
    Area->ExpertButton->Enabled = GameLoginValues.ExpertPvpAllowed;
    Area->addChildFirst(Area->ExpertButton);
    const struct {
      CGUIComponent* Part;
      // Position and size inside the area. The rows follow one another: capacity covers 4 to 25,
      // soul points 25 to 46, and the states 48 to 61, where the store buttons begin.
      TRect Place;
    } Displays[] = {{new CCapacity(false), {22, 4, 32, 21}},
                    {new CSoulpoints(false), {22, 25, 32, 21}},
                    {new CPlayerStates(false), {22, 48, 94, 13}}};
    for (const auto& D : Displays) {
      Area->addChildFirst(D.Part);
      Area->setChildGeometry(D.Part, D.Place.x, D.Place.y, D.Place.width, D.Place.height);
    }
    Area->BlessingIcon = new CBlessingIcon(TPoint{8, 48}, (PlayerData.Blessings & BLESSING_ADVENTURER) != 0);
    if (Area->BlessingIcon->Blessed) Area->addChildLast(Area->BlessingIcon);
    Area->StoreButtons = new CStoreButtonWindow(Owner);
    Area->addChildFirst(Area->StoreButtons);
    Area->StoreButtons->setPosition(0, 61);
    Area->updateDrawingList();
    return Area;
  }
  ORVEK_CATCH0()
}

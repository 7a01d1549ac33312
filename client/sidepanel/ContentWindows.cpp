#include "sidepanel/ContentWindows.h"

#include <algorithm>

#include "shell/Preferences.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "world/tcontainerview.h"

namespace {

// The body height of a list window: its saved height, else the default.
int ListBodyHeight(int Identifier) {
  const int Saved = GetContentWindowHeight(Identifier);
  return Saved > 0 ? Saved : DEFAULT_LIST_BODY_HEIGHT;
}

// A list window stores its body height when it goes.
class CListWindow : public CContentWindow {
 public:
  explicit CListWindow(int Identifier)
      : CContentWindow(Identifier, new CGUIContentBody(ListBodyHeight(Identifier) / 2), ListBodyHeight(Identifier)) {}
  ~CListWindow() override {
    if (getBody() != nullptr) SetContentWindowHeight(Identifier, getBody()->getHeight());
  }
};

constexpr int TRADE_BODY_HEIGHT = 120;
constexpr int NPCTRADE_MINIMUM_HEIGHT = 100;
constexpr int NPCTRADE_MAXIMUM_HEIGHT = 300;
constexpr int PREMIUM_BODY_HEIGHT = 60;

}  // namespace

// ---------------------------------------------------------------------------

CTradeWindow::CTradeWindow() : CGUIContentBody(TRADE_BODY_HEIGHT) {}

void CTradeWindow::handleEvent(int EventID) {
  if (EventID == 21) ++Rebuilds;
}

TContainerWindow::TContainerWindow(int ContainerNumber)
    : CGUIContentBody(SkinProperties.ContainerWindow.MinimumHeight), ContainerNumber(ContainerNumber) {
  refresh();
}

void TContainerWindow::refresh() {
  ORVEK_TRY {
    ++Refreshes;
    const TContainerView* View = TContainerViewManager::getInstance()->FindView(ContainerNumber);
    const int Slots = View != nullptr ? View->getNumberOfObjects() : 0;
    const int PerRow = SkinProperties.ContainerWindow.SlotsPerRow > 0 ? SkinProperties.ContainerWindow.SlotsPerRow : 1;
    const int Rows = (Slots + PerRow - 1) / PerRow;
    const int Grid = SkinProperties.ContainerWindow.Grid.y + Rows * SkinProperties.ContainerWindow.SlotDistance;
    MinimumHeight = std::max(SkinProperties.ContainerWindow.MinimumHeight, Grid);
  }
  ORVEK_CATCH1(ContainerNumber)
}

CNPCTradeWindow::CNPCTradeWindow() : CGUIContentBody(NPCTRADE_MINIMUM_HEIGHT), MaximumHeight(NPCTRADE_MAXIMUM_HEIGHT) {}

void CNPCTradeWindow::setWares(int Number, TNPCWare* NewWares) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(NewWares != nullptr, "Wares != NULL", "NumberOfWares", Number, "", 0);
    Wares.reset(NewWares);
    NumberOfWares = Number;
  }
  ORVEK_CATCH1(Number)
}

void CNPCTradeWindow::setPlayerGoods(uint64_t NewMoney, int Count, TNPCGood* NewGoods) {
  Goods.reset(NewGoods);
  NumberOfGoods = Count;
  Money = NewMoney;
}

void CNPCTradeWindow::refreshWares() { ++WareRefreshes; }

CUnjustPointsWindowBody::CUnjustPointsWindowBody() : CGUIContentBody(SkinProperties.UnjustPointsWindow.BodyHeight) {}

void CUnjustPointsWindowBody::update() { ++Updates; }

CPremiumWindow::CPremiumWindow()
    : CContentWindow(PREMIUM_WINDOW, new CGUIContentBody(PREMIUM_BODY_HEIGHT), PREMIUM_BODY_HEIGHT),
      MinimizeButton(new CGUIButton(PREMIUM_MINIMIZE_SKIN_UP, PREMIUM_MINIMIZE_SKIN_DOWN, "", false, 0, 0, nullptr, 0)) {
  addChildLast(MinimizeButton);
  setChildPosition(MinimizeButton, SkinProperties.ContentWindow.MinimizeButton.x,
                   SkinProperties.ContentWindow.MinimizeButton.y);
}

void CPremiumWindow::setFeatures(const std::vector<const TPremiumTrigger*>& NewFeatures) {
  ORVEK_TRY {
    Features = NewFeatures;
    setSize(Width, PREMIUM_BODY_HEIGHT + GetContentWindowFrameHeight());
  }
  ORVEK_CATCH0()
}

void CPremiumWindow::highlight() {
  Highlighted = true;
  MinimizeButton->setSkins(PREMIUM_HIGHLIGHT_SKIN_UP, PREMIUM_HIGHLIGHT_SKIN_DOWN);
}

// ---------------------------------------------------------------------------

CCombatButtonWindow::CCombatButtonWindow() : ChaseButton(new CGUIButton(0, 0, "Chase opponent", false, 0, 0, nullptr, 0)) {
  addChildFirst(ChaseButton);
}

void CCombatButtonWindow::updateExpertPvPButtons() { ++ExpertUpdates; }

CStoreButtonWindow::CStoreButtonWindow() : StoreButton(new CGUIButton(0, 0, "Open store", false, 0, 0, nullptr, 0)) {
  addChildFirst(StoreButton);
}

void CStoreButtonWindow::startHighlight(int64_t Duration) {
  ORVEK_TRY { StoreButton->HighlightUntil = GetElapsedMilliseconds() + Duration; }
  ORVEK_CATCH1(Duration)
}

void CStoreButtonWindow::stopHighlight() { StoreButton->HighlightUntil = 0; }

CBaseInventoryWidget::CBaseInventoryWidget(int Identifier, int FixedHeight)
    : CContentWindow(Identifier, FixedHeight), CombatButtons(new CCombatButtonWindow), StoreButtons(new CStoreButtonWindow) {
  addChildLast(CombatButtons);
  addChildLast(StoreButtons);
}

CBigInventoryWindow::CBigInventoryWindow() : CBaseInventoryWidget(INVENTORY_WINDOW, SkinProperties.InventoryArea.Layout[0]) {}

CSmallInventoryWindow::CSmallInventoryWindow()
    : CBaseInventoryWidget(SMALLINVENTORY_WINDOW, SkinProperties.SmallInventoryWindow.Height) {}

CAutomapWindow::CAutomapWindow() : CContentWindow(AUTOMAP_WINDOW, SkinProperties.AutomapWindow.Height) {}

CStatusWindow::CStatusWindow() : CContentWindow(STATUS_WINDOW, SkinProperties.StatusWindow.Height) {}

CButtonWindow::CButtonWindow(CDialogWindow* _CheckObject, CGUIComponent* Target)
    : CContentWindow(BUTTON_WINDOW, SkinProperties.ButtonWindow.Height), CheckObject(_CheckObject) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_CheckObject != nullptr, "_CheckObject!=NULL", "", 0, "", 0);
    const int Events[7] = {14, 15, 22, 39, 603, 8, 507};
    for (int i = 0; i < 7; ++i) {
      auto* Button = new CGUIButton(0, 0, "", false, SkinProperties.ButtonWindow.ButtonX[i],
                                    SkinProperties.ButtonWindow.ButtonY, Target, Events[i]);
      addChildLast(Button);
      if (Events[i] == 39) QuestLogButton = Button;
    }
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------

CContentWindow* CreateSkillsWindow() { return new CListWindow(SKILLS_WINDOW); }
CContentWindow* CreateBattleWindow() { return new CListWindow(BATTLE_WINDOW); }
CContentWindow* CreateVIPWindow() { return new CListWindow(VIP_WINDOW); }
CContentWindow* CreateTradeWindow() { return new CContentWindow(TRADE_WINDOW, new CTradeWindow, TRADE_BODY_HEIGHT); }

CContentWindow* CreateNPCTradeWindow() {
  return new CContentWindow(NPCTRADE_WINDOW, new CNPCTradeWindow, NPCTRADE_MINIMUM_HEIGHT);
}

CContentWindow* CreateUnjustPointsWindow() {
  return new CContentWindow(UNJUSTPOINTS_WINDOW, new CUnjustPointsWindowBody,
                            SkinProperties.UnjustPointsWindow.BodyHeight);
}

CContentWindow* CreateContainerWindow(int ContainerNumber) {
  auto* Body = new TContainerWindow(ContainerNumber);
  return new CContentWindow(CONTAINER_WINDOW + ContainerNumber, Body, Body->getMinimumHeight());
}

CBaseInventoryWidget* CreateInventoryArea() { return new CBigInventoryWindow; }
CBaseInventoryWidget* CreateSmallInventoryArea() { return new CSmallInventoryWindow; }

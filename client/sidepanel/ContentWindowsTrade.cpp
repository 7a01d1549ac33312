#include "sidepanel/ContentWindowsTrade.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "shell/Preferences.h"
#include "support/MyException.h"
#include "world/Inventory.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

constexpr int MAX_TRADE_AMOUNT = 100;
// One backpack costs 20 gold, weighs 18.00 oz and holds 20 objects, or 2000
// pieces of a stackable ware.
constexpr uint64_t BACKPACK_PRICE = 20;
constexpr uint64_t BACKPACK_WEIGHT = 1800;

uint64_t PiecesPerBackpack(int Type) { return Type > 0 && GetTypeFlag(Type, CUMULATIVE) ? 2000 : 20; }

}  // namespace

int GetMaxTradeAmount(bool Buying, int Type, uint64_t Money, uint32_t Weight, uint32_t Price, int& Amount) {
  Amount = std::clamp(Amount, 0, MAX_TRADE_AMOUNT);
  if (!Buying) {
    if (!Settings.SellEquipped) {
      for (int Position = 1; Position <= BODY_POSITIONS; ++Position) {
        const TObjectInstance& Worn = GetInventoryObject(Position);
        if (Worn.Type == 0 || Worn.Type != Type) continue;
        Amount -= GetTypeFlag(Type, CUMULATIVE) ? Worn.Data : 1;
      }
      Amount = std::max(Amount, 0);
    }
    return Amount;
  }
  const uint64_t Capacity = GetPlayerCapacity();
  const uint64_t w = std::max<uint32_t>(Weight, 1), p = std::max<uint32_t>(Price, 1);
  uint64_t n = std::min<uint64_t>(Money / p, MAX_TRADE_AMOUNT);
  if (!Settings.IgnoreCapacity) n = std::min(n, Capacity / w);
  if (Settings.BuyWithBackpacks) {
    const uint64_t Per = PiecesPerBackpack(Type);
    for (; n > 0; --n) {
      const uint64_t Backpacks = (n + Per - 1) / Per;
      const bool Carried = Settings.IgnoreCapacity || w * n + BACKPACK_WEIGHT * Backpacks <= Capacity;
      if (Carried && p * n + BACKPACK_PRICE * Backpacks <= Money) break;
    }
  }
  Amount = std::min(Amount, static_cast<int>(n));
  return Amount;
}

// ---------------------------------------------------------------------------
// The player trade window.

namespace {

constexpr int BACKGROUND_SKIN = 7;
constexpr int BOX_SKIN = 160;
constexpr int SCROLL_BUTTON_RANGE = 10;
constexpr int TRADE_MINIMUM_HEIGHT = 78;
constexpr int EVENT_ACCEPT = 1;
constexpr int EVENT_COUNTER_OFFER = 21;
constexpr int OBJECTS_PER_ROW = 2;
constexpr int BUTTON_Y = 4;
constexpr int ACCEPT_BUTTON_X = 74;
constexpr int REJECT_BUTTON_X = 121;
const TRect STATUS_PLACE{4, 4, 113, 20};
const int BOX_LEFT[2] = {TRADE_OWN_BOX_LEFT, TRADE_COUNTER_BOX_LEFT};

const TTradeOffer& Offer(int Side) { return Side == 0 ? GetOwnOffer() : GetCounterOffer(); }

CGUITextRectangle* NewNameText(int X) { return new CGUITextRectangle(3, 255, 255, 255, LEFT_ALIGN, "", true, X, 2, 71, 9); }

CGUITextRectangle* NewStatusText(const char* Text) {
  return new CGUITextRectangle(3, 255, 255, 255, CENTER_ALIGN, Text, false, STATUS_PLACE.x, STATUS_PLACE.y,
                               STATUS_PLACE.width, STATUS_PLACE.height);
}

}  // namespace

CTradeNamesWindow::CTradeNamesWindow()
    : OwnName(NewNameText(TRADE_OWN_BOX_LEFT)), CounterName(NewNameText(TRADE_COUNTER_BOX_LEFT)),
      Line(new CGUIDecorateLine(true)) {
  addChildFirst(Line);
  addChildFirst(CounterName);
  addChildFirst(OwnName);
  updateDrawingList();
}

void CTradeNamesWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    setChildGeometry(OwnName, TRADE_OWN_BOX_LEFT, 2, 71, 9);
    setChildGeometry(CounterName, TRADE_COUNTER_BOX_LEFT, 2, 71, 9);
    setChildGeometry(Line, 0, NewHeight - 2, NewWidth, 2);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void CTradeNamesWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "y", Y);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "x", X, "y", Y);
    DrawSkin(Surface, X, Y, Width, Height, BACKGROUND_SKIN);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CTradeNamesWindow::updateDrawingList() {
  ORVEK_TRY {
    if (GetOwnOffer().Count > 0) OwnName->setText(GetOwnOfferName(), true);
    if (GetCounterOffer().Count > 0) CounterName->setText(GetCounterOfferName(), true);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

CTradePreviewWindow::CTradePreviewWindow()
    : ScrollBar(new CGUIButtonScrollbar(SCROLL_BUTTON_RANGE, TRect{0, 0, SkinProperties.ButtonScrollBar.Width,
                                                                   SkinProperties.ButtonScrollBar.MinimumHeight})),
      Separator(new CGUIDecorateLine(false)) {
  addChildFirst(Separator);
  addChildFirst(ScrollBar);
}

void CTradePreviewWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    ScrollBar->setPosition(NewWidth - ScrollBar->getWidth(), 0);
    ScrollBar->setSize(ScrollBar->getWidth(), NewHeight);
    setChildGeometry(Separator, 77, 0, 2, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CTradePreviewWindow::getMinimumHeight() { return ScrollBar->getMinimumHeight(); }

int CTradePreviewWindow::getGridHeight() {
  const int Longer = std::max(GetOwnOffer().Count, GetCounterOffer().Count);
  return TRADE_GRID_TOP + 1 + (Longer + OBJECTS_PER_ROW - 1) / OBJECTS_PER_ROW * TRADE_CELL_SIZE;
}

void CTradePreviewWindow::updateDrawingList() {
  ORVEK_TRY {
    const int Range = std::max(getGridHeight(), Height) - Height;
    ScrollBar->Bar->setRange(0, Range, std::clamp(ScrollBar->Bar->Value, 0, Range), Height);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CTradePreviewWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "y", Y);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "x", X, "y", Y);
    const int Scroll = ScrollBar->Bar->Value;
    const int TileHeight = SkinHeight(BACKGROUND_SKIN);
    DrawSkin(Surface, X, Y, Width - ScrollBar->getWidth(), Height, BACKGROUND_SKIN, 0,
             TileHeight > 0 ? Scroll % TileHeight : 0);
    CGUIComposite::draw(Surface, X, Y);
    const TRect Pane{X, Y, Width, Height};
    for (int Side = 0; Side < 2; ++Side) {
      const TTradeOffer& O = Offer(Side);
      for (int j = 0; j < O.Count; ++j) {
        const int CellX = (j % OBJECTS_PER_ROW) * TRADE_CELL_SIZE;
        const int CellY = (j / OBJECTS_PER_ROW) * TRADE_CELL_SIZE - Scroll;
        int Top = TRADE_GRID_TOP + CellY;
        if (Top + TRADE_BOX_SIZE <= 0 || Top > Height - 1) continue;
        int h = TRADE_BOX_SIZE;
        if (Top < 0) {
          h = Top + TRADE_BOX_SIZE;
          Top = 0;
        }
        h = std::min(h, Height - Top);
        DrawSkin(Surface, X + BOX_LEFT[Side] + CellX, Y + Top, TRADE_BOX_SIZE, h, BOX_SKIN);
        DrawObjectIcon(Surface, X + BOX_LEFT[Side] + 1 + CellX, Y + TRADE_GRID_TOP + 1 + CellY, 32, O.Objects[j],
                       SkinProperties.SidePanelColor, Pane, SkinProperties.ObjectCountText, true);
      }
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CTradePreviewWindow::findObjectAt(int X, int Y, int& Side, int& Index) {
  const int Scroll = ScrollBar->Bar->Value;
  for (Side = 0; Side < 2; ++Side) {
    const int dx = X - BOX_LEFT[Side], dy = Y + Scroll - TRADE_GRID_TOP;
    if (dx < 0 || dy < 0) continue;
    const int Column = dx / TRADE_CELL_SIZE;
    if (Column >= OBJECTS_PER_ROW || dx % TRADE_CELL_SIZE > TRADE_BOX_SIZE || dy % TRADE_CELL_SIZE > TRADE_BOX_SIZE)
      continue;
    Index = Column + dy / TRADE_CELL_SIZE * OBJECTS_PER_ROW;
    if (Index < Offer(Side).Count) return true;
  }
  return false;
}

bool CTradePreviewWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonDown(X, Y, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CTradePreviewWindow::lookAt(int X, int Y) {
  const int State = GetActionState();
  if (State >= ACTIONSTATE_DRAG && State <= ACTIONSTATE_TRADE_WITH) return true;
  int Side = 0, Index = 0;
  if (findObjectAt(X, Y, Side, Index)) SendLookAtTradeObject(Side, Index);
  return true;
}

bool CTradePreviewWindow::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonUp(X, Y, Modifiers)) return true;
    return lookAt(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

bool CTradePreviewWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleRightButtonUp(X, Y, Modifiers)) return true;
    return lookAt(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

bool CTradePreviewWindow::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2) return ScrollBar->handleMouseAction(0, 0, Action);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

CTradeAcceptWindow::CTradeAcceptWindow()
    : StatusText(NewStatusText("Please wait for a\ncounteroffer")), Line(new CGUIDecorateLine(true)) {
  addChildFirst(Line);
  addChildFirst(StatusText);
}

void CTradeAcceptWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    setChildGeometry(Line, 0, 0, NewWidth, 2);
    if (RejectButton != nullptr) setChildPosition(RejectButton, REJECT_BUTTON_X, BUTTON_Y);
    if (StatusText != nullptr)
      setChildGeometry(StatusText, STATUS_PLACE.x, STATUS_PLACE.y, STATUS_PLACE.width, STATUS_PLACE.height);
    if (AcceptButton != nullptr) setChildPosition(AcceptButton, ACCEPT_BUTTON_X, BUTTON_Y);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void CTradeAcceptWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "y", Y);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "x", X, "y", Y);
    DrawSkin(Surface, X, Y, Width, Height, BACKGROUND_SKIN);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CTradeAcceptWindow::setCancelMode(bool Cancel) {
  ORVEK_TRY {
    // The button may be the one being clicked: it goes after the event.
    if (RejectButton != nullptr) deleteChild(RejectButton);
    RejectButton = new CGUITextButton(0, 0, Cancel ? "Cancel" : "Reject", CloseTarget.Target, CloseTarget.EventID,
                                      Cancel ? "Cancel offer" : "Reject offer");
    addChildFirst(RejectButton);
    setSize(Width, Height);
  }
  ORVEK_CATCH1(Cancel)
}

void CTradeAcceptWindow::clearStatusPlace() {
  if (StatusText != nullptr) deleteChild(StatusText);
  if (AcceptButton != nullptr) deleteChild(AcceptButton);
  StatusText = nullptr;
  AcceptButton = nullptr;
}

void CTradeAcceptWindow::showAccept(CGUIComponent* EventComponent) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(EventComponent != nullptr, "EventComponent!=NULL", "", 0, "", 0);
    setCancelMode(false);
    clearStatusPlace();
    AcceptButton = new CGUITextButton(0, 0, "Accept", EventComponent, EVENT_ACCEPT, "Accept offer");
    addChildFirst(AcceptButton);
    setSize(Width, Height);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CTradeAcceptWindow::showWaiting() {
  ORVEK_TRY {
    // Run from the "Accept" button's own click: deleteChild defers its end.
    clearStatusPlace();
    StatusText = NewStatusText("Please wait for \nyour partner to accept.");
    addChildFirst(StatusText);
    setSize(Width, Height);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

CTradeWindow::CTradeWindow()
    : AcceptPane(new CTradeAcceptWindow), PreviewPane(new CTradePreviewWindow), NamesPane(new CTradeNamesWindow) {
  addChildFirst(AcceptPane);
  addChildFirst(PreviewPane);
  addChildFirst(NamesPane);
  CGUIComponent::setSize(170, 100);
}

CTradeWindow::~CTradeWindow() {
  // Only the player's close reaches here with the own offer standing.
  try {
    if (GetOwnOffer().Count > 0) SendCloseTrade();
  } catch (const std::exception&) {
  }
  CloseTradeOffers();
}

void CTradeWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const int Low = getMinimumHeight(), High = getMaximumHeight();
    NewHeight = std::clamp(NewHeight, std::min(Low, High), std::max(Low, High));
    CGUIComponent::setSize(NewWidth, NewHeight);
    setChildGeometry(NamesPane, 0, 0, NewWidth, TRADE_NAMES_HEIGHT);
    setChildGeometry(PreviewPane, 0, TRADE_NAMES_HEIGHT, NewWidth,
                     std::max(0, NewHeight - TRADE_NAMES_HEIGHT - TRADE_ACCEPT_HEIGHT));
    setChildGeometry(AcceptPane, 0, NewHeight - TRADE_ACCEPT_HEIGHT, NewWidth, TRADE_ACCEPT_HEIGHT);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CTradeWindow::getMinimumHeight() { return std::max(TRADE_MINIMUM_HEIGHT, PreviewPane->getMinimumHeight()); }

int CTradeWindow::getMaximumHeight() {
  return TRADE_NAMES_HEIGHT + PreviewPane->getGridHeight() + TRADE_ACCEPT_HEIGHT;
}

bool CTradeWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_TRADE);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CTradeWindow::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == EVENT_COUNTER_OFFER) {
      AcceptPane->showAccept(this);
    } else if (EventID == EVENT_ACCEPT) {
      SendAcceptTrade();
      AcceptPane->showWaiting();
    } else {
      return;
    }
    updateDrawingList();
  }
  ORVEK_CATCH1(EventID)
}

/*
 * Runs two trade windows, one between players and one with an NPC, and works out how much of a
 * ware can change hands. The player window draws both offers from shared offer state, and events
 * move its lower pane from waiting to accepting. The NPC window links its panes by events: a new
 * mode, new wares or new goods refill the list, the refill fires a ware event, and that sets the
 * range, price and texts of the deal. GetMaxTradeAmount decides both which list lines are grey and
 * how far the slider goes. Money must reach the deal pane before a refill.
 */
#include "sidepanel/ContentWindowsTrade.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "world/Inventory.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

// Upper limit for one deal, in both directions. It also bounds the search loop below and keeps the
// casts to int in range.
constexpr int MAX_TRADE_AMOUNT = 100;
// One backpack costs 20 gold, weighs 18.00 oz and holds 20 objects, or 2000
// pieces of a stackable ware.
constexpr uint64_t BACKPACK_PRICE = 20;
// In hundredths of an ounce, the unit of ware weights and of the capacity they are compared with.
constexpr uint64_t BACKPACK_WEIGHT = 1800;

// A type of zero or less means no ware; it is kept away from GetTypeFlag and counted as 20 to a
// backpack.
uint64_t PiecesPerBackpack(int Type) { return Type > 0 && GetTypeFlag(Type, CUMULATIVE) ? 2000 : 20; }

}  // namespace

// Amount goes in as the wanted number and comes out cut to what is possible; the same number is
// returned. A sale is limited by the goods, less what is worn, a purchase by money, capacity and
// backpacks. Money, Weight and Price do not affect a sale.
int GetMaxTradeAmount(bool Buying, int Type, uint64_t Money, uint32_t Weight, uint32_t Price, int& Amount) {
  Amount = std::clamp(Amount, 0, MAX_TRADE_AMOUNT);
  if (!Buying) {
    if (!Settings.SellEquipped) {
      for (int Position = 1; Position <= BODY_POSITIONS; ++Position) {
        // Without SellEquipped, worn pieces of this type are held back. For a stackable type Data
        // is the number of pieces in the slot, so wearing 40 of 100 leaves 60 to sell.
        const TObjectInstance& Worn = GetInventoryObject(Position);
        if (Worn.Type == 0 || Worn.Type != Type) continue;
        Amount -= GetTypeFlag(Type, CUMULATIVE) ? Worn.Data : 1;
      }
      // The worn pieces can outnumber the amount asked for, which would leave a negative result.
      Amount = std::max(Amount, 0);
    }
    return Amount;
  }
  const uint64_t Capacity = GetPlayerCapacity();
  // A free or weightless ware counts as 1 here, which keeps the divisions below from dividing by
  // zero.
  const uint64_t w = std::max<uint32_t>(Weight, 1), p = std::max<uint32_t>(Price, 1);
  // The first estimate leaves backpacks out, so it can be too high but not too low. The loop below
  // therefore needs to search downwards only.
  uint64_t n = std::min<uint64_t>(Money / p, MAX_TRADE_AMOUNT);
  if (!Settings.IgnoreCapacity) n = std::min(n, Capacity / w);
  if (Settings.BuyWithBackpacks) {
    const uint64_t Per = PiecesPerBackpack(Type);
    // Backpack costs rise in steps, so the number is lowered until ware and backpacks fit
    // together. With 1000 gold, a price of 10, 20 pieces to a backpack and capacity to spare, the
    // search starts at 100; 91 pieces would cost 910 + 100, while 90 cost 900 + 100 and fit. If
    // nothing fits it ends at 0.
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
// Event numbers have a meaning only for the component that receives them; the NPC deal pane uses 1
// and 21 for other events.
constexpr int EVENT_ACCEPT = 1;
constexpr int EVENT_COUNTER_OFFER = 21;
constexpr int OBJECTS_PER_ROW = 2;
constexpr int BUTTON_Y = 4;
constexpr int ACCEPT_BUTTON_X = 74;
constexpr int REJECT_BUTTON_X = 121;
const TRect STATUS_PLACE{4, 4, 113, 20};
// Indexed by side in the same order as Offer: 0 is the own offer, 1 the counter offer.
const int BOX_LEFT[2] = {TRADE_OWN_BOX_LEFT, TRADE_COUNTER_BOX_LEFT};

const TTradeOffer& Offer(int Side) { return Side == 0 ? GetOwnOffer() : GetCounterOffer(); }

CGUITextRectangle* NewNameText(int X) {
  return new CGUITextRectangle(3, 255, 255, 255, LEFT_ALIGN, "", true, X, 2, 71, 9);
}

CGUITextRectangle* NewStatusText(const char* Text) {
  return new CGUITextRectangle(3, 255, 255, 255, CENTER_ALIGN, Text, false, STATUS_PLACE.x, STATUS_PLACE.y,
                               STATUS_PLACE.width, STATUS_PLACE.height);
}

}  // namespace

// updateDrawingList at the end picks up the names of offers that already stand when the window is
// made.
CTradeNamesWindow::CTradeNamesWindow()
    : OwnName(NewNameText(TRADE_OWN_BOX_LEFT)),
      CounterName(NewNameText(TRADE_COUNTER_BOX_LEFT)),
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

// A name is set only once its offer holds objects; until then the label keeps the text it has.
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

// The new size must be stored before updateDrawingList, which derives the scroll range from
// Height.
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

// The longer offer decides the height, as both sides scroll together. Rows are rounded up, so 5
// objects at two to a row need 3 rows.
int CTradePreviewWindow::getGridHeight() {
  const int Longer = std::max(GetOwnOffer().Count, GetCounterOffer().Count);
  return TRADE_GRID_TOP + 1 + (Longer + OBJECTS_PER_ROW - 1) / OBJECTS_PER_ROW * TRADE_CELL_SIZE;
}

// The range is the part of the grid that does not fit: a grid of 200 in a pane of 120 scrolls by
// 80, a grid of 100 not at all. The old position is clamped into the new range, so the pane does
// not stay scrolled past the end when it grows.
void CTradePreviewWindow::updateDrawingList() {
  ORVEK_TRY {
    const int Range = std::max(getGridHeight(), Height) - Height;
    ScrollBar->Bar->setRange(0, Range, std::clamp(ScrollBar->Bar->Value, 0, Range), Height);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

// The background is shifted by the scroll position modulo its tile height, so it moves along with
// the boxes. Children are drawn first, then the boxes and icons over them.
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
        // Boxes wholly above or below the pane are skipped. One that is partly above starts at the
        // pane's top edge with the rest of its height: a Top of -10 loses 10 rows of pixels.
        if (Top + TRADE_BOX_SIZE <= 0 || Top > Height - 1) continue;
        int h = TRADE_BOX_SIZE;
        if (Top < 0) {
          h = Top + TRADE_BOX_SIZE;
          Top = 0;
        }
        h = std::min(h, Height - Top);
        DrawSkin(Surface, X + BOX_LEFT[Side] + CellX, Y + Top, TRADE_BOX_SIZE, h, BOX_SKIN);
        // The icon keeps its unclipped place, unlike the box, and is handed the pane rectangle
        // instead.
        DrawObjectIcon(Surface, X + BOX_LEFT[Side] + 1 + CellX, Y + TRADE_GRID_TOP + 1 + CellY, 32, O.Objects[j],
                       SkinProperties.SidePanelColor, Pane, SkinProperties.ObjectCountText, true);
      }
    }
  }
  ORVEK_CATCH2(X, Y)
}

// Turns a point in the pane back into a cell, the reverse of the layout in draw, with the scroll
// position added to Y. Side and Index are written during the search and mean something only when
// the result is true.
bool CTradePreviewWindow::findObjectAt(int X, int Y, int& Side, int& Index) {
  const int Scroll = ScrollBar->Bar->Value;
  for (Side = 0; Side < 2; ++Side) {
    const int dx = X - BOX_LEFT[Side], dy = Y + Scroll - TRADE_GRID_TOP;
    // Has to come before the divisions: they round towards zero, so a point just left of the boxes
    // or above them would otherwise count as column or row 0.
    if (dx < 0 || dy < 0) continue;
    const int Column = dx / TRADE_CELL_SIZE;
    if (Column >= OBJECTS_PER_ROW || dx % TRADE_CELL_SIZE > TRADE_BOX_SIZE || dy % TRADE_CELL_SIZE > TRADE_BOX_SIZE)
      continue;
    // Cells are numbered row by row, so column 1 of row 2 is index 5. A cell past the end of the
    // offer is empty and gives no hit.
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

// Sends a look request for the object under the pointer. While the action state lies between the
// drag and trade-with states the click is consumed without one, so this range depends on the order
// of the state constants.
bool CTradePreviewWindow::lookAt(int X, int Y) {
  const int State = GetActionState();
  if (State >= ACTIONSTATE_DRAG && State <= ACTIONSTATE_TRADE_WITH) return true;
  int Side = 0, Index = 0;
  if (findObjectAt(X, Y, Side, Index)) SendLookAtTradeObject(Side, Index);
  return true;
}

// Children come first, so a release that the scroll bar handles does not also look at an object.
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

// Actions 1 and 2 that no child took go to the scroll bar at a fixed point, so they work wherever
// the pointer stands in the pane.
bool CTradePreviewWindow::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2) return ScrollBar->handleMouseAction(0, 0, Action);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Begins with the waiting text; the buttons are made later by setCancelMode and showAccept.
CTradeAcceptWindow::CTradeAcceptWindow()
    : StatusText(NewStatusText("Please wait for a\ncounteroffer")), Line(new CGUIDecorateLine(true)) {
  addChildFirst(Line);
  addChildFirst(StatusText);
}

// The text and the buttons come and go, so each is tested before it is placed. The methods that
// replace them call this again with the same size to put the new parts, created at 0,0, in
// position.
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

// Replaces the button rather than relabelling it. CloseTarget is read while the new button is
// built, so it has to be set before this call.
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

// The status text and the Accept button share one part of the pane, so both are removed before
// either is made. Clearing the pointers stops setSize from placing a deleted child and a later
// call from deleting it twice.
void CTradeAcceptWindow::clearStatusPlace() {
  if (StatusText != nullptr) deleteChild(StatusText);
  if (AcceptButton != nullptr) deleteChild(AcceptButton);
  StatusText = nullptr;
  AcceptButton = nullptr;
}

// Used when a counter offer is there. EventComponent receives the click on Accept, and the other
// button goes back to "Reject".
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

// The button for closing the trade is left alone, so the player can still withdraw while waiting.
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

// The qualified call bypasses this class's own setSize, so the panes are not laid out here but on
// the next setSize.
CTradeWindow::CTradeWindow()
    : AcceptPane(new CTradeAcceptWindow), PreviewPane(new CTradePreviewWindow), NamesPane(new CTradeNamesWindow) {
  addChildFirst(AcceptPane);
  addChildFirst(PreviewPane);
  addChildFirst(NamesPane);
  CGUIComponent::setSize(170, 100);
}

// An exception leaving a destructor would end the program, so a std::exception from sending is
// swallowed and CloseTradeOffers still runs.
CTradeWindow::~CTradeWindow() {
  // Only the player's close reaches here with the own offer standing.
  try {
    if (GetOwnOffer().Count > 0) SendCloseTrade();
  } catch (const std::exception&) {
  }
  CloseTradeOffers();
}

// The maximum follows the offers and can drop below the minimum when they are short. The two
// limits are therefore put in order first, as std::clamp is undefined with a lower bound above the
// upper one. The preview takes what the names and accept panes leave, never less than 0.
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

// Grows with the longer offer, so the allowed height changes as objects are added.
int CTradeWindow::getMaximumHeight() { return TRADE_NAMES_HEIGHT + PreviewPane->getGridHeight() + TRADE_ACCEPT_HEIGHT; }

// The help frame covers the whole parent window: the offsets of this body are taken off the anchor
// and the parent's size is used, which needs a parent.
bool CTradeWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_TRADE);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// A counter offer brings up the Accept button with this window as its target, so the click returns
// here as EVENT_ACCEPT. The request is sent first, then the pane goes to waiting, which removes
// the button that was clicked. Other events change nothing.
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

// ---------------------------------------------------------------------------
// The NPC trade window.

namespace {

constexpr int EVENT_BUY = 12;
constexpr int EVENT_SELL = 13;
constexpr int EVENT_MODE = 40;
constexpr int EVENT_WARE = 41;
constexpr int EVENT_SLIDER = 21;
constexpr int EVENT_OK = 1;
constexpr int BUY_SELL_HEIGHT = 28;
constexpr int DEAL_HEIGHT = 66;
// Comes to 48, which is also the list height that getListHeight gives for three lines.
constexpr int WARES_MINIMUM_HEIGHT = 12 * 3 + 2 * 5 + 1 * 2;
constexpr int WARE_LINE_HEIGHT = 14;
constexpr int WARE_LINE_LENGTH = 54;
// Longest ware name that is passed on, without the closing zero; buffers need one byte more.
constexpr int WARE_NAME_LENGTH = 34;
constexpr TTextStyle WARE_STYLE{4, 176, 176, 176, LEFT_ALIGN};
constexpr TTextStyle GREY_WARE_STYLE{4, 128, 128, 128, LEFT_ALIGN};
constexpr TTextStyle DEAL_VALUE_STYLE{4, 176, 176, 176, RIGHT_ALIGN};

// A price of zero marks a ware that is not traded in this direction; fillList leaves it out.
uint32_t ModePrice(const TNPCWare& Ware, bool Buying) { return Buying ? Ware.BuyPrice : Ware.SellPrice; }

uint64_t PiecesPerBackpackOf(int Type) { return Type >= 1 ? PiecesPerBackpack(Type) : 20; }

}  // namespace

// Order 1 sorts by price, order 2 by weight when buying and by amount owned, largest first, when
// selling; other values sort by name. Ties fall back to the name. Equal wares compare as false
// both ways, which std::sort requires.
bool TWareComparator::operator()(const TNPCWare& A, const TNPCWare& B) const {
  if (Order == 1) {
    const uint32_t KeyA = ModePrice(A, Buying), KeyB = ModePrice(B, Buying);
    if (KeyA != KeyB) return KeyA < KeyB;
  } else if (Order == 2 && Buying) {
    if (A.Weight != B.Weight) return A.Weight < B.Weight;
  } else if (Order == 2) {
    if (A.Amount != B.Amount) return A.Amount > B.Amount;
  }
  return CompareTextNoCase(A.Name, B.Name, -1) < 0;
}

CNPCTradeBuySellWindow::CNPCTradeBuySellWindow(CGUIComponent* OwnerWindow)
    : Owner{OwnerWindow, EVENT_MODE},
      BuyButton(new CGUITextCheckButton(0, 0, "Buy", 13, 14, this, EVENT_BUY, "Buy items from the NPC",
                                        "You are currently buying items from the NPC", true)),
      SellButton(new CGUITextCheckButton(0, 0, "Sell", 13, 14, this, EVENT_SELL, "Sell items to the NPC",
                                         "You are currently selling items to the NPC", false)) {
  addChildFirst(SellButton);
  addChildFirst(BuyButton);
}

void CNPCTradeBuySellWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    const auto& Look = SkinProperties.NPCTradeWindow;
    setChildPosition(BuyButton, Look.BuyTab.x, Look.BuyTab.y);
    setChildPosition(SellButton, Look.SellTab.x, Look.SellTab.y);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void CNPCTradeBuySellWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "y", Y);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "x", X, "y", Y);
    DrawSkin(Surface, X, Y, Width, Height, BACKGROUND_SKIN);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// Buying must be set before the owner is told, because CNPCTradeWindow reads it from here on
// EVENT_MODE. The owner is also told when the mode stays the same, and the list is then refilled.
void CNPCTradeBuySellWindow::handleEvent(int Event) {
  ORVEK_TRY {
    if (Event != EVENT_BUY && Event != EVENT_SELL) return;
    // A click on the pressed button keeps the mode.
    Buying = Event == EVENT_BUY;
    BuyButton->Checked = Buying;
    SellButton->Checked = !Buying;
    Owner.fire();
  }
  ORVEK_CATCH1(Event)
}

// The list box reports to the owner window directly, with the same event that fillList fires after
// a refill.
CNPCTradeWaresWindow::CNPCTradeWaresWindow(CGUIComponent* OwnerWindow)
    : Owner{OwnerWindow, EVENT_WARE}, List(new CGUIListbox(OwnerWindow, EVENT_WARE, nullptr, 0)) {
  addChildFirst(List);
}

void CNPCTradeWaresWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    setChildGeometry(List, 0, 0, NewWidth, NewHeight);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CNPCTradeWaresWindow::getMinimumHeight() { return WARES_MINIMUM_HEIGHT; }

// Height at which no line is hidden: 10 lines need 146, while one or two lines still get the
// minimum of 48.
int CNPCTradeWaresWindow::getListHeight() { return std::max(WARES_MINIMUM_HEIGHT, WARE_LINE_HEIGHT * List->Lines + 6); }

void CNPCTradeWaresWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "y", Y);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "x", X, "y", Y);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// Asks for the wares menu through the message queue; the first value is 1 when buying and 0 when
// selling.
bool CNPCTradeWaresWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    GUIMessageQueue.PushMessage({MSG_WARES_CONTEXT_MENU, Buying ? 1 : 0, 0});
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Takes ownership of the array. Selected points into the old array, so its type and data are
// copied before reset frees it. A negative count is treated as 0.
void CNPCTradeWaresWindow::setWares(bool _Buying, int _Count, TNPCWare* _Wares) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Wares != nullptr, "_Wares != NULL", "Count", _Count, "", 0);
    // The selected ware, by type and data, stays selected in the new offer.
    const TNPCWare* Selected = findSelectedWare();
    const bool Remembered = Selected != nullptr;
    const int KeptType = Remembered ? Selected->ObjectType : 0, KeptData = Remembered ? Selected->Data : 0;
    Wares.reset(_Wares);
    Count = std::max(_Count, 0);
    Buying = _Buying;
    fillList(Remembered, KeptType, KeptData);
  }
  ORVEK_CATCH1(_Count)
}

// The selection survives the change, since findSelectedWare goes by the list positions of the last
// fill and not by the mode. It is lost if the ware has no price in the new mode.
void CNPCTradeWaresWindow::setBuying(bool _Buying) {
  ORVEK_TRY {
    Buying = _Buying;
    fillList();
  }
  ORVEK_CATCH1(_Buying)
}

// Takes ownership of the goods at once, so they are freed on each way out, including a failed
// check. The money is stored even when there are no wares yet, so that a later setWares can use
// it.
void CNPCTradeWaresWindow::setPlayerGoods(uint64_t _Money, int N, TNPCGood* PlayerGoods) {
  ORVEK_TRY {
    std::unique_ptr<TNPCGood[]> Goods(PlayerGoods);
    ORVEK_CHECK_TEXT(PlayerGoods != nullptr, "_PlayerGoods != NULL", "N", N, "", 0);
    Money = _Money;
    if (Wares == nullptr || Count <= 0) return;
    for (int i = 0; i < Count; ++i) {
      TNPCWare& Ware = Wares[i];
      // Starts from zero, so a ware the player no longer has does not keep its old amount.
      Ware.Amount = 0;
      for (int g = 0; g < N; ++g) {
        const TNPCGood& Good = Goods[g];
        // Type and data must both match, and type 0 never does. The first match is taken; further
        // entries of the same kind are not added up.
        if (Good.ObjectType != 0 && Good.ObjectType == Ware.ObjectType && Good.Data == Ware.Data) {
          Ware.Amount = Good.Amount;
          break;
        }
      }
    }
    fillList();
  }
  ORVEK_CATCH1(N)
}

// The outputs are cleared first, so no selection yields an empty name and zeros, which the deal
// pane takes as no ware. rName must hold WARE_NAME_LENGTH + 1 bytes. When selling, Weight stays 0.
void CNPCTradeWaresWindow::getSelectedWare(char* rName, int& Type, int& Data, uint32_t& Weight, uint32_t& Price,
                                           int& Amount) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(rName != nullptr, "rName != NULL", "", 0, "", 0);
    rName[0] = 0;
    Type = Data = Amount = 0;
    Weight = Price = 0;
    const int Selected = List->getSelection();
    if (Wares == nullptr || Selected < 0 || Selected > Count - 1) return;
    for (int i = 0; i < Count; ++i) {
      const TNPCWare& Ware = Wares[i];
      // A list line is not an index into Wares, because wares without a price are left out of the
      // list.
      if (Ware.ListPosition != Selected) continue;
      std::snprintf(rName, WARE_NAME_LENGTH + 1, "%s", Ware.Name);
      Type = Ware.ObjectType;
      Data = Ware.Data;
      if (Buying) {
        Weight = Ware.Weight;
        Price = Ware.BuyPrice;
        // Just the upper limit; GetMaxTradeAmount cuts it down later in setWare.
        Amount = 100;
      } else {
        Price = Ware.SellPrice;
        Amount = static_cast<int>(std::min<uint32_t>(Ware.Amount, 100));
      }
      return;
    }
  }
  ORVEK_CATCH0()
}

// The selection must not be negative: unlisted wares carry position -1 and would match it. The
// pointer holds until the array is sorted or replaced.
const TNPCWare* CNPCTradeWaresWindow::findSelectedWare() {
  const int Selected = List->getSelection();
  for (int i = 0; Wares != nullptr && i < Count && Selected >= 0; ++i)
    if (Wares[i].ListPosition == Selected) return &Wares[i];
  return nullptr;
}

// Hands on the type and data and not the pointer, because the sort moves the wares about in the
// array.
void CNPCTradeWaresWindow::fillList() {
  ORVEK_TRY {
    const TNPCWare* Kept = findSelectedWare();
    fillList(Kept != nullptr, Kept != nullptr ? Kept->ObjectType : 0, Kept != nullptr ? Kept->Data : 0);
  }
  ORVEK_CATCH0()
}

// Rebuilds the list for the current mode. The first visible line is read before the list is
// cleared and set again at the end, so the view does not jump. Sorting comes before the positions
// are given out, as they follow the sorted order. The owner is told even if the same ware stays
// selected, because its amount or the money may have changed. Without wares nothing happens and no
// event is fired.
void CNPCTradeWaresWindow::fillList(bool Remembered, int KeptType, int KeptData) {
  ORVEK_TRY {
    if (Wares == nullptr) return;
    ++ListsMade;
    const int FirstVisible = List->Lines > 1 ? List->getFirstVisibleLine() : 0;
    List->clear();
    std::sort(Wares.get(), Wares.get() + Count,
              TWareComparator{Buying ? Settings.SortOrderBuy : Settings.SortOrderSell, Buying});
    int NewSelection = -1;
    char Line[128];
    for (int i = 0; i < Count; ++i) {
      TNPCWare& Ware = Wares[i];
      const uint32_t Price = ModePrice(Ware, Buying);
      if (Price == 0) {
        // Overwrites the position from the last fill, which could otherwise match a line that now
        // belongs to another ware.
        Ware.ListPosition = -1;
        continue;
      }
      // The weight is in hundredths of an ounce, so 1805 is shown as "18.05 oz".
      std::snprintf(Line, sizeof Line, "%s: %u gold, %u.%02u oz", Ware.Name, static_cast<unsigned>(Price),
                    static_cast<unsigned>(Ware.Weight / 100), static_cast<unsigned>(Ware.Weight % 100));
      // Cuts long lines to 54 characters. The index lies within the buffer, and a shorter line
      // already ends before it.
      Line[WARE_LINE_LENGTH] = 0;
      bool Tradable;
      if (Buying) {
        int Amount = 100;
        // Whether at least one piece can be bought with the present money, capacity and settings.
        // If not, the line turns grey but can still be listed and selected.
        Tradable = GetMaxTradeAmount(true, Ware.ObjectType, Money, Ware.Weight, Ware.BuyPrice, Amount) > 0;
      } else {
        // Limited to 100 while still unsigned, so a very large amount cannot turn negative in the
        // cast.
        int Amount = static_cast<int>(std::min<uint32_t>(Ware.Amount, 100));
        Tradable = Ware.Amount >= 1 && GetMaxTradeAmount(false, Ware.ObjectType, Money, Ware.Weight, Price, Amount) > 0;
      }
      // Lines is the number of lines so far and thus the index of the one added next, so it must
      // be read before addLine.
      Ware.ListPosition = List->Lines;
      List->addLine(Line, Tradable ? WARE_STYLE : GREY_WARE_STYLE, boost::any());
      if (Remembered && Ware.ObjectType == KeptType && Ware.Data == KeptData) NewSelection = Ware.ListPosition;
    }
    List->select(NewSelection);
    if (List->Scrollbar != nullptr) List->Scrollbar->Bar->setValue(FirstVisible);
    Owner.fire();
  }
  ORVEK_CATCH0()
}

// The slider and the Ok button report to this pane itself and not to the surrounding window.
CNPCTradeDealWindow::CNPCTradeDealWindow()
    : AmountSlider(new CGUIButtonSlider(0, 100, 0, 11, this, EVENT_SLIDER)),
      AmountLabel(new CGUITextRectangle(WARE_STYLE, "Amount:", false, 0, 0, 0, 0)),
      AmountValue(new CGUITextRectangle(DEAL_VALUE_STYLE, "1", false, 0, 0, 0, 0)),
      PriceLabel(new CGUITextRectangle(WARE_STYLE, "Price:", false, 0, 0, 0, 0)),
      PriceValue(new CGUITextRectangle(DEAL_VALUE_STYLE, "0", false, 0, 0, 0, 0)),
      GoldLabel(new CGUITextRectangle(WARE_STYLE, "Gold:", false, 0, 0, 0, 0)),
      GoldValue(new CGUITextRectangle(DEAL_VALUE_STYLE, "0", false, 0, 0, 0, 0)),
      OkButton(new CGUITextButton(0, 0, "Ok", this, EVENT_OK, "")) {
  for (CGUIComponent* Part : {static_cast<CGUIComponent*>(OkButton), static_cast<CGUIComponent*>(GoldValue),
                              static_cast<CGUIComponent*>(GoldLabel), static_cast<CGUIComponent*>(PriceValue),
                              static_cast<CGUIComponent*>(PriceLabel), static_cast<CGUIComponent*>(AmountValue),
                              static_cast<CGUIComponent*>(AmountLabel), static_cast<CGUIComponent*>(AmountSlider)})
    addChildFirst(Part);
}

// At a width of 170 the slider and the texts are 115 wide, which leaves the right side to the icon
// and the Ok button. A label and its value share one rectangle and are kept apart by left and
// right alignment.
void CNPCTradeDealWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    const int Wc = std::max(NewWidth - 3 * 4 - 43, 0);
    setChildGeometry(AmountSlider, 4, 4, Wc, 12);
    const int Rows[3] = {20, 36, 52};
    CGUITextRectangle* Labels[3] = {AmountLabel, PriceLabel, GoldLabel};
    CGUITextRectangle* Values[3] = {AmountValue, PriceValue, GoldValue};
    for (int i = 0; i < 3; ++i) {
      setChildGeometry(Labels[i], 4, Rows[i], Wc, 12);
      setChildGeometry(Values[i], 4, Rows[i], Wc, 12);
    }
    setChildPosition(OkButton, 121, 42);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The box is always drawn, the icon only once a ware is chosen.
void CNPCTradeDealWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "y", Y);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "x", X, "y", Y);
    DrawSkin(Surface, X, Y, Width, Height, BACKGROUND_SKIN);
    DrawSkin(Surface, X + Width - 38, Y + 4, TRADE_BOX_SIZE, TRADE_BOX_SIZE, BOX_SKIN);
    if (WareType > 0)
      DrawObjectIcon(Surface, X + Width - 37, Y + 5, 32, TObjectInstance(WareType, WareData),
                     SkinProperties.SidePanelColor, TRect{X + Width - 37, Y + 5, 32, 32},
                     SkinProperties.ObjectCountText, false);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

bool CNPCTradeDealWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonDown(X, Y, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The look comes before the children handle the click, and both take place whatever the children
// return.
bool CNPCTradeDealWindow::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    lookAtWare(X, Y);
    CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CNPCTradeDealWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    lookAtWare(X, Y);
    CGUIComposite::handleRightButtonUp(X, Y, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CNPCTradeDealWindow::handleEvent(int Event) {
  ORVEK_TRY {
    if (Event == EVENT_SLIDER) updateDeal();
    if (Event == EVENT_OK) performDeal();
  }
  ORVEK_CATCH1(Event)
}

// A new ware starts at 1 when buying and at the most possible when selling: with 30 pieces to
// sell, 100 is clamped to 30. The same type keeps the chosen amount, so a refill does not reset
// the slider; the comparison must come before WareType is overwritten. If nothing can be traded,
// the range shrinks to 0. Money must be up to date, as the maximum depends on it.
void CNPCTradeDealWindow::setWare(bool _Buying, const char* _Name, int Type, int Data, uint32_t Weight, uint32_t Price,
                                  int Amount) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Name != nullptr, "_Name != NULL", "Type", Type, "Data", Data);
    int Start = _Buying ? 0 : 100;
    if (Type == WareType) Start = AmountSlider->Slider->Value;
    Buying = _Buying;
    WareName.assign(_Name, strnlen(_Name, WARE_NAME_LENGTH));
    WareType = Type;
    WareData = Data;
    WarePrice = Price;
    const int Max = GetMaxTradeAmount(Buying, Type, Money, Weight, Price, Amount);
    const int Chosen = Max == 0 ? 0 : std::clamp(Start, 1, Max);
    AmountSlider->Slider->setRange(Max > 0 ? 1 : 0, Max, Chosen, 1);
    updateDeal();
  }
  ORVEK_CATCH2(Type, Data)
}

// Purchases in backpacks pay 20 gold for each one begun: 45 pieces at 10 gold, 20 to a backpack,
// need 3 and cost 450 + 60 = 510. Amount must not be negative. The price is widened before
// multiplying, so the product does not overflow 32 bits.
uint64_t CNPCTradeDealWindow::getTotal(int Amount) const {
  const uint64_t Per = PiecesPerBackpackOf(WareType);
  const uint64_t Charge = Buying && Settings.BuyWithBackpacks ? (Amount + Per - 1) / Per * 20 : 0;
  return Charge + static_cast<uint64_t>(WarePrice) * static_cast<uint64_t>(Amount);
}

// Derives the texts and the Ok tooltip from the slider, the ware and the money, so it must run
// after any of them changes. Gold and bank balance are capped before the cast, since larger values
// would turn negative. An amount of 0 gives the request to select an item, even with a ware
// chosen.
void CNPCTradeDealWindow::updateDeal() {
  ORVEK_TRY {
    const int Amount = std::clamp(AmountSlider->Slider->Value, 0, 100);
    AmountValue->setText(std::to_string(Amount).c_str(), false);
    const uint64_t Total = getTotal(Amount);
    PriceValue->setText(std::to_string(Total).c_str(), false);
    GoldValue->setText(std::to_string(Money).c_str(), false);
    GoldValue->Tooltip = FormatMoneyText(static_cast<int64_t>(std::min<uint64_t>(PlayerData.Gold, INT64_MAX)),
                                         static_cast<int64_t>(std::min<uint64_t>(PlayerData.BankBalance, INT64_MAX)));
    if (WareType < 1 || Amount < 1)
      Description = std::string("Please select an item you want to ") + (Buying ? "buy" : "sell");
    else
      Description = std::string(Buying ? "Buy " : "Sell ") + std::to_string(Amount) + "x " + WareName + " for " +
                    std::to_string(Total) + " gold";
    OkButton->Tooltip = Description;
  }
  ORVEK_CATCH0()
}

// Does nothing without a ware or with the slider at 0. The current settings are sent along with
// the request; amounts and money shown here stay as they are until setPlayerGoods brings new ones.
void CNPCTradeDealWindow::performDeal() {
  ORVEK_TRY {
    if (WareType == 0 || AmountSlider->Slider->Value <= 0) return;
    const int Amount = std::clamp(AmountSlider->Slider->Value, 1, 100);
    if (Buying)
      SendBuyFromNpc(WareType, WareData, Amount, Settings.IgnoreCapacity, Settings.BuyWithBackpacks);
    else
      SendSellToNpc(WareType, WareData, Amount, Settings.SellEquipped);
  }
  ORVEK_CATCH0()
}

// Hits the icon box at the upper right, edges included: at a width of 170 that is X from 132 to
// 167 and Y from 4 to 39.
void CNPCTradeDealWindow::lookAtWare(int X, int Y) {
  if (WareType != 0 && X >= Width - 38 && X <= Width - 3 && Y >= 4 && Y <= 39) SendLookAtNpcWare(WareType, WareData);
}

// updateDeal runs once here so that the texts match the pane's state before the first ware event.
CNPCTradeWindow::CNPCTradeWindow()
    : BuySellPane(new CNPCTradeBuySellWindow(this)),
      WaresPane(new CNPCTradeWaresWindow(this)),
      DealPane(new CNPCTradeDealWindow) {
  addChildFirst(BuySellPane);
  addChildFirst(WaresPane);
  addChildFirst(DealPane);
  DealPane->updateDeal();
}

// Closing is reported each time, whoever ends the window. Exceptions are held back because none
// may leave a destructor.
CNPCTradeWindow::~CNPCTradeWindow() {
  try {
    SendCloseNpcTrade();
    GUIMessageQueue.PushMessage({MSG_REARRANGE_SIDE_PANEL, 0, 0});
  } catch (const std::exception&) {
  }
}

// The list height is at least its minimum, so the wares pane keeps 48 pixels or more between the
// two fixed panes.
void CNPCTradeWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const int Low = getMinimumHeight(), High = getMaximumHeight();
    NewHeight = std::clamp(NewHeight, std::min(Low, High), std::max(Low, High));
    CGUIComponent::setSize(NewWidth, NewHeight);
    setChildGeometry(BuySellPane, 0, 0, NewWidth, BUY_SELL_HEIGHT);
    setChildGeometry(WaresPane, 0, BUY_SELL_HEIGHT, NewWidth, NewHeight - BUY_SELL_HEIGHT - DEAL_HEIGHT);
    setChildGeometry(DealPane, 0, NewHeight - DEAL_HEIGHT, NewWidth, DEAL_HEIGHT);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// With the fixed panes of 28 and 66 this comes to 142.
int CNPCTradeWindow::getMinimumHeight() { return WaresPane->getMinimumHeight() + BUY_SELL_HEIGHT + DEAL_HEIGHT; }

int CNPCTradeWindow::getMaximumHeight() { return WaresPane->getListHeight() + BUY_SELL_HEIGHT + DEAL_HEIGHT; }

bool CNPCTradeWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_NPC_TRADE);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// A new mode refills the list, and the refill fires EVENT_WARE, which comes back here and carries
// the selected ware to the deal pane. With no selection the zeros and the empty name clear the
// deal.
void CNPCTradeWindow::handleEvent(int Event) {
  ORVEK_TRY {
    if (Event == EVENT_MODE) {
      WaresPane->setBuying(BuySellPane->Buying);
    } else if (Event == EVENT_WARE) {
      char Name[WARE_NAME_LENGTH + 1];
      int Type = 0, Data = 0, Amount = 0;
      uint32_t Weight = 0, Price = 0;
      WaresPane->getSelectedWare(Name, Type, Data, Weight, Price, Amount);
      DealPane->setWare(BuySellPane->Buying, Name, Type, Data, Weight, Price, Amount);
    }
  }
  ORVEK_CATCH1(Event)
}

// Passes ownership of the array on to the wares pane, together with the mode chosen by the
// buttons.
void CNPCTradeWindow::setWares(int NumberOfWares, TNPCWare* Wares) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Wares != nullptr, "Wares != NULL", "NumberOfWares", NumberOfWares, "", 0);
    WaresPane->setWares(BuySellPane->Buying, NumberOfWares, Wares);
  }
  ORVEK_CATCH1(NumberOfWares)
}

// The deal pane needs the money first: refilling the wares fires the ware event, and setWare then
// works out the slider's maximum from it.
void CNPCTradeWindow::setPlayerGoods(uint64_t Money, int Count, TNPCGood* PlayerGoods) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(PlayerGoods != nullptr, "PlayerGoods != NULL", "Count", Count, "", 0);
    DealPane->Money = Money;
    WaresPane->setPlayerGoods(Money, Count, PlayerGoods);
  }
  ORVEK_CATCH1(Count)
}

// For changes to the settings that fillList reads, such as sort order, capacity or backpacks;
// selection and scroll position are kept.
void CNPCTradeWindow::refreshWares() {
  ORVEK_TRY { WaresPane->fillList(); }
  ORVEK_CATCH0()
}

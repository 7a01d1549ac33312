/*
 * Lays out, draws and operates the window of one open container, turning mouse actions into client
 * commands or queued messages. The body stacks a scrolling slot grid over an optional paging
 * footer, and all three look the container's view up by number and must cope with its absence.
 * Pointer handling maps a point to a slot of the page, then to an object, and the shared action
 * state decides what a left release means. Nothing here changes the container itself: commands go
 * out, and a later refresh or draw shows what the view then holds. Sizes have to be set before the
 * scroll range is computed, because the range depends on the height.
 */
#include "sidepanel/ContentWindowsContainer.h"

#include <algorithm>
#include <cstdio>

#include "chat/Talk.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Objects.h"
#include "world/tcontainerview.h"

namespace {

constexpr int BACKGROUND_SKIN = 7;
constexpr int EMPTY_SLOT_SKIN = 160;
constexpr int HIGHLIGHT_SKIN = 163;
constexpr int PREVIOUS_PAGE_SKIN_UP = 425;
constexpr int PREVIOUS_PAGE_SKIN_DOWN = 426;
constexpr int NEXT_PAGE_SKIN_UP = 427;
constexpr int NEXT_PAGE_SKIN_DOWN = 428;
constexpr int SCROLL_BUTTON_RANGE = 10;
constexpr int EVENT_UP = 3;
// The footer names itself as owner of its two buttons, so these numbers come back to its own
// handleEvent.
constexpr int EVENT_PREVIOUS_PAGE = 5;
constexpr int EVENT_NEXT_PAGE = 6;

// Rounds up, so a partly filled row counts as a whole one: 7 objects give (7 + 3) / 4 = 2 rows, 20
// give 5, and 0 give none.
int Rows(int Objects) { return (Objects + CONTAINER_SLOTS_PER_ROW - 1) / CONTAINER_SLOTS_PER_ROW; }

// Queues the message rather than opening a menu or dialog from within the mouse handler. Most
// messages here carry no data, so whoever handles them depends on state stored beforehand, such as
// the used object.
void Post(int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) { GUIMessageQueue.PushMessage({Type, Data1, Data2}); }

}  // namespace

// The result may be null at any call, even if an earlier call found the view, so callers test it
// before use.
const TContainerView* FindContainerView(int ContainerNumber) {
  return TContainerViewManager::getInstance()->FindView(ContainerNumber);
}

// ---------------------------------------------------------------------------
// The object actions shared with the inventory.

void UseWithTarget(int ToX, int ToY, int ToZ, int TargetType, int TargetStackPos) {
  int sx = 0, sy = 0, sz = 0, SourcePos = 0;
  // The four variables are filled in by this call; a type of 0 stands for no object and ends the
  // action below.
  const TObjectInstance Source = GetUsedObject(sx, sy, sz, SourcePos);
  // A creature is never used with an object; the map does not store one.
  if (Source.Type == 0 || TargetType == 0 || Source.Type == CREATURE) return;
  // An object of a hotkey names its data in place of a stack position.
  if (sx == PLACE_OFF_MAP && sy == 0) SourcePos = Source.Data;
  // A hotkey's object with data 7 at (65535, 0, 0) thus sends 7 where an object from a container
  // would send its stack position.
  SendUseObjectWithObject(sx, sy, sz, Source.Type, SourcePos, ToX, ToY, ToZ, TargetType, TargetStackPos);
}

// The order of the tests sets the priority: Shift comes first, so Shift with Ctrl still looks, and
// the scheme of the settings is asked after that.
void ClickObject(const TObjectInstance& Object, int x, int y, int z, int StackPos, int WindowIndex, int Modifiers) {
  if (Object.Type == 0) return;
  const bool Shift = (Modifiers & GUIKEY_SHIFT) != 0, Ctrl = (Modifiers & GUIKEY_CTRL) != 0;
  if (Shift) {
    SendLookAtObject(x, y, z, Object.Type, StackPos);
    return;
  }
  // The menu with Ctrl under "ClassicControl", without it otherwise.
  if (Ctrl == Settings.ClassicControl) {
    // The message does not name the object, so the caller must have stored it as looked at and
    // used before calling; the same goes for the "use with" message below.
    Post(MSG_OBJECT_CONTEXT_MENU);
    return;
  }
  if (GetObjectFlag(Object, USEWITH)) {
    Post(MSG_START_USE_WITH);
    return;
  }
  // Reached when the object needs no target. The command goes out at once, and WindowIndex has a
  // meaning on this path alone.
  SendUseObject(x, y, z, Object.Type, StackPos, WindowIndex);
}

// ---------------------------------------------------------------------------
// The slot grid.

TContainerWindow::TWindowContent::TWindowContent(int _ContainerNumber)
    : ContainerNumber(_ContainerNumber),
      Scrollbar(new CGUIButtonScrollbar(SCROLL_BUTTON_RANGE, TRect{0, 0, SkinProperties.ButtonScrollBar.Width,
                                                                   SkinProperties.ButtonScrollBar.MinimumHeight})) {
  addChildFirst(Scrollbar);
}

// The scroll value is in pixels, not rows; it is added to a point when finding a slot and
// subtracted from a slot's position when drawing.
int TContainerWindow::TWindowContent::scrollValue() const { return Scrollbar->Bar->Value; }

// The constant 41 leaves room for one whole row, which ends at 4 + 34 = 38; the scroll bar may ask
// for more.
int TContainerWindow::TWindowContent::getMinimumHeight() {
  return std::max(Scrollbar->getMinimumHeight(), CONTAINER_MINIMUM_HEIGHT);
}

// Counts the empty slots too: 20 slots per page make 5 rows and 5 * 37 + 7 = 192 pixels. This is
// the limit for growing and the base of the scroll range.
int TContainerWindow::TWindowContent::getFullPageHeight() {
  const TContainerView* View = FindContainerView(ContainerNumber);
  if (View == nullptr) return getMinimumHeight();
  return Rows(View->getNumberOfSlotsPerPage()) * CONTAINER_SLOT_PITCH + CONTAINER_GRID_LEFT;
}

// Counts the rows that hold objects on this page: 7 objects need 2 * 37 + 7 = 81 pixels, even if
// the page has 20 slots.
int TContainerWindow::TWindowContent::getPageContentHeight() {
  const TContainerView* View = FindContainerView(ContainerNumber);
  if (View == nullptr) return getMinimumHeight();
  return Rows(View->getNumberOfObjects()) * CONTAINER_SLOT_PITCH + CONTAINER_GRID_LEFT;
}

void TContainerWindow::TWindowContent::scrollToTop() { Scrollbar->Bar->setValue(0); }

// Reads Width and Height, so it has to run after the new size is stored.
void TContainerWindow::TWindowContent::placeScrollbar() {
  Scrollbar->setPosition(Width - Scrollbar->getWidth(), 0);
  Scrollbar->setSize(Scrollbar->getWidth(), Height);
}

// The limit applies to growing alone. With a full page of 192, a grid of 100 asked for 300 becomes
// 192, while one already at 250 stays at 250 and can still be made smaller. The height reached may
// therefore differ from the one asked for, and callers must read it back.
void TContainerWindow::TWindowContent::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    // The grid never grows beyond a full page.
    const int FullPage = getFullPageHeight();
    if (NewHeight > Height && NewHeight > FullPage) NewHeight = std::max(Height, FullPage);
    setSizeFree(NewWidth, NewHeight);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The order matters: the scroll bar is placed by the new size, and the refresh then derives the
// scroll range from the new height.
void TContainerWindow::TWindowContent::setSizeFree(int NewWidth, int NewHeight) {
  CGUIComponent::setSize(NewWidth, NewHeight);
  placeScrollbar();
  updateDrawingList();
}

// The range is the part of a full page that does not fit: 192 in a height of 100 leaves 92 pixels
// to scroll. Taking the maximum first keeps the range from going negative, which std::clamp needs
// for valid bounds. If the grid grows to 150, the range falls to 42 and an old value of 92 is
// pulled back to it.
void TContainerWindow::TWindowContent::updateDrawingList() {
  ORVEK_TRY {
    const int Range = std::max(Height, getFullPageHeight()) - Height;
    Scrollbar->Bar->setRange(0, Range, std::clamp(scrollValue(), 0, Range), Height);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

int TContainerWindow::TWindowContent::getSlotAt(int X, int Y, bool FilledOnly) {
  // Truncating division and remainder: a point left of the first column or
  // above the first row still counts for it.
  const int x = X - CONTAINER_GRID_LEFT, y = Y - CONTAINER_GRID_TOP + scrollValue();
  // The remainder test uses "greater than", so a slot answers on 35 pixels: x = 41 gives remainder
  // 34 and still hits the first column, x = 42 gives 35 and falls into the gap, and x = 44 starts
  // the second column.
  const int Column = x / CONTAINER_SLOT_PITCH, Row = y / CONTAINER_SLOT_PITCH;
  if (Column < 0 || Row < 0 || Column >= CONTAINER_SLOTS_PER_ROW || x % CONTAINER_SLOT_PITCH > CONTAINER_SLOT_SIZE ||
      y % CONTAINER_SLOT_PITCH > CONTAINER_SLOT_SIZE)
    return -1;
  // Row has no upper limit here, so without FilledOnly a point below the last row gives a number
  // past the page's slots.
  const int Slot = Row * CONTAINER_SLOTS_PER_ROW + Column;
  if (FilledOnly) {
    const TContainerView* View = FindContainerView(ContainerNumber);
    if (View == nullptr || Slot >= View->getNumberOfObjects()) return -1;
  }
  return Slot;
}

// Slot counts from the start of the page, while the view counts from the start of the container:
// on a page that begins at 20, slot 3 is object 23.
TObjectInstance TContainerWindow::TWindowContent::getObjectAt(int Slot) {
  const TContainerView* View = FindContainerView(ContainerNumber);
  if (View == nullptr || Slot < 0 || Slot >= View->getNumberOfObjects()) return TObjectInstance();
  return View->GetObject(View->getIndexOfFirstObject() + Slot);
}

void TContainerWindow::TWindowContent::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const int Scroll = scrollValue();
    const int TileHeight = SkinHeight(BACKGROUND_SKIN);
    DrawSkin(Surface, X, Y, Width, Height, BACKGROUND_SKIN, 0, TileHeight > 0 ? Scroll % TileHeight : 0);
    if (const TContainerView* View = FindContainerView(ContainerNumber)) {
      // Zero means that no highlight is running. The time is shared state, and the first draw
      // after it has passed resets it.
      if (ContainerHighlightUntil != 0 && GetElapsedMilliseconds() > ContainerHighlightUntil)
        ContainerHighlightUntil = 0;
      const bool Dragging = GetActionState() == ACTIONSTATE_DRAG;
      // White marks a container that takes drops, red one that refuses them; the frame is drawn
      // while an object is being dragged.
      const TRGBColor DropFrame = View->acceptsDrops() ? TRGBColor{255, 255, 255} : TRGBColor{255, 0, 0};
      const int Slots = View->getNumberOfSlotsPerPage();
      // Only the rows that reach into the content.
      const int FirstRow = std::max(0, (Scroll - CONTAINER_GRID_TOP - CONTAINER_SLOT_SIZE) / CONTAINER_SLOT_PITCH);
      for (int i = FirstRow * CONTAINER_SLOTS_PER_ROW; i < Slots; ++i) {
        const int sx = X + CONTAINER_GRID_LEFT + (i % CONTAINER_SLOTS_PER_ROW) * CONTAINER_SLOT_PITCH;
        const int sy = Y + CONTAINER_GRID_TOP + (i / CONTAINER_SLOTS_PER_ROW) * CONTAINER_SLOT_PITCH - Scroll;
        // Slots run row by row, so once one starts below the visible area all later ones do too.
        if (sy >= Y + Height) break;
        // The first row computed can still lie wholly above the view: at a scroll of 38, FirstRow
        // is (38 - 4 - 34) / 37 = 0, yet row 0 ends at 4 - 38 + 34 = 0.
        if (sy + CONTAINER_SLOT_SIZE <= Y) continue;
        // Cuts the slot to the part inside the grid. The empty slot is drawn at this reduced size,
        // while highlight, icon and frame keep their full position and are clipped to it, so that
        // they do not shift at the edges.
        const int Top = std::max(sy, Y), Bottom = std::min(sy + CONTAINER_SLOT_SIZE, Y + Height);
        const TRect Visible{sx, Top, CONTAINER_SLOT_SIZE, Bottom - Top};
        DrawSkin(Surface, sx, Top, CONTAINER_SLOT_SIZE, Visible.height, EMPTY_SLOT_SKIN);
        // Both counts refer to the page, so slots from the number of objects onwards stay empty.
        if (i < View->getNumberOfObjects()) {
          if (ContainerHighlightUntil != 0 && GetBlinkPhase() != 0)
            DrawSkinClipped(Surface, sx + 1, sy + 1, SkinWidth(HIGHLIGHT_SKIN), SkinHeight(HIGHLIGHT_SKIN),
                            HIGHLIGHT_SKIN, Visible);
          DrawObjectIcon(Surface, sx + 1, sy + 1, 32, View->GetObject(View->getIndexOfFirstObject() + i),
                         SkinProperties.SidePanelColor, Visible, SkinProperties.ObjectCountText, false);
        }
        // X and Y are surface coordinates here, so the mouse position can be compared directly.
        // Testing the visible part keeps a slot that is scrolled half out of view from reacting
        // outside the grid.
        if (Dragging && MouseX >= Visible.x && MouseX < Visible.x + Visible.width && MouseY >= Visible.y &&
            MouseY < Visible.y + Visible.height)
          GetCurrentSurface()->DrawFrameClipped(Surface, TRect{sx, sy, CONTAINER_SLOT_SIZE, CONTAINER_SLOT_SIZE}, 1,
                                                DropFrame.Red, DropFrame.Green, DropFrame.Blue, Visible);
      }
    }
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// The children come first, so a press on the scroll bar does not pick up an object. Otherwise the
// object under the pointer is noted as the one to drag, without touching the action state. The
// slot serves as both the z coordinate and the stack position, and the place is CONTAINER_WINDOW
// plus the container number.
bool TContainerWindow::TWindowContent::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDown(X, Y, Modifiers)) return true;
    const int Slot = getSlotAt(X, Y, true);
    if (Slot >= 0) SetDraggedObject(getObjectAt(Slot), PLACE_OFF_MAP, CONTAINER_WINDOW + ContainerNumber, Slot, Slot);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The action state picks the meaning of the release. Cases that return have used it up; with no
// special state, a release with a modifier key is handled like a right click and a plain one does
// nothing.
bool TContainerWindow::TWindowContent::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonUp(X, Y, Modifiers)) return true;
    const int Place = CONTAINER_WINDOW + ContainerNumber;
    switch (GetActionState()) {
      case ACTIONSTATE_USE_WITH: {
        const int Slot = getSlotAt(X, Y, true);
        // Pointing at a gap or an empty slot sends nothing but still counts as handled.
        if (Slot >= 0) UseWithTarget(PLACE_OFF_MAP, Place, Slot, getObjectAt(Slot).Type, Slot);
        return true;
      }
      case ACTIONSTATE_SELECT_HOTKEY_OBJECT: {
        const int Slot = getSlotAt(X, Y, true);
        if (Slot >= 0) {
          const TObjectInstance Object = getObjectAt(Slot);
          // This message carries type and data itself, so the used object is left as it was.
          Post(MSG_HOTKEY_OPTIONS_DIALOG, Object.Type, Object.Data);
        }
        return true;
      }
      case ACTIONSTATE_TRADE_WITH: SetStatusMessage("Select a player to trade with."); return true;
      case ACTIONSTATE_DRAG: {
        const TContainerView* View = FindContainerView(ContainerNumber);
        // A view that refuses drops stops the move, but a missing one does not: the drop is then
        // still sent to the slot under the point.
        if (View != nullptr && !View->acceptsDrops()) break;
        // Empty slots are valid targets for a drop, hence the search without FilledOnly.
        const int Target = getSlotAt(X, Y, false);
        int sx = 0, sy = 0, sz = 0, StackPos = 0;
        GetDraggedObject(sx, sy, sz, StackPos);
        // This has to come before the drop, which may ask for a count: a stack released on its own
        // slot would otherwise open that dialog. For slot 1 of container 1 the compared place is
        // (65535, 65, 1).
        if (sx == PLACE_OFF_MAP && sy == Place && sz == Target) return true;
        // Between or outside the slots the server picks the place.
        DropDraggedObject(PLACE_OFF_MAP, Place, Target < 0 ? 255 : Target, Modifiers);
        return true;
      }
      default: break;
    }
    if ((Modifiers & GUIKEY_MODIFIERS) != 0) handleRightButtonUp(X, Y, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The object is stored as looked at and used before ClickObject runs, because the messages posted
// there do not name it. A click on a gap or an empty slot is handled without changing the stored
// objects.
bool TContainerWindow::TWindowContent::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleRightButtonUp(X, Y, Modifiers)) return true;
    const int Slot = getSlotAt(X, Y, true);
    if (Slot < 0) return true;
    const TObjectInstance Object = getObjectAt(Slot);
    const int Place = CONTAINER_WINDOW + ContainerNumber;
    SetLookedObject(Object, PLACE_OFF_MAP, Place, Slot, Slot);
    SetUsedObject(Object, PLACE_OFF_MAP, Place, Slot, Slot);
    RightClickCreature = 0;
    // A container used here opens in this same window.
    ClickObject(Object, PLACE_OFF_MAP, Place, Slot, Slot, ContainerNumber, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Passes actions 1 and 2 on to the scroll bar, so that they scroll while the pointer is over the
// slots. Other actions are reported as not handled.
bool TContainerWindow::TWindowContent::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2) return Scrollbar->handleMouseAction(0, 0, Action);
    return false;
  }
  ORVEK_CATCH2(X, Y)
}

// The anchor is taken to hold this grid's position on entry; subtracting the grid's offset gives
// the corner of the body, whose size comes from the parent. That is why a parent is required.
bool TContainerWindow::TWindowContent::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    if (CGUIComposite::handleHelpRequest(X, Y)) return true;
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent != NULL", "x", X, "y", Y);
    SetHelpContext(HELP_CONTAINERS);
    // The body's rectangle.
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->getWidth(), Parent->getHeight()};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// ---------------------------------------------------------------------------
// The paging footer.

TContainerWindow::TWindowFooter::TWindowFooter(int _ContainerNumber)
    : ContainerNumber(_ContainerNumber),
      TopLine(new CGUIDecorateLine(true)),
      PageText(new CGUITextRectangle(3, 224, 224, 224, CENTER_ALIGN, "", false, 0, 0, 0, 0)),
      PreviousButton(new CGUIButton(PREVIOUS_PAGE_SKIN_UP, PREVIOUS_PAGE_SKIN_DOWN, nullptr, false, 0, 0, this,
                                    EVENT_PREVIOUS_PAGE)),
      NextButton(new CGUIButton(NEXT_PAGE_SKIN_UP, NEXT_PAGE_SKIN_DOWN, nullptr, false, 0, 0, this, EVENT_NEXT_PAGE)) {
  // The two page buttons are created but not added as children; the refresh adds them when there
  // is a page to go to.
  addChildFirst(PageText);
  addChildFirst(TopLine);
}

// A button that is not a child at this moment is not covered by the composite's clean-up, so it is
// deleted here. The test by Parent avoids deleting a shown button twice.
TContainerWindow::TWindowFooter::~TWindowFooter() {
  if (PreviousButton->Parent != this) delete PreviousButton;
  if (NextButton->Parent != this) delete NextButton;
}

// The Parent pointer is the record of what is shown, so no separate flag can get out of step.
bool TContainerWindow::TWindowFooter::showButton(CGUIButton* Button, bool Show) {
  const bool Shown = Button->Parent == this;
  if (Show == Shown) return false;
  if (Show)
    addChildLast(Button);
  else
    removeChild(Button);
  return true;
}

void TContainerWindow::TWindowFooter::updateDrawingList() {
  ORVEK_TRY {
    if (const TContainerView* View = FindContainerView(ContainerNumber)) {
      const int SlotsPerPage = View->getNumberOfSlotsPerPage();
      // Must stay ahead of the two divisions below, which a page size of 0 would break.
      ORVEK_CHECK1(SlotsPerPage > 0, SlotsPerPage);
      const int Page = View->getIndexOfFirstObject() / SlotsPerPage;
      // Rounds up in 64 bits, since a total near the int limit plus the page size would overflow:
      // 45 objects at 20 per page give 64 / 20 = 3 pages.
      const int Pages = static_cast<int>((int64_t{View->getNumberOfTotalObjects()} + SlotsPerPage - 1) / SlotsPerPage);
      // Room for any two numbers, so that the text is never cut.
      char Text[sizeof "Page -2147483648 of -2147483648"];
      // Pages are counted from 0 inside and from 1 in the text. An empty container has 0 pages by
      // the formula and is shown as "Page 1 of 1".
      snprintf(Text, sizeof Text, "Page %d of %d", Page + 1, std::max(Pages, 1));
      PageText->setText(Text, false);
      bool Changed = showButton(PreviousButton, Page > 0);
      // The call stands to the left of the "or" on purpose: the other way round, a change of the
      // first button would skip the update of the second.
      Changed = showButton(NextButton, Page < Pages - 1) || Changed;
      // A changed set of buttons needs a new layout, but not before the footer has been given its
      // first size.
      if (Changed && Width > 0 && Height > 0) setSize(Width, Height);
    }
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH1(ContainerNumber)
}

// Both buttons are positioned whether or not they are shown, which works because the footer keeps
// its own pointers to them.
void TContainerWindow::TWindowFooter::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    TopLine->setSize(NewWidth, CONTAINER_FOOTER_MARGIN);
    TopLine->setPosition(0, 0);
    PreviousButton->setPosition(CONTAINER_FOOTER_MARGIN, (NewHeight - PreviousButton->getHeight()) / 2);
    NextButton->setPosition(NewWidth - CONTAINER_FOOTER_MARGIN - NextButton->getWidth(),
                            (NewHeight - NextButton->getHeight()) / 2);
    const int FontHeight = GetFontHeight(3);
    PageText->setSize(NewWidth, FontHeight);
    PageText->setPosition(0, (NewHeight - FontHeight) / 2);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void TContainerWindow::TWindowFooter::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    DrawSkin(Surface, X, Y, Width, Height, BACKGROUND_SKIN);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// Asks for another page and leaves the view as it is. The page start must be a multiple of the
// page size, since the new start is found by adding or subtracting one page.
void TContainerWindow::TWindowFooter::handleEvent(int Event) {
  ORVEK_TRY {
    if (Event != EVENT_PREVIOUS_PAGE && Event != EVENT_NEXT_PAGE) return;
    const TContainerView* ContainerView = FindContainerView(ContainerNumber);
    if (ContainerView == nullptr) return;
    const int SlotsPerPage = ContainerView->getNumberOfSlotsPerPage();
    const int Index = ContainerView->getIndexOfFirstObject();
    ORVEK_CHECK1(SlotsPerPage > 0, SlotsPerPage);
    ORVEK_CHECK2(Index % SlotsPerPage == 0, Index, SlotsPerPage);
    if (Event == EVENT_PREVIOUS_PAGE) {
      // Keeps the requested start from falling below 0: from 20 the request is for 0, and from 0
      // the check fails.
      ORVEK_CHECK2(Index >= SlotsPerPage, Index, SlotsPerPage);
      SendContainerPage(ContainerNumber, Index - SlotsPerPage);
    } else {
      // Holds while at least one object follows this page: with 45 objects and 20 per page, a
      // start of 20 passes (20 < 25) and a start of 40 does not.
      ORVEK_CHECK_TEXT(Index < ContainerView->getNumberOfTotalObjects() - SlotsPerPage,
                       "Index < ContainerView->getNumberOfTotalObjects() - SlotsPerPage", "Index", Index,
                       "SlotsPerPage", SlotsPerPage);
      SendContainerPage(ContainerNumber, Index + SlotsPerPage);
    }
  }
  ORVEK_CATCH1(Event)
}

// ---------------------------------------------------------------------------
// The body.

TContainerWindow::TContainerWindow(int _ID)
    : ID(_ID), Content(new TWindowContent(_ID)), Footer(new TWindowFooter(_ID)) {
  // The footer starts as a child, and the refresh at the end of the constructor takes it out again
  // if the container is not paginated.
  addChildFirst(Content);
  addChildFirst(Footer);
  updateDrawingList();
}

TContainerWindow::~TContainerWindow() {
  // While it is hidden the footer has no parent to delete it, so the body does.
  if (!footerShown()) delete Footer;
  // Only the player's close reaches here with the view still open.
  try {
    // Sending may throw, and an exception leaving a destructor would end the program, so it is
    // swallowed here.
    if (FindContainerView(ID) != nullptr) SendCloseContainer(ID);
  } catch (const std::exception&) {
  }
}

bool TContainerWindow::footerShown() { return Footer->Parent == this; }

// The footer's share is taken off first, then the content is sized and its real height read back,
// since it may have refused to grow. Asked for 300 with a full page of 192, the body ends at 192,
// or at 216 with the footer, which is placed directly below the content.
void TContainerWindow::layout(int NewWidth, int NewHeight, bool FreeContent) {
  const int Below = footerShown() ? CONTAINER_FOOTER_HEIGHT : 0;
  if (FreeContent)
    Content->setSizeFree(NewWidth, NewHeight - Below);
  else
    Content->setSize(NewWidth, NewHeight - Below);
  Content->setPosition(0, 0);
  if (Below != 0) {
    Footer->setSize(NewWidth, CONTAINER_FOOTER_HEIGHT);
    Footer->setPosition(0, Content->getHeight());
  }
  CGUIComponent::setSize(NewWidth, Content->getHeight() + Below);
}

void TContainerWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY { layout(NewWidth, NewHeight, false); }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int TContainerWindow::getMinimumHeight() {
  return Content->getMinimumHeight() + (footerShown() ? CONTAINER_FOOTER_HEIGHT : 0);
}

// Fits the rows in use, while the maximum height fits the whole page: 7 objects in 20 slots give
// 81 against 192, each plus 24 when the footer is shown.
int TContainerWindow::getDefaultHeight() {
  return Content->getPageContentHeight() + (footerShown() ? CONTAINER_FOOTER_HEIGHT : 0);
}

int TContainerWindow::getMaximumHeight() {
  return Content->getFullPageHeight() + (footerShown() ? CONTAINER_FOOTER_HEIGHT : 0);
}

void TContainerWindow::scrollToTop() { Content->scrollToTop(); }

void TContainerWindow::updateDrawingList() {
  ORVEK_TRY {
    const TContainerView* View = FindContainerView(ID);
    TotalObjects = View != nullptr ? View->getNumberOfTotalObjects() : 0;
    const bool Paginated = View != nullptr && View->isPaginationEnabled();
    if (Paginated != footerShown()) {
      if (Paginated)
        addChildLast(Footer);
      else
        removeChild(Footer);
      // Keeps the body's outer height while the footer comes or goes, so the content takes or
      // gives the 24 pixels. A body of 216 that loses its footer needs a grid of 216, which the
      // limit of a full page would cut to 192.
      if (Width > 0 && Height > 0) layout(Width, Height, true);
    }
    CGUIComposite::updateDrawingList();
    auto* Frame = dynamic_cast<CContentWindow*>(Parent);
    if (Frame != nullptr && View != nullptr) {
      // A new icon and title only when they changed (the factory gives the
      // first ones): the frame may be walking its children right now.
      if (ShownName.empty()) {
        // The first refresh inside a frame just records what is shown there already; an empty name
        // marks that nothing has been recorded yet.
        ShownIcon = View->getIcon();
        ShownName = View->getName();
      }
      if (View->getIcon().Type != ShownIcon.Type || View->getIcon().Data != ShownIcon.Data) {
        ShownIcon = View->getIcon();
        Frame->setIcon(new CGUISpriteResizer(ShownIcon, SkinProperties.ContentWindow.ContainerIconColor, false));
      }
      if (View->getName() != ShownName) {
        ShownName = View->getName();
        Frame->setTitle(NewWindowTitle(ShownName.c_str()));
      }
      // Each refresh within a frame, with the view present, allows the up request again, and
      // handleEvent uses it up.
      UpAllowed = View->hasParent();
      if (UpAllowed)
        Frame->showExtraButton();
      else
        Frame->hideExtraButton();
    }
  }
  ORVEK_CATCH1(ID)
}

// Comparing the totals lets objects added to the view appear without a separate notice. A closed
// view counts as 0, so a window that had objects refreshes once and drops its footer.
void TContainerWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const TContainerView* View = FindContainerView(ID);
    if ((View != nullptr ? View->getNumberOfTotalObjects() : 0) != TotalObjects) updateDrawingList();
    CGUIContentBody::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// The permission is withdrawn before sending, so a second click before the next refresh sends
// nothing.
void TContainerWindow::handleEvent(int Event) {
  ORVEK_TRY {
    if (Event != EVENT_UP || !UpAllowed) return;
    UpAllowed = false;
    SendContainerUp(ID);
  }
  ORVEK_CATCH1(Event)
}

/*
 * Runs the console's scrolling text area and its tab strip. A tab stands for one text buffer: it
 * turns the buffer's changes into an unread mark and a flash, and its destructor leaves the
 * channel where needed and closes the buffer. The strip spreads its tabs over three lists, its own
 * children as the visible row and LeftTabs and RightTabs for those beyond either edge. Adding,
 * removing, resizing and dragging go through arrangeTabs, which moves tabs between the lists until
 * the row fits. A press on a tab selects it in the strip, then tells the console through
 * EventTarget.
 */
#include "chat/ConsoleTabs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"

namespace {

// The text area's frame: corners, then the left, right, top and bottom edges.
enum : int {
  AREA_TOP_LEFT = 211,
  AREA_TOP_RIGHT = 212,
  AREA_BOTTOM_LEFT = 213,
  AREA_BOTTOM_RIGHT = 214,
  AREA_LEFT = 215,
  AREA_RIGHT = 216,
  AREA_TOP = 217,
  AREA_BOTTOM = 218,
};

// Counted in TimerTicks: new lines noticed at tick 100 set FlashEnd to 110.
constexpr int FLASH_TICKS = 10;

// The cast is unchecked, so the strip and its two side lists may hold CConsoleTab children and
// nothing else.
CConsoleTab* AsTab(CGUIComponent* Component) { return static_cast<CConsoleTab*>(Component); }

// The list's tabs in order.
std::vector<CConsoleTab*> TabsOf(CGUIComposite* List) {
  // Copied into a vector so that a loop over the result can move tabs between lists, which would
  // upset a walk along getNext.
  std::vector<CConsoleTab*> Tabs;
  for (CGUIComponent* Child = List->getFirstChild(); Child != nullptr; Child = Child->getNext())
    Tabs.push_back(AsTab(Child));
  return Tabs;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text area.

CConsoleTextWindow::CConsoleTextWindow() {
  // The eight drawing entries are the four corners and four edges that updateDrawingList fills in.
  ORVEK_TRY {
    allocateDrawingList(8);
    TextWindow = new CGUITextWindow;
    Scrollbar = new CGUIButtonScrollbar(1, TRect{0, 0, SkinProperties.ButtonScrollBar.Width, 100});
    addChildFirst(Scrollbar);
    addChildFirst(TextWindow);
  }
  ORVEK_CATCH0()
}

// The two stand side by side, so the taller minimum decides.
int CConsoleTextWindow::getMinimumHeight() {
  return std::max(Scrollbar->getMinimumHeight(), TextWindow->getMinimumHeight());
}

void CConsoleTextWindow::updateDrawingList() {
  ORVEK_TRY {
    const int W = Width, H = Height;
    if (W <= 0 || H <= 0) return;  // not placed yet
    Scrollbar->setSize(Scrollbar->getWidth(), H - SkinHeight(AREA_TOP) - SkinHeight(AREA_BOTTOM));
    Scrollbar->setPosition(W - SkinWidth(AREA_RIGHT) - Scrollbar->getWidth(), SkinHeight(AREA_TOP));
    const TRect& Text = SkinProperties.ConsoleTextWindow.Text;
    setChildGeometry(TextWindow, Text.x, Text.y, Text.width, Text.height);
    CGUIComposite::updateDrawingList();
    const int F = TextWindow->getFirstLineNumber(), L = TextWindow->getLastLineNumber();
    const int I = TextWindow->InvisibleLines;
    const int Visible = L - F - I;
    const int Minimum = F + Visible, Maximum = L - F;
    if (Minimum > Maximum) {
      char Message[300];
      FormatText(Message, sizeof Message,
                 "invalid range for console text window scroll bar (minimum: %d, maximum: %d, visible: %d, "
                 "TotalLines: %d, InvisibleLines: %d, FirstLineNumber: %d, TotalLines: %d)",
                 Minimum, Maximum, Visible, L - F + 1, I, F, L - F + 1);
      throw TMyException(__FILE__, __LINE__, Message, "", 0, "", 0, "");
    }
    const int Value = ScrollToEnd || TextWindow->AtEnd ? Maximum : Scrollbar->Bar->Value;
    ScrollToEnd = false;
    Scrollbar->Bar->setRange(Minimum, Maximum, Value, Visible);
    TextWindow->setCurrentLineNumber(Scrollbar->Bar->Value);
    DrawingList[0] = TDrawingListEntry(AREA_TOP_LEFT, 0, 0);
    DrawingList[1] = TDrawingListEntry(AREA_TOP, SkinWidth(AREA_TOP_LEFT), 0,
                                       W - SkinWidth(AREA_TOP_LEFT) - SkinWidth(AREA_TOP_RIGHT), SkinHeight(AREA_TOP));
    DrawingList[2] = TDrawingListEntry(AREA_TOP_RIGHT, W - SkinWidth(AREA_TOP_RIGHT), 0);
    DrawingList[3] = TDrawingListEntry(AREA_LEFT, 0, SkinHeight(AREA_TOP_LEFT), SkinWidth(AREA_LEFT),
                                       H - SkinHeight(AREA_TOP_LEFT) - SkinHeight(AREA_BOTTOM_LEFT));
    DrawingList[4] =
        TDrawingListEntry(AREA_RIGHT, W - SkinWidth(AREA_RIGHT), SkinHeight(AREA_TOP_RIGHT), SkinWidth(AREA_RIGHT),
                          H - SkinHeight(AREA_TOP_RIGHT) - SkinHeight(AREA_BOTTOM_RIGHT));
    DrawingList[5] = TDrawingListEntry(AREA_BOTTOM_LEFT, 0, H - SkinHeight(AREA_BOTTOM_LEFT));
    DrawingList[6] =
        TDrawingListEntry(AREA_BOTTOM, SkinWidth(AREA_BOTTOM_LEFT), H - SkinHeight(AREA_BOTTOM),
                          W - SkinWidth(AREA_BOTTOM_LEFT) - SkinWidth(AREA_BOTTOM_RIGHT), SkinHeight(AREA_BOTTOM));
    DrawingList[7] =
        TDrawingListEntry(AREA_BOTTOM_RIGHT, W - SkinWidth(AREA_BOTTOM_RIGHT), H - SkinHeight(AREA_BOTTOM_RIGHT));
  }
  ORVEK_CATCH0()
}

// The bar can move between two calls of updateDrawingList, so its value is handed on here as well.
// A value outside the lines the window holds now is ignored, and the window keeps its current
// line.
void CConsoleTextWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (In(Scrollbar->Bar->Value, TextWindow->getFirstLineNumber(), TextWindow->getLastLineNumber()))
      TextWindow->setCurrentLineNumber(Scrollbar->Bar->Value);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(Surface)
}

// Actions 1 and 2 go to the scrollbar whatever the position, with 0, 0 as coordinates, so they
// work over the text too.
bool CConsoleTextWindow::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (Action == 1 || Action == 2) return Scrollbar->handleMouseAction(0, 0, Action);
    return CGUIComposite::handleMouseAction(X, Y, Action);
  }
  ORVEK_CATCH("Code", Action, "", 0)
}

// ---------------------------------------------------------------------------
// Tab.

CConsoleTab::CConsoleTab(const char* _Caption, CTextBuffer* _TextBuffer, CGUIComponent* Console, int EventID)
    : TextBuffer(_TextBuffer), EventTarget{Console, EventID} {
  // The other methods and the destructor use TextBuffer without a test, so a null buffer has to
  // fail here.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Caption != nullptr, "_Caption!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(_TextBuffer != nullptr, "_TextBuffer!=NULL", "", 0, "", 0);
    setCaption(_Caption);
    setSize(SkinProperties.ConsoleTab.Size.width, SkinProperties.ConsoleTab.Size.height);
  }
  ORVEK_CATCH0()
}

CConsoleTab::~CConsoleTab() {
  // What is sent depends on the buffer. A channel that is not private is left, with a command of
  // its own for the NPC channel and nothing for id -1. A private channel is left if it is joined
  // and is either someone else's or closed, so closing the tab of one's own open channel sends no
  // leave command.
  try {
    const int Channel = TextBuffer->getChannelID();
    if (!TextBuffer->isPrivateChatChannel()) {
      if (Channel == NPC_CHANNEL_ID)
        SendCloseNpcChannel();
      else if (Channel != -1)
        SendLeaveChannel(Channel);
    } else if ((!TextBuffer->isOwnChannel() || TextBuffer->isClosed()) && TextBuffer->isJoined()) {
      SendLeaveChannel(Channel);
    }
    // Comes last, because the conditions above read the channel's id and state from the buffer.
    CloseChannelBuffer(TextBuffer);
  } catch (...) {
    // A destructor does not throw; the buffer stays with talk's lists.
  }
}

// Null unless the parent is the strip itself, so also for a tab whose parent is one of the plain
// side lists. Callers have to test it.
CConsoleTabWindow* CConsoleTab::strip() { return dynamic_cast<CConsoleTabWindow*>(Parent); }

int CConsoleTab::getMinimumHeight() { return SkinProperties.ConsoleTab.Size.height; }

// Null keeps the old caption. Blanks, the byte A0 included, are cut from both ends, so "  Trade "
// becomes "Trade" and a text of blanks becomes empty. FullCaption keeps that text for the tooltip,
// while Caption is shortened in a writable copy to the width the active style's font allows.
void CConsoleTab::setCaption(const char* Text) {
  ORVEK_TRY {
    if (Text == nullptr) return;
    std::string Trimmed(Text);
    const size_t Start = Trimmed.find_first_not_of(" \t\n\r\v\f\xA0");
    Trimmed = Start == std::string::npos ? "" : Trimmed.substr(Start);
    const size_t End = Trimmed.find_last_not_of(" \t\n\r\v\f\xA0");
    Trimmed = End == std::string::npos ? "" : Trimmed.substr(0, End + 1);
    FullCaption = Trimmed;
    const auto& Look = SkinProperties.ConsoleTab;
    const int Fit = GetTextIndexAtWidth(Look.ActiveStyle.FontNumber, Trimmed.c_str(), Look.CaptionWidth);
    std::vector<char> Cut(Trimmed.begin(), Trimmed.end());
    Cut.push_back(0);
    Abbreviated = AbbreviateText(Cut.data(), Fit);
    Caption = Cut.data();
  }
  ORVEK_CATCH0()
}

// The mark is cleared on activating and on leaving, so a tab just left does not show as unread. It
// happens before updateDrawingList, which may set the mark again from a change in the buffer.
void CConsoleTab::setActive(bool _Active) {
  ORVEK_TRY {
    Active = _Active;
    UnreadMark = false;
    if (Active) updateDrawingList();
  }
  ORVEK_CATCH("_Active?1:0", _Active ? 1 : 0, "", 0)
}

void CConsoleTab::updateDrawingList() {
  ORVEK_TRY {
    if (TextBuffer->fetchChanged()) {
      // A change that leaves the line count as it was marks the tab unread without a flash.
      if (TextBuffer->LineCount != LastLineCount) FlashEnd = TimerTicks + FLASH_TICKS;
      LastLineCount = TextBuffer->LineCount;
      UnreadMark = true;
    }
    if (TextBuffer->fetchHighlight()) {
      // Tested after the change, so a highlight overrides the mark and the flash that were set
      // just above.
      UnreadMark = false;
      FlashEnd = 0;
    }
  }
  ORVEK_CATCH0()
}

// An unread tab uses the flash style while FlashEnd is set and the plain news style once it is 0.
// The flash is ended after the text is printed, so the new style shows from the next draw on. The
// part past the strip's edge is clipped: a tab 96 wide at offset 0 in a strip of 60 shows 60.
void CConsoleTab::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
    const auto& Look = SkinProperties.ConsoleTab;
    // A tab wider than its strip is cut at the strip's edge.
    int Visible = Width;
    if (CConsoleTabWindow* Strip = strip()) Visible = std::max(0, std::min(Width, Strip->getWidth() - OffsetX));
    const TRect Clip{X, Y, Visible, Height};
    DrawSkinClipped(Surface, X, Y, Width, Height, Active ? Look.ActiveSkin : Look.InactiveSkin, Clip);
    const TTextStyle& Style = Active                        ? Look.ActiveStyle
                              : UnreadMark && FlashEnd == 0 ? Look.NewsStyle
                              : UnreadMark                  ? Look.NewsFlashStyle
                                                            : Look.InactiveStyle;
    PrintTextClipped(Surface, X + Look.Caption.x, Y + Look.Caption.y, Style, Caption.c_str(), Clip);
    if (FlashEnd != 0 && FlashEnd < TimerTicks) FlashEnd = 0;
  }
  ORVEK_CATCH1(Surface)
}

// The press point is kept as the grip for a drag. The tab is selected before the event fires, so
// that the console finds it as the current one.
bool CConsoleTab::handleLeftButtonDown(int X, int Y, int) {
  ORVEK_TRY {
    Pressed = true;
    captureMouse(this);
    PressX = X;
    PressY = Y;
    if (CConsoleTabWindow* Strip = strip()) Strip->selectTab(this);
    EventTarget.fire();
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

// X counts from the tab's own left edge: at offset 100, gripped at 10 and now at 35, the tab moves
// to 125. The result is held within the strip, and arrangeTabs then swaps neighbours as the tab
// passes them.
bool CConsoleTab::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    CConsoleTabWindow* Strip = strip();
    if (!Pressed || Strip == nullptr) return true;
    const int NewX = std::max(0, std::min(OffsetX - PressX + X, Strip->getWidth() - Width));
    setPosition(NewX, OffsetY);
    Strip->arrangeTabs(this);
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

bool CConsoleTab::handleLeftButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    if (Pressed) {
      releaseMouse(this);
      // Arranging without a dragged tab puts this one into its slot in the row.
      if (CConsoleTabWindow* Strip = strip()) Strip->arrangeTabs(nullptr);
    }
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

// Clearing Pressed here, and not in the button handler, ends the drag for any release of the mouse
// that comes through this method.
void CConsoleTab::releaseMouse(CGUIComponent* Component) {
  Pressed = false;
  CGUIElement::releaseMouse(Component);
}

// The message is queued after the selection, so the menu finds this tab as the current one.
bool CConsoleTab::handleRightButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    if (CConsoleTabWindow* Strip = strip()) Strip->selectTab(this);
    EventTarget.fire();
    GUIMessageQueue.PushMessage({MSG_CONSOLE_TAB_CONTEXT_MENU, 0, 0});
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

void CConsoleTab::handleMouseIdle(int, int) {
  if (Abbreviated) SetTooltipText(FullCaption);
}

// ---------------------------------------------------------------------------
// Tab strip.

CConsoleTabWindow::CConsoleTabWindow() : LeftTabs(new CGUIComposite), RightTabs(new CGUIComposite) {
  updateDrawingList();
}

CConsoleTabWindow::~CConsoleTabWindow() {
  // The side lists are not children of the strip, so they have to be deleted here.
  delete LeftTabs;
  delete RightTabs;
}

void CConsoleTabWindow::addChildFirst(CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::addChildFirst(Child);
    Changed = true;
    arrangeTabs(nullptr);
    Child->updateDrawingList();
  }
  ORVEK_CATCH0()
}

// When the row is full, arrangeTabs moves the new tab straight on to RightTabs, so it need not be
// visible afterwards.
void CConsoleTabWindow::addChildLast(CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::addChildLast(Child);
    Changed = true;
    arrangeTabs(nullptr);
    Child->updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CConsoleTabWindow::insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::insertChildAfter(Before, Child);
    arrangeTabs(nullptr);
    Child->updateDrawingList();
    Changed = true;
  }
  ORVEK_CATCH0()
}

// Changes the order alone; the offsets follow with the next arrangeTabs.
void CConsoleTabWindow::swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) {
  ORVEK_TRY {
    CGUIComposite::swapChildren(Child1, Child2);
    Changed = true;
  }
  ORVEK_CATCH0()
}

// Works for a tab in any of the three lists and throws for one in none. For the strip's own list
// the base method is named, as a plain call would come back here. Removing the current tab selects
// no other one: CurrentTab stays null until the next selectTab.
void CConsoleTabWindow::removeChild(CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite* List = getTabList(AsTab(Child));
    if (List == this)
      CGUIComposite::removeChild(Child);
    else
      List->removeChild(Child);
    if (Child == CurrentTab) CurrentTab = nullptr;
    if (Child == DraggedTab) DraggedTab = nullptr;
    arrangeTabs(nullptr);
    Changed = true;
  }
  ORVEK_CATCH0()
}

void CConsoleTabWindow::deleteChild(CGUIComponent* Child) {
  ORVEK_TRY {
    removeChild(Child);
    DeleteComponent(Child);
  }
  ORVEK_CATCH0()
}

bool CConsoleTabWindow::isChild(CGUIComponent* Component) {
  return CGUIComposite::isChild(Component) || LeftTabs->isChild(Component) || RightTabs->isChild(Component);
}

// Asks the base isChild for the strip, because the strip's own version also answers yes for tabs
// of the side lists.
CGUIComposite* CConsoleTabWindow::getTabList(CConsoleTab* Tab) {
  if (CGUIComposite::isChild(Tab)) return this;
  if (LeftTabs->isChild(Tab)) return LeftTabs;
  if (RightTabs->isChild(Tab)) return RightTabs;
  throw TMyException(__FILE__, __LINE__, "failed to get composite", "", 0, "", 0, "");
}

void CConsoleTabWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComposite::setSize(NewWidth, NewHeight);
    arrangeTabs(nullptr);
    Changed = true;
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

int CConsoleTabWindow::getMinimumHeight() { return SkinProperties.ConsoleTab.Size.height; }

// The base call covers the visible row. The tabs of the side lists are updated here, or their
// unread marks would go stale and hasAttentionLeft and hasAttentionRight with them.
void CConsoleTabWindow::updateDrawingList() {
  ORVEK_TRY {
    CGUIComposite::updateDrawingList();
    for (CGUIComposite* List : {RightTabs, LeftTabs})
      for (CConsoleTab* Tab : TabsOf(List)) Tab->updateDrawingList();
    arrangeTabs(nullptr);
  }
  ORVEK_CATCH0()
}

// The dragged tab is drawn last, so it lies over the neighbours it passes.
void CConsoleTabWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComponent::draw(Surface, X, Y);
    for (CGUIComponent* Tab = FirstChild; Tab != nullptr; Tab = Tab->getNext())
      if (Tab != DraggedTab) Tab->draw(Surface, X + Tab->OffsetX, Y + Tab->OffsetY);
    if (DraggedTab != nullptr) DraggedTab->draw(Surface, X + DraggedTab->OffsetX, Y + DraggedTab->OffsetY);
  }
  ORVEK_CATCH1(Surface)
}

// A call that arrives while another is running returns at once, because the lists are half moved
// then. Dragged is the tab under the mouse, or null to end a drag. The row is laid out from the
// left, what does not fit goes to RightTabs, free room is filled from there, and the row is not
// left empty while a side list has a tab.
void CConsoleTabWindow::arrangeTabs(CConsoleTab* Dragged) {
  ORVEK_TRY {
    if (Arranging) return;
    Arranging = true;
    DraggedTab = Dragged;
    if (Dragged != nullptr) {
      CGUIComponent* Search = FirstChild;
      CGUIComponent* Before = nullptr;
      while (Search != nullptr && Search != Dragged) {
        Before = Search;
        Search = Search->getNext();
      }
      if (Search == nullptr) {
        Arranging = false;
        ORVEK_CHECK_TEXT(Search != nullptr, "Search!=NULL", "", 0, "", 0);
      }
      CGUIComponent* After = Dragged->getNext();
      // The swap comes when the dragged tab's edge passes the neighbour's middle: with a left
      // neighbour at 0 that is 96 wide, at offset 47 and not yet at 48.
      if (Before != nullptr && Dragged->OffsetX < Before->OffsetX + Before->getWidth() / 2)
        CGUIComposite::swapChildren(Before, Dragged);
      if (After != nullptr && Dragged->OffsetX + Dragged->getWidth() > After->OffsetX + After->getWidth() / 2)
        CGUIComposite::swapChildren(After, Dragged);
    }
    int X = 0;
    bool First = true;
    for (CConsoleTab* Tab : TabsOf(this)) {
      // The dragged tab keeps the place the mouse gave it, but its width still counts, so a gap
      // stays open for it.
      if (Tab != DraggedTab) Tab->setPosition(X, Tab->OffsetY);
      X += Tab->getWidth();
      // The row's first tab stays even when the strip is narrower than it.
      if (X > Width && !First) {
        // In a strip of 200 with tabs of 96, the third one reaches 288 and goes out. X stays past
        // Width from here on, so the loop below does not bring it back.
        CGUIComposite::removeChild(Tab);
        RightTabs->addChildFirst(Tab);
      }
      First = false;
    }
    for (CConsoleTab* Tab : TabsOf(RightTabs)) {
      // An empty row takes one tab even without room. X grows for tabs that do not fit as well, so
      // after the first of those no narrower one behind it slips in.
      if (X + Tab->getWidth() <= Width || FirstChild == nullptr) {
        RightTabs->removeChild(Tab);
        CGUIComposite::addChildLast(Tab);
        Tab->setPosition(X, Tab->OffsetY);
      }
      X += Tab->getWidth();
    }
    if (FirstChild == nullptr && LeftTabs->getLastChild() != nullptr) {
      // Reached when the row and RightTabs are both empty. Otherwise tabs in LeftTabs stay there,
      // even if the row has room.
      CGUIComponent* Tab = LeftTabs->getLastChild();
      LeftTabs->removeChild(Tab);
      CGUIComposite::addChildFirst(Tab);
      Tab->setPosition(0, Tab->OffsetY);
    }
    Arranging = false;
  }
  catch (...) {
    // Without this, a failure would leave the guard set, and every later call would return without
    // arranging.
    Arranging = false;
    throw;
  }
}

// getTabList throws for a foreign tab before anything has changed. The former tab is switched off
// before the new one is switched on, so selecting the current tab again leaves it active.
void CConsoleTabWindow::selectTab(CConsoleTab* Tab) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Tab != nullptr, "Tab!=NULL", "", 0, "", 0);
    CGUIComposite* Container = getTabList(Tab);
    ORVEK_CHECK_TEXT(Container != nullptr, "Container!=NULL", "", 0, "", 0);
    Changed = true;
    if (CurrentTab != nullptr) CurrentTab->setActive(false);
    Tab->setActive(true);
    CurrentTab = Tab;
    showTab(Tab);
  }
  ORVEK_CATCH0()
}

// Brings a tab from a side list into the last visible place. With a full row A B C, showing T
// first gives A B T C; arrangeTabs then moves C to the front of RightTabs.
void CConsoleTabWindow::showTab(CConsoleTab* Tab) {
  ORVEK_TRY {
    CGUIComposite* List = getTabList(Tab);
    if (List == this) return;
    CGUIComponent* FormerLast = getLastChild();
    List->removeChild(Tab);
    CGUIComposite::addChildLast(Tab);
    if (FormerLast != nullptr) CGUIComposite::swapChildren(FormerLast, Tab);
    // The former last tab goes to the right list's front (a strip narrower
    // than one tab keeps only the shown one).
    if (FormerLast != nullptr && FirstChild == Tab) {
      CGUIComposite::removeChild(FormerLast);
      RightTabs->addChildFirst(FormerLast);
    }
    arrangeTabs(nullptr);
    Changed = true;
  }
  ORVEK_CATCH0()
}

void CConsoleTabWindow::handleEvent(int EventID) {
  ORVEK_TRY {
    auto Right = [this] {
      // Stops once nothing waits on the right, so the row is not scrolled empty.
      if (RightTabs->getFirstChild() == nullptr || FirstChild == nullptr) return false;
      CGUIComponent* Tab = FirstChild;
      // The base method is used because the strip's own removeChild would clear CurrentTab, and a
      // selected tab stays selected when it is scrolled out of view.
      CGUIComposite::removeChild(Tab);
      LeftTabs->addChildLast(Tab);
      Changed = true;
      return true;
    };
    auto Left = [this] {
      CGUIComponent* Tab = LeftTabs->getLastChild();
      if (Tab == nullptr) return false;
      LeftTabs->removeChild(Tab);
      // The strip's own addChildFirst arranges at once, so a tab pushed out at the far end lands
      // in RightTabs.
      addChildFirst(Tab);
      Changed = true;
      return true;
    };
    switch (EventID) {
      case 5:
        if (!Left()) return;
        break;
      case 6:
        if (!Right()) return;
        break;
      case 25:
        while (Left()) {
        }
        break;
      // Each step has to be arranged before the next, since that is what draws tabs in from
      // RightTabs; without it the loop would empty the row into LeftTabs.
      case 26:
        while (Right()) arrangeTabs(nullptr);
        break;
      default: break;
    }
    arrangeTabs(nullptr);
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// Adds to what the caller passes in and does not reset it, so both flags have to be set
// beforehand. A flash counts only together with an unread mark.
void CConsoleTabWindow::hasAttentionLeft(bool& Unread, bool& Flashing) {
  for (CConsoleTab* Tab : TabsOf(LeftTabs)) {
    Unread = Unread || Tab->UnreadMark;
    Flashing = Flashing || (Tab->UnreadMark && Tab->FlashEnd > TimerTicks);
  }
}

void CConsoleTabWindow::hasAttentionRight(bool& Unread, bool& Flashing) {
  for (CConsoleTab* Tab : TabsOf(RightTabs)) {
    Unread = Unread || Tab->UnreadMark;
    Flashing = Flashing || (Tab->UnreadMark && Tab->FlashEnd > TimerTicks);
  }
}

CConsoleTab* CConsoleTabWindow::findTab(const CTextBuffer* Buffer) {
  for (CGUIComposite* List : {static_cast<CGUIComposite*>(this), LeftTabs, RightTabs})
    for (CConsoleTab* Tab : TabsOf(List))
      if (Tab->TextBuffer == Buffer) return Tab;
  return nullptr;
}

// Left list, row, right list: the order of the tabs along the whole strip.
std::vector<CConsoleTab*> CConsoleTabWindow::getTabs() {
  std::vector<CConsoleTab*> Tabs = TabsOf(LeftTabs);
  for (CGUIComposite* List : {static_cast<CGUIComposite*>(this), RightTabs})
    for (CConsoleTab* Tab : TabsOf(List)) Tabs.push_back(Tab);
  return Tabs;
}

void CConsoleTabWindow::saveOpenChannels() {
  ORVEK_TRY {
    Settings.OpenChannel.clear();
    for (CConsoleTab* Tab : getTabs()) {
      const int Id = Tab->TextBuffer->getChannelID();
      // The ranges join without a gap from 10 to 65533, and the last test drops 65534 and above;
      // -1 is a buffer without a channel. Of the ids from 0 up, 0 to 9 are stored.
      if (Id != -1 && !In(Id, 10, 9999) && !In(Id, 10000, 19999) && !In(Id, 20000, 65533) && Id < 65534)
        AddOpenChannel(Id);
    }
  }
  ORVEK_CATCH0()
}

// Moves the anchor back by the strip's offset and gives it the parent's size, so the help refers
// to the whole parent and not just the strip. A strip without a parent fails its check.
bool CConsoleTabWindow::handleHelpRequest(int, int) {
  ORVEK_TRY {
    SetHelpContext(HELP_CONSOLE_CHANNELS);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "", 0, "", 0);
    HelpAnchor.x -= OffsetX;
    HelpAnchor.y -= OffsetY;
    HelpAnchor.width = Parent->getWidth();
    HelpAnchor.height = Parent->getHeight();
    return true;
  }
  ORVEK_CATCH0()
}

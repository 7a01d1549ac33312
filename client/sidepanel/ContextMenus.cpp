#include "sidepanel/ContextMenus.h"

#include <algorithm>
#include <cstring>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/Help.h"
#include "platform/window/Clipboard.h"
#include "protocol/MessageQueue.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "support/MyException.h"

namespace {

constexpr int MENU_FRAME_SKINS[8] = {254, 260, 255, 258, 259, 256, 261, 257};
constexpr int MENU_CENTRE_SKIN = 253;
constexpr int LENSHELP_FRAME_SKINS[8] = {57, 63, 58, 61, 62, 59, 64, 60};
constexpr int LENSHELP_CENTRE_SKIN = 65;

void CopyCut(char* Target, size_t Size, const char* Source) {
  if (Source == nullptr) Source = "";
  const size_t Length = std::min(std::strlen(Source), Size - 1);
  std::memcpy(Target, Source, Length);
  Target[Length] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry.

CGUIContextMenuAction::CGUIContextMenuAction(const char* NewText, const char* NewShortcut, CGUIComponent* Menu,
                                             int EventID)
    : Target{Menu, EventID} {
  ORVEK_TRY {
    CopyCut(Text, sizeof Text, NewText);
    CopyCut(Shortcut, sizeof Shortcut, NewShortcut);
    const auto& Look = SkinProperties.ContextMenu;
    const int Font = Look.TextStyle.FontNumber;
    int EntryWidth = GetTextWidth(Font, Text) + Look.ShortcutSpacing + 2 * Look.Inset;
    if (Shortcut[0] != 0) EntryWidth += GetTextWidth(Font, Shortcut);
    setSize(EntryWidth, GetFontLineHeight(Font) + 2 * Look.Inset);
  }
  ORVEK_CATCH1(EventID)
}

void CGUIContextMenuAction::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.ContextMenu;
    const int Font = Look.TextStyle.FontNumber;
    const int dx = MouseX - X, dy = MouseY - Y;
    if (dx >= 0 && dx <= Width - 1 && dy >= 0 && dy <= Height - 1)
      GetCurrentSurface()->FillRectangle(Surface, TRect{X, Y, Width, GetFontHeight(Font) + 2 * Look.Inset},
                                         Look.HighlightColor.Red, Look.HighlightColor.Green, Look.HighlightColor.Blue, 255);
    TTextStyle Left = Look.TextStyle;
    Left.Alignment = LEFT_ALIGN;
    PrintText(Surface, X + Look.Inset, Y + Look.Inset, Left, Text);
    if (Shortcut[0] != 0) {
      TTextStyle Right = Look.TextStyle;
      Right.Alignment = RIGHT_ALIGN;
      PrintText(Surface, X + Width - 3, Y + Look.Inset, Right, Shortcut);
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIContextMenuAction::handleLeftButtonUp(int, int, int) {
  Target.fire();
  return true;
}

// ---------------------------------------------------------------------------
// Menu.

CGUIContextMenu::CGUIContextMenu() { allocateDrawingList(9); }

void CGUIContextMenu::addEntry(int EventID, const char* Text, const char* Shortcut) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(std::strlen(Text) < 50, "strlen(Text)<50", "strlen(Text)", static_cast<int>(std::strlen(Text)),
                     "", 0);
    ORVEK_CHECK_TEXT(Shortcut == nullptr || std::strlen(Shortcut) < 20, "Shortcut==NULL || strlen(Shortcut)<20",
                     "strlen(Shortcut)", Shortcut != nullptr ? static_cast<int>(std::strlen(Shortcut)) : 0, "", 0);
    if (SeparatorPending && !NoEntryYet) {
      addSeparator();
      SeparatorPending = false;
    }
    auto* Entry = new CGUIContextMenuAction(Text, Shortcut, this, EventID);
    EntryWidth = std::max(EntryWidth, Entry->getWidth());
    addChildLast(Entry);
    NoEntryYet = false;
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

void CGUIContextMenu::addSeparator() {
  ORVEK_TRY {
    auto* Line = new CGUIDecorateLine(true);
    Line->setSize(50, SkinProperties.ContextMenu.SeparatorHeight);
    addChildLast(Line);
  }
  ORVEK_CATCH0()
}

void CGUIContextMenu::layoutEntries(int X, int Y, int MainWidth, int MainHeight) {
  ORVEK_TRY {
    int Sum = 0;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->getNext()) {
      Child->setSize(EntryWidth, Child->getHeight());
      Child->setPosition(0, Sum);
      Sum += Child->getHeight();
    }
    if (FirstChild == nullptr) addEntry(0, "", nullptr);
    CGUIComponent* LastEntry = getLastChild();
    ORVEK_CHECK_TEXT(LastEntry != nullptr, "LastEntry!=NULL", "", 0, "", 0);
    const int Font = SkinProperties.ContextMenu.TextStyle.FontNumber;
    LastEntry->setSize(LastEntry->getWidth(), LastEntry->getHeight() + GetFontHeight(Font) - GetFontLineHeight(Font));
    const TRect& M = SkinProperties.ContextMenu.Margins;
    fitToChildrenWithMargins(M.x, M.y, M.width, M.height, true);
    updateDrawingList();
    int NewX = X, NewY = Y;
    if (NewX + Width >= MainWidth) NewX -= Width;
    if (NewY + Height >= MainHeight) NewY -= Height;
    setPosition(std::max(NewX, 0), std::max(NewY, 0));
  }
  ORVEK_CATCH2(X, Y)
}

void CGUIContextMenu::updateDrawingList() {
  ORVEK_TRY { SetFrameDrawingList(DrawingList.get(), Width, Height, MENU_FRAME_SKINS, MENU_CENTRE_SKIN); }
  ORVEK_CATCH0()
}

bool CGUIContextMenu::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    SetActionState(ACTIONSTATE_NONE);
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

bool CGUIContextMenu::handleRightButtonUp(int, int, int) {
  SetActionState(ACTIONSTATE_NONE);
  return true;
}

void CGUIContextMenu::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == 27) SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(Key)
}

void CGUIContextMenu::handleEvent(int) { SetActionState(ACTIONSTATE_NONE); }

// ---------------------------------------------------------------------------
// Lens help.

CLenshelpWindow::CLenshelpWindow(const char* HelpText) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(HelpText != nullptr, "HelpText!=NULL", "", 0, "", 0);
    allocateDrawingList(9);
    auto* Rectangle = new CGUIFormatTextRectangle(HelpText);
    Text = Rectangle;
    addChildFirst(Rectangle);
    const auto& Look = SkinProperties.LenshelpWindow;
    const TRect& M = Look.Text;
    setSize(Look.TextLimit.width, Look.TextLimit.height);
    fitToChild(Rectangle, M.x, M.y, M.width, M.height, true);
    if (Rectangle->getFirstChild() != nullptr) Rectangle->fitToChildrenWithMargins(0, 0, 0, 0, false);
    fitToChild(Rectangle, M.x, M.y, M.width, M.height, true);
  }
  ORVEK_CATCH0()
}

void CLenshelpWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.LenshelpWindow;
    auto Step = [](int Value) {
      const int Rest = ((Value % 4) + 4) % 4;
      return Value + (3 - Rest + 4) % 4;
    };
    const int W = std::clamp(Step(NewWidth), Look.MinimumWidth, Look.TextLimit.width);
    const int H = std::clamp(Step(NewHeight), Look.MinimumHeight, Look.TextLimit.height);
    CGUIComponent::setSize(W, H);
    const TRect& M = Look.Text;
    if (Text != nullptr) setChildGeometry(Text, M.x, M.y, M.width, M.height);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

int CLenshelpWindow::getMinimumWidth() { return SkinProperties.LenshelpWindow.MinimumWidth; }

int CLenshelpWindow::getMinimumHeight() { return SkinProperties.LenshelpWindow.MinimumHeight; }

void CLenshelpWindow::updateDrawingList() {
  ORVEK_TRY { SetFrameDrawingList(DrawingList.get(), Width, Height, LENSHELP_FRAME_SKINS, LENSHELP_CENTRE_SKIN); }
  ORVEK_CATCH0()
}

void PlacePopupInMainWindow(CGUIComponent* Popup) {
  ORVEK_TRY {
    if (Popup == nullptr) return;
    const int m = SkinProperties.PopupMargin;
    const int w = Popup->getWidth(), h = Popup->getHeight();
    const int MainW = MainWindowWidth, MainH = MainWindowHeight;
    const TRect A = HelpAnchor;
    // A coordinate of exactly 0 counts as the margin.
    auto Fits = [&](int& cx, int& cy) {
      if (cx == 0) cx = m;
      if (cy == 0) cy = m;
      return cx - m >= 0 && cy - m >= 0 && cx + w <= MainW - m && cy + h <= MainH - m;
    };
    const int Middle = std::min(std::max(A.y + A.height - h - m, m), MainH - h - m);
    const int Candidates[8][2] = {
        {A.x - w - m, A.y},          {A.x + A.width + m, A.y},          {A.x - w - m, A.y + A.height - h},
        {A.x + A.width + m, A.y + A.height - h}, {A.x - w - m, Middle}, {A.x + A.width + m, Middle},
        {A.x, A.y + A.height + m},   {A.x, A.y - h - m}};
    for (const auto& Candidate : Candidates) {
      int cx = Candidate[0], cy = Candidate[1];
      if (Fits(cx, cy)) {
        Popup->setPosition(cx, cy);
        Popup->setSize(w, h);
        return;
      }
    }
    const int newX = MouseX < MainW / 2 ? MainW - w - m : m;
    const int newY = m;
    ORVEK_CHECK_TEXT(newX >= 0, "newX>=0", "newX", newX, "", 0);
    ORVEK_CHECK_TEXT(newY >= 0, "newY>=0", "newY", newY, "", 0);
    Popup->setPosition(newX, newY);
    Popup->setSize(w, h);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Edit field menu.

namespace {

// The entries' event ids and the edit field's events they perform.
enum : int {
  ENTRY_PASTE = 10200,
  ENTRY_CUT = 10201,
  ENTRY_DELETE = 10202,
  ENTRY_COPY = 10203,
  ENTRY_SELECT_ALL = 10206,
};

}  // namespace

CEditContextMenu::CEditContextMenu(CGUIEdit* _Edit, int X, int Y, int MainWidth, int MainHeight) : Edit(_Edit) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Edit != nullptr, "_Edit!=NULL", "", 0, "", 0);
    const bool Selection = Edit->hasSelection();
    const bool Writable = !Edit->ReadOnly;
    if (Selection && Writable) addEntry(ENTRY_CUT, "Cut", nullptr);
    if (Selection) addEntry(ENTRY_COPY, "Copy", nullptr);
    if (Writable && platform::window::ClipboardHoldsText()) addEntry(ENTRY_PASTE, "Paste", nullptr);
    SeparatorPending = true;
    if (Selection && Writable) {
      addEntry(ENTRY_DELETE, "Delete", nullptr);
      SeparatorPending = true;
    }
    addEntry(ENTRY_SELECT_ALL, "Select All", nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

void CEditContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case ENTRY_COPY: Edit->handleEvent(16); break;
      case ENTRY_CUT: Edit->handleEvent(17); break;
      case ENTRY_PASTE: Edit->handleEvent(18); break;
      case ENTRY_DELETE: Edit->handleEvent(19); break;
      case ENTRY_SELECT_ALL: Edit->handleEvent(20); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Makers.

namespace {

TMenuStandIn StandIn;

CGUIComponent* Made(const char* Menu) { return StandIn ? StandIn(Menu) : nullptr; }

}  // namespace

void SetContextMenuStandIn(TMenuStandIn Maker) { StandIn = std::move(Maker); }

CGUIComponent* NewObjectContextMenu(int, int, int, int) { return Made("NewObjectContextMenu"); }
CGUIComponent* NewAttackContextMenu(intptr_t, int, int, int, int) { return Made("NewAttackContextMenu"); }
CGUIComponent* NewBuddylistContextMenu(intptr_t, int, int, int, int) { return Made("NewBuddylistContextMenu"); }
CGUIComponent* NewConsoleContextMenu(intptr_t, int, int, int, int) { return Made("NewConsoleContextMenu"); }
CGUIComponent* NewConsoleTabContextMenu(int, int, int, int) { return Made("NewConsoleTabContextMenu"); }
CGUIComponent* NewEditContextMenu(intptr_t EditField, int MouseX, int MouseY, int Width, int Height) {
  return new CEditContextMenu(MessagePointer<CGUIEdit>(EditField), MouseX, MouseY, Width, Height);
}
CGUIComponent* NewAutomapContextMenu(TAutomapContextData*, int, int, int, int) { return Made("NewAutomapContextMenu"); }
CGUIComponent* NewSkillsContextMenu(intptr_t, int, int, int, int) { return Made("NewSkillsContextMenu"); }
CGUIComponent* NewWaresListContextMenu(bool, int, int, int, int) { return Made("NewWaresListContextMenu"); }

CGUIComponent* NewLenshelpWindow(const char* Text) { return new CLenshelpWindow(Text); }

/*
 * Draws the buddy list as scrollable rows and turns clicks on them into messages or commands. The
 * scrollbar's value is the pixel offset shared by draw() and rowAt(), so a click lands on the row
 * that is painted there. draw() compares the manager's count with ShownCount and refreshes the
 * scroll range when it differs, so nobody has to announce a changed list. Mouse handlers offer the
 * event to the child components first and look up a row afterwards.
 */
#include "sidepanel/ContentWindowsVIP.h"

#include <algorithm>
#include <cstring>

#include "chat/Buddies.h"
#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"

namespace {

constexpr int BACKGROUND_SKIN = 7;
constexpr int TOOLTIP_SIZE = 36;

const auto& Look() { return SkinProperties.BuddylistWindow; }

// Uses the same font and width as the shortening in draw(), so a tooltip appears for exactly the
// names that are cut there.
bool NameFits(const char* Name) {
  const int Style = Look().NameStyle.FontNumber;
  return GetTextIndexAtWidth(Style, Name, Look().NameWidth) >= static_cast<int>(std::strlen(Name));
}

}  // namespace

// The recent login is tested first and so wins over any state. States other than online and
// pending get the offline colour.
TRGBColor GetBuddyNameColor(const TBuddyData& Entry) {
  if (Entry.hasJustLoggedIn()) return Look().JustLoggedInColor;
  switch (Entry.State) {
    case BUDDYSTATE_ONLINE: return Look().OnlineColor;
    case BUDDYSTATE_PENDING: return Look().ThirdStateColor;
    default: return Look().OfflineColor;
  }
}

CBuddylistWindow::CBuddylistWindow()
    : Scrollbar(new CGUIButtonScrollbar(
          SkinProperties.BuddylistWindow.LineHeight / 2,
          TRect{0, 0, SkinProperties.ButtonScrollBar.Width, SkinProperties.ButtonScrollBar.MinimumHeight})) {
  addChildFirst(Scrollbar);
  updateDrawingList();
}

CBuddylistWindow::~CBuddylistWindow() { delete[] TooltipText; }

// With a line height of 14 and a scroll offset of 20, Y 10 gives 30 / 14 = row 2. Negative
// positions must be refused before the division, which rounds toward zero and would turn -5 into
// row 0. Callers must test for -1 before asking the manager for a buddy.
int CBuddylistWindow::rowAt(int X, int Y) {
  if (isMinimized()) return -1;
  if (X < 0 || X > Width - Scrollbar->getWidth()) return -1;
  const int Top = Y + Scrollbar->Bar->Value;
  if (Top < 0) return -1;
  const unsigned Row = static_cast<unsigned>(Top / Look().LineHeight);
  return Row < TBuddyManager::getInstance().getNumberOfVisibleBuddies() ? static_cast<int>(Row) : -1;
}

// The width must exceed the scrollbar's, which is checked before anything changes. The scroll
// range depends on the new height, so it is refreshed last.
void CBuddylistWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const int ScrollbarX = NewWidth - Scrollbar->getWidth();
    ORVEK_CHECK_TEXT(ScrollbarX > 0, "ScrollbarX>0", "Width", NewWidth, "Height", NewHeight);
    CGUIComponent::setSize(NewWidth, NewHeight);
    Scrollbar->setPosition(ScrollbarX, 0);
    Scrollbar->setSize(Scrollbar->getWidth(), NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CBuddylistWindow::getMinimumHeight() { return std::max(Look().LineHeight, Scrollbar->getMinimumHeight()); }

int CBuddylistWindow::getContentHeight() {
  return static_cast<int>(TBuddyManager::getInstance().getNumberOfVisibleBuddies()) * Look().LineHeight +
         Look().ExtraHeight;
}

// A stored height above 0 wins over the content's height, but neither may go below the minimum.
int CBuddylistWindow::getDefaultHeight() {
  const int Stored = GetContentWindowHeight(VIP_WINDOW);
  return std::max(Stored > 0 ? Stored : getContentHeight(), getMinimumHeight());
}

// Content of 200 in a height of 140 gives a range of 60, and content that fits gives 0. Clamping
// the old value pulls the view back when the list shrinks: at content 160, an offset of 60 becomes
// 20.
void CBuddylistWindow::updateDrawingList() {
  ORVEK_TRY {
    const int Range = std::max(getContentHeight(), Height) - Height;
    Scrollbar->Bar->setRange(0, Range, std::clamp(Scrollbar->Bar->Value, 0, Range), Height);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CBuddylistWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    TBuddyManager& Buddies = TBuddyManager::getInstance();
    const int Count = static_cast<int>(Buddies.getNumberOfVisibleBuddies());
    if (Count != ShownCount) {
      // ShownCount starts at -1, so the first draw always gets here. This must happen before the
      // scroll value is read below, since the refresh may lower it.
      ShownCount = Count;
      updateDrawingList();
    }
    if (isMinimized()) return;
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
    const int W = Width - Scrollbar->getWidth(), H = Height, S = Scrollbar->Bar->Value;
    const int Tile = std::max(SkinHeight(BACKGROUND_SKIN), 1);
    DrawSkin(Surface, X, Y, W, H, BACKGROUND_SKIN, 0, S % Tile);
    CGUIComposite::draw(Surface, X, Y);
    const TRect Clip{X, Y, W, H};
    const int RowHeight = Look().LineHeight;
    int Index = 0;
    for (auto Entry = Buddies.getBuddies().begin(); Entry != Buddies.getVisibleEnd(); ++Entry, ++Index) {
      // With rows of 14 and an offset of 20, row 0 ends at -6 and is skipped, while row 1 starts
      // at -6 and is drawn clipped. Rows past the lower edge end the loop, as all later ones lie
      // lower still.
      const int Top = Index * RowHeight - S;
      if (Top + RowHeight < 1) continue;
      if (Top > H - 1) break;
      // Types beyond the icon table draw no icon, whatever the skin table holds.
      if (Entry->Type != 0 && Entry->Type <= VIP_HIGHEST_ICON_TYPE &&
          VIP_ICON_SKIN_BASE + Entry->Type < NumberOfSkins) {
        ORVEK_CHECK_TEXT(X + Look().Logo.x >= 0, "x+ItemX+SkinProperties.BuddylistWindow.Logo.x>=0", "x", X, "", 0);
        ORVEK_CHECK_TEXT(Y + Top + Look().Logo.y >= 0, "y+ItemY+SkinProperties.BuddylistWindow.Logo.y>=0", "y", Y, "",
                         0);
        DrawSkinClipped(Surface, X + Look().Logo.x, Y + Top + Look().Logo.y, Look().LogoSize.width,
                        Look().LogoSize.height, VIP_ICON_SKIN_BASE + Entry->Type, Clip);
      }
      const TRGBColor Color = GetBuddyNameColor(*Entry);
      // A copy, because AbbreviateText shortens the text in place and must not touch the buddy's
      // entry. The final resize drops whatever follows the new end.
      std::string Name = Entry->Name;
      const int Fit = GetTextIndexAtWidth(Look().NameStyle.FontNumber, Name.c_str(), Look().NameWidth);
      if (Fit < static_cast<int>(Name.size())) {
        Name.push_back(0);
        AbbreviateText(Name.data(), Fit);
        Name.resize(std::strlen(Name.c_str()));
      }
      TTextStyle Style = Look().NameStyle;
      Style.Red = Color.Red, Style.Green = Color.Green, Style.Blue = Color.Blue;
      PrintTextClipped(Surface, X + Look().NamePosition.x, Y + Top + Look().NamePosition.y, Style, Name.c_str(), Clip);
    }
  }
  ORVEK_CATCH2(X, Y)
}

// A click beside the rows still asks for the menu, with character ID 0 in place of a buddy.
bool CBuddylistWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleRightButtonUp(X, Y, Modifiers)) return true;
    const int Row = rowAt(X, Y);
    const uint32_t ID = Row >= 0 ? TBuddyManager::getInstance().getVisibleBuddy(unsigned(Row)).CharacterID : 0;
    GUIMessageQueue.PushMessage({MSG_VIP_CONTEXT_MENU, static_cast<intptr_t>(ID), 0});
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CBuddylistWindow::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDoubleClick(X, Y, Modifiers)) return true;
    const int Row = rowAt(X, Y);
    if (Row >= 0) SendOpenPrivateChannel(TBuddyManager::getInstance().getVisibleBuddy(unsigned(Row)).getName());
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Actions 1 and 2 go on to the scrollbar even when the mouse is over the names.
bool CBuddylistWindow::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2) return Scrollbar->handleMouseAction(0, 0, Action);
    return true;
  }
  ORVEK_CATCH1(Action)
}

// The body owns the tooltip buffer: it is freed when the next shortened name replaces it, or in
// the destructor. FormatText is given the buffer's size as its limit.
void CBuddylistWindow::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    CGUIComposite::handleMouseIdle(X, Y);
    const int Row = rowAt(X, Y);
    if (Row < 0) return;
    const char* Name = TBuddyManager::getInstance().getVisibleBuddy(unsigned(Row)).getName();
    if (NameFits(Name)) return;
    char* Text = new char[TOOLTIP_SIZE];
    FormatText(Text, TOOLTIP_SIZE, "%s", Name);
    delete[] TooltipText;
    TooltipText = Text;
    SetTooltipText(TooltipText);
  }
  ORVEK_CATCH2(X, Y)
}

// The anchor is moved back by the body's offset and takes the parent's size, so the help covers
// the whole window. With the body at y 19, an anchor y of 119 becomes 100.
bool CBuddylistWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_VIP);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

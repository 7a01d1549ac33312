/*
 * Shows the player's unjustified points as three bars, with the open PvP situations and, for a red
 * or black skull, its remaining days. The window wraps a body that holds the bars and texts as
 * child components. update() copies the global points and the player's PKFlag into those children,
 * and draw() only paints what they hold, so new points reach the bars through update(). Hover
 * texts are the exception: they read the kills left straight from UnjustPoints.
 */
#include "sidepanel/ContentWindowsUnjust.h"

#include <algorithm>
#include <string>

#include "gui/ActionState.h"
#include "gui/Help.h"
#include "support/MyException.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

constexpr int RED_SKULL_SKIN = 300;
constexpr int BLACK_SKULL_SKIN = 301;
constexpr int FILL_SKINS[3] = {445, 446, 447};
constexpr int BAR_BACKGROUND_SKIN = 448;
constexpr int SKULL_FRAME_SKIN = 449;
constexpr int UNJUST_ICON_SKIN = 187;
constexpr int PKFLAG_RED = 4;
constexpr int PKFLAG_BLACK = 5;

constexpr TTextStyle TEXT_STYLE{4, 192, 192, 192, LEFT_ALIGN};
constexpr TRect OPEN_TEXT{4, 5, 50, 10};
constexpr TRect SKULL_TIME_TEXT{4, 37, 50, 10};
constexpr TPoint SKULL_FRAME{20, 19};
constexpr TPoint SKULL{22, 21};
// Row n of the bars, backgrounds and skull frames lies 17 * n lower, so the bars start at y 4, 21
// and 38.
constexpr int ROW_PITCH = 17;
constexpr TPoint BAR_BACKGROUND{78, 7};
constexpr TPoint ROW_SKULL_FRAME{150, 2};
constexpr TPoint BAR{64, 4};
constexpr int BAR_WIDTH = 99;

const char* TimeFrameText(int TimeFrame) {
  switch (TimeFrame) {
    case 0: return "24 hours";
    case 1: return "7 days";
    case 2: return "30 days";
    default: return "unknown time frame";
  }
}

int KillsLeft(int TimeFrame) {
  switch (TimeFrame) {
    case 0: return UnjustPoints.OpenDay;
    case 1: return UnjustPoints.OpenWeek;
    case 2: return UnjustPoints.OpenMonth;
    default: return 0;
  }
}

// X and Y are relative to the body, like the part's offsets. A null part is never hit, so
// SkullIcon and SkullTime can be passed while no skull is shown.
bool Over(const CGUIComponent* Part, int X, int Y) {
  return Part != nullptr && In(X - Part->OffsetX, 0, Part->Width - 1) && In(Y - Part->OffsetY, 0, Part->Height - 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Bar.

CUnjustPointsBar::CUnjustPointsBar(TRect Place, int _TimeFrame) : TimeFrame(_TimeFrame) {
  setPosition(Place.x, Place.y);
  setSize(Place.width, Place.height);
}

// The check must precede the lookup, since FILL_SKINS has only three entries.
void CUnjustPointsBar::setBarColor(int BarColor) {
  ORVEK_TRY {
    if (!In(BarColor, 0, 2))
      throw TMyException(__FILE__, __LINE__, "assertion failed", "BarColor", BarColor, "", 0, "Invalid bar color");
    FillSkin = FILL_SKINS[BarColor];
  }
  ORVEK_CATCH1(BarColor)
}

// Room for the wider skull is kept at both ends, even when LeftSkin is 0. With skulls 11 wide, a
// bar of 99 has a track of 99 - 22 - 6 = 71 and a fill of at most 69, so Value 50 in 0 to 100
// fills 69 * 50 / 100 = 34 pixels. The product is 64-bit to avoid overflow, and an empty range
// draws no fill. Value must already lie between Minimum and Maximum, as nothing is clamped here.
void CUnjustPointsBar::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(RightSkin != 0, "RightSkull != EMPTY", "", 0, "", 0);
    const int SW = std::max(SkinWidth(LeftSkin), SkinWidth(RightSkin));
    const int SH = std::max(SkinHeight(LeftSkin), SkinHeight(RightSkin));
    if (LeftSkin != 0) DrawSkin(Surface, X, Y, SkinWidth(LeftSkin), SkinHeight(LeftSkin), LeftSkin);
    DrawSkin(Surface, X + Width - SW, Y, SkinWidth(RightSkin), SkinHeight(RightSkin), RightSkin);
    const int TrackX = X + SW + 3;
    const int TrackWidth = (X + Width - SW) - (X + SW + 6);
    const int BarHeight = SkinProperties.UnjustPointsWindow.BarHeight;
    const int TrackY = Y + SH / 2 - BarHeight / 2 + 1;
    const int Range = Maximum - Minimum;
    const int64_t Fill = Range > 0 ? int64_t{TrackWidth - 2} * (Value - Minimum) / Range : 0;
    if (Fill > 0) DrawSkin(Surface, TrackX + 1, TrackY, static_cast<int>(Fill), BarHeight - 2, FillSkin);
  }
  ORVEK_CATCH2(X, Y)
}

std::string CUnjustPointsBar::getHoverText(int Kills) const {
  return std::string("UPs gained in ") + TimeFrameText(TimeFrame) + ". " + std::to_string(Kills) + " full " +
         (Kills == 1 ? "kill" : "kills") + " left.";
}

void CUnjustPointsBar::handleMouseIdle(int X, int Y) { SetTooltipText(getHoverText(KillsLeft(TimeFrame))); }

// ---------------------------------------------------------------------------
// Body.

CUnjustPointsWindowBody::CUnjustPointsWindowBody() {
  // "Open: 3" and the red skull with 3 days are starting values that remain if update() finds no
  // player. OpenText and all three bars must exist before update(), which uses them without a null
  // check.
  ORVEK_TRY {
    OpenText =
        new CGUITextRectangle(TEXT_STYLE, "", false, OPEN_TEXT.x, OPEN_TEXT.y, OPEN_TEXT.width, OPEN_TEXT.height);
    addChildFirst(OpenText);
    OpenText->setText("Open: 3", false);
    setSkull(RED_SKULL_SKIN, 3);
    for (int Row = 0; Row < 3; ++Row) {
      // The row number doubles as the time frame: 0 is 24 hours, 1 is 7 days, 2 is 30 days.
      // update() relies on the same order.
      Bars[Row] =
          new CUnjustPointsBar(TRect{BAR.x, BAR.y + ROW_PITCH * Row, BAR_WIDTH, SkinHeight(RED_SKULL_SKIN)}, Row);
      addChildFirst(Bars[Row]);
    }
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, getMinimumHeight());
    updateDrawingList();
    update();
  }
  ORVEK_CATCH0()
}

int CUnjustPointsWindowBody::getMinimumHeight() { return SkinProperties.UnjustPointsWindow.BodyHeight; }

// Replaces the icon and text on every call. The pointers are cleared before the early return for
// Skin 0, because handleMouseIdle still tests them afterwards.
void CUnjustPointsWindowBody::setSkull(int Skin, int Days) {
  ORVEK_TRY {
    if (SkullIcon != nullptr) deleteChild(SkullIcon);
    if (SkullTime != nullptr) deleteChild(SkullTime);
    SkullIcon = nullptr;
    SkullTime = nullptr;
    if (Skin == 0) return;
    SkullIcon = new CGUISkinDisplay(SKULL, Skin);
    addChildFirst(SkullIcon);
    const std::string Text = std::to_string(Days) + (Days == 1 ? " day" : " days");
    SkullTime = new CGUITextRectangle(TEXT_STYLE, Text.c_str(), false, SKULL_TIME_TEXT.x, SKULL_TIME_TEXT.y,
                                      SKULL_TIME_TEXT.width, SKULL_TIME_TEXT.height);
    addChildFirst(SkullTime);
  }
  ORVEK_CATCH2(Skin, Days)
}

void CUnjustPointsWindowBody::update() {
  ORVEK_TRY {
    const uint32_t ID = GetPlayerID();
    const TCreature* Own = ID != 0 ? GetCreature(ID) : nullptr;
    if (Own == nullptr) return;
    OpenText->setText(("Open: " + std::to_string(PlayerData.OpenPvpSituations)).c_str(), false);
    const int Progress[3] = {UnjustPoints.ProgressDay, UnjustPoints.ProgressWeek, UnjustPoints.ProgressMonth};
    for (int Row = 0; Row < 3; ++Row) {
      CUnjustPointsBar& Bar = *Bars[Row];
      // Progress of 120 becomes 100 here, which keeps the fill inside its track.
      Bar.Value = std::clamp(Progress[Row], Bar.Minimum, Bar.Maximum);
      const int Kills = KillsLeft(Row);
      Bar.setBarColor(Kills >= 3 ? 0 : Kills == 2 ? 1 : 2);
    }
    const bool Skulled = Own->PKFlag == PKFLAG_RED || Own->PKFlag == PKFLAG_BLACK;
    if (Skulled)
      setSkull(Own->PKFlag == PKFLAG_RED ? RED_SKULL_SKIN : BLACK_SKULL_SKIN, UnjustPoints.SkullDays);
    else
      setSkull(0, 0);
    for (CUnjustPointsBar* Bar : Bars) {
      // Either skull flag puts black skulls at the bar ends, even while the skull display itself
      // is red; any other flag gives red ones.
      Bar->RightSkin = Skulled ? BLACK_SKULL_SKIN : RED_SKULL_SKIN;
      Bar->LeftSkin = 0;
    }
  }
  ORVEK_CATCH0()
}

// The frames and backgrounds come before the base class draws the children, so that the skulls and
// fills appear on top.
void CUnjustPointsWindowBody::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const auto Skin = [&](int Number, TPoint At) {
      DrawSkin(Surface, X + At.x, Y + At.y, SkinWidth(Number), SkinHeight(Number), Number);
    };
    Skin(SKULL_FRAME_SKIN, SKULL_FRAME);
    for (int Row = 0; Row < 3; ++Row) {
      Skin(BAR_BACKGROUND_SKIN, TPoint{BAR_BACKGROUND.x, BAR_BACKGROUND.y + ROW_PITCH * Row});
      Skin(SKULL_FRAME_SKIN, TPoint{ROW_SKULL_FRAME.x, ROW_SKULL_FRAME.y + ROW_PITCH * Row});
    }
    CGUIContentBody::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CUnjustPointsWindowBody::handleMouseIdle(int X, int Y) {
  if (Over(OpenText, X, Y)) {
    SetTooltipText("Open PvP situations");
    return;
  }
  if (Over(SkullIcon, X, Y) || Over(SkullTime, X, Y)) {
    SetTooltipText("Remaining skull time");
    return;
  }
  for (CUnjustPointsBar* Bar : Bars)
    if (Over(Bar, X, Y)) Bar->handleMouseIdle(X - Bar->OffsetX, Y - Bar->OffsetY);
}

bool CUnjustPointsWindowBody::handleHelpRequest(int X, int Y) {
  SetHelpContext(HELP_UNJUSTIFIED);
  // Only the anchor's size is set; its position stays as the caller left it.
  HelpAnchor.width = Width;
  HelpAnchor.height = Height;
  return true;
}

// ---------------------------------------------------------------------------
// Window.

CUnjustPointsWindow::CUnjustPointsWindow()
    : CContentWindow(UNJUSTPOINTS_WINDOW, new CUnjustPointsWindowBody, false, true) {
  // The size is stored first through CGUIComponent, because the later setSize call reads Width and
  // Height back once the title, icon and buttons are in place.
  ORVEK_TRY {
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, GetContentWindowFrameHeight() + Body->getMinimumHeight());
    setTitle(NewWindowTitle("Unjustified Points"));
    setIcon(new CGUISkinDisplay(UNJUST_ICON_SKIN));
    setMinimizeButton(NewMinimizeButton(this));
    setCloseButton(NewCloseButton(this));
    setSize(Width, Height);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

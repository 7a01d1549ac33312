/*
 * Shows hit points and mana as two bars with numbers. The drawing list holds what stays put, the
 * icons and bar backgrounds, at places relative to the window. draw then adds what changes: the
 * numbers, the filled part of each bar, whose pixels come from StatusBarWidth, and a blinking
 * frame while a highlight runs.
 */
#include "sidepanel/ContentWindowsStatus.h"

#include <string>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "world/Player.h"

namespace {

constexpr int HITPOINTS_ICON_SKIN = 154;
constexpr int HITPOINTS_BACKGROUND_SKIN = 155;
constexpr int HITPOINTS_BAR_SKIN = 156;
constexpr int MANA_ICON_SKIN = 157;
constexpr int MANA_BACKGROUND_SKIN = 158;
constexpr int MANA_BAR_SKIN = 159;

}  // namespace

// A full bar is tested first, so 0 of 0 gives the whole width, and the two early returns keep a
// zero maximum out of the division. The product is taken in 64 bits so that it cannot overflow.
// The result rounds down: of 90 pixels, 50 of 150 fills 30 and 1 of 150 fills none.
int StatusBarWidth(int Width, int Value, int Maximum) {
  if (Value >= Maximum) return Width;
  if (Value <= 0 || Maximum <= 0) return 0;
  return static_cast<int>(int64_t{Width} * Value / Maximum);
}

// The four entries must be allocated before updateDrawingList runs, because it writes indexes 0 to
// 3.
CStatusWindow::CStatusWindow() : CSimpleContentWindow(STATUS_WINDOW, true) {
  ORVEK_TRY {
    allocateDrawingList(4);
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, SkinProperties.StatusWindow.Height);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CStatusWindow::updateDrawingList() {
  ORVEK_TRY {
    CSimpleContentWindow::updateDrawingList();
    const auto& Look = SkinProperties.StatusWindow;
    DrawingList[0] = TDrawingListEntry(HITPOINTS_ICON_SKIN, Look.HitpointsIcon.x, Look.HitpointsIcon.y);
    DrawingList[1] = TDrawingListEntry(MANA_ICON_SKIN, Look.ManaIcon.x, Look.ManaIcon.y);
    DrawingList[2] = TDrawingListEntry(HITPOINTS_BACKGROUND_SKIN, Look.HitpointsBar.x, Look.HitpointsBar.y,
                                       Look.HitpointsBar.width, Look.HitpointsBar.height);
    DrawingList[3] = TDrawingListEntry(MANA_BACKGROUND_SKIN, Look.ManaBar.x, Look.ManaBar.y, Look.ManaBar.width,
                                       Look.ManaBar.height);
  }
  ORVEK_CATCH0()
}

void CStatusWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CSimpleContentWindow::draw(Surface, X, Y);
    if (StatusHighlightUntil != 0) {
      // The highlight ends at a time in elapsed milliseconds, and zero means there is none. The
      // first draw past that time clears it; until then the frame shows in one blink phase alone.
      if (GetElapsedMilliseconds() > StatusHighlightUntil)
        StatusHighlightUntil = 0;
      else if (GetBlinkPhase() == 1)
        GetCurrentSurface()->DrawFrame(Surface, TRect{X, Y, Width, Height}, 1, 255, 160, 0);
    }
    const auto& Look = SkinProperties.StatusWindow;
    const int HitPoints = GetPlayerHitPoints();
    const int Mana = GetPlayerMana();
    PrintText(Surface, X + Look.HitpointsText.x, Y + Look.HitpointsText.y, Look.TextStyle,
              std::to_string(HitPoints).c_str());
    PrintText(Surface, X + Look.ManaText.x, Y + Look.ManaText.y, Look.TextStyle, std::to_string(Mana).c_str());
    ORVEK_CHECK_TEXT(X + Look.HitpointsBar.x >= 0, "x+SkinProperties.StatusWindow.HitpointsBar.x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y + Look.HitpointsBar.y >= 0, "y+SkinProperties.StatusWindow.HitpointsBar.y>=0", "y", Y, "", 0);
    DrawSkin(Surface, X + Look.HitpointsBar.x, Y + Look.HitpointsBar.y,
             StatusBarWidth(Look.HitpointsBar.width, HitPoints, GetPlayerMaxHitPoints()),
             SkinHeight(HITPOINTS_BAR_SKIN), HITPOINTS_BAR_SKIN);
    ORVEK_CHECK_TEXT(X + Look.ManaBar.x >= 0, "x+SkinProperties.StatusWindow.ManaBar.x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y + Look.ManaBar.y >= 0, "y+SkinProperties.StatusWindow.ManaBar.y>=0", "y", Y, "", 0);
    DrawSkin(Surface, X + Look.ManaBar.x, Y + Look.ManaBar.y,
             StatusBarWidth(Look.ManaBar.width, Mana, GetPlayerMaxMana()), SkinHeight(MANA_BAR_SKIN), MANA_BAR_SKIN);
  }
  ORVEK_CATCH1(Surface)
}

// Sets the size of the help anchor and leaves its position as it stands.
bool CStatusWindow::handleHelpRequest(int X, int Y) {
  SetHelpContext(HELP_STATUS_BARS);
  HelpAnchor.width = Width;
  HelpAnchor.height = Height;
  return true;
}

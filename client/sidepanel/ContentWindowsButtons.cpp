/*
 * Builds a row of buttons from one table and shows some of them pressed while their window is
 * open. The constructor creates each button and stores it in the member its row names; clicks go
 * straight to the target passed in, not through this bar. No open or closed state is kept here:
 * each draw asks CheckObject and sets the skins before the base class paints.
 */
#include "sidepanel/ContentWindowsButtons.h"

#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "support/MyException.h"

namespace {

struct TBarButton {
  // Pointer to the member that receives the button, which lets the constructor and draw share one
  // loop body for all rows.
  CGUIButton* CButtonWindow::*Member;
  int Up, Down;
  const char* Tooltip;
  int Event;
  int Window;  // the window whose state the button shows, 0 none
};

// The row order decides the positions, since the constructor pairs row i with ButtonX[i]; a new
// row needs a further entry there.
constexpr TBarButton BarButtons[] = {
    {&CButtonWindow::SkillsButton, 148, 149, "Open skills window (Ctrl+S)", ROOT_EVENT_TOGGLE_SKILLS, SKILLS_WINDOW},
    {&CButtonWindow::BattleButton, 140, 141, "Open battle window (Ctrl+B)", ROOT_EVENT_TOGGLE_BATTLE, BATTLE_WINDOW},
    {&CButtonWindow::VIPButton, 144, 145, "Open VIP window (Ctrl+P)", ROOT_EVENT_TOGGLE_VIP, VIP_WINDOW},
    {&CButtonWindow::QuestLogButton, 142, 143, "Open quest log", ROOT_EVENT_QUEST_LOG, 0},
    {&CButtonWindow::UnjustPointsButton, 152, 153, "Open unjustified points window", ROOT_EVENT_TOGGLE_UNJUST_POINTS,
     UNJUSTPOINTS_WINDOW},
    {&CButtonWindow::OptionsButton, 150, 151, "Open options", ROOT_EVENT_OPTIONS_MENU, 0},
    {&CButtonWindow::LeaveButton, 146, 147, "Leave the game (Ctrl+Q or Ctrl+L)", ROOT_EVENT_CONFIRM_LEAVE_GAME, 0},
};

}  // namespace

CButtonWindow::CButtonWindow(CDialogWindow* _CheckObject, CGUIComponent* Target)
    : CSimpleContentWindow(BUTTON_WINDOW, true), CheckObject(_CheckObject) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_CheckObject != nullptr, "_CheckObject!=NULL", "", 0, "", 0);
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, SkinProperties.ButtonWindow.Height);
    int i = 0;
    for (const TBarButton& B : BarButtons) {
      auto* Button = new CGUIButton(B.Up, B.Down, B.Tooltip, false, SkinProperties.ButtonWindow.ButtonX[i++],
                                    SkinProperties.ButtonWindow.ButtonY, Target, B.Event);
      this->*B.Member = Button;
      addChildLast(Button);
    }
    Separator = new CGUIDecorateLine(false);
    addChildLast(Separator);
    Separator->setPosition(119, 3);
    Separator->setSize(1, 20);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CButtonWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    for (const TBarButton& B : BarButtons) {
      // Quest log, options and leave have no window to reflect and keep the skins they were built
      // with.
      if (B.Window == 0) continue;
      CGUIButton* Button = this->*B.Member;
      // Swapping the pair makes the resting look the pressed one while the window is open.
      if (CheckObject->hasContentWindow(B.Window))
        Button->setSkins(B.Down, B.Up);
      else
        Button->setSkins(B.Up, B.Down);
    }
    CSimpleContentWindow::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

bool CButtonWindow::handleHelpRequest(int X, int Y) {
  SetHelpContext(HELP_CONTROL_BUTTONS);
  // Only the size is set; the anchor's position stays as it was.
  HelpAnchor.width = Width;
  HelpAnchor.height = Height;
  return true;
}

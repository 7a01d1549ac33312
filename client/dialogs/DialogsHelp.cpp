/*
 * Shows a column of help buttons with labels and carries out the chosen one. One table holds
 * caption, label and event of each row; the constructor builds the buttons from it with the menu
 * as their target, and handleEvent switches on the same event numbers. The actions are mostly
 * messages put into the GUI queue, and each handled event also resets the action state.
 */
#include "dialogs/DialogsHelp.h"

#include <string>

#include "gui/ActionState.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"

const char* const RULE_VIOLATIONS_CAPTION = "Reporting Rule Violations";
const char* const RULE_VIOLATIONS_TEXT =
    "To report violations against the Orvek Rules click\non a character or a statement in the chat console.\n"
    "Select the appropriate \"Report\" option in the menu,\nthen follow the instructions to specify your report.";

namespace {

struct THelpRow {
  const char* Button;
  const char* Label;
  int Event;
};

// The row count is repeated in the constructor's loop and in the Buttons array, so the three must
// change together. A new event also needs a case in handleEvent, or its button ends in the
// exception there.
const THelpRow ROWS[6] = {
    {"Client Help", "Click here to get\ninfo on the client", 702},
    {"Tutorial Hints", "Show previous\ntutorial hints", 703},
    {"Tutor Help", "Ask a tutor for help", 704},
    {"Rule Violations", "Find out how to report\nrule violations", 705},
    {"Manual", "Read the manual on\nthe website", 706},
    {"FAQ", "Read the FAQ on\nthe website", 707},
};

}  // namespace

CHelpMenu::CHelpMenu(TURLCallback _OpenURL) : OpenURL(_OpenURL) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.HelpMenu;
    setSize(Look.Size.width, Look.Size.height);
    for (int i = 0; i < 6; ++i) {
      // Button and label share this y, so with a RowDistance of 30 the third row (i = 2) starts at
      // 60.
      const int Y = i * Look.RowDistance;
      Buttons[i] = new CGUITextButton(ROWS[i].Button, 21, 22, nullptr, Look.ColumnX[0], Y, this, ROWS[i].Event);
      addChildLast(Buttons[i]);
      setChildPosition(Buttons[i], Look.ColumnX[0], Y);
      auto* Label = new CGUITextRectangle(SkinProperties.LabelText, ROWS[i].Label, Look.ColumnX[1], Y);
      addChildLast(Label);
      setChildPosition(Label, Look.ColumnX[1], Y);
    }
  }
  ORVEK_CATCH0()
}

void CHelpMenu::handleKey(int Key) {
  if (Key == GUIKEY_ENTER) handleEvent(1);
  if (Key == GUIKEY_ESCAPE) handleEvent(2);
}

void CHelpMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 702:
        // This case resets the state before posting its message and returns, so the common reset
        // below does not run a second time.
        SetActionState(ACTIONSTATE_NONE);
        GUIMessageQueue.PushMessage({MSG_START_LENS_HELP, 0, 0});
        return;
      case 703:
        GUIMessageQueue.PushMessage({MSG_TUTORIAL_HINTS_MENU, -1, 0});
        GUIMessageQueue.PushMessage({MSG_HELP_MENU, 0, 0});
        break;
      case 704: SendJoinChannel(HELP_CHANNEL); break;
      case 705: GUIMessageQueue.PushMessage(MessageBoxMessage(RULE_VIOLATIONS_CAPTION, RULE_VIOLATIONS_TEXT)); break;
      case 706:
      case 707:
        // Without a callback the row merely closes the menu.
        if (OpenURL != nullptr) OpenURL(MakeOperatorAddress("/?").c_str());
        break;
      case 1:
      case 2: break;
      // The throw skips the reset below, so an unknown event does not count as a choice.
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

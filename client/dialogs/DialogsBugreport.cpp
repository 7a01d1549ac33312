/*
 * Collects a bug report and sends it once it is confirmed with a comment. The constructor selects
 * "Other"; a preset method called afterwards stores a map position or a console line and moves the
 * selection. handleEvent reads selection, comment and stored context together, so a preset has to
 * come before Ok, and the player can still pick another category in between.
 */
#include "dialogs/DialogsBugreport.h"

#include "gui/ActionState.h"
#include "protocol/ConnectionCommands.h"
#include "support/MyException.h"
#include "world/Map.h"

// The index is sent as the category and the CATEGORY_ constants below rely on it, so moving a text
// means changing them too.
const char* const BUG_CATEGORIES[BUG_CATEGORY_COUNT] = {"Map", "Typo", "Technical", "Other"};

namespace {
constexpr int CATEGORY_MAP = 0;
constexpr int CATEGORY_TYPO = 1;
constexpr int CATEGORY_OTHER = 3;
}  // namespace

CBugreportDialog::CBugreportDialog() {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.BugreportDialog.Size;
    setSize(Size.width, Size.height);
    auto* Title = new CGUITextRectangle(
        SkinProperties.MessageText, "Please use this dialog only to report bugs.\nDo not report rule violations here!",
        false, 0, 0, Size.width, 28);
    addChildLast(Title);
    setChildGeometry(Title, 0, 0, 0, 28);
    Categories = new CGUIListbox(nullptr, 0, nullptr, 0);
    addChildLast(Categories);
    setChildGeometry(Categories, 0, 29, 250, 50);
    const TTextStyle Style = GetDefaultListboxLineStyle();
    for (int i = 0; i < BUG_CATEGORY_COUNT; ++i) Categories->addLine(BUG_CATEGORIES[i], Style, i);
    Categories->select(CATEGORY_OTHER);
    Comment = new CGUIEditArea(1024, false);
    addChildLast(Comment);
    setChildGeometry(Comment, 0, 79, 0, 132);
    Comment->setFocus(true);
  }
  ORVEK_CATCH0()
}

void CBugreportDialog::presetPosition(int X, int Y, int Z) {
  PositionX = X;
  PositionY = Y;
  PositionZ = Z;
  Categories->select(CATEGORY_MAP);
}

void CBugreportDialog::presetMessage(const std::string& _Speaker, const std::string& Text) {
  Speaker = _Speaker;
  Message = Text;
  Categories->select(CATEGORY_TYPO);
}

void CBugreportDialog::handleKey(int Key) { Comment->handleKey(Key); }

void CBugreportDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1 && Comment->getTextLength() > 0) {
      int X = PositionX, Y = PositionY, Z = PositionZ;
      // Without a preset position the player's own is sent, whatever the category: a "Typo" report
      // carries it as well.
      if (X == 0) GetPlayerPosition(X, Y, Z);
      const int Category = Categories->getSelection();
      // A negative selection means that no line is selected and is sent as "Other".
      SendBugReport(Category < 0 ? CATEGORY_OTHER : Category, Comment->getText(), X, Y, Z, Speaker.c_str(),
                    Message.c_str());
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

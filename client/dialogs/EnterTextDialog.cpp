/*
 * Builds the content in a free function first, because the base constructor takes it finished; the
 * constructor then fetches the edit field back as the content's last child. Buttons and keys both
 * end in handleEvent, which passes the entered text to a callback and closes the dialog unless
 * that callback returns false. The Answered flag ties this to the destructor, which runs the
 * Cancel callback only for a dialog that was not closed that way.
 */
#include "dialogs/EnterTextDialog.h"

#include "gui/ActionState.h"
#include "support/MyException.h"

namespace {

constexpr int CONTENT_WIDTH = 250;
constexpr int EDIT_HEIGHT = 16;
constexpr int TEXT_LENGTH = 8;

// The message, the label and the edit field, which comes last.
CGUIComposite* BuildContent(const char* Message, const TTextStyle& Style, const char* Label) {
  auto* Content = new CGUIComposite;
  try {
    Content->setSize(CONTENT_WIDTH, 1);
    int Row = 1;
    if (Message != nullptr && Message[0] != 0) {
      auto* Text = new CGUIWrappingTextRectangle(Message, Style, CONTENT_WIDTH, 404);
      Content->addChildLast(Text);
      Text->setPosition(0, 1);
      // The text starts at y 1, so a height of 24 puts the label at row 30, five pixels below the
      // text's end.
      Row = Text->getHeight() + 6;
    }
    auto* LabelText = new CGUITextRectangle(SkinProperties.MessageText, Label != nullptr ? Label : "", 0, 0);
    Content->addChildLast(LabelText);
    LabelText->setPosition(0, Row);
    const int EditX = LabelText->getWidth() + (Label != nullptr && Label[0] != 0 ? 8 : 0);
    Content->setSize(CONTENT_WIDTH, Row + EDIT_HEIGHT);
    auto* Edit = new CGUIEdit(TEXT_LENGTH, false);
    Content->addChildLast(Edit);
    Content->setChildGeometry(Edit, EditX, Row, 0, EDIT_HEIGHT);
    return Content;
  } catch (...) {
    delete Content;
    throw;
  }
}

}  // namespace

CEnterTextDialog::CEnterTextDialog(const char* Caption, const char* Message, const TTextStyle& Style, const char* Label)
    : CGUIModalDialog(Caption, BuildContent(Message, Style, Label)) {
  ORVEK_TRY {
    Edit = static_cast<CGUIEdit*>(Dialog->getLastChild());
    Edit->setFocus(true);
    setOkButton("Ok", 13, 14, this, 1);
    setCancelButton("Cancel", this, 2);
  }
  ORVEK_CATCH0()
}

CEnterTextDialog::~CEnterTextDialog() {
  if (Answered || !CancelCallback) return;
  // Its answer no longer matters; a failure must not leave the destructor.
  try {
    CancelCallback(Edit != nullptr ? Edit->getText() : "");
  } catch (...) {
  }
}

void CEnterTextDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else if (Edit != nullptr)
      Edit->handleKey(Key);
  }
  ORVEK_CATCH0()
}

// A callback that returns false leaves Answered unset, so deleting the dialog later still runs the
// Cancel callback. An unset callback counts as consent.
void CEnterTextDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    const TCallback* Callback = EventID == 1 ? &OkCallback : EventID == 2 ? &CancelCallback : nullptr;
    if (Callback != nullptr && *Callback && !(*Callback)(Edit->getText())) return;
    Answered = true;
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

/*
 * Fires one of two stored event targets according to the key pressed; a null text is replaced by
 * an empty string before it reaches the text rectangle.
 */
#include "dialogs/YesNoDialog.h"

#include "support/MyException.h"

CYesNoDialog::CYesNoDialog(const TTextStyle& Style, const char* Text, CGUIComponent* Yes, int YesEvent,
                           CGUIComponent* No, int NoEvent)
    : CGUIWrappingTextRectangle(Text != nullptr ? Text : "", Style, MESSAGE_TEXT_WIDTH, MESSAGE_TEXT_HEIGHT),
      YesTarget{Yes, YesEvent},
      NoTarget{No, NoEvent} {}

void CYesNoDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == 13 || Key == 'Y' || Key == 'y')
      YesTarget.fire();
    else if (Key == 27 || Key == 'N' || Key == 'n')
      NoTarget.fire();
  }
  ORVEK_CATCH1(Key)
}

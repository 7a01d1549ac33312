// A text with a yes and a no action. Enter, "Y" and "y" fire the yes target;
// Escape, "N" and "n" the no target; other keys do nothing. Its buttons live
// in the frame. The text is wrapped and bounded as a message box's, since a
// server's words (an imbuement's name, a creature's) can be in it.
#pragma once

#include "gui/DialogElements.h"

class CYesNoDialog : public CGUIWrappingTextRectangle {
 public:
  CYesNoDialog(const TTextStyle& Style, const char* Text, CGUIComponent* YesTarget, int YesEvent,
               CGUIComponent* NoTarget, int NoEvent);
  void handleKey(int Key) override;

  TGUIEventTarget YesTarget;
  TGUIEventTarget NoTarget;
};

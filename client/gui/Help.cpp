#include "gui/Help.h"

int HelpContext = 0;
bool HelpContextChanged = false;
TRect HelpAnchor;

bool SetHelpContext(int Handle) {
  if (Handle != HelpContext) HelpContextChanged = true;
  HelpContext = Handle;
  return HelpContextChanged;
}

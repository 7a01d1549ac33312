#include "gui/Help.h"

int HelpContext = 0;
bool HelpContextChanged = false;
TRect HelpAnchor;

bool SetHelpContext(int Handle) {
  if (Handle != HelpContext) HelpContextChanged = true;
  HelpContext = Handle;
  return HelpContextChanged;
}

void InitHelp() {
  HelpContext = 1;
  HelpContextChanged = false;
}

const char* GetHelpText() { return ""; }

TTutorialHintActions ClassifyTutorialHint(int Hint) {
  TTutorialHintActions Actions;
  switch (Hint) {
    case 3: Actions.HighlightQuestLog = true; break;
    case 7: Actions.ShowBattleWindow = true; break;
    case 12: Actions.RequestOutfit = true; break;
    case 15: case 17: case 19: break;
    case 18: Actions.HighlightChase = true; break;
    default: Actions.ShowDialog = true; break;
  }
  return Actions;
}

// The help handle under the lens. In lens-help mode every pointer move asks
// the root window for help: the component under the pointer names its help
// handle with SetHelpContext and leaves the area the pop-up is placed beside
// in HelpAnchor. The controller reads and clears HelpContextChanged and
// rebuilds the pop-up only when the handle changed.
#pragma once

#include "graphics/Geometry.h"

// The current help handle; 0 means no help.
extern int HelpContext;
// Set whenever HelpContext takes a new value.
extern bool HelpContextChanged;

// The area beside which the help pop-up is placed. The controller clears it
// before it asks the root window; the answering component sets its size
// (and may move its position), and every composite on the way back up adds
// the offset of the child through which the answer came, so that the
// position ends in the coordinates of the component that was asked first.
extern TRect HelpAnchor;

// Sets HelpContext; when Handle differs from the current value, sets
// HelpContextChanged. Returns the flag.
bool SetHelpContext(int Handle);

// The help handle is 1 and unchanged (once, at start-up, before the settings
// are read).
void InitHelp();
// The formatted help text of HelpContext; an empty text when there is none
// (the lens then shows no pop-up). The help texts are not built yet: every
// handle has none.
const char* GetHelpText();

// What showing tutorial hint Hint does, in the order the message pump acts
// on it: open the "Tutorial Hint" dialog, empty the GUI message queue and
// request the outfits, open the battle list, highlight the quest log button,
// highlight the chase button.
struct TTutorialHintActions {
  bool ShowDialog = false;
  bool RequestOutfit = false;
  bool ShowBattleWindow = false;
  bool HighlightQuestLog = false;
  bool HighlightChase = false;
};
TTutorialHintActions ClassifyTutorialHint(int Hint);

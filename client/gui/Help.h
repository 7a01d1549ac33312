// Help under the lens, tutorial hints and the About text.
//
// In lens-help mode every pointer move asks the root window for help: the
// component under the pointer names its help handle with SetHelpContext and
// leaves the area the pop-up is placed beside in HelpAnchor. The controller
// reads and clears HelpContextChanged and rebuilds the pop-up only when the
// handle changed; GetHelpText gives the pop-up's text in the format markup.
//
// Tutorial hints 1 to 39 (33 does not exist) have a title and a dialog text;
// some open or highlight a part of the GUI instead of a dialog, and closing
// the dialog of some highlights a window for a while.
#pragma once

#include <cstdint>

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

// The help handles that components name. The map names HELP_CREATURE and
// its neighbours for what lies under the lens, and for an object whose type
// carries a lens-help value that value (HELP_LADDERS .. HELP_BOOKS).
enum EHelpHandle : int {
  HELP_NONE = 0,
  HELP_STATUS_BARS = 1,
  HELP_INVENTORY = 2,
  HELP_MINIMISED_INVENTORY = 3,
  HELP_STORE_BUTTONS = 4,
  HELP_BLESSING = 5,
  HELP_SOUL_POINTS = 6,
  HELP_SOUL_POINTS_SMALL = 7,
  HELP_CAPACITY = 8,
  HELP_CAPACITY_SMALL = 9,
  HELP_PLAYER_STATES = 10,
  HELP_COMBAT_CONTROLS = 11,
  HELP_PVP_CONTROLS = 12,
  HELP_CONTROL_BUTTONS = 13,
  HELP_SKILLS = 14,
  HELP_BATTLE = 15,
  HELP_VIP = 16,
  HELP_CONTAINERS = 17,
  HELP_TRADE = 18,
  HELP_NPC_TRADE = 19,
  HELP_CONSOLE = 20,
  HELP_CONSOLE_CHANNELS = 21,
  HELP_COOLDOWN_BAR = 22,
  HELP_UNJUSTIFIED = 23,
  HELP_EXPERT_BUTTON = 24,
  HELP_CREATURE = 1000,
  HELP_OWN_CHARACTER = 1001,
  HELP_CONTAINER_OBJECT = 1002,
  HELP_LADDERS = 1100,
  HELP_BOOKS = 1112,
};

constexpr int HELP_TEXT_SIZE = 2048;
constexpr int ABOUT_TEXT_SIZE = 512;

// The help text of HelpContext in the format markup: its title, then the
// explanation with the skins it shows. It stays valid until the next call.
// Null for a handle without a text (0, and any value the object-type file
// may give an object), for which the lens shows no pop-up.
const char* GetHelpText();

constexpr int TUTORIAL_HINT_FIRST = 1;
constexpr int TUTORIAL_HINT_LAST = 39;
// Null for a number without a hint (outside 1 to 39, and 33).
const char* GetTutorialHintTitle(int Hint);
const char* GetTutorialHintText(int Hint);

// What showing a hint does, in the order the message pump acts on it: open
// the "Tutorial Hint" dialog; empty the GUI message queue and request the
// outfit; open the battle list; highlight the quest log button; highlight
// the chase button. Hints 7 and 19 also set their highlight deadlines. A
// number without a hint does nothing.
void ClassifyTutorialHint(int Hint, bool& ShowDialog, bool& RequestOutfit, bool& ShowBattleWindow,
                          bool& HighlightQuestLog, bool& HighlightChase);
// The highlights that follow the closing of a hint's dialog.
void StartHintTimer(int Hint);

// Until when (the program's millisecond clock) the container windows, the
// inventory, the battle list and the status bars are highlighted, and the
// automap (AutomapHighlightUntil, world/Automap.h); 0: not. The windows read
// them when they draw and clear one that has passed.
extern int64_t ContainerHighlightUntil;
extern int64_t InventoryHighlightUntil;
extern int64_t BattleHighlightUntil;
extern int64_t StatusHighlightUntil;
// How long a highlight lasts.
constexpr int64_t HINT_HIGHLIGHT_MS = 10000;

// The text of the "Info" dialog.
extern char AboutText[ABOUT_TEXT_SIZE];

// Once, at the configuration load: handle 1, the About text, no highlights.
void InitHelp();

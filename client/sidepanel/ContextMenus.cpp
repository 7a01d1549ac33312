#include "sidepanel/ContextMenus.h"

namespace {

TMenuStandIn StandIn;

CGUIComponent* Made(const char* Menu) { return StandIn ? StandIn(Menu) : nullptr; }

}  // namespace

void SetContextMenuStandIn(TMenuStandIn Maker) { StandIn = std::move(Maker); }

CGUIComponent* NewObjectContextMenu(int, int, int, int) { return Made("NewObjectContextMenu"); }
CGUIComponent* NewAttackContextMenu(intptr_t, int, int, int, int) { return Made("NewAttackContextMenu"); }
CGUIComponent* NewBuddylistContextMenu(intptr_t, int, int, int, int) { return Made("NewBuddylistContextMenu"); }
CGUIComponent* NewConsoleContextMenu(intptr_t, int, int, int, int) { return Made("NewConsoleContextMenu"); }
CGUIComponent* NewConsoleTabContextMenu(int, int, int, int) { return Made("NewConsoleTabContextMenu"); }
CGUIComponent* NewEditContextMenu(intptr_t, int, int, int, int) { return Made("NewEditContextMenu"); }
CGUIComponent* NewAutomapContextMenu(TAutomapContextData*, int, int, int, int) { return Made("NewAutomapContextMenu"); }
CGUIComponent* NewSkillsContextMenu(intptr_t, int, int, int, int) { return Made("NewSkillsContextMenu"); }
CGUIComponent* NewWaresListContextMenu(bool, int, int, int, int) { return Made("NewWaresListContextMenu"); }
CGUIComponent* NewLenshelpWindow(const char*) { return Made("NewLenshelpWindow"); }
void PlacePopupInMainWindow(CGUIComponent*) {}

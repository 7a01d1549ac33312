#include "sidepanel/ContextMenus.h"

CGUIComponent* NewObjectContextMenu(int, int, int, int) { return nullptr; }
CGUIComponent* NewAttackContextMenu(intptr_t, int, int, int, int) { return nullptr; }
CGUIComponent* NewBuddylistContextMenu(intptr_t, int, int, int, int) { return nullptr; }
CGUIComponent* NewConsoleContextMenu(intptr_t, int, int, int, int) { return nullptr; }
CGUIComponent* NewConsoleTabContextMenu(int, int, int, int) { return nullptr; }
CGUIComponent* NewEditContextMenu(intptr_t, int, int, int, int) { return nullptr; }
CGUIComponent* NewAutomapContextMenu(TAutomapContextData*, int, int, int, int) { return nullptr; }
CGUIComponent* NewSkillsContextMenu(intptr_t, int, int, int, int) { return nullptr; }
CGUIComponent* NewWaresListContextMenu(bool, int, int, int, int) { return nullptr; }
CGUIComponent* NewLenshelpWindow(const char*) { return nullptr; }
void PlacePopupInMainWindow(CGUIComponent*) {}

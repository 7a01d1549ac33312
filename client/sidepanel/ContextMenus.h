// The context menus that the message pump opens at the pointer, and the
// lens-help pop-up. Each menu is made with the last mouse position and the
// main window's size and places itself inside the main window. Until the side
// panel is built none of them exists: each maker returns null, and the pump
// then opens nothing.
#pragma once

#include <cstdint>
#include <functional>

class CGUIComponent;
struct TAutomapContextData;

// Until the menus exist, tests let the makers make a window of their own: the
// maker gets the menu's name and returns the window (or null).
using TMenuStandIn = std::function<CGUIComponent*(const char* Menu)>;
void SetContextMenuStandIn(TMenuStandIn Maker);

// The looked-at object's menu.
CGUIComponent* NewObjectContextMenu(int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewAttackContextMenu(intptr_t Creature, int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewBuddylistContextMenu(intptr_t Entry, int MouseX, int MouseY, int Width, int Height);
// Line of the console's text view.
CGUIComponent* NewConsoleContextMenu(intptr_t Line, int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewConsoleTabContextMenu(int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewEditContextMenu(intptr_t EditField, int MouseX, int MouseY, int Width, int Height);
// Takes the data only when it returns a menu.
CGUIComponent* NewAutomapContextMenu(TAutomapContextData* Data, int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewSkillsContextMenu(intptr_t SkillsWindow, int MouseX, int MouseY, int Width, int Height);
// The buy list (false) or the sell list (true) of the NPC trade window.
CGUIComponent* NewWaresListContextMenu(bool SellList, int MouseX, int MouseY, int Width, int Height);

// The lens-help pop-up showing Text.
CGUIComponent* NewLenshelpWindow(const char* Text);
// Places a pop-up next to the mouse position, inside the main window, beside
// the help anchor that the components' help handlers left.
void PlacePopupInMainWindow(CGUIComponent* Window);

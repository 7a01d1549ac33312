/*
 * Holds the input state shared by the GUI and the packet code, and ends modal dialogs through a
 * replaceable hook.
 */
#include "support/ActionStateWord.h"

namespace {

int ActionState = ACTIONSTATE_NONE;

void EndUnstackedModalDialog() { SetActionState(ACTIONSTATE_NONE); }

// Set before dynamic initialisation, so a registration made while the program loads is not
// overwritten; null restores this default.
void (*EndModalDialogHook)() = EndUnstackedModalDialog;

}  // namespace

CGUIComponent* ModalWindow = nullptr;

int GetActionState() { return ActionState; }

void SetActionState(int State) { ActionState = State; }

void EndModalDialog() { EndModalDialogHook(); }

void SetEndModalDialogHook(void (*End)()) { EndModalDialogHook = End != nullptr ? End : EndUnstackedModalDialog; }

// The GUI action state: what the mouse is doing, or which window holds the
// input, and the one open modal window. The packets that make the server's
// answer final end the state as the windows do; the rest of the input state
// lives with the GUI (gui/ActionState.h). A dialog or menu ends itself by
// setting ACTIONSTATE_NONE.
#pragma once

enum EActionState : int {
  ACTIONSTATE_NONE = 0,
  ACTIONSTATE_LEFT_BUTTON = 1,
  ACTIONSTATE_RIGHT_BUTTON = 2,
  ACTIONSTATE_BOTH_BUTTONS = 3,
  ACTIONSTATE_LOOK_LEFT_PENDING = 4,
  ACTIONSTATE_LOOK_RIGHT_PENDING = 5,
  ACTIONSTATE_DRAG = 6,
  ACTIONSTATE_USE_WITH = 7,
  ACTIONSTATE_SELECT_HOTKEY_OBJECT = 8,
  ACTIONSTATE_TRADE_WITH = 9,
  ACTIONSTATE_LENS_HELP = 10,
  ACTIONSTATE_MODAL_DIALOG = 11,
  ACTIONSTATE_POPUP_MENU = 12,
};

int GetActionState();
void SetActionState(int State);

class CGUIComponent;

// The one open modal window (a dialog, a context menu or the lens-help
// pop-up), or null. Its position is relative to the main window. Only the
// controller deletes it.
extern CGUIComponent* ModalWindow;

// Ends the open modal dialog together with a box stacked over it, as the
// server's close of a window does. The GUI's dialog stack registers how
// (gui/DialogStack.h) as the program loads; without a stack it sets
// ACTIONSTATE_NONE, which is all there is to end then.
void EndModalDialog();
void SetEndModalDialogHook(void (*End)());

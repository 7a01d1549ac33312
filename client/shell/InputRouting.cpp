/*
 * Routes mouse, keyboard, close and resize events to the main window or to the one modal window,
 * with the shared action state deciding which. Button presses move that state on and the matching
 * releases resolve it, so a release is understood only through the press before it. In the modal
 * dialog and popup menu states, mouse input goes to ModalWindow in that window's own coordinates;
 * keys go there whenever the pointer is set. A component may change the state while it handles an
 * event, so the state is read again afterwards to decide whether the modal window closes. The
 * lens-help pop-up shares the ModalWindow pointer, so it and a dialog cannot be held there
 * together.
 */
#include "shell/InputRouting.h"

#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "sidepanel/ContextMenus.h"
#include "store/DialogsIngameShop.h"
#include "support/MyException.h"
#include "support/Preferences.h"

// Timer tick of the last mouse move, from which hovering is timed; 0 means that no hover is
// running.
int64_t HoverStart = 0;
// The key before the current one, kept to tell a repeated key; 0 stands for none.
int LastKeyCode = 0;
CStopwatch KeyRepeatStopwatch(STOPWATCH_MILLISECONDS);
bool ShowPerformanceOverlay = false;

namespace {

// The key code of Alt+F8.
constexpr int OVERLAY_KEY = GUIKEY_ALT | (GUIKEY_F1 + 7);
// The repeat mode of a held left button (the auto-repeat's mouse action).
constexpr int REPEAT_LEFT_BUTTON = 6;

CMainWindow& Root() {
  ORVEK_CHECK(MainWindow!=NULL);
  return *MainWindow;
}

CGUIComponent& Modal() {
  ORVEK_CHECK_TEXT(ModalWindow != nullptr, "ModalWindow!=NULL", "GetActionState()", GetActionState(), "", 0);
  return *ModalWindow;
}

// The lens-help pop-up goes; the state becomes 0.
void EndLensHelp() {
  if (ModalWindow != nullptr) DeleteComponent(ModalWindow);
  ModalWindow = nullptr;
  SetActionState(ACTIONSTATE_NONE);
}

// Presses, releases, wheel turns and routed keys end here, so that a tooltip does not outlast the
// action; the next mouse move starts the hover again.
void DisarmHover() {
  HoverStart = 0;
  SetTooltipText("");
}

// The lens asks the component under the pointer for its help handle; the
// pop-up is rebuilt when the handle changed.
void RouteHelpRequest(int X, int Y) {
  // The anchor is emptied first, so one left by the component asked before cannot survive a
  // request that sets none.
  HelpAnchor = TRect{};
  Root().handleHelpRequest(X, Y);
  const bool Changed = HelpContextChanged;
  // The flag is taken and cleared at once, so one change rebuilds the pop-up once.
  HelpContextChanged = false;
  if (!Changed) {
    // Same handle as before: the existing pop-up is only placed again, which spares rebuilding it
    // on each move.
    if (ModalWindow != nullptr) PlacePopupInMainWindow(ModalWindow);
    return;
  }
  if (ModalWindow != nullptr) DeleteComponent(ModalWindow);
  ModalWindow = nullptr;
  if (HelpContext != 0) {
    // A handle without a text shows no pop-up.
    const char* Text = GetHelpText();
    if (Text != nullptr && Text[0] != 0) ModalWindow = NewLenshelpWindow(Text);
  }
  if (ModalWindow != nullptr) PlacePopupInMainWindow(ModalWindow);
}

}  // namespace

// Leaves the action state alone. Callers rely on this: after a menu entry has begun a use-with,
// the menu goes but the state must remain. Safe to call with no modal window open, in which case
// the stacked dialogs are still discarded.
void CloseModalWindow() {
  DiscardStackedModalDialogs();
  DiscardStoreStackedDialogs();
  if (ModalWindow != nullptr) DeleteComponent(ModalWindow);
  ModalWindow = nullptr;
  if (MainWindow != nullptr) MainWindow->setConsoleInputActive(true);
}

void CenterModalWindow(int CX, int CY) {
  ORVEK_TRY { PlaceModalWindow(Modal(), CX, CY); }
  ORVEK_CATCH2(CX, CY)
}

void HandleMouseMove(int X, int Y) {
  ORVEK_TRY {
    MouseX = X;
    MouseY = Y;
    DefaultCursorKind = CURSOR_ARROW;
    switch (GetActionState()) {
      case ACTIONSTATE_LEFT_BUTTON:
        UpdateDragState(X, Y);
        Root().handleMouseMove(X, Y);
        break;
      case ACTIONSTATE_LENS_HELP: RouteHelpRequest(X, Y); break;
      case ACTIONSTATE_MODAL_DIALOG:
      case ACTIONSTATE_POPUP_MENU: {
        CGUIComponent& Window = Modal();
        // The offset turns main window coordinates into the window's own: with the pointer at
        // (300, 200) and the window at (250, 150), it receives (50, 50).
        Window.handleMouseMove(X - Window.OffsetX, Y - Window.OffsetY);
        break;
      }
      default: Root().handleMouseMove(X, Y); break;
    }
    HoverStart = TimerTicks;
    SetTooltipText("");
  }
  ORVEK_CATCH("GetActionState()", GetActionState(), "", 0)
}

namespace {

// A left press or double click; Call delivers it to a component.
template <typename Deliver>
void LeftPress(int X, int Y, int Modifiers, bool DoubleClick, Deliver&& Call) {
  switch (GetActionState()) {
    case ACTIONSTATE_NONE:
      // The drag source is reset before the press is delivered, so the component handling the
      // press starts from a fresh one.
      ResetDragSource(X, Y);
      Call(static_cast<CGUIComponent&>(Root()), X, Y, Modifiers);
      // Set after the call, so this state replaces one that the handler may have set.
      SetActionState(ACTIONSTATE_LEFT_BUTTON);
      break;
    case ACTIONSTATE_RIGHT_BUTTON:
      // With classic control, pressing the second button starts a chord. Releasing left first
      // gives LOOK_RIGHT_PENDING, and the right release then completes it; the other order runs
      // through LOOK_LEFT_PENDING.
      if (Settings.ClassicControl) SetActionState(ACTIONSTATE_BOTH_BUTTONS);
      break;
    case ACTIONSTATE_MODAL_DIALOG:
    case ACTIONSTATE_POPUP_MENU: {
      CGUIComponent& Window = Modal();
      Call(Window, X - Window.OffsetX, Y - Window.OffsetY, Modifiers);
      if (DoubleClick) {
        // A single press leaves the window open until the release; only a double click can close
        // it here, when its handler has ended the dialog or gone on to choosing a target.
        const int State = GetActionState();
        if (State == ACTIONSTATE_NONE || State == ACTIONSTATE_USE_WITH || State == ACTIONSTATE_TRADE_WITH)
          CloseModalWindow();
      }
      break;
    }
    default: break;
  }
  AutoRepeatAction = REPEAT_LEFT_BUTTON;
  AutoRepeatStartTick = TimerTicks;
  DisarmHover();
}

}  // namespace

void HandleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    LeftPress(X, Y, Modifiers, false,
              [](CGUIComponent& To, int PX, int PY, int M) { To.handleLeftButtonDown(PX, PY, M); });
  }
  ORVEK_CATCH2(X, Y)
}

void HandleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    LeftPress(X, Y, Modifiers, true,
              [](CGUIComponent& To, int PX, int PY, int M) { To.handleLeftButtonDoubleClick(PX, PY, M); });
  }
  ORVEK_CATCH2(X, Y)
}

void HandleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    switch (GetActionState()) {
      case ACTIONSTATE_NONE:
        // No press is pending, yet a component still holds the mouse: it gets the release and then
        // loses the capture.
        if (Root().getCapture() != nullptr) {
          Root().handleLeftButtonUp(X, Y, Modifiers);
          Root().cancelCapture();
        }
        break;
      case ACTIONSTATE_LEFT_BUTTON:
      case ACTIONSTATE_DRAG:
      case ACTIONSTATE_USE_WITH:
      case ACTIONSTATE_SELECT_HOTKEY_OBJECT:
      case ACTIONSTATE_TRADE_WITH:
        Root().handleLeftButtonUp(X, Y, Modifiers);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case ACTIONSTATE_BOTH_BUTTONS: SetActionState(ACTIONSTATE_LOOK_RIGHT_PENDING); break;
      case ACTIONSTATE_LOOK_LEFT_PENDING:
        // The second release of the chord reaches the main window as a left click with Shift,
        // whatever modifiers are really held.
        Root().handleLeftButtonUp(X, Y, GUIKEY_SHIFT);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case ACTIONSTATE_LENS_HELP: EndLensHelp(); break;
      case ACTIONSTATE_MODAL_DIALOG:
      case ACTIONSTATE_POPUP_MENU: {
        CGUIComponent& Window = Modal();
        Window.handleLeftButtonUp(X - Window.OffsetX, Y - Window.OffsetY, Modifiers);
        const int State = GetActionState();
        // These states mean that the window has finished or has handed over to picking a target.
        // Any other state, such as a dialog that stays open, keeps it.
        if (State == ACTIONSTATE_NONE || State == ACTIONSTATE_USE_WITH || State == ACTIONSTATE_SELECT_HOTKEY_OBJECT ||
            State == ACTIONSTATE_TRADE_WITH)
          CloseModalWindow();
        break;
      }
      default: break;
    }
    AutoRepeatAction = 0;
    AutoRepeatStartTick = 0;
    DisarmHover();
  }
  ORVEK_CATCH2(X, Y)
}

void HandleRightButtonDown() {
  ORVEK_TRY {
    const int State = GetActionState();
    if (State == ACTIONSTATE_NONE)
      SetActionState(ACTIONSTATE_RIGHT_BUTTON);
    else if (State == ACTIONSTATE_LEFT_BUTTON && Settings.ClassicControl)
      SetActionState(ACTIONSTATE_BOTH_BUTTONS);
    DisarmHover();
  }
  ORVEK_CATCH0()
}

void HandleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    switch (GetActionState()) {
      case ACTIONSTATE_NONE:
        // Unlike the left button, the release is not passed on; the capture is just dropped.
        if (Root().getCapture() != nullptr) Root().cancelCapture();
        break;
      case ACTIONSTATE_RIGHT_BUTTON:
        Root().handleRightButtonUp(X, Y, Modifiers);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case ACTIONSTATE_BOTH_BUTTONS: SetActionState(ACTIONSTATE_LOOK_LEFT_PENDING); break;
      case ACTIONSTATE_LOOK_RIGHT_PENDING:
        Root().handleLeftButtonUp(X, Y, GUIKEY_SHIFT);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case ACTIONSTATE_USE_WITH:
      case ACTIONSTATE_SELECT_HOTKEY_OBJECT:
      // A right click abandons picking a target, and the main window is not told of the release.
      case ACTIONSTATE_TRADE_WITH: SetActionState(ACTIONSTATE_NONE); break;
      case ACTIONSTATE_LENS_HELP: EndLensHelp(); break;
      case ACTIONSTATE_MODAL_DIALOG:
      case ACTIONSTATE_POPUP_MENU: {
        CGUIComponent& Window = Modal();
        Window.handleRightButtonUp(X - Window.OffsetX, Y - Window.OffsetY, Modifiers);
        if (GetActionState() == ACTIONSTATE_NONE) CloseModalWindow();
        break;
      }
      default: break;
    }
    DisarmHover();
  }
  ORVEK_CATCH2(X, Y)
}

void HandleMouseWheel(int X, int Y, int Action) {
  ORVEK_TRY {
    const int State = GetActionState();
    if (State == ACTIONSTATE_MODAL_DIALOG || State == ACTIONSTATE_POPUP_MENU) {
      CGUIComponent& Window = Modal();
      Window.handleMouseAction(X - Window.OffsetX, Y - Window.OffsetY, Action);
    } else if (State != ACTIONSTATE_LENS_HELP) {
      // Lens help swallows the wheel; every other state without a dialog or menu passes it to the
      // main window.
      Root().handleMouseAction(X, Y, Action);
    }
    DisarmHover();
  }
  ORVEK_CATCH2(X, Y)
}

void HandleKey(int Key) {
  ORVEK_TRY {
    KeyRepeatStopwatch.start();
    SameKey = Key == LastKeyCode;
    LastKeyCode = Key;
    if (Key == OVERLAY_KEY) {
      // The overlay key ends here, so no window or shortcut sees it, though it already counts as
      // the last key.
      ShowPerformanceOverlay = !ShowPerformanceOverlay;
      return;
    }
    if (GetActionState() == ACTIONSTATE_LENS_HELP) SetActionState(ACTIONSTATE_NONE);
    if (ModalWindow != nullptr) {
      // A key during lens help has just set the state to none, so the pop-up still receives that
      // key and is then closed by the check below.
      ModalWindow->handleKey(Key);
      if (GetActionState() == ACTIONSTATE_NONE) CloseModalWindow();
    } else if (!DispatchShortcut(Key)) {
      Root().handleKey(Key);
    }
    DisarmHover();
  }
  ORVEK_CATCH1(Key)
}

// Returns true when the program may close at once. In a running game the answer is false, and the
// exit dialog is requested instead, unless a modal window is already open.
bool HandleCloseRequest() {
  ORVEK_TRY {
    if (ConnectionState != GAME_RUNNING) return true;
    if (ModalWindow != nullptr) return false;
    GUIMessageQueue.PushMessage({MSG_EXIT_DIALOG, 0, 0});
    return false;
  }
  ORVEK_CATCH0()
}

// In fullscreen mode the size passed in is ignored in favour of the configured one. A popup menu
// is closed rather than moved, while a dialog is centred again: an 800 by 600 window puts its
// centre at (400, 300).
void ResizeMainWindow(int Width, int Height) {
  ORVEK_TRY {
    DefaultCursorKind = CURSOR_ARROW;
    if (Settings.ViewMode == FULLSCREEN_MODE)
      Root().setSize(Settings.FullscreenMode.Width, Settings.FullscreenMode.Height);
    else
      Root().setSize(Width, Height);
    if (ModalWindow != nullptr && GetActionState() == ACTIONSTATE_POPUP_MENU) {
      CloseModalWindow();
      // Needed because closing the window does not change the state, which would otherwise still
      // name a menu that is gone.
      SetActionState(ACTIONSTATE_NONE);
    }
    if (ModalWindow != nullptr) {
      if (GetActionState() == ACTIONSTATE_MODAL_DIALOG)
        CenterModalWindow(MainWindow->getWidth() / 2, MainWindow->getHeight() / 2);
      else if (GetActionState() == ACTIONSTATE_LENS_HELP)
        PlacePopupInMainWindow(ModalWindow);
    }
  }
  ORVEK_CATCH2(Width, Height)
}

// Makes the next key count as new even if it equals the last one pressed.
void ClearLastKey() {
  LastKeyCode = 0;
  SameKey = false;
}

// Deletes the modal window directly, so unlike CloseModalWindow it touches neither the stacked
// dialogs nor the console input. The action state is not reset here either.
void ResetInputRouting() {
  if (ModalWindow != nullptr) DeleteComponent(ModalWindow);
  ModalWindow = nullptr;
  MouseX = MouseY = 0;
  HoverStart = 0;
  ClearLastKey();
  KeyRepeatStopwatch.reset();
  ShowPerformanceOverlay = false;
}

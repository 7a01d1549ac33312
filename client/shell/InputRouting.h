// The input half of the controller. The main frame turns every mouse and key
// message, the close request and the size change of its client area into one
// call here (the idle pass reports pointer moves). By the GUI action state
// the event goes to the one open modal window (its position subtracted) or to
// the root main window; keys go to the modal window when one is open,
// otherwise first to the key-shortcut table and then to the main window.
// Here also live the bookkeeping of held buttons, hover and held keys that
// the timer tick and the message pump read.
//
// Every operation runs on the GUI thread inside the controller's frame and
// event boundary; a null modal window in states 11 and 12 is the failed check
// "ModalWindow!=NULL".
#pragma once

#include <cstdint>

#include "gui/ActionState.h"
#include "support/Stopwatch.h"

// The modal window, the pointer position, SameKey, the right-click creature
// and the auto-repeat live beside the GUI action state (gui/ActionState.h),
// where the windows read them; HandleMouseMove stores MouseX and MouseY,
// HandleKey SameKey.

// TimerTicks at the last pointer move; 0 when hover is disarmed.
extern int64_t HoverStart;
// The last key code (0: none; SameKey says whether it equals the one before
// it) and the time of the last key event.
extern int LastKeyCode;
extern CStopwatch KeyRepeatStopwatch;
// Whether the frame shows the lag indicator and the frame rate (Alt+F8).
extern bool ShowPerformanceOverlay;

void HandleMouseMove(int X, int Y);
void HandleLeftButtonDown(int X, int Y, int Modifiers);
void HandleLeftButtonUp(int X, int Y, int Modifiers);
void HandleLeftButtonDoubleClick(int X, int Y, int Modifiers);
void HandleRightButtonDown();
void HandleRightButtonUp(int X, int Y, int Modifiers);
// Action 1 a wheel notch forward, 2 backward.
void HandleMouseWheel(int X, int Y, int Action);
void HandleKey(int Key);
// Whether the frame may close now: always outside the game; in the game
// never while a modal window is open, and otherwise the exit dialog is
// queued instead.
bool HandleCloseRequest();
void ResizeMainWindow(int Width, int Height);
// The modal window's centre at (CX, CY).
void CenterModalWindow(int CX, int CY);

// Deletes the modal window (if any) and a dialog stacked under it, and gives
// the console its input back.
void CloseModalWindow();
// Forgets the held key (its release, or the program lost the focus).
void ClearLastKey();
// Resets the routing's state: no modal window, no hover, no held key, the
// overlay off (start-up and tests).
void ResetInputRouting();

// The GUI message pump: one pass deletes a modal window that ended itself,
// repeats a held arrow key, takes queued GUI messages until one opens a
// window (a dialog centred in the main window, or a context menu at the
// pointer), the queue is empty, a child of the main window holds the mouse
// capture or the pass has taken its share, sends the next step of a planned
// walk and draws one frame.
//
// A pass takes no message after those it took hold PUMP_PASS_BYTES (as the
// queue counts them): the rest wait for the next pass, after the frame. A
// queue that filled while a dialog was open (the server's, as long as the
// server keeps it open) is taken over several passes, each of them short,
// not in one that freezes the screen. The player's goods that later goods in
// the queue replace are not shown.
//
// A message's payload belongs to the message until it is handled; then the
// words that an opened window took are forgotten (only when a window was
// opened: an opener that opens nothing takes nothing) and the rest is freed
// by type. Each message is handled inside the frame and event boundary; its
// error text names the type and the addresses of MainWindow and ModalWindow.
//
// The types that open no window act: connecting to the login and game
// servers, the reconnect, waiting for a disconnect (the pass ends there while
// a connection is open), installing and reloading the data files, the patch
// box and the frame's callbacks, the console's channels, the side column's
// NPC trade window and battle list, the premium widget, the pick modes and
// the export. An action on the console or the side column does nothing
// without it; its payload is then freed like that of a window that did not
// open.
#pragma once

#include <cstddef>

constexpr size_t PUMP_PASS_BYTES = size_t{1} << 20;

// The type of the message handled last (read by the report dialog's steps).
extern int LastMessageType;

// One pass of the pump (the idle pass; the throttled pump of the patch
// download).
void ProcessGUIMessage();

// The callbacks of the token dialog (MSG_TOKEN_DIALOG). OK: an empty token,
// or one of 9 characters or more, is refused (false) and nothing is stored;
// any other becomes the account's token. Cancel: the token is emptied, and a
// queued message of type DropType at the front (the pending login retry) is
// removed.
bool TokenDialogOk(const char* Text);
bool TokenDialogCancel(int DropType);

// The texts of the boxes the pump opens itself.
extern const char* const PREY_NOT_AVAILABLE_CAPTION;
extern const char* const PREY_DATA_MISSING_TEXT;
extern const char* const PREY_NOT_ALLOWED_TEXT;

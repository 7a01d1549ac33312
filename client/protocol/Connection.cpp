/*
 * Holds the connection state and arranges the retries after a failed connect to the game server.
 * SetConnectionState announces the end of a connection through a hook, while TryReconnect counts
 * the failures and queues either an immediate connect or a timed wait. The connect itself is not
 * made here; it is only requested through GUIMessageQueue.
 */
#include "protocol/Connection.h"

#include "protocol/MessageQueue.h"
#include "support/Hook.h"
#include "support/Preferences.h"

int ConnectionState = OFFLINE;
int ReconnectAttempts = 0;

namespace {

THook<void()> ConnectionEndedHook;

// Indexed by EConnectionState, so the order must follow the enum; the null entry at 8 keeps 9 to
// 11 in their places.
const char* const STATE_NAMES[] = {
    "OFFLINE",        "RESOLVING_ADMIN", "CONNECTING_ADMIN", "CONNECTED_ADMIN",
    "ADMIN_RECEIVED", "RESOLVING_GAME",  "CONNECTING_GAME",  "CONNECTED_PENDING",
    nullptr,  // CHARACTER_DEAD has no entry
    "CONNECTED_GAME", "GAME_RECEIVED",   "GAME_RUNNING",
};

}  // namespace

const char* GetConnectionStateName(int State) {
  if (State < 0 || State > GAME_RUNNING || STATE_NAMES[State] == nullptr) {
    return "Invalid connection state.";
  }
  return STATE_NAMES[State];
}

void SetConnectionEndedHook(void (*Hook)()) { ConnectionEndedHook = Hook; }

void SetConnectionState(int State) {
  // Worked out before the state is overwritten. The hook then runs with OFFLINE already set, and
  // setting OFFLINE again does not call it a second time.
  const bool Ended = State == OFFLINE && ConnectionState != OFFLINE;
  ConnectionState = State;
  if (Ended) ConnectionEndedHook();
  // The trace point "Verbindungszustand %s" has no output in this program.
}

std::string FormatReconnectText() {
  return std::string("Failed to establish connection to the ") + "game server" +
         ".\nFailed attempts so far: " + std::to_string(ReconnectAttempts);
}

void PushReconnectNow() {
  GUIMessageQueue.PushMessage({MSG_CONNECT_GAME_SERVER, 0, 0});
  GUIMessageQueue.PushMessage({MSG_CONNECTING_GAME, 0, 0});
}

void PushReconnectWait(uint8_t Seconds) {
  auto* Wait = new TLoginWaitData;
  Wait->Kind = TLoginWaitData::RECONNECT_GAME;
  Wait->Seconds = Seconds;
  Wait->Text = FormatReconnectText();
  GUIMessageQueue.PushMessage({MSG_LOGIN_WAIT, MessageWord(Wait), 0});
}

bool TryReconnect() {
  // With a maximum of 5, four calls arrange a retry (at once, then after 1, 1 and 2 seconds); the
  // fifth resets the count and returns false.
  if (ReconnectAttempts >= MaxReconnectionAttempts - 1) {
    ReconnectAttempts = 0;
    return false;
  }
  // Counted before anything is pushed, because the wait text shows the number of failures
  // including this one.
  const int Attempt = ++ReconnectAttempts;
  if (Attempt == 1) {
    PushReconnectNow();
  } else if (Attempt <= 3) {
    PushReconnectWait(1);
  } else if (Attempt == 4) {
    PushReconnectWait(2);
  } else if (Attempt == 5) {
    PushReconnectWait(4);
  } else {
    PushReconnectWait(5);
  }
  return true;
}

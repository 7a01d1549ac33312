// Where the program stands on the road from no connection through the login
// server to the running game, and the retry of failed connects to a game
// server with growing pauses.
#pragma once

#include <cstdint>
#include <string>

// The login server is called "ADMIN" in the names.
enum EConnectionState : int {
  OFFLINE = 0,
  RESOLVING_ADMIN = 1,
  CONNECTING_ADMIN = 2,
  CONNECTED_ADMIN = 3,
  ADMIN_RECEIVED = 4,
  RESOLVING_GAME = 5,
  CONNECTING_GAME = 6,
  CONNECTED_PENDING = 7,
  CHARACTER_DEAD = 8,
  CONNECTED_GAME = 9,
  GAME_RECEIVED = 10,
  GAME_RUNNING = 11,
};

extern int ConnectionState;
// A change to OFFLINE from another state ends the connection and calls the
// connection-ended hook.
void SetConnectionState(int State);
// The hook that a connection that ends calls: the store model registers it
// while it exists (a running purchase can get no answer any more). Null:
// none.
void SetConnectionEndedHook(void (*Hook)());
// The state's name; 8 and values outside 0 to 11 give "Invalid connection state.".
const char* GetConnectionStateName(int State);

// Failed connects to the game server counted so far.
extern int ReconnectAttempts;

// The record of MSG_LOGIN_WAIT (Data1, owned by the message).
struct TLoginWaitData {
  static constexpr int RECONNECT_GAME = 1;  // reconnect when the countdown ends
  int Kind = 0;
  uint8_t Seconds = 0;
  std::string Text;
  virtual ~TLoginWaitData() = default;
};

// After a failed connect to the game server: true when another attempt has
// been arranged, false when the caller must report the error.
bool TryReconnect();
std::string FormatReconnectText();
void PushReconnectNow();
void PushReconnectWait(uint8_t Seconds);

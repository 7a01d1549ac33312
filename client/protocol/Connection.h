// Where the program stands on the road from no connection through the login
// server to the running game. Only the state itself so far.
#pragma once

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
void SetConnectionState(int State);

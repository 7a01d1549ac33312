// Whether the game server still answers. Every received message counts as a
// sign of life; after silence the client pings (at most three pings a
// series, 5 s apart) and declares the connection dead 15 s after the first
// ping of a series goes unanswered. The ping round trip gives the latency.
// The deadlines are whole seconds of the monotonic clock (GetClockSeconds).
#pragma once

#include <cstdint>

struct TConnectionLiveness {
  int32_t PingsInFlight = 0;
  int32_t IgnoredResponses = 0;
  int32_t PingsSent = 0;
  uint64_t BaseTime = 0;
  uint64_t NextPing = 0;
  uint64_t Timeout = 0;
  int64_t Latency = 0;
};

extern TConnectionLiveness Liveness;
// Set by the controller when it declared the connection dead; cleared by the
// next message and by a new game connection.
extern bool ConnectionLost;

// The game connection has been established.
void InitConnectionLiveness();
// A message of this type was received (states CONNECTED_PENDING,
// CHARACTER_DEAD and GAME_RUNNING), before it is handled.
void MarkConnectionAlive(int MessageType);
// The timer tick's check (same states): sends a ping when one is due; false
// once the connection counts as dead.
bool CheckConnectionAlive();
// The last measured round trip in milliseconds.
int GetLatency();

// The controller's connection callbacks: the socket layer calls them on the
// GUI thread when a connect has finished, when complete frames have arrived
// and when the peer has closed the connection.
//
// Received packets are dispatched by two tables, the login phase (state
// ADMIN_RECEIVED) and the game phase (every other state); the phase is
// decided anew for every packet. The login-phase table is filled here; the
// game phase registers its receive functions with SetGamePacketHandler.
//
// An error raised while a packet is read or handled ends the connection, not
// the program: it is recorded as an error report and the user sees a message
// box with the error's own text.
#pragma once

#include <cstdint>
#include <functional>

void EventConnectionEstablished();
void EventPacketReceived();
void EventConnectionFailed();

// A receive function of a table with the steps around it; it gets the
// packet's type.
using TPacketHandler = void (*)(int Type);
void SetLoginPacketHandler(int Type, TPacketHandler Handler);
void SetGamePacketHandler(int Type, TPacketHandler Handler);
TPacketHandler GetLoginPacketHandler(int Type);
TPacketHandler GetGamePacketHandler(int Type);

// What the game phase adds to the callbacks; each may be empty.
struct TGamePhaseHooks {
  // Before a game-phase packet is dispatched (the liveness check).
  std::function<void(int Type)> BeforePacket;
  // After a game connection was established (liveness, outfit request mark).
  std::function<void()> ConnectionEstablished;
  // When a connection in the game (GAME_RUNNING, CHARACTER_DEAD) ended.
  std::function<void()> LeaveGame;
};
void SetGamePhaseHooks(TGamePhaseHooks Hooks);

// A reconnect requested while a connection was open: after the connection
// ends, the login road (or, within the deadline, the game connect) starts
// again.
extern bool ReconnectPending;
extern int64_t ReconnectDeadline;

// Runs the GUI message pump now (Force) or when 50 ms have passed since its
// last run. The pump installs itself with SetGUIMessagePump.
void ProcessGUIMessagesThrottled(bool Force);
void SetGUIMessagePump(std::function<void()> Pump);

// The caption of the box that tells the user a connection ended on an error.
constexpr const char* CONNECTION_FAILED_CAPTION = "Connection failed";

// The data export "Orvek.exp" in the user folder: one JSON text a line, the
// settings backup "Orvek.cfg.bak" (when there is one) under "configbackup",
// then one line per automap block. It is written beside the old file and
// renamed over it; then MSG_EXPORT_SUCCESSFUL is queued first. A failure
// queues first the box "Export Data" with its text instead, and the old file
// stays.
void ExportData();
constexpr const char* EXPORT_DATA_CAPTION = "Export Data";

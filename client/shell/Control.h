// The controller's connection callbacks: the socket layer calls them on the
// GUI thread when a connect has finished, when complete frames have arrived
// and when the peer has closed the connection.
//
// Received packets are dispatched through the two packet tables
// (protocol/PacketTables.h), the login phase (state ADMIN_RECEIVED) and the
// game phase (every other state); the phase is decided anew for every
// packet. The controller enters its steps of the login road into them: the
// pump during a patch download here, the game phase's steps in
// RegisterGamePhase.
//
// An error raised while a packet is read or handled ends the connection, not
// the program: it is recorded as an error report and the user sees a message
// box with the error's own text.
#pragma once

#include <cstdint>
#include <exception>

#include "gui/GUI.h"
#include "support/Hook.h"
#include "support/MyException.h"

void EventConnectionEstablished();
void EventPacketReceived();
void EventConnectionFailed();

// The frame and event boundary. An error that leaves the drawing of a
// frame, or the handling of an input event, a timer tick or a GUI message,
// ends only that frame or event: it is recorded as an error report and the
// program goes on (a PROGRAM_ERROR still ends it). The same fault is
// recorded once: a text already recorded at the boundary in this run is not
// recorded again, and of frames that fail one after the other only the
// first is recorded. When FAILED_FRAMES_LIMIT frames have failed in a row,
// an open connection ends with the error's box, as on a server-input error;
// without one the program ends with the crash report. Components deleted
// while the body ran are destroyed after it.
enum EGUIBoundary : int {
  BOUNDARY_FRAME = 0,
  BOUNDARY_EVENT = 1,
};
constexpr int FAILED_FRAMES_LIMIT = 100;
template <typename Body>
bool RunAtGUIBoundary(EGUIBoundary Kind, Body&& Run);
// What the boundary does with a caught error, and after a body that ran
// through.
void RecordGUIBoundaryError(EGUIBoundary Kind, const TMyException& Error);
void NoteGUIBoundaryPassed(EGUIBoundary Kind);
// Forgets what the boundary has recorded (tests).
void ResetGUIBoundary();

// What the game phase adds to the callbacks; an empty one does nothing.
struct TGamePhaseHooks {
  // Before a game-phase packet is dispatched (the liveness check).
  TStatefulHook<void(int Type)> BeforePacket;
  // After a game connection was established (liveness, outfit request and
  // login challenge marks).
  TStatefulHook<void()> ConnectionEstablished;
  // When a connection in the game (GAME_RUNNING, CHARACTER_DEAD) ended.
  TStatefulHook<void()> LeaveGame;
};
void SetGamePhaseHooks(TGamePhaseHooks Hooks);

// A reconnect requested while a connection was open: after the connection
// ends, the login road (or, within the deadline, the game connect) starts
// again.
extern bool ReconnectPending;
extern int64_t ReconnectDeadline;

// Runs the GUI message pump now (Force) or when more than 50 ms have passed
// since its last run (the patch download keeps the screen alive with it).
void ProcessGUIMessagesThrottled(bool Force);
// Forgets the pump's last run, as at the program's start (for tests).
void ResetPumpThrottle();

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

// True when Run went through; false when it was dropped on an error.
template <typename Body>
bool RunAtGUIBoundary(EGUIBoundary Kind, Body&& Run) {
  TGUIEventScope Scope;
  try {
    Run();
    NoteGUIBoundaryPassed(Kind);
    return true;
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    RecordGUIBoundaryError(Kind, Error);
  } catch (const std::exception& Error) {
    RecordGUIBoundaryError(
        Kind, TMyException(__FILE__, __LINE__, "standard exception occurred", "", 0, "", 0, std::string(Error.what())));
  }
  return false;
}

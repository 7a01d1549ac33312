// The controller's part in the game connection: the steps of the login road
// that the game-phase packets carry (game login, pending state, world
// entered, side-panel windows), entering and leaving the game, the
// liveness step of the timer tick, and the handling of an error that a
// received packet caused (the connection ends, the program goes on).
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "support/StaticObjects.h"
#include "support/TimerTicks.h"

class TMyException;

// A callback of the timer tick, due every Period ticks (or once).
struct TTimer {
  int64_t Period = 0;
  int64_t Due = 0;  // the tick at which it runs next
  std::function<void(TTimer&)> Callback;
  bool OneShot = false;
};
// The timers in registration order. At static set-up it receives the
// performance report's timer (period 3000, first due at tick 3000), which is
// removed again at exit.
extern TStaticObject<std::list<TTimer>> TimerList;
// Once a tick with the current TimerTicks: runs every timer whose due tick is
// not after Now, in list order; a one-shot timer is then removed, any other
// is next due at Now + Period.
void RunTimers(int64_t Now);

// The object-type file and the sprite file were read again in this run.
extern bool ObjectTypesReloaded;
extern bool SpritesReloaded;

// "Orvek", or "Orvek - " and the name: the frame's title.
std::string ComposeWindowTitle(const char* Name);

// The main window switches to the game screen (an open modal window keeps
// the input) and the world model, talk and the quest records are reset; with
// AutoSwitchPreset the hotkey preset named like the character becomes
// active, when there is one.
void EnterGame();
// Back to the title screen; the queue is emptied, the modal window closed
// (unless a server dialog is open and its end marker heads the queue: then it
// stays, and the marker is queued again with Data1 1), the settings are saved
// and, unless a reconnect is pending, the character list is queued.
void LeaveGame();
// The error reports that the player agreed to send in the "Error Report"
// dialog go to the server; then they leave the table and the crash report
// file. No other report is sent.
void SendStoredErrorReports();

// The game server's challenge: the game login goes out with the active
// character's name, the session key and the two challenge values.
void AnswerLoginChallenge(uint32_t ChallengeValue, uint8_t ChallengeByte);
// The game login has gone out on this game connection (cleared when one is
// established): another challenge ends the connection.
extern bool LoginChallengeAnswered;

// Enters the game phase into the controller: its steps in the game-phase
// packet table (protocol/PacketTables.h), at a finished game connect, before
// each packet and when a connection in the game ends; and the shell's hooks
// of the game login (title, console delay) and of the premium data (the
// Premium Features window).
void RegisterGamePhase();

// The liveness step of the timer tick, in the states CONNECTED_PENDING,
// CHARACTER_DEAD and GAME_RUNNING.
void CheckGameConnectionLiveness();
// Seconds of the clock until which a lost connection is waited for; 0 when
// the connection is not lost.
extern uint64_t ConnectionLostDeadline;

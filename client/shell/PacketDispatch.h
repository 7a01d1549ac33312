// The three callbacks through which the socket layer reports a connection:
// the connect has finished, frames have arrived, the peer has closed.
#pragma once

void EventConnectionEstablished();
// Takes every packet of every buffered frame and hands it to its receive
// function: the login server's table in ADMIN_RECEIVED, the game server's
// otherwise. An error that a packet raises ends the connection, not the
// program.
void EventPacketReceived();
void EventConnectionFailed();

// The login phase's packets; installed by the login module.
using TLoginPacketDispatcher = void (*)(int Type);
extern TLoginPacketDispatcher LoginPacketDispatcher;
// What sends the login request when a login server has answered.
using TLoginRequestSender = void (*)();
extern TLoginRequestSender LoginRequestSender;

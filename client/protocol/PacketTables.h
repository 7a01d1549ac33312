// The two packet tables of the receive callback, indexed by packet type: the
// login phase (the login server's packets, read in state ADMIN_RECEIVED) and
// the game phase (the game server's, read in every other state). A slot holds
// the handler of its type, or null for a type that the phase does not know;
// a packet is dispatched with one look-up.
//
// Each slot starts with the receive function of its type. The controller
// puts its own handlers into the slots whose packets carry further steps of
// the login road (the game login, the pending state, entering the world, the
// side-panel windows, the pump during a patch download); the patch data,
// which takes the signatures of the data files, has no handler before that.
#pragma once

// A slot's handler; it gets the packet's type.
using TPacketHandler = void (*)(int Type);

// Slots 0 to 255; the handler of a type outside them is null.
void SetLoginPacketHandler(int Type, TPacketHandler Handler);
void SetGamePacketHandler(int Type, TPacketHandler Handler);
TPacketHandler GetGamePacketHandler(int Type);

// One packet whose type byte has been read: the handler of its slot. A type
// without one throws "unknown packet type during login" or "unknown packet
// type during game" with the value "Type"; an error that a game-phase handler
// raises passes on with the type.
void DispatchLoginPacket(int Type);
void DispatchGamePacket(int Type);

// The protocol name of a game-phase packet type, or "unknown packet type
// during game".
const char* GetPacketTypeName(int Type);
// True when the game phase has a receive function for the type.
bool IsGamePacketType(int Type);

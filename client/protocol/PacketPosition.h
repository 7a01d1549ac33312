// A field position as the game server's packets send it (x and y as 16 bits,
// the floor as one byte), read from the current frame, checked against the
// world's ranges and converted to window coordinates.
#pragma once

#include "protocol/Network.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Map.h"

// A world position that a packet carries, or that it moves the player to,
// must lie in the world's ranges; one outside them is the server's fault and
// ends the connection.
inline void CheckMapPosition(int x, int y, int z) {
  ORVEK_CHECK_TEXT(In(x, 0, MAP_MAX_COORDINATE) && In(y, 0, MAP_MAX_COORDINATE), "In(x,0,65535) && In(y,0,65535)", "x",
                   x, "y", y);
  ORVEK_CHECK_TEXT(In(z, 0, MAP_MAX_FLOOR), "In(z,0,15)", "z", z, "", 0);
}

// Each coordinate is stored as soon as it is read, so that a caller that
// reports x and y when the frame ends early reports what was read so far.
inline void ReadMapPosition(int& x, int& y, int& z) {
  x = GetU16();
  y = GetU16();
  z = GetByte();
  CheckMapPosition(x, y, z);
}

inline void ReadWindowPosition(int& x, int& y, int& z) {
  ReadMapPosition(x, y, z);
  WorldToWindow(x, y, z);
}

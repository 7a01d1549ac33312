// A field position as the game server's packets send it (x and y as 16 bits,
// the floor as one byte), read from the current frame and converted to
// window coordinates.
#pragma once

#include "protocol/Network.h"
#include "world/Map.h"

// Each coordinate is stored as soon as it is read, so that a caller that
// reports x and y when the frame ends early reports what was read so far.
inline void ReadWindowPosition(int& x, int& y, int& z) {
  x = GetU16();
  y = GetU16();
  z = GetByte();
  WorldToWindow(x, y, z);
}

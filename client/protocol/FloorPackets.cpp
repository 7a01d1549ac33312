// The server's corrections of the own player's walk and the two floor
// changes, which carry the floors that come into view.
#include "protocol/Commands.h"
#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "protocol/PacketPosition.h"
#include "support/MyException.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Walking.h"

// The place of the last snap-back and the number of repeats there. It is global because the count
// has to last from one packet to the next.
TSnapBackKey SnapBackKey;

namespace {

// Snap-backs in a row at one place after which the walk is given up.
constexpr int SNAPBACK_LIMIT = 16;

// The common end of both floor changes. It runs after the new floors are read, because the automap
// is then brought up to date from every field of the window.
void FinishFloorChange() {
  MapViewChanged = true;
  CancelPlayerWalk();
  for (int x = 0; x < MAPSIZE_X; ++x) {
    for (int y = 0; y < MAPSIZE_Y; ++y) UpdateAutomapField(x, y);
  }
}

}  // namespace

// The place compared is the player's position plus the predicted step. The first snap-back at a
// place sets Repeats to 0, so the seventeenth in a row reaches the limit of 16.
void ReceiveSnapBack() {
  ORVEK_TRY {
    const int Direction = GetByte();
    const int x = PlayerPositionX + PredictedStepX;
    const int y = PlayerPositionY + PredictedStepY;
    const int z = PlayerPositionZ;
    if (x == SnapBackKey.x && y == SnapBackKey.y && z == SnapBackKey.z)
      ++SnapBackKey.Repeats;
    else
      SnapBackKey.Repeats = 0;
    SnapBackKey.x = x;
    SnapBackKey.y = y;
    SnapBackKey.z = z;
    if (SnapBackKey.Repeats >= SNAPBACK_LIMIT) {
      ClearPlayerPath();
      AttackTarget = 0;
      FollowTarget = 0;
      SendStop();
      // Without this, each further snap-back at the same place would send another stop.
      SnapBackKey.Repeats = 0;
    }
    if (SnapBackPlayer(Direction)) SendWalk();
  }
  ORVEK_CATCH0()
}

// The delay is added to the time already set. The ID is tested first because GetCreature refuses
// 0.
void ReceiveWait() {
  ORVEK_TRY {
    const int Delay = GetU16();
    if (GetPlayerID() == 0) return;
    if (TCreature* Own = GetCreature(GetPlayerID())) Own->NextStepTime += Delay;
  }
  ORVEK_CATCH0()
}

// Going up moves x and y by one as well. Below ground one floor comes into view at the top.
// Stepping from 8 to 7 brings six, as only two of the old floors stay. Higher up no floor is read.
void ReceiveTopFloor() {
  ORVEK_TRY {
    CheckMapPosition(PlayerPositionX + 1, PlayerPositionY + 1, PlayerPositionZ - 1);
    ++PlayerPositionX;
    ++PlayerPositionY;
    --PlayerPositionZ;
    if (PlayerPositionZ > 7) {
      ChangeMapFloor(-1);
      FieldSkipCount = 0;
      ReadFloor(4);
    } else if (PlayerPositionZ == 7) {
      ChangeMapFloor(-3);
      // Reset once and not for each floor, so a run of skipped fields can go on from one floor
      // into the next.
      FieldSkipCount = 0;
      for (int rz = 2; rz <= 7; ++rz) ReadFloor(rz);
    }
    FinishFloorChange();
  }
  ORVEK_CATCH0()
}

// Below ground one deeper floor is read, two below the player: floor 15 on arriving at 13. At 14
// it would be floor 16, so nothing is read. Stepping from 7 to 8 brings three floors, the nearest
// first.
void ReceiveBottomFloor() {
  ORVEK_TRY {
    CheckMapPosition(PlayerPositionX - 1, PlayerPositionY - 1, PlayerPositionZ + 1);
    --PlayerPositionX;
    --PlayerPositionY;
    ++PlayerPositionZ;
    if (PlayerPositionZ > 8) {
      ChangeMapFloor(1);
      FieldSkipCount = 0;
      if (PlayerPositionZ < 14) ReadFloor(0);
    } else if (PlayerPositionZ == 8) {
      ChangeMapFloor(3);
      FieldSkipCount = 0;
      for (int rz = 2; rz >= 0; --rz) ReadFloor(rz);
    }
    FinishFloorChange();
  }
  ORVEK_CATCH0()
}

// Walking, turning, stopping, choosing targets and the combat settings.
#include "protocol/Commands.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "world/Walking.h"

// Shared by attack and follow. SendTarget raises it before writing, so after a start at 0 the
// first command carries 1, and after 0xFFFFFFFF the count goes on at 0.
uint32_t TargetSequenceNumber = 0;

namespace {

// Single-step command types by step code 1 to 8.
constexpr int SINGLE_STEP_COMMAND[9] = {0, 0x66, 0x6A, 0x65, 0x6D, 0x68, 0x6C, 0x67, 0x6B};

void SendTypeOnly(int CommandType) {
  BeginCommand(CommandType);
  FinishCommand(true);
}

// CreatureID 0 means no target any more. It leaves the walking path alone, while a real creature
// clears the path before the command is built.
void SendTarget(int CommandType, uint32_t CreatureID) {
  if (CreatureID != 0) ClearPlayerPath();
  ++TargetSequenceNumber;
  BeginCommand(CommandType);
  AddU32(CreatureID);
  AddU32(TargetSequenceNumber);
  FinishCommand(true);
}

}  // namespace

void StopChaseAndFollow() {
  ORVEK_TRY {
    if (Settings.AutoChaseOff && AttackTarget != 0 && Settings.ChaseMode == 1) {
      // SendSetTactics reads Settings when it is called, so the new mode has to be stored first.
      Settings.ChaseMode = 0;
      SendSetTactics();
    }
    if (FollowTarget != 0) {
      // Following also drops the attack target. Both are cleared before the command that reports
      // it goes out.
      FollowTarget = 0;
      AttackTarget = 0;
      SendFollow(0);
    }
  }
  ORVEK_CATCH0()
}

void SendWalk() {
  ORVEK_TRY {
    StopChaseAndFollow();
    const int Steps = WalkStepCount;
    ORVEK_CHECK1(Steps>0, Steps);
    if (Steps == 1) {
      // One step has a command type of its own and no payload: step code 2 sends just 0x6A. The
      // range test also guards the table index, whose entry 0 is a filler.
      const int Step = GetPlayerStep(0);
      if (!In(Step, 1, 8)) return;
      SendTypeOnly(SINGLE_STEP_COMMAND[Step]);
      return;
    }
    // A step that cannot be read leaves the message unfinished: nothing goes out.
    BeginCommand(0x64);
    AddByte(Steps);
    for (int I = 0; I < Steps; ++I) AddByte(GetPlayerStep(I));
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendStopWalk() {
  ORVEK_TRY {
    StopChaseAndFollow();
    SendTypeOnly(0x69);
  }
  ORVEK_CATCH0()
}

void SendTurnNorth() {
  ORVEK_TRY { SendTypeOnly(0x6F); }
  ORVEK_CATCH0()
}

void SendTurnEast() {
  ORVEK_TRY { SendTypeOnly(0x70); }
  ORVEK_CATCH0()
}

void SendTurnSouth() {
  ORVEK_TRY { SendTypeOnly(0x71); }
  ORVEK_CATCH0()
}

void SendTurnWest() {
  ORVEK_TRY { SendTypeOnly(0x72); }
  ORVEK_CATCH0()
}

void SendJoinAggression(uint32_t CreatureID) {
  ORVEK_TRY {
    BeginCommand(0x8E);
    AddU32(CreatureID);
    FinishCommand(true);
  }
  ORVEK_CATCH1(CreatureID)
}

// Sends the four settings as they stand now, so a caller changes Settings first and calls this
// afterwards.
void SendSetTactics() {
  ORVEK_TRY {
    BeginCommand(0xA0);
    AddByte(Settings.AttackMode);
    AddByte(Settings.ChaseMode);
    AddByte(Settings.SecureMode ? 1 : 0);
    AddByte(Settings.PvPMode);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendAttack(uint32_t CreatureID) {
  ORVEK_TRY { SendTarget(0xA1, CreatureID); }
  ORVEK_CATCH1(CreatureID)
}

void SendFollow(uint32_t CreatureID) {
  ORVEK_TRY { SendTarget(0xA2, CreatureID); }
  ORVEK_CATCH1(CreatureID)
}

void SendStop() {
  ORVEK_TRY { SendTypeOnly(0xBE); }
  ORVEK_CATCH0()
}

// Walking, turning, targets and tactics: the bytes of each command as the
// codec decodes them, the sequence numbers, and what a walk drops first.
#include "protocol/CommandCapture.h"

namespace {

// Adds nothing to CommandCapture. It gives these tests a suite name of their own.
class MovementCommands : public CommandCapture {};

// Each row runs one sender and lists the payload it must produce, starting with the command type.
// The eight one-step rows go through step codes 1 to 8, counter-clockwise from east, and so pin
// each used entry of the single-step table.
TEST_F(MovementCommands, EachCommandSendsItsBytes) {
  const std::vector<TCase> Cases = {
      {"one step east",
       [] {
         SetPath({1});
         SendWalk();
       },
       {0x66}},
      {"one step north-east",
       [] {
         SetPath({2});
         SendWalk();
       },
       {0x6A}},
      {"one step north",
       [] {
         SetPath({3});
         SendWalk();
       },
       {0x65}},
      {"one step north-west",
       [] {
         SetPath({4});
         SendWalk();
       },
       {0x6D}},
      {"one step west",
       [] {
         SetPath({5});
         SendWalk();
       },
       {0x68}},
      {"one step south-west",
       [] {
         SetPath({6});
         SendWalk();
       },
       {0x6C}},
      {"one step south",
       [] {
         SetPath({7});
         SendWalk();
       },
       {0x67}},
      {"one step south-east",
       [] {
         SetPath({8});
         SendWalk();
       },
       {0x6B}},
      {"two steps",
       [] {
         // From two steps on the form changes: type 0x64, then the number of steps, then one code
         // for each step.
         SetPath({1, 8});
         SendWalk();
       },
       {0x64, 2, 1, 8}},
      {"longest path",
       [] {
         SetPath({3, 3, 4, 5, 6, 7, 8, 1, 2, 3});
         SendWalk();
       },
       {0x64, 10, 3, 3, 4, 5, 6, 7, 8, 1, 2, 3}},
      {"stop walk", [] { SendStopWalk(); }, {0x69}},
      {"turn north", [] { SendTurnNorth(); }, {0x6F}},
      {"turn east", [] { SendTurnEast(); }, {0x70}},
      {"turn south", [] { SendTurnSouth(); }, {0x71}},
      {"turn west", [] { SendTurnWest(); }, {0x72}},
      {"join aggression", [] { SendJoinAggression(0x40001234); }, Cat({{0x8E}, U32(0x40001234)})},
      {"tactics after a reset", [] { SendSetTactics(); }, {0xA0, 2, 0, 1, 0}},
      {"tactics as set",
       [] {
         // Each value differs from the row above, which expects 2, 0, 1, 0, so a setting that was
         // not read from Settings would show up here.
         Settings.AttackMode = 1;
         Settings.ChaseMode = 1;
         Settings.SecureMode = false;
         Settings.PvPMode = 3;
         SendSetTactics();
       },
       {0xA0, 1, 1, 0, 3}},
      {"stop", [] { SendStop(); }, {0xBE}},
  };
  RunTable(Cases);
}

// No path is set here, so the step count is 0 and SendWalk must stop at its own check, with the
// count in the message.
TEST_F(MovementCommands, AnEmptyPathIsRefused) {
  const std::string Message = FailureOf([] { SendWalk(); });
  EXPECT_EQ(Innermost(Message), "Steps>0");
  EXPECT_NE(Message.find("assertion failed (Steps = 0)"), std::string::npos) << Message;
}

TEST_F(MovementCommands, AStepCodeOutsideTheEightSendsNothing) {
  // 0 and 9 lie directly beside the valid range 1 to 8. SendWalk returns early for them and raises
  // no error, unlike for an empty path.
  for (int Code : {0, 9, -1}) {
    SetPath({Code});
    EXPECT_EQ(FailureOf([] { SendWalk(); }), "no error");
  }
}

TEST_F(MovementCommands, AttackAndFollowShareOneSequence) {
  TargetSequenceNumber = 0;
  SendAttack(0x40000010);
  SendFollow(0x40000020);
  SendAttack(0);
  // The largest 32-bit value, so that the next increment wraps: the last command must carry 0.
  TargetSequenceNumber = 0xFFFFFFFF;
  SendFollow(0);
  const std::vector<TBytes> Expected = {
      Cat({{0xA1}, U32(0x40000010), U32(1)}),
      Cat({{0xA2}, U32(0x40000020), U32(2)}),
      Cat({{0xA1}, U32(0), U32(3)}),
      Cat({{0xA2}, U32(0), U32(0)}),
  };
  EXPECT_EQ(Sent(), Expected);
  EXPECT_EQ(TargetSequenceNumber, 0u);
}

// Only a creature other than 0 clears the path. Both senders are tried both ways, because they
// share that rule through SendTarget.
TEST_F(MovementCommands, ChoosingACreatureForgetsThePath) {
  struct TPathCase {
    const char* Name;
    void (*Send)(uint32_t);
    uint32_t CreatureID;
    bool PathKept;
  };
  const TPathCase Cases[] = {
      {"stop attacking", SendAttack, 0, true},
      {"attack", SendAttack, 0x40000001, false},
      {"stop following", SendFollow, 0, true},
      {"follow", SendFollow, 0x40000001, false},
  };
  for (const TPathCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Set again for each case, since the case before may have cleared it. DestX shows that the
    // destination goes together with the steps.
    SetPath({1, 2, 3});
    DestX = 100;
    Case.Send(Case.CreatureID);
    EXPECT_EQ(WalkStepCount, Case.PathKept ? 3 : 0);
    EXPECT_EQ(DestX, Case.PathKept ? 100 : 0);
  }
}

TEST_F(MovementCommands, AWalkFirstDropsChaseThenFollow) {
  // Both targets set at once, so that the order of the two steps shows.
  Settings.AutoChaseOff = true;
  Settings.ChaseMode = 1;
  AttackTarget = 0x40000005;
  FollowTarget = 0x40000006;
  // The tactics command takes no sequence number, so the follow command behind it carries 42.
  TargetSequenceNumber = 41;
  SetPath({3});
  SendWalk();
  // Tactics first with chase mode 0, then the end of following, and the walk itself last.
  const std::vector<TBytes> Expected = {
      {0xA0, 2, 0, 1, 0},
      Cat({{0xA2}, U32(0), U32(42)}),
      {0x65},
  };
  EXPECT_EQ(Sent(), Expected);
  EXPECT_EQ(Settings.ChaseMode, 0);
  EXPECT_EQ(AttackTarget, 0u);
  EXPECT_EQ(FollowTarget, 0u);
  // The path stays: only a follow of a creature forgets it.
  EXPECT_EQ(WalkStepCount, 1);
}

// Each case breaks exactly one of the three conditions, so a condition missing from the code would
// make its row fail with an extra tactics command.
TEST_F(MovementCommands, ChaseIsKeptUnlessAllThreeConditionsHold) {
  struct TChaseCase {
    const char* Name;
    bool AutoChaseOff;
    int ChaseMode;
    uint32_t Attack;
  };
  const TChaseCase Cases[] = {
      {"option off", false, 1, 0x40000005},
      {"not chasing", true, 0, 0x40000005},
      {"no attack target", true, 1, 0},
  };
  for (const TChaseCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Drops the frames of the case before, as Sent is compared as a whole.
    Frames.clear();
    Settings.AutoChaseOff = Case.AutoChaseOff;
    Settings.ChaseMode = Case.ChaseMode;
    AttackTarget = Case.Attack;
    SendStopWalk();
    EXPECT_EQ(Sent(), std::vector<TBytes>{{0x69}});
    EXPECT_EQ(Settings.ChaseMode, Case.ChaseMode);
    EXPECT_EQ(AttackTarget, Case.Attack);
  }
}

// Stopping a walk goes through the same clean-up as walking does. The follow command moves the
// sequence from 7 to 8 and goes out before 0x69.
TEST_F(MovementCommands, AStopWalkWhileFollowingStopsFollowingFirst) {
  FollowTarget = 0x40000006;
  TargetSequenceNumber = 7;
  SendStopWalk();
  const std::vector<TBytes> Expected = {Cat({{0xA2}, U32(0), U32(8)}), {0x69}};
  EXPECT_EQ(Sent(), Expected);
  EXPECT_EQ(FollowTarget, 0u);
  EXPECT_EQ(AttackTarget, 0u);
}

}  // namespace

// Connection liveness on a fake clock: pings after silence, the dead
// deadline, the latency of the round trip and answers to older pings.
#include "protocol/Liveness.h"

#include "gui/ActionState.h"
#include "platform/sys/Clock.h"
#include "protocol/MessageQueue.h"
#include "protocol/ProtocolFixture.h"

namespace {

using protocol_test::TBytes;

constexpr int PING = 29;
constexpr int PING_BACK = 30;
constexpr int OTHER = 100;

class LivenessTest : public protocol_test::TProtocolTest {
 protected:
  void SetUp() override {
    TProtocolTest::SetUp();
    InitConnectionLiveness();
  }
  // Seconds since the connection was made.
  void At(double Seconds) { Clock.setNanoseconds(Start + static_cast<uint64_t>(Seconds * 1e9)); }
  // Counts the pings since the previous call; the tests rely on Sent() handing out each message
  // once. 0x1D is 29, the type of a ping.
  int PingsSent() {
    int Count = 0;
    for (const TBytes& Payload : Sent()) {
      EXPECT_EQ(Payload, TBytes{0x1D});
      ++Count;
    }
    return Count;
  }

  platform::sys::FakeClock Clock;
  // The connection starts at clock second 1, so second T of a test is clock second T + 1.
  const uint64_t Start = 1000000000ULL;
};

TEST_F(LivenessTest, WithoutAnswerPingsGoOutAtZeroFiveAndTenAndTheConnectionDiesAtFifteen) {
  struct TTick {
    double At;
    int Pings;
    bool Alive;
  };
  // Timeout is 1 + 15 = 16. The row 14.5 is clock 15.5 and already expects a dead connection, so
  // the whole seconds are expected to round to the nearest; 14.4 still counts as 15.
  const TTick Ticks[] = {{0, 1, true},  {0.1, 0, true},  {4.4, 0, true},   {5, 1, true},   {9.4, 0, true},
                         {10, 1, true}, {14.4, 0, true}, {14.5, 0, false}, {15, 0, false}, {30, 0, false}};
  for (const TTick& Tick : Ticks) {
    At(Tick.At);
    EXPECT_EQ(CheckConnectionAlive(), Tick.Alive) << Tick.At;
    EXPECT_EQ(PingsSent(), Tick.Pings) << Tick.At;
  }
  EXPECT_EQ(Liveness.PingsInFlight, 3);
}

TEST_F(LivenessTest, AnAnswerPostponesAndTrafficBringsTheNextPingForward) {
  At(0);
  CheckConnectionAlive();
  EXPECT_EQ(PingsSent(), 1);
  const uint64_t P = 1 + 3;  // the answer, in clock seconds
  At(3);
  MarkConnectionAlive(PING_BACK);
  EXPECT_EQ(Liveness.NextPing, P + 15);
  EXPECT_EQ(Liveness.Timeout, P + 30);
  At(5);
  MarkConnectionAlive(OTHER);
  // Traffic at clock 6 gives 6 + 5 = 11, earlier than the 19 set by the answer.
  EXPECT_EQ(Liveness.NextPing, P + 7);
  EXPECT_EQ(Liveness.Timeout, P + 22);
  // Steady traffic never delays the ping beyond the answer + 15 s.
  const struct {
    double At;
    uint64_t NextPing;
  } Traffic[] = {{9, P + 11}, {13, P + 15}, {17, P + 15}};
  // The clock reads 10, 14 and 18 here, which gives min(15, 19), min(19, 19) and min(23, 19).
  for (const auto& T : Traffic) {
    At(T.At);
    MarkConnectionAlive(OTHER);
    EXPECT_EQ(Liveness.NextPing, T.NextPing) << T.At;
  }
  At(18);
  EXPECT_TRUE(CheckConnectionAlive());
  EXPECT_EQ(PingsSent(), 1);
  // Once the ping time has come, other traffic changes nothing.
  At(19);
  MarkConnectionAlive(OTHER);
  EXPECT_EQ(Liveness.NextPing, P + 15);
  EXPECT_EQ(Liveness.Timeout, P + 30);
}

TEST_F(LivenessTest, TheLatencyIsTakenWhenTheLastPingIsAnswered) {
  At(0);
  CheckConnectionAlive();
  At(5);
  CheckConnectionAlive();
  EXPECT_EQ(PingsSent(), 2);
  At(5.2);
  MarkConnectionAlive(PING_BACK);
  EXPECT_EQ(Liveness.PingsInFlight, 1);
  // One ping is still unanswered, so nothing has been measured yet.
  EXPECT_EQ(GetLatency(), 0);
  At(5.3);
  MarkConnectionAlive(PING_BACK);
  EXPECT_EQ(Liveness.PingsInFlight, 0);
  // From 5 to 5.3 s: the second ping restarted the stopwatch.
  EXPECT_EQ(GetLatency(), 300);
}

TEST_F(LivenessTest, AnswersToOlderPingsAreIgnored) {
  // Three pings go out without an answer, which leaves three in flight.
  for (double T : {0.0, 5.0, 10.0}) {
    At(T);
    CheckConnectionAlive();
  }
  At(12);
  MarkConnectionAlive(PING_BACK);  // answers the first: a new series is due at 27
  EXPECT_EQ(Liveness.PingsInFlight, 2);
  At(27);
  CheckConnectionAlive();
  // The two open pings of the first series become answers to skip; the new ping is counted after
  // that.
  EXPECT_EQ(Liveness.IgnoredResponses, 2);
  EXPECT_EQ(Liveness.PingsInFlight, 3);
  const uint64_t Timeout = Liveness.Timeout;
  At(28);
  MarkConnectionAlive(PING_BACK);
  At(28.5);
  MarkConnectionAlive(PING_BACK);
  EXPECT_EQ(Liveness.Timeout, Timeout);
  EXPECT_EQ(Liveness.PingsInFlight, 3);
  EXPECT_EQ(GetLatency(), 0);
  At(29);
  MarkConnectionAlive(PING_BACK);
  // Clock 30 plus 30 s: the third answer is the first one that counts for the new series.
  EXPECT_EQ(Liveness.Timeout, 1 + 29 + 30u);
  EXPECT_EQ(Liveness.PingsInFlight, 2);
}

// A ping from the server clears the reported loss, the message queue and the action state, but
// moves no ping deadline.
TEST_F(LivenessTest, TheServersPingOnlyEndsAReportedLoss) {
  At(0);
  CheckConnectionAlive();
  const TConnectionLiveness Before = Liveness;
  ConnectionLost = true;
  GUIMessageQueue.PushMessage({MSG_CONNECTION_LOST, 0, 0});
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  At(2);
  MarkConnectionAlive(PING);
  EXPECT_FALSE(ConnectionLost);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Liveness.NextPing, Before.NextPing);
  EXPECT_EQ(Liveness.Timeout, Before.Timeout);
  EXPECT_EQ(Liveness.PingsSent, Before.PingsSent);
}

TEST_F(LivenessTest, ALatencyBeyondThirtyOneBitsFails) {
  // A negative value fails in the same check as one above INT_MAX.
  Liveness.Latency = -5;
  EXPECT_NE(MessageOf([] { GetLatency(); }).find("Latency too big"), std::string::npos);
  // Liveness is global, so the invalid value is taken back.
  Liveness.Latency = 0;
}

}  // namespace

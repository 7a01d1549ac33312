/*
 * Keeps the deadlines of the connection check in the shared Liveness record.
 * InitConnectionLiveness sets them at the start of a game connection, MarkConnectionAlive moves
 * them on for incoming messages, and CheckConnectionAlive sends a ping when one is due and
 * compares the clock with Timeout. Wherever NextPing and Timeout are set together, Timeout lies
 * ANSWER_DELAY after NextPing.
 */
#include "protocol/Liveness.h"

#include <algorithm>
#include <climits>

#include "protocol/ConnectionCommands.h"
#include "protocol/MessageQueue.h"
#include "support/ActionStateWord.h"
#include "support/MyException.h"
#include "support/Stopwatch.h"

TConnectionLiveness Liveness;
bool ConnectionLost = false;

namespace {

constexpr int MSG_TYPE_PING = 29;
constexpr int MSG_TYPE_PING_BACK = 30;
constexpr uint64_t ANSWER_DELAY = 15;   // from an answer to the next ping
constexpr uint64_t ACTIVITY_DELAY = 5;  // from other traffic to the next ping
constexpr uint64_t PING_SPACING = 5;
constexpr int PINGS_PER_SERIES = 3;

// Times the ping round trip. Of its own, so that no other user of a
// stopwatch can restart it in the middle of a measurement.
CStopwatch PingStopwatch(STOPWATCH_MILLISECONDS);

}  // namespace

// The first ping is due at once, and with BaseTime at Now other traffic cannot postpone it.
void InitConnectionLiveness() {
  ORVEK_TRY {
    Liveness.PingsInFlight = 0;
    Liveness.PingsSent = 0;
    Liveness.IgnoredResponses = 0;
    const uint64_t Now = GetClockSeconds();
    Liveness.BaseTime = Now;
    Liveness.NextPing = Now;
    Liveness.Timeout = Now + ANSWER_DELAY;
    PingStopwatch.reset();
    Liveness.Latency = 0;
    ConnectionLost = false;
  }
  ORVEK_CATCH0()
}

void MarkConnectionAlive(int MessageType) {
  ORVEK_TRY {
    if (ConnectionLost) {
      GUIMessageQueue.ClearMessages();
      SetActionState(ACTIONSTATE_NONE);
      ConnectionLost = false;
    }
    const uint64_t Now = GetClockSeconds();
    if (MessageType == MSG_TYPE_PING) return;
    if (MessageType == MSG_TYPE_PING_BACK) {
      // Answers still owed to an earlier series say nothing about the present one, so they move no
      // deadline.
      if (Liveness.IgnoredResponses > 0) {
        --Liveness.IgnoredResponses;
        return;
      }
      Liveness.PingsSent = 0;
      Liveness.BaseTime = Now + ANSWER_DELAY;
      Liveness.NextPing = Now + ANSWER_DELAY;
      Liveness.Timeout = Now + 2 * ANSWER_DELAY;
      if (Liveness.PingsInFlight > 0) --Liveness.PingsInFlight;
      // With several pings out, only the answer that brings the count to zero is timed, against
      // the start of the last ping.
      if (Liveness.PingsInFlight == 0) {
        // The low 32 bits of the round trip, as a signed number; 0 ms is 0.
        const uint64_t Elapsed = PingStopwatch.stop();
        Liveness.Latency = static_cast<int32_t>(static_cast<uint32_t>(Elapsed));
      }
      return;
    }
    if (Now < Liveness.NextPing) {
      Liveness.PingsSent = 0;
      // BaseTime is the last answer plus 15 s and caps the delay: after an answer at 4, traffic at
      // 18 gives min(23, 19) = 19.
      Liveness.NextPing = std::min(Now + ACTIVITY_DELAY, Liveness.BaseTime);
      Liveness.Timeout = Liveness.NextPing + ANSWER_DELAY;
    }
  }
  ORVEK_CATCH1(MessageType)
}

// The pings of a series fall due at NextPing, 5 s and 10 s later; one call sends at most one.
bool CheckConnectionAlive() {
  ORVEK_TRY {
    const uint64_t Now = GetClockSeconds();
    if (Liveness.PingsSent < PINGS_PER_SERIES &&
        Now >= Liveness.NextPing + PING_SPACING * static_cast<uint64_t>(Liveness.PingsSent)) {
      // Taken before this ping is counted, so it holds just the unanswered pings of older series.
      if (Liveness.PingsSent == 0) Liveness.IgnoredResponses = Liveness.PingsInFlight;
      ++Liveness.PingsSent;
      PingStopwatch.start();
      ++Liveness.PingsInFlight;
      SendPing();
    }
    return Now < Liveness.Timeout;
  }
  ORVEK_CATCH0()
}

int GetLatency() {
  ORVEK_TRY {
    if (Liveness.Latency < 0 || Liveness.Latency > INT_MAX)
      throw TMyException(__FILE__, __LINE__, "Latency too big", "", 0, "", 0, "");
    return static_cast<int>(Liveness.Latency);
  }
  ORVEK_CATCH0()
}

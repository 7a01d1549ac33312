/*
 * Checks the names given to connection states and how TryReconnect paces repeated failures to
 * reach the game server. FailOnce turns one failure into a TReaction by draining GUIMessageQueue,
 * and the pause and attempt number found there are compared with a table. The attempt counters and
 * the queue are global, so the reconnect tests set the counters themselves before they count.
 */
#include "protocol/Connection.h"

#include <gtest/gtest.h>

#include "protocol/MessageQueue.h"
#include "support/Preferences.h"

namespace {

TEST(Connection, StateNames) {
  EXPECT_STREQ(GetConnectionStateName(OFFLINE), "OFFLINE");
  EXPECT_STREQ(GetConnectionStateName(RESOLVING_ADMIN), "RESOLVING_ADMIN");
  EXPECT_STREQ(GetConnectionStateName(CONNECTED_PENDING), "CONNECTED_PENDING");
  EXPECT_STREQ(GetConnectionStateName(GAME_RUNNING), "GAME_RUNNING");
  // Numbers that stand for no state, a negative one included, still give a printable text.
  for (int Invalid : {8, 12, -1}) EXPECT_STREQ(GetConnectionStateName(Invalid), "Invalid connection state.");
  SetConnectionState(CONNECTING_GAME);
  EXPECT_EQ(ConnectionState, CONNECTING_GAME);
  SetConnectionState(OFFLINE);
}

// What one failed connect to the game server leaves in the queue.
struct TReaction {
  bool Retry;
  int Wait;  // -1: connect at once, else the countdown in seconds
  int AttemptsShown;
};

TReaction FailOnce() {
  const bool Retry = TryReconnect();
  // A wait of -2 marks a failure that queued nothing at all.
  TReaction Reaction{Retry, -2, 0};
  if (GUIMessageQueue.IsEmpty()) return Reaction;
  auto* First = GUIMessageQueue.PopMessage();
  if (First->Type == MSG_CONNECT_GAME_SERVER) {
    Reaction.Wait = -1;
    // An immediate retry queues exactly two messages. Both have to be popped here, or the check
    // for an empty queue below fails.
    auto* Second = GUIMessageQueue.PopMessage();
    EXPECT_EQ(Second->Type, MSG_CONNECTING_GAME);
    delete Second;
  } else {
    EXPECT_EQ(First->Type, MSG_LOGIN_WAIT);
    auto* Wait = MessagePointer<TLoginWaitData>(First->Data1);
    EXPECT_EQ(Wait->Kind, 1);
    Reaction.Wait = Wait->Seconds;
    const std::string Prefix = "Failed to establish connection to the game server.\nFailed attempts so far: ";
    EXPECT_EQ(Wait->Text.substr(0, Prefix.size()), Prefix);
    // stoi stops at the first character that is no digit, so text after the number does no harm.
    Reaction.AttemptsShown = std::stoi(Wait->Text.substr(Prefix.size()));
  }
  // Wait points into this data, so it is freed only after the last read.
  First->FreeMessageData();
  delete First;
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  return Reaction;
}

TEST(Connection, ReconnectPausesGrowUntilTheLastAttemptIsReported) {
  MaxReconnectionAttempts = 10;
  ReconnectAttempts = 0;
  GUIMessageQueue.ClearMessages();
  // With ten attempts allowed, the second failure waits one second and shows 2, while the tenth
  // returns false with an empty queue.
  const TReaction Expected[] = {
      {true, -1, 0}, {true, 1, 2}, {true, 1, 3}, {true, 2, 4}, {true, 4, 5},
      {true, 5, 6},  {true, 5, 7}, {true, 5, 8}, {true, 5, 9}, {false, -2, 0},
  };
  for (size_t I = 0; I < std::size(Expected); ++I) {
    const TReaction Got = FailOnce();
    EXPECT_EQ(Got.Retry, Expected[I].Retry) << "failure " << I + 1;
    EXPECT_EQ(Got.Wait, Expected[I].Wait) << "failure " << I + 1;
    EXPECT_EQ(Got.AttemptsShown, Expected[I].AttemptsShown) << "failure " << I + 1;
  }
  EXPECT_EQ(ReconnectAttempts, 0);  // the count starts again
  EXPECT_TRUE(FailOnce().Retry);
  ReconnectAttempts = 0;
}

TEST(Connection, OneAttemptOrLessReportsTheFirstFailure) {
  // A limit of 1 is used up by the first failure; zero and negative limits act the same and do not
  // mean endless retries.
  for (int Allowed : {1, 0, -3}) {
    MaxReconnectionAttempts = Allowed;
    ReconnectAttempts = 0;
    EXPECT_FALSE(TryReconnect()) << Allowed;
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  }
  MaxReconnectionAttempts = 10;
}

}  // namespace

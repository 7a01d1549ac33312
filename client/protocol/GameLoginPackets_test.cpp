// The game-login results and the packets of the connection phase.
#include <gmock/gmock.h>

#include "chat/ConsoleWindow.h"
#include "chat/Talkboxes.h"
#include "gui/ActionState.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/Stores.h"
#include "store/IngameShop.h"
#include "world/Walking.h"

namespace {

using namespace protocol_test;
using ::testing::HasSubstr;

// Feeds encoded packets through the fixture's receive path and checks what the handlers leave
// behind: queued GUI messages, the connection state and the commands sent in reply. Draining the
// queue also frees the messages' data, so a test that wants a box's text or a wait record has to
// look at it while the message is still queued. Draining also keeps one packet's messages out of
// the checks for the next.
class GameLoginPacketsTest : public TGameWorldTest {
 protected:
  // The queued messages as (type, data 1, data 2).
  static std::vector<std::tuple<int, intptr_t, intptr_t>> Queued() {
    std::vector<std::tuple<int, intptr_t, intptr_t>> List;
    while (!GUIMessageQueue.IsEmpty()) {
      // A popped message belongs to the caller: its attached data is released first, then the
      // message itself.
      CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
      List.emplace_back(M->Type, M->Data1, M->Data2);
      M->FreeMessageData();
      delete M;
    }
    return List;
  }
  static std::string BoxText() {
    if (GUIMessageQueue.IsEmpty()) return "";
    // Only looks at the first message and leaves it queued. The second data word must be a text
    // pointer, as it is for message boxes.
    return MessagePointer<char>(GUIMessageQueue.GetFirstMessage()->Data2);
  }
};

TEST_F(GameLoginPacketsTest, DeathKinds) {
  struct TCase {
    TBytes Packet;
    int Kind;
    int Value;
  };
  // 99 and 100 lie on either side of the limit: 99 is still passed on as the value, 100 gives kind
  // 0 without one.
  const TCase Cases[] = {{game::Dead(0, 80), 1, 80}, {game::Dead(0, 99), 1, 99}, {game::Dead(0, 100), 0, 0},
                         {game::Dead(0, 255), 0, 0}, {game::Dead(1), 2, 0},      {game::Dead(2), 3, 0}};
  for (const TCase& C : Cases) {
    // Each case ends in CHARACTER_DEAD, so without this reset the check of the state would pass
    // from the second case on even if nothing changed it.
    SetConnectionState(GAME_RUNNING);
    // A packet behind the death packet is read correctly: each reads its own bytes.
    Receive({C.Packet, game::CreatureHealth(PLAYER_ID, 1)});
    EXPECT_EQ(ConnectionState, CHARACTER_DEAD);
    const auto Messages = Queued();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], std::make_tuple(int(MSG_DEATH_DIALOG), intptr_t(C.Kind), intptr_t(C.Value)));
  }
  SetConnectionState(GAME_RUNNING);
  const std::string Error = ReceiveMessage(game::Dead(3));
  // The reason is dumped as a character, so the text holds the byte 3 itself and not the digit.
  EXPECT_THAT(Error, HasSubstr("ReceiveDead: Invalid death reason (DeathReason = \x03)"));
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(GameLoginPacketsTest, ErrorAdviceAndTheLoginQueue) {
  SetConnectionState(GAME_RECEIVED);
  Receive(game::LoginAdvice("Server restart at noon."));
  EXPECT_EQ(BoxText(), "Server restart at noon.");
  auto Messages = Queued();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_STREQ(MessagePointer<char>(std::get<1>(Messages[0])), "For Your Information");
  EXPECT_EQ(ConnectionState, GAME_RECEIVED);

  Receive(game::LoginWait("You are in place 7.", 0));
  CMessageQueue::TMessageData* Wait = GUIMessageQueue.GetFirstMessage();
  ASSERT_NE(Wait, nullptr);
  EXPECT_EQ(Wait->Type, MSG_LOGIN_WAIT);
  // Points into the message still in the queue, so it is valid only until the queue is drained
  // below.
  const TLoginWaitData* Record = MessagePointer<TLoginWaitData>(Wait->Data1);
  EXPECT_EQ(Record->Kind, 1);
  EXPECT_EQ(Record->Seconds, 0);
  EXPECT_EQ(Record->Text, "You are in place 7.");
  // Removes the wait message, which would otherwise come first when the next box text is read.
  Queued();

  Receive(game::LoginError("Your character is banished."));
  EXPECT_EQ(BoxText(), "Your character is banished.");
  Messages = Queued();
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_STREQ(MessagePointer<char>(std::get<1>(Messages[0])), "Sorry");
  EXPECT_EQ(Messages[1], std::make_tuple(int(MSG_SELECT_CHARACTER_DIALOG), intptr_t(300), intptr_t(0)));
  EXPECT_EQ(ConnectionState, OFFLINE);
}

TEST_F(GameLoginPacketsTest, APingIsAnsweredAtOnce) {
  Receive({game::Ping(), game::Ping()});
  // Two pings in one delivery give two replies, each the type byte alone; they are not merged into
  // one.
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0x1E}, {0x1E}}));
}

}  // namespace

// The two packet tables: the types each phase knows, the names of the game
// phase, and a packet dispatched by the table of its phase alone.
#include "protocol/PacketTables.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "protocol/GamePackets.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/ProtocolFixture.h"
#include "support/Preferences.h"
#include "tools/game/GameWire.h"
#include "tools/login/LoginServer.h"

namespace {

using protocol_test::TBytes;
using ::testing::HasSubstr;

class PacketTablesTest : public protocol_test::TProtocolTest {
 protected:
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    FreeMessageOfTheDay();
    Settings.LastMotD = 0;
    TProtocolTest::TearDown();
  }
};

TEST_F(PacketTablesTest, PacketTypeNamesAndTheTable) {
  EXPECT_STREQ(GetPacketTypeName(100), "SFULLMAP");
  EXPECT_STREQ(GetPacketTypeName(30), "SPINGBACK");
  EXPECT_STREQ(GetPacketTypeName(254), "SSHOPSUCCESS");
  for (int Unnamed : {25, 174, 230, 238, 26, 0, 255})
    EXPECT_STREQ(GetPacketTypeName(Unnamed), "unknown packet type during game") << Unnamed;
  int Named = 0;
  for (int Type = 0; Type < 256; ++Type)
    Named += std::strcmp(GetPacketTypeName(Type), "unknown packet type during game") != 0;
  EXPECT_EQ(Named, 97);
  // Types outside the table are unknown.
  for (int Type : {26, 1}) {
    EXPECT_FALSE(IsGamePacketType(Type));
    EXPECT_THAT(FailureOf([&] { DispatchGamePacket(Type); }),
                HasSubstr("unknown packet type during game (Type = " + std::to_string(Type) + ")"));
  }
  EXPECT_TRUE(IsGamePacketType(SFULLMAP));
  EXPECT_TRUE(IsGamePacketType(SPINGBACK));
  EXPECT_TRUE(IsGamePacketType(SIGNOREDFLAGS));
}

TEST_F(PacketTablesTest, EachPhaseKnowsItsOwnTypes) {
  int Known = 0;
  for (int Type = -1; Type <= 256; ++Type) Known += IsGamePacketType(Type);
  EXPECT_EQ(Known, 107);
  // The ping's answer has a slot but nothing to read.
  ASSERT_EQ(Load(TBytes{SPINGBACK}), SPINGBACK);
  DispatchGamePacket(SPINGBACK);
  EXPECT_EQ(Unread(), 0);
  for (int Type : {1, 26, 101, -1, 256})
    EXPECT_THAT(FailureOf([&] { DispatchLoginPacket(Type); }),
                HasSubstr("unknown packet type during login (Type = " + std::to_string(Type) + ")"));
}

// The login server's 20 (the message of the day) and the game server's 20
// (a login error) share a number; the phase's table decides.
TEST_F(PacketTablesTest, TypeTwentyReachesTheReceiveFunctionOfItsPhase) {
  SurveyInvitationPosted = false;
  ASSERT_EQ(Load(tools::login::MessageOfTheDay("17\nWelcome")), 20);
  DispatchLoginPacket(20);
  EXPECT_EQ(GetMessageOfTheDay(), "Welcome");
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_MESSAGE_OF_THE_DAY);
  GUIMessageQueue.ClearMessages();
  ASSERT_EQ(Load(tools::game::LoginError("Your character is banished.")), 20);
  DispatchGamePacket(20);
  EXPECT_EQ(GetMessageOfTheDay(), "Welcome");
  EXPECT_EQ(ConnectionState, OFFLINE);
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_MESSAGE_BOX);
}

// An error of a game-phase receive function names the packet's type.
TEST_F(PacketTablesTest, AGamePacketCutShortFailsWithItsType) {
  const int Type = Load(TBytes{SCREATUREHEALTH, 1, 0});
  EXPECT_THAT(MessageOf([&] { DispatchGamePacket(Type); }), HasSubstr("exception occurred (Type = 140), reason:"));
}

}  // namespace

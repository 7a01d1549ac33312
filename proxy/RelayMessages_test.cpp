#include "RelayMessages.h"

#include <gtest/gtest.h>

namespace {

Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int x : v) out.push_back(static_cast<uint8_t>(x));
  return out;
}

TEST(RelayMessagesTest, OutgoingMessagesHaveTheirByteLayout) {
  const uint32_t id = 0x04030201;
  EXPECT_EQ(*BuildOpenSessionMessage(id, 7162), B({0x0C, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0xFA, 0x1B, 0, 0}));
  EXPECT_EQ(*BuildCloseSessionMessage(id), B({0x0C, 0, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(*BuildPingMessage(0xA1B2C3D4, 0), B({0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0, 0, 0}));
  EXPECT_EQ(*BuildPingMessage(7, 2000), B({0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0xD0, 0x07, 0, 0}));
  const Bytes frame = B({3, 0, 0xAA, 0xBB, 0xCC});
  EXPECT_EQ(*BuildDataMessage(id, 1, 0, frame.data(), frame.size()),
            B({0x11, 0, 1, 2, 3, 4, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0xAA, 0xBB, 0xCC}));
}

TEST(RelayMessagesTest, DataMessageSizeLimits) {
  Bytes largest(kMaxClientFrame, 0x11);
  RelayMessage m = BuildDataMessage(9, 2, 1, largest.data(), largest.size());
  EXPECT_EQ(m->size(), 2 + 12 + kMaxClientFrame);
  EXPECT_EQ(ReadLE16(m->data()), 65533);
  Bytes tooLong(kMaxClientFrame + 1, 0);
  EXPECT_THROW(BuildDataMessage(9, 2, 1, tooLong.data(), tooLong.size()), std::length_error);
  EXPECT_THROW(BuildDataMessage(9, 2, 1, tooLong.data(), 0), std::length_error);
}

struct ParseCase {
  const char* name;
  Bytes body;
  ServerMessage::Kind kind;
  size_t frameSize;
};

TEST(RelayMessagesTest, ParsesFarSideBodies) {
  const ParseCase cases[] = {
      {"eleven bytes", Bytes(11, 0), ServerMessage::Kind::TooShort, 0},
      {"pong", Bytes(12, 0), ServerMessage::Kind::Pong, 0},
      {"pong whatever the rest holds", B({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 6, 7, 8, 9}),
       ServerMessage::Kind::Pong, 0},
      {"close", B({5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), ServerMessage::Kind::Close, 0},
      {"data", B({5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0xAB, 0xCD}), ServerMessage::Kind::Data, 4},
      {"data with trailing bytes", B({5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xAB, 0xCD}), ServerMessage::Kind::Data,
       3},
      {"empty server frame", B({5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), ServerMessage::Kind::Data, 2},
      {"frame past the body", B({5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0xAB, 0xCD}), ServerMessage::Kind::Malformed,
       0},
      {"no frame length", B({5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3}), ServerMessage::Kind::Malformed, 0},
      {"data without room for a length", Bytes{5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, ServerMessage::Kind::Malformed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerMessage m = ParseServerMessage(c.body.data(), c.body.size());
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(m.frameSize, c.frameSize);
    if (m.kind == ServerMessage::Kind::Data) {
      EXPECT_EQ(m.frame, c.body.data() + 12);
      EXPECT_EQ(m.sessionId, 5u);
      EXPECT_EQ(m.a, 1u);
    }
  }
}

}  // namespace

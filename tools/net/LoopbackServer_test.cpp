/*
 * Runs real client sockets against the server on this machine: two clients served in turn, the
 * error codes of a refused and an unanswered connect, and a reset that the client sees as a failed
 * receive.
 */
#include "tools/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include "platform/net/StreamSocket.h"

namespace {

using tools::net::LoopbackServer;
using tools::net::TBytes;
using tools::net::TConnection;

TEST(LoopbackServer, ScriptsServeConnectionsInTurn) {
  LoopbackServer Server([&](TConnection& Connection, int Index) {
    auto Frame = Connection.ReadFrame();
    if (!Frame) return Server.Fail("no frame");
    // The index goes after the four bytes read, so one echo is five bytes and two make ten, with
    // the index at offsets 4 and 9; the size field still says 2.
    Frame->push_back(static_cast<uint8_t>(Index));
    Connection.SendTogether({*Frame, *Frame});
  });
  for (int Index = 0; Index < 2; ++Index) {
    platform::StreamSocket Client;
    ASSERT_EQ(Client.Connect(LoopbackServer::Address(), Server.Port(), 5000), 0);
    const TBytes Frame = {2, 0, 0xAB, 0xCD};
    ASSERT_TRUE(Client.SendAll(Frame.data(), Frame.size(), 5000));
    uint8_t Echo[10];
    ASSERT_TRUE(Client.ReceiveExactly(Echo, sizeof(Echo), 5000));
    EXPECT_EQ(Echo[4], Index);
    EXPECT_EQ(Echo[9], Index);
  }
  EXPECT_TRUE(Server.Failures().empty());
  EXPECT_EQ(Server.AcceptedCount(), 2);
}

TEST(LoopbackServer, RefusingAndUnansweredPorts) {
  platform::RefusingPort Refusing;
  platform::StreamSocket Client;
  // 10061 is the Winsock code for a refused connection, 10060 below the one for a timeout.
  EXPECT_EQ(Client.Connect("127.0.0.1", Refusing.Port(), 5000), 10061);
  platform::UnansweredPort Unanswered;
  platform::StreamSocket Waiting;
  EXPECT_EQ(Waiting.Connect("127.0.0.1", Unanswered.Port(), 0), 10060);
}

TEST(LoopbackServer, ResetIsSeenByThePeer) {
  LoopbackServer Server([](TConnection& Connection, int) {
    // Reading first keeps the reset from reaching the client before its send has gone out.
    Connection.ReadExactly(1);
    Connection.Reset();
  });
  platform::StreamSocket Client;
  ASSERT_EQ(Client.Connect(LoopbackServer::Address(), Server.Port(), 5000), 0);
  const uint8_t Byte = 1;
  ASSERT_TRUE(Client.SendAll(&Byte, 1, 5000));
  uint8_t Buffer[4];
  EXPECT_EQ(Client.ReceiveSome(Buffer, sizeof(Buffer), 5000), platform::StreamSocket::FAILED);
}

}  // namespace

/*
 * Exercises TcpSocket over real loopback connections, with a scripted server on the other end.
 * Handlers run inside the fixture's loop and append to Notes, so a test advances by running the
 * loop until the expected notes are there. Where the absence of a further notification matters,
 * Drain flushes what has already been posted before the count is checked. Gates hold the server
 * back at points where its timing would otherwise decide the outcome.
 */
#include "platform/net/TcpSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventLoop.h"
#include "platform/net/SocketErrors.h"
#include "platform/net/StreamSocket.h"
#include "tools/net/LoopbackServer.h"

namespace {

using platform::TcpSocket;
using Kind = TcpSocket::TNotification;
using tools::net::LoopbackServer;
using tools::net::TBytes;
using tools::net::TConnection;
using tools::net::TGate;

struct TNote {
  Kind What;
  int Error;
};

class TcpSocketTest : public ::testing::Test {
 protected:
  // Runs the loop until the notification count reaches Count.
  bool WaitForNotes(size_t Count) {
    // Stops at Count or more, so surplus notifications do not make it fail; tests that need an
    // exact number compare the size afterwards.
    return Loop.RunUntil([&] { return Notes.size() >= Count; });
  }
  // Runs the loop until a task posted now has run: everything the loop had
  // been handed before it has been delivered too.
  void Drain() {
    bool Done = false;
    Loop.Post([&] { Done = true; });
    ASSERT_TRUE(Loop.RunUntil([&] { return Done; }));
  }
  // The handler refers to the fixture, which outlives the sockets local to a test.
  void Record(TcpSocket& Socket) {
    Socket.SetHandler([this](Kind What, int Error) { Notes.push_back({What, Error}); });
  }

  platform::EventLoop Loop;
  std::vector<TNote> Notes;
};

TEST_F(TcpSocketTest, RefusedConnectIsReportedOnceWith10061) {
  platform::RefusingPort Refusing;
  TcpSocket Socket(Loop);
  Record(Socket);
  ASSERT_EQ(Socket.Create(), 0);
  EXPECT_EQ(Socket.Connect("127.0.0.1", Refusing.Port()), platform::wsa::WOULD_BLOCK);
  ASSERT_TRUE(WaitForNotes(1));
  // Gives a wrongly repeated notification the chance to arrive before the exact count is checked.
  Drain();
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_EQ(Notes[0].What, Kind::CONNECT);
  EXPECT_EQ(Notes[0].Error, 10061);
}

TEST_F(TcpSocketTest, ConnectThatFailsAtOnceGivesItsErrorAndNoNotification) {
  struct TCase {
    const char* Address;
    int Expected;
  };
  // The first address parses and is turned down by connect itself; the second already fails in
  // inet_pton, which gives INVALID. Neither reaches the registration, so no notification can
  // follow.
  const TCase Cases[] = {{"255.255.255.255", 10051}, {"not an address", 10022}};
  for (const auto& Case : Cases) {
    TcpSocket Socket(Loop);
    Record(Socket);
    ASSERT_EQ(Socket.Create(), 0);
    EXPECT_EQ(Socket.Connect(Case.Address, 7171), Case.Expected) << Case.Address;
    Drain();
    EXPECT_TRUE(Notes.empty()) << Case.Address;
  }
}

TEST_F(TcpSocketTest, DataThenPeerCloseGiveReadableThenOneCloseWithoutError) {
  LoopbackServer Server([](TConnection& Connection, int) {
    Connection.Send({1, 2, 3, 4, 5});
    Connection.Close();
  });
  TcpSocket Socket(Loop);
  std::vector<uint8_t> Received;
  Socket.SetHandler([&](Kind What, int Error) {
    Notes.push_back({What, Error});
    if (What == Kind::READABLE) {
      uint8_t Buffer[2];  // small reads: the notification repeats until all is read
      const int Count = Socket.Receive(Buffer, sizeof(Buffer));
      if (Count > 0) Received.insert(Received.end(), Buffer, Buffer + Count);
    }
  });
  ASSERT_EQ(Socket.Create(), 0);
  ASSERT_EQ(Socket.Connect(LoopbackServer::Address(), Server.Port()), platform::wsa::WOULD_BLOCK);
  // Waits for the close instead of a fixed count, because the number of READABLE notes depends on
  // how the bytes arrive. If all 5 are there at once, the reads take 2, 2 and 1.
  ASSERT_TRUE(Loop.RunUntil([&] { return !Notes.empty() && Notes.back().What == Kind::CLOSED; }));
  Drain();
  EXPECT_EQ(Received, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // At least one CONNECT, one READABLE and one CLOSED.
  ASSERT_GE(Notes.size(), 3u);
  EXPECT_EQ(Notes.front().What, Kind::CONNECT);
  EXPECT_EQ(Notes.front().Error, 0);
  EXPECT_EQ(Notes.back().Error, 0);
  int Closes = 0;
  // The comparison adds 1 for each close and 0 for anything else.
  for (const auto& Note : Notes) Closes += Note.What == Kind::CLOSED;
  EXPECT_EQ(Closes, 1);
}

TEST_F(TcpSocketTest, ResetByThePeerIsReportedAsCloseWith10054) {
  TGate ClientConnected;
  LoopbackServer Server([&](TConnection& Connection, int) {
    // Holds the reset until the client has seen its CONNECT; an earlier one could surface as a
    // failed connect instead of a close.
    ClientConnected.Wait();
    Connection.Reset();
  });
  TcpSocket Socket(Loop);
  Record(Socket);
  ASSERT_EQ(Socket.Create(), 0);
  ASSERT_EQ(Socket.Connect(LoopbackServer::Address(), Server.Port()), platform::wsa::WOULD_BLOCK);
  ASSERT_TRUE(WaitForNotes(1));
  ClientConnected.Open();
  ASSERT_TRUE(WaitForNotes(2));
  EXPECT_EQ(Notes[1].What, Kind::CLOSED);
  EXPECT_EQ(Notes[1].Error, 10054);
}

TEST_F(TcpSocketTest, ShortSendIsCompletedInOrder) {
  constexpr size_t TOTAL = 512 * 1024;
  TGate StartReading;
  TBytes Got;
  LoopbackServer Server([&](TConnection& Connection, int) {
    StartReading.Wait();
    auto Bytes = Connection.ReadExactly(TOTAL);
    if (Bytes) Got = *Bytes;
  });
  TcpSocket Socket(Loop);
  Record(Socket);
  ASSERT_EQ(Socket.Create(), 0);
  // A small send buffer, together with a peer that is not reading, forces Send to queue part of
  // the data.
  ASSERT_EQ(Socket.SetSendBufferSize(4096), 0);
  ASSERT_EQ(Socket.Connect(LoopbackServer::Address(), Server.Port()), platform::wsa::WOULD_BLOCK);
  ASSERT_TRUE(WaitForNotes(1));
  ASSERT_EQ(Notes[0].Error, 0);
  std::vector<uint8_t> Chunk(2048);
  bool SawShortSend = false;
  for (size_t Offset = 0; Offset < TOTAL; Offset += Chunk.size()) {
    // The value depends on the position in the whole stream, not in the chunk, so lost or
    // reordered chunks show up. Positions 0, 1, 2 and 3 give 0, 2, 4 and 7.
    for (size_t I = 0; I < Chunk.size(); ++I) Chunk[I] = static_cast<uint8_t>((Offset + I) * 7 / 3);
    // The loop does not run between these calls, so queued output waits. The total of 524,288
    // bytes stays below MAX_PENDING_OUTPUT, which is why no call is refused.
    ASSERT_EQ(Socket.Send(Chunk.data(), static_cast<int>(Chunk.size())), 2048);
    SawShortSend = SawShortSend || Socket.PendingOutput() > 0;
  }
  EXPECT_TRUE(SawShortSend);  // the reader was not reading: the system took only part
  StartReading.Open();
  // An empty queue only means that the system took the bytes. Got is filled by the server's
  // handler, so the test waits for that to finish as well.
  ASSERT_TRUE(Loop.RunUntil([&] { return Socket.PendingOutput() == 0 && Server.FinishedCount() == 1; }));
  ASSERT_EQ(Got.size(), TOTAL);
  for (size_t I = 0; I < TOTAL; ++I) {
    ASSERT_EQ(Got[I], static_cast<uint8_t>(I * 7 / 3)) << "byte " << I;
  }
}

TEST_F(TcpSocketTest, NotificationsForAClosedOrDestroyedSocketAreDropped) {
  TGate Hold;
  // Keeps the peer's end open, so that no genuine close adds a note.
  LoopbackServer Server([&](TConnection& Connection, int) { Hold.Wait(); });
  auto Socket = std::make_unique<TcpSocket>(Loop);
  Record(*Socket);
  ASSERT_EQ(Socket->Create(), 0);
  ASSERT_EQ(Socket->Connect(LoopbackServer::Address(), Server.Port()), platform::wsa::WOULD_BLOCK);
  ASSERT_TRUE(WaitForNotes(1));
  // Only posted here; Close removes the id before the loop gets to run the task.
  Socket->InjectNotification(Kind::READABLE, 0);
  Socket->Close();
  Drain();
  EXPECT_EQ(Notes.size(), 1u);
  // The same object is used again under a new id, this time destroyed while its connect
  // notification may still be on its way.
  ASSERT_EQ(Socket->Create(), 0);
  ASSERT_EQ(Socket->Connect(LoopbackServer::Address(), Server.Port()), platform::wsa::WOULD_BLOCK);
  Socket->InjectNotification(Kind::CLOSED, 10054);
  Socket.reset();
  Drain();
  EXPECT_EQ(Notes.size(), 1u);
  // Two connects were started, so up to two server handlers wait at the gate.
  Hold.Open(2);
}

TEST_F(TcpSocketTest, AHandlerMayDestroyItsOwnSocket) {
  LoopbackServer Server([](TConnection& Connection, int) { Connection.Send({9}); });
  auto Socket = std::make_unique<TcpSocket>(Loop);
  int Calls = 0;
  Socket->SetHandler([&](Kind What, int) {
    ++Calls;
    // Destroys the socket from within its own handler, which works because Notify runs a copy and
    // touches no member afterwards.
    if (What == Kind::READABLE) Socket.reset();
  });
  ASSERT_EQ(Socket->Create(), 0);
  ASSERT_EQ(Socket->Connect(LoopbackServer::Address(), Server.Port()), platform::wsa::WOULD_BLOCK);
  ASSERT_TRUE(Loop.RunUntil([&] { return Socket == nullptr; }));
  Drain();
  // One CONNECT and one READABLE; the later close by the peer finds no socket.
  EXPECT_EQ(Calls, 2);
}

// After Create the state is IDLE, so Send refuses before it touches the descriptor or the queue.
TEST_F(TcpSocketTest, SendBeforeConnectedFails) {
  TcpSocket Socket(Loop);
  ASSERT_EQ(Socket.Create(), 0);
  const uint8_t Byte = 0;
  EXPECT_EQ(Socket.Send(&Byte, 1), -1);
  EXPECT_EQ(Socket.LastError(), platform::wsa::NOT_CONNECTED);
}

}  // namespace

// The game socket over real loopback connections, through the real event
// loop. What the client sent is decoded with the test codec.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/net/StreamSocket.h"
#include "protocol/SocketTestFixture.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "tools/net/LoopbackServer.h"

namespace {

using socket_test::ErrorLine;
using socket_test::Events;
using socket_test::TPosted;
using tools::codec::TBytes;
using tools::net::LoopbackServer;
using tools::net::TConnection;
using tools::net::TGate;
namespace codec = tools::codec;

// Serves the tests that follow with two building blocks. Frame makes what a server sends to the
// client, and Silent is the server handler for tests in which nothing but the connection itself
// matters.
class SocketTest : public socket_test::SocketRoadTest {
 protected:
  // Encodes under the fixture's Key, the same one with which ShortSendsAreCompletedInOrder decodes
  // what the client sent. The trailing bytes are fixed, so equal payloads are encoded from equal
  // input in each test.
  TBytes Frame(const TBytes& Payload) { return codec::EncodeFrame(Key, Payload, {9, 9, 9, 9, 9, 9, 9}); }

  // A server that takes the login request and then waits for the client to go.
  static void Silent(TConnection& Connection, int) {
    // The request is read before the wait, so it does not lie unread in the server's socket. After
    // that the connection stays open until the client closes it, and a test sees no close that it
    // did not cause.
    Connection.ReadFrame();
    Connection.WaitForClose();
  }
};

// Each refusal disables its host and starts the connect to the next one, without a word to the
// player. The message box is due when the third host has failed too, which is why exactly one
// message is expected for three errors.
TEST_F(SocketTest, RefusingLoginHostsAreEachTriedOnceBeforeOneMessage) {
  platform::RefusingPort A, B, C;
  UseLoginHosts({A.Port(), B.Port(), C.Port()});
  ConnectLoginServer();
  EXPECT_EQ(ConnectionState, CONNECTING_ADMIN);
  // The wait ends at the first message. Drain then runs what is still pending, so that a second
  // message, if there were one, would be counted below.
  ASSERT_TRUE(RunUntil([] { return !GUIMessageQueue.IsEmpty(); }));
  Drain();
  const auto Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 1u);
  EXPECT_EQ(Posted[0].Type, MSG_MESSAGE_BOX);
  EXPECT_EQ(Posted[0].Caption, "Connection failed");
  // rfind with start position 0 can match at the very beginning or not at all, so this is a prefix
  // test. The longer rest of the text is compared in NetworkErrorText.
  EXPECT_EQ(Posted[0].Text.rfind("Cannot connect to a login server.", 0), 0u);
  EXPECT_EQ(ErrorLine(Posted[0].Text), "Connection refused. (10061)");
  for (size_t I = 0; I < 3; ++I) {
    EXPECT_FALSE(LoginHost(I).isEnabled());
    EXPECT_EQ(LoginHost(I).getLastError(), 10061);
  }
  // The end of the host list means that no host is left to try.
  EXPECT_EQ(m_CurrentHost, hostsEnd());
  EXPECT_EQ(Events().Failed, 0);
  EXPECT_EQ(PlayerSocket, nullptr);
}

TEST_F(SocketTest, AConnectThatFailsAtOnceDisablesOnlyItsHost) {
  LoopbackServer Server(&Silent);
  UseLoginHosts({7171, Server.Port()});
  // The limited broadcast address cannot be the target of a TCP connect, so the call itself fails
  // and no notification is waited for. Port 7171 from the line above is therefore not contacted.
  // The move to the second host has to work from inside the failed connect as well.
  LoginHost(0).setAddress(255, 255, 255, 255);  // unreachable at once
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  EXPECT_EQ(LoginHost(0).getLastError(), 10051);
  EXPECT_FALSE(LoginHost(0).isEnabled());
  EXPECT_TRUE(LoginHost(1).isEnabled());
  EXPECT_EQ(m_CurrentHost, hostsBegin() + 1);
  EXPECT_EQ(Events().Connected, 1);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // The status is 1 while a socket is in use;
  // AReadErrorIsHandledOnceAndNothingRunsOnTheDeletedSocket finds 4 once the socket is gone.
  EXPECT_EQ(PlayerSocketPointerStatus, 1);
}

// The limit is passed, not reached: after 150 ticks the first host is still enabled, and tick 151
// ends its attempt with 10060. The message has to wait until the last host has run out of time as
// well.
TEST_F(SocketTest, AnUnansweredConnectTimesOutAfter150Ticks) {
  platform::UnansweredPort A, B;
  UseLoginHosts({A.Port(), B.Port()});
  ConnectLoginServer();
  Tick(150);
  EXPECT_TRUE(LoginHost(0).isEnabled());
  Tick(1);
  EXPECT_EQ(LoginHost(0).getLastError(), 10060);
  EXPECT_EQ(m_CurrentHost, hostsBegin() + 1);
  EXPECT_EQ(ConnectionState, CONNECTING_ADMIN);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // The second host gets a full count of its own, so another 151 ticks are needed, 302 in all.
  // With it the list is used up, and the state goes to OFFLINE.
  Tick(151);
  EXPECT_EQ(LoginHost(1).getLastError(), 10060);
  const auto Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 1u);
  EXPECT_EQ(ErrorLine(Posted[0].Text), "Connection timed out. (10060)");
  EXPECT_EQ(ConnectionState, OFFLINE);
}

TEST_F(SocketTest, ASilentServerIsNotTimedOutOnceConnected) {
  LoopbackServer Server(&Silent);
  UseLoginHosts({Server.Port()});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  // Twice the 150 ticks that end an unanswered connect. The limit applies to connecting and must
  // no longer run once the state is CONNECTED_ADMIN, or a slow login server would be dropped.
  Tick(300);
  EXPECT_EQ(ConnectionState, CONNECTED_ADMIN);
  EXPECT_TRUE(LoginHost(0).isEnabled());
  EXPECT_NE(PlayerSocket, nullptr);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(SocketTest, TheLoginRequestArrivesAsAPlainFrame) {
  // The handler writes here through a reference, so Request is declared before the server and
  // outlives it. The test reads it after FinishedCount has shown that the handler is through.
  TBytes Request;
  LoopbackServer Server([&](TConnection& Connection, int) {
    auto Bytes = Connection.ReadFrame();
    if (Bytes) Request = *Bytes;
    Connection.WaitForClose();
  });
  UseLoginHosts({Server.Port()});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([&] { return Server.AcceptedCount() == 1 && ConnectionState == CONNECTED_ADMIN; }));
  // The handler sits in WaitForClose until the client goes. Without this call FinishedCount would
  // stay 0 and the wait below would fail.
  Disconnect(false);
  ASSERT_TRUE(RunUntil([&] { return Server.FinishedCount() == 1; }));
  const auto Decoded = codec::DecodePlainFrame(Request);
  ASSERT_TRUE(Decoded.Frame) << Decoded.Error;
  // The payload is the command byte 0x01 followed by the string, and nothing after it.
  // DecodePlainFrame takes no key, which is what makes this frame differ from those of
  // ShortSendsAreCompletedInOrder.
  TBytes Expected = {0x01};
  codec::PutString(Expected, "login");
  EXPECT_EQ(Decoded.Frame->Payload, Expected);
}

// A reset after a successful connect counts as a failure of that host and not of the whole login.
// The first host keeps error 10054, the second is tried, and the player sees no message.
TEST_F(SocketTest, AResetWhileConnectedToALoginServerMovesOnToTheNextHost) {
  LoopbackServer Resetting([](TConnection& Connection, int) {
    Connection.ReadFrame();
    Connection.Reset();
  });
  LoopbackServer Next(&Silent);
  UseLoginHosts({Resetting.Port(), Next.Port()});
  ConnectLoginServer();
  // CONNECTED_ADMIN alone would already hold for the first host. Together with the accepted count
  // of Next, the wait ends at the second connection.
  ASSERT_TRUE(RunUntil([&] { return Next.AcceptedCount() == 1 && ConnectionState == CONNECTED_ADMIN; }));
  EXPECT_EQ(LoginHost(0).getLastError(), 10054);
  EXPECT_TRUE(LoginHost(1).isEnabled());
  // One for the host that reset and one for its successor.
  EXPECT_EQ(Events().Connected, 2);
  EXPECT_EQ(Events().Failed, 0);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

// The gate keeps client and server in step: the server sends one byte and waits, the test checks
// that the client has stored it without reporting a frame, and then lets the next byte go.
TEST_F(SocketTest, AFrameSentByteByByteIsCountedWhenComplete) {
  TGate NextByte;
  std::atomic<bool> Done{false};
  const TBytes Whole = Frame({0x64, 1, 2, 3});
  LoopbackServer Server([&](TConnection& Connection, int) {
    Connection.ReadFrame();
    Connection.SendByteByByte(Whole, [&](size_t) { NextByte.Wait(); });
    Done = true;
    Connection.WaitForClose();
  });
  UseLoginHosts({Server.Port()});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  for (size_t Sent = 1; Sent < Whole.size(); ++Sent) {
    // NextToWrite is the number of bytes gathered so far, so it equals Sent as long as the frame
    // is incomplete. CompleteBytes must stay 0 in that time, since a handler called on part of a
    // frame would read bytes that have not arrived.
    ASSERT_TRUE(RunUntil([&] { return NextToWrite == static_cast<int>(Sent); })) << Sent;
    EXPECT_EQ(CompleteBytes, 0);
    EXPECT_EQ(Events().ReceiveCalls, 0);
    NextByte.Open();
  }
  ASSERT_TRUE(RunUntil([] { return Events().ReceiveCalls == 1; }));
  // The loop opened the gate once for each byte but the last. This opening releases the wait after
  // the last byte, so that the server's handler can go on to WaitForClose.
  NextByte.Open();
  EXPECT_EQ(Events().Packets, (std::vector<int>{0x64, 1, 2, 3}));  // four packets without fields
}

// Three frames with 1, 2 and 1 commands arrive together. The handler is called once and works
// through all of them, so the four packets come out in the order sent.
TEST_F(SocketTest, SeveralFramesInOneWriteGiveOneHandlerCall) {
  LoopbackServer Server([&](TConnection& Connection, int) {
    Connection.ReadFrame();
    Connection.SendTogether({Frame({0x0A}), Frame({0x0B, 0x0C}), Frame({0x0D})});
    Connection.WaitForClose();
  });
  UseLoginHosts({Server.Port()});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return Events().Packets.size() == 4; }));
  EXPECT_EQ(Events().ReceiveCalls, 1);
  EXPECT_EQ(Events().Packets, (std::vector<int>{0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(ConnectionState, ADMIN_RECEIVED);
}

TEST_F(SocketTest, TheLongestFrameFitsTheReceiveBuffer) {
  // PacketSize 65535: the whole 65,537 bytes are cut as one frame; the frame
  // reader then refuses it as not fitting the blocks.
  TBytes Long(65537, 0x11);
  // The first two bytes hold the packet size. With both at 0xFF it is 65535 in either byte order,
  // and 65535 plus the 2 size bytes gives the 65,537 bytes of Long.
  Long[0] = 0xFF;
  Long[1] = 0xFF;
  LoopbackServer Server([&](TConnection& Connection, int) {
    Connection.ReadFrame();
    Connection.Send(Long);
    Connection.WaitForClose();
  });
  std::string Refusal;
  int CutBytes = 0;
  UseLoginHosts({Server.Port()});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  // The controller's dispatcher would catch the error and end the connection.
  ReceiveHandler = [] {};
  ASSERT_TRUE(RunUntil([&] { return CompleteBytes == 65537; }));
  // Taken before GetCommand runs, so the check below does not depend on what the frame reader does
  // with CompleteBytes.
  CutBytes = CompleteBytes;
  try {
    // Called straight from the test, because the handler was emptied above. The refusal then
    // arrives here as an exception whose text can be compared.
    GetCommand();
  } catch (const TMyException& Error) {
    Refusal = Error.getErrorMessage();
  }
  EXPECT_EQ(CutBytes, 65537);
  EXPECT_NE(Refusal.find("packet size does not fit to symmetric encryption (PacketSize = 65535)"), std::string::npos);
}

// While the old socket is being closed, its last data makes the packet handler open a new
// connection. PlayerSocket then points to another socket than the one OnClose was called for, and
// the rest of the close must leave that one alone.
TEST_F(SocketTest, AConnectionOpenedByTheReceiveHandlerDuringACloseIsKept) {
  LoopbackServer First([&](TConnection& Connection, int) {
    Connection.ReadFrame();
    Connection.Send(Frame({0x0A}));  // the login server's error
    Connection.Close();
  });
  LoopbackServer Second(&Silent);
  UseLoginHosts({First.Port(), Second.Port()});
  Events().OnPacket = [](int Type) {
    if (Type != 0x0A) return;
    // The host has to be disabled before ConnectLoginServer runs, so that the new attempt goes to
    // the second host. The code 200005 is the one that getLastError returns at the end of the
    // test.
    DisableCurrentHost(200005);
    Disconnect(false);
    SetConnectionState(OFFLINE);
    ConnectLoginServer();
  };
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  // Hold the readable notification back, so that the data is read by the
  // close procedure, as when the close is reported with data still waiting.
  bool DataWaits = false;
  PlayerSocket->getPlatformSocket().SetHandler([&](platform::TcpSocket::TNotification What, int) {
    DataWaits |= What == platform::TcpSocket::TNotification::READABLE;
  });
  ASSERT_TRUE(RunUntil([&] { return DataWaits; }));
  // Called by hand with error 0, an orderly close. It reads the waiting 0x0A frame, which runs
  // OnPacket and with it the whole change to the second host before OnClose returns.
  PlayerSocket->OnClose(0);
  ASSERT_NE(PlayerSocket, nullptr);  // the new connection to the second host
  EXPECT_EQ(ConnectionState, CONNECTING_ADMIN);
  ASSERT_TRUE(RunUntil([&] { return ConnectionState == CONNECTED_ADMIN && Second.AcceptedCount() == 1; }));
  EXPECT_EQ(LoginHost(0).getLastError(), 200005);
  EXPECT_EQ(Events().Failed, 0);  // no close handling for the new connection
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

// Three notifications are queued for one socket. The first ends the connection and deletes the
// socket, so the other two must find nothing to act on. A second round of error handling would
// show as more than two messages.
TEST_F(SocketTest, AReadErrorIsHandledOnceAndNothingRunsOnTheDeletedSocket) {
  LoopbackServer Server(&Silent);
  UseGameWorld("", "127.0.0.1", Server.Port());
  ConnectGameServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_GAME; }));
  // The reference is used before Drain and not after it, since handling the first error takes the
  // socket away.
  auto& Platform = PlayerSocket->getPlatformSocket();
  Platform.InjectNotification(platform::TcpSocket::TNotification::READABLE, 10054);
  Platform.InjectNotification(platform::TcpSocket::TNotification::READABLE, 10054);
  Platform.InjectNotification(platform::TcpSocket::TNotification::CLOSED, 10054);
  Drain();
  EXPECT_EQ(PlayerSocket, nullptr);
  EXPECT_EQ(PlayerSocketPointerStatus, 4);
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_EQ(Events().Failed, 0);
  const auto Posted = TakeMessages();
  // One message tells the error and one brings back the character selection.
  ASSERT_EQ(Posted.size(), 2u);
  EXPECT_EQ(Posted[0].Text.rfind("Cannot connect to the game server.", 0), 0u);
  EXPECT_EQ(ErrorLine(Posted[0].Text), "Connection reset by peer. (10054)");
  EXPECT_EQ(Posted[1].Type, MSG_SELECT_CHARACTER_DIALOG);
  EXPECT_EQ(Posted[1].Data1, 300);
}

// The test plays the part of the message pump: the socket code posts what should happen next, and
// the test calls ConnectGameServer in its place. With a limit of 3, the first two failures lead to
// another attempt and the third is shown to the player.
TEST_F(SocketTest, AFailedGameConnectIsRetriedBeforeItIsReported) {
  platform::RefusingPort Refusing;
  UseGameWorld("", "127.0.0.1", Refusing.Port());
  MaxReconnectionAttempts = 3;
  ConnectGameServer();
  // First failure: at once again.
  ASSERT_TRUE(RunUntil([] { return !GUIMessageQueue.IsEmpty(); }));
  auto Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 2u);
  EXPECT_EQ(Posted[0].Type, MSG_CONNECT_GAME_SERVER);
  EXPECT_EQ(Posted[1].Type, MSG_CONNECTING_GAME);
  ConnectGameServer();  // as the pump does for MSG_CONNECT_GAME_SERVER
  // Second failure: after a countdown of 1 second.
  ASSERT_TRUE(RunUntil([] { return !GUIMessageQueue.IsEmpty(); }));
  Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 1u);
  EXPECT_EQ(Posted[0].Type, MSG_LOGIN_WAIT);
  ConnectGameServer();  // the countdown ran out
  // Third failure: reported.
  ASSERT_TRUE(RunUntil([] { return !GUIMessageQueue.IsEmpty(); }));
  Drain();
  Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 2u);
  EXPECT_EQ(ErrorLine(Posted[0].Text), "Connection refused. (10061)");
  EXPECT_EQ(Posted[1].Type, MSG_SELECT_CHARACTER_DIALOG);
  // The count starts afresh after the report, so a later connect gets its own full series of
  // attempts.
  EXPECT_EQ(ReconnectAttempts, 0);
  EXPECT_EQ(ConnectionState, OFFLINE);
}

// The server does not read until the client has issued all its commands, so the socket cannot take
// everything at once and the rest has to be kept and sent later. Each payload has 1 + 4 + 250 * 4
// = 1005 bytes, which makes 301,500 for 300 commands.
TEST_F(SocketTest, ShortSendsAreCompletedInOrder) {
  constexpr int COMMANDS = 300;
  TGate StartReading;
  std::vector<TBytes> Received;
  LoopbackServer Server([&](TConnection& Connection, int) {
    StartReading.Wait();
    for (int I = 0; I < COMMANDS; ++I) {
      // No login frame is read first: the client sends nothing by itself on a game connection, so
      // Received[0] is command 0.
      auto Bytes = Connection.ReadFrame();
      if (!Bytes) return Server.Fail("frame missing");
      Received.push_back(*Bytes);
    }
  });
  UseGameWorld("", "127.0.0.1", Server.Port());
  ConnectGameServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_GAME; }));
  // A small send buffer makes short writes likely long before the last command.
  ASSERT_EQ(PlayerSocket->getPlatformSocket().SetSendBufferSize(4096), 0);
  bool Short = false;
  for (int I = 0; I < COMMANDS; ++I) {
    BeginCommand(0x96);
    AddU32(static_cast<uint32_t>(I));
    for (int J = 0; J < 250; ++J) AddU32(static_cast<uint32_t>(I * 1000 + J));
    FinishCommand(true);
    // Remembers whether output was left over after any command. If it never was, the test would
    // not have reached the path it is meant for, and the check below fails.
    Short = Short || PlayerSocket->getPlatformSocket().PendingOutput() > 0;
  }
  EXPECT_TRUE(Short);
  StartReading.Open();
  // The handler also finishes when it gives up on a missing frame, so the failures are looked at
  // before the frames are counted.
  ASSERT_TRUE(RunUntil([&] { return Server.FinishedCount() == 1; }));
  EXPECT_TRUE(Server.Failures().empty());
  ASSERT_EQ(Received.size(), static_cast<size_t>(COMMANDS));
  for (int I = 0; I < COMMANDS; ++I) {
    const auto Decoded = codec::DecodeFrame(Key, Received[I]);
    ASSERT_TRUE(Decoded.Frame) << Decoded.Error;
    TBytes Expected = {0x96};
    codec::PutU32(Expected, static_cast<uint32_t>(I));
    // The numbers tell their place: command 7 carries 7000 to 7249 and command 8 starts at 8000. A
    // lost, doubled or swapped piece therefore gives a mismatch or a frame that cannot be decoded.
    for (int J = 0; J < 250; ++J) codec::PutU32(Expected, static_cast<uint32_t>(I * 1000 + J));
    ASSERT_EQ(Decoded.Frame->Payload, Expected) << I;
  }
}

TEST(NetworkErrorText, TextsByCodeAndWording) {
  char Text[1024];
  struct TCase {
    int Code;
    // 1 selects the wording for the login server and 2 that for the game server; other values are
    // tried at the end of the test.
    int Type;
    const char* Error;
  };
  // Codes without a text of their own, such as 12345, -1 and 0, fall back to "Network Error." and
  // still show the number.
  const TCase Cases[] = {
      {10060, 1, "Connection timed out. (10060)"},
      {12345, 2, "Network Error. (12345)"},
      {10061, 1, "Connection refused. (10061)"},
      {10049, 1, "Invalid server address. (10049)"},
      {11001, 2, "Server name does not exist. (11001)"},
      {200002, 2, "Disconnected from server. (200002)"},
      {200005, 1, "Protocol mismatch or unknown error. (200005)"},
      {6, 1, "Specified event object handle is invalid. (6)"},
      {10054, 1, "Connection reset by peer. (10054)"},
      {-1, 1, "Network Error. (-1)"},
      {0, 1, "Network Error. (0)"},
  };
  for (const auto& Case : Cases) {
    FormatNetworkError(Text, Case.Code, Case.Type);
    EXPECT_EQ(socket_test::ErrorLine(Text), Case.Error) << Case.Code;
  }
  // The text names the web host from the install settings, so a known host is set for the
  // comparison. These settings are shared by the whole program and are put back below. The checks
  // in between are EXPECT, which go on after a failure, so the reset is still reached.
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.WebHost = "www.example.org";
  SetInstallSettings(Install);
  FormatNetworkError(Text, 10060, 1);
  EXPECT_STREQ(Text,
               "Cannot connect to a login server.\n\nError: Connection timed out. (10060)\n\nAll login servers are "
               "offline. Check www.example.org.\nfor more information.\n\nFor more information take a look at the "
               "FAQs in the\nSupport section at www.example.org..");
  FormatNetworkError(Text, 10060, 2);
  EXPECT_EQ(std::string(Text).rfind("Cannot connect to the game server.\n\nError: Connection timed out. (10060)\n\n"
                                    "The game server is offline. Check www.example.org.",
                                    0),
            0u);
  SetInstallSettings(GetDefaultInstallSettings());
  try {
    FormatNetworkError(Text, 1, 3);
    // Reached when no exception came; without it a silently accepted type would pass the test.
    ADD_FAILURE() << "no error";
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("unknown error type (ErrorType = 3)"), std::string::npos);
  }
}

}  // namespace

// The main frame's handling of host-lookup results, with the network module
// on the real event loop and an injected resolver (no name service is asked);
// the frame's handler is the lookup window, as the frame installs it.
#include "shell/MainFrm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

#include "platform/net/SocketErrors.h"
#include "protocol/LoginPackets.h"
#include "protocol/SocketTestFixture.h"
#include "tools/net/LoopbackServer.h"

namespace {

using platform::THostLookupResult;
using socket_test::ErrorLine;
using socket_test::Events;
using tools::net::LoopbackServer;
using tools::net::TConnection;
using tools::net::TGate;

// Names and their answers; a name with a gate waits until the test opens it.
struct TNames {
  std::mutex Lock;
  std::map<std::string, THostLookupResult> Answers;
  std::map<std::string, std::shared_ptr<TGate>> Gates;
  std::atomic<int> Answered{0};
};

class MainFrameTest : public socket_test::SocketRoadTest {
 protected:
  void SetUp() override {
    SocketRoadTest::SetUp();
    Names = std::make_shared<TNames>();
    // The resolver holds the shared table only: a late worker cannot reach
    // into a finished test.
    SetHostResolver([Names = Names](const std::string& Name) {
      std::shared_ptr<TGate> Gate;
      THostLookupResult Result{platform::wsa::LOOKUP_HOST_NOT_FOUND, {}};
      {
        std::lock_guard<std::mutex> Guard(Names->Lock);
        if (Names->Gates.count(Name) != 0) Gate = Names->Gates[Name];
        if (Names->Answers.count(Name) != 0) Result = Names->Answers[Name];
      }
      if (Gate) Gate->Wait();
      ++Names->Answered;
      return Result;
    });
    SetHostLookupWindow(&CMainFrame::OnHostResolved);
  }
  void TearDown() override {
    for (auto& [Name, Gate] : Names->Gates) Gate->Open(100);
    SetHostLookupWindow(nullptr);
    SocketRoadTest::TearDown();
  }
  void Answer(const std::string& Name, uint16_t, bool Wait = false) {
    std::lock_guard<std::mutex> Guard(Names->Lock);
    Names->Answers[Name] = THostLookupResult{0, {{127, 0, 0, 1}}};
    if (Wait) Names->Gates[Name] = std::make_shared<TGate>();
  }
  TGate& GateOf(const std::string& Name) { return *Names->Gates.at(Name); }
  void UseNamedLoginHosts(const std::vector<std::pair<std::string, uint16_t>>& Hosts) {
    ClearHostList();
    for (const auto& [Name, Port] : Hosts) {
      THostData* Host = AddHost();
      Host->setHostName(Name);
      Host->setPort(Port);
    }
    m_CurrentHost = hostsBegin();
  }

  std::shared_ptr<TNames> Names;
};

void Silent(TConnection& Connection, int) {
  Connection.ReadFrame();
  Connection.WaitForClose();
}

TEST_F(MainFrameTest, AResolvedLoginHostIsConnected) {
  LoopbackServer Server(&Silent);
  Answer("login.test", Server.Port());
  UseNamedLoginHosts({{"login.test", Server.Port()}});
  ConnectLoginServer();
  EXPECT_EQ(ConnectionState, RESOLVING_ADMIN);
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  EXPECT_EQ(LoginHost(0).getAddressText(), "127.0.0.1");
  EXPECT_EQ(GetHostLookupHandle(), 0u);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(MainFrameTest, TheSystemResolverFindsLocalhost) {
  SetHostResolver(nullptr);
  LoopbackServer Server(&Silent);
  UseNamedLoginHosts({{"localhost", Server.Port()}});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([&] { return ConnectionState == CONNECTED_ADMIN && Server.AcceptedCount() == 1; }));
}

TEST_F(MainFrameTest, AFailedLoginHostLookupDisablesThatHostAndTriesTheNext) {
  LoopbackServer Server(&Silent);
  Answer("good.test", Server.Port());
  UseNamedLoginHosts({{"missing.test", 7171}, {"good.test", Server.Port()}});
  ConnectLoginServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  EXPECT_EQ(LoginHost(0).getLastError(), 11001);
  EXPECT_TRUE(LoginHost(1).isEnabled());
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(MainFrameTest, AGameHostLookupThatTimesOutFailsThatHostOnly) {
  Answer("world.test", 7172, true);  // never answers in time
  THostData& World = UseGameWorld("world.test", "", 7172);
  UseNamedLoginHosts({{"login.test", 7171}});
  ConnectGameServer();
  EXPECT_EQ(ConnectionState, RESOLVING_GAME);
  Tick(150);
  EXPECT_EQ(ConnectionState, RESOLVING_GAME);
  Tick(1);
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_FALSE(World.isEnabled());
  EXPECT_EQ(World.getLastError(), 10060);
  EXPECT_TRUE(LoginHost(0).isEnabled());  // the login road is not touched
  EXPECT_EQ(LoginHost(0).getLastError(), 0);
  auto Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 1u);
  EXPECT_EQ(Posted[0].Text.rfind("Cannot connect to the game server.", 0), 0u);
  EXPECT_EQ(ErrorLine(Posted[0].Text), "Connection timed out. (10060)");
  // The late answer is dropped.
  const uint64_t Dropped = DroppedHostLookupResults();
  GateOf("world.test").Open();
  ASSERT_TRUE(RunUntil([&] { return DroppedHostLookupResults() == Dropped + 1; }));
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(ConnectionState, OFFLINE);
}

TEST_F(MainFrameTest, AResolvedGameHostIsConnectedAndLookedUpAgainNextTime) {
  LoopbackServer Server(&Silent);
  Answer("world.test", Server.Port());
  THostData& World = UseGameWorld("world.test", "", Server.Port());
  ConnectGameServer();
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_GAME; }));
  EXPECT_FALSE(World.hasAddress());  // reset for the next connect
  EXPECT_TRUE(World.isEnabled());
}

// The character list has arrived and the login server's close is on its way
// when the player goes on: a character is chosen and its world's name is
// looked up, or the list is cancelled and "Enter Game" pressed again, which
// looks the first login host's name up again (it was not found the first
// time). The close, taken during that lookup, ends neither the lookup nor
// its road.
TEST_F(MainFrameTest, TheLoginServersCloseDuringALookupEndsNeitherTheLookupNorItsRoad) {
  for (const bool GameRoad : {true, false}) {
    SCOPED_TRACE(GameRoad ? "game road" : "login road");
    Events() = socket_test::TEvents();
    LoopbackServer Login([&](TConnection& Connection, int) {
      Connection.ReadFrame();
      Connection.Send(tools::codec::EncodeFrame(Key, {SCHARACTERLIST}));  // its fields are not read here
      Connection.WaitForClose();
    });
    LoopbackServer Game(&Silent);
    // The lookup under test waits until the test lets it answer; the login
    // road's first lookup of the same name passes at once.
    const std::string Looked = GameRoad ? "world.test" : "first.test";
    {
      std::lock_guard<std::mutex> Guard(Names->Lock);
      Names->Gates[Looked] = std::make_shared<TGate>();
    }
    if (GameRoad) {
      Answer("world.test", Game.Port());
      UseGameWorld("world.test", "", Game.Port());
      UseLoginHosts({Login.Port()});
    } else {
      GateOf(Looked).Open();
      Answer("login.test", Login.Port());
      UseNamedLoginHosts({{"first.test", Login.Port()}, {"login.test", Login.Port()}});
    }
    ConnectLoginServer();
    ASSERT_TRUE(RunUntil([] { return ConnectionState == ADMIN_RECEIVED; }));
    PlayerSocket->getPlatformSocket().InjectNotification(platform::TcpSocket::TNotification::CLOSED, 0);
    if (GameRoad) {
      ConnectGameServer();
    } else {
      RestartHostList();
      ConnectLoginServer();
    }
    const EConnectionState Looking = GameRoad ? RESOLVING_GAME : RESOLVING_ADMIN;
    EXPECT_EQ(ConnectionState, Looking);
    Drain();  // the close is taken
    EXPECT_EQ(ConnectionState, Looking);
    EXPECT_NE(GetHostLookupHandle(), 0u);
    GateOf(Looked).Open();
    const EConnectionState Reached = GameRoad ? CONNECTED_GAME : ADMIN_RECEIVED;
    ASSERT_TRUE(RunUntil([&] { return ConnectionState == OFFLINE || ConnectionState == Reached; }));
    EXPECT_EQ(ConnectionState, Reached);
    // The road's server took the connection (the login server its second).
    LoopbackServer& Server = GameRoad ? Game : Login;
    EXPECT_TRUE(RunUntil([&] { return Server.AcceptedCount() == (GameRoad ? 1 : 2); }));
    EXPECT_EQ(Events().Failed, 0);
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    Disconnect(true);
    SetConnectionState(OFFLINE);
  }
}

TEST_F(MainFrameTest, AResultForAnEarlierAttemptIsDropped) {
  LoopbackServer Server(&Silent);
  Answer("slow.test", Server.Port(), true);
  Answer("fast.test", Server.Port());
  UseNamedLoginHosts({{"slow.test", Server.Port()}});
  ConnectLoginServer();
  ASSERT_EQ(ConnectionState, RESOLVING_ADMIN);
  const uint64_t Earlier = GetHostLookupHandle();
  // A new attempt before the first lookup answered.
  LoginHost(0).setHostName("fast.test");
  SetConnectionState(OFFLINE);
  ConnectLoginServer();
  EXPECT_NE(GetHostLookupHandle(), Earlier);
  ASSERT_TRUE(RunUntil([] { return ConnectionState == CONNECTED_ADMIN; }));
  const uint64_t Dropped = DroppedHostLookupResults();
  GateOf("slow.test").Open();
  ASSERT_TRUE(RunUntil([&] { return DroppedHostLookupResults() == Dropped + 1; }));
  EXPECT_EQ(ConnectionState, CONNECTED_ADMIN);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // The frame itself refuses a handle that is not the running lookup's.
  CMainFrame::OnHostResolved(Earlier, 0);
  EXPECT_EQ(ConnectionState, CONNECTED_ADMIN);
}

TEST_F(MainFrameTest, AFoundAddressOutsideTheLookupStatesIsAnError) {
  Answer("login.test", 7171, true);
  UseNamedLoginHosts({{"login.test", 7171}});
  ConnectLoginServer();
  SetConnectionState(OFFLINE);  // left without cancelling the lookup
  GateOf("login.test").Open();
  ASSERT_TRUE(RunUntil([] { return !GUIMessageQueue.IsEmpty(); }));
  const auto Posted = TakeMessages();
  ASSERT_EQ(Posted.size(), 1u);
  EXPECT_EQ(Posted[0].Text.rfind("Cannot connect to a login server.", 0), 0u);
  EXPECT_EQ(ErrorLine(Posted[0].Text), "Network Error. (-1)");
  EXPECT_EQ(ConnectionState, OFFLINE);
}

TEST_F(MainFrameTest, ALookupCancelledByDisconnectHasNoLaterEffect) {
  Answer("login.test", 7171, true);
  UseNamedLoginHosts({{"login.test", 7171}});
  ConnectLoginServer();
  Disconnect(false);  // in RESOLVING_ADMIN the lookup is cancelled
  SetConnectionState(OFFLINE);
  const uint64_t Dropped = DroppedHostLookupResults();
  GateOf("login.test").Open();
  ASSERT_TRUE(RunUntil([&] { return DroppedHostLookupResults() == Dropped + 1; }));
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_FALSE(LoginHost(0).hasAddress());
}

// The user's abort of either lookup (the wait box disconnects) cancels it:
// no box follows. A state left without a disconnect still gets its box.
TEST_F(MainFrameTest, AnAbortedLookupOfEitherServerShowsNothing) {
  const struct {
    const char* Name;
    bool Game;
    bool Disconnects;
    size_t Boxes;
  } Cases[] = {
      {"login server, aborted", false, true, 0},
      {"game server, aborted", true, true, 0},
      {"game server, state left without a disconnect", true, false, 1},
  };
  for (const auto& Case : Cases) {
    Answer(Case.Name, 7171, true);
    if (Case.Game) {
      UseGameWorld(Case.Name, "", 7172);
      ConnectGameServer();
      ASSERT_EQ(ConnectionState, RESOLVING_GAME) << Case.Name;
    } else {
      UseNamedLoginHosts({{Case.Name, 7171}});
      ConnectLoginServer();
      ASSERT_EQ(ConnectionState, RESOLVING_ADMIN) << Case.Name;
    }
    if (Case.Disconnects) Disconnect(false);
    SetConnectionState(OFFLINE);
    const uint64_t Dropped = DroppedHostLookupResults();
    const int Answered = Names->Answered;
    GateOf(Case.Name).Open();
    if (Case.Disconnects)
      ASSERT_TRUE(RunUntil([&] { return DroppedHostLookupResults() == Dropped + 1; })) << Case.Name;
    else
      ASSERT_TRUE(RunUntil([&] { return Names->Answered == Answered + 1 && !GUIMessageQueue.IsEmpty(); })) << Case.Name;
    Drain();
    const auto Posted = TakeMessages();
    EXPECT_EQ(Posted.size(), Case.Boxes) << Case.Name;
    if (Case.Boxes == 1) {
      EXPECT_EQ(ErrorLine(Posted[0].Text), "Network Error. (-1)");
    }
    EXPECT_EQ(ConnectionState, OFFLINE) << Case.Name;
    TAccountManager::getInstance().clearCharacters();
  }
}

}  // namespace

#include "ProxyClientServer.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <future>

#include "LoginKeys.h"
#include "Proxy.h"
#include "ProxyWebsocket.h"
#include "RelayTestSupport.h"
#include "Session.h"
#include "tools/relay/DeafFarSide.h"
#include "tools/relay/FarSideServer.h"
#include "tools/relay/GameLogin.h"

namespace asio = boost::asio;
namespace tr = tools::relay;
using asio::ip::tcp;

namespace {

std::set<uint16_t> FreePorts(size_t count) {
  asio::io_context io;
  std::vector<std::unique_ptr<tcp::acceptor>> held;
  std::set<uint16_t> ports;
  while (ports.size() < count) {
    held.push_back(std::make_unique<tcp::acceptor>(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)));
    ports.insert(held.back()->local_endpoint().port());
  }
  return ports;
}

bool CanConnect(const std::string& address, uint16_t port) {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address(address), port), ec);
  return !ec;
}

std::vector<uint16_t> SessionPorts() {
  std::vector<uint16_t> ports;
  for (auto& s : SessionRegistry::liveSessions()) ports.push_back(s->port());
  std::sort(ports.begin(), ports.end());
  return ports;
}

class ListenerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    relay.stop();
    EXPECT_EQ(SessionRegistry::size(), 0u);
    EXPECT_EQ(LinkRegistry::size(), 0u);
  }
  RelayTestEnvironment env{ManualTicks()};
  ProxyClientServer relay{"web.example"};
};

TEST_F(ListenerTest, InitNeedsPortsAndASecondInitOpensNothing) {
  EXPECT_FALSE(relay.init({}));
  EXPECT_FALSE(relay.isRunning());
  ASSERT_TRUE(relay.init({0}));
  EXPECT_TRUE(relay.init(FreePorts(2)));
  EXPECT_EQ(relay.acceptorCount(), 1u);
  EXPECT_EQ(relay.getLinksPerSession(), 2);
}

TEST_F(ListenerTest, EveryPortAcceptsOnLoopbackOnlyAndSessionsKnowTheirPort) {
  std::set<uint16_t> ports = FreePorts(3);
  ASSERT_TRUE(relay.init(ports));
  EXPECT_EQ(relay.listeningPorts(), std::vector<uint16_t>(ports.begin(), ports.end()));
  std::vector<std::unique_ptr<tr::TestClient>> clients;
  for (uint16_t port : ports) {
    clients.push_back(std::make_unique<tr::TestClient>(port));
    ASSERT_TRUE(clients.back()->connected());
  }
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() == 3; }));
  EXPECT_EQ(SessionPorts(), std::vector<uint16_t>(ports.begin(), ports.end()));
  EXPECT_FALSE(CanConnect("127.0.0.2", *ports.begin()));
}

TEST_F(ListenerTest, BindFailureOnTheSecondPortStopsWithTheFirstStillOpen) {
  std::set<uint16_t> ports = FreePorts(3);
  asio::io_context io;
  tcp::acceptor squatter(io, tcp::endpoint(asio::ip::address_v4::loopback(), *std::next(ports.begin())));
  EXPECT_FALSE(relay.init(ports));
  EXPECT_FALSE(relay.isRunning());
  EXPECT_EQ(relay.acceptorCount(), 2u);
  EXPECT_TRUE(CanConnect("127.0.0.1", *ports.begin()));  // queued by the open acceptor
  relay.stop();                                          // nothing to wait for
}

TEST_F(ListenerTest, LinksAreMadeOnlyWhileRunningAndByPort) {
  relay.addProxy("127.0.0.1", 7186, 0);
  EXPECT_EQ(LinkRegistry::size(), 0u);
  ASSERT_TRUE(relay.init({0}));
  relay.addProxy("127.0.0.1", 2095, 0);
  relay.addProxy("127.0.0.1", 80, 0);
  relay.addProxy("127.0.0.1", 443, -3);
  relay.addProxy("127.0.0.1", 8080, 0);
  ASSERT_TRUE(WaitFor([] { return LinkRegistry::size() == 4; }));
  std::vector<std::pair<uint16_t, bool>> links;
  for (auto& link : LinkRegistry::snapshot()) {
    links.emplace_back(link->port(), std::dynamic_pointer_cast<ProxyWebsocket>(link) != nullptr);
  }
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, (std::vector<std::pair<uint16_t, bool>>{{80, true}, {443, false}, {2095, true}, {8080, false}}));
  EXPECT_TRUE(IsWebsocketPort(80) && IsWebsocketPort(2095) && !IsWebsocketPort(443));
}

TEST(WebsocketPorts, AreASetting) {
  SetWebsocketPorts({9000});
  EXPECT_TRUE(IsWebsocketPort(9000));
  EXPECT_FALSE(IsWebsocketPort(80));
  SetWebsocketPorts({80, 2095});
  EXPECT_TRUE(IsWebsocketPort(80) && IsWebsocketPort(2095) && !IsWebsocketPort(9000));
}

TEST_F(ListenerTest, StopClosesSessionsAndAcceptorsAndASecondStopDoesNothing) {
  ASSERT_TRUE(relay.init({0}));
  const uint16_t port = relay.listeningPorts()[0];
  tr::TestClient client(port);
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() == 1; }));
  relay.stop();
  relay.stop();
  EXPECT_FALSE(relay.isRunning());
  EXPECT_TRUE(client.waitClosed());
  EXPECT_FALSE(CanConnect("127.0.0.1", port));
}

TEST_F(ListenerTest, AFailedAcceptIsArmedAgain) {
  ASSERT_TRUE(relay.init({0}));
  relay.failNextAccepts(2);
  tr::TestClient first(relay.listeningPorts()[0]);
  EXPECT_TRUE(first.waitClosed());
  tr::TestClient again(relay.listeningPorts()[0]);
  EXPECT_TRUE(again.waitClosed());
  EXPECT_EQ(SessionRegistry::size(), 0u);
  tr::TestClient second(relay.listeningPorts()[0]);
  EXPECT_TRUE(WaitFor([] { return SessionRegistry::size() == 1; }));
  // One line for the failures in a row.
  EXPECT_EQ(env.logLines().size(), 1u);
  EXPECT_TRUE(env.logged(RelayLogStream::Err,
                         "Relay: accepting on port " + std::to_string(relay.listeningPorts()[0]) + " failed: " +
                             boost::system::error_code(asio::error::connection_aborted).message() + "; trying again"));
}

// Over the session cap, when every session has logged in, a connection is
// closed at once, with one log line for a run of them; once a session has
// gone, the next one is taken.
TEST_F(ListenerTest, ConnectionsOverTheSessionCapAreRefused) {
  GetRelayLimits().maxSessions = 3;
  ASSERT_TRUE(relay.init({0}));
  const uint16_t port = relay.listeningPorts()[0];
  std::vector<std::unique_ptr<tr::TestClient>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<tr::TestClient>(port));
    clients.back()->send(tr::ChecksummedFrame(Bytes(12, 1)));
    ASSERT_TRUE(WaitFor([&] { return SessionRegistry::size() == clients.size(); }));
    ASSERT_TRUE(WaitFor([] { return Session::waitingForLoginCount() == 0; }));
  }
  tr::TestClient fourth(port), fifth(port);
  EXPECT_TRUE(fourth.waitClosed());
  EXPECT_TRUE(fifth.waitClosed());
  const std::string refused = "Relay: 3 sessions open, the most it takes; further connections are refused";
  EXPECT_EQ(env.logLines(), (std::vector<std::pair<RelayLogStream, std::string>>{{RelayLogStream::Err, refused}}));
  clients[0]->close();
  ASSERT_TRUE(WaitFor([] { return Session::liveCount() == 2; }));
  tr::TestClient taken(port);
  taken.send(tr::ChecksummedFrame(Bytes(12, 1)));
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() == 3 && Session::waitingForLoginCount() == 0; }));
  EXPECT_FALSE(taken.isClosed());
  tr::TestClient sixth(port);
  EXPECT_TRUE(sixth.waitClosed());
  EXPECT_EQ(env.logLines().size(), 2u);
}

// Sessions stay below the descriptor limit, with a reserve for the rest of
// the relay; the relay raises its soft limit to the hard one.
TEST(SessionCap, FollowsTheDescriptorLimit) {
  struct Case {
    uint64_t limit;
    size_t sessions;
  } cases[] = {{20, 15}, {64, 48}, {256, 192}, {1024, 896}, {1048576, 1048448}};
  for (const auto& c : cases) EXPECT_EQ(SessionsForDescriptors(c.limit), c.sessions) << c.limit;

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  EXPECT_EQ(DescriptorLimit(), 64u);
  EXPECT_EQ(ProxyClientServer::sessionCap(), 48u);
  const uint64_t hard = saved.rlim_max == RLIM_INFINITY ? UINT64_MAX : saved.rlim_max;
  EXPECT_EQ(RaiseDescriptorLimit(), hard);
  EXPECT_EQ(ProxyClientServer::sessionCap(), std::min(GetRelayLimits().maxSessions, SessionsForDescriptors(hard)));
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
}

// Sessions whose clients never read, sent more than all sessions may hold
// together: the greediest are closed, each with a log line, and a session
// that reads still carries its frames.
// The relay with one link to a far side that echoes, and a session whose
// first frame has come back.
class OneLinkRelay : public ::testing::Test {
 protected:
  void SetUp() override {
    far.setEcho(true);
    far.setRecording(false);
    ASSERT_TRUE(relay.init({0}));
    relay.addProxy("127.0.0.1", far.port(), 0);
    port = relay.listeningPorts()[0];
    healthy = std::make_unique<tr::TestClient>(port);
    healthy->send(tr::ChecksummedFrame(Bytes(12, 1)));
    ASSERT_TRUE(healthy->waitFrames(1));
    ASSERT_EQ(far.sessions().size(), 1u);
    healthyId = far.sessions()[0];
  }
  void TearDown() override {
    healthy.reset();
    relay.stop();
  }

  RelayTestEnvironment env{QuickTicks()};
  tr::FarSideServer far;
  ProxyClientServer relay{"web.example"};
  uint16_t port = 0;
  std::unique_ptr<tr::TestClient> healthy;
  uint32_t healthyId = 0;
};

TEST_F(OneLinkRelay, SessionsThatNeverReadAreClosedAndTheOthersGoOn) {
  const size_t bound = size_t{2} << 20;
  GetRelayLimits().maxSessionBytes = bound;
  asio::io_context io;
  std::vector<std::unique_ptr<tcp::socket>> greedy;
  for (int i = 0; i < 3; ++i) {
    greedy.push_back(std::make_unique<tcp::socket>(io));
    greedy.back()->open(tcp::v4());
    greedy.back()->set_option(asio::socket_base::receive_buffer_size(4096));
    greedy.back()->connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
    asio::write(*greedy.back(), asio::buffer(tr::ChecksummedFrame(Bytes(12, 2))));
  }
  ASSERT_TRUE(far.waitUntil([&] { return far.sessions().size() == 4; }));
  Bytes body(60000);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13);
  const Bytes big = tr::ChecksummedFrame(body);
  for (uint32_t session : far.sessions()) {
    if (session == healthyId) continue;
    for (uint32_t n = 2; n < 2 + 40; ++n) far.sendFrame(session, n, big);
  }
  // Each is sent 2.4 MB: two of them are closed at least.
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() <= 2; }));
  EXPECT_LE(Session::heldByAll(), bound);
  size_t lines = 0;
  for (const auto& [stream, line] : env.logLines()) {
    lines += stream == RelayLogStream::Err && line.find("] closed: the sessions hold ") != std::string::npos;
  }
  EXPECT_GE(lines, 2u);
  healthy->send(tr::ChecksummedFrame(Bytes(12, 3)));
  EXPECT_TRUE(healthy->waitFrames(2));
  EXPECT_NE(SessionRegistry::find(healthyId), nullptr);
}

// A flood of logins while their private-key step is held up: the sessions
// that run carry their frames all the same, and logins over the bound of
// those waiting close their sessions, each with a log line.
TEST_F(OneLinkRelay, ALoginFloodCannotStarveTheSessionsThatRun) {
  GetRelayLimits().maxWaitingLogins = 4;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto entered = std::make_shared<std::atomic<int>>(0);
  asio::use_service<LoginKeys>(relay.context()).setKeyStep([released, entered](Bytes&) {
    ++*entered;
    released.wait();
    return std::optional<XteaKey>();
  });
  const Bytes login = tr::GameLoginFrame({1, 2, 3, 4}, TestKeyPair().modulus);
  std::vector<std::unique_ptr<tr::TestClient>> flood;
  for (int i = 0; i < 8; ++i) {
    flood.push_back(std::make_unique<tr::TestClient>(port));
    flood.back()->send(login);
  }
  ASSERT_TRUE(WaitFor([&] { return *entered > 0; }));
  healthy->send(tr::ChecksummedFrame(Bytes(12, 2)));
  EXPECT_TRUE(healthy->waitFrames(2));
  // One login is in the step, four wait; the others are refused (four of
  // them when the first was not yet taken up when they came).
  auto refusals = [&] {
    size_t n = 0;
    for (const auto& [stream, line] : env.logLines()) n += line.find("logins wait for their key already") != line.npos;
    return n;
  };
  EXPECT_TRUE(WaitFor([&] { return refusals() >= 3; }));
  release.set_value();
  EXPECT_LE(refusals(), 4u);
}

// A login whose client has gone while it waited for its key step is dropped:
// the step never runs for it, and it takes no place among the logins
// waiting.
TEST_F(OneLinkRelay, LoginsWhoseClientsHaveGoneAreDroppedBeforeTheirKeyStep) {
  GetRelayLimits().maxWaitingLogins = 4;
  LoginKeys& logins = asio::use_service<LoginKeys>(relay.context());
  auto entered = std::make_shared<std::atomic<int>>(0);
  // The step waits for `gate` to open.
  auto holdSteps = [&](std::promise<void>& gate) {
    std::shared_future<void> open = gate.get_future().share();
    logins.setKeyStep([open, entered](Bytes&) {
      ++*entered;
      open.wait();
      return std::optional<XteaKey>();
    });
  };
  const Bytes login = tr::EchoableGameLogin({}, TestKeyPair().modulus);
  // Logins whose clients go once they wait; the ids of those gone are taken
  // again, so the clock moves on for ids that the far side has not seen.
  auto loginsThatGo = [&](size_t count) {
    for (size_t i = 1; i <= count; ++i) {
      tr::TestClient gone(port);
      gone.send(login);
      ASSERT_TRUE(WaitFor([&] { return logins.queued() == i; }));
    }
    ASSERT_TRUE(WaitFor([&] { return SessionRegistry::size() == 2; }));
    env.clock.wall += 1'000'000'000;
  };

  // Three go while another is in its step; the one after them is all the
  // worker takes up.
  std::promise<void> first;
  holdSteps(first);
  tr::TestClient held(port);
  held.send(login);
  ASSERT_TRUE(WaitFor([&] { return *entered == 1; }));
  loginsThatGo(3);
  tr::TestClient after(port);
  after.send(login);
  ASSERT_TRUE(WaitFor([&] { return logins.queued() == 4; }));
  first.set_value();
  EXPECT_TRUE(held.waitFrames(1));  // the far side's echo waits for the step
  EXPECT_TRUE(after.waitFrames(1));
  EXPECT_EQ(*entered, 2);

  // Four fill the places and go: a genuine login after them is taken.
  std::promise<void> second;
  holdSteps(second);
  tr::TestClient heldAgain(port);
  heldAgain.send(login);
  ASSERT_TRUE(WaitFor([&] { return *entered == 3; }));
  after.close();
  held.close();
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() == 2; }));
  loginsThatGo(4);
  tr::TestClient genuine(port);
  genuine.send(login);
  ASSERT_TRUE(WaitFor([&] { return logins.queued() == 1 || genuine.isClosed(); }));
  EXPECT_FALSE(genuine.isClosed());
  second.set_value();
  EXPECT_TRUE(genuine.waitFrames(1));
  EXPECT_EQ(*entered, 4);
  for (const auto& [stream, line] : env.logLines()) EXPECT_EQ(line.find("logins wait"), std::string::npos) << line;
}

// At the session cap, the connection that has waited longest for its login
// makes room for a new one, with one log line for a run of them; sessions
// that have logged in keep their places, and when every session has, a new
// connection is refused.
TEST_F(OneLinkRelay, AtTheCapConnectionsWithoutALoginMakeRoomForNewOnes) {
  GetRelayLimits().maxSessions = 3;
  tr::TestClient older(port);
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() == 2; }));
  tr::TestClient newer(port);
  ASSERT_TRUE(WaitFor([] { return SessionRegistry::size() == 3; }));
  const Bytes frame = tr::ChecksummedFrame(Bytes(12, 7));
  tr::TestClient first(port);
  EXPECT_TRUE(older.waitClosed());
  first.send(frame);
  EXPECT_TRUE(first.waitFrames(1));
  EXPECT_FALSE(newer.isClosed());
  tr::TestClient second(port);
  EXPECT_TRUE(newer.waitClosed());
  second.send(frame);
  EXPECT_TRUE(second.waitFrames(1));
  tr::TestClient third(port);
  EXPECT_TRUE(third.waitClosed());
  EXPECT_FALSE(first.isClosed() || second.isClosed() || healthy->isClosed());
  healthy->send(frame);
  EXPECT_TRUE(healthy->waitFrames(2));
  EXPECT_EQ(env.logLines(),
            (std::vector<std::pair<RelayLogStream, std::string>>{
                {RelayLogStream::Err,
                 "Relay: 3 sessions open, the most it takes; each new connection takes the place of the one that has "
                 "waited longest for its login"},
                {RelayLogStream::Err, "Relay: 3 sessions open, the most it takes; further connections are refused"}}));
}

// One of a session's two far sides pongs but never reads: its link is dropped
// at the bound of its write queue, again after each reconnect, and the
// session's frames go on over the other link.
TEST(LinkQueueBound, AFarSideThatDoesNotReadCannotMakeTheRelayHoldWhatItSends) {
  RelayTestEnvironment env{QuickTicks()};
  const size_t bound = size_t{1} << 20;
  GetRelayLimits().maxLinkQueueBytes = bound;
  tr::DeafFarSide deaf(std::chrono::milliseconds(0));
  tr::FarSideServer far;
  far.setEcho(true);
  far.setRecording(false);
  ProxyClientServer relay{"web.example"};
  ASSERT_TRUE(relay.init({0}));
  relay.addProxy("127.0.0.1", deaf.port(), 0);
  relay.addProxy("127.0.0.1", far.port(), 0);
  tr::TestClient client(relay.listeningPorts()[0]);
  client.send(tr::ChecksummedFrame(Bytes(12, 1)));
  ASSERT_TRUE(client.waitFrames(1));
  // The relay's largest queue, read on its own thread.
  auto largestQueue = [&] {
    std::promise<size_t> largest;
    asio::post(relay.context(), [&] {
      size_t bytes = 0;
      for (auto& link : LinkRegistry::snapshot()) bytes = std::max(bytes, link->queuedBytes());
      largest.set_value(bytes);
    });
    return largest.get_future().get();
  };
  const size_t frames = 200;
  size_t largest = 0;
  for (uint32_t n = 1; n <= frames; ++n) {
    Bytes body(60000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7 + n);
    client.send(tr::ChecksummedFrame(body));
    largest = std::max(largest, largestQueue());
  }
  EXPECT_TRUE(client.waitFrames(1 + frames));
  // A queue holds at most the bound beyond what the session holds
  // unacknowledged (at most 100 frames); the 12 MB sent would not fit.
  EXPECT_LE(largest, bound + Session::kMaxUnacked * (60006 + 14));
  EXPECT_GE(deaf.acceptedLinks(), 2u);
  relay.stop();
}

// ---------------------------------------------------------------------------
// A client, the relay and the far side over two links, all on loopback.

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestKeyPair();
    far.setEcho(false);
    ASSERT_TRUE(relay.init({0}));
    relay.addProxy("127.0.0.1", far.port(), 0);
    relay.addProxy("127.0.0.1", far.port(), 0);
    ASSERT_TRUE(far.waitUntil([&] { return far.liveLinks() == 2; }));
    ASSERT_TRUE(WaitFor([] {
      auto links = LinkRegistry::snapshot();
      return links.size() == 2 && links[0]->isReady() && links[1]->isReady();
    }));
    client = std::make_unique<tr::TestClient>(relay.listeningPorts()[0]);
    client->send(tr::GameLoginFrame(key, TestKeyPair().modulus));
    ASSERT_TRUE(far.waitUntil([&] {
      auto ids = far.sessions();
      return ids.size() == 1 && far.linksOfSession(ids[0]) == 2 && far.clientFrames(ids[0]).size() == 1;
    }));
    session = far.sessions()[0];
    EXPECT_EQ(far.openPort(session), relay.listeningPorts()[0]);
  }
  void TearDown() override {
    client.reset();
    relay.stop();
    EXPECT_EQ(SessionRegistry::size(), 0u);
    EXPECT_EQ(LinkRegistry::size(), 0u);
  }
  static Bytes Frame(uint32_t n) {
    Bytes body(12);
    WriteLE32(body.data(), n);
    return tr::ChecksummedFrame(body);
  }
  static uint32_t Number(const Bytes& frame) { return ReadLE32(frame.data() + 6); }
  std::vector<uint32_t> received() {
    std::vector<uint32_t> out;
    for (auto& f : client->frames()) out.push_back(Number(f));
    return out;
  }

  RelayTestEnvironment env{QuickTicks()};
  tr::FarSideServer far;
  ProxyClientServer relay{"web.example"};
  std::unique_ptr<tr::TestClient> client;
  uint32_t session = 0;
  const tr::Key key = {0xA5A5A5A5, 0x12345678, 0x0BADF00D, 0x600DCAFE};
};

TEST_F(EndToEndTest, FramesSentThreeOneTwoArriveOneTwoThreeOnce) {
  far.sendFrame(session, 3, Frame(3), 0);
  far.sendFrame(session, 1, Frame(1), 1);
  far.sendFrame(session, 2, Frame(2), 0);
  ASSERT_TRUE(client->waitFrames(3));
  far.sendFrame(session, 4, Frame(4), 1);
  ASSERT_TRUE(client->waitFrames(4));
  EXPECT_EQ(received(), (std::vector<uint32_t>{1, 2, 3, 4}));
  // What reaches the client carries the checksum of bytes 6 on.
  for (auto& f : client->frames()) EXPECT_EQ(ReadLE32(f.data() + 2), tr::Checksum(f.data() + 6, f.size() - 6));
}

TEST_F(EndToEndTest, ACopyOnTheSecondLinkIsDropped) {
  far.sendFrame(session, 1, Frame(1), tr::FarSideServer::kAllLinks);
  far.sendFrame(session, 2, Frame(2), tr::FarSideServer::kAllLinks);
  ASSERT_TRUE(client->waitFrames(2));
  far.sendFrame(session, 2, Frame(2), 1);
  far.sendFrame(session, 3, Frame(3), 0);
  ASSERT_TRUE(client->waitFrames(3));
  EXPECT_EQ(received(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(EndToEndTest, KillingOneLinkMidStreamLosesNothing) {
  far.setEcho(true);
  const uint32_t total = 300, batch = 30;
  std::vector<uint32_t> expected;
  for (uint32_t n = 1; n <= total; ++n) {
    client->send(Frame(n));
    expected.push_back(n);
    if (n == 140) far.dropLink(0);  // some frames of this batch are in flight
    if (n % batch == 0) {
      ASSERT_TRUE(client->waitFrames(n)) << n;
    }
  }
  ASSERT_TRUE(client->waitFrames(total));
  EXPECT_EQ(received(), expected);
  auto atFarSide = far.clientFrames(session);
  ASSERT_EQ(atFarSide.size(), total + 1);  // with the login
  for (uint32_t n = 1; n <= total; ++n) EXPECT_EQ(Number(atFarSide[n]), n);
  // The link came back and was given the session again.
  EXPECT_TRUE(far.waitUntil([&] { return far.linksOfSession(session) == 2; }));
  EXPECT_GE(far.opensOfSession(session), 3u);
}

TEST_F(EndToEndTest, CompressedFramesArriveConvertedAndReadable) {
  Bytes first(200), second(200);
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>("game frame "[i % 11]);
  second = first;
  second[0] = 'X';
  far.sendCompressed(session, 1, first, key);
  far.sendCompressed(session, 2, second, key);
  ASSERT_TRUE(client->waitFrames(2));
  auto frames = client->frames();
  auto a = tr::ReadEncryptedFrame(frames[0], key), b = tr::ReadEncryptedFrame(frames[1], key);
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(a.payload, first);
  EXPECT_EQ(b.payload, second);
}

TEST_F(EndToEndTest, FarSideCloseEndsTheSessionAndIsNotEchoed) {
  far.closeSession(session);
  EXPECT_TRUE(client->waitClosed());
  EXPECT_TRUE(WaitFor([] { return SessionRegistry::size() == 0; }));
  // The relay tells every link that the session has gone.
  EXPECT_TRUE(far.waitUntil([&] { return far.closedSessions().size() == 2; }));
}

TEST_F(EndToEndTest, ClientCloseSendsCloseSessionOnBothLinks) {
  client->close();
  EXPECT_TRUE(far.waitUntil([&] { return far.closedSessions().size() == 2; }));
  EXPECT_EQ(far.closedSessions(), (std::vector<uint32_t>{session, session}));
}

}  // namespace

#include "ProxyWebsocket.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include "RelayMessages.h"
#include "RelayTestSupport.h"
#include "platform/sys/ChildProcess.h"
#include "tools/relay/WebsocketFarSide.h"

using tools::relay::WebsocketFarSide;
using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// A pong: length 12, session id 0 and eight more bytes.
std::vector<uint8_t> Pong() { return Bytes({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }

// One link on an I/O context of the test's own, ticks run by hand.
class WebsocketLink : public ::testing::Test {
 protected:
  WebsocketLink() : env_(ManualTicks()) {}
  ~WebsocketLink() override {
    if (link_) {
      link_->stop();
      RunUntil(io_, [&] { return LinkRegistry::size() == 0; });
      RunReady(io_);
    }
  }

  void open(uint16_t port, const std::string& host = "127.0.0.1") {
    link_ = std::make_shared<ProxyWebsocket>(io_, host, port, 0);
    link_->start();
  }
  bool run(const std::function<bool()>& done) { return RunUntil(io_, done); }
  // Runs the link until the far side has seen `count` messages.
  bool runUntilMessages(WebsocketFarSide& far, size_t count) {
    return run([&] { return far.messages().size() >= count; });
  }
  size_t linesLike(const std::string& text) {
    size_t n = 0;
    for (auto& [stream, line] : env_.logLines()) n += line == text ? 1 : 0;
    return n;
  }

  RelayTestEnvironment env_;
  boost::asio::io_context io_;
  std::shared_ptr<ProxyWebsocket> link_;
};

TEST_F(WebsocketLink, UpgradesToGamePlayAndSendsEachMessageAlone) {
  WebsocketFarSide far;
  open(far.port());
  ASSERT_TRUE(run([&] { return link_->isReady(); }));
  std::vector<WebsocketFarSide::Upgrade> upgrades = far.upgrades();
  ASSERT_EQ(upgrades.size(), 1u);
  EXPECT_EQ(upgrades[0].target, "/game/play");
  EXPECT_EQ(upgrades[0].field("Host"), "127.0.0.1:" + std::to_string(far.port()));
  EXPECT_EQ(upgrades[0].field("User-Agent"), "Boost.Beast/300");
  EXPECT_EQ(upgrades[0].field("Sec-WebSocket-Version"), "13");
  EXPECT_FALSE(upgrades[0].has("Sec-WebSocket-Extensions"));
  EXPECT_FALSE(upgrades[0].has("Sec-WebSocket-Protocol"));

  std::vector<WebsocketFarSide::Message> first = far.messages();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].binary);
  EXPECT_EQ(first[0].bytes.size(), 18u);  // the first ping
  EXPECT_EQ(link_->ping(), 0);

  // Three messages while a write is in flight go out in order, one each.
  link_->openSession(11, 7161);
  link_->openSession(12, 7162);
  link_->closeSession(11);
  ASSERT_TRUE(runUntilMessages(far, 4));
  std::vector<WebsocketFarSide::Message> all = far.messages();
  EXPECT_EQ(all[1].bytes, *BuildOpenSessionMessage(11, 7161));
  EXPECT_EQ(all[2].bytes, *BuildOpenSessionMessage(12, 7162));
  EXPECT_EQ(all[3].bytes, *BuildCloseSessionMessage(11));
  EXPECT_TRUE(link_->isReady());
}

TEST_F(WebsocketLink, FrameMayBeSplitOverMessagesButMustEndWithOne) {
  WebsocketFarSide far;
  far.setEcho(false);
  open(far.port());
  ASSERT_TRUE(run([&] { return link_->linkState() == Proxy::Connected; }));
  far.sendMessage(0, Bytes({12}));
  far.sendMessage(0, Bytes({0}));
  far.sendMessage(0, std::vector<uint8_t>(12, 0));
  ASSERT_TRUE(run([&] { return link_->isReady(); }));
  EXPECT_NE(link_->statusLine().find(" In: 1 (14)"), std::string::npos) << link_->statusLine();
  EXPECT_EQ(linesLike("ERROR: Websocket message not done!!"), 0u);
}

TEST_F(WebsocketLink, TwoFramesInOneMessageDropTheLinkAtOnce) {
  WebsocketFarSide far;
  far.setEcho(false);
  open(far.port());
  ASSERT_TRUE(run([&] { return link_->linkState() == Proxy::Connected; }));
  std::vector<uint8_t> two = Pong();
  std::vector<uint8_t> second = Pong();
  two.insert(two.end(), second.begin(), second.end());
  far.sendMessage(0, two);
  // The clock stands still: no pong time-out can end the link, only the rule.
  ASSERT_TRUE(run([&] { return link_->linkState() == Proxy::Idle; }));
  EXPECT_FALSE(link_->isReady());
  EXPECT_EQ(link_->ping(), 2000);
  EXPECT_EQ(linesLike("ERROR: Websocket message not done!!"), 1u);
}

TEST_F(WebsocketLink, ShortLengthOrOversizedMessageDropsTheLink) {
  for (std::vector<uint8_t> bad : {Bytes({11, 0}), Bytes({0, 0}), std::vector<uint8_t>(65536, 0)}) {
    WebsocketFarSide far;
    far.setEcho(false);
    open(far.port());
    ASSERT_TRUE(run([&] { return link_->linkState() == Proxy::Connected; }));
    far.sendMessage(0, bad);
    ASSERT_TRUE(run([&] { return link_->linkState() == Proxy::Idle; })) << bad.size();
    EXPECT_EQ(link_->ping(), 2000);
    link_->stop();
    RunUntil(io_, [&] { return LinkRegistry::size() == 0; });
    link_.reset();
  }
}

// A far side that breaks the protocol, or closes the WebSocket, and then
// neither reads nor closes its end: the link leaves the ready links at once,
// not at a time-out (the clock stands still).
TEST_F(WebsocketLink, ProtocolErrorOrCloseFrameEndsTheLinkAtOnce) {
  struct Case {
    const char* name;
    std::vector<uint8_t> frame;
  } cases[] = {
      {"masked server frame", Bytes({0x82, 0x82, 1, 2, 3, 4, 5, 6})},
      {"reserved bit", Bytes({0xC2, 0x02, 0, 0})},
      {"unknown opcode", Bytes({0x83, 0x02, 0, 0})},
      {"close frame", Bytes({0x88, 0x02, 0x03, 0xE8})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebsocketFarSide far;
    far.setDeaf(true);
    open(far.port());
    ASSERT_TRUE(run([&] { return link_->isReady(); }));
    far.sendRaw(0, c.frame);
    ASSERT_TRUE(run([&] { return !link_->isReady(); }));
    EXPECT_EQ(link_->ping(), 2000);
    link_->stop();
    RunUntil(io_, [&] { return LinkRegistry::size() == 0; });
    link_.reset();
  }
}

TEST_F(WebsocketLink, DisconnectBeforeTheFirstLookupIsSafe) {
  WebsocketFarSide far;
  link_ = std::make_shared<ProxyWebsocket>(io_, "localhost", far.port(), 0);
  link_->connect();
  link_->disconnect();
  EXPECT_EQ(link_->linkState(), Proxy::Idle);
  EXPECT_EQ(link_->ping(), 2000);
  ASSERT_TRUE(run([&] { return link_->staleCompletionCount() >= 1; }));  // the lookup's, ignored
  RunReady(io_);
  EXPECT_EQ(link_->linkState(), Proxy::Idle);
  EXPECT_EQ(far.connections(), 0u);
  link_->disconnect();  // in state 0: only the ping value
  EXPECT_EQ(link_->linkState(), Proxy::Idle);
  link_.reset();
}

TEST_F(WebsocketLink, FailedConnectIsLoggedAndRefusedUpgradeIsNot) {
  uint16_t closed;
  {
    WebsocketFarSide gone;
    closed = gone.port();
  }
  open(closed);
  ASSERT_TRUE(run([&] { return !env_.logLines().empty(); }));
  EXPECT_EQ(env_.logLines()[0].first, RelayLogStream::Out);
  EXPECT_EQ(env_.logLines()[0].second, "[ProxyWebsocket 127.0.0.1] connect error: Connection refused");
  EXPECT_EQ(link_->linkState(), Proxy::Idle);
  link_->stop();
  RunUntil(io_, [&] { return LinkRegistry::size() == 0; });

  WebsocketFarSide refusing(true);
  open(refusing.port());
  ASSERT_TRUE(run([&] { return refusing.upgrades().size() == 1 && link_->linkState() == Proxy::Idle; }));
  EXPECT_EQ(env_.logLines().size(), 1u);
}

// The host comes from the configuration server and is repeated at every
// failed connect: the log line cuts a long one.
TEST_F(WebsocketLink, AFailedConnectLogsALongHostCut) {
  uint16_t closed;
  {
    WebsocketFarSide gone;
    closed = gone.port();
  }
  TestResolver names;
  const std::string host = std::string(5000, 'h') + ".test";
  names.answer(host, "127.0.0.1");
  open(closed, host);
  ASSERT_TRUE(run([&] { return !env_.logLines().empty(); }));
  EXPECT_EQ(env_.logLines()[0].second,
            "[ProxyWebsocket " + std::string(256, 'h') + "... (5005 bytes)] connect error: Connection refused");
}

// The link's read buffer is made when it connects, not with the link.
TEST_F(WebsocketLink, TheReadBufferIsMadeOnlyWhenTheLinkConnects) {
  EXPECT_LT(sizeof(ProxyWebsocket), 4096u);
  WebsocketFarSide far;
  open(far.port());
  EXPECT_EQ(link_->bufferBytes(), 0u);
  ASSERT_TRUE(run([&] { return link_->isReady(); }));
  EXPECT_EQ(link_->bufferBytes(), Proxy::kReceiveBufferSize);
}

TEST_F(WebsocketLink, DottedAddressConnectsAndStatusNamesTheRemote) {
  WebsocketFarSide far;
  open(far.port());
  ASSERT_TRUE(run([&] { return link_->isReady(); }));
  EXPECT_NE(link_->statusLine().find(" R: 127.0.0.1"), std::string::npos);
  EXPECT_EQ(link_->name(), "127.0.0.1");
}

// Python's websockets as the far side: an echo that keeps close-session back.
TEST_F(WebsocketLink, PythonEchoFarSide) {
  auto echo = platform::sys::ChildProcess::Start(
      "/usr/bin/python3", {std::string(ORVEK_SOURCE_DIR) + "/tools/relay/websocket_echo.py"}, {});
  ASSERT_NE(echo, nullptr);
  std::string portText;
  ASSERT_TRUE(echo->readLine(&portText, 20s)) << echo->errorOutput();
  open(static_cast<uint16_t>(std::stoi(portText)));
  ASSERT_TRUE(run([&] { return link_->isReady(); })) << echo->errorOutput();
  EXPECT_NE(link_->statusLine().find(" In: 1 (18)"), std::string::npos) << link_->statusLine();
  link_->openSession(5, 7161);  // echoed: a data message for no session, dropped
  link_->closeSession(5);       // not echoed
  link_->sendPing();            // its pong comes after everything echoed before it
  ASSERT_TRUE(run([&] { return link_->isReady() && link_->statusLine().find(" In: 3 (50)") != std::string::npos; }))
      << link_->statusLine();
  EXPECT_NE(link_->statusLine().find(" Out: 4 (64)"), std::string::npos) << link_->statusLine();
  link_->stop();
  ASSERT_TRUE(run([&] { return LinkRegistry::size() == 0 && link_->linkState() == Proxy::Idle; }));
  link_.reset();
  echo->closeInput();
  EXPECT_EQ(echo->wait(20s), 0) << echo->errorOutput();
}

}  // namespace

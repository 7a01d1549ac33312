#include "Proxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "ProxySettings.h"
#include "RelayTestSupport.h"
#include "platform/Compiler.h"
#include "tools/relay/DeafFarSide.h"
#include "tools/relay/FarSideServer.h"

namespace tr = tools::relay;

namespace {

class LinkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (link) {
      link->stop();
      EXPECT_TRUE(RunUntil(io, [] { return LinkRegistry::size() == 0; }));
    }
    EXPECT_EQ(LinkRegistry::size(), 0u);
  }
  std::shared_ptr<Proxy> makeLink(int32_t bias = 0) {
    link = std::make_shared<Proxy>(io, "127.0.0.1", far.port(), bias);
    return link;
  }
  std::shared_ptr<Proxy> readyLink() {
    makeLink()->start();
    EXPECT_TRUE(RunUntil(io, [&] { return link->isReady(); }));
    return link;
  }
  bool runUntil(const std::function<bool()>& done) { return RunUntil(io, done); }
  // Sends raw bytes from the far side and waits until the link has read
  // them whole: `messages` messages of `bytes` bytes in all.
  void farSends(const Bytes& raw, uint32_t messages, uint32_t bytes) {
    ASSERT_TRUE(far.waitUntil([&] { return far.acceptedLinks() == 1; }));
    far.sendRaw(0, raw);
    std::string expected = " In: " + std::to_string(messages) + " (" + std::to_string(bytes) + ")";
    EXPECT_TRUE(runUntil([&] { return link->statusLine().find(expected) != std::string::npos; }));
  }

  RelayTestEnvironment env{ManualTicks()};
  boost::asio::io_context io;
  tr::FarSideServer far;
  std::shared_ptr<Proxy> link;
};

TEST_F(LinkTest, StartConnectsPingsAndBecomesReadyOnTheFirstPong) {
  makeLink()->start();
  ASSERT_TRUE(runUntil([&] { return link->linkState() >= Proxy::Connected; }));
  EXPECT_EQ(LinkRegistry::snapshot(), std::vector<std::shared_ptr<Proxy>>{link});
  ASSERT_TRUE(runUntil([&] { return link->isReady(); }));
  ASSERT_TRUE(far.waitUntil([&] { return far.pingValues().size() == 1; }));
  EXPECT_EQ(far.pingValues()[0], 0);
  Bytes expectedPing(16, 0);
  WriteLE32(expectedPing.data() + 8, InstanceId());
  EXPECT_EQ(far.messagesOn(0)[0], expectedPing);
  EXPECT_EQ(link->statusLine(), "P: 0 RP: 0 In: 1 (14)  Out: 1 (18) Conns: 1 Sess: 0 R: 127.0.0.1");
}

TEST_F(LinkTest, ReadyLinkWithoutPongsIsDroppedAtTheThirdTickAndReconnects) {
  readyLink();
  far.setSilent(true);
  link->tick({});  // sends the ping that is never answered
  for (int second = 1; second <= 2; ++second) {
    env.clock.wall += int64_t{3600} * 1000000000;  // wall-clock jumps do not count
    env.clock.advanceMs(1000);
    link->tick({});
    EXPECT_TRUE(link->isReady()) << second;
  }
  env.clock.advanceMs(1000);
  link->tick({});
  EXPECT_EQ(link->linkState(), Proxy::Idle);
  EXPECT_EQ(link->ping(), 2000);
  EXPECT_EQ(link->rankPing(), 2000);

  link->tick({});
  EXPECT_EQ(link->linkState(), Proxy::Connecting);
  EXPECT_EQ(link->connectAttemptCount(), 2u);
  ASSERT_TRUE(runUntil([&] { return link->linkState() == Proxy::Connected; }));
  ASSERT_TRUE(far.waitUntil([&] { return far.pingValues().size() == 3; }));
  EXPECT_EQ(far.pingValues().back(), 2000);  // the first ping after the drop
}

TEST_F(LinkTest, PongTimeOutsOfConnectedAndReadyLinks) {
  struct Case {
    bool ready;
    int64_t keptAt, droppedAt;
  } cases[] = {{false, 4950, 4951}, {true, 2950, 2951}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ready ? "ready" : "connected");
    far.setSilent(!c.ready);
    makeLink()->start();
    ASSERT_TRUE(runUntil([&] { return link->linkState() == (c.ready ? Proxy::Ready : Proxy::Connected); }));
    far.setSilent(true);
    if (c.ready) link->tick({});  // the ping whose pong does not come
    env.clock.advanceMs(c.keptAt);
    link->tick({});
    EXPECT_NE(link->linkState(), Proxy::Idle);
    env.clock.advanceMs(c.droppedAt - c.keptAt);
    link->tick({});
    EXPECT_EQ(link->linkState(), Proxy::Idle);
    link->stop();
    ASSERT_TRUE(runUntil([] { return LinkRegistry::size() == 0; }));
  }
  link.reset();
}

TEST_F(LinkTest, ConnectTimeOutDropsTheAttemptAndItsLateCompletionIsIgnored) {
  makeLink();
  link->connect();
  EXPECT_EQ(link->linkState(), Proxy::Connecting);
  env.clock.advanceMs(4950);
  link->tick({});
  EXPECT_EQ(link->linkState(), Proxy::Connecting);
  env.clock.advanceMs(1);
  link->tick({});
  EXPECT_EQ(link->linkState(), Proxy::Idle);
  // The lookup finishes after the drop: it must not start a TCP connect.
  ASSERT_TRUE(runUntil([&] { return link->staleCompletionCount() >= 1; }));
  RunReady(io);
  EXPECT_EQ(link->linkState(), Proxy::Idle);
  EXPECT_EQ(far.acceptedLinks(), 0u);
}

TEST_F(LinkTest, AnEarlierAttemptCannotDisturbTheNextConnection) {
  makeLink();
  link->connect();
  link->disconnect();
  link->connect();
  ASSERT_TRUE(runUntil([&] { return link->isReady() && link->staleCompletionCount() >= 1; }));
  RunReady(io);
  EXPECT_TRUE(link->isReady());
  EXPECT_EQ(far.acceptedLinks(), 1u);
}

TEST_F(LinkTest, HostNamesResolveWithTheNumericPort) {
  boost::asio::ip::tcp::resolver resolver(io);
  boost::system::error_code ec;
  auto results = resolver.resolve("localhost", "1", boost::asio::ip::tcp::resolver::numeric_service, ec);
  if (ec || results.empty() || results.begin()->endpoint().address().to_string() != "127.0.0.1")
    GTEST_SKIP() << "localhost does not resolve to 127.0.0.1 first here";
  link = std::make_shared<Proxy>(io, "localhost", far.port(), 0);
  link->start();
  ASSERT_TRUE(runUntil([&] { return link->isReady(); }));
  EXPECT_NE(link->statusLine().find(" R: 127.0.0.1"), std::string::npos);
}

// Each link looks its name up by itself: one whose name server never answers
// holds up neither a link of another name nor one of an address, which is
// never looked up; its next attempts wait for the same lookup.
TEST_F(LinkTest, AHangingLookupHoldsUpOnlyItsOwnLink) {
  TestResolver names;
  names.hang("hanging.test");
  names.answer("far.test", "127.0.0.1");
  auto hanging = std::make_shared<Proxy>(io, "hanging.test", far.port(), 0);
  auto named = std::make_shared<Proxy>(io, "far.test", far.port(), 0);
  struct StopBoth {
    ~StopBoth() {
      hanging->stop();
      named->stop();
      RunUntil(io, [] { return LinkRegistry::size() <= 1; });
    }
    std::shared_ptr<Proxy> hanging, named;
    boost::asio::io_context& io;
  } stopBoth{hanging, named, io};
  makeLink();
  hanging->start();
  named->start();
  link->start();
  ASSERT_TRUE(runUntil([&] { return names.waiting() == 1; }));
  ASSERT_TRUE(runUntil([&] { return link->isReady() && named->isReady(); }));
  EXPECT_EQ(hanging->linkState(), Proxy::Connecting);
  env.clock.advanceMs(4951);
  hanging->tick({});  // the connect time-out
  hanging->tick({});  // the next attempt
  RunReady(io);
  EXPECT_EQ(hanging->connectAttemptCount(), 2u);
  std::vector<std::string> asked = names.asked();
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"far.test", "hanging.test"}));
}

// A far side that pongs but never reads keeps its link ready while the
// link's write queue grows: at the queue's bound the link is dropped, its
// queue freed, and it connects again.
TEST_F(LinkTest, AFarSideThatDoesNotReadIsDroppedAtTheQueueBound) {
  GetRelayLimits().maxLinkQueueBytes = 1 << 20;
  tr::DeafFarSide deaf(std::chrono::milliseconds(0));
  link = std::make_shared<Proxy>(io, "127.0.0.1", deaf.port(), 0);
  link->start();
  ASSERT_TRUE(runUntil([&] { return link->isReady(); }));
  auto message = std::make_shared<Bytes>(2 + 65000, 0);
  WriteLE16(message->data(), 65000);
  size_t sent = 0;
  for (; sent < 100 && link->isReady(); ++sent) {
    link->send(message);
    RunReady(io);
  }
  EXPECT_FALSE(link->isReady());
  EXPECT_LT(sent, 25u);  // the bound holds 16 of them, the system's buffers a few
  EXPECT_EQ(link->queuedBytes(), 0u);
  RunReady(io);  // the write that was under way ends
  EXPECT_EQ(message.use_count(), 1);
  link->tick({});
  ASSERT_TRUE(runUntil([&] { return link->isReady(); }));
  EXPECT_EQ(deaf.acceptedLinks(), 2u);
}

// The write queue counts what its messages cost the heap, not their length:
// the bytes as allocated, the shared vector, the queue's slot.
TEST_F(LinkTest, QueuedMessagesCountWhatTheyCost) {
  makeLink();  // not started: nothing is written
  for (uint32_t id = 1; id <= 10; ++id) link->send(BuildOpenSessionMessage(id, 7161));
  EXPECT_EQ(HeldFrameCost(Bytes(14), HeldIn::Queue), 96u);
  EXPECT_EQ(link->queuedBytes(), 960u);
}

// A link costs little until it reads: its read buffer is made when it
// connects, not with the link, so that a long proxy list of far sides that
// do not answer holds little.
TEST_F(LinkTest, TheReadBufferIsMadeOnlyWhenTheLinkConnects) {
  EXPECT_LT(sizeof(Proxy), 4096u);
  uint16_t closed;
  {
    tr::FarSideServer gone;
    closed = gone.port();
  }
  auto refused = std::make_shared<Proxy>(io, "127.0.0.1", closed, 0);
  refused->start();
  ASSERT_TRUE(runUntil([&] { return refused->connectAttemptCount() == 1 && refused->linkState() == Proxy::Idle; }));
  EXPECT_EQ(refused->bufferBytes(), 0u);
  refused->stop();
  makeLink();
  EXPECT_EQ(link->bufferBytes(), 0u);
  link->start();
  ASSERT_TRUE(runUntil([&] { return link->isReady(); }));
  EXPECT_EQ(link->bufferBytes(), Proxy::kStreamBufferSize);
}

TEST_F(LinkTest, MessagesSentWhileConnectingAreWrittenOnceConnected) {
  makeLink();
  link->connect();
  link->send(BuildOpenSessionMessage(77, 7162));
  ASSERT_TRUE(runUntil([&] { return link->isReady(); }));
  ASSERT_TRUE(far.waitUntil([&] { return far.opensOfSession(77) == 1; }));
  EXPECT_EQ(far.openPort(77), 7162u);
  EXPECT_EQ(link->connectAttemptCount(), 1u);
  EXPECT_TRUE(link->isReady());
}

TEST_F(LinkTest, ShortMessageDropsTheLinkAndTwelveBytesOfSessionZeroIsAPong) {
  far.setSilent(true);
  makeLink()->start();
  ASSERT_TRUE(runUntil([&] { return link->linkState() == Proxy::Connected; }));
  Bytes pong = {12, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 9, 9, 9};
  farSends(pong, 1, 14);
  EXPECT_TRUE(link->isReady());
  Bytes eleven(13, 0);
  eleven[0] = 11;  // a length of 11 and as many bytes
  far.sendRaw(0, eleven);
  ASSERT_TRUE(runUntil([&] { return link->linkState() == Proxy::Idle; }));
  EXPECT_EQ(link->ping(), 2000);
}

TEST_F(LinkTest, DataForAnUnknownSessionAndMalformedDataAreDroppedAndTheLinkStays) {
  readyLink();
  Bytes unknown = {16, 0, 0x39, 0x30, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0xAB, 0xCD};
  Bytes pastBody = {16, 0, 0x39, 0x30, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0xAB, 0xCD};
  farSends(unknown, 2, 14 + 18);
  farSends(pastBody, 3, 14 + 18 + 18);
  EXPECT_TRUE(link->isReady());
  EXPECT_EQ(link->connectAttemptCount(), 1u);
}

TEST_F(LinkTest, MessagesJoinedOrSplitInTheStreamAreTakenWhole) {
  readyLink();
  Bytes pong = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes unknown = {16, 0, 0x39, 0x30, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0xAB, 0xCD};
  Bytes joined = pong;
  // GCC 12 at -O3 reports a copy past the short vector's end and a read from nothing (a false
  // -Warray-bounds and -Wstringop-overread of its vector code); the vector grows first.
  ORVEK_GCC_IGNORE("-Warray-bounds")
  ORVEK_GCC_IGNORE("-Wstringop-overread")
  joined.insert(joined.end(), unknown.begin(), unknown.end());
  joined.insert(joined.end(), unknown.begin(), unknown.begin() + 1);
  ORVEK_GCC_RESTORE
  ORVEK_GCC_RESTORE
  // Two whole messages and one byte of a third: the third's length is not
  // counted until its second byte arrives.
  farSends(joined, 3, 14 + 14 + 18);
  farSends(Bytes(unknown.begin() + 1, unknown.begin() + 5), 4, 14 + 14 + 18 + 2);
  farSends(Bytes(unknown.begin() + 5, unknown.end()), 4, 14 + 14 + 18 + 18);
  EXPECT_TRUE(link->isReady());
}

TEST_F(LinkTest, StopTwiceDoesTheWorkOnceAndEndsTheSupervision) {
  readyLink();
  link->stop();
  link->stop();
  ASSERT_TRUE(runUntil([] { return LinkRegistry::size() == 0; }));
  EXPECT_EQ(link->linkState(), Proxy::Idle);
  link->tick({});
  EXPECT_EQ(link->linkState(), Proxy::Idle);
  EXPECT_EQ(link->connectAttemptCount(), 1u);
}

TEST_F(LinkTest, SessionCountFollowsOpenAndCloseAndRestartsWithTheConnection) {
  readyLink();
  link->openSession(5, 7161);
  link->openSession(6, 7161);
  EXPECT_TRUE(link->hasSessions());
  link->closeSession(5);
  link->closeSession(6);
  EXPECT_FALSE(link->hasSessions());
  link->closeSession(6);  // never below zero
  EXPECT_EQ(link->sessionCountValue(), 0u);
  link->openSession(7, 7161);
  link->disconnect();
  link->connect();
  EXPECT_FALSE(link->hasSessions());
}

TEST(LinkRankTest, RankIsPingPlusBiasWithoutOverflow) {
  RelayTestEnvironment env{ManualTicks()};
  boost::asio::io_context io;
  struct Case {
    int32_t bias;
    bool dropped;
    int32_t rank;
  } cases[] = {
      {-50, false, -50},
      {15, true, 2015},
      {std::numeric_limits<int32_t>::min(), true, std::numeric_limits<int32_t>::min() + 2000},
      {std::numeric_limits<int32_t>::max(), true, std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    auto link = std::make_shared<Proxy>(io, "127.0.0.1", 1, c.bias);
    if (c.dropped) link->disconnect();
    EXPECT_EQ(link->rankPing(), c.rank) << c.bias;
  }
}

}  // namespace

#include "Session.h"

#include <gtest/gtest.h>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <future>

#include "LoginKeys.h"
#include "RelayTestSupport.h"
#include "tools/relay/RelayFrames.h"

namespace asio = boost::asio;
namespace tr = tools::relay;
using asio::ip::tcp;

namespace {

// A link that records what it is given and whose readiness and rank the test
// sets.
class FakeLink : public Proxy {
 public:
  FakeLink(asio::io_context& io, int32_t rank) : Proxy(io, "fake", 1, 0), fakeRank(rank) {}
  bool isReady() const override { return ready; }
  int32_t rankPing() const override { return fakeRank; }
  void send(RelayMessage message) override { sent.push_back(message); }
  void reconnect() { newConnection(); }

  // What the link was given, as (session word, second word) pairs.
  std::vector<std::pair<uint32_t, uint32_t>> heads() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (auto& m : sent) out.emplace_back(ReadLE32(m->data() + 2), ReadLE32(m->data() + 6));
    return out;
  }
  size_t dataCount() const {
    size_t n = 0;
    for (auto& [s, a] : heads()) n += a != 0 && a != kRelayCloseSequence;
    return n;
  }

  bool ready = true;
  int32_t fakeRank;
  std::vector<RelayMessage> sent;
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)), client(io) {}

  void TearDown() override { TearDownCase(); }

  // Ends one case of a table: the session, its client and the links go.
  void TearDownCase() {
    if (session) session->close(asio::error::eof);
    RunReady(io);
    session.reset();
    for (auto& link : links) LinkRegistry::remove(link);
    links.clear();
    boost::system::error_code ignored;
    client.close(ignored);
    client = tcp::socket(io);
    pending.clear();
    EXPECT_EQ(SessionRegistry::size(), 0u);
    EXPECT_EQ(LinkRegistry::size(), 0u);
  }

  std::shared_ptr<FakeLink> addLink(int32_t rank, bool ready = true) {
    auto link = std::make_shared<FakeLink>(io, rank);
    link->ready = ready;
    links.push_back(link);
    LinkRegistry::add(link);
    return link;
  }

  void startSession(uint16_t linksPerSession = 2) {
    client.connect(acceptor.local_endpoint());
    tcp::socket server = acceptor.accept();
    session = std::make_shared<Session>(io, std::move(server), 7162);
    session->start(linksPerSession);
    RunReady(io);
  }

  void clientSends(const Bytes& bytes) { asio::write(client, asio::buffer(bytes)); }
  // Sends a frame and waits until the session has wrapped it.
  void clientSendsFrame(const Bytes& frame) {
    size_t before = framesWrapped();
    clientSends(frame);
    ASSERT_TRUE(RunUntil(io, [&] { return framesWrapped() == before + 1 || session->isClosed(); }));
  }
  size_t framesWrapped() const { return session->unackedCount(); }

  // Reads `count` whole frames that the session wrote to the client.
  std::vector<Bytes> clientReads(size_t count) {
    std::vector<Bytes> frames;
    EXPECT_TRUE(RunUntil(io, [&] {
      while (client.available() > 0) {
        Bytes chunk(client.available());
        size_t n = client.read_some(asio::buffer(chunk));
        pending.insert(pending.end(), chunk.begin(), chunk.begin() + n);
      }
      while (pending.size() >= 2 && pending.size() >= 2u + ReadLE16(pending.data())) {
        size_t size = 2 + ReadLE16(pending.data());
        frames.emplace_back(pending.begin(), pending.begin() + size);
        pending.erase(pending.begin(), pending.begin() + size);
      }
      return frames.size() >= count;
    }));
    return frames;
  }
  bool clientSeesClose() {
    return RunUntil(io, [&] {
      boost::system::error_code ec;
      client.non_blocking(true);
      uint8_t byte;
      size_t n = client.read_some(asio::buffer(&byte, 1), ec);
      client.non_blocking(false);
      if (n) pending.push_back(byte);
      return ec == asio::error::eof || ec == asio::error::connection_reset;
    });
  }

  void server(uint32_t sequence, uint32_t ack, const Bytes& frame) {
    session->onServerPacket(sequence, ack, std::make_shared<Bytes>(frame));
    RunReady(io);
  }

  static Bytes frame(uint8_t tag, size_t size = 12) {
    Bytes body(size, tag);
    return tr::ChecksummedFrame(body);
  }

  RelayTestEnvironment env{ManualTicks()};
  asio::io_context io;
  tcp::acceptor acceptor;
  tcp::socket client;
  std::shared_ptr<Session> session;
  std::vector<std::shared_ptr<FakeLink>> links;
  Bytes pending;
};

const std::pair<uint32_t, uint32_t> Open(uint32_t id) { return {id, 0}; }
const std::pair<uint32_t, uint32_t> Data(uint32_t id, uint32_t seq) { return {id, seq}; }
const std::pair<uint32_t, uint32_t> Close(uint32_t id) { return {id, kRelayCloseSequence}; }
using Heads = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(SessionTest, TwoReadyLinksJoinOnePerTickEachOpenedBeforeItsData) {
  auto a = addLink(0), b = addLink(0);
  auto first = a.get() < b.get() ? a : b, second = a.get() < b.get() ? b : a;
  startSession(2);
  const uint32_t id = session->id();
  EXPECT_EQ(first->heads(), Heads({Open(id)}));
  EXPECT_EQ(*first->sent[0], *BuildOpenSessionMessage(id, 7162));
  EXPECT_TRUE(second->sent.empty());
  session->tick({});
  EXPECT_EQ(second->heads(), Heads({Open(id)}));

  Bytes f = frame(0x21);
  clientSendsFrame(f);
  ASSERT_EQ(first->sent.size(), 2u);
  EXPECT_EQ(*first->sent[1], *BuildDataMessage(id, 1, 0, f.data(), f.size()));
  EXPECT_EQ(first->sent[1], second->sent[1]);  // one message shared by both links
}

TEST_F(SessionTest, FrameReadBeforeAnyLinkIsReadyIsSentAfterTheOpen) {
  auto link = addLink(0, false);
  startSession();
  clientSendsFrame(frame(0x31));
  EXPECT_TRUE(link->sent.empty());
  link->ready = true;
  session->tick({});
  EXPECT_EQ(link->heads(), Heads({Open(session->id()), Data(session->id(), 1)}));
}

TEST_F(SessionTest, ServerFramesReachTheClientInOrderAndOnce) {
  addLink(0);
  startSession(1);
  server(3, 0, frame(3));
  EXPECT_EQ(session->parkedCount(), 1u);
  server(1, 0, frame(1));
  auto got = clientReads(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][6], 1);
  server(1, 0, frame(1));  // an old copy
  server(3, 0, frame(3));  // a copy still parked
  server(2, 0, frame(2));
  got = clientReads(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0][6], 2);
  EXPECT_EQ(got[1][6], 3);
  EXPECT_EQ(session->nextServer(), 4u);
  EXPECT_EQ(session->parkedCount(), 0u);

  // The checksum of a plain frame is rewritten to the Adler-32 of bytes 6 on.
  Bytes odd = tr::PlainFrame(Bytes(10, 7), 0x12345678);
  server(4, 0, odd);
  got = clientReads(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(ReadLE32(got[0].data() + 2), tr::Checksum(odd.data() + 6, odd.size() - 6));

  // Later data messages acknowledge the frames written.
  auto link = links[0];
  clientSendsFrame(frame(9));
  EXPECT_EQ(ReadLE32(link->sent.back()->data() + 10), 4u);
}

TEST_F(SessionTest, ACopyOnTheSecondLinkStillAcknowledgesBeforeTheFirstIsWritten) {
  addLink(0);
  startSession(1);
  for (uint8_t i = 1; i <= 3; ++i) clientSendsFrame(frame(i));
  EXPECT_EQ(session->unackedCount(), 3u);
  server(2, 0, frame(2));
  server(2, 3, frame(2));
  EXPECT_EQ(session->unackedCount(), 0u);
  server(1, 3, frame(1));
  auto got = clientReads(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0][6], 1);
  EXPECT_EQ(got[1][6], 2);
  server(1, 0, frame(1));
  EXPECT_EQ(session->parkedCount(), 0u);
}

TEST_F(SessionTest, LeadingTextLineIsSkippedAndFramesThenPassUnconverted) {
  auto link = addLink(0);
  startSession(1);
  Bytes line = {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '\r', '\n'};
  clientSends(line);
  Bytes f = frame(0x44);
  clientSendsFrame(f);
  EXPECT_TRUE(session->isRawMode());
  EXPECT_EQ(Bytes(link->sent.back()->begin() + 14, link->sent.back()->end()), f);
  Bytes compressedLooking = tr::PlainFrame(Bytes(16, 1), 0xC1234567);
  server(1, 0, compressedLooking);
  Bytes plain = tr::PlainFrame(Bytes(16, 2), 0x01020304);
  server(2, 0, plain);
  auto got = clientReads(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], compressedLooking);
  EXPECT_EQ(got[1], plain);
}

TEST_F(SessionTest, FramesJoinedOrSplitInTheStreamAreTakenWhole) {
  auto link = addLink(0);
  startSession(1);
  Bytes f1 = frame(1), f2 = frame(2, 300), f3 = frame(3, 40);
  Bytes joined = f1;
  joined.insert(joined.end(), f2.begin(), f2.end());
  joined.insert(joined.end(), f3.begin(), f3.begin() + 1);  // half a length
  clientSends(joined);
  ASSERT_TRUE(RunUntil(io, [&] { return session->unackedCount() == 2; }));
  clientSends(Bytes(f3.begin() + 1, f3.begin() + 10));
  RunReady(io);
  EXPECT_EQ(session->unackedCount(), 2u);
  clientSends(Bytes(f3.begin() + 10, f3.end()));
  ASSERT_TRUE(RunUntil(io, [&] { return session->unackedCount() == 3; }));
  std::vector<Bytes> sent;
  for (auto& m : link->sent)
    if (m->size() > 14) sent.emplace_back(m->begin() + 14, m->end());
  EXPECT_EQ(sent, (std::vector<Bytes>{f1, f2, f3}));
  EXPECT_FALSE(session->isRawMode());
}

TEST_F(SessionTest, TextLineSplitAcrossReadsIsSkippedToItsLineFeed) {
  auto link = addLink(0);
  startSession(1);
  clientSends({'C', 'O'});
  RunReady(io);
  clientSends({'N', 'N', 'E', 'C', 'T'});
  RunReady(io);
  Bytes f = frame(7);
  Bytes rest = {' ', 'x', '\n'};
  rest.insert(rest.end(), f.begin(), f.end());
  clientSends(rest);
  ASSERT_TRUE(RunUntil(io, [&] { return session->unackedCount() == 1; }));
  EXPECT_TRUE(session->isRawMode());
  EXPECT_EQ(Bytes(link->sent.back()->begin() + 14, link->sent.back()->end()), f);
}

TEST_F(SessionTest, OverlongTextLineClosesTheSession) {
  addLink(0);
  startSession(1);
  clientSends(Bytes(Session::kMaxRawLine + 10, 'x'));
  EXPECT_TRUE(clientSeesClose());
  EXPECT_TRUE(session->isClosed());
}

TEST_F(SessionTest, ClientFrameLengthLimits) {
  struct Case {
    size_t length;
    bool accepted;
  } cases[] = {{65519, true}, {65520, false}, {0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    addLink(0);
    startSession(1);
    clientSendsFrame(frame(1));  // a first frame, so that long lengths are frames
    Bytes big(2 + c.length, 0x5A);
    WriteLE16(big.data(), static_cast<uint16_t>(c.length));
    clientSends(big);
    if (c.accepted) {
      ASSERT_TRUE(RunUntil(io, [&] { return session->unackedCount() == 2; }));
    } else {
      EXPECT_TRUE(clientSeesClose());
      EXPECT_TRUE(session->isClosed());
    }
    TearDownCase();
  }
}

TEST_F(SessionTest, TheHundredAndFirstUnacknowledgedFrameClosesWithoutBeingSent) {
  auto link = addLink(0);
  startSession(1);
  for (int i = 0; i < 100; ++i) clientSendsFrame(frame(static_cast<uint8_t>(i)));
  EXPECT_FALSE(session->isClosed());
  clientSends(frame(0xEE));
  EXPECT_TRUE(clientSeesClose());
  EXPECT_EQ(link->dataCount(), 100u);
  EXPECT_EQ(link->heads().back(), Close(session->id()));
}

TEST_F(SessionTest, ThirtySecondsWithoutServerFramesClosesOnEveryLink) {
  auto a = addLink(0), b = addLink(0);
  startSession(2);
  session->tick({});
  clientSendsFrame(frame(1));
  env.clock.advanceMs(20000);
  server(1, 0, frame(1));  // resets the silence
  clientReads(1);
  env.clock.advanceMs(30000);
  session->tick({});
  EXPECT_FALSE(session->isClosed());
  env.clock.advanceMs(1);
  session->tick({});
  EXPECT_TRUE(session->isClosed());
  RunReady(io);
  EXPECT_EQ(a->heads().back(), Close(session->id()));
  EXPECT_EQ(b->heads().back(), Close(session->id()));
  EXPECT_EQ(SessionRegistry::find(session->id()), nullptr);
  EXPECT_TRUE(clientSeesClose());
}

TEST_F(SessionTest, ParkingIsBounded) {
  struct Case {
    size_t frameSize, fits;
  } cases[] = {{14, Session::kMaxParked}, {65537, Session::kMaxParkedBytes / HeldFrameCost(Bytes(65537))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameSize);
    addLink(0);
    startSession(1);
    Bytes f = tr::PlainFrame(Bytes(c.frameSize - 6, 1), 5);
    for (uint32_t i = 0; i < c.fits; ++i) session->onServerPacket(2 + i, 0, std::make_shared<Bytes>(f));
    EXPECT_FALSE(session->isClosed());
    EXPECT_EQ(session->parkedCount(), c.fits);
    session->onServerPacket(2 + static_cast<uint32_t>(c.fits), 0, std::make_shared<Bytes>(f));
    EXPECT_TRUE(session->isClosed());
    TearDownCase();
  }
}

// What all sessions hold together is bounded: over the bound the session
// that holds the most is closed, with a log line, and what it held is freed.
// The sum never shows more than the bound, not even while the session is
// closed.
TEST_F(SessionTest, UnacknowledgedFramesCountTowardsTheBoundOfAllSessions) {
  const size_t limit = size_t{1} << 20;
  GetRelayLimits().maxSessionBytes = limit;
  size_t mostSeen = 0;
  env.onLine = [&] { mostSeen = std::max(mostSeen, Session::heldByAll()); };
  auto link = addLink(0);
  startSession(1);
  Bytes body(60000);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13);
  const Bytes big = tr::ChecksummedFrame(body);
  const Bytes first = frame(1);  // a long first frame would read as a text line
  clientSendsFrame(first);
  // A data message is the frame and 14 bytes.
  const size_t firstCost = HeldFrameCost(Bytes(first.size() + 14)), each = HeldFrameCost(Bytes(big.size() + 14));
  const size_t fits = (limit - firstCost) / each;
  for (size_t i = 0; i < fits; ++i) clientSendsFrame(big);
  EXPECT_FALSE(session->isClosed());
  const size_t held = firstCost + fits * each;
  EXPECT_EQ(session->heldBytes(), held);
  EXPECT_EQ(Session::heldByAll(), held);
  clientSends(big);
  EXPECT_TRUE(clientSeesClose());
  EXPECT_EQ(link->dataCount(), 1 + fits);
  EXPECT_TRUE(env.logged(RelayLogStream::Err, "[Session " + std::to_string(static_cast<int32_t>(session->id())) +
                                                  "] closed: the sessions hold " + std::to_string(held + each) +
                                                  " bytes, over their bound of " + std::to_string(limit) +
                                                  "; it held " + std::to_string(held + each) +
                                                  ", the oldest for 0 ms"));
  EXPECT_EQ(Session::heldByAll(), 0u);
  EXPECT_LE(mostSeen, limit);
}

// Frames are counted at what they cost the heap, not at their length: a
// parked server frame of 2 bytes costs 144 (its allocation, the shared vector
// around it, its map node), and so does a client frame of 7 bytes held
// unacknowledged (a message of 21 bytes).
TEST_F(SessionTest, HeldFramesCountWhatTheyCostNotTheirLength) {
  addLink(0);
  startSession(1);
  server(2, 0, Bytes{0, 0});  // waits for frame 1
  EXPECT_EQ(session->parkedCount(), 1u);
  EXPECT_EQ(session->heldBytes(), 144u);
  clientSendsFrame(frame(1, 1));
  EXPECT_EQ(session->heldBytes(), 288u);
  EXPECT_EQ(Session::heldByAll(), 288u);
  server(1, 1, frame(2));  // acknowledges the client frame; both are written
  EXPECT_EQ(clientReads(2).size(), 2u);
  EXPECT_EQ(session->heldBytes(), 0u);
}

// Over the bound of all sessions, the session closed is the one whose held
// frames have waited longest to be read by its client or acknowledged by the
// far side, not the one that holds the most: a busy session whose peers keep
// up goes on beside sessions that hold less but whose frames nobody takes.
class HeldBoundTest : public ::testing::Test {
 protected:
  struct Peer {
    std::unique_ptr<tcp::socket> client;
    std::shared_ptr<Session> session;
  };

  HeldBoundTest() : acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    GetRelayLimits().maxSessionBytes = kBound;
    link = std::make_shared<FakeLink>(io, 0);
    LinkRegistry::add(link);
  }
  ~HeldBoundTest() override {
    for (auto& peer : peers) peer->session->close(asio::error::eof);
    RunReady(io);
    peers.clear();
    LinkRegistry::remove(link);
    EXPECT_EQ(SessionRegistry::size(), 0u);
    EXPECT_EQ(Session::heldByAll(), 0u);
  }

  // A session whose client has sent a short first frame. A client that does
  // not read gets small socket buffers, so that the system takes little of
  // what it is sent.
  Peer& open(bool reads) {
    auto peer = std::make_unique<Peer>();
    peer->client = std::make_unique<tcp::socket>(io);
    peer->client->open(tcp::v4());
    if (!reads) peer->client->set_option(asio::socket_base::receive_buffer_size(4096));
    peer->client->connect(acceptor.local_endpoint());
    tcp::socket server = acceptor.accept();
    if (!reads) server.set_option(asio::socket_base::send_buffer_size(4096));
    peer->session = std::make_shared<Session>(io, std::move(server), 7162);
    peer->session->start(1);
    RunReady(io);
    asio::write(*peer->client, asio::buffer(tr::ChecksummedFrame(Bytes(12, 1))));
    EXPECT_TRUE(RunUntil(io, [&] { return peer->session->unackedCount() == 1; }));
    peers.push_back(std::move(peer));
    return *peers.back();
  }

  static Bytes Big(uint8_t tag) {
    Bytes body(60000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13 + tag);
    return tr::ChecksummedFrame(body);
  }

  static constexpr size_t kBound = size_t{1} << 20;
  RelayTestEnvironment env{ManualTicks()};
  asio::io_context io;
  tcp::acceptor acceptor;
  std::shared_ptr<FakeLink> link;
  std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(HeldBoundTest, TheSessionWhoseFramesHaveWaitedLongestIsClosedNotTheBusiest) {
  enum class Stale { ClientDoesNotRead, FarSideParks, FarSideParksAndSendsAnEarlierOneLate, FarSideDoesNotAcknowledge };
  for (Stale how : {Stale::ClientDoesNotRead, Stale::FarSideParks, Stale::FarSideParksAndSendsAnEarlierOneLate,
                    Stale::FarSideDoesNotAcknowledge}) {
    SCOPED_TRACE(static_cast<int>(how));
    const size_t linesBefore = env.logLines().size();
    // Two sessions each come to hold five frames that nobody takes, the
    // second a second after the first.
    std::vector<Peer*> stale;
    for (int i = 0; i < 2; ++i) {
      Peer& peer = open(how != Stale::ClientDoesNotRead);
      for (uint32_t n = 1; n <= 5; ++n) {
        if (how == Stale::FarSideDoesNotAcknowledge) {
          asio::write(*peer.client, asio::buffer(Big(static_cast<uint8_t>(n))));
          ASSERT_TRUE(RunUntil(io, [&] { return peer.session->unackedCount() == 1 + n; }));
        } else {
          // In order, to a client that does not read, or after a gap that
          // the far side never fills.
          const uint32_t sequence = how == Stale::ClientDoesNotRead ? n : n + 2;
          peer.session->onServerPacket(sequence, 1, std::make_shared<Bytes>(Big(static_cast<uint8_t>(n))));
        }
      }
      RunReady(io);
      stale.push_back(&peer);
      env.clock.advanceMs(i == 0 ? 1000 : 4000);
    }
    // A frame that comes late before the others does not make them younger.
    if (how == Stale::FarSideParksAndSendsAnEarlierOneLate) {
      for (Peer* peer : stale) peer->session->onServerPacket(2, 1, std::make_shared<Bytes>(Big(9)));
    }
    ASSERT_FALSE(stale[0]->session->isClosed());
    ASSERT_FALSE(stale[1]->session->isClosed());
    const size_t staleHeld = stale[0]->session->heldBytes();

    // A busy session is sent a burst that takes all over the bound; it then
    // holds the most, but only what has just come.
    Peer& busy = open(true);
    const uint32_t burst = 10;
    for (uint32_t n = 1; n <= burst; ++n) busy.session->onServerPacket(n, 1, std::make_shared<Bytes>(Big(0x40)));
    EXPECT_FALSE(busy.session->isClosed());
    EXPECT_TRUE(stale[0]->session->isClosed());
    EXPECT_FALSE(stale[1]->session->isClosed());
    EXPECT_LE(Session::heldByAll(), kBound);
    const auto lines = env.logLines();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    EXPECT_EQ(lines.back().first, RelayLogStream::Err);
    const std::string& line = lines.back().second;
    const std::string head = "[Session " + std::to_string(static_cast<int32_t>(stale[0]->session->id())) +
                             "] closed: the sessions hold ",
                      tail = " bytes, over their bound of " + std::to_string(kBound) + "; it held " +
                             std::to_string(staleHeld) + ", the oldest for 5000 ms";
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    EXPECT_TRUE(line.size() > tail.size() && line.substr(line.size() - tail.size()) == tail) << line;
    // Its client reads the whole burst.
    Bytes got;
    size_t frames = 0;
    ASSERT_TRUE(RunUntil(io, [&] {
      while (busy.client->available() > 0) {
        Bytes chunk(busy.client->available());
        got.insert(got.end(), chunk.begin(), chunk.begin() + busy.client->read_some(asio::buffer(chunk)));
      }
      while (got.size() >= 2 && got.size() >= 2u + ReadLE16(got.data())) {
        got.erase(got.begin(), got.begin() + 2 + ReadLE16(got.data()));
        ++frames;
      }
      return frames == burst && busy.session->heldBytes() == 0;
    }));
    for (auto& peer : peers) peer->session->close(asio::error::eof);
    RunReady(io);
    peers.clear();
  }
}

// A connection whose client sends no whole frame before the login deadline
// is closed at the next tick; one that has sent its first frame is not.
TEST_F(SessionTest, AConnectionThatSendsNoLoginIsClosedAtTheDeadline) {
  struct Case {
    const char* what;
    Bytes sent;
    bool closed;
  } cases[] = {
      {"nothing", {}, true},
      {"half a frame", Bytes{20, 0, 1, 2, 3}, true},
      {"a text line alone", Bytes{'G', 'E', 'T', ' ', '/', '\n'}, true},
      {"a frame", frame(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    addLink(0);
    startSession(1);
    EXPECT_TRUE(session->isWaitingForLogin());
    if (!c.sent.empty()) clientSends(c.sent);
    RunReady(io);
    if (!c.closed) {
      ASSERT_TRUE(RunUntil(io, [&] { return !session->isWaitingForLogin(); }));
    }
    server(1, 0, frame(1));  // the server is not silent
    env.clock.advanceMs(GetRelayTimes().loginDeadlineMs);
    session->tick({});
    EXPECT_FALSE(session->isClosed());
    env.clock.advanceMs(1);
    session->tick({});
    EXPECT_EQ(session->isClosed(), c.closed);
    if (c.closed) {
      EXPECT_TRUE(clientSeesClose());
    }
    TearDownCase();
  }
}

TEST_F(SessionTest, NegativeBiasRanksBest) {
  auto plain = addLink(10), favoured = addLink(-50);
  startSession(1);
  EXPECT_TRUE(session->usesLink(favoured));
  EXPECT_FALSE(session->usesLink(plain));
}

TEST_F(SessionTest, ABetterLinkReplacesTheWorstWhenAllPlacesAreTaken) {
  auto slow = addLink(100), mid = addLink(50), fast = addLink(20, false), close = addLink(85, false);
  startSession(2);
  session->tick({});
  ASSERT_TRUE(session->usesLink(slow) && session->usesLink(mid));
  close->ready = true;  // 85 + 20 is not below 100
  session->tick({});
  EXPECT_TRUE(close->sent.empty());
  fast->ready = true;
  session->tick({});
  EXPECT_TRUE(session->usesLink(fast));
  EXPECT_FALSE(session->usesLink(slow));
  EXPECT_EQ(slow->heads().back(), Close(session->id()));
  EXPECT_EQ(fast->heads(), Heads({Open(session->id())}));
}

TEST_F(SessionTest, ASingleMemberIsNotReplacedWhileReady) {
  auto member = addLink(100);
  startSession(1);
  auto better = addLink(0);
  session->tick({});
  EXPECT_TRUE(session->usesLink(member));
  EXPECT_TRUE(better->sent.empty());
}

TEST_F(SessionTest, LinkThatDroppedOrReconnectedIsReopenedWithWhatIsUnacknowledged) {
  auto link = addLink(0);
  startSession(1);
  const uint32_t id = session->id();
  clientSendsFrame(frame(1));
  EXPECT_EQ(link->heads(), Heads({Open(id), Data(id, 1)}));

  link->reconnect();  // a new connection knows nothing of the session
  clientSendsFrame(frame(2));
  EXPECT_EQ(link->heads().size(), 2u);
  session->tick({});
  EXPECT_EQ(link->heads(), Heads({Open(id), Data(id, 1), Open(id), Data(id, 1), Data(id, 2)}));

  link->ready = false;
  auto other = addLink(5);
  session->tick({});
  EXPECT_FALSE(session->usesLink(link));
  EXPECT_EQ(other->heads(), Heads({Open(id), Data(id, 1), Data(id, 2)}));
  EXPECT_EQ(link->heads().size(), 5u);  // nothing sent to the dropped link
}

TEST_F(SessionTest, FrameThatCannotBeConvertedIsDroppedAndClosesTheSession) {
  addLink(0);
  startSession(1);
  clientSendsFrame(frame(1));  // no login block: no key
  server(1, 0, tr::PlainFrame(Bytes(16, 3), 0xC0000000));
  EXPECT_TRUE(clientSeesClose());
  EXPECT_TRUE(pending.empty());
  EXPECT_TRUE(env.logged(RelayLogStream::Err, "[Session " + std::to_string(static_cast<int32_t>(session->id())) +
                                                  "] INVALID DECOMPRESSION ERROR"));
}

TEST_F(SessionTest, FramesBeforeAnUnconvertibleOneStillArrive) {
  addLink(0);
  startSession(1);
  clientSendsFrame(frame(1));
  server(2, 0, tr::PlainFrame(Bytes(16, 3), 0xC0000000));  // waits for 1
  server(1, 0, frame(1));
  auto got = clientReads(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][6], 1);
  EXPECT_TRUE(clientSeesClose());
  EXPECT_TRUE(pending.empty());
}

TEST_F(SessionTest, GameLoginTeachesTheKeyForCompressedFrames) {
  const auto& pair = TestKeyPair();
  const tr::Key key = {9, 8, 7, 6};
  addLink(0);
  startSession(1);
  Bytes login = tr::GameLoginFrame(key, pair.modulus);
  clientSendsFrame(login);
  EXPECT_TRUE(RunUntil(io, [&] { return session->hasSessionKey(); }));
  // The login goes out exactly as the client sent it.
  EXPECT_EQ(Bytes(links[0]->sent.back()->begin() + 14, links[0]->sent.back()->end()), login);
  tr::Deflater deflater;
  Bytes payload(40, 'q');
  server(1, 0, tr::CompressedFrame(deflater, payload, key));
  auto got = clientReads(1);
  ASSERT_EQ(got.size(), 1u);
  auto decoded = tr::ReadEncryptedFrame(got[0], key);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.payload, payload);
}

// The login's key is learned beside the network thread: the server's frames
// wait for it, and then arrive converted with it.
TEST_F(SessionTest, ServerFramesWaitForTheKeyOfTheLogin) {
  const auto& pair = TestKeyPair();
  const tr::Key key = {5, 6, 7, 8};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  asio::use_service<LoginKeys>(io).setKeyStep([released](Bytes& frame) {
    released.wait();
    return LearnSessionKey(frame, RsaKey::instance());
  });
  addLink(0);
  startSession(1);
  clientSendsFrame(tr::GameLoginFrame(key, pair.modulus));
  EXPECT_TRUE(session->isLearningKey());
  tr::Deflater deflater;
  const Bytes payload(30, 'k');
  server(1, 1, tr::CompressedFrame(deflater, payload, key));
  EXPECT_EQ(session->parkedCount(), 1u);
  EXPECT_EQ(client.available(), 0u);
  release.set_value();
  auto got = clientReads(1);
  ASSERT_EQ(got.size(), 1u);
  auto decoded = tr::ReadEncryptedFrame(got[0], key);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.payload, payload);
  asio::use_service<LoginKeys>(io).setKeyStep([](Bytes& frame) { return LearnSessionKey(frame, RsaKey::instance()); });
}

TEST_F(SessionTest, LoginServerConnectionLearnsNoKeyButCarriesOn) {
  const auto& pair = TestKeyPair();
  addLink(0);
  startSession(1);
  clientSendsFrame(tr::LoginServerFrame({1, 2, 3, 4}, pair.modulus));
  EXPECT_TRUE(RunUntil(io, [&] { return !session->isLearningKey(); }));
  EXPECT_TRUE(env.logged(RelayLogStream::Out, "INVALID RSA DECRYPTION"));
  EXPECT_FALSE(session->hasSessionKey());
  clientSendsFrame(frame(2));
  server(1, 2, frame(1));
  EXPECT_EQ(clientReads(1).size(), 1u);
  EXPECT_FALSE(session->isClosed());
}

TEST(SessionIdTest, IdsAreNonZeroAndUnique) {
  RelayTestEnvironment env{ManualTicks()};
  env.clock.wall = int64_t{5} << 32;  // low 32 bits are zero
  uint32_t a = ReserveSessionId(), b = ReserveSessionId();
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  ReleaseSessionId(a);
  EXPECT_EQ(ReserveSessionId(), a);
  ReleaseSessionId(a);
  ReleaseSessionId(b);
}

}  // namespace

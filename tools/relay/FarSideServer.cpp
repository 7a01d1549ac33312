/*
 * Plays the far end of the relay protocol for tests, with an echoing TCP server and a framed
 * client beside it. The far side cuts each link's bytes into messages, answers pings, tracks
 * sessions, puts client frames in order and can echo them. Each of the three classes runs its
 * sockets on its own io thread, started at the end of its constructor. What those threads collect
 * for the tests sits under a mutex; calls that send or close are posted to the io thread and
 * waited for.
 */
#include "tools/relay/FarSideServer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <deque>
#include <future>

namespace tools::relay {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {
tcp::endpoint Loopback(uint16_t port) { return tcp::endpoint(asio::ip::address_v4::loopback(), port); }

// The size field counts the three words and rest but not itself: a rest of 5 bytes gives 17. It
// holds 16 bits, so rest can be at most 65523 bytes.
std::shared_ptr<Bytes> Message(uint32_t w0, uint32_t w1, uint32_t w2, const Bytes& rest) {
  auto m = std::make_shared<Bytes>();
  Put16(*m, static_cast<uint16_t>(12 + rest.size()));
  Put32(*m, w0);
  Put32(*m, w1);
  Put32(*m, w2);
  m->insert(m->end(), rest.begin(), rest.end());
  return m;
}
}  // namespace

// One accepted connection. It stays in links after closing, so that its index and received
// messages remain valid; out and writing belong to the io thread.
struct FarSideServer::Link {
  explicit Link(asio::io_context& io) : socket(io) {}
  tcp::socket socket;
  size_t index = 0;
  bool alive = true;
  std::array<uint8_t, 2> header{};
  Bytes body;
  std::deque<std::shared_ptr<Bytes>> out;
  bool writing = false;
  std::vector<Bytes> received;
};

FarSideServer::FarSideServer(uint16_t port) : work(io.get_executor()), acceptor(io, Loopback(port)) {
  listenPort = acceptor.local_endpoint().port();
  doAccept();
  thread = std::thread([this] { io.run(); });
}

// Closing the links still writes to the event log, so whatever the log function uses must outlive
// the server. The work guard would keep run() going, hence the stop before the join.
FarSideServer::~FarSideServer() {
  runOnIo([this] {
    error_code ignored;
    acceptor.close(ignored);
    for (auto& link : links) closeLink(link);
  });
  io.stop();
  thread.join();
}

// Returns when task has finished on the io thread, which is why task may capture locals by
// reference. Calling it from the io thread itself, for example from the event log function, would
// wait forever.
void FarSideServer::runOnIo(const std::function<void()>& task) {
  std::promise<void> done;
  asio::post(io, [&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

void FarSideServer::changed() { cv.notify_all(); }

void FarSideServer::logEvent(const std::string& line) {
  std::function<void(const std::string&)> log;
  {
    // The function is called on a copy, outside the lock, so that it may use the getters, which
    // take the same mutex.
    std::lock_guard<std::mutex> lock(mutex);
    log = eventLog;
  }
  if (log) log(line);
}

void FarSideServer::doAccept() {
  acceptor.async_accept([this](const error_code& ec, tcp::socket socket) {
    if (ec) return;
    auto link = std::make_shared<Link>(io);
    link->socket = std::move(socket);
    error_code ignored;
    link->socket.set_option(tcp::no_delay(true), ignored);
    {
      std::lock_guard<std::mutex> lock(mutex);
      link->index = links.size();
      links.push_back(link);
    }
    changed();
    logEvent("link " + std::to_string(link->index) + " accepted");
    readHeader(link);
    doAccept();
  });
}

void FarSideServer::readHeader(const std::shared_ptr<Link>& link) {
  asio::async_read(link->socket, asio::buffer(link->header), [this, link](const error_code& ec, size_t) {
    if (ec) {
      closeLink(link);
      return;
    }
    // A size of 0 gives an empty body, which still reaches onMessage. The next header is read
    // after onMessage returns, so the body is not overwritten while in use and a link's messages
    // stay in order.
    link->body.resize(Get16(link->header.data()));
    asio::async_read(link->socket, asio::buffer(link->body), [this, link](const error_code& ec2, size_t) {
      if (ec2) {
        closeLink(link);
        return;
      }
      onMessage(link, link->body);
      if (link->alive) readHeader(link);
    });
  });
}

// The first word is the session; 0 means a ping. The second tells the kind: 0 opens the session on
// this link with the port in the third word, 0xFFFFFFFF closes it here, and any other value is the
// sequence number of a data frame. The lock is dropped before logging and echoing, which take it
// themselves.
void FarSideServer::onMessage(const std::shared_ptr<Link>& link, const Bytes& body) {
  std::unique_lock<std::mutex> lock(mutex);
  if (link->received.size() < 4096) link->received.push_back(body);
  if (body.size() < 12) {
    lock.unlock();
    changed();
    return;
  }
  const uint32_t s = Get32(body.data()), a = Get32(body.data() + 4), b = Get32(body.data() + 8);
  if (s == 0) {
    pings.push_back(body.size() >= 16 ? static_cast<int32_t>(Get32(body.data() + 12)) : 0);
    bool answer = !silent;
    lock.unlock();
    if (answer) write(link, Message(0, 0, 0, {}));
    changed();
    return;
  }
  SessionState& state = sessionStates[s];
  std::string event;
  if (a == 0xFFFFFFFFu) {
    closed.push_back(s);
    state.links.erase(link->index);
    event = "session " + std::to_string(s) + " closed on link " + std::to_string(link->index);
  } else if (a == 0) {
    state.links.insert(link->index);
    ++state.opens;
    state.port = b;
    event = "session " + std::to_string(s) + " opened on link " + std::to_string(link->index) + " for port " +
            std::to_string(b);
  } else {
    ++state.copies;
    // Applies while the session has nothing taken in yet: a first frame 7 sets contiguous to 6, so
    // 7 counts as next in line, and echoes are numbered from 7 too.
    if (joinMidStream && state.contiguous == 0 && state.frames.empty() && a > 1) {
      state.contiguous = a - 1;
      state.nextEcho = a;
      event = "session " + std::to_string(s) + " taken up at client frame " + std::to_string(a);
    }
    // A frame already taken in or waiting was counted above but is dropped here. A new one waits
    // until the gap before it closes: with contiguous at 3, frame 5 is kept, and when 4 arrives
    // the loop takes both and contiguous becomes 5.
    if (a > state.contiguous && !state.frames.count(a)) {
      state.frames.emplace(a, Bytes(body.begin() + 12, body.end()));
      std::vector<Bytes> toEcho;
      for (auto it = state.frames.find(state.contiguous + 1); it != state.frames.end();
           it = state.frames.find(state.contiguous + 1)) {
        ++state.contiguous;
        if (echo && !silent) toEcho.push_back(it->second);
        if (!recording) state.frames.erase(it);
      }
      const int target = echoAll ? kAllLinks : static_cast<int>(link->index);
      lock.unlock();
      if (!event.empty()) logEvent(event);
      for (auto& frame : toEcho) {
        uint32_t sequence;
        {
          std::lock_guard<std::mutex> again(mutex);
          sequence = sessionStates[s].nextEcho++;
        }
        sendToSession(s, sequence, frame, target);
      }
      changed();
      return;
    }
  }
  lock.unlock();
  changed();
  if (!event.empty()) logEvent(event);
}

void FarSideServer::write(const std::shared_ptr<Link>& link, std::shared_ptr<Bytes> message) {
  if (!link->alive) return;
  link->out.push_back(std::move(message));
  pump(link);
}

// One async_write at a time, since overlapping ones could mix their bytes on the wire. The handler
// holds next, so the bytes outlive closeLink emptying the queue; that is also why the queue may be
// empty before the pop.
void FarSideServer::pump(const std::shared_ptr<Link>& link) {
  if (link->writing || link->out.empty() || !link->alive) return;
  link->writing = true;
  auto next = link->out.front();
  asio::async_write(link->socket, asio::buffer(*next), [this, link, next](const error_code& ec, size_t) {
    link->writing = false;
    if (ec) {
      closeLink(link);
      return;
    }
    if (!link->out.empty()) link->out.pop_front();
    pump(link);
  });
}

void FarSideServer::closeLink(const std::shared_ptr<Link>& link) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Read errors, write errors, dropLink and the destructor can all lead here for the same link;
    // the first one does the work.
    if (!link->alive) return;
    link->alive = false;
    for (auto& [id, state] : sessionStates) state.links.erase(link->index);
  }
  error_code ignored;
  link->socket.close(ignored);
  link->out.clear();
  changed();
  logEvent("link " + std::to_string(link->index) + " closed");
}

void FarSideServer::sendToSession(uint32_t session, uint32_t sequence, const Bytes& frame, int target) {
  std::vector<std::shared_ptr<Link>> chosen;
  std::shared_ptr<Bytes> message;
  {
    std::lock_guard<std::mutex> lock(mutex);
    SessionState& state = sessionStates[session];
    message = Message(session, sequence, state.contiguous, frame);
    for (size_t index : state.links)
      if (target == kAllLinks || static_cast<size_t>(target) == index) chosen.push_back(links[index]);
    // A link that the session is not on can still be named: the message goes out there anyway. An
    // index past the end sends nothing.
    if (target != kAllLinks && chosen.empty() && static_cast<size_t>(target) < links.size())
      chosen.push_back(links[static_cast<size_t>(target)]);
  }
  for (auto& link : chosen) write(link, message);
}

void FarSideServer::setEcho(bool on, bool onAllLinks) {
  std::lock_guard<std::mutex> lock(mutex);
  echo = on;
  echoAll = onAllLinks;
}

// When off, frames are dropped once they are in order, so clientFrames does not return them.
void FarSideServer::setRecording(bool on) {
  std::lock_guard<std::mutex> lock(mutex);
  recording = on;
}

void FarSideServer::setJoinMidStream(bool on) {
  std::lock_guard<std::mutex> lock(mutex);
  joinMidStream = on;
}

void FarSideServer::setEventLog(std::function<void(const std::string&)> log) {
  std::lock_guard<std::mutex> lock(mutex);
  eventLog = std::move(log);
}

// Holds back pongs and echoes; frames are still taken in, and the send calls still work.
void FarSideServer::setSilent(bool on) {
  std::lock_guard<std::mutex> lock(mutex);
  silent = on;
}

// Returns when the message is queued, not when it is sent. The sequence is the caller's and does
// not move the echo numbering.
void FarSideServer::sendFrame(uint32_t session, uint32_t sequence, const Bytes& frame, int link) {
  runOnIo([&] { sendToSession(session, sequence, frame, link); });
}

void FarSideServer::sendCompressed(uint32_t session, uint32_t sequence, const Bytes& payload, const Key& key,
                                   int link) {
  runOnIo([&] {
    Bytes frame;
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto& deflater = sessionStates[session].deflater;
      if (!deflater) deflater = std::make_unique<Deflater>();
      frame = CompressedFrame(*deflater, payload, key);
    }
    sendToSession(session, sequence, frame, link);
  });
}

void FarSideServer::closeSession(uint32_t session) {
  runOnIo([&] {
    std::vector<std::shared_ptr<Link>> chosen;
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (size_t index : sessionStates[session].links) chosen.push_back(links[index]);
    }
    auto message = Message(session, 0xFFFFFFFFu, 0, {});
    for (auto& link : chosen) write(link, message);
  });
}

// Adds no size field, so bytes may be a broken or partial message.
void FarSideServer::sendRaw(size_t index, const Bytes& bytes) {
  runOnIo([&] {
    std::shared_ptr<Link> link;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (index < links.size()) link = links[index];
    }
    if (link) write(link, std::make_shared<Bytes>(bytes));
  });
}

void FarSideServer::dropLink(size_t index) {
  runOnIo([&] {
    std::shared_ptr<Link> link;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (index < links.size()) link = links[index];
    }
    if (link) closeLink(link);
  });
}

size_t FarSideServer::acceptedLinks() const {
  std::lock_guard<std::mutex> lock(mutex);
  return links.size();
}

size_t FarSideServer::liveLinks() const {
  std::lock_guard<std::mutex> lock(mutex);
  size_t n = 0;
  for (auto& link : links) n += link->alive;
  return n;
}

std::vector<uint32_t> FarSideServer::sessions() const {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<uint32_t> ids;
  // A data or close message, or a send, can create an entry without an open; those are left out.
  for (auto& [id, state] : sessionStates)
    if (state.opens) ids.push_back(id);
  return ids;
}

size_t FarSideServer::linksOfSession(uint32_t session) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = sessionStates.find(session);
  return it == sessionStates.end() ? 0 : it->second.links.size();
}

size_t FarSideServer::opensOfSession(uint32_t session) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = sessionStates.find(session);
  return it == sessionStates.end() ? 0 : it->second.opens;
}

uint32_t FarSideServer::openPort(uint32_t session) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = sessionStates.find(session);
  return it == sessionStates.end() ? 0 : it->second.port;
}

std::vector<Bytes> FarSideServer::clientFrames(uint32_t session) const {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<Bytes> frames;
  auto it = sessionStates.find(session);
  if (it == sessionStates.end()) return frames;
  // With frames 1, 2 and 4 received, 1 and 2 are returned; 4 waits for 3.
  for (auto& [sequence, frame] : it->second.frames)
    if (sequence <= it->second.contiguous) frames.push_back(frame);
  return frames;
}

size_t FarSideServer::dataMessages(uint32_t session) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = sessionStates.find(session);
  return it == sessionStates.end() ? 0 : it->second.copies;
}

std::vector<uint32_t> FarSideServer::closedSessions() const {
  std::lock_guard<std::mutex> lock(mutex);
  return closed;
}

std::vector<int32_t> FarSideServer::pingValues() const {
  std::lock_guard<std::mutex> lock(mutex);
  return pings;
}

std::vector<Bytes> FarSideServer::messagesOn(size_t index) const {
  std::lock_guard<std::mutex> lock(mutex);
  return index < links.size() ? links[index]->received : std::vector<Bytes>{};
}

// The condition is called without the mutex, because the getters it may use lock it. It is tried
// once more at the deadline, so a change during the last wait still counts.
bool FarSideServer::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    std::unique_lock<std::mutex> lock(mutex);
    // Woken by every event; the short bound also catches events of the relay
    // that the far side does not see.
    cv.wait_for(lock, std::chrono::milliseconds(2));
    if (std::chrono::steady_clock::now() >= deadline) {
      lock.unlock();
      return condition();
    }
  }
  return true;
}

// ---------------------------------------------------------------------------

EchoServer::EchoServer() : work(io.get_executor()), acceptor(io, Loopback(0)) {
  listenPort = acceptor.local_endpoint().port();
  doAccept();
  thread = std::thread([this] { io.run(); });
}

EchoServer::~EchoServer() {
  io.stop();
  thread.join();
}

namespace {
// Lives through the self held by its pending handler; when a read or write fails, none is left and
// the socket closes with the object. Reading resumes after the whole chunk is written back, so
// data is not overwritten while still being sent.
struct EchoConnection : std::enable_shared_from_this<EchoConnection> {
  explicit EchoConnection(tcp::socket s) : socket(std::move(s)) {}
  void read() {
    auto self = shared_from_this();
    socket.async_read_some(asio::buffer(data), [self](const error_code& ec, size_t n) {
      if (ec) return;
      asio::async_write(self->socket, asio::buffer(self->data.data(), n), [self](const error_code& ec2, size_t) {
        if (!ec2) self->read();
      });
    });
  }
  tcp::socket socket;
  std::array<uint8_t, 65536> data{};
};
}  // namespace

void EchoServer::doAccept() {
  acceptor.async_accept([this](const error_code& ec, tcp::socket socket) {
    if (ec) return;
    error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    std::make_shared<EchoConnection>(std::move(socket))->read();
    doAccept();
  });
}

// ---------------------------------------------------------------------------

TestClient::TestClient(uint16_t port) : work(io.get_executor()), socket(io) {
  error_code ec;
  socket.connect(Loopback(port), ec);
  isConnected = !ec;
  if (isConnected) {
    socket.set_option(tcp::no_delay(true), ec);
    readHeader();
  } else {
    peerClosed = true;
  }
  thread = std::thread([this] { io.run(); });
}

TestClient::~TestClient() {
  close();
  io.stop();
  thread.join();
}

// Collects frames with their size field: a size of 3 gives a body of 5 bytes, the last 3 read in
// behind the copied header. Any read error sets peerClosed, including the one caused by this
// client's own close().
void TestClient::readHeader() {
  asio::async_read(socket, asio::buffer(header), [this](const error_code& ec, size_t) {
    if (ec) {
      std::lock_guard<std::mutex> lock(mutex);
      peerClosed = true;
      cv.notify_all();
      return;
    }
    body.resize(2 + Get16(header.data()));
    body[0] = header[0];
    body[1] = header[1];
    asio::async_read(socket, asio::buffer(body.data() + 2, body.size() - 2), [this](const error_code& ec2, size_t) {
      std::lock_guard<std::mutex> lock(mutex);
      if (ec2) {
        peerClosed = true;
      } else {
        received.push_back(body);
      }
      cv.notify_all();
      if (!ec2) asio::post(io, [this] { readHeader(); });
    });
  });
}

// Writes on the io thread and blocks until the system has taken all bytes or the write failed; no
// frames are received meanwhile. An error is not reported here.
void TestClient::send(const Bytes& bytes) {
  std::promise<void> done;
  asio::post(io, [&] {
    error_code ignored;
    asio::write(socket, asio::buffer(bytes), ignored);
    done.set_value();
  });
  done.get_future().wait();
}

std::vector<Bytes> TestClient::frames() const {
  std::lock_guard<std::mutex> lock(mutex);
  return received;
}

// Counts frames from the start, not from this call. A closed connection does not end the wait
// early.
bool TestClient::waitFrames(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex);
  return cv.wait_for(lock, limit, [&] { return received.size() >= count; });
}

bool TestClient::waitClosed(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex);
  return cv.wait_for(lock, limit, [&] { return peerClosed; });
}

bool TestClient::isClosed() const {
  std::lock_guard<std::mutex> lock(mutex);
  return peerClosed;
}

void TestClient::close() {
  std::promise<void> done;
  asio::post(io, [&] {
    error_code ignored;
    socket.close(ignored);
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace tools::relay

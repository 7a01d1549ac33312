#include "Session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "LoginKeys.h"
#include "RelayClock.h"
#include "RelayLimits.h"
#include "RelayLog.h"
#include "SecureWipe.h"

namespace asio = boost::asio;
using boost::system::error_code;

namespace {
std::mutex registryMutex;
std::map<uint32_t, std::weak_ptr<Session>>& Sessions() {
  static std::map<uint32_t, std::weak_ptr<Session>> sessions;
  return sessions;
}

std::mutex idMutex;
std::set<uint32_t>& ReservedIds() {
  static std::set<uint32_t> ids;
  return ids;
}

int64_t Now() { return GetRelayClock().steadyNanoseconds(); }

std::atomic<size_t> heldTotal{0}, unackedTotal{0};
std::atomic<size_t> sessionObjects{0};
}  // namespace

size_t Session::heldByAll() { return heldTotal.load(); }
size_t Session::unackedByAll() { return unackedTotal.load(); }
size_t Session::liveCount() { return sessionObjects.load(); }

uint32_t ReserveSessionId() {
  std::lock_guard<std::mutex> lock(idMutex);
  uint32_t id = static_cast<uint32_t>(GetRelayClock().wallNanoseconds());
  while (id == 0 || ReservedIds().count(id)) ++id;
  ReservedIds().insert(id);
  return id;
}

void ReleaseSessionId(uint32_t id) {
  std::lock_guard<std::mutex> lock(idMutex);
  ReservedIds().erase(id);
}

void SessionRegistry::add(uint32_t id, const std::shared_ptr<Session>& session) {
  std::lock_guard<std::mutex> lock(registryMutex);
  Sessions()[id] = session;
}

void SessionRegistry::remove(uint32_t id, const Session* session) {
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = Sessions().find(id);
  if (it == Sessions().end()) return;
  auto held = it->second.lock();
  if (!held || held.get() == session) Sessions().erase(it);
}

std::shared_ptr<Session> SessionRegistry::find(uint32_t id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = Sessions().find(id);
  return it == Sessions().end() ? nullptr : it->second.lock();
}

std::vector<std::shared_ptr<Session>> SessionRegistry::liveSessions() {
  std::lock_guard<std::mutex> lock(registryMutex);
  std::vector<std::shared_ptr<Session>> live;
  for (auto& [id, weak] : Sessions())
    if (auto session = weak.lock()) live.push_back(std::move(session));
  return live;
}

size_t SessionRegistry::size() {
  std::lock_guard<std::mutex> lock(registryMutex);
  return Sessions().size();
}

Session::Session(asio::io_context& io, asio::ip::tcp::socket client, uint16_t port)
    : ioContext(io), timer(io), socket(std::move(client)), sessionId(ReserveSessionId()), localPort(port) {
  ++sessionObjects;
}

Session::~Session() {
  --sessionObjects;
  heldTotal -= held;
  unackedTotal -= heldUnacked;
  if (sessionKey) SecureWipe(sessionKey->data(), sizeof(XteaKey));
  ReleaseSessionId(sessionId);
}

void Session::start(uint16_t perSession) {
  inflater.open();
  linksPerSession = perSession;
  auto self = shared_from_this();
  asio::post(ioContext, [self] {
    if (self->closed) return;
    SessionRegistry::add(self->sessionId, self);
    self->lastServerTime = Now();
    self->tick(error_code());
    self->readClientHeader();
  });
}

// The client's stream is read in large chunks; every whole frame in it is
// taken out and forwarded, so that a burst of frames costs one read.
void Session::readClientHeader() {
  for (;;) {
    const size_t buffered = clientEnd - clientStart;
    const uint8_t* p = clientBuffer.data() + clientStart;
    if (skippingLine) {
      // The line ends at the first line feed after the two length bytes.
      const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(p, 10, buffered));
      const size_t taken = lf ? static_cast<size_t>(lf - p) + 1 : buffered;
      clientStart += taken;
      rawBytes += taken;
      rawLineLength += taken;
      if (rawLineLength > kMaxRawLine + 1 || rawBytes > kMaxRawPreamble) {
        close(asio::error::message_size);
        return;
      }
      if (!lf) break;
      skippingLine = false;
      continue;
    }
    if (buffered < 2) break;
    const size_t length = ReadLE16(p);
    if (length > 1024 && framesRead == 0) {
      // The client began with a text line: skip it, and leave its frames alone.
      rawMode = true;
      skippingLine = true;
      rawLineLength = 0;
      rawBytes += 2;
      clientStart += 2;
      continue;
    }
    if (length == 0 || 2 + length > kMaxClientFrame) {
      close(asio::error::eof);
      return;
    }
    if (buffered < 2 + length) break;
    auto frame = std::make_shared<Bytes>(p, p + 2 + length);
    clientStart += 2 + length;
    ++framesRead;
    auto self = shared_from_this();
    asio::post(ioContext, [self, frame] { self->forwardClientPacket(frame); });
  }
  if (clientStart > 0) {
    std::memmove(clientBuffer.data(), clientBuffer.data() + clientStart, clientEnd - clientStart);
    clientEnd -= clientStart;
    clientStart = 0;
  }
  auto self = shared_from_this();
  socket.async_read_some(asio::buffer(clientBuffer.data() + clientEnd, clientBuffer.size() - clientEnd),
                         [self](const error_code& ec, size_t n) { self->onClientData(ec, n); });
}

void Session::onClientData(const error_code& error, size_t count) {
  if (error) {
    close(asio::error::eof);
    return;
  }
  if (closed) return;
  clientEnd += count;
  readClientHeader();
}

void Session::forwardClientPacket(const std::shared_ptr<Bytes>& frame) {
  if (closed) return;
  const uint32_t sequence = clientSequence++;
  RelayMessage message = BuildDataMessage(sessionId, sequence, nextServerSequence - 1, frame->data(), frame->size());
  unacked[sequence] = message;
  unackedBytes += HeldFrameCost(*message);
  if (unacked.size() > kMaxUnacked) {
    close(asio::error::eof);
    return;
  }
  updateHeld();
  if (closed) return;
  for (auto& [link, connection] : links)
    if (connection == link->connectionId()) link->send(message);
  if (sequence != 1 || frame->size() < kLoginFrameMinimum) return;
  // The key is learned beside the network thread; the server's frames wait
  // for it.
  std::weak_ptr<Session> weak = shared_from_this();
  learningKey = asio::use_service<LoginKeys>(ioContext).submit(frame, [weak](const std::optional<XteaKey>& key) {
    if (auto self = weak.lock()) self->onKeyLearned(key);
  });
  if (!learningKey) {
    RelayLogLine(RelayLogStream::Err, "[Session " + std::to_string(static_cast<int32_t>(sessionId)) +
                                          "] closed: " + std::to_string(GetRelayLimits().maxWaitingLogins) +
                                          " logins wait for their key already");
    close(asio::error::no_buffer_space);
  }
}

void Session::onKeyLearned(const std::optional<XteaKey>& key) {
  learningKey = false;
  if (closed) return;
  sessionKey = key;
  writeWhenDue();
}

void Session::writeWhenDue() {
  if (!closed && !learningKey && clientWriteInFlight == 0 && !parked.empty() &&
      parked.begin()->first == nextServerSequence) {
    writeFirstParked();
  }
}

void Session::onServerPacket(uint32_t a, uint32_t b, std::shared_ptr<Bytes> frame) {
  if (closed || !frame || a < nextServerSequence) return;
  while (!unacked.empty() && unacked.begin()->first <= b) {
    unackedBytes -= HeldFrameCost(*unacked.begin()->second);
    unacked.erase(unacked.begin());
  }
  updateHeld();
  lastServerTime = Now();
  if (parked.count(a)) return;
  if (parked.size() >= kMaxParked || parkedBytes + HeldFrameCost(*frame) > kMaxParkedBytes) {
    close(asio::error::no_buffer_space);
    return;
  }
  parkedBytes += HeldFrameCost(*frame);
  parked.emplace(a, std::move(frame));
  updateHeld();
  if (a == nextServerSequence) writeWhenDue();
}

bool Session::decompressServerPacket(std::shared_ptr<Bytes>& frame) {
  ConversionResult result =
      ConvertServerFrame(frame, rawMode, sessionKey ? &*sessionKey : nullptr, inflater, inflateBuffer);
  if (ConversionFailed(result.status)) {
    const char* what =
        result.status == ConversionStatus::Invalid ? "] INVALID DECOMPRESSION ERROR" : "] DECOMPRESSION ERROR";
    RelayLogLine(RelayLogStream::Err, "[Session " + std::to_string(static_cast<int32_t>(sessionId)) + what);
    return false;
  }
  frame = std::move(result.frame);
  return true;
}

void Session::writeFirstParked() {
  // Every frame that is due goes out in one gathered write, each converted
  // in turn; only one write to the client is in flight.
  std::vector<std::shared_ptr<Bytes>> batch;
  std::vector<asio::const_buffer> buffers;
  bool failed = false;
  uint32_t sequence = nextServerSequence;
  for (auto it = parked.begin(); it != parked.end() && it->first == sequence && batch.size() < kMaxWriteBatch;
       ++it, ++sequence) {
    std::shared_ptr<Bytes> frame = it->second;
    const size_t before = HeldFrameCost(*frame);
    if (!decompressServerPacket(frame)) {
      failed = true;
      break;
    }
    parkedBytes = parkedBytes - before + HeldFrameCost(*frame);
    it->second = frame;
    // A frame that inflates counts against the bound of all sessions.
    updateHeld();
    if (closed) return;
    batch.push_back(frame);
    buffers.push_back(asio::buffer(*frame));
  }
  // A frame that cannot be converted is never forwarded: the session ends
  // after the frames before it.
  if (failed) closeAfterWrite = true;
  if (batch.empty()) {
    close(asio::error::invalid_argument);
    return;
  }
  clientWriteInFlight = batch.size();
  auto self = shared_from_this();
  asio::async_write(socket, buffers,
                    [self, batch = std::move(batch)](const error_code& ec, size_t) { self->onClientWritten(ec); });
}

void Session::onClientWritten(const error_code& error) {
  size_t written = clientWriteInFlight;
  clientWriteInFlight = 0;
  if (error) {
    close(asio::error::eof);
    return;
  }
  if (closed) return;
  for (; written > 0 && !parked.empty(); --written) {
    ++nextServerSequence;
    parkedBytes -= HeldFrameCost(*parked.begin()->second);
    parked.erase(parked.begin());
  }
  updateHeld();
  if (closeAfterWrite) {
    close(asio::error::invalid_argument);
    return;
  }
  writeWhenDue();
}

void Session::tick(const error_code& error) {
  if (error || closed) return;
  if (ElapsedMilliseconds(lastServerTime) > GetRelayTimes().serverSilenceMs) {
    close(asio::error::timed_out);
    return;
  }
  updateLinks();
  auto self = shared_from_this();
  timer.expires_after(GetRelayTimes().sessionTick);
  timer.async_wait([self](const error_code& ec) { self->tick(ec); });
}

void Session::updateLinks() {
  struct Ranked {
    std::shared_ptr<Proxy> link;
    int32_t rank = 0;
  };
  std::optional<Ranked> best, worst, candidate;
  for (const auto& link : LinkRegistry::snapshot()) {
    auto member = links.find(link);
    // A link that reconnected no longer carries this session.
    if (member != links.end() && member->second != link->connectionId()) {
      links.erase(member);
      member = links.end();
    }
    if (!link->isReady()) {
      if (member != links.end()) links.erase(member);
      continue;
    }
    // Ranks are signed: a negative bias makes a link better.
    const int32_t rank = link->rankPing();
    if (member != links.end()) {
      if (!best || rank < best->rank) best = Ranked{link, rank};
      if (!worst || rank > worst->rank) worst = Ranked{link, rank};
    } else if (!candidate || rank < candidate->rank) {
      candidate = Ranked{link, rank};
    }
  }
  if (!candidate) return;
  const bool better = worst && worst->link != best->link && int64_t{candidate->rank} + 20 < worst->rank;
  if (better || links.size() != linksPerSession) {
    const auto& link = candidate->link;
    link->openSession(sessionId, localPort);
    links[link] = link->connectionId();
    for (const auto& [sequence, message] : unacked) link->send(message);
  }
  if (links.size() > linksPerSession && worst) {
    worst->link->closeSession(sessionId);
    links.erase(worst->link);
  }
}

void Session::updateHeld() {
  const size_t now = closed ? 0 : unackedBytes + parkedBytes, nowUnacked = closed ? 0 : unackedBytes;
  if (now > held) {
    const size_t limit = GetRelayLimits().maxSessionBytes;
    for (size_t total = heldTotal.load() + (now - held); total > limit; total = heldTotal.load() + (now - held)) {
      std::shared_ptr<Session> greediest;
      size_t most = now;
      for (auto& session : SessionRegistry::liveSessions()) {
        if (session.get() != this && !session->closed && session->held > most) {
          most = session->held;
          greediest = std::move(session);
        }
      }
      RelayLogLine(RelayLogStream::Err,
                   "[Session " + std::to_string(static_cast<int32_t>(greediest ? greediest->sessionId : sessionId)) +
                       "] closed: the sessions hold " + std::to_string(total) + " bytes, over their bound of " +
                       std::to_string(limit) + "; it held " + std::to_string(most));
      if (!greediest) {
        // Closing counts this one at nothing.
        close(asio::error::no_buffer_space);
        return;
      }
      greediest->close(asio::error::no_buffer_space);
    }
  }
  // One step each (unsigned, so a fall wraps to the right sum): a reader on
  // another thread never sees the new part added before the old taken off.
  heldTotal += now - held;
  held = now;
  unackedTotal += nowUnacked - heldUnacked;
  heldUnacked = nowUnacked;
}

void Session::close(const error_code&) {
  if (closed) return;
  closed = true;
  // What it holds is freed at the close step, right after; the other
  // sessions may count on it now.
  updateHeld();
  auto self = shared_from_this();
  asio::post(ioContext, [self] { self->closeStep(); });
}

void Session::closeStep() {
  SessionRegistry::remove(sessionId, this);
  error_code ignored;
  socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
  timer.cancel();
  for (auto& [link, connection] : links)
    if (connection == link->connectionId()) link->closeSession(sessionId);
  links.clear();
  unacked.clear();
  unackedBytes = 0;
  parked.clear();
  parkedBytes = 0;
}

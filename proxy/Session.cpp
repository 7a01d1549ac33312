#include "Session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// The open sessions whose clients have not sent their first frame, in the
// order they were accepted.
std::mutex waitingMutex;
std::map<uint64_t, std::weak_ptr<Session>> waitingForLogin;
uint64_t nextWaitingPlace = 1;
}  // namespace

void ArrivalOrder::drop(uint32_t floor) {
  while (!entries.empty() && entries.front().first < floor) entries.pop_front();
}

void ArrivalOrder::add(uint32_t sequence, int64_t since, uint32_t floor, size_t held) {
  drop(floor);
  // Server frames come out of order: those gone behind one still held are
  // cleared out now and then.
  if (entries.size() > 2 * held + 64) {
    std::erase_if(entries, [floor](const std::pair<uint32_t, int64_t>& entry) { return entry.first < floor; });
  }
  entries.emplace_back(sequence, since);
}

int64_t ArrivalOrder::oldest(uint32_t floor) {
  drop(floor);
  return entries.empty() ? INT64_MAX : entries.front().second;
}

size_t Session::heldByAll() { return heldTotal.load(); }
size_t Session::unackedByAll() { return unackedTotal.load(); }
size_t Session::liveCount() { return sessionObjects.load(); }

std::shared_ptr<Session> Session::longestWaitingForLogin() {
  // Let go of after the lock: the last reference frees its session, which
  // takes the lock.
  std::vector<std::shared_ptr<Session>> passed;
  std::lock_guard<std::mutex> lock(waitingMutex);
  for (auto it = waitingForLogin.begin(); it != waitingForLogin.end(); it = waitingForLogin.erase(it)) {
    auto session = it->second.lock();
    if (session && !session->closed) return session;
    passed.push_back(std::move(session));
  }
  return nullptr;
}

size_t Session::waitingForLoginCount() {
  std::lock_guard<std::mutex> lock(waitingMutex);
  return waitingForLogin.size();
}

void Session::leaveWaitingForLogin() {
  if (waitingPlace == 0) return;
  std::lock_guard<std::mutex> lock(waitingMutex);
  waitingForLogin.erase(waitingPlace);
  waitingPlace = 0;
}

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
    : ioContext(io),
      timer(io),
      socket(std::move(client)),
      sessionId(ReserveSessionId()),
      localPort(port),
      acceptedAt(Now()) {
  ++sessionObjects;
}

Session::~Session() {
  leaveWaitingForLogin();
  if (loginTicket) loginTicket->cancel();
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
  {
    std::lock_guard<std::mutex> lock(waitingMutex);
    waitingPlace = nextWaitingPlace++;
    waitingForLogin.emplace(waitingPlace, self);
  }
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
    if (framesRead++ == 0) leaveWaitingForLogin();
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
  unackedArrivals.add(sequence, Now(), unacked.begin()->first, unacked.size());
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
  loginTicket = asio::use_service<LoginKeys>(ioContext).submit(frame, [weak](const std::optional<XteaKey>& key) {
    if (auto self = weak.lock()) self->onKeyLearned(key);
  });
  learningKey = loginTicket != nullptr;
  if (!learningKey) {
    RelayLogLine(RelayLogStream::Err, "[Session " + std::to_string(static_cast<int32_t>(sessionId)) +
                                          "] closed: " + std::to_string(GetRelayLimits().maxWaitingLogins) +
                                          " logins wait for their key already");
    close(asio::error::no_buffer_space);
  }
}

void Session::onKeyLearned(const std::optional<XteaKey>& key) {
  learningKey = false;
  loginTicket.reset();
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
  parkedArrivals.add(a, Now(), nextServerSequence, parked.size());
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
  // A connection that sends no login soon holds a place of the session cap
  // for nothing.
  if (isWaitingForLogin() && ElapsedMilliseconds(acceptedAt) > GetRelayTimes().loginDeadlineMs) {
    close(asio::error::timed_out);
    return;
  }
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

int64_t Session::heldSince() {
  if (closed) return INT64_MAX;
  const uint32_t firstUnacked = unacked.empty() ? clientSequence : unacked.begin()->first;
  return std::min(unackedArrivals.oldest(firstUnacked), parkedArrivals.oldest(nextServerSequence));
}

std::shared_ptr<Session> Session::longestHeld(size_t now, int64_t& since, size_t& bytes) {
  std::shared_ptr<Session> longest;
  since = heldSince();
  bytes = now;
  for (auto& session : SessionRegistry::liveSessions()) {
    if (session.get() == this || session->closed || session->held == 0) continue;
    const int64_t other = session->heldSince();
    if (other < since || (other == since && session->held > bytes)) {
      since = other;
      bytes = session->held;
      longest = std::move(session);
    }
  }
  return longest;
}

void Session::updateHeld() {
  const size_t now = closed ? 0 : unackedBytes + parkedBytes, nowUnacked = closed ? 0 : unackedBytes;
  if (now > held) {
    const size_t limit = GetRelayLimits().maxSessionBytes;
    for (size_t total = heldTotal.load() + (now - held); total > limit; total = heldTotal.load() + (now - held)) {
      // Not the session that holds the most, which may be one whose peers
      // keep up with it, but the one whose frames nobody takes.
      int64_t since = 0;
      size_t bytes = 0;
      std::shared_ptr<Session> longest = longestHeld(now, since, bytes);
      RelayLogLine(RelayLogStream::Err,
                   "[Session " + std::to_string(static_cast<int32_t>(longest ? longest->sessionId : sessionId)) +
                       "] closed: the sessions hold " + std::to_string(total) + " bytes, over their bound of " +
                       std::to_string(limit) + "; it held " + std::to_string(bytes) + ", the oldest for " +
                       std::to_string(ElapsedMilliseconds(since)) + " ms");
      if (!longest) {
        // Closing counts this one at nothing.
        close(asio::error::no_buffer_space);
        return;
      }
      longest->close(asio::error::no_buffer_space);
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
  leaveWaitingForLogin();
  // Its login, when it still waits for the key step, is dropped.
  if (loginTicket) loginTicket->cancel();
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
  unackedArrivals.clear();
  parkedArrivals.clear();
}

#include "Proxy.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstring>
#include <limits>
#include <set>

#include "ProxySettings.h"
#include "RelayClock.h"
#include "RelayLimits.h"
#include "Session.h"

namespace asio = boost::asio;
using boost::asio::ip::tcp;
using boost::system::error_code;

namespace {
std::mutex registryMutex;
std::set<std::shared_ptr<Proxy>>& Links() {
  static std::set<std::shared_ptr<Proxy>> links;
  return links;
}

int32_t ClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int64_t Now() { return GetRelayClock().steadyNanoseconds(); }
}  // namespace

void LinkRegistry::add(const std::shared_ptr<Proxy>& link) {
  std::lock_guard<std::mutex> lock(registryMutex);
  Links().insert(link);
}

void LinkRegistry::remove(const std::shared_ptr<Proxy>& link) {
  std::lock_guard<std::mutex> lock(registryMutex);
  Links().erase(link);
}

std::vector<std::shared_ptr<Proxy>> LinkRegistry::snapshot() {
  std::lock_guard<std::mutex> lock(registryMutex);
  return {Links().begin(), Links().end()};
}

size_t LinkRegistry::size() {
  std::lock_guard<std::mutex> lock(registryMutex);
  return Links().size();
}

Proxy::Proxy(asio::io_context& io, std::string hostText, uint16_t port, int32_t bias)
    : ioContext(io),
      timer(io),
      socket(io),
      host(std::move(hostText)),
      lookup(io, host),
      portNumber(port),
      biasValue(bias) {}

Proxy::~Proxy() = default;

uint8_t* Proxy::receiveBuffer() {
  if (!receiveBytes) receiveBytes = std::make_unique_for_overwrite<uint8_t[]>(kReceiveBufferSize);
  return receiveBytes.get();
}

uint8_t* Proxy::streamBuffer() {
  if (!streamBytes) streamBytes = std::make_unique_for_overwrite<uint8_t[]>(kStreamBufferSize);
  return streamBytes.get();
}

bool Proxy::isCurrent(uint64_t id) {
  if (id != connection) {
    ++staleCompletions;
    return false;
  }
  return !stopped.load();
}

void Proxy::start() {
  auto self = shared_from_this();
  asio::post(ioContext, [self] {
    LinkRegistry::add(self);
    self->tick(error_code());
  });
}

void Proxy::stop() {
  if (stopped.exchange(true)) return;
  auto self = shared_from_this();
  asio::post(ioContext, [self] {
    LinkRegistry::remove(self);
    self->disconnect();
    self->timer.cancel();
    self->clearQueue();
    self->lookup.cancelAll();
  });
}

int32_t Proxy::rankPing() const { return ClampToInt32(int64_t{ping()} + bias()); }
int32_t Proxy::ping() const { return pingMs.load(std::memory_order_acquire); }
int32_t Proxy::bias() const { return biasValue; }
bool Proxy::isReady() const { return linkState() == Ready; }
std::string Proxy::name() const { return host; }
uint16_t Proxy::port() const { return portNumber; }
bool Proxy::hasSessions() const { return sessionCountValue() > 0; }

std::string Proxy::statusLine() const {
  return "P: " + std::to_string(rankPing()) + " RP: " + std::to_string(ping()) + " In: " + std::to_string(packetsIn) +
         " (" + std::to_string(bytesIn) + ")  Out: " + std::to_string(packetsOut) + " (" + std::to_string(bytesOut) +
         ") Conns: " + std::to_string(connectAttempts) + " Sess: " + std::to_string(sessionCountValue()) +
         " R: " + remoteAddress;
}

void Proxy::openSession(uint32_t sessionId, uint16_t localPort) {
  send(BuildOpenSessionMessage(sessionId, localPort));
  sessionCount.fetch_add(1, std::memory_order_acq_rel);
}

void Proxy::closeSession(uint32_t sessionId) {
  send(BuildCloseSessionMessage(sessionId));
  uint32_t count = sessionCount.load(std::memory_order_acquire);
  // The count restarts at every connect; it never wraps below zero.
  if (count > 0) sessionCount.store(count - 1, std::memory_order_release);
}

bool Proxy::enqueue(RelayMessage message) {
  const size_t cost = HeldFrameCost(*message, HeldIn::Queue);
  if (writeQueueBytes + cost > Session::unackedByAll() + GetRelayLimits().maxLinkQueueBytes) {
    disconnect();
    clearQueue();
    return false;
  }
  writeQueueBytes += cost;
  writeQueue.push_back(std::move(message));
  return true;
}

void Proxy::popQueue() {
  writeQueueBytes -= HeldFrameCost(*writeQueue.front(), HeldIn::Queue);
  writeQueue.pop_front();
}

void Proxy::clearQueue() {
  writeQueue.clear();
  writeQueueBytes = 0;
}

void Proxy::send(RelayMessage message) {
  if (!enqueue(std::move(message))) return;
  uint32_t s = linkState();
  if ((s == Connected || s == Ready) && !writeInFlight) startWrite();
}

void Proxy::startWrite() {
  if (writeQueue.empty()) return;
  // Everything queued goes out in one gathered write; the messages keep their
  // order and only one write is in flight.
  std::vector<RelayMessage> batch;
  std::vector<asio::const_buffer> buffers;
  size_t bytes = 0;
  for (const auto& message : writeQueue) {
    if (!batch.empty() && (batch.size() == kMaxWriteBatch || bytes + message->size() > kMaxWriteBatchBytes)) break;
    batch.push_back(message);
    buffers.push_back(asio::buffer(*message));
    bytes += message->size();
  }
  writeInFlight = true;
  messagesInFlight = batch.size();
  auto self = shared_from_this();
  uint64_t id = connection;
  asio::async_write(socket, buffers, [self, id, batch = std::move(batch)](const error_code& ec, size_t n) {
    if (self->isCurrent(id)) self->onWritten(ec, n);
  });
}

void Proxy::onWritten(const error_code& error, size_t count) {
  if (error) {
    disconnect();
    return;
  }
  packetsOut += static_cast<uint32_t>(messagesInFlight);
  bytesOut += static_cast<uint32_t>(count);
  writeInFlight = false;
  for (; messagesInFlight > 0 && !writeQueue.empty(); --messagesInFlight) popQueue();
  messagesInFlight = 0;
  if (!writeQueue.empty()) startWrite();
}

void Proxy::tick(const error_code& error) {
  if (error || stopped.load()) return;
  const RelayTimes& times = GetRelayTimes();
  switch (linkState()) {
    case Idle: connect(); break;
    case Connecting:
      if (ElapsedMilliseconds(stamp) > times.connectTimeoutMs) disconnect();
      break;
    case Connected:
    case Ready:
      if (pongPending) {
        int64_t limit = linkState() == Connected ? times.pongLimitConnectedMs : times.pongLimitReadyMs;
        if (ElapsedMilliseconds(stamp) + 49 >= limit) disconnect();
      } else if (linkState() == Ready) {
        sendPing();
      }
      break;
    default: break;
  }
  auto self = shared_from_this();
  timer.expires_after(times.linkTick);
  timer.async_wait([self](const error_code& ec) { self->tick(ec); });
}

void Proxy::connect() {
  clearQueue();
  writeInFlight = false;
  messagesInFlight = 0;
  pongPending = false;
  sessionCount.store(0, std::memory_order_release);
  ++connectAttempts;
  setState(Connecting);
  const uint64_t id = newConnection();
  // The connect time-out also covers a name lookup that does not finish.
  stamp = Now();
  error_code ignored;
  if (socket.is_open()) socket.close(ignored);

  auto self = shared_from_this();
  // An address literal is not looked up; a name is, on a thread of the
  // link's own.
  lookup.start(portNumber, [self, id](const error_code& ec, const NameLookup::Endpoints& endpoints) {
    if (!self->isCurrent(id)) return;
    if (ec || endpoints.empty()) {
      self->setState(Idle);
      return;
    }
    const tcp::endpoint endpoint = endpoints.front();
    self->remoteAddress = endpoint.address().to_string();
    self->stamp = Now();
    error_code openError;
    self->socket.open(endpoint.protocol(), openError);
    if (openError) {
      self->setState(Idle);
      return;
    }
    self->socket.async_connect(endpoint, [self, id](const error_code& connectError) {
      if (!self->isCurrent(id)) return;
      if (connectError) {
        error_code closeError;
        self->socket.close(closeError);
        self->setState(Idle);
        return;
      }
      self->onConnected();
    });
  });
}

void Proxy::onConnected() {
  error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  socket.set_option(asio::socket_base::send_buffer_size(65536), ignored);
  socket.set_option(asio::socket_base::receive_buffer_size(65536), ignored);
  setState(Connected);
  streamStart = streamEnd = 0;
  headerCounted = false;
  readHeader();
  if (!writeInFlight) startWrite();
  sendPing();
}

void Proxy::disconnect() {
  error_code ignored;
  socket.close(ignored);
  setState(Idle);
  setPing(2000);
  newConnection();
  writeInFlight = false;
  messagesInFlight = 0;
}

void Proxy::sendPing() {
  pongPending = true;
  stamp = Now();
  send(BuildPingMessage(InstanceId(), ping()));
}

void Proxy::onPong(uint32_t) {
  if (linkState() == Connected) setState(Ready);
  pongPending = false;
  setPing(ClampToInt32(ElapsedMilliseconds(stamp)));
}

// A TCP link reads its stream in large chunks and takes every whole message
// out of what has arrived, so that a burst costs one read, not two per
// message.
void Proxy::readHeader() { processStream(); }

void Proxy::processStream() {
  const uint64_t id = connection;
  for (;;) {
    const size_t buffered = streamEnd - streamStart;
    if (buffered < 2) break;
    const uint8_t* header = streamBuffer() + streamStart;
    const size_t length = ReadLE16(header);
    if (!headerCounted) {
      ++packetsIn;
      bytesIn += 2;
      headerCounted = true;
      if (length < kMinServerBody) {
        disconnect();
        return;
      }
    }
    if (buffered < 2 + length) break;
    streamStart += 2 + length;
    headerCounted = false;
    bytesIn += static_cast<uint32_t>(length);
    dispatch(header + 2, length);
    if (connection != id) return;
  }
  if (streamStart > 0) {
    std::memmove(streamBuffer(), streamBuffer() + streamStart, streamEnd - streamStart);
    streamEnd -= streamStart;
    streamStart = 0;
  }
  auto self = shared_from_this();
  socket.async_read_some(asio::buffer(streamBuffer() + streamEnd, kStreamBufferSize - streamEnd),
                         [self, id](const error_code& ec, size_t n) {
                           if (!self->isCurrent(id)) return;
                           if (ec) {
                             self->disconnect();
                             return;
                           }
                           self->streamEnd += n;
                           self->processStream();
                         });
}

void Proxy::onHeader(const error_code& error, size_t count) {
  if (error || count != 2) {
    disconnect();
    return;
  }
  ++packetsIn;
  bytesIn += 2;
  const size_t length = ReadLE16(receiveBuffer());
  if (length < kMinServerBody) {
    disconnect();
    return;
  }
  auto self = shared_from_this();
  uint64_t id = connection;
  asio::async_read(socket, asio::buffer(receiveBuffer(), length), [self, id](const error_code& ec, size_t n) {
    if (self->isCurrent(id)) self->onBody(ec, n);
  });
}

void Proxy::onBody(const error_code& error, size_t count) {
  if (error || count < kMinServerBody || count > kReceiveBufferSize - 2) {
    disconnect();
    return;
  }
  bytesIn += static_cast<uint32_t>(count);
  const uint64_t id = connection;
  dispatch(receiveBuffer(), count);
  if (connection == id) readHeader();
}

void Proxy::dispatch(const uint8_t* body, size_t count) {
  const ServerMessage message = ParseServerMessage(body, count);
  switch (message.kind) {
    case ServerMessage::Kind::Pong: onPong(message.a); return;
    case ServerMessage::Kind::Close:
      if (auto session = SessionRegistry::find(message.sessionId)) session->close(asio::error::eof);
      return;
    case ServerMessage::Kind::Data:
      if (auto session = SessionRegistry::find(message.sessionId)) {
        auto frame = std::make_shared<Bytes>(message.frame, message.frame + message.frameSize);
        session->onServerPacket(message.a, message.b, std::move(frame));
      }
      return;
    case ServerMessage::Kind::Malformed:
      // The frame would run past the body; the message is dropped, the
      // stream itself is still in step.
      return;
    case ServerMessage::Kind::TooShort: disconnect(); return;
  }
}

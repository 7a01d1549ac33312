#pragma once
// One upstream link of the relay: a TCP connection to one of the operator's
// proxy servers. It keeps itself connected, measures its round trip with
// pings, reads relay messages and hands them to the sessions, and writes the
// messages given to it one at a time, in order.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NameLookup.h"
#include "RelayMessages.h"

class Proxy : public std::enable_shared_from_this<Proxy> {
 public:
  enum State : uint32_t { Idle = 0, Connecting = 1, Connected = 2, Ready = 3, Closing = 4 };

  Proxy(boost::asio::io_context& io, std::string host, uint16_t port, int32_t bias);
  virtual ~Proxy();
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;

  // Posts the start step: enter the link registry, first tick.
  virtual void start();
  // Stops the link for good (once): leaves the registry, drops the connection.
  virtual void stop();
  virtual int32_t rankPing() const;
  virtual int32_t ping() const;
  virtual int32_t bias() const;
  // Safe to read from any thread.
  virtual bool isReady() const;
  virtual std::string name() const;
  virtual uint16_t port() const;
  virtual std::string statusLine() const;
  // Safe to read from any thread.
  virtual bool hasSessions() const;
  virtual void openSession(uint32_t sessionId, uint16_t localPort);
  virtual void closeSession(uint32_t sessionId);
  // Queues one whole relay message; it is written once the link is connected.
  // Messages queued while a write is in flight go out together in the next.
  virtual void send(RelayMessage message);
  virtual void tick(const boost::system::error_code& error);
  virtual void connect();
  virtual void disconnect();
  virtual void sendPing();
  virtual void onPong(uint32_t value);
  // Reading. The TCP link reads its stream in bulk and dispatches every whole
  // message; a transport that receives messages one by one reads a length
  // into receiveBuffer (onHeader), then the body to its start, and hands it
  // to onBody, which dispatches it and asks for the next with readHeader.
  virtual void readHeader();
  virtual void onHeader(const boost::system::error_code& error, size_t count);
  virtual void onBody(const boost::system::error_code& error, size_t count);
  virtual void onWritten(const boost::system::error_code& error, size_t count);

  // Which connection the link is on: it changes with every connect and
  // disconnect, so that sessions and completions of an earlier connection can
  // tell that they are out of date.
  uint64_t connectionId() const { return connection; }
  uint32_t linkState() const { return state.load(std::memory_order_acquire); }
  uint32_t connectAttemptCount() const { return connectAttempts; }
  uint32_t sessionCountValue() const { return sessionCount.load(std::memory_order_acquire); }
  // Completions that arrived for an earlier connection attempt and were ignored.
  uint32_t staleCompletionCount() const { return staleCompletions; }
  // What the messages in the write queue cost (HeldFrameCost).
  size_t queuedBytes() const { return writeQueueBytes; }
  // Bytes of the read buffers made so far: none until the link first reads.
  size_t bufferBytes() const { return (receiveBytes ? kReceiveBufferSize : 0) + (streamBytes ? kStreamBufferSize : 0); }

  // A message of the largest size, its length included.
  static constexpr size_t kReceiveBufferSize = 2 + 65535;
  // The TCP read stream: room for two messages of the largest size.
  static constexpr size_t kStreamBufferSize = 2 * kReceiveBufferSize;

 protected:
  // True when a completion started on connection `id` still applies.
  bool isCurrent(uint64_t id);
  // Starts the next connection: the id of the old one goes out of date.
  uint64_t newConnection() { return ++connection; }
  void setState(uint32_t s) { state.store(s, std::memory_order_release); }
  void setPing(int32_t ms) { pingMs.store(ms, std::memory_order_release); }
  void startWrite();
  // Appends a message to the write queue. When the queue would hold more
  // than its bound (beyond what the sessions hold unacknowledged), the far
  // side does not read what it is sent: the link is dropped instead
  // (sessions go on over the other links) and false returned.
  bool enqueue(RelayMessage message);
  void popQueue();
  void clearQueue();
  // Hands one far-side message body to the session it names, or takes the pong.
  void dispatch(const uint8_t* body, size_t count);
  // Takes the whole messages out of the read stream, then reads more.
  void processStream();
  // The TCP connect of this attempt has succeeded: reading, writing, first ping.
  void onConnected();

  boost::asio::io_context& ioContext;
  boost::asio::steady_timer timer;
  boost::asio::ip::tcp::socket socket;
  std::atomic<uint32_t> state{Idle};
  const std::string host;
  // The lookup of `host`: one at a time, on a thread of its own.
  NameLookup lookup;
  const uint16_t portNumber;
  const int32_t biasValue;
  std::atomic<bool> stopped{false};
  // The read buffers, made at their first use and not cleared (only bytes
  // read are looked at), so that a link that does not carry data, or carries
  // little, costs little memory: a transport that reads messages one by one
  // uses the first, the TCP link the second.
  uint8_t* receiveBuffer();
  uint8_t* streamBuffer();
  std::unique_ptr<uint8_t[]> receiveBytes, streamBytes;
  size_t streamStart = 0, streamEnd = 0;
  bool headerCounted = false;
  std::deque<RelayMessage> writeQueue;
  size_t writeQueueBytes = 0;
  bool writeInFlight = false;
  size_t messagesInFlight = 0;  // messages of the write in flight
  static constexpr size_t kMaxWriteBatch = 64;
  static constexpr size_t kMaxWriteBatchBytes = 256 * 1024;
  bool pongPending = false;
  std::atomic<int32_t> pingMs{0};
  int64_t stamp = 0;  // steady-clock nanoseconds
  uint32_t packetsIn = 0, packetsOut = 0, bytesIn = 0, bytesOut = 0;
  uint32_t connectAttempts = 0;
  std::atomic<uint32_t> sessionCount{0};
  std::string remoteAddress;
  uint64_t connection = 0;
  uint32_t staleCompletions = 0;
};

// Every running link, ordered by object identity. Membership changes under a
// lock, so any thread may take a snapshot.
class LinkRegistry {
 public:
  static void add(const std::shared_ptr<Proxy>& link);
  static void remove(const std::shared_ptr<Proxy>& link);
  static std::vector<std::shared_ptr<Proxy>> snapshot();
  static size_t size();
};

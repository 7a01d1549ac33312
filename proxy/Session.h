#pragma once
// One TCP connection of the game client to a local port of the relay, carried
// over several upstream links at once. Client frames are numbered, wrapped and
// kept until the far side acknowledges them; server frames from any link are
// de-duplicated, put in order, converted and written to the client once each.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "PacketConversion.h"
#include "Proxy.h"
#include "RelayMessages.h"

class LoginTicket;

// When the frames that a session holds began to wait, in the order they came.
// Frames leave in the order of their numbers, every one below a floor (the
// first client frame not acknowledged, the next server frame to be written),
// so the oldest still held is found without a search.
class ArrivalOrder {
 public:
  // The frame numbered `sequence` waits from `since`; those below `floor`
  // have gone, and `held` frames are held with this one.
  void add(uint32_t sequence, int64_t since, uint32_t floor, size_t held);
  // When the oldest frame numbered `floor` or above came; INT64_MAX when
  // there is none.
  int64_t oldest(uint32_t floor);
  void clear() { entries.clear(); }

 private:
  void drop(uint32_t floor);
  std::deque<std::pair<uint32_t, int64_t>> entries;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  // Unacknowledged client frames a session may hold.
  static constexpr size_t kMaxUnacked = 100;
  // Server frames waiting for earlier ones, in number and in what they cost
  // (HeldFrameCost).
  static constexpr size_t kMaxParked = 1024;
  static constexpr size_t kMaxParkedBytes = 8u << 20;
  // Longest line skipped when the client starts with text, and all such lines.
  static constexpr size_t kMaxRawLine = 4096;
  static constexpr size_t kMaxRawPreamble = 65536;

  Session(boost::asio::io_context& io, boost::asio::ip::tcp::socket client, uint16_t localPort);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start(uint16_t linksPerSession);
  void close(const boost::system::error_code& reason);
  void onServerPacket(uint32_t serverSequence, uint32_t ackedClientSequence, std::shared_ptr<Bytes> frame);
  // The 500 ms step: the login deadline, server silence, then the choice of
  // links.
  void tick(const boost::system::error_code& error);
  void updateLinks();

  uint32_t id() const { return sessionId; }
  uint16_t port() const { return localPort; }
  bool isClosed() const { return closed; }
  bool isRawMode() const { return rawMode; }
  bool hasSessionKey() const { return sessionKey.has_value(); }
  // The login's private-key step is under way: server frames wait for it.
  bool isLearningKey() const { return learningKey; }
  size_t linkCount() const { return links.size(); }
  bool usesLink(const std::shared_ptr<Proxy>& link) const { return links.count(link) != 0; }
  size_t unackedCount() const { return unacked.size(); }
  size_t parkedCount() const { return parked.size(); }
  uint32_t nextServer() const { return nextServerSequence; }
  // What the unacknowledged client frames and the server frames not yet
  // written that this session holds cost (HeldFrameCost); 0 once it is
  // closed.
  size_t heldBytes() const { return held; }
  // When the oldest of those bytes came (steady-clock nanoseconds): they
  // have waited since then to be written to the client or acknowledged by
  // the far side. INT64_MAX when it holds none.
  int64_t heldSince();
  // No whole frame has come from the client yet.
  bool isWaitingForLogin() const { return framesRead == 0; }

  // What all sessions hold together, the part of it that is unacknowledged
  // client frames, and the sessions that exist.
  static size_t heldByAll();
  static size_t unackedByAll();
  static size_t liveCount();
  // Of the open sessions whose clients have not sent their first frame, the
  // one that has waited longest; null when there is none.
  static std::shared_ptr<Session> longestWaitingForLogin();
  static size_t waitingForLoginCount();

 private:
  // Takes every whole frame (or the skipped text line) out of the bytes read
  // from the client, then reads more.
  void readClientHeader();
  void onClientData(const boost::system::error_code& error, size_t count);
  void forwardClientPacket(const std::shared_ptr<Bytes>& frame);
  void writeFirstParked();
  // Starts writing when the next server frame is parked and nothing holds it.
  void writeWhenDue();
  void onKeyLearned(const std::optional<XteaKey>& key);
  void onClientWritten(const boost::system::error_code& error);
  // Converts the frame for the client; false when it cannot be converted.
  bool decompressServerPacket(std::shared_ptr<Bytes>& frame);
  void closeStep();
  // Takes the session out of those waiting for their login.
  void leaveWaitingForLogin();
  // The session to close when all sessions would hold more than their bound
  // with this one at `now` bytes: of this one and the others that hold
  // anything, the one whose oldest held frame has waited longest; of those
  // that have waited as long, the one that holds the most. Null: this one.
  std::shared_ptr<Session> longestHeld(size_t now, int64_t& since, size_t& bytes);
  // Brings `held` and the sum over all sessions up to date. When this one
  // grows, room is made first: while all sessions together would hold more
  // than their bound, the one whose frames have waited longest (this one or
  // another, see longestHeld) is closed with a log line, so the sum never
  // shows more than the bound.
  void updateHeld();

  boost::asio::io_context& ioContext;
  boost::asio::steady_timer timer;
  boost::asio::ip::tcp::socket socket;
  const uint32_t sessionId;
  const uint16_t localPort;
  const int64_t acceptedAt;   // steady-clock nanoseconds
  uint64_t waitingPlace = 0;  // among those waiting for their login; 0: none
  bool closed = false;
  bool rawMode = false;
  uint16_t linksPerSession = 0;
  // Each member link with the connection on which it was given the session.
  std::map<std::shared_ptr<Proxy>, uint64_t> links;
  // The client's stream: room for two frames of the largest size. Not
  // cleared: only bytes read are looked at, and the pages a session does
  // not use stay untouched, so that an idle session costs little memory.
  std::array<uint8_t, 2 * kMaxClientFrame> clientBuffer;
  size_t clientStart = 0, clientEnd = 0;
  bool skippingLine = false;
  size_t framesRead = 0;
  size_t rawLineLength = 0;
  size_t rawBytes = 0;
  std::map<uint32_t, RelayMessage> unacked;
  size_t unackedBytes = 0;
  std::map<uint32_t, std::shared_ptr<Bytes>> parked;
  size_t parkedBytes = 0;
  size_t held = 0, heldUnacked = 0;
  ArrivalOrder unackedArrivals, parkedArrivals;
  size_t clientWriteInFlight = 0;  // frames of the write in flight
  bool closeAfterWrite = false;
  static constexpr size_t kMaxWriteBatch = 64;
  uint32_t clientSequence = 1;
  uint32_t nextServerSequence = 1;
  int64_t lastServerTime = 0;  // steady-clock nanoseconds
  std::optional<XteaKey> sessionKey;
  bool learningKey = false;
  std::shared_ptr<LoginTicket> loginTicket;
  Inflater inflater;
  Bytes inflateBuffer;  // made at the first compressed frame
};

// Live sessions by id, without owning them.
class SessionRegistry {
 public:
  static void add(uint32_t id, const std::shared_ptr<Session>& session);
  // Removes the entry only while it still names `session`.
  static void remove(uint32_t id, const Session* session);
  static std::shared_ptr<Session> find(uint32_t id);
  static std::vector<std::shared_ptr<Session>> liveSessions();
  static size_t size();
};

// A session id that is not zero and not held by another live session: the
// low 32 bits of the wall clock in nanoseconds, moved on when taken.
uint32_t ReserveSessionId();
void ReleaseSessionId(uint32_t id);

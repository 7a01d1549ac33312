#pragma once
// A scriptable far side of the relay protocol on 127.0.0.1: it accepts the
// relay's upstream links, answers pings, records what each session sends
// (each client frame once, whatever link carried it) and can echo, send
// scripted server frames (out of order, on chosen links, compressed), close
// sessions, stay silent and drop links.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/relay/RelayFrames.h"

namespace tools::relay {

class FarSideServer {
 public:
  static constexpr int kAllLinks = -1;

  // Listens on 127.0.0.1:`port`; 0 takes a free port.
  explicit FarSideServer(uint16_t port = 0);
  ~FarSideServer();
  FarSideServer(const FarSideServer&) = delete;
  FarSideServer& operator=(const FarSideServer&) = delete;

  uint16_t port() const { return listenPort; }

  // Echo every new client frame back as the session's next server frame, on
  // every live link of the session (or only on the link it came in on). A
  // close-session is never echoed.
  void setEcho(bool on, bool onAllLinks = true);
  // No pongs and no echo while set.
  void setSilent(bool silent);
  // Whether client frames are kept for clientFrames (on by default); off for
  // long runs, where only the order and the acknowledgements matter.
  void setRecording(bool on);
  // A far side that shares its sessions with others (as an operator's proxy
  // servers share theirs) may first hear of a session in its middle: it then
  // takes up the session at the first client frame it is given, and its echo
  // numbers go on from there. Off by default: a session must start at 1.
  void setJoinMidStream(bool on);
  // Called on the server's thread for each link accepted or closed and each
  // session opened, taken up mid-stream or closed, with a line that says so.
  void setEventLog(std::function<void(const std::string&)> log);

  // Scripted server frames; `link` is an index in accept order, or kAllLinks
  // for every live link of the session. The acknowledgement is the highest
  // client sequence held in order.
  void sendFrame(uint32_t session, uint32_t sequence, const Bytes& frame, int link = kAllLinks);
  // A frame compressed in the session's own deflate stream under `key`.
  void sendCompressed(uint32_t session, uint32_t sequence, const Bytes& payload, const Key& key, int link = kAllLinks);
  void closeSession(uint32_t session);
  // Raw bytes on one link, for malformed messages.
  void sendRaw(size_t link, const Bytes& bytes);
  // Closes the link's connection.
  void dropLink(size_t link);

  size_t acceptedLinks() const;
  size_t liveLinks() const;
  std::vector<uint32_t> sessions() const;
  // Live links on which the session was opened.
  size_t linksOfSession(uint32_t session) const;
  // Open-session messages seen for the session, on any link, over the run.
  size_t opensOfSession(uint32_t session) const;
  uint32_t openPort(uint32_t session) const;
  // Client frames of the session in sequence order, each once.
  std::vector<Bytes> clientFrames(uint32_t session) const;
  // Copies of data messages received for the session, counting duplicates.
  size_t dataMessages(uint32_t session) const;
  std::vector<uint32_t> closedSessions() const;
  // Ping messages: their last field (the relay's ping value) in arrival order.
  std::vector<int32_t> pingValues() const;
  // Every message body received on one link, in order.
  std::vector<Bytes> messagesOn(size_t link) const;

  // Waits until `condition` holds (checked after every event) or `limit` passes.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  struct Link;
  struct SessionState {
    std::set<size_t> links;
    size_t opens = 0;
    uint32_t port = 0;
    std::map<uint32_t, Bytes> frames;
    uint32_t contiguous = 0;
    uint32_t nextEcho = 1;
    size_t copies = 0;
    std::unique_ptr<Deflater> deflater;
  };

  void doAccept();
  void readHeader(const std::shared_ptr<Link>& link);
  void onMessage(const std::shared_ptr<Link>& link, const Bytes& body);
  void write(const std::shared_ptr<Link>& link, std::shared_ptr<Bytes> message);
  void pump(const std::shared_ptr<Link>& link);
  void closeLink(const std::shared_ptr<Link>& link);
  void sendToSession(uint32_t session, uint32_t sequence, const Bytes& frame, int link);
  void runOnIo(const std::function<void()>& task);
  void changed();
  void logEvent(const std::string& line);

  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
  boost::asio::ip::tcp::acceptor acceptor;
  uint16_t listenPort = 0;
  std::thread thread;

  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  std::vector<std::shared_ptr<Link>> links;
  std::map<uint32_t, SessionState> sessionStates;
  std::vector<uint32_t> closed;
  std::vector<int32_t> pings;
  bool echo = false;
  bool echoAll = true;
  bool silent = false;
  bool recording = true;
  bool joinMidStream = false;
  std::function<void(const std::string&)> eventLog;
};

// A plain TCP echo server on 127.0.0.1, for comparisons without the relay.
class EchoServer {
 public:
  EchoServer();
  ~EchoServer();
  uint16_t port() const { return listenPort; }

 private:
  void doAccept();
  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
  boost::asio::ip::tcp::acceptor acceptor;
  uint16_t listenPort = 0;
  std::thread thread;
};

// A client of the relay's listener: sends bytes, collects whole frames.
class TestClient {
 public:
  explicit TestClient(uint16_t port);
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool connected() const { return isConnected; }
  void send(const Bytes& bytes);
  std::vector<Bytes> frames() const;
  bool waitFrames(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  // True once the relay has closed the connection.
  bool waitClosed(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  bool isClosed() const;
  void close();

 private:
  void readHeader();
  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
  boost::asio::ip::tcp::socket socket;
  std::thread thread;
  bool isConnected = false;
  std::array<uint8_t, 2> header{};
  Bytes body;
  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  std::vector<Bytes> received;
  bool peerClosed = false;
};

}  // namespace tools::relay

#pragma once
// The relay's frame: the one I/O context and the one network thread that runs
// it, the acceptors on 127.0.0.1 at which the game client connects, and the
// creation of sessions and upstream links.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Announce.h"
#include "HttpsGet.h"

class Proxy;

// Proxy servers on these ports are reached over WebSocket: 80 and 2095
// unless set otherwise before the relay starts.
bool IsWebsocketPort(uint16_t port);
void SetWebsocketPorts(const std::set<uint16_t>& ports);

// Creates the upstream link for one configuration line: a WebSocket link for
// the WebSocket ports, a plain TCP link for every other port.
std::shared_ptr<Proxy> MakeUpstreamLink(boost::asio::io_context& io, const std::string& host, uint16_t port,
                                        int32_t bias);

class ProxyClientServer {
 public:
  explicit ProxyClientServer(std::string webHost);
  ~ProxyClientServer();
  ProxyClientServer(const ProxyClientServer&) = delete;
  ProxyClientServer& operator=(const ProxyClientServer&) = delete;

  // Opens one acceptor on 127.0.0.1 per port, in ascending order, and starts
  // the network thread. Port 0 takes a free port (see listeningPorts).
  bool init(const std::set<uint16_t>& ports);
  // Posts the first announce to the network thread.
  void start();
  void addProxy(const std::string& host, uint16_t port, int32_t bias);
  void accept(size_t acceptorIndex, uint16_t port);
  // Closes every session and link and the acceptors, then waits for the
  // network thread.
  void stop();
  // The periodic announce to the web host.
  void announceEnableProxy(const boost::system::error_code& error);
  // The web host's port and trusted roots for the announce (default 443 and
  // the system's store); set before `start`.
  void setWebServer(const WebServer& server);

  void setLinksPerSession(uint16_t count) { linksPerSession.store(count); }
  uint16_t getLinksPerSession() const { return linksPerSession.load(); }
  bool isRunning() const { return running.load(); }
  boost::asio::io_context& context() { return ioContext; }
  const std::string& host() const { return webHost; }
  // The ports actually bound, in the order of the acceptors.
  std::vector<uint16_t> listeningPorts() const { return boundPorts; }
  size_t acceptorCount() const { return acceptors.size(); }
  // Makes the next `count` accepted connections count as failed accepts.
  void failNextAccepts(int count) { injectedAcceptFailures.store(count); }
  // The sessions the relay takes at once: its bound, and fewer when the
  // descriptor limit is low.
  static size_t sessionCap();

 private:
  void onAccept(size_t acceptorIndex, uint16_t port, const boost::system::error_code& error,
                boost::asio::ip::tcp::socket socket);
  void shutdownStep();

  std::atomic<bool> running{false};
  std::thread networkThread;
  boost::asio::io_context ioContext;
  boost::asio::ssl::context sslContext{boost::asio::ssl::context::tls_client};
  EnableProxyAnnounce announce{ioContext, sslContext, running};
  std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> acceptors;
  std::vector<std::unique_ptr<boost::asio::steady_timer>> acceptRetryTimers;
  std::vector<uint16_t> boundPorts;
  // Per acceptor: its accepts fail (logged once until one succeeds again).
  std::vector<bool> acceptFailing;
  // At the session cap, connections are refused, or take the places of
  // those waiting for their login (each logged once until a connection is
  // taken below the cap again).
  bool refusing = false;
  bool makingRoom = false;
  std::string webHost;
  std::atomic<uint16_t> linksPerSession{2};
  std::atomic<int> injectedAcceptFailures{0};
};

#include "ProxyClientServer.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>

#include "Proxy.h"
#include "ProxyWebsocket.h"
#include "RelayClock.h"
#include "RelayLimits.h"
#include "RelayLog.h"
#include "Session.h"

namespace asio = boost::asio;
using boost::asio::ip::tcp;
using boost::system::error_code;

namespace {
std::set<uint16_t>& WebsocketPorts() {
  static std::set<uint16_t> ports{80, 2095};
  return ports;
}
}  // namespace

bool IsWebsocketPort(uint16_t port) { return WebsocketPorts().count(port) > 0; }
void SetWebsocketPorts(const std::set<uint16_t>& ports) { WebsocketPorts() = ports; }

std::shared_ptr<Proxy> MakeUpstreamLink(asio::io_context& io, const std::string& host, uint16_t port, int32_t bias) {
  if (IsWebsocketPort(port)) return std::make_shared<ProxyWebsocket>(io, host, port, bias);
  return std::make_shared<Proxy>(io, host, port, bias);
}

ProxyClientServer::ProxyClientServer(std::string host) : webHost(std::move(host)) {
  setWebServer(WebServer{webHost, 443, ""});
}

void ProxyClientServer::setWebServer(const WebServer& server) {
  webHost = server.host;
  configureTlsContext(sslContext, server.caFile);
  announce.setServer(server);
}

ProxyClientServer::~ProxyClientServer() {
  if (running.load()) stop();
  if (networkThread.joinable()) networkThread.join();
}

bool ProxyClientServer::init(const std::set<uint16_t>& ports) {
  if (ports.empty()) return false;
  if (running.load()) return true;
  running.store(true);
  for (uint16_t port : ports) {
    acceptors.push_back(std::make_unique<tcp::acceptor>(ioContext));
    acceptRetryTimers.push_back(std::make_unique<asio::steady_timer>(ioContext));
    acceptFailing.push_back(false);
    tcp::acceptor& acceptor = *acceptors.back();
    error_code ec;
    acceptor.open(tcp::v4(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(tcp::endpoint(asio::ip::address_v4::loopback(), port), ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) acceptor.set_option(tcp::no_delay(true), ec);
    uint16_t bound = 0;
    if (!ec) bound = acceptor.local_endpoint(ec).port();
    if (ec) {
      stop();
      return false;
    }
    boundPorts.push_back(bound);
    accept(acceptors.size() - 1, bound);
  }
  networkThread = std::thread([this] {
    // A handler that throws must not end the relay: report it and go on.
    for (;;) {
      try {
        ioContext.run();
        return;
      } catch (const std::exception& e) {
        RelayLogLine(RelayLogStream::Err, std::string("Relay error: ") + e.what());
      }
    }
  });
  return true;
}

void ProxyClientServer::start() {
  asio::post(ioContext, [this] { announceEnableProxy(error_code()); });
}

void ProxyClientServer::announceEnableProxy(const error_code& error) { announce.announce(error); }

void ProxyClientServer::addProxy(const std::string& host, uint16_t port, int32_t bias) {
  if (!running.load()) return;
  if (auto link = MakeUpstreamLink(ioContext, host, port, bias)) link->start();
}

void ProxyClientServer::accept(size_t index, uint16_t port) {
  acceptors[index]->async_accept(
      [this, index, port](const error_code& ec, tcp::socket socket) { onAccept(index, port, ec, std::move(socket)); });
}

void ProxyClientServer::onAccept(size_t index, uint16_t port, const error_code& ec, tcp::socket socket) {
  error_code error = ec;
  if (!error) {
    int failures = injectedAcceptFailures.load();
    if (failures > 0 && injectedAcceptFailures.compare_exchange_strong(failures, failures - 1)) {
      error_code ignored;
      socket.close(ignored);
      error = asio::error::connection_aborted;
    }
  }
  if (error) {
    // A closed acceptor (the relay stops) ends accepting on this port; any
    // other failure is retried after a short pause, so that a lack of file
    // descriptors does not end the port for good or spin the thread.
    if (error == asio::error::operation_aborted || !running.load() || !acceptors[index]->is_open()) return;
    if (!acceptFailing[index]) {
      acceptFailing[index] = true;
      RelayLogLine(RelayLogStream::Err, "Relay: accepting on port " + std::to_string(port) +
                                            " failed: " + error.message() + "; trying again");
    }
    asio::steady_timer& retry = *acceptRetryTimers[index];
    retry.expires_after(GetRelayTimes().acceptRetry);
    retry.async_wait([this, index, port](const error_code& waitError) {
      if (!waitError && running.load() && acceptors[index]->is_open()) accept(index, port);
    });
    return;
  }
  acceptFailing[index] = false;
  error_code ignored;
  if (Session::liveCount() >= sessionCap()) {
    // At the cap, the connection that has waited longest for its login
    // makes room: connections that send nothing cannot keep the clients
    // that log in out.
    if (auto waiting = Session::longestWaitingForLogin()) {
      waiting->close(asio::error::connection_aborted);
      if (!makingRoom) {
        makingRoom = true;
        RelayLogLine(RelayLogStream::Err, "Relay: " + std::to_string(sessionCap()) +
                                              " sessions open, the most it takes; each new connection takes the "
                                              "place of the one that has waited longest for its login");
      }
    } else {
      // Over the cap the connection is closed at once: a flood of
      // connections takes neither the descriptors that the links and the
      // client watch need, nor more memory.
      socket.close(ignored);
      if (!refusing) {
        refusing = true;
        RelayLogLine(RelayLogStream::Err, "Relay: " + std::to_string(sessionCap()) +
                                              " sessions open, the most it takes; further connections are refused");
      }
      accept(index, port);
      return;
    }
  } else {
    refusing = false;
    makingRoom = false;
  }
  socket.set_option(asio::socket_base::send_buffer_size(65536), ignored);
  socket.set_option(asio::socket_base::receive_buffer_size(65536), ignored);
  // Game frames are small and wait for answers: no coalescing delay.
  socket.set_option(tcp::no_delay(true), ignored);
  auto session = std::make_shared<Session>(ioContext, std::move(socket), port);
  session->start(linksPerSession.load());
  accept(index, port);
}

size_t ProxyClientServer::sessionCap() {
  return std::min(GetRelayLimits().maxSessions, SessionsForDescriptors(DescriptorLimit()));
}

void ProxyClientServer::stop() {
  if (!running.exchange(false)) return;
  asio::post(ioContext, [this] { shutdownStep(); });
  if (networkThread.joinable()) networkThread.join();
}

void ProxyClientServer::shutdownStep() {
  // Without this the network thread would wait for the next announce.
  announce.cancel();
  for (auto& session : SessionRegistry::liveSessions()) session->close(asio::error::eof);
  for (auto& link : LinkRegistry::snapshot()) link->stop();
  for (auto& timer : acceptRetryTimers) timer->cancel();
  for (auto& acceptor : acceptors) {
    error_code ignored;
    acceptor->close(ignored);
  }
}

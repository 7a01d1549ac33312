#pragma once
// The upstream link over WebSocket: the same relay messages as a TCP link,
// each one binary WebSocket message to "/game/play" of the proxy server. Only
// the transport differs from `Proxy`; states, ticks, ping and dispatch are the
// base's.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/post.hpp>

#include "platform/Compiler.h"
// GCC 12 at -O3 with the sanitizers takes the empty optional of Beast's HTTP parser for a value read
// uninitialised (a false -Wmaybe-uninitialized of Boost's code): silenced for Beast's lines alone.
ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
ORVEK_GCC_RESTORE
#include <memory>
#include <optional>

#include "Proxy.h"

// The TCP stream under a WebSocket link, a type of its own so that the
// WebSocket layer's teardown after a failed or closed connection is the
// link's: after a protocol error or the far side's close frame the layer
// would wait for the far side to close its end before the read fails, and
// meanwhile the link would still count as ready. Here the socket is closed
// at once and the read fails at once.
struct RelayRatePolicy : boost::beast::unlimited_rate_policy {};
using RelayTcpStream = boost::beast::basic_stream<boost::asio::ip::tcp, boost::asio::any_io_executor, RelayRatePolicy>;

inline void teardown(boost::beast::role_type, RelayTcpStream& stream, boost::system::error_code& error) {
  stream.socket().close(error);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type, RelayTcpStream& stream, TeardownHandler&& handler) {
  boost::system::error_code ignored;
  stream.socket().close(ignored);
  boost::asio::post(stream.get_executor(), boost::beast::bind_front_handler(std::forward<TeardownHandler>(handler),
                                                                            boost::system::error_code()));
}

class ProxyWebsocket : public Proxy {
 public:
  ProxyWebsocket(boost::asio::io_context& io, std::string host, uint16_t port, int32_t bias);

  void send(RelayMessage message) override;
  void connect() override;
  void disconnect() override;
  void readHeader() override;
  void onHeader(const boost::system::error_code& error, size_t count) override;
  void onBody(const boost::system::error_code& error, size_t count) override;
  void onWritten(const boost::system::error_code& error, size_t count) override;

 private:
  using Stream = boost::beast::websocket::stream<RelayTcpStream>;

  std::shared_ptr<ProxyWebsocket> self();
  void onResolved(uint64_t id, const boost::system::error_code& error, const NameLookup::Endpoints& endpoints);
  void onConnect(uint64_t id, const boost::system::error_code& error);
  void onHandshake(uint64_t id, const boost::system::error_code& error);
  void writeFront();
  void readSome(size_t offset, size_t count, bool header);

  std::optional<Stream> stream;
  uint16_t frameLength = 0;
  uint16_t frameReceived = 0;
};

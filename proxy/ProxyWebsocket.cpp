#include "ProxyWebsocket.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/websocket.hpp>

#include "RelayClock.h"
#include "RelayLog.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using boost::asio::ip::tcp;
using boost::system::error_code;

ProxyWebsocket::ProxyWebsocket(asio::io_context& io, std::string host, uint16_t port, int32_t bias)
    : Proxy(io, std::move(host), port, bias) {}

std::shared_ptr<ProxyWebsocket> ProxyWebsocket::self() {
  return std::static_pointer_cast<ProxyWebsocket>(shared_from_this());
}

void ProxyWebsocket::connect() {
  clearQueue();
  writeInFlight = false;
  pongPending = false;
  sessionCount.store(0, std::memory_order_release);
  ++connectAttempts;
  setState(Connecting);
  const uint64_t id = newConnection();
  // The connect time-out of the base also covers a lookup that does not end.
  stamp = GetRelayClock().steadyNanoseconds();
  // An address literal is not looked up; a name is, on a thread of the
  // link's own.
  lookup.start(portNumber, [link = self(), id](const error_code& error, const NameLookup::Endpoints& endpoints) {
    link->onResolved(id, error, endpoints);
  });
}

void ProxyWebsocket::onResolved(uint64_t id, const error_code& error, const NameLookup::Endpoints& endpoints) {
  if (!isCurrent(id)) return;
  if (error || endpoints.empty()) {
    setState(Idle);
    return;
  }
  const tcp::endpoint endpoint = endpoints.front();
  stream.reset();
  stream.emplace(ioContext);
  remoteAddress = endpoint.address().to_string();
  stamp = GetRelayClock().steadyNanoseconds();
  websocket::permessage_deflate noCompression;
  noCompression.client_enable = false;
  noCompression.server_enable = false;
  stream->set_option(noCompression);
  beast::get_lowest_layer(*stream).async_connect(
      endpoint, [link = self(), id](const error_code& connectError) { link->onConnect(id, connectError); });
}

void ProxyWebsocket::onConnect(uint64_t id, const error_code& error) {
  if (!isCurrent(id)) return;
  if (error) {
    // The host comes from the configuration server: a long one is cut.
    RelayLogLine(RelayLogStream::Out, "[ProxyWebsocket " + LoggableText(host) + "] connect error: " + error.message());
    setState(Idle);
    return;
  }
  stream->read_message_max(65535);
  stream->write_buffer_bytes(65535);
  stream->binary(true);
  error_code ignored;  // a link without no-delay still works
  beast::get_lowest_layer(*stream).socket().set_option(tcp::no_delay(true), ignored);
  websocket::stream_base::timeout limits;
  limits.handshake_timeout = std::chrono::seconds(30);
  limits.idle_timeout = websocket::stream_base::none();
  limits.keep_alive_pings = false;
  stream->set_option(limits);
  stream->set_option(websocket::stream_base::decorator(
      [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "Boost.Beast/300"); }));
  stream->async_handshake(
      host + ":" + std::to_string(portNumber), "/game/play",
      [link = self(), id](const error_code& handshakeError) { link->onHandshake(id, handshakeError); });
}

void ProxyWebsocket::onHandshake(uint64_t id, const error_code& error) {
  if (!isCurrent(id)) return;
  if (error) {
    error_code ignored;
    beast::get_lowest_layer(*stream).socket().close(ignored);
    setState(Idle);
    return;
  }
  setState(Connected);
  readHeader();
  if (!writeInFlight) writeFront();
  sendPing();
}

void ProxyWebsocket::disconnect() {
  setPing(2000);
  uint32_t s = linkState();
  if (s == Idle || s == Closing) return;
  // Completions of this connection, the lookup's too, are out of date now.
  const uint64_t id = newConnection();
  writeInFlight = false;
  if (!stream || !beast::get_lowest_layer(*stream).socket().is_open()) {
    // Nothing to close yet (the lookup or the TCP connect was still under way).
    if (stream) beast::get_lowest_layer(*stream).close();
    setState(Idle);
    return;
  }
  setState(Closing);
  beast::get_lowest_layer(*stream).close();
  // The socket is closed already: no close frame reaches the server, and
  // the close completes at once, with an error.
  stream->async_close(websocket::close_code::normal, [link = self(), id](const error_code&) {
    if (link->connectionId() == id && link->linkState() == Closing) link->setState(Idle);
  });
}

void ProxyWebsocket::send(RelayMessage message) {
  if (!enqueue(std::move(message))) return;
  uint32_t s = linkState();
  if ((s == Connected || s == Ready) && !writeInFlight) writeFront();
}

void ProxyWebsocket::writeFront() {
  if (writeQueue.empty() || !stream) return;
  writeInFlight = true;
  RelayMessage message = writeQueue.front();
  uint64_t id = connection;
  stream->async_write(asio::buffer(*message), [link = self(), id, message](const error_code& error, size_t count) {
    if (link->isCurrent(id)) link->onWritten(error, count);
  });
}

void ProxyWebsocket::onWritten(const error_code& error, size_t count) {
  if (error) {
    disconnect();
    return;
  }
  ++packetsOut;
  bytesOut += static_cast<uint32_t>(count);
  writeInFlight = false;
  if (!writeQueue.empty()) popQueue();
  if (!writeQueue.empty()) writeFront();
}

void ProxyWebsocket::readSome(size_t offset, size_t count, bool header) {
  uint64_t id = connection;
  stream->async_read_some(asio::buffer(receiveBuffer() + offset, count),
                          [link = self(), id, header](const error_code& error, size_t n) {
                            if (!link->isCurrent(id)) return;
                            if (header) {
                              link->onHeader(error, n);
                            } else {
                              link->onBody(error, n);
                            }
                          });
}

void ProxyWebsocket::readHeader() {
  frameReceived = 0;
  readSome(0, 2, true);
}

void ProxyWebsocket::onHeader(const error_code& error, size_t count) {
  if (error) {
    disconnect();
    return;
  }
  frameReceived = static_cast<uint16_t>(frameReceived + count);
  if (frameReceived < 2) {
    readSome(frameReceived, 2 - frameReceived, true);
    return;
  }
  ++packetsIn;
  bytesIn += 2;
  frameLength = ReadLE16(receiveBuffer());
  frameReceived = 0;
  if (frameLength < kMinServerBody) {
    disconnect();
    return;
  }
  readSome(0, frameLength, false);
}

void ProxyWebsocket::onBody(const error_code& error, size_t count) {
  if (error) {
    disconnect();
    return;
  }
  frameReceived = static_cast<uint16_t>(frameReceived + count);
  if (frameReceived < frameLength) {
    readSome(frameReceived, frameLength - frameReceived, false);
    return;
  }
  if (!stream->is_message_done()) {
    // The far side put more than one relay frame into a message: its framing
    // cannot be trusted, so the link is dropped at once.
    RelayLogLine(RelayLogStream::Out, "ERROR: Websocket message not done!!");
    disconnect();
    return;
  }
  Proxy::onBody(error, frameLength);
}

#pragma once
// The upstream link over WebSocket, for the proxy servers on the WebSocket
// ports.
#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>

class Proxy;

// Returns the WebSocket link, or no link while this build has none.
std::shared_ptr<Proxy> MakeWebsocketLink(boost::asio::io_context& io, const std::string& host, uint16_t port,
                                         int32_t bias);

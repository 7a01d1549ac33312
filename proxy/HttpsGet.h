// HTTPS requests to the operator's web host: the synchronous fetch of the
// configuration, and the asynchronous exchange the periodic announce uses.
#pragma once

// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "NameLookup.h"

// The operator's web host: the configuration server, also the announce's.
struct WebServer {
  std::string host;
  uint16_t port = 443;
  std::string caFile;  // trusted roots in PEM; empty: the system's store
};

// The client settings of both requests: certificates verified against the
// trusted roots, TLS 1.2 at least, no TLS compression.
void configureTlsContext(boost::asio::ssl::context& context, const std::string& caFile);

struct HttpsResult {
  boost::system::error_code error;  // set when the exchange failed
  unsigned status = 0;
  std::string body;
  long useCount = 0;  // owners of the exchange's state when the answer was read
};

struct HttpsExchangeOptions {
  // The time limit. With `limitWholeExchange` it counts from the start and
  // covers the name lookup and the TLS shutdown too; otherwise it counts from
  // the start of the TCP connect and covers connect, handshake, write and read.
  std::chrono::steady_clock::duration timeLimit = std::chrono::seconds(10);
  bool limitWholeExchange = false;
  bool shutdownTls = false;  // send the TLS close after the answer
  // The lookup of the server's host that exchanges share (one lookup at a
  // time for them all); none: the exchange looks the host up by itself.
  std::shared_ptr<NameLookup> lookup;
};

// Starts one GET of `target` on `io`: lookup (on a thread of its own, or
// none for an address literal), connect (trying the addresses
// in order), TLS handshake with server name indication and host-name check,
// request, response (body at most 8 MiB). `done` runs on `io` once, with the
// result.
void startHttpsExchange(boost::asio::io_context& io, boost::asio::ssl::context& tls, const WebServer& server,
                        const std::string& target, const HttpsExchangeOptions& options,
                        std::function<void(const HttpsResult&)> done);

// The body of a GET of `target`, or the empty text when the request fails
// (then "Error: " and the reason go to standard error) or the status is not
// 200. Synchronous; gives up after `timeLimit` in all.
std::string httpsGet(const WebServer& server, const std::string& target,
                     std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

// The same on port 443, trusting the system's store.
std::string httpsGet(const std::string& host, const std::string& target);

// The relay's periodic announce to the operator's web host: a GET of
// "/game/enable_proxy" every period while the relay runs, its answer written
// to standard output.
#pragma once

// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <iosfwd>
#include <memory>

#include "HttpsGet.h"

class EnableProxyAnnounce {
 public:
  EnableProxyAnnounce(boost::asio::io_context& io, boost::asio::ssl::context& tls, const std::atomic<bool>& running,
                      std::chrono::steady_clock::duration period = std::chrono::seconds(30),
                      std::chrono::steady_clock::duration timeLimit = std::chrono::seconds(10));

  // Which host to announce to; set before the first `announce`.
  void setServer(const WebServer& server);
  void setOutput(std::ostream& out) { out_ = &out; }

  // One step, on the network thread: ends on a cancelled wait or when the
  // relay no longer runs; otherwise starts one exchange and arms the timer
  // for the next step one period after this one.
  void announce(boost::system::error_code error);

  // Cancels the timer (on the network thread) so that the relay can end at
  // once; exchanges under way run to their end or time limit, except one
  // that still waits for its lookup, which ends at once.
  void cancel();

 private:
  boost::asio::io_context& io_;
  boost::asio::ssl::context& tls_;
  const std::atomic<bool>& running_;
  boost::asio::steady_timer timer_;
  std::chrono::steady_clock::duration period_;
  std::chrono::steady_clock::duration timeLimit_;
  WebServer server_;
  // The lookup of the host, shared by the exchanges: one at a time.
  std::shared_ptr<NameLookup> lookup_;
  std::ostream* out_;
};

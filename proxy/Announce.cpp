/*
 * Sends the periodic request as a chain in which each step starts one exchange and arms the timer
 * for the next, until the wait is cancelled or the relay stops.
 */
#include "Announce.h"

#include <iostream>

#include "RelayLog.h"

EnableProxyAnnounce::EnableProxyAnnounce(boost::asio::io_context& io, boost::asio::ssl::context& tls,
                                         const std::atomic<bool>& running, std::chrono::steady_clock::duration period,
                                         std::chrono::steady_clock::duration timeLimit)
    : io_(io), tls_(tls), running_(running), timer_(io), period_(period), timeLimit_(timeLimit), out_(&std::cout) {}

void EnableProxyAnnounce::setServer(const WebServer& server) {
  server_ = server;
  // Exchanges still waiting on the old host's lookup are ended before it is replaced.
  if (lookup_) lookup_->cancelAll();
  lookup_ = std::make_shared<NameLookup>(io_, server_.host);
}

void EnableProxyAnnounce::announce(boost::system::error_code error) {
  if (error) return;
  if (!running_) return;
  if (!lookup_) setServer(server_);
  HttpsExchangeOptions options;
  options.timeLimit = timeLimit_;
  options.lookup = lookup_;
  // The handler takes a copy of the stream pointer instead of this, so a later setOutput does not
  // affect exchanges under way.
  std::ostream* out = out_;
  startHttpsExchange(io_, tls_, server_, "/game/enable_proxy", options, [out](const HttpsResult& result) {
    if (result.error) return;  // the announce never reports its failures
    // The body is the web host's: it never adds lines of its own to the log.
    *out << "Enable proxy response body: " << LoggableText(result.body) << " shared use count: " << result.useCount
         << std::endl;
  });
  // Armed without waiting for the answer, so a slow or failed exchange does not delay the next.
  timer_.expires_after(period_);
  timer_.async_wait([this](boost::system::error_code waitError) { announce(waitError); });
}

void EnableProxyAnnounce::cancel() {
  timer_.cancel();
  if (lookup_) lookup_->cancelAll();
}

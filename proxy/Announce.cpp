#include "Announce.h"

#include <iostream>

EnableProxyAnnounce::EnableProxyAnnounce(boost::asio::io_context& io, boost::asio::ssl::context& tls,
                                         const std::atomic<bool>& running,
                                         std::chrono::steady_clock::duration period,
                                         std::chrono::steady_clock::duration timeLimit)
    : io_(io), tls_(tls), running_(running), timer_(io), period_(period), timeLimit_(timeLimit), out_(&std::cout) {}

void EnableProxyAnnounce::announce(boost::system::error_code error) {
  if (error) return;
  if (!running_) return;
  HttpsExchangeOptions options;
  options.timeLimit = timeLimit_;
  std::ostream* out = out_;
  startHttpsExchange(io_, tls_, server_, "/game/enable_proxy", options, [out](const HttpsResult& result) {
    if (result.error) return;  // the announce never reports its failures
    *out << "Enable proxy response body: " << result.body << " shared use count: " << result.useCount
         << std::endl;
  });
  timer_.expires_after(period_);
  timer_.async_wait([this](boost::system::error_code waitError) { announce(waitError); });
}

void EnableProxyAnnounce::cancel() { timer_.cancel(); }

#pragma once
// The relay's name lookups. The system's lookup cannot be interrupted, and a
// name server may take as long as it likes to answer; so each owner (a link,
// the announce, the configuration fetch) looks its host up on a thread of its
// own, and one lookup that hangs holds up nobody else. An address literal is
// never looked up. The answer comes back on the owner's I/O context, for
// which a lookup waited for is work; the owner times the lookup itself and
// cancels what it no longer waits for.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NameLookup {
 public:
  using Endpoints = std::vector<boost::asio::ip::tcp::endpoint>;
  using Handler = std::function<void(const boost::system::error_code&, const Endpoints&)>;
  // The system's lookup of a host name: its addresses in the order given.
  using Resolver = std::vector<boost::asio::ip::address> (*)(const std::string& host, boost::system::error_code& error);

  // Answers that wait for one lookup at most; an older one is dropped.
  static constexpr size_t kMaxWaiting = 8;

  NameLookup(boost::asio::io_context& io, std::string host);
  ~NameLookup();  // cancels everything
  NameLookup(const NameLookup&) = delete;
  NameLookup& operator=(const NameLookup&) = delete;

  // Looks the host up for TCP, the addresses with `port`; `done` runs on the
  // I/O context afterwards, never inside this call. An IPv4 or IPv6 literal
  // is the one address, at once. While a lookup of this object runs, a call
  // waits for its answer instead of starting another. Returns the ticket
  // for `cancel`.
  uint64_t start(uint16_t port, Handler done);
  // The handler of that ticket will not run (unless it has been posted
  // already, as an address literal's is at once).
  void cancel(uint64_t ticket);
  // No handler of this object will run any more; called before the I/O
  // context goes.
  void cancelAll();

  // Replaces the system's lookup for every object (nullptr restores it).
  static void setResolver(Resolver resolver);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

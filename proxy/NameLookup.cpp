/*
 * Resolves a host name on a detached thread and posts the addresses to the I/O context of whoever
 * asked. Callers that ask while a lookup runs join its list of waiters, and one answer serves them
 * all, each with its own port. The thread shares ownership of the state, so the NameLookup object
 * may be destroyed while the system call still hangs; the late answer then finds no waiters and is
 * dropped. One mutex guards the list, the tickets and the running flag.
 */
#include "NameLookup.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

std::vector<asio::ip::address> SystemResolver(const std::string& host, error_code& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type the system would list each address once for every type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* list = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  std::vector<asio::ip::address> addresses;
  switch (rc) {
    case 0: break;
    case EAI_AGAIN: error = asio::error::host_not_found_try_again; return addresses;
    case EAI_MEMORY: error = asio::error::no_memory; return addresses;
    // errno tells the cause only for this return code.
    case EAI_SYSTEM: error = error_code(errno, boost::system::system_category()); return addresses;
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
      error = asio::error::host_not_found;
      return addresses;
    default: error = asio::error::no_recovery; return addresses;
  }
  for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      addresses.emplace_back(asio::ip::address_v4(ntohl(in->sin_addr.s_addr)));
    } else if (entry->ai_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
      asio::ip::address_v6::bytes_type bytes;
      std::copy(in6->sin6_addr.s6_addr, in6->sin6_addr.s6_addr + 16, bytes.begin());
      // A link-local address cannot be connected to without its scope.
      addresses.emplace_back(asio::ip::address_v6(bytes, in6->sin6_scope_id));
    }
  }
  freeaddrinfo(list);
  return addresses;
}

// Atomic because lookup threads read it while another thread may replace it.
std::atomic<NameLookup::Resolver> currentResolver{&SystemResolver};

}  // namespace

struct NameLookup::State {
  struct Waiter {
    uint64_t ticket;
    uint16_t port;
    Handler done;
    // A lookup that is waited for is work of the I/O context: its run does
    // not end before the answer or the cancel.
    asio::executor_work_guard<asio::io_context::executor_type> work;
  };

  State(asio::io_context& io, std::string h) : executor(io.get_executor()), host(std::move(h)) {}

  // Hands the answer to every waiter, on the I/O context. Called with the
  // mutex held: once `cancelAll` has returned, nothing is posted any more.
  void answerLocked(const error_code& error, const std::vector<asio::ip::address>& addresses) {
    for (Waiter& waiter : waiters) {
      Endpoints endpoints;
      for (const auto& address : addresses) endpoints.emplace_back(address, waiter.port);
      // Posted and not called, since the mutex is held: a handler that calls start or cancel would
      // lock it again.
      asio::post(executor,
                 [done = std::move(waiter.done), error, endpoints = std::move(endpoints)] { done(error, endpoints); });
    }
    waiters.clear();
  }

  // The thread of one lookup: it holds the state, not its owner.
  static void run(const std::shared_ptr<State>& state) {
    error_code error;
    std::vector<asio::ip::address> addresses = currentResolver.load()(state->host, error);
    // A handler that gets no error can thus count on at least one endpoint.
    if (!error && addresses.empty()) error = asio::error::host_not_found;
    std::lock_guard<std::mutex> lock(state->mutex);
    // Cleared under the same lock that hands out the answer, so a new caller either is among these
    // waiters or starts a lookup of its own.
    state->running = false;
    state->answerLocked(error, addresses);
  }

  asio::io_context::executor_type executor;
  const std::string host;
  std::mutex mutex;
  bool running = false;
  std::list<Waiter> waiters;  // a list: the work guards cannot be assigned
  // Starts at 1 because 0 is what a literal returns; cancelling 0 matches no waiter.
  uint64_t nextTicket = 1;
};

NameLookup::NameLookup(asio::io_context& io, std::string host) : state_(std::make_shared<State>(io, std::move(host))) {}

NameLookup::~NameLookup() { cancelAll(); }

uint64_t NameLookup::start(uint16_t port, Handler done) {
  error_code notLiteral;
  const asio::ip::address literal = asio::ip::make_address(state_->host, notLiteral);
  if (!notLiteral) {
    asio::post(state_->executor,
               [done = std::move(done), endpoint = asio::ip::tcp::endpoint(literal, port)] { done({}, {endpoint}); });
    return 0;
  }
  std::lock_guard<std::mutex> lock(state_->mutex);
  const uint64_t ticket = state_->nextTicket++;
  state_->waiters.push_back({ticket, port, std::move(done), asio::make_work_guard(state_->executor)});
  // The ninth waiter pushes out the oldest, whose handler then never runs.
  if (state_->waiters.size() > kMaxWaiting) state_->waiters.pop_front();
  if (!state_->running) {
    try {
      std::thread([state = state_] { State::run(state); }).detach();
      // Set after the thread exists, yet the thread cannot clear it too early: it needs the mutex
      // held here.
      state_->running = true;
    } catch (const std::system_error&) {
      // No thread to be had: the lookup fails like one that found nothing.
      state_->answerLocked(asio::error::no_memory, {});
    }
  }
  return ticket;
}

void NameLookup::cancel(uint64_t ticket) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  for (auto it = state_->waiters.begin(); it != state_->waiters.end(); ++it) {
    if (it->ticket == ticket) {
      state_->waiters.erase(it);
      return;
    }
  }
}

void NameLookup::cancelAll() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->waiters.clear();
}

void NameLookup::setResolver(Resolver resolver) { currentResolver.store(resolver ? resolver : &SystemResolver); }

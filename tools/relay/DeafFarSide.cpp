/*
 * Accepts links on one io thread and writes a pong to each, again after a pause where one is set,
 * without ever starting a read. The constructor queues the first accept before it starts the
 * thread; from then on the links belong to that thread, and the mutex guards just the count that
 * callers read. The destructor posts the shutdown to the thread and joins it.
 */
#include "tools/relay/DeafFarSide.h"

// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <mutex>
#include <thread>
#include <vector>

namespace tools::relay {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {
// Session id 0 and eight more bytes: a pong, whatever the relay asked.
const std::array<uint8_t, 14> kPong = {12, 0};
}  // namespace

struct DeafFarSide::State {
  struct Link {
    explicit Link(tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}
    tcp::socket socket;
    asio::steady_timer timer;
  };

  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::acceptor acceptor{io};
  std::chrono::milliseconds pongEvery{0};
  std::thread thread;
  mutable std::mutex mutex;
  size_t accepted = 0;
  // Also what keeps a link's socket open when no pong is pending, as with a pongEvery of zero.
  std::vector<std::shared_ptr<Link>> links;  // io thread only

  void accept() {
    acceptor.async_accept([this](const error_code& error, tcp::socket socket) {
      if (error) return;
      auto link = std::make_shared<Link>(std::move(socket));
      error_code ignored;
      link->socket.set_option(tcp::no_delay(true), ignored);
      links.push_back(link);
      {
        std::lock_guard<std::mutex> lock(mutex);
        ++accepted;
      }
      pong(link);
      accept();
    });
  }

  // The pause starts when the write has finished, so a link has at most one pong under way; a
  // failed write or a cancelled timer ends the chain.
  void pong(const std::shared_ptr<Link>& link) {
    asio::async_write(link->socket, asio::buffer(kPong), [this, link](const error_code& error, size_t) {
      if (error || pongEvery.count() == 0) return;
      link->timer.expires_after(pongEvery);
      link->timer.async_wait([this, link](const error_code& waitError) {
        if (!waitError) pong(link);
      });
    });
  }
};

DeafFarSide::DeafFarSide(std::chrono::milliseconds pongEvery) : state_(std::make_shared<State>()) {
  state_->pongEvery = pongEvery;
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
  // Opened by hand rather than by the acceptor's constructor, so that the buffer size can be set
  // before the socket listens.
  state_->acceptor.open(endpoint.protocol());
  // Accepted sockets take the listener's buffer size.
  state_->acceptor.set_option(asio::socket_base::receive_buffer_size(4096));
  state_->acceptor.bind(endpoint);
  state_->acceptor.listen();
  state_->accept();
  state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

DeafFarSide::~DeafFarSide() {
  // Posted because the links are the io thread's. Closing makes the pending handlers finish with
  // an error, and without the work guard run() then returns; a join alone would wait forever.
  asio::post(state_->io, [state = state_.get()] {
    error_code ignored;
    state->acceptor.close(ignored);
    for (auto& link : state->links) {
      link->timer.cancel();
      link->socket.close(ignored);
    }
    state->links.clear();
    state->work.reset();
  });
  state_->thread.join();
}

uint16_t DeafFarSide::port() const { return state_->acceptor.local_endpoint().port(); }

size_t DeafFarSide::acceptedLinks() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->accepted;
}

}  // namespace tools::relay

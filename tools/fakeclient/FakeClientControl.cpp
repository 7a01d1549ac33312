/*
 * Accepts loopback connections on its own thread and holds each socket open until the test
 * releases it; mutex_ guards the list that both threads use.
 */
#include "tools/fakeclient/FakeClientControl.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

namespace tools {

namespace asio = boost::asio;

FakeClientControl::FakeClientControl() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
  // Queued before the thread starts, because io_.run() returns at once when it has no work.
  accept();
  thread_ = std::thread([this] { io_.run(); });
}

FakeClientControl::~FakeClientControl() {
  io_.stop();
  thread_.join();
}

uint16_t FakeClientControl::port() const { return acceptor_.local_endpoint().port(); }

bool FakeClientControl::waitClients(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return clients_.size() >= count; });
}

size_t FakeClientControl::clients() {
  std::lock_guard<std::mutex> lock(mutex_);
  return clients_.size();
}

void FakeClientControl::release(size_t index) {
  // The close runs on the io thread, which owns the pending operations. The entry stays in
  // clients_, so other indexes don't shift and clients() still counts it.
  asio::post(io_, [this, index] {
    std::lock_guard<std::mutex> lock(mutex_);
    boost::system::error_code ignored;
    if (index < clients_.size()) clients_[index]->close(ignored);
  });
}

void FakeClientControl::accept() {
  acceptor_.async_accept([this](boost::system::error_code error, asio::ip::tcp::socket socket) {
    if (error) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      clients_.push_back(std::make_shared<asio::ip::tcp::socket>(std::move(socket)));
    }
    changed_.notify_all();
    accept();
  });
}

}  // namespace tools

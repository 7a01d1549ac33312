// Where the fake clients that a relay under test starts report: one
// connection per running fake client (FAKE_CLIENT_CONTROL names the port),
// which ends when the test releases it.
#pragma once

// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tools {

class FakeClientControl {
 public:
  FakeClientControl();
  ~FakeClientControl();
  FakeClientControl(const FakeClientControl&) = delete;
  FakeClientControl& operator=(const FakeClientControl&) = delete;

  uint16_t port() const;
  // Waits until `count` fake clients have reported; false after `limit`.
  bool waitClients(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));
  size_t clients();
  // Ends fake client `index` (in the order they reported).
  void release(size_t index);

 private:
  void accept();
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<boost::asio::ip::tcp::socket>> clients_;
};

}  // namespace tools

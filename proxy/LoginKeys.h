#pragma once
// The private-key step of the game logins, off the network thread: each
// session's first frame is opened on a worker thread of its own and the key
// comes back to the session on the network thread, so that a flood of logins
// keeps the worker busy but not the sessions that already run. The logins
// that wait for the worker are bounded; one over the bound is refused.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/execution_context.hpp>
#include <boost/asio/io_context.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "PacketConversion.h"

// One worker per I/O context, started at the first login; it ends with its
// context. Use it as boost::asio::use_service<LoginKeys>(io).
class LoginKeys : public boost::asio::execution_context::service {
 public:
  using key_type = LoginKeys;
  static boost::asio::execution_context::id id;

  using Done = std::function<void(const std::optional<XteaKey>&)>;
  using KeyStep = std::function<std::optional<XteaKey>(Bytes& frame)>;

  explicit LoginKeys(boost::asio::io_context& io);
  ~LoginKeys() override;

  // Learns the key from a session's own copy of its first frame (which it
  // changes); `done` runs on the I/O context afterwards. False, with nothing
  // done, when the bound of logins waiting is reached.
  bool submit(std::shared_ptr<Bytes> frame, Done done);
  // The step that learns a key: LearnSessionKey with the program-wide key,
  // unless a test sets another.
  void setKeyStep(KeyStep step);

 private:
  struct Job {
    std::shared_ptr<Bytes> frame;
    Done done;
  };
  void shutdown() override;
  void run();

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  KeyStep step_;
  bool stopping_ = false;
  std::thread worker_;
};

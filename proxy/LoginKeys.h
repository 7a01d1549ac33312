#pragma once
// The private-key step of the game logins, off the network thread: each
// session's first frame is opened on a worker thread of its own and the key
// comes back to the session on the network thread, so that a flood of logins
// keeps the worker busy but not the sessions that already run. The logins
// that wait for the worker are bounded; one over the bound is refused. A
// login whose session has closed (its client has gone) is dropped before its
// key step and takes no place among those waiting.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/execution_context.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "PacketConversion.h"

// A login given to the worker; its session cancels it when it closes.
class LoginTicket {
 public:
  void cancel() { cancelled_.store(true, std::memory_order_release); }
  bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> cancelled_{false};
};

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
  // changes); `done` runs on the I/O context afterwards, unless the ticket
  // returned is cancelled first. Null, with nothing done, when the bound of
  // logins waiting is reached by logins not cancelled.
  std::shared_ptr<LoginTicket> submit(std::shared_ptr<Bytes> frame, Done done);
  // Logins queued for the worker, those cancelled and not yet dropped
  // included.
  size_t queued();
  // The step that learns a key: LearnSessionKey with the program-wide key,
  // unless a test sets another.
  void setKeyStep(KeyStep step);

 private:
  struct Job {
    std::shared_ptr<Bytes> frame;
    Done done;
    std::shared_ptr<LoginTicket> ticket;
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

/*
 * Moves the costly private-key step of a login to one worker thread and posts the key back to the
 * I/O context. Sessions queue jobs under the mutex, and the worker takes them oldest first and
 * computes with the mutex released. Shutting down drops the queue and joins the worker.
 */
#include "LoginKeys.h"

#include <boost/asio/post.hpp>

#include "RelayLimits.h"
#include "SecureWipe.h"

boost::asio::execution_context::id LoginKeys::id;

LoginKeys::LoginKeys(boost::asio::io_context& io)
    : boost::asio::execution_context::service(io),
      io_(io),
      step_([](Bytes& frame) { return LearnSessionKey(frame, RsaKey::instance()); }) {}

LoginKeys::~LoginKeys() { shutdown(); }

std::shared_ptr<LoginTicket> LoginKeys::submit(std::shared_ptr<Bytes> frame, Done done) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return nullptr;
  // The places of logins whose clients have gone are free again.
  if (jobs_.size() >= GetRelayLimits().maxWaitingLogins) {
    // Done only when the queue is full, so that a normal login does not pay for the scan.
    std::erase_if(jobs_, [](const Job& job) { return job.ticket->isCancelled(); });
  }
  if (jobs_.size() >= GetRelayLimits().maxWaitingLogins) return nullptr;
  if (!worker_.joinable()) {
    try {
      worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      return nullptr;  // no thread to be had: like a full queue
    }
  }
  auto ticket = std::make_shared<LoginTicket>();
  jobs_.push_back({std::move(frame), std::move(done), ticket});
  wake_.notify_one();
  return ticket;
}

size_t LoginKeys::queued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size();
}

void LoginKeys::setKeyStep(KeyStep step) {
  std::lock_guard<std::mutex> lock(mutex_);
  step_ = std::move(step);
}

void LoginKeys::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Nobody waits for the key of a session that has closed.
    if (job.ticket->isCancelled()) continue;
    // Copied under the lock, since a test may replace the step while the worker computes.
    KeyStep step = step_;
    lock.unlock();
    std::optional<XteaKey> key = step(*job.frame);
    // The handler holds its own copy of the key, so both that copy and the worker's are wiped.
    boost::asio::post(io_, [done = std::move(job.done), key]() mutable {
      done(key);
      if (key) SecureWipe(key->data(), sizeof(XteaKey));
    });
    if (key) SecureWipe(key->data(), sizeof(XteaKey));
    lock.lock();
  }
}

void LoginKeys::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Waits for a key step in progress. The destructor calls this again, and then there is nothing
  // to join.
  if (worker_.joinable()) worker_.join();
}

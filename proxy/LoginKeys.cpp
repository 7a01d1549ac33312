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

bool LoginKeys::submit(std::shared_ptr<Bytes> frame, Done done) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || jobs_.size() >= GetRelayLimits().maxWaitingLogins) return false;
  if (!worker_.joinable()) {
    try {
      worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      return false;  // no thread to be had: like a full queue
    }
  }
  jobs_.push_back({std::move(frame), std::move(done)});
  wake_.notify_one();
  return true;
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
    KeyStep step = step_;
    lock.unlock();
    std::optional<XteaKey> key = step(*job.frame);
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
  if (worker_.joinable()) worker_.join();
}

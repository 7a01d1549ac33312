#pragma once
// A far side of the relay protocol on 127.0.0.1 that takes the relay's links
// and never reads from them, but sends a pong on each link as soon as it is
// accepted and then at a steady pace: its links look ready to the relay while
// everything written to them piles up on the relay's side. Its receive
// buffers are small, so that the system takes little of that pile.
#include <chrono>
#include <cstdint>
#include <memory>

namespace tools::relay {

class DeafFarSide {
 public:
  // `pongEvery` zero: only the first pong of each link.
  explicit DeafFarSide(std::chrono::milliseconds pongEvery = std::chrono::milliseconds(500));
  ~DeafFarSide();
  DeafFarSide(const DeafFarSide&) = delete;
  DeafFarSide& operator=(const DeafFarSide&) = delete;

  uint16_t port() const;
  size_t acceptedLinks() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tools::relay

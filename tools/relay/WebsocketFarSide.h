// A far side of the relay over WebSocket on 127.0.0.1, in process: it takes
// the relay's upgrade to any target, records the request and every message,
// echoes each message except close-session (so pings come back as pongs and
// data as server frames), and sends raw messages on request.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tools::relay {

class WebsocketFarSide {
 public:
  struct Upgrade {
    std::string target;
    std::vector<std::pair<std::string, std::string>> fields;  // in the order sent
    std::string field(const std::string& name) const;
    bool has(const std::string& name) const;
  };
  struct Message {
    size_t link = 0;
    bool binary = false;
    std::vector<uint8_t> bytes;
  };

  explicit WebsocketFarSide(bool refuseUpgrade = false);
  ~WebsocketFarSide();
  WebsocketFarSide(const WebsocketFarSide&) = delete;
  WebsocketFarSide& operator=(const WebsocketFarSide&) = delete;

  uint16_t port() const;
  void setEcho(bool on);
  // Links whose upgrade is taken while set are never read: each is sent a
  // pong as soon as the upgrade is done (so that it becomes ready), and again
  // every `pongEvery` unless that is zero, and hears nothing of what the
  // relay sends, its close frames included.
  void setDeaf(bool on, std::chrono::milliseconds pongEvery = std::chrono::milliseconds(0));
  // One binary message with these bytes on link `link` (accept order).
  void sendMessage(size_t link, const std::vector<uint8_t>& bytes);
  // Bytes on link `link`'s TCP connection as they are, outside any
  // WebSocket frame: for frames that break the protocol.
  void sendRaw(size_t link, const std::vector<uint8_t>& bytes);
  void dropLink(size_t link);

  size_t connections() const;
  std::vector<Upgrade> upgrades() const;
  std::vector<Message> messages() const;
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tools::relay

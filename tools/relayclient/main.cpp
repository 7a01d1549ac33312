// orvek-relayclient: a stand-in for the game client behind a relay, for
// trying a relay on one machine. The relay starts it as one of its configured
// clients (without arguments, in the relay's folder). It connects to the
// relay's local port, sends a game login whose public-key block is made with
// the client's modulus, then streams frames, and checks that far sides that
// echo (orvek-farside) bring every frame back once and in order.
//
// Settings, from the environment:
//   RELAY_CLIENT_PORT    the relay's local port (required)
//   RELAY_CLIENT_FRAMES  frames streamed after the login (default 300)
//   ORVEK_INSTALL_CONFIG the installation settings with the "modulus" line
//                        (default "install.cfg"), as the client reads them
//
// In its current folder it writes "relay-client-half" once half the frames
// have come back, waits (at most 60 s) for a file "relay-client-go-on" before
// it sends the last quarter, so that a script can stop a far side while the
// stream runs, and writes "relay-client-result": "ok: ..." or "failed: ...".
// Its exit code is 0 when every frame came back once and in order, else 1.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/relay/GameLogin.h"
#include "tools/relay/RelayFrames.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using tools::relay::Bytes;
using namespace std::chrono_literals;

constexpr size_t kInFlight = 8;
constexpr auto kPace = 10ms;
constexpr auto kLimit = 60s;

std::string Setting(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : otherwise;
}

std::optional<std::string> ReadModulus(const std::string& path) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto name = line.find_first_not_of(" \t");
    if (name == std::string::npos || line.compare(name, 7, "modulus") != 0) continue;
    const auto equals = line.find('=', name);
    if (equals == std::string::npos) continue;
    const auto first = line.find_first_not_of(" \t", equals + 1);
    const auto last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos) continue;
    return line.substr(first, last - first + 1);
  }
  return std::nullopt;
}

int Finish(bool ok, const std::string& text) {
  std::ofstream("relay-client-result") << (ok ? "ok: " : "failed: ") << text << "\n";
  std::cout << "relay client: " << (ok ? "ok: " : "failed: ") << text << std::endl;
  return ok ? 0 : 1;
}

// Frame `index` of the stream: a short text and a filler of varying length.
Bytes StreamFrame(size_t index) {
  const std::string text = "relay stream frame " + std::to_string(index) + " ";
  Bytes body(text.begin(), text.end());
  for (size_t i = 0; i < index % 97; ++i) body.push_back(static_cast<uint8_t>(index + i));
  return tools::relay::ChecksummedFrame(body);
}

// What has come back so far, checked against what was sent.
class Returns {
 public:
  explicit Returns(std::vector<Bytes> expected) : expected_(std::move(expected)) {}

  void add(const Bytes& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_.empty()) return;
    if (count_ < expected_.size() && frame == expected_[count_]) {
      ++count_;
    } else {
      for (size_t i = 0; i < count_; ++i) {
        if (frame == expected_[i]) {
          failure_ = "frame " + std::to_string(i) + " came back twice";
          break;
        }
      }
      if (failure_.empty()) failure_ = "frame " + std::to_string(count_) + " did not come back next";
    }
    changed_.notify_all();
  }
  void fail(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_.empty()) failure_ = reason;
    changed_.notify_all();
  }
  // Waits until at least `count` frames are back, or a failure; false on a
  // failure or when `limit` passes.
  bool waitFor(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return count_ >= count || !failure_.empty(); });
    return failure_.empty() && count_ >= count;
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }
  std::string failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }

 private:
  std::vector<Bytes> expected_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t count_ = 0;
  std::string failure_;
};

bool WaitForFile(const std::string& name, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(name)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace

int main() {
  const unsigned long port = std::strtoul(Setting("RELAY_CLIENT_PORT", "0").c_str(), nullptr, 10);
  const unsigned long count = std::strtoul(Setting("RELAY_CLIENT_FRAMES", "300").c_str(), nullptr, 10);
  if (port == 0 || port > 65535) return Finish(false, "RELAY_CLIENT_PORT names no port");
  if (count < 4 || count > 100000) return Finish(false, "RELAY_CLIENT_FRAMES must lie between 4 and 100000");
  const std::string installFile = Setting("ORVEK_INSTALL_CONFIG", "install.cfg");
  const std::optional<std::string> modulus = ReadModulus(installFile);
  if (!modulus) return Finish(false, "no modulus line in " + installFile);

  tools::relay::GameLoginFields fields;
  std::random_device random;
  for (uint32_t& word : fields.key) word = random();
  fields.sessionKey = "relay-client";
  fields.characterName = "Stand-in";
  std::vector<Bytes> frames;
  try {
    frames.push_back(tools::relay::EchoableGameLogin(fields, *modulus));
  } catch (const std::exception& failure) {
    return Finish(false, std::string("cannot make the login with that modulus: ") + failure.what());
  }
  for (size_t i = 1; i <= count; ++i) frames.push_back(StreamFrame(i));

  // The relay starts its client before it listens.
  asio::io_context io;
  tcp::socket socket(io);
  const tcp::endpoint relay(asio::ip::address_v4::loopback(), static_cast<uint16_t>(port));
  for (const auto end = std::chrono::steady_clock::now() + 30s;;) {
    boost::system::error_code error;
    socket.connect(relay, error);
    if (!error) break;
    socket.close(error);
    if (std::chrono::steady_clock::now() >= end) return Finish(false, "the relay's port did not answer");
    std::this_thread::sleep_for(50ms);
  }

  Returns returns(frames);
  std::thread reader([&] {
    for (;;) {
      uint8_t header[2];
      boost::system::error_code error;
      asio::read(socket, asio::buffer(header), error);
      if (error) return returns.fail("the relay closed the connection");
      Bytes frame(2 + tools::relay::Get16(header));
      frame[0] = header[0];
      frame[1] = header[1];
      asio::read(socket, asio::buffer(frame.data() + 2, frame.size() - 2), error);
      if (error) return returns.fail("the relay closed the connection in a frame");
      returns.add(frame);
    }
  });

  const size_t half = 1 + count / 2, lastQuarter = 1 + count - count / 4;
  bool halfMarked = false;
  std::string failure;
  for (size_t i = 0; i < frames.size() && failure.empty(); ++i) {
    if (!halfMarked && returns.count() >= half) {
      std::ofstream("relay-client-half") << half - 1 << "\n";
      halfMarked = true;
    }
    if (i == lastQuarter) {
      if (!returns.waitFor(half, kLimit)) break;
      if (!halfMarked) std::ofstream("relay-client-half") << half - 1 << "\n";
      halfMarked = true;
      if (!WaitForFile("relay-client-go-on", kLimit)) failure = "no relay-client-go-on file came";
    }
    if (i >= kInFlight && !returns.waitFor(i + 1 - kInFlight, kLimit)) break;
    if (!failure.empty()) break;
    boost::system::error_code error;
    asio::write(socket, asio::buffer(frames[i]), error);
    if (error) failure = "cannot send frame " + std::to_string(i);
    std::this_thread::sleep_for(kPace);
  }
  const bool allBack = failure.empty() && returns.waitFor(frames.size(), kLimit);
  if (failure.empty()) failure = returns.failure();
  if (failure.empty() && !allBack) failure = "only " + std::to_string(returns.count()) + " frames came back";
  boost::system::error_code ignored;
  // Shutting the socket down ends the reader's blocking read.
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  reader.join();
  socket.close(ignored);
  if (!failure.empty()) return Finish(false, failure);
  return Finish(true, "the login and " + std::to_string(count) + " frames came back once and in order");
}

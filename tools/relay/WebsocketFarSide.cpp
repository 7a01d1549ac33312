#include "tools/relay/WebsocketFarSide.h"

// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio.hpp>

#include "platform/Compiler.h"
// GCC 12 at -O3 with the sanitizers takes the empty optional of Beast's HTTP parser for a value read
// uninitialised (a false -Wmaybe-uninitialized of Boost's code): silenced for Beast's lines alone.
ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
ORVEK_GCC_RESTORE
#include <deque>
#include <thread>

namespace tools::relay {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

std::string WebsocketFarSide::Upgrade::field(const std::string& name) const {
  for (const auto& [key, value] : fields) {
    if (beast::iequals(key, name)) return value;
  }
  return {};
}

bool WebsocketFarSide::Upgrade::has(const std::string& name) const {
  for (const auto& field : fields) {
    if (beast::iequals(field.first, name)) return true;
  }
  return false;
}

struct WebsocketFarSide::State : std::enable_shared_from_this<WebsocketFarSide::State> {
  struct Link {
    explicit Link(tcp::socket socket) : ws(std::move(socket)), pongTimer(ws.get_executor()) {}
    websocket::stream<beast::tcp_stream> ws;
    asio::steady_timer pongTimer;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    std::deque<std::vector<uint8_t>> outgoing;
    bool open = false;
  };

  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::acceptor acceptor{io};
  bool refuse = false;
  std::thread thread;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::shared_ptr<Link>> links;  // io thread only
  size_t connections = 0;
  std::vector<Upgrade> upgrades;
  std::vector<Message> messages;
  bool echo = true;
  bool deaf = false;
  std::chrono::milliseconds deafPongEvery{0};

  void notify() { changed.notify_all(); }

  void accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      if (error) return;
      auto link = std::make_shared<Link>(std::move(socket));
      size_t index;
      {
        std::lock_guard<std::mutex> lock(mutex);
        index = connections++;
        links.push_back(link);
      }
      notify();
      http::async_read(beast::get_lowest_layer(link->ws), link->buffer, link->request,
                       [this, link, index](beast::error_code readError, size_t) {
                         if (readError) return;
                         onUpgrade(link, index);
                       });
      accept();
    });
  }

  void onUpgrade(const std::shared_ptr<Link>& link, size_t index) {
    Upgrade upgrade;
    upgrade.target = std::string(link->request.target());
    for (const auto& field : link->request) {
      upgrade.fields.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      upgrades.push_back(upgrade);
    }
    notify();
    if (refuse) {
      auto answer = std::make_shared<http::response<http::string_body>>(http::status::forbidden, 11);
      answer->body() = "no";
      answer->prepare_payload();
      http::async_write(beast::get_lowest_layer(link->ws), *answer,
                        [link, answer](beast::error_code, size_t) { beast::get_lowest_layer(link->ws).close(); });
      return;
    }
    link->ws.read_message_max(1 << 20);
    bool deafLink;
    std::chrono::milliseconds pongEvery;
    {
      std::lock_guard<std::mutex> lock(mutex);
      deafLink = deaf;
      pongEvery = deafPongEvery;
    }
    link->ws.async_accept(link->request, [this, link, index, deafLink, pongEvery](beast::error_code error) {
      if (error) return;
      link->open = true;
      pump(link);
      if (deafLink) {
        pong(link, pongEvery);
      } else {
        read(link, index);
      }
    });
  }

  void read(const std::shared_ptr<Link>& link, size_t index) {
    link->buffer.clear();
    link->ws.async_read(link->buffer, [this, link, index](beast::error_code error, size_t) {
      if (error) {
        link->open = false;
        notify();
        return;
      }
      Message message;
      message.link = index;
      message.binary = link->ws.got_binary();
      auto data = link->buffer.data();
      const auto* bytes = static_cast<const uint8_t*>(data.data());
      message.bytes.assign(bytes, bytes + data.size());
      bool closeSession = message.bytes.size() >= 14 && message.bytes[6] == 0xFF && message.bytes[7] == 0xFF &&
                          message.bytes[8] == 0xFF && message.bytes[9] == 0xFF;
      bool doEcho;
      {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(message);
        doEcho = echo;
      }
      notify();
      if (doEcho && !closeSession) queue(link, message.bytes);
      read(link, index);
    });
  }

  // A pong now, and again every `every` unless that is zero.
  void pong(const std::shared_ptr<Link>& link, std::chrono::milliseconds every) {
    queue(link, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    if (every.count() == 0) return;
    link->pongTimer.expires_after(every);
    link->pongTimer.async_wait([this, link, every](beast::error_code error) {
      if (!error && beast::get_lowest_layer(link->ws).socket().is_open()) pong(link, every);
    });
  }

  void queue(const std::shared_ptr<Link>& link, std::vector<uint8_t> bytes) {
    link->outgoing.push_back(std::move(bytes));
    if (link->outgoing.size() == 1 && link->open) pump(link);
  }

  void pump(const std::shared_ptr<Link>& link) {
    if (link->outgoing.empty()) return;
    link->ws.binary(true);
    link->ws.async_write(asio::buffer(link->outgoing.front()), [this, link](beast::error_code error, size_t) {
      if (error) return;
      link->outgoing.pop_front();
      pump(link);
    });
  }
};

WebsocketFarSide::WebsocketFarSide(bool refuseUpgrade) : state_(std::make_shared<State>()) {
  state_->refuse = refuseUpgrade;
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  state_->acceptor.open(endpoint.protocol());
  state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  state_->acceptor.bind(endpoint);
  state_->acceptor.listen();
  state_->accept();
  state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

WebsocketFarSide::~WebsocketFarSide() {
  state_->io.stop();
  state_->thread.join();
}

uint16_t WebsocketFarSide::port() const { return state_->acceptor.local_endpoint().port(); }

void WebsocketFarSide::setEcho(bool on) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->echo = on;
}

void WebsocketFarSide::sendMessage(size_t link, const std::vector<uint8_t>& bytes) {
  asio::post(state_->io, [state = state_.get(), link, bytes] {
    if (link < state->links.size()) state->queue(state->links[link], bytes);
  });
}

void WebsocketFarSide::setDeaf(bool on, std::chrono::milliseconds pongEvery) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->deaf = on;
  state_->deafPongEvery = pongEvery;
}

void WebsocketFarSide::sendRaw(size_t link, const std::vector<uint8_t>& bytes) {
  asio::post(state_->io, [state = state_.get(), link, bytes] {
    if (link >= state->links.size()) return;
    auto& socket = beast::get_lowest_layer(state->links[link]->ws).socket();
    boost::system::error_code ignored;
    asio::write(socket, asio::buffer(bytes), ignored);
  });
}

void WebsocketFarSide::dropLink(size_t link) {
  asio::post(state_->io, [state = state_.get(), link] {
    if (link < state->links.size()) beast::get_lowest_layer(state->links[link]->ws).close();
  });
}

size_t WebsocketFarSide::connections() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->connections;
}

std::vector<WebsocketFarSide::Upgrade> WebsocketFarSide::upgrades() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->upgrades;
}

std::vector<WebsocketFarSide::Message> WebsocketFarSide::messages() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->messages;
}

bool WebsocketFarSide::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) const {
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock<std::mutex> lock(state_->mutex);
  while (true) {
    lock.unlock();
    if (condition()) return true;
    lock.lock();
    if (state_->changed.wait_until(
            lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50))) ==
            std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline) {
      lock.unlock();
      return condition();
    }
  }
}

}  // namespace tools::relay

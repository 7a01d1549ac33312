/*
 * Accepts connections on one background thread and takes each through an optional TLS handshake,
 * one request and one hand-written response. Every step is an asynchronous Asio operation whose
 * completion handler starts the next, and the handlers share ownership of the connection, so it
 * lives as long as something is pending or it is put aside on purpose. The test's handler runs on
 * that same thread, while the test reads the recorded requests under a mutex and the connection
 * count through an atomic.
 */
#include "tools/net/HttpsTestServer.h"

// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include "platform/Compiler.h"
// GCC 12 at -O3 with the sanitizers takes the empty optional of Beast's HTTP parser for a value read
// uninitialised (a false -Wmaybe-uninitialized of Boost's code): silenced for Beast's lines alone.
ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
ORVEK_GCC_RESTORE

#include <atomic>
#include <thread>

namespace tools {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Sits on the heap behind a pointer, so the address that the thread and the completion handlers
// capture stays the same. The held list is touched on the server's thread alone while that runs
// and needs no lock.
struct HttpsTestServer::State {
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  bool plain = false;
  tcp::acceptor acceptor{io};
  std::function<Response(const Request&)> handler;
  Mode mode = Mode::Answer;
  mutable std::mutex mutex;
  std::vector<Request> requests;
  std::atomic<int> connections{0};
  std::vector<std::shared_ptr<void>> held;  // silent or stalled connections, never answered further
  std::thread thread;

  void accept() {
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (error) return;
      // Counted before the mode is looked at, so silent connections and failed handshakes count
      // too.
      ++connections;
      if (mode == Mode::Silent) {
        // Without this reference the socket would be destroyed at the end of the handler, and the
        // client would see a close instead of silence.
        held.push_back(std::make_shared<tcp::socket>(std::move(socket)));
      } else if (plain) {
        read(std::make_shared<Connection<beast::tcp_stream>>(std::move(socket)));
      } else {
        auto connection = std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(std::move(socket), tls);
        // The deadline covers the handshake; read() replaces it with a fresh one for the request.
        beast::get_lowest_layer(connection->stream).expires_after(std::chrono::seconds(30));
        connection->stream.async_handshake(asio::ssl::stream_base::server, [this, connection](beast::error_code error) {
          if (!error) read(connection);
        });
      }
      // One async_accept takes one connection, so it is started again each time. An accept error
      // returns above and ends the chain.
      accept();
    });
  }

  // Stream is a plain TCP stream or a TLS stream over one. The buffer, request and answer are
  // members because the asynchronous calls refer to them after the function that started them has
  // returned.
  template <typename Stream>
  struct Connection {
    Stream stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    std::string answer;
    explicit Connection(tcp::socket socket) : stream(std::move(socket)) {}
    Connection(tcp::socket socket, asio::ssl::context& tls) : stream(std::move(socket), tls) {}
  };

  template <typename C>
  void read(const std::shared_ptr<C>& connection) {
    beast::get_lowest_layer(connection->stream).expires_after(std::chrono::seconds(30));
    http::async_read(connection->stream, connection->buffer, connection->request,
                     [this, connection](beast::error_code readError, size_t) {
                       if (readError) return;
                       respond(connection);
                     });
  }

  // Ends the sending side after a plain answer; the socket itself closes when the last reference
  // to the connection goes.
  static void finish(const std::shared_ptr<Connection<beast::tcp_stream>>& connection) {
    beast::error_code ignored;
    connection->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }
  // The TLS counterpart sends close_notify first. The empty handler captures the connection to
  // keep it alive until the shutdown completes.
  static void finish(const std::shared_ptr<Connection<beast::ssl_stream<beast::tcp_stream>>>& connection) {
    connection->stream.async_shutdown([connection](beast::error_code) {});
  }

  template <typename C>
  void respond(const std::shared_ptr<C>& connection) {
    Request request;
    request.method = std::string(connection->request.method_string());
    request.target = std::string(connection->request.target());
    // Beast holds the version as a number, so 11 becomes "1.1".
    request.version =
        std::to_string(connection->request.version() / 10) + "." + std::to_string(connection->request.version() % 10);
    for (const auto& field : connection->request) request.fieldNames.emplace_back(field.name_string());
    request.host = std::string(connection->request[http::field::host]);
    request.userAgent = std::string(connection->request[http::field::user_agent]);
    {
      // The request is recorded before the handler runs, so a client that has its answer finds it
      // in requests(). The lock ends before the handler is called, which may therefore call
      // requests() itself or block.
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(request);
    }
    Response answer = handler(request);
    // Waiting here holds up every other connection as well, since a single thread runs them all.
    if (answer.before) answer.before();
    std::string& text = connection->answer;
    // The header is put together as text, so its length can disagree with the body: a body of 5
    // bytes with a claimed length of 10 goes out as "Content-Length: 10" and 5 bytes.
    text = "HTTP/1.1 " + std::to_string(answer.status) + " " +
           std::string(http::obsolete_reason(static_cast<http::status>(answer.status))) + "\r\n";
    text += "Content-Type: text/plain\r\nConnection: close\r\n";
    // endByClose wins over a claimed length: no length is sent at all.
    if (!answer.endByClose)
      text += "Content-Length: " + std::to_string(answer.claimedLength ? *answer.claimedLength : answer.body.size()) +
              "\r\n";
    for (const auto& field : answer.fields) text += field.first + ": " + field.second + "\r\n";
    text += "\r\n";
    // substr stops at the end of the body, so the default npos sends all of it.
    text += answer.body.substr(0, answer.sendBytes);
    const bool stall = answer.stall;
    // The 30 seconds set in read() keep running while the handler holds the answer back; without
    // this a long wait would make the write time out.
    beast::get_lowest_layer(connection->stream).expires_never();
    // asio::buffer does not copy, so the text has to stay in the connection until the write is
    // done.
    asio::async_write(connection->stream, asio::buffer(text),
                      [this, connection, stall](beast::error_code error, size_t) {
                        if (error) return;
                        if (stall) {
                          held.push_back(connection);
                        } else {
                          finish(connection);
                        }
                      });
  }
};

HttpsTestServer::HttpsTestServer(const TestPki& pki, std::function<Response(const Request&)> handler, Mode mode,
                                 uint16_t port)
    : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  state_->mode = mode;
  state_->tls.use_certificate_chain_file(pki.certFile);
  state_->tls.use_private_key_file(pki.keyFile, asio::ssl::context::pem);
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  state_->acceptor.open(endpoint.protocol());
  state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  state_->acceptor.bind(endpoint);
  state_->acceptor.listen();
  // The first accept is queued before the thread starts, because run() returns at once when there
  // is no work.
  state_->accept();
  state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

HttpsTestServer::HttpsTestServer(std::function<Response(const Request&)> handler, Mode mode, uint16_t port)
    : state_(std::make_unique<State>()) {
  // Set before accept(), which chooses the kind of connection by it; the TLS context stays unused.
  state_->plain = true;
  state_->handler = std::move(handler);
  state_->mode = mode;
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  state_->acceptor.open(endpoint.protocol());
  state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  state_->acceptor.bind(endpoint);
  state_->acceptor.listen();
  state_->accept();
  state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

HttpsTestServer::~HttpsTestServer() {
  // stop() lets a handler already running finish, so a test that blocks one must release it before
  // the join can return.
  state_->io.stop();
  state_->thread.join();
}

void HttpsTestServer::offerOnlyOldTls() {
  SSL_CTX* native = state_->tls.native_handle();
  // Newer OpenSSL releases refuse TLS 1.0 and 1.1 above security level 0, whatever the version
  // limits allow.
  SSL_CTX_set_security_level(native, 0);
  SSL_CTX_set_min_proto_version(native, TLS1_VERSION);
  SSL_CTX_set_max_proto_version(native, TLS1_1_VERSION);
}

// Asks the socket, so a server made with port 0 reports the port it was really given.
uint16_t HttpsTestServer::port() const { return state_->acceptor.local_endpoint().port(); }

std::string HttpsTestServer::origin() const {
  return std::string(state_->plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(port());
}

std::vector<HttpsTestServer::Request> HttpsTestServer::requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

int HttpsTestServer::connections() const { return state_->connections; }

}  // namespace tools

#include "tools/net/HttpsTestServer.h"

#include <utility>  // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <thread>

namespace tools {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct HttpsTestServer::State {
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  std::function<Response(const Request&)> handler;
  Mode mode = Mode::Answer;
  mutable std::mutex mutex;
  std::vector<Request> requests;
  std::atomic<int> connections{0};
  std::vector<std::shared_ptr<tcp::socket>> silent;  // held open, never answered
  std::thread thread;

  void accept() {
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (error) return;
      ++connections;
      if (mode == Mode::Silent) {
        silent.push_back(std::make_shared<tcp::socket>(std::move(socket)));
      } else {
        serve(std::move(socket));
      }
      accept();
    });
  }

  struct Connection {
    beast::ssl_stream<beast::tcp_stream> stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::response<http::string_body> response;
    Connection(tcp::socket socket, asio::ssl::context& tls) : stream(std::move(socket), tls) {}
  };

  void serve(tcp::socket socket) {
    auto connection = std::make_shared<Connection>(std::move(socket), tls);
    beast::get_lowest_layer(connection->stream).expires_after(std::chrono::seconds(30));
    connection->stream.async_handshake(asio::ssl::stream_base::server, [this, connection](beast::error_code error) {
      if (error) return;
      http::async_read(connection->stream, connection->buffer, connection->request,
                       [this, connection](beast::error_code readError, size_t) {
                         if (readError) return;
                         respond(connection);
                       });
    });
  }

  void respond(const std::shared_ptr<Connection>& connection) {
    Request request;
    request.method = std::string(connection->request.method_string());
    request.target = std::string(connection->request.target());
    request.version = std::to_string(connection->request.version() / 10) + "." +
                      std::to_string(connection->request.version() % 10);
    for (const auto& field : connection->request) request.fieldNames.emplace_back(field.name_string());
    request.host = std::string(connection->request[http::field::host]);
    request.userAgent = std::string(connection->request[http::field::user_agent]);
    {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(request);
    }
    Response answer = handler(request);
    connection->response.version(11);
    connection->response.result(static_cast<unsigned>(answer.status));
    connection->response.set(http::field::content_type, "text/plain");
    connection->response.body() = answer.body;
    connection->response.keep_alive(false);
    connection->response.prepare_payload();
    http::async_write(connection->stream, connection->response, [connection](beast::error_code error, size_t) {
      if (error) return;
      connection->stream.async_shutdown([connection](beast::error_code) {});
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
  state_->accept();
  state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

HttpsTestServer::~HttpsTestServer() {
  state_->io.stop();
  state_->thread.join();
}

void HttpsTestServer::offerOnlyOldTls() {
  SSL_CTX* native = state_->tls.native_handle();
  SSL_CTX_set_security_level(native, 0);
  SSL_CTX_set_min_proto_version(native, TLS1_VERSION);
  SSL_CTX_set_max_proto_version(native, TLS1_1_VERSION);
}

uint16_t HttpsTestServer::port() const { return state_->acceptor.local_endpoint().port(); }

std::vector<HttpsTestServer::Request> HttpsTestServer::requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

int HttpsTestServer::connections() const { return state_->connections; }

}  // namespace tools

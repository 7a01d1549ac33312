/*
 * Runs one HTTPS GET as a chain of asynchronous steps, each started by the handler of the one
 * before: lookup, connect, handshake, write, header, body. Every path, failed or not, ends in
 * finish, which reports the result a single time. The blocking fetch drives the same chain on an
 * io_context of its own and turns the result into a plain text.
 */
#include "HttpsGet.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/Compiler.h"
// GCC 12 at -O3 with the sanitizers takes the empty optional of Beast's HTTP parser for a value read
// uninitialised (a false -Wmaybe-uninitialized of Boost's code): silenced for Beast's lines alone.
ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
ORVEK_GCC_RESTORE
#include <iostream>
#include <memory>
#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

void configureTlsContext(asio::ssl::context& context, const std::string& caFile) {
  SSL_CTX* native = context.native_handle();
  SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
  context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_compression);
  // This has the certificate chain checked; the match with the host is set for each connection in
  // prepareTls.
  context.set_verify_mode(asio::ssl::verify_peer);
  boost::system::error_code ignored;  // a missing file fails every handshake: nothing is trusted
  if (caFile.empty()) {
    context.set_default_verify_paths(ignored);
  } else {
    context.load_verify_file(caFile, ignored);
  }
}

namespace {

constexpr size_t kBodyLimit = 8 * 1024 * 1024;

// Each pending handler holds a shared pointer to the exchange, so it lives until the last of them
// is done and needs no other owner.
class HttpsExchange : public std::enable_shared_from_this<HttpsExchange> {
 public:
  HttpsExchange(asio::io_context& io, asio::ssl::context& tls, const WebServer& server, const std::string& target,
                const HttpsExchangeOptions& options, std::function<void(const HttpsResult&)> done)
      : lookup_(options.lookup ? options.lookup : std::make_shared<NameLookup>(io, server.host)),
        stream_(io, tls),
        deadline_(io),
        server_(server),
        target_(target),
        options_(options),
        done_(std::move(done)) {}

  void start() {
    auto self = shared_from_this();
    if (options_.limitWholeExchange) {
      deadline_.expires_after(options_.timeLimit);
      deadline_.async_wait([self](boost::system::error_code error) {
        // An error means that finish cancelled the timer. The finished_ test covers an expiry that
        // was already queued when the exchange ended.
        if (error || self->finished_) return;
        // Set before the close, which makes the pending operation fail with an abort; finish then
        // reports a timeout in place of that error.
        self->timedOut_ = true;
        // During the lookup no socket operation is pending, so closing the stream would wake no
        // handler and finish has to be called directly.
        if (self->looking_) {
          // The lookup goes on by itself; its answer is not waited for.
          self->lookup_->cancel(self->lookupTicket_);
          return self->finish(beast::error::timeout);
        }
        beast::get_lowest_layer(self->stream_).close();
      });
    }
    if (boost::system::error_code error = prepareTls()) return finish(error);
    looking_ = true;
    lookupTicket_ =
        lookup_->start(server_.port, [self](boost::system::error_code error, const NameLookup::Endpoints& endpoints) {
          self->looking_ = false;
          // The answer can arrive after the deadline has ended the exchange; it must not open a
          // connection then.
          if (self->finished_) return;
          if (!error && endpoints.empty()) error = asio::error::host_not_found;
          if (error) return self->finish(error);
          self->connect(endpoints);
        });
  }

 private:
  // Server name indication (for names, not for address literals) and the
  // name or address the certificate must be valid for.
  boost::system::error_code prepareTls() {
    SSL* ssl = stream_.native_handle();
    boost::system::error_code notAddress;
    asio::ip::make_address(server_.host, notAddress);
    bool ok;
    if (notAddress) {
      ok = SSL_set_tlsext_host_name(ssl, server_.host.c_str()) == 1 && SSL_set1_host(ssl, server_.host.c_str()) == 1;
    } else {
      ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), server_.host.c_str()) == 1;
    }
    if (ok) return {};
    return boost::system::error_code(static_cast<int>(ERR_get_error()), asio::error::get_ssl_category());
  }

  void connect(const NameLookup::Endpoints& results) {
    auto self = shared_from_this();
    // Set once and not renewed, so the one limit runs through all the steps up to the end of the
    // read.
    if (!options_.limitWholeExchange) beast::get_lowest_layer(stream_).expires_after(options_.timeLimit);
    beast::get_lowest_layer(stream_).async_connect(
        results, [self](boost::system::error_code error, const tcp::endpoint&) {
          if (error) return self->finish(error);
          self->stream_.async_handshake(asio::ssl::stream_base::client, [self](boost::system::error_code error) {
            if (error) return self->finish(error);
            self->send();
          });
        });
  }

  void send() {
    request_.method(http::verb::get);
    request_.target(target_);
    request_.version(11);
    // The port is left out when it is the HTTPS default; with 8443 the field reads host:8443.
    request_.set(http::field::host,
                 server_.port == 443 ? server_.host : server_.host + ":" + std::to_string(server_.port));
    request_.set(http::field::user_agent, "Boost.Beast/300");
    auto self = shared_from_this();
    http::async_write(stream_, request_, [self](boost::system::error_code error, size_t) {
      if (error) return self->finish(error);
      self->parser_.emplace();
      self->parser_->body_limit(kBodyLimit);
      // The header alone first: a Content-Length above the limit is refused
      // before any of the body is taken, also when the body arrives in the
      // same read as the header.
      http::async_read_header(
          self->stream_, self->buffer_, *self->parser_, [self](boost::system::error_code error, size_t) {
            if (error) return self->finish(error);
            http::async_read(self->stream_, self->buffer_, *self->parser_,
                             [self](boost::system::error_code error, size_t) { self->onRead(error); });
          });
    });
  }

  void onRead(boost::system::error_code error) {
    if (error) return finish(error);
    result_.status = parser_->get().result_int();
    result_.body = std::move(parser_->get().body());
    // Counted through the weak pointer, since a shared_from_this here would add an owner of its
    // own.
    result_.useCount = weak_from_this().use_count();
    if (!options_.shutdownTls) {
      beast::get_lowest_layer(stream_).close();
      return finish({});
    }
    auto self = shared_from_this();
    // If the deadline closes the socket during the shutdown, the answer still stands, because
    // finish gets no error.
    stream_.async_shutdown([self](boost::system::error_code) {  // its errors do not matter
      beast::get_lowest_layer(self->stream_).close();
      self->finish({});
    });
  }

  void finish(boost::system::error_code error) {
    if (finished_) return;
    finished_ = true;
    // Also lets go of the timer handler, which otherwise would hold the exchange and keep io.run
    // busy until the limit.
    deadline_.cancel();
    if (error) {
      beast::get_lowest_layer(stream_).close();
      result_.error = timedOut_ ? make_error_code(beast::error::timeout) : error;
    }
    done_(result_);
  }

  std::shared_ptr<NameLookup> lookup_;
  uint64_t lookupTicket_ = 0;
  bool looking_ = false;
  beast::ssl_stream<beast::tcp_stream> stream_;
  asio::steady_timer deadline_;
  WebServer server_;
  std::string target_;
  HttpsExchangeOptions options_;
  std::function<void(const HttpsResult&)> done_;
  // The request, parser and buffer are members because the asynchronous operations use them after
  // the starting call has returned.
  http::request<http::empty_body> request_;
  std::optional<http::response_parser<http::string_body>> parser_;
  // Keeps body bytes that came along with the header for the read that follows.
  beast::flat_buffer buffer_;
  HttpsResult result_;
  bool finished_ = false;
  bool timedOut_ = false;
};

}  // namespace

void startHttpsExchange(asio::io_context& io, asio::ssl::context& tls, const WebServer& server,
                        const std::string& target, const HttpsExchangeOptions& options,
                        std::function<void(const HttpsResult&)> done) {
  // The temporary pointer goes away after this line; from then on the handlers alone keep the
  // exchange.
  std::make_shared<HttpsExchange>(io, tls, server, target, options, std::move(done))->start();
}

std::string httpsGet(const WebServer& server, const std::string& target, std::chrono::milliseconds timeLimit) {
  asio::io_context io;
  asio::ssl::context tls(asio::ssl::context::tls_client);
  configureTlsContext(tls, server.caFile);
  HttpsExchangeOptions options;
  options.timeLimit = timeLimit;
  options.limitWholeExchange = true;
  options.shutdownTls = true;
  HttpsResult result;
  startHttpsExchange(io, tls, server, target, options, [&result](const HttpsResult& done) { result = done; });
  // Returns once no work is left, so the handler has filled result by then.
  io.run();
  if (result.error) {
    std::cerr << "Error: " << result.error.message() << std::endl;
    return {};
  }
  // Any other status, a redirect 302 for instance, gives the empty text without a message.
  return result.status == 200 ? result.body : std::string();
}

std::string httpsGet(const std::string& host, const std::string& target) {
  return httpsGet(WebServer{host, 443, ""}, target);
}

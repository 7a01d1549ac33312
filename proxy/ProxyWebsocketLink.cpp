#include "ProxyWebsocketLink.h"

#include "Proxy.h"
#include "RelayLog.h"

std::shared_ptr<Proxy> MakeWebsocketLink(boost::asio::io_context&, const std::string& host, uint16_t port,
                                         int32_t) {
  RelayLogLine(RelayLogStream::Err,
               "No WebSocket link in this build for " + host + ":" + std::to_string(port));
  return nullptr;
}

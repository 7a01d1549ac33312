// The configuration text comes from the network: any bytes must parse to a
// configuration or a reason, with ports in range, no more proxy lines than
// their bound, and client names that are bare file names.
#include "ProxyConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ProxyConfig config;
  std::string reason = parseConfigText(text, config);
  if (reason.empty() && (config.listenPorts.empty() || config.proxyLines.empty())) __builtin_trap();
  if (config.proxyLines.size() > kMaxProxyLines) __builtin_trap();
  for (uint16_t port : config.listenPorts) {
    if (port == 0) __builtin_trap();
  }
  for (const ProxyLine& line : config.proxyLines) {
    if (line.port < 1 || line.port > 65535 || line.host.empty()) __builtin_trap();
  }
  for (const std::string& name : config.clientNames) {
    std::string bare = bareClientName(name);
    if (bare.find('/') != std::string::npos || bare.find('\\') != std::string::npos ||
        bare.find("..") != std::string::npos) {
      __builtin_trap();
    }
  }
  return 0;
}

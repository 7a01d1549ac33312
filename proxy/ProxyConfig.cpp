#include "ProxyConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string_view>

#include "RelayLog.h"
#include "platform/sys/InstanceLock.h"

namespace {

// Whether text[start, end) holds more than the white space that stream input
// skips between tokens.
bool HoldsAToken(const std::string& text, size_t start, size_t end) {
  for (size_t i = start; i < end; ++i) {
    if (std::string_view(" \t\r\n\v\f").find(text[i]) == std::string_view::npos) return true;
  }
  return false;
}

bool ReadPort(std::istream& in, int32_t* port) {
  int32_t value;
  if (!(in >> value) || value < 1 || value > 65535) return false;
  *port = value;
  return true;
}

std::istringstream LineStream(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  return in;
}

bool ParseNumber(const char* text, long low, long high, long* value) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (*end != 0 || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// Port numbers separated by white space; false when the text is missing or
// holds anything else.
bool ParsePorts(const char* text, std::set<uint16_t>& ports) {
  if (text == nullptr) return false;
  std::istringstream in = LineStream(text);
  ports.clear();
  long port;
  for (std::string word; in >> word;) {
    if (!ParseNumber(word.c_str(), 1, 65535, &port)) return false;
    ports.insert(static_cast<uint16_t>(port));
  }
  return true;
}

}  // namespace

ProxySettings settingsFromEnvironment(const std::function<const char*(const char*)>& lookup) {
  ProxySettings settings;
  auto text = [&](const char* name, std::string& into) {
    const char* value = lookup(name);
    if (value != nullptr && value[0] != 0) into = value;
  };
  text("PELMARIS_WEB_HOST", settings.webServer.host);
  text("PELMARIS_CA_FILE", settings.webServer.caFile);
  text("PELMARIS_PROXY_HOST", settings.defaultProxyHost);
  long port;
  if (ParseNumber(lookup("PELMARIS_WEB_PORT"), 1, 65535, &port)) settings.webServer.port = static_cast<uint16_t>(port);
  std::set<uint16_t> ports;
  // An empty list means no WebSocket links.
  if (ParsePorts(lookup("PELMARIS_WEBSOCKET_PORTS"), ports)) settings.websocketPorts = ports;
  if (ParsePorts(lookup("PELMARIS_DEFAULT_PORTS"), ports) && !ports.empty()) settings.defaultListenPorts = ports;
  if (const char* names = lookup("PELMARIS_DEFAULT_CLIENTS")) {
    std::istringstream in = LineStream(names);
    std::vector<std::string> parsed;
    for (std::string word; in >> word;) parsed.push_back(word);
    if (!parsed.empty()) settings.defaultClientNames = parsed;
  }
  settings.lockFile = platform::sys::DefaultInstanceLockPath(kInstanceLockName);
  text("PELMARIS_LOCK_FILE", settings.lockFile);
  return settings;
}

ProxySettings settingsFromEnvironment() {
  return settingsFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string defaultConfigText(const ProxySettings& settings) {
  // Word lists, each word after a space but the first.
  std::string ports, names;
  for (uint16_t port : settings.defaultListenPorts) {
    if (!ports.empty()) ports += ' ';
    ports += std::to_string(port);
  }
  for (const std::string& name : settings.defaultClientNames) {
    if (!names.empty()) names += ' ';
    names += name;
  }
  std::string line = settings.defaultProxyHost;
  line += " 7186\n";
  std::string text = ports;
  text += '\n';
  text += names;
  text += '\n';
  for (int i = 0; i < 3; ++i) text += line;
  return text;
}

std::string defaultConfigText(const std::string& proxyHost) {
  ProxySettings settings;
  settings.defaultProxyHost = proxyHost;
  return defaultConfigText(settings);
}

std::string parseConfigText(const std::string& text, ProxyConfig& config) {
  config.listenPorts.clear();
  config.clientNames.clear();
  config.proxyLines.clear();
  config.ignoredLines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (config.proxyLines.size() == kMaxProxyLines) {
      if (HoldsAToken(text, start, end)) ++config.ignoredLines;
      start = end + 1;
      continue;
    }
    std::istringstream in = LineStream(text.substr(start, end - start));
    start = end + 1;
    if (config.listenPorts.empty()) {
      // Ports until the first token that is no port number.
      int32_t port;
      while (ReadPort(in, &port)) config.listenPorts.insert(static_cast<uint16_t>(port));
    } else if (config.clientNames.empty()) {
      std::string word;
      while (in >> word) config.clientNames.push_back(word);
    } else {
      ProxyLine line;
      if (!(in >> line.host) || !ReadPort(in, &line.port)) continue;
      if (!(in >> line.bias)) line.bias = 0;
      config.proxyLines.push_back(line);
    }
  }
  if (config.listenPorts.empty()) return "Didn't find any port to bind in config";
  if (config.proxyLines.empty()) return "Didn't find any proxy in config";
  return {};
}

std::string bareClientName(const std::string& configured) {
  std::string name = configured;
  if (name.size() >= 4) {
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (suffix == ".exe") name.resize(name.size() - 4);
  }
  if (name.empty() || name.find("..") != std::string::npos) return {};
  for (char c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return {};
  }
  return name;
}

std::string findClient(const std::vector<std::string>& clientNames,
                       const std::function<bool(const std::string&)>& fileExists,
                       const std::function<bool(const std::string&)>& isDirectory) {
  const std::string fallback = isDirectory("./bin") ? "./bin/" : "./";
  for (const std::string& configured : clientNames) {
    std::string name = bareClientName(configured);
    if (name.empty()) continue;
    if (fileExists("./" + name)) return "./" + name;
    if (fileExists(fallback + name)) return fallback + name;
  }
  return {};
}

bool fileExists(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return file.is_open() && !isDirectory(path);
}

bool isDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string loadConfig(ProxyConfig& config, const ProxySettings& settings, const std::function<std::string()>& fetch) {
  std::string text = fetch();
  if (text.empty()) text = defaultConfigText(settings);
  std::string reason = parseConfigText(text, config);
  if (!reason.empty()) return reason;
  if (config.ignoredLines > 0) {
    RelayLogLine(RelayLogStream::Err, "Relay: the proxy list is taken up to " + std::to_string(kMaxProxyLines) +
                                          " proxy lines; the " + std::to_string(config.ignoredLines) +
                                          " lines after them are ignored");
  }
  config.clientPath = findClient(config.clientNames, fileExists, isDirectory);
  return {};
}

std::string portList(const std::set<uint16_t>& ports) {
  std::string list;
  for (uint16_t port : ports) {
    if (!list.empty()) list += ",";
    list += std::to_string(port);
  }
  return list;
}

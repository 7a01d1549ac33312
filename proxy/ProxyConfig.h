// The relay's configuration: its text grammar, the built-in default text, the
// installation settings, and the search for the client's executable.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HttpsGet.h"

struct ProxyLine {
  std::string host;
  int32_t port = 0;  // 1 to 65535
  int32_t bias = 0;
};

// Proxy lines a configuration may hold. Each becomes a link with a connection
// of its own, its own name lookup and a ping a second, and every session
// weighs all of them twice a second; the descriptors of the links come out of
// the reserve beside the sessions (at most 128, see SessionsForDescriptors),
// of which this leaves half to the lookups, the announce and the window.
inline constexpr size_t kMaxProxyLines = 64;

struct ProxyConfig {
  std::set<uint16_t> listenPorts;        // ascending, no duplicates
  std::vector<std::string> clientNames;  // as written in the text
  std::vector<ProxyLine> proxyLines;     // at most kMaxProxyLines
  // Lines after the last proxy line taken that hold something: ignored.
  size_t ignoredLines = 0;
  int max_connections = 2;  // upstream links per session
  std::string clientPath;   // the client found, e.g. "./Orvek"; empty: none
};

// Settings of the installation, read from the environment; each keeps its
// default when its variable is unset or invalid:
//   PELMARIS_WEB_HOST, PELMARIS_WEB_PORT   the configuration and announce server
//   PELMARIS_CA_FILE                       trusted roots (PEM) for it; default the system's store
//   PELMARIS_PROXY_HOST                    the proxy host of the built-in default text
//   PELMARIS_WEBSOCKET_PORTS               proxy ports reached over WebSocket, e.g. "80 2095"
//   PELMARIS_LOCK_FILE                     the single-instance lock
//   PELMARIS_DEFAULT_PORTS                 the listen ports of the built-in default text, e.g. "7161 7162"
//   PELMARIS_DEFAULT_CLIENTS               its client names, e.g. "Orvek.exe client.exe"
struct ProxySettings {
  WebServer webServer{"www.pelmaris.example", 443, ""};
  std::string defaultProxyHost = "proxy.pelmaris.example";
  std::set<uint16_t> defaultListenPorts{7161, 7162, 7165};
  std::vector<std::string> defaultClientNames{"client-test.exe", "client-pelmaris.exe", "client-pelmaris-ssl-fix.exe",
                                              "Orvek.exe", "client.exe"};
  std::set<uint16_t> websocketPorts{80, 2095};
  std::string lockFile;  // filled with the user's default by settingsFromEnvironment
  std::chrono::milliseconds fetchTimeLimit{10000};
};
ProxySettings settingsFromEnvironment(const std::function<const char*(const char*)>& lookup);
ProxySettings settingsFromEnvironment();

// The name of the single-instance lock.
inline constexpr const char* kInstanceLockName = "{BA49C45E-B29A-4359-A08C-51B65B6671AD}";

// Five lines: the ports, the client names and three lines of the proxy host
// on port 7186, as the settings give them.
std::string defaultConfigText(const ProxySettings& settings);
// The same with the built-in ports and client names.
std::string defaultConfigText(const std::string& proxyHost);

// Fills `config` from the text; returns the empty text, or the reason why the
// text is no usable configuration. Once kMaxProxyLines proxy lines are taken,
// the rest of the text is not read, only its lines counted.
std::string parseConfigText(const std::string& text, ProxyConfig& config);

// The file name under which a configured client name is searched for and
// watched: ".exe" dropped; empty (refused) for a name with a folder part,
// "..", control bytes, or nothing left.
std::string bareClientName(const std::string& configured);

// The first configured client found: "./" + name, else the fall-back folder
// ("./bin/" when "./bin" is a folder) + name; empty when none is found.
std::string findClient(const std::vector<std::string>& clientNames,
                       const std::function<bool(const std::string&)>& fileExists,
                       const std::function<bool(const std::string&)>& isDirectory);

bool fileExists(const std::string& path);  // can be opened for reading
bool isDirectory(const std::string& path);

// Fetches the text (`fetch` gives the empty text on any failure), falls back
// to the built-in default when it is empty, parses it and finds the client.
// Proxy lines over the bound are logged in one line.
std::string loadConfig(ProxyConfig& config, const ProxySettings& settings, const std::function<std::string()>& fetch);

// "7161,7162,7165": the ports for messages.
std::string portList(const std::set<uint16_t>& ports);

#include "ProxyConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "RelayTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct ConfigCase {
  const char* name;
  std::string text;
  std::string reason;
  std::set<uint16_t> ports;
  std::vector<std::string> clients;
  std::vector<std::tuple<std::string, int32_t, int32_t>> proxies;
};

TEST(ConfigText, ParsesToTheExpectedValues) {
  const ConfigCase cases[] = {
      {"default",
       defaultConfigText("relay.test"),
       "",
       {7161, 7162, 7165},
       {"client-test.exe", "client-pelmaris.exe", "client-pelmaris-ssl-fix.exe", "Orvek.exe", "client.exe"},
       {{"relay.test", 7186, 0}, {"relay.test", 7186, 0}, {"relay.test", 7186, 0}}},
      {"crlf lines", "7161\r\nOrvek.exe\r\nhost 7186 -15\r\n", "", {7161}, {"Orvek.exe"}, {{"host", 7186, -15}}},
      {"last line without LF", "7161\nOrvek\nhost 7186", "", {7161}, {"Orvek"}, {{"host", 7186, 0}}},
      {"lines before the ports and empty lines are skipped",
       "# ports\n\nabc 7000\n7161 7162\n\n\nOrvek\n\nh 1\n",
       "",
       {7161, 7162},
       {"Orvek"},
       {{"h", 1, 0}}},
      {"ports stop at a word", "7161 abc 7162\nc\nh 2\n", "", {7161}, {"c"}, {{"h", 2, 0}}},
      {"ports stop at a number glued to a letter", "7161x 7162\nc\nh 2\n", "", {7161}, {"c"}, {{"h", 2, 0}}},
      {"sorted, duplicates once", "7165 7161 7165 +7162\nc\nh 2\n", "", {7161, 7162, 7165}, {"c"}, {{"h", 2, 0}}},
      {"ports stop at one outside 1 to 65535", "7161 70000 7162\nc\nh 2\n", "", {7161}, {"c"}, {{"h", 2, 0}}},
      {"a ports line of only bad ports is skipped",
       "0\n-5 7161\n65536\n65535\nc\nh 2\n",
       "",
       {65535},
       {"c"},
       {{"h", 2, 0}}},
      {"beyond 32 bits is no integer", "99999999999 7161\n7162\nc\nh 2\n", "", {7162}, {"c"}, {{"h", 2, 0}}},
      {"tabs, vertical tabs and form feeds separate",
       "7161\t7162\v7163\f7164\nc\td\nh\t7186\t3\n",
       "",
       {7161, 7162, 7163, 7164},
       {"c", "d"},
       {{"h", 7186, 3}}},
      {"proxy lines: missing port, bad bias, extra words",
       "1\nc\nhostonly\nh 7186 abc\nh 7186 5 more\nh 7186 -0\n",
       "",
       {1},
       {"c"},
       {{"h", 7186, 0}, {"h", 7186, 5}, {"h", 7186, 0}}},
      {"proxy lines: port outside 1 to 65535 drops the line",
       "1\nc\nh 0\nh 65536\nh -1\nh 65535 2\n",
       "",
       {1},
       {"c"},
       {{"h", 65535, 2}}},
      {"proxy port glued to text", "1\nc\nh 7186abc\n", "", {1}, {"c"}, {{"h", 7186, 0}}},
      {"no ports", "abc\nc\nh 1\n", "Didn't find any port to bind in config", {}, {}, {}},
      {"only white space", " \n\t\r\n", "Didn't find any port to bind in config", {}, {}, {}},
      {"no client names, so no proxies", "7161\n", "Didn't find any proxy in config", {7161}, {}, {}},
      {"no proxy lines", "7161\nOrvek\nbroken\n", "Didn't find any proxy in config", {7161}, {"Orvek"}, {}},
  };
  for (const ConfigCase& c : cases) {
    ProxyConfig config;
    EXPECT_EQ(parseConfigText(c.text, config), c.reason) << c.name;
    EXPECT_EQ(config.listenPorts, c.ports) << c.name;
    EXPECT_EQ(config.clientNames, c.clients) << c.name;
    std::vector<std::tuple<std::string, int32_t, int32_t>> proxies;
    for (const ProxyLine& line : config.proxyLines) proxies.emplace_back(line.host, line.port, line.bias);
    EXPECT_EQ(proxies, c.proxies) << c.name;
    EXPECT_EQ(config.max_connections, 2);
  }
}

TEST(ConfigText, DefaultTextIsFiveLines) {
  EXPECT_EQ(defaultConfigText("p.test"),
            "7161 7162 7165\n"
            "client-test.exe client-pelmaris.exe client-pelmaris-ssl-fix.exe Orvek.exe client.exe\n"
            "p.test 7186\np.test 7186\np.test 7186\n");
}

TEST(ClientNames, OnlyBareNamesWithExeDropped) {
  const std::pair<std::string, std::string> cases[] = {
      {"Orvek.exe", "Orvek"},
      {"Orvek.EXE", "Orvek"},
      {"Orvek", "Orvek"},
      {"client.exe.exe", "client.exe"},
      {".exe", ""},
      {"bin/Orvek", ""},
      {"..\\Orvek.exe", ""},
      {"..", ""},
      {"a..b", ""},
      {"/usr/bin/id", ""},
      {"tab\tname", ""},
      {"del\x7F", ""},
      {"caf\xE9.exe", "caf\xE9"},
  };
  for (const auto& [configured, bare] : cases) EXPECT_EQ(bareClientName(configured), bare) << configured;
}

// A file system of names for the search.
struct Files {
  std::set<std::string> files;
  bool binFolder = false;
  std::string find(const std::vector<std::string>& names) const {
    return findClient(
        names, [&](const std::string& path) { return files.count(path) > 0; },
        [&](const std::string& path) { return binFolder && path == "./bin"; });
  }
};

TEST(ClientSearch, CurrentFolderFirstThenBinInTheOrderOfTheNames) {
  EXPECT_EQ((Files{{"./bin/Orvek"}, true}.find({"Orvek.exe"})), "./bin/Orvek");
  EXPECT_EQ((Files{{"./bin/Orvek"}, false}.find({"Orvek.exe"})), "");
  EXPECT_EQ((Files{{"./Orvek", "./bin/Orvek"}, true}.find({"Orvek.exe"})), "./Orvek");
  EXPECT_EQ((Files{{"./client", "./bin/Orvek"}, true}.find({"Orvek.exe", "client.exe"})), "./bin/Orvek");
  EXPECT_EQ((Files{{"./client"}, true}.find({"Orvek.exe", "client.exe"})), "./client");
  EXPECT_EQ((Files{{"./Orvek"}, false}.find({"../Orvek", "bin/Orvek"})), "");
  EXPECT_EQ((Files{{}, true}.find({})), "");
}

TEST(ClientSearch, RealFilesRelativeToTheCurrentFolder) {
  fs::path old = fs::current_path();
  fs::path dir = fs::temp_directory_path() /
                 ("clientsearch-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(dir / "bin" / "folder");
  std::ofstream(dir / "bin" / "client-test") << "x";
  fs::current_path(dir);
  EXPECT_EQ(findClient({"folder", "client-test.exe"}, fileExists, isDirectory), "./bin/client-test");
  EXPECT_FALSE(fileExists("./bin/folder"));
  fs::current_path(old);
  fs::remove_all(dir);
}

TEST(LoadConfig, EmptyFetchFallsBackToTheDefaultText) {
  ProxySettings settings;
  settings.defaultProxyHost = "fallback.test";
  ProxyConfig config;
  EXPECT_EQ(loadConfig(config, settings, [] { return std::string(); }), "");
  ASSERT_EQ(config.proxyLines.size(), 3u);
  EXPECT_EQ(config.proxyLines[0].host, "fallback.test");
  EXPECT_EQ(config.listenPorts, (std::set<uint16_t>{7161, 7162, 7165}));

  ProxyConfig fetched;
  EXPECT_EQ(loadConfig(fetched, settings, [] { return std::string("7000\nc\nf.test 1 2\n"); }), "");
  EXPECT_EQ(fetched.listenPorts, (std::set<uint16_t>{7000}));
  ASSERT_EQ(fetched.proxyLines.size(), 1u);  // never merged with the default
  EXPECT_EQ(fetched.clientPath, "");

  ProxyConfig blank;
  EXPECT_EQ(loadConfig(blank, settings, [] { return std::string(" \n"); }), "Didn't find any port to bind in config");
}

TEST(Settings, EnvironmentOverridesDefaultsWhenValid) {
  std::map<std::string, std::string> env;
  auto lookup = [&](const char* name) -> const char* {
    auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
  };
  ProxySettings defaults = settingsFromEnvironment(lookup);
  EXPECT_EQ(defaults.webServer.port, 443);
  EXPECT_EQ(defaults.webServer.caFile, "");
  EXPECT_EQ(defaults.websocketPorts, (std::set<uint16_t>{80, 2095}));
  EXPECT_NE(defaults.lockFile.find("{BA49C45E-B29A-4359-A08C-51B65B6671AD}"), std::string::npos);

  env = {{"PELMARIS_WEB_HOST", "localhost"},        {"PELMARIS_WEB_PORT", "8443"},
         {"PELMARIS_CA_FILE", "/t/ca.pem"},         {"PELMARIS_PROXY_HOST", "p.test"},
         {"PELMARIS_WEBSOCKET_PORTS", "9000 9001"}, {"PELMARIS_LOCK_FILE", "/t/lock"},
         {"PELMARIS_DEFAULT_PORTS", "9100 9002"},   {"PELMARIS_DEFAULT_CLIENTS", "a.exe  b"}};
  ProxySettings set = settingsFromEnvironment(lookup);
  EXPECT_EQ(set.webServer.host, "localhost");
  EXPECT_EQ(set.webServer.port, 8443);
  EXPECT_EQ(set.webServer.caFile, "/t/ca.pem");
  EXPECT_EQ(set.defaultProxyHost, "p.test");
  EXPECT_EQ(set.websocketPorts, (std::set<uint16_t>{9000, 9001}));
  EXPECT_EQ(set.lockFile, "/t/lock");
  EXPECT_EQ(set.defaultListenPorts, (std::set<uint16_t>{9002, 9100}));
  EXPECT_EQ(set.defaultClientNames, (std::vector<std::string>{"a.exe", "b"}));
  EXPECT_EQ(defaultConfigText(set), "9002 9100\na.exe b\np.test 7186\np.test 7186\np.test 7186\n");

  env = {{"PELMARIS_WEB_PORT", "70000"},
         {"PELMARIS_WEBSOCKET_PORTS", "80 x"},
         {"PELMARIS_DEFAULT_PORTS", "9000 0"},
         {"PELMARIS_DEFAULT_CLIENTS", " "}};
  ProxySettings invalid = settingsFromEnvironment(lookup);
  EXPECT_EQ(invalid.webServer.port, 443);
  EXPECT_EQ(invalid.websocketPorts, (std::set<uint16_t>{80, 2095}));
  EXPECT_EQ(defaultConfigText(invalid), defaultConfigText(invalid.defaultProxyHost));
  env = {{"PELMARIS_DEFAULT_PORTS", ""}};
  EXPECT_EQ(settingsFromEnvironment(lookup).defaultListenPorts, (std::set<uint16_t>{7161, 7162, 7165}));
  env = {{"PELMARIS_WEBSOCKET_PORTS", ""}};
  EXPECT_TRUE(settingsFromEnvironment(lookup).websocketPorts.empty());
}

// A proxy list of any length is taken up to its bound of proxy lines; the
// lines after the last one taken are ignored (blank ones not counted), with
// one log line. Lines that are no proxy line do not count towards the bound.
TEST(LoadConfig, AProxyListOverTheBoundIsCutWithOneLogLine) {
  struct Case {
    size_t lines;
    size_t ignored;
  } cases[] = {{kMaxProxyLines, 0}, {kMaxProxyLines + 1, 1}, {100000, 100000 - kMaxProxyLines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    RelayTestEnvironment env{ManualTicks()};
    std::string text = "7161\nOrvek\nhostonly\n";
    for (size_t i = 0; i < c.lines; ++i) text += "10.0.0.1 " + std::to_string(1000 + i) + "\n\n \n";
    ProxyConfig config;
    EXPECT_EQ(loadConfig(config, ProxySettings(), [&] { return text; }), "");
    ASSERT_EQ(config.proxyLines.size(), kMaxProxyLines);
    EXPECT_EQ(config.proxyLines.back().port, static_cast<int32_t>(1000 + kMaxProxyLines - 1));
    EXPECT_EQ(config.ignoredLines, c.ignored);
    std::vector<std::pair<RelayLogStream, std::string>> lines;
    if (c.ignored > 0) {
      lines.emplace_back(RelayLogStream::Err, "Relay: the proxy list is taken up to 64 proxy lines; the " +
                                                  std::to_string(c.ignored) + " lines after them are ignored");
    }
    EXPECT_EQ(env.logLines(), lines);
  }
}

TEST(PortList, CommaSeparatedAscending) {
  EXPECT_EQ(portList({7165, 7161, 7162}), "7161,7162,7165");
  EXPECT_EQ(portList({80}), "80");
}

}  // namespace

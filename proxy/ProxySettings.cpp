#include "ProxySettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RelayClock.h"
#include "SecureWipe.h"

std::string PrivateKeyFilePath() {
  const char* path = std::getenv(kPrivateKeyFileVariable);
  return path && *path ? std::string(path) : std::string(kDefaultPrivateKeyFile);
}

namespace {
bool IsDecimal(const std::string& text) {
  if (text.empty() || text.size() > 400) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void WipeString(std::string& text) {
  if (!text.empty()) SecureWipe(text.data(), text.size());
  text.clear();
}
}  // namespace

std::string ReadRelayPrimes(const std::string& path, std::string& p, std::string& q) {
  namespace fs = std::filesystem;
  WipeString(p);
  WipeString(q);
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) return "no private key file " + path;
  fs::perms readable = fs::perms::group_read | fs::perms::others_read;
  if ((status.permissions() & readable) != fs::perms::none)
    return "private key file " + path + " may be read by other users";

  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open private key file " + path;
  std::string line;
  std::string* targets[2] = {&p, &q};
  size_t found = 0;
  bool bad = false;
  while (!bad && std::getline(in, line)) {
    size_t pos = line.find_first_not_of(" \t\r\v\f");
    if (pos != std::string::npos && line[pos] == '#') pos = std::string::npos;
    while (!bad && pos != std::string::npos) {
      size_t end = line.find_first_of(" \t\r\v\f", pos);
      size_t length = (end == std::string::npos ? line.size() : end) - pos;
      if (found == 2) {
        bad = true;
      } else {
        targets[found]->assign(line, pos, length);
        bad = !IsDecimal(*targets[found]);
        ++found;
      }
      pos = end == std::string::npos ? end : line.find_first_not_of(" \t\r\v\f", end);
    }
    WipeString(line);
  }
  WipeString(line);
  if (bad || found != 2) {
    WipeString(p);
    WipeString(q);
    return "private key file " + path + " does not hold two decimal primes";
  }
  return "";
}

uint32_t InstanceId() {
  static const uint32_t id = static_cast<uint32_t>(GetRelayClock().wallNanoseconds());
  return id;
}

#include "ProxySettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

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
  const std::string tooLarge =
      "private key file " + path + " is larger than " + std::to_string(kMaxPrivateKeyFileBytes) + " bytes";
  const uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > kMaxPrivateKeyFileBytes) return tooLarge;

  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open private key file " + path;
  // At most one byte more than the bound, should the file have grown since.
  std::string text(kMaxPrivateKeyFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  const size_t length = static_cast<size_t>(in.gcount());
  if (length > kMaxPrivateKeyFileBytes) {
    WipeString(text);
    return tooLarge;
  }
  const std::string_view whole(text.data(), length);
  constexpr std::string_view kBlanks = " \t\r\v\f";
  std::string* targets[2] = {&p, &q};
  size_t found = 0;
  bool bad = false;
  for (size_t start = 0; !bad && start < whole.size();) {
    size_t end = whole.find('\n', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view line = whole.substr(start, end - start);
    start = end + 1;
    size_t pos = line.find_first_not_of(kBlanks);
    if (pos != std::string_view::npos && line[pos] == '#') pos = std::string_view::npos;
    while (!bad && pos != std::string_view::npos) {
      size_t tokenEnd = line.find_first_of(kBlanks, pos);
      if (tokenEnd == std::string_view::npos) tokenEnd = line.size();
      if (found == 2) {
        bad = true;
      } else {
        targets[found]->assign(line.substr(pos, tokenEnd - pos));
        bad = !IsDecimal(*targets[found]);
        ++found;
      }
      pos = line.find_first_not_of(kBlanks, tokenEnd);
    }
  }
  WipeString(text);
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

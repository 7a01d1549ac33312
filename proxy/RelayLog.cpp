#include "RelayLog.h"

#include <iostream>
#include <mutex>

namespace {
std::mutex sinkMutex;
std::function<void(RelayLogStream, const std::string&)> sink;
}  // namespace

void RelayLogLine(RelayLogStream stream, const std::string& line) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  if (sink) {
    sink(stream, line);
    return;
  }
  std::ostream& out = stream == RelayLogStream::Out ? std::cout : std::cerr;
  out << line << std::endl;
}

void SetRelayLogSink(std::function<void(RelayLogStream, const std::string&)> newSink) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  sink = std::move(newSink);
}

std::string LoggableText(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const std::string_view shown = text.substr(0, limit);
  for (unsigned char c : shown) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

#include "RelayLog.h"

#include <cstdint>
#include <iostream>
#include <map>
#include <mutex>
#include <utility>

#include "RelayClock.h"

namespace {
constexpr int64_t kKindSecondNs = 1'000'000'000;

// One kind's current second: when it began, the lines written and left out.
struct KindSecond {
  RelayLogStream stream = RelayLogStream::Err;
  int64_t start = 0;
  size_t written = 0;
  size_t leftOut = 0;
  std::string example;  // the first line left out
};

std::mutex sinkMutex;
std::function<void(RelayLogStream, const std::string&)> sink;
// By file and line of the call.
std::map<std::pair<std::string, int>, KindSecond> kinds;

void WriteLocked(RelayLogStream stream, const std::string& line) {
  if (sink) {
    sink(stream, line);
    return;
  }
  std::ostream& out = stream == RelayLogStream::Out ? std::cout : std::cerr;
  out << line << std::endl;
}

// Ends the seconds that are over (every second with `all`): a count line for
// each that left lines out.
void FlushLocked(int64_t now, bool all) {
  for (auto it = kinds.begin(); it != kinds.end();) {
    const KindSecond& kind = it->second;
    // A clock that went back ends the second as well.
    if (!all && now >= kind.start && now - kind.start < kKindSecondNs) {
      ++it;
      continue;
    }
    if (kind.leftOut > 0) {
      WriteLocked(kind.stream, "Relay log: " + std::to_string(kind.leftOut) +
                                   (kind.leftOut == 1 ? " more line like \"" : " more lines like \"") +
                                   LoggableText(kind.example, 120) + "\" left out in 1 s");
    }
    it = kinds.erase(it);
  }
}
}  // namespace

void RelayLogLine(RelayLogStream stream, const std::string& line, const char* file, int lineNumber) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  const int64_t now = GetRelayClock().steadyNanoseconds();
  FlushLocked(now, false);
  auto [it, added] = kinds.try_emplace({file, lineNumber});
  KindSecond& kind = it->second;
  if (added) {
    kind.stream = stream;
    kind.start = now;
  }
  if (kind.written < kRelayLogLinesPerKind) {
    ++kind.written;
    WriteLocked(stream, line);
    return;
  }
  if (kind.leftOut++ == 0) kind.example = line;
}

void FlushRelayLog(bool all) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  FlushLocked(GetRelayClock().steadyNanoseconds(), all);
}

void ResetRelayLogKinds() {
  std::lock_guard<std::mutex> lock(sinkMutex);
  kinds.clear();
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

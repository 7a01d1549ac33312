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

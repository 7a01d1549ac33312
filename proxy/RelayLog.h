#pragma once
// The relay's log lines: standard output and standard error by default, each
// line flushed; tests may catch them instead.
#include <functional>
#include <string>

enum class RelayLogStream { Out, Err };

void RelayLogLine(RelayLogStream stream, const std::string& line);

// Replaces the destination of the log lines; an empty function restores the
// standard streams.
void SetRelayLogSink(std::function<void(RelayLogStream, const std::string&)> sink);

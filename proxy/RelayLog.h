#pragma once
// The relay's log lines: standard output and standard error by default, each
// line flushed; tests may catch them instead.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class RelayLogStream { Out, Err };

void RelayLogLine(RelayLogStream stream, const std::string& line);

// Replaces the destination of the log lines; an empty function restores the
// standard streams.
void SetRelayLogSink(std::function<void(RelayLogStream, const std::string&)> sink);

// Text from a peer, made fit for one log line: printable ASCII as it is, a
// backslash doubled, line breaks and tabs as \n, \r and \t, every other byte
// as \xHH; more than `limit` bytes are cut there and followed by "..." and
// the whole length, e.g. "... (5000 bytes)".
std::string LoggableText(std::string_view text, size_t limit = 256);

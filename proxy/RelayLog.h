#pragma once
// The relay's log lines: standard output and standard error by default, each
// line flushed; tests may catch them instead.
//
// Peers can make the relay repeat a line as often as they like (a login that
// does not open, a frame that does not inflate, a far side that refuses), so
// the lines of one kind are limited: the lines written from one place in the
// code are a kind, and of each kind the first kRelayLogLinesPerKind of a
// second are written; the rest of that second are only counted, and once the
// second is over one line says how many were left out, with the first of
// them as an example.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class RelayLogStream { Out, Err };

inline constexpr size_t kRelayLogLinesPerKind = 5;

// The file and line of the call (which the defaults take where it is made)
// name the line's kind.
void RelayLogLine(RelayLogStream stream, const std::string& line, const char* file = __builtin_FILE(),
                  int lineNumber = __builtin_LINE());

// Writes the count lines of the kinds whose second is over (all of them with
// `all`, at the end), so that a count follows a flood that has stopped.
void FlushRelayLog(bool all = false);

// Forgets every kind's second and count, without writing them.
void ResetRelayLogKinds();

// Replaces the destination of the log lines; an empty function restores the
// standard streams.
void SetRelayLogSink(std::function<void(RelayLogStream, const std::string&)> sink);

// Text from a peer, made fit for one log line: printable ASCII as it is, a
// backslash doubled, line breaks and tabs as \n, \r and \t, every other byte
// as \xHH; more than `limit` bytes are cut there and followed by "..." and
// the whole length, e.g. "... (5000 bytes)".
std::string LoggableText(std::string_view text, size_t limit = 256);

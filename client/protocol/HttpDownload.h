// Downloads over http and https through libcurl, with the rules every
// download of the client follows: only the http and https schemes, no
// redirects, time-outs, certificates checked and TLS 1.2 at least over https,
// a cap on the body, and success only for status 200 with the whole body.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct THttpRequest {
  std::string Url;
  // A proxy for libcurl ("host:port"); empty: none.
  std::string Proxy;
  // Trusted roots in PEM; empty: the system's store.
  std::string CaFile;
  // A longer body, or a Content-Length above it, stops the transfer.
  uint64_t MaximumBytes = 1 << 20;
  long ConnectTimeoutSeconds = 20;
  // The transfer stops when less than one byte a second arrives for this long.
  long StallTimeoutSeconds = 30;
  // The whole transfer may take at most this long; 0: no limit.
  long TotalTimeoutSeconds = 0;
  // With the total (0 when unknown) and the received byte counts; a non-zero
  // answer stops the transfer. Called on the downloading thread.
  std::function<int(uint64_t Total, uint64_t Now)> Progress;
};

enum class EHttpResult {
  Complete,    // status 200 and the whole body
  BadAddress,  // not an http or https address
  Failed,      // no connection, TLS refused, time-out, cut body, write error
  BadStatus,   // an answer other than 200 (a redirect included)
  TooLarge,    // above MaximumBytes
  Stopped,     // the progress function stopped it
};

// Whether Url starts with "http://" or "https://" (letters in any case).
bool IsHttpAddress(const std::string& Url);

// Percent-encodes Text as one path segment: every byte but the unreserved
// ones (letters, digits, '-', '.', '_', '~') becomes %XX.
std::string EncodePathSegment(const std::string& Text);

// Writes the body to the open descriptor File. Status receives the HTTP
// status (0 when none came).
EHttpResult DownloadToFile(const THttpRequest& Request, int File, long* Status = nullptr);
// Keeps the body in Body.
EHttpResult DownloadToMemory(const THttpRequest& Request, std::string& Body, long* Status = nullptr);

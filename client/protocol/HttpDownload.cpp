/*
 * Runs one blocking libcurl transfer per call and turns its outcome into an EHttpResult. Both
 * download functions fill a TTransfer with their target and hand it to Perform, which sets the
 * options and passes the same record to the Write and Progress callbacks. The callbacks can only
 * tell libcurl to stop, so they leave the reason in the record's flags for Perform to read
 * afterwards. On a result other than Complete the target may already hold part of a body.
 */
#include "protocol/HttpDownload.h"

#include <curl/curl.h>

#include <memory>

#include "platform/sys/RawFiles.h"

namespace {

// Lives on the caller's stack for one transfer. Body decides the target: when it is null the bytes
// go to File.
struct TTransfer {
  const THttpRequest* Request = nullptr;
  int File = -1;
  std::string* Body = nullptr;
  uint64_t Received = 0;
  bool TooLarge = false;
  bool WriteFailed = false;
  bool Stopped = false;
};

size_t Write(char* Data, size_t Size, size_t Count, void* User) {
  TTransfer& T = *static_cast<TTransfer*>(User);
  const size_t Bytes = Size * Count;
  // Counted before storing, so the target never exceeds the cap; a body of exactly MaximumBytes
  // passes. With a cap of 1000 and 900 received, a block of 101 bytes is refused whole. This also
  // covers answers that announce no length.
  if (T.Received + Bytes > T.Request->MaximumBytes) {
    T.TooLarge = true;
    return 0;  // any other count than Bytes stops the transfer
  }
  T.Received += Bytes;
  if (T.Body != nullptr) {
    T.Body->append(Data, Bytes);
  } else if (!platform::sys::WriteAll(T.File, Data, Bytes)) {
    T.WriteFailed = true;
    return 0;
  }
  return Bytes;
}

int Progress(void* User, curl_off_t Total, curl_off_t Now, curl_off_t, curl_off_t) {
  TTransfer& T = *static_cast<TTransfer*>(User);
  if (!T.Request->Progress) return 0;
  // libcurl reports 0 for an unknown total; negative values are raised to 0 before the unsigned
  // cast, which would make them huge.
  const int Answer =
      T.Request->Progress(Total > 0 ? static_cast<uint64_t>(Total) : 0, Now > 0 ? static_cast<uint64_t>(Now) : 0);
  if (Answer != 0) T.Stopped = true;
  return Answer;
}

struct TEasyFree {
  void operator()(CURL* Handle) const { curl_easy_cleanup(Handle); }
};

EHttpResult Perform(const THttpRequest& Request, TTransfer& T, long* Status) {
  // Set first so that the early returns below also report 0.
  if (Status != nullptr) *Status = 0;
  if (!IsHttpAddress(Request.Url)) return EHttpResult::BadAddress;
  std::unique_ptr<CURL, TEasyFree> Handle(curl_easy_init());
  if (!Handle) return EHttpResult::Failed;
  CURL* H = Handle.get();
  T.Request = &Request;
  // The chain ends at the first option libcurl refuses, and then nothing is sent. Progress is
  // called only because NOPROGRESS is 0. The empty proxy text is passed on purpose: it keeps
  // libcurl from taking a proxy out of the environment variables.
  bool Ok = curl_easy_setopt(H, CURLOPT_URL, Request.Url.c_str()) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT, Request.ConnectTimeoutSeconds) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_LOW_SPEED_TIME, Request.StallTimeoutSeconds) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Request.MaximumBytes)) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_WRITEFUNCTION, &Write) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_WRITEDATA, &T) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_XFERINFOFUNCTION, &Progress) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_XFERINFODATA, &T) == CURLE_OK &&
            curl_easy_setopt(H, CURLOPT_PROXY, Request.Proxy.empty() ? "" : Request.Proxy.c_str()) == CURLE_OK;
  if (Ok && Request.TotalTimeoutSeconds > 0)
    Ok = curl_easy_setopt(H, CURLOPT_TIMEOUT, Request.TotalTimeoutSeconds) == CURLE_OK;
  if (Ok && !Request.CaFile.empty()) Ok = curl_easy_setopt(H, CURLOPT_CAINFO, Request.CaFile.c_str()) == CURLE_OK;
  if (!Ok) return EHttpResult::Failed;
  const CURLcode Result = curl_easy_perform(H);
  long Code = 0;
  curl_easy_getinfo(H, CURLINFO_RESPONSE_CODE, &Code);
  if (Status != nullptr) *Status = Code;
  // The flags are read before the general failure test, since a stop by Write reaches this point
  // as an ordinary write error and would come out as Failed.
  if (T.TooLarge || Result == CURLE_FILESIZE_EXCEEDED) return EHttpResult::TooLarge;
  if (T.Stopped || Result == CURLE_ABORTED_BY_CALLBACK) return EHttpResult::Stopped;
  if (Result == CURLE_HTTP_RETURNED_ERROR) return EHttpResult::BadStatus;
  if (Result != CURLE_OK || T.WriteFailed) return EHttpResult::Failed;
  // FAILONERROR covers only statuses from 400 up. A 302, not followed, or a 204 ends with CURLE_OK
  // and is sorted out here.
  if (Code != 200) return EHttpResult::BadStatus;
  return EHttpResult::Complete;
}

}  // namespace

bool IsHttpAddress(const std::string& Url) {
  auto StartsWith = [&](const char* Scheme) {
    size_t I = 0;
    for (; Scheme[I] != 0; ++I) {
      if (I >= Url.size()) return false;
      char C = Url[I];
      if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
      if (C != Scheme[I]) return false;
    }
    return Url.size() > I;
  };
  return StartsWith("http://") || StartsWith("https://");
}

std::string EncodePathSegment(const std::string& Text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string Out;
  // Unsigned, so that bytes from 0x80 up give a valid index into Hex: 0xE9 becomes %E9. A slash
  // becomes %2F and cannot split the segment; a percent sign becomes %25, so encoding twice
  // changes the text.
  for (unsigned char C : Text) {
    if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '.' ||
        C == '_' || C == '~') {
      Out += static_cast<char>(C);
    } else {
      Out += '%';
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    }
  }
  return Out;
}

EHttpResult DownloadToFile(const THttpRequest& Request, int File, long* Status) {
  TTransfer T;
  T.File = File;
  return Perform(Request, T, Status);
}

EHttpResult DownloadToMemory(const THttpRequest& Request, std::string& Body, long* Status) {
  TTransfer T;
  T.Body = &Body;
  // Emptied before the address is checked, so old content is gone even after BadAddress.
  Body.clear();
  return Perform(Request, T, Status);
}

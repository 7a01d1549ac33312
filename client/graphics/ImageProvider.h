// The store images: 64 x 64 pictures named by identifiers that the server
// sends, downloaded from the store's base address (StoreImageBase,
// protocol/Stores.h) into the folder "ImageCache" of the user folder, one
// folder per identifier and one file per download, named by the download
// time. The GUI thread asks for an image's state every frame; downloads run
// as tasks of the task pool and hand their result over through a pending
// value that the GUI thread polls.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/sys/TaskPool.h"
#include "support/Singleton.h"

struct TImageStatus;

// A status is reused for 500 ms (measured on the monotonic clock); an image
// file is fresh for 3600 s after the wall-clock time that names it (both in
// 100 ns ticks).
constexpr int64_t IMAGE_STATUS_TICKS = 5000000LL;
constexpr int64_t IMAGE_FRESH_TICKS = 36000000000LL;
// A failed download is tried again after 5 s, then after twice as long each
// time, at most after 10 minutes (on the monotonic clock).
constexpr int64_t IMAGE_RETRY_FIRST_TICKS = 50000000LL;
constexpr int64_t IMAGE_RETRY_LAST_TICKS = 6000000000LL;
// The largest image body that is taken.
constexpr uint64_t IMAGE_MAXIMUM_BYTES = 1 << 20;
// A file being downloaded: this prefix and the download time. No image file
// name starts with it (they start with a digit).
constexpr const char* IMAGE_PARTIAL_PREFIX = "partial-";
// A partial file this old is left from a run that ended mid-download: no
// download runs longer.
constexpr int64_t IMAGE_PARTIAL_STALE_TICKS = 6000000000LL;

class TImageProvider : public TSingleton<TImageProvider> {
 public:
  enum EImageState : int {
    IMAGESTATE_READY = 0,
    IMAGESTATE_MISSING = 1,
    IMAGESTATE_FAILED = 2,
  };

  // Pending downloads are dropped without waiting; their tasks end on their
  // own.
  ~TImageProvider() override = default;

  TImageStatus getImageState(const std::string& ImageIdentifier);
  // Starts the download of the image unless one is pending, the identifier
  // is not a safe folder name, or a failed download's back-off is running.
  void requestImage(const std::string& ImageIdentifier);
  // Fills Buffer (64 x 64 x 4 bytes, RGBA) with the newest image that decodes
  // to 64 x 64, or with the placeholder tile (32 x 32): the tile of the skin
  // picture that holds the top left corner of skin 451.
  void loadImage(const std::string& ImageIdentifier, uint8_t* Buffer, int& Width, int& Height);

  // Takes in a finished download of the identifier: true when one was taken.
  bool collectDownload(const std::string& ImageIdentifier);
  void setImageState(const std::string& ImageIdentifier, const TImageStatus& Status);
  bool isDownloadPending(const std::string& ImageIdentifier) const {
    return PendingDownloads.count(ImageIdentifier) != 0;
  }

  // The body of a download task. BaseAddress ends in "64/"; the identifier is
  // appended percent-encoded. Proxy (empty: none) and CaFile (empty: the
  // system's roots) are read by the caller on the GUI thread. The image is
  // written to a partial file and renamed to the download time once it is
  // whole and decodes as a 64 x 64 PNG; otherwise nothing stays and the
  // result is 2.
  static EImageState DownloadStoreImage(const std::string& BaseAddress, const std::string& ImageIdentifier,
                                        const std::string& UserFolder, const std::string& Proxy,
                                        const std::string& CaFile);

 private:
  struct TRetry {
    int Failures = 0;
    int64_t NotBefore = 0;  // monotonic ticks
  };
  std::map<std::string, platform::sys::Pending<EImageState>> PendingDownloads;
  std::map<std::string, TImageStatus> Statuses;
  std::map<std::string, TRetry> Retries;
};

struct TImageStatus {
  TImageProvider::EImageState State = TImageProvider::IMAGESTATE_MISSING;
  int64_t DownloadTime = 0;  // 100 ns ticks since 1970
  int64_t CheckTime = 0;     // monotonic ticks, so that a wall clock set back cannot hold a status
};

// The current time in 100 ns ticks since 1970 (the wall clock): the files'
// names and their freshness.
int64_t ImageClockTicks();
// The monotonic clock in 100 ns ticks: the intervals of the status reuse and
// of the retries.
int64_t ImageCheckTicks();

// Whether an image identifier can name its folder: a safe file name
// (IsSafeFileName) of at most 200 bytes.
bool IsSafeImageIdentifier(const std::string& ImageIdentifier);

// "<user folder>/ImageCache/<identifier>".
std::string ImageFolder(const std::string& UserFolder, const std::string& ImageIdentifier);

struct TImageFile {
  std::string Path;
  int64_t DownloadTime = 0;
};

// The file with the greatest name that begins with a decimal number (after
// optional blanks and a sign), with that number; partial files are skipped.
std::optional<TImageFile> FindNewestImageFile(const std::string& Folder);

// Whether Data is a PNG whose header says 64 x 64 and that decodes; then its
// pixels are in Pixels (16,384 bytes, RGBA). Nothing is decoded for other
// sizes.
bool DecodeStoreImage(const std::string& Data, uint8_t* Pixels);

// Tries the folder's files (partial ones left out) from the greatest name
// down and decodes the first that is a 64 x 64 PNG of at most
// IMAGE_MAXIMUM_BYTES into Pixels; false when none is.
bool LoadNewestStoreImage(const std::string& Folder, uint8_t* Pixels);

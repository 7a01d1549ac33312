/*
 * Keeps 64 by 64 store images in one folder per identifier, where each finished file is named
 * after the tick at which its download started. requestImage hands the download to a pool task,
 * which writes a partial file and renames it once complete. getImageState later collects the
 * task's result or judges the files in the folder by the time in their names, and loadImage
 * decodes the newest usable file or falls back to a skin tile. Statuses, pending downloads and
 * retry waits live in the provider's maps; the task works on copies of its strings and leaves
 * those maps alone.
 */
#include "graphics/ImageProvider.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/Graphics.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Entropy.h"
#include "platform/sys/Folders.h"
#include "platform/sys/RawFiles.h"
#include "protocol/HttpDownload.h"
#include "protocol/Stores.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"

namespace fs = std::filesystem;

namespace {

bool IsPartialName(const std::string& Name) { return Name.rfind(IMAGE_PARTIAL_PREFIX, 0) == 0; }

// The entries of the folder sorted by name, partial files left out.
std::vector<std::string> SortedImageNames(const std::string& Folder) {
  std::vector<std::string> Names = platform::ListFolder(Folder);
  // A partial file may still be in the middle of being written, so no reader gets to see it.
  Names.erase(std::remove_if(Names.begin(), Names.end(), IsPartialName), Names.end());
  // Text order matches age only while the tick counts have equally many digits: "9" would sort
  // after "10".
  std::sort(Names.begin(), Names.end());
  return Names;
}

// The leading decimal number of a name (after blanks and a sign), as strtoll
// reads it.
std::optional<int64_t> LeadingNumber(const std::string& Name) {
  size_t I = 0;
  while (I < Name.size() && (Name[I] == ' ' || (Name[I] >= '\t' && Name[I] <= '\r'))) ++I;
  if (I < Name.size() && (Name[I] == '+' || Name[I] == '-')) ++I;
  // Without a digit here strtoll would return 0, which could not be told from a real number 0.
  if (I >= Name.size() || Name[I] < '0' || Name[I] > '9') return std::nullopt;
  // Parsing stops at the first other character, so "17000-ab12" gives 17000.
  const long long Value = std::strtoll(Name.c_str(), nullptr, 10);
  return static_cast<int64_t>(Value);
}

// Reads at most Limit bytes; false for a larger or unreadable file.
bool ReadSmallFile(const std::string& Path, uint64_t Limit, std::string& Data) {
  std::error_code Error;
  if (!fs::is_regular_file(Path, Error)) return false;
  const auto Size = fs::file_size(Path, Error);
  // Checked before reading, so that an oversized file is not pulled into memory; the check after
  // reading covers a file that grew in between.
  if (Error || Size > Limit) return false;
  std::ifstream In(Path, std::ios::binary);
  if (!In) return false;
  Data.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  return Data.size() <= Limit;
}

// Looks at the PNG header alone, so an image of other dimensions is turned down before memory for
// its pixels is allocated.
bool HeaderSays64(const std::string& Data) {
  LodePNGState State;
  lodepng_state_init(&State);
  unsigned Width = 0, Height = 0;
  const unsigned Error =
      lodepng_inspect(&Width, &Height, &State, reinterpret_cast<const unsigned char*>(Data.data()), Data.size());
  lodepng_state_cleanup(&State);
  return Error == 0 && Width == 64 && Height == 64;
}

// Gives two digits per byte, so 8 bytes make 16 characters; an empty result means that no entropy
// was available.
std::string RandomHex(size_t Bytes) {
  std::vector<unsigned char> Random(Bytes);
  if (!platform::sys::FillWithEntropy(Random.data(), Random.size())) return std::string();
  static const char Hex[] = "0123456789abcdef";
  std::string Out;
  for (unsigned char B : Random) {
    Out += Hex[B >> 4];
    Out += Hex[B & 15];
  }
  return Out;
}

}  // namespace

// Wall-clock time in units of 100 ns (one second is 10,000,000). It goes into file names, so an
// image's age can still be told after a restart.
int64_t ImageClockTicks() { return platform::sys::WallClockNanoseconds() / 100; }

// Monotonic time in the same unit, for status ages and retry waits, which must not jump when the
// system clock is set. Don't compare it with times taken from file names.
int64_t ImageCheckTicks() { return static_cast<int64_t>(platform::sys::MonotonicNanoseconds() / 100); }

bool IsSafeImageIdentifier(const std::string& ImageIdentifier) {
  return ImageIdentifier.size() <= 200 && IsSafeFileName(ImageIdentifier);
}

// Joins the parts without checking them; callers test the identifier with IsSafeImageIdentifier
// first.
std::string ImageFolder(const std::string& UserFolder, const std::string& ImageIdentifier) {
  return UserFolder + PATH_SEPARATOR + "ImageCache" + PATH_SEPARATOR + ImageIdentifier;
}

// The time comes from the name, not from the file system; names without a leading number are
// passed over.
std::optional<TImageFile> FindNewestImageFile(const std::string& Folder) {
  const std::vector<std::string> Names = SortedImageNames(Folder);
  for (auto Name = Names.rbegin(); Name != Names.rend(); ++Name) {
    if (const auto Time = LeadingNumber(*Name)) return TImageFile{Folder + PATH_SEPARATOR + *Name, *Time};
  }
  return std::nullopt;
}

// Pixels must have room for 64 * 64 * 4 = 16,384 bytes and stays untouched on failure.
bool DecodeStoreImage(const std::string& Data, uint8_t* Pixels) {
  if (!HeaderSays64(Data)) return false;
  unsigned char* Decoded = nullptr;
  unsigned Width = 0, Height = 0;
  const unsigned Error = lodepng_decode_memory(
      &Decoded, &Width, &Height, reinterpret_cast<const unsigned char*>(Data.data()), Data.size(), LCT_RGBA, 8);
  const bool Ok = Error == 0 && Decoded != nullptr && Width == 64 && Height == 64;
  if (Ok) std::memcpy(Pixels, Decoded, 64 * 64 * 4);
  // lodepng allocates the pixels with malloc and leaves them to the caller; freeing null does
  // nothing.
  std::free(Decoded);
  return Ok;
}

// Goes on to older files when the newest is unreadable or does not decode.
bool LoadNewestStoreImage(const std::string& Folder, uint8_t* Pixels) {
  const std::vector<std::string> Names = SortedImageNames(Folder);
  std::string Data;
  for (auto Name = Names.rbegin(); Name != Names.rend(); ++Name) {
    if (ReadSmallFile(Folder + PATH_SEPARATOR + *Name, IMAGE_MAXIMUM_BYTES, Data) && DecodeStoreImage(Data, Pixels))
      return true;
  }
  return false;
}

// Within IMAGE_STATUS_TICKS the remembered status is returned without touching the disk, a missing
// one included. After that a finished download takes precedence over the files, and the folder is
// cleaned and searched only while no download is pending.
TImageStatus TImageProvider::getImageState(const std::string& ImageIdentifier) {
  ORVEK_TRY {
    const int64_t Checked = ImageCheckTicks();
    const auto Known = Statuses.find(ImageIdentifier);
    if (Known != Statuses.end() && Checked - Known->second.CheckTime < IMAGE_STATUS_TICKS) return Known->second;
    const int64_t Now = ImageClockTicks();
    TImageStatus Status{IMAGESTATE_MISSING, 0, Checked};
    if (!IsSafeImageIdentifier(ImageIdentifier)) {
      // Never a folder, never downloaded: the placeholder stays.
      setImageState(ImageIdentifier, Status);
      return Status;
    }
    const std::string Folder = ImageFolder(UserFolder, ImageIdentifier);
    if (!platform::PathExists(Folder)) {
      if (!platform::MakeFolders(Folder))
        throw TMyException(__FILE__, __LINE__, "cannot create the image folder", "Folder", Folder.c_str(), "", 0, "");
    } else if (collectDownload(ImageIdentifier)) {
      // collectDownload has just stored this entry.
      return Statuses[ImageIdentifier];
    } else if (!isDownloadPending(ImageIdentifier)) {
      // Partial files of downloads that ended without finishing (a crash)
      // are removed once they are older than any download can run.
      for (const std::string& Name : platform::ListFolder(Folder)) {
        if (!IsPartialName(Name)) continue;
        const auto Started = LeadingNumber(Name.substr(std::strlen(IMAGE_PARTIAL_PREFIX)));
        // A partial name without a readable start time counts as stale too.
        if (!Started || Now - *Started >= IMAGE_PARTIAL_STALE_TICKS) {
          std::error_code Ignored;
          fs::remove(Folder + PATH_SEPARATOR + Name, Ignored);
        }
      }
      if (const auto Newest = FindNewestImageFile(Folder)) {
        if (Now - Newest->DownloadTime < IMAGE_FRESH_TICKS) {
          Status = {IMAGESTATE_READY, Newest->DownloadTime, Checked};
        } else {
          // The status stays missing after an expired file is removed; an older file beside it
          // becomes the newest at a later check.
          std::error_code Ignored;
          fs::remove(Newest->Path, Ignored);
        }
      }
    }
    setImageState(ImageIdentifier, Status);
    return Status;
  }
  ORVEK_CATCH("ImageIdentifier.c_str()", ImageIdentifier.c_str(), "", 0)
}

// Returns false while there is nothing to collect. Otherwise the pending entry is removed, which
// lets the identifier be requested again, and the result is recorded.
bool TImageProvider::collectDownload(const std::string& ImageIdentifier) {
  const auto Pending = PendingDownloads.find(ImageIdentifier);
  if (Pending == PendingDownloads.end() || !Pending->second.valid() || !Pending->second.ready()) return false;
  const EImageState Result = Pending->second.take();
  PendingDownloads.erase(Pending);
  const int64_t Checked = ImageCheckTicks();
  setImageState(ImageIdentifier, TImageStatus{Result, ImageClockTicks(), Checked});
  if (Result == IMAGESTATE_READY) {
    Retries.erase(ImageIdentifier);
  } else {
    TRetry& Retry = Retries[ImageIdentifier];
    // The wait doubles with each failure: counts 0, 1, 2 and 3 give 1, 2, 4 and 8 times the first
    // wait. The cap of 10 keeps the shift small however long the failures go on.
    const int Doublings = std::min(Retry.Failures, 10);
    Retry.NotBefore = Checked + std::min(IMAGE_RETRY_FIRST_TICKS << Doublings, IMAGE_RETRY_LAST_TICKS);
    ++Retry.Failures;
  }
  return true;
}

void TImageProvider::setImageState(const std::string& ImageIdentifier, const TImageStatus& Status) {
  Statuses[ImageIdentifier] = Status;
}

// Returns quietly when a download is pending, the identifier is unsafe, the retry wait still runs
// or the base is no HTTP address. A base ending in "img" is extended to "img/64/".
void TImageProvider::requestImage(const std::string& ImageIdentifier) {
  ORVEK_TRY {
    if (isDownloadPending(ImageIdentifier) || !IsSafeImageIdentifier(ImageIdentifier)) return;
    const auto Retry = Retries.find(ImageIdentifier);
    if (Retry != Retries.end() && ImageCheckTicks() < Retry->second.NotBefore) return;
    std::string Base = StoreImageBase;
    if (!IsHttpAddress(Base)) return;
    if (Base.back() != '/') Base += '/';
    Base += "64/";
    // Settings belong to the GUI thread: the task gets copies.
    const std::string Proxy = Settings.ShopImagesProxy.Present ? GetShopImagesProxy() : std::string();
    const std::string CaFile = GetInstallSettings().CaFile;
    const std::string Folder = UserFolder;
    PendingDownloads[ImageIdentifier] =
        platform::sys::SharedTaskPool().submit([Base, ImageIdentifier, Folder, Proxy, CaFile] {
          // The task captures no provider pointer, so its maps need no lock.
          return DownloadStoreImage(Base, ImageIdentifier, Folder, Proxy, CaFile);
        });
  }
  ORVEK_CATCH("ImageIdentifier.c_str()", ImageIdentifier.c_str(), "", 0)
}

TImageProvider::EImageState TImageProvider::DownloadStoreImage(const std::string& BaseAddress,
                                                               const std::string& ImageIdentifier,
                                                               const std::string& UserFolder, const std::string& Proxy,
                                                               const std::string& CaFile) {
  // Declared outside the try block so that the handler can delete the file; empty means there is
  // nothing to delete.
  std::string Partial;
  try {
    if (!IsSafeImageIdentifier(ImageIdentifier)) return IMAGESTATE_FAILED;
    const std::string Folder = ImageFolder(UserFolder, ImageIdentifier);
    if (!platform::MakeFolders(Folder)) return IMAGESTATE_FAILED;
    // Taken before the transfer and used in both names: start 5000 gives a partial name with
    // "5000-" and 16 hex digits, then the final name "5000".
    const int64_t Started = ImageClockTicks();
    THttpRequest Request;
    Request.Url = BaseAddress + EncodePathSegment(ImageIdentifier);
    Request.Proxy = Proxy;
    Request.CaFile = CaFile;
    // The same limit applies when the file is read back, so a stored image is not refused for its
    // size.
    Request.MaximumBytes = IMAGE_MAXIMUM_BYTES;
    Request.TotalTimeoutSeconds = 120;
    Request.Progress = [](uint64_t, uint64_t) { return platform::sys::TaskPool::StopRequested() ? 1 : 0; };
    std::string Body;
    // Only an image that loadImage can show is kept as fresh.
    std::vector<uint8_t> Pixels(64 * 64 * 4);
    if (DownloadToMemory(Request, Body) != EHttpResult::Complete || !DecodeStoreImage(Body, Pixels.data()))
      return IMAGESTATE_FAILED;
    const std::string Random = RandomHex(8);
    if (Random.empty()) return IMAGESTATE_FAILED;
    Partial = Folder + PATH_SEPARATOR + IMAGE_PARTIAL_PREFIX + std::to_string(Started) + "-" + Random;
    const int File = platform::sys::CreateNewFile(Partial.c_str(), 0644);
    if (File < 0) {
      Partial.clear();
      return IMAGESTATE_FAILED;
    }
    const bool Written = platform::sys::WriteAll(File, Body.data(), Body.size());
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write.
    if (!platform::sys::CloseFileChecked(File) || !Written) throw std::runtime_error("write failed");
    // A rename within one folder is atomic on POSIX systems, so readers find either no file or the
    // complete one.
    fs::rename(Partial, Folder + PATH_SEPARATOR + std::to_string(Started));
    return IMAGESTATE_READY;
  } catch (...) {
    if (!Partial.empty()) {
      std::error_code Ignored;
      fs::remove(Partial, Ignored);
    }
    return IMAGESTATE_FAILED;
  }
}

// Buffer must hold the full 16,384 bytes, although the placeholder fills just a 32 by 32 tile;
// Width and Height tell which was written. The file's age plays no part here, and no download is
// started.
void TImageProvider::loadImage(const std::string& ImageIdentifier, uint8_t* Buffer, int& Width, int& Height) {
  ORVEK_TRY {
    if (IsSafeImageIdentifier(ImageIdentifier) &&
        LoadNewestStoreImage(ImageFolder(UserFolder, ImageIdentifier), Buffer)) {
      Width = Height = 64;
      return;
    }
    ORVEK_CHECK(Skins!=NULL);
    const TRect& Placeholder = Skins[451];
    DecodePictureTile(SKIN_PICTURE, Placeholder.x / 32, Placeholder.y / 32, Buffer, true);
    Width = Height = 32;
  }
  ORVEK_CATCH("ImageIdentifier.c_str()", ImageIdentifier.c_str(), "", 0)
}

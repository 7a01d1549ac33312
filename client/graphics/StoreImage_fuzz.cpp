// The file handling of the store images as loadImage and getImageState meet
// it: arbitrary bytes become up to four files of an image folder (names
// from a safe alphabet, partial names included), then the folder is read
// newest first and every file is decoded. Nothing may crash, read or write
// out of bounds, or decode an image that is not 64 x 64.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "graphics/ImageProvider.h"

namespace {

// One folder for the whole run, removed at exit.
struct TScratchFolder {
  TScratchFolder() {
    std::random_device Random;
    Path = std::filesystem::temp_directory_path() /
           ("orvek-storeimage-fuzz-" + std::to_string(Random()) + std::to_string(Random()));
  }
  ~TScratchFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(Path, Ignored);
  }
  std::filesystem::path Path;
};

constexpr size_t GUARD = 64;
constexpr size_t PIXELS = 64 * 64 * 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratchFolder Folder;
  std::error_code Ignored;
  std::filesystem::remove_all(Folder.Path, Ignored);
  std::filesystem::create_directories(Folder.Path);

  // Layout: a count byte, then per file a name length byte, the name, a
  // 32-bit little-endian data length and the data.
  size_t At = 0;
  auto Byte = [&]() -> uint8_t { return At < Size ? Data[At++] : 0; };
  static const char Alphabet[] = "0123456789 +-.abcxyz_partial";
  const int Files = 1 + Byte() % 4;
  for (int File = 0; File < Files && At < Size; ++File) {
    std::string Name;
    const int Length = Byte() % 24;
    for (int I = 0; I < Length; ++I) Name += Alphabet[Byte() % (sizeof(Alphabet) - 1)];
    if (Byte() & 1) Name = IMAGE_PARTIAL_PREFIX + Name;
    if (Name.empty() || Name == "." || Name == "..") Name = "x";
    uint32_t Bytes = 0;
    for (int I = 0; I < 4; ++I) Bytes |= static_cast<uint32_t>(Byte()) << (8 * I);
    Bytes = static_cast<uint32_t>(std::min<size_t>(Bytes, Size - At));
    std::ofstream(Folder.Path / Name, std::ios::binary).write(reinterpret_cast<const char*>(Data + At), Bytes);
    At += Bytes;
  }

  std::array<uint8_t, PIXELS + GUARD> Buffer;
  Buffer.fill(0xA5);
  LoadNewestStoreImage(Folder.Path.string(), Buffer.data());
  for (size_t I = PIXELS; I < Buffer.size(); ++I)
    if (Buffer[I] != 0xA5) std::abort();
  if (const auto Newest = FindNewestImageFile(Folder.Path.string())) {
    const std::string Name = std::filesystem::path(Newest->Path).filename();
    if (Name.rfind(IMAGE_PARTIAL_PREFIX, 0) == 0) std::abort();
  }
  // The whole input as one downloaded body.
  DecodeStoreImage(std::string(reinterpret_cast<const char*>(Data), Size), Buffer.data());
  for (size_t I = PIXELS; I < Buffer.size(); ++I)
    if (Buffer[I] != 0xA5) std::abort();
  return 0;
}

// Reads arbitrary bytes as "Orvek.spr" (first byte even) or "Orvek.pic"
// (first byte odd). A read either succeeds or ends in a start-up error; after
// a successful read every sprite or tile is decoded (a bounded number of
// them), each into a buffer whose guard bytes must stay untouched, and a
// picture file's fonts are measured.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "graphics/Graphics.h"
#include "support/MyException.h"

namespace {

// One file for the whole run, removed at exit.
struct TScratchFile {
  TScratchFile() {
    std::random_device Random;
    Path = (std::filesystem::temp_directory_path() /
            ("orvek-graphics-fuzz-" + std::to_string(Random()) + std::to_string(Random())))
               .string();
  }
  ~TScratchFile() {
    std::error_code Ignored;
    std::filesystem::remove(Path, Ignored);
  }
  std::string Path;
};

constexpr int GUARD = 64;
constexpr int MAX_DECODES = 300;

// Runs Decode into a guarded buffer; only the file's own errors may come out.
template <typename TDecode>
void Guarded(int Bytes, int DamagedError, TDecode Decode) {
  std::array<uint8_t, TILE_BYTES_ALPHA + GUARD> Buffer;
  Buffer.fill(0xA5);
  try {
    Decode(Buffer.data());
  } catch (PROGRAM_ERROR Error) {
    if (Error != DamagedError) std::abort();
  }
  for (size_t I = static_cast<size_t>(Bytes); I < Buffer.size(); ++I)
    if (Buffer[I] != 0xA5) std::abort();
}

void Sprites(const char* Path) {
  try {
    ReadSpriteFile(Path);
  } catch (PROGRAM_ERROR Error) {
    if (Error != SPRITE_FILE_DAMAGED) std::abort();
    return;
  }
  const int Count = std::min(NumberOfSprites, MAX_DECODES);
  for (int N = 1; N <= Count; ++N)
    Guarded(SPRITE_BYTES, SPRITE_FILE_DAMAGED, [&](uint8_t* Buffer) { DecodeSprite(N, Buffer); });
  if (NumberOfSprites > Count)
    Guarded(SPRITE_BYTES, SPRITE_FILE_DAMAGED, [&](uint8_t* Buffer) { DecodeSprite(NumberOfSprites, Buffer); });
}

void Pictures(const char* Path) {
  try {
    ReadPictureFile(Path);
  } catch (PROGRAM_ERROR Error) {
    if (Error != PICTURE_FILE_DAMAGED) std::abort();
    return;
  }
  int Decodes = 0;
  for (int P = 1; P <= NumberOfPictures && Decodes < MAX_DECODES; ++P) {
    const TPictureEntry& Entry = PictureTable[static_cast<size_t>(P - 1)];
    for (int Tile = 0; Tile < Entry.TilesX * Entry.TilesY && Decodes < MAX_DECODES; ++Tile, ++Decodes) {
      const bool Alpha = Tile % 2 == 1;
      Guarded(Alpha ? TILE_BYTES_ALPHA : SPRITE_BYTES, PICTURE_FILE_DAMAGED,
              [&](uint8_t* Buffer) { DecodePictureTile(P, Tile % Entry.TilesX, Tile / Entry.TilesX, Buffer, Alpha); });
    }
  }
  ClearImageCache(ImageCache32);
  try {
    InitFonts();
    for (int F = 1; F <= NumberOfFonts; ++F) {
      GetTextWidth(F, "Orvek {fuzz}\n", INT_MAX, true);
      GetTextIndexAtWidth(F, "Orvek", 20, false);
    }
  } catch (PROGRAM_ERROR Error) {
    if (Error != PICTURE_FILE_DAMAGED) std::abort();
  }
  FreeFonts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratchFile Scratch;
  static bool CacheReady = false;
  if (!CacheReady) {
    InitImageCache(ImageCache32, 64 * SMALL_SLOT_BYTES, SMALL_SLOT_BYTES);
    CacheReady = true;
  }
  if (Size == 0) return 0;
  if (FILE* File = std::fopen(Scratch.Path.c_str(), "wb")) {
    if (Size > 1) std::fwrite(Data + 1, 1, Size - 1, File);
    std::fclose(File);
  } else {
    std::abort();
  }
  if (Data[0] % 2 == 0)
    Sprites(Scratch.Path.c_str());
  else
    Pictures(Scratch.Path.c_str());
  return 0;
}

// The graphics start-up (sprite file of 100,000 sprites, the full picture
// file with its fonts and the system caches) against reading the bytes it
// reads, and decoding 10,000 sprites on demand through the 32-px cache
// against reading their records.
#include "graphics/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/GUI.h"
#include "support/Paths.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

namespace {

constexpr int SPRITES = 100000;
constexpr int DECODED = 10000;

struct TFiles {
  TFiles() {
    Root = std::filesystem::temp_directory_path() / "orvek-graphics-bench";
    std::filesystem::create_directories(Root / "user");
    InitPaths((Root / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", Root.c_str());
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                          tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(SPRITES)));
    // The nine pictures with the whole skin sheet of the client's table.
    InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < LASTSKIN; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    FreeGuiImageRects();
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(tools::gfx::BuildPictureFile(Rects)));
    SpritePath = GetFilePath(SPRITE_FILE, false);
    PicturePath = GetFilePath(PICTURE_FILE, false);
    PictureBytes = static_cast<int64_t>(std::filesystem::file_size(PicturePath));
  }
  ~TFiles() {
    std::error_code Ignored;
    std::filesystem::remove_all(Root, Ignored);
  }
  std::filesystem::path Root;
  std::string SpritePath, PicturePath;
  int64_t PictureBytes = 0;
};

const TFiles& Files() {
  static const TFiles F;
  return F;
}

int64_t ReadBytes(const std::string& Path, int64_t Offset, int64_t Count, std::vector<char>& Into) {
  FILE* In = std::fopen(Path.c_str(), "rb");
  std::fseek(In, static_cast<long>(Offset), SEEK_SET);
  Into.resize(static_cast<size_t>(Count));
  const size_t Read = std::fread(Into.data(), 1, Into.size(), In);
  std::fclose(In);
  return static_cast<int64_t>(Read);
}

void BM_GraphicsStartUp(benchmark::State& State) {
  Files();
  for (auto _ : State) {
    LoadSpriteFile();
    LoadPictureFile();
    benchmark::DoNotOptimize(Fonts);
    FreeGraphics();
  }
  State.counters["sprites"] = SPRITES;
  State.counters["picture_bytes"] = static_cast<double>(Files().PictureBytes);
}
BENCHMARK(BM_GraphicsStartUp)->Unit(benchmark::kMillisecond);

// The sprite header and offset table, and the whole picture file (its
// headers and offset tables, and the tiles of the four fonts that the
// start-up decodes, are a part of it).
void BM_ReadStartUpBytes(benchmark::State& State) {
  const TFiles& F = Files();
  std::vector<char> Bytes;
  for (auto _ : State) {
    benchmark::DoNotOptimize(ReadBytes(F.SpritePath, 0, 8 + 4 * int64_t{SPRITES}, Bytes));
    benchmark::DoNotOptimize(ReadBytes(F.PicturePath, 0, F.PictureBytes, Bytes));
  }
}
BENCHMARK(BM_ReadStartUpBytes)->Unit(benchmark::kMillisecond);

void BM_DecodeSpritesThroughTheCache(benchmark::State& State) {
  Files();
  LoadSpriteFile();
  LoadPictureFile();
  int64_t Checksum = 0;
  for (auto _ : State) {
    // Every request misses: 10,000 distinct sprites through 3413 slots.
    for (int N = 1; N <= DECODED; ++N) Checksum += GetSprite(N).Data[1500];
  }
  benchmark::DoNotOptimize(Checksum);
  FreeGraphics();
  State.SetItemsProcessed(State.iterations() * DECODED);
}
BENCHMARK(BM_DecodeSpritesThroughTheCache)->Unit(benchmark::kMillisecond);

// The same records read from the file kept open: one seek and one read per
// sprite.
void BM_ReadSpriteRecords(benchmark::State& State) {
  Files();
  LoadSpriteFile();
  std::vector<std::pair<uint32_t, int>> Records;
  {
    FILE* In = std::fopen(Files().SpritePath.c_str(), "rb");
    for (int N = 1; N <= DECODED; ++N) {
      const uint32_t Offset = SpriteTable[static_cast<size_t>(N - 1)].Offset;
      if (Offset == 0) continue;
      unsigned char Head[5];
      std::fseek(In, static_cast<long>(Offset), SEEK_SET);
      if (std::fread(Head, 1, 5, In) != 5) continue;
      Records.emplace_back(Offset, 5 + (Head[3] | Head[4] << 8));
    }
    std::fclose(In);
  }
  std::vector<char> Buffer(70000);
  for (auto _ : State) {
    FILE* In = std::fopen(Files().SpritePath.c_str(), "rb");
    for (const auto& [Offset, Size] : Records) {
      std::fseek(In, static_cast<long>(Offset), SEEK_SET);
      benchmark::DoNotOptimize(std::fread(Buffer.data(), 1, static_cast<size_t>(Size), In));
    }
    std::fclose(In);
  }
  State.SetItemsProcessed(State.iterations() * DECODED);
}
BENCHMARK(BM_ReadSpriteRecords)->Unit(benchmark::kMillisecond);

// As above, with the file opened for each record, as the decoder does.
void BM_ReadSpriteRecordsOpeningEach(benchmark::State& State) {
  Files();
  LoadSpriteFile();
  std::vector<char> Buffer(70000);
  for (auto _ : State) {
    for (int N = 1; N <= DECODED; ++N) {
      const uint32_t Offset = SpriteTable[static_cast<size_t>(N - 1)].Offset;
      if (Offset == 0) continue;
      FILE* In = std::fopen(Files().SpritePath.c_str(), "rb");
      std::fseek(In, static_cast<long>(Offset), SEEK_SET);
      unsigned char Head[5];
      if (std::fread(Head, 1, 5, In) == 5)
        benchmark::DoNotOptimize(std::fread(Buffer.data(), 1, static_cast<size_t>(Head[3] | Head[4] << 8), In));
      std::fclose(In);
    }
  }
  State.SetItemsProcessed(State.iterations() * DECODED);
}
BENCHMARK(BM_ReadSpriteRecordsOpeningEach)->Unit(benchmark::kMillisecond);

}  // namespace

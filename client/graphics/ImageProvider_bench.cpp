// The store image states as the store asks for them every frame: 48 images
// (a full 64-px cache) answered from the 500 ms status cache, against the
// same 48 answered from their folders; and decoding one 64 x 64 PNG.
#include "graphics/ImageProvider.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/Clock.h"
#include "support/Paths.h"
#include "support/Utils.h"
#include "tools/image/PngWriter.h"

namespace {

constexpr int IMAGES = 48;

std::string Image() {
  std::vector<uint8_t> Rgb(64 * 64 * 3);
  for (size_t I = 0; I < Rgb.size(); ++I) Rgb[I] = static_cast<uint8_t>(I * 13);
  const std::vector<uint8_t> File = tools::image::EncodePng(64, 64, Rgb);
  return std::string(File.begin(), File.end());
}

// A user folder with one fresh file for each image, in place while it lives.
struct TImageFolders {
  TImageFolders() {
    std::memcpy(Saved, UserFolder, sizeof(Saved));
    Root = std::filesystem::temp_directory_path() / "orvek-image-bench";
    std::filesystem::remove_all(Root);
    FormatText(UserFolder, PATH_BUFFER_SIZE, "%s", Root.c_str());
    const std::string Data = Image();
    const int64_t Now = ImageClockTicks();
    for (int I = 0; I < IMAGES; ++I) {
      const std::string Id = "offer-" + std::to_string(I);
      Ids.push_back(Id);
      const std::filesystem::path Folder = ImageFolder(UserFolder, Id);
      std::filesystem::create_directories(Folder);
      std::ofstream(Folder / std::to_string(Now - 1000), std::ios::binary) << Data;
    }
  }
  ~TImageFolders() {
    TImageProvider::destroyInstance();
    std::filesystem::remove_all(Root);
    std::memcpy(UserFolder, Saved, sizeof(Saved));
  }
  std::filesystem::path Root;
  std::vector<std::string> Ids;
  char Saved[PATH_BUFFER_SIZE];
};

void ImageStatesFromTheCache(benchmark::State& State) {
  platform::sys::FakeClock Clock;
  TImageFolders Folders;
  TImageProvider* Provider = TImageProvider::getInstance();
  for (const std::string& Id : Folders.Ids) Provider->getImageState(Id);
  for (auto _ : State)
    for (const std::string& Id : Folders.Ids) benchmark::DoNotOptimize(Provider->getImageState(Id).State);
  State.SetItemsProcessed(State.iterations() * IMAGES);
}
BENCHMARK(ImageStatesFromTheCache);

void ImageStatesFromTheFolders(benchmark::State& State) {
  platform::sys::FakeClock Clock;
  TImageFolders Folders;
  TImageProvider* Provider = TImageProvider::getInstance();
  for (auto _ : State) {
    for (const std::string& Id : Folders.Ids) {
      Provider->setImageState(Id, TImageStatus());  // due again, with no time passing
      benchmark::DoNotOptimize(Provider->getImageState(Id).State);
    }
  }
  State.SetItemsProcessed(State.iterations() * IMAGES);
}
BENCHMARK(ImageStatesFromTheFolders);

void DecodeOneStoreImage(benchmark::State& State) {
  const std::string Data = Image();
  std::vector<uint8_t> Pixels(64 * 64 * 4);
  for (auto _ : State) benchmark::DoNotOptimize(DecodeStoreImage(Data, Pixels.data()));
}
BENCHMARK(DecodeOneStoreImage);

}  // namespace

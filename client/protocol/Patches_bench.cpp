// Applying a delta patch to a data file of 8 MiB: long copies through the
// fixed buffer with short inserts between them, against writing the result
// whole.
#include "protocol/Patches.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

struct TPatchFiles {
  TPatchFiles() {
    Folder = std::filesystem::temp_directory_path() / ("orvek-patch-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder);
    Old = (Folder / "old.dat").string();
    New = (Folder / "new.bak").string();
    std::vector<uint8_t> Data(8 << 20);
    for (size_t i = 0; i < Data.size(); ++i) Data[i] = uint8_t(i * 31);
    std::ofstream(Old, std::ios::binary).write(reinterpret_cast<const char*>(Data.data()), long(Data.size()));
    // Copy 64 KiB, insert 16 bytes, skip 16 bytes, over the whole file.
    for (size_t At = 0; At + 65536 + 16 <= Data.size(); At += 65536 + 16) {
      Patch.insert(Patch.end(), {0x3F, 0x00, 0x00, 0x01, 0x00});  // copy 65536
      Patch.push_back(0x90);                                      // insert 16
      for (int i = 0; i < 16; ++i) Patch.push_back(uint8_t(i));
      Patch.push_back(0x50);  // skip 16
    }
    Whole = Data;
  }
  ~TPatchFiles() { std::filesystem::remove_all(Folder); }
  std::filesystem::path Folder;
  std::string Old, New;
  std::vector<uint8_t> Patch, Whole;
};

TPatchFiles& Files() {
  static TPatchFiles F;
  return F;
}

void BM_ApplyDeltaPatch(benchmark::State& State) {
  TPatchFiles& F = Files();
  for (auto _ : State)
    benchmark::DoNotOptimize(
        ApplyPatchToFile(F.Old.c_str(), F.New.c_str(), F.Patch.data(), static_cast<int>(F.Patch.size()), 0));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(F.Whole.size()));
}
BENCHMARK(BM_ApplyDeltaPatch)->Unit(benchmark::kMillisecond);

void BM_WriteWholeFile(benchmark::State& State) {
  TPatchFiles& F = Files();
  for (auto _ : State)
    benchmark::DoNotOptimize(WriteDataToFile(F.New.c_str(), F.Whole.data(), static_cast<int>(F.Whole.size())));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(F.Whole.size()));
}
BENCHMARK(BM_WriteWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace

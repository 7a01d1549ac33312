// Loading an object-type file of realistic size (30,000 object types, 1,000
// outfits of three frame groups, 200 effects, 60 missiles) against reading the
// same bytes into memory, and the cost of the per-frame queries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datfile/DatWriter.h"
#include "world/Objects.h"

namespace {

// Owns the generated file: the constructor writes it and notes its size, the destructor removes
// it.
struct TLargeFile {
  TLargeFile() {
    Path = (std::filesystem::temp_directory_path() / "orvek-objecttypes-bench.dat").string();
    tools::dat::Save(Path, tools::dat::BuildLargeFile());
    Size = static_cast<int64_t>(std::filesystem::file_size(Path));
  }
  ~TLargeFile() {
    // With an error code, remove reports failure without throwing, which a destructor must not do.
    std::error_code Ignored;
    std::filesystem::remove(Path, Ignored);
  }
  std::string Path;
  int64_t Size = 0;
};

// Built on first use and shared by the benchmarks, which call it before their timed loops, so
// writing the file is not measured.
const TLargeFile& LargeFile() {
  static const TLargeFile File;
  return File;
}

void BM_LoadObjectTypes(benchmark::State& State) {
  const TLargeFile& File = LargeFile();
  for (auto _ : State) {
    LoadObjectTypes(File.Path.c_str());
    benchmark::DoNotOptimize(ObjectProperties);
    // Freeing is part of the measured time. It also releases the storage blocks, so each pass
    // allocates afresh.
    FreeObjectTypes();
  }
  State.SetBytesProcessed(State.iterations() * File.Size);
  State.counters["file_bytes"] = static_cast<double>(File.Size);
}
BENCHMARK(BM_LoadObjectTypes)->Unit(benchmark::kMillisecond);

void BM_ReadFileIntoMemory(benchmark::State& State) {
  const TLargeFile& File = LargeFile();
  // Kept outside the loop, so only the first pass pays for the allocation.
  std::vector<char> Bytes;
  for (auto _ : State) {
    FILE* In = std::fopen(File.Path.c_str(), "rb");
    Bytes.resize(static_cast<size_t>(File.Size));
    const size_t Read = std::fread(Bytes.data(), 1, Bytes.size(), In);
    std::fclose(In);
    benchmark::DoNotOptimize(Read);
    benchmark::DoNotOptimize(Bytes.data());
  }
  State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

void BM_ObjectQueries(benchmark::State& State) {
  LoadObjectTypes(LargeFile().Path.c_str());
  int Type = 100;
  for (auto _ : State) {
    benchmark::DoNotOptimize(GetTypeFlag(Type, BANK));
    benchmark::DoNotOptimize(GetObjectSpriteNumber(Type, 1, 1, 1, 1, 1, 1, 1));
    // Walks through the object ids and returns to 100, the first one, so that the queries do not
    // stay on one type.
    if (++Type > ObjectProperties->high()) Type = 100;
  }
  FreeObjectTypes();
}
BENCHMARK(BM_ObjectQueries);

}  // namespace

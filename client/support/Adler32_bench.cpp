// Adler-32 over a 64 KiB buffer: the client's checksum beside zlib's in the
// same run, so that the two throughputs compare directly.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/Utils.h"

namespace {

constexpr size_t BufferSize = 64 * 1024;

const std::vector<uint8_t>& Buffer() {
  static const std::vector<uint8_t> Data = [] {
    std::vector<uint8_t> D(BufferSize);
    std::mt19937 Random(1);
    for (auto& B : D) B = static_cast<uint8_t>(Random());
    return D;
  }();
  return Data;
}

void BM_ComputeAdler32(benchmark::State& State) {
  const auto& Data = Buffer();
  for (auto _ : State) benchmark::DoNotOptimize(ComputeAdler32(Data.data(), static_cast<unsigned>(Data.size())));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Data.size()));
}
BENCHMARK(BM_ComputeAdler32);

void BM_ZlibAdler32(benchmark::State& State) {
  const auto& Data = Buffer();
  for (auto _ : State) benchmark::DoNotOptimize(adler32(1, Data.data(), static_cast<uInt>(Data.size())));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Data.size()));
}
BENCHMARK(BM_ZlibAdler32);

}  // namespace

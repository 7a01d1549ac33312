/*
 * Times draws from a running generator separately from the costlier first draw.
 */
#include "support/TRandomNumberGenerator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GetNumber(benchmark::State& State) {
  // A null source keeps the kernel call out of the timing; the first iteration still includes the
  // initialisation.
  TRandomNumberGenerator Generator(nullptr);
  for (auto _ : State) benchmark::DoNotOptimize(Generator.getNumber());
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_GetNumber);

// The first draw: the kernel's bytes and the initialisation.
void BM_Start(benchmark::State& State) {
  for (auto _ : State) {
    TRandomNumberGenerator Generator;
    benchmark::DoNotOptimize(Generator.getNumber());
  }
}
BENCHMARK(BM_Start);

}  // namespace

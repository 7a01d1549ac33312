// The client watch reads the process list every 2 s: what one look costs.
#include "platform/sys/Process.h"

#include <benchmark/benchmark.h>

static void BM_ListProcesses(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::sys::ListProcesses());
}
BENCHMARK(BM_ListProcesses);

static void BM_IsProgramRunningAbsent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::sys::IsProgramRunning("client-pelmaris-ssl-fix"));
}
BENCHMARK(BM_IsProgramRunningAbsent);

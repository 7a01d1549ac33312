// Start-up parsing of the configuration and the tray tip built every tick.
#include "ProxyConfig.h"

#include <benchmark/benchmark.h>

#include "ClientWatch.h"

static void BM_ParseDefaultConfig(benchmark::State& state) {
  const std::string text = defaultConfigText("proxy.pelmaris.example");
  for (auto _ : state) {
    ProxyConfig config;
    benchmark::DoNotOptimize(parseConfigText(text, config));
  }
}
BENCHMARK(BM_ParseDefaultConfig);

static void BM_TipTextTenLinks(benchmark::State& state) {
  std::vector<LinkStatus> links(10, LinkStatus{true, true, "proxy.pelmaris.example", 42});
  for (auto _ : state) benchmark::DoNotOptimize(buildTipText(links));
}
BENCHMARK(BM_TipTextTenLinks);

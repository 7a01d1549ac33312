/*
 * Measures the throughput of both clipboard conversions on the same page of text, in UTF-8 for one
 * and already converted to Latin-1 for the other.
 */
#include "platform/window/Clipboard.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A page of mixed German text, as pasted from a browser.
std::string Page() {
  std::string Text;
  // Whole lines are added until the size is reached, so no UTF-8 sequence is cut at the end.
  while (Text.size() < 64 * 1024)
    Text +=
        "Gr\xC3\xBC\xC3\x9F"
        "e aus K\xC3\xB6ln \xE2\x82\xAC\n";
  return Text;
}

void BM_Utf8ToLatin1(benchmark::State& State) {
  const std::string Text = Page();
  for (auto _ : State) benchmark::DoNotOptimize(platform::window::Utf8ToLatin1(Text));
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(BM_Utf8ToLatin1);

void BM_Latin1ToUtf8(benchmark::State& State) {
  const std::string Text = platform::window::Utf8ToLatin1(Page());
  for (auto _ : State) benchmark::DoNotOptimize(platform::window::Latin1ToUtf8(Text));
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(BM_Latin1ToUtf8);

}  // namespace

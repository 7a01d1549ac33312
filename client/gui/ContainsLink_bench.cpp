// ContainsLink on server texts of 64 KiB: prose without links, prose full of
// links, and the worst case of a backtracking matcher (short labels with no
// name to end them), against one byte scan that lower-cases the text.
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>

#include "gui/Clipboard.h"

namespace {

constexpr size_t TEXT_SIZE = 65535;

std::string Repeat(const std::string& Piece) {
  std::string Text;
  while (Text.size() < TEXT_SIZE) Text += Piece;
  Text.resize(TEXT_SIZE);
  return Text;
}

void Run(benchmark::State& State, const std::string& Text) {
  std::string Work;
  for (auto _ : State) {
    Work = Text;
    benchmark::DoNotOptimize(ContainsLink(Work.data()));
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Text.size()));
}

void BM_ContainsLinkWithoutLinks(benchmark::State& State) {
  Run(State, Repeat("Welcome, traveller. The gate opens at dawn; bring 12 coins and your map! "));
}
BENCHMARK(BM_ContainsLinkWithoutLinks);

void BM_ContainsLinkWithLinks(benchmark::State& State) {
  Run(State, Repeat("Visit WWW.EXAMPLE.COM or 10.0.0.1, ask at sh\xF6p.community today. "));
}
BENCHMARK(BM_ContainsLinkWithLinks);

void BM_ContainsLinkShortLabels(benchmark::State& State) { Run(State, Repeat("q.")); }
BENCHMARK(BM_ContainsLinkShortLabels);

// The floor: one pass over the text's copy that lower-cases and counts dots.
void BM_ByteScan(benchmark::State& State) {
  const std::string Text = Repeat("Welcome, traveller. The gate opens at dawn; bring 12 coins and your map! ");
  std::string Work;
  for (auto _ : State) {
    Work = Text;
    size_t Dots = 0;
    for (char& c : Work) {
      c = char(std::tolower(static_cast<unsigned char>(c)));
      Dots += c == '.';
    }
    benchmark::DoNotOptimize(Dots);
    benchmark::DoNotOptimize(Work.data());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Text.size()));
}
BENCHMARK(BM_ByteScan);

}  // namespace

// Re-wrapping a full console buffer (1000 lines) at the console's width, as
// the text view does after every change that drops a line, against the frame
// budget of 5 ms; and at a narrow width, where every line breaks many times.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "chat/Talk.h"
#include "chat/TextWindow.h"
#include "graphics/FakeFonts.h"
#include "support/Preferences.h"

namespace {

// A full buffer of chat lines of 40 to 160 characters, with speakers.
std::unique_ptr<CTextBuffer> FullBuffer() {
  SetDefaultSettings();
  auto Buffer = std::make_unique<CTextBuffer>(TALK_SAY);
  std::mt19937 Random(7);
  static const char* const Words[] = {"the",   "north", "gate", "is",    "open",   "again",     "bring", "some",
                                      "bread", "and",   "a",    "torch", "before", "nightfall", "please"};
  for (int Line = 0; Line < CTextBuffer::LINE_LIMIT; ++Line) {
    std::string Text;
    const size_t Length = 40 + Random() % 120;
    while (Text.size() < Length) Text += std::string(Words[Random() % 15]) + " ";
    Buffer->appendLine(new TTalkLine(Line + 1, TALK_SAY, "Wanderer", 42, Text.c_str()));
  }
  return Buffer;
}

void RewrapFullBuffer(benchmark::State& State) {
  TFakeFonts Fonts;
  auto Buffer = FullBuffer();
  CGUITextWindow View;
  View.setSize(static_cast<int>(State.range(0)), 120);
  View.setTextBuffer(Buffer.get());
  for (auto _ : State) {
    Buffer->WrapValid = false;
    View.updateDrawingList();
    benchmark::DoNotOptimize(View.getLastLineNumber());
  }
  State.counters["display lines"] = View.getLastLineNumber() + 1;
  View.setTextBuffer(nullptr);
}
// 578: the text view of a console on an 800-pixel window; 60: a narrow one.
BENCHMARK(RewrapFullBuffer)->Arg(578)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

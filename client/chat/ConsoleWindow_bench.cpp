// The console's text under a server's flood. Re-wrapping a full buffer
// (1000 lines) at the console's width, as a change of width or options
// does, against the frame budget of 5 ms, and at a narrow width, where every
// line breaks many times. One pump pass's worth of messages that show a tab
// with the frame's layout after them: "Local Chat" shown again and again
// while it is shown, NPC statements each showing the NPC channel, and the
// two tabs in turn; each buffer full of long lines. And the heap that full
// channel buffers hold when every line is as long as a frame.
#include "chat/ConsoleWindow.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chat/StandingConsole.h"
#include "chat/Talk.h"
#include "chat/TalkFixture.h"
#include "chat/TextWindow.h"
#include "graphics/FakeFonts.h"
#include "gui/GUI.h"
#include "protocol/MessageQueue.h"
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
    // Without its wrap state the buffer is wrapped whole.
    Buffer->ViewState.reset();
    View.updateDrawingList();
    benchmark::DoNotOptimize(View.getLastLineNumber());
  }
  State.counters["display lines"] = View.getLastLineNumber() + 1;
  View.setTextBuffer(nullptr);
}
// 578: the text view of a console on an 800-pixel window; 60: a narrow one.
BENCHMARK(RewrapFullBuffer)->Arg(578)->Arg(60)->Unit(benchmark::kMillisecond);

// Words up to Length characters.
std::string Words(size_t Length, int Seed) {
  std::string Text;
  while (Text.size() < Length) Text += "word" + std::to_string(Seed++ % 97) + " ";
  return Text.substr(0, Length);
}

// A console of 600 x 200 with its standing tabs and the NPC channel's, the
// text view 578 pixels wide; "Local Chat" and the NPC channel full of lines
// of 3,900 characters.
struct TFloodedConsole {
  TFakeFonts Fonts;
  talk_test::TTalkState Talk;
  std::unique_ptr<CConsoleWindow> Console;
  CTextBuffer* NPCs = nullptr;

  TFloodedConsole() {
    InitGuiImageRects();
    InitGUILook();
    Console = MakeStandingConsole();
    for (int i = 0; i < CTextBuffer::LINE_LIMIT; ++i) {
      AddTextToConsole(1, Words(3900, i).c_str(), TALK_SAY, "Ann", 20, -1, false);
      AddTextToConsole(0, Words(3900, i).c_str(), TALK_FROM_NPC, "Mira", 0, NPC_CHANNEL_ID, false);
    }
    NPCs = SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID);
    Console->openTab(NPCs, NPC_CHANNEL_CAPTION);
    // The pump's part: the tab took the NPC buffer that the first message
    // carries, and the other messages go.
    CMessageQueue::TMessageData* Opened = GUIMessageQueue.PopMessage();
    Opened->Data1 = 0;
    delete Opened;
    GUIMessageQueue.ClearMessages();
    Console->showDefaultTab();
    layout();
  }
  ~TFloodedConsole() {
    Console.reset();
    FreeGuiImageRects();
  }
  // What the console's draw lays out after console text changed.
  void layout() {
    if (!ConsoleChanged) return;
    ConsoleChanged = false;
    Console->TabWindow->updateDrawingList();
    Console->CurrentConsole->updateDrawingList();
  }
};

// Shows: how many times the pass shows "Local Chat", which is shown.
void ShowTheShownTabAgain(benchmark::State& State) {
  TFloodedConsole Flooded;
  for (auto _ : State) {
    for (int64_t i = 0; i < State.range(0); ++i) Flooded.Console->showDefaultTab();
    Flooded.layout();
  }
  State.counters["shows"] = double(State.range(0));
}
BENCHMARK(ShowTheShownTabAgain)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// Statements: how many long statements arrive before the pass, each of
// which shows the NPC channel.
void NPCStatementsShowTheirChannel(benchmark::State& State) {
  TFloodedConsole Flooded;
  Flooded.Console->showNPCTab();
  Flooded.layout();
  int Seed = 0;
  for (auto _ : State) {
    State.PauseTiming();
    for (int64_t i = 0; i < State.range(0); ++i)
      AddTextToConsole(0, Words(3900, ++Seed).c_str(), TALK_FROM_NPC, "Mira", 0, NPC_CHANNEL_ID, false);
    State.ResumeTiming();
    for (int64_t i = 0; i < State.range(0); ++i) Flooded.Console->showNPCTab();
    Flooded.layout();
  }
  State.counters["statements"] = double(State.range(0));
}
BENCHMARK(NPCStatementsShowTheirChannel)->Arg(15)->Arg(1000)->Unit(benchmark::kMillisecond);

// Turns: how many times the pass shows the NPC channel and then "Local
// Chat".
void TwoTabsInTurn(benchmark::State& State) {
  TFloodedConsole Flooded;
  for (auto _ : State) {
    for (int64_t i = 0; i < State.range(0); ++i) {
      Flooded.Console->showNPCTab();
      Flooded.Console->showDefaultTab();
    }
    Flooded.layout();
  }
  State.counters["turns"] = double(State.range(0));
}
BENCHMARK(TwoTabsInTurn)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// Channels: how many channel buffers a server fills with 1,000 lines each
// of the participants line of a full frame (65,000 characters); the heap
// they hold then.
void HeapOfFullChannels(benchmark::State& State) {
  talk_test::TTalkState Talk;
  const std::string Participants = "Channel participants: " + std::string(65000 - 23, 'a') + ".";
  double Megabytes = 0;
  for (auto _ : State) {
    const size_t Before = mallinfo2().uordblks;
    std::vector<CTextBuffer*> Buffers;
    for (int64_t Channel = 0; Channel < State.range(0); ++Channel) {
      CTextBuffer* Buffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, int(100 + Channel));
      for (int Line = 0; Line < CTextBuffer::LINE_LIMIT; ++Line)
        AppendToTextBuffer(Buffer, 0, Participants.c_str(), TALK_CHANNEL_MESSAGE, nullptr, 0);
      Buffers.push_back(Buffer);
    }
    Megabytes = double(mallinfo2().uordblks - Before) / 1e6;
    for (CTextBuffer* Buffer : Buffers) CloseChannelBuffer(Buffer);
  }
  State.counters["heap MB"] = Megabytes;
  State.counters["MB a channel"] = Megabytes / double(State.range(0));
}
BENCHMARK(HeapOfFullChannels)->Arg(3)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A frame of each packet that fills a list, at its largest (the most
// entries the frame and the list's bound allow), received ten times in a row
// into one client through the game-phase dispatch. A frame costs what it
// carries: "ratio" (the tenth frame's time over the first's, over all
// rounds) stays at most 2. Between two frames the GUI queue is emptied, as
// the pump empties it while no dialog waits; each round starts from the
// client as after its start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/DispatchClient.h"
#include "shell/ListFrames.h"
#include "shell/MainWindow.h"
#include "tools/codec/FrameCodec.h"
#include "world/Player.h"

namespace {

using list_frames::TListFrame;
using tools::game::TBytes;

constexpr int FRAMES = 10;

// The client, once per program.
void StartOnce() {
  static const bool Started = [] {
    dispatch_client::StartClient("dispatch-bench");
    MainWindow->setGameMode(true);
    MainWindow->InGame = true;
    return true;
  }();
  (void)Started;
}

// Receives one frame and returns its time in seconds; false in Accepted when
// it ended the connection.
double Receive(const TBytes& Frame, bool& Accepted) {
  CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
  NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
  const auto Start = std::chrono::steady_clock::now();
  EventPacketReceived();
  const std::chrono::duration<double> Spent = std::chrono::steady_clock::now() - Start;
  Accepted = ConnectionState == GAME_RUNNING;
  GUIMessageQueue.ClearMessages();
  return Spent.count();
}

TBytes Encode(const std::vector<TBytes>& Packets) {
  TBytes Payload;
  for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
  return tools::codec::EncodeFrame(tools::codec::KeyFromBytes(dispatch_client::KEY), Payload);
}

void BM_TenFrames(benchmark::State& State, const TListFrame& Case) {
  StartOnce();
  std::vector<TBytes> Before;
  for (const std::vector<TBytes>& Packets : Case.Before) Before.push_back(Encode(Packets));
  const TBytes Frame = Encode(Case.Frame);
  if (Frame.size() > RECEIVE_BUFFER_SIZE) {
    State.SkipWithError("the frame is too large");
    return;
  }
  double First = 0, Tenth = 0;
  for (auto _ : State) {
    dispatch_client::ResetClient();
    SetConnectionState(GAME_RUNNING);
    SetPlayerID(0x10000001);
    QuestLogRequestPending = true;
    bool Accepted = true;
    for (const TBytes& Ready : Before) Receive(Ready, Accepted);
    double Total = 0;
    for (int i = 0; i < FRAMES && Accepted; ++i) {
      const double Spent = Receive(Frame, Accepted);
      if (i == 0) First += Spent;
      if (i == FRAMES - 1) Tenth += Spent;
      Total += Spent;
    }
    if (!Accepted) {
      State.SkipWithError("a frame ended the connection");
      break;
    }
    State.SetIterationTime(Total);
  }
  State.counters["packets"] = static_cast<double>(Case.Frame.size());
  State.counters["bytes"] = static_cast<double>(Frame.size());
  State.counters["first_us"] = benchmark::Counter(First * 1e6, benchmark::Counter::kAvgIterations);
  State.counters["tenth_us"] = benchmark::Counter(Tenth * 1e6, benchmark::Counter::kAvgIterations);
  State.counters["ratio"] = First > 0 ? Tenth / First : 0;
  dispatch_client::ResetClient();
}

const bool Registered = [] {
  static const std::vector<TListFrame> All = list_frames::ListFrames();
  for (const TListFrame& Case : All)
    benchmark::RegisterBenchmark(Case.Name, [&Case](benchmark::State& State) { BM_TenFrames(State, Case); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

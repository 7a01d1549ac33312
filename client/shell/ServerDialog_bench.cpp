// Server input behind a server dialog: while a modal dialog is open the pump
// takes nothing from the GUI queue, and the server decides how long its own
// dialog stays open. Frames of one packet kind (after one frame that makes
// them ready, for some) arrive behind the dialog until 130 MB have arrived
// or the connection ends: "received_MB" is what arrived while the connection
// was up, "heap_MB" the heap's largest growth meanwhile, "ended" whether the
// connection ended. Then the same frames arrive again, only as many as were
// accepted, and the dialog is answered: the pump takes the queue in
// "passes" passes, the longest of them "longest_pass_ms" (the time
// reported), all of them "all_passes_ms".
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/DispatchClient.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "tools/codec/FrameCodec.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/GameWire.h"
#include "world/Player.h"

namespace {

namespace game = tools::game;
namespace w = tools::dat::world;
using game::TBytes;

constexpr double FLOOD_BYTES = 130e6;
// A frame's packet fills at most this many bytes.
constexpr size_t FRAME_ROOM = 65000;

void StartOnce() {
  static const bool Started = [] {
    dispatch_client::StartClient("server-dialog-bench");
    MainWindow->setGameMode(true);
    MainWindow->InGame = true;
    return true;
  }();
  (void)Started;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

bool Receive(const TBytes& Payload) {
  const TBytes Frame = tools::codec::EncodeFrame(tools::codec::KeyFromBytes(dispatch_client::KEY), Payload);
  CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
  NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
  EventPacketReceived();
  return ConnectionState == GAME_RUNNING;
}

// The game running with the server's dialog open.
void OpenServerDialog() {
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  dispatch_client::ResetClient();
  MainWindow->setGameMode(true);
  MainWindow->InGame = true;
  SetConnectionState(GAME_RUNNING);
  SetPlayerID(0x10000001);
  game::TServerDialog Dialog;
  Dialog.Title = "Question";
  Dialog.Message = "Stay a while.";
  Dialog.Buttons = {{"Ok", 1}};
  Receive(game::ShowModalDialog(Dialog));
  ProcessGUIMessage();
}

// First (when not empty), then Packet in frames of its own, up to Frames
// frames (all of the flood when negative); the frames of Packet accepted.
int Flood(const TBytes& First, const TBytes& Packet, int Frames, double& Received, size_t& Growth) {
  OpenServerDialog();
  const size_t Before = HeapInUse();
  Received = 0;
  Growth = 0;
  if (!First.empty() && !Receive(First)) return 0;
  int Accepted = 0;
  for (; Frames < 0 ? Received < FLOOD_BYTES : Accepted < Frames; ++Accepted) {
    if (!Receive(Packet)) break;
    Received += static_cast<double>(Packet.size());
    const size_t Now = HeapInUse();
    if (Now > Before) Growth = std::max(Growth, Now - Before);
  }
  return Accepted;
}

void BM_BehindServerDialog(benchmark::State& State, const TBytes& First, const TBytes& Packet) {
  StartOnce();
  double Received = 0, Longest = 0, All = 0;
  size_t Growth = 0;
  bool Ended = false;
  int Passes = 0;
  for (auto _ : State) {
    const int Accepted = Flood(First, Packet, -1, Received, Growth);
    Ended = ConnectionState != GAME_RUNNING;
    double Again = 0;
    size_t Ignored = 0;
    Flood(First, Packet, Accepted, Again, Ignored);
    // The player answers the dialog; the pump takes the queue.
    SetActionState(ACTIONSTATE_NONE);
    Longest = All = 0;
    for (Passes = 0; Passes == 0 || (!GUIMessageQueue.IsEmpty() && Passes < 10000); ++Passes) {
      const auto Start = std::chrono::steady_clock::now();
      ProcessGUIMessage();
      const std::chrono::duration<double> Spent = std::chrono::steady_clock::now() - Start;
      Longest = std::max(Longest, Spent.count());
      All += Spent.count();
    }
    State.SetIterationTime(Longest);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    dispatch_client::ResetClient();
    SetConnectionState(OFFLINE);
  }
  State.counters["received_MB"] = Received / 1e6;
  State.counters["heap_MB"] = static_cast<double>(Growth) / 1e6;
  State.counters["ended"] = Ended ? 1 : 0;
  State.counters["longest_pass_ms"] = Longest * 1e3;
  State.counters["all_passes_ms"] = All * 1e3;
  State.counters["passes"] = Passes;
}

// A channel whose participants have empty names: 2 bytes each on the wire.
TBytes Participants() {
  return game::OpenChannel(game::OPEN_CHANNEL, 7, "Channel", std::vector<std::string>((FRAME_ROOM - 20) / 2), {});
}

// Wares of empty names: 17 bytes each on the wire.
TBytes Wares(size_t Count) {
  return game::NpcOffer("Mira", std::vector<game::TWare>(Count, {uint16_t(w::Rope), 0, "", 100, 5, 2}));
}

// The player's goods, as many as a packet holds; frames of as many packets
// as they hold.
TBytes Goods() {
  const TBytes Packet =
      game::PlayerGoods(1000, std::vector<std::pair<uint16_t, uint8_t>>(255, {uint16_t(w::Vial), uint8_t(1)}));
  TBytes Frame;
  while (Frame.size() + Packet.size() <= FRAME_ROOM) Frame.insert(Frame.end(), Packet.begin(), Packet.end());
  return Frame;
}

struct TCase {
  const char* Name;
  TBytes First;
  TBytes Packet;
};

const bool Registered = [] {
  static const TCase Cases[] = {
      {"behind a server dialog: channel participants (SOPENCHANNEL)", {}, Participants()},
      {"behind a server dialog: NPC wares (SNPCOFFER)", {}, Wares((FRAME_ROOM - 40) / 17)},
      {"behind a server dialog: the player's goods (SPLAYERGOODS)", Wares((FRAME_ROOM - 40) / 17), Goods()},
  };
  for (const TCase& Case : Cases)
    benchmark::RegisterBenchmark(
        Case.Name, [&Case](benchmark::State& State) { BM_BehindServerDialog(State, Case.First, Case.Packet); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

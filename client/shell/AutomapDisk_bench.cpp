// What one frame of full maps writes into the Automap folder: the frame
// takes the player onto a new corner of four blocks with each map, through
// the game-phase dispatch, and the automap is saved as at the exit. Each
// round starts from the client as after its start and an empty folder.
// "written_per_received" is the bytes of the folder's files over the bytes
// of the frame.
//
// - EmptyMaps: every field empty (nothing seen in any block).
// - SeenMaps: one field of grass under the player in each map (one block of
//   the four holds something seen).
// - SeenMapsFolderFull: the same with the folder already holding as many
//   files as its budget allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/DispatchClient.h"
#include "shell/MainWindow.h"
#include "support/Paths.h"
#include "tools/codec/FrameCodec.h"
#include "tools/game/GameWire.h"
#include "world/Automap.h"
#include "world/Player.h"

namespace {

namespace game = tools::game;
namespace w = tools::dat::world;
using game::TBytes;

void StartOnce() {
  static const bool Started = [] {
    dispatch_client::StartClient("automap-disk-bench");
    MainWindow->setGameMode(true);
    MainWindow->InGame = true;
    return true;
  }();
  (void)Started;
}

// Files and bytes of the Automap folder.
struct TFolderUse {
  uint64_t Files = 0, Bytes = 0;
};

TFolderUse FolderUse() {
  TFolderUse Use;
  std::error_code Error;
  for (const auto& Entry : std::filesystem::directory_iterator(GetAutomapFolder(), Error)) {
    if (!Entry.is_regular_file(Error)) continue;
    ++Use.Files;
    Use.Bytes += Entry.file_size(Error);
  }
  return Use;
}

void EmptyFolder() {
  std::error_code Error;
  for (const auto& Entry : std::filesystem::directory_iterator(GetAutomapFolder(), Error))
    std::filesystem::remove(Entry.path(), Error);
}

// As many full maps as one frame holds, each with the player at the corner
// of four blocks of floor 7 that no map before showed (rows of 127 corners,
// two blocks apart), with grass under the player when Seen.
TBytes MapsFrame(bool Seen) {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  game::TWorldMap World;
  TBytes Payload;
  for (int n = 0;; ++n) {
    const game::TPosition Player{uint16_t(256 * (1 + 2 * (n % 127))), uint16_t(256 * (1 + 2 * (n / 127))), 7};
    if (Seen) World.At(Player).Things = {game::Object(w::Grass)};
    const TBytes Map = game::FullMap(World, Player, Types);
    // Room for the frame's length, checksum, inner length and padding.
    if (Payload.size() + Map.size() > 65535 - 16) break;
    Payload.insert(Payload.end(), Map.begin(), Map.end());
  }
  return tools::codec::EncodeFrame(tools::codec::KeyFromBytes(dispatch_client::KEY), Payload);
}

void BM_FullMaps(benchmark::State& State, bool Seen, bool FolderFull) {
  StartOnce();
  const TBytes Frame = MapsFrame(Seen);
  if (Frame.size() > RECEIVE_BUFFER_SIZE) {
    State.SkipWithError("the frame is too large");
    return;
  }
  TFolderUse Written;
  for (auto _ : State) {
    dispatch_client::ResetClient();
    EmptyFolder();
    if (FolderFull)
      for (int i = 0; i < AUTOMAP_FOLDER_FILES; ++i) std::ofstream(GetAutomapFolder() + "/filler" + std::to_string(i));
    const TFolderUse Before = FolderUse();
    SetConnectionState(GAME_RUNNING);
    SetPlayerID(0x10000001);
    const auto Start = std::chrono::steady_clock::now();
    CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
    NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
    EventPacketReceived();
    SaveAutomap();
    const std::chrono::duration<double> Spent = std::chrono::steady_clock::now() - Start;
    if (ConnectionState != GAME_RUNNING) {
      State.SkipWithError("the frame ended the connection");
      break;
    }
    State.SetIterationTime(Spent.count());
    const TFolderUse After = FolderUse();
    Written.Files += After.Files - Before.Files;
    Written.Bytes += After.Bytes - Before.Bytes;
  }
  const double Rounds = static_cast<double>(State.iterations());
  State.counters["received"] = static_cast<double>(Frame.size());
  State.counters["files"] = Rounds > 0 ? static_cast<double>(Written.Files) / Rounds : 0;
  State.counters["written"] = Rounds > 0 ? static_cast<double>(Written.Bytes) / Rounds : 0;
  State.counters["written_per_received"] =
      Rounds > 0 ? static_cast<double>(Written.Bytes) / Rounds / static_cast<double>(Frame.size()) : 0;
  dispatch_client::ResetClient();
  EmptyFolder();
}

BENCHMARK_CAPTURE(BM_FullMaps, EmptyMaps, false, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullMaps, SeenMaps, true, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullMaps, SeenMapsFolderFull, true, true)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

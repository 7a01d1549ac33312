// Decoding of a full map description: 18 x 14 fields on all 8 floors with
// grounds and objects, and 50 creatures, as the test server encodes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "support/Paths.h"
#include "tools/codec/FrameCodec.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/GameWire.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

namespace game = tools::game;
namespace w = tools::dat::world;

const uint8_t KEY[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

void StartWorld() {
  static bool Started = false;
  if (Started) return;
  Started = true;
  // The folder goes when the program ends.
  static struct TFolder {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("orvek-map-bench-" + std::to_string(getpid()));
    ~TFolder() {
      std::error_code Ignored;
      std::filesystem::remove_all(Path, Ignored);
    }
  } Folder;
  const std::filesystem::path& Root = Folder.Path;
  std::filesystem::create_directories(Root / "user");
  setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
  InitPaths((Root / "user").c_str());
  w::SaveTestWorld((Root / "Orvek.dat").string());
  LoadObjectTypes((Root / "Orvek.dat").c_str());
  InitMap();
  InitPlayerData();
  SetSymmetricKey(KEY);
  SetConnectionState(GAME_RUNNING);
}

// Every window field with a ground, two in three with an object on it, some
// with stacks and animated water; 50 creatures on the player's floor.
std::vector<uint8_t> BuildFullMapFrame(game::TPosition Player, int Creatures) {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  game::TWorldMap World;
  const int Things[] = {w::GoldCoin, w::Parcel, w::Torch, w::Vial, w::Picture, w::Rope};
  int Placed = 0;
  for (int rz = 0; rz < MAPSIZE_Z; ++rz) {
    for (int rx = 0; rx < MAPSIZE_X; ++rx) {
      for (int ry = 0; ry < MAPSIZE_Y; ++ry) {
        game::TField& F = World.At(game::WindowToWorld(Player, rx, ry, rz));
        const int n = rx * 31 + ry * 17 + rz * 7;
        F.Things.push_back(game::Object(n % 9 == 0 ? w::Water : (n % 2 ? w::Grass : w::StoneFloor)));
        if (n % 3 != 0) F.Things.push_back(game::Object(uint16_t(Things[n % 6]), uint8_t(n % 50 + 1)));
        if (n % 5 == 0) F.Things.push_back(game::Object(w::Border));
        if (rz == game::PlayerWindowZ(Player.Z) && Placed < Creatures && n % 4 == 1) {
          F.Things.push_back(game::NewCreature(0x40000001u + uint32_t(Placed), "creature " + std::to_string(Placed),
                                               uint16_t(w::Human)));
          ++Placed;
        }
      }
    }
  }
  const std::vector<uint8_t> Packet = game::FullMap(World, Player, Types);
  return tools::codec::EncodeFrame(tools::codec::KeyFromBytes(KEY), Packet);
}

void LoadFrame(const std::vector<uint8_t>& Frame) {
  NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
  NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
}

void BM_DecodeFullMap(benchmark::State& State) {
  StartWorld();
  const std::vector<uint8_t> Frame = BuildFullMapFrame({32000, 32000, 7}, 50);
  for (auto _ : State) {
    LoadFrame(Frame);
    if (GetCommand() != SFULLMAP) State.SkipWithError("not a full map");
    ReceiveFullMap();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Frame.size()));
  State.counters["frame_bytes"] = double(Frame.size());
}
BENCHMARK(BM_DecodeFullMap)->Unit(benchmark::kMicrosecond);

}  // namespace

// Decoding of the map packets as the test server encodes them: a full map
// description (18 x 14 fields on all 8 floors with grounds and objects, and 50
// creatures), a row as it arrives while walking (18 x 1 fields on 8 floors),
// and a frame of 20 creature moves, decoded and applied.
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
// FirstRow -1 adds the row north of the window, which a step north brings in.
game::TWorldMap BuildWorld(game::TPosition Player, int Creatures, int FirstRow = 0) {
  game::TWorldMap World;
  const int Things[] = {w::GoldCoin, w::Parcel, w::Torch, w::Vial, w::Picture, w::Rope};
  int Placed = 0;
  for (int rz = 0; rz < MAPSIZE_Z; ++rz) {
    for (int rx = 0; rx < MAPSIZE_X; ++rx) {
      for (int ry = FirstRow; ry < MAPSIZE_Y; ++ry) {
        game::TField& F = World.At(game::WindowToWorld(Player, rx, ry, rz));
        const int n = rx * 31 + (ry - FirstRow) * 17 + rz * 7;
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
  return World;
}

std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& Payload) {
  return tools::codec::EncodeFrame(tools::codec::KeyFromBytes(KEY), Payload);
}

std::vector<uint8_t> BuildFullMapFrame(game::TPosition Player, int Creatures) {
  return EncodeFrame(game::FullMap(BuildWorld(Player, Creatures), Player, game::TTypeTable::TestWorld()));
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

// Walking north and back south: each iteration decodes one row of 18 x 8
// fields of the same world as the full map, the top row and the bottom row
// in turn, so that the window ends where it started.
void BM_DecodeMapRow(benchmark::State& State) {
  StartWorld();
  const game::TPosition Player{32000, 32000, 7};
  const game::TPosition North{32000, 31999, 7};
  const game::TWorldMap World = BuildWorld(Player, 50, -1);
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  const std::vector<uint8_t> Full = EncodeFrame(game::FullMap(World, Player, Types));
  const std::vector<uint8_t> Rows[2] = {EncodeFrame(game::TopRow(World, North, Types)),
                                        EncodeFrame(game::BottomRow(World, Player, Types))};
  const int RowTypes[2] = {STOPROW, SBOTTOMROW};
  LoadFrame(Full);
  GetCommand();
  ReceiveFullMap();
  int Turn = 0;
  for (auto _ : State) {
    LoadFrame(Rows[Turn]);
    if (GetCommand() != RowTypes[Turn]) State.SkipWithError("not a row");
    if (Turn == 0)
      ReceiveTopRow();
    else
      ReceiveBottomRow();
    Turn ^= 1;
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["frame_bytes"] = double(Rows[0].size());
}
BENCHMARK(BM_DecodeMapRow)->Unit(benchmark::kMicrosecond);

// 20 creatures of the player's floor each step one field east, and in the
// next frame back west: one frame of 20 move packets per iteration, decoded
// and applied to the map and the creature records.
void BM_DecodeCreatureMoves(benchmark::State& State) {
  StartWorld();
  constexpr uint32_t PlayerID = 0x10000001u;
  SetPlayerID(PlayerID);
  const game::TPosition Player{32000, 32000, 7};
  const int rz = game::PlayerWindowZ(Player.Z);
  game::TWorldMap World;
  for (int z = 0; z < MAPSIZE_Z; ++z)
    for (int rx = 0; rx < MAPSIZE_X; ++rx)
      for (int ry = 0; ry < MAPSIZE_Y; ++ry)
        World.At(game::WindowToWorld(Player, rx, ry, z)).Things.push_back(game::Object(w::Grass));
  World.At(game::WindowToWorld(Player, PLAYER_WINDOW_X, PLAYER_WINDOW_Y, rz))
      .Things.push_back(game::NewCreature(PlayerID, "player", uint16_t(w::Human)));
  std::vector<uint8_t> East, West;
  for (int k = 0; k < 20; ++k) {
    const int rx = 2 * (k % 9), ry = 2 * (k / 9);
    const game::TPosition From = game::WindowToWorld(Player, rx, ry, rz);
    const game::TPosition To = game::WindowToWorld(Player, rx + 1, ry, rz);
    World.At(From).Things.push_back(
        game::NewCreature(0x40000001u + uint32_t(k), "walker " + std::to_string(k), uint16_t(w::Human)));
    const std::vector<uint8_t> There = game::MoveCreature(From, 1, To);
    const std::vector<uint8_t> Back = game::MoveCreature(To, 1, From);
    East.insert(East.end(), There.begin(), There.end());
    West.insert(West.end(), Back.begin(), Back.end());
  }
  LoadFrame(EncodeFrame(game::FullMap(World, Player, game::TTypeTable::TestWorld())));
  GetCommand();
  ReceiveFullMap();
  const std::vector<uint8_t> Frames[2] = {EncodeFrame(East), EncodeFrame(West)};
  int Turn = 0;
  for (auto _ : State) {
    LoadFrame(Frames[Turn]);
    int Moves = 0;
    for (int Type = GetCommand(); Type != -1; Type = GetCommand(), ++Moves) {
      if (Type != SMOVECREATURE) State.SkipWithError("not a move");
      ReceiveMoveCreature();
    }
    if (Moves != 20) State.SkipWithError("not 20 moves");
    Turn ^= 1;
  }
  State.SetItemsProcessed(State.iterations() * 20);
  State.counters["frame_bytes"] = double(Frames[0].size());
}
BENCHMARK(BM_DecodeCreatureMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

// Loads arbitrary automap block files. The first input byte chooses the file:
// 0 takes the rest of the input as the whole file; any other value writes two
// layers filled from that byte first and the rest of the input after them,
// so that the marker list is reached with small inputs. Every file loads as
// a block (an empty one when it is damaged); a block that loaded whole is
// saved and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "support/Paths.h"
#include "support/ScratchUserFolder.h"
#include "world/Automap.h"

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

// A user folder for the whole run, removed at exit; the automap's lines go
// to Log through chat's text sink.
struct TScratchFolder {
  TScratchFolder() {
    RegisterTalkTextSink();
    ServerMessagesTextBuffer = &Log;
  }
  ~TScratchFolder() { ServerMessagesTextBuffer = nullptr; }
  TScratchUserFolder User{"automap-fuzz"};
  CTextBuffer Log{TALK_SAY};
};

struct TLiveMarker {
  int x, y, type;
  std::string description;
  bool operator==(const TLiveMarker&) const = default;
};

std::vector<TLiveMarker> LiveMarkers(TAutomapBlock& Block) {
  std::vector<TLiveMarker> Result;
  for (int i = 0; i < Block.MarkerCount; ++i) {
    const TAutomapMarker& M = Block.Markers.at(i);
    Require(std::memchr(M.description, 0, AUTOMAP_MARKER_DESCRIPTION) != nullptr);
    if (M.x != 0 || M.y != 0) Result.push_back({M.x, M.y, M.type, M.description});
  }
  return Result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratchFolder Scratch;
  if (Size == 0 || Size > (1u << 20)) return 0;
  const std::string Path = GetAutomapFileName(1, 2, 7);
  {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    if (Data[0] != 0) {
      const std::vector<char> Layers(2 * AUTOMAP_LAYER_SIZE, static_cast<char>(Data[0]));
      Out.write(Layers.data(), static_cast<std::streamsize>(Layers.size()));
    }
    Out.write(reinterpret_cast<const char*>(Data + 1), static_cast<std::streamsize>(Size - 1));
  }
  Scratch.Log.clear();
  ResetAutomapCache();
  TAutomapBlock& Block = GetAutomapBlock(1, 2, 7);
  Require(Block.bx == 1 && Block.by == 2 && Block.bz == 7);
  Require(!Block.Dirty);
  Require(Block.MarkerCount >= 0 && static_cast<uint32_t>(Block.MarkerCount) <= AUTOMAP_MARKERS_LIMIT);
  const std::vector<TLiveMarker> Loaded = LiveMarkers(Block);
  const bool Damaged = Scratch.Log.LineCount != 0;
  if (Damaged) {
    Require(Block.FileUnreadable);
    Require(Block.MarkerCount == 0 && Block.Colors[0] == 0 && Block.Waypoints[0] == AUTOMAP_COST_UNKNOWN);
    return 0;
  }

  std::vector<uint8_t> Colors(Block.Colors, Block.Colors + AUTOMAP_LAYER_SIZE);
  std::vector<uint8_t> Costs(Block.Waypoints, Block.Waypoints + AUTOMAP_LAYER_SIZE);
  Block.Dirty = true;
  Require(SaveAutomapBlock(AutomapCacheHead));
  ResetAutomapCache();
  TAutomapBlock& Again = GetAutomapBlock(1, 2, 7);
  Require(Scratch.Log.LineCount == 0);
  Require(std::memcmp(Again.Colors, Colors.data(), AUTOMAP_LAYER_SIZE) == 0);
  Require(std::memcmp(Again.Waypoints, Costs.data(), AUTOMAP_LAYER_SIZE) == 0);
  Require(LiveMarkers(Again) == Loaded);
  Require(Again.MarkerCount == static_cast<int>(Loaded.size()));
  return 0;
}

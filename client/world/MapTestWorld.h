// Test and benchmark support of the map module: a temporary user folder (with
// its "Automap" folder), a small object-type table with one type for every
// flag the map reads, loaded through the real loader, and a freshly started
// map module. Header only; used by the map tests, the benchmark and the fuzz
// target, never by the product.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "chat/Talk.h"
#include "support/Paths.h"
#include "tools/datfile/DatWriter.h"
#include "world/Animation.h"
#include "world/Automap.h"
#include "world/Effects.h"
#include "world/Map.h"
#include "world/Objects.h"

namespace maptest {

// Object types of the test table.
enum : int {
  GROUND = 100,  // BANK 150, AUTOMAP 24
  SLOW_GROUND,   // BANK 300
  BORDER,        // STACKCLASS1
  STAIRS,        // STACKCLASS2
  CARPET,        // STACKCLASS3
  PLAIN,         // no flag
  PLAIN2,        // no flag
  WALL,          // UNMOVABLE, BLOCKWALK, AUTOMAP 186
  LEVER,         // USEPRIORITY
  POOL,          // LIQUIDPOOL
  GLASS,         // LOOKTHROUGH
  PICTURE,       // HANG
  HOOK_WALL,     // STACKCLASS2, HOOK1
  HOOK2_WALL,    // STACKCLASS2, HOOK2
  PARCEL,        // HEIGHT 8
  FIRE,          // AVOIDWALK
  ROOF,          // FLOORVIEWSKIP
  COLUMN,        // LIGHTSTOP
  BOULDER,       // BLOCKPATH
  LAST_TYPE = BOULDER,
};

// Effect types.
enum : int {
  EFFECT_SPARKLE = 1,  // 3 phases of 100 ms, played once
  EFFECT_TRAIL = 2,    // APPENDEFFECT, 2 phases of 100 ms, played once
  EFFECT_STILL = 3,    // one phase: no animation
};

inline tools::dat::File BuildMapTypes() {
  using namespace tools::dat;
  File F;
  auto Add = [&](std::vector<Flag> Flags) {
    Entry E;
    E.Flags = std::move(Flags);
    E.Groups.push_back(SimpleGroup());
    F.Objects.push_back(std::move(E));
  };
  Add({MakeFlag(FLAG_BANK, {150}), MakeFlag(FLAG_AUTOMAP, {24})});
  Add({MakeFlag(FLAG_BANK, {300})});
  Add({MakeFlag(FLAG_STACKCLASS1)});
  Add({MakeFlag(FLAG_STACKCLASS2)});
  Add({MakeFlag(FLAG_STACKCLASS3)});
  Add({});
  Add({});
  Add({MakeFlag(FLAG_UNMOVABLE), MakeFlag(FLAG_BLOCKWALK), MakeFlag(FLAG_AUTOMAP, {186})});
  Add({MakeFlag(FLAG_USEPRIORITY)});
  Add({MakeFlag(FLAG_LIQUIDPOOL)});
  Add({MakeFlag(FLAG_LOOKTHROUGH)});
  Add({MakeFlag(FLAG_HANG)});
  Add({MakeFlag(FLAG_STACKCLASS2), MakeFlag(FLAG_HOOK1)});
  Add({MakeFlag(FLAG_STACKCLASS2), MakeFlag(FLAG_HOOK2)});
  Add({MakeFlag(FLAG_HEIGHT, {8})});
  Add({MakeFlag(FLAG_AVOIDWALK)});
  Add({MakeFlag(FLAG_FLOORVIEWSKIP)});
  Add({MakeFlag(FLAG_LIGHTSTOP)});
  Add({MakeFlag(FLAG_BLOCKPATH)});

  Entry Outfit;
  Outfit.Groups.push_back(SimpleGroup());
  F.Outfits.push_back(Outfit);

  Entry Sparkle;
  Sparkle.Groups.push_back(AnimatedGroup(3, 0, 1, 0, 100));
  Entry Trail;
  Trail.Flags.push_back(MakeFlag(FLAG_APPENDEFFECT));
  Trail.Groups.push_back(AnimatedGroup(2, 0, 1, 0, 100));
  Entry Still;
  Still.Groups.push_back(SimpleGroup());
  F.Effects = {Sparkle, Trail, Still};

  Entry Missile;
  Missile.Groups.push_back(SimpleGroup(3, 3));
  F.Missiles.push_back(Missile);
  return F;
}

// A temporary world: user folder, type table, started map module. The
// server log exists and is empty, and it and the status line take the
// world's texts.
class TTempWorld {
 public:
  TTempWorld() {
    std::random_device Random;
    Root = std::filesystem::temp_directory_path() /
           ("orvek-map-" + std::to_string(Random()) + "-" + std::to_string(Random()));
    std::filesystem::create_directories(Root / "user");
    setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
    InitPaths((Root / "user").c_str());
    tools::dat::Save((Root / "Orvek.dat").string(), BuildMapTypes());
    LoadObjectTypes((Root / "Orvek.dat").c_str());
    AnimationClock = 1000;
    InitMap();
    ServerLog.clear();
    ServerMessagesTextBuffer = &ServerLog;
    RegisterTalkTextSink();
    ConsoleChanged = false;
  }
  ~TTempWorld() {
    ClearMap();
    ResetAutomapCache();
    ServerMessagesTextBuffer = nullptr;
    FreeObjectTypes();
    std::error_code Error;
    std::filesystem::remove_all(Root, Error);
  }
  TTempWorld(const TTempWorld&) = delete;
  TTempWorld& operator=(const TTempWorld&) = delete;

  std::filesystem::path AutomapFolder() const { return Root / "user" / "Automap"; }

  std::filesystem::path Root;
  CTextBuffer ServerLog{TALK_SAY};
};

}  // namespace maptest

// The small "test world" object-type table that map, protocol and drawing
// tests share: a few grounds, walls with hooks, stackables, fluids, hangables,
// containers and animated types, plus three outfits, two effects and two
// missiles. Its ids are fixed; tests name them through the constants below.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/datfile/DatWriter.h"

namespace tools::dat::world {

// Object types.
constexpr int Grass = 100;       // BANK 150, AUTOMAP 24
constexpr int StoneFloor = 101;  // BANK 100, AUTOMAP 86
constexpr int Water = 102;       // BANK 500, BLOCKWALK, AUTOMAP 40; 4 synchronous phases
constexpr int WallHook1 = 103;   // STACKCLASS2, BLOCKWALK, BLOCKPATH, UNMOVABLE, AUTOMAP 186, HOOK1
constexpr int WallHook2 = 104;   // as WallHook1 with HOOK2
constexpr int Border = 105;      // STACKCLASS1, UNMOVABLE
constexpr int GoldCoin = 106;    // CUMULATIVE, 4 x 2 patterns
constexpr int Arrow = 107;       // CUMULATIVE, 4 x 2 patterns, MARKET "arrow"
constexpr int Vial = 108;        // LIQUIDCONTAINER, 4 x 2 patterns
constexpr int Puddle = 109;      // LIQUIDPOOL, 4 x 2 patterns
constexpr int Picture = 110;     // HANG, 3 x 1 patterns
constexpr int Backpack = 111;    // CONTAINER, CLOTHES 3, MARKET "backpack"
constexpr int Chest = 112;       // CONTAINER, UNMOVABLE
constexpr int Torch = 113;       // LIGHT 7/206, 3 asynchronous phases, random start
constexpr int Parcel = 114;      // HEIGHT 8
constexpr int Rope = 115;        // USEWITH, MARKET "rope"
constexpr int Tree = 116;        // 2 x 2 tiles (ExactSize 64), BLOCKWALK, BLOCKPATH, UNMOVABLE, DISPLACEMENT 8/8
constexpr int Blackboard = 117;  // WRITE 100, LENSHELP 1100, UNMOVABLE
constexpr int Candle = 118;      // 3 asynchronous phases, looped once, starts on phase 1
constexpr int Book = 119;        // WRITEONCE 1000
constexpr int GuestList = 120;   // UNMOVABLE: a house's list of guests
constexpr int HighestObject = 120;

// Outfits.
constexpr int Human = 1;       // group 0 standing (1 phase), group 1 walking (8 phases); 4 x 3 x 2 patterns, 2 layers
constexpr int WalkerOnly = 2;  // group 1 only, 4 phases: group 0 becomes a copy of it
constexpr int Rat = 3;         // group 0 only, 2 phases, 4 directions
constexpr int OutfitCount = 3;

// Effects.
constexpr int Sparkle = 1;  // 3 phases, looped once
constexpr int Trail = 2;    // APPENDEFFECT, 2 phases
constexpr int EffectCount = 2;

// Missiles.
constexpr int ArrowMissile = 1;  // 3 x 3 direction patterns
constexpr int Fireball = 2;      // 3 x 3 direction patterns, LIGHT 4/198
constexpr int MissileCount = 2;

constexpr uint32_t Signature = 0x5445535Au;

// The test world's file model and its encoded bytes.
File BuildTestWorld();
std::vector<uint8_t> EncodeTestWorld();
// Writes the test world to Path (throws std::runtime_error on failure).
void SaveTestWorld(const std::string& Path);
// The number of sprites the test world's pictures refer to.
int SpriteCount();

// Small files for a fuzzer's seed corpus: (file name, bytes) pairs covering
// every flag with values, several outfit groups and both animation kinds.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedFiles();

}  // namespace tools::dat::world

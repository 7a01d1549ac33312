// Writer of object-type files ("Orvek.dat") for tests, benchmarks and the
// demo. It has its own model of the file and its own table of flag values, so
// that tests of the client's loader compare against an independent encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools::dat {

// Flag numbers that carry values, and the end mark of a flag list.
enum : uint8_t {
  FLAG_BANK = 0,
  FLAG_STACKCLASS1 = 1,
  FLAG_STACKCLASS2 = 2,
  FLAG_STACKCLASS3 = 3,
  FLAG_CONTAINER = 4,
  FLAG_CUMULATIVE = 5,
  FLAG_USEPRIORITY = 6,
  FLAG_USEWITH = 7,
  FLAG_WRITE = 8,
  FLAG_WRITEONCE = 9,
  FLAG_LIQUIDCONTAINER = 10,
  FLAG_LIQUIDPOOL = 11,
  FLAG_BLOCKWALK = 12,
  FLAG_UNMOVABLE = 13,
  FLAG_FLOORVIEWSKIP = 14,
  FLAG_BLOCKPATH = 15,
  FLAG_AVOIDWALK = 16,
  FLAG_TRADEABLE = 17,
  FLAG_HANG = 18,
  FLAG_HOOK1 = 19,
  FLAG_HOOK2 = 20,
  FLAG_ROTATABLE = 21,
  FLAG_LIGHT = 22,
  FLAG_FLOORVIEWTHROUGH = 23,
  FLAG_LIGHTSTOP = 24,
  FLAG_DISPLACEMENT = 25,
  FLAG_HEIGHT = 26,
  FLAG_REDRAWNEIGHBOURS = 27,
  FLAG_AUTOMAP = 29,
  FLAG_LENSHELP = 30,
  FLAG_FLOORCOVER = 31,
  FLAG_LOOKTHROUGH = 32,
  FLAG_CLOTHES = 33,
  FLAG_MARKET = 34,
  FLAG_DISCARDED_VALUE = 35,
  FLAG_WRAPPABLE = 36,
  FLAG_UNWRAPPABLE = 37,
  FLAG_APPENDEFFECT = 38,
  FLAG_END = 0xFF,
};

// Number of 16-bit values that follow a flag number in the file. MARKET is
// special (five numbers and a name) and answers 5 here.
int FlagValueCount(uint8_t Flag);

struct MarketValues {
  uint16_t Category = 21;
  uint16_t TradeAs = 0;
  uint16_t ShowAs = 0;
  std::string Name;  // written with a 16-bit length; any length up to 65535
  uint16_t Professions = 0;
  uint16_t MinimumLevel = 0;
};

struct Flag {
  uint8_t Number = 0;
  std::vector<uint16_t> Values;        // FlagValueCount(Number) of them
  std::optional<MarketValues> Market;  // for FLAG_MARKET only
};

// A flag without values, with values, and the market flag.
Flag MakeFlag(uint8_t Number, std::vector<uint16_t> Values = {});
Flag MakeMarket(uint16_t Category, uint16_t TradeAs, uint16_t ShowAs, std::string Name, uint16_t Professions = 0,
                uint16_t MinimumLevel = 0);

struct AnimationValues {
  uint8_t Type = 0;       // 0 asynchronous, 1 synchronous; other values for bad-input tests
  int32_t LoopCount = 0;  // negative: back and forth; 0 endless; n rounds
  int8_t StartByte = -1;  // start phase minus one; -1 picks a random start
  // (minimum, maximum) milliseconds per phase. When empty, every phase gets
  // (DefaultDuration, DefaultDuration).
  std::vector<std::pair<uint32_t, uint32_t>> Durations;
  uint32_t DefaultDuration = 100;
};

struct FrameGroup {
  uint8_t Id = 0;  // written for outfit entries only
  uint8_t Width = 1;
  uint8_t Height = 1;
  uint8_t ExactSize = 32;  // written only when Width > 1 or Height > 1
  uint8_t Layers = 1;
  uint8_t PatternWidth = 1;
  uint8_t PatternHeight = 1;
  uint8_t PatternDepth = 1;
  uint8_t Phases = 1;
  AnimationValues Animation;  // written only when Phases > 1
  // Sprite numbers as written. When empty, the writer numbers them itself
  // from the file's running sprite counter (up to SpriteCount() of them).
  std::vector<uint32_t> Sprites;
  // Writes no sprite numbers at all, whatever the sizes (for limit tests).
  bool OmitSprites = false;

  // Width x Height x Layers x patterns x Phases, in 64 bits.
  uint64_t SpriteCount() const;
};

struct Entry {
  std::vector<Flag> Flags;
  std::vector<FrameGroup> Groups;  // objects, effects and missiles write exactly the first one

  bool HasFlag(uint8_t Number) const;
};

struct File {
  uint32_t Signature = 0x4F52564B;
  std::vector<Entry> Objects;  // ids 100 .. 99 + Objects.size()
  std::vector<Entry> Outfits;  // 1 .. Outfits.size()
  std::vector<Entry> Effects;
  std::vector<Entry> Missiles;
  // Header counts that differ from the vectors (for truncated or bad files).
  std::optional<uint16_t> HighestObjectId;
  std::optional<uint16_t> OutfitCount;
  std::optional<uint16_t> EffectCount;
  std::optional<uint16_t> MissileCount;
  uint32_t FirstSprite = 1;  // first number the writer hands out for generated sprites
};

// The entry of an object id, outfit, effect or missile number.
Entry& ObjectEntry(File& F, int Id);

// Encodes the file. Throws std::invalid_argument for a flag with the wrong
// number of values, a market flag without market data, an entry without a
// frame group, or generated sprites beyond 1<<20 in one group.
std::vector<uint8_t> Encode(const File& F);

// The highest sprite number that the encoded file refers to (0 for none):
// a sprite file needs at least that many sprites for every picture to draw.
uint32_t HighestSprite(const File& F);

// Encode and write to Path; throws std::runtime_error when it cannot be written.
void Save(const std::string& Path, const File& F);
void SaveBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);

// Frame-group helpers.
FrameGroup SimpleGroup(uint8_t PatternWidth = 1, uint8_t PatternHeight = 1, uint8_t PatternDepth = 1);
FrameGroup AnimatedGroup(uint8_t Phases, uint8_t Type, int32_t LoopCount, int8_t StartByte, uint32_t Duration);

// A file of realistic size for benchmarks: Objects object types with a mix of
// flags and sizes, Outfits outfits of three frame groups each, and the given
// effects and missiles. Deterministic for one seed.
File BuildLargeFile(int Objects = 30000, int Outfits = 1000, int Effects = 200, int Missiles = 60, uint32_t Seed = 1);

}  // namespace tools::dat

/*
 * Builds a small, fixed set of objects, outfits, effects and missiles in memory and hands it out
 * as a structure, as bytes or as a saved file. Encoding, saving and counting sprites each start
 * from a fresh BuildTestWorld, so they agree without sharing any state. SeedFiles adds smaller
 * files, made by copying one minimal File and changing the copy.
 */
#include "tools/datfile/TestWorld.h"

namespace tools::dat::world {

namespace {

// Every entry made here has exactly one frame group, which is why callers may use Groups[0]
// directly. Both arguments are taken by value, so a named group passed in stays unchanged.
Entry Item(std::vector<Flag> Flags, FrameGroup Group = SimpleGroup()) {
  Entry E;
  E.Flags = std::move(Flags);
  E.Groups.push_back(std::move(Group));
  return E;
}

Entry Wall(uint8_t Hook) {
  return Item({MakeFlag(FLAG_STACKCLASS2), MakeFlag(FLAG_BLOCKWALK), MakeFlag(FLAG_BLOCKPATH), MakeFlag(FLAG_UNMOVABLE),
               MakeFlag(FLAG_AUTOMAP, {186}), MakeFlag(Hook)});
}

// Type and Duration count only with more than one phase; a single phase gives a still group. Id
// and PatternWidth are set last, so they hold for both kinds.
FrameGroup OutfitGroup(uint8_t Id, uint8_t Phases, uint8_t Type, uint32_t Duration) {
  FrameGroup G = Phases > 1 ? AnimatedGroup(Phases, Type, 0, -1, Duration) : SimpleGroup();
  G.Id = Id;
  G.PatternWidth = 4;
  return G;
}

}  // namespace

File BuildTestWorld() {
  File F;
  F.Signature = Signature;

  FrameGroup WaterGroup = AnimatedGroup(4, 1, 0, -1, 250);
  FrameGroup TorchGroup = AnimatedGroup(3, 0, 0, -1, 0);
  // Replaces the duration of 0 passed above with one pair for each of the three phases. Keep the
  // number of pairs equal to the phase count.
  TorchGroup.Animation.Durations = {{100, 200}, {100, 200}, {100, 200}};
  FrameGroup CandleGroup = AnimatedGroup(3, 0, 1, 0, 150);
  FrameGroup TreeGroup;
  TreeGroup.Width = 2;
  TreeGroup.Height = 2;
  TreeGroup.ExactSize = 64;

  // An entry is found by its place in this list, and the names at the line ends mark those places.
  // Inserting one in the middle shifts all later entries, so check the constants of the same
  // names, such as Arrow and Rope, which the market flags use.
  F.Objects = {
      Item({MakeFlag(FLAG_BANK, {150}), MakeFlag(FLAG_AUTOMAP, {24})}),  // Grass
      Item({MakeFlag(FLAG_BANK, {100}), MakeFlag(FLAG_AUTOMAP, {86})}),  // StoneFloor
      Item({MakeFlag(FLAG_BANK, {500}), MakeFlag(FLAG_BLOCKWALK), MakeFlag(FLAG_AUTOMAP, {40})},
           WaterGroup),                                                                // Water
      Wall(FLAG_HOOK1),                                                                // WallHook1
      Wall(FLAG_HOOK2),                                                                // WallHook2
      Item({MakeFlag(FLAG_STACKCLASS1), MakeFlag(FLAG_UNMOVABLE)}),                    // Border
      Item({MakeFlag(FLAG_CUMULATIVE), MakeFlag(FLAG_TRADEABLE)}, SimpleGroup(4, 2)),  // GoldCoin
      Item({MakeFlag(FLAG_CUMULATIVE), MakeMarket(5, Arrow, Arrow, "arrow", 0x0006, 0)}, SimpleGroup(4, 2)),  // Arrow
      Item({MakeFlag(FLAG_LIQUIDCONTAINER)}, SimpleGroup(4, 2)),                                              // Vial
      Item({MakeFlag(FLAG_LIQUIDPOOL)}, SimpleGroup(4, 2)),                                                   // Puddle
      Item({MakeFlag(FLAG_HANG)}, SimpleGroup(3, 1)),                                                         // Picture
      Item({MakeFlag(FLAG_CONTAINER), MakeFlag(FLAG_CLOTHES, {3}),
            MakeMarket(1, Backpack, Backpack, "backpack", 0, 0)}),              // Backpack
      Item({MakeFlag(FLAG_CONTAINER), MakeFlag(FLAG_UNMOVABLE)}),               // Chest
      Item({MakeFlag(FLAG_LIGHT, {7, 206})}, TorchGroup),                       // Torch
      Item({MakeFlag(FLAG_HEIGHT, {8})}),                                       // Parcel
      Item({MakeFlag(FLAG_USEWITH), MakeMarket(3, Rope, Rope, "rope", 0, 8)}),  // Rope
      Item({MakeFlag(FLAG_BLOCKWALK), MakeFlag(FLAG_BLOCKPATH), MakeFlag(FLAG_UNMOVABLE),
            MakeFlag(FLAG_DISPLACEMENT, {8, 8}), MakeFlag(FLAG_AUTOMAP, {12})},
           TreeGroup),                                                                                 // Tree
      Item({MakeFlag(FLAG_WRITE, {100}), MakeFlag(FLAG_LENSHELP, {1100}), MakeFlag(FLAG_UNMOVABLE)}),  // Blackboard
      Item({}, CandleGroup),                                                                           // Candle
      Item({MakeFlag(FLAG_WRITEONCE, {1000})}),                                                        // Book
      Item({MakeFlag(FLAG_UNMOVABLE)}),                                                                // GuestList
  };

  Entry HumanEntry;
  FrameGroup Standing = OutfitGroup(0, 1, 0, 0);
  FrameGroup Walking = OutfitGroup(1, 8, 0, 100);
  // Loops over pointers so that the two groups themselves change, not copies. This has to happen
  // before HumanEntry.Groups copies them below.
  for (FrameGroup* G : {&Standing, &Walking}) {
    G->Layers = 2;
    G->PatternHeight = 3;
    G->PatternDepth = 2;
  }
  HumanEntry.Groups = {Standing, Walking};
  // The walker has only a group with id 1 and the rat only one with id 0, so readers also meet
  // outfits that lack one of the human's two groups.
  Entry WalkerEntry;
  WalkerEntry.Groups = {OutfitGroup(1, 4, 0, 120)};
  Entry RatEntry;
  RatEntry.Groups = {OutfitGroup(0, 2, 1, 300)};
  F.Outfits = {HumanEntry, WalkerEntry, RatEntry};

  F.Effects = {Item({}, AnimatedGroup(3, 0, 1, 0, 100)),
               Item({MakeFlag(FLAG_APPENDEFFECT)}, AnimatedGroup(2, 0, 1, 0, 100))};
  F.Missiles = {Item({}, SimpleGroup(3, 3)), Item({MakeFlag(FLAG_LIGHT, {4, 198})}, SimpleGroup(3, 3))};
  return F;
}

std::vector<uint8_t> EncodeTestWorld() { return Encode(BuildTestWorld()); }

void SaveTestWorld(const std::string& Path) { Save(Path, BuildTestWorld()); }

// Derived from the world itself, so the result follows when groups are added or resized. Each call
// builds the world again.
int SpriteCount() { return static_cast<int>(HighestSprite(BuildTestWorld())); }

std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedFiles() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Seeds;
  Seeds.emplace_back("testworld.dat", EncodeTestWorld());

  // One entry of each kind with no flags. The signature keeps File's default, unlike the test
  // world's.
  File Tiny;
  Tiny.Objects = {Item({})};
  Tiny.Outfits = {Item({})};
  Tiny.Outfits[0].Groups[0].Id = 1;
  Tiny.Effects = {Item({})};
  Tiny.Missiles = {Item({})};
  Seeds.emplace_back("tiny.dat", Encode(Tiny));

  File AllFlags = Tiny;
  // E refers into AllFlags.Objects, so that list must not grow while E is in use.
  Entry& E = AllFlags.Objects[0];
  // Puts the flags 0 to 254 on one object, leaving out 255. Each gets as many values as
  // FlagValueCount asks for, all equal to its number: a flag 40 with two values would hold {40,
  // 40}. The market flag also carries a name and so needs MakeMarket.
  for (int Number = 0; Number < 255; ++Number) {
    const auto N = static_cast<uint8_t>(Number);
    if (N == FLAG_MARKET)
      E.Flags.push_back(MakeMarket(7, 100, 100, "all flags", 3, 20));
    else
      E.Flags.push_back(
          MakeFlag(N, std::vector<uint16_t>(static_cast<size_t>(FlagValueCount(N)), static_cast<uint16_t>(Number))));
  }
  Seeds.emplace_back("allflags.dat", Encode(AllFlags));

  File Outfits = Tiny;
  // The ids are deliberately out of order, 1, 0, 2, so index and id differ: Groups[0] below is the
  // group with id 1.
  Outfits.Outfits[0].Groups = {OutfitGroup(1, 3, 0, 50), OutfitGroup(0, 2, 1, 70), OutfitGroup(2, 1, 0, 0)};
  Outfits.Outfits[0].Groups[0].Animation.LoopCount = -1;
  // Three pairs for the three phases: a real range, a zero duration and one whose two ends are
  // equal.
  Outfits.Outfits[0].Groups[0].Animation.Durations = {{10, 20}, {0, 0}, {5, 5}};
  // Only this group is widened, so the groups of one outfit differ in size.
  Outfits.Outfits[0].Groups[1].Width = 2;
  Outfits.Outfits[0].Groups[1].ExactSize = 48;
  Seeds.emplace_back("outfits.dat", Encode(Outfits));
  return Seeds;
}

}  // namespace tools::dat::world

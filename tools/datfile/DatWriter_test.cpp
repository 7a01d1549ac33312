/*
 * Checks the bytes that Encode produces against arrays and sizes worked out by hand, and checks
 * that malformed models are refused. Three of the cases start from OneOfEach, a file with one
 * plain entry in each table, and alter it, so the expected numbers stay small enough to count. The
 * last two look at whole built files: the test world against its constants, and the large file
 * against a second build.
 */
#include "tools/datfile/DatWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/datfile/TestWorld.h"

namespace tools::dat {
namespace {

using Bytes = std::vector<uint8_t>;

File OneOfEach() {
  File F;
  F.Signature = 0x11223344;
  F.Objects.resize(1);
  F.Objects[0].Groups.push_back(SimpleGroup());
  // Assignments run from right to left, so each table receives its own copy of the finished object
  // entry, and later changes to one table leave the others alone.
  F.Outfits = F.Effects = F.Missiles = F.Objects;
  F.Outfits[0].Groups[0].Id = 0;
  return F;
}

TEST(DatWriter, EncodesHeaderFlagsAndGroups) {
  File F = OneOfEach();
  // Numbering starts at 7: the object's group takes 2 wide x 2 phases = 4 numbers, 7 to 10, and
  // the outfit, effect and missile take 11, 12 and 13, the highest number checked below.
  F.FirstSprite = 7;
  F.Objects[0].Flags = {MakeFlag(FLAG_LIGHT, {0x0102, 3}), MakeMarket(1, 0x64, 0x65, "ab", 4, 5),
                        MakeFlag(FLAG_BLOCKWALK)};
  FrameGroup& G = F.Objects[0].Groups[0];
  G = AnimatedGroup(2, 1, -1, 0, 0);
  G.Width = 2;
  G.ExactSize = 48;
  // These explicit pairs are written in place of the duration of 0 passed to AnimatedGroup.
  G.Animation.Durations = {{10, 20}, {30, 30}};
  const Bytes Out = Encode(F);
  const Bytes Expected = {
      0x44, 0x33, 0x22, 0x11, 100,  0,    1, 0, 1,  0,   1,   0,               // header
      22,   0x02, 0x01, 3,    0,                                               // LIGHT
      34,   1,    0,    0x64, 0,    0x65, 0, 2, 0,  'a', 'b', 4, 0,  5, 0,     // MARKET
      12,   0xFF,                                                              // BLOCKWALK, end
      2,    1,    48,   1,    1,    1,    1, 2,                                // sizes with ExactSize
      1,    0xFF, 0xFF, 0xFF, 0xFF, 0,                                         // synchronous, ping-pong, start 1
      10,   0,    0,    0,    20,   0,    0, 0, 30, 0,   0,   0, 30, 0, 0, 0,  // durations
      7,    0,    0,    0,    8,    0,    0, 0, 9,  0,   0,   0, 10, 0, 0, 0,  // four sprites
      0xFF, 1,    0,    1,    1,    1,    1, 1, 1,  1,   11,  0, 0,  0,        // outfit: one group, id 0
      0xFF, 1,    1,    1,    1,    1,    1, 1, 12, 0,   0,   0,               // effect
      0xFF, 1,    1,    1,    1,    1,    1, 1, 13, 0,   0,   0,               // missile
  };
  EXPECT_EQ(Out, Expected);
  EXPECT_EQ(HighestSprite(F), 13u);
}

TEST(DatWriter, RefusesMalformedModels) {
  struct Case {
    const char* Name;
    void (*Break)(File&);
  };
  const Case Cases[] = {
      {"too few values", [](File& F) { F.Objects[0].Flags = {MakeFlag(FLAG_BANK)}; }},
      {"values on a plain flag", [](File& F) { F.Objects[0].Flags = {MakeFlag(FLAG_HANG, {1})}; }},
      {"market without data", [](File& F) { F.Objects[0].Flags = {MakeFlag(FLAG_MARKET)}; }},
      {"end mark as flag", [](File& F) { F.Objects[0].Flags = {MakeFlag(FLAG_END)}; }},
      {"no group", [](File& F) { F.Effects[0].Groups.clear(); }},
  };
  for (const Case& C : Cases) {
    // A fresh file for each case, so that a throw comes from this case's change and not from an
    // earlier one.
    File F = OneOfEach();
    C.Break(F);
    EXPECT_THROW(Encode(F), std::invalid_argument) << C.Name;
  }
}

TEST(DatWriter, HeaderOverridesAndExplicitSprites) {
  File F = OneOfEach();
  F.HighestObjectId = 99;
  F.MissileCount = 0;
  F.Objects[0].Groups[0].Sprites = {5, 6};  // deliberately more than the sizes ask for
  const Bytes Out = Encode(F);
  EXPECT_EQ(Out[4], 99);
  EXPECT_EQ(Out[10], 0);
  // The header has 12 bytes. The object has an end mark, 7 size bytes and two 4-byte sprites, 16
  // in all; the outfit has one sprite but adds a group count and an id, giving 14. The overridden
  // counts change header fields and drop no entry.
  EXPECT_EQ(Out.size(), 12u + 16 + 14 + 12 + 12);
  // The explicit 6 above the generated 1 to 3 of the other entries.
  EXPECT_EQ(HighestSprite(F), 6u);
}

TEST(DatWriter, TestWorldMatchesItsConstants) {
  const File F = world::BuildTestWorld();
  EXPECT_EQ(99 + static_cast<int>(F.Objects.size()), world::HighestObject);
  EXPECT_EQ(static_cast<int>(F.Outfits.size()), world::OutfitCount);
  EXPECT_EQ(static_cast<int>(F.Effects.size()), world::EffectCount);
  EXPECT_EQ(static_cast<int>(F.Missiles.size()), world::MissileCount);
  // ObjectEntry takes a non-const reference, hence the copy.
  File Copy = F;
  EXPECT_TRUE(ObjectEntry(Copy, world::Grass).HasFlag(FLAG_BANK));
  EXPECT_TRUE(ObjectEntry(Copy, world::WallHook1).HasFlag(FLAG_HOOK1));
  EXPECT_TRUE(ObjectEntry(Copy, world::WallHook2).HasFlag(FLAG_HOOK2));
  EXPECT_TRUE(ObjectEntry(Copy, world::GoldCoin).HasFlag(FLAG_CUMULATIVE));
  EXPECT_TRUE(ObjectEntry(Copy, world::Vial).HasFlag(FLAG_LIQUIDCONTAINER));
  EXPECT_TRUE(ObjectEntry(Copy, world::Puddle).HasFlag(FLAG_LIQUIDPOOL));
  EXPECT_TRUE(ObjectEntry(Copy, world::Picture).HasFlag(FLAG_HANG));
  EXPECT_TRUE(ObjectEntry(Copy, world::Backpack).HasFlag(FLAG_CONTAINER));
  EXPECT_TRUE(ObjectEntry(Copy, world::Rope).HasFlag(FLAG_MARKET));
  EXPECT_EQ(ObjectEntry(Copy, world::Torch).Groups[0].Phases, 3);
  EXPECT_NO_THROW(world::EncodeTestWorld());
  for (const auto& Seed : world::SeedFiles()) EXPECT_GT(Seed.second.size(), 12u) << Seed.first;
}

TEST(DatWriter, LargeFileIsDeterministic) {
  EXPECT_EQ(Encode(BuildLargeFile(50, 5, 5, 5, 3)), Encode(BuildLargeFile(50, 5, 5, 5, 3)));
  EXPECT_NE(Encode(BuildLargeFile(50, 5, 5, 5, 3)), Encode(BuildLargeFile(50, 5, 5, 5, 4)));
}

}  // namespace
}  // namespace tools::dat

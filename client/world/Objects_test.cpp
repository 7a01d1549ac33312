/*
 * Puts type files, built from editable descriptions or from raw bytes, where the loader finds
 * them, loads them, and compares the tables, the market list and the errors with what was written.
 * A file has to be in place before InitObjects or LoadObjectTypes runs. The results land in the
 * global tables, so references taken from them hold only until the next load or ExitObjects. Most
 * failure checks go through LoadError, which yields 0 for a good load and leaves its tables
 * readable, or the program error number. Limits are tested from both sides, and broken files start
 * from a valid one with a single thing changed.
 */
#include "world/Objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "support/BinaryFile.h"
#include "world/ObjectTypesFixture.h"

namespace {

namespace dat = tools::dat;
namespace world = tools::dat::world;

using ObjectsTest = ObjectTypesFixture;

TEST_F(ObjectsTest, LoadsTheTestWorld) {
  Install(world::BuildTestWorld());
  InitObjects();
  EXPECT_EQ(ObjectTypeSignature, world::Signature);
  EXPECT_EQ(ObjectProperties->low(), 100);
  EXPECT_EQ(ObjectProperties->high(), world::HighestObject);
  EXPECT_EQ(OutfitProperties->high(), world::OutfitCount);
  EXPECT_EQ(EffectProperties->high(), world::EffectCount);
  EXPECT_EQ(MissileProperties->high(), world::MissileCount);

  const TObjectType& Grass = GetObjectType(world::Grass);
  EXPECT_TRUE(GetEntryFlag(Grass, BANK));
  EXPECT_EQ(Grass.GroundSpeed, 150u);
  EXPECT_EQ(Grass.AutomapColor, 24u);
  // The exact count also catches a flag set by mistake, which the value checks above would miss.
  EXPECT_EQ(Grass.Flags.count(), 2u);
  const TObjectType& Torch = GetObjectType(world::Torch);
  EXPECT_EQ(Torch.LightBrightness, 7u);
  EXPECT_EQ(Torch.LightColor, 206u);
  const TObjectType& Tree = GetObjectType(world::Tree);
  EXPECT_EQ(Tree.GetExactSize(), 64);
  EXPECT_EQ(Tree.DisplacementX, 8u);
  EXPECT_EQ(Tree.DisplacementY, 8u);
  EXPECT_EQ(Tree.FrameGroups.at(0).Sprites.size(), 4u);
  const TObjectType& Board = GetObjectType(world::Blackboard);
  EXPECT_EQ(Board.WriteValue, 100u);
  EXPECT_EQ(Board.LensHelp, 1100u);
  EXPECT_EQ(GetObjectType(world::Parcel).Elevation, 8u);
  const TObjectType& Arrow = GetObjectType(world::Arrow);
  EXPECT_STREQ(Arrow.Name, "arrow");
  EXPECT_EQ(Arrow.MarketCategory, 5u);
  EXPECT_EQ(Arrow.MarketTradeAs, uint32_t(world::Arrow));
  EXPECT_EQ(Arrow.MarketShowAs, uint32_t(world::Arrow));
  EXPECT_EQ(Arrow.MarketProfessions, 6u);
  EXPECT_EQ(GetObjectType(world::Rope).MarketMinimumLevel, 8u);
  EXPECT_EQ(GetObjectType(world::Backpack).ClothSlot, 3u);
  // The market list holds types that trade as themselves, as the arrow does above, and is ordered
  // by name.
  EXPECT_EQ(GetMarketObjectTypes(), (std::vector<int>{world::Arrow, world::Backpack, world::Rope}));

  // Sprites are numbered by the writer in file order, from 1.
  EXPECT_EQ(Grass.FrameGroups.at(0).Sprites, std::vector<uint32_t>{1});
  EXPECT_EQ(GetObjectType(world::StoneFloor).FrameGroups.at(0).Sprites, std::vector<uint32_t>{2});
}

TEST_F(ObjectsTest, EntryDefaultsAndGroupLayout) {
  dat::File F = Minimal();
  // The copies become ids 100, 101 and 102. Object 0 stays untouched, so that id 100 shows the
  // defaults.
  F.Objects.resize(3, F.Objects[0]);
  F.Objects[1].Groups[0].Width = 2;
  F.Objects[1].Groups[0].ExactSize = 40;
  F.Objects[2].Groups[0] = dat::AnimatedGroup(2, 0, 3, 1, 0);
  // The second phase has equal bounds, so its duration is 70 whatever is drawn at random. Start
  // byte 1 selects phase 2, which makes the remaining time checked below predictable.
  F.Objects[2].Groups[0].Animation.Durations = {{50, 60}, {70, 70}};
  Install(F);
  InitObjects();
  const TObjectType& Plain = GetObjectType(100);
  EXPECT_TRUE(Plain.Flags.none());
  EXPECT_EQ(Plain.MarketCategory, 21u);
  EXPECT_STREQ(Plain.Name, "unknown");
  // A group of one cell reports 32, while the group two cells wide reports the 40 written for it.
  EXPECT_EQ(Plain.GetExactSize(), 32);
  EXPECT_FALSE(Plain.FrameGroups.at(0).Animation);
  EXPECT_EQ(GetObjectType(101).GetExactSize(), 40);
  EXPECT_EQ(GetObjectType(101).FrameGroups.at(0).Sprites.size(), 2u);
  const TFrameGroup& Animated = GetObjectType(102).FrameGroups.at(0);
  ASSERT_TRUE(Animated.Animation);
  EXPECT_EQ(Animated.Animation->GetPhaseCount(), 2);
  EXPECT_EQ(Animated.Animation->GetStartPhase(), 2);  // the file's byte plus one
  EXPECT_EQ(Animated.Animation->GetAnimationType(), ANIMATION_ASYNCHRON);
  EXPECT_EQ(Animated.Animation->GetCurrentPhase(), 2);
  EXPECT_EQ(Animated.Animation->GetRemaining(), 70u);
  // One reference means that only the table holds the animation.
  EXPECT_EQ(Animated.Animation->GetReferenceCount(), 1);
}

// Group 1 is used as group 0 when group 0 is absent or has no phases. A usable group 0 keeps its
// own content, even when the file lists it after group 1.
TEST_F(ObjectsTest, OutfitGroupOneStandsInForGroupZero) {
  dat::File F = Minimal();
  dat::FrameGroup Walk = dat::AnimatedGroup(3, 0, 0, 0, 100);
  Walk.Id = 1;
  dat::FrameGroup Stand;
  Stand.Id = 0;
  Stand.PatternWidth = 2;
  dat::FrameGroup Empty;  // a group 0 without phases
  Empty.Id = 0;
  Empty.Phases = 0;
  F.Outfits.resize(3);
  F.Outfits[0].Groups = {Walk};
  F.Outfits[1].Groups = {Walk, Stand};
  F.Outfits[2].Groups = {Empty, Walk};
  Install(F);
  InitObjects();
  const TObjectType& Only = OutfitProperties->at(1);
  ASSERT_EQ(Only.FrameGroups.size(), 2u);
  EXPECT_EQ(Only.FrameGroups.at(0).Sprites, Only.FrameGroups.at(1).Sprites);
  ASSERT_TRUE(Only.FrameGroups.at(0).Animation);
  EXPECT_NE(Only.FrameGroups.at(0).Animation.get(), Only.FrameGroups.at(1).Animation.get());
  EXPECT_EQ(OutfitProperties->at(2).FrameGroups.at(0).PatternWidth, 2);
  // The 3 phases are those of Walk: the group 0 without phases was replaced.
  EXPECT_EQ(OutfitProperties->at(3).FrameGroups.at(0).Phases, 3);
  // Ascending ids, although the file lists group 1 first.
  EXPECT_EQ(GetOutfitFrameGroups(2), (std::vector<int>{0, 1}));
}

TEST_F(ObjectsTest, FlagsWithoutValuesAndTheDiscardedValue) {
  dat::File F = Minimal();
  for (int Number : {28, 39, 100, 200, 254}) F.Objects[0].Flags.push_back(dat::MakeFlag(uint8_t(Number)));
  // Flag 35 carries a value that no field of TObjectType keeps. It still has to be read, or its
  // two bytes would be taken for the next flags.
  F.Objects[0].Flags.push_back(dat::MakeFlag(35, {0xFFFF}));
  F.Objects[0].Flags.push_back(dat::MakeFlag(dat::FLAG_BANK, {10}));
  F.Objects[0].Flags.push_back(dat::MakeFlag(dat::FLAG_BANK, {20}));  // listed twice: the last counts
  Install(F);
  InitObjects();
  const TObjectType& Type = GetObjectType(100);
  for (int Number : {28, 35, 39, 100, 200, 254}) EXPECT_TRUE(GetEntryFlag(Type, Number)) << Number;
  EXPECT_EQ(Type.GroundSpeed, 20u);
  EXPECT_EQ(Type.FrameGroups.at(0).Sprites.size(), 1u);
  EXPECT_EQ(OutfitProperties->at(1).FrameGroups.size(), 1u);  // what follows was read in step
}

TEST_F(ObjectsTest, MarketOrderIsByNameThenId) {
  dat::File F = Minimal();
  F.Objects.resize(5, F.Objects[0]);
  const char* Names[5] = {"Rope", "axe", "rope", "Bow", "other"};
  // The fifth type trades as 100 instead of its own id 104, so it must not appear in the market
  // list.
  for (int I = 0; I < 5; ++I)
    F.Objects[size_t(I)].Flags = {dat::MakeMarket(1, uint16_t(I == 4 ? 100 : 100 + I), 0, Names[I])};
  Install(F);
  InitObjects();
  // Without regard to case the order is axe (101), Bow (103), then Rope (100) and rope (102),
  // which compare equal and stay in id order.
  EXPECT_EQ(GetMarketObjectTypes(), (std::vector<int>{101, 103, 100, 102}));
}

// Names that differ in case, in bytes above 127, after an embedded NUL, by
// a prefix, or not at all, among types traded as others: the market holds
// exactly its types, in the order of a stable sort by the name comparison.
TEST_F(ObjectsTest, MarketOrderFollowsTheNameComparison) {
  // The characters [ and ` lie next to Z and a, just outside the letters, where a wrong bound in
  // the case folding would show. The piece with the NUL needs its explicit length, since a plain
  // literal would end at the NUL.
  const std::string Pieces[] = {"", "a", "A", "b", "Z", "z", "[", "`", "\xe9", "\x80", std::string("\0x", 2), "ab"};
  dat::File F = Minimal();
  // A fixed seed gives the same names on each run, so a failure can be repeated.
  uint32_t Random = 7;
  // The product wraps at 32 bits by design. The upper half is returned because the low bits of
  // such a generator repeat after short periods.
  const auto Next = [&Random] { return (Random = Random * 1103515245u + 12345u) >> 16; };
  F.Objects.resize(300, F.Objects[0]);
  for (int I = 0; I < 300; ++I) {
    std::string Name;
    for (uint32_t Length = Next() % 4; Length > 0; --Length) Name += Pieces[Next() % std::size(Pieces)];
    const int Id = 100 + I;
    F.Objects[size_t(I)].Flags = {dat::MakeMarket(1, uint16_t(Next() % 5 == 0 ? 100 : Id), 0, Name.substr(0, 29))};
  }
  Install(F);
  InitObjects();
  std::vector<int> Expected;
  for (int Id = 100; Id < 400; ++Id)
    if (GetObjectType(Id).MarketTradeAs == uint32_t(Id)) Expected.push_back(Id);
  // Expected starts in ascending id order, so the stable sort leaves equal names ordered by id.
  std::stable_sort(Expected.begin(), Expected.end(), ObjectTypeNameLess);
  // About four in five of the 300 types, some 240, should trade as themselves. The bound keeps the
  // comparison from passing on a nearly empty list.
  ASSERT_GT(Expected.size(), 200u);
  EXPECT_EQ(GetMarketObjectTypes(), Expected);
}

// Types, groups and sprite lists copied out of the tables, and lists changed
// after the load, are the caller's own: they outlive the tables.
TEST_F(ObjectsTest, CopiesOfTypesOutliveTheTables) {
  Install(world::BuildTestWorld());
  InitObjects();
  // Taken by value on purpose: a reference into the table would dangle after ExitObjects.
  const TObjectType Torch = GetObjectType(world::Torch);
  const TFrameGroup Human = OutfitProperties->at(world::Human).FrameGroups.at(1);
  ObjectProperties->at(world::Grass).FrameGroups.at(0).Sprites = {7, 8, 9};
  // The subscript adds group 5. As no load is running, its storage comes from the heap, so the
  // table now mixes heap pieces with pieces of the block store, and freeing it has to tell them
  // apart.
  ObjectProperties->at(world::Grass).FrameGroups[5].Sprites.push_back(4);
  const TObjectType Grass = GetObjectType(world::Grass);
  ExitObjects();
  ASSERT_TRUE(Torch.FrameGroups.at(0).Animation);
  EXPECT_EQ(Torch.FrameGroups.at(0).Sprites.size(), 3u);
  EXPECT_FALSE(Human.Sprites.empty());
  EXPECT_EQ(Grass.FrameGroups.at(0).Sprites, (std::vector<uint32_t>{7, 8, 9}));
  EXPECT_EQ(Grass.FrameGroups.at(5).Sprites, std::vector<uint32_t>{4});
  InitObjects();
  // The reload shows the file's content again; the changes made to the earlier table are gone.
  EXPECT_EQ(GetObjectType(world::Grass).FrameGroups.at(0).Sprites, std::vector<uint32_t>{1});
  EXPECT_EQ(Torch.FrameGroups.at(0).Sprites, GetObjectType(world::Torch).FrameGroups.at(0).Sprites);
}

// An entry read through a reader on the file itself is the entry the load
// reads from memory.
TEST_F(ObjectsTest, AnEntryReadFromTheFileIsTheLoadedOne) {
  dat::File F = Minimal();
  F.Objects[0].Groups[0] = dat::SimpleGroup(2, 3, 1);
  // Six numbers for 2 x 3 x 1 cells. The first has four different bytes, which exposes a wrong
  // byte order, and the second has its top bit set.
  F.Objects[0].Groups[0].Sprites = {0x01020304, 0xFFFFFFFE, 7, 8, 9, 10};
  Install(F);
  InitObjects();
  TBinaryReader Reader;
  Reader.Open(DataFile().c_str());
  // Skips the header: a signature of 4 bytes and four counts of 2 bytes each, 12 in all. The first
  // object starts there.
  Reader.Seek(12);
  TObjectType Read;
  ReadObjectTypeEntry(0, Reader, Read);
  Reader.Close();
  EXPECT_EQ(Read.FrameGroups.at(0).Sprites, GetObjectType(100).FrameGroups.at(0).Sprites);
  EXPECT_EQ(Read.FrameGroups.at(0).Sprites, (std::vector<uint32_t>{0x01020304, 0xFFFFFFFE, 7, 8, 9, 10}));
}

TEST_F(ObjectsTest, MarketNameLength) {
  dat::File F = Minimal();
  // 29 characters and the closing NUL just fill the 30 bytes of Name; one more character is
  // refused rather than cut off.
  F.Objects[0].Flags = {dat::MakeMarket(1, 100, 100, std::string(29, 'n'))};
  EXPECT_EQ(LoadError(F), 0);
  EXPECT_EQ(std::strlen(GetObjectType(100).Name), 29u);
  F.Objects[0].Flags = {dat::MakeMarket(1, 100, 100, std::string(30, 'n'))};
  EXPECT_EQ(LoadError(F), 4);
}

TEST_F(ObjectsTest, SpriteCountLimit) {
  dat::File F = Minimal();
  dat::FrameGroup& G = F.Objects[0].Groups[0];
  G.Width = 128;  // 128 x 128 x 1 = 16384
  G.Height = 128;
  EXPECT_EQ(LoadError(F), 0);
  EXPECT_EQ(GetObjectType(100).FrameGroups.at(0).Sprites.size(), 16384u);
  G.Width = 29;
  G.Height = 113;
  // One above MAX_FRAME_GROUP_SPRITES, with each size still fitting its byte.
  G.Layers = 5;  // 29 x 113 x 5 = 16385
  EXPECT_EQ(LoadError(F), 4);
  // 128^4 x 16 is 2^32: a 32-bit product wraps to 0, and a file without
  // sprite numbers would load.
  G.Width = G.Height = G.Layers = G.PatternWidth = 128;
  G.PatternHeight = 16;
  // With the numbers left out, the file is laid out just as a count wrapped to 0 would expect, so
  // only a product computed in more than 32 bits makes it fail.
  G.OmitSprites = true;
  EXPECT_EQ(LoadError(F), 4);
}

TEST_F(ObjectsTest, ZeroPatternSizesStillLoad) {
  dat::File F = Minimal();
  F.Objects[0].Flags = {dat::MakeFlag(dat::FLAG_CUMULATIVE)};
  F.Objects[0].Groups[0].PatternWidth = 0;
  F.Objects[0].Groups[0].PatternHeight = 0;
  // Start byte -1 is stored as 0, which is no phase number. It is accepted, unlike -2, and the
  // animation must still report a valid phase, here 1, though no phase lasts any time.
  F.Effects[0].Groups[0] = dat::AnimatedGroup(3, 1, 0, -1, 0);  // all durations 0
  EXPECT_EQ(LoadError(F), 0);
  EXPECT_TRUE(GetObjectType(100).FrameGroups.at(0).Sprites.empty());
  EXPECT_EQ(GetEffectTypeAnimation(1)->GetCurrentPhase(), 1);
}

TEST_F(ObjectsTest, BadFilesAreStartUpErrors) {
  EXPECT_EQ(LoadError(std::vector<uint8_t>{}), 4);
  ExitObjects();
  // A missing file gives 1, unlike the empty file above, which is found but cannot be read and
  // gives 4.
  std::remove(DataFile().c_str());
  try {
    InitObjects();
    FAIL();
  } catch (PROGRAM_ERROR Error) {
    EXPECT_EQ(Error, 1);
  }
  const struct {
    const char* Name;
    void (*Break)(dat::File&);
  } Cases[] = {
      {"highest id 99", [](dat::File& F) { F.Objects.clear(); }},
      {"no outfits", [](dat::File& F) { F.Outfits.clear(); }},
      {"no effects", [](dat::File& F) { F.Effects.clear(); }},
      {"no missiles", [](dat::File& F) { F.Missiles.clear(); }},
      {"animation type 2", [](dat::File& F) { F.Objects[0].Groups[0] = dat::AnimatedGroup(2, 2, 0, 0, 10); }},
      {"start phase 3 of 2", [](dat::File& F) { F.Objects[0].Groups[0] = dat::AnimatedGroup(2, 0, 0, 2, 10); }},
      {"start byte -2", [](dat::File& F) { F.Objects[0].Groups[0] = dat::AnimatedGroup(2, 0, 0, -2, 10); }},
      {"durations reversed",
       [](dat::File& F) {
         // The second phase has its minimum 9 above its maximum 8. The fault sits in a missile, so
         // the objects, outfits and effects are read before it is met.
         F.Missiles[0].Groups[0] = dat::AnimatedGroup(2, 0, 0, 0, 10);
         F.Missiles[0].Groups[0].Animation.Durations = {{5, 5}, {9, 8}};
       }},
      {"header promises more", [](dat::File& F) { F.HighestObjectId = 101; }},
  };
  for (const auto& C : Cases) {
    // A fresh file for each case, so that the faults do not add up.
    dat::File F = Minimal();
    C.Break(F);
    EXPECT_EQ(LoadError(F), 4) << C.Name;
  }
}

TEST_F(ObjectsTest, EveryTruncationIsAStartUpError) {
  const std::vector<uint8_t> Bytes = world::EncodeTestWorld();
  // Steps of one byte up to size 16, then growing with the size: 2 at 16, 11 at 160. The header is
  // cut at each byte while the number of loads stays small.
  for (size_t Size = 0; Size < Bytes.size(); Size += 1 + Size / 16) {
    EXPECT_EQ(LoadError(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + long(Size))), 4) << Size;
  }
  // The whole file loads, so the errors above come from the cuts alone.
  EXPECT_EQ(LoadError(Bytes), 0);
  // Bytes after the last missile are not read.
  std::vector<uint8_t> Longer = Bytes;
  Longer.push_back(0x55);
  EXPECT_EQ(LoadError(Longer), 0);
}

// A header that counts more entries than the file can hold fails exactly as
// one whose counts fit: the same error at the same entry.
TEST_F(ObjectsTest, CountsTheFileCannotHoldFailAsCountsThatFit) {
  const auto Outcome = [](const std::vector<uint8_t>& Bytes) -> std::string {
    InstallBytes(Bytes);
    try {
      // Called directly rather than through InitObjects, because the exception text tells the
      // failures apart where a program error number would not.
      LoadObjectTypes(DataFile().c_str());
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    } catch (PROGRAM_ERROR Error) {
      return "program error " + std::to_string(Error);
    }
    return "loaded";
  };
  const struct {
    const char* Name;
    void (*Break)(dat::File&);
    size_t Keep;  // bytes kept, 0 for all
  } Cases[] = {
      {"animation type 2", [](dat::File& F) { F.Objects[0].Groups[0] = dat::AnimatedGroup(2, 2, 0, 0, 10); }, 0},
      {"too many sprites", [](dat::File& F) { F.Objects[0].Groups[0].Width = F.Objects[0].Groups[0].Height = 200; }, 0},
      {"market name too long",
       [](dat::File& F) { F.Objects[0].Flags = {dat::MakeMarket(1, 100, 100, std::string(30, 'n'))}; }, 0},
      {"no outfits", [](dat::File& F) { F.Outfits.clear(); }, 0},
      {"no missiles", [](dat::File& F) { F.Missiles.clear(); }, 0},
      {"out of data in the first object's flags",
       [](dat::File& F) { F.Objects[0].Flags = {dat::MakeFlag(dat::FLAG_CUMULATIVE)}; }, 13},
      {"out of data in the first object's sprites", [](dat::File&) {}, 22},
  };
  for (const auto& C : Cases) {
    dat::File F = Minimal();
    C.Break(F);
    std::vector<uint8_t> Fits = dat::Encode(F);
    // Keeping 13 bytes leaves the 12 of the header and one flag number, so the next read in the
    // flags runs out of data.
    if (C.Keep != 0) Fits.resize(C.Keep);
    std::vector<uint8_t> Short = Fits;
    // Bytes 4 and 5 follow the signature. The header now promises objects 100 to 65535, which is
    // 65436 entries, far more than the file holds.
    Short[4] = Short[5] = 0xFF;  // highest object id 65535
    const std::string Expected = Outcome(Fits);
    // Guards the comparison below, which would prove nothing if the broken file loaded.
    EXPECT_NE(Expected, "loaded") << C.Name;
    EXPECT_EQ(Outcome(Short), Expected) << C.Name;
  }
  // Counts the file holds still load.
  dat::File F = Minimal();
  F.Objects.resize(40, F.Objects[0]);
  EXPECT_EQ(Outcome(dat::Encode(F)), "loaded");
  EXPECT_EQ(ObjectProperties->high(), 139);
}

TEST_F(ObjectsTest, LoadErrorsCarryTheFileName) {
  // Three bytes do not even fill the 4-byte signature, so the first read fails.
  InstallBytes({1, 2, 3});
  try {
    LoadObjectTypes(DataFile().c_str());
    FAIL();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("(FileName = " + DataFile() + ")"), std::string::npos);
    EXPECT_NE(Error.getErrorMessage().find("out of data"), std::string::npos);
  }
  EXPECT_THROW(LoadObjectTypes(nullptr), TMyException);
}

TEST_F(ObjectsTest, ReloadKeepsInstanceAnimationsAlive) {
  Install(world::BuildTestWorld());
  InitObjects();
  TObjectInstance Water(world::Water, 0), Torch(world::Torch, 0);
  Water.SetAnimation(GetObjectTypeAnimation(world::Water), false);
  Torch.SetAnimation(GetObjectTypeAnimation(world::Torch), false);
  EXPECT_EQ(Water.Animation.get(), GetObjectTypeAnimation(world::Water).get());  // synchronous: shared
  EXPECT_NE(Torch.Animation.get(), GetObjectTypeAnimation(world::Torch).get());
  ReloadObjects();
  // Water still holds the old animation, so the new one cannot have been given the same address.
  EXPECT_NE(Water.Animation.get(), GetObjectTypeAnimation(world::Water).get());
  Water.UpdateAnimation(1000);
  Torch.UpdateAnimation(1000);
  // The tables gave up their reference in the reload, which leaves Water as the only holder;
  // updating it above must not touch freed memory.
  EXPECT_EQ(Water.Animation->GetReferenceCount(), 1);
  ExitObjects();
  EXPECT_EQ(ObjectProperties, nullptr);
  EXPECT_EQ(MissileProperties, nullptr);
  EXPECT_TRUE(GetMarketObjectTypes().empty());
  EXPECT_THROW(GetTypeFlag(100, BANK), TMyException);  // no tables: an error, not a crash
}

}  // namespace

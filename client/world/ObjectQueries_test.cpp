/*
 * Checks the queries on the loaded object-type tables: flags, values, sizes, sprite numbers,
 * pattern choices and the text of the errors. Each TEST_F starts with a data file written to a
 * fresh folder and loaded by InitObjects into the global tables, which the queries then read; the
 * fixture frees them afterwards. Calls meant to fail go through Failure, which turns a
 * TMyException into its text, and Has looks for the expected part. The expected numbers rest on
 * the contents of the test world and on the two types appended to it. The last test loads no file
 * but fills OutfitProperties by hand and frees it itself.
 */
#include <gtest/gtest.h>

#include "world/ObjectTypesFixture.h"
#include "world/Objects.h"

namespace {

namespace dat = tools::dat;
namespace world = tools::dat::world;

// The test world plus two types the world lacks, right after its own: a
// hangable with only two patterns across and a stackable of 2 x 2 patterns.
class ObjectQueriesTest : public ObjectTypesFixture {
 protected:
  // The base SetUp comes first because it makes the folder and paths that Install writes to.
  // InitObjects comes last, as it throws a start-up error when the file is missing.
  void SetUp() override {
    ObjectTypesFixture::SetUp();
    dat::File F = world::BuildTestWorld();
    dat::Entry Hang;
    Hang.Flags = {dat::MakeFlag(dat::FLAG_HANG)};
    Hang.Groups = {dat::SimpleGroup(2, 1)};
    dat::Entry Stack;
    Stack.Flags = {dat::MakeFlag(dat::FLAG_CUMULATIVE)};
    Stack.Groups = {dat::SimpleGroup(2, 2)};
    // The order of these two calls fixes the ids: objects are numbered in file order, so the
    // hangable gets HighestObject + 1 and the stackable HighestObject + 2.
    F.Objects.push_back(Hang);
    F.Objects.push_back(Stack);
    Install(F);
    InitObjects();
  }

  // Takes a plain function pointer, so the lambdas passed in cannot capture; they use constants or
  // their own locals. Any exception other than TMyException passes through and fails the test. A
  // call that throws nothing gives "no error", which holds none of the expected texts.
  static std::string Failure(void (*Call)()) {
    try {
      Call();
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    }
    return "no error";
  }
  static bool Has(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }
};

constexpr int TwoPatternHang = world::HighestObject + 1;
constexpr int TwoByTwoStack = world::HighestObject + 2;
// The first id past the end of the table; a further type appended in SetUp would make it valid and
// break the range test.
constexpr int BeyondTheTypes = world::HighestObject + 3;

TEST_F(ObjectQueriesTest, FlagTests) {
  for (int Flag = 0; Flag < 256; ++Flag) EXPECT_EQ(GetTypeFlag(CREATURE, Flag), Flag == BLOCKPATH) << Flag;
  EXPECT_TRUE(GetTypeFlag(world::WallHook1, BLOCKWALK));
  EXPECT_TRUE(GetObjectFlag(TObjectInstance(world::WallHook2, 0), HOOK2));
  EXPECT_FALSE(GetObjectFlag(TObjectInstance(world::Grass, 0), HOOK2));
  EXPECT_TRUE(GetEffectFlag(world::Trail, APPENDEFFECT));
  EXPECT_FALSE(GetOutfitFlag(world::Human, LIGHT));
  EXPECT_TRUE(GetMissileLightFlag(world::Fireball));
  EXPECT_FALSE(GetMissileLightFlag(world::ArrowMissile));

  // Id 50 lies below the table's first id, 100. The high() in the text also shows that both
  // appended types were loaded.
  const std::string Low = Failure([] { GetTypeFlag(50, BANK); });
  EXPECT_TRUE(Has(Low, "(Type = 50) (ObjectProperties->high() = " + std::to_string(TwoByTwoStack) +
                           "), reason:\n"
                           "In(Type,ObjectProperties->low(),ObjectProperties->high())"))
      << Low;
  EXPECT_TRUE(Has(Low, "exception occurred (Type = 50) (Flag = 0)")) << Low;
  EXPECT_TRUE(
      Has(Failure([] { GetTypeFlag(BeyondTheTypes, BANK); }), "(Type = " + std::to_string(BeyondTheTypes) + ")"));
  EXPECT_TRUE(Has(Failure([] { GetOutfitFlag(4, BANK); }), "(Number = 4) (Flag = 0)"));
  // Effects are numbered from 1, so 0 is the nearest bad number below; here the text is that of
  // the table's own index check.
  EXPECT_TRUE(Has(Failure([] { GetEffectFlag(0, BANK); }), "index out of range (original i: 0"));
  // Flags run from 0 to 255. Flag 256 raises a standard exception, which must still reach the
  // caller as a TMyException, the one type Failure catches.
  EXPECT_TRUE(Has(Failure([] { GetTypeFlag(100, 256); }), "standard exception occurred"));
}

TEST_F(ObjectQueriesTest, ValuesAndTheirPreconditions) {
  EXPECT_EQ(GetGroundSpeed(world::Grass), 150u);
  EXPECT_EQ(GetObjectLightBrightness(world::Torch), 7u);
  EXPECT_EQ(GetObjectLightColor(world::Torch), 206u);
  EXPECT_EQ(GetMissileLightBrightness(world::Fireball), 4u);
  EXPECT_EQ(GetMissileLightColor(world::Fireball), 198u);
  EXPECT_EQ(GetObjectDisplacementX(world::Tree), 8u);
  EXPECT_EQ(GetObjectDisplacementY(world::Grass), 0u);  // no flag, no check
  EXPECT_EQ(GetOutfitDisplacementX(world::Human), 0u);
  EXPECT_EQ(GetObjectElevation(world::Parcel), 8u);
  EXPECT_EQ(GetObjectAutomapColor(world::WallHook1), 186u);
  EXPECT_EQ(GetObjectLensHelp(world::Blackboard), 1100u);
  EXPECT_EQ(GetObjectClothSlot(world::Backpack), 3u);
  // Grass has no cloth slot, and the query answers 0 instead of failing, unlike the flag-bound
  // values in the table below.
  EXPECT_EQ(GetObjectClothSlot(world::Grass), 0u);
  EXPECT_EQ(GetObjectMarketCategory(world::Grass), 21u);
  EXPECT_EQ(GetObjectMarketCategory(world::Rope), 3u);
  EXPECT_EQ(GetObjectMarketTradeAs(world::Rope), uint32_t(world::Rope));
  EXPECT_EQ(GetObjectMarketShowAs(world::Rope), uint32_t(world::Rope));
  EXPECT_EQ(GetObjectMarketProfession(world::Arrow), 6u);
  EXPECT_EQ(GetObjectMarketMinimumLevel(world::Rope), 8u);

  // Pairs the text of a precondition with a call that breaks it, by asking for a value whose flag
  // the type lacks.
  const struct {
    const char* Check;
    void (*Call)();
  } Cases[] = {
      {"GetEntryFlag(Entry,BANK)", [] { GetGroundSpeed(world::WallHook1); }},
      {"GetEntryFlag(Entry,LIGHT)", [] { GetObjectLightColor(world::Grass); }},
      {"GetEntryFlag(Entry,LIGHT)", [] { GetOutfitLightBrightness(world::Human); }},
      {"GetEntryFlag(Entry,LIGHT)", [] { GetEffectLightColor(world::Sparkle); }},
      {"GetEntryFlag(Entry,HEIGHT)", [] { GetObjectElevation(world::Grass); }},
      {"GetEntryFlag(Entry,AUTOMAP)", [] { GetObjectAutomapColor(world::Torch); }},
      {"GetEntryFlag(Entry,LENSHELP)", [] { GetObjectLensHelp(world::Grass); }},
  };
  // The "reason:" line in front ties the match to the failed condition itself, not to a mention
  // elsewhere in the text.
  for (const auto& C : Cases) EXPECT_TRUE(Has(Failure(C.Call), std::string("reason:\n") + C.Check)) << C.Check;
  EXPECT_TRUE(Has(Failure([] { GetObjectType(99); }), "exception occurred (Type = 99)"));
}

TEST_F(ObjectQueriesTest, SizesAndAnimations) {
  EXPECT_EQ(GetObjectWidth(world::Tree), 2);
  EXPECT_EQ(GetObjectHeight(world::Tree), 2);
  EXPECT_EQ(GetObjectExactSize(world::Tree), 64);
  // A group of one tile stores no exact size in the file; the loader fills in 32. The 2 x 2 tree
  // has its 64 read from the file.
  EXPECT_EQ(GetObjectExactSize(world::Grass), 32);
  EXPECT_EQ(GetObjectLayers(world::Grass), 1);
  EXPECT_EQ(GetObjectPatternWidth(world::GoldCoin), 4);
  EXPECT_EQ(GetObjectPatternHeight(world::GoldCoin), 2);
  EXPECT_EQ(GetObjectPatternDepth(world::GoldCoin), 1);
  EXPECT_EQ(GetObjectPhases(world::Water), 4);
  EXPECT_EQ(GetOutfitLayers(world::Human, 1), 2);
  EXPECT_EQ(GetOutfitPatternWidth(world::Human, 1), 4);
  EXPECT_EQ(GetOutfitPatternHeight(world::Human, 0), 3);
  EXPECT_EQ(GetOutfitWidth(world::Human, 5), 0);  // a group the outfit lacks
  EXPECT_EQ(GetOutfitExactSize(world::Rat), 32);
  EXPECT_EQ(GetEffectPhases(world::Sparkle), 3);
  EXPECT_EQ(GetEffectWidth(world::Sparkle), 1);
  EXPECT_EQ(GetMissileWidth(world::Fireball), 1);
  EXPECT_EQ(GetMissileLayers(world::Fireball), 1);

  EXPECT_FALSE(GetObjectTypeAnimation(world::Grass));
  // ASSERT, not EXPECT, because the next line dereferences the animation.
  ASSERT_TRUE(GetObjectTypeAnimation(world::Water));
  EXPECT_EQ(GetObjectTypeAnimation(world::Water)->GetAnimationType(), ANIMATION_SYNCHRON);
  EXPECT_EQ(GetOutfitAnimation(world::Human, 1)->GetPhaseCount(), 8);
  // A group that exists without an animation gives an empty reference, while the missing group 2
  // below is an error.
  EXPECT_FALSE(GetOutfitAnimation(world::Human, 0));
  EXPECT_EQ(GetEffectTypeAnimation(world::Sparkle)->GetPhaseCount(), 3);
  const std::string Missing = Failure([] { GetOutfitAnimation(world::Human, 2); });
  EXPECT_TRUE(Has(Missing,
                  "standard exception occurred (Number = 1) (FrameGroupID = 2), reason:\n"
                  "invalid map<K, T> key"))
      << Missing;
  EXPECT_EQ(GetOutfitFrameGroups(world::Human), (std::vector<int>{0, 1}));
  // When group 1 is read and group 0 is absent or has no phases, the loader copies group 1 into
  // place 0. An outfit stored with group 1 alone therefore lists both.
  EXPECT_EQ(GetOutfitFrameGroups(world::WalkerOnly), (std::vector<int>{0, 1}));
  EXPECT_EQ(GetOutfitFrameGroups(world::Rat), (std::vector<int>{0}));
}

TEST_F(ObjectQueriesTest, SpriteNumbersFollowTheFileOrder) {
  // Human walking: 1 x 1 tiles, 2 layers, 4 x 3 x 2 patterns, 8 phases.
  const uint32_t First = GetObjectType(world::Grass).FrameGroups.at(0).Sprites[0];
  const uint32_t Base = OutfitProperties->at(world::Human).FrameGroups.at(1).Sprites[0];
  EXPECT_EQ(First, 1u);
  // The layer varies fastest, then direction, pattern row, pattern depth and phase, so the steps
  // are 1, 2, 2 * 4 = 8, 8 * 3 = 24 and 24 * 2 = 48. The last row is the group's final sprite: 1 +
  // 3 * 2 + 2 * 8 + 1 * 24 + 7 * 48 = 383. Direction counts from 0, the other columns from 1.
  const struct {
    int Layer, Direction, PatternY, PatternZ, Phase;
    uint32_t Offset;
  } Cases[] = {{1, 0, 1, 1, 1, 0}, {2, 0, 1, 1, 1, 1},  {1, 1, 1, 1, 1, 2},  {1, 3, 1, 1, 1, 6},
               {1, 0, 2, 1, 1, 8}, {1, 0, 1, 2, 1, 24}, {1, 0, 1, 1, 2, 48}, {2, 3, 3, 2, 8, 383}};
  for (const auto& C : Cases)
    EXPECT_EQ(GetOutfitSpriteNumber(world::Human, 1, 1, 1, C.Layer, C.Direction, C.PatternY, C.PatternZ, C.Phase),
              Base + C.Offset)
        << C.Offset;
  // The tree's four tiles, x varying fastest.
  const uint32_t Tree = GetObjectSpriteNumber(world::Tree, 1, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(GetObjectSpriteNumber(world::Tree, 2, 1, 1, 1, 1, 1, 1), Tree + 1);
  // One step down skips a whole row of the tree, which is two tiles wide.
  EXPECT_EQ(GetObjectSpriteNumber(world::Tree, 1, 2, 1, 1, 1, 1, 1), Tree + 2);
  const uint32_t Sparkle = GetEffectSpriteNumber(world::Sparkle, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(GetEffectSpriteNumber(world::Sparkle, 1, 1, 1, 1, 1, 3), Sparkle + 2);

  const std::string Phase = Failure([] { GetObjectSpriteNumber(world::Water, 1, 1, 1, 1, 1, 1, 5); });
  EXPECT_TRUE(Has(Phase, "(Phase = 5) (FrameGroup.Phases = 4), reason:\nIn(Phase, 1, FrameGroup.Phases)")) << Phase;
  EXPECT_TRUE(Has(Failure([] { GetObjectSpriteNumber(world::Grass, 0, 1, 1, 1, 1, 1, 1); }),
                  "reason:\nIn(X, 1, FrameGroup.Width)"));
  // Direction 4 is reported as PatternX = 5, because the pattern column is the direction plus one.
  EXPECT_TRUE(Has(Failure([] { GetOutfitSpriteNumber(world::Human, 1, 1, 1, 1, 4, 1, 1, 1); }),
                  "(PatternX = 5) (FrameGroup.PatternWidth = 4), reason:\nIn(PatternX, 1, FrameGroup.PatternWidth)"));
  // Group 7 does not exist, yet the error is a range check against a width of 0: sprite lookups
  // treat a missing group as an empty one, where GetOutfitAnimation reports a bad key.
  EXPECT_TRUE(Has(Failure([] { GetOutfitSpriteNumber(world::Human, 7, 1, 1, 1, 0, 1, 1, 1); }),
                  "(X = 1) (FrameGroup.Width = 0)"));
}

TEST_F(ObjectQueriesTest, MissileDirections) {
  // Direction 7 uses the first of the 3 x 3 patterns, so every other direction lies at or above
  // Base.
  const uint32_t Base = GetMissileSpriteNumber(world::ArrowMissile, 1, 1, 1, 7);  // pattern (1, 1)
  // Pattern column and row for each direction, running round the edge of the 3 x 3 square; the
  // middle, (2, 2), belongs to no direction. Direction 3 is (3, 3), which gives Base + 2 * 3 + 2 =
  // Base + 8.
  const int Expected[8][2] = {{2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {1, 1}};
  for (int Direction = 0; Direction < 8; ++Direction)
    EXPECT_EQ(GetMissileSpriteNumber(world::ArrowMissile, 1, 1, 1, Direction),
              Base + uint32_t((Expected[Direction][1] - 1) * 3 + Expected[Direction][0] - 1))
        << Direction;
  const std::string Bad = Failure([] { GetMissileSpriteNumber(world::Fireball, 1, 1, 1, 8); });
  EXPECT_TRUE(Has(Bad, "exception occurred (Number = 2) (Direction = 8)")) << Bad;
  EXPECT_TRUE(Has(Bad, "reason:\nIn(Direction,0,7)")) << Bad;
}

TEST_F(ObjectQueriesTest, CumulativePatterns) {
  // The counts sit on both sides of the steps: 9 still shows the pattern of 5, 10 starts the next,
  // and so on at 25 and 50. Zero and negative counts show the pattern of a single piece.
  const struct {
    int Count, X, Y;
  } Cases[] = {{0, 1, 1},  {1, 1, 1},  {2, 2, 1},  {3, 3, 1},  {4, 4, 1},  {5, 1, 2},   {9, 1, 2},
               {10, 2, 2}, {24, 2, 2}, {25, 3, 2}, {49, 3, 2}, {50, 4, 2}, {100, 4, 2}, {-7, 1, 1}};
  for (const auto& C : Cases) {
    // Patterns count from 1, so starting at 0 exposes a call that leaves X or Y unset.
    int X = 0, Y = 0;
    GetCumulativePattern(TObjectInstance(world::GoldCoin, C.Count), X, Y);
    EXPECT_EQ(X, C.X) << C.Count;
    EXPECT_EQ(Y, C.Y) << C.Count;
  }
  int X = 0, Y = 0;
  // A count of 4 takes column 4 on the coin, but this type has two columns and must end at (2, 1).
  GetCumulativePattern(TObjectInstance(TwoByTwoStack, 4), X, Y);
  EXPECT_EQ(X, 2);
  EXPECT_EQ(Y, 1);
  EXPECT_TRUE(Has(Failure([] {
                    int A, B;
                    GetCumulativePattern(TObjectInstance(world::Grass, 3), A, B);
                  }),
                  "reason:\nGetObjectFlag(Obj,CUMULATIVE)"));
}

TEST_F(ObjectQueriesTest, LiquidPatternsAndFluidColours) {
  // Indexed by fluid, 0 to 19. Numbers outside that range give colour 1, as the two checks after
  // the loop show.
  const int Colors[] = {0, 1, 7, 3, 3, 2, 4, 3, 5, 6, 7, 2, 5, 3, 5, 6, 3, 3, 1, 1};
  for (int Fluid = 0; Fluid < 20; ++Fluid) EXPECT_EQ(GetFluidColor(Fluid), Colors[Fluid]) << Fluid;
  EXPECT_EQ(GetFluidColor(-1), 1);
  EXPECT_EQ(GetFluidColor(1000), 1);
  int X = 0, Y = 0;
  // Colours fill the patterns in rows of four: 7 gives column 7 % 4 + 1 = 4 and row 7 / 4 + 1 = 2.
  GetLiquidPattern(TObjectInstance(world::Vial, 2), X, Y);  // colour 7
  EXPECT_EQ(X, 4);
  EXPECT_EQ(Y, 2);
  GetLiquidPattern(TObjectInstance(world::Puddle, 5), X, Y);  // colour 2
  EXPECT_EQ(X, 3);
  EXPECT_EQ(Y, 1);
  EXPECT_TRUE(Has(Failure([] {
                    int A, B;
                    GetLiquidPattern(TObjectInstance(world::Grass, 3), A, B);
                  }),
                  "reason:\nGetObjectFlag(Obj,LIQUIDPOOL) || GetObjectFlag(Obj,LIQUIDCONTAINER)"));
}

TEST_F(ObjectQueriesTest, HangPatterns) {
  // HOOK1 selects the second pattern and HOOK2 the third; other directions, such as 7, fall back
  // to the first. With only two patterns across there is no third, so HOOK2 gives 1 there.
  const struct {
    int Type, Direction, X;
  } Cases[] = {{world::Picture, 0, 1}, {world::Picture, HOOK1, 2}, {world::Picture, HOOK2, 3},
               {world::Picture, 7, 1}, {TwoPatternHang, HOOK1, 2}, {TwoPatternHang, HOOK2, 1}};
  for (const auto& C : Cases) {
    TObjectInstance Obj(C.Type, 0);
    Obj.HangDirection = C.Direction;
    int X = 0, Y = 0;
    GetHangPattern(Obj, X, Y);
    EXPECT_EQ(X, C.X) << C.Type << " " << C.Direction;
    EXPECT_EQ(Y, 1);
  }
  EXPECT_TRUE(Has(Failure([] {
                    int A, B;
                    GetHangPattern(TObjectInstance(world::Vial, 0), A, B);
                  }),
                  "reason:\nGetObjectFlag(Obj,HANG)"));
}

TEST_F(ObjectQueriesTest, OutfitsAndMarketNames) {
  EXPECT_EQ(GetOutfitAddOnMask(world::Human), 3);  // three pattern rows
  EXPECT_EQ(GetOutfitAddOnMask(world::Rat), 0);
  EXPECT_TRUE(ObjectTypeNameLess(world::Arrow, world::Rope));
  EXPECT_FALSE(ObjectTypeNameLess(world::Rope, world::Arrow));
  // Equal names must compare as not less in either order, or the function could not serve as a
  // sort order.
  EXPECT_FALSE(ObjectTypeNameLess(world::Grass, world::Torch));  // both "unknown"
  EXPECT_TRUE(Has(Failure([] { ObjectTypeNameLess(world::Arrow, 5); }), "(Left = 107) (Right = 5)"));
}

TEST(ObjectQueriesUnloaded, AddOnMasksByPatternRows) {
  // Built by hand: one outfit per pattern height 1 to 5.
  OutfitProperties = new TBoundedVector<TObjectType>(1, 5);
  // Indexing the empty map with 0 creates the frame group, whose height is then set.
  for (int Height = 1; Height <= 5; ++Height)
    OutfitProperties->at(Height).FrameGroups[0].PatternHeight = uint8_t(Height);
  // Each row after the first adds one bit, so four rows give 7. Five rows give 0, not 15.
  const int Masks[] = {0, 1, 3, 7, 0};
  for (int Height = 1; Height <= 5; ++Height) EXPECT_EQ(GetOutfitAddOnMask(Height), Masks[Height - 1]);
  // Frees the table built above and sets the pointer to null; the queries must then throw instead
  // of reading through it.
  FreeObjectTypes();
  EXPECT_THROW(GetOutfitAddOnMask(1), TMyException);
  EXPECT_THROW(GetObjectType(100), TMyException);
  EXPECT_THROW(GetMissileWidth(1), TMyException);
}

}  // namespace

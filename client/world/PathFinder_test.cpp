#include "world/PathFinder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "world/MapTestWorld.h"
#include "world/PathFinderReference.h"

using namespace maptest;

namespace {

constexpr int SX = 1000, SY = 1000, SZ = 7;

class PathFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MustReach = false;
    ForceDiagonal = false;
    WalkStepCount = 0;
  }

  // Automap costs relative to the start, in the cached blocks (no block file
  // exists, so the cache is the whole automap).
  static void SetCost(int dx, int dy, uint8_t Cost) {
    const int x = SX + dx, y = SY + dy;
    GetAutomapBlock(x / 256, y / 256, SZ).Waypoints[GetAutomapLayerIndex(x, y)] = Cost;
  }
  static int Find(int dx, int dy, int dz = 0) {
    DestX = SX + dx;
    DestY = SY + dy;
    DestZ = SZ + dz;
    return FindPath(SX, SY, SZ);
  }
  static std::vector<int> Steps() { return std::vector<int>(WalkSteps, WalkSteps + WalkStepCount); }

  TTempWorld World;
};

TEST_F(PathFinderTest, ResultsWithoutSearch) {
  EXPECT_EQ(Find(3, 0, -1), -1);
  EXPECT_EQ(Find(3, 0, 1), -2);
  EXPECT_EQ(Find(111, 0), -3);
  EXPECT_EQ(Find(0, -111), -3);
  EXPECT_EQ(WalkStepCount, 0);

  WalkSteps[0] = 6;
  WalkStepCount = 1;
  EXPECT_EQ(Find(0, 0), 0);
  EXPECT_EQ(Steps(), (std::vector<int>{6}));

  // A neighbour is one step, whatever the automap says about it.
  SetCost(1, 0, 255);
  EXPECT_EQ(Find(1, 0), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_EAST}));
  EXPECT_EQ(Find(0, -1), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_NORTH}));
  ForceDiagonal = true;
  EXPECT_EQ(Find(-1, 1), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_SOUTHWEST}));
}

TEST_F(PathFinderTest, DiagonalNeighbourTakesTwoStraightSteps) {
  EXPECT_EQ(Find(1, 1), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_SOUTH, STEP_EAST}));
  EXPECT_EQ(Find(-1, -1), 1);
  EXPECT_EQ(WalkStepCount, 2);
}

TEST_F(PathFinderTest, WalledInDestinationHasNoPath) {
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      if (i != 0 || j != 0) SetCost(5 + i, j, 255);
  WalkStepCount = 3;
  EXPECT_EQ(Find(5, 0), -4);
  EXPECT_EQ(WalkStepCount, 3);
  // The next search starts afresh: without the wall the way is straight.
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) SetCost(5 + i, j, 100);
  EXPECT_EQ(Find(5, 0), 1);
  EXPECT_EQ(Steps(), std::vector<int>(5, STEP_EAST));
}

TEST_F(PathFinderTest, BlockedDestination) {
  SetCost(2, 0, 255);
  EXPECT_EQ(Find(2, 0), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_EAST}));
  MustReach = true;
  EXPECT_EQ(Find(2, 0), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_EAST, STEP_EAST}));
}

TEST_F(PathFinderTest, BlockedDiagonalDestination) {
  SetCost(1, 1, 255);
  SetCost(0, 1, 255);
  EXPECT_EQ(Find(1, 1), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_EAST}));
  SetCost(1, 0, 255);
  EXPECT_EQ(Find(1, 1), 0);
  EXPECT_EQ(WalkStepCount, 0);
}

TEST_F(PathFinderTest, LongPathsAreCutAtTheVisibleArea) {
  EXPECT_EQ(Find(30, 0), 2);
  EXPECT_EQ(Steps(), std::vector<int>(8, STEP_EAST));
  EXPECT_EQ(Find(0, -30), 2);
  EXPECT_EQ(Steps(), std::vector<int>(6, STEP_NORTH));
  // The farthest destination: the whole area is searched.
  EXPECT_EQ(Find(110, -110), 2);
  EXPECT_GE(WalkStepCount, 6);
  EXPECT_LE(WalkStepCount, MAX_WALK_STEPS);
}

TEST_F(PathFinderTest, WindingPathGivesTenSteps) {
  // A wall south of the start from x -6 to 6; the destination lies behind it.
  for (int x = -6; x <= 6; ++x) SetCost(x, 1, 255);
  EXPECT_EQ(Find(0, 2), 2);
  ASSERT_EQ(WalkStepCount, MAX_WALK_STEPS);
  int x = 0, y = 0;
  for (int Step : Steps()) {
    static const int DX[] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
    static const int DY[] = {0, 0, -1, -1, -1, 0, 1, 1, 1};
    ASSERT_TRUE(Step >= 1 && Step <= 8);
    x += DX[Step];
    y += DY[Step];
    EXPECT_FALSE(y == 1 && std::abs(x) <= 6) << "through the wall at " << x;
    EXPECT_LT(std::abs(x), 9);
    EXPECT_LT(std::abs(y), 7);
  }
  // The first steps lead along the wall towards one of its ends.
  EXPECT_TRUE(WalkSteps[0] == STEP_EAST || WalkSteps[0] == STEP_WEST);
}

TEST_F(PathFinderTest, CheaperDetourWins) {
  // Expensive ground on the straight line, cheap ground one row north.
  for (int x = 1; x <= 5; ++x) {
    SetCost(x, 0, 250);
    SetCost(x, -1, 10);
  }
  SetCost(6, 0, 10);
  for (int x = -2; x <= 8; ++x)
    for (int y = -3; y <= 3; ++y)
      if (y != 0 && y != -1) SetCost(x, y, 250);
  EXPECT_EQ(Find(6, 0), 1);
  // A diagonal step costs three times the field it leads onto.
  EXPECT_EQ(Steps(), (std::vector<int>{STEP_NORTHEAST, STEP_EAST, STEP_EAST, STEP_EAST, STEP_EAST, STEP_SOUTHEAST}));
}

TEST_F(PathFinderTest, SearchNearTheWorldsEdge) {
  DestX = 3;
  DestY = 0;
  DestZ = SZ;
  EXPECT_EQ(FindPath(0, 0, SZ), 1);
  EXPECT_EQ(Steps(), std::vector<int>(3, STEP_EAST));
}

TEST_F(PathFinderTest, HeapKeepsTheSmallestFirst) {
  TPathHeap Heap;
  std::vector<TPathNode> Nodes(2000);
  for (size_t i = 0; i < Nodes.size(); ++i) Heap.Insert(int((i * 7919) % 2000), &Nodes[i]);
  EXPECT_EQ(Heap.Entries, 2000);
  Heap.DecreaseKey(Nodes[5].PosInHeap, -1);
  EXPECT_EQ(Heap.PopMin(), &Nodes[5]);
  int Last = -1;
  for (int i = 1; i < 2000; ++i) {
    TPathNode* Node = Heap.PopMin();
    ASSERT_NE(Node, nullptr);
    const int Key = int(((Node - Nodes.data()) * 7919) % 2000);
    EXPECT_GE(Key, Last);
    Last = Key;
  }
  EXPECT_EQ(Heap.PopMin(), nullptr);
  EXPECT_THROW(Heap.DecreaseKey(1, 0), TMyException);
  EXPECT_THROW(Heap.Swap(0, 1), TMyException);
}

// The search against the old one over random cost maps: open ground of
// mixed costs, walls of blocked fields, unknown fields, starts near block
// borders and near the world's north-west edge, every option. Result codes
// and steps must be the same. Ground of one cost, or of two, gives many
// paths of equal cost and many equal keys in the open heap, where the order
// in which the heap hands out equal keys decides the steps.
TEST_F(PathFinderTest, SameResultsAndStepsAsTheOldSearchOnRandomMaps) {
  enum TGround { EQUAL, MIXED, TWO_VALUED, ZERO_OR_ONE, ONE_COST };
  const struct {
    unsigned Seed;
    int StartX, StartY;
    int BlockedPercent;
    TGround Ground;  // ONE_COST: every open field 100, none unknown
  } Maps[] = {
      {1, 1000, 1000, 0, EQUAL},       {2, 1000, 1000, 10, MIXED},     {3, 1020, 770, 25, MIXED},
      {4, 60, 1000, 15, MIXED},        {5, 40, 30, 5, EQUAL},          {6, 1100, 1100, 40, MIXED},
      {7, 800, 900, 30, EQUAL},        {8, 0, 0, 20, MIXED},           {9, 1000, 1000, 0, ONE_COST},
      {10, 1000, 1000, 0, TWO_VALUED}, {11, 500, 600, 10, TWO_VALUED}, {12, 256, 256, 0, ZERO_OR_ONE},
      {13, 90, 100, 5, ZERO_OR_ONE},   {14, 767, 300, 20, ONE_COST},
  };
  int Searched = 0;
  std::set<int> Codes;
  for (const auto& Map : Maps) {
    SCOPED_TRACE(Map.Seed);
    std::mt19937 Random(Map.Seed);
    for (int dx = -PATH_SEARCH_RADIUS; dx <= PATH_SEARCH_RADIUS; ++dx)
      for (int dy = -PATH_SEARCH_RADIUS; dy <= PATH_SEARCH_RADIUS; ++dy) {
        const int x = Map.StartX + dx, y = Map.StartY + dy;
        if (x < 0 || y < 0) continue;
        uint8_t Cost = 100;
        if (Map.Ground == MIXED) Cost = uint8_t(90 + Random() % 120);
        if (Map.Ground == TWO_VALUED) Cost = Random() % 2 ? 100 : 200;
        if (Map.Ground == ZERO_OR_ONE) Cost = uint8_t(Random() % 2);
        if (int(Random() % 100) < Map.BlockedPercent) Cost = AUTOMAP_COST_BLOCKED;
        if (Random() % 50 == 0 && Map.Ground != ONE_COST) Cost = AUTOMAP_COST_UNKNOWN;
        GetAutomapBlock(x / 256, y / 256, SZ).Waypoints[GetAutomapLayerIndex(x, y)] = Cost;
      }
    // Random destinations, near and far, and then the area's four corners.
    for (int Case = 0; Case < 28; ++Case) {
      SCOPED_TRACE(Case);
      const int Reach = Case % 3 == 0 ? 12 : PATH_SEARCH_RADIUS;
      DestX = Map.StartX + int(Random() % (2 * Reach + 1)) - Reach;
      DestY = Map.StartY + int(Random() % (2 * Reach + 1)) - Reach;
      if (Case >= 24) {
        DestX = Map.StartX + (Case % 2 ? PATH_SEARCH_RADIUS : -PATH_SEARCH_RADIUS);
        DestY = Map.StartY + (Case / 26 ? PATH_SEARCH_RADIUS : -PATH_SEARCH_RADIUS);
      }
      DestZ = SZ;
      MustReach = Case % 2 == 0;
      ForceDiagonal = Case % 4 == 1;
      std::vector<int> OldSteps;
      const int Old = pathreference::FindPath(Map.StartX, Map.StartY, SZ, OldSteps);
      WalkStepCount = 0;
      const int New = FindPath(Map.StartX, Map.StartY, SZ);
      ASSERT_EQ(New, Old) << "to " << DestX << "," << DestY;
      if (New > 0 || (New == 0 && (DestX != Map.StartX || DestY != Map.StartY))) {
        EXPECT_EQ(Steps(), OldSteps) << "to " << DestX << "," << DestY;
      }
      Searched += New != -3;
      Codes.insert(New);
    }
  }
  EXPECT_GT(Searched, 300);
  // Whole paths, cut paths and no path all occur.
  EXPECT_EQ(Codes.count(1) + Codes.count(2) + Codes.count(-4), 3u);
}

}  // namespace

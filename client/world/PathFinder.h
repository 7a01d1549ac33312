// The path finder of the own player's walk: a best-first search from the walk
// destination back to the start over the automap's walking costs, inside a
// window of 221 x 221 fields around the start. It hands back the first steps
// of the cheapest path, at most MAX_WALK_STEPS, as directions 1 to 8.
#pragma once

#include "support/Container.h"

#include <climits>
#include <cstdint>
#include <vector>

// Directions of a step; y grows towards the south.
enum : int {
  STEP_EAST = 1,       // (+1, 0)
  STEP_NORTHEAST = 2,  // (+1, -1)
  STEP_NORTH = 3,      // (0, -1)
  STEP_NORTHWEST = 4,  // (-1, -1)
  STEP_WEST = 5,       // (-1, 0)
  STEP_SOUTHWEST = 6,  // (-1, +1)
  STEP_SOUTH = 7,      // (0, +1)
  STEP_SOUTHEAST = 8,  // (+1, +1)
};

constexpr int MAX_WALK_STEPS = 10;
// Half the side of the search area; the node matrix adds a blocked ring.
constexpr int PATH_SEARCH_RADIUS = 110;
constexpr int PATH_MATRIX_RADIUS = PATH_SEARCH_RADIUS + 1;
// Room of the open heap at first, and its growth step.
constexpr int PATH_HEAP_BLOCK = 800;

// The walk destination and its options; the walking logic sets them.
extern int DestX, DestY, DestZ;
extern bool MustReach;
extern bool ForceDiagonal;

// The planned steps: the first WalkStepCount entries are valid.
extern int WalkSteps[MAX_WALK_STEPS];
extern int WalkStepCount;

// 32 bytes: the matrix of 223 x 223 nodes is walked in full by every search.
struct TPathNode {
  int16_t x = INT16_MAX, y = INT16_MAX;  // position relative to the start
  int16_t Cost = -1;        // automap walking cost; -1 outside the area
  bool Blocked = true;
  int Length = INT_MAX;     // best cost found from here to the destination
  int Estimate = INT_MAX;   // estimated cost from the start to here
  int Sumlength = INT_MAX;  // Length + Estimate, the key in the open heap
  int PosInHeap = 0;               // 1-based; 0 = not in the heap
  TPathNode* Successor = nullptr;  // one step nearer to the destination
};
static_assert(sizeof(TPathNode) <= 32);

using TPathNodeMatrix = TBoundedMatrix<TPathNode>;

// The open list: a 1-based binary min-heap of (key, node). Its room starts
// at PATH_HEAP_BLOCK entries and grows by as many; entries are addressed
// directly, since every position used lies in 1 .. Entries.
class TPathHeap {
 public:
  struct TEntry {
    int Key = 0;
    TPathNode* Node = nullptr;
  };

  TPathHeap();

  void Insert(int Key, TPathNode* Node);
  // The node with the smallest key, removed; nullptr when the heap is empty.
  TPathNode* PopMin();
  void DecreaseKey(int Pos, int Key);
  void Swap(int PosA, int PosB);
  // Forgets every entry, keeping the room already allocated.
  void Clear() { Entries = 0; }
  // Entries the heap has room for without growing.
  int GetRoom() const { return static_cast<int>(Heap.size()) - 1; }

  int Entries = 0;

 private:
  void Rise(int Pos);

  std::vector<TEntry> Heap;  // index 0 unused
};

// Plans the way from (StartX, StartY, StartZ) to the destination. Results:
// -1 destination on a floor above, -2 on a floor below, -3 more than 110
// fields away, -4 no path; 0 start is destination (steps untouched) or a path
// without a step; 1 the whole path is written; 2 only its first steps.
int FindPath(int StartX, int StartY, int StartZ);

// Fills the search area from the automap; returns the smallest cost in it.
int InitPathNodes(TPathNodeMatrix& Matrix, int StartX, int StartY, int StartZ, int DestX,
                  int DestY);
void ExpandPathNode(TPathHeap& Heap, int SmallestCost, TPathNodeMatrix& Matrix);
void RelaxPathNode(TPathHeap& Heap, TPathNode* Src, TPathNode* Dest, int SmallestCost, int L,
                   bool Diagonal);

// The direction code of a step (dx, dy) between neighbours; 0 for any other.
int GetStepDirection(int dx, int dy);

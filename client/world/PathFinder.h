// The path finder of the own player's walk: a best-first search from the walk
// destination back to the start over the automap's walking costs, inside a
// window of 221 x 221 fields around the start. It hands back the first steps
// of the cheapest path, at most MAX_WALK_STEPS, as directions 1 to 8.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "support/Container.h"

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

// Sides of the search area and of the node matrix, in fields.
constexpr int PATH_AREA_SIDE = 2 * PATH_SEARCH_RADIUS + 1;
constexpr int PATH_MATRIX_SIDE = 2 * PATH_MATRIX_RADIUS + 1;
// The Cost of a node that never enters the open heap: a blocked field (cost
// 255, or west or north of the world's edge), the blocked ring around the
// area and the start. Open fields cost 0 .. 254.
constexpr uint8_t PATH_NOT_QUEUED = 255;

// 8 bytes: every search writes all 223 x 223 nodes and reads them in no
// particular order. A node's position follows from its place in the matrix,
// its estimate from its position and cost (it is computed when the node is
// queued), and its key lives in its heap entry.
struct TPathNode {
  int Length = INT_MAX;    // best cost found from here to the destination
  uint16_t PosInHeap = 0;  // 1-based; 0 = not in the heap
  // The field's automap walking cost, or PATH_NOT_QUEUED; the destination
  // keeps its own cost even when it is blocked.
  uint8_t Cost = PATH_NOT_QUEUED;
  // The direction of the step to the neighbour one step nearer to the
  // destination; 0 = none.
  uint8_t Successor = 0;
};
static_assert(sizeof(TPathNode) == 8);
// Every node of the area fits in the heap at once, and so in PosInHeap.
static_assert(PATH_AREA_SIDE * PATH_AREA_SIDE <= UINT16_MAX);

using TPathNodeMatrix = TBoundedMatrix<TPathNode>;

// The open list: a 1-based binary min-heap of (key, node). Its room starts
// at PATH_HEAP_BLOCK entries and grows by as many; entries are addressed
// directly, since every position used lies in 1 .. Entries. The keys lie in
// an array of their own, which the sinking and rising entries read, and
// position 0 holds a key below every other, which ends every rise. A node
// keeps its position in 16 bits: the search queues each field at most once.
class TPathHeap {
 public:
  TPathHeap();

  void Insert(int Key, TPathNode* Node);
  // The node with the smallest key, removed; nullptr when the heap is empty.
  TPathNode* PopMin();
  void DecreaseKey(int Pos, int Key);
  // Lowers the key of Node when it is in the heap, else inserts it.
  void Offer(int Key, TPathNode* Node);
  void Swap(int PosA, int PosB);
  // Forgets every entry, keeping the room already allocated.
  void Clear() { Entries = 0; }
  // Entries the heap has room for without growing.
  int GetRoom() const { return static_cast<int>(Nodes.size()) - 1; }

  int Entries = 0;

 private:
  void Rise(int Pos);
  // Entry Pos becomes (Key, Node).
  void Place(int Pos, int Key, TPathNode* Node) {
    Keys[size_t(Pos)] = Key;
    Nodes[size_t(Pos)] = Node;
    Node->PosInHeap = static_cast<uint16_t>(Pos);
  }

  // Index 0 holds the sentinel. Twice as long as the room, so that the keys
  // of the grandchildren of every position in use can be read.
  std::vector<int> Keys;
  std::vector<TPathNode*> Nodes;
};

// Plans the way from (StartX, StartY, StartZ) to the destination. Results:
// -1 destination on a floor above, -2 on a floor below, -3 more than 110
// fields away, -4 no path; 0 start is destination (steps untouched) or a path
// without a step; 1 the whole path is written; 2 only its first steps.
int FindPath(int StartX, int StartY, int StartZ);

// The direction code of a step (dx, dy) between neighbours; 0 for any other.
int GetStepDirection(int dx, int dy);

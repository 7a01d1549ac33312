// The path finder as it was before its node layout, open list and area fill
// were made faster, kept whole as the reference that the tests and the
// benchmark hold the fast search against: the same search over the same
// automap costs must give the same result code and the same steps.
#pragma once

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "world/Automap.h"
#include "world/PathFinder.h"

namespace pathreference {

// Runs a best-first search backwards, from the walk destination to the start. FindPath has Init
// reset the nodes, queues the destination, and lets Expand pop nodes until the heap is empty, with
// Relax passing shorter paths on to their neighbours. Successor pointers therefore lead from the
// start towards the destination and are read forwards for the steps. Nodes store their heap
// position and entries point back at nodes, so a moved entry must update both.
struct TNode {
  int x = INT_MAX, y = INT_MAX;
  bool Blocked = true;
  // Leaves out this node's own Cost, which Expand adds when it passes the path on.
  int Length = INT_MAX;
  int Cost = -1;
  int Estimate = INT_MAX;
  int Sumlength = INT_MAX;
  TNode* Successor = nullptr;
  int PosInHeap = 0;
};

class THeap {
 public:
  struct TEntry {
    int Key = 0;
    TNode* Node = nullptr;
  };
  THeap() : Heap(size_t{PATH_HEAP_BLOCK} + 1) {}
  void Insert(int Key, TNode* Node) {
    const int Position = Entries + 1;
    // Index 0 is unused: 801 slots hold 800 entries, and the 801st grows the vector to 1601.
    if (Position > static_cast<int>(Heap.size()) - 1) Heap.resize(Heap.size() + PATH_HEAP_BLOCK);
    ++Entries;
    Heap[size_t(Position)] = {Key, Node};
    Node->PosInHeap = Position;
    Rise(Position);
  }
  TNode* PopMin() {
    if (Entries <= 0) return nullptr;
    int Position = 1;
    TNode* Result = Heap[1].Node;
    const TEntry Last = Heap[size_t(Entries)];
    int Child = 2 * Position;
    while (Child < Entries) {
      // On equal keys the left child wins; this tie order can decide which of several equally
      // cheap paths is found.
      if (Child + 1 < Entries && Heap[size_t(Child + 1)].Key < Heap[size_t(Child)].Key) ++Child;
      const TEntry& Moved = Heap[size_t(Child)];
      if (Last.Key <= Moved.Key) break;
      Heap[size_t(Position)] = Moved;
      Moved.Node->PosInHeap = Position;
      Position = Child;
      Child = 2 * Position;
    }
    Heap[size_t(Position)] = Last;
    Last.Node->PosInHeap = Position;
    --Entries;
    return Result;
  }
  // Key must not exceed the old one, since the entry can only move up.
  void DecreaseKey(int Pos, int Key) {
    Heap[size_t(Pos)].Key = Key;
    Rise(Pos);
  }
  int Entries = 0;

 private:
  void Swap(int A, int B) {
    std::swap(Heap[size_t(A)], Heap[size_t(B)]);
    Heap[size_t(A)].Node->PosInHeap = A;
    Heap[size_t(B)].Node->PosInHeap = B;
  }
  void Rise(int Pos) {
    // Position 0 has no node for Swap to update, so the rise must end at 1.
    while (Pos != 1 && Heap[size_t(Pos)].Key < Heap[size_t(Pos / 2)].Key) {
      Swap(Pos, Pos / 2);
      Pos /= 2;
    }
  }
  std::vector<TEntry> Heap;
};

struct TSearch {
  static constexpr int Side = 2 * PATH_MATRIX_RADIUS + 1;
  std::vector<TNode> Nodes = std::vector<TNode>(size_t(Side) * Side);
  THeap Heap;
  TNode& At(int x, int y) {
    return Nodes[size_t(x + PATH_MATRIX_RADIUS) + size_t(Side) * size_t(y + PATH_MATRIX_RADIUS)];
  }

  int Init(int StartX, int StartY, int StartZ, int DX, int DY) {
    int SmallestCost = INT_MAX;
    for (int x = -PATH_MATRIX_RADIUS; x <= PATH_MATRIX_RADIUS; ++x) {
      for (int y = -PATH_MATRIX_RADIUS; y <= PATH_MATRIX_RADIUS; ++y) {
        TNode& Node = At(x, y);
        Node = TNode();
        Node.x = x;
        Node.y = y;
        if (std::abs(x) > PATH_SEARCH_RADIUS || std::abs(y) > PATH_SEARCH_RADIUS) continue;
        const int FieldX = StartX + x, FieldY = StartY + y;
        Node.Cost = GetAutomapFieldCost(FieldX, FieldY, StartZ);
        // Fields beyond the west or north edge are blocked, yet their cost still counts towards
        // SmallestCost below.
        Node.Blocked = FieldX < 0 || FieldY < 0 || Node.Cost == AUTOMAP_COST_BLOCKED;
        if (Node.Cost < SmallestCost) SmallestCost = Node.Cost;
      }
    }
    const int dx = DX - StartX;
    const int dy = DY - StartY;
    TNode& Destination = At(dx, dy);
    Destination.Length = 0;
    Destination.Estimate = (std::abs(dx) + std::abs(dy)) * SmallestCost;
    Destination.Sumlength = Destination.Estimate;
    return SmallestCost;
  }

  void Relax(TNode* Src, TNode* Dest, int SmallestCost, int L, bool Diagonal) {
    // L already holds Src's cost once, so a diagonal step costs three times: with Cost 100 and
    // Length 0, straight gives 100, diagonal 300.
    const int Len = Diagonal ? L + 2 * Src->Cost : L;
    // An equally long path is refused, so the first one offered keeps its Successor.
    if (Dest->Length <= Len) return;
    Dest->Length = Len;
    Dest->Successor = Src;
    if ((Dest->x == 0 && Dest->y == 0) || Dest->Blocked) return;
    // The least that the way from the start can cost: at (3, -2) with smallest cost 90 and own
    // cost 100, 90 * 4 + 100 = 460.
    if (Dest->Estimate == INT_MAX)
      Dest->Estimate = SmallestCost * (std::abs(Dest->x) + std::abs(Dest->y) - 1) + Dest->Cost;
    Dest->Sumlength = Dest->Estimate + Len;
    if (Dest->PosInHeap != 0)
      Heap.DecreaseKey(Dest->PosInHeap, Dest->Sumlength);
    else
      Heap.Insert(Dest->Sumlength, Dest);
  }

  void Expand(int SmallestCost) {
    TNode* CurNode = Heap.PopMin();
    // PopMin leaves the old position in the node; kept, it would make Relax decrease another
    // node's key instead of queueing this one again.
    CurNode->PosInHeap = 0;
    const int L = CurNode->Cost + CurNode->Length;
    // Costs are not negative, so a path through this node cannot beat the one the start already
    // has.
    if (L >= At(0, 0).Length) return;
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        if (i == 0 && j == 0) continue;
        if (CurNode->x + i > PATH_SEARCH_RADIUS || CurNode->y + j > PATH_SEARCH_RADIUS) continue;
        Relax(CurNode, &At(CurNode->x + i, CurNode->y + j), SmallestCost, L, std::abs(i) + std::abs(j) != 1);
      }
    }
  }
};

// The old search: the result code, with the steps in Steps. Reads the walk
// destination and options from the same settings as FindPath.
inline int FindPath(int StartX, int StartY, int StartZ, std::vector<int>& Steps) {
  if (DestZ < StartZ) return -1;
  if (DestZ > StartZ) return -2;
  const long long DX = static_cast<long long>(DestX) - StartX;
  const long long DY = static_cast<long long>(DestY) - StartY;
  if (std::llabs(DX) > PATH_SEARCH_RADIUS || std::llabs(DY) > PATH_SEARCH_RADIUS) return -3;
  const int dx = static_cast<int>(DX);
  const int dy = static_cast<int>(DY);
  if (dx == 0 && dy == 0) return 0;
  if (std::abs(dx) + std::abs(dy) == 1 || (ForceDiagonal && std::abs(dx) == 1 && std::abs(dy) == 1)) {
    Steps.assign(1, GetStepDirection(dx, dy));
    return 1;
  }
  static TSearch* Space = new TSearch();  // kept between searches, as the old one was
  TSearch& S = *Space;
  S.Heap.Entries = 0;
  const int SmallestCost = S.Init(StartX, StartY, StartZ, DestX, DestY);
  TNode* Destination = &S.At(dx, dy);
  // Inserted directly, past Relax's Blocked test, so a blocked destination can still be searched
  // from.
  S.Heap.Insert(SmallestCost * (std::abs(dx) + std::abs(dy) - 1) + Destination->Cost, Destination);
  while (S.Heap.Entries > 0) S.Expand(SmallestCost);
  TNode* Start = &S.At(0, 0);
  if (Start->Length == INT_MAX) return -4;
  Steps.clear();
  // The first round visits the start, which no step leads to; afterwards i equals the number of
  // steps written.
  int i = -1;
  int PreviousX = 0, PreviousY = 0;
  TNode* Current = Start;
  while (Current != nullptr) {
    // Stops before the step onto a blocked destination: two fields east of the start, it leaves
    // one step and result 1.
    if (!MustReach && Current == Destination && IsAutomapFieldBlocked(DestX, DestY, DestZ)) {
      Current = nullptr;
      break;
    }
    if (i >= 0) Steps.push_back(GetStepDirection(Current->x - PreviousX, Current->y - PreviousY));
    PreviousX = Current->x;
    PreviousY = Current->y;
    Current = Current->Successor;
    ++i;
    if (i == MAX_WALK_STEPS) break;
    // Current is the next node, its step not yet written: a straight way 30 fields east stops at x
    // = 9 with 8 steps and result 2.
    if (Current != nullptr && (std::abs(Current->x) >= 9 || std::abs(Current->y) >= 7)) break;
  }
  S.Heap.Entries = 0;
  if (i == 0) return 0;
  if (Current == nullptr) return 1;
  return 2;
}

}  // namespace pathreference

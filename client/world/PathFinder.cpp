#include "world/PathFinder.h"

#include "world/Automap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <memory>
#include <string>

int DestX = 0, DestY = 0, DestZ = 0;
bool MustReach = false;
bool ForceDiagonal = false;
int WalkSteps[MAX_WALK_STEPS] = {};
int WalkStepCount = 0;

namespace {

// The node matrix and the heap are kept between searches: every search
// starts them afresh, so nothing of an earlier search shows, but the 1.7 MiB
// of nodes are allocated only once.
struct TSearchSpace {
  TPathNodeMatrix Matrix{-PATH_MATRIX_RADIUS, PATH_MATRIX_RADIUS, -PATH_MATRIX_RADIUS,
                         PATH_MATRIX_RADIUS};
  TPathHeap Heap;
};

TSearchSpace& GetSearchSpace() {
  static std::unique_ptr<TSearchSpace> Space;
  if (!Space) Space = std::make_unique<TSearchSpace>();
  return *Space;
}

const char* BoolText(bool Value) { return Value ? "true" : "false"; }

std::string SearchFailureText(int StartX, int StartY, int StartZ) {
  std::string Text = "Something failed ";
  Text += " StartX: " + std::to_string(StartX);
  Text += " StartY: " + std::to_string(StartY);
  Text += " StartZ: " + std::to_string(StartZ);
  Text += " DestX: " + std::to_string(DestX);
  Text += " DestY: " + std::to_string(DestY);
  Text += " DestZ: " + std::to_string(DestZ);
  Text += std::string(" MustReach: ") + BoolText(MustReach);
  Text += std::string(" ForceDiagonal: ") + BoolText(ForceDiagonal);
  Text += ")";
  return Text;
}

}  // namespace

int GetStepDirection(int dx, int dy) {
  if (dx == 1 && dy == 0) return STEP_EAST;
  if (dx == 1 && dy == -1) return STEP_NORTHEAST;
  if (dx == 0 && dy == -1) return STEP_NORTH;
  if (dx == -1 && dy == -1) return STEP_NORTHWEST;
  if (dx == -1 && dy == 0) return STEP_WEST;
  if (dx == -1 && dy == 1) return STEP_SOUTHWEST;
  if (dx == 0 && dy == 1) return STEP_SOUTH;
  if (dx == 1 && dy == 1) return STEP_SOUTHEAST;
  return 0;
}

// ---------------------------------------------------------------------------
// Open heap.

TPathHeap::TPathHeap()
ORVEK_TRY : Heap(size_t{PATH_HEAP_BLOCK} + 1) {}
ORVEK_CATCH("Block", PATH_HEAP_BLOCK, "Size", PATH_HEAP_BLOCK)

// The entry moves up past every parent with a larger key: the same places as
// swapping it with each in turn, with one write per step.
void TPathHeap::Rise(int Pos) {
  TEntry* const Entries1 = Heap.data();
  const TEntry Moving = Entries1[Pos];
  while (Pos != 1 && Moving.Key < Entries1[Pos / 2].Key) {
    Entries1[Pos] = Entries1[Pos / 2];
    Entries1[Pos].Node->PosInHeap = Pos;
    Pos /= 2;
  }
  Entries1[Pos] = Moving;
  Moving.Node->PosInHeap = Pos;
}

void TPathHeap::Insert(int Key, TPathNode* Node) {
  int Position = Entries + 1;
  ORVEK_TRY {
    if (Position > GetRoom()) Heap.resize(Heap.size() + PATH_HEAP_BLOCK);
    ++Entries;
    TEntry& Entry = Heap[size_t(Position)];
    Entry.Key = Key;
    Entry.Node = Node;
    Rise(Position);
  }
  ORVEK_CATCH2(Position, Entries)
}

void TPathHeap::DecreaseKey(int Pos, int Key) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Pos > 0 && Pos <= Entries, "Pos > 0 && Pos <= Entries", "Pos", Pos,
                     "Entries", Entries);
    Heap[size_t(Pos)].Key = Key;
    Rise(Pos);
  }
  ORVEK_CATCH2(Pos, Entries)
}

void TPathHeap::Swap(int PosA, int PosB) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(PosA > 0 && PosA <= Entries, "PosA > 0 && PosA <= Entries", "PosA", PosA,
                     "Entries", Entries);
    ORVEK_CHECK_TEXT(PosB > 0 && PosB <= Entries, "PosB > 0 && PosB <= Entries", "PosB", PosB,
                     "Entries", Entries);
    std::swap(Heap[size_t(PosA)], Heap[size_t(PosB)]);
    Heap[size_t(PosA)].Node->PosInHeap = PosA;
    Heap[size_t(PosB)].Node->PosInHeap = PosB;
  }
  ORVEK_CATCH2(PosA, PosB)
}

TPathNode* TPathHeap::PopMin() {
  int Position = 1;
  ORVEK_TRY {
    if (Entries <= 0) return nullptr;
    TPathNode* Result = Heap[1].Node;
    const TEntry Last = Heap[size_t(Entries)];
    int Child = 2 * Position;
    while (Child < Entries) {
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
  ORVEK_CATCH1(Position)
}

// ---------------------------------------------------------------------------
// Search.

namespace {

constexpr int PATH_MATRIX_SIDE = 2 * PATH_MATRIX_RADIUS + 1;
constexpr int PATH_AREA_SIDE = 2 * PATH_SEARCH_RADIUS + 1;

}  // namespace

int InitPathNodes(TPathNodeMatrix& Matrix, int StartX, int StartY, int StartZ, int DestX,
                  int DestY) {
  int x = 0, y = 0;
  ORVEK_TRY {
    // The costs of the area, column by column. The automap is asked in the
    // order of a field-by-field walk, columns west to east and each from north
    // to south, once per run of fields in one block, and the run's cells are
    // copied at once: the cache ends in the same state and a bad floor or
    // block fails at the same field as when every field is asked.
    static uint8_t Costs[PATH_AREA_SIDE * PATH_AREA_SIDE];
    for (x = -PATH_SEARCH_RADIUS; x <= PATH_SEARCH_RADIUS; ++x) {
      const int FieldX = StartX + x;
      uint8_t* Column = Costs + (x + PATH_SEARCH_RADIUS) * PATH_AREA_SIDE;
      for (y = -PATH_SEARCH_RADIUS; y <= PATH_SEARCH_RADIUS;) {
        const int FieldY = StartY + y;
        // The run: the fields up to the end of the area or of the block.
        int RunEnd = PATH_SEARCH_RADIUS;
        if (FieldX >= 0 && FieldY < 0) RunEnd = std::min(RunEnd, y - FieldY - 1);
        if (FieldX >= 0 && FieldY >= 0)
          RunEnd = std::min(RunEnd, y + (AUTOMAP_BLOCK_SIZE - 1 - FieldY % AUTOMAP_BLOCK_SIZE));
        const int Length = RunEnd - y + 1;
        uint8_t* Cells = Column + (y + PATH_SEARCH_RADIUS);
        const int First = GetAutomapFieldCost(FieldX, FieldY, StartZ);
        if (FieldX < 0 || FieldY < 0) {
          std::memset(Cells, First, size_t(Length));  // 1 west or north of the world's edge
        } else {
          const TAutomapBlock& Block =
              GetAutomapBlock(FieldX / AUTOMAP_BLOCK_SIZE, FieldY / AUTOMAP_BLOCK_SIZE, StartZ);
          std::memcpy(Cells, Block.Waypoints + GetAutomapLayerIndex(FieldX, FieldY), size_t(Length));
        }
        y = RunEnd + 1;
      }
    }

    // The nodes in memory order, row by row.
    int SmallestCost = INT_MAX;
    TPathNode* Node = &Matrix.at(-PATH_MATRIX_RADIUS, -PATH_MATRIX_RADIUS);
    for (y = -PATH_MATRIX_RADIUS; y <= PATH_MATRIX_RADIUS; ++y) {
      const int FieldY = StartY + y;
      const bool InRow = std::abs(y) <= PATH_SEARCH_RADIUS;
      for (x = -PATH_MATRIX_RADIUS; x <= PATH_MATRIX_RADIUS; ++x, ++Node) {
        *Node = TPathNode();
        Node->x = static_cast<int16_t>(x);
        Node->y = static_cast<int16_t>(y);
        if (!InRow || std::abs(x) > PATH_SEARCH_RADIUS) continue;
        const int FieldX = StartX + x;
        const int Cost =
            Costs[(x + PATH_SEARCH_RADIUS) * PATH_AREA_SIDE + (y + PATH_SEARCH_RADIUS)];
        Node->Cost = static_cast<int16_t>(Cost);
        Node->Blocked = FieldX < 0 || FieldY < 0 || Cost == AUTOMAP_COST_BLOCKED;
        if (Cost < SmallestCost) SmallestCost = Cost;
      }
    }
    const int dx = DestX - StartX;
    const int dy = DestY - StartY;
    TPathNode& Destination = Matrix.at(dx, dy);
    Destination.Length = 0;
    Destination.Estimate = (std::abs(dx) + std::abs(dy)) * SmallestCost;
    Destination.Sumlength = Destination.Estimate;
    return SmallestCost;
  }
  ORVEK_CATCH2(x, y)
}

namespace {

// One relaxation; Lowering tells the failure text whether the heap was asked
// to lower a key.
inline void Relax(TPathHeap& Heap, TPathNode* Src, TPathNode* Dest, int SmallestCost, int L,
                  bool Diagonal, bool& Lowering) {
  const int Len = Diagonal ? L + 2 * Src->Cost : L;
  if (Dest->Length <= Len) return;
  Dest->Length = Len;
  Dest->Successor = Src;
  if ((Dest->x == 0 && Dest->y == 0) || Dest->Blocked) return;
  if (Dest->Estimate == INT_MAX)
    Dest->Estimate = SmallestCost * (std::abs(Dest->x) + std::abs(Dest->y) - 1) + Dest->Cost;
  Dest->Sumlength = Dest->Estimate + Len;
  if (Dest->PosInHeap != 0) {
    Lowering = true;
    Heap.DecreaseKey(Dest->PosInHeap, Dest->Sumlength);
  } else {
    Heap.Insert(Dest->Sumlength, Dest);
  }
}

[[noreturn]] void ThrowRelaxFailure(const TMyException& Error, const TPathNode* Dest, bool Lowering) {
  if (Lowering)
    throw TMyException(__FILE__, __LINE__, "exception occurred", "Dest->PosInHeap", Dest->PosInHeap,
                       "Dest->Sumlength", Dest->Sumlength, Error);
  throw TMyException(__FILE__, __LINE__, "exception occurred", "", 0, "", 0, Error);
}

}  // namespace

void RelaxPathNode(TPathHeap& Heap, TPathNode* Src, TPathNode* Dest, int SmallestCost, int L,
                   bool Diagonal) {
  bool Lowering = false;
  try {
    ORVEK_CHECK(Src != NULL);
    Relax(Heap, Src, Dest, SmallestCost, L, Diagonal, Lowering);
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    ThrowRelaxFailure(Error, Dest, Lowering);
  }
}

// Heap nodes lie within the search radius, so every neighbour is inside the
// matrix and is found by its distance in memory; the neighbours are offered in
// the order i west to east, j north to south within each i, each as
// RelaxPathNode offers it (the source is never null here).
void ExpandPathNode(TPathHeap& Heap, int SmallestCost, TPathNodeMatrix& Matrix) {
  ORVEK_TRY {
    TPathNode* CurNode = Heap.PopMin();
    ORVEK_CHECK(CurNode != NULL);
    CurNode->PosInHeap = 0;
    const int L = CurNode->Cost + CurNode->Length;
    if (L >= Matrix.at(0, 0).Length) return;
    const bool EastInside = CurNode->x + 1 <= PATH_SEARCH_RADIUS;
    const bool SouthInside = CurNode->y + 1 <= PATH_SEARCH_RADIUS;
    TPathNode* Dest = nullptr;
    bool Lowering = false;
    try {
      for (int i = -1; i <= 1; ++i) {
        if (i == 1 && !EastInside) continue;
        for (int j = -1; j <= 1; ++j) {
          if ((i == 0 && j == 0) || (j == 1 && !SouthInside)) continue;
          Dest = CurNode + i + j * PATH_MATRIX_SIDE;
          Lowering = false;
          Relax(Heap, CurNode, Dest, SmallestCost, L, i != 0 && j != 0, Lowering);
        }
      }
    } catch (PROGRAM_ERROR) {
      throw;
    } catch (const TMyException& Error) {
      ThrowRelaxFailure(Error, Dest, Lowering);
    }
  }
  ORVEK_CATCH0()
}

int FindPath(int StartX, int StartY, int StartZ) {
  if (DestZ < StartZ) return -1;
  if (DestZ > StartZ) return -2;
  // Differences of outside coordinates are taken in 64 bits.
  const long long DX = static_cast<long long>(DestX) - StartX;
  const long long DY = static_cast<long long>(DestY) - StartY;
  if (std::llabs(DX) > PATH_SEARCH_RADIUS || std::llabs(DY) > PATH_SEARCH_RADIUS) return -3;
  const int dx = static_cast<int>(DX);
  const int dy = static_cast<int>(DY);
  if (dx == 0 && dy == 0) return 0;
  if (std::abs(dx) + std::abs(dy) == 1) {
    WalkSteps[0] = GetStepDirection(dx, dy);
    WalkStepCount = 1;
    return 1;
  }
  if (ForceDiagonal && std::abs(dx) == 1 && std::abs(dy) == 1) {
    WalkSteps[0] = GetStepDirection(dx, dy);
    WalkStepCount = 1;
    return 1;
  }

  try {
    TSearchSpace& Space = GetSearchSpace();
    TPathNodeMatrix& Matrix = Space.Matrix;
    TPathHeap& Heap = Space.Heap;
    Heap.Clear();

    const int SmallestCost = InitPathNodes(Matrix, StartX, StartY, StartZ, DestX, DestY);
    TPathNode* Destination = &Matrix.at(dx, dy);
    Heap.Insert(SmallestCost * (std::abs(dx) + std::abs(dy) - 1) + Destination->Cost, Destination);
    while (Heap.Entries > 0) ExpandPathNode(Heap, SmallestCost, Matrix);

    TPathNode* Start = &Matrix.at(0, 0);
    if (Start->Length == INT_MAX) return -4;

    int i = -1;
    int PreviousX = 0, PreviousY = 0;
    TPathNode* Current = Start;
    while (Current != nullptr) {
      if (!MustReach && Current == Destination && IsAutomapFieldBlocked(DestX, DestY, DestZ)) {
        Current = nullptr;
        break;
      }
      if (i >= 0) WalkSteps[i] = GetStepDirection(Current->x - PreviousX, Current->y - PreviousY);
      PreviousX = Current->x;
      PreviousY = Current->y;
      Current = Current->Successor;
      ++i;
      if (i == MAX_WALK_STEPS) break;
      if (Current != nullptr && (std::abs(Current->x) >= 9 || std::abs(Current->y) >= 7)) break;
    }
    WalkStepCount = i;
    Heap.Clear();
    if (i == 0) return 0;
    if (Current == nullptr) return 1;
    return 2;
  }
  catch (PROGRAM_ERROR) {
    throw;
  }
  catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, SearchFailureText(StartX, StartY, StartZ), "", 0, "", 0,
                       Error);
  }
  catch (const std::exception& Error) {
    throw TMyException(__FILE__, __LINE__, SearchFailureText(StartX, StartY, StartZ), "", 0, "", 0,
                       std::string(Error.what()));
  }
}

#include "world/PathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "world/Automap.h"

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
  TPathNodeMatrix Matrix{-PATH_MATRIX_RADIUS, PATH_MATRIX_RADIUS, -PATH_MATRIX_RADIUS, PATH_MATRIX_RADIUS};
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

TPathHeap::TPathHeap() ORVEK_TRY : Keys(2 * (size_t{PATH_HEAP_BLOCK} + 1)), Nodes(size_t{PATH_HEAP_BLOCK} + 1) {
  Keys[0] = INT_MIN;
}
ORVEK_CATCH("Block", PATH_HEAP_BLOCK, "Size", PATH_HEAP_BLOCK)

// The entry moves up past every parent with a larger key: the same places as
// swapping it with each in turn, with one write per step. The sentinel's key
// stops it at position 1.
inline void TPathHeap::Rise(int Pos) {
  const int Key = Keys[size_t(Pos)];
  TPathNode* const Node = Nodes[size_t(Pos)];
  while (Key < Keys[size_t(Pos / 2)]) {
    Place(Pos, Keys[size_t(Pos / 2)], Nodes[size_t(Pos / 2)]);
    Pos /= 2;
  }
  Place(Pos, Key, Node);
}

void TPathHeap::Insert(int Key, TPathNode* Node) {
  int Position = Entries + 1;
  ORVEK_TRY {
    if (Position > GetRoom()) [[unlikely]] {
      Nodes.resize(Nodes.size() + PATH_HEAP_BLOCK);
      Keys.resize(2 * Nodes.size());
    }
    ++Entries;
    Keys[size_t(Position)] = Key;
    Nodes[size_t(Position)] = Node;
    Rise(Position);
  }
  ORVEK_CATCH2(Position, Entries)
}

void TPathHeap::DecreaseKey(int Pos, int Key) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Pos > 0 && Pos <= Entries, "Pos > 0 && Pos <= Entries", "Pos", Pos, "Entries", Entries);
    Keys[size_t(Pos)] = Key;
    Rise(Pos);
  }
  ORVEK_CATCH2(Pos, Entries)
}

// Both cases store the key at a position, the node's own or a new last one,
// and let the entry rise, so one path serves them; only a heap without room
// takes Insert's way, which grows it.
void TPathHeap::Offer(int Key, TPathNode* Node) {
  const int Queued = Node->PosInHeap;
  const int Position = Queued != 0 ? Queued : Entries + 1;
  if (Position > GetRoom()) [[unlikely]] {
    Insert(Key, Node);
    return;
  }
  Entries += Queued == 0;
  Keys[size_t(Position)] = Key;
  Nodes[size_t(Position)] = Node;
  Rise(Position);
}

void TPathHeap::Swap(int PosA, int PosB) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(PosA > 0 && PosA <= Entries, "PosA > 0 && PosA <= Entries", "PosA", PosA, "Entries", Entries);
    ORVEK_CHECK_TEXT(PosB > 0 && PosB <= Entries, "PosB > 0 && PosB <= Entries", "PosB", PosB, "Entries", Entries);
    const int KeyA = Keys[size_t(PosA)];
    TPathNode* const NodeA = Nodes[size_t(PosA)];
    Place(PosA, Keys[size_t(PosB)], Nodes[size_t(PosB)]);
    Place(PosB, KeyA, NodeA);
  }
  ORVEK_CATCH2(PosA, PosB)
}

// The last entry sinks from the top. A child counts only below position
// Entries, where the last entry still stands; the right child is taken when
// its key is strictly smaller than the left one's. The right child's bound is
// left out: when it is position Entries, it holds the last entry itself, and
// taking it (its key below the left child's) stops the sinking there just as
// the left child would have. The keys of both children's children are read
// with the children's, so that two levels cost one wait for memory.
TPathNode* TPathHeap::PopMin() {
  int Position = 1;
  ORVEK_TRY {
    if (Entries <= 0) return nullptr;
    const int* const Key1 = Keys.data();
    TPathNode* const* const Node1 = Nodes.data();
    TPathNode* const Result = Node1[1];
    const int Count = Entries;
    const int LastKey = Key1[Count];
    TPathNode* const LastNode = Node1[Count];
    int Child = 2;
    while (Child < Count) {
      const int* const Below = Key1 + 2 * Child;
      const int LeftKey = Key1[Child], RightKey = Key1[Child + 1];
      const int Left0 = Below[0], Right0 = Below[1], Left1 = Below[2], Right1 = Below[3];
      const bool Right = RightKey < LeftKey;
      const int ChildKey = Right ? RightKey : LeftKey;
      Child += Right;
      if (LastKey <= ChildKey) break;
      Place(Position, ChildKey, Node1[Child]);
      Position = Child;
      Child = 2 * Position;
      if (Child >= Count) break;
      const int GrandLeft = Right ? Left1 : Left0, GrandRight = Right ? Right1 : Right0;
      const bool Right2 = GrandRight < GrandLeft;
      const int GrandKey = Right2 ? GrandRight : GrandLeft;
      Child += Right2;
      if (LastKey <= GrandKey) break;
      Place(Position, GrandKey, Node1[Child]);
      Position = Child;
      Child = 2 * Position;
    }
    Place(Position, LastKey, LastNode);
    Entries = Count - 1;
    return Result;
  }
  ORVEK_CATCH1(Position)
}

// ---------------------------------------------------------------------------
// Search.

namespace {

// The neighbours of a node in the order they are offered a path: i west to
// east, j north to south within each i. For each: its distance in the matrix,
// whether the step is diagonal, and the direction back to the node.
struct TNeighbour {
  int i, j;
  int Offset;
  bool Diagonal;
  uint8_t Back;
};
constexpr TNeighbour MakeNeighbour(int i, int j, uint8_t Back) {
  return {i, j, i + j * PATH_MATRIX_SIDE, i != 0 && j != 0, Back};
}
constexpr TNeighbour NEIGHBOURS[8] = {
    MakeNeighbour(-1, -1, STEP_SOUTHEAST), MakeNeighbour(-1, 0, STEP_EAST),     MakeNeighbour(-1, 1, STEP_NORTHEAST),
    MakeNeighbour(0, -1, STEP_SOUTH),      MakeNeighbour(0, 1, STEP_NORTH),     MakeNeighbour(1, -1, STEP_SOUTHWEST),
    MakeNeighbour(1, 0, STEP_WEST),        MakeNeighbour(1, 1, STEP_NORTHWEST),
};

// The steps' offsets, by direction code.
constexpr int STEP_DX[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
constexpr int STEP_DY[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};

// Fills the search area from the automap; returns the smallest cost in it.
// Failures name the relative field being filled.
int InitPathNodes(TPathNodeMatrix& Matrix, int StartX, int StartY, int StartZ, int DestX, int DestY) {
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
    // Fields west or north of the world's edge cost 1 and count here too.
    uint8_t Smallest = UINT8_MAX;
    for (const uint8_t Cost : Costs) Smallest = std::min(Smallest, Cost);

    // The nodes in memory order, row by row; the ring and every field that
    // cannot be entered are never queued.
    TPathNode* Node = &Matrix.at(-PATH_MATRIX_RADIUS, -PATH_MATRIX_RADIUS);
    for (y = -PATH_MATRIX_RADIUS; y <= PATH_MATRIX_RADIUS; ++y) {
      const bool InRow = std::abs(y) <= PATH_SEARCH_RADIUS && StartY + y >= 0;
      const uint8_t* Row = Costs + (y + PATH_SEARCH_RADIUS);
      for (x = -PATH_MATRIX_RADIUS; x <= PATH_MATRIX_RADIUS; ++x, ++Node) {
        uint8_t Cost = PATH_NOT_QUEUED;
        if (InRow && std::abs(x) <= PATH_SEARCH_RADIUS && StartX + x >= 0)
          Cost = Row[(x + PATH_SEARCH_RADIUS) * PATH_AREA_SIDE];
        *Node = TPathNode{INT_MAX, 0, Cost, 0};
      }
    }
    const int dx = DestX - StartX;
    const int dy = DestY - StartY;
    TPathNode& Destination = Matrix.at(dx, dy);
    Destination.Length = 0;
    Destination.Cost = Costs[(dx + PATH_SEARCH_RADIUS) * PATH_AREA_SIDE + (dy + PATH_SEARCH_RADIUS)];
    return Smallest;
  }
  ORVEK_CATCH2(x, y)
}

// One neighbour is offered the path through Src of length Len. A node is
// queued with its estimate from the start added, smallest cost x (|x| + |y| -
// 1) + its cost; a node taken from the heap earlier is queued again when a
// shorter path to it turns up.
inline void RelaxPathNode(TPathHeap& Heap, TPathNode* Dest, int Len, int DestX, int DestY, int SmallestCost,
                          uint8_t Back, int& Key) {
  Dest->Length = Len;
  Dest->Successor = Back;
  if (Dest->Cost == PATH_NOT_QUEUED) return;
  Key = SmallestCost * (std::abs(DestX) + std::abs(DestY) - 1) + Dest->Cost + Len;
  Heap.Offer(Key, Dest);
}

[[noreturn]] void ThrowRelaxFailure(const TMyException& Error, const TPathNode* Dest, int Key) {
  if (Dest->PosInHeap != 0)
    throw TMyException(__FILE__, __LINE__, "exception occurred", "Dest->PosInHeap", Dest->PosInHeap, "Dest->Sumlength",
                       Key, Error);
  throw TMyException(__FILE__, __LINE__, "exception occurred", "", 0, "", 0, Error);
}

// Takes the best node from the heap and offers its neighbours a path through
// it, unless it is no shorter than the start's. Every queued node lies in the
// search area, so all its neighbours lie in the matrix; those on the ring
// never enter the heap and never lead a path, so offering them a path changes
// nothing. Which neighbours a path through the node shortens is known before
// any is offered one, since an offer changes no other neighbour's length.
inline void ExpandPathNode(TPathHeap& Heap, int SmallestCost, TPathNode* Nodes, const TPathNode* Start) {
  TPathNode* CurNode = Heap.PopMin();
  ORVEK_CHECK(CurNode != NULL);
  CurNode->PosInHeap = 0;
  const int L = CurNode->Cost + CurNode->Length;
  if (L >= Start->Length) return;
  const int LDiagonal = L + 2 * CurNode->Cost;
  unsigned Shorter = 0;
  for (int k = 0; k < 8; ++k) {
    const TNeighbour& N = NEIGHBOURS[k];
    Shorter |= unsigned(CurNode[N.Offset].Length > (N.Diagonal ? LDiagonal : L)) << k;
  }
  if (Shorter == 0) return;
  const int Index = static_cast<int>(CurNode - Nodes);
  const int x = Index % PATH_MATRIX_SIDE - PATH_MATRIX_RADIUS;
  const int y = Index / PATH_MATRIX_SIDE - PATH_MATRIX_RADIUS;
  TPathNode* Dest = nullptr;
  int Key = 0;
  try {
    do {
      const TNeighbour& N = NEIGHBOURS[__builtin_ctz(Shorter)];
      Shorter &= Shorter - 1;
      Dest = CurNode + N.Offset;
      RelaxPathNode(Heap, Dest, N.Diagonal ? LDiagonal : L, x + N.i, y + N.j, SmallestCost, N.Back, Key);
    } while (Shorter != 0);
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    ThrowRelaxFailure(Error, Dest, Key);
  }
}

}  // namespace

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
    TPathNode* const Nodes = &Matrix.at(-PATH_MATRIX_RADIUS, -PATH_MATRIX_RADIUS);
    TPathNode* const Start = &Matrix.at(0, 0);
    TPathNode* const Destination = &Matrix.at(dx, dy);
    // The start is never queued: a path reaching it ends there.
    Start->Cost = PATH_NOT_QUEUED;
    Heap.Insert(SmallestCost * (std::abs(dx) + std::abs(dy) - 1) + Destination->Cost, Destination);
    ORVEK_TRY {
      while (Heap.Entries > 0) ExpandPathNode(Heap, SmallestCost, Nodes, Start);
    }
    ORVEK_CATCH0()

    if (Start->Length == INT_MAX) return -4;

    // The steps from the start along the successors; a node's position is
    // followed from the start's by the steps taken.
    int i = -1;
    int Step = 0;  // from the previous node to the current one
    int CurrentX = 0, CurrentY = 0;
    const TPathNode* Current = Start;
    while (Current != nullptr) {
      if (!MustReach && Current == Destination && IsAutomapFieldBlocked(DestX, DestY, DestZ)) {
        Current = nullptr;
        break;
      }
      if (i >= 0) WalkSteps[i] = Step;
      Step = Current->Successor;
      if (Step == 0) {
        Current = nullptr;
      } else {
        CurrentX += STEP_DX[Step];
        CurrentY += STEP_DY[Step];
        Current = &Matrix.at(CurrentX, CurrentY);
      }
      ++i;
      if (i == MAX_WALK_STEPS) break;
      if (Current != nullptr && (std::abs(CurrentX) >= 9 || std::abs(CurrentY) >= 7)) break;
    }
    WalkStepCount = i;
    Heap.Clear();
    if (i == 0) return 0;
    if (Current == nullptr) return 1;
    return 2;
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, SearchFailureText(StartX, StartY, StartZ), "", 0, "", 0, Error);
  } catch (const std::exception& Error) {
    throw TMyException(__FILE__, __LINE__, SearchFailureText(StartX, StartY, StartZ), "", 0, "", 0,
                       std::string(Error.what()));
  }
}

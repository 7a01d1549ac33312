#include "support/Container.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// The message of the error F raises; fails the test when it raises none.
std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const TMyException& E) {
    EXPECT_EQ(E.getErrorLocation().rfind("Container.h ", 0), 0u) << E.getErrorLocation();
    return E.getErrorMessage();
  }
  ADD_FAILURE() << "no error raised";
  return "";
}

// The message without its leading "file line: ".
std::string Tail(const std::string& Message) {
  const auto Colon = Message.find(": ");
  return Colon == std::string::npos ? Message : Message.substr(Colon + 2);
}

TEST(BoundedVector, IndicesStartAtTheLowerBound) {
  TBoundedVector<int> V(-5, 5);
  EXPECT_EQ(V.low(), -5);
  EXPECT_EQ(V.high(), 5);
  for (int i = -5; i <= 5; ++i) V.at(i) = i * 10;
  EXPECT_EQ(&V.at(-4), &V.at(-5) + 1);  // contiguous, index -5 first
  for (int i = -5; i <= 5; ++i) EXPECT_EQ(V.at(i), i * 10);

  const TBoundedVector<int> Copy = V;
  V.at(0) = 99;
  EXPECT_EQ(Copy.at(0), 0);
}

TEST(BoundedVector, RangeErrorsNameIndexAndBounds) {
  struct Case {
    int Index;
    const char* Text;
  } Cases[] = {
      {6, "index out of range (original i: 6, i: 11, min: -5, d: 11)"},
      {-6, "index out of range (original i: -6, i: -1, min: -5, d: 11)"},
      {INT_MIN, "index out of range (original i: -2147483648, i: -2147483643, min: -5, d: 11)"},
      {INT_MAX, "index out of range (original i: 2147483647, i: 2147483652, min: -5, d: 11)"},
  };
  TBoundedVector<int> V(-5, 5);
  for (const auto& C : Cases) EXPECT_EQ(Tail(ErrorOf([&] { V.at(C.Index); })), C.Text);
}

TEST(BoundedVector, ConstructorRefusesImpossibleSizes) {
  struct Case {
    int Low, High;
    const char* Text;
  } Cases[] = {
      {3, 2, "assertion failed (d = 0), reason:\nd>0"},
      {3, -7, "assertion failed (d = -9), reason:\nd>0"},
      {INT_MIN, INT_MAX, "assertion failed (d = 4294967296), reason:\nd>0"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Tail(ErrorOf([&] { TBoundedVector<int> V(C.Low, C.High); })), C.Text);
  EXPECT_EQ(TBoundedVector<char>(7, 7).high(), 7);
}

TEST(BoundedMatrix, PathFinderShape) {
  TBoundedMatrix<int> M(-111, 111, -111, 111);
  M.at(-111, -111) = 1;
  M.at(111, 111) = 2;
  EXPECT_EQ(&M.at(-110, -111), &M.at(-111, -111) + 1);  // x varies fastest
  EXPECT_EQ(&M.at(-111, -110), &M.at(-111, -111) + 223);
  EXPECT_EQ(M.at(-111, -111), 1);
  EXPECT_EQ(M.at(111, 111), 2);
  EXPECT_EQ(Tail(ErrorOf([&] { M.at(112, 0); })),
            "index out of range (original x: 112, original y: 0, x: 223, y: 111, xmin: -111, "
            "ymin: -111, dx: 223, dy: 223)");
  EXPECT_EQ(Tail(ErrorOf([&] { M.at(0, -112); })),
            "index out of range (original x: 0, original y: -112, x: 111, y: -1, xmin: -111, "
            "ymin: -111, dx: 223, dy: 223)");
}

TEST(BoundedMatrix3D, MapPointNumbers) {
  TBoundedMatrix3D<int> M(0, 17, 0, 13, 0, 7);
  M.at(17, 13, 7) = 5;
  EXPECT_EQ(M.at(17, 13, 7), 5);
  EXPECT_EQ(&M.at(0, 1, 0), &M.at(0, 0, 0) + 18);
  EXPECT_EQ(&M.at(0, 0, 1), &M.at(0, 0, 0) + 18 * 14);
  EXPECT_EQ(&M.at(17, 13, 7), &M.at(0, 0, 0) + 18 * 14 * 8 - 1);
  struct Case {
    int X, Y, Z;
    const char* Text;
  } Cases[] = {
      {18, 0, 0,
       "index out of range (original x: 18, original y: 0, original z: 0, x: 18, y: 0, z: 0, "
       "xmin: 0, ymin: 0, zmin: 0, dx: 18, dy: 14, dz: 8), reason:\n[bug0000013]"},
      {0, 14, 0,
       "index out of range (original x: 0, original y: 14, original z: 0, x: 0, y: 14, z: 0, "
       "xmin: 0, ymin: 0, zmin: 0, dx: 18, dy: 14, dz: 8), reason:\n[bug0000013]"},
      {0, 0, -1,
       "index out of range (original x: 0, original y: 0, original z: -1, x: 0, y: 0, z: -1, "
       "xmin: 0, ymin: 0, zmin: 0, dx: 18, dy: 14, dz: 8), reason:\n[bug0000013]"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Tail(ErrorOf([&] { M.at(C.X, C.Y, C.Z); })), C.Text);
}

TEST(BoundedMatrix, ConstructorsRefuseEmptyExtents) {
  EXPECT_EQ(Tail(ErrorOf([] { TBoundedMatrix<int>(1, 0, 0, 0); })), "assertion failed (dx = 0), reason:\ndx>0");
  EXPECT_EQ(Tail(ErrorOf([] { TBoundedMatrix<int>(0, 0, 0, -2); })), "assertion failed (dy = -1), reason:\ndy>0");
  EXPECT_EQ(Tail(ErrorOf([] { TBoundedMatrix3D<int>(0, 0, 0, 0, 5, 4); })), "assertion failed (dz = 0), reason:\ndz>0");
  // Extents each valid, but more elements than an int index reaches.
  EXPECT_EQ(Tail(ErrorOf([] { TBoundedMatrix<char>(0, 65535, 0, 65535); })),
            "assertion failed (dx = 65536) (dy = 65536), reason:\ndx*dy<=INT_MAX");
  EXPECT_EQ(Tail(ErrorOf([] { TBoundedMatrix3D<char>(0, 2047, 0, 2047, 0, 2047); })),
            "assertion failed (dx = 2048) (dy = 2048), reason:\ndx*dy*dz<=INT_MAX");
}

struct GrowCase {
  int Low, High, Block;
  bool Fill;
  int Access;
  int Start, Space, Min, Max;
};

TEST(GrowableArray, GrowsByStepOrDoubling) {
  const GrowCase Cases[] = {
      // Doubling upwards: space 1, 2, 4, 8.
      {0, 0, 0, false, 5, 0, 8, 0, 5},
      {0, 0, 0, true, 5, 0, 8, 0, 5},
      // Doubling downwards: first allocated index -1, then -3.
      {0, 0, 0, true, -3, -3, 4, -3, 0},
      // Path-finder list: one step of 800.
      {1, 800, 800, false, 801, 1, 1600, 1, 801},
      // Several steps of 2 downwards.
      {0, 0, 2, true, -5, -6, 7, -5, 0},
      // Inside the allocated and the used range: nothing changes.
      {-2, 3, 4, true, 0, -2, 6, -2, 3},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Access);
    auto A = C.Fill ? TGrowableArray<int>(C.Low, C.High, C.Block, 7) : TGrowableArray<int>(C.Low, C.High, C.Block);
    A.at(C.Low) = 42;
    A.at(C.Access);
    EXPECT_EQ(A.getStart(), C.Start);
    EXPECT_EQ(A.getSpace(), C.Space);
    EXPECT_EQ(A.min, C.Min);
    EXPECT_EQ(A.max, C.Max);
    EXPECT_EQ(A.at(C.Low), 42);  // kept its index
    if (C.Fill) {
      for (int i = A.min; i <= A.max; ++i) {
        if (i != C.Low) {
          EXPECT_EQ(A.at(i), 7) << i;
        }
      }
    }
  }
}

// Past twice its step the array grows by half its size, so that a run of
// rising accesses moves the elements a few dozen times, not once per step.
TEST(GrowableArray, GrowsByHalfItsSizeOnceThatIsMoreThanTheStep) {
  TGrowableArray<int> A(0, 0, 10, 0);
  std::vector<int> Spaces{A.getSpace()};
  for (int i = 0; i < 100000; ++i) {
    A.at(i) = i;
    if (A.getSpace() != Spaces.back()) Spaces.push_back(A.getSpace());
  }
  EXPECT_EQ((std::vector<int>(Spaces.begin(), Spaces.begin() + 5)), (std::vector<int>{1, 11, 21, 31, 46}));
  EXPECT_LT(Spaces.size(), 30u);
  EXPECT_LT(A.getSpace(), 150000);
  EXPECT_EQ(A.at(99999), 99999);
  EXPECT_EQ(A.at(0), 0);
  // A far index takes one growth of several steps: 1, 11, 21, 31, 46 and on.
  TGrowableArray<int> B(0, 0, 10, 7);
  B.at(0) = 1;
  B.at(40);
  EXPECT_EQ(B.getSpace(), 46);
  EXPECT_EQ(B.at(0), 1);
  EXPECT_EQ(B.at(40), 7);
}

TEST(GrowableArray, UsedRangeWidensInsideTheAllocation) {
  TGrowableArray<int> A(0, 0, 0, -1);
  A.at(5);  // space 8, used 0..5
  A.at(7) = 3;
  EXPECT_EQ(A.getSpace(), 8);
  EXPECT_EQ(A.max, 7);
  EXPECT_EQ(A.at(6), -1);
  EXPECT_EQ(A.at(7), 3);
}

TEST(GrowableArray, MovesElementsThatOwnMemory) {
  TGrowableArray<std::string> A(0, 0, 1, std::string("fill"));
  A.at(0) = std::string(100, 'x');
  A.at(-20) = "low";
  A.at(20) = "high";
  EXPECT_EQ(A.at(0), std::string(100, 'x'));
  EXPECT_EQ(A.at(-20), "low");
  EXPECT_EQ(A.at(20), "high");
  EXPECT_EQ(A.at(19), "fill");

  TGrowableArray<std::string> Copy = A;
  A.at(0) = "changed";
  EXPECT_EQ(Copy.at(0), std::string(100, 'x'));
  EXPECT_EQ(Copy.max, 20);
}

TEST(GrowableArray, ConstructorChecks) {
  EXPECT_EQ(Tail(ErrorOf([] { TGrowableArray<int>(1, 0, 0); })), "assertion failed (space = 0), reason:\nspace>0");
  EXPECT_EQ(Tail(ErrorOf([] { TGrowableArray<int>(INT_MIN, INT_MAX, 0); })),
            "assertion failed (space = 4294967296), reason:\nspace>0");
  EXPECT_EQ(Tail(ErrorOf([] { TGrowableArray<int>(0, 0, -1, 0); })),
            "assertion failed (block = -1), reason:\nblock>=0");
}

// A growth whose size or index range an int cannot hold is refused before
// anything changes.
TEST(GrowableArray, RefusesGrowthThatCannotExist) {
  struct Case {
    int Low, High, Block, Access;
    const char* Text;
  } Cases[] = {
      {0, 0, INT_MAX, 1, "assertion failed (space = 1) (extend = 2147483647), reason:\nspace+extend>=0"},
      {INT_MIN + 1, INT_MIN + 1, 4, INT_MIN, "assertion failed (space = 1) (extend = 4), reason:\nspace+extend>=0"},
      {INT_MAX - 1, INT_MAX - 1, 4, INT_MAX, "assertion failed (space = 1) (extend = 4), reason:\nspace+extend>=0"},
  };
  for (const auto& C : Cases) {
    TGrowableArray<int> A(C.Low, C.High, C.Block, 5);
    A.at(C.Low) = 9;
    EXPECT_EQ(Tail(ErrorOf([&] { A.at(C.Access); })), C.Text);
    EXPECT_EQ(A.getStart(), C.Low);
    EXPECT_EQ(A.getSpace(), 1);
    EXPECT_EQ(A.min, C.Low);
    EXPECT_EQ(A.max, C.Low);
    EXPECT_EQ(A.at(C.Low), 9);
  }
  // Growth that ends exactly at the last int index is possible.
  TGrowableArray<char> Top(INT_MAX - 1, INT_MAX - 1, 1);
  Top.at(INT_MAX) = 'x';
  EXPECT_EQ(Top.max, INT_MAX);
  EXPECT_EQ(Top.at(INT_MAX), 'x');
}

}  // namespace

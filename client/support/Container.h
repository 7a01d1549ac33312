// Arrays whose indices start at a chosen lower bound and whose element access
// is checked: a vector, a two- and a three-dimensional matrix, which refuse an
// index outside their bounds, and a growable array, which grows at either end
// instead.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "support/MyException.h"

namespace container_detail {

// The element count of a container, computed wide so that no bound can wrap.
inline int64_t Extent(int Low, int High) { return int64_t{High} - int64_t{Low} + 1; }

inline void AppendField(std::string& Text, const char* Name, int64_t Value) {
  Text += Name;
  Text += std::to_string(Value);
}

// A buffer of Count value-initialised elements, copied element by element.
template <typename T>
std::unique_ptr<T[]> CopyElements(const T* Source, size_t Count) {
  auto Result = std::make_unique<T[]>(Count);
  for (size_t i = 0; i < Count; ++i) Result[i] = Source[i];
  return Result;
}

}  // namespace container_detail

// One-dimensional array with indices min .. min+d-1.
template <typename T>
class TBoundedVector {
 public:
  TBoundedVector(int low, int high) : min(low), d(CheckedSize(low, high)) {
    elements = std::make_unique<T[]>(static_cast<size_t>(d));
  }
  // The element count of bounds low..high, or the error the constructor
  // gives for them.
  static int CheckedSize(int low, int high) {
    const int64_t Size = container_detail::Extent(low, high);
    ORVEK_CHECK_TEXT(Size > 0 && Size <= INT_MAX, "d>0", "d", Size, "", 0);
    return static_cast<int>(Size);
  }
  TBoundedVector(const TBoundedVector& Other)
      : min(Other.min), d(Other.d), elements(container_detail::CopyElements(Other.elements.get(), size_t(Other.d))) {}
  TBoundedVector& operator=(const TBoundedVector& Other) {
    if (this != &Other) {
      auto Copy = container_detail::CopyElements(Other.elements.get(), size_t(Other.d));
      min = Other.min;
      d = Other.d;
      elements = std::move(Copy);
    }
    return *this;
  }

  int low() const { return min; }
  int high() const { return min + (d - 1); }

  T& at(int i) { return elements[Offset(i)]; }
  const T& at(int i) const { return elements[Offset(i)]; }

 private:
  size_t Offset(int i) const {
    const int64_t Relative = int64_t{i} - min;
    if (Relative < 0 || Relative >= d) [[unlikely]]
      OutOfRange(i, Relative);
    return static_cast<size_t>(Relative);
  }
  // Kept out of line, so that the index test inlines into every access.
  [[noreturn]] __attribute__((noinline, cold)) void OutOfRange(int i, int64_t Relative) const {
    {
      std::string Text = "index out of range (";
      container_detail::AppendField(Text, "original i: ", i);
      container_detail::AppendField(Text, ", i: ", Relative);
      container_detail::AppendField(Text, ", min: ", min);
      container_detail::AppendField(Text, ", d: ", d);
      Text += ')';
      throw TMyException(__FILE__, __LINE__, Text);
    }
  }

  int min;
  int d = 0;
  std::unique_ptr<T[]> elements;
};

// Two-dimensional array over xmin..xmax by ymin..ymax, x varying fastest.
template <typename T>
class TBoundedMatrix {
 public:
  TBoundedMatrix(int xlow, int xhigh, int ylow, int yhigh) : xmin(xlow), ymin(ylow) {
    const int64_t X = container_detail::Extent(xlow, xhigh);
    const int64_t Y = container_detail::Extent(ylow, yhigh);
    ORVEK_CHECK_TEXT(X > 0 && X <= INT_MAX, "dx>0", "dx", X, "", 0);
    ORVEK_CHECK_TEXT(Y > 0 && Y <= INT_MAX, "dy>0", "dy", Y, "", 0);
    ORVEK_CHECK_TEXT(X * Y <= INT_MAX, "dx*dy<=INT_MAX", "dx", X, "dy", Y);
    dx = static_cast<int>(X);
    dy = static_cast<int>(Y);
    elements = std::make_unique<T[]>(Count());
  }
  TBoundedMatrix(const TBoundedMatrix& Other)
      : xmin(Other.xmin),
        ymin(Other.ymin),
        dx(Other.dx),
        dy(Other.dy),
        elements(container_detail::CopyElements(Other.elements.get(), Other.Count())) {}
  TBoundedMatrix& operator=(const TBoundedMatrix& Other) {
    if (this != &Other) {
      auto Copy = container_detail::CopyElements(Other.elements.get(), Other.Count());
      xmin = Other.xmin;
      ymin = Other.ymin;
      dx = Other.dx;
      dy = Other.dy;
      elements = std::move(Copy);
    }
    return *this;
  }

  T& at(int x, int y) { return elements[Offset(x, y)]; }
  const T& at(int x, int y) const { return elements[Offset(x, y)]; }

 private:
  size_t Count() const { return size_t(dx) * size_t(dy); }
  size_t Offset(int x, int y) const {
    const int64_t RX = int64_t{x} - xmin;
    const int64_t RY = int64_t{y} - ymin;
    if (RX < 0 || RX >= dx || RY < 0 || RY >= dy) [[unlikely]]
      OutOfRange(x, y, RX, RY);
    return static_cast<size_t>(RX + int64_t{dx} * RY);
  }
  [[noreturn]] __attribute__((noinline, cold)) void OutOfRange(int x, int y, int64_t RX, int64_t RY) const {
    {
      std::string Text = "index out of range (";
      container_detail::AppendField(Text, "original x: ", x);
      container_detail::AppendField(Text, ", original y: ", y);
      container_detail::AppendField(Text, ", x: ", RX);
      container_detail::AppendField(Text, ", y: ", RY);
      container_detail::AppendField(Text, ", xmin: ", xmin);
      container_detail::AppendField(Text, ", ymin: ", ymin);
      container_detail::AppendField(Text, ", dx: ", dx);
      container_detail::AppendField(Text, ", dy: ", dy);
      Text += ')';
      throw TMyException(__FILE__, __LINE__, Text);
    }
  }

  int xmin, ymin;
  int dx = 0, dy = 0;
  std::unique_ptr<T[]> elements;
};

// Three-dimensional array over xmin..xmax by ymin..ymax by zmin..zmax, x
// varying fastest, then y.
template <typename T>
class TBoundedMatrix3D {
 public:
  TBoundedMatrix3D(int xlow, int xhigh, int ylow, int yhigh, int zlow, int zhigh) : xmin(xlow), ymin(ylow), zmin(zlow) {
    const int64_t X = container_detail::Extent(xlow, xhigh);
    const int64_t Y = container_detail::Extent(ylow, yhigh);
    const int64_t Z = container_detail::Extent(zlow, zhigh);
    ORVEK_CHECK_TEXT(X > 0 && X <= INT_MAX, "dx>0", "dx", X, "", 0);
    ORVEK_CHECK_TEXT(Y > 0 && Y <= INT_MAX, "dy>0", "dy", Y, "", 0);
    ORVEK_CHECK_TEXT(Z > 0 && Z <= INT_MAX, "dz>0", "dz", Z, "", 0);
    // X*Y fits in 64 bits; once it is at most INT_MAX, so does its product with Z.
    ORVEK_CHECK_TEXT(X * Y <= INT_MAX && X * Y * Z <= INT_MAX, "dx*dy*dz<=INT_MAX", "dx", X, "dy", Y);
    dx = static_cast<int>(X);
    dy = static_cast<int>(Y);
    dz = static_cast<int>(Z);
    elements = std::make_unique<T[]>(Count());
  }
  TBoundedMatrix3D(const TBoundedMatrix3D& Other)
      : xmin(Other.xmin),
        ymin(Other.ymin),
        zmin(Other.zmin),
        dx(Other.dx),
        dy(Other.dy),
        dz(Other.dz),
        elements(container_detail::CopyElements(Other.elements.get(), Other.Count())) {}
  TBoundedMatrix3D& operator=(const TBoundedMatrix3D& Other) {
    if (this != &Other) {
      auto Copy = container_detail::CopyElements(Other.elements.get(), Other.Count());
      xmin = Other.xmin;
      ymin = Other.ymin;
      zmin = Other.zmin;
      dx = Other.dx;
      dy = Other.dy;
      dz = Other.dz;
      elements = std::move(Copy);
    }
    return *this;
  }

  T& at(int x, int y, int z) { return elements[Offset(x, y, z)]; }
  const T& at(int x, int y, int z) const { return elements[Offset(x, y, z)]; }

 private:
  size_t Count() const { return size_t(dx) * size_t(dy) * size_t(dz); }
  size_t Offset(int x, int y, int z) const {
    const int64_t RX = int64_t{x} - xmin;
    const int64_t RY = int64_t{y} - ymin;
    const int64_t RZ = int64_t{z} - zmin;
    if (RX < 0 || RX >= dx || RY < 0 || RY >= dy || RZ < 0 || RZ >= dz) [[unlikely]]
      OutOfRange(x, y, z, RX, RY, RZ);
    return static_cast<size_t>(RX + int64_t{dx} * (RY + int64_t{dy} * RZ));
  }
  [[noreturn]] __attribute__((noinline, cold)) void OutOfRange(int x, int y, int z, int64_t RX, int64_t RY,
                                                               int64_t RZ) const {
    {
      std::string Text = "index out of range (";
      container_detail::AppendField(Text, "original x: ", x);
      container_detail::AppendField(Text, ", original y: ", y);
      container_detail::AppendField(Text, ", original z: ", z);
      container_detail::AppendField(Text, ", x: ", RX);
      container_detail::AppendField(Text, ", y: ", RY);
      container_detail::AppendField(Text, ", z: ", RZ);
      container_detail::AppendField(Text, ", xmin: ", xmin);
      container_detail::AppendField(Text, ", ymin: ", ymin);
      container_detail::AppendField(Text, ", zmin: ", zmin);
      container_detail::AppendField(Text, ", dx: ", dx);
      container_detail::AppendField(Text, ", dy: ", dy);
      container_detail::AppendField(Text, ", dz: ", dz);
      Text += ')';
      throw TMyException(__FILE__, __LINE__, Text, "", 0, "", 0, "[bug0000013]");
    }
  }

  int xmin, ymin, zmin;
  int dx = 0, dy = 0, dz = 0;
  std::unique_ptr<T[]> elements;
};

// One-dimensional array that grows when an index outside it is used: the used
// range min..max widens to the index, and the allocated range
// start..start+space-1 grows at the needed end in steps of `block` elements or
// half its size, whichever is more (doubling when `block` is 0), until it
// holds the index. So a run of accesses at rising indices costs time in
// proportion to its length, whatever the step. The elements move once per
// access that grows, so a reference from `at` is invalid after the next `at`.
template <typename T>
class TGrowableArray {
 public:
  TGrowableArray(int low, int high, int Block) : min(low), max(high), start(low) { Construct(high, Block); }
  TGrowableArray(int low, int high, int Block, const T& Fill)
      : min(low), max(high), start(low), initialized(true), init(Fill) {
    Construct(high, Block);
    for (int i = 0; i < space; ++i) elements[size_t(i)] = init;
  }
  TGrowableArray(const TGrowableArray& Other)
      : min(Other.min),
        max(Other.max),
        start(Other.start),
        space(Other.space),
        block(Other.block),
        initialized(Other.initialized),
        init(Other.init),
        elements(container_detail::CopyElements(Other.elements.get(), size_t(Other.space))) {}
  TGrowableArray& operator=(const TGrowableArray& Other) {
    if (this != &Other) {
      auto Copy = container_detail::CopyElements(Other.elements.get(), size_t(Other.space));
      min = Other.min;
      max = Other.max;
      start = Other.start;
      space = Other.space;
      block = Other.block;
      initialized = Other.initialized;
      init = Other.init;
      elements = std::move(Copy);
    }
    return *this;
  }

  int low() const { return min; }
  int high() const { return max; }
  // The allocated range: its first index and its element count.
  int getStart() const { return start; }
  int getSpace() const { return space; }

  T& at(int i) {
    if (i < start || int64_t{i} >= int64_t{start} + space) Grow(i);
    while (i < min) {
      --min;
      if (initialized) elements[size_t(min - start)] = init;
    }
    while (i > max) {
      ++max;
      if (initialized) elements[size_t(max - start)] = init;
    }
    return elements[size_t(int64_t{i} - start)];
  }

  // The used range; read directly by the users, who walk it with `at`.
  int min;
  int max;

 private:
  void Construct(int high, int Block) {
    const int64_t Size = container_detail::Extent(start, high);
    ORVEK_CHECK_TEXT(Size > 0 && Size <= INT_MAX, "space>0", "space", Size, "", 0);
    ORVEK_CHECK_TEXT(Block >= 0, "block>=0", "block", Block, "", 0);
    space = static_cast<int>(Size);
    block = Block;
    elements = std::make_unique<T[]>(size_t(space));
  }

  // Grows the allocation step by step until it holds index i, then moves the
  // elements once. The sizes and the allocated index range are computed in
  // 64 bits; a step whose result an int cannot hold is refused before
  // anything changes.
  void Grow(int i) {
    int64_t NewStart = start;
    int64_t NewSpace = space;
    while (i < NewStart || int64_t{i} >= NewStart + NewSpace) {
      const int64_t Extend = block != 0 ? std::max<int64_t>(block, NewSpace / 2) : NewSpace;
      const bool Down = i < NewStart;
      const int64_t StepStart = Down ? NewStart - Extend : NewStart;
      const bool Possible =
          NewSpace + Extend <= INT_MAX && StepStart >= INT_MIN && StepStart + NewSpace + Extend - 1 <= INT_MAX;
      ORVEK_CHECK_TEXT(Possible, "space+extend>=0", "space", NewSpace, "extend", Extend);
      NewStart = StepStart;
      NewSpace += Extend;
    }
    auto Buffer = std::make_unique<T[]>(size_t(NewSpace));
    const int64_t Shift = int64_t{start} - NewStart;
    for (int64_t k = int64_t{min} - start; k <= int64_t{max} - start; ++k)
      Buffer[size_t(k + Shift)] = std::move_if_noexcept(elements[size_t(k)]);
    elements = std::move(Buffer);
    start = static_cast<int>(NewStart);
    space = static_cast<int>(NewSpace);
  }

  int start;
  int space = 0;
  int block = 0;
  bool initialized = false;
  T init{};
  std::unique_ptr<T[]> elements;
};

/*
 * Draws small square RGBA images by testing pixel centres against geometric shapes. Each image
 * starts fully transparent from Blank and is then built up by one or more Paint calls. The order
 * of those calls matters: a later fill replaces what lies beneath it, while a later edge only goes
 * where nothing has been painted yet.
 */
#include "platform/window/Cursors.h"

#include <cmath>
#include <functional>

namespace platform::window {

namespace {

struct Colour {
  uint8_t r, g, b, a;
};

// Fills every pixel whose centre Shape reports inside with Fill, and the
// transparent pixels that touch such a pixel (8 neighbours) with Edge.
void Paint(PointerImage& Image, const std::function<bool(double, double)>& Shape, Colour Fill, Colour Edge) {
  const int N = Image.Size;
  std::vector<bool> Inside(static_cast<size_t>(N * N));
  // The whole shape is sampled before anything is drawn, because the edge test below also looks at
  // neighbours to the right and in the next row.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) Inside[static_cast<size_t>(y * N + x)] = Shape(x + 0.5, y + 0.5);
  auto Put = [&](int x, int y, Colour C) {
    uint8_t* P = &Image.Rgba[static_cast<size_t>((y * N + x) * 4)];
    P[0] = C.r, P[1] = C.g, P[2] = C.b, P[3] = C.a;
  };
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      if (Inside[static_cast<size_t>(y * N + x)]) {
        Put(x, y, Fill);
        continue;
      }
      bool Touches = false;
      for (int dy = -1; dy <= 1 && !Touches; ++dy)
        for (int dx = -1; dx <= 1 && !Touches; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // The range checks come first, so pixels at the border never index outside the mask.
          Touches = nx >= 0 && ny >= 0 && nx < N && ny < N && Inside[static_cast<size_t>(ny * N + nx)];
        }
      // Alpha 0 marks a pixel as unpainted, so an edge does not cut into layers from earlier
      // calls.
      if (Touches && Image.Rgba[static_cast<size_t>((y * N + x) * 4 + 3)] == 0) Put(x, y, Edge);
    }
  }
}

PointerImage Blank(int Size, int HotX, int HotY) {
  PointerImage Image;
  Image.Size = Size;
  Image.HotX = HotX;
  Image.HotY = HotY;
  Image.Rgba.assign(static_cast<size_t>(Size * Size * 4), 0);
  return Image;
}

// Inside the triangle A, B, C (either winding).
bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
  // The cross product's sign tells on which side of the line from p to q the point lies; 0 means
  // on the line.
  auto Side = [&](double px, double py, double qx, double qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  const double d1 = Side(ax, ay, bx, by), d2 = Side(bx, by, cx, cy), d3 = Side(cx, cy, ax, ay);
  const bool Negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool Positive = d1 > 0 || d2 > 0 || d3 > 0;
  // Mixed signs mean outside. Zeros count for neither sign, so points on the border are inside.
  return !(Negative && Positive);
}

constexpr Colour White{255, 255, 255, 255};
constexpr Colour Black{0, 0, 0, 255};

}  // namespace

PointerImage TargetCrossImage() {
  constexpr int N = 32;
  constexpr double C = 16.0;  // the centre
  PointerImage Image = Blank(N, 16, 16);
  // Each triangle's tip stops 3 pixels short of the centre, so the centre
  // stays free and shows what the pointer points at.
  Paint(
      Image,
      [](double x, double y) {
        // The upper tip lies at y = 13, but the triangle is too narrow to hold a pixel centre at y
        // = 12.5. The last white row is therefore 11 and its black edge takes row 12.
        return InTriangle(x, y, C - 5, 2, C + 5, 2, C, C - 3) ||
               InTriangle(x, y, C - 5, N - 2, C + 5, N - 2, C, C + 3) ||
               InTriangle(x, y, 2, C - 5, 2, C + 5, C - 3, C) || InTriangle(x, y, N - 2, C - 5, N - 2, C + 5, C + 3, C);
      },
      White, Black);
  return Image;
}

PointerImage MagnifierImage() {
  constexpr int N = 32;
  PointerImage Image = Blank(N, 12, 12);
  // The handle first (dark brown), then the glass and its rim over it.
  Paint(
      Image,
      [](double x, double y) {
        // t runs from 0 at (18, 18) to 10 at (28, 28), and d is the distance from that diagonal,
        // so the handle is 4 wide. Its start is about 8.5 from the lens's centre, which puts it
        // under the rim.
        const double t = ((x - 18) + (y - 18)) / 2.0;  // along the diagonal
        const double d = std::fabs((x - 18) - (y - 18)) / std::sqrt(2.0);
        return t >= 0 && t <= 10 && d <= 2.0;
      },
      Colour{96, 56, 24, 255}, Black);
  // The glass is translucent with alpha 160. Its black edge reaches less than 8.5 from the centre,
  // so the rim, which extends to 9, paints over it.
  Paint(
      Image, [](double x, double y) { return std::hypot(x - 12, y - 12) <= 7.0; }, Colour{200, 230, 255, 160}, Black);
  Paint(
      Image,
      [](double x, double y) {
        const double r = std::hypot(x - 12, y - 12);
        return r > 7.0 && r <= 9.0;
      },
      Colour{64, 64, 64, 255}, Black);
  return Image;
}

PointerImage ProgramIconImage() {
  constexpr int N = 32;
  PointerImage Image = Blank(N, 0, 0);
  // A radius of 15 around 16 spans 1 to 31, which leaves one pixel on each side for the edge.
  Paint(
      Image, [](double x, double y) { return std::hypot(x - 16, y - 16) <= 15.0; }, Colour{112, 16, 16, 255},
      Colour{40, 0, 0, 255});
  // Must follow the disc, whose fill would otherwise cover the ring.
  Paint(
      Image,
      [](double x, double y) {
        const double r = std::hypot(x - 16, y - 16);
        return r >= 6.0 && r <= 10.0;
      },
      Colour{232, 184, 48, 255}, Colour{112, 16, 16, 255});
  return Image;
}

}  // namespace platform::window

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/Internal.h"

namespace platform::ddraw {

namespace {

// A channel of a pixel, scaled to 8 bits, and back.
struct ChannelShape {
  int Shift = 0;
  int Bits = 0;
  explicit ChannelShape(uint32_t Mask) {
    if (Mask == 0) return;
    while ((Mask & 1) == 0) {
      Mask >>= 1;
      ++Shift;
    }
    while ((Mask & 1) != 0) {
      Mask >>= 1;
      ++Bits;
    }
  }
  int read(uint32_t Pixel) const {
    if (Bits == 0) return 0;
    const uint32_t Max = (1U << Bits) - 1;
    const uint32_t V = (Pixel >> Shift) & Max;
    return Bits >= 8 ? static_cast<int>(V >> (Bits - 8)) : static_cast<int>((V * 255 + Max / 2) / Max);
  }
  uint32_t write(int Value) const {
    if (Bits == 0) return 0;
    const uint32_t V = Bits >= 8 ? static_cast<uint32_t>(Value) << (Bits - 8) : static_cast<uint32_t>(Value) >> (8 - Bits);
    return V << Shift;
  }
};

double Edge(const LightVertex& A, const LightVertex& B, double X, double Y) {
  return (static_cast<double>(B.X) - A.X) * (Y - A.Y) - (static_cast<double>(B.Y) - A.Y) * (X - A.X);
}

// With the winding used below (y downwards, positive area), an edge that
// runs straight right is a top edge and one that runs upwards a left edge;
// pixels on those belong to the triangle, pixels on the others do not.
bool TopLeft(const LightVertex& A, const LightVertex& B) {
  return (A.Y == B.Y && B.X > A.X) || B.Y < A.Y;
}

}  // namespace

Result LightSystem::createDevice(const std::shared_ptr<Surface>& Target, std::unique_ptr<LightDevice>& Out) {
  Out.reset();
  if (GetFaults().NoLightDevice) return Result::Refused;
  if (!Target || !Target->LightTarget) return Result::InvalidParameters;
  Out.reset(new LightDevice(Target));
  Out->Viewport = Rect{0, 0, Target->width(), Target->height()};
  return Result::Ok;
}

LightCapabilities LightDevice::capabilities() const { return {true, !GetFaults().NoMultiplyBlend}; }

Result LightDevice::setViewport(int X, int Y, int Width, int Height) {
  if (Width < 0 || Height < 0) return Result::InvalidParameters;
  Viewport = Rect{X, Y, X + Width, Y + Height};
  return Result::Ok;
}

Result LightDevice::beginScene() {
  if (GetFaults().NoScene) return Result::Refused;
  if (Target->lostNow()) return Result::Lost;
  InScene = true;
  return Result::Ok;
}

Result LightDevice::endScene() {
  InScene = false;
  return Result::Ok;
}

Result LightDevice::drawStrip(const LightVertex (&Corners)[4]) {
  if (!InScene) return Result::InvalidParameters;
  if (Target->lostNow()) return Result::Lost;
  if (GetFaults().LightDrawsNothing) return Result::Ok;
  shadeTriangle(Corners[0], Corners[1], Corners[2]);
  shadeTriangle(Corners[1], Corners[2], Corners[3]);
  return Result::Ok;
}

void LightDevice::shadeTriangle(const LightVertex& A, const LightVertex& B0, const LightVertex& C0) {
  LightVertex B = B0;
  LightVertex C = C0;
  double Area = Edge(A, B, C.X, C.Y);
  if (Area == 0) return;
  if (Area < 0) {
    std::swap(B, C);
    Area = -Area;
  }
  Surface& S = *Target;
  const int Bytes = S.Format.bytesPerPixel();
  if (Bytes != 2 && Bytes != 4) return;
  const ChannelShape Red(S.Format.RedMask), Green(S.Format.GreenMask), Blue(S.Format.BlueMask);

  // Pixel centres lie on whole coordinates.
  const int Left = std::max({static_cast<int>(std::floor(std::min({A.X, B.X, C.X}))), Viewport.Left, 0});
  const int Top = std::max({static_cast<int>(std::floor(std::min({A.Y, B.Y, C.Y}))), Viewport.Top, 0});
  const int Right = std::min({static_cast<int>(std::ceil(std::max({A.X, B.X, C.X}))) + 1, Viewport.Right, S.Width});
  const int Bottom = std::min({static_cast<int>(std::ceil(std::max({A.Y, B.Y, C.Y}))) + 1, Viewport.Bottom, S.Height});
  const bool EdgeA = TopLeft(B, C), EdgeB = TopLeft(C, A), EdgeC = TopLeft(A, B);

  for (int y = Top; y < Bottom; ++y) {
    uint8_t* Row = S.Pixels.data() + static_cast<ptrdiff_t>(y) * S.Pitch;
    for (int x = Left; x < Right; ++x) {
      const double Wa = Edge(B, C, x, y);
      const double Wb = Edge(C, A, x, y);
      const double Wc = Edge(A, B, x, y);
      if (Wa < 0 || Wb < 0 || Wc < 0) continue;
      if ((Wa == 0 && !EdgeA) || (Wb == 0 && !EdgeB) || (Wc == 0 && !EdgeC)) continue;
      auto Shade = [&](uint8_t Ca, uint8_t Cb, uint8_t Cc) {
        const double V = (Wa * Ca + Wb * Cb + Wc * Cc) / Area;
        return std::clamp(static_cast<int>(V + 0.5), 0, 255);
      };
      const int R = Shade(A.Red, B.Red, C.Red);
      const int G = Shade(A.Green, B.Green, C.Green);
      const int Bl = Shade(A.Blue, B.Blue, C.Blue);
      uint8_t* At = Row + x * Bytes;
      uint32_t Pixel = 0;
      std::memcpy(&Pixel, At, static_cast<size_t>(Bytes));
      int Out[3] = {R, G, Bl};
      if (Multiply) {
        Out[0] = (Red.read(Pixel) * R + 127) / 255;
        Out[1] = (Green.read(Pixel) * G + 127) / 255;
        Out[2] = (Blue.read(Pixel) * Bl + 127) / 255;
      }
      const uint32_t Value = Red.write(Out[0]) | Green.write(Out[1]) | Blue.write(Out[2]);
      std::memcpy(At, &Value, static_cast<size_t>(Bytes));
    }
  }
}

}  // namespace platform::ddraw

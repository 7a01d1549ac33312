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
    const uint32_t V =
        Bits >= 8 ? static_cast<uint32_t>(Value) << (Bits - 8) : static_cast<uint32_t>(Value) >> (8 - Bits);
    return V << Shift;
  }
};

double Edge(const LightVertex& A, const LightVertex& B, double X, double Y) {
  return (static_cast<double>(B.X) - A.X) * (Y - A.Y) - (static_cast<double>(B.Y) - A.Y) * (X - A.X);
}

// With the winding used below (y downwards, positive area), an edge that
// runs straight right is a top edge and one that runs upwards a left edge;
// pixels on those belong to the triangle, pixels on the others do not.
bool TopLeft(const LightVertex& A, const LightVertex& B) { return (A.Y == B.Y && B.X > A.X) || B.Y < A.Y; }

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

namespace {

bool Whole(float V) { return V == std::floor(V) && std::fabs(V) <= (1 << 20); }

// floor(Numerator / Denominator) for Denominator > 0, exact for values far
// below 2^53: the floating-point quotient, corrected by one.
template <typename TInt>
TInt FloorDivide(TInt Numerator, TInt Denominator) {
  TInt Q = static_cast<TInt>(std::floor(static_cast<double>(Numerator) / static_cast<double>(Denominator)));
  const TInt R = Numerator - Q * Denominator;
  if (R < 0)
    --Q;
  else if (R >= Denominator)
    ++Q;
  return Q;
}

// One channel's shaded value along a row, stepped without division:
// floor((2 N + Area) / (2 Area)) with N = Wa Ca + Wb Cb + Wc Cc, which is
// static_cast<int>(N / Area + 0.5) exactly. The step along a row is the
// same for every row of a triangle.
template <typename TInt>
struct TShadeStep {
  TInt Q = 0, R = 0, StepQ = 0, StepR = 0, D = 1;
  void setStep(TInt Step, TInt Denominator) {
    D = Denominator;
    StepQ = FloorDivide(Step, D);
    StepR = Step - StepQ * D;
  }
  void start(TInt Numerator) {
    Q = FloorDivide(Numerator, D);
    R = Numerator - Q * D;
  }
  // Without a branch: the carry is as hard to predict as a coin.
  void next() {
    Q += StepQ;
    R += StepR;
    const TInt Carry = R >= D;
    R -= Carry * D;
    Q += Carry;
  }
  // Inside the triangle the value lies in 0 to 255 by construction.
  int value() const { return static_cast<int>(Q); }
};

// (Channel x Light + 127) / 255 for two 8-bit values, without a division.
inline uint32_t Modulate(uint32_t Channel, uint32_t Light) { return ((Channel * Light + 127) * 0x8081u) >> 23; }

// A triangle with whole corners, its area, edge rules and bounding box.
struct TWholeTriangle {
  const LightVertex &A, &B, &C;
  int64_t Area;
  bool EdgeA, EdgeB, EdgeC;
  int Left, Top, Right, Bottom;
};

// The general multiply of a pixel by a colour for any channel shapes.
auto Multiplied(const ChannelShape& Red, const ChannelShape& Green, const ChannelShape& Blue) {
  return [&Red, &Green, &Blue](uint32_t Pixel, int R, int G, int Bl) {
    return Red.write((Red.read(Pixel) * R + 127) / 255) | Green.write((Green.read(Pixel) * G + 127) / 255) |
           Blue.write((Blue.read(Pixel) * Bl + 127) / 255);
  };
}

// The rows of a whole-cornered triangle on pixels of Bytes bytes; Multiply
// turns a pixel and a colour into the new pixel.
// TInt holds every edge value and shading numerator of the triangle.
template <typename TInt, int Bytes, typename TMultiply>
void ShadeWhole(uint8_t* Pixels, ptrdiff_t Pitch, const TWholeTriangle& T, bool Multiplying, TMultiply&& Multiply,
                const ChannelShape& Red, const ChannelShape& Green, const ChannelShape& Blue) {
  const TInt ax = static_cast<TInt>(T.A.X), ay = static_cast<TInt>(T.A.Y);
  const TInt bx = static_cast<TInt>(T.B.X), by = static_cast<TInt>(T.B.Y);
  const TInt cx = static_cast<TInt>(T.C.X), cy = static_cast<TInt>(T.C.Y);
  const TInt Area = static_cast<TInt>(T.Area), Twice = 2 * Area;
  const auto EdgeOf = [](TInt px, TInt py, TInt qx, TInt qy, TInt x, TInt y) {
    return (qx - px) * (y - py) - (qy - py) * (x - px);
  };
  const TInt StepA = -(cy - by), StepB = -(ay - cy), StepC = -(by - ay);
  const TInt Ca[3] = {T.A.Red, T.A.Green, T.A.Blue}, Cb[3] = {T.B.Red, T.B.Green, T.B.Blue},
             Cc[3] = {T.C.Red, T.C.Green, T.C.Blue};
  // Three corners of one colour shade every pixel in it (N = C x Area); white
  // multiplies nothing.
  const bool Flat =
      Ca[0] == Cb[0] && Ca[0] == Cc[0] && Ca[1] == Cb[1] && Ca[1] == Cc[1] && Ca[2] == Cb[2] && Ca[2] == Cc[2];
  if (Flat && Multiplying && Ca[0] == 255 && Ca[1] == 255 && Ca[2] == 255) return;
  TShadeStep<TInt> Shade[3];
  for (int k = 0; k < 3; ++k) Shade[k].setStep(2 * (StepA * Ca[k] + StepB * Cb[k] + StepC * Cc[k]), Twice);
  for (int y = T.Top; y < T.Bottom; ++y) {
    uint8_t* Row = Pixels + static_cast<ptrdiff_t>(y) * Pitch;
    TInt Wa = EdgeOf(bx, by, cx, cy, T.Left, y);
    TInt Wb = EdgeOf(cx, cy, ax, ay, T.Left, y);
    TInt Wc = EdgeOf(ax, ay, bx, by, T.Left, y);
    int x = T.Left;
    // Up to the row's run (a triangle's row is one run), then along it.
    const auto Inside = [&] {
      return Wa >= 0 && Wb >= 0 && Wc >= 0 && (Wa != 0 || T.EdgeA) && (Wb != 0 || T.EdgeB) && (Wc != 0 || T.EdgeC);
    };
    for (; x < T.Right && !Inside(); ++x, Wa += StepA, Wb += StepB, Wc += StepC) {
    }
    if (x >= T.Right) continue;
    if (Flat) {
      const int R = static_cast<int>(Ca[0]), G = static_cast<int>(Ca[1]), Bl = static_cast<int>(Ca[2]);
      const uint32_t Plain = Red.write(R) | Green.write(G) | Blue.write(Bl);
      for (; x < T.Right && Inside(); ++x, Wa += StepA, Wb += StepB, Wc += StepC) {
        uint8_t* At = Row + x * Bytes;
        uint32_t Pixel = 0;
        std::memcpy(&Pixel, At, Bytes);
        const uint32_t Value = Multiplying ? Multiply(Pixel, R, G, Bl) : Plain;
        std::memcpy(At, &Value, Bytes);
      }
      continue;
    }
    for (int k = 0; k < 3; ++k) Shade[k].start(2 * (Wa * Ca[k] + Wb * Cb[k] + Wc * Cc[k]) + Area);
    for (; x < T.Right && Inside(); ++x, Wa += StepA, Wb += StepB, Wc += StepC) {
      uint8_t* At = Row + x * Bytes;
      uint32_t Pixel = 0;
      std::memcpy(&Pixel, At, Bytes);
      const int R = Shade[0].value(), G = Shade[1].value(), Bl = Shade[2].value();
      const uint32_t Value = Multiplying ? Multiply(Pixel, R, G, Bl) : Red.write(R) | Green.write(G) | Blue.write(Bl);
      std::memcpy(At, &Value, Bytes);
      for (TShadeStep<TInt>& Channel : Shade) Channel.next();
    }
  }
}

}  // namespace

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

  const auto Product = Multiplied(Red, Green, Blue);
  const auto Store = [&](uint8_t* At, int R, int G, int Bl) {
    uint32_t Pixel = 0;
    std::memcpy(&Pixel, At, static_cast<size_t>(Bytes));
    const uint32_t Value = Multiply ? Product(Pixel, R, G, Bl) : Red.write(R) | Green.write(G) | Blue.write(Bl);
    std::memcpy(At, &Value, static_cast<size_t>(Bytes));
  };

  if (Whole(A.X) && Whole(A.Y) && Whole(B.X) && Whole(B.Y) && Whole(C.X) && Whole(C.Y)) {
    // Whole corners (the map's light): the edge functions are exact
    // integers, stepped along each row, and the shading is stepped without
    // division; the pixels are those of the general path below.
    const TWholeTriangle T{A, B, C, static_cast<int64_t>(Area), EdgeA, EdgeB, EdgeC, Left, Top, Right, Bottom};
    const auto Eight = [&](uint32_t Pixel, int R, int G, int Bl) {
      return Modulate(Pixel >> Red.Shift & 0xFF, static_cast<uint32_t>(R)) << Red.Shift |
             Modulate(Pixel >> Green.Shift & 0xFF, static_cast<uint32_t>(G)) << Green.Shift |
             Modulate(Pixel >> Blue.Shift & 0xFF, static_cast<uint32_t>(Bl)) << Blue.Shift;
    };
    // 32-bit arithmetic while the corners lie within 2^14 of the origin and
    // the area below 2^20 (every light quad of the map), else 64-bit.
    const float Extent = std::max({std::fabs(A.X), std::fabs(A.Y), std::fabs(B.X), std::fabs(B.Y), std::fabs(C.X),
                                   std::fabs(C.Y), static_cast<float>(Right), static_cast<float>(Bottom)});
    const bool Small = Extent <= (1 << 14) && T.Area <= (1 << 20);
    uint8_t* const Pixels = S.Pixels.data();
    const ptrdiff_t Pitch = S.Pitch;
    if (Bytes == 4 && Red.Bits == 8 && Green.Bits == 8 && Blue.Bits == 8) {
      if (Small)
        ShadeWhole<int32_t, 4>(Pixels, Pitch, T, Multiply, Eight, Red, Green, Blue);
      else
        ShadeWhole<int64_t, 4>(Pixels, Pitch, T, Multiply, Eight, Red, Green, Blue);
    } else if (Bytes == 4) {
      ShadeWhole<int64_t, 4>(Pixels, Pitch, T, Multiply, Product, Red, Green, Blue);
    } else if (Small) {
      ShadeWhole<int32_t, 2>(Pixels, Pitch, T, Multiply, Product, Red, Green, Blue);
    } else {
      ShadeWhole<int64_t, 2>(Pixels, Pitch, T, Multiply, Product, Red, Green, Blue);
    }
    return;
  }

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
      Store(Row + x * Bytes, Shade(A.Red, B.Red, C.Red), Shade(A.Green, B.Green, C.Green),
            Shade(A.Blue, B.Blue, C.Blue));
    }
  }
}

}  // namespace platform::ddraw

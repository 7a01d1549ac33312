#include "platform/ddraw/DirectDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/events/EventLoop.h"
#include "platform/window/MainWindow.h"

namespace {

using namespace platform::ddraw;

class DirectDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFaults();
    if (Device::Create(Driver) != Result::Ok) GTEST_SKIP() << "no display";
  }
  void TearDown() override { ResetFaults(); }

  std::shared_ptr<Surface> Make(int Width, int Height, bool LightTarget = false) {
    std::shared_ptr<Surface> Made;
    EXPECT_EQ(Driver->createSurface(Width, Height, Memory::Anywhere, LightTarget, Made), Result::Ok);
    return Made;
  }

  // A 16-bit display, so that pixel values are easy to read.
  void Use565() {
    GetFaults().DisplayBitsPerPixel = 16;
    ASSERT_EQ(Device::Create(Driver), Result::Ok);
  }

  std::unique_ptr<Device> Driver;
};

TEST_F(DirectDraw, DeviceAndDisplayFormat) {
  GetFaults().NoDriver = true;
  std::unique_ptr<Device> None;
  EXPECT_EQ(Device::Create(None), Result::Refused);
  EXPECT_FALSE(None);

  const std::pair<int, PixelFormat> Depths[] = {
      {8, PixelFormat::Indexed8()}, {16, PixelFormat::Rgb565()}, {32, PixelFormat::Xrgb8888()}};
  for (const auto& [Depth, Format] : Depths) {
    ResetFaults();
    GetFaults().DisplayBitsPerPixel = Depth;
    ASSERT_EQ(Device::Create(Driver), Result::Ok);
    platform::sys::DisplayMode Mode;
    PixelFormat Read;
    Driver->displayMode(Mode, Read);
    EXPECT_EQ(Read, Format) << Depth;
    EXPECT_GT(Mode.Width, 0);
    std::shared_ptr<Surface> Made;
    // An 8-bit display has no surfaces of its format: it is only there to be
    // refused.
    EXPECT_EQ(Driver->createSurface(8, 8, Memory::Anywhere, false, Made),
              Depth == 8 ? Result::Unsupported : Result::Ok);
  }
}

// Video memory first while the budget lasts, then system memory; a
// video-only request fails when the budget is spent; released memory comes
// back.
TEST_F(DirectDraw, MemoryBudgets) {
  Use565();
  GetFaults().VideoMemoryBudget = 2 * 320 * 320 * 2;
  GetFaults().SystemMemoryBudget = 320 * 320 * 2;
  std::shared_ptr<Surface> A = Make(320, 320), B = Make(320, 320), C = Make(320, 320);
  EXPECT_EQ(A->placement(), Placement::Video);
  EXPECT_EQ(B->placement(), Placement::Video);
  EXPECT_EQ(C->placement(), Placement::System);
  std::shared_ptr<Surface> D;
  EXPECT_EQ(Driver->createSurface(320, 320, Memory::VideoOnly, false, D), Result::OutOfVideoMemory);
  EXPECT_EQ(Driver->createSurface(320, 320, Memory::Anywhere, false, D), Result::OutOfMemory);
  EXPECT_EQ(Driver->videoMemoryInUse(), 2u * 320 * 320 * 2);
  A.reset();
  EXPECT_EQ(Driver->createSurface(320, 320, Memory::VideoOnly, false, D), Result::Ok);
  C.reset();
  EXPECT_EQ(Driver->systemMemoryInUse(), 0u);
}

// Fills and blits reach only the memory a surface has: a row's padding and
// the next row stay as they are.
TEST_F(DirectDraw, FillsAndBlitsStayInsideTheMemory) {
  Use565();
  std::shared_ptr<Surface> S = Make(5, 3);  // 10 bytes of pixels in a 16-byte row
  EXPECT_EQ(S->pitch(), 16);
  Rect Outside{-4, -4, 40, 2};
  EXPECT_EQ(S->colorFill(&Outside, 0xFFFF), Result::Ok);
  LockedMemory M;
  ASSERT_EQ(S->lock(M), Result::Ok);
  for (int y = 0; y < 2; ++y)
    for (int i = 10; i < 16; ++i) EXPECT_EQ(M.Bits[y * 16 + i], 0) << "row padding " << y;
  S->unlock();
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(S->pixelAt(x, 1), 0xFFFFu);
    EXPECT_EQ(S->pixelAt(x, 2), 0u);
  }
  Rect Backwards{4, 0, 2, 1};
  EXPECT_EQ(S->colorFill(&Backwards, 1), Result::InvalidParameters);

  // A source rectangle that reaches past the source's memory copies only
  // what is there.
  std::shared_ptr<Surface> Source = Make(2, 2);
  Source->colorFill(nullptr, 0x1234);
  std::shared_ptr<Surface> Target = Make(6, 6);
  Rect To{1, 1, 6, 6};
  Rect From{0, 0, 5, 5};
  EXPECT_EQ(Target->blit(&To, *Source, &From, false), Result::Ok);
  EXPECT_EQ(Target->pixelAt(1, 1), 0x1234u);
  EXPECT_EQ(Target->pixelAt(2, 2), 0x1234u);
  EXPECT_EQ(Target->pixelAt(3, 3), 0u);
  EXPECT_EQ(Target->pixelAt(0, 0), 0u);
  // A destination to the left of and above the memory.
  Rect Negative{-1, -1, 1, 1};
  Rect All{0, 0, 2, 2};
  Target->colorFill(nullptr, 0);
  EXPECT_EQ(Target->blit(&Negative, *Source, &All, false), Result::Ok);
  EXPECT_EQ(Target->pixelAt(0, 0), 0x1234u);
  EXPECT_EQ(Target->pixelAt(1, 0), 0u);
}

// Source keys leave pixels out in plain and scaled copies; scaling takes the
// nearest source pixel.
TEST_F(DirectDraw, KeyedAndScaledBlits) {
  Use565();
  std::shared_ptr<Surface> Source = Make(2, 2);
  Rect One{0, 0, 1, 1};
  Source->colorFill(nullptr, 0x0001);
  Source->colorFill(&One, 0xF800);  // the top left pixel is the key
  Source->setSourceColorKey(0xF800, 0xF800);
  std::shared_ptr<Surface> Target = Make(4, 4);
  Target->colorFill(nullptr, 0x0700);
  Rect To{0, 0, 2, 2};
  EXPECT_EQ(Target->blit(&To, *Source, nullptr, true), Result::Ok);
  EXPECT_EQ(Target->pixelAt(0, 0), 0x0700u);
  EXPECT_EQ(Target->pixelAt(1, 0), 0x0001u);
  EXPECT_EQ(Target->pixelAt(1, 1), 0x0001u);
  // Without the key flag the key pixel is copied.
  EXPECT_EQ(Target->blit(&To, *Source, nullptr, false), Result::Ok);
  EXPECT_EQ(Target->pixelAt(0, 0), 0xF800u);

  // Twice the size, keyed: the key's 2 x 2 block stays.
  Target->colorFill(nullptr, 0x0700);
  Rect Big{0, 0, 4, 4};
  EXPECT_EQ(Target->blit(&Big, *Source, nullptr, true), Result::Ok);
  const uint32_t Expected[4][4] = {{0x0700, 0x0700, 1, 1}, {0x0700, 0x0700, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Target->pixelAt(x, y), Expected[y][x]) << x << "," << y;

  // Within one surface, overlapping: read before written.
  std::shared_ptr<Surface> Row = Make(4, 1);
  for (int x = 0; x < 4; ++x) {
    Rect P{x, 0, x + 1, 1};
    Row->colorFill(&P, static_cast<uint32_t>(x + 1));
  }
  Rect Shifted{1, 0, 4, 1};
  Rect First{0, 0, 3, 1};
  EXPECT_EQ(Row->blit(&Shifted, *Row, &First, false), Result::Ok);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Row->pixelAt(x, 0), static_cast<uint32_t>(x == 0 ? 1 : x)) << x;
}

// A scaled copy takes the source pixel under each destination pixel's
// centre, as OpenGL and Direct3D 9 do with the nearest texel: halving keeps
// the second of each pair, and 11 pixels stretched to 12 double the middle
// one rather than the first.
TEST_F(DirectDraw, ScalingTakesThePixelUnderEachCentre) {
  Use565();
  std::shared_ptr<Surface> Source = Make(11, 1);
  for (int x = 0; x < 11; ++x) {
    Rect P{x, 0, x + 1, 1};
    Source->colorFill(&P, static_cast<uint32_t>(x + 1));
  }
  std::shared_ptr<Surface> Target = Make(12, 1);
  const struct {
    Rect From;
    Rect To;
    std::vector<uint32_t> Expected;
  } Cases[] = {
      {{0, 0, 4, 1}, {0, 0, 2, 1}, {2, 4}},
      {{0, 0, 11, 1}, {0, 0, 12, 1}, {1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11}},
      {{2, 0, 5, 1}, {0, 0, 6, 1}, {3, 3, 4, 4, 5, 5}},
  };
  for (const auto& Case : Cases) {
    Target->colorFill(nullptr, 0);
    EXPECT_EQ(Target->blit(&Case.To, *Source, &Case.From, false), Result::Ok);
    for (size_t x = 0; x < Case.Expected.size(); ++x)
      EXPECT_EQ(Target->pixelAt(static_cast<int>(x), 0), Case.Expected[x]) << Case.To.Right << " " << x;
  }
}

TEST_F(DirectDraw, BusyLostAndExclusiveElsewhere) {
  std::shared_ptr<Surface> S = Make(4, 4);
  LockedMemory M;
  GetFaults().BusyAnswers = 2;
  EXPECT_EQ(S->lock(M), Result::Busy);
  EXPECT_EQ(S->blitStatus(), Result::Busy);
  EXPECT_EQ(S->lock(M), Result::Ok);
  EXPECT_EQ(M.Width, 4);
  EXPECT_GE(M.Pitch, 16);
  S->unlock();

  EXPECT_EQ(S->isLost(), Result::Ok);
  LoseAllSurfaces();
  EXPECT_EQ(S->isLost(), Result::Lost);
  EXPECT_EQ(S->lock(M), Result::Lost);
  EXPECT_EQ(S->colorFill(nullptr, 1), Result::Lost);
  EXPECT_EQ(Make(4, 4)->isLost(), Result::Ok);

  EXPECT_EQ(Driver->testCooperativeLevel(), Result::Ok);
  std::shared_ptr<Surface> T = Make(4, 4);
  SetExclusiveElsewhere(true);
  EXPECT_EQ(Driver->testCooperativeLevel(), Result::ExclusiveElsewhere);
  EXPECT_EQ(T->isLost(), Result::Lost);
  SetExclusiveElsewhere(false);
  EXPECT_EQ(Driver->testCooperativeLevel(), Result::Ok);
}

TEST_F(DirectDraw, DisplayModeList) {
  GetFaults().ModeList = std::vector<platform::sys::DisplayMode>{{800, 600, 60, 32}, {640, 480, 0, 16}};
  std::vector<platform::sys::DisplayMode> Modes;
  ASSERT_EQ(Driver->enumerateDisplayModes(Modes), Result::Ok);
  ASSERT_EQ(Modes.size(), 2u);
  EXPECT_EQ(Modes[1].BitsPerPixel, 16);
  GetFaults().ModeListFails = true;
  EXPECT_EQ(Driver->enumerateDisplayModes(Modes), Result::Refused);
  EXPECT_TRUE(Modes.empty());
}

// The light rasteriser: white multiplied by the shaded corners; exactly the
// rectangle's pixels; nothing outside a scene or with the faults.
class Light : public DirectDraw {
 protected:
  void SetUp() override {
    DirectDraw::SetUp();
    if (IsSkipped()) return;
    Target = Make(8, 8, true);
    Target->colorFill(nullptr, 0xFFFFFF);
    ASSERT_EQ(Driver->openLight(System), Result::Ok);
    ASSERT_EQ(System->createDevice(Target, Rasteriser), Result::Ok);
    Rasteriser->setMultiplyBlend(true);
  }
  static LightVertex At(float X, float Y, uint8_t R, uint8_t G, uint8_t B) { return {X, Y, R, G, B, 0}; }
  void Quad(float X0, float Y0, float X1, float Y1, const uint8_t (&C)[4][3]) {
    const LightVertex Strip[4] = {At(X0, Y0, C[0][0], C[0][1], C[0][2]), At(X1, Y0, C[1][0], C[1][1], C[1][2]),
                                  At(X0, Y1, C[2][0], C[2][1], C[2][2]), At(X1, Y1, C[3][0], C[3][1], C[3][2])};
    ASSERT_EQ(Rasteriser->beginScene(), Result::Ok);
    EXPECT_EQ(Rasteriser->drawStrip(Strip), Result::Ok);
    Rasteriser->endScene();
  }

  std::shared_ptr<Surface> Target;
  std::unique_ptr<LightSystem> System;
  std::unique_ptr<LightDevice> Rasteriser;
};

TEST_F(Light, MultipliesWithinTheRectangle) {
  ASSERT_EQ(Target->format(), PixelFormat::Xrgb8888());
  const uint8_t Flat[4][3] = {{128, 64, 0}, {128, 64, 0}, {128, 64, 0}, {128, 64, 0}};
  Quad(2, 2, 6, 5, Flat);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool Inside = x >= 2 && x < 6 && y >= 2 && y < 5;
      EXPECT_EQ(Target->pixelAt(x, y), Inside ? 0x804000u : 0xFFFFFFu) << x << "," << y;
    }
  // Twice: multiplied again (128 x 128 / 255 = 64).
  Quad(2, 2, 6, 5, Flat);
  EXPECT_EQ(Target->pixelAt(2, 2), 0x401000u);
}

// Shading runs across the triangles: the left column has the left corners'
// colour at the pixel centres (whole coordinates), the right edge's colour
// is reached only beyond the last pixel.
TEST_F(Light, ShadesBetweenTheCorners) {
  const uint8_t Ramp[4][3] = {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}};
  Quad(0, 0, 4, 4, Ramp);
  for (int x = 0; x < 4; ++x) {
    const uint32_t Channel = static_cast<uint32_t>(x * 255 / 4.0 + 0.5);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Target->pixelAt(x, y) & 0xFF, Channel) << x << "," << y;
  }
}

// Strips with whole corners against the shading evaluated at every pixel
// centre: the same pixels and the same values, for random corners and
// colours, on both pixel formats.
TEST_F(Light, WholeCornersShadeAsTheFormulaSays) {
  std::mt19937 Random(7);
  for (int Format = 0; Format < 2; ++Format) {
    if (Format == 1) Use565();
    const std::shared_ptr<Surface> Big = Make(40, 30, true);
    std::unique_ptr<LightDevice> Device;
    ASSERT_EQ(System->createDevice(Big, Device), Result::Ok);
    Device->setMultiplyBlend(true);
    for (int Round = 0; Round < 60; ++Round) {
      Big->colorFill(nullptr, 0xFFFFFF);
      LightVertex V[4];
      for (LightVertex& P : V)
        P = At(static_cast<float>(static_cast<int>(Random() % 48) - 4),
               static_cast<float>(static_cast<int>(Random() % 38) - 4), static_cast<uint8_t>(Random()),
               static_cast<uint8_t>(Random()), static_cast<uint8_t>(Random()));
      if (Round % 4 == 3) V[0].X = -30000;  // far corners take 64-bit arithmetic
      if (Round % 8 == 5)                   // one colour all over
        for (LightVertex& P : V) P.Red = P.Green = P.Blue = 90;
      ASSERT_EQ(Device->beginScene(), Result::Ok);
      ASSERT_EQ(Device->drawStrip(V), Result::Ok);
      Device->endScene();
      // The reference: each triangle's own pixels (top-left rule), the
      // colour interpolated in double precision and rounded.
      std::vector<int> Want(40 * 30 * 3, 255);
      for (int T = 0; T < 2; ++T) {
        LightVertex A = V[T], B = V[T + 1], C = V[T + 2];
        const auto Edge = [](const LightVertex& P, const LightVertex& Q, double X, double Y) {
          return (double{Q.X} - P.X) * (Y - P.Y) - (double{Q.Y} - P.Y) * (X - P.X);
        };
        const auto TopLeftEdge = [](const LightVertex& P, const LightVertex& Q) {
          return (P.Y == Q.Y && Q.X > P.X) || Q.Y < P.Y;
        };
        double Area = Edge(A, B, C.X, C.Y);
        if (Area == 0) continue;
        if (Area < 0) std::swap(B, C), Area = -Area;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            const double Wa = Edge(B, C, x, y), Wb = Edge(C, A, x, y), Wc = Edge(A, B, x, y);
            if (Wa < 0 || Wb < 0 || Wc < 0) continue;
            if ((Wa == 0 && !TopLeftEdge(B, C)) || (Wb == 0 && !TopLeftEdge(C, A)) || (Wc == 0 && !TopLeftEdge(A, B)))
              continue;
            const int Corners[3][3] = {{A.Red, B.Red, C.Red}, {A.Green, B.Green, C.Green}, {A.Blue, B.Blue, C.Blue}};
            for (int k = 0; k < 3; ++k) {
              const int L =
                  static_cast<int>((Wa * Corners[k][0] + Wb * Corners[k][1] + Wc * Corners[k][2]) / Area + 0.5);
              int& Channel = Want[(y * 40 + x) * 3 + k];
              Channel = (Channel * L + 127) / 255;
              if (Format == 1) {  // stored in 5 or 6 bits and read back
                const int Max = k == 1 ? 63 : 31;
                Channel = ((Channel >> (k == 1 ? 2 : 3)) * 255 + Max / 2) / Max;
              }
            }
          }
      }
      int Wrong = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          const int* W = &Want[(y * 40 + x) * 3];
          const uint32_t Expected = Format == 0
                                        ? static_cast<uint32_t>(W[0] << 16 | W[1] << 8 | W[2])
                                        : static_cast<uint32_t>((W[0] >> 3) << 11 | (W[1] >> 2) << 5 | W[2] >> 3);
          if (Big->pixelAt(x, y) != Expected && Wrong++ < 3)
            ADD_FAILURE() << "format " << Format << " round " << Round << " pixel " << x << "," << y;
        }
      ASSERT_EQ(Wrong, 0);
    }
  }
}

TEST_F(Light, FaultsAndScenes) {
  const uint8_t Black[4][3] = {};
  // Outside a scene nothing is drawn.
  const LightVertex Strip[4] = {At(0, 0, 0, 0, 0), At(8, 0, 0, 0, 0), At(0, 8, 0, 0, 0), At(8, 8, 0, 0, 0)};
  EXPECT_EQ(Rasteriser->drawStrip(Strip), Result::InvalidParameters);
  GetFaults().LightDrawsNothing = true;
  Quad(0, 0, 8, 8, Black);
  EXPECT_EQ(Target->pixelAt(4, 4), 0xFFFFFFu);
  GetFaults().LightDrawsNothing = false;
  // The viewport clips.
  Rasteriser->setViewport(0, 0, 4, 4);
  Quad(0, 0, 8, 8, Black);
  EXPECT_EQ(Target->pixelAt(3, 3), 0u);
  EXPECT_EQ(Target->pixelAt(4, 4), 0xFFFFFFu);

  GetFaults().NoMultiplyBlend = true;
  EXPECT_FALSE(Rasteriser->capabilities().DestinationBlendSourceColor);
  GetFaults().NoScene = true;
  EXPECT_EQ(Rasteriser->beginScene(), Result::Refused);
  GetFaults().NoLightDevice = true;
  std::unique_ptr<LightDevice> Other;
  EXPECT_EQ(System->createDevice(Target, Other), Result::Refused);
  GetFaults().NoLightDevice = false;
  // Only a surface made as a light target takes a device.
  EXPECT_EQ(System->createDevice(Make(4, 4), Other), Result::InvalidParameters);
  GetFaults().NoLight = true;
  std::unique_ptr<LightSystem> NoSystem;
  EXPECT_EQ(Driver->openLight(NoSystem), Result::Unsupported);
}

// The desktop as the primary surface shows a blit in the clipper's window;
// what the X server then shows is the surface's pixels.
TEST_F(DirectDraw, PresentsInAWindow) {
  std::string Error;
  auto Window = platform::window::MainWindow::Create("Orvek", 64, 48, &Error);
  ASSERT_TRUE(Window) << Error;
  platform::EventLoop Loop;
  Window->show();
  std::shared_ptr<Surface> Primary;
  ASSERT_EQ(Driver->setCooperativeLevel(Window.get(), false), Result::Ok);
  ASSERT_EQ(Driver->createPrimary(0, Primary), Result::Ok);
  std::shared_ptr<Clipper> Clip;
  ASSERT_EQ(Driver->createClipper(Clip), Result::Ok);
  Clip->setWindow(Window.get());
  Primary->setClipper(Clip);
  std::shared_ptr<Surface> Screen = Make(64, 48);
  Screen->colorFill(nullptr, 0x00FF0000);
  Rect Half{32, 0, 64, 48};
  Screen->colorFill(&Half, 0x000000FF);
  int X = 0, Y = 0;
  Window->clientOrigin(&X, &Y);
  Rect OnScreen{X, Y, X + 64, Y + 48};
  platform::window::RgbImage Shot;
  auto Pixel = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * Shot.width + x) * 3;
    return std::array<int, 3>{Shot.rgb[i], Shot.rgb[i + 1], Shot.rgb[i + 2]};
  };
  // Until the X server has mapped the window and shows the whole blit (a
  // few seconds at most on a loaded machine; another test's window on the
  // same display may cover part of it for a while).
  Loop.RunUntil(
      [&] {
        EXPECT_EQ(Primary->blit(&OnScreen, *Screen, nullptr, false), Result::Ok);
        return Window->capture(Shot) && Shot.width == 64 && Shot.height == 48 &&
               Pixel(5, 5) == std::array<int, 3>{255, 0, 0} && Pixel(40, 40) == std::array<int, 3>{0, 0, 255};
      },
      60000);
  if (Shot.width == 0) GTEST_SKIP() << "the window system cannot be read back";
  ASSERT_EQ(Shot.width, 64);
  EXPECT_EQ(Pixel(5, 5), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(40, 40), (std::array<int, 3>{0, 0, 255}));
}

// Two windows on one place, as tests side by side put them, each drawing and
// reading itself back in turn: each reads back its own picture whole,
// although the other lies over it every time.
TEST_F(DirectDraw, AWindowUnderAnotherReadsBackWhole) {
  struct Shown {
    std::unique_ptr<Device> Driver;
    std::unique_ptr<platform::window::MainWindow> Window;
    std::shared_ptr<Surface> Primary, Screen;
    Rect OnScreen;
    platform::window::RgbImage Shot;
  } Shows[2];
  const uint32_t Colours[2] = {0x00FF0000, 0x000000FF};
  for (int i = 0; i < 2; ++i) {
    Shown& S = Shows[i];
    ASSERT_EQ(Device::Create(S.Driver), Result::Ok);
    std::string Error;
    S.Window = platform::window::MainWindow::Create("Orvek", 64, 48, &Error);
    ASSERT_TRUE(S.Window) << Error;
    S.Window->show();
    ASSERT_EQ(S.Driver->setCooperativeLevel(S.Window.get(), false), Result::Ok);
    ASSERT_EQ(S.Driver->createPrimary(0, S.Primary), Result::Ok);
    std::shared_ptr<Clipper> Clip;
    ASSERT_EQ(S.Driver->createClipper(Clip), Result::Ok);
    Clip->setWindow(S.Window.get());
    S.Primary->setClipper(Clip);
    ASSERT_EQ(S.Driver->createSurface(64, 48, Memory::Anywhere, false, S.Screen), Result::Ok);
    S.Screen->colorFill(nullptr, Colours[i]);
  }
  auto Whole = [](const Shown& S, int Red, int Blue) {
    if (S.Shot.width != 64 || S.Shot.height != 48) return false;
    for (size_t i = 0; i < S.Shot.rgb.size(); i += 3)
      if (S.Shot.rgb[i] != Red || S.Shot.rgb[i + 1] != 0 || S.Shot.rgb[i + 2] != Blue) return false;
    return true;
  };
  platform::EventLoop Loop;
  bool Read = true;
  Loop.RunUntil(
      [&] {
        for (Shown& S : Shows) {
          int X = 0, Y = 0;
          S.Window->clientOrigin(&X, &Y);
          S.OnScreen = Rect{X, Y, X + 64, Y + 48};
          EXPECT_EQ(S.Primary->blit(&S.OnScreen, *S.Screen, nullptr, false), Result::Ok);
        }
        Read = true;
        for (Shown& S : Shows) Read = S.Window->capture(S.Shot) && Read;
        return Read && Whole(Shows[0], 255, 0) && Whole(Shows[1], 0, 255);
      },
      20000);
  if (!Read) GTEST_SKIP() << "the window system cannot be read back";
  EXPECT_TRUE(Whole(Shows[0], 255, 0));
  EXPECT_TRUE(Whole(Shows[1], 0, 255));
}

}  // namespace

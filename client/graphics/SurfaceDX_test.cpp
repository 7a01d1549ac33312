/*
 * Runs CSurfaceDX on the platform's DirectDraw layer and checks pixels, creation results and error
 * numbers. SetUp makes only the window; Start creates the surfaces with InitSurfaces and a first
 * InitDevice, and Frame repeats InitDevice as each later frame would. Pixels are read straight
 * from the DirectDraw surfaces and compared with colours converted to the same format. The faults
 * returned by dd::GetFaults are shared between tests and reset around each one; those that concern
 * creation have to be set before Start.
 */
#include "graphics/SurfaceDX.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/ddraw/DirectDraw.h"
#include "platform/events/EventLoop.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"
#include "tools/image/PngWriter.h"

namespace {

namespace dd = platform::ddraw;

constexpr TRGBColor MAGENTA{255, 0, 255};

class SurfaceDXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dd::ResetFaults();
    SetDefaultSettings();
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window) GTEST_SKIP() << "no window: " << Error;
    Handle = Window.get();
  }
  // Surface is null when SetUp skipped the test. ExitSurfaces runs before the object is destroyed,
  // and the window outlives both.
  void TearDown() override {
    if (Surface) Surface->ExitSurfaces();
    Surface.reset();
    dd::ResetFaults();
    SetDefaultSettings();
  }

  // InitSurfaces and the first frame's InitDevice.
  void Start(int VMode = WINDOWED_MODE, TGraphicsMode* GMode = nullptr) {
    Surface = std::make_unique<CSurfaceDX>();
    Surface->InitSurfaces();
    ASSERT_TRUE(Surface->InitDevice(&Handle, VMode, GMode, false));
  }
  bool Frame(int VMode = WINDOWED_MODE, TGraphicsMode* GMode = nullptr) {
    return Surface->InitDevice(&Handle, VMode, GMode, false);
  }
  // Gives the raw value in the surface's own pixel format, so it is compared with Value, which
  // converts a colour for the same surface. Such a check holds at any display depth.
  uint32_t Pixel(int Index, int X, int Y) { return Surface->GetDirectDrawSurface(Index)->pixelAt(X, Y); }
  uint32_t Value(int Index, TRGBColor C) { return Surface->ColorToPixel(Index, C.Red, C.Green, C.Blue); }
  // Looks at each slot, because a set-up that fails half way must also give back the surfaces it
  // had already made and forget their step results.
  void ExpectReleased() {
    for (int i = 0; i < NUMBER_OF_SURFACES; ++i) {
      EXPECT_EQ(Surface->GetDirectDrawSurface(i), nullptr) << i;
      EXPECT_EQ(Surface->GetCreationStepResult(i), 0) << i;
    }
    EXPECT_EQ(Surface->ViewMode, NO_VIEW_MODE);
    EXPECT_EQ(Surface->GetNumberOfPages(), 0);
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  std::unique_ptr<CSurfaceDX> Surface;
};

TEST_F(SurfaceDXTest, CreatesTheSurfacesOfTheWindow) {
  Settings.ConfineFramerate = 75;
  Start();
  EXPECT_EQ(Surface->ViewMode, WINDOWED_MODE);
  EXPECT_EQ(Surface->GetNumberOfPages(), 16);
  EXPECT_TRUE(Surface->CanDrawLight());
  EXPECT_EQ(Surface->FrameRateLimit, 75);
  EXPECT_EQ(Settings.NoStretching, 0);  // the stand-in scales in both directions
  // Rectangles are x, y, width, height. These sizes are the client's own and need not match the
  // memory behind them, as WritesStayInsideTheMemory shows.
  const std::pair<int, TRect> Rects[] = {{SCREEN_SURFACE, {0, 0, 600, 500}},  {TEMP_SURFACE, {0, 0, 480, 352}},
                                         {STRETCH_SURFACE, {0, 0, 550, 440}}, {CACHE_SURFACE, {0, 0, 512, 384}},
                                         {AUTOMAP_SURFACE, {0, 0, 106, 106}}, {SPRITE_SURFACE + 15, {0, 0, 320, 320}}};
  for (const auto& [Index, Expected] : Rects) {
    TRect Out;
    Surface->GetSurfaceRect(Index, Out);
    EXPECT_EQ(Out, Expected) << Index;
  }
  // A step result of 1 is a surface made at the first try, 2 one made by falling back to system
  // memory, and 0 one that was not made.
  for (int i = 0; i < NUMBER_OF_SURFACES; ++i) EXPECT_EQ(Surface->GetCreationStepResult(i), 1) << i;
  // SCREEN_SURFACE is as large as the screen.
  EXPECT_GE(Surface->GetDirectDrawSurface(SCREEN_SURFACE)->width(), 600);
  try {
    TRect Out;
    // 22 is the first index past the last surface. The call has to throw before it fills Out, and
    // the message carries the argument and the condition that failed.
    Surface->GetSurfaceRect(22, Out);
    FAIL() << "no error";
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("(Surface = 22), reason:\nIn(Surface,0,NUMBER_OF_SURFACES-1) [bug0000290]"),
              std::string::npos)
        << Error.getErrorMessage();
  }

  // Every asker sees the reset in the frame of the creation, none in the next.
  for (int Type = 0; Type < 3; ++Type) EXPECT_TRUE(Surface->TakeResetFlag(Type));
  ASSERT_TRUE(Frame());
  for (int Type = 0; Type < 3; ++Type) EXPECT_FALSE(Surface->TakeResetFlag(Type));
}

TEST_F(SurfaceDXTest, NoStretchingFirstRunValue) {
  // A setting of 2 means not yet decided: InitSurfaces turns it into 0 when the hardware scales,
  // and into 1 when it does not or its capabilities cannot be read. A 0 or 1 that is already there
  // stays, even against the hardware.
  const struct {
    bool NoScaling, Unreadable;
    int Before, After;
  } Cases[] = {
      {false, false, 2, 0}, {true, false, 2, 1}, {false, true, 2, 1}, {true, false, 0, 0}, {false, false, 1, 1}};
  for (const auto& Case : Cases) {
    dd::GetFaults().NoHardwareScaling = Case.NoScaling;
    dd::GetFaults().CapabilitiesUnreadable = Case.Unreadable;
    Settings.NoStretching = Case.Before;
    // InitSurfaces alone settles the value, so no device is set up on the window here.
    CSurfaceDX Probe;
    Probe.InitSurfaces();
    EXPECT_EQ(Settings.NoStretching, Case.After);
    EXPECT_EQ(Probe.HasHardwareScaling(), !Case.NoScaling && !Case.Unreadable);
    Probe.ExitSurfaces();
  }
}

TEST_F(SurfaceDXTest, PixelValuesOf565) {
  dd::GetFaults().DisplayBitsPerPixel = 16;
  Start();
  EXPECT_EQ(Surface->ColorToPixel(SCREEN_SURFACE, 255, 255, 255), 0xFFFFu);
  // Each channel keeps its top bits: 8 >> 3 = 1 goes to bit 11, 4 >> 2 = 1 to bit 5 and 8 >> 3 = 1
  // to bit 0, so 0x0800 + 0x0020 + 0x0001 = 0x0821.
  EXPECT_EQ(Surface->ColorToPixel(SCREEN_SURFACE, 8, 4, 8), 0x0821u);
  EXPECT_EQ(CSurfaceDX::ColorToPixel(dd::PixelFormat::Xrgb8888(), 1, 2, 3), 0x010203u);
  // A palette format has no colour channels to fill, so even white gives 0.
  EXPECT_EQ(CSurfaceDX::ColorToPixel(dd::PixelFormat::Indexed8(), 255, 255, 255), 0u);
  Surface->PutPixel(SCREEN_SURFACE, 3, 4, 8, 4, 8);
  EXPECT_EQ(Pixel(SCREEN_SURFACE, 3, 4), 0x0821u);
}

TEST_F(SurfaceDXTest, WritesFillsAndKeyedCopies) {
  Start();
  // Alpha 0 is stored as dark grey; alpha 1 is a colour.
  const uint8_t Rgba[8] = {10, 20, 30, 0, 10, 20, 30, 1};
  Surface->WritePixels(AUTOMAP_SURFACE, TRect{0, 0, 2, 1}, Rgba, true);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 0, 0), Value(AUTOMAP_SURFACE, {64, 64, 64}));
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 1, 0), Value(AUTOMAP_SURFACE, {10, 20, 30}));
  // Fills are opaque whatever the alpha; Clear leaves the surface alone.
  Surface->FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 4, 4}, 200, 100, 50, 100);
  Surface->Clear(AUTOMAP_SURFACE, 0, 0, 0, 255);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 3, 3), Value(AUTOMAP_SURFACE, {200, 100, 50}));
  // A length of 3 from x = 0 covers x = 0 to 2, so (3, 5) has to stay 0. The vertical line below
  // likewise ends at y = 2.
  Surface->DrawHorizontalLine(AUTOMAP_SURFACE, 0, 5, 3, 1, 1, 1);
  Surface->DrawVerticalLine(AUTOMAP_SURFACE, 5, 0, 3, 2, 2, 2);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 2, 5), Value(AUTOMAP_SURFACE, {1, 1, 1}));
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 3, 5), 0u);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 5, 2), Value(AUTOMAP_SURFACE, {2, 2, 2}));
  // Only the overlap is filled: 10 to 19 cut by 15 to 16 leaves x and y of 15 and 16, so (14, 15)
  // stays untouched.
  Surface->FillRectangleClipped(AUTOMAP_SURFACE, TRect{10, 10, 10, 10}, 9, 9, 9, TRect{15, 15, 2, 2}, 255);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 14, 15), 0u);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 16, 16), Value(AUTOMAP_SURFACE, {9, 9, 9}));

  // A keyed copy leaves the key colour out.
  const uint8_t Sprite[12] = {255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0};
  // The four pixels are key, red, key, green, so each key pixel has a coloured neighbour that
  // would show an offset by one.
  Surface->WritePixels(SPRITE_SURFACE, TRect{0, 0, 4, 1}, Sprite, false);
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 20, 20}, 0, 0, 255, 255);
  Surface->CopyTransparent(SCREEN_SURFACE, 10, 10, SPRITE_SURFACE, TRect{0, 0, 4, 1}, MAGENTA);
  // The result over a blue ground: the two key pixels let the blue through, the other two replace
  // it.
  const TRGBColor Row[4] = {{0, 0, 255}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(SCREEN_SURFACE, 10 + x, 10), Value(SCREEN_SURFACE, Row[x])) << x;
  // A plain copy takes everything.
  Surface->Copy(SCREEN_SURFACE, 10, 11, SPRITE_SURFACE, TRect{0, 0, 4, 1});
  EXPECT_EQ(Pixel(SCREEN_SURFACE, 10, 11), Value(SCREEN_SURFACE, MAGENTA));

  // The scaled keyed copy: twice the size, the key still left out and the
  // fill colour nowhere.
  Surface->FillRectangle(SCREEN_SURFACE, TRect{100, 100, 8, 2}, 0, 0, 255, 255);
  Surface->StretchCopyTransparent(SCREEN_SURFACE, TRect{100, 100, 8, 2}, SPRITE_SURFACE, TRect{0, 0, 4, 1}, MAGENTA,
                                  TRGBColor{1, 2, 3});
  // Each source pixel becomes two columns wide and two rows high, so x / 2 finds its colour: x = 2
  // and 3 both show the red one.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(Pixel(SCREEN_SURFACE, 100 + x, 100 + y), Value(SCREEN_SURFACE, Row[x / 2])) << x << "," << y;
}

TEST_F(SurfaceDXTest, LightMultipliesOnlyTheTempSurface) {
  Start();
  ASSERT_TRUE(Surface->CanDrawLight());
  const TRect Area{0, 0, 32, 32};
  // Equal corners make the light flat, and white times a colour is that colour, so the pixel must
  // come out as exactly 128, 64, 0.
  const TRGBColor Corners[4] = {{128, 64, 0}, {128, 64, 0}, {128, 64, 0}, {128, 64, 0}};
  for (int Index : {TEMP_SURFACE, CACHE_SURFACE}) {
    Surface->FillRectangle(Index, TRect{0, 0, 40, 40}, 255, 255, 255, 255);
    Surface->ModulateRectangles(Index, 1, &Area, Corners);
    EXPECT_EQ(Pixel(Index, 5, 5),
              Value(Index, Index == TEMP_SURFACE ? TRGBColor{128, 64, 0} : TRGBColor{255, 255, 255}))
        << Index;
    // The area covers 0 to 31, so (32, 32) is the first pixel past its corner and keeps its white.
    EXPECT_EQ(Pixel(Index, 32, 32), Value(Index, {255, 255, 255}));
  }
}

// A rasteriser whose self-test fails, or that lacks the multiply blend, only
// turns the light off: TEMP_SURFACE is then a plain surface in the same
// creation slot.
TEST_F(SurfaceDXTest, LightSetUpFailuresDisableTheLight) {
  for (int Fault = 0; Fault < 4; ++Fault) {
    // Clears the fault of the round before, so that each round tests one cause alone.
    dd::ResetFaults();
    dd::Faults& F = dd::GetFaults();
    (Fault == 0   ? F.LightDrawsNothing
     : Fault == 1 ? F.NoMultiplyBlend
     : Fault == 2 ? F.NoLightDevice
                  : F.NoLight) = true;
    Start();
    EXPECT_FALSE(Surface->CanDrawLight()) << Fault;
    ASSERT_NE(Surface->GetDirectDrawSurface(TEMP_SURFACE), nullptr);
    // Step 2 belongs to TEMP_SURFACE. It counts as made at the first try although the light is
    // missing, and the 16 pages and all 22 steps follow as usual.
    EXPECT_EQ(Surface->GetCreationStepResult(2), 1);
    EXPECT_EQ(Surface->GetNumberOfPages(), 16);
    EXPECT_EQ(CreationCounter, 22);
    Surface->ExitSurfaces();
  }
}

// Writes past a surface's memory change nothing outside it, also where the
// client's rectangle has outgrown the memory.
TEST_F(SurfaceDXTest, WritesStayInsideTheMemory) {
  // A screen smaller than the 600 x 500 window gives SCREEN_SURFACE less memory than its rectangle
  // claims. This has to be set before Start creates the surface.
  dd::GetFaults().ScreenWidth = 320;
  dd::GetFaults().ScreenHeight = 240;
  Start();
  TRect Screen;
  Surface->GetSurfaceRect(SCREEN_SURFACE, Screen);
  ASSERT_EQ(Screen, (TRect{0, 0, 600, 500}));
  ASSERT_EQ(Surface->GetDirectDrawSurface(SCREEN_SURFACE)->width(), 320);

  Surface->PutPixel(AUTOMAP_SURFACE, 106, 0, 255, 255, 255);  // y x pitch + x would be (0, 1)
  Surface->PutPixel(AUTOMAP_SURFACE, -1, 1, 255, 255, 255);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 0, 1), 0u);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 105, 0), 0u);
  std::vector<uint8_t> White(10 * 10 * 3, 255);
  // The block runs from 100 to 109 and the surface ends at 105, so only its first 6 x 6 pixels may
  // be stored.
  Surface->WritePixels(AUTOMAP_SURFACE, TRect{100, 100, 10, 10}, White.data(), false);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 105, 105), Value(AUTOMAP_SURFACE, {255, 255, 255}));
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 99, 105), 0u);
  const TRGBColor Colors[4] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  // Starting at -5, source pixel (9, 9) lands on (4, 4). White comes back as 254, which is what
  // 255 x 255 / 256 gives when cut to a whole number; the three black colours add nothing.
  Surface->WriteColoredPixels(AUTOMAP_SURFACE, TRect{-5, -5, 10, 10}, White.data(), nullptr, Colors);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 4, 4), Value(AUTOMAP_SURFACE, {254, 254, 254}));

  // The whole rectangle of SCREEN_SURFACE, which is larger than its memory.
  Surface->FillRectangle(SCREEN_SURFACE, Screen, 10, 20, 30, 255);
  // Inside the rectangle of 600 x 500 but outside the memory of 320 x 240, so the write has to be
  // dropped.
  Surface->PutPixel(SCREEN_SURFACE, 599, 499, 1, 1, 1);
  std::vector<uint8_t> Block(50 * 50 * 3, 7);
  Surface->WritePixels(SCREEN_SURFACE, TRect{300, 200, 50, 50}, Block.data(), false);
  // Both writes are cut off at x = 319 and y = 239. The copy starts at (310, 230), so (319, 239)
  // shows automap pixel (9, 9), while (319, 229), one row above the copy, keeps the 7 from the
  // block.
  Surface->Copy(SCREEN_SURFACE, 310, 230, AUTOMAP_SURFACE, TRect{0, 0, 106, 106});
  EXPECT_EQ(Pixel(SCREEN_SURFACE, 319, 229), Value(SCREEN_SURFACE, {7, 7, 7}));
  EXPECT_EQ(Pixel(SCREEN_SURFACE, 319, 239), Pixel(AUTOMAP_SURFACE, 9, 9));
  EXPECT_EQ(Pixel(SCREEN_SURFACE, 0, 0), Value(SCREEN_SURFACE, {10, 20, 30}));
  platform::sys::FakeClock Clock;
  Surface->Present();
}

// A busy surface is asked again after zero sleeps until it takes the write.
TEST_F(SurfaceDXTest, BusySurfacesAreWaitedFor) {
  Start();
  // Made after Start so that sleeps during the set-up are not counted.
  platform::sys::FakeClock Clock;
  dd::GetFaults().BusyAnswers = 3;
  Surface->PutPixel(AUTOMAP_SURFACE, 1, 1, 255, 0, 0);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 1, 1), Value(AUTOMAP_SURFACE, {255, 0, 0}));
  // One sleep for each busy answer, and each of zero length, which gives up the time slice without
  // adding a delay.
  EXPECT_EQ(Clock.sleeps(), 3u);
  EXPECT_EQ(Clock.sleptNanoseconds(), 0u);
  dd::GetFaults().BusyAnswers = 2;
  Surface->FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 1, 1}, 0, 255, 0, 255);
  EXPECT_EQ(Pixel(AUTOMAP_SURFACE, 0, 0), Value(AUTOMAP_SURFACE, {0, 255, 0}));
  // The clock keeps counting: 3 sleeps from the pixel and 2 from the fill.
  EXPECT_EQ(Clock.sleeps(), 5u);
}

TEST_F(SurfaceDXTest, LostSurfacesAndExclusiveModeElsewhere) {
  Start();
  // A second frame clears the reset flag of the creation, so the flag seen further down can only
  // come from the lost surfaces.
  ASSERT_TRUE(Frame());
  dd::Surface* Before = Surface->GetDirectDrawSurface(CACHE_SURFACE);
  dd::LoseAllSurfaces();
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(Surface->IsLost());
  // Surfaces lost between frames are made anew within one InitDevice, so the old pointer is no
  // longer valid. Only the reset flag tells callers that their contents are gone.
  EXPECT_NE(Surface->GetDirectDrawSurface(CACHE_SURFACE), Before);
  EXPECT_TRUE(Surface->TakeResetFlag(1));

  dd::SetExclusiveElsewhere(true);
  // While another program holds exclusive mode, InitDevice still returns true but leaves the
  // engine lost. Nothing is made anew, so the reset flag stays clear until the mode is free again.
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Surface->IsLost());
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Surface->IsLost());
  EXPECT_FALSE(Surface->TakeResetFlag(1));
  dd::SetExclusiveElsewhere(false);
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(Surface->IsLost());
  EXPECT_TRUE(Surface->TakeResetFlag(0));
  EXPECT_EQ(Surface->GetDirectDrawSurface(SCREEN_SURFACE)->isLost(), dd::Result::Ok);
}

// The numbered errors of the video set-up; each leaves no surface behind.
TEST_F(SurfaceDXTest, SetUpFailuresGiveTheirErrorNumbers) {
  // A 640 x 480 screen of 32-bit pixels makes the sizes easy to count.
  const uint64_t Screen = 640 * 4 * 480, Temp = 480 * 4 * 352, Stretch = 550 * 4 * 440, Cache = 512 * 4 * 384,
                 Automap = 424 * 106, Page = 320 * 4 * 320;
  TGraphicsMode Mode{640, 480, 32, 0};
  struct TCase {
    int Error;
    std::function<void(dd::Faults&)> Set;
    bool Fullscreen;
  };
  // Without video memory the system budget decides which surface fails, as each budget pays
  // exactly for those before it. Screen is 1228800 bytes and Temp 675840; a budget of their sum,
  // 1904640, leaves nothing for Stretch, which gives error 16.
  const TCase Cases[] = {
      {8, [](dd::Faults& F) { F.NoDriver = true; }, false},
      {9, [](dd::Faults& F) { F.DisplayBitsPerPixel = 8; }, false},
      {10, [](dd::Faults& F) { F.NoClipper = true; }, false},
      {11, [](dd::Faults& F) { F.RefuseCooperativeLevel = true; }, false},
      {12, [](dd::Faults& F) { F.RefuseDisplayMode = true; }, true},
      {13, [](dd::Faults& F) { F.NoPrimary = true; }, false},
      {14, [](dd::Faults& F) { F.NoBackBuffer = true; }, true},
      {14, [](dd::Faults& F) { F.VideoMemoryBudget = F.SystemMemoryBudget = 0; }, false},
      {15,
       [=](dd::Faults& F) {
         F.NoLight = true;
         F.VideoMemoryBudget = 0;
         F.SystemMemoryBudget = Screen;
       },
       false},
      {16,
       [=](dd::Faults& F) {
         F.VideoMemoryBudget = 0;
         F.SystemMemoryBudget = Screen + Temp;
       },
       false},
      {17,
       [=](dd::Faults& F) {
         F.VideoMemoryBudget = 0;
         F.SystemMemoryBudget = Screen + Temp + Stretch;
       },
       false},
      {18,
       [=](dd::Faults& F) {
         F.VideoMemoryBudget = 0;
         F.SystemMemoryBudget = Screen + Temp + Stretch + Cache;
       },
       false},
      // Page 3 fails even with the fallback.
      {19,
       [=](dd::Faults& F) {
         // Pays for every surface before the pages and for three of them, so pages 0 to 2 are made
         // and the next one raises 19.
         F.VideoMemoryBudget = 0;
         F.SystemMemoryBudget = Screen + Temp + Stretch + Cache + Automap + 3 * Page;
       },
       false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Error);
    dd::ResetFaults();
    dd::GetFaults().ScreenWidth = 640;
    dd::GetFaults().ScreenHeight = 480;
    // Applied after the reset and the screen size, so that a case has the last word on the faults.
    Case.Set(dd::GetFaults());
    Surface = std::make_unique<CSurfaceDX>();
    int Raised = 0;
    try {
      // Both calls are inside the try because a missing driver and a refused surface are met at
      // different stages of the set-up.
      Surface->InitSurfaces();
      Surface->InitDevice(&Handle, Case.Fullscreen ? FULLSCREEN_MODE : WINDOWED_MODE, &Mode, false);
    } catch (PROGRAM_ERROR Error) {
      Raised = Error;
    }
    EXPECT_EQ(Raised, Case.Error);
    ExpectReleased();
    Surface->ExitSurfaces();
  }
}

TEST_F(SurfaceDXTest, PagesBeyondTheEighthOnlyInVideoMemory) {
  dd::GetFaults().ScreenWidth = 640;
  dd::GetFaults().ScreenHeight = 480;
  // Everything in system memory: the eight pages that may go there.
  dd::GetFaults().VideoMemoryBudget = 0;
  Start();
  EXPECT_EQ(Surface->GetNumberOfPages(), 8);
  EXPECT_EQ(Surface->GetCreationStepResult(0), 1);
  // Step 0 is the primary surface, steps 1 to 5 are the other surfaces before the pages, and 6 to
  // 13 are the eight pages. All but the primary fell back to system memory.
  for (int i = 1; i < 14; ++i) EXPECT_EQ(Surface->GetCreationStepResult(i), 2) << i;
  // Step 14 would be the ninth page. It may live in video memory only, so its failure ends the
  // list of pages without an error.
  EXPECT_EQ(Surface->GetCreationStepResult(14), 0);
  Surface->ExitSurfaces();

  // Video memory for ten pages beside the other surfaces.
  dd::GetFaults().VideoMemoryBudget =
      640 * 4 * 480 + 480 * 4 * 352 + 550 * 4 * 440 + 512 * 4 * 384 + 424 * 106 + 10 * 320 * 4 * 320;
  Start();
  EXPECT_EQ(Surface->GetNumberOfPages(), 10);
  // Ten pages take steps 6 to 15, so 15 is the last one made and 16 the first one missing.
  EXPECT_EQ(Surface->GetCreationStepResult(15), 1);
  EXPECT_EQ(Surface->GetCreationStepResult(16), 0);
}

TEST_F(SurfaceDXTest, DisplayModesOfAtLeast640x480And16Bits) {
  // Here the order is width, height, refresh rate, bits; in the TGraphicsMode values below the
  // bits come before the rate. 640 x 400 is too low and the first 800 x 600 has only 8 bits. A
  // refresh rate of 0 is no reason to drop a mode.
  dd::GetFaults().ModeList = std::vector<platform::sys::DisplayMode>{
      {640, 400, 60, 32}, {800, 600, 60, 8}, {800, 600, 75, 32}, {1024, 768, 0, 16}, {640, 480, 60, 16}};
  Start();
  std::unique_ptr<TGraphicsMode[]> List;
  ASSERT_EQ(Surface->GetDisplayModes(List), 3);
  EXPECT_EQ(List[0], (TGraphicsMode{800, 600, 32, 75}));
  EXPECT_EQ(List[1], (TGraphicsMode{1024, 768, 16, 0}));
  EXPECT_EQ(List[2], (TGraphicsMode{640, 480, 16, 60}));
  dd::GetFaults().ModeListFails = true;
  // A failed listing also clears the pointer, so the list from the call before cannot be mistaken
  // for a current one.
  EXPECT_EQ(Surface->GetDisplayModes(List), 0);
  EXPECT_EQ(List, nullptr);
}

// Full screen: a flipping chain whose back buffer is SCREEN_SURFACE; a flip
// that is still drawing is asked again after a zero sleep.
TEST_F(SurfaceDXTest, FullscreenFlips) {
  Settings.ConfineFramerate = 250;  // no limit: pacing does not sleep
  TGraphicsMode Mode{640, 480, 32, 0};
  Start(FULLSCREEN_MODE, &Mode);
  EXPECT_EQ(Surface->ViewMode, FULLSCREEN_MODE);
  EXPECT_TRUE(Window->fullscreen());
  TRect Screen;
  Surface->GetSurfaceRect(SCREEN_SURFACE, Screen);
  EXPECT_EQ(Screen, (TRect{0, 0, 640, 480}));
  EXPECT_EQ(Surface->GetWindowRect(), (TEdgeRect{0, 0, 640, 480}));
  platform::sys::FakeClock Clock;
  Surface->FillRectangle(SCREEN_SURFACE, Screen, 255, 0, 0, 255);
  // Present has to use up both answers before the flip succeeds, with one zero sleep or more for
  // each, hence the count of 0 and at least 2 sleeps below.
  dd::GetFaults().StillDrawingAnswers = 2;
  Surface->Present();
  EXPECT_EQ(dd::GetFaults().StillDrawingAnswers, 0);
  EXPECT_GE(Clock.sleeps(), 2u);
  // The shown frame's pixels went to the front; the back buffer has the old
  // front's.
  EXPECT_EQ(Pixel(PRIMARY_SURFACE, 5, 5), Value(PRIMARY_SURFACE, {255, 0, 0}));
  // A flip swaps the two buffers, so a frame has to be drawn in full each time: what was drawn
  // last is now in front.
  EXPECT_EQ(Pixel(SCREEN_SURFACE, 5, 5), 0u);
  // The same mode again keeps the surfaces; the window mode gives the
  // desktop back.
  ASSERT_TRUE(Frame(FULLSCREEN_MODE, &Mode));
  // Only surfaces that were made anew set the flag, so a clear flag shows that the old ones were
  // kept.
  EXPECT_FALSE(Surface->TakeResetFlag(1));
  ASSERT_TRUE(Frame(WINDOWED_MODE));
  EXPECT_EQ(Surface->ViewMode, WINDOWED_MODE);
  EXPECT_FALSE(Window->fullscreen());
}

// The engine presents a frame in a real window; the screenshot of what the
// X server shows goes to the test's output folder.
TEST_F(SurfaceDXTest, PresentsAFrameInAWindow) {
  platform::EventLoop Loop;
  Window->show();
  Start();
  platform::sys::FakeClock Clock;
  TRect Screen;
  Surface->GetSurfaceRect(SCREEN_SURFACE, Screen);
  ASSERT_EQ(Screen, (TRect{0, 0, 600, 500}));

  // A 32 x 32 sprite: a yellow diamond on the key colour.
  std::vector<uint8_t> Sprite(32 * 32 * 3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The points less than 14 steps from (16, 16), counted along rows and columns. The corner
      // (1, 1) is 15 + 15 = 30 steps away and gets the key colour.
      const bool Inside = std::abs(x - 16) + std::abs(y - 16) < 14;
      uint8_t* P = &Sprite[(y * 32 + x) * 3];
      // Red is 255 in both colours; green and blue decide between yellow (255, 220, 0) and the key
      // (255, 0, 255).
      P[0] = 255;
      P[1] = Inside ? 220 : 0;
      P[2] = Inside ? 0 : 255;
    }
  Surface->WritePixels(SPRITE_SURFACE, TRect{0, 0, 32, 32}, Sprite.data(), false);
  auto Draw = [&] {
    Surface->FillRectangle(SCREEN_SURFACE, Screen, 0, 64, 0, 255);
    // Four pixels thick from x = 20, so the frame covers x = 20 to 23: (21, 100) is white and (25,
    // 100) already shows the green behind it.
    Surface->DrawFrame(SCREEN_SURFACE, TRect{20, 20, 560, 460}, 4, 255, 255, 255);
    Surface->FillRectangle(SCREEN_SURFACE, TRect{50, 50, 100, 80}, 200, 0, 0, 255);
    for (int i = 0; i < 10; ++i)
      Surface->CopyTransparent(SCREEN_SURFACE, 60 + 40 * i, 200, SPRITE_SURFACE, TRect{0, 0, 32, 32}, MAGENTA);
    // Three times the size: (298, 348) lies 48 pixels in, and 48 / 3 = 16 is the sprite's middle.
    // (252, 302) falls on sprite pixel (0, 0), which is the key colour and leaves the green.
    Surface->StretchCopyTransparent(SCREEN_SURFACE, TRect{250, 300, 96, 96}, SPRITE_SURFACE, TRect{0, 0, 32, 32},
                                    MAGENTA, TRGBColor{1, 2, 3});
  };
  platform::window::RgbImage Shot;
  auto At = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 600 + x) * 3;
    return TRGBColor{Shot.rgb[i], Shot.rgb[i + 1], Shot.rgb[i + 2]};
  };
  // The points the frame must show, with their colours.
  const std::vector<std::pair<TPoint, TRGBColor>> Expected = {
      {{5, 5}, {0, 64, 0}},        {{21, 100}, {255, 255, 255}},                              // the frame
      {{25, 100}, {0, 64, 0}},     {{100, 90}, {200, 0, 0}},     {{76, 216}, {255, 220, 0}},  // a sprite's middle
      {{61, 201}, {0, 64, 0}},                                                                // its keyed corner
      {{298, 348}, {255, 220, 0}},                                                            // the stretched one
      {{252, 302}, {0, 64, 0}}};
  auto ShowsFrame = [&] {
    // This comes before any call of At, which assumes rows of 600 pixels and would read past the
    // end of a smaller picture.
    if (Shot.width != 600 || Shot.height != 500) return false;
    for (const auto& [Point, Color] : Expected)
      if (!(At(Point.x, Point.y) == Color)) return false;
    return true;
  };
  // Frames until the X server has mapped the window and shows a whole one (a
  // few seconds at most on a loaded machine: a read-back can catch the window
  // before the presented picture has reached it).
  Loop.RunUntil(
      [&] {
        // The whole frame is drawn again in each round, so it does not matter which of the
        // presented frames a capture catches.
        EXPECT_TRUE(Frame());
        Draw();
        Surface->Present();
        return Window->capture(Shot) && ShowsFrame();
      },
      60000);
  // A width of 0 means that no capture ever delivered a picture. The test then skips, since
  // nothing is known about the frame.
  if (Shot.width == 0) GTEST_SKIP() << "the window system cannot be read back";
  const std::filesystem::path Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_graphics";
  std::filesystem::create_directories(Folder);
  // Written before the checks that follow, so the picture is there to look at when they fail.
  EXPECT_TRUE(tools::image::WritePng((Folder / "SurfaceDX-frame.png").string(), Shot.width, Shot.height, Shot.rgb));

  // Stops the test on a wrong size, because the loop below indexes the picture through At.
  ASSERT_EQ(Shot.width, 600);
  ASSERT_EQ(Shot.height, 500);
  for (const auto& [Point, Color] : Expected)
    EXPECT_EQ(At(Point.x, Point.y), Color) << "at " << Point.x << "," << Point.y;
}

}  // namespace

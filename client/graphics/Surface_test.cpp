/*
 * Tests how the client picks and makes its drawing surface, paces frames, splits drawing calls,
 * prepares the device and reports frame statistics. Most tests run the shared base code on a
 * recording surface that logs calls as text, then compare the log with an expected sequence. The
 * engine choice, the current surface and the settings are globals, so the fixture resets them
 * around each test. Tests reach the engine through hooks: a surface maker, a set of probes and
 * platform fault switches, which have to be set before the call under test.
 */
#include "graphics/Surface.h"

#include <gtest/gtest.h>

#include <optional>

#include "graphics/RecordingSurface.h"
#include "graphics/SurfaceDX.h"
#include "graphics/SurfaceGL.h"
#include "graphics/surfaceDX9.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/gl/OpenGL.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "protocol/CommandCapture.h"
#include "protocol/LoginPackets.h"
#include "support/CommandLineHelper.h"
#include "support/FrameStatistics.h"
#include "support/Preferences.h"

namespace {

// Puts the engine state back after every test.
class SurfaceTest : public ::testing::Test {
 protected:
  // Resetting before the test as well clears what a test outside this fixture may have left in the
  // globals.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    SetEngineProbes({});
    platform::d3d9::ResetFaults();
    SetDefaultSettings();
    // -1 stands for no engine on the command line, so the choice falls to the setting and the
    // probes.
    EngineOption = -1;
    curEngine = 0;
    RendererCapabilities = 0;
    OpenGLRendererText->clear();
    OpenGLVersionText->clear();
    OpenGLExtensionsText->clear();
    CSurface::ResetFrameRateMeasurement();
  }
};

// ---------------------------------------------------------------------------
// Engine choice.

struct TChoiceCase {
  const char* Name;
  int Option;   // "engine" on the command line, -1 none
  int Setting;  // "Engine"
  bool Direct3DLoads;
  // The answer of the recording surface's TestEngine. It matters when the library loads, since
  // otherwise no probe surface is made.
  bool Direct3DPasses;
  bool FormatFound;
  // A generic format is one drawn in software. The row with a generic format ends on engine 0 with
  // no capability, although the OpenGL probe itself would succeed.
  bool Generic;
  bool OpenGLProbe;
  int Engine;  // curEngine and the "Engine" setting afterwards
  // Bits found by probing: 1 for a usable OpenGL, 2 for a passed Direct3D 9 test, so 3 means both.
  // A command line choice of 0 to 2 skips the probes and leaves 0.
  int Capabilities;
};

TEST_F(SurfaceTest, EngineChoiceMatrix) {
  std::string Error;
  auto MainWindow = platform::window::MainWindow::Create("Orvek", 64, 64, &Error);
  // The OpenGL probe is not faked but runs on this window, so without a window that supports
  // OpenGL the rows would say nothing.
  if (!MainWindow || !MainWindow->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
  const TChoiceCase Cases[] = {
      {"command line 1 without any probe", 1, -1, true, true, true, false, true, 1, 0},
      {"command line 0", 0, 2, true, true, true, false, true, 0, 0},
      {"command line out of range leaves the setting", 7, 1, false, false, true, false, true, 1, 1},
      {"automatic prefers Direct3D 9", -1, -1, true, true, true, false, true, 2, 3},
      {"a failing Direct3D 9 makes the choice automatic", -1, 0, true, false, true, false, true, 1, 1},
      {"chosen OpenGL stays with Direct3D 9 usable", -1, 1, true, true, true, false, true, 1, 3},
      {"chosen OpenGL in software falls back", -1, 1, false, false, true, true, true, 0, 0},
      {"chosen Direct3D 9 missing falls to OpenGL", -1, 2, false, false, true, false, true, 1, 1},
      {"chosen Direct3D 9 without OpenGL", -1, 2, true, true, false, false, false, 2, 2},
      {"no pixel format at all goes on to the last step", -1, -1, false, false, false, false, false, 0, 0},
      {"OpenGL probe fails", -1, -1, false, false, true, false, false, 0, 0},
      {"chosen DirectDraw stays", -1, 0, false, false, true, false, true, 0, 1},
  };
  for (const TChoiceCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // All rows share one test body, so the globals have to be put back for each row. Otherwise the
    // capabilities and the setting of one row would reach the next.
    Reset();
    EngineOption = Case.Option;
    Settings.Engine = Case.Setting;
    int Made = 0;
    SetSurfaceMaker([&](int Engine) {
      ++Made;
      // OpenGL is probed without a surface of its own, so the maker must not be asked for another
      // engine.
      EXPECT_EQ(Engine, ENGINE_DIRECTX9);
      auto* Probe = new CRecordingSurface;
      Probe->TestAnswer = Case.Direct3DPasses;
      return Probe;
    });
    // The library is there or not; the recording surface's test answers.
    platform::d3d9::GetFaults().NoLibrary = !Case.Direct3DLoads;
    TEngineProbes Probes;
    // The lambdas hold references to Case and Made, so these hooks are good for this pass of the
    // loop. Reset replaces them at the start of the next row and in TearDown.
    Probes.ChoosePixelFormat = [&](TWindowHandle) {
      platform::window::PixelFormatAnswer Answer;
      Answer.Found = Case.FormatFound;
      Answer.Generic = Case.Generic;
      return Answer;
    };
    SetEngineProbes(Probes);
    // The OpenGL probe runs for real on the window; the driver's off-screen
    // buffer decides it.
    platform::gl::ResetFaults();
    platform::gl::GetFaults().NoOffscreenBuffer = !Case.OpenGLProbe;
    TWindowHandle Window = MainWindow.get();
    SelectRenderEngine(&Window);
    // Reset clears the Direct3D faults but not the OpenGL ones, so the missing off-screen buffer
    // has to be cleared here, or it would reach later tests.
    platform::gl::ResetFaults();
    EXPECT_EQ(curEngine, Case.Engine);
    EXPECT_EQ(Settings.Engine, Case.Engine);
    EXPECT_EQ(RendererCapabilities, Case.Capabilities);
    EXPECT_EQ(curSurface, nullptr);  // the probe's surface is gone again
    // Options 0, 1 and 2 are taken as given. Both -1 and the out-of-range 7 go on to probing, yet
    // the row with 7 expects no surface, because its library does not load.
    const bool Probed = !In(Case.Option, 0, 2);
    EXPECT_EQ(Made, Probed && Case.Direct3DLoads ? 1 : 0);
  }
}

// A probe surface that raises instead of answering.
class CBrokenProbe : public CRecordingSurface {
 public:
  // Raises a TMyException, a different type from the PROGRAM_ERROR that the caller of
  // SelectRenderEngine has to receive.
  bool TestEngine() override { throw TMyException(__FILE__, __LINE__, "broken"); }
};

TEST_F(SurfaceTest, EngineChoiceTurnsAFailedProbeIntoStartupError13) {
  // The fixture has left the option at -1, so probing does run and meets the raising surface.
  SetSurfaceMaker([](int) { return new CBrokenProbe; });
  TWindowHandle Window = nullptr;
  try {
    SelectRenderEngine(&Window);
    FAIL() << "no error";
  } catch (PROGRAM_ERROR Error) {
    // The exception from the probe must come out as the start-up error number. Any other exception
    // type would pass this handler and fail the test.
    EXPECT_EQ(Error, 13);
  }
}

// Each engine number gets its surface; an unknown engine makes none.
TEST_F(SurfaceTest, CurrentSurfaceByEngine) {
  for (int Engine : {0, 1, 2}) {
    // GetCurrentSurface keeps the surface it has made, so without this the second engine would get
    // the first engine's surface.
    SurfaceExitInstance();
    curEngine = Engine;
    CSurface* Made = GetCurrentSurface();
    if (Engine == ENGINE_OPENGL)
      EXPECT_NE(dynamic_cast<CSurfaceGL*>(Made), nullptr);
    else if (Engine == ENGINE_DIRECTX9)
      EXPECT_NE(dynamic_cast<CSurfaceDX9*>(Made), nullptr);
    else
      EXPECT_NE(dynamic_cast<CSurfaceDX*>(Made), nullptr);
    // A second call hands out the same object instead of making another one.
    EXPECT_EQ(GetCurrentSurface(), Made);
    EXPECT_EQ(curEngine, Engine);
  }
  // The message below prints the surface pointer as sixteen zeros, so no surface may be left from
  // the loop. The sixteen digits also mean that the test expects 64-bit pointers.
  SurfaceExitInstance();
  curEngine = 3;
  try {
    GetCurrentSurface();
    FAIL() << "no error";
  } catch (const TMyException& Error) {
    const std::string Message = Error.getErrorMessage();
    EXPECT_NE(Message.find("exception occurred (curSurface = 0000000000000000) (curEngine = 3)"), std::string::npos)
        << Message;
    EXPECT_NE(Message.find("curSurface != NULL"), std::string::npos) << Message;
  }
  EXPECT_STREQ(GetEngineShortName(0), "DX5");
  EXPECT_STREQ(GetEngineShortName(1), "OGL");
  EXPECT_STREQ(GetEngineShortName(2), "DX9");
  EXPECT_STREQ(GetEngineShortName(-1), "<?>");
}

// ---------------------------------------------------------------------------
// Pacing.

TEST_F(SurfaceTest, FrameRateLimits) {
  CRecordingSurface Surface;
  // Limits below 10 rise to 10, those from 10 to 200 stay, and those above 200 become 0xFFFF,
  // which is as good as no limit. The frame time follows in milliseconds: 200 frames a second give
  // 5 ms.
  const std::pair<int, int> Cases[] = {{9, 10}, {10, 10}, {200, 200}, {201, 0xFFFF}, {-5, 10}};
  for (const auto& [Limit, Expected] : Cases) {
    Surface.SetFrameRateLimit(Limit);
    EXPECT_EQ(Surface.FrameRateLimit, Expected) << Limit;
    EXPECT_DOUBLE_EQ(Surface.FrameTime, 1000.0 / Expected) << Limit;
  }
}

TEST_F(SurfaceTest, FramePacingOnAFakeClock) {
  // The clock counts nanoseconds and moves when the code sleeps or the test advances it, so the
  // sleeps can be checked to the nanosecond.
  platform::sys::FakeClock Clock(10000000000ULL);  // 10 s
  CRecordingSurface Surface;
  Surface.InitBase();
  // InitBase sets the limit to 0xFFFF, so a limit of one's own has to be set after it.
  EXPECT_EQ(Surface.FrameRateLimit, 0xFFFF);
  Surface.SetFrameRateLimit(50);  // 20 ms a frame
  // The first frame anchors the deadline at the present without waiting.
  Surface.WaitForNextFrame();
  // Read after the first wait. The deadline lies 1 µs before this moment, which is why the next
  // sleep comes out just short of a full frame.
  const double Anchor = static_cast<double>(GetMicrosecondTime());
  EXPECT_DOUBLE_EQ(Surface.FrameDeadline, Anchor - 1);
  EXPECT_EQ(Clock.sleptNanoseconds(), 0u);
  // At once again: it sleeps the rest of the frame time, cut to whole ms.
  Surface.WaitForNextFrame();
  // The next deadline is Anchor - 1 + 20,000 µs, so 19,999 µs remain. Cut to whole milliseconds,
  // that is 19 ms or 19,000,000 ns.
  EXPECT_EQ(Clock.sleptNanoseconds(), 19000000u);
  // Frames that take no time then sleep a whole frame time each.
  for (int i = 0; i < 10; ++i) Surface.WaitForNextFrame();
  // The first sleep took 19 ms and the ten after it 20 ms each, together 219 ms. That is within 1
  // ms of the 220 ms that eleven frames should take, so the cut does not add up from frame to
  // frame.
  EXPECT_NEAR(static_cast<double>(GetMicrosecondTime()) - Anchor, 11 * 20000.0, 1000.0);
  // A late frame does not sleep, and the deadline comes up to 1 µs before
  // the present.
  Clock.advanceMilliseconds(100);
  // The total so far is kept because the counter never goes back. An unchanged total shows that
  // the late frame did not sleep.
  const uint64_t Slept = Clock.sleptNanoseconds();
  Surface.WaitForNextFrame();
  EXPECT_EQ(Clock.sleptNanoseconds(), Slept);
  EXPECT_DOUBLE_EQ(Surface.FrameDeadline, static_cast<double>(GetMicrosecondTime()) - 1);
  // Over three seconds the measured rate is the limit.
  for (int i = 0; i < 150; ++i) Surface.WaitForNextFrame();
  // 150 frames of 20 ms make three seconds of clock time, enough for the measurement to settle on
  // the limit.
  EXPECT_NEAR(Surface.MeasuredFrameRate, 50.0, 1.0);
}

// ---------------------------------------------------------------------------
// The base algorithms.

TEST_F(SurfaceTest, DrawFrameStrips) {
  CRecordingSurface Surface;
  // Two borders of 3 need 6 pixels but the width is 5, so the frame has no hollow middle and is
  // filled as one rectangle.
  Surface.DrawFrame(1, TRect{10, 20, 5, 40}, 3, 1, 2, 3);
  // Four strips of thickness 2 go round the 10 x 8 frame like a pinwheel, each leaving one corner
  // to its neighbour. They cover 16 + 16 + 12 + 12 = 56 pixels, which is 80 less the 6 x 4 hole,
  // so no pixel is painted twice.
  Surface.DrawFrame(1, TRect{0, 0, 10, 8}, 2, 4, 5, 6);
  // The clip goes on unchanged to each strip. Even the bottom strip at y = 6, wholly below the
  // clip's edge at 5, is handed over and left for the fill to drop.
  Surface.DrawFrameClipped(2, TRect{0, 0, 10, 8}, 2, 4, 5, 6, TRect{0, 0, 5, 5});
  const std::vector<std::string> Expected = {
      "DrawFrame(1, {10,20,5,40}, 3, 1, 2, 3)",
      "FillRectangle(1, {10,20,5,40}, 1, 2, 3, 255)",
      "DrawFrame(1, {0,0,10,8}, 2, 4, 5, 6)",
      "FillRectangle(1, {0,0,8,2}, 4, 5, 6, 255)",
      "FillRectangle(1, {2,6,8,2}, 4, 5, 6, 255)",
      "FillRectangle(1, {0,2,2,6}, 4, 5, 6, 255)",
      "FillRectangle(1, {8,0,2,6}, 4, 5, 6, 255)",
      "DrawFrameClipped(2, {0,0,10,8}, 2, 4, 5, 6, {0,0,5,5})",
      "FillRectangleClipped(2, {0,0,8,2}, 4, 5, 6, {0,0,5,5}, 255)",
      "FillRectangleClipped(2, {2,6,8,2}, 4, 5, 6, {0,0,5,5}, 255)",
      "FillRectangleClipped(2, {0,2,2,6}, 4, 5, 6, {0,0,5,5}, 255)",
      "FillRectangleClipped(2, {8,0,2,6}, 4, 5, 6, {0,0,5,5}, 255)",
  };
  EXPECT_EQ(Surface.Calls, Expected);
}

TEST_F(SurfaceTest, ClipRectangleCases) {
  CRecordingSurface Surface;
  struct TCase {
    const char* Name;
    // Edge rectangles hold left, top, right and bottom, with right and bottom just outside the
    // area.
    TEdgeRect Dest, Src;
    bool Result;
    TEdgeRect DestAfter, SrcAfter;
  };
  const TRect Clip{10, 10, 20, 20};  // edges 10, 10, 30, 30
  // What is cut from an edge of the destination is cut from the same edge of the source. In "over
  // every edge" the cuts are 5, 4, 5 and 6, so the source {0,0,30,30} becomes {5,4,25,24}.
  // Touching an edge leaves no common pixel: the answer is false and both rectangles stay as they
  // were.
  const TCase Cases[] = {
      {"inside", {12, 12, 20, 20}, {0, 0, 8, 8}, true, {12, 12, 20, 20}, {0, 0, 8, 8}},
      {"over every edge", {5, 6, 35, 36}, {0, 0, 30, 30}, true, {10, 10, 30, 30}, {5, 4, 25, 24}},
      {"only touches the right edge", {30, 12, 40, 20}, {0, 0, 10, 8}, false, {30, 12, 40, 20}, {0, 0, 10, 8}},
      {"only touches the top edge", {12, 0, 20, 10}, {0, 0, 8, 10}, false, {12, 0, 20, 10}, {0, 0, 8, 10}},
      {"one pixel inside the corner",
       {29, 29, 40, 40},
       {100, 100, 111, 111},
       true,
       {29, 29, 30, 30},
       {100, 100, 101, 101}},
  };
  for (const TCase& Case : Cases) {
    // ClipRectangle changes its arguments in place, so it works on copies.
    TEdgeRect Dest = Case.Dest, Src = Case.Src;
    EXPECT_EQ(Surface.ClipRectangle(Clip, &Dest, &Src), Case.Result) << Case.Name;
    EXPECT_EQ(Dest, Case.DestAfter) << Case.Name;
    EXPECT_EQ(Src, Case.SrcAfter) << Case.Name;
  }
}

TEST_F(SurfaceTest, WriteColoredPixelsRecolours) {
  CRecordingSurface Surface;
  const TRGBColor Colors[4] = {{255, 128, 0}, {10, 20, 30}, {0, 0, 255}, {256, 256, 256}};
  // Five pixels; the mask picks colours 0 to 3 and one unknown mask colour.
  const uint8_t Data[15] = {100, 150, 200, 100, 150, 200, 100, 150, 200, 100, 150, 200, 100, 150, 200};
  // Yellow, red, green and blue in the mask pick colours 0, 1, 2 and 3. The last pixel's
  // (255,255,1) is near yellow but not equal to it, so that pixel keeps its own colour.
  const uint8_t Mask[15] = {255, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 1};
  Surface.WriteColoredPixels(1, TRect{0, 0, 5, 1}, Data, Mask, Colors);
  // L = (30 x 100 + 59 x 150 + 11 x 200) / 100 = 140.
  const std::vector<uint8_t> Expected = {139, 70, 0, 5, 10, 16, 0, 0, 139, 140, 140, 140, 100, 150, 200};
  // A channel is colour x L / 256, rounded down: 255 x 140 / 256 gives 139 and 128 x 140 / 256
  // gives 70. A colour value of 256 therefore keeps L itself, 140.
  EXPECT_EQ(Surface.LastPixels, Expected);
  // The base version recolours a copy of the data and passes it to the surface's own WritePixels,
  // here as pixels without alpha.
  EXPECT_EQ(Surface.Calls.back(), "WritePixels(1, {0,0,5,1}, 0)");

  // Without a mask: a pixel equal to Colors[1] stays, every other takes
  // Colors[0].
  const uint8_t Plain[6] = {10, 20, 30, 100, 150, 200};
  Surface.WriteColoredPixels(1, TRect{3, 4, 2, 1}, Plain, nullptr, Colors);
  EXPECT_EQ(Surface.LastPixels, (std::vector<uint8_t>{10, 20, 30, 139, 70, 0}));
}

TEST_F(SurfaceTest, StretchCopyTransparentRoute) {
  CRecordingSurface Surface;
  const TRGBColor Key{255, 0, 255}, Fill{1, 2, 3};
  // Source and target have the same size, so this becomes one CopyTransparent and the scratch
  // surfaces stay untouched.
  Surface.StretchCopyTransparent(1, TRect{5, 6, 32, 32}, 7, TRect{0, 0, 32, 32}, Key, Fill);
  Surface.StretchCopyTransparentClipped(1, TRect{5, 6, 64, 48}, 7, TRect{32, 0, 32, 24}, Key, Fill,
                                        TRect{0, 0, 50, 50});
  // Surfaces 2 and 3 in the log are the scratch surfaces TEMP_SURFACE and STRETCH_SURFACE. The
  // source goes 1:1 over a ground of Fill, is stretched, and is then copied with Fill as the key
  // in place of the original key. The ground is one pixel wider and higher than the 32 x 24
  // source.
  const std::vector<std::string> Expected = {
      "StretchCopyTransparent(1, {5,6,32,32}, 7, {0,0,32,32}, (255,0,255), (1,2,3))",
      "CopyTransparent(1, 5, 6, 7, {0,0,32,32}, (255,0,255))",
      "StretchCopyTransparentClipped(1, {5,6,64,48}, 7, {32,0,32,24}, (255,0,255), (1,2,3), {0,0,50,50})",
      "FillRectangle(2, {0,0,33,25}, 1, 2, 3, 255)",
      "CopyTransparent(2, 0, 0, 7, {32,0,32,24}, (255,0,255))",
      "StretchCopy(3, {0,0,64,48}, 2, {0,0,32,24})",
      "CopyTransparentClipped(1, 5, 6, 3, {0,0,64,48}, (1,2,3), {0,0,50,50})",
  };
  EXPECT_EQ(Surface.Calls, Expected);

  struct TCase {
    int To;
    int From;
    TRect ToRect, FromRect;
    const char* Text;
  };
  // The scratch surfaces cannot be source or target, as the copy overwrites them on its way. The
  // last two rows are too wide for them: a 480-pixel source lacks room for its extra column, and a
  // 551-pixel target does not fit STRETCH_SURFACE.
  const TCase Refused[] = {
      {1, TEMP_SURFACE, {0, 0, 64, 64}, {0, 0, 32, 32}, "FromSurface!=TEMP_SURFACE"},
      {1, STRETCH_SURFACE, {0, 0, 64, 64}, {0, 0, 32, 32}, "FromSurface!=STRETCH_SURFACE"},
      {TEMP_SURFACE, 7, {0, 0, 64, 64}, {0, 0, 32, 32}, "ToSurface!=TEMP_SURFACE"},
      {STRETCH_SURFACE, 7, {0, 0, 64, 64}, {0, 0, 32, 32}, "ToSurface!=STRETCH_SURFACE"},
      {1, 7, {0, 0, 64, 64}, {0, 0, 480, 32}, "FromRect.width+1<=Rect[TEMP_SURFACE].right"},
      {1, 7, {0, 0, 551, 64}, {0, 0, 32, 32}, "ToRect.width<=Rect[STRETCH_SURFACE].right"},
  };
  for (const TCase& Case : Refused) {
    try {
      Surface.StretchCopyTransparent(Case.To, Case.ToRect, Case.From, Case.FromRect, Key, Fill);
      // ADD_FAILURE notes the failure and goes on, so the remaining rows still run.
      ADD_FAILURE() << Case.Text;
    } catch (const TMyException& Error) {
      EXPECT_NE(Error.getErrorMessage().find(Case.Text), std::string::npos) << Error.getErrorMessage();
    }
  }
}

// The common shape of InitDevice.
TEST_F(SurfaceTest, InitDeviceSteps) {
  CRecordingSurface Surface;
  // The two handles are not windows. They need to differ from each other, so that InitDevice can
  // notice a change of window.
  auto* A = reinterpret_cast<TWindowHandle>(&Surface);
  auto* B = reinterpret_cast<TWindowHandle>(&Surface.Calls);
  TWindowHandle Window = A;
  TGraphicsMode Mode{800, 600, 32, 60};
  struct TStep {
    TWindowHandle Window;
    int VMode;
    TGraphicsMode* GMode;
    bool Force;
    std::vector<std::string> Calls;
  };
  // Each step starts from the state the one before left, so their order matters. The first has
  // nothing to release; a new window alone attaches the clipper; a new mode or Force releases and
  // builds again; an unchanged full-screen mode just restores. The unknown mode 7 goes straight to
  // the restore.
  const TStep Steps[] = {
      {A,
       WINDOWED_MODE,
       nullptr,
       false,
       {"ChangeVideoMode(1)", "SetVideoMode(1, 0, 0)", "CreateSurfaces()", "RestoreSurfaces(1)"}},
      {A, WINDOWED_MODE, nullptr, false, {"UpdateWindowRect()", "RestoreSurfaces(1)"}},
      {B, WINDOWED_MODE, nullptr, false, {"AttachClipper()", "UpdateWindowRect()", "RestoreSurfaces(1)"}},
      {B,
       FULLSCREEN_MODE,
       &Mode,
       false,
       {"ReleaseSurfaces()", "ChangeVideoMode(2)", "SetVideoMode(2, 800, 600)", "CreateSurfaces()",
        "RestoreSurfaces(2)"}},
      {B, FULLSCREEN_MODE, &Mode, false, {"RestoreSurfaces(2)"}},
      {B,
       FULLSCREEN_MODE,
       &Mode,
       true,
       {"ReleaseSurfaces()", "ChangeVideoMode(2)", "SetVideoMode(2, 800, 600)", "CreateSurfaces()",
        "RestoreSurfaces(2)"}},
      {A,
       WINDOWED_MODE,
       nullptr,
       false,
       {"ReleaseSurfaces()", "ChangeVideoMode(1)", "SetVideoMode(1, 0, 0)", "CreateSurfaces()", "RestoreSurfaces(1)"}},
      {A, 7, nullptr, false, {"RestoreSurfaces(7)"}},
  };
  for (const TStep& Step : Steps) {
    Surface.clearCalls();
    Window = Step.Window;
    // The qualified name runs the base version of InitDevice itself, while the virtual calls
    // inside it still reach the recording surface.
    EXPECT_TRUE(Surface.CSurface::InitDevice(&Window, Step.VMode, Step.GMode, Step.Force));
    EXPECT_EQ(Surface.Calls, Step.Calls);
    EXPECT_EQ(Surface.hWindow, Step.Window);
  }
  // The reset flag lasts from the creation to the next InitDevice.
  EXPECT_FALSE(Surface.ResetFlag);
}

// ---------------------------------------------------------------------------
// Statistics and their report.

TEST_F(SurfaceTest, StatisticsSamples) {
  TFrameStatistics S;
  S.add(4);
  S.add(2);
  S.add(9);
  EXPECT_EQ(S.Count, 3u);
  EXPECT_DOUBLE_EQ(S.Minimum, 2);
  EXPECT_DOUBLE_EQ(S.Maximum, 9);
  EXPECT_DOUBLE_EQ(S.Mean, 5);
  // A minimum below 1 stands for none yet: the next sample becomes it.
  S.Minimum = 0.5;
  S.add(100);
  // As a plain minimum 0.5 would have stayed, being smaller than 100.
  EXPECT_DOUBLE_EQ(S.Minimum, 100);
}

// Collects the packets sent while a recording surface supplies the frame rate limit. The
// statistics are globals, so TearDown empties them for the next test.
class StatisticsReport : public CommandCapture {
 protected:
  void SetUp() override {
    CommandCapture::SetUp();
    // The maker notes the pointer, but the engine owns the object. SurfaceExitInstance in TearDown
    // ends it, so Surface must not be used after that.
    SetSurfaceMaker([this](int) { return Surface = new CRecordingSurface; });
    GetCurrentSurface()->SetFrameRateLimit(60);
    PerformanceReportAllowed = true;
  }
  void TearDown() override {
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    PerformanceReportAllowed = false;
    FrameCountStatistics.clear();
    FrameRateStatistics.clear();
    CommandCapture::TearDown();
  }
  // Adds the object counts 1 to Samples and a steady 50 frames a second, so the smallest, largest
  // and mean values are known beforehand.
  static void Fill(int Samples) {
    for (int i = 1; i <= Samples; ++i) {
      FrameCountStatistics.add(i);
      FrameRateStatistics.add(50);
    }
  }
  CRecordingSurface* Surface = nullptr;
};

TEST_F(StatisticsReport, SentFromHundredSamplesAndEmptiedAlways) {
  // 99 samples are one too few for a report, but the call empties both statistics all the same.
  Fill(99);
  SendFrameStatistics();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(FrameCountStatistics.Count, 0u);
  EXPECT_EQ(FrameRateStatistics.Count, 0u);

  Fill(100);
  // The expected packet is one type byte and seven 16-bit numbers, low byte first: 1, 100 and 50
  // for the objects, three times 50 for the rate, then the limit 60. The mean of 50.5 goes out as
  // 50.
  SendFrameStatistics();
  // Objects 1 to 100 (mean 50.5), 50 fps, limit 60.
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0x1F, 1, 0, 100, 0, 50, 0, 50, 0, 50, 0, 50, 0, 60, 0}}));
  EXPECT_EQ(FrameCountStatistics.Count, 0u);

  // Not while the game does not run, nor without the login server's leave.
  for (int Blocker = 0; Blocker < 2; ++Blocker) {
    // Forgets the packets captured so far, or the report sent above would still be counted.
    Frames.clear();
    Fill(100);
    if (Blocker == 0)
      SetConnectionState(CONNECTED_GAME);
    else
      PerformanceReportAllowed = false;
    SendFrameStatistics();
    EXPECT_TRUE(Sent().empty()) << Blocker;
    EXPECT_EQ(FrameRateStatistics.Count, 0u);
    // Puts the connection back so that the second round is stopped by the missing permission
    // alone.
    SetConnectionState(GAME_RUNNING);
  }
}

}  // namespace

#include "graphics/SurfaceGL.h"

#include <gtest/gtest.h>

#include "platform/gl/OpenGL.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Display.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"

namespace {

namespace gl = platform::gl;
using platform::sys::DisplayMode;

struct TRgba {
  int r, g, b, a;
  bool operator==(const TRgba&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TRgba& C) {
  return Out << "(" << C.r << ", " << C.g << ", " << C.b << ", " << C.a << ")";
}

class SurfaceGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl::ResetFaults();
    SetDefaultSettings();
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window || !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
    Handle = Window.get();
  }
  void TearDown() override {
    if (Surface) Surface->ExitSurfaces();
    Surface.reset();
    gl::ResetFaults();
    SetDefaultSettings();
    OpenGLRendererText->clear();
    OpenGLVersionText->clear();
    OpenGLExtensionsText->clear();
  }

  void Start(int VMode = WINDOWED_MODE, TGraphicsMode* GMode = nullptr) {
    Surface = std::make_unique<CSurfaceGL>();
    Surface->InitSurfaces();
    ASSERT_TRUE(Surface->InitDevice(&Handle, VMode, GMode, false));
  }
  bool Frame(int VMode = WINDOWED_MODE, TGraphicsMode* GMode = nullptr, bool Force = false) {
    return Surface->InitDevice(&Handle, VMode, GMode, Force);
  }
  TRgba At(int Index, int X, int Y) {
    std::vector<uint8_t> P;
    EXPECT_TRUE(Surface->ReadPixels(Index, TRect{X, Y, 1, 1}, P));
    return TRgba{P[0], P[1], P[2], P[3]};
  }
  // The texture alone, whatever the off-screen buffer holds.
  TRgba InTexture(int Index, int X, int Y) {
    const int Target = Surface->CurrentTarget();
    if (Target != Index) return At(Index, X, Y);
    Surface->SetTargetSurface(SCREEN_SURFACE);
    return At(Index, X, Y);
  }
  int Raised(const std::function<void()>& Run) {
    try {
      Run();
    } catch (PROGRAM_ERROR Error) {
      return Error;
    }
    return 0;
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  std::unique_ptr<CSurfaceGL> Surface;
};

TEST_F(SurfaceGLTest, CreatesTexturesOfPowerOfTwoSizes) {
  Settings.ConfineFramerate = 75;
  Start();
  EXPECT_EQ(Surface->ViewMode, WINDOWED_MODE);
  EXPECT_EQ(Surface->GetNumberOfPages(), 16);
  EXPECT_TRUE(Surface->CanDrawLight());
  EXPECT_EQ(Surface->FrameRateLimit, 75);
  EXPECT_EQ(Settings.NoStretching, 0);
  const struct {
    int Index;
    TRect Rect;
    int TextureWidth, TextureHeight;
  } Cases[] = {{SCREEN_SURFACE, {0, 0, 600, 500}, 0, 0},       {TEMP_SURFACE, {0, 0, 480, 352}, 512, 512},
               {STRETCH_SURFACE, {0, 0, 550, 440}, 1024, 512}, {CACHE_SURFACE, {0, 0, 512, 384}, 512, 512},
               {AUTOMAP_SURFACE, {0, 0, 106, 106}, 128, 128},  {SPRITE_SURFACE + 15, {0, 0, 512, 512}, 512, 512}};
  for (const auto& Case : Cases) {
    TRect Out;
    Surface->GetSurfaceRect(Case.Index, Out);
    EXPECT_EQ(Out, Case.Rect) << Case.Index;
    EXPECT_EQ(Surface->SurfaceRecord(Case.Index).TextureWidth, Case.TextureWidth) << Case.Index;
    EXPECT_EQ(Surface->SurfaceRecord(Case.Index).TextureHeight, Case.TextureHeight) << Case.Index;
    EXPECT_EQ(Surface->SurfaceRecord(Case.Index).Texture != 0, Case.TextureWidth != 0) << Case.Index;
  }
  // One creation step a texture, TEMP_SURFACE first.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Surface->GetCreationStepResult(i), 1) << i;
  EXPECT_EQ(Surface->GetCreationStepResult(20), 0);
  EXPECT_EQ(CreationCounter, 20);

  // Each asker sees the creation once.
  EXPECT_TRUE(Surface->TakeResetFlag(1));
  EXPECT_FALSE(Surface->TakeResetFlag(1));
  EXPECT_TRUE(Surface->TakeResetFlag(0));
  try {
    Surface->TakeResetFlag(3);
    FAIL() << "no error";
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("Type>=0 && Type<3"), std::string::npos);
  }
  try {
    TRect Out;
    Surface->GetSurfaceRect(22, Out);
    FAIL() << "no error";
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("In(Surface,0,NUMBER_OF_SURFACES_GL-1)"), std::string::npos);
  }
}

// The next frame keeps everything; Force and a new view mode make it anew.
TEST_F(SurfaceGLTest, InitDeviceTakesTheFastPathUnlessForced) {
  Start();
  const int Texture = Surface->SurfaceRecord(CACHE_SURFACE).Texture;
  ASSERT_TRUE(Frame());
  for (int Type = 0; Type < 3; ++Type) EXPECT_FALSE(Surface->TakeResetFlag(Type));
  EXPECT_EQ(Surface->SurfaceRecord(CACHE_SURFACE).Texture, Texture);
  // A frame that ended on an off-screen surface goes on drawing there
  // correctly after the next frame's start.
  Surface->FillRectangle(CACHE_SURFACE, TRect{0, 0, 8, 8}, 1, 2, 3, 255);
  ASSERT_TRUE(Frame());
  Surface->FillRectangle(CACHE_SURFACE, TRect{4, 4, 1, 1}, 9, 9, 9, 255);
  EXPECT_EQ(At(CACHE_SURFACE, 4, 4), (TRgba{9, 9, 9, 255}));
  EXPECT_EQ(At(CACHE_SURFACE, 5, 5), (TRgba{1, 2, 3, 255}));

  // A smaller window: the screen's projection follows it.
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 1, 1}, 0, 0, 0, 255);
  Window->setClientRect(10, 10, 400, 300);
  ASSERT_TRUE(Frame());
  TRect Screen;
  Surface->GetSurfaceRect(SCREEN_SURFACE, Screen);
  EXPECT_EQ(Screen, (TRect{0, 0, 400, 300}));
  if (Screen == (TRect{0, 0, 400, 300})) {
    Surface->FillRectangle(SCREEN_SURFACE, TRect{399, 299, 1, 1}, 70, 80, 90, 255);
    EXPECT_EQ(At(SCREEN_SURFACE, 399, 299), (TRgba{70, 80, 90, 255}));
  }
  Window->setClientRect(10, 10, 600, 500);

  // A display change the main frame reported costs the field cache only, once.
  DisplayChanged = true;
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(DisplayChanged);
  EXPECT_EQ(Surface->SurfaceRecord(CACHE_SURFACE).Texture, Texture);
  EXPECT_FALSE(Surface->TakeResetFlag(0));
  EXPECT_FALSE(Surface->TakeResetFlag(1));
  EXPECT_TRUE(Surface->TakeResetFlag(2));
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(Surface->TakeResetFlag(2));

  ASSERT_TRUE(Frame(WINDOWED_MODE, nullptr, true));
  EXPECT_TRUE(Surface->TakeResetFlag(2));
  EXPECT_EQ(Surface->CurrentTarget(), -1);
  // After the re-creation the screen is drawn with its projection.
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 0, 0, 255);
  Surface->FillRectangle(SCREEN_SURFACE, TRect{10, 490, 1, 1}, 50, 60, 70, 255);
  EXPECT_EQ(At(SCREEN_SURFACE, 10, 490), (TRgba{50, 60, 70, 255}));
  EXPECT_EQ(At(SCREEN_SURFACE, 10, 9), (TRgba{0, 0, 0, 255}));
}

TEST_F(SurfaceGLTest, TargetSwitchesCopyBackOnlyWhatWasDrawn) {
  Start();
  Surface->FillRectangle(TEMP_SURFACE, TRect{0, 0, 16, 16}, 10, 10, 10, 255);
  Surface->SetTargetSurface(SCREEN_SURFACE);
  ASSERT_EQ(InTexture(TEMP_SURFACE, 3, 3), (TRgba{10, 10, 10, 255}));

  // The same target again: no restore quad over what was drawn since.
  Surface->FillRectangle(TEMP_SURFACE, TRect{0, 0, 4, 4}, 20, 20, 20, 255);
  Surface->SetTargetSurface(TEMP_SURFACE);
  EXPECT_EQ(Surface->DirtyBox(), (TEdgeRect{0, 0, 4, 4}));
  EXPECT_EQ(At(TEMP_SURFACE, 3, 3), (TRgba{20, 20, 20, 255}));
  Surface->SetTargetSurface(SCREEN_SURFACE);
  EXPECT_EQ(InTexture(TEMP_SURFACE, 3, 3), (TRgba{20, 20, 20, 255}));

  // A Clear alone does not mark the target: the texture keeps its content.
  Surface->Clear(TEMP_SURFACE, 200, 0, 0, 255);
  EXPECT_EQ(At(TEMP_SURFACE, 3, 3), (TRgba{200, 0, 0, 255}));
  EXPECT_EQ(Surface->DirtyBox(), (TEdgeRect{480, 352, 0, 0}));
  Surface->SetTargetSurface(SCREEN_SURFACE);
  EXPECT_EQ(InTexture(TEMP_SURFACE, 3, 3), (TRgba{20, 20, 20, 255}));
  // Cleared and drawn: the whole buffer goes back, the clear included.
  Surface->Clear(TEMP_SURFACE, 200, 0, 0, 255);
  Surface->PutPixel(TEMP_SURFACE, 0, 0, 1, 1, 1);
  EXPECT_EQ(Surface->DirtyBox(), (TEdgeRect{0, 0, 1, 1}));
  Surface->SetTargetSurface(SCREEN_SURFACE);
  EXPECT_EQ(InTexture(TEMP_SURFACE, 3, 3), (TRgba{200, 0, 0, 255}));
  EXPECT_EQ(InTexture(TEMP_SURFACE, 0, 0), (TRgba{1, 1, 1, 255}));
}

TEST_F(SurfaceGLTest, AlphaDecidesOnlyTheAlphaTest) {
  Start();
  Surface->FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 8, 8}, 10, 20, 30, 255);
  Surface->FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 4, 4}, 200, 200, 200, 0);
  Surface->FillRectangleClipped(AUTOMAP_SURFACE, TRect{0, 0, 4, 4}, 200, 200, 200, TRect{0, 0, 8, 8}, 0);
  EXPECT_EQ(At(AUTOMAP_SURFACE, 1, 1), (TRgba{10, 20, 30, 255}));
  // Drawn, though nothing shows: the dirty box takes it.
  EXPECT_EQ(Surface->DirtyBox(), (TEdgeRect{0, 0, 8, 8}));
  Surface->FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 2, 2}, 50, 60, 70, 128);
  EXPECT_EQ(At(AUTOMAP_SURFACE, 1, 1), (TRgba{50, 60, 70, 128}));
  // Copied onto the screen, the texel of alpha 128 is opaque.
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 10, 10}, 0, 0, 0, 255);
  Surface->Copy(SCREEN_SURFACE, 0, 0, AUTOMAP_SURFACE, TRect{0, 0, 4, 4});
  EXPECT_EQ(At(SCREEN_SURFACE, 1, 1).r, 50);
  EXPECT_EQ(At(SCREEN_SURFACE, 3, 3).r, 10);
}

// Texels of alpha 0 let the buffer's previous content through when their
// surface becomes the target, and the copy back keeps that content.
TEST_F(SurfaceGLTest, TransparentTexelsTakeTheBuffersContentAfterCopyBack) {
  Start();
  // TEMP_SURFACE leaves (7, 7, 7) in the buffer.
  Surface->FillRectangle(TEMP_SURFACE, TRect{0, 0, 8, 8}, 7, 7, 7, 255);
  const uint8_t Rgba[8] = {1, 2, 3, 0, 4, 5, 6, 255};
  Surface->WritePixels(AUTOMAP_SURFACE, TRect{0, 0, 2, 1}, Rgba, true);
  EXPECT_EQ(Surface->CurrentTarget(), TEMP_SURFACE);  // the automap upload keeps the target
  EXPECT_EQ(InTexture(AUTOMAP_SURFACE, 0, 0), (TRgba{1, 2, 3, 0}));
  Surface->SetTargetSurface(TEMP_SURFACE);
  Surface->PutPixel(AUTOMAP_SURFACE, 5, 5, 9, 9, 9);
  Surface->SetTargetSurface(SCREEN_SURFACE);
  EXPECT_EQ(InTexture(AUTOMAP_SURFACE, 0, 0), (TRgba{7, 7, 7, 255}));
  EXPECT_EQ(InTexture(AUTOMAP_SURFACE, 1, 0), (TRgba{4, 5, 6, 255}));
}

// An upload into the surface that is being drawn into survives the next copy
// back: the automap while it is the target, and any other surface after
// something was drawn into it.
TEST_F(SurfaceGLTest, UploadsIntoTheDrawingTargetAreKept) {
  Start();
  const uint8_t Rgba[8] = {1, 2, 3, 0, 4, 5, 6, 255};
  const uint8_t Rgb[6] = {40, 50, 60, 1, 1, 1};  // the second pixel is the key (1, 1, 1)
  for (int Index : {AUTOMAP_SURFACE, CACHE_SURFACE}) {
    SCOPED_TRACE(Index);
    Surface->FillRectangle(Index, TRect{0, 0, 8, 8}, 9, 9, 9, 255);
    Surface->WritePixels(Index, TRect{0, 0, 2, 1}, Rgba, true);
    Surface->WritePixels(Index, TRect{0, 1, 2, 1}, Rgb, false);
    EXPECT_EQ(Surface->CurrentTarget(), Index);
    Surface->SetTargetSurface(SCREEN_SURFACE);
    EXPECT_EQ(InTexture(Index, 0, 0), (TRgba{1, 2, 3, 0}));
    EXPECT_EQ(InTexture(Index, 1, 0), (TRgba{4, 5, 6, 255}));
    EXPECT_EQ(InTexture(Index, 0, 1), (TRgba{40, 50, 60, 255}));
    EXPECT_EQ(InTexture(Index, 1, 1), (TRgba{0, 0, 0, 0}));
    EXPECT_EQ(InTexture(Index, 5, 5), (TRgba{9, 9, 9, 255}));
  }
}

// A page is taller than the off-screen buffer: the copy back takes only the
// rows the buffer has, and the page's lower rows keep their content.
TEST_F(SurfaceGLTest, CopyBackStaysInsideTheBuffer) {
  Start();
  const uint8_t Rgb[3] = {30, 60, 90};
  Surface->WritePixels(SPRITE_SURFACE, TRect{0, 500, 1, 1}, Rgb, false);
  Surface->FillRectangle(SPRITE_SURFACE, TRect{0, 0, 2, 2}, 5, 5, 5, 255);
  Surface->SetTargetSurface(SCREEN_SURFACE);
  EXPECT_EQ(InTexture(SPRITE_SURFACE, 0, 0), (TRgba{5, 5, 5, 255}));
  EXPECT_EQ(InTexture(SPRITE_SURFACE, 0, 500), (TRgba{30, 60, 90, 255}));
}

TEST_F(SurfaceGLTest, AssertionsOfUploadsAndCopies) {
  Start();
  const uint8_t Rgb[3] = {1, 2, 3};
  const TRGBColor Colors[4] = {};
  const struct {
    const char* Text;
    std::function<void()> Run;
  } Cases[] = {
      {"x>=0 && y>=0 && Width>0 && Height>0",
       [&] {
         Surface->WritePixels(TEMP_SURFACE, TRect{-1, 0, 1, 1}, Rgb, false);
       }},
      {"x>=0 && y>=0 && Width>0 && Height>0",
       [&] {
         Surface->WritePixels(TEMP_SURFACE, TRect{0, 0, 0, 1}, Rgb, false);
       }},
      {"ToSurface!=SCREEN_SURFACE",
       [&] {
         Surface->WriteColoredPixels(SCREEN_SURFACE, TRect{0, 0, 1, 1}, Rgb, nullptr, Colors);
       }},
      {"FromSurface != SCREEN_SURFACE",
       [&] {
         Surface->Copy(TEMP_SURFACE, 0, 0, SCREEN_SURFACE, TRect{0, 0, 1, 1});
       }},
      {"FromRect.width>0 && FromRect.height>0",
       [&] {
         Surface->CopyTransparent(SCREEN_SURFACE, 0, 0, TEMP_SURFACE, TRect{0, 0, 0, 1}, {});
       }},
  };
  for (const auto& Case : Cases) {
    try {
      Case.Run();
      ADD_FAILURE() << "no error: " << Case.Text;
    } catch (const TMyException& Error) {
      EXPECT_NE(Error.getErrorMessage().find(Case.Text), std::string::npos) << Error.getErrorMessage();
    }
  }
}

// Modes are told apart by all four values; equal areas of different shape
// both stay. Only the desktop's depth, and at least 600 x 500.
TEST_F(SurfaceGLTest, DisplayModesByDepthSizeAndRefreshRate) {
  gl::GetFaults().DesktopBitsPerPixel = 32;
  gl::GetFaults().ModeList = std::vector<DisplayMode>{{1280, 1024, 60, 32}, {1024, 1280, 60, 32}, {800, 600, 75, 32},
                                                      {800, 600, 60, 32},   {800, 600, 60, 32},   {800, 600, 60, 16},
                                                      {640, 480, 60, 32},   {600, 500, 0, 32},    {1310, 1000, 60, 32}};
  Start();
  std::unique_ptr<TGraphicsMode[]> List;
  ASSERT_EQ(Surface->GetDisplayModes(List), 6);
  EXPECT_EQ(Surface->NumberOfModes, 6);
  const TGraphicsMode Expected[6] = {{600, 500, 32, 0},    {800, 600, 32, 60},   {800, 600, 32, 75},
                                     {1310, 1000, 32, 60}, {1024, 1280, 32, 60}, {1280, 1024, 32, 60}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(List[i], Expected[i]) << i;
  gl::GetFaults().ModeListFails = true;
  EXPECT_EQ(Surface->GetDisplayModes(List), 0);
}

TEST_F(SurfaceGLTest, FullscreenModesFallBack) {
  Settings.ConfineFramerate = 250;
  gl::GetFaults().DesktopBitsPerPixel = 32;
  // The smallest listed mode is the desktop's own, so that going full screen
  // leaves the X server that the other tests share in its mode.
  platform::sys::DisplayMode Desktop;
  ASSERT_TRUE(platform::sys::ReadDesktopDisplayMode(Desktop));
  gl::GetFaults().ModeList =
      std::vector<DisplayMode>{{Desktop.Width * 2, Desktop.Height * 2, 0, 32}, {Desktop.Width, Desktop.Height, 0, 32}};
  // A mode that the list lacks becomes the list's first (the smallest),
  // written back.
  TGraphicsMode Wanted{Desktop.Width + 1, Desktop.Height, 32, 60};
  Start(FULLSCREEN_MODE, &Wanted);
  EXPECT_EQ(Surface->ViewMode, FULLSCREEN_MODE);
  EXPECT_EQ(Wanted, (TGraphicsMode{Desktop.Width, Desktop.Height, 32, 0}));
  EXPECT_EQ(Surface->CurrentMode, Wanted);
  EXPECT_TRUE(Window->fullscreen());
  ASSERT_TRUE(Frame(FULLSCREEN_MODE, &Wanted));
  EXPECT_FALSE(Surface->TakeResetFlag(1));
  // Back to the window.
  ASSERT_TRUE(Frame(WINDOWED_MODE, &Wanted));
  EXPECT_EQ(Surface->ViewMode, WINDOWED_MODE);
  EXPECT_FALSE(Window->fullscreen());
  Surface->ExitSurfaces();

  // An empty list, or a refused mode, ends in the window.
  for (int Fault = 0; Fault < 2; ++Fault) {
    gl::GetFaults().ModeListFails = Fault == 0;
    gl::GetFaults().RefuseDisplayMode = Fault == 1;
    TGraphicsMode Mode{Desktop.Width, Desktop.Height, 32, 0};
    Start(FULLSCREEN_MODE, &Mode);
    EXPECT_EQ(Surface->ViewMode, WINDOWED_MODE) << Fault;
    EXPECT_EQ(Mode, (TGraphicsMode{Desktop.Width, Desktop.Height, 32, 0})) << Fault;
    EXPECT_FALSE(Window->fullscreen());
    EXPECT_EQ(Surface->GetNumberOfPages(), 16);
    Surface->ExitSurfaces();
  }
}

TEST_F(SurfaceGLTest, DeviceFailures) {
  // No pixel format: the engine cannot run (the controller goes to engine 0).
  gl::GetFaults().NoPixelFormat = true;
  Surface = std::make_unique<CSurfaceGL>();
  Surface->InitSurfaces();
  EXPECT_FALSE(Surface->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
  EXPECT_FALSE(Surface->HasContext());
  Surface->ExitSurfaces();
  // No context, no off-screen support, no off-screen buffer: error 13.
  for (int Fault = 0; Fault < 3; ++Fault) {
    SCOPED_TRACE(Fault);
    gl::ResetFaults();
    (Fault == 0   ? gl::GetFaults().NoContext
     : Fault == 1 ? gl::GetFaults().NoOffscreenSupport
                  : gl::GetFaults().NoOffscreenBuffer) = true;
    Surface = std::make_unique<CSurfaceGL>();
    Surface->InitSurfaces();
    EXPECT_EQ(Raised([&] { Surface->InitDevice(&Handle, WINDOWED_MODE, nullptr, false); }), 13);
    Surface->ExitSurfaces();
    EXPECT_FALSE(Surface->HasContext());
  }
  gl::ResetFaults();
  // Full screen without a mode is refused as error 13.
  Surface = std::make_unique<CSurfaceGL>();
  Surface->InitSurfaces();
  EXPECT_EQ(Raised([&] { Surface->InitDevice(&Handle, FULLSCREEN_MODE, nullptr, false); }), 13);
  EXPECT_EQ(Surface->ViewMode, NO_VIEW_MODE);
}

TEST_F(SurfaceGLTest, ProbeFillsTheRendererTexts) {
  ASSERT_TRUE(ProbeOpenGL(Handle));
  EXPECT_NE(OpenGLRendererText->find(' '), std::string::npos);
  EXPECT_FALSE(OpenGLVersionText->empty());
  EXPECT_NE(OpenGLExtensionsText->find("GL_"), std::string::npos);
  // The probe's context is gone: the engine can make its own.
  Start();
  EXPECT_TRUE(Surface->HasContext());
  Surface->ExitSurfaces();
  Surface.reset();
  for (int Fault = 0; Fault < 4; ++Fault) {
    gl::ResetFaults();
    gl::Faults& F = gl::GetFaults();
    (Fault == 0   ? F.NoPixelFormat
     : Fault == 1 ? F.NoContext
     : Fault == 2 ? F.NoOffscreenSupport
                  : F.NoOffscreenBuffer) = true;
    EXPECT_FALSE(ProbeOpenGL(Handle)) << Fault;
  }
  EXPECT_FALSE(ProbeOpenGL(nullptr));
}

// Scaled copies filter linearly with "Antialiasing" on; unscaled copies of
// the same texture stay exact.
TEST_F(SurfaceGLTest, OnlyScaledCopiesAreSmoothed) {
  Start();
  const uint8_t Rgb[6] = {0, 0, 0, 255, 255, 255};
  Surface->WritePixels(SPRITE_SURFACE, TRect{0, 0, 2, 1}, Rgb, false);
  for (bool Smooth : {true, false}) {
    SCOPED_TRACE(Smooth);
    Settings.Antialiasing = Smooth;
    Surface->StretchCopy(SCREEN_SURFACE, TRect{0, 0, 8, 1}, SPRITE_SURFACE, TRect{0, 0, 2, 1});
    const int Middle = At(SCREEN_SURFACE, 3, 0).r;
    if (Smooth)
      EXPECT_TRUE(Middle > 0 && Middle < 255) << Middle;
    else
      EXPECT_EQ(Middle, 0);
    Surface->Copy(SCREEN_SURFACE, 20, 0, SPRITE_SURFACE, TRect{0, 0, 2, 1});
    EXPECT_EQ(At(SCREEN_SURFACE, 20, 0).r, 0);
    EXPECT_EQ(At(SCREEN_SURFACE, 21, 0).r, 255);
  }
}

// Present swaps the buffers and paces the frame; nothing before a mode.
TEST_F(SurfaceGLTest, PresentPacesAndSwaps) {
  Surface = std::make_unique<CSurfaceGL>();
  Surface->InitSurfaces();
  platform::sys::FakeClock Clock;
  Surface->Present();
  EXPECT_EQ(Clock.sleeps(), 0u);
  ASSERT_TRUE(Frame());
  Surface->SetFrameRateLimit(50);
  Surface->Present();
  Surface->Present();
  EXPECT_GE(Clock.sleeps(), 1u);
}

}  // namespace

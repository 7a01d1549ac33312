// The title screen drawn by every engine on the program's one window: the
// client starts on the pixel copier (engine 0), then switches to OpenGL
// (engine 1) and Direct3D 9 (engine 2, on Mesa's software rasteriser as its
// hardware device); each frame is read back from the engine before it is
// presented, lands in test-output/client_shell, and must equal the pixel
// copier's. The stated tolerance is 0: the title screen has no light and no
// partly transparent store image, the two places where the engines differ by
// design. The scaled title picture takes the source pixel under each pixel's
// centre on all three with "Antialiasing" off; with it on OpenGL and
// Direct3D 9 smooth it by design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "graphics/GraphicsFixture.h"
#include "graphics/Surface.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"
#include "shell/AppFolderFixture.h"
#include "shell/FrameTick.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/Modules.h"
#include "shell/PlayerApp.h"
#include "shell/TitleWindow.h"
#include "support/Preferences.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "tools/image/PngWriter.h"

namespace {

namespace fs = std::filesystem;

// The graphics tests' read-back of an engine's screen surface.
struct TReadBack : GraphicsFixture {
  using GraphicsFixture::ReadScreenRgb;
};

const char* EngineName(int Number) {
  return Number == ENGINE_OPENGL ? "OpenGL" : Number == ENGINE_DIRECTX9 ? "Direct3D9" : "DirectDraw";
}

class TitleParityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
    Root = MakeAppFolder("orvek-title-");
    // Mesa's software rasteriser counts for OpenGL and Direct3D 9.
    ::setenv("ORVEK_SOFTWARE_GL", "1", 1);
    std::ofstream(Root / "user" / "Orvek.cfg") << "Version = 1100\nAntialiasing = no\n";
    Previous = fs::current_path();
    fs::current_path(Root / "app");
  }
  void TearDown() override {
    ::unsetenv("ORVEK_SOFTWARE_GL");
    if (Root.empty()) return;
    fs::current_path(Previous);
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
  }

  // One frame of the main window as the frame tick draws it, read back from
  // the engine's screen surface before it is presented.
  platform::window::RgbImage DrawTitle() {
    platform::window::RgbImage Shot;
    UpdateRenderDevice(false);
    CSurface& Surface = *GetCurrentSurface();
    TRect Screen;
    Surface.GetSurfaceRect(SCREEN_SURFACE, Screen);
    MainWindow->draw(SCREEN_SURFACE, 0, 0);
    Shot.width = Screen.width;
    Shot.height = Screen.height;
    Shot.rgb = TReadBack::ReadScreenRgb(Surface, Screen.width, Screen.height);
    Surface.Present();
    return Shot;
  }

  fs::path Root;
  fs::path Previous;
};

TEST_F(TitleParityTest, EveryEngineDrawsTheTitleScreenAsThePixelCopierDoes) {
  CPlayerApp App;
  ASSERT_TRUE(App.InitInstance("engine 0 path " + (Root / "user").string()));
  ASSERT_NE(MainWindow, nullptr);
  ASSERT_FALSE(MainWindow->GameMode);
  ASSERT_FALSE(Settings.Antialiasing);
  auto* Window = static_cast<platform::window::MainWindow*>(App.getFrame()->getWindow()->handle());
  if (!Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window";
  const fs::path Output = fs::path(ORVEK_BINARY_DIR) / "test-output" / "client_shell";
  fs::create_directories(Output);

  platform::window::RgbImage Copier;
  for (const int Engine : {ENGINE_DIRECTX5, ENGINE_OPENGL, ENGINE_DIRECTX9}) {
    SCOPED_TRACE(EngineName(Engine));
    ChangeEngine(Engine);
    ASSERT_EQ(curEngine, Engine);
    const platform::window::RgbImage Shot = DrawTitle();
    ASSERT_EQ(curEngine, Engine) << "the engine's device did not start";
    ASSERT_EQ(Shot.rgb.size(), static_cast<size_t>(Shot.width) * Shot.height * 3);
    EXPECT_TRUE(tools::image::WritePng((Output / (std::string("Title-") + EngineName(Engine) + ".png")).string(),
                                       Shot.width, Shot.height, Shot.rgb));
    // The title screen: the title's dark blue above and below the picture,
    // the picture between.
    auto At = [&](int X, int Y) {
      const size_t i = (static_cast<size_t>(Y) * Shot.width + X) * 3;
      return TRGBColor{Shot.rgb[i], Shot.rgb[i + 1], Shot.rgb[i + 2]};
    };
    const TRect Picture = GetTitlePictureRect(Shot.width, Shot.height);
    ASSERT_GT(Picture.x + Picture.y, 0);
    EXPECT_EQ(At(0, 0), (TRGBColor{4, 16, 32}));
    EXPECT_EQ(At(Shot.width - 1, Shot.height - 1), (TRGBColor{4, 16, 32}));
    EXPECT_FALSE(At(Shot.width / 3, Shot.height / 3) == (TRGBColor{4, 16, 32}));
    if (Engine == ENGINE_DIRECTX5) {
      Copier = Shot;
      continue;
    }
    ASSERT_EQ(Shot.width, Copier.width);
    ASSERT_EQ(Shot.height, Copier.height);
    int Differing = 0;
    for (size_t i = 0; i < Copier.rgb.size(); i += 3) {
      int Pixel = 0;
      for (int c = 0; c < 3; ++c) Pixel = std::max(Pixel, std::abs(Copier.rgb[i + c] - Shot.rgb[i + c]));
      if (Pixel > 0 && Differing++ < 5)
        ADD_FAILURE() << "pixel (" << (i / 3) % Shot.width << ", " << (i / 3) / Shot.width << ") differs by " << Pixel;
    }
    EXPECT_EQ(Differing, 0);
  }
  ChangeEngine(ENGINE_DIRECTX5);
  RequestClose();
  EXPECT_EQ(App.Run(), 0);
}

}  // namespace

// The same drawing through the video caches on every engine: the demo's
// title pictures, a dialog frame of skins, the four fonts, objects scaled
// and stacked with their counts, and recoloured outfits, drawn by the pixel
// copier, by OpenGL and by Direct3D 9, must give the same screen. Scaled
// copies filter by the nearest pixel here ("Antialiasing" off); with it on,
// OpenGL and Direct3D 9 smooth them by design. The scene has neither light
// nor partly transparent store images, where Direct3D 9 differs by design.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "graphics/DrawingFixture.h"
#include "graphics/Graphics.h"
#include "graphics/SurfaceDX.h"
#include "graphics/SurfaceGL.h"
#include "graphics/surfaceDX9.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/gl/OpenGL.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"
#include "tools/image/PngWriter.h"

namespace {

namespace gfx = tools::gfx;

class DrawingParityTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    SurfaceExitInstance();
    Surface = nullptr;
    platform::ddraw::ResetFaults();
    platform::gl::ResetFaults();
    platform::d3d9::ResetFaults();
    // Mesa's software rasteriser serves as Direct3D 9's hardware device.
    setenv("ORVEK_SOFTWARE_GL", "1", 1);
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window || !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
    Handle = Window.get();
    WritePictures(gfx::BuildDemoPictureFile(SkinRects()));
    LoadSpriteFile();
    LoadPictureFile();
  }
  void TearDown() override {
    if (curSurface != nullptr) curSurface->ExitSurfaces();
    DrawingFixture::TearDown();
    Window.reset();
    unsetenv("ORVEK_SOFTWARE_GL");
    SetDefaultSettings();
  }

  // Starts Engine on the window, lays the caches out over its pages, draws
  // the scene and reads the screen back as RGB rows.
  std::vector<uint8_t> DrawWith(int Engine) {
    if (curSurface != nullptr) curSurface->ExitSurfaces();
    SurfaceExitInstance();
    curEngine = Engine;
    CSurface* Made = Engine == ENGINE_OPENGL     ? static_cast<CSurface*>(new CSurfaceGL)
                     : Engine == ENGINE_DIRECTX9 ? static_cast<CSurface*>(new CSurfaceDX9)
                                                 : new CSurfaceDX;
    SetSurfaceMaker([Made](int) { return Made; });
    SetDefaultSettings();
    Settings.Antialiasing = false;
    Made->InitSurfaces();
    EXPECT_TRUE(Made->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
    EXPECT_TRUE(Made->TakeResetFlag(1));
    ResetVideoCaches();
    InitVideoCaches();
    DrawScene();
    return ReadScreenRgb(*Made, 600, 500);
  }

  void DrawScene() {
    GetCurrentSurface()->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, BACKGROUND.Red, BACKGROUND.Green,
                                       BACKGROUND.Blue, 255);
    DrawDemoDialog();
    DrawObjectIcon(SCREEN_SURFACE, DialogX + 240, DialogY + 90, 32, TObjectInstance(101, 250), BACKGROUND, EVERYWHERE,
                   COUNT_STYLE, false);
    DrawObjectIcon(SCREEN_SURFACE, 40, 400, 32, TObjectInstance(100, 0), BACKGROUND, EVERYWHERE, COUNT_STYLE, false);
    DrawObjectIcon(SCREEN_SURFACE, 80, 400, 64, TObjectInstance(100, 0), BACKGROUND, TRect{80, 400, 40, 40},
                   COUNT_STYLE, false);
    const int Colours[4] = {7, 50, 90, 120};
    for (int AddOns = 0; AddOns < 4; ++AddOns)
      DrawOutfitIcon(SCREEN_SURFACE, 200 + 40 * AddOns, 400, 32, 1, Colours, AddOns, BACKGROUND, EVERYWHERE,
                     COUNT_STYLE);
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
};

TEST_F(DrawingParityTest, EveryEngineDrawsTheSameScreen) {
  const std::vector<uint8_t> Copier = DrawWith(ENGINE_DIRECTX5);
  const auto Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_graphics";
  std::filesystem::create_directories(Folder);
  for (const int Engine : {ENGINE_OPENGL, ENGINE_DIRECTX9}) {
    SCOPED_TRACE(GetEngineShortName(Engine));
    const std::vector<uint8_t> Other = DrawWith(Engine);
    ASSERT_EQ(Copier.size(), Other.size());
    const char* Name = Engine == ENGINE_OPENGL ? "DemoPictures-OpenGL.png" : "DemoPictures-Direct3D9.png";
    EXPECT_TRUE(tools::image::WritePng((Folder / Name).string(), 600, 500, Other));
    int Differing = 0, Largest = 0;
    for (size_t i = 0; i < Copier.size(); i += 3) {
      int Pixel = 0;
      for (int c = 0; c < 3; ++c) Pixel = std::max(Pixel, std::abs(Copier[i + c] - Other[i + c]));
      if (Pixel > 0 && Differing++ < 5)
        ADD_FAILURE() << "pixel (" << (i / 3) % 600 << ", " << (i / 3) / 600 << ") differs by " << Pixel;
      Largest = std::max(Largest, Pixel);
    }
    EXPECT_EQ(Differing, 0);
    EXPECT_EQ(Largest, 0);
    // Something was drawn: the title's pixels are not all background.
    int Drawn = 0;
    for (size_t i = 0; i < Other.size(); i += 3)
      if (Other[i] != BACKGROUND.Red || Other[i + 1] != BACKGROUND.Green || Other[i + 2] != BACKGROUND.Blue) ++Drawn;
    EXPECT_GT(Drawn, 600 * 500 / 4);
  }
}

}  // namespace

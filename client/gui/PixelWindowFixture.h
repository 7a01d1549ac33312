// Test fixture for drawing on the pixel-copying engine in a real 600 x 500
// window: the standard pictures and default settings, the engine set up on
// the window, the screen read back pixel by pixel and saved as a picture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GraphicsFixture.h"
#include "graphics/SurfaceDX.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"
#include "tools/image/PngWriter.h"

class PixelWindowFixture : public GraphicsFixture {
 protected:
  // Callers go on only when this neither failed nor skipped (no window).
  void OpenPixelWindow() {
    GraphicsFixture::SetUp();
    InitGuiImageRects();
    WritePictures(StandardPictures());
    SetDefaultSettings();
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window) GTEST_SKIP() << "no window: " << Error;
    Handle = Window.get();
    Engine = new CSurfaceDX;
    SetSurfaceMaker([this](int) { return Engine; });
    Engine->InitSurfaces();
    ASSERT_TRUE(Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
  }
  bool PixelWindowOpen() const { return !HasFatalFailure() && !IsSkipped(); }
  void ClosePixelWindow() {
    if (Engine != nullptr) Engine->ExitSurfaces();
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    FreeGuiImageRects();
    GraphicsFixture::TearDown();
    Window.reset();
  }

  TRGBColor At(int X, int Y) {
    platform::ddraw::Surface* Screen = Engine->GetDirectDrawSurface(SCREEN_SURFACE);
    const platform::ddraw::PixelFormat& F = Screen->format();
    const uint32_t P = Screen->pixelAt(X, Y);
    auto Channel = [P](uint32_t Mask) {
      int Shift = 0;
      while (((Mask >> Shift) & 1) == 0) ++Shift;
      const uint32_t Max = Mask >> Shift;
      return static_cast<int>(((P & Mask) >> Shift) * 255 / Max);
    };
    return TRGBColor{Channel(F.RedMask), Channel(F.GreenMask), Channel(F.BlueMask)};
  }
  // The screen as a picture in test-output/<Subfolder>/<Name>.
  void Save(const char* Subfolder, const char* Name) {
    std::vector<uint8_t> Rgb;
    for (int Y = 0; Y < 500; ++Y)
      for (int X = 0; X < 600; ++X) {
        const TRGBColor C = At(X, Y);
        Rgb.insert(Rgb.end(), {uint8_t(C.Red), uint8_t(C.Green), uint8_t(C.Blue)});
      }
    const std::filesystem::path Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / Subfolder;
    std::filesystem::create_directories(Folder);
    EXPECT_TRUE(tools::image::WritePng((Folder / Name).string(), 600, 500, Rgb));
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  CSurfaceDX* Engine = nullptr;
};

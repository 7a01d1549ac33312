// The GUI drawn on the pixel-copying engine: a framed help text and a
// tooltip, pixel by pixel, with a picture of the screen in test-output.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/SurfaceDX.h"
#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "shell/Preferences.h"
#include "tools/image/PngWriter.h"

namespace {

class GUIPixelsTest : public GraphicsFixture {
 protected:
  void SetUp() override {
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
    tools::gfx::SpriteFile Sprites;
    Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {10, 10, 10}, {1, 2, 3}));
    WriteSprites(Sprites);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    InitGUILook();
    MainWindowWidth = 600;
    MainWindowHeight = 500;
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 48, 0, 255);
  }
  void TearDown() override {
    SetTooltipText("");
    MainWindowWidth = MainWindowHeight = 0;
    InitGUILookRecords();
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
  void Save(const char* Name) {
    std::vector<uint8_t> Rgb;
    for (int Y = 0; Y < 500; ++Y)
      for (int X = 0; X < 600; ++X) {
        const TRGBColor C = At(X, Y);
        Rgb.insert(Rgb.end(), {uint8_t(C.Red), uint8_t(C.Green), uint8_t(C.Blue)});
      }
    const std::filesystem::path Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_gui";
    std::filesystem::create_directories(Folder);
    EXPECT_TRUE(tools::image::WritePng((Folder / Name).string(), 600, 500, Rgb));
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  CSurfaceDX* Engine = nullptr;
};

// Within 8 of the wanted colour on every channel (a 16-bit screen rounds).
void ExpectNear(TRGBColor Got, TRGBColor Want, const char* What) {
  EXPECT_NEAR(Got.Red, Want.Red, 8) << What;
  EXPECT_NEAR(Got.Green, Want.Green, 8) << What;
  EXPECT_NEAR(Got.Blue, Want.Blue, 8) << What;
}

TEST_F(GUIPixelsTest, AFramedHelpTextAndATooltip) {
  auto* Text = new CGUIFormatTextRectangle(
      "<B>Stairs<N>\n<br=5>To climb stairs just move your character onto them.<br=8>\n"
      "<h>Highlighted<n> and <c=30>coloured<n> words, then a skin:<skin=47>");
  Text->setSize(220, 300);
  Text->fitToChildrenWithMargins(4, 4, 4, 4, false);
  CGUIFrameWindow Frame(Text);
  Frame.fitToWindow();
  Frame.setPosition(20, 30);
  Frame.draw(SCREEN_SURFACE, Frame.OffsetX, Frame.OffsetY);
  SetTooltipText("Low lag\nthe second line");
  TooltipX = 590;
  TooltipY = 480;
  DrawTooltip();
  Save("GUI-frame-and-tooltip.png");

  // The frame's corners and edges are drawn from their skins: nothing of
  // the green background is left on the border.
  const TRect F = Frame.getRect();
  for (const TPoint P : {TPoint{F.x, F.y}, TPoint{F.x + F.width - 1, F.y + F.height - 1}, TPoint{F.x + 50, F.y},
                         TPoint{F.x, F.y + 20}})
    EXPECT_NE(At(P.x, P.y), At(5, 5)) << P.x << "," << P.y;
  // The headline's ink in its colour somewhere in its rectangle.
  const CGUIComponent* Headline = Text->getLastChild();  // the first made
  bool RedInk = false;
  for (int Y = 0; Y < Headline->getHeight(); ++Y)
    for (int X = 0; X < Headline->getWidth(); ++X) {
      const TRGBColor C = At(F.x + Text->OffsetX + Headline->OffsetX + X, F.y + Text->OffsetY + Headline->OffsetY + Y);
      RedInk = RedInk || (C.Red > 230 && C.Green > 100 && C.Green < 150);
    }
  EXPECT_TRUE(RedInk);
  // The tooltip near the bottom-right corner: moved left and kept above the
  // mouse, filled grey inside a black line.
  const int Height = 2 * GetTextHeight(1, "Low lag") + 3 * 4;
  const int Width = GetTextWidth(1, "the second line") + 8;
  const int X = 600 - Width - 1, Y = 480 - Height;
  ExpectNear(At(X, Y), {0, 0, 0}, "frame corner");
  ExpectNear(At(X + Width - 1, Y + Height - 1), {0, 0, 0}, "frame corner");
  ExpectNear(At(X + 1, Y + 1), {192, 192, 192}, "box");
  ExpectNear(At(X + Width, Y), {0, 48, 0}, "the free column");
}

}  // namespace

// Drawing on the pixel-copying engine, pixel by pixel.
#include <gtest/gtest.h>

#include "dialogs/Dialogs.h"
#include "graphics/DrawingFixture.h"
#include "graphics/Graphics.h"
#include "graphics/SurfaceDX.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"
#include "tools/image/PngWriter.h"

namespace {

namespace gfx = tools::gfx;

class DrawingPixelsTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // The recording surface is not wanted here.
    SurfaceExitInstance();
    Surface = nullptr;
    SetDefaultSettings();
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window) GTEST_SKIP() << "no window: " << Error;
    Handle = Window.get();
    Engine = new CSurfaceDX;
    SetSurfaceMaker([this](int) { return Engine; });
    Engine->InitSurfaces();
    ASSERT_TRUE(Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
    ASSERT_EQ(GetCurrentSurface(), Engine);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, BACKGROUND.Red, BACKGROUND.Green, BACKGROUND.Blue,
                          255);
  }
  void TearDown() override {
    if (Engine != nullptr) Engine->ExitSurfaces();
    DrawingFixture::TearDown();  // deletes the engine
    Window.reset();
  }
  uint32_t Pixel(int X, int Y) { return Engine->GetDirectDrawSurface(SCREEN_SURFACE)->pixelAt(X, Y); }
  uint32_t Value(TRGBColor C) { return Engine->ColorToPixel(SCREEN_SURFACE, C.Red, C.Green, C.Blue); }
  uint32_t Value(gfx::Rgb C) { return Value(TRGBColor{C.R, C.G, C.B}); }
  // Every pixel of (X, Y, Width, Height) against Want(x, y) inside it.
  template <typename TWant>
  void ExpectArea(int X, int Y, int Width, int Height, TWant Want) {
    int Wrong = 0;
    for (int J = 0; J < Height; ++J)
      for (int I = 0; I < Width; ++I)
        if (Pixel(X + I, Y + J) != Value(Want(I, J)) && Wrong++ < 5) ADD_FAILURE() << "pixel " << I << "," << J;
    EXPECT_EQ(Wrong, 0);
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  CSurfaceDX* Engine = nullptr;
};

// The colour that the recolouring gives a grey of 200 under colour K.
TRGBColor Recoloured(TRGBColor K) { return TRGBColor{200 * K.Red / 256, 200 * K.Green / 256, 200 * K.Blue / 256}; }

TEST_F(DrawingPixelsTest, TheQuartersOfATwoByTwoObject) {
  DrawObjectIcon(SCREEN_SURFACE, 40, 40, 32, TObjectInstance(100, 0), BACKGROUND, EVERYWHERE, COUNT_STYLE, false);
  // Tile (2, 2) top left, (1, 2) top right, (2, 1) bottom left, (1, 1)
  // bottom right, each scaled to 16 x 16.
  ExpectArea(40, 40, 32, 32, [](int X, int Y) { return DrawingColor(X < 16 ? (Y < 16 ? 4 : 2) : (Y < 16 ? 3 : 1)); });
  ExpectArea(36, 36, 4, 40, [](int, int) { return BACKGROUND; });
}

TEST_F(DrawingPixelsTest, OutfitAddOnsAndRecolouring) {
  const int Colours[4] = {7, 50, 90, 120};
  const TRGBColor Head = Recoloured(MakeOutfitColor(7)), Primary = Recoloured(MakeOutfitColor(50)),
                  Secondary = Recoloured(MakeOutfitColor(90));
  struct TCase {
    int AddOns;
    bool TopHalfPrimary, BottomRowSecondary;
  };
  const TCase Cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  int X = 10;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.AddOns);
    DrawOutfitIcon(SCREEN_SURFACE, X, 100, 32, 1, Colours, C.AddOns, BACKGROUND, EVERYWHERE, COUNT_STYLE);
    ExpectArea(X, 100, 32, 32, [&](int, int Y) {
      if (Y < 16 && C.TopHalfPrimary) return Primary;
      if (Y == 31 && C.BottomRowSecondary) return Secondary;
      return Head;
    });
    X += 40;
  }
}

TEST_F(DrawingPixelsTest, PicturePartsAreKeyedWithTheBackground) {
  const gfx::PictureFile Pictures = StandardPictures();
  const gfx::Image& Sheet = Pictures.Pictures[SKIN_PICTURE - 1].Pixels;
  // Right of the telling skins and over the first packed ones: skins and
  // the transparent background between them.
  DrawPicturePart(SCREEN_SURFACE, 100, 200, SKIN_PICTURE, 330, 5, 70, 40);
  ExpectArea(100, 200, 70, 40, [&](int X, int Y) {
    const gfx::Rgb P = Sheet.At(330 + X, 5 + Y);
    return P == gfx::SKIN_BACKGROUND ? gfx::Rgb{10, 20, 30} : P;
  });
  const gfx::Image& Title = Pictures.Pictures[TITLE_BACKGROUND_PICTURE - 1].Pixels;
  DrawPicturePartClipped(SCREEN_SURFACE, 300, 300, TITLE_BACKGROUND_PICTURE, 40, 3, 100, 50, TRect{320, 310, 50, 20});
  ExpectArea(300, 300, 100, 50, [&](int X, int Y) {
    const bool Inside = X >= 20 && X < 70 && Y >= 10 && Y < 30;
    return Inside ? Title.At(40 + X, 3 + Y) : gfx::Rgb{10, 20, 30};
  });
}

// The demo's picture file drawn through the client: the title, a dialog
// frame of skins and the four fonts. The screenshot lands in the test's
// output folder.
TEST_F(DrawingPixelsTest, TheDemoPicturesOnScreen) {
  WritePictures(gfx::BuildDemoPictureFile(SkinRects()));
  ReloadPictureFile();
  DrawDemoDialog();
  const int X = DialogX, Y = DialogY;
  PrintText(SCREEN_SURFACE, X + 12, Y + 95, TTextStyle{2, 0, 240, 0, LEFT_ALIGN}, "Lady Test");
  DrawObjectIcon(SCREEN_SURFACE, X + 240, Y + 90, 32, TObjectInstance(101, 250), BACKGROUND, EVERYWHERE, COUNT_STYLE,
                 false);

  // Text ink lies where the text is, in its colour scaled by the glyph's
  // white (255 / 256 of it).
  int Ink = 0;
  for (int I = 0; I < GetTextWidth(4, "Account name: Lady Test"); ++I)
    for (int J = 0; J < 16; ++J)
      if (Pixel(X + 12 + I, Y + 30 + J) == Value(TRGBColor{223, 223, 223})) ++Ink;
  EXPECT_GT(Ink, 40);

  const std::vector<uint8_t> Rgb = ReadScreenRgb(*Engine, 600, 500);
  const std::filesystem::path Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_graphics";
  std::filesystem::create_directories(Folder);
  EXPECT_TRUE(tools::image::WritePng((Folder / "DemoPictures.png").string(), 600, 500, Rgb));
}

}  // namespace

// Drawing on the pixel-copying engine, pixel by pixel.
#include <gtest/gtest.h>

#include "dialogs/Dialogs.h"
#include "graphics/DrawingFixture.h"
#include "graphics/Graphics.h"
#include "graphics/SurfaceDX.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "shell/Preferences.h"
#include "tools/image/PngWriter.h"

namespace {

namespace dd = platform::ddraw;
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
  DrawPicture(SCREEN_SURFACE, 25, 0, TITLE_BACKGROUND_PICTURE);
  DrawPicture(SCREEN_SURFACE, 140, 15, TITLE_PICTURE);
  // A modal dialog's frame: corners, edges, caption bar and background.
  const int X = 150, Y = 160, W = 300, H = 150;
  DrawSkin(SCREEN_SURFACE, X + 4, Y + 17, W - 8, H - 21, 56);
  DrawSkin(SCREEN_SURFACE, X, Y, 4, 17, 48);
  DrawSkin(SCREEN_SURFACE, X + W - 4, Y, 4, 17, 49);
  DrawSkin(SCREEN_SURFACE, X + 4, Y, W - 8, 17, 54);
  DrawSkin(SCREEN_SURFACE, X, Y + 17, 4, H - 21, 52);
  DrawSkin(SCREEN_SURFACE, X + W - 4, Y + 17, 4, H - 21, 53);
  DrawSkin(SCREEN_SURFACE, X, Y + H - 4, 4, 4, 50);
  DrawSkin(SCREEN_SURFACE, X + W - 4, Y + H - 4, 4, 4, 51);
  DrawSkin(SCREEN_SURFACE, X + 4, Y + H - 4, W - 8, 4, 55);
  PrintText(SCREEN_SURFACE, X + W / 2, Y + 2, TTextStyle{3, 255, 255, 255, CENTER_ALIGN}, "Enter Game");
  PrintText(SCREEN_SURFACE, X + 12, Y + 30, TTextStyle{4, 224, 224, 224, LEFT_ALIGN}, "Account name: Lady Test");
  PrintText(SCREEN_SURFACE, X + 12, Y + 50, TTextStyle{1, 176, 176, 176, LEFT_ALIGN},
            "Small print: \xc4\xd6\xdc \xe4\xf6\xfc \xdf, 1234567890.");
  DrawFontText(SCREEN_SURFACE, X + 12, Y + 70, 4, 224, 224, 224, true, "A {highlighted} word", INT_MAX, LEFT_ALIGN,
               EVERYWHERE);
  PrintText(SCREEN_SURFACE, X + 12, Y + 95, TTextStyle{2, 0, 240, 0, LEFT_ALIGN}, "Lady Test");
  DrawObjectIcon(SCREEN_SURFACE, X + 240, Y + 90, 32, TObjectInstance(101, 250), BACKGROUND, EVERYWHERE,
                 COUNT_STYLE, false);

  // Text ink lies where the text is, in its colour scaled by the glyph's
  // white (255 / 256 of it).
  int Ink = 0;
  for (int I = 0; I < GetTextWidth(4, "Account name: Lady Test"); ++I)
    for (int J = 0; J < 16; ++J)
      if (Pixel(X + 12 + I, Y + 30 + J) == Value(TRGBColor{223, 223, 223})) ++Ink;
  EXPECT_GT(Ink, 40);

  const dd::Surface* Screen = Engine->GetDirectDrawSurface(SCREEN_SURFACE);
  const dd::PixelFormat& Format = Screen->format();
  const auto Channel = [](uint32_t Pixel, uint32_t Mask) {
    int Shift = 0;
    while (Mask != 0 && (Mask & 1) == 0) Mask >>= 1, Pixel >>= 1, ++Shift;
    const uint32_t Value = Pixel & Mask;
    return static_cast<uint8_t>(Mask == 0 ? 0 : Value * 255 / Mask);
  };
  std::vector<uint8_t> Rgb;
  for (int J = 0; J < 500; ++J)
    for (int I = 0; I < 600; ++I) {
      const uint32_t P = Screen->pixelAt(I, J);
      Rgb.push_back(Channel(P, Format.RedMask));
      Rgb.push_back(Channel(P, Format.GreenMask));
      Rgb.push_back(Channel(P, Format.BlueMask));
    }
  const std::filesystem::path Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_graphics";
  std::filesystem::create_directories(Folder);
  EXPECT_TRUE(tools::image::WritePng((Folder / "DemoPictures.png").string(), 600, 500, Rgb));
}

}  // namespace

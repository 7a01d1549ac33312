// The imbuing cells and the prey dialog's separators drawn on the
// pixel-copying engine and read back pixel by pixel. Each skin of the test
// sheet has a colour of its own (its one-pixel border darker), so a pixel
// tells which skin drew it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dialogs/DialogsImbuing.h"
#include "dialogs/DialogsPrey.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/SurfaceDX.h"
#include "gui/ActionState.h"
#include "gui/PixelWindowFixture.h"
#include "platform/window/MainWindow.h"
#include "protocol/Stores.h"
#include "support/Preferences.h"
#include "tools/datfile/TestWorld.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

namespace w = tools::dat::world;

class GameDialogPixelsTest : public PixelWindowFixture {
 protected:
  void SetUp() override {
    OpenPixelWindow();
    if (!PixelWindowOpen()) return;
    // One colour for every sprite of the test world's objects.
    tools::gfx::SpriteFile Sprites;
    for (int i = 0; i < 400; ++i)
      Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {250, 10, 200}, {250, 10, 200}));
    WriteSprites(Sprites);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    // The player data first: its first use builds the static objects, the
    // look among them.
    InitPlayerData();
    InitGUILook();
    w::SaveTestWorld(GetFilePath(OBJECTDATA_FILE, false));
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    TPreyStorage::destroyInstance();
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 48, 0, 255);
  }
  void TearDown() override {
    TPreyStorage::destroyInstance();
    FreeObjectTypes();
    InitPlayerData();
    InitGUILookRecords();
    ClosePixelWindow();
  }
  bool Near(int X, int Y, int R, int G, int B) {
    const TRGBColor Got = At(X, Y);
    return std::abs(Got.Red - R) <= 8 && std::abs(Got.Green - G) <= 8 && std::abs(Got.Blue - B) <= 8;
  }
  // The fill or the darker border of Skin, or of the last skin with the
  // same rectangle, which the sheet paints over it.
  bool IsSkin(int X, int Y, int Skin) {
    int Painted = Skin;
    for (int Other = Skin + 1; Other < NumberOfSkins; ++Other)
      if (Skins[Other] == Skins[Skin]) Painted = Other;
    const tools::gfx::Rgb Fill = tools::gfx::SkinColor(Painted);
    return Near(X, Y, Fill.R, Fill.G, Fill.B) || Near(X, Y, Fill.R / 2, Fill.G / 2, Fill.B / 2);
  }
  // The drawn pixels from (X, Y) on along the row (or down the column) that
  // match Skin's own row (column) in the sheet, tiled.
  int RunAcross(int X, int Y, int Skin, int SkinRow = 0) {
    const TRect S = Skins[Skin];
    int N = 0;
    while (X + N < 600 && Matches(X + N, Y, S.x + N % S.width, S.y + SkinRow % S.height)) ++N;
    return N;
  }
  int RunDown(int X, int Y, int Skin, int SkinColumn = 0) {
    const TRect S = Skins[Skin];
    int N = 0;
    while (Y + N < 500 && Matches(X, Y + N, S.x + SkinColumn % S.width, S.y + N % S.height)) ++N;
    return N;
  }
  bool Matches(int X, int Y, int SheetX, int SheetY) {
    const tools::gfx::Rgb Want = Sheet.Pixels.At(SheetX, SheetY);
    return Near(X, Y, Want.R, Want.G, Want.B);
  }

  tools::gfx::Picture Sheet = tools::gfx::SkinSheet(SkinRects());
};

TEST_F(GameDialogPixelsTest, AnIngredientCellFramesItsIconAboveItsCount) {
  CAstralSource Cell;
  const int Left = 100 + (Cell.getWidth() - 34) / 2;
  Cell.draw(SCREEN_SURFACE, 100, 50);
  // Without an object: the frame skin fills the 34 x 34 square.
  EXPECT_EQ(RunAcross(Left, 50 + 17, 160, 17), 34);
  EXPECT_EQ(RunDown(Left + 17, 50, 160, 17), 34);
  EXPECT_FALSE(IsSkin(Left - 1, 50 + 17, 160));
  // With one: its icon inside, one pixel in from the frame.
  Cell.m_ObjectType = w::Rope;
  Cell.setCount(3, 5);
  Cell.draw(SCREEN_SURFACE, 100, 50);
  EXPECT_TRUE(IsSkin(Left, 50 + 17, 160));
  EXPECT_TRUE(Near(Left + 17, 50 + 17, 250, 10, 200));
  EXPECT_TRUE(IsSkin(Left + 33, 50 + 17, 160));
  // The count box lies at the cell's bottom, under the frame.
  EXPECT_FALSE(IsSkin(Left + 17, 50 + 60 - 9, 160));
}

TEST_F(GameDialogPixelsTest, ThePreyDialogDrawsItsSeparators) {
  CPreyDialog Dialog;
  Dialog.draw(SCREEN_SURFACE, 100, 20);
  // The horizontal pair under the widgets, 492 wide from 5 left of the
  // dialog; the vertical pairs, drawn after them, cross the upper one.
  const TRect Upper = Skins[10], Lower = Skins[9];
  EXPECT_EQ(RunAcross(95, 20 + 289, 10), 160);
  EXPECT_EQ(RunAcross(95, 20 + 290, 9), 492);
  const int Last = 95 + 491;
  EXPECT_TRUE(Matches(Last, 20 + 289, Upper.x + (Last - 95) % Upper.width, Upper.y));
  EXPECT_TRUE(Matches(Last, 20 + 290, Lower.x + (Last - 95) % Lower.width, Lower.y));
  EXPECT_FALSE(Matches(Last + 1, 20 + 289, Upper.x + (Last + 1 - 95) % Upper.width, Upper.y));
  // The two vertical pairs, 290 high.
  for (int Column : {155, 327}) {
    EXPECT_EQ(RunDown(100 + Column, 20, 12), 290) << Column;
    EXPECT_EQ(RunDown(100 + Column + 1, 20, 11), 290) << Column;
  }
}

}  // namespace

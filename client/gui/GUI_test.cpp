/*
 * Checks the table of skin rectangles and the two calls that draw from it. Tiled works out on its
 * own which picture pixel belongs on each target pixel, and PictureMapping gives the same kind of
 * map from the recorded copies. Comparing the two maps makes the result independent of how the
 * drawing is split into copies. The drawing tests call Load first, while the table is read without
 * it.
 */
#include "gui/GUI.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsFixture.h"

namespace {

using SkinTest = RecordingFixture;

TEST_F(SkinTest, TheTableHoldsEveryRowButOneAndTheTellingRectangles) {
  EXPECT_EQ(NumberOfSkins, 463);
  EXPECT_EQ(Skins[0], (TRect{0, 0, 0, 0}));
  EXPECT_EQ(Skins[194], (TRect{0, 0, 0, 0}));
  for (int Skin = 1; Skin < LASTSKIN; ++Skin) {
    // The one row besides 0 that has no size; drawing it fails, as the last test shows.
    if (Skin == 194) continue;
    EXPECT_GT(Skins[Skin].width, 0) << Skin;
    EXPECT_GT(Skins[Skin].height, 0) << Skin;
  }
  struct TRow {
    int Skin;
    TRect Rect;
  };
  const TRow Rows[] = {
      {1, {290, 12, 11, 19}},   {4, {310, 12, 19, 19}},    {5, {310, 12, 19, 19}}, {7, {0, 0, 96, 96}},
      {10, {0, 96, 96, 1}},     {12, {0, 98, 1, 96}},      {31, {98, 197, 2, 2}},  {36, {0, 98, 2, 96}},
      {48, {106, 183, 4, 17}},  {54, {114, 183, 96, 17}},  {56, {0, 0, 96, 96}},   {410, {241, 302, 15, 15}},
      {413, {60, 399, 64, 13}}, {416, {172, 534, 66, 15}},
  };
  for (const TRow& R : Rows) EXPECT_EQ(Skins[R.Skin], R.Rect) << R.Skin;
  // Sizes that other parts of the client rely on.
  const TRow Sizes[] = {{13, {0, 0, 43, 20}}, {14, {0, 0, 43, 20}},  {47, {0, 0, 13, 13}},  {114, {0, 0, 34, 34}},
                        {190, {0, 0, 96, 1}}, {188, {0, 0, 1, 96}},  {192, {0, 0, 12, 12}}, {195, {0, 0, 12, 96}},
                        {196, {0, 0, 12, 6}}, {203, {0, 0, 96, 12}}, {204, {0, 0, 6, 12}},  {210, {0, 0, 12, 12}}};
  // Only width and height are compared; the 0, 0 origins in Sizes say nothing about the table.
  for (const TRow& R : Sizes) {
    EXPECT_EQ(Skins[R.Skin].width, R.Rect.width) << R.Skin;
    EXPECT_EQ(Skins[R.Skin].height, R.Rect.height) << R.Skin;
  }
  // Side by side the three make 90 x 11, the size of the status window's hitpoints bar in the look
  // record.
  EXPECT_EQ(Skins[324].width + Skins[325].width + Skins[326].width, 90);
  EXPECT_EQ(Skins[324].height, 11);
}

// The picture pixel that each target pixel of a skin drawn at (X, Y) over
// Width x Height with the offsets must come from: the skin repeated, its
// first row and column starting SrcY and SrcX pixels into it.
std::map<std::pair<int, int>, std::pair<int, int>> Tiled(int Skin, int X, int Y, int Width, int Height, int SrcX,
                                                         int SrcY, TRect Clip = {0, 0, 1 << 20, 1 << 20}) {
  std::map<std::pair<int, int>, std::pair<int, int>> Mapping;
  // The remainders below need a skin with a size, so 0 and 194 must not be passed. Skin 7 is 96
  // wide: with SrcX 40, column 56 starts the skin again, as (56 + 40) % 96 = 0.
  const TRect S = Skins[Skin];
  for (int J = 0; J < Height; ++J)
    for (int I = 0; I < Width; ++I)
      if (X + I >= Clip.x && Y + J >= Clip.y && X + I < Clip.x + Clip.width && Y + J < Clip.y + Clip.height)
        Mapping[{X + I, Y + J}] = {S.x + (I + SrcX) % S.width, S.y + (J + SrcY) % S.height};
  return Mapping;
}

TEST_F(SkinTest, SkinsAreRepeatedFromTheirOffsets) {
  Load();
  struct TCase {
    const char* Name;
    int Skin, X, Y, Width, Height, SrcX, SrcY;
    int WantX, WantY;  // the offsets the pattern must show
  };
  // At exactly 96 x 96 the row offset 10 is dropped, but with one row more it counts: 96 - 10 = 86
  // rows, then 11. Larger offsets wrap: 101 % 96 = 5 and 195 % 96 = 3.
  const TCase Cases[] = {
      {"at its own size, offsets unused", 7, 10, 20, 96, 96, 0, 10, 0, 0},
      {"a first row of 86 from y + 10, then 11 from the top", 7, 10, 20, 96, 97, 0, 10, 0, 10},
      {"three tiles of 96, 96 and 8", 7, 0, 0, 200, 50, 0, 0, 0, 0},
      {"a column offset", 7, 3, 4, 150, 30, 40, 0, 40, 0},
      {"one pixel from the corner", 31, 5, 5, 1, 1, 0, 0, 0, 0},
      {"a negative offset counts as 0", 413, 0, 0, 100, 20, -7, -1, 0, 0},
      {"an offset of the skin's size or more wraps", 7, 0, 0, 100, 100, 96 + 5, 2 * 96 + 3, 5, 3},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Surface->clear();
    DrawSkin(SCREEN_SURFACE, C.X, C.Y, C.Width, C.Height, C.Skin, C.SrcX, C.SrcY);
    EXPECT_EQ(PictureMapping(), Tiled(C.Skin, C.X, C.Y, C.Width, C.Height, C.WantX, C.WantY));
    for (const CCopyRecorder::TCopy& Copy : Surface->Copies) {
      EXPECT_EQ(Copy.To, SCREEN_SURFACE);
      EXPECT_EQ(Copy.Key, (TRGBColor{255, 0, 255}));
      EXPECT_FALSE(Copy.Clipped);
    }
  }
  // 200 x 50 from skin 7: two tile rows of the picture in each of the three
  // repeats, the last one 8 pixels wide.
  Surface->clear();
  DrawSkin(SCREEN_SURFACE, 0, 0, 200, 50, 7, 0, 0);
  // The picture is copied in tiles of 32: a full repeat takes 3 columns by 2 rows and the last one
  // 1 by 2, so 6 + 6 + 2 = 14. The second row has 50 - 32 = 18 pixels left.
  ASSERT_EQ(Surface->Copies.size(), 14u);
  EXPECT_EQ(Surface->Copies[12].ToX, 192);
  EXPECT_EQ(Surface->Copies[12].FromRect.width, 8);
  EXPECT_EQ(Surface->Copies[13].FromRect.height, 18);
}

TEST_F(SkinTest, ClippedSkinsDrawOnlyInsideTheirClip) {
  Load();
  const TRect Clip{0, 0, 60, 40};
  // A negative start is accepted here, where DrawSkin refuses it. Target pixel 0, 0 then shows
  // pixel 1, 5 of the skin.
  DrawSkinClipped(SCREEN_SURFACE, -1, -5, 100, 100, 7, Clip);
  ASSERT_FALSE(Surface->Copies.empty());
  // Recorded copies may reach past the clip they carry, so target pixels outside it are dropped
  // before comparing.
  std::map<std::pair<int, int>, std::pair<int, int>> Inside;
  for (const auto& [To, From] : PictureMapping())
    if (To.first >= 0 && To.second >= 0 && To.first < 60 && To.second < 40) Inside[To] = From;
  EXPECT_EQ(Inside, Tiled(7, -1, -5, 100, 100, 0, 0, Clip));
  for (const CCopyRecorder::TCopy& Copy : Surface->Copies) {
    EXPECT_TRUE(Copy.Clipped);
    EXPECT_EQ(Copy.Clip, Clip);
  }
}

TEST_F(SkinTest, NothingToDrawAndFailedChecks) {
  Load();
  // Skin 0 and a zero width or height end the call before the position is checked, so -5, -5
  // raises no error.
  for (const auto& Call : std::vector<std::function<void()>>{
           [] { DrawSkin(SCREEN_SURFACE, -5, -5, 10, 10, 0, 0, 0); },
           [] { DrawSkin(SCREEN_SURFACE, -5, -5, 0, 10, 7, 0, 0); },
           [] { DrawSkin(SCREEN_SURFACE, -5, -5, 10, 0, 7, 0, 0); },
           [] {
             DrawSkinClipped(SCREEN_SURFACE, -5, -5, 10, 10, 0, TRect{0, 0, 9, 9});
           },
       }) {
    EXPECT_EQ(ErrorText(Call), "");
  }
  EXPECT_TRUE(Surface->Copies.empty());
  struct TCase {
    std::function<void()> Call;
    const char* Text;
  };
  // Skin 194 passes the range check and fails on its width of 0. In the last row the clipped call
  // reports the same skin with its arguments in one message, the clip written as x/y/width/height.
  const TCase Cases[] = {
      {[] { DrawSkin(SCREEN_SURFACE, -1, 0, 10, 10, 7, 0, 0); }, "(x = -1), reason:\nx>=0"},
      {[] { DrawSkin(SCREEN_SURFACE, 0, -1, 10, 10, 7, 0, 0); }, "(y = -1), reason:\ny>=0"},
      {[] { DrawSkin(SCREEN_SURFACE, 0, 0, 10, 10, 463, 0, 0); }, "(skin = 463), reason:\nIn(skin,0,LASTSKIN-1)"},
      {[] { DrawSkin(SCREEN_SURFACE, 0, 0, 10, 10, -3, 0, 0); }, "reason:\nIn(skin,0,LASTSKIN-1)"},
      {[] { DrawSkin(SCREEN_SURFACE, 0, 0, 10, 10, 194, 0, 0); }, "reason:\nSkins[skin].width>0"},
      {[] { DrawSkin(SCREEN_SURFACE, 0, 0, -2, 10, 7, 0, 0); }, "(width = -2), reason:\nwidth>0"},
      {[] { DrawSkin(SCREEN_SURFACE, 0, 0, 2, -10, 7, 0, 0); }, "(height = -10), reason:\nheight>0"},
      {[] { DrawSkinClipped(SCREEN_SURFACE, 0, 0, 10, 10, 463, TRect{}); }, "In(skin,0,LASTSKIN-1)"},
      {[] { DrawSkinClipped(SCREEN_SURFACE, 0, 0, -1, 10, 7, TRect{}); }, "width>0"},
      {[] {
         DrawSkinClipped(SCREEN_SURFACE, 3, -4, 10, 11, 194, TRect{1, 2, 30, 40});
       },
       "some assertions failed (surface: 1 x: 3 y: -4 width: 10 height: 11 skin: 194 skinwidth: 0 skinheight: 0 "
       "skinoffsetx: 0 skinoffsety: 0 cliprect: 1/2/30/40)"},
  };
  for (const TCase& C : Cases) {
    const std::string Text = ErrorText(C.Call);
    EXPECT_NE(Text.find(C.Text), std::string::npos) << Text;
  }
  // The checks come before the first copy, so a refused call leaves nothing half drawn.
  EXPECT_TRUE(Surface->Copies.empty());
}

}  // namespace

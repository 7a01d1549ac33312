/*
 * Checks the drawing calls against a surface that records each copy instead of showing it. A test
 * draws something, then reads the record back, turning raw copies into sprite numbers, glyph
 * colours or scaled targets by looking up the video cache cell that a copy was read from. Refused
 * arguments are tested through the message that ErrorText returns for the failing call. The record
 * keeps growing until it is cleared, so a test that draws several cases clears it before each one.
 */
#include <gtest/gtest.h>

#include "dialogs/Dialogs.h"
#include "graphics/DrawingFixture.h"
#include "graphics/Graphics.h"

namespace {

class DrawingTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    Load();
  }
  // The sprites the copies came from, in order.
  std::vector<int> SpritesDrawn() const {
    std::vector<int> Drawn;
    // A copy for which SpriteOf gives 0 is left out, so glyphs and picture tiles do not disturb
    // the expected list.
    for (const CCopyRecorder::TCopy& C : Surface->Copies)
      if (const int Sprite = SpriteOf(C)) Drawn.push_back(Sprite);
    return Drawn;
  }
  // The copies of glyph cells, with their colours.
  std::vector<std::pair<int, TRGBColor>> GlyphCopies() const {
    std::vector<std::pair<int, TRGBColor>> Glyphs;
    for (const CCopyRecorder::TCopy& C : Surface->Copies) {
      // Video cache pages are numbered from SPRITE_SURFACE on; a copy from a lower surface has no
      // cache cell to look up.
      if (C.From < SPRITE_SURFACE) continue;
      const TVideoCacheSlot& Cell = CellOf(C);
      // Recolored is set for font tiles alone, which keeps sprites and plain picture tiles out.
      // The target X is the pen position, because DrawGlyph passes its pen on unchanged.
      if (Cell.Item.Recolored) Glyphs.emplace_back(C.ToX, Cell.Item.Color);
    }
    return Glyphs;
  }
  // The destinations of the scaled copies.
  std::vector<std::string> StretchTargets() const {
    std::vector<std::string> Targets;
    // The name with its opening bracket is 30 characters long, so the piece starts at 30. With the
    // first closing brace at position P it is P - 29 characters long, which keeps the brace:
    // surface number and target rectangle.
    for (const std::string& Call : Surface->Calls)
      if (Call.rfind("StretchCopyTransparentClipped(", 0) == 0) Targets.push_back(Call.substr(30, Call.find('}') - 29));
    return Targets;
  }
};

TEST_F(DrawingTest, ObjectIconsAreScaledIntoTheirSquare) {
  // The 16-pixel tiles come from Size * 32 / exact size; an exact size of 64 gives 32 * 32 / 64 =
  // 16.
  DrawObjectIcon(SCREEN_SURFACE, 100, 50, 32, TObjectInstance(100, 0), BACKGROUND, EVERYWHERE, COUNT_STYLE, false);
  // Tile (x, y) at (X + Size - x * 16, Y + Size - y * 16), 16 x 16 each.
  EXPECT_EQ(StretchTargets(), (std::vector<std::string>{"1, {116,66,16,16}", "1, {116,50,16,16}", "1, {100,66,16,16}",
                                                        "1, {100,50,16,16}"}));
  // The icon is drawn column by column, (1,1), (1,2), (2,1), (2,2), while the sprites are numbered
  // along x first. This is why 3 comes before 2.
  EXPECT_EQ(SpritesDrawn(), (std::vector<int>{1, 3, 2, 4}));
  for (const std::string& Call : Surface->Calls) {
    if (Call.rfind("StretchCopyTransparentClipped(", 0) == 0) {
      // The end of the recorded call holds the sprite's transparent colour, then the background
      // and the clip rectangle that the test passed in.
      EXPECT_NE(Call.find("(255,0,255), (10,20,30), {0,0,10000,10000})"), std::string::npos) << Call;
    }
  }
}

TEST_F(DrawingTest, NothingToDrawForEmptyAndBadValues) {
  // With outfit type 0 the first entry is read as an object type, so 5000 and 0 both have to be
  // numbers that name no object.
  const int Look[4] = {5000, 0, 0, 0};
  const int Plain[4] = {0, 0, 0, 0};
  // Each call has to return before it reaches the surface. They run without clearing the record in
  // between, so the single check after the loop covers them all.
  for (const auto& Call : std::vector<std::function<void()>>{
           [] { DrawSprite(0, 0, 0); },
           [] { DrawSpriteClipped(SCREEN_SURFACE, 0, 0, 0, EVERYWHERE); },
           [] { DrawSpriteStretched(SCREEN_SURFACE, 0, 0, 0, 10, 10, BACKGROUND, EVERYWHERE); },
           [] { DrawColoredSprite(0, 0, 0, 0, nullptr); },
           [] {
             // The type is tested before the count is printed, so even a requested count does not
             // appear for type 0.
             DrawObjectIcon(SCREEN_SURFACE, 0, 0, 32, TObjectInstance(0, 0), BACKGROUND, EVERYWHERE, COUNT_STYLE, true);
           },
           // The exact size of 0 that "Orvek.dat" allows divides nothing.
           [] {
             DrawObjectIcon(SCREEN_SURFACE, 0, 0, 32, TObjectInstance(102, 0), BACKGROUND, EVERYWHERE, COUNT_STYLE,
                            false);
           },
           // Server values: an outfit without four directions, outfits and
           // look items that name nothing.
           [&] { DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 32, 2, Plain, 0, BACKGROUND, EVERYWHERE, COUNT_STYLE); },
           [&] { DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 32, 3, Plain, 0, BACKGROUND, EVERYWHERE, COUNT_STYLE); },
           [&] { DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 32, 77, Plain, 0, BACKGROUND, EVERYWHERE, COUNT_STYLE); },
           [&] { DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 32, 0, Look, 0, BACKGROUND, EVERYWHERE, COUNT_STYLE); },
           [&] { DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 32, 0, Plain, 0, BACKGROUND, EVERYWHERE, COUNT_STYLE); },
           [] { DrawPicturePart(SCREEN_SURFACE, 0, 0, SKIN_PICTURE, 0, 0, 0, 10); },
       }) {
    EXPECT_EQ(ErrorText(Call), "");
  }
  EXPECT_TRUE(Surface->Copies.empty());
  // Sprite 23 is the highest one the outfit test draws, and 24 is refused. With a mask given,
  // sprite number 0 is refused as well, although it draws nothing when the mask is 0 too.
  EXPECT_NE(ErrorText([] { DrawSprite(0, 0, 24); }).find("In(SpriteNumber,1,NumberOfSprites)"), std::string::npos);
  EXPECT_NE(ErrorText([] { DrawColoredSprite(0, 0, 0, 21, nullptr); }).find("In(SpriteNumber,1,NumberOfSprites)"),
            std::string::npos);
  // The clipped variant refuses a width of 0, while DrawPicturePart above returned without an
  // error for the same size.
  EXPECT_NE(ErrorText([] {
              DrawPicturePartClipped(SCREEN_SURFACE, 0, 0, SKIN_PICTURE, 0, 0, 0, 10, EVERYWHERE);
            }).find("Width>0"),
            std::string::npos);
  EXPECT_NE(ErrorText([] { DrawPicture(SCREEN_SURFACE, 0, 0, 10); }).find("In(PictureNumber,1,NumberOfPictures)"),
            std::string::npos);
}

TEST_F(DrawingTest, ALookItemIsDrawnAsItsObject) {
  const int Look[4] = {100, 0, 0, 0};
  // A size of 64 changes the scale but neither the sprites nor their order, so the list equals
  // that of object 100 drawn directly.
  DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 64, 0, Look, 0, BACKGROUND, EVERYWHERE, COUNT_STYLE);
  EXPECT_EQ(SpritesDrawn(), (std::vector<int>{1, 3, 2, 4}));
}

TEST_F(DrawingTest, OutfitRowsFollowTheAddOns) {
  const int Colours[4] = {10, 20, 30, 40};
  struct TCase {
    int AddOns;
    std::vector<int> Sprites;  // each drawn sprite, then its mask
  };
  // Row 1 is the outfit itself and is drawn for each value. Bit 0 adds row 2 and bit 1 adds row 3,
  // so a value of 2 leaves out sprite 12 and draws 11 and 13.
  const TCase Cases[] = {
      {0, {11, 21}},
      {1, {11, 21, 12, 22}},
      {2, {11, 21, 13, 23}},
      {3, {11, 21, 12, 22, 13, 23}},
      {0xFF, {11, 21, 12, 22, 13, 23}},  // masked to the outfit's two add-ons
  };
  for (const TCase& C : Cases) {
    Surface->clear();
    DrawOutfitIcon(SCREEN_SURFACE, 0, 0, 32, 1, Colours, C.AddOns, BACKGROUND, EVERYWHERE, COUNT_STYLE);
    std::vector<int> Drawn;
    for (const CCopyRecorder::TCopy& Copy : Surface->Copies) {
      if (Copy.From < SPRITE_SURFACE) continue;
      const TVideoCacheSlot& Cell = CellOf(Copy);
      // A coloured cell is keyed by sprite and mask together, so one copy yields both numbers.
      Drawn.push_back(Cell.Item.SpriteNumber);
      Drawn.push_back(Cell.Item.MaskNumber);
      // The first and the last colour are enough to show that the four numbers are converted and
      // kept in order.
      EXPECT_EQ(Cell.Item.Colors[0], MakeOutfitColor(10));
      EXPECT_EQ(Cell.Item.Colors[3], MakeOutfitColor(40));
    }
    EXPECT_EQ(Drawn, C.Sprites) << C.AddOns;
  }
}

TEST_F(DrawingTest, StackCounts) {
  struct TCase {
    int Count;
    bool ShowCount;
    const char* Text;
  };
  // Without ShowCount a stack of 1 has no number, and larger ones do. The text buffer holds three
  // digits and the terminator, so 1000 is cut to "100" and 123456 to "123".
  const TCase Cases[] = {{1, false, ""}, {1, true, "1"}, {7, false, "7"}, {1000, false, "100"}, {123456, false, "123"}};
  for (const TCase& C : Cases) {
    Surface->clear();
    DrawObjectIcon(SCREEN_SURFACE, 10, 10, 32, TObjectInstance(101, C.Count), BACKGROUND, EVERYWHERE, COUNT_STYLE,
                   C.ShowCount);
    const auto Glyphs = GlyphCopies();
    // A wrong number of glyphs ends the test here, because front() below needs a list that is not
    // empty.
    ASSERT_EQ(Glyphs.size(), strlen(C.Text)) << C.Count;
    if (Glyphs.empty()) continue;
    // Right-aligned, its right edge one pixel inside the square.
    EXPECT_EQ(Glyphs.front().first, 10 + 32 - 1 - GetTextWidth(2, C.Text));
    EXPECT_EQ(Glyphs.front().second, (TRGBColor{192, 192, 192}));
  }
}

TEST_F(DrawingTest, PicturePartsCopyOnlyTheTilesTheyTouch) {
  // The part covers x 40 to 49 and y 3 to 22. Columns run from 40 / 32 = 1 up to, not including,
  // (40 + 10 + 31) / 32 = 2, and rows from 0 to 1, so one tile is touched.
  DrawPicturePart(SCREEN_SURFACE, 5, 6, TITLE_BACKGROUND_PICTURE, 40, 3, 10, 20);
  ASSERT_EQ(Surface->Copies.size(), 1u);
  const CCopyRecorder::TCopy& C = Surface->Copies[0];
  EXPECT_EQ(CellOf(C).Item.TileX, 1);
  // Cells start at multiples of 32 on their page, so the remainder is the offset inside the tile:
  // 40 - 32 = 8.
  EXPECT_EQ(C.FromRect.x % 32, 8);
  EXPECT_EQ(C.FromRect.y % 32, 3);
  EXPECT_EQ(C.FromRect.width, 10);
  EXPECT_EQ(C.FromRect.height, 20);
  EXPECT_EQ(C.ToX, 5);
  EXPECT_EQ(C.ToY, 6);
  Surface->clear();
  DrawPicture(SCREEN_SURFACE, 0, 0, TITLE_PICTURE);
  // A whole picture takes one copy per tile, here ten columns by three rows.
  EXPECT_EQ(Surface->Copies.size(), 10u * 3u);
}

TEST_F(DrawingTest, AStoreImageThatIsNotReadyShowsThePlaceholder) {
  DrawImageByIdentifier(SCREEN_SURFACE, 100, 200, "gold-pouch");
  const TRect Placeholder = Skins[450];
  // The expectation is kept per pixel, from target to source. It therefore holds however the
  // placeholder is split at the tile borders of the skin picture.
  std::map<std::pair<int, int>, std::pair<int, int>> Want;
  for (int Y = 0; Y < Placeholder.height; ++Y)
    for (int X = 0; X < Placeholder.width; ++X) Want[{116 + X, 216 + Y}] = {Placeholder.x + X, Placeholder.y + Y};
  EXPECT_EQ(PictureMapping(), Want);
  // The 64-px cache holds the placeholder tile for an image without a file.
  const TImageCacheSlot& Image = GetImage("gold-pouch");
  EXPECT_EQ(Image.Item.Width, 32);
  EXPECT_EQ(Image.Item.Height, 32);
}

TEST_F(DrawingTest, TextColoursAlignmentAndMarkup) {
  const TRGBColor White{255, 255, 255};
  // The expected pens add one pixel of spacing per glyph of font 4; the braces switch the colour
  // and take no room.
  DrawFontText(SCREEN_SURFACE, 10, 0, 4, 255, 255, 255, true, "a{b}c", INT_MAX, LEFT_ALIGN, EVERYWHERE);
  const int A = GetTextWidth(4, "a"), B = GetTextWidth(4, "b");
  EXPECT_EQ(GlyphCopies(), (std::vector<std::pair<int, TRGBColor>>{
                               {10, White}, {10 + A + 1, HIGHLIGHT_COLOR}, {10 + A + 1 + B + 1, White}}));
  Surface->clear();
  // The length counts bytes of the text and the return value is the number handled: "a{b" here.
  EXPECT_EQ(DrawFontText(SCREEN_SURFACE, 10, 0, 4, 255, 255, 255, false, "a{b}c", 3, LEFT_ALIGN, EVERYWHERE), 3);
  EXPECT_EQ(GlyphCopies().size(), 3u);  // braces are glyphs without markup
  // Centred: half the measured width to the left (truncated); right-aligned
  // ends at X.
  for (const auto& [Alignment, Shift] : std::vector<std::pair<int, int>>{{CENTER_ALIGN, GetTextWidth(4, "abc") / 2},
                                                                         {RIGHT_ALIGN, GetTextWidth(4, "abc")}}) {
    Surface->clear();
    DrawFontText(SCREEN_SURFACE, 100, 0, 4, 1, 2, 3, false, "abc", INT_MAX, Alignment, EVERYWHERE);
    EXPECT_EQ(GlyphCopies().front().first, 100 - Shift);
  }
  // Control characters show glyph 95, from tile (7, 1) at x 24.
  Surface->clear();
  DrawFontText(SCREEN_SURFACE, 0, 0, 4, 1, 2, 3, false, "\t", INT_MAX, LEFT_ALIGN, EVERYWHERE);
  ASSERT_EQ(Surface->Copies.size(), 1u);
  // With 32 glyphs per row, 95 is column 31 of row 2. At 8 x 16 pixels per cell this is (248, 32),
  // which is tile (7, 1) with an offset of 24 in x and 0 in y.
  EXPECT_EQ(CellOf(Surface->Copies[0]).Item.TileX, 7);
  EXPECT_EQ(CellOf(Surface->Copies[0]).Item.TileY, 1);
  EXPECT_EQ(Surface->Copies[0].FromRect.x % 32, 24);
  EXPECT_NE(ErrorText([] {
              PrintText(SCREEN_SURFACE, 0, 0, TTextStyle{4, 0, 0, 0, 3}, "x");
            }).find("Alignment==LEFT_ALIGN || Alignment==CENTER_ALIGN || Alignment==RIGHT_ALIGN [bug0000845]"),
            std::string::npos);
}

TEST_F(DrawingTest, FormattedTextsDrawEachSectionInItsColour) {
  const TRGBColor Red{255, 0, 0};
  // Sections know no markup, so the brace in "a{" is a red glyph like the letter before it. The
  // section without a colour takes the 9, 9, 9 of the call.
  DrawFormattedText(SCREEN_SURFACE, 0, 0, 4, 9, 9, 9, TFormattedText({{"a{", Red}, {"b", std::nullopt}}), INT_MAX,
                    LEFT_ALIGN, EVERYWHERE);
  const auto Glyphs = GlyphCopies();
  ASSERT_EQ(Glyphs.size(), 3u);
  EXPECT_EQ(Glyphs[0].second, Red);
  EXPECT_EQ(Glyphs[1].second, Red);
  EXPECT_EQ(Glyphs[2].second, (TRGBColor{9, 9, 9}));
  Surface->clear();
  // The length runs across the section border: a, b and c are drawn, d is not.
  DrawFormattedText(SCREEN_SURFACE, 0, 0, 4, 9, 9, 9, TFormattedText({{"ab", Red}, {"cd", std::nullopt}}), 3,
                    LEFT_ALIGN, EVERYWHERE);
  EXPECT_EQ(GlyphCopies().size(), 3u);
  EXPECT_NE(ErrorText([] {
              DrawFormattedText(SCREEN_SURFACE, 0, 0, 4, 0, 0, 0, TFormattedText(std::vector<TTextSection>{}), 1,
                                LEFT_ALIGN, EVERYWHERE);
            }).find("Text.getSections().size() != 0"),
            std::string::npos);
}

TEST_F(DrawingTest, TextMetricsForBoxes) {
  EXPECT_EQ(GetAlignmentOffset(7, TTextStyle{4, 0, 0, 0, CENTER_ALIGN}), 3);
  EXPECT_EQ(GetAlignmentOffset(7, TTextStyle{4, 0, 0, 0, RIGHT_ALIGN}), 7);
  // An unknown alignment counts as left here, whereas the print calls refuse it.
  EXPECT_EQ(GetAlignmentOffset(7, TTextStyle{4, 0, 0, 0, 9}), 0);
  const TPoint Origin = GetTextOrigin(10, 20, 50, 30, TTextStyle{4, 0, 0, 0, CENTER_ALIGN});
  // X is the middle of the box, 10 + 50 / 2 = 35. Y centres the height of the font's tallest
  // glyph, whatever the text is.
  EXPECT_EQ(Origin, (TPoint{35, 20 + (30 - GetFontHeight(4)) / 2}));
}

}  // namespace

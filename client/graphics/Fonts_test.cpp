/*
 * Checks how glyphs are measured from the font pictures and how texts are measured from the
 * glyphs. The fixture writes a generated picture file and loads it, so the expected sizes come
 * from the same generator that drew the ink. Tests that need special glyphs replace one font
 * picture, write the file again and reload it. The text cases build on the measured widths plus
 * each font's spacing.
 */
#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"

namespace {

namespace gfx = tools::gfx;

class FontsTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    // The file has to exist before it is loaded, since loading measures the fonts at once.
    WritePictures(StandardPictures());
    LoadPictureFile();
  }
  static gfx::GlyphSize Size(int FontNumber, int Glyph) {
    // Font numbers start at 1, the layout table at 0.
    const gfx::FontLayout& L = gfx::FONT_LAYOUTS[FontNumber - 1];
    return gfx::GeneratedGlyphSizes(L.CellWidth, L.CellHeight)[static_cast<size_t>(Glyph)];
  }
  // Glyph 0 belongs to the blank, character 32, hence the subtraction. The cast keeps characters
  // above 127 from becoming negative.
  static int Width(int FontNumber, char C) { return Size(FontNumber, static_cast<unsigned char>(C) - 32).Width; }
};

TEST_F(FontsTest, GlyphsAreMeasuredFromTheirInk) {
  ASSERT_EQ(NumberOfFonts, 4);
  const int Spacing[] = {1, -1, 0, 1};
  const int LineHeight[] = {12, 15, 10, 14};
  for (int F = 1; F <= 4; ++F) {
    SCOPED_TRACE(F);
    const TFont& Font = Fonts[F - 1];
    EXPECT_EQ(Font.PictureNumber, gfx::FONT_LAYOUTS[F - 1].Picture);
    EXPECT_EQ(Font.Spacing, Spacing[F - 1]);
    EXPECT_EQ(GetFontLineHeight(F), LineHeight[F - 1]);
    int Tallest = 0;
    // Glyph 0 is left out of the comparison and of the tallest height; it is checked on its own
    // below.
    for (int G = 1; G < FONT_GLYPHS; ++G) {
      ASSERT_EQ(Font.GlyphWidths[G], Size(F, G).Width) << G;
      ASSERT_EQ(Font.GlyphHeights[G], Size(F, G).Height) << G;
      Tallest = std::max(Tallest, Size(F, G).Height);
    }
    EXPECT_EQ(GetFontHeight(F), Tallest);
    // Glyph 0 has no ink: the full cell width and a height of 1.
    EXPECT_EQ(Font.GlyphWidths[0], gfx::FONT_LAYOUTS[F - 1].CellWidth);
    EXPECT_EQ(Font.GlyphHeights[0], 1);
  }
  // Numbers outside 1 to 4 take the line height of font 3, which is 10.
  EXPECT_EQ(GetFontLineHeight(0), 10);
  EXPECT_EQ(GetFontLineHeight(5), 10);
}

TEST_F(FontsTest, InkInTheFirstColumnOrRowAloneIsNotSeen) {
  gfx::PictureFile File = StandardPictures();
  std::vector<gfx::GlyphSize> Sizes = gfx::GeneratedGlyphSizes(8, 8);
  Sizes[33] = {1, 5};  // ink in column 0 only
  Sizes[34] = {6, 1};  // ink in row 0 only
  Sizes[35] = {0, 0};
  // Picture entry 6 feeds font 3, which is measured below as Fonts[2].
  File.Pictures[6] = gfx::GeneratedFont(8, 8, Sizes, {200, 200, 200});
  WritePictures(File);
  ReloadPictureFile();
  // The width scan stops before column 0, so glyph 33 counts as blank in width and gets the full
  // 8. The height scan looks at all columns and still finds its five rows.
  EXPECT_EQ(Fonts[2].GlyphWidths[33], 8);
  EXPECT_EQ(Fonts[2].GlyphHeights[33], 5);
  // The reverse case: the width scan sees row 0 and finds 6, while the height scan stops before
  // row 0 and leaves 1.
  EXPECT_EQ(Fonts[2].GlyphWidths[34], 6);
  EXPECT_EQ(Fonts[2].GlyphHeights[34], 1);
  EXPECT_EQ(Fonts[2].GlyphWidths[35], 8);
  EXPECT_EQ(Fonts[2].GlyphHeights[35], 1);
}

TEST_F(FontsTest, ReloadMeasuresTheNewPictures) {
  gfx::PictureFile File = StandardPictures(0x0BADF00D);
  std::vector<gfx::GlyphSize> Sizes(FONT_GLYPHS, gfx::GlyphSize{5, 9});
  File.Pictures[8] = gfx::GeneratedFont(8, 16, Sizes, {10, 10, 10});
  WritePictures(File);
  ReloadPictureFile();
  // The new signature shows that the file was read again, and the new sizes that the glyphs were
  // not measured from tiles cached before the reload.
  EXPECT_EQ(PictureSignature, 0x0BADF00Du);
  EXPECT_EQ(Fonts[3].GlyphWidths[40], 5);
  EXPECT_EQ(GetFontHeight(4), 9);
}

TEST_F(FontsTest, CharactersToGlyphs) {
  // Printable characters map to their code minus 32, up to 255 - 32 = 223. Negative results stand
  // for characters without a glyph to draw: -1 for blank and line feed, -2 and -3 for the markup
  // braces.
  EXPECT_EQ(GlyphIndex('A', false), 'A' - 32);
  EXPECT_EQ(GlyphIndex(255, false), 223);
  EXPECT_EQ(GlyphIndex(' ', true), -1);
  EXPECT_EQ(GlyphIndex('\n', false), -1);
  EXPECT_EQ(GlyphIndex('\t', false), 95);
  EXPECT_EQ(GlyphIndex(0, false), 95);
  EXPECT_EQ(GlyphIndex('{', true), -2);
  EXPECT_EQ(GlyphIndex('}', true), -3);
  EXPECT_EQ(GlyphIndex('{', false), '{' - 32);
}

TEST_F(FontsTest, TextWidths) {
  struct TCase {
    int Font;
    const char* Text;
    int Length;
    bool Markup;
    int Width;
  };
  // A blank advances by the width of glyph 12, not by that of glyph 0.
  const int Blank2 = Size(2, 12).Width;
  // Spacing counts between characters and not after the last one. Font 2 has -1, so "A " is A - 1
  // + blank; font 1 has 1, so the five glyphs of "a{b}c" without markup have four gaps.
  const TCase Cases[] = {
      {4, "", INT_MAX, false, 0},
      {4, "A", INT_MAX, false, Width(4, 'A')},
      {4, "AB", INT_MAX, false, Width(4, 'A') + 1 + Width(4, 'B')},
      {4, "AB", 1, false, Width(4, 'A')},
      {3, "A B", INT_MAX, false, Width(3, 'A') + Size(3, 12).Width + Width(3, 'B')},
      {2, "A ", INT_MAX, false, Width(2, 'A') - 1 + Blank2},
      {2, "\n", INT_MAX, false, Blank2},
      {1, "a{b}c", INT_MAX, true, Width(1, 'a') + 1 + Width(1, 'b') + 1 + Width(1, 'c')},
      {1, "a{b}c", INT_MAX, false, Width(1, 'a') + Width(1, '{') + Width(1, 'b') + Width(1, '}') + Width(1, 'c') + 4},
      {1, "\t", INT_MAX, false, Size(1, 95).Width},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(GetTextWidth(C.Font, C.Text, C.Length, C.Markup), C.Width) << C.Font << " '" << C.Text << "'";
  EXPECT_NE(ErrorText([] { GetTextWidth(4, "AB", 3, false); }).find("Length <= (int) strlen(Text)"), std::string::npos);
  EXPECT_NE(ErrorText([] { GetTextWidth(5, "AB", 1, false); }).find("In(FontNumber,1,NumberOfFonts)"),
            std::string::npos);
  EXPECT_NE(ErrorText([] { GetTextWidth(1, nullptr, 1, false); }).find("Text!=NULL"), std::string::npos);
  EXPECT_EQ(GetTextHeight(4, ""), 0);
  // The blank between the letters adds no height.
  EXPECT_EQ(GetTextHeight(4, "A B"), std::max(Size(4, 'A' - 32).Height, Size(4, 'B' - 32).Height));
}

TEST_F(FontsTest, IndexAtWidth) {
  const int A = Width(4, 'A'), B = Width(4, 'B');
  struct TCase {
    const char* Text;
    int Width;
    bool Markup;
    int Index;
  };
  // An index is the number of leading characters that fit. In "{A}B" with markup both braces are
  // passed at no cost, so the first character that does not fit is B at index 3.
  const TCase Cases[] = {
      {"AB", A - 1, false, 0},  // not even the first glyph fits
      {"AB", A, false, 1},      // exactly the first glyph's right edge
      {"AB", A + 1 + B - 1, false, 1},
      {"AB", A + 1 + B, false, 2},  // all fit: the length
      {"{A}B", A, true, 3},         // braces take no room with markup
      {"{A}B", A, false, 1},        // without it the brace is a glyph
      {"", -5, false, 0},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(GetTextIndexAtWidth(4, C.Text, C.Width, C.Markup), C.Index) << C.Text << " " << C.Width;
}

}  // namespace

#include "tools/datfile/Glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/datfile/Pictures.h"

namespace tools::gfx {
namespace {

// The ink of glyph G as the client measures it: every pixel that is not the
// background, the width from the last column, the height from the last row.
struct TInk {
  int Width = 0, Height = 0, Top = -1;
  bool Column0 = false;
};
TInk InkOf(const Picture& P, int CellWidth, int CellHeight, int G) {
  TInk I;
  for (int Y = 0; Y < CellHeight; ++Y)
    for (int X = 0; X < CellWidth; ++X) {
      if (P.Pixels.At(G % 32 * CellWidth + X, G / 32 * CellHeight + Y) == P.Background) continue;
      I.Width = std::max(I.Width, X + 1);
      I.Height = std::max(I.Height, Y + 1);
      if (I.Top < 0) I.Top = Y;
      I.Column0 = I.Column0 || X == 0;
    }
  return I;
}

// The demo's four fonts: every Latin-1 glyph has ink inside its cell, and
// the tallest one fits the rows the client gives the font's text: the 10
// rows of a caption for font 4, a button's 8 for font 3, the line heights
// of fonts 1 and 2.
TEST(DemoFonts, EveryLatin1GlyphReadsInsideItsCell) {
  const PictureFile File = BuildDemoPictureFile({});
  struct TCase {
    int Picture, CellWidth, CellHeight, MostRows;
    bool GapInGlyph;  // font 3 has no spacing: its glyphs keep column 0 blank
  };
  for (const TCase& C :
       {TCase{4, 8, 16, 12, false}, TCase{6, 16, 16, 15, false}, TCase{7, 8, 8, 8, true}, TCase{9, 8, 16, 10, false}}) {
    SCOPED_TRACE(C.Picture);
    const Picture& P = File.Pictures[static_cast<size_t>(C.Picture - 1)];
    int Tallest = 0, Highest = C.CellHeight;
    for (int G = 1; G < 224; ++G) {
      const int Code = G + 32;
      if (Code >= 127 && Code < 161) continue;
      SCOPED_TRACE(Code);
      const TInk I = InkOf(P, C.CellWidth, C.CellHeight, G);
      EXPECT_GT(I.Width, 1);
      EXPECT_LT(I.Width, C.CellWidth);
      if (C.GapInGlyph) {
        EXPECT_FALSE(I.Column0);
      }
      Tallest = std::max(Tallest, I.Height);
      if (I.Top >= 0) Highest = std::min(Highest, I.Top);
    }
    EXPECT_LE(Tallest, C.MostRows);
    // The tallest glyph starts at the cell's top, so no row is wasted.
    EXPECT_EQ(Highest, 0);
    // Descenders and accents: "g" reaches below "a", "É" above "E".
    EXPECT_GT(InkOf(P, C.CellWidth, C.CellHeight, 'g' - 32).Height,
              InkOf(P, C.CellWidth, C.CellHeight, 'a' - 32).Height);
    EXPECT_LT(InkOf(P, C.CellWidth, C.CellHeight, 0xC9 - 32).Top, InkOf(P, C.CellWidth, C.CellHeight, 'E' - 32).Top);
  }
}

// A tight font starts every glyph's ink right after its indent; a glyph
// that does not fit the cell (an accented capital above an 8-row cell) is
// the fallback font's, at the same baseline.
TEST(DemoFonts, TightGlyphsStartAtTheIndentAndBorrowWhatDoesNotFit) {
  const FontStyle Tight{HELVETICA_8, 8, 1.0, 7, std::nullopt, 0, 1, true, FIXED_5X8};
  const Picture P = RenderedFont(Tight, 8, 8, {255, 255, 255}, FONT_BACKGROUND);
  for (char C : std::string("ilHW")) {
    SCOPED_TRACE(C);
    int First = 8;
    for (int X = 0; X < 8; ++X)
      for (int Y = 0; Y < 8; ++Y)
        if (!(P.Pixels.At((C - 32) % 32 * 8 + X, (C - 32) / 32 * 8 + Y) == P.Background)) First = std::min(First, X);
    EXPECT_EQ(First, 1);
  }
  const Picture Fallback =
      RenderedFont({FIXED_5X8, 8, 1.0, 7, std::nullopt, 0, 1, true}, 8, 8, {255, 255, 255}, FONT_BACKGROUND);
  const int G = 0xC9 - 32;  // "É"
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X)
      EXPECT_EQ(P.Pixels.At(G % 32 * 8 + X, G / 32 * 8 + Y), Fallback.Pixels.At(G % 32 * 8 + X, G / 32 * 8 + Y));
  EXPECT_THROW(RenderedFont({HELVETICA_8, 8, 1.0, 7, std::nullopt, 0, 1, true}, 8, 8, {255, 255, 255}, FONT_BACKGROUND),
               std::runtime_error);
}

TEST(DemoFonts, AGlyphThatDoesNotFitIsAnError) {
  EXPECT_THROW(RenderedFont({FIXED_6X10, 10, 1.0, 15, std::nullopt}, 8, 16, {255, 255, 255}, FONT_BACKGROUND),
               std::runtime_error);
  EXPECT_THROW(
      RenderedFont({"/nonexistent/font.pcf", 10, 1.0, 8, std::nullopt}, 8, 16, {255, 255, 255}, FONT_BACKGROUND),
      std::runtime_error);
}

}  // namespace
}  // namespace tools::gfx

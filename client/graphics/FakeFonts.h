// Test support: four fonts of fixed metrics for tests that lay text out
// without a picture file. Every glyph is Advance pixels wide (spacing 0),
// Height high, lines LineHeight apart; installed while the object lives,
// unless fonts are loaded already (those stay).
#pragma once

#include "graphics/Graphics.h"

class TFakeFonts {
 public:
  static constexpr int Advance = 6;
  static constexpr int Height = 10;
  static constexpr int LineHeight = 14;

  TFakeFonts() {
    if (Fonts != nullptr) return;
    Fonts = new TFont[4];
    NumberOfFonts = 4;
    for (int Number = 0; Number < 4; ++Number) {
      TFont& Font = Fonts[Number];
      Font.CellWidth = 8;
      Font.CellHeight = 16;
      for (int Glyph = 0; Glyph < FONT_GLYPHS; ++Glyph) {
        Font.GlyphWidths[Glyph] = Advance;
        Font.GlyphHeights[Glyph] = Height;
      }
      Font.TallestHeight = Height;
      Font.LineHeight = LineHeight;
    }
    Installed = Fonts;
  }
  ~TFakeFonts() {
    if (Installed != nullptr && Fonts == Installed) FreeFonts();
  }
  TFakeFonts(const TFakeFonts&) = delete;
  TFakeFonts& operator=(const TFakeFonts&) = delete;

 private:
  TFont* Installed = nullptr;
};

/*
 * Turns font files into pixels through FreeType, either as a whole sheet of fixed cells or as a
 * line of text blended into an existing image. For a sheet, each character first becomes a mask of
 * ink the size of one cell, and the mask is then painted with an optional outline around it. A
 * mask that comes back empty-handed (nullopt) sends that character to the fallback font, and
 * failing there ends the sheet with an exception. Text drawing skips the masks and clips at the
 * image's edges instead. Both entry points open the library and the fonts anew on each call and
 * release them on return.
 */
#include "tools/datfile/Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools::gfx {

namespace {

// Must be declared before the faces opened from it: locals are destroyed in reverse order, and
// FT_Done_FreeType also frees the library's remaining faces, so a face has to go first.
struct TLibrary {
  TLibrary() {
    if (FT_Init_FreeType(&Library) != 0) throw std::runtime_error("FreeType cannot start");
  }
  ~TLibrary() { FT_Done_FreeType(Library); }
  FT_Library Library = nullptr;
};

// Owns its FT_Face, so it is built in place (see the emplace below) and not copied; a copy would
// release the same face twice.
struct TFace {
  TFace(FT_Library Library, const std::string& File, int PixelSize) {
    if (FT_New_Face(Library, File.c_str(), 0, &Face) != 0) throw std::runtime_error("cannot read font " + File);
    if (Face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(Face)) {
      int Best = 0;
      // The strict comparison keeps the earlier strike on a tie: for size 11 with strikes of 10
      // and 12, the one listed first wins.
      for (int Strike = 1; Strike < Face->num_fixed_sizes; ++Strike)
        if (std::abs(Face->available_sizes[Strike].height - PixelSize) <
            std::abs(Face->available_sizes[Best].height - PixelSize))
          Best = Strike;
      FT_Select_Size(Face, Best);
    } else {
      FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(PixelSize));
    }
  }
  ~TFace() { FT_Done_Face(Face); }
  FT_Face Face = nullptr;
};

}  // namespace

namespace {

using TMask = std::vector<std::vector<bool>>;

// A scalable font that also carries embedded strikes counts as an outline font here.
bool IsBitmap(FT_Face Face) { return Face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(Face); }

// Glyph Code of Face where it lies in a cell of the style: a blank cell
// when the font has no such glyph, nothing when its ink (with the outline)
// leaves the cell or reaches its last column.
std::optional<TMask> CellMask(FT_Face Face, const FontStyle& Style, unsigned Code, int CellWidth, int CellHeight) {
  TMask Mask(static_cast<size_t>(CellHeight), std::vector<bool>(static_cast<size_t>(CellWidth)));
  const bool Bitmap = IsBitmap(Face);
  const FT_UInt Index = FT_Get_Char_Index(Face, Code);
  const FT_Int32 Flags = Style.Threshold > 0 || Bitmap ? FT_LOAD_RENDER : FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
  if (Index == 0 || FT_Load_Glyph(Face, Index, Flags) != 0) return Mask;
  const FT_GlyphSlot Slot = Face->glyph;
  const FT_Bitmap& Bits = Slot->bitmap;
  // Reads both bitmap forms. Monochrome rows pack eight pixels a byte, highest bit first, so
  // column 10 is bit 0x20 of byte 1; grey rows hold one coverage byte a pixel. Rows are pitch
  // bytes apart, which may be more than the width needs.
  const auto On = [&](unsigned Row, unsigned Column) {
    const uint8_t* Line = Bits.buffer + static_cast<ptrdiff_t>(Row) * Bits.pitch;
    return Bits.pixel_mode == FT_PIXEL_MODE_MONO ? (Line[Column / 8] & (0x80 >> (Column % 8))) != 0
                                                 : Line[Column] >= (Style.Threshold > 0 ? Style.Threshold : 128);
  };
  int First = static_cast<int>(Bits.width);  // the first column of ink
  for (unsigned Row = 0; Row < Bits.rows; ++Row)
    for (unsigned Column = 0; Column < Bits.width; ++Column)
      if (On(Row, Column)) First = std::min(First, static_cast<int>(Column));
  const int Room = Style.Outline ? 1 : 0;  // the outline around the ink
  const int Top = Style.Baseline - Slot->bitmap_top;
  // With Tight, subtracting First puts the first ink at Room + Indent: outline on, Indent 1 and
  // First 2 give Left 0, so that ink lands in column 2. Otherwise only bitmap fonts add their
  // bearing, with a negative one taken as 0.
  const int Left =
      Room + Style.Indent + (Style.Tight ? -First : std::max(0, Bitmap ? static_cast<int>(Slot->bitmap_left) : 0));
  for (unsigned Row = 0; Row < Bits.rows; ++Row)
    for (unsigned Column = 0; Column < Bits.width; ++Column) {
      if (!On(Row, Column)) continue;
      const int X = static_cast<int>(Column) + Left, Y = Top + static_cast<int>(Row);
      // In a cell 8 wide with an outline, ink may use columns 1 to 5: the outline then reaches
      // column 6 and column 7 stays blank.
      if (X < Room || Y < Room || X + Room >= CellWidth - 1 || Y + Room >= CellHeight) return std::nullopt;
      Mask[static_cast<size_t>(Y)][static_cast<size_t>(X)] = true;
    }
  // The client measures a glyph by its last column of ink but never looks
  // at column 0: ink in that column alone would count as a full cell.
  bool OnlyFirstColumn = true;
  for (int Y = 0; Y < CellHeight; ++Y)
    for (int X = 1; X < CellWidth; ++X)
      OnlyFirstColumn = OnlyFirstColumn && !Mask[static_cast<size_t>(Y)][static_cast<size_t>(X)];
  // A blank mask passes the test too, but shifting it changes nothing.
  if (OnlyFirstColumn && CellWidth > 1)
    for (auto& Row : Mask) Row.insert(Row.begin(), false), Row.pop_back();
  return Mask;
}

}  // namespace

Picture RenderedFont(const FontStyle& Style, int CellWidth, int CellHeight, Rgb Ink, Rgb Background) {
  TLibrary Library;
  TFace Face(Library.Library, Style.File, Style.PixelSize);
  std::optional<TFace> Fallback;
  if (!Style.Fallback.empty()) Fallback.emplace(Library.Library, Style.Fallback, Style.PixelSize);
  if (!IsBitmap(Face.Face)) {
    // FreeType matrices are 16.16 fixed point, so 0x10000 is 1.0 and a Narrow of 0.75 becomes
    // 49152. The fallback face is not scaled.
    FT_Matrix Narrow{static_cast<FT_Fixed>(Style.Narrow * 0x10000), 0, 0, 0x10000};
    FT_Set_Transform(Face.Face, &Narrow, nullptr);
  }
  Picture P;
  P.Background = Background;
  P.Pixels = Image(32 * CellWidth, 7 * CellHeight, Background);
  // Glyph 0, the space, is left as plain background. Code 65 is glyph 33, which goes to column 1
  // of row 1.
  for (int Glyph = 1; Glyph < 224; ++Glyph) {
    const unsigned Code = static_cast<unsigned>(Glyph + 32);
    if (Code >= 127 && Code < 161) continue;  // control codes and the no-break space
    std::optional<TMask> Mask = CellMask(Face.Face, Style, Code, CellWidth, CellHeight);
    // Only a glyph that does not fit gets here; one the main font lacks has a blank mask and keeps
    // it.
    if (!Mask && Fallback) Mask = CellMask(Fallback->Face, Style, Code, CellWidth, CellHeight);
    if (!Mask)
      throw std::runtime_error("glyph " + std::to_string(Code) + " of " + Style.File + " does not fit its cell");
    const int CellX = Glyph % 32 * CellWidth, CellY = Glyph / 32 * CellHeight;
    for (int Y = 0; Y < CellHeight; ++Y) {
      for (int X = 0; X < CellWidth; ++X) {
        if ((*Mask)[static_cast<size_t>(Y)][static_cast<size_t>(X)]) {
          P.Pixels.Put(CellX + X, CellY + Y, Ink);
          continue;
        }
        if (!Style.Outline) continue;
        bool Near = false;
        // Looks for ink in the mask, not in the picture, so outline pixels do not grow outlines of
        // their own, and stays inside the cell, so neighbouring glyphs have no effect.
        for (int DY = -1; DY <= 1 && !Near; ++DY)
          for (int DX = -1; DX <= 1 && !Near; ++DX) {
            const int NX = X + DX, NY = Y + DY;
            Near = NX >= 0 && NY >= 0 && NX < CellWidth && NY < CellHeight &&
                   (*Mask)[static_cast<size_t>(NY)][static_cast<size_t>(NX)];
          }
        if (Near) P.Pixels.Put(CellX + X, CellY + Y, *Style.Outline);
      }
    }
  }
  return P;
}

void DrawText(Image& Target, int X, int Y, const std::string& FontFile, int PixelSize, const std::string& Text,
              Rgb Color, bool Smooth) {
  TLibrary Library;
  TFace Face(Library.Library, FontFile, PixelSize);
  int Pen = X;
  // Each byte is one character code, so Text is read as Latin-1. A code the font lacks has index 0
  // and draws the font's missing-glyph shape.
  for (unsigned char C : Text) {
    const FT_UInt Index = FT_Get_Char_Index(Face.Face, C);
    if (FT_Load_Glyph(Face.Face, Index, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot G = Face.Face->glyph;
    for (unsigned Row = 0; Row < G->bitmap.rows; ++Row) {
      for (unsigned Column = 0; Column < G->bitmap.width; ++Column) {
        const int A = G->bitmap.buffer[Row * static_cast<unsigned>(G->bitmap.pitch) + Column];
        if (A == 0 || (!Smooth && A < 128)) continue;
        const int PX = Pen + G->bitmap_left + static_cast<int>(Column), PY = Y - G->bitmap_top + static_cast<int>(Row);
        if (PX < 0 || PY < 0 || PX >= Target.Width || PY >= Target.Height) continue;
        const Rgb Old = Target.At(PX, PY);
        const int Cover = Smooth ? A : 255;
        // Weighted mean by coverage: from 200 to 100 at cover 51 gives 180. Cover 255 yields Color
        // exactly, which keeps hard-edged text free of mixed colours.
        const auto Mix = [Cover](int From, int To) {
          return static_cast<uint8_t>((From * (255 - Cover) + To * Cover) / 255);
        };
        Target.Put(PX, PY, Rgb{Mix(Old.R, Color.R), Mix(Old.G, Color.G), Mix(Old.B, Color.B)});
      }
    }
    // The advance is in 64ths of a pixel: 704 moves the pen 11 pixels, and any fraction is dropped
    // glyph by glyph.
    Pen += static_cast<int>(G->advance.x >> 6);
  }
}

}  // namespace tools::gfx

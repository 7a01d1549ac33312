// The pictures of the picture file as tests and the demo need them: bitmap
// fonts with glyphs of known size, the GUI skin sheet drawn from a list of
// skin rectangles, the title pictures and the other pictures the client
// uses, and whole picture files made of them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/datfile/ImageFiles.h"

namespace tools::gfx {

// Cell sizes of the client's fonts 1 to 4 and the pictures that hold them.
struct FontLayout {
  int Picture;
  int CellWidth;
  int CellHeight;
};
extern const FontLayout FONT_LAYOUTS[4];

constexpr int FONT_GLYPHS = 224;
constexpr Rgb FONT_BACKGROUND{0, 0, 0};

// The ink size of a glyph: a glyph of width w and height h is a block of ink
// over columns 0 to w - 1 and rows 0 to h - 1 of its cell (0 x 0: no ink).
struct GlyphSize {
  int Width = 0;
  int Height = 0;
};

// A font picture: 32 cells a row, seven rows, glyph g in cell (g mod 32, g /
// 32), ink in Ink on FONT_BACKGROUND.
Picture GeneratedFont(int CellWidth, int CellHeight, const std::vector<GlyphSize>& Sizes, Rgb Ink);
// The glyph sizes of the generated fonts: every glyph differs from its
// neighbours, all fit the cell, and glyph 12 (the blank's advance) is 3 wide.
std::vector<GlyphSize> GeneratedGlyphSizes(int CellWidth, int CellHeight);

// A skin rectangle of the skin sheet, as the client's table holds it.
struct SkinRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// The colour that fills skin Number in the generated sheet (its border is
// darker), so that tests can tell which skin a pixel came from.
Rgb SkinColor(int Number);
// The skin sheet: every rectangle with a width and height above 0 is drawn
// in SkinColor, with a one-pixel darker frame when both sides are above 2.
// The sheet is as large as the rectangles need (at least 32 x 32); its
// background (SKIN_BACKGROUND) is the transparent colour.
constexpr Rgb SKIN_BACKGROUND{255, 0, 255};
Picture SkinSheet(const std::vector<SkinRect>& Skins);
// A sheet of SKIN_BACKGROUND as large as the rectangles need (at least
// 32 x 32), the transparent colour as its background.
Picture EmptySkinSheet(const std::vector<SkinRect>& Skins);

// A picture of Width x Height filled with a pattern of 8 x 8 squares of two
// colours (background Background), the same for one seed.
Picture PatternPicture(int Width, int Height, Rgb Background, uint32_t Seed);

// The nine pictures the client uses, with generated fonts and the given skin
// sheet: 1 title background 550 x 440, 2 title 320 x 96, 3 tutorial images
// 1044 x 981, 4, 6, 7, 9 the fonts, 5 the skin sheet, 8 the fallback tile.
PictureFile BuildPictureFile(const std::vector<SkinRect>& Skins, uint32_t Signature = 0x50494331);

// The demo's picture file: as BuildPictureFile, with the fonts rendered from
// Debian's bitmap fonts, a title of 200 x 64 and a title background, and the
// skin sheet of Skins drawn as a theme (ThemedSkinSheet). Throws
// std::runtime_error when a font file is missing.
PictureFile BuildDemoPictureFile(const std::vector<SkinRect>& Skins);

// Small files for the seed corpus of the graphics files' fuzz target: (file
// name, bytes) pairs, each a selector byte (0 a sprite file, 1 a picture
// file) followed by the file, well-formed ones and damaged ones.
std::vector<std::pair<std::string, std::vector<uint8_t>>> GraphicsSeedFiles();

}  // namespace tools::gfx

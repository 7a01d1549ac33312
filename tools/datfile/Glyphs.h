// Glyphs for the demo's pictures, rendered with FreeType from Debian's
// freely licensed fonts: bitmap fonts drawn for small pixel sizes (the
// misc-fixed fonts of xfonts-base, the 75 dpi Helvetica of xfonts-75dpi)
// for the client's fonts, DejaVu (fonts-dejavu-core) for the title.
#pragma once

#include <optional>
#include <string>

#include "tools/datfile/ImageFiles.h"

namespace tools::gfx {

constexpr const char* DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEJAVU_SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Bitmap fonts with the whole Latin-1 set: 6 x 10 (ascent 8, descent 2),
// 5 x 8 (7 and 1), 6 x 12 (10 and 2), and the proportional Helvetica Bold
// of 10 points at 75 dpi (11 and 2 with the accents).
constexpr const char* FIXED_6X10 = "/usr/share/fonts/X11/misc/6x10-ISO8859-1.pcf.gz";
constexpr const char* FIXED_5X8 = "/usr/share/fonts/X11/misc/5x8-ISO8859-1.pcf.gz";
constexpr const char* FIXED_6X12 = "/usr/share/fonts/X11/misc/6x12-ISO8859-1.pcf.gz";
constexpr const char* HELVETICA_BOLD_10 = "/usr/share/fonts/X11/75dpi/helvB10-ISO8859-1.pcf.gz";
// Helvetica of 8 points at 75 dpi: proportional, ascent 8 (9 with the
// accented capitals) and descent 2.
constexpr const char* HELVETICA_8 = "/usr/share/fonts/X11/75dpi/helvR08-ISO8859-1.pcf.gz";

struct FontStyle {
  std::string File;
  // The size in pixels; a bitmap font takes its strike of the nearest
  // height.
  int PixelSize = 11;
  double Narrow = 1.0;  // horizontal scale of the outlines
  int Baseline = 11;    // row of the baseline inside the cell
  // A one-pixel frame of this colour around the ink (kept dark when the
  // client recolours the glyph).
  std::optional<Rgb> Outline;
  // Rendered smooth and cut at this coverage (1 to 255) instead of hinted
  // for monochrome: reads better at the smallest sizes.
  int Threshold = 0;
  // Blank columns before each glyph's own left bearing: with no spacing
  // between glyphs (font 3) the gap is part of the glyph.
  int Indent = 0;
  // Each glyph's ink starts at the cell's first column (plus Indent),
  // whatever blank columns the font puts before it: the client measures a
  // glyph from column 0 to its last ink, so narrow glyphs stay narrow.
  bool Tight = false;
  // A bitmap font whose glyph, at the same baseline, stands in for one that
  // does not fit the cell (an accent above the cell's top row).
  std::string Fallback{};
};

// A font picture in the client's layout (32 cells a row, seven rows; glyph
// g is Latin-1 character g + 32), the glyphs in monochrome Ink starting at
// their left bearing (plus Indent) from the cell's first column, on
// Background. A glyph fits its cell when its ink (and outline) leaves the
// cell's last column blank. Throws std::runtime_error when a font file
// cannot be read, or when a glyph fits its cell in neither font.
Picture RenderedFont(const FontStyle& Style, int CellWidth, int CellHeight, Rgb Ink, Rgb Background);

// Text with its baseline at (X, Y): blended into Target with smooth edges,
// or with hard ones (pixels of at least half coverage in Color), which a
// keyed picture needs.
void DrawText(Image& Target, int X, int Y, const std::string& FontFile, int PixelSize, const std::string& Text,
              Rgb Color, bool Smooth = true);

}  // namespace tools::gfx

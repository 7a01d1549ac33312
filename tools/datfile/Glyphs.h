// Glyphs for the demo's pictures, rendered with FreeType from Debian's
// freely licensed DejaVu fonts (fonts-dejavu-core).
#pragma once

#include <optional>
#include <string>

#include "tools/datfile/ImageFiles.h"

namespace tools::gfx {

constexpr const char* DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEJAVU_SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontStyle {
  std::string File;
  int PixelSize = 11;
  double Narrow = 1.0;  // horizontal scale of the outlines
  int Baseline = 11;    // row of the baseline inside the cell
  // A one-pixel frame of this colour around the ink (kept dark when the
  // client recolours the glyph).
  std::optional<Rgb> Outline;
  // Rendered smooth and cut at this coverage (1 to 255) instead of hinted
  // for monochrome: reads better at the smallest sizes.
  int Threshold = 0;
};

// A font picture in the client's layout (32 cells a row, seven rows; glyph
// g is Latin-1 character g + 32), the glyphs in monochrome Ink starting at
// the cell's first column, on Background. Throws std::runtime_error when the
// font file cannot be read.
Picture RenderedFont(const FontStyle& Style, int CellWidth, int CellHeight, Rgb Ink, Rgb Background);

// Text with its baseline at (X, Y): blended into Target with smooth edges,
// or with hard ones (pixels of at least half coverage in Color), which a
// keyed picture needs.
void DrawText(Image& Target, int X, int Y, const std::string& FontFile, int PixelSize, const std::string& Text,
              Rgb Color, bool Smooth = true);

}  // namespace tools::gfx

#include "tools/datfile/Pictures.h"

#include <algorithm>
#include <random>

namespace tools::gfx {

const FontLayout FONT_LAYOUTS[4] = {{4, 8, 16}, {6, 16, 16}, {7, 8, 8}, {9, 8, 16}};

Picture GeneratedFont(int CellWidth, int CellHeight, const std::vector<GlyphSize>& Sizes, Rgb Ink) {
  Picture P;
  P.Background = FONT_BACKGROUND;
  P.Pixels = Image(32 * CellWidth, 7 * CellHeight, FONT_BACKGROUND);
  for (int G = 0; G < FONT_GLYPHS && G < static_cast<int>(Sizes.size()); ++G)
    P.Pixels.Fill(G % 32 * CellWidth, G / 32 * CellHeight, Sizes[static_cast<size_t>(G)].Width,
                  Sizes[static_cast<size_t>(G)].Height, Ink);
  return P;
}

std::vector<GlyphSize> GeneratedGlyphSizes(int CellWidth, int CellHeight) {
  std::vector<GlyphSize> Sizes(FONT_GLYPHS);
  for (int G = 1; G < FONT_GLYPHS; ++G)
    Sizes[static_cast<size_t>(G)] = {2 + G % (CellWidth - 1), 2 + (G * 11) % (CellHeight - 1)};
  Sizes[12] = {3, 2};
  return Sizes;
}

Rgb SkinColor(int Number) {
  // Distinct for neighbouring numbers, never the sheet's key colour.
  return Rgb{static_cast<uint8_t>(40 + Number * 37 % 200), static_cast<uint8_t>(30 + Number * 83 % 210),
             static_cast<uint8_t>(20 + Number * 59 % 180)};
}

Picture SkinSheet(const std::vector<SkinRect>& Skins) {
  int Width = 32, Height = 32;
  for (const SkinRect& S : Skins) {
    if (S.Width <= 0 || S.Height <= 0) continue;
    Width = std::max(Width, S.X + S.Width);
    Height = std::max(Height, S.Y + S.Height);
  }
  Picture P;
  P.Background = SKIN_BACKGROUND;
  P.Pixels = Image(Width, Height, SKIN_BACKGROUND);
  for (size_t N = 0; N < Skins.size(); ++N) {
    const SkinRect& S = Skins[N];
    if (S.Width <= 0 || S.Height <= 0) continue;
    const Rgb Fill = SkinColor(static_cast<int>(N));
    if (S.Width > 2 && S.Height > 2) {
      P.Pixels.Fill(S.X, S.Y, S.Width, S.Height, Rgb{static_cast<uint8_t>(Fill.R / 2),
                                                     static_cast<uint8_t>(Fill.G / 2),
                                                     static_cast<uint8_t>(Fill.B / 2)});
      P.Pixels.Fill(S.X + 1, S.Y + 1, S.Width - 2, S.Height - 2, Fill);
    } else {
      P.Pixels.Fill(S.X, S.Y, S.Width, S.Height, Fill);
    }
  }
  return P;
}

Picture PatternPicture(int Width, int Height, Rgb Background, uint32_t Seed) {
  std::mt19937 Random(Seed);
  const Rgb A{static_cast<uint8_t>(Random() % 200 + 30), static_cast<uint8_t>(Random() % 200 + 30),
              static_cast<uint8_t>(Random() % 200 + 30)};
  const Rgb B{static_cast<uint8_t>(255 - A.R), static_cast<uint8_t>(255 - A.G), static_cast<uint8_t>(255 - A.B)};
  Picture P;
  P.Background = Background;
  P.Pixels = Image(Width, Height, Background);
  for (int Y = 0; Y < Height; Y += 8)
    for (int X = 0; X < Width; X += 8) P.Pixels.Fill(X, Y, 8, 8, (X / 8 + Y / 8) % 2 == 0 ? A : B);
  return P;
}

PictureFile BuildPictureFile(const std::vector<SkinRect>& Skins, uint32_t Signature) {
  PictureFile File;
  File.Signature = Signature;
  File.Pictures.resize(9);
  File.Pictures[0] = PatternPicture(550, 440, Rgb{0, 0, 0}, 1);
  File.Pictures[1] = PatternPicture(320, 96, Rgb{255, 0, 255}, 2);
  File.Pictures[2] = PatternPicture(1044, 981, Rgb{0, 0, 0}, 3);
  for (const FontLayout& F : FONT_LAYOUTS)
    File.Pictures[static_cast<size_t>(F.Picture - 1)] =
        GeneratedFont(F.CellWidth, F.CellHeight, GeneratedGlyphSizes(F.CellWidth, F.CellHeight), Rgb{255, 255, 255});
  File.Pictures[4] = SkinSheet(Skins);
  File.Pictures[7] = PatternPicture(32, 32, Rgb{0, 0, 0}, 8);
  return File;
}

}  // namespace tools::gfx

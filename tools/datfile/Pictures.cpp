#include "tools/datfile/Pictures.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "tools/datfile/Glyphs.h"
#include "tools/datfile/Theme.h"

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

Picture EmptySkinSheet(const std::vector<SkinRect>& Skins) {
  int Width = 32, Height = 32;
  for (const SkinRect& S : Skins) {
    if (S.Width <= 0 || S.Height <= 0) continue;
    Width = std::max(Width, S.X + S.Width);
    Height = std::max(Height, S.Y + S.Height);
  }
  Picture P;
  P.Background = SKIN_BACKGROUND;
  P.Pixels = Image(Width, Height, SKIN_BACKGROUND);
  return P;
}

Picture SkinSheet(const std::vector<SkinRect>& Skins) {
  Picture P = EmptySkinSheet(Skins);
  for (size_t N = 0; N < Skins.size(); ++N) {
    const SkinRect& S = Skins[N];
    if (S.Width <= 0 || S.Height <= 0) continue;
    const Rgb Fill = SkinColor(static_cast<int>(N));
    if (S.Width > 2 && S.Height > 2) {
      P.Pixels.Fill(
          S.X, S.Y, S.Width, S.Height,
          Rgb{static_cast<uint8_t>(Fill.R / 2), static_cast<uint8_t>(Fill.G / 2), static_cast<uint8_t>(Fill.B / 2)});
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

PictureFile BuildDemoPictureFile(const std::vector<SkinRect>& Skins) {
  PictureFile File = BuildPictureFile(Skins, 0x4F524B31);
  // Title background: a dusk sky over dark hills.
  Picture& Sky = File.Pictures[0];
  for (int Y = 0; Y < Sky.Pixels.Height; ++Y)
    Sky.Pixels.Fill(
        0, Y, Sky.Pixels.Width, 1,
        Rgb{static_cast<uint8_t>(20 + Y / 8), static_cast<uint8_t>(24 + Y / 6), static_cast<uint8_t>(60 + Y / 5)});
  for (int X = 0; X < Sky.Pixels.Width; ++X) {
    const int Hill = 330 + static_cast<int>(30 * std::sin(X / 70.0) + 12 * std::sin(X / 23.0));
    Sky.Pixels.Fill(X, Hill, 1, Sky.Pixels.Height - Hill, Rgb{18, 40, 26});
  }
  // Title: the name in gold on the transparent colour, 200 pixels wide, so
  // that it fits the title screen's top right corner (16 pixels from the
  // right edge).
  Picture& Title = File.Pictures[1];
  Title.Background = SKIN_BACKGROUND;
  Title.Pixels = Image(200, 64, SKIN_BACKGROUND);
  DrawText(Title.Pixels, 19, 53, DEJAVU_SANS_BOLD, 46, "Orvek", Rgb{60, 40, 10}, false);
  DrawText(Title.Pixels, 17, 51, DEJAVU_SANS_BOLD, 46, "Orvek", Rgb{230, 190, 70}, false);
  // The skin sheet: the theme drawn from the client's skin table.
  File.Pictures[4] = ThemedSkinSheet(Skins);
  // Fonts, each a bitmap font drawn for its size, its tallest glyph (an
  // accented capital) starting at the cell's top row: 1 the tooltips' 6 x 12;
  // 2 Helvetica Bold with a dark outline (names over the map, tabs, menus),
  // 15 rows with the outline; 3 the buttons' and 4 the GUI's Helvetica of 8
  // points, tight, so that the labels the windows lay out for a narrow
  // proportional font fit their places. Font 3 has 8 rows and no spacing:
  // one blank column before each glyph, and the glyphs that reach above or
  // below its rows (accents, the long descenders) from the 5 x 8; font 4's
  // 10 rows fit the 10-pixel caption and title rows, its accented capitals
  // from the 6 x 10.
  const Rgb White{255, 255, 255};
  File.Pictures[3] = RenderedFont({FIXED_6X12, 12, 1.0, 10, std::nullopt}, 8, 16, White, FONT_BACKGROUND);
  File.Pictures[5] = RenderedFont({HELVETICA_BOLD_10, 13, 1.0, 12, Rgb{0, 0, 0}}, 16, 16, White, SKIN_BACKGROUND);
  File.Pictures[6] =
      RenderedFont({HELVETICA_8, 8, 1.0, 7, std::nullopt, 0, 1, true, FIXED_5X8}, 8, 8, White, FONT_BACKGROUND);
  File.Pictures[8] =
      RenderedFont({HELVETICA_8, 8, 1.0, 8, std::nullopt, 0, 0, true, FIXED_6X10}, 8, 16, White, FONT_BACKGROUND);
  // The map view's tile for fields without a sprite: grey with a cross.
  Picture& Fallback = File.Pictures[7];
  Fallback.Pixels = Image(32, 32, Rgb{60, 60, 60});
  for (int I = 0; I < 32; ++I) {
    Fallback.Pixels.Put(I, I, Rgb{120, 120, 120});
    Fallback.Pixels.Put(31 - I, I, Rgb{120, 120, 120});
  }
  return File;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> GraphicsSeedFiles() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Seeds;
  const auto Add = [&](const std::string& Name, uint8_t Selector, std::vector<uint8_t> Bytes) {
    Bytes.insert(Bytes.begin(), Selector);
    Seeds.emplace_back(Name, std::move(Bytes));
  };
  SpriteFile Sprites;
  Sprites.Signature = 0x53505231;
  Sprites.Sprites.emplace_back(PlainSprite({255, 0, 255}, {200, 10, 10}, {20, 20, 20}));
  Sprites.Sprites.emplace_back();
  Sprite Partial = PlainSprite({0, 0, 0}, {0, 0, 0}, {10, 200, 10});
  Partial.Pixels.Fill(5, 5, 20, 3, {30, 40, 50});
  Sprites.Sprites.emplace_back(Partial);
  Add("sprites", 0, EncodeSprites(Sprites));
  Sprite Damaged;
  Damaged.RawData = std::vector<uint8_t>{7, 0, 0xFF, 0x03, 2, 0, 1, 2, 3};
  Sprites.Sprites.push_back(Damaged);
  Add("sprites-damaged", 0, EncodeSprites(Sprites));

  PictureFile Pictures;
  for (int N = 1; N <= 9; ++N) {
    Picture P;
    P.Pixels = Image(N == 3 ? 40 : 32, 32, {0, 0, 0});
    P.Pixels.Fill(N, 2, 6, 3, {static_cast<uint8_t>(20 * N), 90, 200});
    Pictures.Pictures.push_back(P);
  }
  Pictures.Pictures[4].Pixels.Put(3, 3, {255, 0, 255});
  Add("pictures", 1, EncodePictures(Pictures));
  Pictures.Pictures[2].RawTiles = {{1, {7, 0, 0x00, 0x04, 1, 0, 1, 2, 3}}};
  Add("pictures-damaged", 1, EncodePictures(Pictures));
  // Fonts 1 to 4 of the right size: the fuzzer also reaches the measuring.
  std::vector<GlyphSize> Sizes(FONT_GLYPHS, GlyphSize{3, 4});
  for (const FontLayout& F : FONT_LAYOUTS)
    Pictures.Pictures[static_cast<size_t>(F.Picture - 1)] =
        GeneratedFont(F.CellWidth, F.CellHeight, Sizes, {250, 250, 250});
  Pictures.Pictures[2].RawTiles.clear();
  Add("pictures-fonts", 1, EncodePictures(Pictures));
  return Seeds;
}

}  // namespace tools::gfx

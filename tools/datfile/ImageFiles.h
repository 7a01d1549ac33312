// Writers of the sprite file ("Orvek.spr") and the picture file
// ("Orvek.pic") for tests, benchmarks and the demo, with their own encoding
// of the run format, so that the client's readers are tested against an
// independent writer. Both files share the run format: a 32 x 32 block of
// pixels is a 16-bit data size and runs of (16-bit transparent count, 16-bit
// coloured count, coloured count x red, green, blue).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tools::gfx {

struct Rgb {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  bool operator==(const Rgb&) const = default;
};

// An RGB image, row-major, 3 bytes a pixel.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;

  Image() = default;
  Image(int Width, int Height, Rgb Fill);
  Rgb At(int X, int Y) const;
  // Pixels outside the image are ignored.
  void Put(int X, int Y, Rgb Color);
  void Fill(int X, int Y, int W, int H, Rgb Color);
  // Copies Source to (X, Y), clipped to this image.
  void Paste(int X, int Y, const Image& Source);
};

// Runs of a 32 x 32 block: pixel (x, y) of Block at (OriginX + x, OriginY +
// y) is coloured unless it equals Key or lies outside the image. The result
// starts with the 16-bit data size.
std::vector<uint8_t> EncodeBlock(const Image& Source, int OriginX, int OriginY, Rgb Key);

// ---------------------------------------------------------------------------
// Sprite file.

struct Sprite {
  Rgb Key;                      // the transparent colour written in the record
  Image Pixels{32, 32, Rgb{}};  // pixels equal to Key are left transparent
  // When set, written after the colour bytes in place of the encoded runs
  // (data size included), for damaged-file tests.
  std::optional<std::vector<uint8_t>> RawData;
};

struct SpriteFile {
  uint32_t Signature = 0x53505231;
  // Sprite n is Sprites[n - 1]; an empty entry gets offset 0.
  std::vector<std::optional<Sprite>> Sprites;
  // A header count that differs from the list (for bad files).
  std::optional<uint32_t> Count;
};

std::vector<uint8_t> EncodeSprites(const SpriteFile& File);

// A sprite filled with one colour on a transparent key, with a one-pixel
// frame of Border (so each sprite of a generated set looks different).
Sprite PlainSprite(Rgb Key, Rgb Fill, Rgb Border);
// Count sprites of varied content (a few empty ones among them), the same
// for one seed: the benchmark's and the demo's large files.
SpriteFile BuildLargeSpriteFile(int Count, uint32_t Seed = 1);

// ---------------------------------------------------------------------------
// Picture file.

struct Picture {
  Rgb Background;  // also the picture's transparent colour
  Image Pixels;    // cut into 32 x 32 tiles; the last row and column are
                   // padded with the background colour
  // Header tile counts that differ from the image (for bad files).
  std::optional<uint8_t> TilesX;
  std::optional<uint8_t> TilesY;
  // Tile records given raw (data size included) by tile index x + y x TilesX.
  std::vector<std::pair<int, std::vector<uint8_t>>> RawTiles;
  // Tile offsets given outright by tile index (e.g. past the end of file).
  std::vector<std::pair<int, uint32_t>> RawOffsets;
};

struct PictureFile {
  uint32_t Signature = 0x50494331;
  std::vector<Picture> Pictures;  // picture n is Pictures[n - 1]
  std::optional<uint16_t> Count;
};

// Equal tile records are written once and shared.
std::vector<uint8_t> EncodePictures(const PictureFile& File);

}  // namespace tools::gfx

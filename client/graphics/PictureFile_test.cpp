/*
 * These tests write a picture file through the fixture, load it with ReadPictureFile and decode
 * single 32 x 32 tiles with DecodePictureTile, comparing the bytes with the source image. The
 * order matters: a decode works on the table that the last read left in the globals. NineWith
 * supplies a complete set of nine with the picture under test in third place. One test runs a
 * table of altered files and requests and expects a fixed error number for each.
 */
#include <gtest/gtest.h>

#include <array>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"

namespace {

namespace gfx = tools::gfx;

using PictureFileTest = GraphicsFixture;

// The nine pictures of one 32 x 32 tile each, picture 3 replaced by P.
gfx::PictureFile NineWith(const gfx::Picture& P) {
  gfx::PictureFile File;
  for (int N = 1; N <= 9; ++N) File.Pictures.push_back(gfx::PatternPicture(32, 32, {0, 0, 0}, N));
  // Pictures are numbered from 1, so index 2 here is picture 3 in DecodePictureTile and
  // PictureTable[2] after a read.
  File.Pictures[2] = P;
  return File;
}

TEST_F(PictureFileTest, DecodesTilesWithAndWithoutAlpha) {
  // 40 x 40 pixels: two tiles across and down, the outer ones padded with
  // the background.
  gfx::Picture P = gfx::PatternPicture(40, 40, {7, 8, 9}, 5);
  // This pixel falls in tile (1, 1) at its own (1, 1). It lies inside the picture, yet its colour
  // must give alpha 0 in the four-byte form.
  P.Pixels.Put(33, 33, {255, 0, 255});
  gfx::PictureFile File = NineWith(P);
  File.Signature = 0xCAFE0001;
  WritePictures(File);
  ReadPictureFile(PicturePath().c_str());
  EXPECT_EQ(PictureSignature, 0xCAFE0001u);
  ASSERT_EQ(NumberOfPictures, 9);
  const TPictureEntry& Entry = PictureTable[2];
  EXPECT_EQ(Entry.TilesX, 2);
  EXPECT_EQ(Entry.TilesY, 2);
  // The background colour is checked before any decode, so reading the table alone must already
  // supply it.
  EXPECT_EQ((std::array<int, 3>{Entry.Red, Entry.Green, Entry.Blue}), (std::array<int, 3>{7, 8, 9}));

  std::array<uint8_t, SPRITE_BYTES> Rgb{};
  std::array<uint8_t, TILE_BYTES_ALPHA> Rgba{};
  for (int TileY = 0; TileY < 2; ++TileY) {
    for (int TileX = 0; TileX < 2; ++TileX) {
      DecodePictureTile(3, TileX, TileY, Rgb.data(), false);
      DecodePictureTile(3, TileX, TileY, Rgba.data(), true);
      for (int Y = 0; Y < 32; ++Y) {
        for (int X = 0; X < 32; ++X) {
          // Tile and pixel give the place in the whole picture: column 8 of tile 1 is 32 + 8 = 40,
          // the first one outside. The outer tiles therefore hold 8 picture columns or rows and 24
          // of padding.
          const int PX = 32 * TileX + X, PY = 32 * TileY + Y;
          const bool Inside = PX < 40 && PY < 40;
          const gfx::Rgb Want = Inside ? P.Pixels.At(PX, PY) : gfx::Rgb{7, 8, 9};
          const uint8_t* A = &Rgba[(Y * 32 + X) * 4];
          ASSERT_EQ((gfx::Rgb{Rgb[(Y * 32 + X) * 3], Rgb[(Y * 32 + X) * 3 + 1], Rgb[(Y * 32 + X) * 3 + 2]}), Want);
          ASSERT_EQ((gfx::Rgb{A[0], A[1], A[2]}), Want);
          const bool Key = Want == gfx::Rgb{255, 0, 255};
          // Alpha is 255 just for pixels inside the picture that are not (255, 0, 255). Padding
          // has the background colour and alpha 0.
          ASSERT_EQ(A[3], Inside && !Key ? 255 : 0) << PX << "," << PY;
        }
      }
    }
  }
}

TEST_F(PictureFileTest, ACovereredPixelOfTheBackgroundColourIsOpaque) {
  gfx::Picture P = gfx::PatternPicture(32, 32, {7, 8, 9}, 5);
  // One coloured pixel in the background colour, then a tile of data size 0.
  P.Pixels = gfx::Image(64, 32, {7, 8, 9});
  // In the first tile, 7 is the data size: four bytes of run head (skip 0, colour 1) and three
  // colour bytes. The second tile has size 0 and so no runs at all.
  P.RawTiles = {{0, {7, 0, 0, 0, 1, 0, 7, 8, 9}}, {1, {0, 0}}};
  WritePictures(NineWith(P));
  ReadPictureFile(PicturePath().c_str());
  std::array<uint8_t, TILE_BYTES_ALPHA> Rgba{};
  DecodePictureTile(3, 0, 0, Rgba.data(), true);
  // Alpha follows from being painted by a run, not from differing from the background: pixel 0
  // equals it and is opaque, while pixel 1, which no run reaches, is transparent.
  EXPECT_EQ(Rgba[3], 255);
  EXPECT_EQ(Rgba[7], 0);
  DecodePictureTile(3, 1, 0, Rgba.data(), true);
  // The counter in the lambda turns the byte position into a channel, so channels 0 to 2 expect 7,
  // 8, 9 and channel 3 expects 0. The buffer still holds the previous tile, whose first alpha was
  // 255, so the decode has to overwrite it.
  EXPECT_TRUE(std::all_of(Rgba.begin(), Rgba.end(), [&, I = 0](uint8_t B) mutable {
    const int Channel = I++ % 4;
    return B == (Channel == 3 ? 0 : 7 + Channel);
  }));
}

TEST_F(PictureFileTest, DamagedFilesAreErrorsThreeAndSix) {
  struct TCase {
    const char* Name;
    std::function<std::vector<uint8_t>()> Bytes;  // none: no file at all
    int ReadError;
    int TileX, TileY;  // decoded after a successful read
    int DecodeError;
    int Number = 3;  // of the decoded picture
  };
  // The inner lambda keeps its own copy of Change because it runs later, in the loop. Picture 3 is
  // 64 x 32 here, which makes (0, 0) and (1, 0) its only tiles.
  const auto With = [](std::function<void(gfx::PictureFile&)> Change) {
    return [Change] {
      gfx::PictureFile File = NineWith(gfx::PatternPicture(64, 32, {0, 0, 0}, 3));
      Change(File);
      return gfx::EncodePictures(File);
    };
  };
  const TCase Cases[] = {
      {"missing", nullptr, 3, 0, 0, 0},
      {"empty", [] { return std::vector<uint8_t>{}; }, 6, 0, 0, 0},
      {"eight pictures", With([](gfx::PictureFile& F) { F.Pictures.pop_back(); }), 6, 0, 0, 0},
      {"a font without tiles", With([](gfx::PictureFile& F) { F.Pictures[3].Pixels = gfx::Image(); }), 6, 0, 0, 0},
      {"an empty tutorial picture is fine", With([](gfx::PictureFile& F) { F.Pictures[2].Pixels = gfx::Image(); }), 0,
       0, 0, 6},
      {"count beyond the headers", With([](gfx::PictureFile& F) { F.Count = 40000; }), 6, 0, 0, 0},
      {"tile table beyond the file",
       [] {
         std::vector<uint8_t> B = gfx::EncodePictures(NineWith(gfx::PatternPicture(32, 32, {0, 0, 0}, 1)));
         // The file becomes 23 bytes long, while the sizes set next claim 255 x 255 = 65025 tiles.
         B.resize(10 + 9 + 4);
         B[6] = B[7] = 255;  // 255 x 255 tiles in the first picture
         return B;
       },
       6, 0, 0, 0},
      {"tile beyond the picture", With([](gfx::PictureFile&) {}), 0, 2, 0, 6},
      {"row beyond the picture", With([](gfx::PictureFile&) {}), 0, 0, 1, 6},
      {"negative tile", With([](gfx::PictureFile&) {}), 0, -1, 0, 6},
      {"offset beyond the file", With([](gfx::PictureFile& F) {
         // This offset still fits a signed 32-bit position, unlike 0x90000000 in the next case, so
         // the two cases reach different limits.
         F.Pictures[2].RawOffsets = {{1, 0x7FFFFFF0}};
       }),
       0, 1, 0, 6},
      {"offset beyond 2 GiB", With([](gfx::PictureFile& F) {
         F.Pictures[2].RawOffsets = {{1, 0x90000000}};
       }),
       0, 1, 0, 6},
      {"run past pixel 1023", With([](gfx::PictureFile& F) {
         // The run skips 0x03FF = 1023 pixels and then announces two coloured ones where a single
         // pixel is left.
         F.Pictures[2].RawTiles = {{1, {7, 0, 0xFF, 0x03, 2, 0, 1, 2, 3}}};
       }),
       0, 1, 0, 6},
      {"data size beyond the file",
       [] {
         std::vector<uint8_t> B = gfx::EncodePictures(NineWith(gfx::PatternPicture(32, 32, {0, 0, 0}, 1)));
         B.pop_back();  // the last record belongs to picture 9
         return B;
       },
       0, 0, 0, 6, 9},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The file of the previous case must go first, or the case without bytes would find it.
    std::filesystem::remove(PicturePath());
    if (C.Bytes) tools::dat::SaveBytes(PicturePath(), C.Bytes());
    EXPECT_EQ(ProgramError([&] { ReadPictureFile(PicturePath().c_str()); }), C.ReadError);
    // After a failed read there is nothing new to decode, so the decode columns of such cases are
    // unused.
    if (C.ReadError != 0) continue;
    std::array<uint8_t, TILE_BYTES_ALPHA + 64> Buffer;
    Buffer.fill(0xCD);
    EXPECT_EQ(ProgramError([&] { DecodePictureTile(C.Number, C.TileX, C.TileY, Buffer.data(), true); }), C.DecodeError);
    // The 64 bytes behind the tile act as a guard: they must keep 0xCD whether the decode succeeds
    // or fails.
    EXPECT_TRUE(std::all_of(Buffer.begin() + TILE_BYTES_ALPHA, Buffer.end(), [](uint8_t B) { return B == 0xCD; }));
  }
}

TEST_F(PictureFileTest, PictureNumbersOutsideTheTableFailTheirCheck) {
  WritePictures(NineWith(gfx::PatternPicture(32, 32, {0, 0, 0}, 1)));
  ReadPictureFile(PicturePath().c_str());
  std::array<uint8_t, SPRITE_BYTES> Buffer{};
  for (int Number : {0, 10}) {
    const std::string Text = ErrorText([&] { DecodePictureTile(Number, 0, 0, Buffer.data(), false); });
    // The message quotes the check's expression as written, so rewording that check breaks this
    // test.
    EXPECT_NE(Text.find("In(PictureNumber,1,NumberOfPictures)"), std::string::npos) << Text;
  }
}

}  // namespace

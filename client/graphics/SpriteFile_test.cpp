/*
 * These tests write small sprite files, some built byte by byte, and check what ReadSpriteFile
 * puts in the globals and what DecodeSprite paints. Well-formed files are compared pixel by pixel
 * with their source; damaged ones must give the right error number at the right stage, reading or
 * decoding. The last two tests cover a read that fails after a good one and arguments outside the
 * allowed range.
 */
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "graphics/GraphicsFixture.h"

namespace {

namespace gfx = tools::gfx;

using SpriteFileTest = GraphicsFixture;

// A pixel of a decoded block.
gfx::Rgb PixelAt(const uint8_t* Buffer, int X, int Y) {
  // A row takes 96 bytes, so pixel (1, 1) starts at byte 99.
  const uint8_t* P = Buffer + (Y * 32 + X) * 3;
  return {P[0], P[1], P[2]};
}

// Builds the body of a record by hand, which lets a test announce runs that its colour bytes do
// not match.
std::vector<uint8_t> Runs(std::initializer_list<unsigned> Words, std::vector<uint8_t> Colours = {}) {
  // Data size, then the 16-bit words, then raw colour bytes.
  std::vector<uint8_t> Data;
  for (unsigned W : Words) {
    // Low byte first, as the decoder reads it: 1023 becomes 0xFF, 0x03.
    Data.push_back(static_cast<uint8_t>(W));
    Data.push_back(static_cast<uint8_t>(W >> 8));
  }
  Data.insert(Data.end(), Colours.begin(), Colours.end());
  // The size is taken before its own two bytes are inserted, so it does not count them. Two words
  // and six colour bytes give 10; no words at all give 0.
  const size_t Size = Data.size();
  Data.insert(Data.begin(), {static_cast<uint8_t>(Size), static_cast<uint8_t>(Size >> 8)});
  return Data;
}

TEST_F(SpriteFileTest, DecodesSpritesAsWritten) {
  gfx::SpriteFile File;
  File.Signature = 0x11223344;
  gfx::Sprite Shape = gfx::PlainSprite({1, 2, 3}, {200, 100, 50}, {20, 30, 40});
  // The hole has the sprite's transparent colour, so the decoded block must show (1, 2, 3) there
  // as well as around the shape.
  Shape.Pixels.Fill(10, 10, 4, 4, {1, 2, 3});  // a transparent hole
  File.Sprites.emplace_back(Shape);
  File.Sprites.emplace_back();  // offset 0
  gfx::Sprite Blank;
  Blank.Key = {9, 8, 7};
  Blank.RawData = Runs({});  // data size 0
  File.Sprites.emplace_back(Blank);
  WriteSprites(File);

  ReadSpriteFile(SpritePath().c_str());
  EXPECT_EQ(SpriteSignature, 0x11223344u);
  ASSERT_EQ(NumberOfSprites, 3);
  // Transparent colours are unknown until a sprite was decoded.
  EXPECT_EQ(SpriteTable[0].Red, 0);

  std::array<uint8_t, SPRITE_BYTES> Buffer{};
  DecodeSprite(1, Buffer.data());
  EXPECT_EQ(SpriteTable[0].Red, 1);
  EXPECT_EQ(SpriteTable[0].Green, 2);
  EXPECT_EQ(SpriteTable[0].Blue, 3);
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) ASSERT_EQ(PixelAt(Buffer.data(), X, Y), Shape.Pixels.At(X, Y)) << X << "," << Y;

  // The fill makes sure that the zeros found afterwards were written by the decode and not left
  // over.
  Buffer.fill(0xAB);
  DecodeSprite(2, Buffer.data());
  EXPECT_TRUE(std::all_of(Buffer.begin(), Buffer.end(), [](uint8_t B) { return B == 0; }));
  EXPECT_EQ(SpriteTable[1].Red, 0);

  DecodeSprite(3, Buffer.data());
  // With no runs the whole block shows the transparent colour. The first and last pixel stand for
  // the rest.
  EXPECT_EQ(PixelAt(Buffer.data(), 0, 0), (gfx::Rgb{9, 8, 7}));
  EXPECT_EQ(PixelAt(Buffer.data(), 31, 31), (gfx::Rgb{9, 8, 7}));
}

TEST_F(SpriteFileTest, RunsThatEndEarlyLeaveTheRestTransparent) {
  gfx::SpriteFile File;
  gfx::Sprite S;
  S.Key = {0, 0, 255};
  // Skipping 33 pixels passes row 0 and one pixel of row 1, so the two coloured ones land at (1,
  // 1) and (2, 1).
  S.RawData = Runs({33, 2}, {10, 20, 30, 40, 50, 60});
  File.Sprites.emplace_back(S);
  WriteSprites(File);
  ReadSpriteFile(SpritePath().c_str());
  std::array<uint8_t, SPRITE_BYTES> Buffer{};
  DecodeSprite(1, Buffer.data());
  EXPECT_EQ(PixelAt(Buffer.data(), 0, 1), (gfx::Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(Buffer.data(), 1, 1), (gfx::Rgb{10, 20, 30}));
  EXPECT_EQ(PixelAt(Buffer.data(), 2, 1), (gfx::Rgb{40, 50, 60}));
  // The data ends here without covering the block, which is no error: the remaining pixels keep
  // the colour laid down before the runs.
  EXPECT_EQ(PixelAt(Buffer.data(), 3, 1), (gfx::Rgb{0, 0, 255}));
}

TEST_F(SpriteFileTest, DamagedFilesAreErrorsTwoAndFive) {
  struct TCase {
    const char* Name;
    std::function<std::vector<uint8_t>()> Bytes;  // none: no file at all
    int ReadError;
    int DecodeError;  // of sprite 1, after a successful read
  };
  // Wraps raw record data in a file with one sprite, so the header and table are sound and just
  // the decode can fail.
  const auto Encoded = [](std::vector<uint8_t> Raw) {
    gfx::SpriteFile File;
    gfx::Sprite S;
    S.RawData = std::move(Raw);
    File.Sprites.emplace_back(S);
    return gfx::EncodeSprites(File);
  };
  const TCase Cases[] = {
      {"missing", nullptr, 2, 0},
      {"empty", [] { return std::vector<uint8_t>{}; }, 5, 0},
      {"header cut", [] { return std::vector<uint8_t>{1, 2, 3, 4, 5, 0}; }, 5, 0},
      {"count beyond the file",
       [] {
         gfx::SpriteFile File;
         // Times four bytes this is 2^32, which would wrap to 0 in 32 bits and pass as an empty
         // table. The size must be computed in 64 bits for the case to fail.
         File.Count = 0x40000000;
         File.Sprites.emplace_back(gfx::PlainSprite({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
         return gfx::EncodeSprites(File);
       },
       5, 0},
      {"offset beyond the file",
       [] {
         // Signature 0, one sprite, and the offset 0xFFF0 = 65520 in a file of 12 bytes. The read
         // succeeds because offsets are not checked until a decode.
         std::vector<uint8_t> B = {0, 0, 0, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0, 0};
         return B;
       },
       0, 5},
      {"offset beyond 2 GiB", [] { return std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x90}; }, 0, 5},
      {"data size beyond the file",
       [&] {
         // The record announces 16 bytes of data and supplies four.
         return Encoded({0x10, 0x00, 0, 0, 1, 0});
       },
       0, 5},
      {"run past pixel 1023",
       [&] {
         // One pixel is left after the skip, but two are announced; the colour bytes for both are
         // there, so the block's end alone is the cause.
         return Encoded(Runs({1023, 2}, {1, 2, 3, 4, 5, 6}));
       },
       0, 5},
      {"skip past pixel 1024",
       [&] {
         // The skip by itself leaves the block, although no pixel would be painted.
         return Encoded(Runs({0xFFFF, 0}));
       },
       0, 5},
      {"run head cut", [&] { return Encoded(Runs({0}, {})); }, 0, 5},
      {"colours cut",
       [&] {
         // Two pixels need six colour bytes and four are given, so the data runs out within the
         // second pixel.
         return Encoded(Runs({0, 2}, {1, 2, 3, 4}));
       },
       0, 5},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::filesystem::remove(SpritePath());
    if (C.Bytes) tools::dat::SaveBytes(SpritePath(), C.Bytes());
    EXPECT_EQ(ProgramError([&] { ReadSpriteFile(SpritePath().c_str()); }), C.ReadError);
    // Sprite 1 can be decoded only if the read succeeded, so DecodeError is 0 and unused in the
    // other cases.
    if (C.ReadError != 0) continue;
    // Never a write beyond the block, whatever the runs say.
    std::array<uint8_t, SPRITE_BYTES + 64> Buffer;
    Buffer.fill(0xCD);
    EXPECT_EQ(ProgramError([&] { DecodeSprite(1, Buffer.data()); }), C.DecodeError);
    EXPECT_TRUE(std::all_of(Buffer.begin() + SPRITE_BYTES, Buffer.end(), [](uint8_t B) { return B == 0xCD; }));
  }
}

TEST_F(SpriteFileTest, AFailedReadKeepsTheTableItReplaces) {
  gfx::SpriteFile File;
  File.Signature = 77;
  File.Sprites.emplace_back(gfx::PlainSprite({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
  WriteSprites(File);
  ReadSpriteFile(SpritePath().c_str());
  // Two bytes are too few even for the signature, so the read fails before it has anything to
  // store.
  tools::dat::SaveBytes(SpritePath(), {1, 2});
  EXPECT_EQ(ProgramError([&] { ReadSpriteFile(SpritePath().c_str()); }), 5);
  EXPECT_EQ(SpriteSignature, 77u);
  EXPECT_EQ(NumberOfSprites, 1);
}

TEST_F(SpriteFileTest, SpriteNumbersOutsideTheTableFailTheirCheck) {
  gfx::SpriteFile File;
  File.Sprites.emplace_back(gfx::PlainSprite({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
  WriteSprites(File);
  ReadSpriteFile(SpritePath().c_str());
  std::array<uint8_t, SPRITE_BYTES> Buffer{};
  // With one sprite in the file, 0 and 2 are the nearest numbers on either side of the valid
  // range.
  for (int Number : {0, 2, -1}) {
    const std::string Text = ErrorText([&] { DecodeSprite(Number, Buffer.data()); });
    EXPECT_NE(Text.find("In(SpriteNumber,1,NumberOfSprites)"), std::string::npos) << Text;
    // Besides the expression, the message must contain the rejected value.
    EXPECT_NE(Text.find("SpriteNumber = " + std::to_string(Number)), std::string::npos) << Text;
  }
  // The number is valid here, so the null buffer alone makes the check fail, before anything is
  // written.
  EXPECT_NE(ErrorText([&] { DecodeSprite(1, nullptr); }).find("Buffer!=NULL"), std::string::npos);
}

}  // namespace

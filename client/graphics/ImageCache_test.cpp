#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"

namespace {

namespace gfx = tools::gfx;

class ImageCacheTest : public GraphicsFixture {
 protected:
  // Sprites 1 to Count, sprite n filled with (n, Shade, 0).
  void WriteNumberedSprites(int Count, uint8_t Shade) {
    gfx::SpriteFile File;
    for (int N = 1; N <= Count; ++N)
      File.Sprites.emplace_back(gfx::PlainSprite({0, 0, 255}, {static_cast<uint8_t>(N), Shade, 0}, {1, 1, 1}));
    WriteSprites(File);
  }
  // The shade of sprite n as the cache hands it out: 1 when it was decoded
  // before the file was rewritten, 2 when it was decoded afresh.
  static int Shade(int SpriteNumber) { return GetSprite(SpriteNumber).Data[(32 + 1) * 3 + 1]; }
};

TEST_F(ImageCacheTest, TheLeastRecentlyRequestedImageGoesFirst) {
  WriteNumberedSprites(5, 1);
  ReadSpriteFile(SpritePath().c_str());
  InitImageCache(ImageCache32, 3 * SPRITE_BYTES + 100, SPRITE_BYTES);
  ASSERT_EQ(ImageCache32.Size, 3);
  for (int N : {1, 2, 3, 1}) EXPECT_EQ(Shade(N), 1);
  // The file changes under the cache: what is cached stays, what is decoded
  // anew shows the change.
  WriteNumberedSprites(5, 2);
  EXPECT_EQ(Shade(4), 2);  // evicts 2, the least recently requested
  EXPECT_EQ(Shade(1), 1);
  EXPECT_EQ(Shade(3), 1);
  EXPECT_EQ(Shade(2), 2);  // evicts 4
  EXPECT_EQ(Shade(1), 1);  // a steady working set never misses
  EXPECT_EQ(Shade(3), 1);
  EXPECT_EQ(GetSprite(5).Data[(32 + 1) * 3], 5);
}

TEST_F(ImageCacheTest, EveryCellIsReusedWhenItBecomesTheTail) {
  WriteNumberedSprites(4, 1);
  ReadSpriteFile(SpritePath().c_str());
  InitImageCache(ImageCache32, 2 * SPRITE_BYTES, SPRITE_BYTES);
  const uint8_t* First = GetSprite(1).Data;
  EXPECT_EQ(First, ImageCache32.Pixels.get() + SPRITE_BYTES);  // the tail is filled first
  EXPECT_EQ(GetSprite(2).Data, ImageCache32.Pixels.get());
  EXPECT_EQ(GetSprite(3).Data, First);
  EXPECT_EQ(GetSprite(4).Data, ImageCache32.Pixels.get());
}

TEST_F(ImageCacheTest, SpritesAndTilesWithEqualHashesStayApart) {
  WriteNumberedSprites(120, 1);
  ReadSpriteFile(SpritePath().c_str());
  WritePictures(StandardPictures());
  ReadPictureFile(PicturePath().c_str());
  InitImageCache(ImageCache32, 8 * SPRITE_BYTES, SPRITE_BYTES);
  // Sprites 3 and 103 share a bucket; so do the tiles (1, 3, 0) and (3, 1, 0)
  // (hash of picture + x + y) and sprite 4.
  EXPECT_EQ(GetSprite(3).Data[(32 + 1) * 3], 3);
  EXPECT_EQ(GetSprite(103).Data[(32 + 1) * 3], 103);
  const TImageCacheSlot& A = GetPictureTile(1, 3, 0);
  EXPECT_EQ(A.Item.Type, PICTURE_ITEM);
  EXPECT_EQ(A.Item.PictureNumber, 3);
  EXPECT_EQ(A.Item.TileX, 1);
  const TImageCacheSlot& B = GetPictureTile(3, 1, 0);
  EXPECT_EQ(B.Item.PictureNumber, 1);
  EXPECT_EQ(B.Item.TileX, 3);
  EXPECT_EQ(GetSprite(3).Data[(32 + 1) * 3], 3);
  EXPECT_EQ(GetSprite(4).Item.SpriteNumber, 4);
  // Every bucket chain holds exactly the slots of its hash.
  int Linked = 0;
  for (int Bucket = 0; Bucket < HASH_TABLE_SIZE; ++Bucket)
    for (int P = ImageCache32.Buckets[Bucket]; P >= 0; P = ImageCache32.Slots[static_cast<size_t>(P)].HashNext) {
      EXPECT_EQ(ImageCache32.Slots[static_cast<size_t>(P)].Bucket, Bucket);
      ++Linked;
    }
  EXPECT_EQ(Linked, 5);
}

TEST_F(ImageCacheTest, ClearingAndDamagedSprites) {
  WriteNumberedSprites(2, 1);
  ReadSpriteFile(SpritePath().c_str());
  InitImageCache(ImageCache32, 2 * SPRITE_BYTES, SPRITE_BYTES);
  EXPECT_EQ(Shade(1), 1);
  WriteNumberedSprites(2, 2);
  ClearImageCache(ImageCache32);
  EXPECT_EQ(Shade(1), 2);
  // A sprite that fails to decode leaves its slot empty.
  gfx::SpriteFile Bad;
  Bad.Sprites.emplace_back(gfx::PlainSprite({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
  Bad.Sprites.emplace_back(gfx::Sprite());
  Bad.Sprites.back()->RawData = std::vector<uint8_t>{4, 0, 0x01, 0x04, 0, 0};
  WriteSprites(Bad);
  EXPECT_EQ(ProgramError([] { GetSprite(2); }), 5);
  for (const TImageCacheSlot& Slot : ImageCache32.Slots) {
    if (Slot.Item.Type != EMPTY_ITEM) {
      EXPECT_NE(Slot.Item.SpriteNumber, 2);
    }
  }
  EXPECT_NE(ErrorText([] { GetSprite(3); }).find("In(SpriteNumber,1,NumberOfSprites)"), std::string::npos);
}

TEST_F(ImageCacheTest, SlotChecks) {
  InitImageCache(ImageCache64, LARGE_CACHE_BYTES, LARGE_SLOT_BYTES);
  EXPECT_EQ(ImageCache64.Size, 48);
  InitImageCache(ImageCache32, DefaultBytes, SMALL_SLOT_BYTES);
  EXPECT_EQ(ImageCache32.Size, 3413);
  EXPECT_NE(ErrorText([] { TouchImageCacheSlot(ImageCache32, 3413); }).find("In(Position, 0, Cache.Size - 1)"),
            std::string::npos);
  EXPECT_NE(ErrorText([] { EvictImageCacheSlot(ImageCache32, -1); }).find("In(Position, 0, Cache.Size - 1)"),
            std::string::npos);
  EXPECT_NE(ErrorText([] { InsertImageCacheSlot(ImageCache32, 0, 100); }).find("In(HashValue, 0, HASH_TABLE_SIZE-1)"),
            std::string::npos);
  EXPECT_NE(ErrorText([] { InsertImageCacheSlot(ImageCache32, 0, 5); }).find("Item.Type!=EMPTY_ITEM"),
            std::string::npos);
  EXPECT_EQ(HashImageIdentifier(""), 2166136261u);
  EXPECT_EQ(HashImageIdentifier("a"), 0xE40C292Cu);
}

}  // namespace

/*
 * Tests the caches that keep decoded sprites and picture tiles in video memory pages, one cache
 * with 32-pixel cells and one with 64-pixel cells. A lookup returns the cell of an image and
 * uploads the image first if it is not there, so the tests count WritePixels calls to tell hits
 * from misses. They also cover which cell is given up, what makes two images differ, too few
 * pages, and the reset or reload that empties the caches.
 */
#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"

namespace {

class VideoCacheTest : public RecordingFixture {
 protected:
  // Pages of 64 x 64: four 32-px cells on each page but the last.
  void LoadSmallPages(int Pages) {
    // The sizes must be in place before Load, which divides the pages into cells.
    for (int Page = 0; Page < NUMBER_OF_PAGES; ++Page) Surface->Rects[SPRITE_SURFACE + Page] = TRect{0, 0, 64, 64};
    Load(Pages);
  }
  // Every upload, recoloured or not, ends in one WritePixels.
  int Uploads() const {
    int Count = 0;
    for (const std::string& Call : Surface->Calls)
      if (Call.rfind("WritePixels(", 0) == 0) ++Count;
    return Count;
  }
  // Puts page, y and x into a pair that can be compared. Y stays far below 10,000, so two cells
  // cannot share a value.
  static std::pair<int, int> Where(const TVideoCacheSlot* Cell) { return {Cell->Page * 10000 + Cell->Y, Cell->X}; }
};

TEST_F(VideoCacheTest, CellsAreLaidOverThePages) {
  Load();
  // Fifteen pages hold 16 x 16 cells of 32 pixels, and the last page holds 8 x 8 cells of 64. Slot
  // 257 is therefore the second cell of page 1, at x = 32, and slot 17 lies in the second row of
  // page 0.
  EXPECT_EQ(VideoCache32.VideoCacheSize, 15 * 256);
  EXPECT_EQ(VideoCache64.VideoCacheSize, 64);
  EXPECT_EQ(VideoCache32.Slots[257].Page, 1);
  EXPECT_EQ(VideoCache32.Slots[257].X, 32);
  EXPECT_EQ(VideoCache32.Slots[17].Y, 32);
  EXPECT_EQ(VideoCache64.Slots[9].Page, 15);
  EXPECT_EQ(VideoCache64.Slots[9].X, 64);
  EXPECT_EQ(VideoCache64.Slots[9].Y, 64);
}

TEST_F(VideoCacheTest, TheLeastRecentlyUsedCellIsReused) {
  LoadSmallPages(2);
  ASSERT_EQ(VideoCache32.VideoCacheSize, 4);
  std::map<int, std::pair<int, int>> Cell;
  // Fills the four cells in order. The hit on 1 that follows makes it the newest, which leaves 2,
  // 3, 4, 1 from oldest to newest, the order in which sprites 5 to 8 take the cells.
  for (int N : {1, 2, 3, 4}) Cell[N] = Where(GetSpriteVideoSlot(N));
  EXPECT_EQ(Uploads(), 4);
  EXPECT_EQ(Where(GetSpriteVideoSlot(1)), Cell[1]);  // a hit uploads nothing
  EXPECT_EQ(Uploads(), 4);
  EXPECT_EQ(Where(GetSpriteVideoSlot(5)), Cell[2]);  // 2 was the least recently used
  EXPECT_EQ(Where(GetSpriteVideoSlot(6)), Cell[3]);
  EXPECT_EQ(Where(GetSpriteVideoSlot(7)), Cell[4]);
  EXPECT_EQ(Where(GetSpriteVideoSlot(8)), Cell[1]);  // the first cell is reused like any other
  EXPECT_EQ(Uploads(), 8);
  EXPECT_NE(Surface->Calls.back().find("WritePixels(" + std::to_string(SPRITE_SURFACE)), std::string::npos);
}

TEST_F(VideoCacheTest, RecolouringsAndGlyphColoursHaveCellsOfTheirOwn) {
  Load();
  const TRGBColor A[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  // B differs from A in its very last channel, so a cache that compared fewer than all twelve
  // values would return the wrong image.
  TRGBColor B[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 13}};
  const TVideoCacheSlot* Plain = GetSpriteVideoSlot(1);
  const TVideoCacheSlot* First = GetColoredSpriteVideoSlot(1, 2, A);
  const TVideoCacheSlot* Second = GetColoredSpriteVideoSlot(1, 2, B);
  const TVideoCacheSlot* OtherMask = GetColoredSpriteVideoSlot(1, 3, A);
  // A set drops equal pointers, so a size of 4 proves four different cells.
  EXPECT_EQ(std::set<const TVideoCacheSlot*>({Plain, First, Second, OtherMask}).size(), 4u);
  EXPECT_EQ(GetColoredSpriteVideoSlot(1, 2, A), First);
  EXPECT_EQ(GetSpriteVideoSlot(1), Plain);
  // A glyph tile in two colours, and in black beside the plain tile.
  const TVideoCacheSlot* White = GetGlyphVideoSlot(1, 4, 0, TRGBColor{255, 255, 255});
  const TVideoCacheSlot* Red = GetGlyphVideoSlot(1, 4, 0, TRGBColor{255, 0, 0});
  const TVideoCacheSlot* Black = GetGlyphVideoSlot(1, 4, 0, TRGBColor{0, 0, 0});
  const TVideoCacheSlot* Tile = GetPictureTileVideoSlot(1, FONT4_PICTURE, 0);
  EXPECT_EQ(std::set<const TVideoCacheSlot*>({White, Red, Black, Tile}).size(), 4u);
  EXPECT_EQ(GetPictureTileVideoSlot(1, FONT4_PICTURE, 0), Tile);
  EXPECT_EQ(GetGlyphVideoSlot(1, 4, 0, TRGBColor{0, 0, 0}), Black);
  // Four sprite images and four tiles were uploaded once each; the repeated lookups were hits.
  EXPECT_EQ(Uploads(), 8);
}

TEST_F(VideoCacheTest, FewerThanTwoPagesLeaveTheSmallCacheWithoutCells) {
  // The last page goes to the 64-pixel cells, so a single page leaves none for the 32-pixel ones.
  for (int Pages : {0, 1}) {
    SCOPED_TRACE(Pages);
    Load(Pages);
    EXPECT_EQ(VideoCache32.VideoCacheSize, 0);
    EXPECT_EQ(VideoCache64.VideoCacheSize, Pages == 1 ? 64 : 0);
    EXPECT_EQ(GetSpriteVideoSlot(1), nullptr);
    // Drawing without cells must neither raise an error nor copy anything.
    EXPECT_EQ(ErrorText([] {
                DrawSprite(0, 0, 1);
                DrawPicture(SCREEN_SURFACE, 0, 0, FALLBACK_PICTURE);
                PrintText(SCREEN_SURFACE, 0, 0, TTextStyle(), "text");
              }),
              "");
    EXPECT_TRUE(Surface->Copies.empty());
    FreeGraphics();
  }
}

TEST_F(VideoCacheTest, AResetUploadsEveryImageAgain) {
  Load();
  GetSpriteVideoSlot(1);
  GetPictureTileVideoSlot(0, FALLBACK_PICTURE, 0);
  EXPECT_EQ(Uploads(), 2);
  GetSpriteVideoSlot(1);
  EXPECT_EQ(Uploads(), 2);
  ResetVideoCaches();
  GetSpriteVideoSlot(1);
  GetPictureTileVideoSlot(0, FALLBACK_PICTURE, 0);
  EXPECT_EQ(Uploads(), 4);
}

TEST_F(VideoCacheTest, EnginesWithPageKeysKeyThePageBeforeTheUpload) {
  Load();
  GetSpriteVideoSlot(1);
  // With the engine the test starts on, the upload comes first and no page key is set before it.
  EXPECT_EQ(Surface->Calls.front().rfind("WritePixels(", 0), 0u);
  for (int Engine : {ENGINE_OPENGL, ENGINE_DIRECTX9}) {
    curEngine = Engine;
    Surface->clear();
    // Engine + 1 gives a sprite not yet looked up, so each round has to upload. A hit would leave
    // the call list empty.
    const std::string Page = std::to_string(SPRITE_SURFACE + GetSpriteVideoSlot(Engine + 1)->Page);
    ASSERT_EQ(Surface->Calls.size(), 3u);
    // The sprite's transparent colour, known once it was decoded.
    EXPECT_EQ(Surface->Calls[0], "SetTransparentColor(" + Page + ", 255, 0, 255)");
    EXPECT_EQ(Surface->Calls[2].rfind("WritePixels(" + Page + ", ", 0), 0u) << Surface->Calls[2];
  }
}

TEST_F(VideoCacheTest, AReloadDropsEveryImageOfTheOldFiles) {
  Load();
  GetSpriteVideoSlot(1);
  // The pixel in column 5 of row 1, in rows of 32 pixels with three bytes each.
  const uint8_t Before = Surface->LastPixels[(32 + 5) * 3];
  tools::gfx::SpriteFile File;
  File.Signature = 99;
  File.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {250, 250, 250}, {1, 2, 3}));
  WriteSprites(File);
  ReloadSpriteFile();
  EXPECT_EQ(SpriteSignature, 99u);
  Surface->clear();
  GetSpriteVideoSlot(1);
  EXPECT_EQ(Uploads(), 1);
  EXPECT_EQ(Surface->LastPixels[(32 + 5) * 3], 250);
  // Makes sure that the old sprite had another value there, as otherwise the check above would
  // prove nothing.
  EXPECT_NE(Before, 250);
  ReloadPictureFile();
  Surface->clear();
  GetPictureTileVideoSlot(0, FALLBACK_PICTURE, 0);
  EXPECT_EQ(Uploads(), 1);
}

}  // namespace

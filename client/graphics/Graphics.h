// The graphics module: the picture file "Orvek.pic", the image caches in
// system memory (decoded pixels) and on the renderer's texture pages, the
// four bitmap fonts, and the start-up, reload and release of all of it with
// the sprite file (graphics/SpriteFile.h).
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/SpriteFile.h"

// ---------------------------------------------------------------------------
// Picture file.
//
// Layout (little-endian): u32 signature, u16 count, then per picture u8
// tiles across, u8 tiles down, background red, green, blue and the u32
// offsets of its tiles row by row. A tile record is a u16 data size and runs
// as in the sprite file; uncovered pixels take the background colour, which
// is also the picture's transparent colour.

struct TPictureEntry {
  int TilesX = 0;
  int TilesY = 0;
  std::vector<uint32_t> TileOffsets;  // TilesX x TilesY, row by row
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

// The pictures the client uses: title background and title, fonts 1 to 4,
// the GUI skin sheet and the map view's fallback tile. A file without them
// is refused at load.
enum : int {
  TITLE_BACKGROUND_PICTURE = 1,
  TITLE_PICTURE = 2,
  TUTORIAL_PICTURE = 3,
  FONT1_PICTURE = 4,
  SKIN_PICTURE = 5,
  FONT2_PICTURE = 6,
  FONT3_PICTURE = 7,
  FALLBACK_PICTURE = 8,
  FONT4_PICTURE = 9,
  REQUIRED_PICTURES = 9,
};

// Bytes of a decoded tile with alpha.
constexpr int TILE_BYTES_ALPHA = 32 * 32 * 4;

extern uint32_t PictureSignature;
extern int NumberOfPictures;
// Entry n - 1 for picture n.
extern std::vector<TPictureEntry> PictureTable;

// Reads the file's headers: PROGRAM_ERROR 3 when the file is missing, 6 when
// it cannot be read, a tile table is larger than the file, or a picture the
// client uses is missing or empty.
void ReadPictureFile(const char* FileName);
// Decodes one tile into Buffer (SPRITE_BYTES, or TILE_BYTES_ALPHA with
// WithAlpha, where uncovered pixels get alpha 0). A tile outside the picture
// or a tile that cannot be read is PROGRAM_ERROR 6.
void DecodePictureTile(int PictureNumber, int TileX, int TileY, uint8_t* Buffer, bool WithAlpha);

// ---------------------------------------------------------------------------
// Image caches. Each is a fixed array of slots with one least-recently-used
// list (head: most recently used, tail: the next to be reused) and a hash
// table of HASH_TABLE_SIZE chains; a miss always reuses the tail.

constexpr int HASH_TABLE_SIZE = 100;

enum EImageCacheItem : int {
  EMPTY_ITEM = 0,
  SPRITE_ITEM = 1,
  PICTURE_ITEM = 2,
  STORE_IMAGE_ITEM = 3,
};

// Budgets of the two system caches and their slot sizes.
constexpr int DefaultBytes = 10485760;
constexpr int SMALL_SLOT_BYTES = SPRITE_BYTES;
constexpr int LARGE_CACHE_BYTES = 786432;
constexpr int LARGE_SLOT_BYTES = 64 * 64 * 4;

struct TImageCacheItem {
  int Type = EMPTY_ITEM;
  int SpriteNumber = 0;
  int PictureNumber = 0;
  int TileX = 0;
  int TileY = 0;
  std::string ImageIdentifier;
  int Width = 0;
  int Height = 0;
};

struct TImageCacheSlot {
  uint8_t* Data = nullptr;
  TImageCacheItem Item;
  int LRUPrevious = -1;
  int LRUNext = -1;
  int HashPrevious = -1;
  int HashNext = -1;
  int Bucket = 0;
};

struct TImageCache {
  // Size x slot size bytes, left unwritten until a slot is filled.
  std::unique_ptr<uint8_t[]> Pixels;
  int Size = 0;
  std::vector<TImageCacheSlot> Slots;
  int Head = -1;
  int Tail = -1;
  int Buckets[HASH_TABLE_SIZE] = {};
};

// The 32-px cache (sprites and picture tiles, RGB) and the 64-px cache
// (store images, RGBA).
extern TImageCache ImageCache32;
extern TImageCache ImageCache64;

void InitImageCache(TImageCache& Cache, int Budget, int SlotSize);
// Every slot empty; the least-recently-used order stays.
void ClearImageCache(TImageCache& Cache);
void FreeImageCache(TImageCache& Cache);
void TouchImageCacheSlot(TImageCache& Cache, int Position);
void EvictImageCacheSlot(TImageCache& Cache, int Position);
void InsertImageCacheSlot(TImageCache& Cache, int Position, int HashValue);

// The decoded image in a slot of the cache, fetched on a miss. The slot stays
// valid until the next request of the same cache.
const TImageCacheSlot& GetSprite(int SpriteNumber);
const TImageCacheSlot& GetPictureTile(int TileX, int PictureNumber, int TileY);
const TImageCacheSlot& GetImage(const std::string& ImageIdentifier);

// 32-bit FNV-1a of the identifier's bytes, the store images' hash.
uint32_t HashImageIdentifier(const std::string& ImageIdentifier);

// ---------------------------------------------------------------------------
// Fonts. Glyph g (0 to 223) of a font is the cell ((g mod 32) x cell width,
// (g / 32) x cell height) of its picture; ink is every pixel that differs
// from the picture's background colour.

constexpr int FONT_GLYPHS = 224;

enum ETextAlignment : int {
  LEFT_ALIGN = 0,
  CENTER_ALIGN = 1,
  RIGHT_ALIGN = 2,
};

struct TFont {
  int PictureNumber = 0;
  int GlyphsPerRow = 32;
  int CellWidth = 0;
  int CellHeight = 0;
  int GlyphWidths[FONT_GLYPHS] = {};
  int GlyphHeights[FONT_GLYPHS] = {};
  int Spacing = 0;  // added after every glyph; may be negative
  int TallestHeight = 0;
  int LineHeight = 0;
};

// Fonts 1 to NumberOfFonts are Fonts[0 .. NumberOfFonts - 1]; null before
// the picture file is loaded.
extern int NumberOfFonts;
extern TFont* Fonts;

// The four fonts of the picture file, measured anew.
void InitFonts();
void InitFont(int FontNumber, int PictureNumber, int CellWidth, int CellHeight, int Spacing, int LineHeight);
void FreeFonts();

// The glyph of a Latin-1 character: 1 to 223, -1 for an advance without a
// glyph (blank, line feed), -2 and -3 for '{' and '}' with Markup
// (highlight on and off).
int GlyphIndex(unsigned char Character, bool Markup);
// Font 3's line height for a number outside 1 to NumberOfFonts.
int GetFontLineHeight(int FontNumber);
int GetFontHeight(int FontNumber);
// The tallest glyph of the text (0 for an empty text).
int GetTextHeight(int FontNumber, const char* Text);
// Pixel width of the first Length characters (INT_MAX: all).
int GetTextWidth(int FontNumber, const char* Text, int Length = INT_MAX, bool Markup = false);
// The index of the first character whose right edge lies beyond Width; the
// text's length when all fit.
int GetTextIndexAtWidth(int FontNumber, const char* Text, int Width, bool Markup = false);

// ---------------------------------------------------------------------------
// Start-up, reload and release.

// The picture file of the application folder, the system caches and the
// fonts; called once at start-up after LoadSpriteFile.
void LoadPictureFile();
// Reads the picture file again after an update; every cache is emptied
// first and the fonts are measured anew.
void ReloadPictureFile();
// Frees the caches, the fonts and the picture table at exit.
void FreeGraphics();
// Empties all four caches, so that no image of a replaced file is drawn.
void DropCachedImages();

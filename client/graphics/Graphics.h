// The graphics module: the picture file "Orvek.pic", the image caches in
// system memory (decoded pixels) and on the renderer's texture pages, the
// four bitmap fonts, and the start-up, reload and release of all of it with
// the sprite file (graphics/SpriteFile.h), and the drawing of sprites,
// objects, outfits, pictures and text through the current render surface.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/FormattedText.h"
#include "graphics/Geometry.h"
#include "graphics/SpriteFile.h"
#include "world/ObjectInstance.h"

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

// The skin table: the GUI's images as rectangles {x, y, width, height} of
// SKIN_PICTURE, NumberOfSkins rows (LASTSKIN once the GUI has built it from
// its list, InitGuiImageRects); null and 0 before that and after
// FreeGuiImageRects. The store images' placeholders are skins too.
extern int NumberOfSkins;
extern TRect* Skins;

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

// The video caches: cells on the renderer's texture pages (surface
// SPRITE_SURFACE + page) into which decoded images are uploaded once. The
// 32-px cache has cells on every page but the last, the 64-px cache on the
// last page; with fewer than two pages the 32-px cache has no cells, and its
// requests answer none (nothing is drawn).

struct TVideoCacheItem {
  int Type = EMPTY_ITEM;
  // Sprites: MaskNumber 0 for a plain sprite, else the four colours.
  int SpriteNumber = 0;
  int MaskNumber = 0;
  TRGBColor Colors[4];
  // Picture tiles: a recoloured one (a glyph tile) carries its colour, and
  // never answers a request for the plain tile, nor the plain one for it.
  int PictureNumber = 0;
  int TileX = 0;
  int TileY = 0;
  bool Recolored = false;
  TRGBColor Color;
  // Store images.
  std::string ImageIdentifier;
  int Width = 0;
  int Height = 0;
};

struct TVideoCacheSlot {
  int Page = 0;  // the cell's surface is SPRITE_SURFACE + Page
  int X = 0;
  int Y = 0;
  TVideoCacheItem Item;
  int LRUPrevious = -1;
  int LRUNext = -1;
  int HashPrevious = -1;
  int HashNext = -1;
  int Bucket = 0;
};

struct TVideoCache {
  int VideoCacheSize = 0;
  std::vector<TVideoCacheSlot> Slots;
  int Head = -1;
  int Tail = -1;
  int Buckets[HASH_TABLE_SIZE] = {};
  bool LaidOut = false;  // set by InitVideoCache
};

extern TVideoCache VideoCache32;
extern TVideoCache VideoCache64;

void InitVideoCache(TVideoCache& Cache, int CellSize, bool LastPageOnly);
// Both caches over the current surface's pages, once the renderer exists.
void InitVideoCaches();
// Forgets every cell and lays the cache out again (the number of pages may
// have changed); nothing for a cache that was never laid out.
void ResetVideoCache(TVideoCache& Cache, int CellSize, bool LastPageOnly);
// After the renderer re-created its surfaces: every image is uploaded
// again on its next use.
void ResetVideoCaches();
void FreeVideoCache(TVideoCache& Cache);
void TouchVideoCacheSlot(TVideoCache& Cache, int Position);
void EvictVideoCacheSlot(TVideoCache& Cache, int Position);
void InsertVideoCacheSlot(TVideoCache& Cache, int Position, int HashValue);

// The cell holding the image, uploaded on a miss; null when the cache has no
// cells. Colours are head, primary, secondary and detail.
const TVideoCacheSlot* GetSpriteVideoSlot(int SpriteNumber);
const TVideoCacheSlot* GetColoredSpriteVideoSlot(int SpriteNumber, int MaskNumber, const TRGBColor* Colours);
const TVideoCacheSlot* GetPictureTileVideoSlot(int TileX, int PictureNumber, int TileY);
const TVideoCacheSlot* GetGlyphVideoSlot(int TileX, int FontNumber, int TileY, TRGBColor Colour);
const TVideoCacheSlot* GetImageVideoSlot(const std::string& ImageIdentifier);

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

// A font, a colour and an alignment.
struct TTextStyle {
  int FontNumber = 4;
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  int Alignment = LEFT_ALIGN;
};

// The colour of glyphs between '{' and '}' in texts drawn with markup.
constexpr TRGBColor HIGHLIGHT_COLOR{32, 160, 255};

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

// 0 for LEFT_ALIGN, Width / 2 for CENTER_ALIGN, Width for RIGHT_ALIGN.
int GetAlignmentOffset(int Width, const TTextStyle& Style);
// Where a text is drawn to sit in the box (X, Y, Width, Height).
TPoint GetTextOrigin(int X, int Y, int Width, int Height, const TTextStyle& Style);

// Draws at most Length characters of Text with the pen starting at (X, Y)
// (the top of the glyph cells): left-aligned from X, centred on X or ending
// at X. With Markup, '{' and '}' switch the highlight colour on and off and
// take no room (the width that centres and right-aligns the text still
// counts them as glyphs). Returns the number of characters processed.
int DrawFontText(int Surface, int X, int Y, int FontNumber, int Red, int Green, int Blue, bool Markup, const char* Text,
                 int Length, int Alignment, TRect Clip);
// The same for a formatted text, each section in its own colour (the
// default colour for sections without one); braces are glyphs.
void DrawFormattedText(int Surface, int X, int Y, int FontNumber, int Red, int Green, int Blue, TFormattedText Text,
                       int Length, int Alignment, TRect Clip);
// DrawFontText without markup: the whole text in the style, unclipped.
void PrintText(int Surface, int X, int Y, const TTextStyle& Style, const char* Text);
void PrintTextClipped(int Surface, int X, int Y, const TTextStyle& Style, const char* Text, TRect Clip);
// Only the first Length characters, unclipped.
void PrintTextPart(int Surface, int X, int Y, int FontNumber, int Red, int Green, int Blue, const char* Text,
                   int Length, int Alignment);

// ---------------------------------------------------------------------------
// Drawing. Each operation fetches the image's cell from a video cache and
// copies it per 32-pixel tile through the current surface. Sprite number 0
// draws nothing.

// Onto TEMP_SURFACE (the map view), keyed with the sprite's transparent
// colour.
void DrawSprite(int X, int Y, int SpriteNumber);
void DrawSpriteClipped(int Surface, int X, int Y, int SpriteNumber, TRect Clip);
// Scaled onto (X, Y, Width, Height); Background is the colour behind it.
void DrawSpriteStretched(int Surface, int SpriteNumber, int X, int Y, int Width, int Height, TRGBColor Background,
                         TRect Clip);
// Recoloured through the mask sprite MaskNumber (0: the plain sprite).
void DrawColoredSprite(int X, int Y, int SpriteNumber, int MaskNumber, const TRGBColor* Colours);
void DrawColoredSpriteStretched(int Surface, int SpriteNumber, int X, int Y, int Width, int Height, int MaskNumber,
                                const TRGBColor* Colours, TRGBColor Background, TRect Clip);
// The object scaled into the square (X, Y, Size, Size), with its count in
// Style for a stack of more than one (or always with ShowCount). Type 0 and
// an object type whose exact size is 0 draw nothing.
void DrawObjectIcon(int Surface, int X, int Y, int Size, const TObjectInstance& Object, TRGBColor Background,
                    TRect Clip, const TTextStyle& Style, bool ShowCount);
// The outfit facing south, scaled into the square, with the add-ons of
// AddOns (bit 0 the first); Colours are four outfit colour indices. Outfit 0
// shows the object type Colours[0] instead. Server values that name no
// outfit or object type, an outfit without four directions or an exact
// size of 0 draw nothing.
void DrawOutfitIcon(int Surface, int X, int Y, int Size, int OutfitType, const int* Colours, int AddOns,
                    TRGBColor Background, TRect Clip, const TTextStyle& Style);
// The whole picture, keyed with its background colour.
void DrawPicture(int Surface, int X, int Y, int PictureNumber);
// The rectangle (FromX, FromY, Width, Height) of the picture at (X, Y); an
// empty rectangle draws nothing.
void DrawPicturePart(int Surface, int X, int Y, int PictureNumber, int FromX, int FromY, int Width, int Height);
// The same inside Clip; the rectangle must not be empty.
void DrawPicturePartClipped(int Surface, int X, int Y, int PictureNumber, int FromX, int FromY, int Width, int Height,
                            TRect Clip);
// A store image, or a placeholder (skin 450) while it is not ready.
void DrawImageByIdentifier(int Surface, int X, int Y, const std::string& ImageIdentifier);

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

/*
 * Reads the picture file, keeps decoded tiles in memory and on the surface's pages, and draws
 * sprites, icons, pictures and text from there. A drawing call asks the video cache for a cell; on
 * a miss that cache takes the pixels from the system cache, which on a miss decodes them from the
 * file. Both levels reuse the least recently used slot, so a returned slot holds its content just
 * until later requests push it out. The picture table and the system caches must be ready before
 * the fonts are measured, and the video caches need a current surface.
 */
#include "graphics/Graphics.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/ImageProvider.h"
#include "graphics/Surface.h"
#include "support/BinaryFile.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "world/Animation.h"
#include "world/Objects.h"

uint32_t PictureSignature = 0;
int NumberOfPictures = 0;
// Pictures are numbered from 1, so picture N is entry N - 1 and NumberOfPictures is the highest
// valid number.
std::vector<TPictureEntry> PictureTable;
int NumberOfSkins = 0;
TRect* Skins = nullptr;

// Sprites and picture tiles share this cache and its buckets; the item type tells them apart.
TImageCache ImageCache32;
TImageCache ImageCache64;
// The two video caches divide the surface's pages: this one takes all but the last, VideoCache64
// the last one, so their cells do not overlap.
TVideoCache VideoCache32;
TVideoCache VideoCache64;

int NumberOfFonts = 0;
// An array allocated by InitFonts and released by FreeFonts. Null means that no fonts are loaded,
// which the text functions check.
TFont* Fonts = nullptr;

namespace {

// The picture file as last read; each decode opens it anew.
std::string PictureFilePath;

// Throws the bare error number, not a TMyException. The handlers for TMyException in the file
// readers therefore let it pass unchanged.
[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

// Puts the value together byte by byte, so the result does not depend on the machine's byte order:
// 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t LittleEndian32(const uint8_t* B) {
  return uint32_t{B[0]} | uint32_t{B[1]} << 8 | uint32_t{B[2]} << 16 | uint32_t{B[3]} << 24;
}

// ---------------------------------------------------------------------------
// The slot lists that the system and the video caches share: a cache has
// Slots (with LRU and hash links, Bucket and Item.Type), Head, Tail and
// Buckets; Size gives its number of slots.

template <typename TCache>
void TouchSlot(TCache& Cache, int Position) {
  auto& Slots = Cache.Slots;
  // Besides saving work, this protects the unlinking below. A slot that is not the head has a
  // predecessor, so Previous is a valid index from here on.
  if (Cache.Head == Position) return;
  auto& Slot = Slots[static_cast<size_t>(Position)];
  const int Previous = Slot.LRUPrevious;
  const int Next = Slot.LRUNext;
  Slots[static_cast<size_t>(Previous)].LRUNext = Next;
  // A slot without a successor was the tail, and its predecessor takes that place. Touching 2 in
  // the list 0, 1, 2 gives 2, 0, 1 with 1 as the new tail.
  if (Next >= 0)
    Slots[static_cast<size_t>(Next)].LRUPrevious = Previous;
  else
    Cache.Tail = Previous;
  Slot.LRUPrevious = -1;
  Slot.LRUNext = Cache.Head;
  Slots[static_cast<size_t>(Cache.Head)].LRUPrevious = Position;
  Cache.Head = Position;
}

template <typename TCache>
void EvictSlot(TCache& Cache, int Position) {
  auto& Slot = Cache.Slots[static_cast<size_t>(Position)];
  // An empty slot is on no hash chain, so there is nothing to unlink. Going on would overwrite a
  // bucket with this slot's old links.
  if (Slot.Item.Type == EMPTY_ITEM) return;
  Slot.Item.Type = EMPTY_ITEM;
  // The first slot of a chain has no predecessor, so the bucket itself must be set to the next
  // slot. The stored Bucket makes this possible without computing the hash again. The place in the
  // LRU list stays as it is.
  if (Slot.HashPrevious >= 0)
    Cache.Slots[static_cast<size_t>(Slot.HashPrevious)].HashNext = Slot.HashNext;
  else
    Cache.Buckets[Slot.Bucket] = Slot.HashNext;
  if (Slot.HashNext >= 0) Cache.Slots[static_cast<size_t>(Slot.HashNext)].HashPrevious = Slot.HashPrevious;
  Slot.HashPrevious = Slot.HashNext = -1;
}

template <typename TCache>
void InsertSlot(TCache& Cache, int Position, int HashValue) {
  auto& Slot = Cache.Slots[static_cast<size_t>(Position)];
  // Puts the slot at the front of its chain. The old links are overwritten, so the slot must have
  // been evicted before, or its former chain would still lead to it.
  Slot.Bucket = HashValue;
  Slot.HashPrevious = -1;
  Slot.HashNext = Cache.Buckets[HashValue];
  if (Slot.HashNext >= 0) Cache.Slots[static_cast<size_t>(Slot.HashNext)].HashPrevious = Position;
  Cache.Buckets[HashValue] = Position;
}

// Slot i follows i - 1 in the LRU list; every bucket empty.
template <typename TCache>
void LinkSlots(TCache& Cache, int Size) {
  for (int I = 0; I < Size; ++I) {
    auto& Slot = Cache.Slots[static_cast<size_t>(I)];
    Slot.Item.Type = EMPTY_ITEM;
    Slot.LRUPrevious = I - 1;
    Slot.LRUNext = I + 1 < Size ? I + 1 : -1;
    Slot.HashPrevious = Slot.HashNext = -1;
    Slot.Bucket = 0;
  }
  // A cache without slots gets -1 for both ends, the tail from Size - 1 = 0 - 1.
  Cache.Head = Size > 0 ? 0 : -1;
  Cache.Tail = Size - 1;
  std::fill(std::begin(Cache.Buckets), std::end(Cache.Buckets), -1);
}

// The first slot of the hash chain that Matches, or -1.
template <typename TCache, typename TMatch>
int FindSlot(const TCache& Cache, int HashValue, TMatch Matches) {
  for (int Position = Cache.Buckets[HashValue]; Position >= 0;
       Position = Cache.Slots[static_cast<size_t>(Position)].HashNext)
    if (Matches(Cache.Slots[static_cast<size_t>(Position)].Item)) return Position;
  return -1;
}

// Picks a bucket and nothing more: tiles (1, 2) and (2, 1) of picture 3 both give 6, so the lookup
// has to compare each field.
int TileHash(int PictureNumber, int TileX, int TileY) { return (PictureNumber + TileX + TileY) % HASH_TABLE_SIZE; }

// A system-cache request: the slot that Matches, else the tail refilled by
// Fill (which also sets the key).
template <typename TMatch, typename TFill>
const TImageCacheSlot& Request(TImageCache& Cache, int HashValue, int& Position, TMatch Matches, TFill Fill) {
  Position = FindSlot(Cache, HashValue, Matches);
  if (Position < 0) {
    // The tail is the slot unused for longest. In a cache without slots it is -1, which the range
    // check in EvictImageCacheSlot refuses.
    Position = Cache.Tail;
    EvictImageCacheSlot(Cache, Position);
    TImageCacheSlot& Slot = Cache.Slots[static_cast<size_t>(Position)];
    // The slot is empty and off its chain by now. When Fill throws, it stays that way at the tail
    // and is taken again by the next miss. Fill has to set the item type, because the insertion
    // refuses an empty item.
    Fill(Slot);
    InsertImageCacheSlot(Cache, Position, HashValue);
  }
  TouchImageCacheSlot(Cache, Position);
  return Cache.Slots[static_cast<size_t>(Position)];
}

// A video-cache request: the cell that Matches, else the tail refilled by
// Upload (which also sets the key); none when the cache has no cells.
template <typename TMatch, typename TUpload>
const TVideoCacheSlot* RequestCell(TVideoCache& Cache, int HashValue, int& Position, TMatch Matches, TUpload Upload) {
  // With no cells there is nothing to draw from; the drawing functions take the null pointer as a
  // reason to skip the copy.
  if (Cache.VideoCacheSize == 0) return nullptr;
  Position = FindSlot(Cache, HashValue, Matches);
  if (Position < 0) {
    Position = Cache.Tail;
    EvictVideoCacheSlot(Cache, Position);
    TVideoCacheSlot& Slot = Cache.Slots[static_cast<size_t>(Position)];
    // Starts from a fresh key, since an upload sets just the fields of its own kind. A mask number
    // left over from a coloured sprite would keep the plain sprite from matching its own cell.
    Slot.Item = TVideoCacheItem();
    Upload(Slot);
    InsertVideoCacheSlot(Cache, Position, HashValue);
  }
  TouchVideoCacheSlot(Cache, Position);
  // The pointer leads into the cache's slot array. It stays in place until the cache is laid out
  // anew or freed, but another request may refill the cell.
  return &Cache.Slots[static_cast<size_t>(Position)];
}

// The rectangle of a 32-px cell and its surface.
TRect CellRect(const TVideoCacheSlot& Cell, int Width = 32, int Height = 32) {
  return TRect{Cell.X, Cell.Y, Width, Height};
}
int CellSurface(const TVideoCacheSlot& Cell) { return SPRITE_SURFACE + Cell.Page; }

// The OpenGL and Direct3D 9 engines key a page by colour when it is
// uploaded; the pixel copier keys each copy.
void KeyPage(int Surface, int Red, int Green, int Blue) {
  if (curEngine == ENGINE_OPENGL || curEngine == ENGINE_DIRECTX9)
    GetCurrentSurface()->SetTransparentColor(Surface, Red, Green, Blue);
}

// Sprites are numbered from 1. There is no range check here, so callers test the number first.
TRGBColor SpriteKey(int SpriteNumber) {
  const TSpriteEntry& Entry = SpriteTable[static_cast<size_t>(SpriteNumber - 1)];
  return TRGBColor{Entry.Red, Entry.Green, Entry.Blue};
}

const TPictureEntry& PictureOf(int PictureNumber) { return PictureTable[static_cast<size_t>(PictureNumber - 1)]; }
TRGBColor PictureKey(int PictureNumber) {
  const TPictureEntry& Picture = PictureOf(PictureNumber);
  return TRGBColor{Picture.Red, Picture.Green, Picture.Blue};
}

// Compares the contents of both arrays of four. The caller's array may have changed or moved since
// the cell was made.
bool SameColors(const TRGBColor* A, const TRGBColor* B) {
  return A[0] == B[0] && A[1] == B[1] && A[2] == B[2] && A[3] == B[3];
}

// The font table: picture, cell size, spacing and line height of fonts 1 to 4.
struct TFontRow {
  int PictureNumber, CellWidth, CellHeight, Spacing, LineHeight;
};
// Each cell size divides 32, so a glyph lies within a single picture tile; InitFont refuses other
// sizes. The spacing of -1 in font 2 starts each glyph one pixel before the end of the one before
// it.
constexpr TFontRow FONT_TABLE[] = {
    {FONT1_PICTURE, 8, 16, 1, 12},
    {FONT2_PICTURE, 16, 16, -1, 15},
    {FONT3_PICTURE, 8, 8, 0, 10},
    {FONT4_PICTURE, 8, 16, 1, 14},
};
// The glyph whose width a blank or line feed advances by.
constexpr int BLANK_GLYPH = 12;
// The glyph of byte 127, shown for control characters.
constexpr int CONTROL_GLYPH = 95;

const TFont& FontOf(int FontNumber) { return Fonts[FontNumber - 1]; }

// The advance of one character in a measured text: glyph width and spacing,
// the blank's for -1, nothing for markup.
int Advance(const TFont& Font, int Glyph) {
  // The blank is tested first because its index is negative as well. Each advance includes the
  // spacing after the character; the measuring functions take the surplus off again.
  if (Glyph == -1) return Font.Spacing + Font.GlyphWidths[BLANK_GLYPH];
  if (Glyph < 0) return 0;
  return Font.GlyphWidths[Glyph] + Font.Spacing;
}

// The first pen position of a text of Width pixels.
int PenStart(int X, int Width, int Alignment) {
  // X is the left edge, the middle or the right edge of the text. For X 100 and a width of 21 the
  // pen starts at 100, at 90 (21 / 2 is cut to 10) or at 79.
  if (Alignment == CENTER_ALIGN) return X - Width / 2;
  if (Alignment == RIGHT_ALIGN) return X - Width;
  return X;
}

// Draws glyph Glyph (1 to 223) of the font in Colour with the pen at (X, Y).
void DrawGlyph(int Surface, int X, int Y, int FontNumber, int Glyph, TRGBColor Colour, TRect Clip) {
  const TFont& Font = FontOf(FontNumber);
  // Finds the glyph's cell in the font picture. With 32 glyphs per row and 8 x 16 cells, 'A'
  // (glyph 33) is at column 1, row 1, so at (8, 16) inside tile (0, 0).
  const int CellX = Glyph % Font.GlyphsPerRow * Font.CellWidth;
  const int CellY = Glyph / Font.GlyphsPerRow * Font.CellHeight;
  const TVideoCacheSlot* Cell = GetGlyphVideoSlot(CellX / 32, FontNumber, CellY / 32, Colour);
  if (Cell == nullptr) return;
  // Copies the whole cell even for a narrow glyph; the pixels in the picture's key colour are left
  // out by the transparent copy.
  GetCurrentSurface()->CopyTransparentClipped(
      Surface, X, Y, CellSurface(*Cell),
      TRect{Cell->X + CellX % 32, Cell->Y + CellY % 32, Font.CellWidth, Font.CellHeight},
      PictureKey(Font.PictureNumber), Clip);
}

// The clip rectangle of the print operations: everything.
constexpr TRect UNCLIPPED{0, 0, 536870911, 536870911};

// Calls Draw(to x, to y, page surface, source rectangle on the page, key)
// for each tile part of the rectangle (FromX, FromY, Width, Height) of the
// picture drawn with its top left corner at (X, Y).
template <typename TDraw>
void PictureParts(int PictureNumber, int X, int Y, int FromX, int FromY, int Width, int Height, TDraw Draw) {
  const TPictureEntry& Picture = PictureOf(PictureNumber);
  const TRGBColor Key = PictureKey(PictureNumber);
  // Adding 31 rounds the end up to a full tile, and the limit to TilesY cuts off what reaches
  // beyond the picture.
  const int LastRow = std::min(Picture.TilesY, (FromY + Height + 31) / 32);
  const int LastColumn = std::min(Picture.TilesX, (FromX + Width + 31) / 32);
  // A negative start begins at the first tile. The target is then moved by the missing amount, so
  // a FromX of -10 draws column 0 ten pixels to the right.
  for (int Row = std::max(0, FromY / 32); Row < LastRow; ++Row) {
    for (int Column = std::max(0, FromX / 32); Column < LastColumn; ++Column) {
      const int Top = 32 * Row, Left = 32 * Column;
      // Example for FromX 20, Width 50, X 5. Column 0 skips 20 pixels and gives 12 at x 5, column
      // 1 gives 32 at x 17, and column 2 gives the last 6 at x 49; together that is 50 pixels.
      const int SkipY = std::max(0, FromY - Top), SkipX = std::max(0, FromX - Left);
      const int PartHeight = std::min(FromY + Height - Top, 32) - SkipY;
      const int PartWidth = std::min(FromX + Width - Left, 32) - SkipX;
      const TVideoCacheSlot* Cell = GetPictureTileVideoSlot(Column, PictureNumber, Row);
      // Without a cell the tile is left out and the others are still tried.
      if (Cell == nullptr) continue;
      Draw(X + std::max(0, Left - FromX), Y + std::max(0, Top - FromY), CellSurface(*Cell),
           TRect{Cell->X + SkipX, Cell->Y + SkipY, PartWidth, PartHeight}, Key);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Picture file.

void ReadPictureFile(const char* FileName) {
  // The file is read into local variables, and the signature, the count and the table are replaced
  // at the very end. A file that fails a check on the way leaves all three as they were.
  ORVEK_TRY {
    OpenImageFile(FileName, PictureFilePath, PICTURE_FILE_MISSING);
    uint32_t Signature = 0;
    std::vector<TPictureEntry> Table;
    try {
      TBinaryReader Reader;
      Reader.Open(FileName);
      Signature = Reader.ReadQuad();
      // The count sizes the table up front; each entry is then a head of five bytes, two for the
      // size in tiles and three for the key colour, followed by one offset of four bytes per tile.
      Table.resize(Reader.ReadWord());
      std::vector<uint8_t> Offsets;
      for (TPictureEntry& Picture : Table) {
        uint8_t Head[5];
        Reader.ReadBytes(Head, 5);
        Picture.TilesX = Head[0];
        Picture.TilesY = Head[1];
        Picture.Red = Head[2];
        Picture.Green = Head[3];
        Picture.Blue = Head[4];
        const size_t Tiles = static_cast<size_t>(Picture.TilesX) * Picture.TilesY;
        // The two sizes are single bytes, so a head can announce up to 255 * 255 * 4 = 260100
        // bytes of offsets. The file must still hold that many before the buffer grows to take
        // them.
        if (!BytesLeft(Reader, Tiles * 4)) Fail(PICTURE_FILE_DAMAGED);
        Offsets.resize(Tiles * 4);
        // A picture without tiles is read without error here. The check after the loop then
        // refuses it, unless it is the tutorial picture or lies beyond the required ones.
        if (Tiles > 0) Reader.ReadBytes(Offsets.data(), static_cast<int>(Offsets.size()));
        Picture.TileOffsets.resize(Tiles);
        for (size_t T = 0; T < Tiles; ++T) Picture.TileOffsets[T] = LittleEndian32(&Offsets[4 * T]);
      }
      Reader.Close();
    } catch (const TMyException&) {
      // Errors of the reader, such as a file that ends early, turn into the one error number for a
      // damaged picture file.
      Fail(PICTURE_FILE_DAMAGED);
    }
    // Every picture the client draws must be there, so that a bad file is
    // refused now rather than at the first font or skin it would draw.
    if (Table.size() < REQUIRED_PICTURES) Fail(PICTURE_FILE_DAMAGED);
    for (int Number = 1; Number <= REQUIRED_PICTURES; ++Number)
      if (Number != TUTORIAL_PICTURE && Table[static_cast<size_t>(Number - 1)].TileOffsets.empty())
        Fail(PICTURE_FILE_DAMAGED);
    PictureSignature = Signature;
    NumberOfPictures = static_cast<int>(Table.size());
    PictureTable = std::move(Table);
  }
  ORVEK_CATCH("FileName", FileName, "", 0)
}

void DecodePictureTile(int PictureNumber, int TileX, int TileY, uint8_t* Buffer, bool WithAlpha) {
  ORVEK_TRY {
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    ORVEK_CHECK(Buffer!=NULL);
    try {
      TBinaryReader Reader;
      Reader.Open(PictureFilePath.c_str());
      const TPictureEntry& Picture = PictureTable[static_cast<size_t>(PictureNumber - 1)];
      ORVEK_CHECK2(In(TileX,0,Picture.TilesX-1), TileX, Picture.TilesX-1);
      ORVEK_CHECK2(In(TileY,0,Picture.TilesY-1), TileY, Picture.TilesY-1);
      // Offsets are stored row by row: in a picture ten tiles wide, tile (2, 1) is entry 2 + 1 *
      // 10 = 12.
      const uint32_t Offset = Picture.TileOffsets[static_cast<size_t>(TileX + TileY * Picture.TilesX)];
      // Seek takes a signed number, so an offset above INT32_MAX would turn negative in the cast.
      if (Offset > INT32_MAX) Fail(PICTURE_FILE_DAMAGED);
      Reader.Seek(static_cast<int>(Offset));
      const int Stride = WithAlpha ? 4 : 3;
      // Fills all 32 * 32 = 1024 pixels with the key colour first, and with alpha 0 where there is
      // one. A pixel that ReadRuns does not write is thereby transparent, and nothing is left of
      // the slot's former tile.
      for (int I = 0; I < 1024; ++I) {
        uint8_t* Pixel = Buffer + I * Stride;
        Pixel[0] = static_cast<uint8_t>(Picture.Red);
        Pixel[1] = static_cast<uint8_t>(Picture.Green);
        Pixel[2] = static_cast<uint8_t>(Picture.Blue);
        if (WithAlpha) Pixel[3] = 0;
      }
      ReadRuns(Reader, Buffer, WithAlpha, PICTURE_FILE_DAMAGED);
    } catch (const TMyException&) {
      Fail(PICTURE_FILE_DAMAGED);
    }
  }
  ORVEK_CATCH1(PictureNumber)
}

// ---------------------------------------------------------------------------
// System caches.

void InitImageCache(TImageCache& Cache, int Budget, int SlotSize) {
  // The budget is rounded down to whole slots: 10000 bytes at 3072 per slot give 3. All slots
  // share one block that Pixels owns, and each Data points into it, so the block must live as long
  // as the slots. The bytes are left uninitialised, because a slot is filled before it is handed
  // out.
  ORVEK_TRY {
    ORVEK_CHECK(SlotSize>0);
    ORVEK_CHECK(Budget>=0);
    Cache.Size = Budget / SlotSize;
    Cache.Pixels = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(Cache.Size) * SlotSize);
    Cache.Slots.assign(static_cast<size_t>(Cache.Size), TImageCacheSlot());
    for (int I = 0; I < Cache.Size; ++I)
      Cache.Slots[static_cast<size_t>(I)].Data = Cache.Pixels.get() + static_cast<size_t>(I) * SlotSize;
    LinkSlots(Cache, Cache.Size);
  }
  ORVEK_CATCH2(Budget, SlotSize)
}

// Forgets the contents but keeps the memory, the Data pointers and the LRU order. The chains need
// no unlinking one by one, as all buckets are emptied at the end.
void ClearImageCache(TImageCache& Cache) {
  for (TImageCacheSlot& Slot : Cache.Slots) {
    Slot.Item.Type = EMPTY_ITEM;
    Slot.HashPrevious = Slot.HashNext = -1;
  }
  std::fill(std::begin(Cache.Buckets), std::end(Cache.Buckets), -1);
}

// Assigning a fresh cache releases the pixel block. Slot references and Data pointers handed out
// before are invalid afterwards.
void FreeImageCache(TImageCache& Cache) { Cache = TImageCache(); }

void TouchImageCacheSlot(TImageCache& Cache, int Position) {
  ORVEK_CHECK_TEXT(In(Position, 0, Cache.Size - 1), "In(Position, 0, Cache.Size - 1)", "Position", Position, "", 0);
  TouchSlot(Cache, Position);
}

void EvictImageCacheSlot(TImageCache& Cache, int Position) {
  ORVEK_CHECK_TEXT(In(Position, 0, Cache.Size - 1), "In(Position, 0, Cache.Size - 1)", "Position", Position, "", 0);
  EvictSlot(Cache, Position);
}

void InsertImageCacheSlot(TImageCache& Cache, int Position, int HashValue) {
  ORVEK_CHECK_TEXT(In(Position, 0, Cache.Size - 1), "In(Position, 0, Cache.Size - 1)", "Position", Position, "", 0);
  ORVEK_CHECK_TEXT(In(HashValue, 0, HASH_TABLE_SIZE - 1), "In(HashValue, 0, HASH_TABLE_SIZE-1)", "HashValue", HashValue,
                   "", 0);
  // An empty item on a chain would not be unlinked by a later eviction, so the key has to be set
  // before the insertion.
  ORVEK_CHECK(Cache.Slots[static_cast<size_t>(Position)].Item.Type!=EMPTY_ITEM);
  InsertSlot(Cache, Position, HashValue);
}

const TImageCacheSlot& GetSprite(int SpriteNumber) {
  // Declared outside the try block so that the error text can name the slot; -1 means that the
  // failure came before the lookup.
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    return Request(
        ImageCache32, SpriteNumber % HASH_TABLE_SIZE, Position,
        [&](const TImageCacheItem& Item) { return Item.Type == SPRITE_ITEM && Item.SpriteNumber == SpriteNumber; },
        [&](TImageCacheSlot& Slot) {
          // Decoding comes before the key. If it throws, the slot is not marked as holding this
          // sprite.
          DecodeSprite(SpriteNumber, Slot.Data);
          Slot.Item = TImageCacheItem();
          Slot.Item.Type = SPRITE_ITEM;
          Slot.Item.SpriteNumber = SpriteNumber;
        });
  }
  ORVEK_CATCH2(SpriteNumber, Position)
}

const TImageCacheSlot& GetPictureTile(int TileX, int PictureNumber, int TileY) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    return Request(
        ImageCache32, TileHash(PictureNumber, TileX, TileY), Position,
        [&](const TImageCacheItem& Item) {
          // All four fields are needed: sprites live in the same buckets, and different tiles can
          // share a hash value.
          return Item.Type == PICTURE_ITEM && Item.PictureNumber == PictureNumber && Item.TileX == TileX &&
                 Item.TileY == TileY;
        },
        [&](TImageCacheSlot& Slot) {
          // Asks for three bytes per pixel without alpha, the layout that InitFont relies on when
          // it looks for ink.
          DecodePictureTile(PictureNumber, TileX, TileY, Slot.Data, false);
          Slot.Item = TImageCacheItem();
          Slot.Item.Type = PICTURE_ITEM;
          Slot.Item.PictureNumber = PictureNumber;
          Slot.Item.TileX = TileX;
          Slot.Item.TileY = TileY;
        });
  }
  ORVEK_CATCH2(PictureNumber, Position)
}

const TImageCacheSlot& GetImage(const std::string& ImageIdentifier) {
  int Position = -1;
  ORVEK_TRY {
    return Request(
        ImageCache64, static_cast<int>(HashImageIdentifier(ImageIdentifier) % HASH_TABLE_SIZE), Position,
        [&](const TImageCacheItem& Item) {
          // Different identifiers can end up in the same bucket, so the names themselves are
          // compared.
          return Item.Type == STORE_IMAGE_ITEM && Item.ImageIdentifier == ImageIdentifier;
        },
        [&](TImageCacheSlot& Slot) {
          int Width = 0, Height = 0;
          // The provider reports the real size of the image, which may be smaller than the slot.
          // It is kept with the key, since the upload needs it to write the right rectangle.
          TSingleton<TImageProvider>::getInstance()->loadImage(ImageIdentifier, Slot.Data, Width, Height);
          Slot.Item = TImageCacheItem();
          Slot.Item.Type = STORE_IMAGE_ITEM;
          Slot.Item.ImageIdentifier = ImageIdentifier;
          Slot.Item.Width = Width;
          Slot.Item.Height = Height;
        });
  }
  ORVEK_CATCH("ImageIdentifier.c_str()", ImageIdentifier.c_str(), "", 0)
}

uint32_t HashImageIdentifier(const std::string& ImageIdentifier) {
  uint32_t Hash = 2166136261u;
  // Reading the bytes as unsigned gives the same hash whether or not char is signed. The product
  // wraps around at 32 bits, which is well defined for unsigned numbers.
  for (unsigned char Byte : ImageIdentifier) {
    Hash ^= Byte;
    Hash *= 16777619u;
  }
  return Hash;
}

// ---------------------------------------------------------------------------
// Video caches.

void InitVideoCache(TVideoCache& Cache, int CellSize, bool LastPageOnly) {
  // Example: 4 pages of 512 x 512 and cells of 32 pixels give 16 cells per row, 256 per page and,
  // over 3 pages, 768 cells. A single page leaves the small cache without cells, and no page
  // leaves both without any.
  ORVEK_TRY {
    ORVEK_CHECK1(CellSize>0, CellSize);
    CSurface* Surface = GetCurrentSurface();
    const int Pages = Surface->GetNumberOfPages();
    int CellsPerRow = 0, CellsPerPage = 0, PagesUsed = 0;
    if (Pages > 0) {
      // The first page is measured and its size is used for all of them.
      TRect Page;
      Surface->GetSurfaceRect(SPRITE_SURFACE, Page);
      CellsPerRow = Page.width / CellSize;
      CellsPerPage = Page.height / CellSize * CellsPerRow;
      PagesUsed = LastPageOnly ? 1 : Pages - 1;
    }
    Cache.VideoCacheSize = std::max(0, CellsPerPage * PagesUsed);
    Cache.Slots.assign(static_cast<size_t>(Cache.VideoCacheSize), TVideoCacheSlot());
    for (int J = 0; J < Cache.VideoCacheSize; ++J) {
      TVideoCacheSlot& Slot = Cache.Slots[static_cast<size_t>(J)];
      // Places the cell within its page. With 16 cells per row and 256 per page, cell 300 is on
      // page 1 with K 44, so row 2 and column 12, at (384, 64). The loop does not run for an empty
      // cache, so no division by 0 can happen.
      const int K = J % CellsPerPage;
      Slot.Page = LastPageOnly ? Pages - 1 : J / CellsPerPage;
      Slot.Y = K / CellsPerRow * CellSize;
      Slot.X = K % CellsPerRow * CellSize;
    }
    LinkSlots(Cache, Cache.VideoCacheSize);
    Cache.LaidOut = true;
  }
  ORVEK_CATCH2(CellSize, LastPageOnly)
}

void InitVideoCaches() {
  InitVideoCache(VideoCache32, 32, false);
  InitVideoCache(VideoCache64, 64, true);
}

void FreeVideoCache(TVideoCache& Cache) { Cache = TVideoCache(); }

void ResetVideoCache(TVideoCache& Cache, int CellSize, bool LastPageOnly) {
  // A cache that was not laid out yet stays that way, so a reset before InitVideoCaches does
  // nothing. Otherwise the layout is made again from the surface's present pages.
  if (!Cache.LaidOut) return;
  FreeVideoCache(Cache);
  InitVideoCache(Cache, CellSize, LastPageOnly);
}

void ResetVideoCaches() {
  ResetVideoCache(VideoCache32, 32, false);
  ResetVideoCache(VideoCache64, 64, true);
}

void TouchVideoCacheSlot(TVideoCache& Cache, int Position) {
  ORVEK_CHECK_TEXT(In(Position, 0, Cache.VideoCacheSize - 1), "In(Position, 0, Cache.VideoCacheSize - 1)", "Position",
                   Position, "", 0);
  TouchSlot(Cache, Position);
}

void EvictVideoCacheSlot(TVideoCache& Cache, int Position) {
  ORVEK_CHECK_TEXT(In(Position, 0, Cache.VideoCacheSize - 1), "In(Position, 0, Cache.VideoCacheSize - 1)", "Position",
                   Position, "", 0);
  EvictSlot(Cache, Position);
}

void InsertVideoCacheSlot(TVideoCache& Cache, int Position, int HashValue) {
  ORVEK_CHECK_TEXT(In(Position, 0, Cache.VideoCacheSize - 1), "In(Position, 0, Cache.VideoCacheSize - 1)", "Position",
                   Position, "", 0);
  ORVEK_CHECK_TEXT(In(HashValue, 0, HASH_TABLE_SIZE - 1), "In(HashValue,0,HASH_TABLE_SIZE-1)", "HashValue", HashValue,
                   "", 0);
  ORVEK_CHECK(Cache.Slots[static_cast<size_t>(Position)].Item.Type!=EMPTY_ITEM);
  InsertSlot(Cache, Position, HashValue);
}

const TVideoCacheSlot* GetSpriteVideoSlot(int SpriteNumber) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    return RequestCell(
        VideoCache32, SpriteNumber % HASH_TABLE_SIZE, Position,
        [&](const TVideoCacheItem& Item) {
          // Coloured versions of this sprite have a mask number and may sit in the same bucket;
          // the test for 0 keeps them out.
          return Item.Type == SPRITE_ITEM && Item.SpriteNumber == SpriteNumber && Item.MaskNumber == 0;
        },
        [&](TVideoCacheSlot& Cell) {
          // May decode the sprite from its file. If that throws, the video cell stays empty and is
          // reused by the next miss.
          const uint8_t* Pixels = GetSprite(SpriteNumber).Data;
          const TRGBColor Key = SpriteKey(SpriteNumber);
          // The key has to be set before the pixels are written, because two of the engines apply
          // it during the upload.
          KeyPage(CellSurface(Cell), Key.Red, Key.Green, Key.Blue);
          GetCurrentSurface()->WritePixels(CellSurface(Cell), CellRect(Cell), Pixels, false);
          Cell.Item.Type = SPRITE_ITEM;
          Cell.Item.SpriteNumber = SpriteNumber;
        });
  }
  ORVEK_CATCH2(SpriteNumber, Position)
}

const TVideoCacheSlot* GetColoredSpriteVideoSlot(int SpriteNumber, int MaskNumber, const TRGBColor* Colours) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    ORVEK_CHECK2(In(MaskNumber,1,NumberOfSprites), MaskNumber, NumberOfSprites);
    ORVEK_CHECK(Colours!=NULL);
    return RequestCell(
        VideoCache32, (SpriteNumber + MaskNumber) % HASH_TABLE_SIZE, Position,
        [&](const TVideoCacheItem& Item) {
          // Sprite, mask and all four colours make up the key, so the same outfit in two
          // colourings takes two cells.
          return Item.Type == SPRITE_ITEM && Item.SpriteNumber == SpriteNumber && Item.MaskNumber == MaskNumber &&
                 SameColors(Item.Colors, Colours);
        },
        [&](TVideoCacheSlot& Cell) {
          // The sprite's slot stays valid: the mask's request reuses the
          // tail, and the sprite has just become the head.
          const uint8_t* Pixels = GetSprite(SpriteNumber).Data;
          const uint8_t* Mask = GetSprite(MaskNumber).Data;
          const TRGBColor Key = SpriteKey(SpriteNumber);
          KeyPage(CellSurface(Cell), Key.Red, Key.Green, Key.Blue);
          GetCurrentSurface()->WriteColoredPixels(CellSurface(Cell), CellRect(Cell), Pixels, Mask, Colours);
          Cell.Item.Type = SPRITE_ITEM;
          Cell.Item.SpriteNumber = SpriteNumber;
          Cell.Item.MaskNumber = MaskNumber;
          // Copies the colours into the key, since the array belongs to the caller and may be gone
          // at the next lookup.
          std::copy(Colours, Colours + 4, Cell.Item.Colors);
        });
  }
  ORVEK_CATCH2(MaskNumber, SpriteNumber)
}

const TVideoCacheSlot* GetPictureTileVideoSlot(int TileX, int PictureNumber, int TileY) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    return RequestCell(
        VideoCache32, TileHash(PictureNumber, TileX, TileY), Position,
        [&](const TVideoCacheItem& Item) {
          // A font tile drawn in a text colour has the same picture and tile numbers; Recolored
          // tells it from the original tile.
          return Item.Type == PICTURE_ITEM && !Item.Recolored && Item.PictureNumber == PictureNumber &&
                 Item.TileX == TileX && Item.TileY == TileY;
        },
        [&](TVideoCacheSlot& Cell) {
          const uint8_t* Pixels = GetPictureTile(TileX, PictureNumber, TileY).Data;
          const TRGBColor Key = PictureKey(PictureNumber);
          KeyPage(CellSurface(Cell), Key.Red, Key.Green, Key.Blue);
          GetCurrentSurface()->WritePixels(CellSurface(Cell), CellRect(Cell), Pixels, false);
          Cell.Item.Type = PICTURE_ITEM;
          Cell.Item.PictureNumber = PictureNumber;
          Cell.Item.TileX = TileX;
          Cell.Item.TileY = TileY;
        });
  }
  ORVEK_CATCH2(PictureNumber, Position)
}

const TVideoCacheSlot* GetGlyphVideoSlot(int TileX, int FontNumber, int TileY, TRGBColor Colour) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK(Fonts!=NULL);
    ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
    const int PictureNumber = FontOf(FontNumber).PictureNumber;
    return RequestCell(
        VideoCache32, TileHash(PictureNumber, TileX, TileY), Position,
        [&](const TVideoCacheItem& Item) {
          // The key is a whole tile in one colour. With 8 x 16 cells, eight glyphs share a tile,
          // so a text in a single colour needs few cells, and the same text in a second colour
          // needs new ones.
          return Item.Type == PICTURE_ITEM && Item.Recolored && Item.PictureNumber == PictureNumber &&
                 Item.TileX == TileX && Item.TileY == TileY && Item.Color == Colour;
        },
        [&](TVideoCacheSlot& Cell) {
          const uint8_t* Pixels = GetPictureTile(TileX, PictureNumber, TileY).Data;
          const TRGBColor Key = PictureKey(PictureNumber);
          const TRGBColor Colours[4] = {Colour, Key, TRGBColor(), TRGBColor()};
          KeyPage(CellSurface(Cell), Key.Red, Key.Green, Key.Blue);
          GetCurrentSurface()->WriteColoredPixels(CellSurface(Cell), CellRect(Cell), Pixels, nullptr, Colours);
          Cell.Item.Type = PICTURE_ITEM;
          Cell.Item.PictureNumber = PictureNumber;
          Cell.Item.TileX = TileX;
          Cell.Item.TileY = TileY;
          // Without this mark the lookup above would miss the cell each time, and
          // GetPictureTileVideoSlot would take the coloured tile for the original.
          Cell.Item.Recolored = true;
          Cell.Item.Color = Colour;
        });
  }
  ORVEK_CATCH2(FontNumber, Position)
}

const TVideoCacheSlot* GetImageVideoSlot(const std::string& ImageIdentifier) {
  int Position = -1;
  ORVEK_TRY {
    return RequestCell(
        VideoCache64, static_cast<int>(HashImageIdentifier(ImageIdentifier) % HASH_TABLE_SIZE), Position,
        [&](const TVideoCacheItem& Item) {
          return Item.Type == STORE_IMAGE_ITEM && Item.ImageIdentifier == ImageIdentifier;
        },
        [&](TVideoCacheSlot& Cell) {
          const TImageCacheSlot& Image = GetImage(ImageIdentifier);
          // Writes just the image's own size into the 64-pixel cell. No key colour is set for the
          // page, as DrawImageByIdentifier copies without one.
          GetCurrentSurface()->WritePixels(CellSurface(Cell), CellRect(Cell, Image.Item.Width, Image.Item.Height),
                                           Image.Data, true);
          Cell.Item.Type = STORE_IMAGE_ITEM;
          Cell.Item.ImageIdentifier = ImageIdentifier;
          // The size is needed again when drawing: the rest of the cell may still show an earlier
          // image.
          Cell.Item.Width = Image.Item.Width;
          Cell.Item.Height = Image.Item.Height;
        });
  }
  ORVEK_CATCH("ImageIdentifier.c_str()", ImageIdentifier.c_str(), "", 0)
}

// ---------------------------------------------------------------------------
// Fonts.

void FreeFonts() {
  // Deleting a null pointer is allowed, and the pointer is reset, so a second call does no harm.
  delete[] Fonts;
  Fonts = nullptr;
  NumberOfFonts = 0;
}

void InitFonts() {
  // Releases earlier fonts first, so it can run again after a reload. Each font is measured from
  // its picture tiles, so the picture table and ImageCache32 have to be ready.
  ORVEK_TRY {
    FreeFonts();
    NumberOfFonts = static_cast<int>(std::size(FONT_TABLE));
    Fonts = new TFont[static_cast<size_t>(NumberOfFonts)];
    for (int F = 0; F < NumberOfFonts; ++F) {
      const TFontRow& Row = FONT_TABLE[F];
      InitFont(F + 1, Row.PictureNumber, Row.CellWidth, Row.CellHeight, Row.Spacing, Row.LineHeight);
    }
  }
  ORVEK_CATCH0()
}

void InitFont(int FontNumber, int PictureNumber, int CellWidth, int CellHeight, int Spacing, int LineHeight) {
  ORVEK_TRY {
    ORVEK_CHECK(Fonts!=NULL);
    ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    ORVEK_CHECK1(In(CellWidth,1,32) && 32 % CellWidth == 0, CellWidth);
    ORVEK_CHECK1(In(CellHeight,1,32) && 32 % CellHeight == 0, CellHeight);
    TFont& Font = Fonts[FontNumber - 1];
    Font = TFont();
    Font.PictureNumber = PictureNumber;
    Font.CellWidth = CellWidth;
    Font.CellHeight = CellHeight;
    Font.Spacing = Spacing;
    Font.LineHeight = LineHeight;
    const TPictureEntry& Picture = PictureTable[static_cast<size_t>(PictureNumber - 1)];
    for (int Glyph = 0; Glyph < FONT_GLYPHS; ++Glyph) {
      const int CellX = Glyph % Font.GlyphsPerRow * CellWidth;
      const int CellY = Glyph / Font.GlyphsPerRow * CellHeight;
      // The pointer leads into a system cache slot and is used for this glyph alone. It is
      // requested anew for the next one, which mostly finds the same tile still cached.
      const uint8_t* Pixels = GetPictureTile(CellX / 32, PictureNumber, CellY / 32).Data;
      // Tells whether a pixel differs from the key colour. In the cell at (40, 16), pixel (3, 2)
      // is row 18, column 11 of the tile, so byte (18 * 32 + 11) * 3 = 1761.
      const auto Ink = [&](int X, int Y) {
        const uint8_t* P = Pixels + ((CellY % 32 + Y) * 32 + CellX % 32 + X) * 3;
        return P[0] != Picture.Red || P[1] != Picture.Green || P[2] != Picture.Blue;
      };
      // This stays for a glyph with no ink to the right of column 0.
      Font.GlyphWidths[Glyph] = CellWidth;
      // Goes from right to left, so the first column with ink decides: ink up to column 4 gives a
      // width of 5. Column 0 is not looked at.
      for (int Column = CellWidth - 1; Column >= 1; --Column) {
        bool Found = false;
        for (int Row = 0; Row < CellHeight && !Found; ++Row) Found = Ink(Column, Row);
        if (Found) {
          Font.GlyphWidths[Glyph] = Column + 1;
          break;
        }
      }
      Font.GlyphHeights[Glyph] = 1;
      // The same search from the bottom up. Row 0 is not looked at, so ink there alone leaves the
      // height of 1 set above.
      for (int Row = CellHeight - 1; Row >= 1; --Row) {
        bool Found = false;
        for (int Column = 0; Column < CellWidth && !Found; ++Column) Found = Ink(Column, Row);
        if (Found) {
          Font.GlyphHeights[Glyph] = Row + 1;
          // Updated just when ink was found, so blank glyphs do not count towards the font's
          // height.
          Font.TallestHeight = std::max(Font.TallestHeight, Row + 1);
          break;
        }
      }
    }
  }
  ORVEK_CATCH("FontName", FontNumber, "PictureNumber", PictureNumber)
}

int GlyphIndex(unsigned char Character, bool Markup) {
  // The braces have codes above 32 and would become ordinary glyphs in the next test, so markup
  // has to be handled first.
  if (Markup && Character == '{') return -2;
  if (Markup && Character == '}') return -3;
  // Characters 33 to 255 give glyphs 1 to 223. What remains below is the blank, the line feed and
  // the other control characters, zero included.
  if (Character >= 33) return Character - 32;
  if (Character == 10 || Character == 32) return -1;
  return CONTROL_GLYPH;
}

int GetFontLineHeight(int FontNumber) {
  // An unknown font number gets the line height of font 3 instead of an error, in contrast to the
  // other measuring functions.
  ORVEK_TRY {
    ORVEK_CHECK(Fonts!=NULL);
    if (!In(FontNumber, 1, NumberOfFonts)) FontNumber = 3;
    return FontOf(FontNumber).LineHeight;
  }
  ORVEK_CATCH1(FontNumber)
}

int GetFontHeight(int FontNumber) {
  ORVEK_CHECK(Fonts!=NULL);
  ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
  return FontOf(FontNumber).TallestHeight;
}

int GetTextHeight(int FontNumber, const char* Text) {
  ORVEK_CHECK(Fonts!=NULL);
  ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
  ORVEK_CHECK(Text!=NULL);
  const TFont& Font = FontOf(FontNumber);
  int Height = 0;
  for (const char* C = Text; *C != 0; ++C) {
    const int Glyph = GlyphIndex(static_cast<unsigned char>(*C), false);
    // Blanks and line feeds have a negative index and add no height. A text of blanks is therefore
    // 0 high, like an empty one.
    if (Glyph > 0) Height = std::max(Height, Font.GlyphHeights[Glyph]);
  }
  return Height;
}

int GetTextWidth(int FontNumber, const char* Text, int Length, bool Markup) {
  ORVEK_CHECK(Fonts!=NULL);
  ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
  ORVEK_CHECK(Text!=NULL);
  const int TextLength = static_cast<int>(strlen(Text));
  // INT_MAX stands for the whole text. Any other length beyond the end is refused next, before the
  // loop could read past the terminator.
  if (Length == INT_MAX) Length = TextLength;
  ORVEK_CHECK2(Length <= (int) strlen(Text), Length, TextLength);
  // The advances include the spacing after the last character, which is taken off once at the end.
  // Widths of 6 and 5 with a spacing of 1 give 7 + 6 - 1 = 12. A length of 0 has no spacing to
  // remove and gives 0.
  ORVEK_TRY {
    const TFont& Font = FontOf(FontNumber);
    int Width = 0;
    for (int I = 0; I < Length; ++I) Width += Advance(Font, GlyphIndex(static_cast<unsigned char>(Text[I]), Markup));
    if (Length > 0) Width -= Font.Spacing;
    return Width;
  }
  ORVEK_CATCH1(FontNumber)
}

int GetTextIndexAtWidth(int FontNumber, const char* Text, int Width, bool Markup) {
  ORVEK_CHECK(Fonts!=NULL);
  ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
  ORVEK_CHECK(Text!=NULL);
  ORVEK_TRY {
    const TFont& Font = FontOf(FontNumber);
    int Pen = -Font.Spacing;
    int I = 0;
    for (; Text[I] != 0; ++I) {
      Pen += Advance(Font, GlyphIndex(static_cast<unsigned char>(Text[I]), Markup));
      // The pen starts at minus one spacing, so here it is the right edge of the current
      // character, the value GetTextWidth gives for the text so far. With glyphs of 6 and 5 and a
      // spacing of 1, a width of 11 returns 1 and a width of 12 returns 2.
      if (Width < Pen) return I;
    }
    return I;
  }
  ORVEK_CATCH1(FontNumber)
}

int GetAlignmentOffset(int Width, const TTextStyle& Style) {
  // Gives the anchor inside a box, not the shift of the text. Printing at that anchor in the same
  // style then moves the pen back by the text's own width.
  switch (Style.Alignment) {
    case CENTER_ALIGN: return Width / 2;
    case RIGHT_ALIGN: return Width;
    default: return 0;
  }
}

TPoint GetTextOrigin(int X, int Y, int Width, int Height, const TTextStyle& Style) {
  // The height of the font's tallest glyph is centred, so different texts in equal boxes share one
  // top line. A box lower than the font gives a negative offset: 6 for a font of 10 starts 2
  // pixels above it.
  return TPoint{X + GetAlignmentOffset(Width, Style), Y + (Height - GetFontHeight(Style.FontNumber)) / 2};
}

int DrawFontText(int Surface, int X, int Y, int FontNumber, int Red, int Green, int Blue, bool Markup, const char* Text,
                 int Length, int Alignment, TRect Clip) {
  ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
  ORVEK_CHECK(Text!=NULL);
  ORVEK_CHECK_TEXT(Alignment == LEFT_ALIGN || Alignment == CENTER_ALIGN || Alignment == RIGHT_ALIGN,
                   "Alignment==LEFT_ALIGN || Alignment==CENTER_ALIGN || Alignment==RIGHT_ALIGN [bug0000845]",
                   "Alignment", Alignment, "", 0);
  ORVEK_CHECK(Fonts!=NULL);
  // The length is limited to the text rather than refused, so INT_MAX draws all of it and a
  // negative length draws nothing. The number of characters used is returned.
  ORVEK_TRY {
    const TFont& Font = FontOf(FontNumber);
    const int Count = static_cast<int>(std::clamp<int64_t>(Length, 0, static_cast<int64_t>(strlen(Text))));
    int Pen = PenStart(X, GetTextWidth(FontNumber, Text, Count, false), Alignment);
    const TRGBColor Colour{Red, Green, Blue};
    bool Highlight = false;
    for (int I = 0; I < Count; ++I) {
      const int Glyph = GlyphIndex(static_cast<unsigned char>(Text[I]), Markup);
      if (Glyph == -2 || Glyph == -3) {
        // An opening brace turns the highlight on and a closing one turns it off. There is no
        // nesting, so one closing brace ends it after any number of opening ones.
        Highlight = Glyph == -2;
        continue;
      }
      // A blank has a negative index: nothing is drawn for it, yet the pen moves on below.
      if (Glyph > 0) DrawGlyph(Surface, Pen, Y, FontNumber, Glyph, Highlight ? HIGHLIGHT_COLOR : Colour, Clip);
      Pen += Advance(Font, Glyph);
    }
    return Count;
  }
  ORVEK_CATCH2(Surface, FontNumber)
}

void DrawFormattedText(int Surface, int X, int Y, int FontNumber, int Red, int Green, int Blue, TFormattedText Text,
                       int Length, int Alignment, TRect Clip) {
  ORVEK_CHECK_TEXT(In(FontNumber, 1, NumberOfFonts), "In(FontNumber, 1, NumberOfFonts)", "FontNumber", FontNumber, "",
                   0);
  // A single empty section is accepted and draws nothing; a list without any section is an error.
  ORVEK_CHECK_TEXT(Text.getSections().size() != 0, "Text.getSections().size() != 0", "", 0, "", 0);
  ORVEK_CHECK_TEXT(Alignment == LEFT_ALIGN || Alignment == CENTER_ALIGN || Alignment == RIGHT_ALIGN,
                   "Alignment == LEFT_ALIGN || Alignment == CENTER_ALIGN || Alignment == RIGHT_ALIGN [bug0000845]",
                   "Alignment", Alignment, "", 0);
  ORVEK_CHECK_TEXT(Fonts != NULL, "Fonts != NULL", "", 0, "", 0);
  ORVEK_TRY {
    const TFont& Font = FontOf(FontNumber);
    const std::string Plain = Text.getText();
    const int Count = static_cast<int>(std::clamp<int64_t>(Length, 0, static_cast<int64_t>(Plain.size())));
    int Pen = PenStart(X, GetTextWidth(FontNumber, Plain.c_str(), Count, false), Alignment);
    int Done = 0;
    for (const TTextSection& Section : Text.getSections()) {
      // The colour of the call fills in for sections that bring none.
      const TRGBColor Colour = Section.Color.value_or(TRGBColor{Red, Green, Blue});
      for (char Character : Section.Text) {
        // Counts across all sections, so the length may end in the middle of one. The comparison
        // uses the count before this character: with a Count of 3, the fourth character returns.
        if (Done++ == Count) return;
        // Braces are ordinary glyphs here, as the colours come from the sections.
        const int Glyph = GlyphIndex(static_cast<unsigned char>(Character), false);
        if (Glyph > 0) DrawGlyph(Surface, Pen, Y, FontNumber, Glyph, Colour, Clip);
        Pen += Advance(Font, Glyph);
      }
    }
  }
  ORVEK_CATCH2(Surface, FontNumber)
}

void PrintText(int Surface, int X, int Y, const TTextStyle& Style, const char* Text) {
  // Markup is off, so braces in the text are printed, and INT_MAX stands for the full length.
  ORVEK_TRY {
    DrawFontText(Surface, X, Y, Style.FontNumber, Style.Red, Style.Green, Style.Blue, false, Text, INT_MAX,
                 Style.Alignment, UNCLIPPED);
  }
  ORVEK_CATCH("Surface", Surface, "FontNumber", Style.FontNumber)
}

void PrintTextClipped(int Surface, int X, int Y, const TTextStyle& Style, const char* Text, TRect Clip) {
  ORVEK_TRY {
    DrawFontText(Surface, X, Y, Style.FontNumber, Style.Red, Style.Green, Style.Blue, false, Text, INT_MAX,
                 Style.Alignment, Clip);
  }
  ORVEK_CATCH("Surface", Surface, "FontNumber", Style.FontNumber)
}

void PrintTextPart(int Surface, int X, int Y, int FontNumber, int Red, int Green, int Blue, const char* Text,
                   int Length, int Alignment) {
  ORVEK_TRY { DrawFontText(Surface, X, Y, FontNumber, Red, Green, Blue, false, Text, Length, Alignment, UNCLIPPED); }
  ORVEK_CATCH2(Surface, FontNumber)
}

// ---------------------------------------------------------------------------
// Drawing.

void DrawSprite(int X, int Y, int SpriteNumber) {
  // Sprite number 0 means that there is no sprite. It is sorted out before the range check, which
  // would raise an error for it.
  if (SpriteNumber == 0) return;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    const TVideoCacheSlot* Cell = GetSpriteVideoSlot(SpriteNumber);
    if (Cell == nullptr) return;
    GetCurrentSurface()->CopyTransparent(TEMP_SURFACE, X, Y, CellSurface(*Cell), CellRect(*Cell),
                                         SpriteKey(SpriteNumber));
  }
  ORVEK_CATCH("Surface", int{TEMP_SURFACE}, "SpriteNumber", SpriteNumber)
}

void DrawSpriteClipped(int Surface, int X, int Y, int SpriteNumber, TRect Clip) {
  if (SpriteNumber == 0) return;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    const TVideoCacheSlot* Cell = GetSpriteVideoSlot(SpriteNumber);
    if (Cell == nullptr) return;
    GetCurrentSurface()->CopyTransparentClipped(Surface, X, Y, CellSurface(*Cell), CellRect(*Cell),
                                                SpriteKey(SpriteNumber), Clip);
  }
  ORVEK_CATCH2(Surface, SpriteNumber)
}

void DrawSpriteStretched(int Surface, int SpriteNumber, int X, int Y, int Width, int Height, TRGBColor Background,
                         TRect Clip) {
  // Tiles of an object may have no sprite, and the icon functions pass that 0 on without looking.
  if (SpriteNumber == 0) return;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    const TVideoCacheSlot* Cell = GetSpriteVideoSlot(SpriteNumber);
    if (Cell == nullptr) return;
    GetCurrentSurface()->StretchCopyTransparentClipped(Surface, TRect{X, Y, Width, Height}, CellSurface(*Cell),
                                                       CellRect(*Cell), SpriteKey(SpriteNumber), Background, Clip);
  }
  ORVEK_CATCH2(Surface, SpriteNumber)
}

void DrawColoredSprite(int X, int Y, int SpriteNumber, int MaskNumber, const TRGBColor* Colours) {
  // Without a mask there is nothing to colour. The colours are not read on this path and may be
  // null.
  if (MaskNumber == 0) {
    DrawSprite(X, Y, SpriteNumber);
    return;
  }
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    ORVEK_CHECK2(In(MaskNumber,1,NumberOfSprites), MaskNumber, NumberOfSprites);
    const TVideoCacheSlot* Cell = GetColoredSpriteVideoSlot(SpriteNumber, MaskNumber, Colours);
    if (Cell == nullptr) return;
    GetCurrentSurface()->CopyTransparent(TEMP_SURFACE, X, Y, CellSurface(*Cell), CellRect(*Cell),
                                         SpriteKey(SpriteNumber));
  }
  ORVEK_CATCH("Surface", int{TEMP_SURFACE}, "SpriteNumber", SpriteNumber)
}

void DrawColoredSpriteStretched(int Surface, int SpriteNumber, int X, int Y, int Width, int Height, int MaskNumber,
                                const TRGBColor* Colours, TRGBColor Background, TRect Clip) {
  // DrawOutfitIcon passes a mask of 0 for outfits that do not have exactly two layers; these are
  // drawn in their own colours.
  if (MaskNumber == 0) {
    DrawSpriteStretched(Surface, SpriteNumber, X, Y, Width, Height, Background, Clip);
    return;
  }
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    ORVEK_CHECK2(In(MaskNumber,1,NumberOfSprites), MaskNumber, NumberOfSprites);
    const TVideoCacheSlot* Cell = GetColoredSpriteVideoSlot(SpriteNumber, MaskNumber, Colours);
    if (Cell == nullptr) return;
    GetCurrentSurface()->StretchCopyTransparentClipped(Surface, TRect{X, Y, Width, Height}, CellSurface(*Cell),
                                                       CellRect(*Cell), SpriteKey(SpriteNumber), Background, Clip);
  }
  ORVEK_CATCH2(Surface, SpriteNumber)
}

void DrawObjectIcon(int Surface, int X, int Y, int Size, const TObjectInstance& Object, TRGBColor Background,
                    TRect Clip, const TTextStyle& Style, bool ShowCount) {
  // The progress of the drawing and the values it had reached, for the
  // error text.
  int Step = 0, PatternX = 1, PatternY = 1, Phase = 1, Width = 0, Height = 0, Layers = 0;
  // These live outside the try block so that the error text can name the tile, layer and sprite at
  // which the drawing stopped.
  int TileX = 0, TileY = 0, Layer = 0, Sprite = 0;
  const int Type = Object.Type;
  // Captures by reference, so it reports the values at the time of the failure and not those from
  // here.
  const auto Progress = [&] {
    const auto N = [](int Value) { return std::to_string(Value); };
    return "exception occurred (Debug: " + N(Step) + " Type: " + N(Type) + " PX: " + N(PatternX) +
           " PY: " + N(PatternY) + " Ph: " + N(Phase) + " W: " + N(Width) + " H: " + N(Height) + " L: " + N(Layers) +
           " X: " + N(TileX) + " Y: " + N(TileY) + " L: " + N(Layer) + " S: " + N(Sprite) + ")";
  };
  try {
    Step = 1;
    if (Type <= 0) return;
    // The patterns choose the variant of the sprite from the instance, for example by the size of
    // a stack. They stay at 1 for other objects.
    if (GetTypeFlag(Type, CUMULATIVE)) GetCumulativePattern(Object, PatternX, PatternY);
    if (GetTypeFlag(Type, LIQUIDCONTAINER) || GetTypeFlag(Type, LIQUIDPOOL))
      GetLiquidPattern(Object, PatternX, PatternY);
    Step = 2;
    if (TAnimation* Animation = Object.Animation.get()) {
      // The animation is brought up to the present clock before its phase is read. Objects without
      // one keep phase 1.
      Animation->Update(AnimationClock, 0);
      Phase = Animation->GetCurrentPhase();
    }
    Step = 3;
    // The exact size comes from "Orvek.dat", where it may be 0.
    const int ExactSize = GetObjectExactSize(Type);
    if (ExactSize <= 0) return;
    // The edge of one tile on the screen. An exact size of 64 gives 16 in a square of 32 and 32 in
    // a square of 64; an exact size of 32 gives the full square.
    const int Scale = Size * 32 / ExactSize;
    Step = 4;
    Width = GetObjectWidth(Type);
    Height = GetObjectHeight(Type);
    Layers = GetObjectLayers(Type);
    Step = 5;
    // Layers are the outermost loop, so each layer is complete before the next one is drawn over
    // it.
    for (Layer = 1; Layer <= Layers; ++Layer) {
      for (TileX = 1; TileX <= Width; ++TileX) {
        for (TileY = 1; TileY <= Height; ++TileY) {
          Step = 6;
          Sprite = static_cast<int>(GetObjectSpriteNumber(Type, TileX, TileY, Layer, PatternX, PatternY, 1, Phase));
          Step = 7;
          // Tiles are counted from the bottom right corner to the left and upwards. With a scale
          // of 16 in a square of 32, tile (1, 1) starts at offset 16 and tile (2, 2) at offset 0.
          DrawSpriteStretched(Surface, Sprite, X + Size - TileX * Scale, Y + Size - TileY * Scale, Scale, Scale,
                              Background, Clip);
          Step = 8;
        }
      }
    }
    Step = 9;
    if ((GetTypeFlag(Type, CUMULATIVE) && Object.Data > 1) || ShowCount) {
      Step = 10;
      // Room for three digits and the terminator. FormatText gets this size, and longer numbers
      // are cut to their first three digits.
      char Count[4];
      FormatText(Count, sizeof Count, "%d", Object.Data);
      const int TextHeight = GetTextHeight(Style.FontNumber, Count);
      // The point lies one pixel inside the bottom right corner, which suits a right-aligned
      // style. The measured height lifts the text above the lower edge.
      PrintTextClipped(Surface, X + Size - 1, Y + Size - TextHeight - 1, Style, Count, Clip);
    }
  } catch (PROGRAM_ERROR) {
    // A program error passes on unchanged; the handlers below add the progress text to other
    // errors and keep the original error or its message with it.
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, Progress(), "", 0, "", 0, Error);
  } catch (const std::exception& Error) {
    throw TMyException(__FILE__, __LINE__, Progress(), "", 0, "", 0, std::string(Error.what()));
  }
}

void DrawOutfitIcon(int Surface, int X, int Y, int Size, int OutfitType, const int* Colours, int AddOns,
                    TRGBColor Background, TRect Clip, const TTextStyle& Style) {
  ORVEK_TRY {
    ORVEK_CHECK(Colours!=NULL);
    // Outfit and look-item numbers come from the server: one that names
    // nothing, or an outfit that cannot face south, draws nothing.
    if (OutfitType == 0) {
      // With outfit type 0 the first colour entry carries an object type instead, and the icon is
      // that of the object.
      const int Type = Colours[0];
      if (IsObjectType(Type))
        DrawObjectIcon(Surface, X, Y, Size, TObjectInstance(Type, 0), Background, Clip, Style, false);
      return;
    }
    if (!IsOutfitType(OutfitType) || GetOutfitPatternWidth(OutfitType, 0) != 4) return;
    const int ExactSize = GetOutfitExactSize(OutfitType);
    if (ExactSize <= 0) return;
    const TRGBColor Colors[4] = {MakeOutfitColor(Colours[0]), MakeOutfitColor(Colours[1]), MakeOutfitColor(Colours[2]),
                                 MakeOutfitColor(Colours[3])};
    const int Scale = Size * 32 / ExactSize;
    AddOns &= GetOutfitAddOnMask(OutfitType);
    const int Rows = GetOutfitPatternHeight(OutfitType, 0);
    const int Width = GetOutfitWidth(OutfitType, 0), Height = GetOutfitHeight(OutfitType, 0);
    const bool Masked = GetOutfitLayers(OutfitType, 0) == 2;
    constexpr int SOUTH = 2;
    for (int Row = 1; Row <= Rows; ++Row) {
      // Row 1 is the outfit itself. Row R needs bit R - 2 of the add-ons; the shift binds before
      // the and. An AddOns of 2 skips row 2 (2 & 1 = 0) and draws row 3 (2 & 2 = 2).
      if (Row >= 2 && (AddOns & 1 << (Row - 2)) == 0) continue;
      for (int TileX = 1; TileX <= Width; ++TileX) {
        for (int TileY = 1; TileY <= Height; ++TileY) {
          // Layer 1 is the picture and layer 2, below, the mask that tells where the four colours
          // go. Both are taken for the same tile, direction and row, so that they cover each other
          // exactly.
          const int Sprite = static_cast<int>(GetOutfitSpriteNumber(OutfitType, 0, TileX, TileY, 1, SOUTH, Row, 1, 1));
          const int Mask =
              Masked ? static_cast<int>(GetOutfitSpriteNumber(OutfitType, 0, TileX, TileY, 2, SOUTH, Row, 1, 1)) : 0;
          DrawColoredSpriteStretched(Surface, Sprite, X + Size - TileX * Scale, Y + Size - TileY * Scale, Scale, Scale,
                                     Mask, Colors, Background, Clip);
        }
      }
    }
  }
  ORVEK_CATCH2(OutfitType, Surface)
}

void DrawPicture(int Surface, int X, int Y, int PictureNumber) {
  ORVEK_TRY {
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    const TPictureEntry& Picture = PictureOf(PictureNumber);
    const TRGBColor Key = PictureKey(PictureNumber);
    for (int Row = 0; Row < Picture.TilesY; ++Row) {
      for (int Column = 0; Column < Picture.TilesX; ++Column) {
        const TVideoCacheSlot* Cell = GetPictureTileVideoSlot(Column, PictureNumber, Row);
        if (Cell == nullptr) continue;
        // Copies whole tiles without a clip rectangle; tile (2, 1) of a picture drawn at (5, 6)
        // lands at (69, 38).
        GetCurrentSurface()->CopyTransparent(Surface, X + 32 * Column, Y + 32 * Row, CellSurface(*Cell),
                                             CellRect(*Cell), Key);
      }
    }
  }
  ORVEK_CATCH2(Surface, PictureNumber)
}

void DrawPicturePart(int Surface, int X, int Y, int PictureNumber, int FromX, int FromY, int Width, int Height) {
  // A part without area is a normal case here and draws nothing, while the clipped variant treats
  // it as an error.
  ORVEK_TRY {
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    if (Width < 1 || Height < 1) return;
    PictureParts(PictureNumber, X, Y, FromX, FromY, Width, Height,
                 [&](int ToX, int ToY, int Page, TRect From, TRGBColor Key) {
                   GetCurrentSurface()->CopyTransparent(Surface, ToX, ToY, Page, From, Key);
                 });
  }
  ORVEK_CATCH2(Surface, PictureNumber)
}

void DrawPicturePartClipped(int Surface, int X, int Y, int PictureNumber, int FromX, int FromY, int Width, int Height,
                            TRect Clip) {
  ORVEK_TRY {
    ORVEK_CHECK2(In(PictureNumber,1,NumberOfPictures), PictureNumber, NumberOfPictures);
    ORVEK_CHECK1(Width>0, Width);
    ORVEK_CHECK1(Height>0, Height);
    PictureParts(PictureNumber, X, Y, FromX, FromY, Width, Height,
                 [&](int ToX, int ToY, int Page, TRect From, TRGBColor Key) {
                   // PictureParts has cut the part to the picture's tiles; the clip rectangle
                   // limits the target on top of that.
                   GetCurrentSurface()->CopyTransparentClipped(Surface, ToX, ToY, Page, From, Key, Clip);
                 });
  }
  ORVEK_CATCH2(Surface, PictureNumber)
}

void DrawImageByIdentifier(int Surface, int X, int Y, const std::string& ImageIdentifier) {
  // The cache is not asked before the image is ready. GetImage would otherwise store the
  // placeholder tile under this identifier, and later draws would keep finding it.
  ORVEK_TRY {
    TImageProvider* Provider = TSingleton<TImageProvider>::getInstance();
    if (Provider->getImageState(ImageIdentifier).State != TImageProvider::IMAGESTATE_READY) {
      ORVEK_CHECK(Skins!=NULL);
      const TRect& Placeholder = Skins[450];
      // An offset of 16 puts a placeholder of 32 pixels in the middle of the 64-pixel square: (64
      // - 32) / 2.
      DrawPicturePart(Surface, X + 16, Y + 16, SKIN_PICTURE, Placeholder.x, Placeholder.y, Placeholder.width,
                      Placeholder.height);
      // Asked for on each draw until the image is ready, so the request comes from the drawing
      // itself and needs no caller to start it.
      Provider->requestImage(ImageIdentifier);
      return;
    }
    const TVideoCacheSlot* Cell = GetImageVideoSlot(ImageIdentifier);
    if (Cell == nullptr) return;
    GetCurrentSurface()->Copy(Surface, X, Y, CellSurface(*Cell), CellRect(*Cell, Cell->Item.Width, Cell->Item.Height));
  }
  ORVEK_CATCH("Surface", Surface, "ImageIdentifier.c_str()", ImageIdentifier.c_str())
}

// ---------------------------------------------------------------------------
// Start-up, reload and release.

void DropCachedImages() {
  // Video cells are laid out anew, and the system caches just forget their contents and keep their
  // memory. Both levels have to go, since a video miss would be refilled from an old tile in the
  // system cache.
  ResetVideoCaches();
  ClearImageCache(ImageCache32);
  ClearImageCache(ImageCache64);
}

void LoadPictureFile() {
  // The order matters. Measuring the fonts goes through GetPictureTile, which needs the table from
  // the file and ImageCache32. The video caches are not set up here, as they depend on a surface.
  ORVEK_TRY {
    ReadPictureFile(GetFilePath(PICTURE_FILE, false));
    InitImageCache(ImageCache32, DefaultBytes, SMALL_SLOT_BYTES);
    InitImageCache(ImageCache64, LARGE_CACHE_BYTES, LARGE_SLOT_BYTES);
    InitFonts();
  }
  ORVEK_CATCH("DefaultBytes", DefaultBytes, "", 0)
}

void ReloadPictureFile() {
  // Cached tiles are keyed by picture number, so they must go before the new file is read;
  // otherwise the fonts would be measured from the old pixels. If reading fails, there are no
  // pictures and no fonts, and the range and null checks refuse their use.
  ORVEK_TRY {
    DropCachedImages();
    FreeFonts();
    PictureTable.clear();
    NumberOfPictures = 0;
    ReadPictureFile(GetFilePath(PICTURE_FILE, false));
    InitFonts();
  }
  ORVEK_CATCH0()
}

void FreeGraphics() {
  FreeVideoCache(VideoCache32);
  FreeVideoCache(VideoCache64);
  FreeImageCache(ImageCache32);
  FreeImageCache(ImageCache64);
  FreeFonts();
  PictureTable.clear();
  // clear alone would keep the table's memory; this asks for its release as well.
  PictureTable.shrink_to_fit();
  // With a count of 0 the range checks refuse each picture number, so no later call indexes the
  // emptied table.
  NumberOfPictures = 0;
}

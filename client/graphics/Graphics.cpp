#include "graphics/Graphics.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "support/BinaryFile.h"
#include "support/Paths.h"
#include "support/MyException.h"

uint32_t PictureSignature = 0;
int NumberOfPictures = 0;
std::vector<TPictureEntry> PictureTable;

TImageCache ImageCache32;
TImageCache ImageCache64;

int NumberOfFonts = 0;
TFont* Fonts = nullptr;

namespace {

// The picture file as last read; each decode opens it anew.
std::string PictureFilePath;

[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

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
  if (Cache.Head == Position) return;
  auto& Slot = Slots[static_cast<size_t>(Position)];
  const int Previous = Slot.LRUPrevious;
  const int Next = Slot.LRUNext;
  Slots[static_cast<size_t>(Previous)].LRUNext = Next;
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
  if (Slot.Item.Type == EMPTY_ITEM) return;
  Slot.Item.Type = EMPTY_ITEM;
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

int TileHash(int PictureNumber, int TileX, int TileY) { return (PictureNumber + TileX + TileY) % HASH_TABLE_SIZE; }

// A system-cache request: the slot that Matches, else the tail refilled by
// Fill (which also sets the key).
template <typename TMatch, typename TFill>
const TImageCacheSlot& Request(TImageCache& Cache, int HashValue, int& Position, TMatch Matches, TFill Fill) {
  Position = FindSlot(Cache, HashValue, Matches);
  if (Position < 0) {
    Position = Cache.Tail;
    EvictImageCacheSlot(Cache, Position);
    TImageCacheSlot& Slot = Cache.Slots[static_cast<size_t>(Position)];
    Fill(Slot);
    InsertImageCacheSlot(Cache, Position, HashValue);
  }
  TouchImageCacheSlot(Cache, Position);
  return Cache.Slots[static_cast<size_t>(Position)];
}

// The font table: picture, cell size, spacing and line height of fonts 1 to 4.
struct TFontRow {
  int PictureNumber, CellWidth, CellHeight, Spacing, LineHeight;
};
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
  if (Glyph == -1) return Font.Spacing + Font.GlyphWidths[BLANK_GLYPH];
  if (Glyph < 0) return 0;
  return Font.GlyphWidths[Glyph] + Font.Spacing;
}

}  // namespace

// ---------------------------------------------------------------------------
// Picture file.

void ReadPictureFile(const char* FileName) {
  ORVEK_TRY {
    ORVEK_CHECK(FileName!=NULL);
    ORVEK_CHECK(strlen(FileName)<PATH_BUFFER_SIZE);
    PictureFilePath = FileName;
    if (!FileExists(FileName)) Fail(PICTURE_FILE_MISSING);
    uint32_t Signature = 0;
    std::vector<TPictureEntry> Table;
    try {
      TBinaryReader Reader;
      Reader.Open(FileName);
      Signature = Reader.ReadQuad();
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
        if (!BytesLeft(Reader, Tiles * 4)) Fail(PICTURE_FILE_DAMAGED);
        Offsets.resize(Tiles * 4);
        if (Tiles > 0) Reader.ReadBytes(Offsets.data(), static_cast<int>(Offsets.size()));
        Picture.TileOffsets.resize(Tiles);
        for (size_t T = 0; T < Tiles; ++T) Picture.TileOffsets[T] = LittleEndian32(&Offsets[4 * T]);
      }
      Reader.Close();
    } catch (const TMyException&) {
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
      const uint32_t Offset = Picture.TileOffsets[static_cast<size_t>(TileX + TileY * Picture.TilesX)];
      if (Offset > INT32_MAX) Fail(PICTURE_FILE_DAMAGED);
      Reader.Seek(static_cast<int>(Offset));
      const int Stride = WithAlpha ? 4 : 3;
      for (int I = 0; I < 1024; ++I) {
        uint8_t* Pixel = Buffer + I * Stride;
        Pixel[0] = static_cast<uint8_t>(Picture.Red);
        Pixel[1] = static_cast<uint8_t>(Picture.Green);
        Pixel[2] = static_cast<uint8_t>(Picture.Blue);
        if (WithAlpha) Pixel[3] = 0;
      }
      const int DataSize = Reader.ReadWord();
      uint8_t Data[0xFFFF];
      if (DataSize > 0) Reader.ReadBytes(Data, DataSize);
      Reader.Close();
      if (!DecodeRuns(Data, DataSize, Buffer, WithAlpha)) Fail(PICTURE_FILE_DAMAGED);
    } catch (const TMyException&) {
      Fail(PICTURE_FILE_DAMAGED);
    }
  }
  ORVEK_CATCH1(PictureNumber)
}

// ---------------------------------------------------------------------------
// System caches.

void InitImageCache(TImageCache& Cache, int Budget, int SlotSize) {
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

void ClearImageCache(TImageCache& Cache) {
  for (TImageCacheSlot& Slot : Cache.Slots) {
    Slot.Item.Type = EMPTY_ITEM;
    Slot.HashPrevious = Slot.HashNext = -1;
  }
  std::fill(std::begin(Cache.Buckets), std::end(Cache.Buckets), -1);
}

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
  ORVEK_CHECK_TEXT(In(HashValue, 0, HASH_TABLE_SIZE-1), "In(HashValue, 0, HASH_TABLE_SIZE-1)", "HashValue",
                   HashValue, "", 0);
  ORVEK_CHECK(Cache.Slots[static_cast<size_t>(Position)].Item.Type!=EMPTY_ITEM);
  InsertSlot(Cache, Position, HashValue);
}

const TImageCacheSlot& GetSprite(int SpriteNumber) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    return Request(
        ImageCache32, SpriteNumber % HASH_TABLE_SIZE, Position,
        [&](const TImageCacheItem& Item) { return Item.Type == SPRITE_ITEM && Item.SpriteNumber == SpriteNumber; },
        [&](TImageCacheSlot& Slot) {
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
          return Item.Type == PICTURE_ITEM && Item.PictureNumber == PictureNumber && Item.TileX == TileX &&
                 Item.TileY == TileY;
        },
        [&](TImageCacheSlot& Slot) {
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

uint32_t HashImageIdentifier(const std::string& ImageIdentifier) {
  uint32_t Hash = 2166136261u;
  for (unsigned char Byte : ImageIdentifier) {
    Hash ^= Byte;
    Hash *= 16777619u;
  }
  return Hash;
}

// ---------------------------------------------------------------------------
// Fonts.

void FreeFonts() {
  delete[] Fonts;
  Fonts = nullptr;
  NumberOfFonts = 0;
}

void InitFonts() {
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
      const uint8_t* Pixels = GetPictureTile(CellX / 32, PictureNumber, CellY / 32).Data;
      const auto Ink = [&](int X, int Y) {
        const uint8_t* P = Pixels + ((CellY % 32 + Y) * 32 + CellX % 32 + X) * 3;
        return P[0] != Picture.Red || P[1] != Picture.Green || P[2] != Picture.Blue;
      };
      Font.GlyphWidths[Glyph] = CellWidth;
      for (int Column = CellWidth - 1; Column >= 1; --Column) {
        bool Found = false;
        for (int Row = 0; Row < CellHeight && !Found; ++Row) Found = Ink(Column, Row);
        if (Found) {
          Font.GlyphWidths[Glyph] = Column + 1;
          break;
        }
      }
      Font.GlyphHeights[Glyph] = 1;
      for (int Row = CellHeight - 1; Row >= 1; --Row) {
        bool Found = false;
        for (int Column = 0; Column < CellWidth && !Found; ++Column) Found = Ink(Column, Row);
        if (Found) {
          Font.GlyphHeights[Glyph] = Row + 1;
          Font.TallestHeight = std::max(Font.TallestHeight, Row + 1);
          break;
        }
      }
    }
  }
  ORVEK_CATCH("FontName", FontNumber, "PictureNumber", PictureNumber)
}

int GlyphIndex(unsigned char Character, bool Markup) {
  if (Markup && Character == '{') return -2;
  if (Markup && Character == '}') return -3;
  if (Character >= 33) return Character - 32;
  if (Character == 10 || Character == 32) return -1;
  return CONTROL_GLYPH;
}

int GetFontLineHeight(int FontNumber) {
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
    if (Glyph > 0) Height = std::max(Height, Font.GlyphHeights[Glyph]);
  }
  return Height;
}

int GetTextWidth(int FontNumber, const char* Text, int Length, bool Markup) {
  ORVEK_CHECK(Fonts!=NULL);
  ORVEK_CHECK1(In(FontNumber,1,NumberOfFonts), FontNumber);
  ORVEK_CHECK(Text!=NULL);
  const int TextLength = static_cast<int>(strlen(Text));
  if (Length == INT_MAX) Length = TextLength;
  ORVEK_CHECK2(Length <= (int) strlen(Text), Length, TextLength);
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
      if (Width < Pen) return I;
    }
    return I;
  }
  ORVEK_CATCH1(FontNumber)
}

// ---------------------------------------------------------------------------
// Start-up, reload and release.

void DropCachedImages() {
  ClearImageCache(ImageCache32);
  ClearImageCache(ImageCache64);
}

void LoadPictureFile() {
  ORVEK_TRY {
    ReadPictureFile(GetFilePath(PICTURE_FILE, false));
    InitImageCache(ImageCache32, DefaultBytes, SMALL_SLOT_BYTES);
    InitImageCache(ImageCache64, LARGE_CACHE_BYTES, LARGE_SLOT_BYTES);
    InitFonts();
  }
  ORVEK_CATCH("DefaultBytes", DefaultBytes, "", 0)
}

void ReloadPictureFile() {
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
  FreeImageCache(ImageCache32);
  FreeImageCache(ImageCache64);
  FreeFonts();
  PictureTable.clear();
  PictureTable.shrink_to_fit();
  NumberOfPictures = 0;
}

/*
 * Reading loads the signature and the record offsets into the global table; decoding then reopens
 * the remembered file, seeks to one record, fills the block with its transparent colour and paints
 * the coloured runs over it. ReadSpriteFile must therefore have succeeded before DecodeSprite is
 * called. Reader exceptions are turned into numbered program errors.
 */
#include "graphics/SpriteFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/Graphics.h"
#include "support/BinaryFile.h"
#include "support/MyException.h"
#include "support/Paths.h"

uint32_t SpriteSignature = 0;
int NumberOfSprites = 0;
std::vector<TSpriteEntry> SpriteTable;

namespace {

// The sprite file as last read; each decode opens it anew.
std::string SpriteFilePath;

[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

}  // namespace

bool BytesLeft(TBinaryReader& Reader, uint64_t Count) {
  if (Count == 0) return true;
  const int Here = Reader.Tell();
  // Probes the last wanted byte: at position 8 with Count 4 that is byte 11. The sum is made in 64
  // bits and compared with INT32_MAX because Seek takes an int.
  const uint64_t Last = static_cast<uint64_t>(Here) + Count - 1;
  if (Last > INT32_MAX) return false;
  Reader.Seek(static_cast<int>(Last));
  const bool There = !Reader.Eof();
  Reader.Seek(Here);
  return There;
}

void OpenImageFile(const char* FileName, std::string& Path, int MissingError) {
  ORVEK_CHECK(FileName!=NULL);
  ORVEK_CHECK(strlen(FileName)<PATH_BUFFER_SIZE);
  Path = FileName;
  if (!FileExists(FileName)) Fail(MissingError);
}

void ReadRuns(TBinaryReader& Reader, uint8_t* Pixels, bool WithAlpha, int DamagedError) {
  const int DataSize = Reader.ReadWord();
  // 0xFFFF is the largest value a 16-bit size can have, so the buffer holds whatever size was
  // read.
  uint8_t Data[0xFFFF];
  if (DataSize > 0) Reader.ReadBytes(Data, DataSize);
  Reader.Close();
  if (!DecodeRuns(Data, DataSize, Pixels, WithAlpha)) Fail(DamagedError);
}

bool DecodeRuns(const uint8_t* Data, int Size, uint8_t* Pixels, bool WithAlpha) {
  const int Stride = WithAlpha ? 4 : 3;
  int Counter = 0;
  int Index = 0;
  while (Counter < Size) {
    if (Size - Counter < 4) return false;
    const int Transparent = Data[Counter] | Data[Counter + 1] << 8;
    const int Coloured = Data[Counter + 2] | Data[Counter + 3] << 8;
    Counter += 4;
    Index += Transparent;
    // Exactly 1024 is allowed, since a run may skip to the end of the block and colour nothing.
    if (Index > 1024) return false;
    const int Room = 1024 - Index;
    const int Available = (Size - Counter) / 3;
    // Painting is limited by both block and data. After skipping 1023 pixels, a run of two has
    // Room 1: one pixel is painted, then the result is false.
    const int Count = std::min({Coloured, Room, Available});
    for (int I = 0; I < Count; ++I, ++Index, Counter += 3) {
      uint8_t* Pixel = Pixels + Index * Stride;
      Pixel[0] = Data[Counter];
      Pixel[1] = Data[Counter + 1];
      Pixel[2] = Data[Counter + 2];
      if (WithAlpha) Pixel[3] = Pixel[0] == 255 && Pixel[1] == 0 && Pixel[2] == 255 ? 0 : 255;
    }
    if (Count < Coloured) return false;
  }
  return true;
}

void ReadSpriteFile(const char* FileName) {
  ORVEK_TRY {
    OpenImageFile(FileName, SpriteFilePath, SPRITE_FILE_MISSING);
    uint32_t Signature = 0;
    std::vector<TSpriteEntry> Table;
    try {
      TBinaryReader Reader;
      Reader.Open(FileName);
      Signature = Reader.ReadQuad();
      const uint32_t Count = Reader.ReadQuad();
      // The count comes from the file: its table must fit the bytes that
      // follow before anything is allocated for it.
      if (!BytesLeft(Reader, uint64_t{Count} * 4)) Fail(SPRITE_FILE_DAMAGED);
      // BytesLeft has ensured that Count * 4 stays below 2 GiB, which the int cast below relies
      // on.
      std::vector<uint8_t> Offsets(static_cast<size_t>(Count) * 4);
      if (Count > 0) Reader.ReadBytes(Offsets.data(), static_cast<int>(Offsets.size()));
      Reader.Close();
      // The table is built locally and replaces the globals after the whole read has succeeded, so
      // a damaged file leaves the previous table in place.
      Table.resize(Count);
      for (size_t N = 0; N < Table.size(); ++N) {
        const uint8_t* B = &Offsets[4 * N];
        // Lowest byte first: 0x10, 0x02, 0, 0 gives 528. Widening before the shift keeps a top
        // byte of 0x80 or more out of an int's sign bit.
        Table[N].Offset = uint32_t{B[0]} | uint32_t{B[1]} << 8 | uint32_t{B[2]} << 16 | uint32_t{B[3]} << 24;
      }
    } catch (const TMyException&) {
      Fail(SPRITE_FILE_DAMAGED);
    }
    SpriteSignature = Signature;
    NumberOfSprites = static_cast<int>(Table.size());
    SpriteTable = std::move(Table);
  }
  ORVEK_CATCH("FileName", FileName, "", 0)
}

void DecodeSprite(int SpriteNumber, uint8_t* Buffer) {
  ORVEK_TRY {
    ORVEK_CHECK2(In(SpriteNumber,1,NumberOfSprites), SpriteNumber, NumberOfSprites);
    ORVEK_CHECK(Buffer!=NULL);
    TSpriteEntry& Entry = SpriteTable[static_cast<size_t>(SpriteNumber - 1)];
    if (Entry.Offset == 0) {
      // An empty sprite needs no file access and yields a black block.
      Entry.Red = Entry.Green = Entry.Blue = 0;
      std::memset(Buffer, 0, SPRITE_BYTES);
      return;
    }
    try {
      if (Entry.Offset > INT32_MAX) Fail(SPRITE_FILE_DAMAGED);
      TBinaryReader Reader;
      Reader.Open(SpriteFilePath.c_str());
      Reader.Seek(static_cast<int>(Entry.Offset));
      uint8_t Key[3];
      Reader.ReadBytes(Key, 3);
      Entry.Red = Key[0];
      Entry.Green = Key[1];
      Entry.Blue = Key[2];
      // Runs write coloured pixels only, so the background has to be laid down first.
      for (int I = 0; I < 1024; ++I) std::memcpy(Buffer + 3 * I, Key, 3);
      ReadRuns(Reader, Buffer, false, SPRITE_FILE_DAMAGED);
    } catch (const TMyException&) {
      Fail(SPRITE_FILE_DAMAGED);
    }
  }
  ORVEK_CATCH0()
}

void LoadSpriteFile() { ReadSpriteFile(GetFilePath(SPRITE_FILE, false)); }

// Unlike ReadSpriteFile alone, this empties the table beforehand, so a failed reload leaves no
// sprites.
void ReloadSpriteFile() {
  ORVEK_TRY {
    DropCachedImages();
    SpriteTable.clear();
    NumberOfSprites = 0;
    ReadSpriteFile(GetFilePath(SPRITE_FILE, false));
  }
  ORVEK_CATCH0()
}

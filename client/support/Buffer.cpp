/*
 * Reads and writes little-endian numbers, 16-bit length-prefixed strings and raw blocks in a fixed
 * block of memory that the caller supplies. Both classes keep a cursor, Position, which starts at
 * 0 and moves forward by what each call consumes or produces, so fields must be read in the order
 * they were written. Each access is first tested by Fits against Size, and only then is memory
 * touched and the cursor moved. A number that does not fit therefore leaves Position where it was.
 */
#include "support/Buffer.h"

#include <cstring>

#include "support/MyException.h"

namespace {

// The bound test Position<=Size-N, done in 64 bits so that no Size and no
// count can make it wrap, and refusing a Position that an owner has set below
// zero.
bool Fits(int Position, int Size, int64_t N) { return Position >= 0 && int64_t{Position} <= int64_t{Size} - N; }

}  // namespace

// ---------------------------------------------------------------------------
// TReadBuffer

TReadBuffer::TReadBuffer(const uint8_t* data, int size) : Data(data), Size(size), Position(0) {
  // Only the pointer is tested. A zero or negative size is accepted here, and the first read of a
  // byte or more then fails its bound test.
  ORVEK_CHECK(data!=NULL);
}

uint8_t TReadBuffer::readU8() {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 1), "Position<=Size-1", "Position", Position, "Size", Size);
  uint8_t Value = Data[Position];
  Position += 1;
  return Value;
}

uint16_t TReadBuffer::readU16() {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 2), "Position<=Size-2", "Position", Position, "Size", Size);
  const uint8_t* P = Data + Position;
  uint16_t Value = static_cast<uint16_t>(P[0] | (P[1] << 8));
  Position += 2;
  return Value;
}

uint32_t TReadBuffer::readU32() {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 4), "Position<=Size-4", "Position", Position, "Size", Size);
  const uint8_t* P = Data + Position;
  // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  uint32_t Value = uint32_t{P[0]} | uint32_t{P[1]} << 8 | uint32_t{P[2]} << 16 | uint32_t{P[3]} << 24;
  Position += 4;
  return Value;
}

uint64_t TReadBuffer::readU64() {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 8), "Position <= Size - 8", "Position", Position, "Size", Size);
  const uint8_t* P = Data + Position;
  uint64_t Value = 0;
  // Goes from the highest byte down, so the first byte in memory ends up lowest: 01 02 followed by
  // six zeros gives 513.
  for (int i = 7; i >= 0; --i) Value = Value << 8 | P[i];
  Position += 8;
  return Value;
}

void TReadBuffer::readString(char* Buffer, int MaxLength) {
  ORVEK_CHECK(Buffer!=NULL);
  // A buffer of no bytes cannot even hold the terminator.
  ORVEK_CHECK1(MaxLength!=0, MaxLength);
  int Length = readU16();
  // Set before the bound test, so the caller holds an empty string even if that test fails.
  Buffer[0] = 0;
  if (Length == 0) return;
  ORVEK_CHECK_TEXT(Fits(Position, Size, Length), "Position<=Size-Length", "Position", Position, "Size-Length",
                   int64_t{Size} - Length);
  // A negative MaxLength means no limit. Otherwise one byte is kept for the terminator: with
  // Length 10 and MaxLength 4, three characters are copied.
  int Copied = (MaxLength < 0 || Length < MaxLength) ? Length : MaxLength - 1;
  std::memcpy(Buffer, Data + Position, static_cast<size_t>(Copied));
  Buffer[Copied] = 0;
  // Skips the whole text, even when it was cut, so that the next read starts at the following
  // field.
  Position += Length;
}

char* TReadBuffer::readNewString() {
  int Length = readU16();
  ORVEK_CHECK_TEXT(Fits(Position, Size, Length), "Position<=Size-Length", "Position", Position, "Size-Length",
                   int64_t{Size} - Length);
  // Allocated only after the bound test, so a failed test leaks nothing. The caller owns the array
  // and frees it with delete[]; an empty string still yields one byte.
  char* Text = new char[static_cast<size_t>(Length) + 1];
  std::memcpy(Text, Data + Position, static_cast<size_t>(Length));
  Text[Length] = 0;
  Position += Length;
  return Text;
}

void TReadBuffer::readBytes(uint8_t* Buffer, int Count) {
  ORVEK_CHECK(Buffer!=NULL);
  // Must precede the bound test, which a negative Count would loosen, and the cast to size_t,
  // which would turn it into a huge length.
  ORVEK_CHECK1(Count>=0, Count);
  ORVEK_CHECK_TEXT(Fits(Position, Size, Count), "Position<=Size-Count", "Position", Position, "Size-Count",
                   int64_t{Size} - Count);
  std::memcpy(Buffer, Data + Position, static_cast<size_t>(Count));
  Position += Count;
}

// ---------------------------------------------------------------------------
// TWriteBuffer

TWriteBuffer::TWriteBuffer(uint8_t* data, int size) : Data(data), Size(size), Position(0) { ORVEK_CHECK(data!=NULL); }

void TWriteBuffer::writeU8(int value) {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 1), "Position<=Size-1", "Position", Position, "Size", Size);
  // Keeps the low 8 bits: 300 is stored as 44, -1 as 255.
  Data[Position] = static_cast<uint8_t>(value);
  Position += 1;
}

void TWriteBuffer::writeU16(int value) {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 2), "Position<=Size-2", "Position", Position, "Size", Size);
  uint8_t* P = Data + Position;
  P[0] = static_cast<uint8_t>(value);
  P[1] = static_cast<uint8_t>(value >> 8);
  Position += 2;
}

void TWriteBuffer::writeU32(int value) {
  ORVEK_CHECK_TEXT(Fits(Position, Size, 4), "Position<=Size-4", "Position", Position, "Size", Size);
  uint32_t Bits = static_cast<uint32_t>(value);
  uint8_t* P = Data + Position;
  for (int i = 0; i < 4; ++i) P[i] = static_cast<uint8_t>(Bits >> (8 * i));
  Position += 4;
}

void TWriteBuffer::writeString(const char* s) {
  ORVEK_CHECK(s!=NULL);
  size_t Length = std::strlen(s);
  // The length field has 16 bits: a longer text is refused, not cut.
  ORVEK_CHECK1(Length<=65535, Length);
  // Tests its own two bytes and moves Position past them, so the test below concerns the text
  // alone. An empty text is just this zero word.
  writeU16(static_cast<int>(Length));
  if (Length == 0) return;
  ORVEK_CHECK_TEXT(Fits(Position, Size, static_cast<int64_t>(Length)), "Position<=Size-Length", "Position", Position,
                   "Size-Length", int64_t{Size} - static_cast<int64_t>(Length));
  std::memcpy(Data + Position, s, Length);
  Position += static_cast<int>(Length);
}

void TWriteBuffer::writeBytes(const uint8_t* Buffer, int Count) {
  ORVEK_CHECK(Buffer!=NULL);
  ORVEK_CHECK1(Count>=0, Count);
  ORVEK_CHECK_TEXT(Fits(Position, Size, Count), "Position<=Size-Count", "Position", Position, "Size-Count",
                   int64_t{Size} - Count);
  std::memcpy(Data + Position, Buffer, static_cast<size_t>(Count));
  Position += Count;
}

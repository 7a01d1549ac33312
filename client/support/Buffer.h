// Cursor records over a byte array that read and write the protocol's
// encodings: little-endian integers, texts as a 16-bit length followed by the
// Latin-1 bytes, and raw blocks. Every access checks first that it stays
// inside the array and throws TMyException when it would not.
#pragma once

#include <cstdint>

// Reads from received bytes. Size and Position are plain members: the owner
// installs a new message by setting Size and putting Position back to 0.
class TReadBuffer {
 public:
  TReadBuffer(const uint8_t* data, int size);

  uint8_t readU8();
  uint16_t readU16();
  uint32_t readU32();
  uint64_t readU64();

  // Reads a text into a buffer of MaxLength bytes and terminates it with a
  // zero byte; a longer text is cut to MaxLength-1 bytes, and Position always
  // moves behind the whole text. A negative MaxLength means the buffer holds
  // any text (65536 bytes are enough).
  void readString(char* Buffer, int MaxLength);

  // Reads a text into a new zero-terminated array that the caller frees with
  // delete[].
  char* readNewString();

  void readBytes(uint8_t* Buffer, int Count);

  const uint8_t* Data;
  int Size;
  int Position;
};

// Writes into a buffer that is being filled. The owner sets Position back to
// 0 to begin anew.
class TWriteBuffer {
 public:
  TWriteBuffer(uint8_t* data, int size);

  // The low 8, 16 or 32 bits of value, little-endian.
  void writeU8(int value);
  void writeU16(int value);
  void writeU32(int value);

  // The text's length as 16 bits, then its bytes without the terminator. A
  // text longer than 65535 bytes is refused.
  void writeString(const char* s);

  void writeBytes(const uint8_t* Buffer, int Count);

  uint8_t* Data;
  int Size;
  int Position;
};

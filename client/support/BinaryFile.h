// Readers and writers of the client's binary files, one named file at a time.
// Numbers are little-endian, strings carry a 16-bit length in front. Every
// problem is a TMyException that names the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class TBinaryReader {
 public:
  TBinaryReader();
  // Closes a file the owner left open, without reporting.
  ~TBinaryReader();
  TBinaryReader(const TBinaryReader&) = delete;
  TBinaryReader& operator=(const TBinaryReader&) = delete;

  void Open(const char* FileName);
  // Opens the file and reads it whole into memory at once; the reads then
  // come from the memory, with the same values and the same errors as from
  // the file. For files that are read from start to end.
  void OpenWhole(const char* FileName);
  void Close();

  // Moves to an absolute offset; an offset past the end is accepted and only
  // the next read fails.
  void Seek(int Offset);
  int Tell();
  // True when no byte is left at the current position.
  bool Eof();
  // Bytes left after the current position of a file read whole.
  size_t BytesLeft() const { return Position < Length ? Length - Position : 0; }

  uint8_t ReadByte() {
    if (Position < Length) return Bytes[Position++];
    return ReadByteSlowly();
  }
  uint16_t ReadWord() {
    if (Position + 2 <= Length) {
      const uint16_t Value = static_cast<uint16_t>(Bytes[Position] | Bytes[Position + 1] << 8);
      Position += 2;
      return Value;
    }
    return ReadWordSlowly();
  }
  uint32_t ReadQuad() {
    if (Position + 4 <= Length) {
      const uint8_t* B = Bytes + Position;
      Position += 4;
      return uint32_t{B[0]} | uint32_t{B[1]} << 8 | uint32_t{B[2]} << 16 | uint32_t{B[3]} << 24;
    }
    return ReadQuadSlowly();
  }
  // The next Count bytes of a file read whole, consumed at once; nullptr, with
  // nothing consumed, when fewer are left (reads then fail as they would).
  const uint8_t* TakeBytes(size_t Count) {
    if (Count > BytesLeft()) return nullptr;
    const uint8_t* At = Bytes + Position;
    Position += Count;
    return At;
  }
  // A new array of length + 1 bytes with a terminating zero; the caller frees
  // it with delete[].
  char* ReadString();
  void ReadBytes(void* Buffer, int Count);

 private:
  void RequireFile();
  // From the file, or the end of the memory reached: the error.
  uint8_t ReadByteSlowly();
  uint16_t ReadWordSlowly();
  uint32_t ReadQuadSlowly();
  void ReleaseMemory();

  std::FILE* File;
  char FileName[260];
  // The whole file after OpenWhole (Memory set), else nothing (Length 0).
  bool Memory = false;
  uint8_t* Bytes = nullptr;
  size_t Length = 0;
  size_t Position = 0;  // may lie past Length after a Seek
};

class TBinaryWriter {
 public:
  enum { BUFFER_SIZE = 8096 };

  TBinaryWriter();
  // Closes a file the owner left open (for example after a failed Close),
  // without writing what is still buffered and without reporting.
  ~TBinaryWriter();
  TBinaryWriter(const TBinaryWriter&) = delete;
  TBinaryWriter& operator=(const TBinaryWriter&) = delete;

  // Creates or empties the file.
  void Open(const char* FileName);
  // Hands the buffered bytes to the file in one write.
  void Flush();
  // Flushes and closes. A failed flush leaves the file open.
  void Close();

  // Collected in the buffer, which is flushed when it is full; the open file
  // is tested when the buffer is flushed.
  void WriteByte(uint8_t Byte);
  void WriteWord(uint16_t Word);
  void WriteQuad(uint32_t Quad);
  // Flushes the buffer, then writes the block straight to the file.
  void WriteBytes(const void* Data, int Count);
  // The length as a word, then the bytes; a text longer than 65535 bytes is
  // refused.
  void WriteString(const char* Text);

 private:
  void RequireFile();

  std::FILE* File;
  char FileName[260];
  uint8_t Buffer[BUFFER_SIZE];
  int m_BufferFillState;
};

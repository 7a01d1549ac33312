#include "support/BinaryFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "support/MyException.h"

namespace {

// Keeps at most 259 characters of a file name for the error texts.
void StoreName(char (&Target)[260], const char* Name) {
  std::strncpy(Target, Name, sizeof Target - 1);
  Target[sizeof Target - 1] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// TBinaryReader

TBinaryReader::TBinaryReader() : File(nullptr), FileName{} {}

TBinaryReader::~TBinaryReader() {
  if (File != nullptr) std::fclose(File);
  ReleaseMemory();
}

void TBinaryReader::ReleaseMemory() {
  delete[] Bytes;
  Bytes = nullptr;
  Length = Position = 0;
  Memory = false;
}

void TBinaryReader::RequireFile() {
  if (File == nullptr && !Memory) throw TMyException(__FILE__, __LINE__, "no file open");
}

void TBinaryReader::Open(const char* Name) {
  if (File != nullptr || Memory) throw TMyException(__FILE__, __LINE__, "file still open", "", 0, "", 0, FileName);
  if (Name == nullptr) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, "");
  File = std::fopen(Name, "rb");
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, Name);
  StoreName(FileName, Name);
}

void TBinaryReader::OpenWhole(const char* Name) {
  Open(Name);
  // What the file holds up to its end (or up to a read error, where reading
  // byte by byte would have stopped as well). The room starts at the file's
  // size, one byte more, so that a regular file is read without growing.
  size_t Room = 1 << 16;
  if (std::fseek(File, 0, SEEK_END) == 0) {
    const long Size = std::ftell(File);
    if (Size >= 0) Room = static_cast<size_t>(Size) + 1;
  }
  std::rewind(File);
  std::unique_ptr<uint8_t[]> Buffer(new uint8_t[Room]);
  size_t Held = 0;
  for (;;) {
    if (Held == Room) {
      std::unique_ptr<uint8_t[]> Larger(new uint8_t[Room * 2]);
      std::memcpy(Larger.get(), Buffer.get(), Held);
      Buffer = std::move(Larger);
      Room *= 2;
    }
    const size_t Got = std::fread(Buffer.get() + Held, 1, Room - Held, File);
    Held += Got;
    if (Got == 0) break;
  }
  std::fclose(File);
  File = nullptr;
  Bytes = Buffer.release();
  Length = Held;
  Position = 0;
  Memory = true;
}

void TBinaryReader::Close() {
  ReleaseMemory();
  if (File == nullptr) return;
  std::fclose(File);
  File = nullptr;
}

void TBinaryReader::Seek(int Offset) {
  RequireFile();
  if (Offset < 0) throw TMyException(__FILE__, __LINE__, "negative offset", "Offset", Offset, "", 0, FileName);
  if (Memory) {
    Position = static_cast<size_t>(Offset);
    return;
  }
  // A regular file accepts any offset; a failure here would leave the reads at
  // the old place.
  if (std::fseek(File, Offset, SEEK_SET) != 0)
    throw TMyException(__FILE__, __LINE__, "failed to seek", "Offset", Offset, "", 0, FileName);
}

int TBinaryReader::Tell() {
  RequireFile();
  if (Memory) return static_cast<int>(Position);
  return static_cast<int>(std::ftell(File));
}

bool TBinaryReader::Eof() {
  RequireFile();
  if (Memory) return Position >= Length;
  int c = std::fgetc(File);
  if (c == EOF) return true;
  std::ungetc(c, File);
  return false;
}

uint8_t TBinaryReader::ReadByteSlowly() {
  RequireFile();
  int c = Memory ? EOF : std::fgetc(File);
  if (c == EOF) throw TMyException(__FILE__, __LINE__, "out of data", "", 0, "", 0, FileName);
  return static_cast<uint8_t>(c);
}

uint16_t TBinaryReader::ReadWordSlowly() {
  ORVEK_TRY {
    uint16_t Low = ReadByte();
    uint16_t High = ReadByte();
    return static_cast<uint16_t>(Low | High << 8);
  }
  ORVEK_CATCH0()
}

uint32_t TBinaryReader::ReadQuadSlowly() {
  ORVEK_TRY {
    uint32_t Value = 0;
    for (int i = 0; i < 4; ++i) Value |= uint32_t{ReadByte()} << (8 * i);
    return Value;
  }
  ORVEK_CATCH0()
}

char* TBinaryReader::ReadString() {
  ORVEK_TRY {
    const int TextLength = ReadWord();
    std::unique_ptr<char[]> Text(new char[static_cast<size_t>(TextLength) + 1]);
    if (TextLength > 0) ReadBytes(Text.get(), TextLength);
    Text[TextLength] = 0;
    return Text.release();
  }
  ORVEK_CATCH0()
}

void TBinaryReader::ReadBytes(void* Buffer, int Count) {
  ORVEK_CHECK1(Count>=0, Count);
  RequireFile();
  if (Buffer == nullptr) throw TMyException(__FILE__, __LINE__, "Buffer==NULL");
  if (Memory) {
    // What is left is consumed, as a short read of the file leaves it read.
    const size_t Left = Position < Length ? Length - Position : 0;
    const size_t Taken = std::min(Left, static_cast<size_t>(Count));
    if (Taken > 0) std::memcpy(Buffer, Bytes + Position, Taken);
    Position += Taken;
    if (Taken == static_cast<size_t>(Count)) return;
  } else if (std::fread(Buffer, 1, static_cast<size_t>(Count), File) == static_cast<size_t>(Count)) {
    return;
  }
  throw TMyException(__FILE__, __LINE__, "out of data", "Count", Count, "", 0, FileName);
}

// ---------------------------------------------------------------------------
// TBinaryWriter

TBinaryWriter::TBinaryWriter() : File(nullptr), FileName{}, Buffer{}, m_BufferFillState(0) {}

TBinaryWriter::~TBinaryWriter() {
  if (File != nullptr) std::fclose(File);
}

void TBinaryWriter::RequireFile() {
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "no file open");
}

void TBinaryWriter::Open(const char* Name) {
  if (File != nullptr) throw TMyException(__FILE__, __LINE__, "file still open", "", 0, "", 0, FileName);
  if (Name == nullptr) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, "");
  File = std::fopen(Name, "wb");
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, Name);
  StoreName(FileName, Name);
}

void TBinaryWriter::Flush() {
  RequireFile();
  if (m_BufferFillState == 0) return;
  size_t Size = static_cast<size_t>(m_BufferFillState);
  size_t Written = std::fwrite(Buffer, 1, Size, File);
  if (Written != Size) {
    // Keep only what the stream did not take, so that nothing is written twice.
    int Buffered = m_BufferFillState;
    std::memmove(Buffer, Buffer + Written, Size - Written);
    m_BufferFillState = static_cast<int>(Size - Written);
    throw TMyException(__FILE__, __LINE__, "failed to write file", "m_BufferFillState", Buffered, "", 0, FileName);
  }
  m_BufferFillState = 0;
}

void TBinaryWriter::Close() {
  if (File == nullptr) return;
  Flush();
  // The stream may hold bytes of its own; a failure to write them is reported
  // too. The stream is closed either way.
  int Result = std::fclose(File);
  File = nullptr;
  if (Result != 0) throw TMyException(__FILE__, __LINE__, "failed to write file", "", 0, "", 0, FileName);
}

void TBinaryWriter::WriteByte(uint8_t Byte) {
  // A full buffer remains after a failed flush; it is flushed before it takes
  // another byte.
  if (m_BufferFillState >= BUFFER_SIZE) Flush();
  Buffer[m_BufferFillState++] = Byte;
  if (m_BufferFillState == BUFFER_SIZE) Flush();
}

void TBinaryWriter::WriteWord(uint16_t Word) {
  ORVEK_TRY {
    WriteByte(static_cast<uint8_t>(Word));
    WriteByte(static_cast<uint8_t>(Word >> 8));
  }
  ORVEK_CATCH0()
}

void TBinaryWriter::WriteQuad(uint32_t Quad) {
  ORVEK_TRY {
    for (int i = 0; i < 4; ++i) WriteByte(static_cast<uint8_t>(Quad >> (8 * i)));
  }
  ORVEK_CATCH0()
}

void TBinaryWriter::WriteBytes(const void* Data, int Count) {
  ORVEK_CHECK1(Count>=0, Count);
  RequireFile();
  if (Data == nullptr) throw TMyException(__FILE__, __LINE__, "Buffer==NULL");
  if (Count == 0) return;
  Flush();
  if (std::fwrite(Data, 1, static_cast<size_t>(Count), File) != static_cast<size_t>(Count))
    throw TMyException(__FILE__, __LINE__, "failed to write file", "Count", Count, "", 0, FileName);
}

void TBinaryWriter::WriteString(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    size_t Length = std::strlen(Text);
    // The length word has 16 bits: a longer text is refused, not cut.
    ORVEK_CHECK1(Length<=65535, Length);
    WriteWord(static_cast<uint16_t>(Length));
    if (Length > 0) WriteBytes(Text, static_cast<int>(Length));
  }
  ORVEK_CATCH0()
}

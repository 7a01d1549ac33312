/*
 * Produces a new file either by running a patch's commands against the old file or by writing the
 * received data out whole. ApplyFilePatch and WriteNewFile turn a file number into paths and pass
 * on the shared PatchData buffer, which must already hold the data for that file. The old file is
 * read through a movable position while the new one is only appended to, so the two paths must
 * differ. Failures raised as TMyException come back as false.
 */
#include "protocol/Patches.h"

#include <climits>
#include <string>
#include <vector>

#include "protocol/LoginPackets.h"
#include "support/BinaryFile.h"
#include "support/MyException.h"
#include "support/Paths.h"

namespace {

constexpr int COPY_BUFFER_SIZE = 8096;

// The top two bits of a command byte select the action and the low six give its length: 0x85
// inserts the next 5 bytes.
enum : uint8_t {
  PATCH_COPY = 0x00,
  PATCH_SKIP = 0x40,
  PATCH_INSERT = 0x80,
  PATCH_REPLACE = 0xC0,
};

// Reads the command stream; every read is checked against the patch's end.
class TPatchCursor {
 public:
  TPatchCursor(const uint8_t* Patch, int Size) : Patch(Patch), Size(Size) {}

  bool atEnd() const { return Index >= Size; }

  uint8_t byte() {
    require(1);
    return Patch[Index++];
  }

  // Codes up to 60 are the length itself; 61, 62 and 63 announce 1, 2 or 4 length bytes, lowest
  // first. For example, 0x3E 0x10 0x27 copies 0x2710 = 10000 bytes.
  uint32_t length(uint8_t Command) {
    const uint32_t Code = Command & 0x3F;
    if (Code <= 60) return Code;
    const int Count = Code == 61 ? 1 : Code == 62 ? 2 : 4;
    uint32_t Length = 0;
    for (int i = 0; i < Count; ++i) Length |= uint32_t{byte()} << (8 * i);
    return Length;
  }

  // Returns a pointer into the patch, not a copy. The bounds check comes first, so the length fits
  // an int when the index advances.
  const uint8_t* data(uint32_t Length) {
    require(Length);
    const uint8_t* Data = Patch + Index;
    Index += static_cast<int>(Length);
    return Data;
  }

 private:
  void require(uint32_t Count) const {
    // Added in 64 bits, because a length near 4294967295 would wrap a 32-bit sum and pass the
    // check.
    if (int64_t{Index} + Count > Size)
      throw TMyException(__FILE__, __LINE__, "truncated patch", "Index", Index, "Count", Count, "");
  }

  const uint8_t* Patch;
  int Size;
  int Index = 0;
};

void Skip(TBinaryReader& Reader, uint32_t Length) {
  // A skip past the end is accepted; a later copy then fails. Offsets beyond
  // what a file position can hold stand at the largest one.
  const int64_t Target = int64_t{Reader.Tell()} + Length;
  Reader.Seek(static_cast<int>(Target > INT_MAX ? INT_MAX : Target));
}

void Copy(TBinaryReader& Reader, TBinaryWriter& Writer, uint32_t Length) {
  uint8_t Buffer[COPY_BUFFER_SIZE];
  // Whole buffers first, then the rest: 10000 bytes are one piece of 8096 and a rest of 1904.
  for (uint32_t Piece = 0; Piece < Length / COPY_BUFFER_SIZE; ++Piece) {
    Reader.ReadBytes(Buffer, COPY_BUFFER_SIZE);
    Writer.WriteBytes(Buffer, COPY_BUFFER_SIZE);
  }
  const int Rest = static_cast<int>(Length % COPY_BUFFER_SIZE);
  if (Rest > 0) {
    Reader.ReadBytes(Buffer, Rest);
    Writer.WriteBytes(Buffer, Rest);
  }
}

}  // namespace

bool ApplyPatchToFile(const char* OldPath, const char* NewPath, const uint8_t* Patch, int PatchSize,
                      uint32_t ExpectedSignature) {
  TBinaryReader Reader;
  TBinaryWriter Writer;
  try {
    ORVEK_CHECK(PatchSize>=0);
    ORVEK_CHECK(Patch!=NULL || PatchSize==0);
    Reader.Open(OldPath);
    // An expected signature of 0 skips the comparison. A mismatch returns before the new file is
    // opened, so that file is not touched.
    if (ExpectedSignature != 0) {
      if (Reader.ReadQuad() != ExpectedSignature) {
        Reader.Close();
        return false;
      }
      // The signature is part of the content that the commands address from offset 0.
      Reader.Seek(0);
    }
    Writer.Open(NewPath);
    TPatchCursor Cursor(Patch, PatchSize);
    while (!Cursor.atEnd()) {
      const uint8_t Command = Cursor.byte();
      const uint32_t Length = Cursor.length(Command);
      switch (Command & 0xC0) {
        case PATCH_COPY: Copy(Reader, Writer, Length); break;
        case PATCH_SKIP: Skip(Reader, Length); break;
        case PATCH_INSERT: Writer.WriteBytes(Cursor.data(Length), static_cast<int>(Length)); break;
        case PATCH_REPLACE:
          // Replacing also moves the old position on by the same length: 0xC3 writes 3 patch bytes
          // and passes over 3 old ones.
          Writer.WriteBytes(Cursor.data(Length), static_cast<int>(Length));
          Skip(Reader, Length);
          break;
      }
    }
    Reader.Close();
    Writer.Close();
    return true;
  } catch (const TMyException&) {
    // The reason is not kept: the caller reports the failure with the
    // temporary file's name.
    Reader.Close();
    return false;
  }
}

bool WriteDataToFile(const char* Path, const uint8_t* Data, int Size) {
  TBinaryWriter Writer;
  try {
    ORVEK_CHECK(Size>=0);
    ORVEK_CHECK(Data!=NULL || Size==0);
    Writer.Open(Path);
    // With size 0 the data may be null, and the file is still opened and closed.
    if (Size > 0) Writer.WriteBytes(Data, Size);
    Writer.Close();
    return true;
  } catch (const TMyException&) {
    return false;
  }
}

bool ApplyFilePatch(int FileNumber, uint32_t ExpectedSignature) {
  const std::string OldPath = GetFilePath(FileNumber, false);
  const std::string NewPath = GetFilePath(FileNumber, true);
  return ApplyPatchToFile(OldPath.c_str(), NewPath.c_str(), PatchData, PatchDataSize, ExpectedSignature);
}

bool WriteNewFile(int FileNumber) {
  const std::string Path = GetFilePath(FileNumber, true);
  return WriteDataToFile(Path.c_str(), PatchData, PatchDataSize);
}

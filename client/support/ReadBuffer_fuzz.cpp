// Runs every TReadBuffer read over arbitrary bytes. The input is both the
// program and the data: each step takes one operation byte from the reader
// itself and runs that read at the current position. Destination buffers are
// allocated at exactly the size the read is given, so any write past them is
// caught by AddressSanitizer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "support/Buffer.h"
#include "support/MyException.h"

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

// Runs one read. Start is set to where the read's own bound check applies; a
// failed read must leave Position there, or behind the length field of a text.
void Step(TReadBuffer& Reader, uint8_t Operation, int& Start, bool& Text) {
  Start = Reader.Position;
  Text = false;
  switch (Operation % 8) {
    case 0: Reader.readU8(); break;
    case 1: Reader.readU16(); break;
    case 2: Reader.readU32(); break;
    case 3: Reader.readU64(); break;
    case 4: {
      // MaxLength from -2 to 61; zero must be refused before anything is read.
      int MaxLength = static_cast<int>(Operation >> 2) - 2;
      size_t Room = MaxLength < 0 ? 65536 : static_cast<size_t>(MaxLength);
      std::unique_ptr<char[]> Buffer(new char[Room == 0 ? 1 : Room]);
      Text = MaxLength != 0;
      Reader.readString(Buffer.get(), MaxLength);
      Require(MaxLength != 0);
      Require(MaxLength < 0 || std::strlen(Buffer.get()) < Room);
      break;
    }
    case 5: {
      Text = true;
      std::unique_ptr<char[]> Buffer(Reader.readNewString());
      Require(Buffer != nullptr);
      break;
    }
    case 6: {
      // Counts from -16 to 15; negative ones must be refused.
      int Count = static_cast<int>(Operation >> 3) - 16;
      std::vector<uint8_t> Block(Count > 0 ? static_cast<size_t>(Count) : 1);
      Reader.readBytes(Block.data(), Count);
      Require(Count >= 0);
      break;
    }
    default: {
      // Any 32-bit count, taken from the data.
      int Count = static_cast<int>(Reader.readU32());
      Start = Reader.Position;
      bool Fits = Count >= 0 && Count <= Reader.Size - Reader.Position;
      std::vector<uint8_t> Block(Fits && Count > 0 ? static_cast<size_t>(Count) : 1);
      Reader.readBytes(Block.data(), Count);
      Require(Fits);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1u << 20)) return 0;
  // An owned copy of exactly the input's size (with a valid pointer even for
  // an empty input).
  std::unique_ptr<uint8_t[]> Bytes(new uint8_t[Size == 0 ? 1 : Size]);
  if (Size > 0) std::memcpy(Bytes.get(), Data, Size);
  TReadBuffer Reader(Bytes.get(), static_cast<int>(Size));
  while (Reader.Position < Reader.Size) {
    uint8_t Operation = Reader.readU8();
    int Next = Reader.Position;
    int Start = Next;
    bool Text = false;
    try {
      Step(Reader, Operation, Start, Text);
    } catch (const TMyException&) {
      Require(Reader.Position == Start || (Text && Reader.Position == Start + 2));
      Reader.Position = Next;  // go on with the next byte
    }
    Require(Reader.Position >= 0 && Reader.Position <= Reader.Size);
  }
  return 0;
}

/*
 * Tests both cursor records at their limits: each integer width at the exact end and one byte
 * short, texts cut or refused, raw blocks, null pointers and cursors set from outside. Most tests
 * run a table of cases, wrap the call in Failure, and compare the resulting text with one built by
 * Check, so the order and wording of the checks in the buffers are fixed here as well as their
 * results. Position is compared after failures too, because it shows how far a call came before it
 * threw. The last test joins the two sides by reading back what the writer produced.
 */
#include "support/Buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/Compiler.h"
#include "support/MyException.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The message of the TMyException that Action throws, without its location
// ("Buffer.cpp <line>: "); "no error" when it throws nothing.
std::string Failure(const std::function<void()>& Action) {
  // Only TMyException is turned into text; another exception type leaves this function and fails
  // the test by itself.
  try {
    Action();
  } catch (const TMyException& E) {
    // The message carries the location in front, so the text is cut behind the first ": ". The
    // location is tested only for its "Buffer.cpp " start, which lets the throwing line move
    // without breaking a test.
    std::string Message = E.getErrorMessage();
    EXPECT_EQ(E.getErrorLocation().rfind("Buffer.cpp ", 0), 0u) << E.getErrorLocation();
    return Message.substr(Message.find(": ") + 2);
  }
  return "no error";
}

// Builds the expected text of a failed check. Pairs brings its own leading blank, so " (Size = 0)"
// gives "assertion failed (Size = 0), reason:" and the expression on the next line, while an empty
// Pairs leaves no gap before the comma.
std::string Check(const std::string& Pairs, const std::string& Expression) {
  return "assertion failed" + Pairs + ", reason:\n" + Expression;
}

// A text encoding: the 16-bit length (which may differ from the body's) and
// the body.
Bytes Text(int Length, const std::string& Body) {
  // Low byte first: Text(6, "abcdef") starts with 06 00 and is 8 bytes long. Length is not checked
  // against Body, which lets a case announce more bytes than it delivers.
  Bytes Out = {static_cast<uint8_t>(Length), static_cast<uint8_t>(Length >> 8)};
  // GCC 12 at -O3 reports a copy past the short vector's end and a read from nothing (a false
  // -Warray-bounds and -Wstringop-overread of its vector code); the vector grows first.
  ORVEK_GCC_IGNORE("-Warray-bounds")
  ORVEK_GCC_IGNORE("-Wstringop-overread")
  Out.insert(Out.end(), Body.begin(), Body.end());
  // One restore for each of the two ignores above; the pairs have to stay balanced.
  ORVEK_GCC_RESTORE
  ORVEK_GCC_RESTORE
  return Out;
}

// Runs every width through three readers: one that fits exactly, one a byte short and one that
// starts at an odd offset. The values with the top bit set (0xFFFFFFFF, 0x8000000000000001) would
// show a sign extension on the way to 64 bits.
TEST(ReadBuffer, IntegersAtTheExactEndAndOnePast) {
  struct Case {
    int Width;
    Bytes Data;
    uint64_t Value;
    // The check's text is compared literally, blanks included: the 8-byte read words its
    // expression with blanks around the operators, the narrower ones without.
    const char* Expression;
  } Cases[] = {
      {1, {0xAB}, 0xAB, "Position<=Size-1"},
      {2, {0x34, 0x12}, 0x1234, "Position<=Size-2"},
      {4, {0x78, 0x56, 0x34, 0x12}, 0x12345678, "Position<=Size-4"},
      {4, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF, "Position<=Size-4"},
      {8, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, 0x8000000000000001ULL, "Position <= Size - 8"},
      {8, {1, 2, 3, 4, 5, 6, 7, 8}, 0x0807060504030201ULL, "Position <= Size - 8"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Width);
    // Widens each result to 64 bits, so that one expected value type serves all four widths.
    auto Read = [&](TReadBuffer& R) -> uint64_t {
      switch (C.Width) {
        case 1: return R.readU8();
        case 2: return R.readU16();
        case 4: return R.readU32();
        default: return R.readU64();
      }
    };
    // Exactly the width: the read succeeds and the next one fails.
    TReadBuffer Full(C.Data.data(), C.Width);
    EXPECT_EQ(Read(Full), C.Value);
    EXPECT_EQ(Full.Position, C.Width);
    std::string After = "(Position = " + std::to_string(C.Width) + ") (Size = " + std::to_string(C.Width) + ")";
    // Position now equals Size, for width 4 "(Position = 4) (Size = 4)", so even a single byte is
    // refused.
    EXPECT_EQ(Failure([&] { Full.readU8(); }), Check(" " + After, "Position<=Size-1"));

    // One byte short: nothing is read and Position stays.
    TReadBuffer Short(C.Data.data(), C.Width - 1);
    EXPECT_EQ(Failure([&] { Read(Short); }),
              Check(" (Position = 0) (Size = " + std::to_string(C.Width - 1) + ")", C.Expression));
    EXPECT_EQ(Short.Position, 0);

    // Read from an odd offset: no alignment is assumed.
    Bytes Shifted = {0xEE};
    // The extra byte in front moves the value to offset 1. It differs from the first byte of every
    // case, so a read that ignored Position would give a wrong value.
    Shifted.insert(Shifted.end(), C.Data.begin(), C.Data.end());
    TReadBuffer Odd(Shifted.data(), static_cast<int>(Shifted.size()));
    Odd.Position = 1;
    EXPECT_EQ(Read(Odd), C.Value);
  }
}

// Size 0 needs a real address, since the constructor refuses a null pointer. Both text reads fail
// with the 2-byte check because they start with the length field.
TEST(ReadBuffer, EveryReadFailsOnAnEmptyReader) {
  uint8_t Byte = 0;
  char Chars[4];
  TReadBuffer R(&Byte, 0);
  EXPECT_EQ(Failure([&] { R.readU8(); }), Check(" (Position = 0) (Size = 0)", "Position<=Size-1"));
  EXPECT_EQ(Failure([&] { R.readU16(); }), Check(" (Position = 0) (Size = 0)", "Position<=Size-2"));
  EXPECT_EQ(Failure([&] { R.readU32(); }), Check(" (Position = 0) (Size = 0)", "Position<=Size-4"));
  EXPECT_EQ(Failure([&] { R.readU64(); }), Check(" (Position = 0) (Size = 0)", "Position <= Size - 8"));
  EXPECT_EQ(Failure([&] { R.readString(Chars, 4); }), Check(" (Position = 0) (Size = 0)", "Position<=Size-2"));
  // The call throws before there is an array to free; the delete[] only matters if it should
  // return one, which then does not leak.
  EXPECT_EQ(Failure([&] { delete[] R.readNewString(); }), Check(" (Position = 0) (Size = 0)", "Position<=Size-2"));
  EXPECT_EQ(Failure([&] { R.readBytes(&Byte, 1); }),
            Check(" (Position = 0) (Size-Count = -1)", "Position<=Size-Count"));
  // A block of zero bytes fits even here: 0 <= 0-0 holds.
  EXPECT_EQ(Failure([&] { R.readBytes(&Byte, 0); }), "no error");
  EXPECT_EQ(R.Position, 0);
}

// Size and Position are public, so an owner can set them to anything; each access has to judge the
// values it finds.
TEST(ReadBuffer, OutOfRangeCursorsAndSizesAreRefused) {
  Bytes Data(16, 0x55);
  TReadBuffer R(Data.data(), 16);
  // A position that an owner set outside the array.
  R.Position = -1;
  // -1 <= 15 is true, so the printed expression alone would accept this cursor. The refusal shows
  // that a negative Position is tested as well and reported with the same text.
  EXPECT_EQ(Failure([&] { R.readU8(); }), Check(" (Position = -1) (Size = 16)", "Position<=Size-1"));
  R.Position = 17;
  EXPECT_EQ(Failure([&] { R.readU8(); }), Check(" (Position = 17) (Size = 16)", "Position<=Size-1"));
  // A size so negative that Size-Count would wrap in 32 bits.
  R.Position = 0;
  // -2147483647 - 16 is -2147483663, below the smallest int. Wrapped to 32 bits it would be
  // 2147483633 and Position 0 would pass, so the expected number proves that the difference is
  // formed wider.
  R.Size = INT_MIN + 1;
  EXPECT_EQ(Failure([&] { R.readBytes(Data.data(), 16); }),
            Check(" (Position = 0) (Size-Count = -2147483663)", "Position<=Size-Count"));
  EXPECT_EQ(Failure([&] { R.readU64(); }), Check(" (Position = 0) (Size = -2147483647)", "Position <= Size - 8"));
}

// A positive MaxLength counts the terminator: 4 keeps "abc", 6 keeps "abcde", 7 is the first that
// holds all of "abcdef", and 1 leaves room for the zero byte alone. Position ends at 8 (2 for the
// length, 6 for the text) however much was cut, so the next field is read from the right place.
TEST(ReadBuffer, ReadStringCutsToMaxLength) {
  struct Case {
    Bytes Data;
    int MaxLength;
    std::string Expected;
    int Position;
  } Cases[] = {
      {Text(6, "abcdef"), 4, "abc", 8},
      {Text(6, "abcdef"), 6, "abcde", 8},
      {Text(6, "abcdef"), 7, "abcdef", 8},
      {Text(6, "abcdef"), 1, "", 8},
      {Text(6, "abcdef"), -1, "abcdef", 8},
      {Text(6, "abcdef"), INT_MIN, "abcdef", 8},
      {Text(0, ""), 1, "", 2},
      {Text(0, ""), -1, "", 2},
      {Text(3, std::string("\xE4\x00z", 3)), 10, std::string("\xE4\x00z", 3), 5},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.MaxLength);
    // A buffer of exactly MaxLength bytes, so that a write past it is caught.
    std::vector<char> Out(C.MaxLength < 0 ? 65536 : static_cast<size_t>(C.MaxLength), 'X');
    TReadBuffer R(C.Data.data(), static_cast<int>(C.Data.size()));
    R.readString(Out.data(), C.MaxLength);
    // Compared by length, not as a C text, because one case has a zero byte inside the text that
    // has to be copied like any other.
    EXPECT_EQ(std::string(Out.data(), C.Expected.size()), C.Expected);
    EXPECT_EQ(Out[C.Expected.size()], 0);
    EXPECT_EQ(R.Position, C.Position);
  }
}

// The order of the checks shows in Position. A zero MaxLength or a null Buffer is refused before
// the length is consumed, so it stays 0; a body that is too short is noticed only after the length
// was read, so it stays 2.
TEST(ReadBuffer, ReadStringFailures) {
  char Out[16];
  struct Case {
    Bytes Data;
    char* Buffer;
    int MaxLength;
    std::string Failure;
    int Position;
  } Cases[] = {
      {Text(6, "abcdef"), Out, 0, Check(" (MaxLength = 0)", "MaxLength!=0"), 0},
      {Text(6, "abcdef"), nullptr, 16, Check("", "Buffer!=NULL"), 0},
      {{6}, Out, 16, Check(" (Position = 0) (Size = 1)", "Position<=Size-2"), 0},
      // The length says 10 with 9 bytes left: Position stays behind the length.
      {Text(10, "123456789"), Out, 16, Check(" (Position = 2) (Size-Length = 1)", "Position<=Size-Length"), 2},
      {Text(1, ""), Out, 16, Check(" (Position = 2) (Size-Length = 1)", "Position<=Size-Length"), 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Failure);
    TReadBuffer R(C.Data.data(), static_cast<int>(C.Data.size()));
    EXPECT_EQ(Failure([&] { R.readString(C.Buffer, C.MaxLength); }), C.Failure);
    EXPECT_EQ(R.Position, C.Position);
  }
}

// Three texts lie one behind the other: "abc" takes bytes 0 to 4, the empty one 5 and 6, and the
// third claims 5 bytes but has 3.
TEST(ReadBuffer, ReadNewString) {
  Bytes Data = Text(3, "abc");
  Bytes Empty = Text(0, "");
  Data.insert(Data.end(), Empty.begin(), Empty.end());
  Bytes Long = Text(5, "xyz");
  Data.insert(Data.end(), Long.begin(), Long.end());
  TReadBuffer R(Data.data(), static_cast<int>(Data.size()));

  char* First = R.readNewString();
  EXPECT_STREQ(First, "abc");
  delete[] First;
  // An empty text still gives an array of its own, holding just the terminator, which has to be
  // freed too.
  char* Second = R.readNewString();
  EXPECT_STREQ(Second, "");
  delete[] Second;
  EXPECT_EQ(R.Position, 7);
  // The data is 12 bytes long, so Size-Length is 12-5 = 7, while Position is 9 behind the third
  // length field.
  EXPECT_EQ(Failure([&] { delete[] R.readNewString(); }),
            Check(" (Position = 9) (Size-Length = 7)", "Position<=Size-Length"));
  EXPECT_EQ(R.Position, 9);
}

// Count is tested for its sign before the range, so INT_MIN reports "Count>=0" and is never
// subtracted from Size. INT_MAX passes that test and fails the range with 5-2147483647 =
// -2147483642. No failing case moves Position.
TEST(ReadBuffer, ReadBytes) {
  Bytes Data = {1, 2, 3, 4, 5};
  struct Case {
    int Position;
    int Count;
    bool NullBuffer;
    std::string Failure;
    int PositionAfter;
  } Cases[] = {
      {0, 5, false, "no error", 5},
      {2, 3, false, "no error", 5},
      {5, 0, false, "no error", 5},
      {3, 3, false, Check(" (Position = 3) (Size-Count = 2)", "Position<=Size-Count"), 3},
      {0, INT_MAX, false, Check(" (Position = 0) (Size-Count = -2147483642)", "Position<=Size-Count"), 0},
      {0, -1, false, Check(" (Count = -1)", "Count>=0"), 0},
      {2, INT_MIN, false, Check(" (Count = -2147483648)", "Count>=0"), 2},
      {0, 1, true, Check("", "Buffer!=NULL"), 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Failure);
    TReadBuffer R(Data.data(), 5);
    R.Position = C.Position;
    // Exactly Count bytes when the read can succeed. The other counts get one byte, which avoids a
    // huge allocation for INT_MAX and gives the zero count an address that is not null.
    Bytes Out(C.Count > 0 && C.Count <= 5 ? static_cast<size_t>(C.Count) : 1);
    EXPECT_EQ(Failure([&] { R.readBytes(C.NullBuffer ? nullptr : Out.data(), C.Count); }), C.Failure);
    EXPECT_EQ(R.Position, C.PositionAfter);
    if (C.Failure == "no error" && C.Count > 0) {
      EXPECT_EQ(Out, Bytes(Data.begin() + C.Position, Data.begin() + C.Position + C.Count));
    }
  }
}

// Refused in the constructor, so no buffer object exists with a null Data pointer; both classes
// use the same text.
TEST(ReadBuffer, NullDataIsRefused) {
  EXPECT_EQ(Failure([] { TReadBuffer R(nullptr, 4); }), Check("", "data!=NULL"));
  EXPECT_EQ(Failure([] { TWriteBuffer W(nullptr, 4); }), Check("", "data!=NULL"));
}

// The writers take an int and keep its low bits: 0x1FF becomes FF, 0x12345 becomes 45 23, and -1
// fills both bytes of a 16-bit field. Excess bits are dropped without an error; only missing space
// is one.
TEST(WriteBuffer, IntegersAtTheExactEndAndOnePast) {
  struct Case {
    int Width;
    int Value;
    Bytes Expected;
    const char* Expression;
  } Cases[] = {
      {1, 0x1FF, {0xFF}, "Position<=Size-1"},
      {1, -2, {0xFE}, "Position<=Size-1"},
      {2, 0x12345, {0x45, 0x23}, "Position<=Size-2"},
      {2, -1, {0xFF, 0xFF}, "Position<=Size-2"},
      {4, 0x12345678, {0x78, 0x56, 0x34, 0x12}, "Position<=Size-4"},
      {4, INT_MIN, {0, 0, 0, 0x80}, "Position<=Size-4"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Value);
    auto Write = [&](TWriteBuffer& W) {
      switch (C.Width) {
        case 1: W.writeU8(C.Value); break;
        case 2: W.writeU16(C.Value); break;
        default: W.writeU32(C.Value); break;
      }
    };
    Bytes Out(static_cast<size_t>(C.Width), 0xCC);
    TWriteBuffer Full(Out.data(), C.Width);
    Write(Full);
    EXPECT_EQ(Out, C.Expected);
    EXPECT_EQ(Full.Position, C.Width);
    EXPECT_EQ(Failure([&] { Full.writeU8(0); }),
              Check(" (Position = " + std::to_string(C.Width) + ") (Size = " + std::to_string(C.Width) + ")",
                    "Position<=Size-1"));

    // The fill value would reveal a partial write: the space check has to come before the first
    // byte is stored, not between bytes.
    Bytes Untouched(static_cast<size_t>(C.Width), 0xCC);
    TWriteBuffer Short(Untouched.data(), C.Width - 1);
    EXPECT_EQ(Failure([&] { Write(Short); }),
              Check(" (Position = 0) (Size = " + std::to_string(C.Width - 1) + ")", C.Expression));
    EXPECT_EQ(Short.Position, 0);
    EXPECT_EQ(Untouched, Bytes(static_cast<size_t>(C.Width), 0xCC));
  }
}

// Fields of different widths follow each other without padding: two bytes and one fill a buffer of
// 3.
TEST(WriteBuffer, MixedWidthsFillTheBuffer) {
  Bytes Out(3);
  TWriteBuffer W(Out.data(), 3);
  W.writeU16(0x0201);
  W.writeU8(3);
  EXPECT_EQ(Out, (Bytes{1, 2, 3}));
  EXPECT_EQ(Failure([&] { W.writeU8(4); }), Check(" (Position = 3) (Size = 3)", "Position<=Size-1"));
  W.Position = 0;  // the owner begins anew
  W.writeU8(9);
  // Going back to 0 clears nothing; the bytes behind the new Position keep their old content.
  EXPECT_EQ(Out, (Bytes{9, 2, 3}));
}

// Covers both sides of the 16-bit limit. 65535 bytes need a buffer of 65537 with the length field;
// the 65536-byte text gets 70000, so that its length and not the space is what refuses it.
TEST(WriteBuffer, WriteString) {
  std::string Longest(65535, 'x');
  std::string TooLong(65536, 'x');
  struct Case {
    const char* Text;
    int Size;
    std::string Failure;
    int Position;
    Bytes Prefix;  // the first bytes written
  } Cases[] = {
      {"", 2, "no error", 2, {0, 0}},
      {"ab", 4, "no error", 4, {2, 0, 0x61, 0x62}},
      {"\xE4\xF6", 4, "no error", 4, {2, 0, 0xE4, 0xF6}},
      {Longest.c_str(), 65537, "no error", 65537, {0xFF, 0xFF, 'x'}},
      // The length field is written, then the body does not fit.
      {"abc", 4, Check(" (Position = 2) (Size-Length = 1)", "Position<=Size-Length"), 2, {3, 0}},
      {"", 1, Check(" (Position = 0) (Size = 1)", "Position<=Size-2"), 0, {0xCC}},
      // Longer than the length field can say: refused before anything is written.
      {TooLong.c_str(), 70000, Check(" (Length = 65536)", "Length<=65535"), 0, {0xCC, 0xCC}},
      {nullptr, 4, Check("", "s!=NULL"), 0, {0xCC}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Failure);
    Bytes Out(static_cast<size_t>(C.Size), 0xCC);
    TWriteBuffer W(Out.data(), C.Size);
    EXPECT_EQ(Failure([&] { W.writeString(C.Text); }), C.Failure);
    // For "abc" in 4 bytes this is 2: the length field was already written when the body failed 2
    // <= 4-3. Callers cannot take a failed writeString for one that left the buffer unchanged.
    EXPECT_EQ(W.Position, C.Position);
    EXPECT_EQ(Bytes(Out.begin(), Out.begin() + static_cast<long>(C.Prefix.size())), C.Prefix);
  }
}

// The mirror of the ReadBytes cases: the sign of Count first, then the range, and a full buffer
// still takes a block of zero bytes.
TEST(WriteBuffer, WriteBytes) {
  const Bytes Source = {1, 2, 3, 4, 5};
  struct Case {
    int Position;
    int Count;
    bool NullBuffer;
    std::string Failure;
    int PositionAfter;
  } Cases[] = {
      {0, 5, false, "no error", 5},
      {1, 4, false, "no error", 5},
      {5, 0, false, "no error", 5},
      {2, 4, false, Check(" (Position = 2) (Size-Count = 1)", "Position<=Size-Count"), 2},
      {0, -1, false, Check(" (Count = -1)", "Count>=0"), 0},
      {0, INT_MIN, false, Check(" (Count = -2147483648)", "Count>=0"), 0},
      {0, 1, true, Check("", "Buffer!=NULL"), 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Failure);
    Bytes Out(5, 0xCC);
    TWriteBuffer W(Out.data(), 5);
    W.Position = C.Position;
    EXPECT_EQ(Failure([&] { W.writeBytes(C.NullBuffer ? nullptr : Source.data(), C.Count); }), C.Failure);
    EXPECT_EQ(W.Position, C.PositionAfter);
    Bytes Expected(5, 0xCC);
    if (C.Failure == "no error") std::copy(Source.begin(), Source.begin() + C.Count, Expected.begin() + C.Position);
    // The whole buffer is compared, so bytes before Position and behind the block have to be
    // untouched, and a refused call must have written nothing.
    EXPECT_EQ(Out, Expected);
  }
}

// The values lie above the signed range of their width (200, 65000, 4000000000), so a reader that
// treated them as signed would return something else.
TEST(Buffers, WhatTheWriterWritesTheReaderReads) {
  Bytes Out(64);
  TWriteBuffer W(Out.data(), 64);
  W.writeU8(200);
  W.writeU16(65000);
  // The writer's parameter is an int, so the value goes in as -294967296; its 32 bits are the
  // same, and readU32 gives 4000000000 back.
  W.writeU32(static_cast<int>(4000000000u));
  W.writeString("Latin-1 \xDF");
  const uint8_t Block[3] = {7, 8, 9};
  W.writeBytes(Block, 3);

  // Size is what was written, not the 64 bytes of the array, so reading too far would throw
  // instead of returning the zeros behind it.
  TReadBuffer R(Out.data(), W.Position);
  EXPECT_EQ(R.readU8(), 200);
  EXPECT_EQ(R.readU16(), 65000);
  EXPECT_EQ(R.readU32(), 4000000000u);
  char Text[32];
  R.readString(Text, -1);
  EXPECT_STREQ(Text, "Latin-1 \xDF");
  uint8_t Back[3];
  R.readBytes(Back, 3);
  EXPECT_EQ(Bytes(Back, Back + 3), Bytes(Block, Block + 3));
  // Nothing is left over: both sides agree on the length of every field, not only on the values.
  EXPECT_EQ(R.Position, R.Size);
}

}  // namespace

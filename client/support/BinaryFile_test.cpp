#include "support/BinaryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/MyException.h"
#include "support/Regex.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The message of the TMyException that Action throws with the locations
// ("BinaryFile.cpp <line>") replaced by "@"; "no error" when it throws
// nothing.
std::string Failure(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const TMyException& E) {
    return std::regex_replace(E.getErrorMessage(), std::regex("BinaryFile\\.cpp [0-9]+"), "@");
  }
  return "no error";
}

// A fresh folder under the system's temporary folder, removed afterwards.
class BinaryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device Random;
    for (int Try = 0; Try < 100 && Folder.empty(); ++Try) {
      fs::path Candidate = fs::temp_directory_path() / ("orvek-binaryfile-" + std::to_string(Random()));
      if (fs::create_directory(Candidate)) Folder = Candidate;
    }
    ASSERT_FALSE(Folder.empty());
  }
  void TearDown() override {
    if (!Folder.empty()) fs::remove_all(Folder);
  }

  std::string Path(const std::string& Name) const { return (Folder / Name).string(); }

  std::string WriteFile(const std::string& Name, const Bytes& Content) const {
    std::string P = Path(Name);
    std::ofstream Out(P, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Content.data()), static_cast<std::streamsize>(Content.size()));
    return P;
  }

  static Bytes ReadFile(const std::string& P) {
    std::ifstream In(P, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

  fs::path Folder;
};

// The reader tests run over both ways of opening: reads from the file, and
// reads from the whole file held in memory, which must not differ.
void OpenIn(TBinaryReader& R, const std::string& P, bool Whole) {
  if (Whole)
    R.OpenWhole(P.c_str());
  else
    R.Open(P.c_str());
}

TEST_F(BinaryFile, ReaderNumbersAndStrings) {
  struct Case {
    Bytes Content;
    std::function<std::string(TBinaryReader&)> Read;
    std::string Expected;  // the value in decimal, the text, or the error
  } Cases[] = {
      {{0xFE}, [](TBinaryReader& R) { return std::to_string(R.ReadByte()); }, "254"},
      {{0x34, 0x12}, [](TBinaryReader& R) { return std::to_string(R.ReadWord()); }, "4660"},
      {{0x01, 0x02, 0x00, 0x00}, [](TBinaryReader& R) { return std::to_string(R.ReadQuad()); }, "513"},
      {{0x00, 0x00, 0x00, 0x01}, [](TBinaryReader& R) { return std::to_string(R.ReadQuad()); }, "16777216"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, [](TBinaryReader& R) { return std::to_string(R.ReadQuad()); }, "4294967295"},
      {{0x00, 0x00}, [](TBinaryReader& R) { return std::string(std::unique_ptr<char[]>(R.ReadString()).get()); }, ""},
      {{0x03, 0x00, 'a', 0xE4, 'c'},
       [](TBinaryReader& R) { return std::string(std::unique_ptr<char[]>(R.ReadString()).get()); },
       "a\xE4"
       "c"},
  };
  for (const bool Whole : {false, true})
    for (const auto& C : Cases) {
      SCOPED_TRACE(Whole ? "whole" : "file");
      SCOPED_TRACE(C.Expected);
      std::string P = WriteFile("numbers", C.Content);
      TBinaryReader R;
      OpenIn(R, P, Whole);
      EXPECT_EQ(C.Read(R), C.Expected);
      EXPECT_TRUE(R.Eof());
      EXPECT_EQ(R.Tell(), static_cast<int>(C.Content.size()));
      R.Close();
    }
}

TEST_F(BinaryFile, ReaderRunsOutOfData) {
  struct Case {
    Bytes Content;
    std::function<void(TBinaryReader&)> Read;
    std::string Tail;  // what follows the first location
  } Cases[] = {
      {{}, [](TBinaryReader& R) { R.ReadByte(); }, ": out of data, reason:\n"},
      {{0x01}, [](TBinaryReader& R) { R.ReadWord(); }, ": exception occurred, reason:\n@: out of data, reason:\n"},
      {{1, 2, 3}, [](TBinaryReader& R) { R.ReadQuad(); }, ": exception occurred, reason:\n@: out of data, reason:\n"},
      {{0x03, 0x00, 'a', 'b'},
       [](TBinaryReader& R) { delete[] R.ReadString(); },
       ": exception occurred, reason:\n@: out of data (Count = 3), reason:\n"},
      {{0x03},
       [](TBinaryReader& R) { delete[] R.ReadString(); },
       ": exception occurred, reason:\n@: exception occurred, reason:\n@: out of data, reason:\n"},
      {{1, 2, 3, 4},
       [](TBinaryReader& R) {
         uint8_t B[5];
         R.ReadBytes(B, 5);
       },
       ": out of data (Count = 5), reason:\n"},
  };
  for (const bool Whole : {false, true})
    for (const auto& C : Cases) {
      SCOPED_TRACE(Whole ? "whole" : "file");
      SCOPED_TRACE(C.Tail);
      std::string P = WriteFile("short", C.Content);
      TBinaryReader R;
      OpenIn(R, P, Whole);
      EXPECT_EQ(Failure([&] { C.Read(R); }), "@" + C.Tail + P);
      R.Close();
    }
}

TEST_F(BinaryFile, ReaderSeekTellEof) {
  for (const bool Whole : {false, true}) {
    SCOPED_TRACE(Whole ? "whole" : "file");
    std::string P = WriteFile("seek", {10, 11, 12, 13});
    TBinaryReader R;
    OpenIn(R, P, Whole);
    EXPECT_FALSE(R.Eof());
    R.Seek(2);
    EXPECT_EQ(R.Tell(), 2);
    EXPECT_EQ(R.ReadByte(), 12);
    EXPECT_EQ(R.ReadByte(), 13);
    EXPECT_TRUE(R.Eof());
    R.Seek(0);
    EXPECT_FALSE(R.Eof());
    EXPECT_EQ(R.ReadByte(), 10);
    EXPECT_EQ(Failure([&] { R.Seek(-1); }), "@: negative offset (Offset = -1), reason:\n" + P);
    EXPECT_EQ(R.Tell(), 1);
    R.Seek(100);  // past the end: only the next read fails
    EXPECT_TRUE(R.Eof());
    EXPECT_EQ(Failure([&] { R.ReadByte(); }), "@: out of data, reason:\n" + P);
    R.Close();

    std::string Empty = WriteFile("empty", {});
    OpenIn(R, Empty, Whole);
    EXPECT_TRUE(R.Eof());
    R.Close();
    R.Close();  // allowed without a file
  }
}

// A file larger than the first room of the memory; opening twice and a
// missing file fail as with Open.
TEST_F(BinaryFile, ReaderWholeFileLargeAndErrors) {
  Bytes Content(200003);
  for (size_t I = 0; I < Content.size(); ++I) Content[I] = uint8_t(I * 31 + I / 256);
  const std::string P = WriteFile("large", Content);
  TBinaryReader R;
  R.OpenWhole(P.c_str());
  Bytes Read(Content.size() - 3);
  R.ReadBytes(Read.data(), static_cast<int>(Read.size()));
  EXPECT_EQ(Read, Bytes(Content.begin(), Content.end() - 3));
  EXPECT_EQ(R.ReadWord(), Content[200000] | Content[200001] << 8);
  EXPECT_EQ(Failure([&] { R.ReadWord(); }), "@: exception occurred, reason:\n@: out of data, reason:\n" + P);
  EXPECT_TRUE(R.Eof());
  EXPECT_EQ(Failure([&] { R.Open(P.c_str()); }), "@: file still open, reason:\n" + P);
  R.Close();
  const std::string Missing = Path("missing");
  EXPECT_EQ(Failure([&] { R.OpenWhole(Missing.c_str()); }), "@: failed to open file, reason:\n" + Missing);
  EXPECT_EQ(Failure([&] { R.ReadByte(); }), "@: no file open");
}

// Taking a run of bytes at once: the bytes in place, or nothing taken when
// fewer are left (and never from the file itself, nor after a seek past the
// end), so that the reads that follow fail as they would.
TEST_F(BinaryFile, ReaderTakesBytesOfAWholeFile) {
  const std::string P = WriteFile("take", {1, 2, 3, 4, 5});
  TBinaryReader R;
  R.OpenWhole(P.c_str());
  EXPECT_EQ(R.ReadByte(), 1);
  const uint8_t* Taken = R.TakeBytes(3);
  ASSERT_NE(Taken, nullptr);
  EXPECT_EQ(Bytes(Taken, Taken + 3), (Bytes{2, 3, 4}));
  EXPECT_EQ(R.TakeBytes(2), nullptr);
  EXPECT_EQ(R.Tell(), 4);
  EXPECT_EQ(R.ReadByte(), 5);
  EXPECT_EQ(R.TakeBytes(1), nullptr);
  R.Seek(9);
  EXPECT_EQ(R.TakeBytes(1), nullptr);
  R.Close();
  R.Open(P.c_str());
  EXPECT_EQ(R.TakeBytes(1), nullptr);
  EXPECT_EQ(R.ReadByte(), 1);
}

TEST_F(BinaryFile, ReaderReadBytesChecksInOrder) {
  for (const bool Whole : {false, true}) {
    SCOPED_TRACE(Whole ? "whole" : "file");
    std::string P = WriteFile("bytes", {1, 2, 3});
    TBinaryReader R;
    uint8_t Out[3] = {};
    // Without a file the count is still tested first.
    EXPECT_EQ(Failure([&] { R.ReadBytes(Out, -1); }), "@: assertion failed (Count = -1), reason:\nCount>=0");
    EXPECT_EQ(Failure([&] { R.ReadBytes(nullptr, 1); }), "@: no file open");
    OpenIn(R, P, Whole);
    EXPECT_EQ(Failure([&] { R.ReadBytes(nullptr, 1); }), "@: Buffer==NULL");
    R.ReadBytes(Out, 0);
    R.ReadBytes(Out, 3);
    EXPECT_EQ(Bytes(Out, Out + 3), (Bytes{1, 2, 3}));
    R.Close();
  }
}

TEST_F(BinaryFile, NoFileOpen) {
  TBinaryReader R;
  const std::string None = "@: no file open";
  const std::string Chained = "@: exception occurred, reason:\n" + None;
  EXPECT_EQ(Failure([&] { R.ReadByte(); }), None);
  EXPECT_EQ(Failure([&] { R.ReadWord(); }), Chained);
  EXPECT_EQ(Failure([&] { R.ReadQuad(); }), Chained);
  EXPECT_EQ(Failure([&] { delete[] R.ReadString(); }), "@: exception occurred, reason:\n" + Chained);
  EXPECT_EQ(Failure([&] { R.Seek(0); }), None);
  EXPECT_EQ(Failure([&] { R.Tell(); }), None);
  EXPECT_EQ(Failure([&] { R.Eof(); }), None);

  TBinaryWriter W;
  uint8_t Block[1] = {0};
  EXPECT_EQ(Failure([&] { W.Flush(); }), None);
  EXPECT_EQ(Failure([&] { W.WriteBytes(Block, 1); }), None);
  EXPECT_EQ(Failure([&] { W.WriteBytes(Block, 0); }), None);
  EXPECT_EQ(Failure([&] { W.WriteString("x"); }), "@: exception occurred, reason:\n" + None);
  EXPECT_EQ(Failure([&] { W.Close(); }), "no error");
}

TEST_F(BinaryFile, OpenFailures) {
  std::string P = WriteFile("present", {1});
  std::string Missing = Path("missing");
  TBinaryReader R;
  EXPECT_EQ(Failure([&] { R.Open(Missing.c_str()); }), "@: failed to open file, reason:\n" + Missing);
  EXPECT_EQ(Failure([&] { R.Eof(); }), "@: no file open");
  R.Open(P.c_str());
  EXPECT_EQ(Failure([&] { R.Open(Missing.c_str()); }), "@: file still open, reason:\n" + P);
  EXPECT_EQ(R.ReadByte(), 1);  // the first file stays open
  R.Close();

  TBinaryWriter W;
  std::string NoFolder = Path("no/such/folder");
  EXPECT_EQ(Failure([&] { W.Open(NoFolder.c_str()); }), "@: failed to open file, reason:\n" + NoFolder);
  W.Open(Path("out").c_str());
  EXPECT_EQ(Failure([&] { W.Open(P.c_str()); }), "@: file still open, reason:\n" + Path("out"));
  W.Close();
  EXPECT_EQ(ReadFile(P), Bytes{1});  // not emptied by the refused Open
}

TEST_F(BinaryFile, ErrorsNameAtMost259CharactersOfTheFileName) {
  fs::path Deep = Folder;
  for (int i = 0; i < 3; ++i) Deep /= std::string(100, static_cast<char>('a' + i));
  fs::create_directories(Deep);
  std::string P = (Deep / "file").string();
  ASSERT_GT(P.size(), 259u);
  std::ofstream(P).close();
  TBinaryReader R;
  R.Open(P.c_str());
  EXPECT_EQ(Failure([&] { R.ReadByte(); }), "@: out of data, reason:\n" + P.substr(0, 259));
  R.Close();
}

TEST_F(BinaryFile, WriterKeepsTheOrderOfBufferedAndDirectBytes) {
  std::string P = Path("order");
  std::ofstream(P) << "old content that Open empties";
  TBinaryWriter W;
  W.Open(P.c_str());
  W.WriteWord(0x1234);
  const uint8_t Block[3] = {0xA0, 0xA1, 0xA2};
  W.WriteBytes(Block, 3);
  W.WriteByte(0x55);
  W.WriteQuad(0x01020304);
  W.WriteBytes(Block, 0);
  W.WriteString("");
  W.WriteString("ab");
  W.Close();
  EXPECT_EQ(ReadFile(P), (Bytes{0x34, 0x12, 0xA0, 0xA1, 0xA2, 0x55, 4, 3, 2, 1, 0, 0, 2, 0, 'a', 'b'}));

  // And the reader reads it back.
  TBinaryReader R;
  R.Open(P.c_str());
  EXPECT_EQ(R.ReadWord(), 0x1234);
  uint8_t Back[3];
  R.ReadBytes(Back, 3);
  EXPECT_EQ(R.ReadByte(), 0x55);
  EXPECT_EQ(R.ReadQuad(), 0x01020304u);
  delete[] R.ReadString();
  std::unique_ptr<char[]> Text(R.ReadString());
  EXPECT_STREQ(Text.get(), "ab");
  EXPECT_TRUE(R.Eof());
  R.Close();
}

TEST_F(BinaryFile, WriterStrings) {
  struct Case {
    size_t Length;
    std::string Failure;
    Bytes Head;  // the bytes in front of the text
  } Cases[] = {
      {300, "no error", {0x2C, 0x01}},
      {65535, "no error", {0xFF, 0xFF}},
      {65536, "@: exception occurred, reason:\n@: assertion failed (Length = 65536), reason:\nLength<=65535", {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Length);
    std::string P = Path("string");
    std::string Text(C.Length, 'z');
    TBinaryWriter W;
    W.Open(P.c_str());
    EXPECT_EQ(Failure([&] { W.WriteString(Text.c_str()); }), C.Failure);
    W.Close();
    Bytes Expected = C.Head;
    if (C.Failure == "no error") Expected.insert(Expected.end(), Text.begin(), Text.end());
    EXPECT_EQ(ReadFile(P), Expected);
  }
  TBinaryWriter W;
  W.Open(Path("null").c_str());
  EXPECT_EQ(Failure([&] { W.WriteString(nullptr); }),
            "@: exception occurred, reason:\n@: assertion failed, reason:\nText!=NULL");
  const uint8_t Block[1] = {0};
  EXPECT_EQ(Failure([&] { W.WriteBytes(Block, -1); }), "@: assertion failed (Count = -1), reason:\nCount>=0");
  EXPECT_EQ(Failure([&] { W.WriteBytes(nullptr, 1); }), "@: Buffer==NULL");
  W.Close();
  EXPECT_TRUE(ReadFile(Path("null")).empty());
}

TEST_F(BinaryFile, WriterBufferFlushesWhenFull) {
  // Without a file the bytes wait in the buffer; the 8096th byte flushes it,
  // which meets the missing file.
  TBinaryWriter W;
  for (int i = 0; i < TBinaryWriter::BUFFER_SIZE - 1; ++i) W.WriteByte(static_cast<uint8_t>(i));
  EXPECT_EQ(Failure([&] { W.WriteByte(0xEE); }), "@: no file open");
  // The full buffer stays full: the next byte is refused, not written past it.
  EXPECT_EQ(Failure([&] { W.WriteByte(0xEF); }), "@: no file open");
  // Open leaves the buffer alone, so the kept bytes reach the file.
  std::string P = Path("full");
  W.Open(P.c_str());
  W.WriteByte(0x42);
  W.Close();
  Bytes Content = ReadFile(P);
  ASSERT_EQ(Content.size(), static_cast<size_t>(TBinaryWriter::BUFFER_SIZE) + 1);
  EXPECT_EQ(Content[0], 0);
  EXPECT_EQ(Content[255], 255);
  EXPECT_EQ(Content[TBinaryWriter::BUFFER_SIZE - 1], 0xEE);
  EXPECT_EQ(Content[TBinaryWriter::BUFFER_SIZE], 0x42);
}

TEST_F(BinaryFile, WriterReportsAFullDevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    // A full buffer cannot be flushed; Close fails the same way and keeps the
    // file open (the destructor lets it go).
    TBinaryWriter W;
    W.Open("/dev/full");
    for (int i = 0; i < TBinaryWriter::BUFFER_SIZE - 1; ++i) W.WriteByte(0);
    EXPECT_EQ(Failure([&] { W.WriteByte(0); }),
              "@: failed to write file (m_BufferFillState = 8096), reason:\n/dev/full");
    EXPECT_NE(Failure([&] { W.Close(); }), "no error");
  }
  {
    // A block written directly.
    TBinaryWriter W;
    W.Open("/dev/full");
    std::vector<uint8_t> Block(1 << 16);
    EXPECT_EQ(Failure([&] { W.WriteBytes(Block.data(), 1 << 16); }),
              "@: failed to write file (Count = 65536), reason:\n/dev/full");
  }
  {
    // A few bytes that the stream takes and only fails to write when it is
    // closed: the loss is reported and the file is closed.
    TBinaryWriter W;
    W.Open("/dev/full");
    W.WriteQuad(7);
    EXPECT_EQ(Failure([&] { W.Close(); }), "@: failed to write file, reason:\n/dev/full");
    EXPECT_EQ(Failure([&] { W.Close(); }), "no error");
  }
}

}  // namespace

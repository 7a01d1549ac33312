// Reads an arbitrary file with TBinaryReader. The first byte of the input
// picks the read pattern and seek offsets come from the data; the rest is the
// file. Every read either succeeds or raises TMyException.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/BinaryFile.h"
#include "support/MyException.h"

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

// One file for the whole run, removed at exit.
struct TScratchFile {
  TScratchFile() {
    std::random_device Random;
    Path = (std::filesystem::temp_directory_path() /
            ("orvek-binaryreader-fuzz-" + std::to_string(Random()) + std::to_string(Random())))
               .string();
  }
  ~TScratchFile() {
    std::error_code Ignored;
    std::filesystem::remove(Path, Ignored);
  }
  std::string Path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratchFile Scratch;
  if (Size == 0 || Size > (1u << 16)) return 0;
  uint8_t Pattern = Data[0];
  {
    std::ofstream Out(Scratch.Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Data + 1), static_cast<std::streamsize>(Size - 1));
  }
  const int FileSize = static_cast<int>(Size - 1);

  TBinaryReader Reader;
  Reader.Open(Scratch.Path.c_str());
  for (int Step = 0; Step < 64; ++Step) {
    int Before = Reader.Tell();
    Require(Before >= 0);
    bool AtEnd = Reader.Eof();
    Require(AtEnd == (Before >= FileSize));
    try {
      switch ((Pattern >> (Step % 4 * 2)) & 3) {
        case 0: Reader.ReadByte(); break;
        case 1: Reader.ReadQuad(); break;
        case 2: {
          std::unique_ptr<char[]> Text(Reader.ReadString());
          Require(Text != nullptr);
          break;
        }
        default: {
          // A seek to a 16-bit offset from the data (often past the end),
          // then a block whose length comes from the data.
          int Offset = Reader.ReadWord();
          Reader.Seek(Offset);
          int Count = (Offset & 0xFF) - 16;
          std::vector<uint8_t> Block(Count > 0 ? static_cast<size_t>(Count) : 1);
          Reader.ReadBytes(Block.data(), Count);
          Require(Count == 0 || (Count > 0 && Offset + Count <= FileSize));
          break;
        }
      }
    } catch (const TMyException&) {
      // Go on from a place inside the file.
      Reader.Seek(FileSize > 0 ? Step % FileSize : 0);
    }
  }
  Reader.Close();
  return 0;
}

/*
 * Runs delta patches and whole-file writes against real files and compares the bytes on disk. Each
 * test gets its own temporary folder from the fixture, writes an old file there, applies a patch
 * given as raw command bytes, and reads back the new copy. The old content is a counting pattern,
 * so the expected output is cut from it with Slice and joined with Cat. Failing patches are
 * checked for their result and for what they leave on disk.
 */
#include "protocol/Patches.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

class PatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number and the test name together keep the folders of parallel runs apart.
    Folder = std::filesystem::temp_directory_path() / ("orvek-patch-" + std::to_string(std::random_device()()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    OldPath = (Folder / "old.dat").string();
    NewPath = (Folder / "new.bak").string();
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  static void Write(const std::string& Path, const TBytes& Bytes) {
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  }
  static TBytes Read(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A missing file also reads as empty, so
    // tests that must tell the two apart ask NewFileExists.
    return TBytes(std::istreambuf_iterator<char>(In), {});
  }
  bool Apply(const TBytes& Patch, uint32_t Signature = 0) {
    return ApplyPatchToFile(OldPath.c_str(), NewPath.c_str(), Patch.data(), static_cast<int>(Patch.size()), Signature);
  }
  bool NewFileExists() const { return std::filesystem::exists(NewPath); }

  std::filesystem::path Folder;
  std::string OldPath, NewPath;
};

// Old file bytes 0, 1, 2, ... (mod 251).
TBytes Counting(size_t Count, uint8_t Offset = 0) {
  TBytes Bytes(Count);
  // 251 is no divisor of 256 or 65536, so a copy from an offset wrong by such a step yields
  // different bytes.
  for (size_t i = 0; i < Count; ++i) Bytes[i] = static_cast<uint8_t>((i + Offset) % 251);
  return Bytes;
}

TBytes Cat(std::initializer_list<TBytes> Parts) {
  TBytes Out;
  for (const TBytes& P : Parts) Out.insert(Out.end(), P.begin(), P.end());
  return Out;
}

TBytes Slice(const TBytes& B, size_t From, size_t Count) {
  return TBytes(B.begin() + long(From), B.begin() + long(From + Count));
}

TEST_F(PatchTest, CommandsAndLengthCodes) {
  const TBytes Old = Counting(70000);
  const TBytes Big = Counting(65536, 7);
  // A command byte decodes as in 0x7E: the top bits 01 are skip, the low bits 62 announce two
  // length bytes, and 00 01 gives 256. Replace also moves on in the old file, so the copy after
  // "replace 2" starts at offset 2.
  const struct {
    const char* Name;
    TBytes Patch;
    TBytes Expected;
  } Cases[] = {
      {"copy 5", {0x05}, Slice(Old, 0, 5)},
      {"copy 5 with a length byte", {0x3D, 0x05}, Slice(Old, 0, 5)},
      {"skip 256 then copy 3", {0x7E, 0x00, 0x01, 0x03}, Slice(Old, 256, 3)},
      {"insert 3", {0x83, 9, 8, 7}, {9, 8, 7}},
      {"replace 2 then copy 2", {0xC2, 0xAA, 0xBB, 0x02}, Cat({{0xAA, 0xBB}, Slice(Old, 2, 2)})},
      {"replace 65536 with four length bytes, copy 1", Cat({{0xFF, 0x00, 0x00, 0x01, 0x00}, Big, {0x01}}),
       Cat({Big, Slice(Old, 65536, 1)})},
      {"copy 8096", {0x3E, 0xA0, 0x1F}, Slice(Old, 0, 8096)},
      {"copy 16192", {0x3E, 0x40, 0x3F}, Slice(Old, 0, 16192)},
      {"copy 0", {0x00}, {}},
      {"empty patch", {}, {}},
      {"skip past the end without a later copy", {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 1}, {1}},
  };
  for (const auto& C : Cases) {
    Write(OldPath, Old);
    // Without this, the result of the case before could pass for this one.
    std::filesystem::remove(NewPath);
    EXPECT_TRUE(Apply(C.Patch)) << C.Name;
    EXPECT_EQ(Read(NewPath), C.Expected) << C.Name;
  }
}

TEST_F(PatchTest, SignatureTest) {
  Write(OldPath, {0x34, 0x12, 0x00, 0x00, 0x55});
  // A mismatch creates no temporary file.
  EXPECT_FALSE(Apply({0x05}, 0x1235));
  EXPECT_FALSE(NewFileExists());
  // A match copies from offset 0.
  EXPECT_TRUE(Apply({0x05}, 0x1234));
  EXPECT_EQ(Read(NewPath), (TBytes{0x34, 0x12, 0x00, 0x00, 0x55}));
  // A file too short for a signature fails.
  Write(OldPath, {0x34});
  // The patch is empty, so only the signature check can fail here: it needs four bytes and the
  // file has one.
  EXPECT_FALSE(Apply({}, 0x34));
}

TEST_F(PatchTest, Failures) {
  Write(OldPath, Counting(10));
  const struct {
    const char* Name;
    TBytes Patch;
    // The copy is created before the commands run, so a command that fails still leaves a file.
    bool LeavesPartialCopy;
  } Cases[] = {
      {"copy past the end", {0x03, 0x0A}, true},
      {"skip then copy past the end", {0x48, 0x03}, true},
      {"insert data missing", {0x84, 1, 2}, true},
      {"length bytes missing", {0x3F, 0x01, 0x00}, true},
      {"huge insert length", {0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 1}, true},
  };
  for (const auto& C : Cases) {
    std::filesystem::remove(NewPath);
    EXPECT_FALSE(Apply(C.Patch)) << C.Name;
    EXPECT_EQ(NewFileExists(), C.LeavesPartialCopy) << C.Name;
  }
  // The partial copy of the first case holds what came before the failure.
  std::filesystem::remove(NewPath);
  // Inserts three bytes, then asks for 11 from a file of ten; nothing of that copy reaches the
  // output.
  EXPECT_FALSE(Apply({0x83, 7, 7, 7, 0x0B}));
  EXPECT_EQ(Read(NewPath), (TBytes{7, 7, 7}));

  // A missing old file, or a temporary file that cannot be created.
  std::filesystem::remove(OldPath);
  std::filesystem::remove(NewPath);
  EXPECT_FALSE(Apply({}));
  // The old file must open before the new one is created.
  EXPECT_FALSE(NewFileExists());
  Write(OldPath, Counting(10));
  EXPECT_FALSE(ApplyPatchToFile(OldPath.c_str(), (Folder / "missing" / "x.bak").c_str(), nullptr, 0, 0));
}

TEST_F(PatchTest, WholeFile) {
  const TBytes Data = Counting(1000);
  EXPECT_TRUE(WriteDataToFile(NewPath.c_str(), Data.data(), 1000));
  EXPECT_EQ(Read(NewPath), Data);
  // Writing nothing over the 1000 bytes must truncate the file, and null data is accepted with
  // size 0.
  EXPECT_TRUE(WriteDataToFile(NewPath.c_str(), nullptr, 0));
  EXPECT_TRUE(NewFileExists());
  EXPECT_TRUE(Read(NewPath).empty());
  EXPECT_FALSE(WriteDataToFile((Folder / "missing" / "x.bak").c_str(), Data.data(), 10));
}

}  // namespace

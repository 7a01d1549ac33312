#include "support/XTEA.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> FromHex(const std::string& Hex) {
  std::vector<uint8_t> Bytes;
  for (size_t I = 0; I + 1 < Hex.size(); I += 2) {
    Bytes.push_back(uint8_t(std::stoul(Hex.substr(I, 2), nullptr, 16)));
  }
  return Bytes;
}

// The published vectors write every 32-bit word big-endian; the frames hold
// the same words little-endian. Reversing each group of four bytes turns one
// layout into the other.
std::vector<uint8_t> SwapWords(std::vector<uint8_t> Bytes) {
  for (size_t I = 0; I + 4 <= Bytes.size(); I += 4) {
    std::swap(Bytes[I], Bytes[I + 3]);
    std::swap(Bytes[I + 1], Bytes[I + 2]);
  }
  return Bytes;
}

// Published XTEA vectors (key, plain, cipher) in their big-endian layout.
const struct {
  const char* Key;
  const char* Plain;
  const char* Cipher;
} PublishedVectors[] = {
    {"000102030405060708090a0b0c0d0e0f", "4142434445464748", "497df3d072612cb5"},
    {"000102030405060708090a0b0c0d0e0f", "4141414141414141", "e78f2d13744341d8"},
    {"000102030405060708090a0b0c0d0e0f", "5a5b6e278948d77f", "4141414141414141"},
    {"00000000000000000000000000000000", "4142434445464748", "a0390589f8b8efa5"},
    {"00000000000000000000000000000000", "4141414141414141", "ed23375a821a8c2d"},
    {"00000000000000000000000000000000", "70e1225d6e4e7655", "4141414141414141"},
    {"00000000000000000000000000000000", "0000000000000000", "dee9d4d8f7131ed9"},
};

TEST(XTEA, PublishedVectorsInLittleEndianLayout) {
  for (const auto& V : PublishedVectors) {
    SCOPED_TRACE(V.Plain);
    TXTEASymmetricKey Key;
    Key.setKey(SwapWords(FromHex(V.Key)).data());
    const auto Plain = SwapWords(FromHex(V.Plain));
    const auto Cipher = SwapWords(FromHex(V.Cipher));
    auto Block = Plain;
    Key.encryptBlock(Block.data());
    EXPECT_EQ(Block, Cipher);
    Key.decryptBlock(Block.data());
    EXPECT_EQ(Block, Plain);
  }
}

TEST(XTEA, ZeroKeyAndZeroBlock) {
  TXTEASymmetricKey Key;  // key words 0 until a key is installed
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Key.getKeyWord(I), 0u);
  std::array<uint8_t, 8> Block{};
  Key.encryptBlock(Block.data());
  EXPECT_EQ(Block, (std::array<uint8_t, 8>{0xd8, 0xd4, 0xe9, 0xde, 0xd9, 0x1e, 0x13, 0xf7}));
  Key.decryptBlock(Block.data());
  EXPECT_EQ(Block, (std::array<uint8_t, 8>{}));
}

TEST(XTEA, KeyBytesAreLittleEndianWords) {
  uint8_t Bytes[16];
  for (int I = 0; I < 16; ++I) Bytes[I] = uint8_t(I);
  TXTEASymmetricKey Key;
  Key.setKey(Bytes);
  EXPECT_EQ(Key.getKeyWord(0), 0x03020100u);
  EXPECT_EQ(Key.getKeyWord(1), 0x07060504u);
  EXPECT_EQ(Key.getKeyWord(2), 0x0b0a0908u);
  EXPECT_EQ(Key.getKeyWord(3), 0x0f0e0d0cu);
  TXTEASymmetricKey Words;
  Words.setKeyWords(0x03020100u, 0x07060504u, 0x0b0a0908u, 0x0f0e0d0cu);
  uint8_t A[8] = {1, 2, 3, 4, 5, 6, 7, 8}, B[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Key.encryptBlock(A);
  Words.encryptBlock(B);
  EXPECT_EQ(0, std::memcmp(A, B, 8));
  Key.clear();
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Key.getKeyWord(I), 0u);
}

TEST(XTEA, BlocksAreIndependentAndRoundTrip) {
  std::mt19937 Random(7);
  for (int Round = 0; Round < 50; ++Round) {
    uint8_t KeyBytes[16];
    for (auto& B : KeyBytes) B = uint8_t(Random());
    TXTEASymmetricKey Key;
    Key.setKey(KeyBytes);
    // A frame of two equal blocks and a different one: equal blocks give equal
    // cipher blocks, every block comes back unchanged.
    uint8_t Frame[24];
    for (int I = 0; I < 8; ++I) Frame[I] = Frame[I + 8] = uint8_t(Random());
    for (int I = 16; I < 24; ++I) Frame[I] = uint8_t(Random());
    uint8_t Original[24];
    std::memcpy(Original, Frame, sizeof(Frame));
    for (int Offset = 0; Offset < 24; Offset += 8) Key.encryptBlock(Frame + Offset);
    EXPECT_EQ(0, std::memcmp(Frame, Frame + 8, 8));
    EXPECT_NE(0, std::memcmp(Frame, Original, 8));
    for (int Offset = 0; Offset < 24; Offset += 8) Key.decryptBlock(Frame + Offset);
    EXPECT_EQ(0, std::memcmp(Frame, Original, sizeof(Frame)));
  }
}

// Every lane width against the single-block code, over runs of 1 to 300
// blocks (every remainder of the groups of 4, 8 and 16), each at an odd
// offset as the frames put them (the blocks start behind six header bytes).
TEST(XTEA, EveryLaneWidthMatchesSingleBlocks) {
  const TXTEALanes Widths[] = {TXTEALanes::Single, TXTEALanes::SSE2, TXTEALanes::AVX2};
  std::mt19937 Random(39);
  for (const TXTEALanes Lanes : Widths) {
    SCOPED_TRACE(static_cast<int>(Lanes));
    if (!HasXTEALanes(Lanes)) {
      // A processor without the width runs the narrower one in its place.
      ::testing::Test::RecordProperty("skipped_lane_width", static_cast<int>(Lanes));
      continue;
    }
    for (size_t Count = 1; Count <= 300; ++Count) {
      SCOPED_TRACE(Count);
      uint8_t KeyBytes[16];
      for (auto& B : KeyBytes) B = uint8_t(Random());
      TXTEASymmetricKey Key;
      Key.setKey(KeyBytes);
      std::vector<uint8_t> Frame(6 + 8 * Count + 3);
      for (auto& B : Frame) B = uint8_t(Random());
      std::vector<uint8_t> Expected = Frame;
      for (size_t I = 0; I < Count; ++I) Key.encryptBlock(Expected.data() + 6 + 8 * I);
      std::vector<uint8_t> Run = Frame;
      Key.encryptBlocks(Run.data() + 6, Count, Lanes);
      ASSERT_EQ(Run, Expected) << "encrypt";  // the bytes around the run stay as they were
      Key.decryptBlocks(Run.data() + 6, Count, Lanes);
      ASSERT_EQ(Run, Frame) << "decrypt";
    }
  }
}

// The published vectors in every lane position: a run repeats the vectors of
// one key, so that each vector sits in every lane of every width.
TEST(XTEA, EveryLaneWidthGivesThePublishedVectors) {
  const TXTEALanes Widths[] = {TXTEALanes::Single, TXTEALanes::SSE2, TXTEALanes::AVX2};
  for (const TXTEALanes Lanes : Widths) {
    if (!HasXTEALanes(Lanes)) continue;  // recorded by the test above
    SCOPED_TRACE(static_cast<int>(Lanes));
    for (const char* KeyHex : {"000102030405060708090a0b0c0d0e0f", "00000000000000000000000000000000"}) {
      std::vector<std::vector<uint8_t>> Plain, Cipher;
      for (const auto& V : PublishedVectors) {
        if (std::string(V.Key) != KeyHex) continue;
        Plain.push_back(SwapWords(FromHex(V.Plain)));
        Cipher.push_back(SwapWords(FromHex(V.Cipher)));
      }
      TXTEASymmetricKey Key;
      Key.setKey(SwapWords(FromHex(KeyHex)).data());
      for (size_t Count = 1; Count <= 300; ++Count) {
        SCOPED_TRACE(Count);
        std::vector<uint8_t> Run, Expected;
        for (size_t I = 0; I < Count; ++I) {
          Run.insert(Run.end(), Plain[I % Plain.size()].begin(), Plain[I % Plain.size()].end());
          Expected.insert(Expected.end(), Cipher[I % Cipher.size()].begin(), Cipher[I % Cipher.size()].end());
        }
        const std::vector<uint8_t> Original = Run;
        Key.encryptBlocks(Run.data(), Count, Lanes);
        ASSERT_EQ(Run, Expected);
        Key.decryptBlocks(Run.data(), Count, Lanes);
        ASSERT_EQ(Run, Original);
      }
    }
  }
}

TEST(XTEA, FastestLanesAreRunnableAndTheDefault) {
  EXPECT_TRUE(HasXTEALanes(TXTEALanes::Single));
  EXPECT_TRUE(HasXTEALanes(GetFastestXTEALanes()));
#if defined(__x86_64__)
  EXPECT_TRUE(HasXTEALanes(TXTEALanes::SSE2));
#endif
  TXTEASymmetricKey Key;
  Key.setKeyWords(1, 2, 3, 4);
  std::vector<uint8_t> A(8 * 37), B;
  for (size_t I = 0; I < A.size(); ++I) A[I] = uint8_t(I * 13);
  B = A;
  Key.encryptBlocks(A.data(), 37);
  Key.encryptBlocks(B.data(), 37, GetFastestXTEALanes());
  EXPECT_EQ(A, B);
  Key.decryptBlocks(A.data(), 37);
  Key.decryptBlocks(B.data(), 37, TXTEALanes::Single);
  EXPECT_EQ(A, B);
}

}  // namespace

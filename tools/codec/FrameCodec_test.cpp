#include "tools/codec/FrameCodec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace tools::codec;

TEST(FrameCodec, Adler32KnownValues) {
  const char* Text = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(Text), std::strlen(Text)), 0x11E60398u);
  EXPECT_EQ(Adler32(nullptr, 0), 1u);
  // Long runs of 0xFF reach the modulus many times.
  TBytes Ones(100000, 0xFF);
  uint32_t A = 1, B = 0;
  for (uint8_t Byte : Ones) {
    A = (A + Byte) % 65521;
    B = (B + A) % 65521;
  }
  EXPECT_EQ(Adler32(Ones), (B << 16) | A);
}

TEST(FrameCodec, XteaReferenceVector) {
  // Key words 00010203 04050607 08090A0B 0C0D0E0F, plain words 41424344
  // 45464748, cipher words 497DF3D0 72612CB5; the words are stored
  // little-endian in the block.
  const TKey Key{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F};
  uint8_t Block[8] = {0x44, 0x43, 0x42, 0x41, 0x48, 0x47, 0x46, 0x45};
  XteaEncrypt(Key, Block);
  const uint8_t Expected[8] = {0xD0, 0xF3, 0x7D, 0x49, 0xB5, 0x2C, 0x61, 0x72};
  EXPECT_EQ(0, std::memcmp(Block, Expected, 8));
  XteaDecrypt(Key, Block);
  const uint8_t Plain[8] = {0x44, 0x43, 0x42, 0x41, 0x48, 0x47, 0x46, 0x45};
  EXPECT_EQ(0, std::memcmp(Block, Plain, 8));
}

TEST(FrameCodec, EncryptedFramesRoundTripWithTheirPadding) {
  const TKey Key{1, 2, 3, 4};
  struct TCase {
    size_t Payload;
    size_t FrameLength;
    size_t Padding;
  };
  const TCase Cases[] = {{1, 14, 5}, {6, 14, 0}, {7, 22, 7}, {0, 14, 6}};
  for (const auto& Case : Cases) {
    TBytes Payload(Case.Payload, 0x5A);
    const TBytes Frame = EncodeFrame(Key, Payload, TBytes(8, 0xEE));
    EXPECT_EQ(Frame.size(), Case.FrameLength);
    const auto Decoded = DecodeFrame(Key, Frame);
    ASSERT_TRUE(Decoded.Frame) << Decoded.Error;
    EXPECT_EQ(Decoded.Frame->Payload, Payload);
    EXPECT_EQ(Decoded.Frame->Padding, TBytes(Case.Padding, 0xEE));
    EXPECT_EQ(Decoded.Frame->Size, Case.FrameLength - 2);
  }
}

TEST(FrameCodec, DecodingRefusesBrokenFrames) {
  const TKey Key{9, 9, 9, 9};
  TBytes Frame = EncodeFrame(Key, {1, 2, 3});
  TBytes Flipped = Frame;
  Flipped[9] ^= 0x10;
  EXPECT_EQ(DecodeFrame(Key, Flipped).Error, "checksum mismatch");
  TBytes Short(Frame.begin(), Frame.end() - 1);
  EXPECT_EQ(DecodeFrame(Key, Short).Error, "size field does not match the frame");
  // A payload length beyond the blocks.
  TBytes Body = {0xFF, 0x00, 1, 2, 3, 4, 5, 6};
  TBytes Long;
  PutU16(Long, 12);
  PutU32(Long, Adler32(Body));
  Long.insert(Long.end(), Body.begin(), Body.end());
  EXPECT_EQ(DecodeUnencryptedFrame(Long).Error, "payload length beyond the frame");
}

TEST(FrameCodec, PlainFramesAndStreamSplitting) {
  const TBytes Payload = {0x01, 0xAA, 0xBB};
  const TBytes Frame = EncodePlainFrame(Payload);
  ASSERT_EQ(Frame.size(), 9u);
  EXPECT_EQ(Frame[0], 7);
  const auto Decoded = DecodePlainFrame(Frame);
  ASSERT_TRUE(Decoded.Frame);
  EXPECT_EQ(Decoded.Frame->Payload, Payload);
  EXPECT_EQ(Decoded.Frame->Checksum, Adler32(Payload));

  TBytes Stream = Frame;
  Stream.insert(Stream.end(), Frame.begin(), Frame.end());
  Stream.insert(Stream.end(), Frame.begin(), Frame.begin() + 4);
  TBytes Rest;
  const auto Frames = SplitFrames(Stream, &Rest);
  EXPECT_EQ(Frames.size(), 2u);
  EXPECT_EQ(Rest.size(), 4u);
}

}  // namespace

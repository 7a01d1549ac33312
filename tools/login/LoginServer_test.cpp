/*
 * Builds a login request by hand and runs it through decoding and checking, then compares patch
 * commands with literal bytes. The builder fills two plain blocks, encrypts each and sets them
 * between the unencrypted fields, so the decoder is measured against a layout it did not produce
 * itself. The patch test needs no key.
 */
#include "tools/login/LoginServer.h"

#include <gtest/gtest.h>

namespace tools::login {
namespace {

// A login request as the protocol lays it out, built here by hand.
TBytes BuildRequest(const keys::TKeyPair& Key, const std::string& Account, size_t InfoSize) {
  keys::TBlock First{};
  // Byte 0 of the block keeps its zero, so the fields start at 1. The lambda below advances this
  // same counter, which is why it goes back to 1 before the second block.
  size_t At = 1;
  for (int i = 0; i < 16; ++i) First[At++] = uint8_t(i + 1);
  auto Text = [&](keys::TBlock& B, const std::string& T) {
    B[At++] = uint8_t(T.size());
    B[At++] = 0;
    for (char c : T) B[At++] = uint8_t(c);
  };
  Text(First, Account);
  Text(First, "pw");
  if (InfoSize == 47)
    for (int i = 0; i < 47; ++i) First[At++] = uint8_t(200 + i % 50);
  else
    First[At++] = 255;
  keys::TBlock Second{};
  At = 1;
  Text(Second, "tok");
  Second[At++] = 1;
  // Read with the low byte first, A0 to A3 become 0xA3A2A1A0 and A4 to A7 become 0xA7A6A5A4.
  for (int i = 0; i < 8; ++i) Second[At++] = uint8_t(0xA0 + i);

  TBytes Out{0x01};
  codec::PutU16(Out, 2);
  codec::PutU16(Out, 1100);
  codec::PutU32(Out, 1100);
  for (uint32_t S : {7u, 8u, 9u}) codec::PutU32(Out, S);
  codec::PutU8(Out, 0);
  const keys::TBlock E1 = keys::EncryptBlock(Key, First);
  Out.insert(Out.end(), E1.begin(), E1.end());
  codec::PutU8(Out, 0);
  codec::PutU8(Out, 1);
  codec::PutString(Out, "GL");
  codec::PutString(Out, "1.0");
  const keys::TBlock E2 = keys::EncryptBlock(Key, Second);
  Out.insert(Out.end(), E2.begin(), E2.end());
  return Out;
}

TEST(LoginServer, DecodesAndChecksARequest) {
  const keys::TKeyPair Key = keys::GenerateKeyPair(5);
  const auto R = DecodeLoginRequest(Key, BuildRequest(Key, "acc", 47));
  ASSERT_TRUE(R);
  EXPECT_EQ(R->Account, "acc");
  EXPECT_EQ(R->Password, "pw");
  EXPECT_EQ(R->SystemInformation.size(), 47u);
  EXPECT_EQ(R->Token, "tok");
  EXPECT_EQ(R->FeaturesEDX, 0xA3A2A1A0u);
  EXPECT_EQ(R->Key[15], 16);
  TExpectedLogin Want{"acc", "pw", "tok", R->SystemInformation, 1, 0xA3A2A1A0u, 0xA7A6A5A4u, 7, 8, 9, 0,
                      1,     "GL", "1.0"};
  EXPECT_TRUE(CheckLoginRequest(*R, Want).empty());
  Want.Password = "other";
  EXPECT_EQ(CheckLoginRequest(*R, Want), std::vector<std::string>{"password differs"});

  const auto Long = DecodeLoginRequest(Key, BuildRequest(Key, std::string(70, 'a'), 1));
  ASSERT_TRUE(Long);
  EXPECT_TRUE(Long->SystemInformation.empty());

  std::string Error;
  // The byte removed belongs to the second encrypted block, which is then one byte short.
  TBytes Cut = BuildRequest(Key, "acc", 47);
  Cut.pop_back();
  EXPECT_FALSE(DecodeLoginRequest(Key, Cut, &Error));
  EXPECT_FALSE(Error.empty());
}

TEST(LoginServer, PatchCommandLengths) {
  EXPECT_EQ(PatchCopy(5), (TBytes{0x05}));
  EXPECT_EQ(PatchCopy(61), (TBytes{0x3D, 61}));
  // 256 does not fit in one byte, so the length follows as two, low byte first.
  EXPECT_EQ(PatchSkip(256), (TBytes{0x7E, 0x00, 0x01}));
  EXPECT_EQ(PatchInsert({1, 2, 3}), (TBytes{0x83, 1, 2, 3}));
  EXPECT_EQ(PatchReplace(TBytes(70000)).size(), 5u + 70000);
  // 1000 bytes in blocks of 300 give 300, 300, 300 and 100; with the begin packet that makes five.
  const auto Packets = PatchPackets(2, TBytes(1000), true, 300);
  ASSERT_EQ(Packets.size(), 5u);
  EXPECT_EQ(Packets[0], (TBytes{0x1F, 2, 0xE8, 0x03, 0, 0}));
  EXPECT_EQ(Packets[4].size(), 3u + 100);
}

}  // namespace
}  // namespace tools::login

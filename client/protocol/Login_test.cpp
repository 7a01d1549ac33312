// The login request and the game login, decoded with the test server's own
// reader and the test private key.
#include "protocol/Login.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sys/Entropy.h"
#include "protocol/Network.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/TRandomNumberGenerator.h"
#include "support/tsysteminformation.h"
#include "tools/codec/FrameCodec.h"
#include "tools/login/LoginServer.h"
#include "world/Objects.h"

namespace {

using tools::login::TBytes;

// Generated on first use and then shared by the tests of this process. SetUp installs its modulus
// for the client to encrypt with, and the decoders use the same pair to open the blocks.
const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(1100);
  return Key;
}

// Each test starts with the test modulus installed, fixed system data and a sink that collects
// frames in Sent. Nothing empties Sent within a test, so a test that sends twice clears it before
// SentPayload or Request is used again.
class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TInstallSettings Install = GetDefaultInstallSettings();
    Install.PublicModulus = TestKey().Modulus;
    SetInstallSettings(Install);
    // The sink holds a pointer to this fixture. TearDown has to remove it, or a later send would
    // write into a destroyed object.
    SetFrameSink([this](const uint8_t* Frame, int Length) {
      Sent.emplace_back(Frame, Frame + Length);
      return Length;
    });
    TSystemInformation& Info = GetSystemInformation();
    Info.m_OSVersion = OS_LINUX_UNKNOWN;
    Info.m_FeaturesEDX = 0x11223344;
    Info.m_FeaturesECX = 0x55667788;
    Info.m_Direct3D9Usable = false;
    Info.m_OpenGLUsable = true;
    Info.m_GLRenderer = "Mesa llvmpipe";
    Info.m_GLVersion = "4.5";
    Settings.StayLoggedDefault = true;
    GamemasterFlag = false;
  }
  void TearDown() override {
    SetFrameSink(nullptr);
    SetInstallSettings(GetDefaultInstallSettings());
  }

  // The payload of the one plain frame sent.
  TBytes SentPayload() {
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // The check for an empty list then keeps back() from running on an empty vector.
    EXPECT_EQ(Sent.size(), 1u);
    if (Sent.empty()) return {};
    const auto Decoded = tools::codec::DecodePlainFrame(Sent.back());
    EXPECT_TRUE(Decoded.Frame) << Decoded.Error;
    return Decoded.Frame ? Decoded.Frame->Payload : TBytes();
  }
  // A request that can't be decoded records a failure and yields a default one, so the calling
  // test runs on without dereferencing an empty result.
  tools::login::TLoginRequest Request() {
    std::string Error;
    const auto R = tools::login::DecodeLoginRequest(TestKey(), SentPayload(), &Error);
    EXPECT_TRUE(R) << Error;
    return R ? *R : tools::login::TLoginRequest();
  }
  static std::array<uint8_t, 16> InstalledKey() {
    std::array<uint8_t, 16> Bytes{};
    // Each key word is taken lowest byte first: a word 0x04030201 gives the bytes 1, 2, 3, 4.
    for (int w = 0; w < 4; ++w)
      for (int b = 0; b < 4; ++b) Bytes[size_t(4 * w + b)] = uint8_t(SymmetricKey.getKeyWord(w) >> (8 * b));
    return Bytes;
  }
  static TBytes SystemInformationBytes() {
    TBytes Bytes(SYSTEM_INFORMATION_SIZE);
    WriteSystemInformation(Bytes.data());
    return Bytes;
  }

  std::vector<TBytes> Sent;
};

// An empty string means that no TMyException was thrown; an exception of another type passes
// through to the test framework.
std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const TMyException& E) {
    return E.getErrorMessage();
  }
  return "";
}

TEST_F(LoginTest, LoginRequestLayout) {
  SendLogin("account", "secret", "123456", 0x44332211, 0x88776655, 0xCCBBAA99);
  const TBytes Payload = SentPayload();
  // The sum is 300: a plain head of 22 bytes, the first block at 22 to 149, the two graphics texts
  // with what precedes them at 150 to 171, and the second block at 172 to 299.
  ASSERT_EQ(Payload.size(), 1u + 2 + 2 + 4 + 12 + 1 + 128 + 1 + 1 + 2 + 13 + 2 + 3 + 128);
  const TBytes Head(Payload.begin(), Payload.begin() + 22);
  EXPECT_EQ(Head, (TBytes{0x01, 0x02, 0x00, 0x4C, 0x04, 0x4C, 0x04, 0x00, 0x00, 0x11, 0x22,
                          0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0x00}));
  const TBytes Middle(Payload.begin() + 150, Payload.begin() + 150 + 22);
  EXPECT_EQ(Middle, (TBytes{0x00, 0x01, 13,  0,   'M', 'e', 's', 'a', ' ', 'l', 'l',
                            'v',  'm',  'p', 'i', 'p', 'e', 3,   0,   '4', '.', '5'}));

  const auto R = Request();
  // First block: 0, the installed key, account, password, system information.
  const auto& B1 = R.FirstBlock;
  EXPECT_EQ(B1[0], 0);
  EXPECT_EQ(R.Key, InstalledKey());
  EXPECT_TRUE(std::equal(R.Key.begin(), R.Key.end(), B1.begin() + 1));
  // The texts start at 17, after the zero byte and the 16 key bytes. The account takes 2 + 7 bytes
  // and the password 2 + 6, so the system information starts at 34 and its 47 bytes end before 81.
  EXPECT_EQ(TBytes(B1.begin() + 17, B1.begin() + 34),
            (TBytes{7, 0, 'a', 'c', 'c', 'o', 'u', 'n', 't', 6, 0, 's', 'e', 'c', 'r', 'e', 't'}));
  EXPECT_EQ(TBytes(B1.begin() + 34, B1.begin() + 81), SystemInformationBytes());
  // Second block: 0, token, stay logged in, the two processor words.
  const auto& B2 = R.SecondBlock;
  EXPECT_EQ(TBytes(B2.begin(), B2.begin() + 18),
            (TBytes{0, 6, 0, '1', '2', '3', '4', '5', '6', 1, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}));
}

TEST_F(LoginTest, FirstBlockAtItsLimits) {
  // Names of the maximum lengths leave room for the system information:
  // it takes bytes 80 to 126.
  SendLogin(std::string(30, 'a').c_str(), std::string(29, 'p').c_str(), "", 0, 0, 0);
  // 1 + 16 + (2 + 30) + (2 + 29) = 80, and 80 + 47 = 127, which still fits the 128 bytes of the
  // block.
  auto R = Request();
  EXPECT_EQ(R.FirstBlockEnd, 127);
  EXPECT_EQ(TBytes(R.FirstBlock.begin() + 80, R.FirstBlock.begin() + 127), SystemInformationBytes());
  // Longer texts: the byte 255 stands in its place.
  Sent.clear();
  // Two letters more move the start to 82, and 82 + 47 = 129 no longer fits.
  SendLogin(std::string(32, 'a').c_str(), std::string(29, 'p').c_str(), "", 0, 0, 0);
  R = Request();
  EXPECT_TRUE(R.SystemInformation.empty());
  EXPECT_EQ(R.FirstBlock[82], 255);
}

TEST_F(LoginTest, EmptyTokenAndStayLoggedInSetting) {
  Settings.StayLoggedDefault = false;
  SendLogin("a", "b", "", 0, 0, 0);
  const auto R = Request();
  EXPECT_EQ(TBytes(R.SecondBlock.begin(), R.SecondBlock.begin() + 4), (TBytes{0, 0, 0, 0}));
  // The zero byte, an empty text of 2 length bytes, the setting and two words of 4 bytes: 1 + 2 +
  // 1 + 8 = 12.
  EXPECT_EQ(R.SecondBlockEnd, 12);
  Settings.StayLoggedDefault = true;
}

TEST_F(LoginTest, KeysAndFillerAreNewEachTimeAndComeFromTheGenerator) {
  static int EntropyCalls = 0;
  // An earlier test in the same process may already have started the generator; then no entropy is
  // drawn here and the call count below says nothing.
  const bool Fresh = !GetRandomNumberGenerator().isStarted();
  const auto Previous = platform::sys::SetEntropySource([](void* Buffer, size_t Size) {
    ++EntropyCalls;
    std::memset(Buffer, 0x5A, Size);
    return true;
  });
  // Copied before the request is sent, so the copy yields the same numbers as the original. The
  // key must be the first 16 of them, which shows that nothing else is drawn before it.
  TRandomNumberGenerator Copy = GetRandomNumberGenerator();
  SendLogin("a", "b", "", 0, 0, 0);
  const auto First = Request();
  std::array<uint8_t, 16> Expected{};
  for (uint8_t& Byte : Expected) Byte = uint8_t(Copy.getNumber());
  EXPECT_EQ(First.Key, Expected);
  if (Fresh) {
    // The generator took its 32 bytes from the operating system's source
    // before the first key byte (the copy did the same).
    EXPECT_EQ(EntropyCalls, 2);
  }
  platform::sys::SetEntropySource(Previous);

  Sent.clear();
  SendLogin("a", "b", "", 0, 0, 0);
  const auto Second = Request();
  EXPECT_NE(First.Key, Second.Key);
  // With one-letter texts the contents end at 17 + 3 + 3 + 47 = 70, so the bytes from 100 on are
  // filler.
  EXPECT_NE(TBytes(First.FirstBlock.begin() + 100, First.FirstBlock.end()),
            TBytes(Second.FirstBlock.begin() + 100, Second.FirstBlock.end()));
  EXPECT_EQ(Second.Key, InstalledKey());
}

TEST_F(LoginTest, WithoutAModulusNothingIsSent) {
  SetInstallSettings(GetDefaultInstallSettings());
  const std::string Error = ErrorOf([] { SendLogin("a", "b", "", 0, 0, 0); });
  EXPECT_NE(Error.find("Asymmetric encryption for login server failed, reason:\n"
                       "the installation settings hold no public modulus"),
            std::string::npos)
      << Error;
  EXPECT_TRUE(Sent.empty());
  // A null account name is refused by its own check, even though no modulus is installed here
  // either.
  EXPECT_NE(ErrorOf([] { SendLogin(nullptr, "b", "", 0, 0, 0); }).find("AccountName!=NULL"), std::string::npos);
}

TEST_F(LoginTest, GameLoginLayout) {
  ObjectTypeSignature = 0xABCD1234;
  GamemasterFlag = true;
  SendGameLogin("Knight", "session-key", 0x01020304, 0x7F);
  std::string Error;
  const auto G = tools::login::DecodeGameLogin(TestKey(), SentPayload(), &Error);
  ASSERT_TRUE(G) << Error;
  const TBytes Payload = SentPayload();
  // Only the low 16 bits of the signature are sent: 0xABCD1234 appears as 0x34, 0x12.
  EXPECT_EQ(TBytes(Payload.begin(), Payload.begin() + 12),
            (TBytes{0x0A, 0x02, 0x00, 0x4C, 0x04, 0x4C, 0x04, 0x00, 0x00, 0x34, 0x12, 0x00}));
  EXPECT_EQ(Payload.size(), 12u + 128);
  EXPECT_EQ(G->Key, InstalledKey());
  EXPECT_EQ(G->Block[17], 1);
  EXPECT_EQ(G->SessionKey, "session-key");
  EXPECT_EQ(G->CharacterName, "Knight");
  EXPECT_EQ(G->ChallengeValue, 0x01020304u);
  EXPECT_EQ(G->ChallengeByte, 0x7F);
  GamemasterFlag = false;
  Sent.clear();
  SendGameLogin("Knight", "", 0, 0);
  // Byte 17 follows the zero byte and the 16 key bytes and carries the gamemaster flag.
  EXPECT_EQ(tools::login::DecodeGameLogin(TestKey(), SentPayload())->Block[17], 0);
}

TEST_F(LoginTest, GameLoginRefusesLongNamesBeforeDrawingAnything) {
  GetRandomNumberGenerator().getNumber();  // started, so that a copy goes on alike
  TRandomNumberGenerator Copy = GetRandomNumberGenerator();
  const std::string Error = ErrorOf([] { SendGameLogin(std::string(30, 'n'), "key", 0, 0); });
  EXPECT_NE(Error.find("(CharacterName.size() = 30), reason:\nCharacterName.size() < CHARACTER_NAME_LENGTH"),
            std::string::npos)
      << Error;
  EXPECT_TRUE(Sent.empty());
  // If the refused call had drawn even one number, the generator and its copy would now differ.
  EXPECT_EQ(GetRandomNumberGenerator().getNumber(), Copy.getNumber());
  SendGameLogin(std::string(29, 'n'), "key", 0, 0);
  EXPECT_EQ(Sent.size(), 1u);
  // Session key and name together may take 101 bytes.
  Sent.clear();
  // 29 + 73 = 102 bytes is one too many; 29 + 72 = 101 just passes.
  EXPECT_NE(ErrorOf([] { SendGameLogin(std::string(29, 'n'), std::string(73, 'k'), 0, 0); }), "");
  EXPECT_TRUE(Sent.empty());
  SendGameLogin(std::string(29, 'n'), std::string(72, 'k'), 0, 0);
  EXPECT_EQ(Sent.size(), 1u);
}

TEST_F(LoginTest, BlockBufferWipesItself) {
  TLoginBlock Block;
  // Random contents first, so that the zeros found afterwards can only come from wipe.
  Block.fillRandom();
  Block.wipe();
  EXPECT_TRUE(std::all_of(Block.data(), Block.data() + LOGIN_BLOCK_SIZE, [](uint8_t B) { return B == 0; }));
}

}  // namespace

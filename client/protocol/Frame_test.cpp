// The frame layer: what FinishCommand sends is decoded with the test codec
// (independent code); received frames are placed in the receive buffer as
// the socket would cut them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "tools/codec/FrameCodec.h"

namespace {

using tools::codec::TBytes;
namespace codec = tools::codec;

// Checks both directions of the frame layer against a separate codec. Outgoing commands end in a
// frame sink that stores them in Sent, where they are decoded or compared with the codec's own
// encoding; incoming frames are built by the codec, copied into the global receive buffer and read
// back with GetCommand and the field readers. Since the connection's key, state, buffers and
// counters are global, the fixture sets them before each test and detaches its sink and padding
// source afterwards. Failures are compared by the innermost text of the exception.
const uint8_t KEY_BYTES[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                               0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSymmetricKey(KEY_BYTES);
    Key = codec::KeyFromBytes(KEY_BYTES);
    SetFrameSink([this](const uint8_t* Frame, int Length) {
      Sent.emplace_back(Frame, Frame + Length);
      return Length;
    });
    // Padding becomes predictable: the source hands out 0xA0, 0xA1 and so on, one value per
    // padding byte.
    PaddingByte = 0xA0;
    SetPaddingSource([this] { return PaddingByte++; });
    SetConnectionState(GAME_RUNNING);
    // Drops whatever an earlier test left unread; otherwise the next GetCommand would go on in an
    // old frame.
    NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
  }
  // The sink and the padding source capture this fixture, so they must not outlive it.
  void TearDown() override {
    SetFrameSink(nullptr);
    SetPaddingSource(nullptr);
    SetConnectionState(OFFLINE);
  }

  // Places whole frames in the receive buffer as the socket's cutting does.
  void Receive(const TBytes& Bytes) {
    ASSERT_LE(NextToWrite + static_cast<int>(Bytes.size()), RECEIVE_BUFFER_SIZE);
    std::memcpy(ReceiveBuffer + NextToWrite, Bytes.data(), Bytes.size());
    NextToWrite += static_cast<int>(Bytes.size());
    // Marks everything as complete, so callers must pass whole frames. Repeated calls queue frames
    // one behind the other.
    CompleteBytes = NextToWrite;
  }
  // Seven padding bytes are the most a frame can need; the encoder takes only as many as fill the
  // last block.
  TBytes ServerFrame(const TBytes& Payload) { return codec::EncodeFrame(Key, Payload, {1, 2, 3, 4, 5, 6, 7}); }

  // The innermost text of an error chain.
  static std::string Innermost(const TMyException& Error) {
    const std::string Message = Error.getErrorMessage();
    // The chain puts one error on each line with the cause last, so the text after the last line
    // break is the innermost one.
    const size_t Line = Message.rfind('\n');
    return Line == std::string::npos ? Message : Message.substr(Line + 1);
  }
  template <typename F>
  std::string FailureOf(F Action) {
    try {
      Action();
    } catch (const TMyException& Error) {
      return Innermost(Error);
    }
    // An ordinary text, so a missing exception shows up as a readable mismatch in the comparison.
    return "no error";
  }

  codec::TKey Key{};
  std::vector<TBytes> Sent;
  uint8_t PaddingByte = 0;
};

TEST_F(FrameTest, EncryptedCommandsHaveTheGoldenLayout) {
  struct TCase {
    size_t Payload;  // type byte included
    size_t FrameLength;
    size_t Padding;
  };
  // The payload length (2 bytes) and the payload are padded to a multiple of 8, then 6 bytes of
  // size and checksum are added. Payload 7: 2 + 7 = 9, padded by 7 to 16, frame 22. Payload 6
  // fills its block exactly and gets no padding.
  const TCase Cases[] = {{1, 14, 5}, {6, 14, 0}, {7, 22, 7}};
  for (const auto& Case : Cases) {
    Sent.clear();
    PaddingByte = 0xA0;
    BeginCommand(0x64);
    // Starts at 1 because BeginCommand has already written the type byte, which counts as payload.
    for (size_t I = 1; I < Case.Payload; ++I) AddByte(static_cast<int>(I));
    EXPECT_EQ(FinishCommand(true), static_cast<int>(Case.FrameLength));
    ASSERT_EQ(Sent.size(), 1u);
    const TBytes& Frame = Sent[0];
    ASSERT_EQ(Frame.size(), Case.FrameLength);
    const auto Decoded = codec::DecodeFrame(Key, Frame);
    ASSERT_TRUE(Decoded.Frame) << Decoded.Error;
    EXPECT_EQ(Decoded.Frame->Size, Case.FrameLength - 2);
    EXPECT_EQ(Decoded.Frame->PayloadLength, Case.Payload);
    TBytes Payload = {0x64};
    for (size_t I = 1; I < Case.Payload; ++I) Payload.push_back(static_cast<uint8_t>(I));
    EXPECT_EQ(Decoded.Frame->Payload, Payload);
    TBytes Padding;
    for (size_t I = 0; I < Case.Padding; ++I) Padding.push_back(static_cast<uint8_t>(0xA0 + I));
    EXPECT_EQ(Decoded.Frame->Padding, Padding);
    // Byte for byte what the independent encoder makes of the same content.
    EXPECT_EQ(Frame, codec::EncodeFrame(Key, Payload, Padding));
  }
}

TEST_F(FrameTest, ChecksumIsTakenOverTheEncryptedBytes) {
  BeginCommand(0x1E);
  AddU32(0xDEADBEEF);
  FinishCommand(true);
  const TBytes& Frame = Sent.at(0);
  // The checksum is stored low byte first. The top byte is widened before its shift, since as a
  // signed int a value from 0x80 up would reach the sign bit.
  const uint32_t Field = Frame[2] | (Frame[3] << 8) | (Frame[4] << 16) | (static_cast<uint32_t>(Frame[5]) << 24);
  EXPECT_EQ(Field, codec::Adler32(Frame.data() + 6, Frame.size() - 6));
  const TBytes Plain =
      codec::EncodeUnencryptedFrame({0x1E, 0xEF, 0xBE, 0xAD, 0xDE}, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
  // The same command left unencrypted gives another sum, so the field cannot have been taken
  // before encryption.
  EXPECT_NE(Field, codec::Adler32(Plain.data() + 6, Plain.size() - 6));
}

TEST_F(FrameTest, GoldenBytesOfATypeOnlyCommand) {
  // Key 00..0F as bytes, command 0x14, padding A0..A4.
  const uint8_t Sequential[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // Replaces only the connection's key; the fixture's Key keeps the old one, so the expected frame
  // is built with its own key.
  SetSymmetricKey(Sequential);
  BeginCommand(0x14);
  FinishCommand(true);
  const TBytes Expected = codec::EncodeFrame(codec::KeyFromBytes(Sequential), {0x14}, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4});
  EXPECT_EQ(Sent.at(0), Expected);
  // The size field leaves itself out: 4 bytes of checksum and one block of 8 make 12, in a frame
  // of 14.
  EXPECT_EQ(Sent.at(0)[0], 12);
  EXPECT_EQ(Sent.at(0)[1], 0);
}

TEST_F(FrameTest, PlainCommandsCarryTheChecksumOfThePayloadAlone) {
  BeginCommand(0x01);
  AddU16(0x0203);
  AddString("ab");
  // A plain frame has neither payload length nor padding: 2 + 4 + 7 payload bytes = 13.
  EXPECT_EQ(FinishCommand(false), 13);
  const TBytes Payload = {0x01, 0x03, 0x02, 0x02, 0x00, 'a', 'b'};
  EXPECT_EQ(Sent.at(0), codec::EncodePlainFrame(Payload));
}

TEST_F(FrameTest, CommandBuilderChecks) {
  EXPECT_EQ(FailureOf([] { BeginCommand(256); }), "In(CommandType,0,255)");
  EXPECT_EQ(FailureOf([] { AddString(nullptr); }), "Text!=NULL");
  EXPECT_EQ(FailureOf([] { AddBlock(nullptr); }), "Buffer!=NULL");
  // 2048 bytes with header and padding at most.
  BeginCommand(1);
  for (int I = 0; I < 2031; ++I) AddByte(0);
  EXPECT_NO_THROW(FinishCommand(true));  // 2040 bytes and 6 of padding: 2046
  BeginCommand(1);
  // With the type byte the payload is 2040 bytes, which together with the 8 header bytes fills all
  // 2048. Each AddByte still succeeds, and only the 6 padding bytes that FinishCommand adds run
  // over the end.
  for (int I = 0; I < 2039; ++I) AddByte(0);
  EXPECT_EQ(FailureOf([] { FinishCommand(true); }), "Position<=Size-1");
}

TEST_F(FrameTest, WithoutSocketTheCommandIsDropped) {
  SetFrameSink(nullptr);
  // With a socket present the command could be sent after all, and the zero results would prove
  // nothing.
  ASSERT_EQ(PlayerSocket, nullptr);
  BeginCommand(0x1E);
  EXPECT_EQ(FinishCommand(true), 0);
  EXPECT_EQ(FinishCommand(false), 0);
}

TEST_F(FrameTest, SizeErrorsHaveTheirTexts) {
  struct TCase {
    int PacketSize;
    const char* Error;
  };
  // A valid size is 4 plus a multiple of 8, at least 12. 13 and 18 leave 9 and 14 bytes for the
  // cipher, which are no whole blocks.
  const TCase Cases[] = {
      {11, "packet size is too small even for one encrypted block (PacketSize = 11)"},
      {13, "packet size does not fit to symmetric encryption (PacketSize = 13)"},
      {18, "packet size does not fit to symmetric encryption (PacketSize = 18)"},
      {0, "packet size is too small even for one encrypted block (PacketSize = 0)"},
  };
  for (const auto& Case : Cases) {
    // Resets the counters by hand, so each frame starts at offset 0 whatever the failed read
    // before it left behind.
    SetUp();
    TBytes Frame(static_cast<size_t>(Case.PacketSize) + 2, 0);
    Frame[0] = static_cast<uint8_t>(Case.PacketSize);
    Receive(Frame);
    const std::string Text = FailureOf([] { GetCommand(); });
    EXPECT_NE(Text.find(Case.Error), std::string::npos) << Text;
  }
  for (int PacketSize : {12, 20}) {
    SetUp();
    // Checksum and payload length take 6 bytes of the size, so 12 and 20 give payloads of 6 and 14
    // bytes that need no padding.
    TBytes Payload(static_cast<size_t>(PacketSize - 6), 0x33);
    Receive(codec::EncodeFrame(Key, Payload));
    EXPECT_EQ(GetCommand(), 0x33) << PacketSize;
  }
}

TEST_F(FrameTest, OneChangedBitFailsTheChecksumBeforeDecryption) {
  TBytes Frame = ServerFrame({0x1E, 1, 2, 3});
  Frame[Frame.size() - 1] ^= 0x01;
  Receive(Frame);
  EXPECT_NE(FailureOf([] { GetCommand(); }).find("checksum is not correct"), std::string::npos);
  EXPECT_EQ(CurrentFrameEnd, 0);  // the bad frame was not removed
}

TEST_F(FrameTest, FramesAreReadPacketByPacketAndFrameByFrame) {
  TBytes First = {0x1E, 0x05, 0x34, 0x12};  // two packets: 0x1E, then 0x05 with a u16
  Receive(ServerFrame(First));
  Receive(ServerFrame({0x07, 0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(GetCommand(), 0x1E);
  EXPECT_EQ(LastPacketHead[0], 0x1E);
  // The payload has 4 bytes, so index 4 lies behind it and must read 0, not the first padding
  // byte, which is 1.
  EXPECT_EQ(LastPacketHead[4], 0);
  EXPECT_EQ(GetCommand(), 0x05);
  EXPECT_EQ(GetU16(), 0x1234);
  EXPECT_EQ(GetCommand(), 0x07);
  EXPECT_EQ(GetU32(), 0x12345678u);
  EXPECT_EQ(GetCommand(), -1);
  EXPECT_EQ(NextToWrite, 0);  // both frames removed
  // Reading past the payload fails in the reader's bound check.
  Receive(ServerFrame({0x07, 0x01}));
  EXPECT_EQ(GetCommand(), 0x07);
  // One payload byte is left and two are needed; the padding behind it must not be read as data.
  EXPECT_EQ(FailureOf([] { GetU16(); }), "Position<=Size-2");
}

TEST_F(FrameTest, AZeroLengthPayloadDoesNotHoldBackTheFramesBehindIt) {
  Receive(ServerFrame({}));
  Receive(ServerFrame({0x42}));
  EXPECT_EQ(GetCommand(), 0x42);
  EXPECT_EQ(GetCommand(), -1);
}

TEST_F(FrameTest, AnOverLongPayloadLengthDoesNotReadIntoTheNextFrame) {
  // A frame whose payload length claims more than its blocks hold.
  TBytes Body = {0xFF, 0x00, 0x09, 0, 0, 0, 0, 0};
  for (size_t Offset = 0; Offset < Body.size(); Offset += 8) codec::XteaEncrypt(Key, &Body[Offset]);
  TBytes Bad;
  codec::PutU16(Bad, 12);
  // The checksum is right for these encrypted bytes, so the frame passes that test and reaches the
  // check of the payload length.
  codec::PutU32(Bad, codec::Adler32(Body));
  Bad.insert(Bad.end(), Body.begin(), Body.end());
  Receive(Bad);
  Receive(ServerFrame({0x42}));
  EXPECT_NE(FailureOf([] {
              GetCommand();
            }).find("payload length does not fit into the frame (PayloadLength = 255) (PacketSize = 12)"),
            std::string::npos);
  EXPECT_EQ(GetCommand(), 0x42);  // the next frame is intact
}

TEST_F(FrameTest, FramesOfTheGameServersFirstAnswerAreNotDecrypted) {
  SetConnectionState(CONNECTED_GAME);
  Receive(codec::EncodeUnencryptedFrame({0x1F, 0x11}));
  Receive(ServerFrame({0x1E}));
  EXPECT_EQ(GetCommand(), 0x1F);
  EXPECT_EQ(GetByte(), 0x11);
  // The second frame was already in the buffer under the old state. Whether it is decrypted is
  // decided when GetCommand opens it, so the state must change before that call.
  SetConnectionState(GAME_RECEIVED);  // the first packet moved the state on
  EXPECT_EQ(GetCommand(), 0x1E);
}

TEST_F(FrameTest, TheLargestEncryptedFrameIsRead) {
  // 65532 is 4 + 8191 * 8; one more block would give 65540, beyond the 16-bit size field.
  const TBytes Payload(65532 - 6, 0x5A);  // PacketSize 65532: the largest that fits the blocks
  const TBytes Frame = ServerFrame(Payload);
  ASSERT_EQ(Frame.size(), 65534u);
  Receive(Frame);
  EXPECT_EQ(GetCommand(), 0x5A);
  std::vector<uint8_t> Rest(Payload.size() - 1);
  GetBytes(Rest.data(), static_cast<int>(Rest.size()));
  EXPECT_EQ(GetCommand(), -1);
}

TEST_F(FrameTest, FieldReaders) {
  TBytes Payload = {0x01};
  codec::PutU8(Payload, 2);
  // A double is sent as a count of decimals and an unsigned value raised by 2147483647: here 12345
  // remains, and two decimals make it 123.45.
  codec::PutU32(Payload, 2147483647u + 12345u);  // 123.45
  codec::PutU8(Payload, 3);
  codec::PutU32(Payload, 0);  // -2147483.647
  codec::PutU8(Payload, 18);
  codec::PutU32(Payload, 2147483647u);  // 0
  codec::PutString(Payload, std::string(40, 'x'));
  codec::PutString(Payload, "new");
  codec::PutU64(Payload, 0x0102030405060708ull);
  codec::PutU8(Payload, 2);
  codec::PutU8(Payload, 19);  // too many decimals
  codec::PutU32(Payload, 0);
  Receive(ServerFrame(Payload));
  EXPECT_EQ(GetCommand(), 0x01);
  EXPECT_DOUBLE_EQ(GetDouble(), 123.45);
  EXPECT_DOUBLE_EQ(GetDouble(), -2147483.647);
  EXPECT_DOUBLE_EQ(GetDouble(), 0.0);
  char Small[30];
  GetString(Small, sizeof(Small));
  // 30 bytes hold 29 characters and the terminator. All 40 sent characters are consumed all the
  // same, or the next string would not read as "new".
  EXPECT_EQ(std::string(Small), std::string(29, 'x'));
  char* New = GetNewString();
  EXPECT_STREQ(New, "new");
  delete[] New;
  EXPECT_EQ(GetU64(), 0x0102030405060708ull);
  // The byte sent is 2: any value but zero counts as true.
  EXPECT_TRUE(GetBool());
  EXPECT_EQ(FailureOf([] { GetDouble(); }), "Decimals<=18");
  EXPECT_EQ(FailureOf([] { GetString(nullptr, 1); }), "Buffer!=NULL");
}

}  // namespace

// Test support of the protocol tests: client commands are captured as the
// socket would send them and decoded with the test codec (independent of
// the client); server packets are placed in the receive buffer as frames,
// encrypted with the same key, for the receive functions to read.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "tools/codec/FrameCodec.h"

namespace protocol_test {

using TBytes = std::vector<uint8_t>;

inline const uint8_t KEY_BYTES[16] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F,
                                      0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

class TProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSymmetricKey(KEY_BYTES);
    Key = tools::codec::KeyFromBytes(KEY_BYTES);
    SetFrameSink([this](const uint8_t* Frame, int Length) {
      Frames.emplace_back(Frame, Frame + Length);
      return Length;
    });
    SetConnectionState(GAME_RUNNING);
    ResetReceiveBuffer();
  }
  void TearDown() override {
    SetFrameSink(nullptr);
    SetConnectionState(OFFLINE);
    ResetReceiveBuffer();
  }

  static void ResetReceiveBuffer() {
    NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
  }

  // The payloads of the commands sent since the last call, decrypted.
  std::vector<TBytes> Sent() {
    std::vector<TBytes> Payloads;
    for (const TBytes& Frame : Frames) {
      auto Decoded = tools::codec::DecodeFrame(Key, Frame);
      EXPECT_TRUE(Decoded.Frame) << Decoded.Error;
      if (Decoded.Frame) Payloads.push_back(Decoded.Frame->Payload);
    }
    Frames.clear();
    return Payloads;
  }

  // Places one frame holding Payload (one or more packets) in the receive
  // buffer and reads the first packet's type, as the dispatcher does.
  int Load(const TBytes& Payload) {
    ResetReceiveBuffer();
    const TBytes Frame = tools::codec::EncodeFrame(Key, Payload, {7, 7, 7, 7, 7, 7, 7});
    EXPECT_LE(Frame.size(), static_cast<size_t>(RECEIVE_BUFFER_SIZE));
    std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
    NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
    return GetCommand();
  }
  // Bytes of the current packet not read yet.
  static int Unread() { return FrameReader.Size - FrameReader.Position; }

  // The innermost line of an error chain, and the whole message.
  template <typename F>
  static std::string FailureOf(F Action) {
    try {
      Action();
    } catch (const TMyException& Error) {
      const std::string Message = Error.getErrorMessage();
      const size_t Line = Message.rfind('\n');
      return Line == std::string::npos ? Message : Message.substr(Line + 1);
    }
    return "no error";
  }
  template <typename F>
  static std::string MessageOf(F Action) {
    try {
      Action();
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    }
    return "no error";
  }

  tools::codec::TKey Key{};
  std::vector<TBytes> Frames;
};

}  // namespace protocol_test

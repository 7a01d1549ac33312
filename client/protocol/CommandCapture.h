// Test fixture of the command tests: every finished frame is captured where
// the socket would take it and decoded with the test codec (independent of
// the client's frame code); a case is a call and the payload that must come
// out of its frame. TCommandCapture puts the capture on top of another
// fixture (one that builds a world to click on, say).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "tools/codec/FrameCodec.h"
#include "world/Walking.h"

template <typename TBase>
class TCommandCapture : public TBase {
 protected:
  using TBytes = tools::codec::TBytes;

  struct TCase {
    const char* Name;
    std::function<void()> Call;
    TBytes Payload;  // type byte first
  };

  void SetUp() override {
    TBase::SetUp();
    static const uint8_t KeyBytes[16] = {0x3C, 0x11, 0x8A, 0x5D, 0x02, 0xE7, 0x49, 0xB0,
                                         0x76, 0x1F, 0xC4, 0x98, 0x2B, 0x63, 0xD5, 0x0E};
    SetSymmetricKey(KeyBytes);
    Key = tools::codec::KeyFromBytes(KeyBytes);
    SetFrameSink([this](const uint8_t* Frame, int Length) {
      Frames.emplace_back(Frame, Frame + Length);
      return Length;
    });
    // Fixed padding: the frames do not depend on the random generator.
    SetPaddingSource([this] { return PaddingByte++; });
    SetConnectionState(GAME_RUNNING);
    SetDefaultSettings();
    AttackTarget = FollowTarget = 0;
    OutfitRequested = false;
    ClearPlayerPath();
  }

  void TearDown() override {
    SetFrameSink(nullptr);
    SetPaddingSource(nullptr);
    SetConnectionState(OFFLINE);
    TBase::TearDown();
  }

  // The payloads of the frames sent so far, each decoded from its encrypted
  // frame; a frame the codec refuses fails the test.
  std::vector<TBytes> Sent() {
    std::vector<TBytes> Payloads;
    for (const TBytes& Frame : Frames) {
      const auto Decoded = tools::codec::DecodeFrame(Key, Frame);
      EXPECT_TRUE(Decoded.Frame) << Decoded.Error;
      if (Decoded.Frame) Payloads.push_back(Decoded.Frame->Payload);
    }
    return Payloads;
  }

  // Runs each case alone and compares the one frame it sent.
  void RunTable(const std::vector<TCase>& Cases) {
    for (const TCase& Case : Cases) {
      SCOPED_TRACE(Case.Name);
      Frames.clear();
      Case.Call();
      const std::vector<TBytes> Payloads = Sent();
      ASSERT_EQ(Payloads.size(), 1u);
      EXPECT_EQ(Payloads[0], Case.Payload);
    }
  }

  // The error that Action raised ("no error" when none); nothing may have
  // been sent then.
  std::string FailureOf(const std::function<void()>& Action) {
    Frames.clear();
    std::string Message = "no error";
    try {
      Action();
    } catch (const TMyException& Error) {
      Message = Error.getErrorMessage();
    }
    EXPECT_TRUE(Frames.empty());
    return Message;
  }

  // The last line of an error chain: the reason of the innermost error.
  static std::string Innermost(const std::string& Message) {
    const size_t Line = Message.rfind('\n');
    return Line == std::string::npos ? Message : Message.substr(Line + 1);
  }

  static void SetPath(std::initializer_list<int> Steps) {
    ClearPlayerPath();
    for (int Step : Steps) WalkSteps[WalkStepCount++] = Step;
  }

  // Little-endian parts of an expected payload.
  static TBytes U16(int Value) {
    return {static_cast<uint8_t>(Value & 0xFF), static_cast<uint8_t>((Value >> 8) & 0xFF)};
  }
  static TBytes U32(uint32_t Value) {
    return {static_cast<uint8_t>(Value), static_cast<uint8_t>(Value >> 8), static_cast<uint8_t>(Value >> 16),
            static_cast<uint8_t>(Value >> 24)};
  }
  static TBytes Str(const std::string& Text) {
    TBytes Out;
    tools::codec::PutString(Out, Text);
    return Out;
  }
  // Concatenates parts: Cat({{0x78}, U16(5), {1}}).
  static TBytes Cat(std::initializer_list<TBytes> Parts) {
    TBytes Out;
    for (const TBytes& Part : Parts) Out.insert(Out.end(), Part.begin(), Part.end());
    return Out;
  }

  tools::codec::TKey Key{};
  std::vector<TBytes> Frames;
  uint8_t PaddingByte = 0xC0;
};

using CommandCapture = TCommandCapture<::testing::Test>;

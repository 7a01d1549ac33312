// The cost of the login request (two public-key blocks) and of reading a
// character list of 20 characters through the login-phase table.
#include "protocol/Login.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PacketTables.h"
#include "support/InstallSettings.h"
#include "tools/codec/FrameCodec.h"
#include "tools/login/LoginServer.h"

namespace {

// The key pair is a function-local static, so it is generated on the first call only and later
// calls reuse it. The sink answers with the full length, which SendLogin sees as a frame sent
// whole, and no connection is needed.
void UseTestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(9);
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.PublicModulus = Key.Modulus;
  SetInstallSettings(Install);
  SetFrameSink([](const uint8_t*, int Length) { return Length; });
}

// The key and sink are set up before the loop, so key generation is not timed. The sink is taken
// out again for whatever runs next.
void BM_SendLogin(benchmark::State& State) {
  UseTestKey();
  for (auto _ : State) SendLogin("account", "password", "123456", 1, 2, 3);
  SetFrameSink(nullptr);
}
BENCHMARK(BM_SendLogin)->Unit(benchmark::kMicrosecond);

void BM_DispatchCharacterList(benchmark::State& State) {
  const uint8_t KeyBytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  SetSymmetricKey(KeyBytes);
  std::vector<tools::login::TCharacter> Characters;
  for (int i = 0; i < 20; ++i) Characters.push_back({uint8_t(i % 2), "Character " + std::to_string(i)});
  // The frame is encoded once, outside the timed loop, with the same key bytes that the client
  // reads it with.
  const auto Frame = tools::codec::EncodeFrame(
      tools::codec::KeyFromBytes(KeyBytes),
      tools::login::CharacterList({{0, "Alpha", "127.0.0.1", 7172, 0}, {1, "Beta", "127.0.0.1", 7173, 0}}, Characters,
                                  0, 1, 1900000000));
  for (auto _ : State) {
    SetSymmetricKey(KeyBytes);
    // Dispatching consumes the frame, so each pass puts the receive state back: all bytes present,
    // reading from position 0.
    NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
    CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
    SetConnectionState(ADMIN_RECEIVED);
    for (int Type = GetCommand(); Type >= 0; Type = GetCommand()) DispatchLoginPacket(Type);
    // Keeps messages of one pass from piling up in the next.
    GUIMessageQueue.ClearMessages();
  }
  SetConnectionState(OFFLINE);
}
BENCHMARK(BM_DispatchCharacterList)->Unit(benchmark::kMicrosecond);

}  // namespace

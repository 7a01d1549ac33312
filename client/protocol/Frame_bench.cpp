// Frames per second for 2 KiB frames, against the raw cipher (one block at a
// time and in each lane width) and checksum over the same bytes in the same
// run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/Network.h"
#include "support/Utils.h"
#include "support/XTEA.h"

namespace {

// Times building an encrypted frame and reading one back through the connection's global buffers,
// then the XTEA cipher and the Adler-32 checksum alone, so the frame layer's own cost can be told
// apart. The frame benchmarks put a frame sink in place of the socket and set the receive counters
// by hand. Key, sink and connection state are global, so a frame benchmark sets what it needs and
// removes its sink before it returns. The raw ones work on a local buffer and touch none of this
// state.
const uint8_t KEY[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int FRAME = 2046;         // the largest encrypted frame the send buffer holds
// Size (2 bytes), checksum (4) and payload length (2) come first, so 2046 - 8 = 2038 payload bytes
// need no padding.
constexpr int PAYLOAD = FRAME - 8;  // with the type byte; (FRAME - 6) is a multiple of 8

void BM_EncryptFrame(benchmark::State& State) {
  SetSymmetricKey(KEY);
  SetFrameSink([](const uint8_t*, int Length) { return Length; });
  std::vector<uint8_t> Payload(PAYLOAD - 1, 0x5A);
  for (auto _ : State) {
    BeginCommand(0x96);
    SendBuffer.writeBytes(Payload.data(), static_cast<int>(Payload.size()));
    benchmark::DoNotOptimize(FinishCommand(true));
  }
  SetFrameSink(nullptr);
  State.SetItemsProcessed(State.iterations());
  State.SetBytesProcessed(State.iterations() * FRAME);
}
BENCHMARK(BM_EncryptFrame);

void BM_DecryptFrame(benchmark::State& State) {
  SetSymmetricKey(KEY);
  SetConnectionState(GAME_RUNNING);
  // One encrypted frame as the client itself builds it.
  std::vector<uint8_t> Frame;
  // The sink holds a reference to the local Frame, so it has to be removed before this function
  // returns.
  SetFrameSink([&](const uint8_t* Data, int Length) {
    Frame.assign(Data, Data + Length);
    return Length;
  });
  BeginCommand(0x96);
  std::vector<uint8_t> Payload(PAYLOAD - 1, 0x5A);
  SendBuffer.writeBytes(Payload.data(), static_cast<int>(Payload.size()));
  FinishCommand(true);
  SetFrameSink(nullptr);
  for (auto _ : State) {
    // Reading consumes the frame, so each pass needs a fresh copy; the copy's time counts in the
    // result.
    std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
    // Both counters at the frame's end mean one complete frame and nothing behind it. With no
    // current frame and an empty reader, GetCommand must open this one.
    NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
    CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    benchmark::DoNotOptimize(GetCommand());
    FrameReader.Position = FrameReader.Size;
  }
  SetConnectionState(OFFLINE);
  State.SetItemsProcessed(State.iterations());
  State.SetBytesProcessed(State.iterations() * FRAME);
}
BENCHMARK(BM_DecryptFrame);

void BM_RawXteaEncrypt(benchmark::State& State) {
  TXTEASymmetricKey Key;
  Key.setKey(KEY);
  std::vector<uint8_t> Bytes(FRAME - 8, 0x5A);
  for (auto _ : State) {
    for (size_t Offset = 0; Offset < Bytes.size(); Offset += 8) Key.encryptBlock(Bytes.data() + Offset);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations());
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Bytes.size()));
}
BENCHMARK(BM_RawXteaEncrypt);

void BM_RawXteaDecrypt(benchmark::State& State) {
  TXTEASymmetricKey Key;
  Key.setKey(KEY);
  std::vector<uint8_t> Bytes(FRAME - 8, 0x5A);
  for (auto _ : State) {
    for (size_t Offset = 0; Offset < Bytes.size(); Offset += 8) Key.decryptBlock(Bytes.data() + Offset);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations());
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Bytes.size()));
}
BENCHMARK(BM_RawXteaDecrypt);

// The same bytes as one run in each lane width (1: the single-block code).
void BM_RawXteaDecryptLanes(benchmark::State& State) {
  const auto Lanes = static_cast<TXTEALanes>(State.range(0));
  // The width is checked before a block is touched, so an unsupported one is reported as skipped
  // and never run.
  if (!HasXTEALanes(Lanes)) {
    State.SkipWithError("lane width not supported here");
    return;
  }
  TXTEASymmetricKey Key;
  Key.setKey(KEY);
  // 2040 bytes are 255 blocks: 31 groups of eight with 7 over, or 63 groups of four with 3 over.
  std::vector<uint8_t> Bytes(FRAME - 6, 0x5A);
  for (auto _ : State) {
    Key.decryptBlocks(Bytes.data(), Bytes.size() / 8, Lanes);
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Bytes.size()));
}
BENCHMARK(BM_RawXteaDecryptLanes)->Arg(1)->Arg(4)->Arg(8);

void BM_RawAdler32(benchmark::State& State) {
  std::vector<uint8_t> Bytes(FRAME - 6, 0x5A);
  for (auto _ : State) {
    benchmark::DoNotOptimize(ComputeAdler32(Bytes.data(), static_cast<unsigned>(Bytes.size())));
  }
  State.SetItemsProcessed(State.iterations());
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Bytes.size()));
}
BENCHMARK(BM_RawAdler32);

}  // namespace

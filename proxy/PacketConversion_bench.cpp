// The private-key step of one game login: a 128-byte block opened with the
// relay's 1024-bit key.
#include "PacketConversion.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include "tools/relay/RelayFrames.h"

namespace {

void BM_RsaDecrypt(benchmark::State& state) {
  const tools::relay::KeyPair pair = tools::relay::GenerateKeyPair(20240611);
  RsaKey key;
  if (!key.setKey(pair.p, pair.q).empty()) {
    state.SkipWithError("no key");
    return;
  }
  tools::relay::Bytes plain(kRsaBlockSize, 0x5A);
  plain[0] = 0;
  const tools::relay::Bytes cipher = tools::relay::PublicKeyEncrypt(plain, pair.modulus);
  uint8_t block[kRsaBlockSize];
  for (auto _ : state) {
    std::memcpy(block, cipher.data(), kRsaBlockSize);
    benchmark::DoNotOptimize(key.decrypt(block));
  }
  if (std::memcmp(block, plain.data(), kRsaBlockSize) != 0) state.SkipWithError("wrong plain text");
}

}  // namespace

BENCHMARK(BM_RsaDecrypt)->Unit(benchmark::kMicrosecond);

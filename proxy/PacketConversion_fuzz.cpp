// Runs the server-frame conversion over a sequence of frames of one session,
// and the key learning over a first client frame.
//
// Input: one byte of flags, then frames, each a 16-bit length n and n bytes:
//   bit 0  raw mode
//   bit 1  the session knows its key
//   bit 2  the first frame also goes through the key learning
//   bit 3  bytes 6 on of each frame are plain text: encrypt them first, so
//          that the inflate step sees the fuzzer's bytes
#include "PacketConversion.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/relay/RelayFrames.h"

namespace {
const XteaKey kKey = {0x0BADC0DE, 0x13572468, 0xCAFEBABE, 0x0F1E2D3C};

RsaKey& FuzzKey() {
  static RsaKey key;
  static bool ready = [] {
    auto pair = tools::relay::GenerateKeyPair(99);
    return key.setKey(pair.p, pair.q).empty();
  }();
  if (!ready) std::abort();
  return key;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  Inflater inflater;
  if (!inflater.open()) std::abort();
  Bytes buffer(kInflateBufferSize);
  size_t pos = 1;
  bool first = true;
  while (pos + 2 <= size) {
    const size_t n = ReadLE16(data + pos);
    if (pos + 2 + n > size) break;
    auto frame = std::make_shared<Bytes>(data + pos, data + pos + 2 + n);
    pos += 2 + n;
    if (first && (flags & 4)) {
      Bytes copy = *frame;
      auto key = LearnSessionKey(copy, FuzzKey());
      (void)key;
    }
    first = false;
    if ((flags & 8) && frame->size() > 6) xteaEncrypt(frame->data() + 6, frame->size() - 6, kKey);
    const Bytes before = *frame;
    ConversionResult r = ConvertServerFrame(frame, flags & 1, (flags & 2) ? &kKey : nullptr, inflater, buffer);
    if (ConversionFailed(r.status)) {
      if (r.frame || *frame != before) std::abort();  // nothing half converted
      continue;
    }
    const Bytes& out = *r.frame;
    if (r.status == ConversionStatus::Decompressed) {
      if (out.size() > 65535 || out.size() < 14 || (out.size() - 6) % 8 != 0 ||
          ReadLE16(out.data()) != out.size() - 2 || ReadLE32(out.data() + 2) != Adler32(out.data() + 6, out.size() - 6))
        std::abort();
      Bytes inner(out.begin() + 6, out.end());
      xteaDecrypt(inner.data(), inner.size(), kKey);
      if (ReadLE16(inner.data()) + 2u > inner.size()) std::abort();
    } else if (out.size() != before.size()) {
      std::abort();
    }
  }
  return 0;
}

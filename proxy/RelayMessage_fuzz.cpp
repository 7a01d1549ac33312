// Feeds arbitrary bytes to the far-side message parser, split the way a link
// reads its stream: a 16-bit length, then that many bytes of body.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "RelayMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  while (pos + 2 <= size) {
    const size_t length = ReadLE16(data + pos);
    pos += 2;
    if (pos + length > size) break;
    // A buffer of exactly the body, so that any read past it is caught.
    std::vector<uint8_t> body(data + pos, data + pos + length);
    pos += length;
    ServerMessage m = ParseServerMessage(body.data(), body.size());
    if (m.kind == ServerMessage::Kind::TooShort) {
      if (length >= kMinServerBody) std::abort();
      break;  // the link would drop here
    }
    if (m.kind == ServerMessage::Kind::Data) {
      const uint8_t* end = body.data() + body.size();
      if (m.frame < body.data() || m.frame + m.frameSize > end || m.frameSize != 2u + ReadLE16(m.frame)) std::abort();
      std::vector<uint8_t> frame(m.frame, m.frame + m.frameSize);
      (void)frame;
    }
  }
  // Building what the relay sends never fails for a size in range.
  if (size >= 1 && size <= kMaxClientFrame) {
    RelayMessage out = BuildDataMessage(1, 2, 3, data, size);
    if (out->size() != 14 + size) std::abort();
  }
  return 0;
}

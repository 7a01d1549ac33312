#include "RelayMessages.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void WriteLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

namespace {
std::shared_ptr<Bytes> HeaderMessage(size_t bodyLength, uint32_t w0, uint32_t w1, uint32_t w2) {
  auto message = std::make_shared<Bytes>(2 + bodyLength);
  uint8_t* p = message->data();
  WriteLE16(p, static_cast<uint16_t>(bodyLength));
  WriteLE32(p + 2, w0);
  WriteLE32(p + 6, w1);
  WriteLE32(p + 10, w2);
  return message;
}
}  // namespace

RelayMessage BuildDataMessage(uint32_t sessionId, uint32_t sequence, uint32_t acknowledgement, const uint8_t* frame,
                              size_t size) {
  if (size == 0 || size > kMaxClientFrame) throw std::length_error("client frame size");
  auto message = HeaderMessage(12 + size, sessionId, sequence, acknowledgement);
  std::memcpy(message->data() + 14, frame, size);
  return message;
}

RelayMessage BuildOpenSessionMessage(uint32_t sessionId, uint16_t localPort) {
  return HeaderMessage(12, sessionId, 0, localPort);
}

RelayMessage BuildCloseSessionMessage(uint32_t sessionId) {
  return HeaderMessage(12, sessionId, kRelayCloseSequence, 0);
}

RelayMessage BuildPingMessage(uint32_t instanceId, int32_t pingMs) {
  auto message = HeaderMessage(16, 0, 0, instanceId);
  WriteLE32(message->data() + 14, static_cast<uint32_t>(pingMs));
  return message;
}

ServerMessage ParseServerMessage(const uint8_t* body, size_t length) {
  ServerMessage m;
  if (length < kMinServerBody) return m;
  m.sessionId = ReadLE32(body);
  m.a = ReadLE32(body + 4);
  m.b = ReadLE32(body + 8);
  if (m.sessionId == 0) {
    m.kind = ServerMessage::Kind::Pong;
  } else if (m.a == kRelayCloseSequence) {
    m.kind = ServerMessage::Kind::Close;
  } else if (length < 14 || 14 + static_cast<size_t>(ReadLE16(body + 12)) > length) {
    m.kind = ServerMessage::Kind::Malformed;
  } else {
    m.kind = ServerMessage::Kind::Data;
    m.frame = body + 12;
    m.frameSize = 2 + static_cast<size_t>(ReadLE16(body + 12));
  }
  return m;
}

namespace {
// A block of the system allocator for `bytes`: a header word, rounded up to
// 16 bytes, 32 at least.
constexpr size_t AllocationCost(size_t bytes) {
  return bytes == 0 ? 0 : std::max<size_t>(32, (bytes + 8 + 15) & ~size_t{15});
}
// The block of std::make_shared: a virtual table pointer, the two counts and
// the vector.
constexpr size_t kSharedVectorBytes = AllocationCost(16 + sizeof(Bytes));
// A node of std::map: colour and three links (32 bytes), then the pair.
constexpr size_t kMapNodeBytes = AllocationCost(32 + sizeof(std::pair<const uint32_t, std::shared_ptr<Bytes>>));
// A queue's slots come in blocks: a pointer each.
constexpr size_t kQueueSlotBytes = sizeof(RelayMessage);
}  // namespace

size_t HeldFrameCost(const Bytes& frame, HeldIn entry) {
  return AllocationCost(frame.capacity()) + kSharedVectorBytes +
         (entry == HeldIn::Map ? kMapNodeBytes : kQueueSlotBytes);
}

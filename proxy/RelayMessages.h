#pragma once
// The relay protocol spoken with the operator's proxy servers: every message
// is a 16-bit little-endian length L and L bytes of body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;
// One whole message, built once and shared by every link that carries it.
using RelayMessage = std::shared_ptr<const Bytes>;

constexpr uint32_t kRelayCloseSequence = 0xFFFFFFFFu;
// The largest client frame, its own length included, that fits a data message.
constexpr size_t kMaxClientFrame = 65521;
// Far-side bodies shorter than this end the link.
constexpr size_t kMinServerBody = 12;

uint16_t ReadLE16(const uint8_t* p);
uint32_t ReadLE32(const uint8_t* p);
void WriteLE16(uint8_t* p, uint16_t v);
void WriteLE32(uint8_t* p, uint32_t v);

// Data: session id, client sequence, acknowledgement, the client frame as read.
// Throws std::length_error for an empty frame or one above kMaxClientFrame.
RelayMessage BuildDataMessage(uint32_t sessionId, uint32_t sequence, uint32_t acknowledgement, const uint8_t* frame,
                              size_t size);
RelayMessage BuildOpenSessionMessage(uint32_t sessionId, uint16_t localPort);
RelayMessage BuildCloseSessionMessage(uint32_t sessionId);
RelayMessage BuildPingMessage(uint32_t instanceId, int32_t pingMs);

// One body received from the far side, as the link dispatches it.
struct ServerMessage {
  enum class Kind {
    TooShort,   // fewer than 12 bytes: the link is dropped
    Pong,       // session id 0
    Close,      // the far side closed the session
    Data,       // a server frame for the session
    Malformed,  // a data message whose frame runs past the body: dropped
  };
  Kind kind = Kind::TooShort;
  uint32_t sessionId = 0;
  uint32_t a = 0;  // server sequence of a data message
  uint32_t b = 0;  // highest client sequence the far side holds
  // Data only: the server frame, its 16-bit length included, inside the body.
  const uint8_t* frame = nullptr;
  size_t frameSize = 0;
};

ServerMessage ParseServerMessage(const uint8_t* body, size_t length);

// What one frame or message that the relay holds costs its heap: its bytes as
// the system allocator hands them out, the shared vector around them, and its
// entry in the container that keeps it (a node of a session's map of
// unacknowledged or parked frames, a slot of a link's write queue). The
// bounds on what sessions and links hold count this, so that many small
// frames cannot hold many times what is counted: a parked frame of 2 bytes
// costs 144.
enum class HeldIn { Map, Queue };
size_t HeldFrameCost(const Bytes& frame, HeldIn entry = HeldIn::Map);

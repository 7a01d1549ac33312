// The game frame format as a server sees it, written independently of the
// client: XTEA (32 rounds, delta 0x9E3779B9, independent little-endian
// 8-byte blocks), Adler-32, and the two frame forms.
//
// Encrypted frame: u16 size (bytes that follow), u32 Adler-32 of the bytes
// after it, then 8-byte blocks holding u16 payload length, the payload and
// 0..7 padding bytes. Plain frame: u16 size, u32 Adler-32 of the payload,
// the payload.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::codec {

using TBytes = std::vector<uint8_t>;
using TKey = std::array<uint32_t, 4>;

uint32_t Adler32(const uint8_t* Data, size_t Length);
inline uint32_t Adler32(const TBytes& Data) { return Adler32(Data.data(), Data.size()); }

void XteaEncrypt(const TKey& Key, uint8_t Block[8]);
void XteaDecrypt(const TKey& Key, uint8_t Block[8]);

// The key as the client's login block carries it: 16 bytes, four
// little-endian words.
TKey KeyFromBytes(const uint8_t Bytes[16]);

// An encrypted frame with the given padding bytes (as many as the length
// needs are taken from Padding; missing ones are 0).
TBytes EncodeFrame(const TKey& Key, const TBytes& Payload, const TBytes& Padding = {});
// The same layout without encryption (the game server's first frames).
TBytes EncodeUnencryptedFrame(const TBytes& Payload, const TBytes& Padding = {});
TBytes EncodePlainFrame(const TBytes& Payload);

struct TDecodedFrame {
  uint16_t Size = 0;      // the size field
  uint32_t Checksum = 0;  // the checksum field
  uint16_t PayloadLength = 0;
  TBytes Payload;
  TBytes Padding;
};

// Decodes one complete frame (exactly Size + 2 bytes). The text names what is
// wrong when the frame is not well formed.
struct TDecodeResult {
  std::optional<TDecodedFrame> Frame;
  std::string Error;
};
TDecodeResult DecodeFrame(const TKey& Key, const TBytes& Frame);
TDecodeResult DecodeUnencryptedFrame(const TBytes& Frame);
TDecodeResult DecodePlainFrame(const TBytes& Frame);

// Cuts a byte stream into frames by their size fields; a rest that is not a
// whole frame stays in Rest.
std::vector<TBytes> SplitFrames(const TBytes& Stream, TBytes* Rest = nullptr);

// Little-endian building blocks for payloads.
void PutU8(TBytes& Out, uint8_t Value);
void PutU16(TBytes& Out, uint16_t Value);
void PutU32(TBytes& Out, uint32_t Value);
void PutU64(TBytes& Out, uint64_t Value);
void PutString(TBytes& Out, const std::string& Text);

}  // namespace tools::codec

#include "tools/codec/FrameCodec.h"

#include <algorithm>

namespace tools::codec {

namespace {

constexpr uint32_t DELTA = 0x9E3779B9u;

uint32_t Load32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
         (static_cast<uint32_t>(P[3]) << 24);
}

void Store32(uint8_t* P, uint32_t V) {
  P[0] = static_cast<uint8_t>(V);
  P[1] = static_cast<uint8_t>(V >> 8);
  P[2] = static_cast<uint8_t>(V >> 16);
  P[3] = static_cast<uint8_t>(V >> 24);
}

uint16_t Load16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

// Body = u16 payload length, payload, padding to a multiple of 8.
TBytes BuildBody(const TBytes& Payload, const TBytes& Padding) {
  const size_t Used = 2 + Payload.size();
  TBytes Body((Used + 7) / 8 * 8, 0);
  Body[0] = static_cast<uint8_t>(Payload.size());
  Body[1] = static_cast<uint8_t>(Payload.size() >> 8);
  std::copy(Payload.begin(), Payload.end(), Body.begin() + 2);
  for (size_t I = Used; I < Body.size() && I - Used < Padding.size(); ++I) Body[I] = Padding[I - Used];
  return Body;
}

TBytes Wrap(const TBytes& Body) {
  TBytes Frame;
  PutU16(Frame, static_cast<uint16_t>(Body.size() + 4));
  PutU32(Frame, Adler32(Body));
  Frame.insert(Frame.end(), Body.begin(), Body.end());
  return Frame;
}

TDecodeResult DecodeBlocks(const TKey* Key, const TBytes& Frame) {
  TDecodeResult Result;
  if (Frame.size() < 6) {
    Result.Error = "shorter than a frame head";
    return Result;
  }
  TDecodedFrame Decoded;
  Decoded.Size = Load16(Frame.data());
  Decoded.Checksum = Load32(Frame.data() + 2);
  if (Frame.size() != static_cast<size_t>(Decoded.Size) + 2) {
    Result.Error = "size field does not match the frame";
    return Result;
  }
  if (Decoded.Size < 12 || (Decoded.Size - 4) % 8 != 0) {
    Result.Error = "size does not fit 8-byte blocks";
    return Result;
  }
  if (Adler32(Frame.data() + 6, Frame.size() - 6) != Decoded.Checksum) {
    Result.Error = "checksum mismatch";
    return Result;
  }
  TBytes Body(Frame.begin() + 6, Frame.end());
  if (Key != nullptr) {
    for (size_t Offset = 0; Offset < Body.size(); Offset += 8) XteaDecrypt(*Key, &Body[Offset]);
  }
  Decoded.PayloadLength = Load16(Body.data());
  if (static_cast<size_t>(Decoded.PayloadLength) + 2 > Body.size()) {
    Result.Error = "payload length beyond the frame";
    return Result;
  }
  Decoded.Payload.assign(Body.begin() + 2, Body.begin() + 2 + Decoded.PayloadLength);
  Decoded.Padding.assign(Body.begin() + 2 + Decoded.PayloadLength, Body.end());
  Result.Frame = std::move(Decoded);
  return Result;
}

}  // namespace

uint32_t Adler32(const uint8_t* Data, size_t Length) {
  // The plain definition, one byte at a time.
  uint32_t A = 1;
  uint32_t B = 0;
  for (size_t I = 0; I < Length; ++I) {
    A = (A + Data[I]) % 65521u;
    B = (B + A) % 65521u;
  }
  return (B << 16) | A;
}

void XteaEncrypt(const TKey& Key, uint8_t Block[8]) {
  uint32_t V0 = Load32(Block);
  uint32_t V1 = Load32(Block + 4);
  uint32_t Sum = 0;
  for (int Round = 0; Round < 32; ++Round) {
    V0 += (((V1 << 4) ^ (V1 >> 5)) + V1) ^ (Sum + Key[Sum & 3]);
    Sum += DELTA;
    V1 += (((V0 << 4) ^ (V0 >> 5)) + V0) ^ (Sum + Key[(Sum >> 11) & 3]);
  }
  Store32(Block, V0);
  Store32(Block + 4, V1);
}

void XteaDecrypt(const TKey& Key, uint8_t Block[8]) {
  uint32_t V0 = Load32(Block);
  uint32_t V1 = Load32(Block + 4);
  uint32_t Sum = DELTA * 32u;
  for (int Round = 0; Round < 32; ++Round) {
    V1 -= (((V0 << 4) ^ (V0 >> 5)) + V0) ^ (Sum + Key[(Sum >> 11) & 3]);
    Sum -= DELTA;
    V0 -= (((V1 << 4) ^ (V1 >> 5)) + V1) ^ (Sum + Key[Sum & 3]);
  }
  Store32(Block, V0);
  Store32(Block + 4, V1);
}

TKey KeyFromBytes(const uint8_t Bytes[16]) {
  return TKey{Load32(Bytes), Load32(Bytes + 4), Load32(Bytes + 8), Load32(Bytes + 12)};
}

TBytes EncodeFrame(const TKey& Key, const TBytes& Payload, const TBytes& Padding) {
  TBytes Body = BuildBody(Payload, Padding);
  for (size_t Offset = 0; Offset < Body.size(); Offset += 8) XteaEncrypt(Key, &Body[Offset]);
  return Wrap(Body);
}

TBytes EncodeUnencryptedFrame(const TBytes& Payload, const TBytes& Padding) {
  return Wrap(BuildBody(Payload, Padding));
}

TBytes EncodePlainFrame(const TBytes& Payload) {
  TBytes Frame;
  PutU16(Frame, static_cast<uint16_t>(Payload.size() + 4));
  PutU32(Frame, Adler32(Payload));
  Frame.insert(Frame.end(), Payload.begin(), Payload.end());
  return Frame;
}

TDecodeResult DecodeFrame(const TKey& Key, const TBytes& Frame) { return DecodeBlocks(&Key, Frame); }

TDecodeResult DecodeUnencryptedFrame(const TBytes& Frame) { return DecodeBlocks(nullptr, Frame); }

TDecodeResult DecodePlainFrame(const TBytes& Frame) {
  TDecodeResult Result;
  if (Frame.size() < 6) {
    Result.Error = "shorter than a frame head";
    return Result;
  }
  TDecodedFrame Decoded;
  Decoded.Size = Load16(Frame.data());
  Decoded.Checksum = Load32(Frame.data() + 2);
  if (Frame.size() != static_cast<size_t>(Decoded.Size) + 2) {
    Result.Error = "size field does not match the frame";
    return Result;
  }
  if (Adler32(Frame.data() + 6, Frame.size() - 6) != Decoded.Checksum) {
    Result.Error = "checksum mismatch";
    return Result;
  }
  Decoded.Payload.assign(Frame.begin() + 6, Frame.end());
  Decoded.PayloadLength = static_cast<uint16_t>(Decoded.Payload.size());
  Result.Frame = std::move(Decoded);
  return Result;
}

std::vector<TBytes> SplitFrames(const TBytes& Stream, TBytes* Rest) {
  std::vector<TBytes> Frames;
  size_t Offset = 0;
  while (Stream.size() - Offset >= 2) {
    const size_t Length = static_cast<size_t>(Load16(Stream.data() + Offset)) + 2;
    if (Stream.size() - Offset < Length) break;
    Frames.emplace_back(Stream.begin() + static_cast<std::ptrdiff_t>(Offset),
                        Stream.begin() + static_cast<std::ptrdiff_t>(Offset + Length));
    Offset += Length;
  }
  if (Rest != nullptr) Rest->assign(Stream.begin() + static_cast<std::ptrdiff_t>(Offset), Stream.end());
  return Frames;
}

void PutU8(TBytes& Out, uint8_t Value) { Out.push_back(Value); }

void PutU16(TBytes& Out, uint16_t Value) {
  Out.push_back(static_cast<uint8_t>(Value));
  Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void PutU32(TBytes& Out, uint32_t Value) {
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<uint8_t>(Value >> (8 * I)));
}

void PutU64(TBytes& Out, uint64_t Value) {
  for (int I = 0; I < 8; ++I) Out.push_back(static_cast<uint8_t>(Value >> (8 * I)));
}

void PutString(TBytes& Out, const std::string& Text) {
  PutU16(Out, static_cast<uint16_t>(Text.size()));
  Out.insert(Out.end(), Text.begin(), Text.end());
}

}  // namespace tools::codec

#include "tools/relay/RelayFrames.h"

#include <algorithm>
#include <stdexcept>

#include "tools/codec/FrameCodec.h"
#include "tools/keys/KeyPair.h"

namespace tools::relay {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void Put16(Bytes& out, uint16_t v) { codec::PutU16(out, v); }
void Put32(Bytes& out, uint32_t v) { codec::PutU32(out, v); }

uint32_t Checksum(const uint8_t* data, size_t size) { return codec::Adler32(data, size); }

void Encrypt(uint8_t* data, size_t size, const Key& key) {
  for (size_t off = 0; off + 8 <= size; off += 8) codec::XteaEncrypt(key, data + off);
}

void Decrypt(uint8_t* data, size_t size, const Key& key) {
  for (size_t off = 0; off + 8 <= size; off += 8) codec::XteaDecrypt(key, data + off);
}

Bytes PlainFrame(const Bytes& body, uint32_t checksumField) {
  if (body.size() + 4 > 0xFFFF) throw std::length_error("frame body");
  Bytes frame;
  Put16(frame, static_cast<uint16_t>(body.size() + 4));
  Put32(frame, checksumField);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

Bytes ChecksummedFrame(Bytes body) {
  while (Checksum(body.data(), body.size()) >= 0xC0000000u) body.push_back(0);
  return PlainFrame(body, Checksum(body.data(), body.size()));
}

Bytes EncryptedFrame(const Bytes& payload, const Key& key) {
  Bytes frame = codec::EncodeFrame(key, payload, Bytes(7, 0x33));
  if (frame.size() - 2 > 0xFFFF) throw std::length_error("frame body");
  return frame;
}

DecodedFrame ReadEncryptedFrame(const Bytes& frame, const Key& key) {
  DecodedFrame d;
  if (frame.size() < 14) {
    d.error = "frame shorter than 14 bytes";
  } else if (Get16(frame.data()) != frame.size() - 2) {
    d.error = "length field does not match the frame";
  } else if (Get32(frame.data() + 2) != Checksum(frame.data() + 6, frame.size() - 6)) {
    d.error = "checksum mismatch";
  } else if ((frame.size() - 6) % 8) {
    d.error = "encrypted part is not whole blocks";
  } else {
    Bytes inner(frame.begin() + 6, frame.end());
    Decrypt(inner.data(), inner.size(), key);
    size_t k = Get16(inner.data());
    if (k + 2 > inner.size()) {
      d.error = "inner length runs past the frame";
    } else {
      d.ok = true;
      d.payload.assign(inner.begin() + 2, inner.begin() + 2 + k);
    }
  }
  return d;
}

KeyPair GenerateKeyPair(unsigned long seed) {
  keys::TKeyPair pair = keys::GenerateKeyPair(seed);
  return KeyPair{pair.PrimeP, pair.PrimeQ, pair.Modulus};
}

Bytes PublicKeyEncrypt(const Bytes& block, const std::string& modulus) {
  if (block.size() != 128) throw std::invalid_argument("block size");
  keys::TBlock plain;
  std::copy(block.begin(), block.end(), plain.begin());
  const keys::TBlock sealed = keys::EncryptBlock(keys::TKeyPair{modulus, {}, {}, {}}, plain);
  return Bytes(sealed.begin(), sealed.end());
}

namespace {
Bytes KeyBlock(const Key& key, const std::string& modulus) {
  Bytes block;
  block.push_back(0);
  for (uint32_t word : key) Put32(block, word);
  for (size_t i = block.size(); i < 128; ++i) block.push_back(static_cast<uint8_t>(i * 37 + 11));
  return PublicKeyEncrypt(block, modulus);
}

Bytes LoginFrame(size_t blockOffset, const Key& key, const std::string& modulus) {
  Bytes body;
  body.push_back(0x0A);  // message type
  for (size_t i = body.size(); i + 6 < blockOffset; ++i) body.push_back(static_cast<uint8_t>(0x40 + i));
  Bytes block = KeyBlock(key, modulus);
  body.insert(body.end(), block.begin(), block.end());
  for (int i = 0; i < 10; ++i) body.push_back(static_cast<uint8_t>('a' + i));
  return ChecksummedFrame(body);
}
}  // namespace

Bytes GameLoginFrame(const Key& key, const std::string& modulus) { return LoginFrame(18, key, modulus); }
Bytes LoginServerFrame(const Key& key, const std::string& modulus) { return LoginFrame(23, key, modulus); }

Deflater::Deflater() {
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
}

Deflater::~Deflater() { deflateEnd(&zs); }

Bytes Deflater::compress(const Bytes& payload) {
  Bytes out(payload.size() + payload.size() / 100 + 64);
  zs.next_in = const_cast<Bytef*>(payload.data());
  zs.avail_in = static_cast<uInt>(payload.size());
  size_t produced = 0;
  for (;;) {
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(out.size() - produced);
    deflate(&zs, Z_SYNC_FLUSH);
    produced = out.size() - zs.avail_out;
    if (zs.avail_out != 0) break;
    out.resize(out.size() * 2);
  }
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(produced), out.end());
  if (out.size() < 4 || Get32(out.data() + out.size() - 4) != 0xFFFF0000u)
    throw std::runtime_error("sync flush without its marker");
  out.resize(out.size() - 4);
  return out;
}

Bytes CompressedFrame(Deflater& deflater, const Bytes& payload, const Key& key, uint32_t mark) {
  Bytes data = deflater.compress(payload);
  Bytes inner;
  Put16(inner, static_cast<uint16_t>(data.size()));
  inner.insert(inner.end(), data.begin(), data.end());
  while (inner.size() % 8) inner.push_back(0);
  Encrypt(inner.data(), inner.size(), key);
  return PlainFrame(inner, mark);
}

}  // namespace tools::relay

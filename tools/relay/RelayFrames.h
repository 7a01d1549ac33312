#pragma once
// The relay tests' view of game frames and the relay protocol: frame building
// and checking, XTEA, Adler-32, a test key pair and its public-key operation,
// and the server's compressed frames. XTEA, Adler-32 and the key pairs are
// those of tools/codec and tools/keys; independent of the relay.
#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools::relay {

using Bytes = std::vector<uint8_t>;
using Key = std::array<uint32_t, 4>;

uint16_t Get16(const uint8_t* p);
uint32_t Get32(const uint8_t* p);
void Put16(Bytes& out, uint16_t v);
void Put32(Bytes& out, uint32_t v);

uint32_t Checksum(const uint8_t* data, size_t size);       // Adler-32
void Encrypt(uint8_t* data, size_t size, const Key& key);  // XTEA, whole blocks
void Decrypt(uint8_t* data, size_t size, const Key& key);

// A frame whose bytes 6 on are `body` as given: length, checksum field, body.
Bytes PlainFrame(const Bytes& body, uint32_t checksumField);
// A frame with its checksum field set to the Adler-32 of bytes 6 on; the
// checksum must stay below 0xC0000000 (the compressed mark), so `body` is
// extended by a byte when needed.
Bytes ChecksummedFrame(Bytes body);
// An encrypted game frame: inner length, payload, padding, XTEA, checksum.
Bytes EncryptedFrame(const Bytes& payload, const Key& key);

struct DecodedFrame {
  bool ok = false;
  std::string error;
  Bytes payload;
};
// Checks an encrypted frame as the game client reads it: length field,
// checksum, whole blocks, inner length; returns the payload.
DecodedFrame ReadEncryptedFrame(const Bytes& frame, const Key& key);

// A key pair for tests: two primes (decimal) whose product has 1024 bits, the
// pair tools::keys::GenerateKeyPair gives for the same seed (0: a random one).
struct KeyPair {
  std::string p, q, modulus;
};
KeyPair GenerateKeyPair(unsigned long seed);
// m^65537 mod n of a 128-byte big-endian block; the block must be below n.
Bytes PublicKeyEncrypt(const Bytes& block, const std::string& modulus);

// The game login as the game client sends it: its public-key block, at bytes
// 18 to 145, carries a zero byte and the XTEA key.
Bytes GameLoginFrame(const Key& key, const std::string& modulus);
// The login server's login: its public-key block sits elsewhere.
Bytes LoginServerFrame(const Key& key, const std::string& modulus);

// The server's compression: one raw deflate stream per session, a sync flush
// after every frame, the flush's trailing 00 00 FF FF left out.
class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  Bytes compress(const Bytes& payload);

 private:
  z_stream zs{};
};

// A compressed frame: checksum field at `mark` (0xC0000000 or above), then
// under XTEA the 16-bit length of the deflate bytes and the bytes, padded.
Bytes CompressedFrame(Deflater& deflater, const Bytes& payload, const Key& key, uint32_t mark = 0xC0000000u);

}  // namespace tools::relay

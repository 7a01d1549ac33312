#pragma once
// What the relay does to the game's frames: it learns the session's XTEA key
// from the client's login block with the relay's private key, and turns the
// server's compressed frames back into the plain frame format.
#include <gmp.h>
#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RelayMessages.h"

using XteaKey = std::array<uint32_t, 4>;

uint32_t Adler32(const uint8_t* data, size_t size);

// XTEA, 32 rounds, in place over the whole 8-byte blocks of the data; a
// trailing part shorter than a block is left untouched.
void xteaEncrypt(uint8_t* data, size_t size, const XteaKey& key);
void xteaDecrypt(uint8_t* data, size_t size, const XteaKey& key);

constexpr size_t kRsaBlockSize = 128;
// A first frame shorter than this holds no public-key block at bytes 18 to 145.
constexpr size_t kLoginFrameMinimum = 18 + kRsaBlockSize;

// The relay's private key, built from the two primes of the installation.
class RsaKey {
 public:
  RsaKey();
  ~RsaKey();
  RsaKey(const RsaKey&) = delete;
  RsaKey& operator=(const RsaKey&) = delete;

  // Builds n = p*q, e = 65537, d = e^-1 mod (p-1)(q-1) from two decimal
  // texts, and keeps d as its parts for the Chinese remainder theorem:
  // d mod (p-1), d mod (q-1) and q^-1 mod p. Returns "" on success,
  // otherwise a reason that holds no key material; the key is then unset.
  std::string setKey(const std::string& p, const std::string& q);
  bool hasKey() const;
  // c^d mod n over the big-endian 128-byte block, in place: two half-size
  // exponentiations (mod p and mod q, each in constant time) joined by the
  // Chinese remainder theorem. False (block unchanged) without a key or when
  // the block is not below the modulus.
  bool decrypt(uint8_t* block);

  // The program-wide key, loaded from the installation setting on first use.
  static RsaKey& instance();

 private:
  void clearLocked();
  mutable std::mutex mutex;
  mpz_t n, e, p, q, dp, dq, qInverse;
  bool ready = false;
};

// Decrypts a 128-byte block with the program-wide key.
bool rsaDecrypt(uint8_t* block);

// Learns the XTEA key from the first client frame of a session (its 16-bit
// length included). The frame is the session's own copy: its public-key block
// is decrypted in place and wiped afterwards. Writes "INVALID RSA DECRYPTION"
// when the block does not open to a leading zero byte.
std::optional<XteaKey> LearnSessionKey(Bytes& frame, RsaKey& key);

// One raw inflate stream (no header, window bits -15) that runs through all
// compressed frames of a session.
class Inflater {
 public:
  Inflater() = default;
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool open();
  bool isOpen() const { return opened; }
  z_stream& stream() { return zs; }

 private:
  z_stream zs{};
  bool opened = false;
};

constexpr size_t kInflateBufferSize = 65535;
// The largest inflated payload that still fits a frame of 65535 bytes.
constexpr size_t kMaxInflatedPayload = 65526;

enum class ConversionStatus {
  Unchanged,     // short frame or raw mode: not touched
  Checksummed,   // plain frame: checksum field rewritten in place
  Decompressed,  // compressed frame: replaced by a new plain frame
  Invalid,       // compressed frame that cannot be read: no key, bad sizes
  InflateFailed  // inflate error, or output that does not fit a frame
};

struct ConversionResult {
  ConversionStatus status = ConversionStatus::Unchanged;
  // The frame to write to the client; empty on failure.
  std::shared_ptr<Bytes> frame;
};

bool ConversionFailed(ConversionStatus status);

// Converts one server frame. A failure leaves `frame` as it was: a half
// converted frame is never handed back.
ConversionResult ConvertServerFrame(const std::shared_ptr<Bytes>& frame, bool rawMode, const XteaKey* key,
                                    Inflater& inflater, Bytes& inflateBuffer);

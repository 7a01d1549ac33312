/*
 * Does the cryptography and the repacking for the relay's frames. A login frame is opened with the
 * RSA key to learn the session's XTEA key. Server frames are then either passed on, given a
 * checksum in place, or decrypted, inflated and built anew under that key. The RSA key is shared
 * by the program and guarded by its own mutex, while the inflater belongs to one stream of frames
 * and carries its state from one to the next. Numbers and buffers that held secrets are wiped
 * after use.
 */
#include "PacketConversion.h"

#include <cstdlib>
#include <cstring>

#include "ProxySettings.h"
#include "RelayLog.h"
#include "SecureWipe.h"

// Two running sums, packed into one word. The single byte 0x61 gives a = b = 98, hence 0x00620062;
// empty input gives 1.
uint32_t Adler32(const uint8_t* data, size_t size) {
  constexpr uint32_t kMod = 65521;
  uint32_t a = 1, b = 0;
  while (size > 0) {
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
    size_t run = size < 5552 ? size : 5552;
    size -= run;
    while (run--) {
      a += *data++;
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return (b << 16) | a;
}

namespace {
constexpr uint32_t kDelta = 0x9E3779B9u;

void LoadBlock(const uint8_t* p, uint32_t& v0, uint32_t& v1) {
  v0 = ReadLE32(p);
  v1 = ReadLE32(p + 4);
}

void StoreBlock(uint8_t* p, uint32_t v0, uint32_t v1) {
  WriteLE32(p, v0);
  WriteLE32(p + 4, v1);
}
}  // namespace

// Works in place on whole blocks of 8 bytes and leaves a remainder as it is: of 20 bytes the last
// 4 stay plain. Callers pad first.
void xteaEncrypt(uint8_t* data, size_t size, const XteaKey& key) {
  for (size_t off = 0; off + 8 <= size; off += 8) {
    uint32_t v0, v1, sum = 0;
    LoadBlock(data + off, v0, v1);
    for (int round = 0; round < 32; ++round) {
      v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
      sum += kDelta;
      v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    StoreBlock(data + off, v0, v1);
  }
}

void xteaDecrypt(uint8_t* data, size_t size, const XteaKey& key) {
  for (size_t off = 0; off + 8 <= size; off += 8) {
    // The sum after 32 rounds, modulo 2^32: 0xC6EF3720. Decryption runs the rounds backwards from
    // there, undoing v1 before v0.
    uint32_t v0, v1, sum = kDelta * 32u;
    LoadBlock(data + off, v0, v1);
    for (int round = 0; round < 32; ++round) {
      v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
      sum -= kDelta;
      v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }
    StoreBlock(data + off, v0, v1);
  }
}

// ---------------------------------------------------------------------------
// The private key.

namespace {
// GMP leaves the limbs of freed and moved numbers in memory; these allocation
// functions wipe them, so that no copy of the private exponent or of a
// decrypted block stays behind.
void* WipingAlloc(size_t size) {
  void* p = std::malloc(size);
  // GMP cannot handle a null pointer from its allocator.
  if (!p) std::abort();
  return p;
}

void* WipingRealloc(void* old, size_t oldSize, size_t newSize) {
  // Always a new block: the standard realloc may move the data and free the old place unwiped.
  void* p = WipingAlloc(newSize);
  if (old) {
    std::memcpy(p, old, oldSize < newSize ? oldSize : newSize);
    SecureWipe(old, oldSize);
    std::free(old);
  }
  return p;
}

void WipingFree(void* p, size_t size) {
  if (!p) return;
  SecureWipe(p, size);
  std::free(p);
}

void InstallWipingAllocator() {
  static std::once_flag once;
  std::call_once(once, [] { mp_set_memory_functions(WipingAlloc, WipingRealloc, WipingFree); });
}

// Wipes the limbs in use; those above the current size are wiped when the number is freed. Setting
// it to 0 leaves a valid number.
void WipeNumber(mpz_t x) {
  size_t limbs = mpz_size(x);
  if (limbs) SecureWipe(mpz_limbs_modify(x, static_cast<mp_size_t>(limbs)), limbs * sizeof(mp_limb_t));
  mpz_set_ui(x, 0);
}

// Reads a decimal text; false for anything else than digits.
bool SetDecimal(mpz_t x, const std::string& text) {
  if (text.empty() || text.size() > 400) return false;
  // mpz_set_str would also take white space and a minus sign.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return mpz_set_str(x, text.c_str(), 10) == 0;
}
}  // namespace

RsaKey::RsaKey() {
  // Comes before the first number is initialised, so that all the key's memory is from the wiping
  // functions.
  InstallWipingAllocator();
  mpz_inits(n, e, p, q, dp, dq, qInverse, nullptr);
}

RsaKey::~RsaKey() {
  std::lock_guard<std::mutex> lock(mutex);
  clearLocked();
  mpz_clears(n, e, p, q, dp, dq, qInverse, nullptr);
}

// The caller holds the mutex.
void RsaKey::clearLocked() {
  for (mpz_ptr x : {n, e, p, q, dp, dq, qInverse}) WipeNumber(x);
  ready = false;
}

// Returns an empty text on success and the reason otherwise. The old key is cleared first, so a
// refused pair leaves no key at all.
std::string RsaKey::setKey(const std::string& pText, const std::string& qText) {
  std::lock_guard<std::mutex> lock(mutex);
  clearLocked();
  mpz_t d, p1, q1, phi;
  mpz_inits(d, p1, q1, phi, nullptr);
  std::string reason;
  if (!SetDecimal(p, pText) || !SetDecimal(q, qText)) {
    reason = "the primes are not decimal numbers";
  } else if (mpz_cmp(p, q) == 0 || mpz_cmp_ui(p, 3) < 0 || mpz_cmp_ui(q, 3) < 0 || mpz_probab_prime_p(p, 30) == 0 ||
             mpz_probab_prime_p(q, 30) == 0) {
    reason = "the key needs two different primes";
  } else {
    mpz_mul(n, p, q);
    // Keeps each decrypted number, which is below n, within one block.
    if (mpz_sizeinbase(n, 2) > 8 * kRsaBlockSize) {
      reason = "the modulus is longer than 1024 bits";
    } else {
      mpz_set_ui(e, 65537);
      mpz_sub_ui(p1, p, 1);
      mpz_sub_ui(q1, q, 1);
      mpz_mul(phi, p1, q1);
      // Fails when 65537 divides p - 1 or q - 1.
      if (mpz_invert(d, e, phi) == 0) {
        reason = "65537 has no inverse for these primes";
      } else {
        // Only the two reduced exponents are kept; d itself is wiped below.
        mpz_mod(dp, d, p1);
        mpz_mod(dq, d, q1);
        mpz_invert(qInverse, q, p);  // p and q are different primes
      }
    }
  }
  if (reason.empty()) {
    ready = true;
  } else {
    clearLocked();
  }
  for (mpz_ptr x : {d, p1, q1, phi}) WipeNumber(x);
  mpz_clears(d, p1, q1, phi, nullptr);
  return reason;
}

bool RsaKey::hasKey() const {
  std::lock_guard<std::mutex> lock(mutex);
  return ready;
}

// Decrypts one block of kRsaBlockSize bytes in place, most significant byte first. Without a key,
// or for a number not below n, it returns false and leaves the block unchanged.
bool RsaKey::decrypt(uint8_t* block) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!ready) return false;
  mpz_t c, m, m2, h;
  mpz_inits(c, m, m2, h, nullptr);
  mpz_import(c, kRsaBlockSize, 1, 1, 1, 0, block);
  bool ok = mpz_cmp(c, n) < 0;
  if (ok) {
    // m = m2 + q * (qInverse * (m1 - m2) mod p), with m1 = c^dp mod p and
    // m2 = c^dq mod q.
    mpz_powm_sec(m, c, dp, p);
    mpz_powm_sec(m2, c, dq, q);
    mpz_sub(h, m, m2);
    mpz_mul(h, h, qInverse);
    // The difference may be negative, but mpz_mod gives a result from 0 to p - 1. With p = 3, q =
    // 11 and c = 7: m1 = 1, m2 = 2, qInverse = 2, so h = -2 mod 3 = 1 and m = 1 * 11 + 2 = 13.
    mpz_mod(h, h, p);
    mpz_mul(m, h, q);
    mpz_add(m, m, m2);
    size_t count = (mpz_sizeinbase(m, 2) + 7) / 8;
    std::memset(block, 0, kRsaBlockSize);
    // Export drops leading zero bytes, so the number is placed at the end of the zeroed block.
    // LearnSessionKey relies on this when it tests the first byte.
    if (mpz_sgn(m) != 0) mpz_export(block + (kRsaBlockSize - count), nullptr, 1, 1, 1, 0, m);
  }
  for (mpz_ptr x : {c, m, m2, h}) WipeNumber(x);
  mpz_clears(c, m, m2, h, nullptr);
  return ok;
}

RsaKey& RsaKey::instance() {
  static RsaKey key;
  static std::once_flag loaded;
  // The key file is read once, at the first use. A failure is logged and not tried again, and the
  // key stays unset.
  std::call_once(loaded, [] {
    std::string p, q;
    std::string reason = ReadRelayPrimes(PrivateKeyFilePath(), p, q);
    if (reason.empty()) reason = key.setKey(p, q);
    if (!p.empty()) SecureWipe(p.data(), p.size());
    if (!q.empty()) SecureWipe(q.data(), q.size());
    if (!reason.empty()) RelayLogLine(RelayLogStream::Err, "Relay private key: " + reason);
  });
  return key;
}

bool rsaDecrypt(uint8_t* block) { return RsaKey::instance().decrypt(block); }

// The block starts at byte 18 of the frame. Once decrypted it has to begin with a zero byte,
// followed by the key as four little-endian words in bytes 1 to 16.
std::optional<XteaKey> LearnSessionKey(Bytes& frame, RsaKey& key) {
  constexpr size_t kBlockOffset = 18;
  if (frame.size() < kLoginFrameMinimum) return std::nullopt;
  uint8_t* block = frame.data() + kBlockOffset;
  if (!key.hasKey()) return std::nullopt;
  std::optional<XteaKey> learnt;
  if (key.decrypt(block) && block[0] == 0) {
    XteaKey k;
    for (size_t i = 0; i < 4; ++i) k[i] = ReadLE32(block + 1 + 4 * i);
    learnt = k;
    SecureWipe(k.data(), sizeof(k));
  } else {
    RelayLogLine(RelayLogStream::Out, "INVALID RSA DECRYPTION");
  }
  // Wiped on failure too, so the caller's frame cannot be used again as a login.
  SecureWipe(block, kRsaBlockSize);
  return learnt;
}

// ---------------------------------------------------------------------------
// Server frames.

Inflater::~Inflater() {
  if (opened) inflateEnd(&zs);
}

bool Inflater::open() {
  if (opened) return true;
  zs = z_stream{};
  // Negative window bits mean raw deflate data, with no zlib header or trailer.
  opened = inflateInit2(&zs, -15) == Z_OK;
  return opened;
}

bool ConversionFailed(ConversionStatus status) {
  return status == ConversionStatus::Invalid || status == ConversionStatus::InflateFailed;
}

ConversionResult ConvertServerFrame(const std::shared_ptr<Bytes>& frame, bool rawMode, const XteaKey* key,
                                    Inflater& inflater, Bytes& inflateBuffer) {
  ConversionResult result;
  Bytes& in = *frame;
  const size_t size = in.size();
  if (size <= 13 || rawMode) {
    result.frame = frame;
    return result;
  }
  uint32_t checksum = ReadLE32(in.data() + 2);
  // Both top bits set in the checksum field mark a compressed frame. Any other value is replaced
  // by the real checksum over everything after byte 6.
  if (checksum < 0xC0000000u) {
    WriteLE32(in.data() + 2, Adler32(in.data() + 6, size - 6));
    result.status = ConversionStatus::Checksummed;
    result.frame = frame;
    return result;
  }

  // Compressed: the encrypted part must be whole blocks under a known key.
  result.status = ConversionStatus::Invalid;
  if (!key || (size - 6) % 8 != 0 || !inflater.isOpen()) return result;
  // A copy, so that a frame that turns out invalid is left as it came.
  Bytes plain(in.begin() + 6, in.end());
  xteaDecrypt(plain.data(), plain.size(), *key);
  // The first two decrypted bytes give the compressed length; what follows that many bytes is
  // padding.
  const size_t m = ReadLE16(plain.data());
  if (m + 2 > plain.size()) return result;
  // The server leaves out the end of the sync flush; put it back.
  plain.resize(m + 2);
  const uint8_t tail[4] = {0x00, 0x00, 0xFF, 0xFF};
  plain.insert(plain.end(), tail, tail + 4);

  result.status = ConversionStatus::InflateFailed;
  if (inflateBuffer.size() < kInflateBufferSize) inflateBuffer.resize(kInflateBufferSize);
  // The stream is not reset between frames, and later ones may refer back to earlier output.
  // Frames have to pass through the same inflater in order.
  z_stream& zs = inflater.stream();
  zs.next_in = plain.data() + 2;
  zs.avail_in = static_cast<uInt>(m + 4);
  zs.next_out = inflateBuffer.data();
  zs.avail_out = static_cast<uInt>(kInflateBufferSize);
  int rc = inflate(&zs, Z_SYNC_FLUSH);
  const size_t k = kInflateBufferSize - zs.avail_out;
  // The stream outlives the local input buffer, so it must not keep pointing there.
  zs.next_in = nullptr;
  zs.next_out = nullptr;
  // A full buffer may leave output pending; anything above the limit cannot
  // fit one frame.
  if (rc != Z_OK || zs.avail_out == 0 || k > kMaxInflatedPayload) return result;

  // 6 header bytes, then the 2 length bytes and the payload rounded up to whole blocks: k = 10
  // gives 6 + 16 = 22, and k = 0 gives 14.
  const size_t total = 6 + 8 * ((k + 2 + 7) / 8);
  auto out = std::make_shared<Bytes>(total, static_cast<uint8_t>(0x33));
  uint8_t* o = out->data();
  WriteLE16(o, static_cast<uint16_t>(total - 2));
  WriteLE16(o + 6, static_cast<uint16_t>(k));
  if (k) std::memcpy(o + 8, inflateBuffer.data(), k);
  xteaEncrypt(o + 6, total - 6, *key);
  // Taken after the encryption, because the checksum covers the encrypted bytes.
  WriteLE32(o + 2, Adler32(o + 6, total - 6));
  result.status = ConversionStatus::Decompressed;
  result.frame = std::move(out);
  return result;
}

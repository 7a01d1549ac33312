/*
 * Enciphers and deciphers 8-byte XTEA blocks in place, singly or in SIMD groups. A run works out
 * its round keys once, passes as many blocks as possible to the AVX2 code, then to the SSE2 code,
 * and finishes the rest with the single-block functions. Done counts finished blocks across these
 * stages, so each starts at byte 8 * Done. Because blocks do not depend on each other, the split
 * has no effect on the resulting bytes.
 */
#include "support/XTEA.h"

#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVEK_XTEA_X86 1
#endif

namespace {

constexpr uint32_t Delta = 0x9E3779B9u;
constexpr int Rounds = 32;
constexpr uint32_t DecryptStartSum = Delta * uint32_t(Rounds);  // 0xC6EF3720

// Reading byte by byte gives the same word on any host and at any alignment. The casts come before
// the shifts because a byte promotes to int, where a shift by 24 could reach the sign bit.
inline uint32_t LoadLE(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

inline void StoreLE(uint8_t* P, uint32_t V) {
  P[0] = uint8_t(V);
  P[1] = uint8_t(V >> 8);
  P[2] = uint8_t(V >> 16);
  P[3] = uint8_t(V >> 24);
}

// The key word sums of the 32 rounds, the same for every block: First[r] is
// added into y's half-round of round r, Second[r] into z's.
struct TRoundKeys {
  uint32_t First[Rounds];
  uint32_t Second[Rounds];
};

// Follows the order in encryptBlock: First uses the sum before Delta is added, Second the sum
// after. In round 0 that gives First[0] = Key[0] and, with the sum at 0x9E3779B9, whose bits 11
// and 12 are both set, Second[0] = 0x9E3779B9 + Key[3].
TRoundKeys MakeRoundKeys(const uint32_t* Key) {
  TRoundKeys Keys;
  uint32_t Sum = 0;
  for (int R = 0; R < Rounds; ++R) {
    Keys.First[R] = Sum + Key[Sum & 3];
    Sum += Delta;
    Keys.Second[R] = Sum + Key[(Sum >> 11) & 3];
  }
  return Keys;
}

#ifdef ORVEK_XTEA_X86

// Groups of four blocks: two 16-byte loads hold y0 z0 y1 z1 and y2 z2 y3 z3;
// the words are sorted into one register of the four y and one of the four
// z, ciphered side by side and sorted back. Two groups run interleaved, so
// that the rounds of one fill the other's waiting time.
inline __m128i Mix128(__m128i V) { return _mm_add_epi32(_mm_xor_si128(_mm_slli_epi32(V, 4), _mm_srli_epi32(V, 5)), V); }

template <bool Encrypt, int Groups>
inline void CipherSSE2(const TRoundKeys& Keys, uint8_t* Data) {
  __m128i Y[Groups], Z[Groups];
  for (int G = 0; G < Groups; ++G) {
    // The shuffle swaps the two middle words, turning y0 z0 y1 z1 into y0 y1 z0 z1, so the unpacks
    // below can join the y halves and the z halves. x86 is little-endian, so the loaded words
    // already equal those of LoadLE.
    const __m128i A =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 32 * G)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i B = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 32 * G + 16)),
                                        _MM_SHUFFLE(3, 1, 2, 0));
    Y[G] = _mm_unpacklo_epi64(A, B);
    Z[G] = _mm_unpackhi_epi64(A, B);
  }
  if (Encrypt) {
    for (int R = 0; R < Rounds; ++R) {
      const __m128i First = _mm_set1_epi32(int(Keys.First[R]));
      for (int G = 0; G < Groups; ++G) Y[G] = _mm_add_epi32(Y[G], _mm_xor_si128(Mix128(Z[G]), First));
      const __m128i Second = _mm_set1_epi32(int(Keys.Second[R]));
      // Mixes in the y just changed, so z's half-round has to follow y's.
      for (int G = 0; G < Groups; ++G) Z[G] = _mm_add_epi32(Z[G], _mm_xor_si128(Mix128(Y[G]), Second));
    }
  } else {
    // Undoes the rounds from last to first and z before y: z was changed last, and y still holds
    // the value it was mixed with.
    for (int R = Rounds - 1; R >= 0; --R) {
      const __m128i Second = _mm_set1_epi32(int(Keys.Second[R]));
      for (int G = 0; G < Groups; ++G) Z[G] = _mm_sub_epi32(Z[G], _mm_xor_si128(Mix128(Y[G]), Second));
      const __m128i First = _mm_set1_epi32(int(Keys.First[R]));
      for (int G = 0; G < Groups; ++G) Y[G] = _mm_sub_epi32(Y[G], _mm_xor_si128(Mix128(Z[G]), First));
    }
  }
  // Swapping the two middle words is its own inverse, so the same shuffle restores the order y z y
  // z.
  for (int G = 0; G < Groups; ++G) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Data + 32 * G),
                     _mm_shuffle_epi32(_mm_unpacklo_epi64(Y[G], Z[G]), _MM_SHUFFLE(3, 1, 2, 0)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Data + 32 * G + 16),
                     _mm_shuffle_epi32(_mm_unpackhi_epi64(Y[G], Z[G]), _MM_SHUFFLE(3, 1, 2, 0)));
  }
}

// Ciphers the whole groups of four blocks; returns how many blocks are done.
template <bool Encrypt>
size_t RunSSE2(const TRoundKeys& Keys, uint8_t* Data, size_t Count) {
  size_t Done = 0;
  // With 15 blocks this runs once, the step below takes four more, and 12 is returned, leaving
  // three for the caller. Done never passes Count, so the unsigned difference cannot wrap.
  for (; Count - Done >= 8; Done += 8) CipherSSE2<Encrypt, 2>(Keys, Data + 8 * Done);
  if (Count - Done >= 4) {
    CipherSSE2<Encrypt, 1>(Keys, Data + 8 * Done);
    Done += 4;
  }
  return Done;
}

// Groups of eight blocks in the same way; the 256-bit word shuffles work on
// each 128-bit half, so the lanes hold the blocks in the order 0 1 4 5 2 3
// 6 7, which the way back undoes.
#define ORVEK_AVX2 __attribute__((target("avx2")))

ORVEK_AVX2 inline __m256i Mix256(__m256i V) {
  return _mm256_add_epi32(_mm256_xor_si256(_mm256_slli_epi32(V, 4), _mm256_srli_epi32(V, 5)), V);
}

template <bool Encrypt, int Groups>
ORVEK_AVX2 inline void CipherAVX2(const TRoundKeys& Keys, uint8_t* Data) {
  __m256i Y[Groups], Z[Groups];
  for (int G = 0; G < Groups; ++G) {
    const __m256i A = _mm256_shuffle_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Data + 64 * G)),
                                           _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i B = _mm256_shuffle_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Data + 64 * G + 32)),
                                           _MM_SHUFFLE(3, 1, 2, 0));
    Y[G] = _mm256_unpacklo_epi64(A, B);
    Z[G] = _mm256_unpackhi_epi64(A, B);
  }
  if (Encrypt) {
    for (int R = 0; R < Rounds; ++R) {
      const __m256i First = _mm256_set1_epi32(int(Keys.First[R]));
      for (int G = 0; G < Groups; ++G) Y[G] = _mm256_add_epi32(Y[G], _mm256_xor_si256(Mix256(Z[G]), First));
      const __m256i Second = _mm256_set1_epi32(int(Keys.Second[R]));
      for (int G = 0; G < Groups; ++G) Z[G] = _mm256_add_epi32(Z[G], _mm256_xor_si256(Mix256(Y[G]), Second));
    }
  } else {
    for (int R = Rounds - 1; R >= 0; --R) {
      const __m256i Second = _mm256_set1_epi32(int(Keys.Second[R]));
      for (int G = 0; G < Groups; ++G) Z[G] = _mm256_sub_epi32(Z[G], _mm256_xor_si256(Mix256(Y[G]), Second));
      const __m256i First = _mm256_set1_epi32(int(Keys.First[R]));
      for (int G = 0; G < Groups; ++G) Y[G] = _mm256_sub_epi32(Y[G], _mm256_xor_si256(Mix256(Z[G]), First));
    }
  }
  // The unpacks work within each 128-bit half, so the low one yields y0 y1 z0 z1 and y2 y3 z2 z3:
  // the first store gets blocks 0 to 3 in order without a step across the halves.
  for (int G = 0; G < Groups; ++G) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Data + 64 * G),
                        _mm256_shuffle_epi32(_mm256_unpacklo_epi64(Y[G], Z[G]), _MM_SHUFFLE(3, 1, 2, 0)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Data + 64 * G + 32),
                        _mm256_shuffle_epi32(_mm256_unpackhi_epi64(Y[G], Z[G]), _MM_SHUFFLE(3, 1, 2, 0)));
  }
}

template <bool Encrypt>
ORVEK_AVX2 size_t RunAVX2(const TRoundKeys& Keys, uint8_t* Data, size_t Count) {
  size_t Done = 0;
  // For 61 blocks this takes 32 and the steps below 16 and 8, leaving five. One test for each
  // smaller size is enough, since fewer than twice that size remain by then.
  for (; Count - Done >= 32; Done += 32) CipherAVX2<Encrypt, 4>(Keys, Data + 8 * Done);
  if (Count - Done >= 16) {
    CipherAVX2<Encrypt, 2>(Keys, Data + 8 * Done);
    Done += 16;
  }
  if (Count - Done >= 8) {
    CipherAVX2<Encrypt, 1>(Keys, Data + 8 * Done);
    Done += 8;
  }
  return Done;
}

#endif  // ORVEK_XTEA_X86

TXTEALanes DetectFastestLanes() {
#ifdef ORVEK_XTEA_X86
  // Needed where the check may run before static constructors have, for example for a key used
  // during start-up.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return TXTEALanes::AVX2;
  return TXTEALanes::SSE2;
#else
  return TXTEALanes::Single;
#endif
}

// The widest width at most Lanes that the processor runs.
TXTEALanes UsableLanes(TXTEALanes Lanes) {
  // The comparison works because the enum values grow with the width.
  const TXTEALanes Fastest = GetFastestXTEALanes();
  return static_cast<int>(Lanes) <= static_cast<int>(Fastest) ? Lanes : Fastest;
}

}  // namespace

bool HasXTEALanes(TXTEALanes Lanes) { return static_cast<int>(Lanes) <= static_cast<int>(GetFastestXTEALanes()); }

TXTEALanes GetFastestXTEALanes() {
  // A function-local static is initialised once, even when several threads arrive together.
  static const TXTEALanes Fastest = DetectFastestLanes();
  return Fastest;
}

void TXTEASymmetricKey::encryptBlocks(uint8_t* Data, size_t Count) const {
  encryptBlocks(Data, Count, GetFastestXTEALanes());
}

void TXTEASymmetricKey::decryptBlocks(uint8_t* Data, size_t Count) const {
  decryptBlocks(Data, Count, GetFastestXTEALanes());
}

void TXTEASymmetricKey::encryptBlocks(uint8_t* Data, size_t Count, TXTEALanes Lanes) const {
  size_t Done = 0;
#ifdef ORVEK_XTEA_X86
  Lanes = UsableLanes(Lanes);
  // Fewer than four blocks fill no group, so the round keys would be worked out for nothing.
  if (Lanes != TXTEALanes::Single && Count >= 4) {
    TRoundKeys Keys = MakeRoundKeys(Key);
    if (Lanes == TXTEALanes::AVX2) Done = RunAVX2<true>(Keys, Data, Count);
    // After AVX2 at most seven blocks remain, of which this can still take four; without AVX2 it
    // starts at block 0.
    Done += RunSSE2<true>(Keys, Data + 8 * Done, Count - Done);
    // The round keys give the key away, First[0] being key word 0 itself. A plain memset of a
    // variable about to die could be optimised out.
    explicit_bzero(&Keys, sizeof(Keys));
  }
#else
  (void)Lanes;
#endif
  // Takes the last blocks that fill no group, or the whole run in single width.
  for (; Done < Count; ++Done) encryptBlock(Data + 8 * Done);
}

// The run may be split differently from the one that enciphered it, in count or width, because no
// block depends on its neighbours.
void TXTEASymmetricKey::decryptBlocks(uint8_t* Data, size_t Count, TXTEALanes Lanes) const {
  size_t Done = 0;
#ifdef ORVEK_XTEA_X86
  Lanes = UsableLanes(Lanes);
  if (Lanes != TXTEALanes::Single && Count >= 4) {
    TRoundKeys Keys = MakeRoundKeys(Key);
    if (Lanes == TXTEALanes::AVX2) Done = RunAVX2<false>(Keys, Data, Count);
    Done += RunSSE2<false>(Keys, Data + 8 * Done, Count - Done);
    explicit_bzero(&Keys, sizeof(Keys));
  }
#else
  (void)Lanes;
#endif
  for (; Done < Count; ++Done) decryptBlock(Data + 8 * Done);
}

static_assert(DecryptStartSum == 0xC6EF3720u);

TXTEASymmetricKey::~TXTEASymmetricKey() { clear(); }

void TXTEASymmetricKey::clear() { explicit_bzero(Key, sizeof(Key)); }

void TXTEASymmetricKey::setKey(const uint8_t* Bytes) {
  for (int I = 0; I < 4; ++I) Key[I] = LoadLE(Bytes + 4 * I);
}

void TXTEASymmetricKey::setKeyWords(uint32_t K0, uint32_t K1, uint32_t K2, uint32_t K3) {
  Key[0] = K0;
  Key[1] = K1;
  Key[2] = K2;
  Key[3] = K3;
}

void TXTEASymmetricKey::encryptBlock(uint8_t* Block) const {
  uint32_t Y = LoadLE(Block);
  uint32_t Z = LoadLE(Block + 4);
  uint32_t Sum = 0;
  for (int I = 0; I < Rounds; ++I) {
    // All sums wrap modulo 2^32, which the subtractions in decryptBlock undo exactly.
    Y += (((Z << 4) ^ (Z >> 5)) + Z) ^ (Sum + Key[Sum & 3]);
    Sum += Delta;
    Z += (((Y << 4) ^ (Y >> 5)) + Y) ^ (Sum + Key[(Sum >> 11) & 3]);
  }
  StoreLE(Block, Y);
  StoreLE(Block + 4, Z);
}

void TXTEASymmetricKey::decryptBlock(uint8_t* Block) const {
  uint32_t Y = LoadLE(Block);
  uint32_t Z = LoadLE(Block + 4);
  // Starts at the sum encryptBlock ends with and counts back to 0, so each half-round sees the
  // same key word and sum as when enciphering.
  uint32_t Sum = DecryptStartSum;
  for (int I = 0; I < Rounds; ++I) {
    Z -= (((Y << 4) ^ (Y >> 5)) + Y) ^ (Sum + Key[(Sum >> 11) & 3]);
    Sum -= Delta;
    Y -= (((Z << 4) ^ (Z >> 5)) + Z) ^ (Sum + Key[Sum & 3]);
  }
  StoreLE(Block, Y);
  StoreLE(Block + 4, Z);
}

#include "support/XTEA.h"

#include <string.h>

namespace {

constexpr uint32_t Delta = 0x9E3779B9u;
constexpr int Rounds = 32;
constexpr uint32_t DecryptStartSum = Delta * uint32_t(Rounds);  // 0xC6EF3720

inline uint32_t LoadLE(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

inline void StoreLE(uint8_t* P, uint32_t V) {
  P[0] = uint8_t(V);
  P[1] = uint8_t(V >> 8);
  P[2] = uint8_t(V >> 16);
  P[3] = uint8_t(V >> 24);
}

}  // namespace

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
  uint32_t Sum = DecryptStartSum;
  for (int I = 0; I < Rounds; ++I) {
    Z -= (((Y << 4) ^ (Y >> 5)) + Y) ^ (Sum + Key[(Sum >> 11) & 3]);
    Sum -= Delta;
    Y -= (((Z << 4) ^ (Z >> 5)) + Z) ^ (Sum + Key[Sum & 3]);
  }
  StoreLE(Block, Y);
  StoreLE(Block + 4, Z);
}

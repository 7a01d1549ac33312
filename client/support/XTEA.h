// The 128-bit symmetric key of the frame encryption and the XTEA block
// operations on single 8-byte blocks (no chaining between blocks).
#pragma once

#include <cstdint>

class TXTEASymmetricKey {
 public:
  // All four key words 0 until a key is installed.
  TXTEASymmetricKey() = default;
  TXTEASymmetricKey(const TXTEASymmetricKey&) = default;
  TXTEASymmetricKey& operator=(const TXTEASymmetricKey&) = default;
  // Overwrites the key words with zeros.
  virtual ~TXTEASymmetricKey();

  // Installs 16 key bytes as four little-endian words: bytes 0 to 3 give
  // key word 0, bytes 12 to 15 give key word 3.
  void setKey(const uint8_t* Bytes);
  void setKeyWords(uint32_t K0, uint32_t K1, uint32_t K2, uint32_t K3);
  uint32_t getKeyWord(int Index) const { return Key[Index & 3]; }
  // Overwrites the key words with zeros.
  void clear();

  // A block is two little-endian words y (bytes 0 to 3) and z (bytes 4 to 7),
  // enciphered or deciphered in place.
  void encryptBlock(uint8_t* Block) const;
  void decryptBlock(uint8_t* Block) const;

 private:
  uint32_t Key[4] = {0, 0, 0, 0};
};

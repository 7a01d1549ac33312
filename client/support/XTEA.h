// The 128-bit symmetric key of the frame encryption and the XTEA block
// operations, on single 8-byte blocks and on runs of independent blocks (no
// chaining between blocks) that are ciphered several at a time in SIMD lanes.
#pragma once

#include <cstddef>
#include <cstdint>

// How many blocks a run operation ciphers side by side: one at a time, four
// in SSE2 registers or eight in AVX2 registers. Every width gives the same
// bytes; the widths exist apart so that each can be checked against the
// single-block code.
enum class TXTEALanes { Single = 1, SSE2 = 4, AVX2 = 8 };

// Whether this processor runs the lane width (Single always; SSE2 on every
// x86-64; AVX2 when the processor reports it).
bool HasXTEALanes(TXTEALanes Lanes);
// The widest lane width this processor runs, chosen once at run time.
TXTEALanes GetFastestXTEALanes();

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
  // Count consecutive blocks from Data, each as encryptBlock/decryptBlock
  // does it, in the widest lanes the processor has or in the given width (a
  // width the processor lacks falls back to the widest it has).
  void encryptBlocks(uint8_t* Data, size_t Count) const;
  void decryptBlocks(uint8_t* Data, size_t Count) const;
  void encryptBlocks(uint8_t* Data, size_t Count, TXTEALanes Lanes) const;
  void decryptBlocks(uint8_t* Data, size_t Count, TXTEALanes Lanes) const;

 private:
  uint32_t Key[4] = {0, 0, 0, 0};
};

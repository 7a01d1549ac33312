/*
 * Zeroes bytes through volatile stores; WipeText does so before clear() drops the size.
 */
#include "support/Wipe.h"

#include <cstdint>

void WipeBytes(void* Data, size_t Count) {
  volatile uint8_t* Byte = static_cast<volatile uint8_t*>(Data);
  while (Count-- > 0) *Byte++ = 0;
}

void WipeText(std::string& Text) {
  if (!Text.empty()) WipeBytes(Text.data(), Text.size());
  Text.clear();
}

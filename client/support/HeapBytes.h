// What records take on the heap, for bounds that count bytes as the heap
// holds them rather than as they arrived: a two-byte name from a packet is a
// string of 32 bytes in a list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes the allocator takes for a block of Bytes: a header word, 16-byte
// steps, at least 32 bytes (the C library's allocator on 64 bits); none for
// no block.
constexpr size_t HeapBlockBytes(size_t Bytes) {
  return Bytes == 0 ? 0 : std::max<size_t>(32, (Bytes + sizeof(size_t) + 15) & ~size_t{15});
}

// The block a string holds beyond itself; a short one is kept inside.
inline size_t StringHeapBytes(const std::string& Text) {
  const auto Data = reinterpret_cast<uintptr_t>(Text.data());
  const auto Inside = reinterpret_cast<uintptr_t>(&Text);
  const bool Held = Data < Inside || Data >= Inside + sizeof(Text);
  return Held ? HeapBlockBytes(Text.capacity() + 1) : 0;
}

// The block a vector holds for its elements (not what they hold themselves).
template <typename T, typename Allocator>
size_t VectorHeapBytes(const std::vector<T, Allocator>& List) {
  return HeapBlockBytes(List.capacity() * sizeof(T));
}

// The same for a vector of strings, with each string's own block.
template <typename Allocator>
size_t VectorHeapBytes(const std::vector<std::string, Allocator>& List) {
  size_t Bytes = HeapBlockBytes(List.capacity() * sizeof(std::string));
  for (const std::string& Text : List) Bytes += StringHeapBytes(Text);
  return Bytes;
}

// File patches from the login server. When the last block of a file has
// arrived, the patch buffer becomes the file's temporary new copy, either as
// a delta patch against the current file or as its whole new content. The
// file itself is not touched here; the copy is put in its place later.
//
// Delta patch: commands back to back, each a command byte (bits 7-6 the
// operation: 0 copy, 1 skip, 2 insert, 3 replace; bits 5-0 the length: 0-60
// itself, 61 one more byte, 62 two, 63 four, little-endian), then for insert
// and replace the length data bytes.
#pragma once

#include <cstdint>

// Applies the patch buffer (PatchData, PatchDataSize) to the file's current
// version and writes the result as its temporary copy. With an expected
// signature other than 0 the current file must begin with it. False when the
// copy was not written completely.
bool ApplyFilePatch(int FileNumber, uint32_t ExpectedSignature);
// Writes the patch buffer whole as the file's temporary copy.
bool WriteNewFile(int FileNumber);

// The same on named files and a given patch. A patch whose lengths or data
// would reach past its end fails; no byte beyond PatchSize is read.
bool ApplyPatchToFile(const char* OldPath, const char* NewPath, const uint8_t* Patch, int PatchSize,
                      uint32_t ExpectedSignature);
bool WriteDataToFile(const char* Path, const uint8_t* Data, int Size);

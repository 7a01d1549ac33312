// The sprite file "Orvek.spr": every 32 x 32 image from which objects,
// outfits, effects and missiles are drawn. The header and offset table are
// read at start-up; single sprites are decoded from the file on demand (the
// image caches keep them).
//
// Layout (little-endian): u32 signature, u32 count, count x u32 record
// offsets (0: an empty sprite). A record: transparent red, green, blue, u16
// data size, then runs of u16 transparent count, u16 coloured count and the
// coloured pixels as red, green, blue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TBinaryReader;

struct TSpriteEntry {
  uint32_t Offset = 0;
  // The transparent colour, (0, 0, 0) until the sprite is first decoded.
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

// Bytes of a decoded 32 x 32 block: 1024 pixels of red, green, blue.
constexpr int SPRITE_BYTES = 32 * 32 * 3;

// Start-up errors of the two image files, shown by the application.
constexpr int SPRITE_FILE_MISSING = 2;
constexpr int PICTURE_FILE_MISSING = 3;
constexpr int SPRITE_FILE_DAMAGED = 5;
constexpr int PICTURE_FILE_DAMAGED = 6;

// Sent with the login request.
extern uint32_t SpriteSignature;
extern int NumberOfSprites;
// Entry n - 1 for sprite n.
extern std::vector<TSpriteEntry> SpriteTable;

// Reads header and offset table: PROGRAM_ERROR 2 when the file is missing,
// 5 when it cannot be read or its count is larger than the file.
void ReadSpriteFile(const char* FileName);
// Decodes sprite SpriteNumber (1 to NumberOfSprites) into Buffer
// (SPRITE_BYTES) and records its transparent colour. A sprite that cannot be
// read, or whose runs reach past its last pixel or its data, is
// PROGRAM_ERROR 5.
void DecodeSprite(int SpriteNumber, uint8_t* Buffer);

// The runs of one 32 x 32 block, Size bytes at Data, painted over Pixels (3
// bytes a pixel, or 4 with WithAlpha, where a coloured pixel of exactly
// (255, 0, 255) gets alpha 0 and every other one 255). Runs stop at the
// block's last pixel and at the end of the data; false when they would have
// gone past either.
bool DecodeRuns(const uint8_t* Data, int Size, uint8_t* Pixels, bool WithAlpha);

// What reading the sprite and the picture file share: the checks of the
// file name, which is remembered in Path for the decodes, and MissingError
// when there is no such file; and the runs of one 32 x 32 block at the
// reader's position (a u16 data size and its bytes, after which the file is
// closed), painted over Pixels, DamagedError when they are damaged.
void OpenImageFile(const char* FileName, std::string& Path, int MissingError);
void ReadRuns(TBinaryReader& Reader, uint8_t* Pixels, bool WithAlpha, int DamagedError);

// True when Count bytes follow the reader's position (which stays).
bool BytesLeft(TBinaryReader& Reader, uint64_t Count);

// The sprite file of the application folder, read at start-up.
void LoadSpriteFile();
// Reads the sprite file again after an update: every cached image is dropped
// first, so nothing of the old file is drawn again.
void ReloadSpriteFile();

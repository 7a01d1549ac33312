// The store images: 64 x 64 pictures named by identifiers that the server
// sends. Until the client downloads them, no image is ever ready: the store
// draws its placeholder, and the 64-px cache gets the placeholder tile.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/Singleton.h"

struct TImageStatus;

class TImageProvider : public TSingleton<TImageProvider> {
 public:
  enum EImageState : int {
    IMAGESTATE_READY = 0,
    IMAGESTATE_MISSING = 1,
    IMAGESTATE_FAILED = 2,
  };

  TImageStatus getImageState(const std::string& ImageIdentifier);
  // Starts the download of the image unless one is pending.
  void requestImage(const std::string& ImageIdentifier);
  // Fills Buffer (64 x 64 x 4 bytes, RGBA) with the image, or with the
  // placeholder tile (32 x 32): the tile of the skin picture that holds the
  // top left corner of skin 451.
  void loadImage(const std::string& ImageIdentifier, uint8_t* Buffer, int& Width, int& Height);
};

struct TImageStatus {
  TImageProvider::EImageState State = TImageProvider::IMAGESTATE_MISSING;
  int64_t DownloadTime = 0;  // 100 ns ticks since 1970
  int64_t CheckTime = 0;
};

// A 24-bit picture in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::window {

// width x height pixels, rows from the top, 3 bytes (red, green, blue) a
// pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

}  // namespace platform::window

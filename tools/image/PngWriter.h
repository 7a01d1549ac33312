// Writes 24-bit pictures as PNG files, so that a test's screenshots can be
// looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::image {

// Width x Height pixels, rows from the top, 3 bytes (red, green, blue) a
// pixel. False when the file cannot be written or the sizes do not match.
bool WritePng(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb);

}  // namespace tools::image

// Writes 24-bit pictures as PNG files, so that a test's screenshots can be
// looked at, and makes PNG images for the store image tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::image {

// Width x Height pixels, rows from the top, 3 bytes (red, green, blue) a
// pixel. False when the file cannot be written or the sizes do not match.
bool WritePng(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb);

// The PNG file's bytes (empty when the sizes do not match). A claimed width
// or height above 0 goes into the header in place of the real one, with a
// valid checksum, for files that lie about their size.
std::vector<uint8_t> EncodePng(int Width, int Height, const std::vector<uint8_t>& Rgb, int ClaimedWidth = 0,
                               int ClaimedHeight = 0);

}  // namespace tools::image

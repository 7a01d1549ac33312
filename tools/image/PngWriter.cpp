/*
 * Builds a PNG file in memory and, if asked, writes it to disk. EncodePng checks the sizes, puts a
 * filter byte before each row, compresses the rows with zlib and wraps header, data and end mark
 * in chunks through PutChunk. WritePng sends that result to a file and takes an empty vector as
 * failure.
 */
#include "tools/image/PngWriter.h"

#include <zlib.h>

#include <fstream>

namespace tools::image {

namespace {

// PNG numbers are big-endian, so the top byte goes first: a width of 64 becomes 00 00 00 40.
void PutU32(std::vector<uint8_t>& Out, uint32_t V) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<uint8_t>(V >> Shift));
}

void PutChunk(std::vector<uint8_t>& Out, const char* Type, const std::vector<uint8_t>& Data) {
  PutU32(Out, static_cast<uint32_t>(Data.size()));
  // The length field counts the data alone, while the checksum covers type and data; Start
  // therefore lies just after the length.
  const size_t Start = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Data.begin(), Data.end());
  PutU32(Out, static_cast<uint32_t>(crc32(0L, Out.data() + Start, static_cast<uInt>(Out.size() - Start))));
}

}  // namespace

std::vector<uint8_t> EncodePng(int Width, int Height, const std::vector<uint8_t>& Rgb, int ClaimedWidth,
                               int ClaimedHeight) {
  if (Width <= 0 || Height <= 0 || Rgb.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height) * 3)
    return {};
  // Every row starts with filter type 0 (none).
  std::vector<uint8_t> Raw;
  // One extra byte a row for the filter type: a 2 x 2 picture takes 12 + 2 = 14 bytes.
  Raw.reserve(Rgb.size() + static_cast<size_t>(Height));
  for (int y = 0; y < Height; ++y) {
    Raw.push_back(0);
    const auto Row = Rgb.begin() + static_cast<ptrdiff_t>(y) * Width * 3;
    Raw.insert(Raw.end(), Row, Row + Width * 3);
  }
  // Packed goes into compress2 as the buffer's capacity and comes back as the compressed size,
  // hence the resize afterwards.
  uLongf Packed = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<uint8_t> Deflated(Packed);
  if (compress2(Deflated.data(), &Packed, Raw.data(), static_cast<uLong>(Raw.size()), 6) != Z_OK) return {};
  Deflated.resize(Packed);

  std::vector<uint8_t> File = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> Header;
  PutU32(Header, static_cast<uint32_t>(ClaimedWidth > 0 ? ClaimedWidth : Width));
  PutU32(Header, static_cast<uint32_t>(ClaimedHeight > 0 ? ClaimedHeight : Height));
  Header.insert(Header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  PutChunk(File, "IHDR", Header);
  PutChunk(File, "IDAT", Deflated);
  PutChunk(File, "IEND", {});
  return File;
}

bool WritePng(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb) {
  const std::vector<uint8_t> File = EncodePng(Width, Height, Rgb);
  if (File.empty()) return false;
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(File.data()), static_cast<std::streamsize>(File.size()));
  return static_cast<bool>(Out);
}

}  // namespace tools::image

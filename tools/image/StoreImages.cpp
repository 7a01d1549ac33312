/*
 * Paints a tile whose colour comes from a hash of its name, and picks such a name out of a request
 * target. Nothing is stored: the same name gives the same picture on every call.
 */
#include "tools/image/StoreImages.h"

#include "tools/image/PngWriter.h"

namespace tools::image {

std::vector<uint8_t> StoreImagePng(const std::string& Name) {
  uint32_t Hash = 2166136261u;
  for (unsigned char C : Name) Hash = (Hash ^ C) * 16777619u;
  // Each channel starts from other bits of the hash and lies between 80 and 229, so it fits a
  // byte.
  const uint8_t R = uint8_t(80 + Hash % 150), G = uint8_t(80 + (Hash >> 8) % 150), B = uint8_t(80 + (Hash >> 16) % 150);
  std::vector<uint8_t> Rgb(64 * 64 * 3);
  for (int Y = 0; Y < 64; ++Y) {
    for (int X = 0; X < 64; ++X) {
      uint8_t* P = &Rgb[size_t(Y * 64 + X) * 3];
      const bool Frame = X < 3 || Y < 3 || X > 60 || Y > 60;
      const bool Band = (X + Y) / 8 % 3 == 0;
      P[0] = Frame ? 230 : Band ? uint8_t(R / 2) : R;
      P[1] = Frame ? 200 : Band ? uint8_t(G / 2) : G;
      P[2] = Frame ? 120 : Band ? uint8_t(B / 2) : B;
    }
  }
  return EncodePng(64, 64, Rgb);
}

std::optional<std::string> StoreImageName(const std::string& Target, const std::string& Prefix) {
  const std::string Head = Prefix + "64/";
  if (Target.compare(0, Head.size(), Head) != 0) return std::nullopt;
  const std::string Name = Target.substr(Head.size());
  // Escapes are not decoded here, so a name with a percent sign gets no answer either.
  if (Name.empty() || Name.find('/') != std::string::npos || Name.find('%') != std::string::npos) return std::nullopt;
  return Name;
}

}  // namespace tools::image

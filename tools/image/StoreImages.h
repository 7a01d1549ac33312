// The demo store's pictures: 64 x 64 PNG images made from their names, and
// the answer of a loopback image server to a request for one
// ("<prefix>64/<name>").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::image {

// The picture of a store image name: a tile in a colour of the name, with a
// frame and a diagonal band, so that each name looks different.
std::vector<uint8_t> StoreImagePng(const std::string& Name);

// The name asked for by a request target under Prefix ("/store/" asks
// "/store/64/cape.png"): none for any other target, or a name with a path
// separator in it.
std::optional<std::string> StoreImageName(const std::string& Target, const std::string& Prefix);

}  // namespace tools::image

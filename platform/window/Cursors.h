// The program's own small images: the target cross and the magnifying glass
// pointers and the program icon, drawn here rather than loaded.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::window {

// Size x Size pixels, rows from the top, 4 bytes (red, green, blue, alpha) a
// pixel; alpha 0 is transparent. The hot spot is the pixel the pointer points
// with.
struct PointerImage {
  int Size = 0;
  int HotX = 0;
  int HotY = 0;
  std::vector<uint8_t> Rgba;
};

// Four white triangles with black edges pointing at the centre, which is
// the hot spot.
PointerImage TargetCrossImage();
// A round lens with a handle to the lower right; the hot spot is the lens's
// centre.
PointerImage MagnifierImage();
// A golden ring on a dark red disc (hot spot unused).
PointerImage ProgramIconImage();

}  // namespace platform::window

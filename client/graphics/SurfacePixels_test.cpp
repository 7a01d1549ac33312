// The drawing cases that every engine must draw alike: one table, run against
// the pixel copier (engine 0, the pixel-exact reference), OpenGL (engine 1)
// and Direct3D 9 (engine 2), both on Mesa under Xvfb. The light is compared
// within a tolerance; everything else exactly. Engine 2 filters linearly
// wherever the table does not switch smoothing off, so its exact 1:1 copies
// show that pixel centres sit on texel centres. Left out because the engines
// differ by design: Clear (engine 0 does nothing), fills of alpha 0 (nothing
// in OpenGL, alpha only in engine 2), transparent and partly transparent
// texels (engine 0 stores dark grey, the others keep them transparent in
// every copy, plain copies included, and engine 2 blends partial alpha), the
// light on surfaces other than TEMP_SURFACE (only OpenGL draws it there), and
// linear filtering of scaled copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "graphics/Surface.h"
#include "graphics/SurfaceDX.h"
#include "graphics/SurfaceGL.h"
#include "graphics/surfaceDX9.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/events/EventLoop.h"
#include "platform/gl/OpenGL.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "shell/Modules.h"
#include "support/CommandLineHelper.h"
#include "support/Preferences.h"
#include "support/tsysteminformation.h"
#include "tools/image/PngWriter.h"

namespace {

constexpr TRGBColor MAGENTA{255, 0, 255};
constexpr TRGBColor RED{255, 0, 0};
constexpr TRGBColor GREEN{0, 255, 0};
constexpr TRGBColor BLUE{0, 0, 255};
constexpr TRGBColor WHITE{255, 255, 255};
constexpr TRGBColor BLACK{0, 0, 0};
// Not black, so a probe that expects BACK fails where a copy or a line has painted black by
// mistake.
constexpr TRGBColor BACK{0, 0, 64};

// Reads one pixel of a surface of either engine as it stands now.
TRGBColor ReadPixel(CSurface& S, int Index, int X, int Y) {
  // The pointer casts give null for another engine and fall through. The reference cast at the end
  // throws std::bad_cast if the surface is none of the three, so a further engine needs its own
  // branch here.
  if (auto* GL = dynamic_cast<CSurfaceGL*>(&S)) {
    std::vector<uint8_t> Rgba;
    EXPECT_TRUE(GL->ReadPixels(Index, TRect{X, Y, 1, 1}, Rgba));
    return TRGBColor{Rgba[0], Rgba[1], Rgba[2]};
  }
  if (auto* DX9 = dynamic_cast<CSurfaceDX9*>(&S)) {
    std::vector<uint8_t> Rgba;
    // -1 lies outside the range of a channel, so at tolerance 0 no expected colour matches a pixel
    // that could not be read.
    if (!DX9->ReadPixels(Index, TRect{X, Y, 1, 1}, Rgba)) return TRGBColor{-1, -1, -1};
    return TRGBColor{Rgba[0], Rgba[1], Rgba[2]};
  }
  auto& DX = dynamic_cast<CSurfaceDX&>(S);
  const platform::ddraw::Surface* Memory = DX.GetDirectDrawSurface(Index);
  if (Memory == nullptr) return TRGBColor{-1, -1, -1};
  const uint32_t V = Memory->pixelAt(X, Y);
  const auto& F = Memory->format();
  // Finds the lowest set bit of the mask and the length of the run of ones from there, then brings
  // the channel to 8 bits. For the mask 0xF800, Shift is 11 and Bits is 5, so a full channel of 31
  // becomes 31 << 3 = 248. An 8-bit channel comes back unchanged. The mask must not be zero,
  // because the first loop stops only at a set bit.
  auto Channel = [V](uint32_t Mask) {
    int Shift = 0, Bits = 0;
    while (((Mask >> Shift) & 1) == 0) ++Shift;
    while (Shift + Bits < 32 && ((Mask >> (Shift + Bits)) & 1) != 0) ++Bits;
    const uint32_t C = (V & Mask) >> Shift;
    return static_cast<int32_t>(Bits >= 8 ? C >> (Bits - 8) : C << (8 - Bits));
  };
  return TRGBColor{Channel(F.RedMask), Channel(F.GreenMask), Channel(F.BlueMask)};
}

// Packs the colours as three bytes a pixel in the order red, green, blue, with no padding between
// rows. A list for a rectangle therefore runs row by row, and its length must be width times
// height. Each channel is cut to its low 8 bits.
std::vector<uint8_t> Rgb(std::initializer_list<TRGBColor> Pixels) {
  std::vector<uint8_t> Out;
  for (const TRGBColor& P : Pixels) {
    Out.push_back(static_cast<uint8_t>(P.Red));
    Out.push_back(static_cast<uint8_t>(P.Green));
    Out.push_back(static_cast<uint8_t>(P.Blue));
  }
  return Out;
}

// Takes the expected value from Tint itself, so the recolouring case checks which colour each
// pixel is given and where it lands, not the arithmetic of the tint. It is called while CASES is
// being initialised, before any test runs.
TRGBColor Tinted(TRGBColor P, TRGBColor K) {
  const uint8_t In[3] = {static_cast<uint8_t>(P.Red), static_cast<uint8_t>(P.Green), static_cast<uint8_t>(P.Blue)};
  uint8_t Out[3];
  Tint(In, K, Out);
  return TRGBColor{Out[0], Out[1], Out[2]};
}

// A 4 x 1 sprite whose key pixels must not show, and a 2 x 2 picture
// without any.
const std::vector<uint8_t> SPRITE = Rgb({MAGENTA, RED, MAGENTA, GREEN});
// Row by row: [0] and [1] are the upper row, [2] and [3] the lower one. All twelve channel values
// differ, so swapped rows, columns or channels show up in a probe.
const TRGBColor PICTURE[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
const std::vector<uint8_t> PICTURE_RGB = Rgb({PICTURE[0], PICTURE[1], PICTURE[2], PICTURE[3]});

// The cases run one after another on the same surfaces. Wiping the whole target first keeps the
// pixels of an earlier case from satisfying a probe of a later one.
void Background(CSurface& S, int Index = SCREEN_SURFACE) {
  TRect Whole;
  S.GetSurfaceRect(Index, Whole);
  S.FillRectangle(Index, Whole, BACK.Red, BACK.Green, BACK.Blue, 255);
}

// Called by every case that copies from these two surfaces, so none of them relies on what an
// earlier case left there. Only SPRITE_SURFACE is given a colour key here; the picture on the next
// surface is drawn with plain copies.
void UploadSprites(CSurface& S) {
  S.SetColorKey(SPRITE_SURFACE, MAGENTA.Red, MAGENTA.Green, MAGENTA.Blue);
  S.WritePixels(SPRITE_SURFACE, TRect{0, 0, 4, 1}, SPRITE.data(), false);
  S.WritePixels(SPRITE_SURFACE + 1, TRect{0, 0, 2, 2}, PICTURE_RGB.data(), false);
}

// One pixel to read after the drawing. The table writes Surface as a bare number: 1 goes with
// SCREEN_SURFACE, 2 with TEMP_SURFACE, 4 with CACHE_SURFACE and 5 with AUTOMAP_SURFACE. If those
// constants are renumbered, the probes must follow.
struct TProbe {
  int Surface, X, Y;
  TRGBColor Expected;
};

// Draw runs to its end before the first probe is read, so the probes see only the final state of
// the surfaces, never a step in between.
struct TPixelCase {
  const char* Name;
  std::function<void(CSurface&)> Draw;
  std::vector<TProbe> Probes;
  // A case that leaves this out is compared exactly. Only the two light cases set it.
  int Tolerance = 0;  // a channel may be this far off
};

// The cases share one device and run in this order. Sprite surfaces and settings carry over from
// case to case, so a case that changes a setting must put it back before it returns.
const TPixelCase CASES[] = {
    {"opaque fill and its edges",
     [](CSurface& S) {
       Background(S);
       // A TRect is left, top, width and height: this one covers x 10 to 13 and y 10 to 12. The
       // probes at x 14, y 13 and x 9 are the first pixels outside it.
       S.FillRectangle(SCREEN_SURFACE, TRect{10, 10, 4, 3}, 200, 100, 50, 255);
     },
     {{1, 10, 10, {200, 100, 50}},
      {1, 13, 12, {200, 100, 50}},
      {1, 14, 12, BACK},
      {1, 13, 13, BACK},
      {1, 9, 10, BACK}}},
    {"a fill of alpha 128 writes its colour opaquely",
     [](CSurface& S) {
       Background(S, AUTOMAP_SURFACE);
       // Alpha 128 must not blend. A half-and-half mix with BACK would give about (5, 100, 47)
       // instead of the (10, 200, 30) the probe expects.
       S.FillRectangle(AUTOMAP_SURFACE, TRect{2, 2, 3, 3}, 10, 200, 30, 128);
     },
     {{5, 3, 3, {10, 200, 30}}, {5, 5, 5, BACK}}},
    {"lines and single pixels cover exactly their pixels",
     [](CSurface& S) {
       Background(S);
       Background(S, CACHE_SURFACE);
       // The third number is a length, not an end: x runs from 20 to 24, and the vertical line
       // below runs from y 30 to 33. The probes on both sides catch a line that is shifted by one
       // pixel or drawn two pixels thick.
       S.DrawHorizontalLine(SCREEN_SURFACE, 20, 30, 5, 255, 255, 0);
       S.DrawVerticalLine(SCREEN_SURFACE, 40, 30, 4, 0, 255, 255);
       S.PutPixel(SCREEN_SURFACE, 50, 50, 255, 0, 0);
       S.PutPixel(CACHE_SURFACE, 7, 9, 0, 255, 0);
       S.DrawHorizontalLine(CACHE_SURFACE, 0, 383, 10, 255, 255, 255);
     },
     {{1, 20, 30, {255, 255, 0}},
      {1, 24, 30, {255, 255, 0}},
      {1, 25, 30, BACK},
      {1, 20, 29, BACK},
      {1, 20, 31, BACK},
      {1, 40, 30, {0, 255, 255}},
      {1, 40, 33, {0, 255, 255}},
      {1, 40, 34, BACK},
      {1, 41, 31, BACK},
      {1, 39, 31, BACK},
      {1, 50, 50, RED},
      {1, 51, 50, BACK},
      {1, 49, 50, BACK},
      {1, 50, 51, BACK},
      {1, 50, 49, BACK},
      {4, 7, 9, GREEN},
      {4, 7, 8, BACK},
      {4, 7, 10, BACK},
      {4, 9, 383, WHITE},
      {4, 10, 383, BACK},
      {4, 9, 382, BACK}}},
    {"a clipped fill",
     [](CSurface& S) {
       Background(S);
       // Only the overlap of both rectangles is painted, here x and y from 105 to 106. The clip
       // rectangle comes after the colour and before the alpha.
       S.FillRectangleClipped(SCREEN_SURFACE, TRect{100, 100, 10, 10}, 9, 9, 9, TRect{105, 105, 2, 2}, 255);
     },
     {{1, 104, 105, BACK}, {1, 105, 105, {9, 9, 9}}, {1, 106, 106, {9, 9, 9}}, {1, 107, 106, BACK}}},
    {"frames",
     [](CSurface& S) {
       Background(S);
       // The thickness grows inwards: the frame stays within x 200 to 219 and y 200 to 209, its
       // sides are 2 pixels wide, and (202, 202) is the first pixel of the untouched inside.
       S.DrawFrame(SCREEN_SURFACE, TRect{200, 200, 20, 10}, 2, 255, 255, 255);
       // Two sides of 2 pixels do not fit side by side into a width of 3. They overlap, and the
       // middle column at x 231 must come out white as well.
       S.DrawFrame(SCREEN_SURFACE, TRect{230, 200, 3, 10}, 2, 255, 255, 255);
       // The clip ends at x 259. The top edge stops there, and the right side at x 268 and 269 is
       // not drawn at all; the frame must be cut off, not redrawn smaller inside the clip.
       S.DrawFrameClipped(SCREEN_SURFACE, TRect{250, 200, 20, 10}, 2, 255, 255, 255, TRect{250, 200, 10, 10});
     },
     {{1, 200, 200, WHITE},
      {1, 219, 209, WHITE},
      {1, 201, 205, WHITE},
      {1, 218, 205, WHITE},
      {1, 202, 202, BACK},
      {1, 210, 207, BACK},
      {1, 231, 205, WHITE},
      {1, 250, 200, WHITE},
      {1, 259, 201, WHITE},
      {1, 262, 200, BACK},
      {1, 268, 205, BACK}}},
    {"a keyed copy leaves the key colour out",
     [](CSurface& S) {
       Background(S);
       UploadSprites(S);
       S.CopyTransparent(SCREEN_SURFACE, 10, 10, SPRITE_SURFACE, TRect{0, 0, 4, 1}, MAGENTA);
     },
     {{1, 10, 10, BACK}, {1, 11, 10, RED}, {1, 12, 10, BACK}, {1, 13, 10, GREEN}, {1, 14, 10, BACK}}},
    {"plain copies, clipped by the surface and by a rectangle",
     [](CSurface& S) {
       Background(S);
       UploadSprites(S);
       S.Copy(SCREEN_SURFACE, 30, 30, SPRITE_SURFACE + 1, TRect{0, 0, 2, 2});
       // Only the last pixel of the picture lies on the screen, so (0, 0) must show PICTURE[3].
       // Cutting the target without moving the source along would put PICTURE[0] there.
       S.Copy(SCREEN_SURFACE, -1, -1, SPRITE_SURFACE + 1, TRect{0, 0, 2, 2});
       // The opposite corner of the 600 x 500 screen: just PICTURE[0] fits, and the rest must be
       // dropped without an error.
       S.Copy(SCREEN_SURFACE, 599, 499, SPRITE_SURFACE + 1, TRect{0, 0, 2, 2});
       // The clip starts one column into the picture, so x 40 stays background and x 41 shows the
       // second column, PICTURE[1] and PICTURE[3].
       S.CopyClipped(SCREEN_SURFACE, 40, 40, SPRITE_SURFACE + 1, TRect{0, 0, 2, 2}, TRect{41, 40, 5, 5});
     },
     {{1, 30, 30, PICTURE[0]},
      {1, 31, 30, PICTURE[1]},
      {1, 30, 31, PICTURE[2]},
      {1, 31, 31, PICTURE[3]},
      {1, 32, 30, BACK},
      {1, 0, 0, PICTURE[3]},
      {1, 1, 0, BACK},
      {1, 599, 499, PICTURE[0]},
      {1, 40, 40, BACK},
      {1, 41, 40, PICTURE[1]},
      {1, 41, 41, PICTURE[3]}}},
    {"an opaque upload with alpha",
     [](CSurface& S) {
       Background(S);
       const uint8_t Rgba[8] = {10, 20, 30, 255, 40, 50, 60, 255};
       // The last argument tells WritePixels that the data has four bytes a pixel instead of
       // three. Both pixels have alpha 255, so all engines must store the same colours.
       S.WritePixels(SPRITE_SURFACE + 2, TRect{0, 0, 2, 1}, Rgba, true);
       S.Copy(SCREEN_SURFACE, 5, 5, SPRITE_SURFACE + 2, TRect{0, 0, 2, 1});
     },
     {{1, 5, 5, {10, 20, 30}}, {1, 6, 5, {40, 50, 60}}}},
    {"recoloured uploads, with a mask and without",
     [](CSurface& S) {
       Background(S);
       S.SetColorKey(SPRITE_SURFACE + 3, MAGENTA.Red, MAGENTA.Green, MAGENTA.Blue);
       const TRGBColor Colors[4] = {RED, GREEN, BLUE, {255, 255, 255}};
       const std::vector<uint8_t> Data =
           Rgb({{200, 100, 50}, {200, 100, 50}, {200, 100, 50}, {200, 100, 50}, {200, 100, 50}, MAGENTA});
       // The mask picks the colour pixel by pixel: yellow takes Colors[0], red Colors[1], green
       // Colors[2] and blue Colors[3]. Any other value, here (9, 9, 9), leaves the pixel as it is.
       // That is why the sixth pixel keeps the key colour and is left out by the keyed copy.
       const std::vector<uint8_t> Mask = Rgb({{255, 255, 0}, RED, GREEN, BLUE, {9, 9, 9}, {9, 9, 9}});
       S.WriteColoredPixels(SPRITE_SURFACE + 3, TRect{0, 0, 6, 1}, Data.data(), Mask.data(), Colors);
       // Without a mask: pixels equal to Colors[1] keep their colour.
       const std::vector<uint8_t> Plain = Rgb({{200, 100, 50}, GREEN, MAGENTA});
       // All other pixels are tinted with Colors[0], the key colour included: the probe at (2, 21)
       // expects the tinted magenta to be visible. Only three pixels of this row are written, and
       // the probes stay within them.
       S.WriteColoredPixels(SPRITE_SURFACE + 3, TRect{0, 1, 3, 1}, Plain.data(), nullptr, Colors);
       S.CopyTransparent(SCREEN_SURFACE, 0, 20, SPRITE_SURFACE + 3, TRect{0, 0, 6, 2}, MAGENTA);
     },
     {{1, 0, 20, Tinted({200, 100, 50}, RED)},
      {1, 1, 20, Tinted({200, 100, 50}, GREEN)},
      {1, 2, 20, Tinted({200, 100, 50}, BLUE)},
      {1, 3, 20, Tinted({200, 100, 50}, WHITE)},
      {1, 4, 20, {200, 100, 50}},
      {1, 5, 20, BACK},
      {1, 0, 21, Tinted({200, 100, 50}, RED)},
      {1, 1, 21, GREEN},
      {1, 2, 21, Tinted(MAGENTA, RED)}}},
    {"scaled copies by the nearest pixel",
     [](CSurface& S) {
       // As the options dialog turns smoothing off and on.
       Settings.Antialiasing = false;
       // The setting and the surface's own switch are changed together, here and when they are put
       // back.
       S.SetSmoothing(false);
       Background(S);
       UploadSprites(S);
       // Doubling a 2 x 2 picture turns each source pixel into a block of 2 x 2. The change from
       // PICTURE[0] to PICTURE[1] must lie exactly between x 101 and 102, with no mixed colour.
       S.StretchCopy(SCREEN_SURFACE, TRect{100, 300, 4, 4}, SPRITE_SURFACE + 1, TRect{0, 0, 2, 2});
       // A factor of 3 both ways: x 110 to 112 show PICTURE[0] and x 113 to 115 show PICTURE[1].
       S.StretchCopy(SCREEN_SURFACE, TRect{110, 300, 6, 3}, SPRITE_SURFACE + 1, TRect{0, 0, 2, 1});
       // The device lives on for the cases that follow, so smoothing has to be on again before
       // this one ends.
       Settings.Antialiasing = true;
       S.SetSmoothing(true);
     },
     {{1, 100, 300, PICTURE[0]},
      {1, 101, 301, PICTURE[0]},
      {1, 102, 300, PICTURE[1]},
      {1, 103, 301, PICTURE[1]},
      {1, 100, 302, PICTURE[2]},
      {1, 103, 303, PICTURE[3]},
      {1, 104, 300, BACK},
      {1, 112, 302, PICTURE[0]},
      {1, 113, 300, PICTURE[1]},
      {1, 115, 302, PICTURE[1]},
      {1, 116, 300, BACK}}},
    {"scaled keyed copies, plain and clipped",
     [](CSurface& S) {
       Settings.Antialiasing = false;
       S.SetSmoothing(false);
       Background(S);
       UploadSprites(S);
       // Each sprite pixel becomes two columns: key at x 100 and 101, red at 102 and 103, key at
       // 104 and 105, green at 106 and 107. The key columns must show BACK; no probe expects the
       // extra colour (1, 2, 3).
       S.StretchCopyTransparent(SCREEN_SURFACE, TRect{100, 320, 8, 2}, SPRITE_SURFACE, TRect{0, 0, 4, 1}, MAGENTA,
                                TRGBColor{1, 2, 3});
       // The clip cuts after x 105 and so removes the green columns. The scale must still follow
       // the full width of 8: red stays at x 103 and is not squeezed into the 6 columns that
       // remain.
       S.StretchCopyTransparentClipped(SCREEN_SURFACE, TRect{100, 330, 8, 2}, SPRITE_SURFACE, TRect{0, 0, 4, 1},
                                       MAGENTA, TRGBColor{1, 2, 3}, TRect{100, 330, 6, 2});
       // Equal sizes: the plain keyed copy.
       S.StretchCopyTransparentClipped(SCREEN_SURFACE, TRect{100, 340, 4, 1}, SPRITE_SURFACE, TRect{0, 0, 4, 1},
                                       MAGENTA, TRGBColor{1, 2, 3}, TRect{0, 0, 600, 500});
       Settings.Antialiasing = true;
       S.SetSmoothing(true);
     },
     {{1, 100, 320, BACK},
      {1, 101, 321, BACK},
      {1, 102, 320, RED},
      {1, 103, 321, RED},
      {1, 104, 320, BACK},
      {1, 106, 321, GREEN},
      {1, 107, 320, GREEN},
      {1, 108, 320, BACK},
      {1, 100, 330, BACK},
      {1, 103, 331, RED},
      {1, 105, 330, BACK},
      {1, 106, 330, BACK},
      {1, 100, 340, BACK},
      {1, 101, 340, RED},
      {1, 103, 340, GREEN}}},
    {"a 1:1 copy is exact with linear filtering on",
     [](CSurface& S) {
       Settings.Antialiasing = true;
       S.SetSmoothing(true);
       Background(S);
       std::vector<uint8_t> Stripes;
       for (int i = 0; i < 8; ++i) {
         // Rows are 4 pixels wide, an even number, so both rows start with white and the pattern
         // forms upright stripes. With white next to black, a copy that is off by half a texel
         // gives greys instead of the exact values.
         const TRGBColor C = i % 2 == 0 ? WHITE : TRGBColor{0, 0, 0};
         Stripes.insert(Stripes.end(),
                        {static_cast<uint8_t>(C.Red), static_cast<uint8_t>(C.Green), static_cast<uint8_t>(C.Blue)});
       }
       S.WritePixels(SPRITE_SURFACE + 4, TRect{10, 10, 4, 2}, Stripes.data(), false);
       // Two copies in a row with different offsets on each side, (10, 10) to (7, 3) to (120,
       // 200). An error in the texture coordinates that cancels out at the origin would show here.
       S.Copy(TEMP_SURFACE, 7, 3, SPRITE_SURFACE + 4, TRect{10, 10, 4, 2});
       S.Copy(SCREEN_SURFACE, 120, 200, TEMP_SURFACE, TRect{7, 3, 4, 2});
     },
     {{1, 120, 200, WHITE},
      {1, 121, 200, BLACK},
      {1, 122, 200, WHITE},
      {1, 123, 200, BLACK},
      {1, 120, 201, WHITE},
      {1, 123, 201, BLACK},
      {1, 124, 200, BACK},
      {1, 120, 202, BACK},
      {2, 7, 3, WHITE},
      {2, 8, 4, BLACK}}},
    {"copies between off-screen surfaces",
     [](CSurface& S) {
       Background(S);
       UploadSprites(S);
       // Paints the area black first, so that the pixels the keyed copy leaves out show black at
       // (68, 68) on the screen, not the remains of an earlier case.
       S.FillRectangle(CACHE_SURFACE, TRect{0, 0, 16, 16}, 0, 0, 0, 255);
       S.Copy(CACHE_SURFACE, 0, 0, SPRITE_SURFACE + 1, TRect{0, 0, 2, 2});
       S.FillRectangle(CACHE_SURFACE, TRect{5, 5, 2, 2}, 1, 100, 200, 255);
       // The target is a surface that is itself the source of the next copy. Everything drawn on
       // it up to here must be finished before it is read.
       S.CopyTransparent(CACHE_SURFACE, 8, 8, SPRITE_SURFACE, TRect{0, 0, 4, 1}, MAGENTA);
       S.Copy(SCREEN_SURFACE, 60, 60, CACHE_SURFACE, TRect{0, 0, 16, 16});
       // A second way to the screen, by way of TEMP_SURFACE. The probes from x 80 on expect the
       // same pixels as those from x 60 on.
       S.Copy(TEMP_SURFACE, 0, 0, CACHE_SURFACE, TRect{0, 0, 16, 16});
       S.Copy(SCREEN_SURFACE, 80, 60, TEMP_SURFACE, TRect{0, 0, 16, 16});
     },
     {{1, 60, 60, PICTURE[0]},
      {1, 61, 61, PICTURE[3]},
      {1, 65, 65, {1, 100, 200}},
      {1, 67, 67, BLACK},
      {1, 68, 68, BLACK},
      {1, 69, 68, RED},
      {1, 71, 68, GREEN},
      {1, 80, 60, PICTURE[0]},
      {1, 85, 66, {1, 100, 200}},
      {1, 89, 68, RED},
      {4, 9, 8, RED},
      {2, 5, 5, {1, 100, 200}}}},
    {"light of one colour",
     [](CSurface& S) {
       // On white the product equals the light's colour, so the probes can name it directly. The
       // fill is larger than the lit area, and (32, 32) and (32, 5) show that the light stops at
       // its edge.
       S.FillRectangle(TEMP_SURFACE, TRect{0, 0, 40, 40}, 255, 255, 255, 255);
       const TRect Area{0, 0, 32, 32};
       const TRGBColor Corners[4] = {{128, 64, 0}, {128, 64, 0}, {128, 64, 0}, {128, 64, 0}};
       S.ModulateRectangles(TEMP_SURFACE, 1, &Area, Corners);
     },
     {{2, 0, 0, {128, 64, 0}},
      {2, 5, 5, {128, 64, 0}},
      {2, 31, 31, {128, 64, 0}},
      {2, 32, 32, WHITE},
      {2, 32, 5, WHITE}},
     2},
    {"light shaded across and down",
     [](CSurface& S) {
       S.FillRectangle(TEMP_SURFACE, TRect{0, 0, 64, 80}, 200, 200, 200, 255);
       const TRect Areas[2] = {{0, 0, 64, 8}, {0, 16, 8, 64}};
       // Four corners for each rectangle, in the order upper left, upper right, lower left, lower
       // right. The first rectangle thus shades from black to white across, the second from red to
       // blue down. Shading is taken at pixel centres: at x 16 of 64 the light is 16.5 / 64, and
       // 200 times that is about 52.
       const TRGBColor Corners[8] = {BLACK, WHITE, BLACK, WHITE, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 255}};
       S.ModulateRectangles(TEMP_SURFACE, 2, Areas, Corners);
     },
     {{2, 0, 4, {1, 1, 1}},
      {2, 16, 4, {52, 52, 52}},
      {2, 32, 4, {102, 102, 102}},
      {2, 63, 4, {198, 198, 198}},
      {2, 4, 16, {198, 0, 1}},
      {2, 4, 48, {99, 0, 102}},
      {2, 4, 79, {1, 0, 198}},
      {2, 4, 8, {200, 200, 200}}},
     4},
};

// The parameter is the engine's number. Each engine gets a window and a device of its own.
class SurfacePixelsTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    platform::ddraw::ResetFaults();
    platform::gl::ResetFaults();
    platform::d3d9::ResetFaults();
    SetDefaultSettings();
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window) GTEST_SKIP() << "no window: " << Error;
    // Engine 2 needs the OpenGL window too, since its Direct3D 9 runs on Mesa here. Only the pixel
    // copier can do without.
    if (GetParam() != ENGINE_DIRECTX5 && !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL";
    Handle = Window.get();
    // Mesa's software rasteriser serves as Direct3D 9's hardware device.
    setenv("ORVEK_SOFTWARE_GL", "1", 1);
    if (GetParam() == ENGINE_OPENGL)
      Surface = std::make_unique<CSurfaceGL>();
    else if (GetParam() == ENGINE_DIRECTX9)
      Surface = std::make_unique<CSurfaceDX9>();
    else
      Surface = std::make_unique<CSurfaceDX>();
    Surface->InitSurfaces();
    // InitSurfaces has to come before InitDevice. If the device fails, this fatal assertion keeps
    // the test body from running, while TearDown still runs.
    ASSERT_TRUE(Surface->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
  }
  void TearDown() override {
    // Surface is null when SetUp skipped early, as TearDown runs then too. The surface is taken
    // down here while Window still exists; the window goes only with the fixture itself.
    if (Surface) Surface->ExitSurfaces();
    Surface.reset();
    // The environment belongs to the whole process, so a variable left set would change which
    // engines later tests are allowed to choose.
    unsetenv("ORVEK_SOFTWARE_GL");
    SetDefaultSettings();
  }

  // Declared before Surface, so it is destroyed after it.
  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  std::unique_ptr<CSurface> Surface;
};

TEST_P(SurfacePixelsTest, DrawsTheSharedCases) {
  for (const TPixelCase& Case : CASES) {
    SCOPED_TRACE(Case.Name);
    Case.Draw(*Surface);
    for (const TProbe& P : Case.Probes) {
      const TRGBColor Got = ReadPixel(*Surface, P.Surface, P.X, P.Y);
      const bool Near = std::abs(Got.Red - P.Expected.Red) <= Case.Tolerance &&
                        std::abs(Got.Green - P.Expected.Green) <= Case.Tolerance &&
                        std::abs(Got.Blue - P.Expected.Blue) <= Case.Tolerance;
      // A failed expectation does not stop the loops: one run lists every wrong pixel of every
      // case, and the trace adds the case's name.
      EXPECT_TRUE(Near) << "surface " << P.Surface << " at (" << P.X << ", " << P.Y << "): (" << Got.Red << ", "
                        << Got.Green << ", " << Got.Blue << "), expected (" << P.Expected.Red << ", "
                        << P.Expected.Green << ", " << P.Expected.Blue << ")";
    }
  }
}

// The lambda supplies the ending of each test's name. Googletest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Engines, SurfacePixelsTest, ::testing::Values(ENGINE_DIRECTX5, ENGINE_OPENGL, ENGINE_DIRECTX9),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return std::string(Info.param == ENGINE_OPENGL     ? "OpenGL"
                                              : Info.param == ENGINE_DIRECTX9 ? "Direct3D9"
                                                                              : "DirectDraw");
                         });

// ---------------------------------------------------------------------------
// Switching engines on one window, and the frames of both compared.

// A frame with everything the map view and the windows use: fills, a
// frame, lines, keyed sprites, a scaled keyed copy, and the light on the map
// view scaled onto the screen.
void DrawScene(CSurface& S) {
  std::vector<uint8_t> Sprite(32 * 32 * 3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // A diamond: on row 16 it reaches from x 3 to x 29. Inside it the pixel is (255, 220, 0),
      // outside it is exactly MAGENTA, so the corners of the sprite drop out of a keyed copy.
      const bool Inside = std::abs(x - 16) + std::abs(y - 16) < 14;
      uint8_t* P = &Sprite[(y * 32 + x) * 3];
      P[0] = 255;
      P[1] = Inside ? 220 : 0;
      P[2] = Inside ? 0 : 255;
    }
  S.SetColorKey(SPRITE_SURFACE, MAGENTA.Red, MAGENTA.Green, MAGENTA.Blue);
  S.WritePixels(SPRITE_SURFACE, TRect{0, 0, 32, 32}, Sprite.data(), false);
  TRect Screen;
  S.GetSurfaceRect(SCREEN_SURFACE, Screen);
  S.FillRectangle(SCREEN_SURFACE, Screen, 0, 64, 0, 255);
  S.DrawFrame(SCREEN_SURFACE, TRect{20, 20, 560, 460}, 4, 255, 255, 255);
  S.FillRectangle(SCREEN_SURFACE, TRect{50, 50, 100, 80}, 200, 0, 0, 255);
  S.DrawHorizontalLine(SCREEN_SURFACE, 50, 140, 100, 255, 255, 0);
  S.DrawVerticalLine(SCREEN_SURFACE, 160, 50, 80, 0, 255, 255);
  for (int i = 0; i < 10; ++i)
    S.CopyTransparent(SCREEN_SURFACE, 60 + 40 * i, 200, SPRITE_SURFACE, TRect{0, 0, 32, 32}, MAGENTA);
  S.StretchCopyTransparent(SCREEN_SURFACE, TRect{250, 300, 96, 96}, SPRITE_SURFACE, TRect{0, 0, 32, 32}, MAGENTA,
                           TRGBColor{1, 2, 3});
  // The map view: tiles on TEMP_SURFACE, lit, copied out scaled 1:1 and 2:1.
  S.FillRectangle(TEMP_SURFACE, TRect{0, 0, 96, 64}, 90, 140, 60, 255);
  for (int i = 0; i < 3; ++i) S.CopyTransparent(TEMP_SURFACE, 32 * i, 16, SPRITE_SURFACE, TRect{0, 0, 32, 32}, MAGENTA);
  const TRect Light{0, 0, 96, 64};
  // Full light along the upper edge and about half along the lower one, so the view darkens
  // downwards and is even across.
  const TRGBColor Corners[4] = {{255, 255, 255}, {255, 255, 255}, {128, 128, 128}, {128, 128, 128}};
  // Must follow the tiles and precede both copies; light applied later would not reach the screen.
  S.ModulateRectangles(TEMP_SURFACE, 1, &Light, Corners);
  S.Copy(SCREEN_SURFACE, 400, 50, TEMP_SURFACE, TRect{0, 0, 96, 64});
  S.StretchCopy(SCREEN_SURFACE, TRect{380, 300, 192, 128}, TEMP_SURFACE, TRect{0, 0, 96, 64});
}

// The largest difference of one channel between two pictures of one size.
int LargestDifference(const platform::window::RgbImage& A, const platform::window::RgbImage& B) {
  // 256 is more than two bytes can differ, so pictures of unequal size fail every limit the tests
  // set.
  if (A.rgb.size() != B.rgb.size()) return 256;
  int Largest = 0;
  for (size_t i = 0; i < A.rgb.size(); ++i) Largest = std::max(Largest, std::abs(A.rgb[i] - B.rgb[i]));
  return Largest;
}

class EngineSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops an engine that an earlier test may have left in the globals before this test sets up
    // its own.
    SurfaceExitInstance();
    platform::ddraw::ResetFaults();
    platform::gl::ResetFaults();
    platform::d3d9::ResetFaults();
    SetDefaultSettings();
    Settings.Antialiasing = false;    // nearest-pixel scaling in both engines
    Settings.ConfineFramerate = 250;  // no pacing
    EngineOption = -1;
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window || !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
    Handle = Window.get();
  }
  void TearDown() override {
    // Reads the global directly and checks it for null, because a skipped or failed test may not
    // have an engine. The surfaces are released before the instance that owns them goes, and then
    // the facts about the renderer are reset so that the next test starts without them.
    if (curSurface != nullptr) curSurface->ExitSurfaces();
    SurfaceExitInstance();
    curEngine = 0;
    MainWindowHandle = nullptr;
    RendererCapabilities = 0;
    OpenGLRendererText->clear();
    OpenGLVersionText->clear();
    OpenGLExtensionsText->clear();
    Direct3DAdapterText->clear();
    Direct3DVideoMemoryMiB = 0;
    unsetenv("ORVEK_SOFTWARE_GL");
    SetDefaultSettings();
  }

  // Frames of the scene until the X server shows one; false when the window
  // system cannot be read back.
  bool ShowFrame(platform::window::RgbImage& Shot, const char* Name) {
    platform::EventLoop Loop;
    platform::sys::FakeClock Clock;
    Shot = platform::window::RgbImage();
    // Until two frames in a row show the scene alike: the screen has caught
    // up with the engine.
    platform::window::RgbImage Before;
    Loop.RunUntil(
        [&] {
          // Called on every round, so it must also succeed when the device is already running.
          EXPECT_TRUE(GetCurrentSurface()->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
          DrawScene(*GetCurrentSurface());
          GetCurrentSurface()->Present();
          // The last shot has to be moved away before capture fills Shot anew. On the first round
          // Before is empty, so at least two captures are needed before the loop can end.
          Before = std::move(Shot);
          // rgb[1] is the green of the upper left pixel, 64 in the scene's background; this turns
          // away a window that still shows something else. The size is checked first, so the index
          // is valid by then.
          return Window->capture(Shot) && Shot.width == 600 && Shot.height == 500 && Shot.rgb[1] == 64 &&
                 Shot.rgb == Before.rgb;
        },
        60000);
    // Only a shot without any width counts as unreadable. A picture that never settled is still
    // written out and returned, and the caller's comparisons judge it.
    if (Shot.width == 0) return false;
    const auto Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_graphics";
    std::filesystem::create_directories(Folder);
    EXPECT_TRUE(tools::image::WritePng((Folder / Name).string(), Shot.width, Shot.height, Shot.rgb));
    return true;
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
};

// The choice takes OpenGL when the "Engine" setting asks for it and Mesa's
// software rasteriser is allowed; its facts reach the system information.
TEST_F(EngineSwitchTest, TheChoiceTakesOpenGLWhenAllowed) {
  setenv("ORVEK_SOFTWARE_GL", "1", 1);
  Settings.Engine = ENGINE_OPENGL;
  SelectRenderEngine(&Handle);
  EXPECT_EQ(curEngine, ENGINE_OPENGL);
  EXPECT_EQ(Settings.Engine, ENGINE_OPENGL);
  EXPECT_NE(dynamic_cast<CSurfaceGL*>(GetCurrentSurface()), nullptr);
  const TRenderCapabilities Caps = GetMachineSystemInformationSources().renderCapabilities();
  EXPECT_TRUE(Caps.OpenGLUsable);
  EXPECT_NE(Caps.GLRenderer.find(' '), std::string::npos) << Caps.GLRenderer;
  EXPECT_FALSE(Caps.GLVersion.empty());
  EXPECT_NE(Caps.GLExtensions.find("GL_"), std::string::npos);
  // The first engine must be gone before the second choice, or the test would go on with the
  // instance made above.
  SurfaceExitInstance();

  // Without the permission a software rasteriser is not chosen.
  unsetenv("ORVEK_SOFTWARE_GL");
  // Depends on the machine: with a hardware renderer OpenGL is still expected without the
  // permission. The name is taken from the facts gathered above, since the text is cleared next.
  const bool Software = platform::window::IsSoftwareRenderer(Caps.GLRenderer);
  OpenGLRendererText->clear();
  SelectRenderEngine(&Handle);
  EXPECT_EQ(curEngine, Software ? ENGINE_DIRECTX5 : ENGINE_OPENGL);
  // The setting is written back as well, so after a fallback it names the engine that really runs.
  EXPECT_EQ(Settings.Engine, curEngine);
}

// The automatic choice prefers Direct3D 9 when its device can be made; the
// adapter it saw reaches the system information, and the engine starts.
TEST_F(EngineSwitchTest, TheAutomaticChoicePrefersDirect3D9) {
  setenv("ORVEK_SOFTWARE_GL", "1", 1);
  Settings.Engine = -1;
  SelectRenderEngine(&Handle);
  EXPECT_EQ(curEngine, ENGINE_DIRECTX9);
  EXPECT_EQ(Settings.Engine, ENGINE_DIRECTX9);
  EXPECT_EQ(RendererCapabilities, 3);
  const TRenderCapabilities Caps = GetMachineSystemInformationSources().renderCapabilities();
  EXPECT_TRUE(Caps.Direct3D9Usable);
  EXPECT_FALSE(Caps.AdapterName.empty());
  CSurface* Made = GetCurrentSurface();
  // Fatal, because the lines below use the pointer.
  ASSERT_NE(dynamic_cast<CSurfaceDX9*>(Made), nullptr);
  Made->InitSurfaces();
  EXPECT_TRUE(Made->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
  EXPECT_TRUE(Made->TakeResetFlag(1));
  EXPECT_TRUE(Made->CanDrawLight());
}

// Engine 0 -> 1 -> 0 -> 2 -> 0 on one window through the controller's
// switch: each switch tears down what the old engine shows through (the SDL
// renderer, the OpenGL context, the Direct3D 9 device) before the new one
// starts, and the frame after each switch is the same picture.
TEST_F(EngineSwitchTest, SwitchesBetweenTheEngines) {
  Window->show();
  MainWindowHandle = Handle;
  curEngine = ENGINE_DIRECTX5;
  // The only call of InitSurfaces in this test. After ChangeEngine it goes straight on to
  // ShowFrame, so the switch must leave the new engine ready for InitDevice.
  GetCurrentSurface()->InitSurfaces();
  platform::window::RgbImage First, Second, Third, Fourth, Fifth;
  // Only the first frame may skip the test. Once the window has been read back, a later failure
  // counts against the engine.
  if (!ShowFrame(First, "Engine0-frame.png")) GTEST_SKIP() << "the window system cannot be read back";

  // The test has not set ORVEK_SOFTWARE_GL yet: a direct switch is expected to take OpenGL even on
  // a software rasteriser, unlike SelectRenderEngine.
  ChangeEngine(ENGINE_OPENGL);
  EXPECT_EQ(curEngine, ENGINE_OPENGL);
  EXPECT_EQ(Settings.Engine, ENGINE_OPENGL);
  ASSERT_NE(dynamic_cast<CSurfaceGL*>(GetCurrentSurface()), nullptr);
  ASSERT_TRUE(ShowFrame(Second, "SurfaceGL-frame.png"));
  EXPECT_TRUE(dynamic_cast<CSurfaceGL*>(GetCurrentSurface())->HasContext());

  ChangeEngine(ENGINE_DIRECTX5);
  EXPECT_EQ(curEngine, ENGINE_DIRECTX5);
  EXPECT_EQ(Settings.Engine, ENGINE_DIRECTX5);
  ASSERT_NE(dynamic_cast<CSurfaceDX*>(GetCurrentSurface()), nullptr);
  ASSERT_TRUE(ShowFrame(Third, "Engine0-after-OpenGL-frame.png"));

  // Direct3D 9 needs a hardware device; Mesa's software one serves here.
  setenv("ORVEK_SOFTWARE_GL", "1", 1);
  ChangeEngine(ENGINE_DIRECTX9);
  EXPECT_EQ(curEngine, ENGINE_DIRECTX9);
  EXPECT_EQ(Settings.Engine, ENGINE_DIRECTX9);
  ASSERT_NE(dynamic_cast<CSurfaceDX9*>(GetCurrentSurface()), nullptr);
  ASSERT_TRUE(ShowFrame(Fourth, "SurfaceDX9-frame.png"));
  EXPECT_TRUE(dynamic_cast<CSurfaceDX9*>(GetCurrentSurface())->HasDevice());
  ChangeEngine(ENGINE_DIRECTX5);
  ASSERT_NE(dynamic_cast<CSurfaceDX*>(GetCurrentSurface()), nullptr);
  ASSERT_TRUE(ShowFrame(Fifth, "Engine0-after-DX9-frame.png"));

  // Without a hardware device the switch keeps the old engine.
  unsetenv("ORVEK_SOFTWARE_GL");
  // The adapter's name comes from the switch to engine 2 above. On a machine with a hardware
  // adapter the switch is expected to succeed without the variable.
  const bool Software = platform::window::IsSoftwareRenderer(*Direct3DAdapterText);
  ChangeEngine(ENGINE_DIRECTX9);
  EXPECT_EQ(curEngine, Software ? ENGINE_DIRECTX5 : ENGINE_DIRECTX9);

  // The stated tolerance: 8 a channel anywhere (the light's shading), and
  // the picture itself where the scene has no light.
  EXPECT_LE(LargestDifference(First, Second), 8);
  // Engine 0 against itself: any difference means that an engine in between has left something
  // behind in the window or in the shared state.
  EXPECT_EQ(LargestDifference(First, Third), 0);
  EXPECT_LE(LargestDifference(First, Fourth), 8);
  EXPECT_EQ(LargestDifference(First, Fifth), 0);
  auto At = [&](const platform::window::RgbImage& Shot, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 600 + x) * 3;
    return TRGBColor{Shot.rgb[i], Shot.rgb[i + 1], Shot.rgb[i + 2]};
  };
  // Third and Fifth are left out because they must equal First byte for byte. All the points lie
  // away from the lit map view, so their colours are exact in every engine.
  for (const auto* Shot : {&First, &Second, &Fourth}) {
    EXPECT_EQ(At(*Shot, 5, 5), (TRGBColor{0, 64, 0}));
    EXPECT_EQ(At(*Shot, 21, 100), WHITE);
    EXPECT_EQ(At(*Shot, 100, 90), (TRGBColor{200, 0, 0}));
    EXPECT_EQ(At(*Shot, 100, 140), (TRGBColor{255, 255, 0}));
    // The middle of the first sprite, drawn at (60, 200); its corner at (61, 201) has the key
    // colour and must show the background.
    EXPECT_EQ(At(*Shot, 76, 216), (TRGBColor{255, 220, 0}));
    EXPECT_EQ(At(*Shot, 61, 201), (TRGBColor{0, 64, 0}));
    // The middle of the sprite enlarged from 32 to 96 pixels at (250, 300). Near its corner, at
    // (252, 302), the background must show through.
    EXPECT_EQ(At(*Shot, 298, 348), (TRGBColor{255, 220, 0}));
    EXPECT_EQ(At(*Shot, 252, 302), (TRGBColor{0, 64, 0}));
  }
}

}  // namespace

/*
 * Draws the client's 2D picture with DirectDraw surfaces kept in one array and addressed by index.
 * InitSurfaces opens the driver and sets the surface sizes, SetVideoMode chooses window or full
 * screen, and CreateSurfaces then allocates the set; each step checks or uses what the earlier one
 * stored. Drawing calls turn rectangles into edges and colours into pixel values, then go through
 * Blit, ColorFill or a locked write, and Present brings SCREEN_SURFACE to the display. Light is
 * multiplied onto TEMP_SURFACE by a device that may be absent, in which case the surface is made
 * without it. ReleaseSurfaces drops the set but leaves the driver open, so that RestoreSurfaces
 * can build everything again after a loss.
 */
#include "graphics/SurfaceDX.h"

#include <cstring>

#include "platform/ddraw/DirectDraw.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "support/MyException.h"
#include "support/Preferences.h"

namespace dd = platform::ddraw;

namespace {

// How each surface index was allocated: 1 in video memory as first asked,
// 2 by the fallback, 0 not created.
int CreationTable[NUMBER_OF_SURFACES] = {};

// The number itself becomes the error code that is thrown; this engine uses 8 to 19, one for each
// kind of step that can fail, so a new step needs a number that is still free.
[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

dd::Rect ToDD(const TEdgeRect& R) { return dd::Rect{R.left, R.top, R.right, R.bottom}; }

// Position and size become edges, with right and bottom one past the last pixel: x 10, y 20, width
// 30, height 40 gives 10, 20, 40, 60.
TEdgeRect Edges(const TRect& R) { return TEdgeRect{R.x, R.y, R.x + R.width, R.y + R.height}; }

// Locks the whole surface (again after a zero sleep while it is busy),
// hands the memory to Write and unlocks. Any other failure, or a format below
// 16 bits, writes nothing.
template <typename F>
void LockedWrite(dd::Surface* Target, F Write) {
  if (Target == nullptr) return;
  dd::LockedMemory Memory;
  dd::Result Answer;
  while ((Answer = Target->lock(Memory)) == dd::Result::Busy) platform::sys::SleepMilliseconds(0);
  if (Answer != dd::Result::Ok) return;
  // The format is tested only once the lock has succeeded, because the lock fills it in. The
  // unlock below runs for low formats too, so a skipped write does not leave the surface locked.
  if (Memory.Format.BitsPerPixel >= 16) Write(Memory);
  Target->unlock();
}

// Writes a pixel value as its lowest bytes, least significant first; only
// inside the locked memory.
inline void Store(const dd::LockedMemory& Memory, int X, int Y, uint32_t Pixel) {
  // Callers may pass coordinates partly or wholly outside the surface; each pixel is tested here,
  // so they need no clipping of their own.
  if (X < 0 || Y < 0 || X >= Memory.Width || Y >= Memory.Height) return;
  const int Bytes = Memory.Format.BitsPerPixel / 8;
  // Rows are Pitch bytes apart, which can be more than Width times Bytes. At 16 bits with a pitch
  // of 1280, pixel (10, 2) starts at byte 2 * 1280 + 10 * 2 = 2580.
  uint8_t* At = Memory.Bits + static_cast<ptrdiff_t>(Y) * Memory.Pitch + static_cast<ptrdiff_t>(X) * Bytes;
  for (int i = 0; i < Bytes; ++i) At[i] = static_cast<uint8_t>(Pixel >> (8 * i));
}

}  // namespace

CSurfaceDX::CSurfaceDX() = default;
// The members are destroyed in reverse order of declaration: light device, light system, surfaces
// and last the DirectDraw object they came from. Reordering them in the class changes this.
CSurfaceDX::~CSurfaceDX() { CreationCounter = 0; }

// ---------------------------------------------------------------------------
// Pixel values and the surfaces behind the indices.

uint32_t CSurfaceDX::ColorToPixel(const dd::PixelFormat& Format, int r, int g, int b) {
  if (Format.BitsPerPixel < 16) return 0;
  // Finds the lowest set bit of the mask and the length of the run above it, then fits the 8-bit
  // value into that run. For mask 0xF800 the shift is 11 and the width 5, so 255 becomes 31 << 11
  // = 0xF800 and 64 becomes 8 << 11 = 0x4000. Only the lowest unbroken run of mask bits is used.
  auto Channel = [](uint32_t Mask, int c) -> uint32_t {
    // An empty mask has no set bit to find, and the search below would shift past the end of the
    // word.
    if (Mask == 0) return 0;
    int Shift = 0;
    while (((Mask >> Shift) & 1) == 0) ++Shift;
    int Width = 0;
    while (Shift + Width < 32 && ((Mask >> (Shift + Width)) & 1) != 0) ++Width;
    // Only the low 8 bits count, so 256 acts as 0 and does not spill into a neighbouring channel.
    const auto Value = static_cast<uint32_t>(c) & 0xFF;
    // Narrow channels drop low bits; channels wider than 8 bits leave their lowest bits 0, so 255
    // in a 10-bit channel is 1020, not 1023.
    return (Width <= 8 ? Value >> (8 - Width) : Value << (Width - 8)) << Shift;
  };
  return Channel(Format.RedMask, r) | Channel(Format.GreenMask, g) | Channel(Format.BlueMask, b);
}

uint32_t CSurfaceDX::ColorToPixel(int Index, int r, int g, int b) {
  const dd::Surface* Target = Existing(Index);
  return Target != nullptr ? ColorToPixel(Target->format(), r, g, b) : 0;
}

// The common way from index to surface. An index in range whose surface was not created gives
// null, which the drawing methods take as nothing to do. The array keeps ownership, so the pointer
// must not be held across ReleaseSurfaces.
dd::Surface* CSurfaceDX::Existing(int Index) const {
  ORVEK_CHECK_TEXT(In(Index, 0, NUMBER_OF_SURFACES - 1), "In(Surface,0,NUMBER_OF_SURFACES-1)", "Surface", Index, "", 0);
  return Surface[Index].get();
}

dd::Surface* CSurfaceDX::GetDirectDrawSurface(int Index) const { return Existing(Index); }

// Rectangles of different sizes make the driver scale. Only a busy answer is tried again; any
// other result, a lost surface included, ends the loop without a report, and RestoreSurfaces deals
// with losses later.
void CSurfaceDX::Blit(int To, const TEdgeRect& ToRect, int From, const TEdgeRect& FromRect, bool SourceKey) {
  dd::Surface* Target = Existing(To);
  dd::Surface* Source = Existing(From);
  if (Target == nullptr || Source == nullptr) return;
  const dd::Rect D = ToDD(ToRect), S = ToDD(FromRect);
  while (Target->blit(&D, *Source, &S, SourceKey) == dd::Result::Busy) platform::sys::SleepMilliseconds(0);
}

void CSurfaceDX::ColorFill(int Index, const TEdgeRect& Area, uint32_t Pixel) {
  dd::Surface* Target = Existing(Index);
  if (Target == nullptr) return;
  const dd::Rect D = ToDD(Area);
  while (Target->colorFill(&D, Pixel) == dd::Result::Busy) platform::sys::SleepMilliseconds(0);
}

// ---------------------------------------------------------------------------
// Drawing.

void CSurfaceDX::Clear(int, int, int, int, int) {}

// The colour is converted with the format reported by the lock, so the value matches the memory it
// is written to.
void CSurfaceDX::PutPixel(int Index, int X, int Y, int r, int g, int b) {
  ORVEK_TRY {
    dd::Surface* Target = Existing(Index);
    LockedWrite(Target,
                [&](const dd::LockedMemory& Memory) { Store(Memory, X, Y, ColorToPixel(Memory.Format, r, g, b)); });
  }
  ORVEK_CATCH2(Index, X)
}

// ClipRectangle trims a destination and a source together. A fill has no source, so a copy of the
// destination stands in for it and is then ignored.
void CSurfaceDX::FillRectangleClipped(int Index, TRect Area, int r, int g, int b, TRect Clip, int Alpha) {
  ORVEK_TRY {
    TEdgeRect Dest = Edges(Area);
    TEdgeRect Dummy = Dest;
    if (!ClipRectangle(Clip, &Dest, &Dummy)) return;
    FillRectangle(Index, TRect{Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top}, r, g, b, Alpha);
  }
  ORVEK_CATCH1(Index)
}

// The alpha argument has no name and no effect: the colour replaces what was there. If the surface
// does not exist, the pixel value is 0 and ColorFill returns without drawing.
void CSurfaceDX::FillRectangle(int Index, TRect Area, int r, int g, int b, int) {
  ORVEK_TRY { ColorFill(Index, Edges(Area), ColorToPixel(Index, r, g, b)); }
  ORVEK_CATCH1(Index)
}

// A line is a fill one pixel high; the end is exclusive, so X 5 with Length 3 covers columns 5, 6
// and 7.
void CSurfaceDX::DrawHorizontalLine(int Index, int X, int Y, int Length, int r, int g, int b) {
  ORVEK_TRY { ColorFill(Index, TEdgeRect{X, Y, X + Length, Y + 1}, ColorToPixel(Index, r, g, b)); }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX::DrawVerticalLine(int Index, int X, int Y, int Length, int r, int g, int b) {
  ORVEK_TRY { ColorFill(Index, TEdgeRect{X, Y, X + 1, Y + Length}, ColorToPixel(Index, r, g, b)); }
  ORVEK_CATCH1(Index)
}

// Data holds the rows from top to bottom without padding, 3 bytes a pixel in the order red, green,
// blue, or 4 with alpha last. An area of 2 x 3 with alpha therefore reads 24 bytes. Data must not
// be null even when the area is empty, since that check comes first.
void CSurfaceDX::WritePixels(int Index, TRect Area, const uint8_t* Data, bool HasAlpha) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Data != nullptr, "Data!=NULL", "", 0, "", 0);
    if (Area.width <= 0 || Area.height <= 0) return;
    LockedWrite(Existing(Index), [&](const dd::LockedMemory& Memory) {
      const size_t Step = HasAlpha ? 4 : 3;
      const uint8_t* In = Data;
      for (int Row = 0; Row < Area.height; ++Row) {
        // The source pointer advances for pixels that Store drops as well, so an area hanging over
        // an edge still shows the right part of the image.
        for (int Column = 0; Column < Area.width; ++Column, In += Step) {
          // A transparent pixel is stored as dark grey.
          const bool Transparent = HasAlpha && In[3] == 0;
          // Alpha is only compared with 0 and is not blended: a pixel with alpha 1 is stored in
          // its full colour.
          const uint32_t Pixel =
              Transparent ? ColorToPixel(Memory.Format, 64, 64, 64) : ColorToPixel(Memory.Format, In[0], In[1], In[2]);
          Store(Memory, Area.x + Column, Area.y + Row, Pixel);
        }
      }
    });
  }
  ORVEK_CATCH2(Index, Area.width)
}

void CSurfaceDX::CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) {
  ORVEK_TRY {
    TEdgeRect Dest{ToX, ToY, ToX + FromRect.width, ToY + FromRect.height};
    TEdgeRect Src = Edges(FromRect);
    if (!ClipRectangle(Clip, &Dest, &Src)) return;
    Blit(To, Dest, From, Src, false);
  }
  ORVEK_CATCH2(To, From)
}

// The key belongs to the source surface, so it is set anew before each copy and stays there
// afterwards. It is set even if clipping leaves nothing to draw. CopyClipped is not affected, as
// it blits without the key.
void CSurfaceDX::CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key, TRect Clip) {
  ORVEK_TRY {
    SetColorKey(From, Key.Red, Key.Green, Key.Blue);
    TEdgeRect Dest{ToX, ToY, ToX + FromRect.width, ToY + FromRect.height};
    TEdgeRect Src = Edges(FromRect);
    if (!ClipRectangle(Clip, &Dest, &Src)) return;
    Blit(To, Dest, From, Src, true);
  }
  ORVEK_CATCH2(To, From)
}

// Unlike the clipped copies, this one passes both rectangles on as they are, so the caller must
// keep them inside the surfaces.
void CSurfaceDX::StretchCopy(int To, TRect ToRect, int From, TRect FromRect) {
  ORVEK_TRY { Blit(To, Edges(ToRect), From, Edges(FromRect), false); }
  ORVEK_CATCH2(To, From)
}

// Both ends of the key range are the same value, so one pixel value is transparent. It is compared
// in the surface's own format: with 5 bits for red, 248 and 255 both become 31, and a key with red
// 255 also matches red 248.
void CSurfaceDX::SetColorKey(int Index, int r, int g, int b) {
  ORVEK_TRY {
    dd::Surface* Target = Existing(Index);
    if (Target == nullptr) return;
    const uint32_t Pixel = ColorToPixel(Target->format(), r, g, b);
    Target->setSourceColorKey(Pixel, Pixel);
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX::SetSmoothing(bool) {}

// ---------------------------------------------------------------------------
// The light.

void CSurfaceDX::DrawLightQuad(TRect Area, const TRGBColor* Colors, int Alpha) {
  const float X0 = static_cast<float>(Area.x), Y0 = static_cast<float>(Area.y);
  const float X1 = static_cast<float>(Area.x + Area.width), Y1 = static_cast<float>(Area.y + Area.height);
  auto Corner = [&](float X, float Y, const TRGBColor& C) {
    return dd::LightVertex{X,
                           Y,
                           static_cast<uint8_t>(C.Red),
                           static_cast<uint8_t>(C.Green),
                           static_cast<uint8_t>(C.Blue),
                           static_cast<uint8_t>(Alpha)};
  };
  // A strip takes its corners in the order top left, top right, bottom left, bottom right, and
  // Colors must follow the same order. Going round the rectangle instead would cross the two
  // triangles.
  const dd::LightVertex Strip[4] = {Corner(X0, Y0, Colors[0]), Corner(X1, Y0, Colors[1]), Corner(X0, Y1, Colors[2]),
                                    Corner(X1, Y1, Colors[3])};
  Device->drawStrip(Strip);
}

// Takes four colours for each rectangle: rectangle i uses Colors[4 * i] to Colors[4 * i + 3], so
// Count 3 needs 12. The light device renders into TEMP_SURFACE, so other indices are ignored, as
// are calls made while there is no light device.
void CSurfaceDX::ModulateRectangles(int Index, int Count, const TRect* Rects, const TRGBColor* Colors) {
  ORVEK_TRY {
    if (Index != TEMP_SURFACE || !Direct3D || !Device) return;
    if (Device->beginScene() != dd::Result::Ok) return;
    for (int i = 0; i < Count; ++i) DrawLightQuad(Rects[i], &Colors[4 * i], 0);
    Device->endScene();
  }
  ORVEK_CATCH2(Index, Count)
}

// Each failure in CreateLightDevice resets Direct3D, so after CreateSurfaces it is set only if the
// self-test passed.
bool CSurfaceDX::CanDrawLight() { return Direct3D != nullptr; }

void CSurfaceDX::ReleaseLightDevice() {
  // The device goes before the system that created it.
  Device.reset();
  Direct3D.reset();
}

// Failure here is not an error for the client: CreateSurfaces then makes an ordinary TEMP_SURFACE
// and goes on without light. For that to work, a false result must leave TEMP_SURFACE empty and
// the creation counter where it was.
bool CSurfaceDX::CreateLightDevice() {
  bool TempMade = false;
  auto Undo = [&] {
    Device.reset();
    // Gives back the slot in the creation table, so the plain TEMP_SURFACE made next takes the
    // same one and later entries do not move. Without TempMade, a failure before the surface
    // existed would take back the slot of an earlier surface.
    if (TempMade) {
      Surface[TEMP_SURFACE].reset();
      --CreationCounter;
      CreationTable[CreationCounter] = 0;
    }
    Direct3D.reset();
    return false;
  };
  if (DirectDraw->openLight(Direct3D) != dd::Result::Ok) return Undo();
  TempMade = CreateOffscreenSurface(TEMP_SURFACE, Rect[TEMP_SURFACE].right, Rect[TEMP_SURFACE].bottom, false, true);
  if (!TempMade) return Undo();
  if (Direct3D->createDevice(Surface[TEMP_SURFACE], Device) != dd::Result::Ok) return Undo();
  const int Width = Rect[TEMP_SURFACE].right - Rect[TEMP_SURFACE].left;
  const int Height = Rect[TEMP_SURFACE].bottom - Rect[TEMP_SURFACE].top;
  if (Device->setViewport(0, 0, Width, Height) != dd::Result::Ok) return Undo();
  const dd::LightCapabilities Caps = Device->capabilities();
  // Multiplying needs these two factors: the source counts as zero and the destination is scaled
  // by the source colour. White light leaves a pixel as it is and black light makes it black.
  if (!Caps.SourceBlendZero || !Caps.DestinationBlendSourceColor) return Undo();
  Device->setMultiplyBlend(true);

  // Self-test: white times black must give black.
  FillRectangle(TEMP_SURFACE, TRect{0, 0, 32, 32}, 255, 255, 255, 255);
  if (Device->beginScene() != dd::Result::Ok) return Undo();
  const TRGBColor Black[4] = {};
  DrawLightQuad(TRect{0, 0, 32, 32}, Black, 255);
  Device->endScene();
  dd::LockedMemory Memory;
  // One attempt only: a busy surface counts as a failed test here, unlike in LockedWrite.
  if (Surface[TEMP_SURFACE]->lock(Memory) != dd::Result::Ok) return Undo();
  // The test reads pixel (16, 16), the middle of the 32 x 32 square and well away from its edges,
  // so the surface must be larger than 16 both ways.
  bool Passed = Memory.Width > 16 && Memory.Height > 16;
  if (Passed) {
    const int Bytes = Memory.Format.BitsPerPixel / 8;
    // At 16 bits with a pitch of 640 this is byte 16 * 640 + 16 * 2 = 10272. Each byte of the
    // pixel must be 0.
    const uint8_t* At = Memory.Bits + 16 * static_cast<ptrdiff_t>(Memory.Pitch) + 16 * Bytes;
    for (int i = 0; i < Bytes; ++i) Passed = Passed && At[i] == 0;
  }
  // Must come before the verdict, since Undo releases the surface.
  Surface[TEMP_SURFACE]->unlock();
  return Passed ? true : Undo();
}

// ---------------------------------------------------------------------------
// Video modes and the surfaces.

void CSurfaceDX::AttachClipper() {
  // The primary surface covers the whole screen, so without a clipper the blit in Present would
  // also paint over windows lying on top of this one. Runs after the primary surface has been
  // created, and only for windowed mode.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(DirectDraw != nullptr, "DirectDraw!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(hWindow != nullptr, "hWindow!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[PRIMARY_SURFACE] != nullptr, "Surface[PRIMARY_SURFACE]!=NULL", "", 0, "", 0);
    std::shared_ptr<dd::Clipper> Clipper;
    if (DirectDraw->createClipper(Clipper) != dd::Result::Ok) Fail(10);
    Clipper->setWindow(hWindow);
    // The primary surface keeps the clipper; the own reference goes.
    Surface[PRIMARY_SURFACE]->setClipper(std::move(Clipper));
  }
  ORVEK_CATCH0()
}

// Follows a moved or resized window without making new surfaces. The two surface rectangles start
// at 0, while WindowRect is in screen coordinates: a client area of 800 x 600 at (100, 50) gives
// 0, 0, 800, 600 and 100, 50, 900, 650.
void CSurfaceDX::UpdateWindowRect() {
  ORVEK_TRY {
    if (ViewMode != WINDOWED_MODE || hWindow == nullptr) return;
    int Width = 0, Height = 0, X = 0, Y = 0;
    hWindow->clientSize(&Width, &Height);
    hWindow->clientOrigin(&X, &Y);
    Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, Width, Height};
    WindowRect = TEdgeRect{X, Y, X + Width, Y + Height};
  }
  ORVEK_CATCH0()
}

// Sets the mode and the rectangles but no surfaces. ViewMode is stored last, so a step that fails
// leaves the old value.
void CSurfaceDX::SetVideoMode(int VMode, TGraphicsMode* GMode) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(VMode == WINDOWED_MODE || VMode == FULLSCREEN_MODE,
                     "VMode==WINDOWED_MODE || VMode==FULLSCREEN_MODE", "VMode", VMode, "", 0);
    ORVEK_CHECK_TEXT(VMode == WINDOWED_MODE || GMode != nullptr, "VMode==WINDOWED_MODE || GMode!=NULL", "VMode", VMode,
                     "", 0);
    ORVEK_CHECK_TEXT(DirectDraw != nullptr, "DirectDraw!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(hWindow != nullptr, "hWindow!=NULL", "", 0, "", 0);
    if (VMode == WINDOWED_MODE) {
      if (DirectDraw->setCooperativeLevel(hWindow, false) != dd::Result::Ok) Fail(11);
      int Width = 0, Height = 0, X = 0, Y = 0;
      hWindow->clientSize(&Width, &Height);
      hWindow->clientOrigin(&X, &Y);
      // Repeats the work of UpdateWindowRect, which would return at once here because ViewMode is
      // not yet WINDOWED_MODE.
      Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, Width, Height};
      WindowRect = TEdgeRect{X, Y, X + Width, Y + Height};
    } else {
      CurrentMode = *GMode;
      // DirectDraw changes the display mode only for a window with exclusive access, so this has
      // to precede setDisplayMode.
      if (DirectDraw->setCooperativeLevel(hWindow, true) != dd::Result::Ok) Fail(11);
      if (DirectDraw->setDisplayMode(GMode->Width, GMode->Height, GMode->Depth, GMode->RefreshRate) != dd::Result::Ok)
        Fail(12);
      Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = WindowRect = TEdgeRect{0, 0, GMode->Width, GMode->Height};
    }
    ViewMode = VMode;
  }
  ORVEK_CATCH1(VMode)
}

// On failure the table and its counter are untouched. Light targets go through the same two
// attempts as other surfaces.
bool CSurfaceDX::CreateOffscreenSurface(int Index, int Width, int Height, bool VideoOnly, bool LightTarget) {
  int How = 1;
  if (DirectDraw->createSurface(Width, Height, dd::Memory::VideoOnly, LightTarget, Surface[Index]) != dd::Result::Ok) {
    if (VideoOnly ||
        DirectDraw->createSurface(Width, Height, dd::Memory::Anywhere, LightTarget, Surface[Index]) != dd::Result::Ok)
      return false;
    How = 2;
  }
  // The slot is the next in order of creation, not Index: the primary surface takes 0,
  // SCREEN_SURFACE 1, TEMP_SURFACE 2, STRETCH_SURFACE 3, and so on.
  CreationTable[CreationCounter++] = How;
  return true;
}

// Needs an empty set and a ViewMode from SetVideoMode. The primary and screen surfaces,
// TEMP_SURFACE, three single surfaces and at least eight pages are required; further pages are
// optional.
bool CSurfaceDX::CreateSurfaces() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(DirectDraw != nullptr, "DirectDraw!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Direct3D == nullptr, "Direct3D==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[PRIMARY_SURFACE] == nullptr, "Surface[PRIMARY_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[SCREEN_SURFACE] == nullptr, "Surface[SCREEN_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[TEMP_SURFACE] == nullptr, "Surface[TEMP_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[CACHE_SURFACE] == nullptr, "Surface[CACHE_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[AUTOMAP_SURFACE] == nullptr, "Surface[AUTOMAP_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Surface[SPRITE_SURFACE] == nullptr, "Surface[SPRITE_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(ViewMode == WINDOWED_MODE || ViewMode == FULLSCREEN_MODE,
                     "ViewMode==WINDOWED_MODE || ViewMode==FULLSCREEN_MODE", "ViewMode", ViewMode, "", 0);

    CreationCounter = 0;
    platform::sys::DisplayMode Display;
    dd::PixelFormat Format;
    DirectDraw->displayMode(Display, Format);
    if (Format.BitsPerPixel < 16) Fail(9);

    if (ViewMode == WINDOWED_MODE) {
      if (DirectDraw->createPrimary(0, Surface[PRIMARY_SURFACE]) != dd::Result::Ok) Fail(13);
      AttachClipper();
      CreationTable[CreationCounter++] = 1;
      // As large as the whole screen, so that the client area can grow up to
      // the screen's size without new surfaces.
      if (!CreateOffscreenSurface(SCREEN_SURFACE, Display.Width, Display.Height, false, false)) Fail(14);
    } else {
      // Full screen asks for one back buffer, which becomes SCREEN_SURFACE. Drawing then goes
      // straight into the buffer that Present flips, with no copy and no clipper.
      if (DirectDraw->createPrimary(1, Surface[PRIMARY_SURFACE]) != dd::Result::Ok) Fail(13);
      CreationTable[CreationCounter++] = 1;
      if (Surface[PRIMARY_SURFACE]->getBackBuffer(Surface[SCREEN_SURFACE]) != dd::Result::Ok) Fail(14);
      CreationTable[CreationCounter++] = 1;
    }

    if (!CreateLightDevice() &&
        !CreateOffscreenSurface(TEMP_SURFACE, Rect[TEMP_SURFACE].right, Rect[TEMP_SURFACE].bottom, false, false))
      Fail(15);
    const int Others[3] = {STRETCH_SURFACE, CACHE_SURFACE, AUTOMAP_SURFACE};
    for (int i = 0; i < 3; ++i) {
      const int Index = Others[i];
      // The number tells which surface failed: 16 for STRETCH_SURFACE, 17 for CACHE_SURFACE, 18
      // for AUTOMAP_SURFACE.
      if (!CreateOffscreenSurface(Index, Rect[Index].right, Rect[Index].bottom, false, false)) Fail(16 + i);
    }
    for (int Page = 0; Page < NUMBER_OF_PAGES; ++Page) {
      const int Index = SPRITE_SURFACE + Page;
      // Pages beyond the eighth only in video memory, and only while it lasts.
      const bool VideoOnly = Page >= 8;
      if (!CreateOffscreenSurface(Index, Rect[Index].right, Rect[Index].bottom, VideoOnly, false)) {
        // Stopping at the first failure keeps the pages without gaps: if page 10 does not fit,
        // pages 0 to 9 exist and NumberOfPages has grown by 10.
        if (VideoOnly) break;
        Fail(19);
      }
      // Counts on from the present value; ReleaseSurfaces is what sets it back to 0, so it must
      // run before the set is created again.
      ++NumberOfPages;
    }
    Lost = false;
    ResetFlag = true;
    return true;
  }
  ORVEK_CATCH1(ViewMode)
}

// Also gives up exclusive access after full screen. SCREEN_SURFACE goes first because in full
// screen it is the back buffer of the primary surface. Afterwards ViewMode is NO_VIEW_MODE:
// Present does nothing, and CreateSurfaces needs a new SetVideoMode first.
void CSurfaceDX::ReleaseSurfaces() {
  ORVEK_TRY {
    if (!DirectDraw) return;
    if (ViewMode == FULLSCREEN_MODE && hWindow != nullptr) DirectDraw->setCooperativeLevel(hWindow, false);
    Surface[SCREEN_SURFACE].reset();
    CreationTable[SCREEN_SURFACE] = 0;
    for (int i = 0; i < NUMBER_OF_SURFACES; ++i) {
      Surface[i].reset();
      CreationTable[i] = 0;
    }
    NumberOfPages = 0;
    ReleaseLightDevice();
    ViewMode = NO_VIEW_MODE;
  }
  ORVEK_CATCH0()
}

// The mode comes from the caller, since ReleaseSurfaces clears ViewMode on the way. While another
// program has exclusive access nothing can be restored, so only Lost is set and a later call has
// to try again.
void CSurfaceDX::RestoreSurfaces(int VMode, TGraphicsMode* GMode) {
  ORVEK_TRY {
    if (!DirectDraw) return;
    if (DirectDraw->testCooperativeLevel() == dd::Result::ExclusiveElsewhere) {
      Lost = true;
      return;
    }
    Lost = false;
    for (int i = 0; i < NUMBER_OF_SURFACES; ++i) {
      if (Surface[i] && Surface[i]->isLost() == dd::Result::Lost) {
        ReleaseSurfaces();
        ChangeVideoMode(VMode, GMode);
        // One lost surface rebuilds the whole set, so the rest of the old loop has nothing left to
        // check.
        break;
      }
    }
  }
  ORVEK_CATCH1(VMode)
}

// Returns before waiting for the frame when no mode is set. Full screen flips the buffers; a
// window gets a copy of the client area.
void CSurfaceDX::Present() {
  ORVEK_TRY {
    if (ViewMode == NO_VIEW_MODE) return;
    WaitForNextFrame();
    dd::Surface* Primary = Surface[PRIMARY_SURFACE].get();
    if (Primary == nullptr) return;
    if (ViewMode == FULLSCREEN_MODE) {
      while (Primary->flip() == dd::Result::StillDrawing) platform::sys::SleepMilliseconds(0);
    } else {
      while (Primary->blitStatus() == dd::Result::Busy) platform::sys::SleepMilliseconds(0);
      // SetVideoMode and UpdateWindowRect give both rectangles the same size, so this copy does
      // not scale.
      Blit(PRIMARY_SURFACE, WindowRect, SCREEN_SURFACE, Rect[SCREEN_SURFACE], false);
    }
  }
  ORVEK_CATCH1(ViewMode)
}

int CSurfaceDX::GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) {
  ORVEK_TRY {
    NumberOfModes = ListDisplayModes(DirectDraw.get(), List);
    return NumberOfModes;
  }
  ORVEK_CATCH0()
}

// The parameter takes the place of the member of the same name, which a static method cannot
// reach. List is emptied first, so the early returns leave no old list behind.
int CSurfaceDX::ListDisplayModes(const dd::Device* DirectDraw, std::unique_ptr<TGraphicsMode[]>& List) {
  List.reset();
  std::vector<platform::sys::DisplayMode> Modes;
  if (DirectDraw == nullptr || DirectDraw->enumerateDisplayModes(Modes) != dd::Result::Ok) return 0;
  std::vector<TGraphicsMode> Kept;
  for (const auto& Mode : Modes)
    if (Mode.Width >= 640 && Mode.Height >= 480 && Mode.BitsPerPixel > 15)
      Kept.push_back(TGraphicsMode{Mode.Width, Mode.Height, Mode.BitsPerPixel, Mode.RefreshRate});
  if (Kept.empty()) return 0;
  List.reset(new TGraphicsMode[Kept.size()]);
  std::copy(Kept.begin(), Kept.end(), List.get());
  return static_cast<int>(Kept.size());
}

bool CSurfaceDX::OpenDirectDraw(std::unique_ptr<dd::Device>& Out) {
  Out.reset();
  if (dd::Device::Create(Out) != dd::Result::Ok) Fail(8);
  dd::Capabilities Caps;
  // The capabilities are read only if the query succeeded; a failed query counts as no scaling.
  const bool Scaling =
      Out->capabilities(Caps) == dd::Result::Ok && Caps.ShrinkX && Caps.ShrinkY && Caps.StretchX && Caps.StretchY;
  InitNoStretching(!Scaling);
  return Scaling;
}

void CSurfaceDX::GetSurfaceRect(int Index, TRect& Out) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(In(Index, 0, NUMBER_OF_SURFACES - 1), "In(Surface,0,NUMBER_OF_SURFACES-1) [bug0000290]", "Surface",
                     Index, "", 0);
    const TEdgeRect& R = Rect[Index];
    Out = TRect{R.left, R.top, R.right - R.left, R.bottom - R.top};
  }
  ORVEK_CATCH1(Index)
}

bool CSurfaceDX::TakeResetFlag(int) { return ResetFlag; }

// Index counts creation steps, in the order in which CreateOffscreenSurface and CreateSurfaces
// fill the table. Out of range gives 0, the same as a step not made, instead of a failed check.
int CSurfaceDX::GetCreationStepResult(int Index) {
  return In(Index, 0, NUMBER_OF_SURFACES - 1) ? CreationTable[Index] : 0;
}

// Brings the object to a known empty state and must precede the other set-up calls. The window is
// cleared too, so it has to be set again before SetVideoMode, which checks it.
void CSurfaceDX::InitSurfaces() {
  ORVEK_TRY {
    hWindow = nullptr;
    ViewMode = NO_VIEW_MODE;
    DirectDraw.reset();
    ReleaseLightDevice();
    for (int i = 0; i < NUMBER_OF_SURFACES; ++i) {
      Surface[i].reset();
      CreationTable[i] = 0;
      // Cleared before SetSurfaceSizes fills in the sizes that CreateSurfaces later allocates.
      Rect[i] = TEdgeRect{};
    }
    SetSurfaceSizes(Rect, DX_PAGE_SIZE);

    HardwareScaling = OpenDirectDraw(DirectDraw);
    InitBase();
    SetFrameRateLimit(Settings.ConfineFramerate);
  }
  ORVEK_CATCH0()
}

// The order matters: ReleaseSurfaces returns at once when DirectDraw is already gone and would
// leave the surfaces in place.
void CSurfaceDX::ExitSurfaces() {
  ORVEK_TRY {
    ReleaseSurfaces();
    DirectDraw.reset();
  }
  ORVEK_CATCH0()
}

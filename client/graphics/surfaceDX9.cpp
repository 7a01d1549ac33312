/*
 * Draws the client's surfaces with Direct3D 9. Copies become textured quads in one vertex batch,
 * which is flushed before the texture, target or filter changes and before the picture is shown or
 * read back; fills go straight to the device after a flush. Uploads lock a texture and turn the
 * key colour into alpha 0, which blending then skips. InitSurfaces comes first, then SetVideoMode,
 * whose rectangles and mode CreateSurfaces needs. The batch, the keys and the record of what is
 * bound are file-wide, so there can be one live surface object at a time.
 */
#include "graphics/surfaceDX9.h"

#include <algorithm>
#include <cstring>

#include "graphics/SurfaceDX.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Display.h"
#include "platform/window/MainWindow.h"
#include "support/MyException.h"
#include "support/Preferences.h"

namespace d3d = platform::d3d9;
namespace dd = platform::ddraw;

// Batch is handed to the device as raw memory with this type's size as the stride. The check
// covers the size alone, so the order of the fields has to be kept equal by hand.
static_assert(sizeof(TScreenVertex) == sizeof(d3d::ScreenVertex));

namespace {

// Matches no surface index, so the next SetTexture or SetRenderTarget is sure to reach the device.
constexpr int NONE = -1;
// 9,600 vertices of 28 bytes, which is 1,600 rectangles of six vertices, the most that
// ModulateRectangles accepts.
constexpr unsigned LIGHT_BUFFER_BYTES = DX9_BATCH_VERTICES * sizeof(TScreenVertex);  // 268,800
constexpr TEdgeRect STAGING_RECT{0, 0, DX9_STAGING_SIZE, DX9_STAGING_SIZE};

// State shared by the whole engine (one instance).
d3d::CreateEntry Direct3DCreate9 = nullptr;
// 0xFFRRGGBB, or 0 for no key.
uint32_t ColorKey[NUMBER_OF_SURFACES_DX9] = {};
TScreenVertex Batch[DX9_BATCH_VERTICES];
// Counts vertices, not quads. It grows by six and stays below DX9_BATCH_VERTICES between calls.
int curVertex = 0;
// Surface index of the texture bound to stage 0. SCREEN_SURFACE stands for the staging texture
// here, as the back buffer itself is no texture.
int BoundTexture = NONE;
int CurrentRenderTarget = NONE;
int LightVertexCount = 0;
// What the device was asked for, kept for the reset in RestoreSurfaces. The calls get a copy, so
// they cannot alter it.
d3d::PresentParameters Presentation;
// 1 for each texture made, in creation order.
int CreationTable[NUMBER_OF_SURFACES_DX9] = {};

// Raises a numbered PROGRAM_ERROR, the type that ChangeVideoMode catches to clean up.
[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

// Right and bottom lie just outside the area: {10,20,5,40} becomes {10,20,15,60}.
TEdgeRect Edges(const TRect& R) { return TEdgeRect{R.x, R.y, R.x + R.width, R.y + R.height}; }

int Channel(int Value) { return std::clamp(Value, 0, 255); }
// Clamps each channel so that none spills into its neighbour, then packs them as 0xAARRGGBB: (255,
// 255, 0, 255) gives 0xFFFF00FF.
uint32_t Pack(int a, int r, int g, int b) {
  return static_cast<uint32_t>(Channel(a)) << 24 | static_cast<uint32_t>(Channel(r)) << 16 |
         static_cast<uint32_t>(Channel(g)) << 8 | static_cast<uint32_t>(Channel(b));
}
// Three bytes in the order red, green, blue. The alpha of 255 matches that of the stored keys, so
// a pixel can be compared with a key directly.
uint32_t Opaque(const uint8_t* P) { return Pack(255, P[0], P[1], P[2]); }

// Width and height of an edge rectangle.
int WidthOf(const TEdgeRect& R) { return R.right - R.left; }
int HeightOf(const TEdgeRect& R) { return R.bottom - R.top; }

// Whether (x, y, Width, Height) lies inside a Limit x Limit area, counted
// wide enough not to overflow.
bool Inside(const TRect& Area, int LimitX, int LimitY) {
  return Area.x >= 0 && Area.y >= 0 && Area.width >= 0 && Area.height >= 0 &&
         static_cast<int64_t>(Area.x) + Area.width <= LimitX && static_cast<int64_t>(Area.y) + Area.height <= LimitY;
}

// The presentation parameters that both the probe and the device use.
d3d::PresentParameters Parameters(TWindowHandle Window, bool Windowed, int Width, int Height, int RefreshRate) {
  d3d::PresentParameters P;
  P.BackBufferWidth = Width;
  P.BackBufferHeight = Height;
  // In a window, Unknown makes the back buffer take the desktop's own format.
  P.BackBufferFormat = Windowed ? d3d::Format::Unknown : d3d::Format::A8R8G8B8;
  P.BackBufferCount = 1;
  P.MultiSampleType = 0;
  // Present shows just a part of the back buffer, and Direct3D 9 accepts a source rectangle with
  // the copy swap effect alone. That effect in turn allows a single back buffer.
  P.Swap = d3d::SwapEffect::Copy;
  P.DeviceWindow = Window;
  P.Windowed = Windowed;
  P.EnableAutoDepthStencil = false;
  P.LockableBackBuffer = true;
  // Direct3D 9 requires a refresh rate of 0 for a windowed device.
  P.FullScreenRefreshRate = Windowed ? 0 : RefreshRate;
  // Presenting does not wait for the screen's refresh, so the pace comes from WaitForNextFrame.
  P.PresentImmediate = true;
  return P;
}

// The screen's size, as a windowed back buffer has it.
void ScreenSize(int& Width, int& Height) {
  // A back buffer as large as the desktop lets the window change its size without a new device;
  // UpdateWindowRect then has to adjust the rectangles alone.
  platform::sys::DisplayMode Mode;
  platform::sys::ReadDesktopDisplayMode(Mode);
  Width = Mode.Width;
  Height = Mode.Height;
}

unsigned Behavior(const d3d::DeviceCaps& Caps) {
  // Direct3D 9 would otherwise switch the x87 unit to single precision for the thread, which would
  // spoil calculations with doubles elsewhere in the program.
  return (Caps.VertexProcessingCaps != 0 ? d3d::CREATE_HARDWARE_VERTEXPROCESSING
                                         : d3d::CREATE_SOFTWARE_VERTEXPROCESSING) |
         d3d::CREATE_FPU_PRESERVE;
}

// What the adapter's driver told, for the system information.
void RecordAdapter(d3d::Direct3D& Object) {
  d3d::AdapterIdentifier Adapter;
  // On failure the values recorded earlier stay.
  if (Object.adapterIdentifier(0, Adapter) != d3d::Result::Ok) return;
  *Direct3DAdapterText = Adapter.Description;
  Direct3DVideoMemoryMiB = Adapter.VideoMemoryMiB;
}

}  // namespace

// Keeps the entry point in a global, and callers look there first, so a library once found is not
// loaded again. A false answer leaves the global null, and the next caller tries again.
bool LoadDirect3D() {
  ORVEK_TRY {
    Direct3DCreate9 = d3d::LoadLibrary();
    return Direct3DCreate9 != nullptr;
  }
  ORVEK_CATCH0()
}

CSurfaceDX9::CSurfaceDX9() = default;
CSurfaceDX9::~CSurfaceDX9() { CreationCounter = 0; }

int CSurfaceDX9::BatchedVertices() { return curVertex; }

// Gives 0 for an index out of range too. No real key can be 0, because SetColorKey stores keys
// with an alpha of 255.
uint32_t CSurfaceDX9::GetColorKey(int Index) { return In(Index, 0, NUMBER_OF_SURFACES_DX9 - 1) ? ColorKey[Index] : 0; }

void CSurfaceDX9::CheckIndex(int Index) const {
  ORVEK_CHECK_TEXT(In(Index, 0, NUMBER_OF_SURFACES_DX9 - 1), "In(Surface,0,NUMBER_OF_SURFACES_DX9-1)", "Surface", Index,
                   "", 0);
}

// ---------------------------------------------------------------------------
// The batch.

void CSurfaceDX9::AddQuad(float X0, float Y0, float X1, float Y1, float U0, float U1, float V0, float V1) {
  ORVEK_CHECK_TEXT(curVertex <= DX9_BATCH_VERTICES - 6, "bad current vertex number", "curVertex", curVertex, "", 0);
  // Two triangles that share the diagonal from top left to bottom right, whose ends are therefore
  // listed twice. The positions are already in screen pixels, and the white vertex colour leaves
  // the texture's colours as they are when multiplied.
  const TScreenVertex Corners[6] = {
      {X0, Y0, 1.0f, 1.0f, 0xFFFFFFFFu, U0, V0}, {X1, Y0, 1.0f, 1.0f, 0xFFFFFFFFu, U1, V0},
      {X1, Y1, 1.0f, 1.0f, 0xFFFFFFFFu, U1, V1}, {X1, Y1, 1.0f, 1.0f, 0xFFFFFFFFu, U1, V1},
      {X0, Y1, 1.0f, 1.0f, 0xFFFFFFFFu, U0, V1}, {X0, Y0, 1.0f, 1.0f, 0xFFFFFFFFu, U0, V0},
  };
  std::copy(std::begin(Corners), std::end(Corners), &Batch[curVertex]);
  curVertex += 6;
  // Flushing as soon as the batch is full leaves room for the next six vertices. The equality
  // holds because the batch size is a multiple of six.
  if (curVertex == DX9_BATCH_VERTICES) FlushVertices();
}

void CSurfaceDX9::FlushVertices() {
  if (curVertex == 0) return;
  ORVEK_CHECK_TEXT(curVertex % 3 == 0, "curVertex%3 == 0", "curVertex", curVertex, "", 0);
  const unsigned Triangles = static_cast<unsigned>(curVertex / 3);
  // Emptied before the device is asked, so quads whose drawing fails are dropped and do not raise
  // the same error again at the next flush. Without a device they are dropped as well.
  curVertex = 0;
  if (!Device) return;
  if (Device->beginScene() != d3d::Result::Ok) throw TMyException(__FILE__, __LINE__, "begin scene failed");
  if (Device->drawPrimitiveUP(d3d::PrimitiveType::TriangleList, Triangles, Batch, sizeof(TScreenVertex)) !=
      d3d::Result::Ok) {
    Device->endScene();  // the next scene can begin
    throw TMyException(__FILE__, __LINE__, "draw primitive failed");
  }
  if (Device->endScene() != d3d::Result::Ok) throw TMyException(__FILE__, __LINE__, "end scene failed");
}

void CSurfaceDX9::SetTexture(int Index) {
  CheckIndex(Index);
  // Copies in a row from one surface stay in a single batch, and it is this early return that
  // makes batching pay.
  if (Index == BoundTexture) return;
  // The batch has to go out before the change, because its quads are drawn with whatever texture
  // is bound at the moment of drawing.
  FlushVertices();
  if (Device) Device->setTexture(0, Index == SCREEN_SURFACE ? StagingTexture.get() : Surface9[Index].get());
  BoundTexture = Index;
}

bool CSurfaceDX9::SetRenderTarget(int Index) {
  CheckIndex(Index);
  // Set even when the target stays the same, since Fill and Clear use this pointer.
  CurrentTargetSurface = SurfaceLevel[Index];
  if (Index == CurrentRenderTarget) return true;
  FlushVertices();
  // The pages are dynamic textures without the render target usage, so the device refuses them
  // here, and callers skip their drawing on false.
  if (!Device || CurrentTargetSurface == nullptr ||
      Device->setRenderTarget(0, CurrentTargetSurface) != d3d::Result::Ok) {
    // Nothing is drawn into a page, nor without a device.
    CurrentRenderTarget = NONE;
    return false;
  }
  CurrentRenderTarget = Index;
  return true;
}

// Each destination pixel centre samples the source point it stands for: in
// a 1:1 copy the texel centre (x + 0.5) / width, in a scaled copy a point
// inside the source rectangle (edges at texel centres would reach half a
// destination pixel beyond it when magnifying). The staging texture (From
// SCREEN_SURFACE) is read the same way: coordinates from 0 to 1 would put
// every pixel centre on a texel edge, where the point filter takes either
// neighbour.
void CSurfaceDX9::Quad(int To, const TEdgeRect& ToRect, int From, const TEdgeRect& FromRect) {
  const int Wide = WidthOf(ToRect), High = HeightOf(ToRect);
  // An empty target is left out before the divisions by Wide and High below.
  if (Wide == 0 || High == 0) return;
  // Target and texture are both settled before the quad is added, as either call may flush, and
  // that flush must contain the older quads alone.
  if (!SetRenderTarget(To)) return;
  SetTexture(From);
  const TEdgeRect& Source = From == SCREEN_SURFACE ? STAGING_RECT : Rect[From];
  const double Width = WidthOf(Source), Height = HeightOf(Source);
  // Half a destination pixel, measured in source texels. A 32-texel source on 64 pixels gives
  // 0.25: pixel 0 samples at 0.25 and pixel 63 at 0.25 + 63 x 0.5 = 31.75, both inside the source.
  // In a 1:1 copy it is 0.5.
  const double HalfX = 0.5 * WidthOf(FromRect) / Wide, HalfY = 0.5 * HeightOf(FromRect) / High;
  AddQuad(static_cast<float>(ToRect.left), static_cast<float>(ToRect.top), static_cast<float>(ToRect.right),
          static_cast<float>(ToRect.bottom), static_cast<float>((FromRect.left + HalfX) / Width),
          static_cast<float>((FromRect.right + HalfX) / Width), static_cast<float>((FromRect.top + HalfY) / Height),
          static_cast<float>((FromRect.bottom + HalfY) / Height));
}

void CSurfaceDX9::Fill(int Index, const TEdgeRect& Area, uint32_t Color) {
  if (!SetRenderTarget(Index)) return;
  // SetRenderTarget does not flush when the target is unchanged. Without this line, quads added
  // earlier would be drawn after the fill and cover it.
  FlushVertices();
  const d3d::Rect Filled{Area.left, Area.top, Area.right, Area.bottom};
  // True from SetRenderTarget implies a device, since releasing the device also forgets the
  // current target. The fill replaces the pixels together with their alpha and does not blend, so
  // an alpha of 0 leaves the area transparent.
  Device->colorFill(CurrentTargetSurface, &Filled, Color);
}

// ---------------------------------------------------------------------------
// Fills, lines and pixels.

void CSurfaceDX9::Clear(int Index, int r, int g, int b, int Alpha) {
  // Batched quads go out first even if the target is already set, so that they end up under the
  // clear and not on top of it. The target's alpha is overwritten as well.
  ORVEK_TRY {
    FlushVertices();
    if (!SetRenderTarget(Index)) return;
    Device->clear(0, nullptr, d3d::CLEAR_TARGET, Pack(Alpha, r, g, b), 1.0f, 0);
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX9::PutPixel(int Index, int X, int Y, int r, int g, int b) {
  // A pixel is a 1 x 1 fill. It flushes the batch, so many single pixels between copies cost far
  // more than one upload.
  ORVEK_TRY { Fill(Index, TEdgeRect{X, Y, X + 1, Y + 1}, Pack(255, r, g, b)); }
  ORVEK_CATCH2(Index, X)
}

void CSurfaceDX9::FillRectangleClipped(int Index, TRect Area, int r, int g, int b, TRect Clip, int Alpha) {
  ORVEK_TRY {
    if (Area.width == 0 || Area.height == 0) return;
    TEdgeRect Dest = Edges(Area);
    TEdgeRect Dummy = Dest;
    if (!ClipRectangle(Clip, &Dest, &Dummy)) return;
    Fill(Index, Dest, Pack(Alpha, r, g, b));
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX9::FillRectangle(int Index, TRect Area, int r, int g, int b, int Alpha) {
  ORVEK_TRY {
    if (Area.width == 0 || Area.height == 0) return;
    Fill(Index, Edges(Area), Pack(Alpha, r, g, b));
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX9::DrawHorizontalLine(int Index, int X, int Y, int Length, int r, int g, int b) {
  // The end is exclusive: a length of 3 from X = 5 fills pixels 5, 6 and 7. The same holds
  // downwards for the vertical line.
  ORVEK_TRY {
    if (Length == 0) return;
    Fill(Index, TEdgeRect{X, Y, X + Length, Y + 1}, Pack(255, r, g, b));
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX9::DrawVerticalLine(int Index, int X, int Y, int Length, int r, int g, int b) {
  ORVEK_TRY {
    if (Length == 0) return;
    Fill(Index, TEdgeRect{X, Y, X + 1, Y + Length}, Pack(255, r, g, b));
  }
  ORVEK_CATCH1(Index)
}

// ---------------------------------------------------------------------------
// Uploads.

void CSurfaceDX9::WritePixels(int Index, TRect Area, const uint8_t* Data, bool HasAlpha) {
  // Indexes above AUTOMAP_SURFACE are pages and are locked directly. The rest go through the
  // staging texture, because render targets cannot be locked. Its whole square is then drawn to
  // the top left of AUTOMAP_SURFACE without smoothing, so the texels arrive unmixed. What earlier
  // uploads left in the staging texture is not cleared, so a small area updates part of the
  // picture.
  ORVEK_TRY {
    CheckIndex(Index);
    if (Index > AUTOMAP_SURFACE) {
      ORVEK_CHECK_TEXT(Inside(Area, WidthOf(Rect[Index]), HeightOf(Rect[Index])),
                       "x>=0 && y>=0 && x+Width<=Rect[Surface].right && y+Height<=Rect[Surface].bottom", "x", Area.x,
                       "y", Area.y);
      if (Area.width == 0 || Area.height == 0 || !Surface9[Index]) return;
      // Only the written area is locked: the rest of the page keeps its pixels.
      const d3d::Rect Locked{Area.x, Area.y, Area.x + Area.width, Area.y + Area.height};
      d3d::LockedRect Memory;
      if (Surface9[Index]->lockRect(0, Memory, &Locked, d3d::LOCK_NOSYSLOCK) != d3d::Result::Ok) return;
      const size_t Bytes = HasAlpha ? 4 : 3;
      for (int j = 0; j < Area.height; ++j) {
        // The lock starts at the area's own corner, so rows count from 0 here. Pitch is the
        // distance between rows in bytes and can be larger than four times the width.
        auto* Row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Memory.Bits) + static_cast<ptrdiff_t>(j) * Memory.Pitch);
        for (int i = 0; i < Area.width; ++i) {
          // The data has no gaps between rows: with a width of 32 and three bytes a pixel, row 1
          // starts at byte 96.
          const uint8_t* P =
              Data + (static_cast<size_t>(j) * static_cast<size_t>(Area.width) + static_cast<size_t>(i)) * Bytes;
          uint32_t Pixel = HasAlpha ? Pack(P[3], P[0], P[1], P[2]) : Opaque(P);
          // A pixel in the key colour becomes fully transparent: with the key 0xFF00FF, the bytes
          // 255, 0, 255 pack to 0xFFFF00FF and are stored as 0. Data with alpha brings its own
          // transparency and is not compared. While no key is set nothing matches, because an
          // opaque pixel is never 0.
          if (!HasAlpha && Pixel == ColorKey[Index]) Pixel = 0;
          Row[i] = Pixel;
        }
      }
      Surface9[Index]->unlockRect(0);
      return;
    }
    // Through the staging texture into AUTOMAP_SURFACE.
    ORVEK_CHECK_TEXT(Inside(Area, DX9_STAGING_SIZE, DX9_STAGING_SIZE), "x>=0 && y>=0 && x+Width<=106 && y+Height<=106",
                     "Width", Area.width, "Height", Area.height);
    if (Area.width == 0 || Area.height == 0 || !StagingTexture) return;
    const d3d::Rect Whole{0, 0, DX9_STAGING_SIZE, DX9_STAGING_SIZE};
    d3d::LockedRect Memory;
    if (StagingTexture->lockRect(0, Memory, &Whole, d3d::LOCK_NOSYSLOCK) != d3d::Result::Ok) return;
    for (int j = 0; j < Area.height; ++j) {
      // The whole texture is locked here, so Area.y and Area.x have to be added by hand, unlike in
      // the page route. The source is read as three bytes a pixel.
      auto* Row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Memory.Bits) +
                                              static_cast<ptrdiff_t>(Area.y + j) * Memory.Pitch);
      for (int i = 0; i < Area.width; ++i) {
        const uint32_t Pixel =
            Opaque(Data + (static_cast<size_t>(j) * static_cast<size_t>(Area.width) + static_cast<size_t>(i)) * 3);
        Row[Area.x + i] = Pixel == ColorKey[Index] ? 0 : Pixel;
      }
    }
    StagingTexture->unlockRect(0);
    SetSmoothing(false);
    Copy(AUTOMAP_SURFACE, 0, 0, SCREEN_SURFACE, TRect{0, 0, DX9_STAGING_SIZE, DX9_STAGING_SIZE});
    FlushVertices();
    SetSmoothing(Settings.Antialiasing);
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX9::WriteColoredPixels(int Index, TRect Area, const uint8_t* Data, const uint8_t* Mask,
                                     const TRGBColor* Colors) {
  // Does in one pass over the locked page what the base class does with a recoloured copy and
  // WritePixels. Surfaces without a texture are skipped, while an area that is empty or reaches
  // beyond the surface raises an error.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Index != SCREEN_SURFACE, "ToSurface!=SCREEN_SURFACE", "ToSurface", Index, "", 0);
    ORVEK_CHECK_TEXT(Area.x >= 0 && Area.y >= 0 && Area.width > 0 && Area.height > 0,
                     "x>=0 && y>=0 && Width>0 && Height>0", "Width", Area.width, "Height", Area.height);
    CheckIndex(Index);
    ORVEK_CHECK_TEXT(Inside(Area, WidthOf(Rect[Index]), HeightOf(Rect[Index])),
                     "x+Width<=Rect[Surface].right && y+Height<=Rect[Surface].bottom", "x", Area.x, "y", Area.y);
    // Only dynamic textures (the pages) can be locked.
    if (!Surface9[Index]) return;
    const d3d::Rect Locked{Area.x, Area.y, Area.x + Area.width, Area.y + Area.height};
    d3d::LockedRect Memory;
    if (Surface9[Index]->lockRect(0, Memory, &Locked, d3d::LOCK_NOSYSLOCK) != d3d::Result::Ok) return;
    for (int j = 0; j < Area.height; ++j) {
      auto* Row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Memory.Bits) + static_cast<ptrdiff_t>(j) * Memory.Pitch);
      for (int i = 0; i < Area.width; ++i) {
        // Mask has the same layout as Data, so one offset serves both.
        const size_t At = (static_cast<size_t>(j) * static_cast<size_t>(Area.width) + static_cast<size_t>(i)) * 3;
        const uint8_t* P = Data + At;
        // Null means that the pixel keeps its own colour, either because the mask holds none of
        // the known colours or, without a mask, because the pixel equals Colors[1].
        const TRGBColor* K = SelectedColor(P, Mask != nullptr ? Mask + At : nullptr, Colors);
        uint32_t Pixel;
        if (K != nullptr) {
          uint8_t Tinted[3];
          Tint(P, *K, Tinted);
          // A recoloured pixel is not compared with the key, so a tint that happens to hit the key
          // colour stays visible.
          Pixel = Opaque(Tinted);
        } else {
          Pixel = Opaque(P);
          // Pixels left as they were still follow the key, which keeps the background of a
          // recoloured sprite transparent.
          if (Pixel == ColorKey[Index]) Pixel = 0;
        }
        Row[i] = Pixel;
      }
    }
    Surface9[Index]->unlockRect(0);
  }
  ORVEK_CATCH1(Index)
}

// ---------------------------------------------------------------------------
// Copies.

void CSurfaceDX9::CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) {
  // The destination starts with the size of the source, and ClipRectangle trims both alike, so the
  // copy stays 1:1. If nothing is left, the batch and the bound texture stay untouched.
  ORVEK_TRY {
    TEdgeRect Dest{ToX, ToY, ToX + FromRect.width, ToY + FromRect.height};
    TEdgeRect Src = Edges(FromRect);
    if (!ClipRectangle(Clip, &Dest, &Src)) return;
    Quad(To, Dest, From, Src);
  }
  ORVEK_CATCH2(To, From)
}

// The key is in the texels' alpha since the upload.
void CSurfaceDX9::CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor, TRect Clip) {
  // It can share the plain copy because blending by alpha is on for all quads. A plain copy
  // therefore skips texels with alpha 0 as well.
  ORVEK_TRY { CopyClipped(To, ToX, ToY, From, FromRect, Clip); }
  ORVEK_CATCH2(To, From)
}

void CSurfaceDX9::StretchCopy(int To, TRect ToRect, int From, TRect FromRect) {
  // There is no clipping here: the target rectangle goes to the device as it is, and parts beyond
  // the target are not drawn.
  ORVEK_TRY { Quad(To, Edges(ToRect), From, Edges(FromRect)); }
  ORVEK_CATCH2(To, From)
}

void CSurfaceDX9::StretchCopyTransparent(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor) {
  ORVEK_TRY { CopyTransparentOrStretch(To, ToRect, From, FromRect, Key); }
  ORVEK_CATCH2(To, From)
}

void CSurfaceDX9::StretchCopyTransparentClipped(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key,
                                                TRGBColor Fill, TRect Clip) {
  // Scaling runs over both scratch surfaces: 1:1 into TEMP_SURFACE, stretched into
  // STRETCH_SURFACE, then clipped onto the target. The extra column and row of the first fill are
  // for the linear filter. Stretching 32 texels to 64 pixels puts the last sample at 31.75,
  // between the centres of texels 31 and 32, so texel 32 is read too and has to be transparent,
  // not a leftover of an earlier copy.
  ORVEK_TRY {
    if (ToRect.width == FromRect.width && ToRect.height == FromRect.height) {
      // Without scaling the scratch surfaces are not needed, and their limits on size do not
      // apply.
      CopyTransparentClipped(To, ToRect.x, ToRect.y, From, FromRect, Key, Clip);
      return;
    }
    CheckScratchCopy(To, ToRect, From, FromRect);
    // The fills have alpha 0, so what is left of them stays transparent to
    // the end.
    const TRect Scaled{0, 0, ToRect.width, ToRect.height};
    FillRectangle(TEMP_SURFACE, TRect{0, 0, FromRect.width + 1, FromRect.height + 1}, Fill.Red, Fill.Green, Fill.Blue,
                  0);
    CopyTransparent(TEMP_SURFACE, 0, 0, From, FromRect, Key);
    FillRectangle(STRETCH_SURFACE, Scaled, Fill.Red, Fill.Green, Fill.Blue, 0);
    StretchCopy(STRETCH_SURFACE, Scaled, TEMP_SURFACE, TRect{0, 0, FromRect.width, FromRect.height});
    FlushVertices();
    CopyTransparentClipped(To, ToRect.x, ToRect.y, STRETCH_SURFACE, Scaled, Fill, Clip);
  }
  ORVEK_CATCH2(To, From)
}

// Quads already in the batch keep the filter they were added under.
void CSurfaceDX9::SetSmoothing(bool On) {
  // Without a device the choice is not remembered. CreateSurfaces therefore sets the filter itself
  // from the settings.
  ORVEK_TRY {
    FlushVertices();
    if (!Device) return;
    const uint32_t Filter = On ? d3d::TEXF_LINEAR : d3d::TEXF_POINT;
    Device->setSamplerState(0, d3d::SamplerState::MagFilter, Filter);
    Device->setSamplerState(0, d3d::SamplerState::MinFilter, Filter);
  }
  ORVEK_CATCH1(On)
}

// ---------------------------------------------------------------------------
// The light.

void CSurfaceDX9::ModulateRectangles(int Index, int Count, const TRect* Rects, const TRGBColor* Colors) {
  // Multiplies the picture in TEMP_SURFACE by colours that blend between the corners of each
  // rectangle. A texture cannot be read while it is drawn to, so the picture is first copied to
  // the texture of PRIMARY_SURFACE, which is made in the same size, and drawn back from there.
  // SetTexture comes after that copy and flushes it, so the copy is complete before the light is
  // drawn. The vertices go into a buffer of their own and not into the batch.
  ORVEK_TRY {
    if (Index != TEMP_SURFACE || !Direct3D) return;
    ORVEK_CHECK_TEXT(In(Count, 0, DX9_LIGHT_RECTANGLES), "In(Count,0,1600)", "Count", Count, "", 0);
    if (!LightVertexBuffer || Count == 0) return;
    void* Locked = nullptr;
    if (LightVertexBuffer->lock(0, 0, &Locked, d3d::LOCK_DISCARD) != d3d::Result::Ok) return;
    auto* Vertices = static_cast<TScreenVertex*>(Locked);
    const double Width = WidthOf(Rect[TEMP_SURFACE]), Height = HeightOf(Rect[TEMP_SURFACE]);
    LightVertexCount = 0;
    auto Corner = [&](int X, int Y, const TRGBColor& C) {
      // The half texel makes the pixel at X read the centre of texel X, so the picture comes back
      // in place and unblurred. The vertex colour carries the light.
      Vertices[LightVertexCount++] = TScreenVertex{static_cast<float>(X),
                                                   static_cast<float>(Y),
                                                   1.0f,
                                                   1.0f,
                                                   Pack(255, C.Red, C.Green, C.Blue),
                                                   static_cast<float>((X + 0.5) / Width),
                                                   static_cast<float>((Y + 0.5) / Height)};
    };
    for (int i = 0; i < Count; ++i) {
      const TRect& R = Rects[i];
      // Four colours belong to each rectangle, in the order top left, top right, bottom left,
      // bottom right. Rectangle 2 uses colours 8 to 11.
      const TRGBColor* C = &Colors[4 * i];
      Corner(R.x, R.y, C[0]);
      Corner(R.x + R.width, R.y, C[1]);
      // The corners run clockwise but the colours run row by row, so the bottom right takes C[3]
      // and the bottom left C[2].
      Corner(R.x + R.width, R.y + R.height, C[3]);
      Corner(R.x + R.width, R.y + R.height, C[3]);
      Corner(R.x, R.y + R.height, C[2]);
      Corner(R.x, R.y, C[0]);
    }
    LightVertexBuffer->unlock();
    const TRect View{0, 0, WidthOf(Rect[TEMP_SURFACE]), HeightOf(Rect[TEMP_SURFACE])};
    StretchCopy(PRIMARY_SURFACE, View, TEMP_SURFACE, View);
    SetTexture(PRIMARY_SURFACE);
    if (SetRenderTarget(TEMP_SURFACE)) {
      Device->setStreamSource(0, LightVertexBuffer.get(), 0, sizeof(TScreenVertex));
      Device->beginScene();
      // Six vertices a rectangle make two triangles: two rectangles give 12 vertices and 4
      // triangles.
      Device->drawPrimitive(d3d::PrimitiveType::TriangleList, 0, static_cast<unsigned>(LightVertexCount / 3));
      Device->endScene();
      // Takes the buffer off the device again, the state that CreateSurfaces sets up for drawing
      // from the batch.
      Device->setStreamSource(0, nullptr, 0, sizeof(TScreenVertex));
    }
    LightVertexCount = 0;
  }
  ORVEK_CATCH2(Index, Count)
}

bool CSurfaceDX9::CanDrawLight() { return Direct3D != nullptr; }

void CSurfaceDX9::SetColorKey(int Index, int r, int g, int b) {
  // The key takes effect when pixels are uploaded, so it has to be set before the upload. Texels
  // already on the page keep their alpha.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(In(Index, 0, NUMBER_OF_SURFACES_DX9 - 1), "In(ToSurface,0,NUMBER_OF_SURFACES_DX9-1)", "ToSurface",
                     Index, "", 0);
    ColorKey[Index] = Pack(255, r, g, b);
  }
  ORVEK_CATCH1(Index)
}

// ---------------------------------------------------------------------------
// Video modes, the device and the surfaces.

void CSurfaceDX9::UpdateWindowRect() {
  // In full-screen mode the rectangles come from the display mode and must not follow the window.
  ORVEK_TRY {
    if (ViewMode != WINDOWED_MODE || hWindow == nullptr) return;
    int Width = 0, Height = 0;
    hWindow->clientSize(&Width, &Height);
    Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, Width, Height};
  }
  ORVEK_CATCH0()
}

void CSurfaceDX9::SetVideoMode(int VMode, TGraphicsMode* GMode) {
  // Works out the mode and the screen rectangles but makes no device. A wish for full screen ends
  // in windowed mode when no display modes are listed, so callers should read ViewMode afterwards
  // and not rely on VMode.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(DirectDraw != nullptr, "DirectDraw!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(hWindow != nullptr, "hWindow!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(VMode == WINDOWED_MODE || VMode == FULLSCREEN_MODE,
                     "VMode==WINDOWED_MODE || VMode==FULLSCREEN_MODE", "VMode", VMode, "", 0);
    ORVEK_CHECK_TEXT(VMode == WINDOWED_MODE || GMode != nullptr, "VMode==WINDOWED_MODE || GMode!=NULL", "VMode", VMode,
                     "", 0);
    int Result = VMode;
    if (VMode == FULLSCREEN_MODE) {
      std::unique_ptr<TGraphicsMode[]> List;
      const int Count = GetDisplayModes(List);
      bool Found = false;
      // The loop ends at the first mode equal to the one asked for.
      for (int i = 0; i < Count && !Found; ++i) Found = List[i] == *GMode;
      if (!Found && Count == 0) {
        Result = WINDOWED_MODE;
      } else {
        // An unlisted mode is replaced by the first of the list. This writes through the caller's
        // pointer, so the caller sees the mode really used.
        if (!Found) *GMode = List[0];
        // The full-screen device changes the display mode, not this.
        CurrentMode = *GMode;
        Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, GMode->Width, GMode->Height};
      }
    }
    if (Result == WINDOWED_MODE) {
      int Width = 0, Height = 0;
      hWindow->clientSize(&Width, &Height);
      Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, Width, Height};
    }
    ViewMode = Result;
  }
  ORVEK_CATCH1(VMode)
}

void CSurfaceDX9::ChangeVideoMode(int VMode, TGraphicsMode* GMode) {
  ORVEK_TRY {
    try {
      // Has to come first: CreateSurfaces checks ViewMode and takes the back buffer's size from
      // CurrentMode.
      SetVideoMode(VMode, GMode);
      CreateSurfaces();
    } catch (PROGRAM_ERROR) {
      // An error during the clean-up is swallowed here, so that it cannot take the place of the
      // first one.
      try {
        ReleaseSurfaces();
      } catch (...) {
      }
      // Raises the PROGRAM_ERROR caught above again, with its number unchanged.
      throw;
    }
  }
  ORVEK_CATCH1(VMode)
}

int CSurfaceDX9::GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) {
  ORVEK_TRY {
    NumberOfModes = CSurfaceDX::ListDisplayModes(DirectDraw.get(), List);
    return NumberOfModes;
  }
  ORVEK_CATCH0()
}

bool CSurfaceDX9::CreateSurfaces() {
  // Makes the device, then the textures, and expects that nothing is left from an earlier round.
  // Error 9 means a display below 16 bits a pixel, 13 no usable Direct3D, 36 a device lost while
  // being made, and 15 to 19 the texture that failed. A refused blend state gives false, not an
  // error. The record of what is bound is cleared before anything is drawn, since a new device has
  // nothing bound. The reset flag set at the end tells caches that their images are gone.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(DirectDraw != nullptr, "DirectDraw!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Direct3D == nullptr, "Direct3D==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Surface9[PRIMARY_SURFACE], "Surface9[PRIMARY_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(SurfaceLevel[SCREEN_SURFACE] == nullptr, "Surface9[SCREEN_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Surface9[TEMP_SURFACE], "Surface9[TEMP_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Surface9[CACHE_SURFACE], "Surface9[CACHE_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Surface9[AUTOMAP_SURFACE], "Surface9[AUTOMAP_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Surface9[SPRITE_SURFACE], "Surface9[SPRITE_SURFACE]==NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(ViewMode == WINDOWED_MODE || ViewMode == FULLSCREEN_MODE,
                     "ViewMode==WINDOWED_MODE || ViewMode==FULLSCREEN_MODE", "ViewMode", ViewMode, "", 0);

    CreationCounter = 0;
    platform::sys::DisplayMode Display;
    dd::PixelFormat Format;
    DirectDraw->displayMode(Display, Format);
    if (Format.BitsPerPixel < 16) Fail(9);

    if (Direct3DCreate9 == nullptr) LoadDirect3D();
    if (Direct3DCreate9 == nullptr) Fail(13);
    Direct3D = Direct3DCreate9(d3d::SDK_VERSION);
    if (!Direct3D) Fail(13);
    d3d::DeviceCaps Caps;
    if (Direct3D->deviceCaps(0, d3d::DeviceType::Hardware, Caps) != d3d::Result::Ok) Fail(13);

    if (ViewMode == WINDOWED_MODE) {
      int Width = 0, Height = 0;
      // The desktop's size and not the window's, so that a growing window still fits.
      ScreenSize(Width, Height);
      Presentation = Parameters(hWindow, true, Width, Height, 0);
    } else {
      // SetVideoMode has stored CurrentMode, and creating this device is what switches the
      // display.
      Presentation = Parameters(hWindow, false, CurrentMode.Width, CurrentMode.Height, CurrentMode.RefreshRate);
    }
    d3d::PresentParameters Chosen = Presentation;
    const d3d::Result Made =
        Direct3D->createDevice(0, d3d::DeviceType::Hardware, hWindow, Behavior(Caps), Chosen, Device);
    RecordAdapter(*Direct3D);
    if (Made == d3d::Result::DeviceLost) Fail(36);
    if (Made != d3d::Result::Ok || !Device) Fail(13);

    Device->backBuffer(0, &SurfaceLevel[SCREEN_SURFACE]);
    BoundTexture = CurrentRenderTarget = NONE;
    curVertex = 0;
    SetSmoothing(Settings.Antialiasing);

    if (Device->setRenderState(d3d::RenderState::AlphaBlendEnable, 1) != d3d::Result::Ok ||
        Device->setRenderState(d3d::RenderState::SrcBlend, d3d::BLEND_SRCALPHA) != d3d::Result::Ok ||
        Device->setRenderState(d3d::RenderState::DestBlend, d3d::BLEND_INVSRCALPHA) != d3d::Result::Ok)
      return false;
    Device->setRenderState(d3d::RenderState::Lighting, 0);
    Device->setRenderState(d3d::RenderState::ZEnable, 0);
    Device->setRenderState(d3d::RenderState::ZWriteEnable, 0);
    Device->setTextureStageState(0, d3d::TextureStageState::AlphaOp, d3d::TOP_MODULATE);
    Device->setTextureStageState(0, d3d::TextureStageState::AlphaArg1, d3d::TA_TEXTURE);
    Device->setTextureStageState(0, d3d::TextureStageState::AlphaArg2, d3d::TA_DIFFUSE);

    Device->createVertexBuffer(LIGHT_BUFFER_BYTES, d3d::USAGE_WRITEONLY | d3d::USAGE_DYNAMIC, d3d::SCREEN_VERTEX_FVF,
                               d3d::Pool::Default, LightVertexBuffer);

    auto Make = [&](std::unique_ptr<d3d::Texture>& Out, int Width, int Height, unsigned Usage, int Error) {
      if (Device->createTexture(Width, Height, 1, Usage, d3d::Format::A8R8G8B8, d3d::Pool::Default, Out) !=
              d3d::Result::Ok ||
          !Out)
        Fail(Error);
      // Steps are counted in creation order, which is not the order of the surface indexes: step 0
      // is PRIMARY_SURFACE, step 1 the staging texture, step 2 TEMP_SURFACE. A failed step keeps
      // its 0.
      CreationTable[CreationCounter++] = 1;
    };
    auto Level = [&](int Index) { Surface9[Index]->surfaceLevel(0, &SurfaceLevel[Index]); };
    Make(Surface9[PRIMARY_SURFACE], WidthOf(Rect[TEMP_SURFACE]), HeightOf(Rect[TEMP_SURFACE]), d3d::USAGE_RENDERTARGET,
         15);
    Level(PRIMARY_SURFACE);
    Make(StagingTexture, DX9_STAGING_SIZE, DX9_STAGING_SIZE, d3d::USAGE_DYNAMIC, 15);
    const struct {
      // Each of these surfaces has its own error number except TEMP_SURFACE, which shares 15 with
      // the two textures made before it.
      int Index, Error;
    } Targets[] = {{TEMP_SURFACE, 15}, {STRETCH_SURFACE, 16}, {CACHE_SURFACE, 17}, {AUTOMAP_SURFACE, 18}};
    for (const auto& T : Targets) {
      // The render target usage lets Quad and Fill write to these surfaces, but they cannot be
      // locked.
      Make(Surface9[T.Index], WidthOf(Rect[T.Index]), HeightOf(Rect[T.Index]), d3d::USAGE_RENDERTARGET, T.Error);
      Level(T.Index);
    }
    for (int Page = 0; Page < NUMBER_OF_PAGES; ++Page) {
      const int Index = SPRITE_SURFACE + Page;
      // Pages are the other way round: they can be locked for uploads but not drawn to.
      Make(Surface9[Index], WidthOf(Rect[Index]), HeightOf(Rect[Index]), d3d::USAGE_DYNAMIC, 19);
      Level(Index);
      ++NumberOfPages;
    }

    Lost = false;
    ResetFlag = true;
    Device->setFVF(d3d::SCREEN_VERTEX_FVF);
    Device->setStreamSource(0, nullptr, 0, sizeof(TScreenVertex));
    return true;
  }
  ORVEK_CATCH1(ViewMode)
}

// Lets go of what the device made before the device, and of the device before Direct3D. It copes
// with a half-finished CreateSurfaces, since resetting an empty pointer does nothing.
void CSurfaceDX9::ReleaseDeviceObjects() {
  StagingTexture.reset();
  LightVertexBuffer.reset();
  for (int i = 0; i < NUMBER_OF_SURFACES_DX9; ++i) {
    if (Surface9[i]) {
      Surface9[i].reset();
      CreationTable[i] = 0;
    }
    // These pointers do not own their surfaces, which belong to the textures and the back buffer.
    // They are cleared so that none outlives its owner.
    SurfaceLevel[i] = nullptr;
  }
  CurrentTargetSurface = nullptr;
  Device.reset();
  Direct3D.reset();
  // What the batch held was meant for the device that is gone.
  curVertex = 0;
  LightVertexCount = 0;
  // Without this, the next device would be taken to have the old texture and target bound, and the
  // first calls would skip setting them.
  BoundTexture = CurrentRenderTarget = NONE;
}

void CSurfaceDX9::ReleaseSurfaces() {
  // Without a view mode, Present does nothing and the next InitDevice builds everything again. The
  // DirectDraw object stays for that, because CreateSurfaces needs it.
  ORVEK_TRY {
    if (!DirectDraw) return;
    ReleaseDeviceObjects();
    NumberOfPages = 0;
    ViewMode = NO_VIEW_MODE;
  }
  ORVEK_CATCH0()
}

void CSurfaceDX9::RestoreSurfaces(int, TGraphicsMode*) {
  ORVEK_TRY {
    if (!Device) return;
    if (Device->testCooperativeLevel() == d3d::Result::DeviceNotReset) {
      // Given up: the next InitDevice finds no view mode and makes device and
      // surfaces anew, which sets the reset flag for every cache.
      Lost = true;
      d3d::PresentParameters Again = Presentation;
      // Nothing depends on whether the reset works, as the device is released in the next step.
      Device->reset(Again);
      ReleaseSurfaces();
      InitSurfaces();
      return;
    }
    Lost = false;
  }
  ORVEK_CATCH0()
}

void CSurfaceDX9::Present() {
  // The wait comes before the last quads are sent, so each frame is drawn and shown straight after
  // its turn begins. The back buffer can be larger than the window: with an 800 x 600 window on a
  // 1920 x 1080 desktop, the top left 800 x 600 pixels are shown and fill the window unscaled.
  ORVEK_TRY {
    if (ViewMode == NO_VIEW_MODE) return;
    WaitForNextFrame();
    FlushVertices();
    if (!Device) return;
    const TEdgeRect& Screen = Rect[SCREEN_SURFACE];
    const d3d::Rect Source{Screen.left, Screen.top, Screen.right, Screen.bottom};
    Device->present(&Source, nullptr);
  }
  ORVEK_CATCH1(ViewMode)
}

void CSurfaceDX9::GetSurfaceRect(int Index, TRect& Out) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(In(Index, 0, NUMBER_OF_SURFACES_DX9 - 1), "In(Surface,0,NUMBER_OF_SURFACES_DX9-1) [bug0000290]",
                     "Surface", Index, "", 0);
    const TEdgeRect& R = Rect[Index];
    Out = TRect{R.left, R.top, R.right - R.left, R.bottom - R.top};
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceDX9::SetSurfaceRect(int Index, TRect Area) {
  // PRIMARY_SURFACE is passed over, as its rectangle follows the window or the display mode. For
  // the others this changes the rectangle alone; a texture takes its size from it when
  // CreateSurfaces runs next.
  ORVEK_TRY {
    CheckIndex(Index);
    if (Index != PRIMARY_SURFACE) Rect[Index] = Edges(Area);
  }
  ORVEK_CATCH1(Index)
}

// Asking does not clear the flag, so several caches can read it in turn, and the argument makes no
// difference.
bool CSurfaceDX9::TakeResetFlag(int) { return ResetFlag; }

// Index counts creation steps, not surfaces. An index out of range gives 0, like a step that has
// not been done.
int CSurfaceDX9::GetCreationStepResult(int Index) {
  return In(Index, 0, NUMBER_OF_SURFACES_DX9 - 1) ? CreationTable[Index] : 0;
}

void CSurfaceDX9::InitSurfaces() {
  // Brings everything to the state before the first device: no window, no mode, no keys and
  // standard sizes. The device goes before the DirectDraw object is replaced. InitBase has to run
  // before SetFrameRateLimit, because it sets the limit to 0xFFFF and would undo the user's
  // setting.
  ORVEK_TRY {
    hWindow = nullptr;
    ViewMode = NO_VIEW_MODE;
    ReleaseDeviceObjects();
    for (int i = 0; i < NUMBER_OF_SURFACES_DX9; ++i) {
      CreationTable[i] = 0;
      ColorKey[i] = 0;
    }
    SetSurfaceSizes(Rect, DX9_PAGE_SIZE);
    // The DirectDraw object of an earlier set-up (before a device reset,
    // say) goes before the new one comes.
    HardwareScaling = CSurfaceDX::OpenDirectDraw(DirectDraw);
    InitBase();
    SetFrameRateLimit(Settings.ConfineFramerate);
  }
  ORVEK_CATCH0()
}

void CSurfaceDX9::ExitSurfaces() {
  // ReleaseSurfaces does nothing once the DirectDraw object is gone, so that object has to be
  // dropped last.
  ORVEK_TRY {
    ReleaseSurfaces();
    DirectDraw.reset();
  }
  ORVEK_CATCH0()
}

bool CSurfaceDX9::TestEngine() {
  // Finds out whether a device can be made, by making one in windowed mode, which leaves the
  // display mode alone, and dropping it at once. A missing library or missing hardware support
  // answers false and raises nothing. The members for the device and the surfaces stay as they
  // were; the adapter's description is recorded even if the device could not be made.
  ORVEK_TRY {
    CSurface::TestEngine();
    if (Direct3DCreate9 == nullptr) LoadDirect3D();
    if (Direct3DCreate9 == nullptr) return false;
    std::unique_ptr<d3d::Direct3D> Probe = Direct3DCreate9(d3d::SDK_VERSION);
    if (!Probe) return false;
    d3d::DeviceCaps Caps;
    if (Probe->deviceCaps(0, d3d::DeviceType::Hardware, Caps) != d3d::Result::Ok) return false;
    int Width = 0, Height = 0;
    ScreenSize(Width, Height);
    d3d::PresentParameters Probing = Parameters(hWindow, true, Width, Height, 0);
    std::unique_ptr<d3d::Device> Made;
    const bool Passed =
        Probe->createDevice(0, d3d::DeviceType::Hardware, hWindow, Behavior(Caps), Probing, Made) == d3d::Result::Ok &&
        Made != nullptr;
    Made.reset();
    RecordAdapter(*Probe);
    return Passed;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Reading back, for tests.

bool CSurfaceDX9::ReadPixels(int Index, TRect Area, std::vector<uint8_t>& Rgba) {
  // Flushes first, so that copies still in the batch show up in the result. False leaves Rgba
  // empty, whatever it held before.
  ORVEK_TRY {
    CheckIndex(Index);
    Rgba.clear();
    FlushVertices();
    d3d::Surface* Source = SurfaceLevel[Index];
    if (!Device || Source == nullptr) return false;
    std::vector<uint32_t> Pixels;
    const d3d::Rect Wanted{Area.x, Area.y, Area.x + Area.width, Area.y + Area.height};
    if (Device->readPixels(Source, Wanted, Pixels) != d3d::Result::Ok) return false;
    Rgba.reserve(Pixels.size() * 4);
    for (const uint32_t P : Pixels) {
      // The device delivers 0xAARRGGBB and the result is red, green, blue, alpha: 0xFF102030
      // becomes 16, 32, 48, 255. Each cast keeps the lowest byte and drops the rest.
      Rgba.push_back(static_cast<uint8_t>(P >> 16));
      Rgba.push_back(static_cast<uint8_t>(P >> 8));
      Rgba.push_back(static_cast<uint8_t>(P));
      Rgba.push_back(static_cast<uint8_t>(P >> 24));
    }
    return true;
  }
  ORVEK_CATCH1(Index)
}

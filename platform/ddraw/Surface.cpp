/*
 * Keeps each surface's pixels in ordinary memory and fills, copies, scales and flips them on the
 * CPU. Drawing calls first use up a requested busy answer, then check for loss, and only then look
 * at their arguments. Pixels reach a window in two ways, both through ShowInWindow: a blit onto
 * the desktop primary, which has no memory of its own, and a flip of a front surface with a
 * full-screen window.
 */
#include <algorithm>
#include <cstring>

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/Internal.h"

namespace platform::ddraw {

namespace {

// Takes one of the busy answers that the tests asked for.
bool TakeBusyAnswer() {
  Faults& F = GetFaults();
  // One count serves lock, blitStatus, colorFill and blit together: a value of 2 makes the next
  // two of these calls busy, whichever they are.
  if (F.BusyAnswers <= 0) return false;
  --F.BusyAnswers;
  return true;
}

// Empty rectangles pass; only reversed ones fail. Callers treat an empty one as nothing to do.
bool ValidRect(const Rect& R) { return R.Left <= R.Right && R.Top <= R.Bottom; }

inline uint32_t ReadPixel(const uint8_t* At, int Bytes) {
  if (Bytes == 2) {
    uint16_t V;
    std::memcpy(&V, At, 2);
    return V;
  }
  uint32_t V;
  std::memcpy(&V, At, 4);
  return V;
}

inline void WritePixel(uint8_t* At, int Bytes, uint32_t Value) {
  if (Bytes == 2) {
    const auto V = static_cast<uint16_t>(Value);
    std::memcpy(At, &V, 2);
  } else {
    std::memcpy(At, &Value, 4);
  }
}

// P must be as wide as a pixel, since the row pointer advances in units of P while Pitch counts
// bytes.
template <typename P>
void FillRows(uint8_t* First, int Pitch, int Width, int Height, uint32_t Pixel) {
  const auto Value = static_cast<P>(Pixel);
  for (int y = 0; y < Height; ++y) {
    P* Row = reinterpret_cast<P*>(First + static_cast<ptrdiff_t>(y) * Pitch);
    std::fill(Row, Row + Width, Value);
  }
}

// Copies Width pixels of each of Height rows, leaving out key values.
template <typename P>
void CopyKeyedRows(uint8_t* To, int ToPitch, const uint8_t* From, int FromPitch, int Width, int Height, uint32_t Low32,
                   uint32_t High32) {
  const auto Low = static_cast<P>(Low32);
  const auto High = static_cast<P>(High32);
  for (int y = 0; y < Height; ++y) {
    P* Out = reinterpret_cast<P*>(To + static_cast<ptrdiff_t>(y) * ToPitch);
    const P* In = reinterpret_cast<const P*>(From + static_cast<ptrdiff_t>(y) * FromPitch);
    // Written as a select so that the compiler can do whole vectors at once.
    for (int x = 0; x < Width; ++x) {
      const P V = In[x];
      // Both ends of the key range count as key. A key pixel writes the destination's own value
      // back, so every Out[x] is stored either way.
      Out[x] = V < Low || V > High ? V : Out[x];
    }
  }
}

}  // namespace

// Nothing is charged to the pool here, yet the destructor gives back Pixels.size() bytes, so the
// creator has to count Pitch * Height bytes before passing an Owner. Five 2-byte pixels need 10
// bytes, for example, but make a row of 16.
Surface::Surface(Kind What, int Width, int Height, PixelFormat Format, Placement Where, std::shared_ptr<Pool> Owner)
    : What(What), Width(Width), Height(Height), Format(Format), Where(Where), Owner(std::move(Owner)) {
  Generation = CurrentGeneration();
  if (What != Kind::DesktopPrimary) {
    // Rows start on 8-byte boundaries, so a row may be longer than its pixels.
    Pitch = RowPitch(Width, Format);
    Pixels.assign(static_cast<size_t>(Pitch) * static_cast<size_t>(Height), 0);
  }
}

Surface::~Surface() {
  if (Owner) Owner->giveBack(Where, Pixels.size());
}

// A surface is lost as soon as the global counter moves on, without being touched itself; its
// memory stays allocated.
bool Surface::lostNow() const { return Generation != CurrentGeneration(); }

Result Surface::isLost() const { return lostNow() ? Result::Lost : Result::Ok; }

// Out points straight into Pixels, with no copy in between. A flip swaps the buffers, so a pointer
// taken from the front before it refers to the back buffer's pixels afterwards.
Result Surface::lock(LockedMemory& Out) {
  if (TakeBusyAnswer()) return Result::Busy;
  if (lostNow()) return Result::Lost;
  if (What == Kind::DesktopPrimary) return Result::Unsupported;
  Out = LockedMemory{Pixels.data(), Pitch, Width, Height, Format};
  return Result::Ok;
}

// There is nothing to write back or release, because lock hands out the memory itself and records
// no state.
void Surface::unlock() {}

Result Surface::blitStatus() { return TakeBusyAnswer() ? Result::Busy : Result::Ok; }

// The bounds are raw pixel values in this surface's format. They matter only when this surface is
// the source of a blit that asks for SourceKey.
void Surface::setSourceColorKey(uint32_t Low, uint32_t High) {
  KeyLow = Low;
  KeyHigh = High;
  Keyed = true;
}

// Outside the surface the answer is 0, which a real pixel can also hold.
uint32_t Surface::pixelAt(int X, int Y) const {
  if (Pixels.empty() || X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
  return ReadPixel(Pixels.data() + static_cast<ptrdiff_t>(Y) * Pitch + X * Format.bytesPerPixel(),
                   Format.bytesPerPixel());
}

Result Surface::colorFill(const Rect* Destination, uint32_t Pixel) {
  if (TakeBusyAnswer()) return Result::Busy;
  if (lostNow()) return Result::Lost;
  if (What == Kind::DesktopPrimary) return Result::Unsupported;
  Rect D = Destination != nullptr ? *Destination : Rect{0, 0, Width, Height};
  if (!ValidRect(D)) return Result::InvalidParameters;
  // Clipping follows the validity check, so a reversed rectangle is refused while one wholly
  // outside the surface succeeds and draws nothing.
  D.Left = std::max(D.Left, 0);
  D.Top = std::max(D.Top, 0);
  D.Right = std::min(D.Right, Width);
  D.Bottom = std::min(D.Bottom, Height);
  if (D.Left >= D.Right || D.Top >= D.Bottom) return Result::Ok;
  const int Bytes = Format.bytesPerPixel();
  uint8_t* First = Pixels.data() + static_cast<ptrdiff_t>(D.Top) * Pitch + D.Left * Bytes;
  if (Bytes == 2)
    FillRows<uint16_t>(First, Pitch, D.width(), D.height(), Pixel);
  else
    FillRows<uint32_t>(First, Pitch, D.width(), D.height(), Pixel);
  return Result::Ok;
}

Result Surface::blit(const Rect* Destination, Surface& Source, const Rect* SourceRect, bool SourceKey) {
  if (TakeBusyAnswer()) return Result::Busy;
  if (lostNow() || Source.lostNow()) return Result::Lost;
  if (Source.What == Kind::DesktopPrimary) return Result::Unsupported;
  const Rect D = Destination != nullptr ? *Destination : Rect{0, 0, Width, Height};
  const Rect S = SourceRect != nullptr ? *SourceRect : Rect{0, 0, Source.Width, Source.Height};
  if (!ValidRect(D) || !ValidRect(S)) return Result::InvalidParameters;
  // Besides saving work, this keeps the scaled path below from dividing by a zero width or height.
  if (D.width() == 0 || D.height() == 0 || S.width() == 0 || S.height() == 0) return Result::Ok;
  if (What == Kind::DesktopPrimary) {
    // The desktop: what lands in the clipper's window is shown there.
    window::MainWindow* Window = AttachedClipper ? AttachedClipper->getWindow() : nullptr;
    // Without a clipper or its window there is nowhere to show the pixels, and the blit still
    // counts as done.
    if (Window == nullptr) return Result::Ok;
    return ShowInWindow(Shown, *Window, Source, S, ToClientArea(*Window, D));
  }
  // Pixel values are copied unconverted, so both formats must match. Blits to the desktop have
  // already returned and are exempt.
  if (!(Source.Format == Format)) return Result::InvalidParameters;

  const int Bytes = Format.bytesPerPixel();
  const bool Key = SourceKey && Source.Keyed;
  // A copy within one surface reads from a copy of the source rows, so that
  // overlapping rectangles come out as if read before written.
  std::vector<uint8_t> Snapshot;
  const uint8_t* From = Source.Pixels.data();
  if (&Source == this) {
    Snapshot = Pixels;
    From = Snapshot.data();
  }

  if (D.width() == S.width() && D.height() == S.height()) {
    // One to one: the rectangle that lies inside both memories.
    const int Dx = S.Left - D.Left;
    const int Dy = S.Top - D.Top;
    // Destination x reads source column x + Dx, so -Dx is where source column 0 lands. With D.Left
    // 10 and S.Left -3, Dx is -13 and copying starts at 13, the first pixel that has a source.
    const int Left = std::max({D.Left, 0, -Dx});
    const int Top = std::max({D.Top, 0, -Dy});
    const int Right = std::min({D.Right, Width, Source.Width - Dx});
    const int Bottom = std::min({D.Bottom, Height, Source.Height - Dy});
    if (Left >= Right || Top >= Bottom) return Result::Ok;
    uint8_t* To = Pixels.data() + static_cast<ptrdiff_t>(Top) * Pitch + Left * Bytes;
    const uint8_t* In = From + static_cast<ptrdiff_t>(Top + Dy) * Source.Pitch + (Left + Dx) * Bytes;
    const int W = Right - Left;
    const int H = Bottom - Top;
    if (!Key) {
      // Rows go one at a time because the two pitches may differ and only W pixels of each row
      // belong to the rectangle.
      for (int y = 0; y < H; ++y)
        std::memcpy(To + static_cast<ptrdiff_t>(y) * Pitch, In + static_cast<ptrdiff_t>(y) * Source.Pitch,
                    static_cast<size_t>(W) * Bytes);
    } else if (Bytes == 2) {
      CopyKeyedRows<uint16_t>(To, Pitch, In, Source.Pitch, W, H, Source.KeyLow, Source.KeyHigh);
    } else {
      CopyKeyedRows<uint32_t>(To, Pitch, In, Source.Pitch, W, H, Source.KeyLow, Source.KeyHigh);
    }
    return Result::Ok;
  }

  // Scaled: every destination pixel inside the memory takes the source pixel
  // under its centre, as a texture drawn with the nearest texel does; one
  // whose source lies outside the source's memory stays as it is.
  const int Left = std::max(D.Left, 0);
  const int Top = std::max(D.Top, 0);
  const int Right = std::min(D.Right, Width);
  const int Bottom = std::min(D.Bottom, Height);
  if (Left >= Right || Top >= Bottom) return Result::Ok;
  // The source column for each x is the same in every row, so it is worked out once.
  std::vector<int> Columns(static_cast<size_t>(Right - Left));
  for (int x = Left; x < Right; ++x) {
    // Doubling keeps the half-pixel centre in whole numbers. Scaling 2 columns to 4 gives 1*2/8,
    // 3*2/8, 5*2/8 and 7*2/8, that is columns 0, 0, 1 and 1.
    const int64_t Sx = S.Left + (2 * static_cast<int64_t>(x - D.Left) + 1) * S.width() / (2 * D.width());
    Columns[static_cast<size_t>(x - Left)] = Sx >= 0 && Sx < Source.Width ? static_cast<int>(Sx) : -1;
  }
  for (int y = Top; y < Bottom; ++y) {
    const int64_t Sy = S.Top + (2 * static_cast<int64_t>(y - D.Top) + 1) * S.height() / (2 * D.height());
    if (Sy < 0 || Sy >= Source.Height) continue;
    const uint8_t* InRow = From + Sy * Source.Pitch;
    uint8_t* OutRow = Pixels.data() + static_cast<ptrdiff_t>(y) * Pitch;
    for (int x = Left; x < Right; ++x) {
      const int Sx = Columns[static_cast<size_t>(x - Left)];
      if (Sx < 0) continue;
      const uint32_t V = ReadPixel(InRow + Sx * Bytes, Bytes);
      if (Key && V >= Source.KeyLow && V <= Source.KeyHigh) continue;
      WritePixel(OutRow + x * Bytes, Bytes, V);
    }
  }
  return Result::Ok;
}

// Out shares ownership of the back buffer and is left untouched on failure.
Result Surface::getBackBuffer(std::shared_ptr<Surface>& Out) {
  if (What != Kind::FlipFront || !BackBuffer) return Result::Unsupported;
  if (GetFaults().NoBackBuffer) return Result::Refused;
  Out = BackBuffer;
  return Result::Ok;
}

// Only the pixel vectors change places, not the Surface objects, so a pointer from getBackBuffer
// stays the one to draw into after each flip. Pitch and size are not swapped, so both surfaces
// must have the same shape.
Result Surface::flip() {
  if (What != Kind::FlipFront || !BackBuffer) return Result::Unsupported;
  Faults& F = GetFaults();
  // This returns before the swap, so the caller can simply call again with the frame intact. The
  // count is separate from the busy answers.
  if (F.StillDrawingAnswers > 0) {
    --F.StillDrawingAnswers;
    return Result::StillDrawing;
  }
  if (lostNow()) return Result::Lost;
  // The back buffer's pixels become the front's; the old front is the next
  // frame's back buffer.
  Pixels.swap(BackBuffer->Pixels);
  // Without a full-screen window the swap alone completes the flip.
  if (FullscreenWindow == nullptr) return Result::Ok;
  return ShowInWindow(Shown, *FullscreenWindow, *this, Rect{0, 0, Width, Height}, WholeClientArea(*FullscreenWindow));
}

}  // namespace platform::ddraw

/*
 * Hands out the display device and its surfaces, and keeps the process-wide state behind them: the
 * fault switches, the surface generation and the count of live devices. A device starts in the
 * desktop's mode, and the mode and format it holds at the time shape each surface it creates. A
 * full-screen chain needs the exclusive level first and then, if another mode is wanted,
 * setDisplayMode before createPrimary. Off-screen surfaces are charged to a pool that the device
 * shares with them. The switches are read at each call, so a change takes effect on devices that
 * already exist.
 */
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/Internal.h"
#include "platform/window/MainWindow.h"

namespace platform::ddraw {

namespace {

Faults Switches;
// Only ever incremented; ResetFaults leaves it alone, so clearing the switches does not undo a
// loss.
uint64_t Generation = 1;
int LiveDevices = 0;

}  // namespace

Faults& GetFaults() { return Switches; }
void ResetFaults() { Switches = Faults(); }
uint64_t CurrentGeneration() { return Generation; }
void LoseAllSurfaces() { ++Generation; }

void SetExclusiveElsewhere(bool Held) {
  // Only the change from free to held loses surfaces; repeating true, or giving the display back,
  // leaves the generation as it is.
  if (Held && !Switches.ExclusiveElsewhere) LoseAllSurfaces();
  Switches.ExclusiveElsewhere = Held;
}

PixelFormat PixelFormat::ForDepth(int BitsPerPixel) {
  if (BitsPerPixel == 8) return Indexed8();
  if (BitsPerPixel == 16) return Rgb565();
  return Xrgb8888();
}

bool Surface::Pool::take(Memory Where, uint64_t Bytes, Placement& Out) {
  const Faults& F = GetFaults();
  // The first test guards the subtraction: a budget lowered below what is in use, say 1024 with
  // 2048 taken, would wrap round to a huge unsigned remainder. Subtracting also avoids the
  // overflow that Video + Bytes could have.
  if (Video <= F.VideoMemoryBudget && Bytes <= F.VideoMemoryBudget - Video) {
    Video += Bytes;
    Out = Placement::Video;
    return true;
  }
  if (Where == Memory::Anywhere && System <= F.SystemMemoryBudget && Bytes <= F.SystemMemoryBudget - System) {
    System += Bytes;
    Out = Placement::System;
    return true;
  }
  return false;
}

void Surface::Pool::giveBack(Placement Where, uint64_t Bytes) {
  // Display placement changes neither counter, since primaries are made without a pool and never
  // charged.
  if (Where == Placement::Video) Video -= Bytes;
  if (Where == Placement::System) System -= Bytes;
}

Result Device::Create(std::unique_ptr<Device>& Out) {
  Out.reset();
  const Faults& F = GetFaults();
  if (F.NoDriver) return Result::Refused;
  std::unique_ptr<Device> Made(new Device);
  if (!sys::ReadDesktopDisplayMode(Made->Desktop)) return Result::Refused;
  // The size is overridden only when both dimensions are set; the depth below is independent of
  // them.
  if (F.ScreenWidth > 0 && F.ScreenHeight > 0) {
    Made->Desktop.Width = F.ScreenWidth;
    Made->Desktop.Height = F.ScreenHeight;
  }
  if (F.DisplayBitsPerPixel != 0) Made->Desktop.BitsPerPixel = F.DisplayBitsPerPixel;
  Made->Current = Made->Desktop;
  Made->CurrentFormat = PixelFormat::ForDepth(Made->Desktop.BitsPerPixel);
  Made->Budget = std::make_shared<Surface::Pool>();
  Out = std::move(Made);
  return Result::Ok;
}

Device::Device() { ++LiveDevices; }

int Device::liveCount() { return LiveDevices; }

Device::~Device() {
  --LiveDevices;
  // Runs on the window last given to setCooperativeLevel, which the device does not own, so that
  // window must outlive an exclusive device.
  if (Exclusive && CooperativeWindow != nullptr) CooperativeWindow->leaveFullscreen();
}

Result Device::capabilities(Capabilities& Out) const {
  const Faults& F = GetFaults();
  if (F.CapabilitiesUnreadable) return Result::Refused;
  const bool Scaling = !F.NoHardwareScaling;
  Out = Capabilities{Scaling, Scaling, Scaling, Scaling};
  return Result::Ok;
}

Result Device::displayMode(sys::DisplayMode& Mode, PixelFormat& Format) const {
  Mode = Current;
  Format = CurrentFormat;
  return Result::Ok;
}

Result Device::setCooperativeLevel(window::MainWindow* Window, bool ExclusiveFullscreen) {
  if (GetFaults().RefuseCooperativeLevel) return Result::Refused;
  if (Window == nullptr) return Result::InvalidParameters;
  if (Exclusive && !ExclusiveFullscreen) {
    // Giving up the exclusive level gives the desktop its own mode back.
    if (CooperativeWindow != nullptr) CooperativeWindow->leaveFullscreen();
    Current = Desktop;
    CurrentFormat = PixelFormat::ForDepth(Desktop.BitsPerPixel);
  }
  CooperativeWindow = Window;
  Exclusive = ExclusiveFullscreen;
  return Result::Ok;
}

Result Device::setDisplayMode(int Width, int Height, int BitsPerPixel, int RefreshRate) {
  if (GetFaults().RefuseDisplayMode || !Exclusive || CooperativeWindow == nullptr) return Result::Refused;
  if (Width <= 0 || Height <= 0 || (BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 32))
    return Result::InvalidParameters;
  const sys::DisplayMode Mode{Width, Height, RefreshRate, BitsPerPixel};
  // The mode and format are recorded only after the window has switched, so a refusal leaves the
  // device describing the mode it had.
  if (!CooperativeWindow->enterFullscreen(Mode)) return Result::Refused;
  Current = Mode;
  CurrentFormat = PixelFormat::ForDepth(BitsPerPixel);
  return Result::Ok;
}

Result Device::testCooperativeLevel() const {
  return GetFaults().ExclusiveElsewhere ? Result::ExclusiveElsewhere : Result::Ok;
}

Result Device::enumerateDisplayModes(std::vector<sys::DisplayMode>& Modes) const {
  Modes.clear();
  const Faults& F = GetFaults();
  if (F.ModeListFails) return Result::Refused;
  // An engaged but empty list counts as a replacement too: the call succeeds with no modes.
  if (F.ModeList) {
    Modes = *F.ModeList;
    return Result::Ok;
  }
  return sys::ListFullscreenModes(Modes) ? Result::Ok : Result::Refused;
}

Result Device::createPrimary(int BackBuffers, std::shared_ptr<Surface>& Out) {
  Out.reset();
  if (GetFaults().NoPrimary) return Result::Refused;
  if (BackBuffers == 0) {
    Out.reset(new Surface(Surface::Kind::DesktopPrimary, Current.Width, Current.Height, CurrentFormat,
                          Placement::Display, nullptr));
    return Result::Ok;
  }
  if (BackBuffers != 1 || !Exclusive) return Result::InvalidParameters;
  std::shared_ptr<Surface> Front(
      new Surface(Surface::Kind::FlipFront, Current.Width, Current.Height, CurrentFormat, Placement::Display, nullptr));
  Front->BackBuffer.reset(
      new Surface(Surface::Kind::FlipBack, Current.Width, Current.Height, CurrentFormat, Placement::Display, nullptr));
  Front->FullscreenWindow = CooperativeWindow;
  Out = std::move(Front);
  return Result::Ok;
}

Result Device::createSurface(int Width, int Height, Memory Where, bool LightTarget, std::shared_ptr<Surface>& Out) {
  Out.reset();
  if (Width <= 0 || Height <= 0) return Result::InvalidParameters;
  if (CurrentFormat.BitsPerPixel < 16) return Result::Unsupported;
  // Widened to 64 bits before multiplying, so a large surface cannot overflow int and slip under
  // the budget.
  const uint64_t Bytes = static_cast<uint64_t>(RowPitch(Width, CurrentFormat)) * static_cast<uint64_t>(Height);
  Placement Placed = Placement::System;
  if (!Budget->take(Where, Bytes, Placed))
    return Where == Memory::VideoOnly ? Result::OutOfVideoMemory : Result::OutOfMemory;
  // The surface shares ownership of the pool, so the counters stay valid even if it outlives the
  // device.
  Out.reset(new Surface(Surface::Kind::OffScreen, Width, Height, CurrentFormat, Placed, Budget));
  Out->LightTarget = LightTarget;
  return Result::Ok;
}

Result Device::createClipper(std::shared_ptr<Clipper>& Out) {
  Out.reset();
  if (GetFaults().NoClipper) return Result::Refused;
  Out = std::make_shared<Clipper>();
  return Result::Ok;
}

Result Device::openLight(std::unique_ptr<LightSystem>& Out) {
  Out.reset();
  if (GetFaults().NoLight) return Result::Unsupported;
  Out = std::make_unique<LightSystem>();
  return Result::Ok;
}

uint64_t Device::videoMemoryInUse() const { return Budget->Video; }
uint64_t Device::systemMemoryInUse() const { return Budget->System; }

}  // namespace platform::ddraw

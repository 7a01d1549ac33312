// Test support: a render surface that draws nothing and logs every call as
// one line, "Name(argument, ...)", rectangles as {x,y,w,h} and colours as
// (r,g,b). The operations that CSurface implements itself (frames, the
// recolouring, the scaled keyed copy, the colour key, the video-mode change)
// are logged and then run as the base runs them, so their own calls follow
// in the log. Queries (GetSurfaceRect, GetNumberOfPages, IsLost,
// CanDrawLight) are not logged; their answers, and those of InitDevice,
// TakeResetFlag and TestEngine, are set by the test.
//
//   auto* Surface = new CRecordingSurface;
//   SetSurfaceMaker([&](int) { return Surface; });   // GetCurrentSurface gives it
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "support/Preferences.h"

// Each logging override hands its arguments to log, which formats them and appends one line to
// Calls. Where the base implementation is run too, the line is added first, so an outer call
// stands before the calls it causes. ViewMode, CurrentMode, ResetFlag and Lost are inherited
// state, which a few overrides set as if a device existed; the public fields are the test's means
// of choosing answers.
class CRecordingSurface : public CSurface {
 public:
  std::vector<std::string> Calls;
  // The pixels of the last WritePixels (3 or 4 bytes a pixel).
  std::vector<uint8_t> LastPixels;
  // Indexed by surface number. The constructor fills in usual sizes and a test may overwrite
  // single entries.
  TRect Rects[NUMBER_OF_SURFACES];
  // The defaults describe a device that initialises and passes its test, needs no reset and cannot
  // draw light.
  bool InitDeviceAnswer = true;
  bool ResetAnswer = false;
  bool TestAnswer = true;
  bool LightAnswer = false;
  // What GetDisplayModes reports.
  std::vector<TGraphicsMode> DisplayModes;
  // This is just the number reported. The constructor sets up rectangles for all NUMBER_OF_PAGES
  // pages, so a test can lower it without touching Rects.
  int Pages = NUMBER_OF_PAGES;

  CRecordingSurface() {
    Rects[PRIMARY_SURFACE] = Rects[SCREEN_SURFACE] = TRect{0, 0, 600, 500};
    Rects[TEMP_SURFACE] = TRect{0, 0, 480, 352};
    Rects[STRETCH_SURFACE] = TRect{0, 0, 550, 440};
    Rects[CACHE_SURFACE] = TRect{0, 0, 512, 384};
    Rects[AUTOMAP_SURFACE] = TRect{0, 0, 106, 106};
    // Sprite pages take consecutive surface numbers from SPRITE_SURFACE on, so page 2 is
    // SPRITE_SURFACE + 2.
    for (int Page = 0; Page < NUMBER_OF_PAGES; ++Page) Rects[SPRITE_SURFACE + Page] = TRect{0, 0, 512, 512};
  }

  // Empties the log alone: LastPixels, the answers and the inherited state stay as they are.
  void clearCalls() { Calls.clear(); }

  void SetTargetSurface(int Surface) override { log("SetTargetSurface", Surface); }
  void Clear(int Surface, int r, int g, int b, int Alpha) override { log("Clear", Surface, r, g, b, Alpha); }
  void PutPixel(int Surface, int X, int Y, int r, int g, int b) override { log("PutPixel", Surface, X, Y, r, g, b); }
  void FillRectangleClipped(int Surface, TRect Rect, int r, int g, int b, TRect Clip, int Alpha) override {
    log("FillRectangleClipped", Surface, Rect, r, g, b, Clip, Alpha);
  }
  void FillRectangle(int Surface, TRect Rect, int r, int g, int b, int Alpha) override {
    log("FillRectangle", Surface, Rect, r, g, b, Alpha);
  }
  void DrawHorizontalLine(int Surface, int X, int Y, int Length, int r, int g, int b) override {
    log("DrawHorizontalLine", Surface, X, Y, Length, r, g, b);
  }
  void DrawVerticalLine(int Surface, int X, int Y, int Length, int r, int g, int b) override {
    log("DrawVerticalLine", Surface, X, Y, Length, r, g, b);
  }
  void DrawFrameClipped(int Surface, TRect Rect, int Thickness, int r, int g, int b, TRect Clip) override {
    log("DrawFrameClipped", Surface, Rect, Thickness, r, g, b, Clip);
    CSurface::DrawFrameClipped(Surface, Rect, Thickness, r, g, b, Clip);
  }
  void DrawFrame(int Surface, TRect Rect, int Thickness, int r, int g, int b) override {
    log("DrawFrame", Surface, Rect, Thickness, r, g, b);
    CSurface::DrawFrame(Surface, Rect, Thickness, r, g, b);
  }
  void WritePixels(int Surface, TRect Rect, const uint8_t* Data, bool HasAlpha) override {
    // The line holds the rectangle and the alpha flag but not the pixels; a test that cares about
    // those reads LastPixels.
    log("WritePixels", Surface, Rect, HasAlpha ? 1 : 0);
    // An empty or negative rectangle counts as 0 bytes. Without the test, a negative width would
    // become a huge size_t. A 32 x 32 block gives 3072 bytes, or 4096 with alpha.
    const size_t Bytes = Rect.width > 0 && Rect.height > 0
                             ? static_cast<size_t>(Rect.width) * static_cast<size_t>(Rect.height) * (HasAlpha ? 4 : 3)
                             : 0;
    // The bytes are copied, so they can be examined after the caller's buffer is gone. Null data
    // or an empty rectangle leaves LastPixels empty instead of keeping the previous block.
    LastPixels.assign(Data, Data + (Data != nullptr ? Bytes : 0));
  }
  void WriteColoredPixels(int Surface, TRect Rect, const uint8_t* Data, const uint8_t* Mask,
                          const TRGBColor* Colors) override {
    // Of the three pointers, just the presence of a mask is logged. If the base passes its result
    // to WritePixels, the recoloured bytes end up in LastPixels.
    log("WriteColoredPixels", Surface, Rect, Mask != nullptr ? 1 : 0);
    CSurface::WriteColoredPixels(Surface, Rect, Data, Mask, Colors);
  }
  void Copy(int To, int ToX, int ToY, int From, TRect FromRect) override { log("Copy", To, ToX, ToY, From, FromRect); }
  void CopyTransparent(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key) override {
    log("CopyTransparent", To, ToX, ToY, From, FromRect, Key);
  }
  void CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) override {
    log("CopyClipped", To, ToX, ToY, From, FromRect, Clip);
  }
  void CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key, TRect Clip) override {
    log("CopyTransparentClipped", To, ToX, ToY, From, FromRect, Key, Clip);
  }
  void StretchCopy(int To, TRect ToRect, int From, TRect FromRect) override {
    log("StretchCopy", To, ToRect, From, FromRect);
  }
  void StretchCopyTransparent(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor Fill) override {
    log("StretchCopyTransparent", To, ToRect, From, FromRect, Key, Fill);
    CSurface::StretchCopyTransparent(To, ToRect, From, FromRect, Key, Fill);
  }
  void StretchCopyTransparentClipped(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor Fill,
                                     TRect Clip) override {
    log("StretchCopyTransparentClipped", To, ToRect, From, FromRect, Key, Fill, Clip);
    CSurface::StretchCopyTransparentClipped(To, ToRect, From, FromRect, Key, Fill, Clip);
  }
  void ModulateRectangles(int Surface, int Count, const TRect* Areas, const TRGBColor* Colors) override {
    // The areas and colours are left out of the line, so a test sees how many there were but not
    // which.
    log("ModulateRectangles", Surface, Count);
  }
  void SetTransparentColor(int Surface, int r, int g, int b) override {
    log("SetTransparentColor", Surface, r, g, b);
    CSurface::SetTransparentColor(Surface, r, g, b);
  }
  void SetColorKey(int Surface, int r, int g, int b) override { log("SetColorKey", Surface, r, g, b); }
  void AttachClipper() override { log("AttachClipper"); }
  void UpdateWindowRect() override { log("UpdateWindowRect"); }
  void SetVideoMode(int VMode, TGraphicsMode* GMode) override {
    // A null mode is logged as 0 x 0 and leaves CurrentMode unchanged, while ViewMode is set in
    // either case.
    log("SetVideoMode", VMode, GMode != nullptr ? GMode->Width : 0, GMode != nullptr ? GMode->Height : 0);
    ViewMode = VMode;
    if (GMode != nullptr) CurrentMode = *GMode;
  }
  void ReleaseSurfaces() override {
    log("ReleaseSurfaces");
    // With no view mode set, later code sees the surface as having none until SetVideoMode stores
    // one again.
    ViewMode = NO_VIEW_MODE;
  }
  bool CreateSurfaces() override {
    log("CreateSurfaces");
    // Creation succeeds each time, raises the reset flag and ends the lost state, so a test that
    // sets Lost can see it cleared by this call.
    ResetFlag = true;
    Lost = false;
    return true;
  }
  void ChangeVideoMode(int VMode, TGraphicsMode* GMode) override {
    // The line names just the view mode; the size appears in the SetVideoMode line if the base
    // makes that call.
    log("ChangeVideoMode", VMode);
    CSurface::ChangeVideoMode(VMode, GMode);
  }
  // Logs without clearing Lost, so IsLost goes on giving the same answer afterwards.
  void RestoreSurfaces(int VMode, TGraphicsMode* GMode) override { log("RestoreSurfaces", VMode); }
  void SetSmoothing(bool On) override { log("SetSmoothing", On ? 1 : 0); }
  void AddDirtyRect(TRect Rect) override { log("AddDirtyRect", Rect); }
  void Present() override { log("Present"); }
  bool InitDevice(TWindowHandle* Window, int VMode, TGraphicsMode* GMode, bool Force) override {
    // Window and GMode are not logged, and ViewMode stays unchanged even when the answer is true.
    log("InitDevice", VMode, Force ? 1 : 0);
    return InitDeviceAnswer;
  }
  int GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) override {
    log("GetDisplayModes");
    // The old list is freed first, so a result of 0 comes with a null list. Otherwise the caller
    // receives its own copy of DisplayModes.
    List.reset();
    if (DisplayModes.empty()) return 0;
    List = std::make_unique<TGraphicsMode[]>(DisplayModes.size());
    std::copy(DisplayModes.begin(), DisplayModes.end(), List.get());
    return static_cast<int>(DisplayModes.size());
  }
  int GetNumberOfPages() override { return Pages; }
  void GetSurfaceRect(int Surface, TRect& Out) override { Out = Rects[Surface]; }
  // Rects is not updated: GetSurfaceRect keeps answering with what the constructor or the test put
  // there.
  void SetSurfaceRect(int Surface, TRect Rect) override { log("SetSurfaceRect", Surface, Rect); }
  bool TakeResetFlag(int Type) override {
    log("TakeResetFlag", Type);
    // The answer comes from ResetAnswer alone. The inherited ResetFlag, raised by CreateSurfaces,
    // is neither read nor cleared.
    return ResetAnswer;
  }
  bool IsLost() override { return Lost; }
  bool CanDrawLight() override { return LightAnswer; }
  int GetCreationStepResult(int Index) override { return 0; }
  void InitSurfaces() override {
    log("InitSurfaces");
    InitBase();
    // The limit is taken from Settings at the moment of this call, so a test has to change the
    // setting beforehand.
    SetFrameRateLimit(Settings.ConfineFramerate);
  }
  void ExitSurfaces() override { log("ExitSurfaces"); }
  bool TestEngine() override {
    log("TestEngine");
    // The base test is run for the calls it makes; its result is dropped in favour of TestAnswer.
    CSurface::TestEngine();
    return TestAnswer;
  }

 private:
  // These overloads decide what log accepts. An argument of another kind, such as a pointer, needs
  // its own overload or a conversion at the call, as with the flags logged as 1 or 0.
  static void put(std::ostringstream& Out, int Value) { Out << Value; }
  static void put(std::ostringstream& Out, const TRect& R) {
    Out << '{' << R.x << ',' << R.y << ',' << R.width << ',' << R.height << '}';
  }
  static void put(std::ostringstream& Out, const TRGBColor& C) {
    Out << '(' << C.Red << ',' << C.Green << ',' << C.Blue << ')';
  }

  // The fold handles the arguments from left to right. Separator is empty before the first and ",
  // " from then on: log("Clear", 1, 0, 0, 0, 255) yields "Clear(1, 0, 0, 0, 255)".
  template <typename... A>
  void log(const char* Name, const A&... Arguments) {
    std::ostringstream Out;
    Out << Name << '(';
    // With no arguments the fold is empty and never reads Separator, hence the attribute.
    [[maybe_unused]] const char* Separator = "";
    ((Out << Separator, put(Out, Arguments), Separator = ", "), ...);
    Out << ')';
    Calls.push_back(Out.str());
  }
};

/*
 * Runs CSurfaceDX9 against a real window and checks which device calls it makes and which pixels
 * come out. SetUp puts a factory into the d3d fault table that wraps the OpenGL-backed Direct3D
 * object, and each device it makes, in recorders that write to the fixture's Log. Start has to
 * come before any drawing, as it creates the surface object and its device. Copies are queued, so
 * their draw calls reach the Log only when something flushes the batch. The fault tables, Settings
 * and MainWindowHandle are shared with the other tests, so SetUp and TearDown both put them back.
 */
#include "graphics/surfaceDX9.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/d3d9/Direct3D9.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Display.h"
#include "platform/window/MainWindow.h"
#include "platform/window/PixelFormat.h"
#include "support/Preferences.h"
#include "support/tsysteminformation.h"

namespace {

namespace d3d = platform::d3d9;
namespace dd = platform::ddraw;

// A device that writes down the calls the engine makes and passes them on to
// the real one.
class CRecordingDevice final : public d3d::Device {
 public:
  // Takes over the real device but only refers to Log, so Log has to outlive this object. TearDown
  // drops Surface while the fixture's Log still exists.
  CRecordingDevice(std::unique_ptr<d3d::Device> Real, std::vector<std::string>& Log)
      : Real(std::move(Real)), Log(Log) {}

  // Forwarded without a log entry, like the create, stream, scene and render state calls. An empty
  // Log therefore proves only that none of the noted calls was made.
  d3d::Result testCooperativeLevel() override { return Real->testCooperativeLevel(); }
  // The comma operator runs note first and throws its 0 away, so the entry is written before the
  // real call and stays there even when that call fails. The caller gets the real device's result.
  d3d::Result reset(d3d::PresentParameters& P) override { return note("Reset"), Real->reset(P); }
  d3d::Result present(const d3d::Rect* S, const d3d::Rect* D) override { return note("Present"), Real->present(S, D); }
  d3d::Result backBuffer(int I, d3d::Surface** Out) override { return Real->backBuffer(I, Out); }
  d3d::Result createTexture(int W, int H, int L, unsigned U, d3d::Format F, d3d::Pool P,
                            std::unique_ptr<d3d::Texture>& Out) override {
    return Real->createTexture(W, H, L, U, F, P, Out);
  }
  d3d::Result createVertexBuffer(unsigned L, unsigned U, unsigned F, d3d::Pool P,
                                 std::unique_ptr<d3d::VertexBuffer>& Out) override {
    return Real->createVertexBuffer(L, U, F, P, Out);
  }
  d3d::Result colorFill(d3d::Surface* S, const d3d::Rect* A, uint32_t C) override {
    return note("ColorFill"), Real->colorFill(S, A, C);
  }
  d3d::Result clear(int N, const d3d::Rect* R, unsigned F, uint32_t C, float Z, uint32_t S) override {
    return note("Clear"), Real->clear(N, R, F, C, Z, S);
  }
  d3d::Result setRenderTarget(int I, d3d::Surface* S) override {
    return note("SetRenderTarget"), Real->setRenderTarget(I, S);
  }
  d3d::Result setRenderState(d3d::RenderState S, uint32_t V) override { return Real->setRenderState(S, V); }
  d3d::Result setTextureStageState(int S, d3d::TextureStageState T, uint32_t V) override {
    return Real->setTextureStageState(S, T, V);
  }
  d3d::Result setSamplerState(int S, d3d::SamplerState T, uint32_t V) override {
    return note("SetSamplerState"), Real->setSamplerState(S, T, V);
  }
  d3d::Result setTexture(int S, d3d::Texture* T) override { return note("SetTexture"), Real->setTexture(S, T); }
  d3d::Result setFVF(unsigned F) override { return Real->setFVF(F); }
  d3d::Result setStreamSource(int S, d3d::VertexBuffer* B, unsigned O, unsigned St) override {
    return Real->setStreamSource(S, B, O, St);
  }
  d3d::Result beginScene() override { return Real->beginScene(); }
  d3d::Result endScene() override { return Real->endScene(); }
  d3d::Result drawPrimitive(d3d::PrimitiveType T, unsigned S, unsigned N) override {
    return note("DrawPrimitive " + std::to_string(N)), Real->drawPrimitive(T, S, N);
  }
  d3d::Result drawPrimitiveUP(d3d::PrimitiveType T, unsigned N, const void* V, unsigned S) override {
    // N counts primitives, not vertices: a copied quad is two triangles, so ten quads queued as 60
    // vertices are logged as "DrawPrimitiveUP 20".
    return note("DrawPrimitiveUP " + std::to_string(N)), Real->drawPrimitiveUP(T, N, V, S);
  }
  d3d::Result readPixels(d3d::Surface* S, const d3d::Rect& A, std::vector<uint32_t>& Out) override {
    return Real->readPixels(S, A, Out);
  }

 private:
  int note(const std::string& Call) {
    Log.push_back(Call);
    return 0;
  }
  std::unique_ptr<d3d::Device> Real;
  std::vector<std::string>& Log;
};

// Stands between the engine and the real Direct3D object so that a device made through it comes
// back wrapped in a CRecordingDevice with the same Log.
class CRecordingDirect3D final : public d3d::Direct3D {
 public:
  CRecordingDirect3D(std::unique_ptr<d3d::Direct3D> Real, std::vector<std::string>& Log)
      : Real(std::move(Real)), Log(Log) {}
  d3d::Result deviceCaps(int A, d3d::DeviceType T, d3d::DeviceCaps& Out) override {
    return Real->deviceCaps(A, T, Out);
  }
  d3d::Result createDevice(int A, d3d::DeviceType T, platform::window::MainWindow* W, unsigned B,
                           d3d::PresentParameters& P, std::unique_ptr<d3d::Device>& Out) override {
    // Logged before the attempt, so a refused creation counts as well.
    Log.push_back("CreateDevice");
    std::unique_ptr<d3d::Device> Made;
    const d3d::Result R = Real->createDevice(A, T, W, B, P, Made);
    // Wraps only a device that was really made. On failure Out is left as it was and the caller
    // learns the reason from R.
    if (Made) Out = std::make_unique<CRecordingDevice>(std::move(Made), Log);
    return R;
  }
  d3d::Result adapterIdentifier(int A, d3d::AdapterIdentifier& Out) override { return Real->adapterIdentifier(A, Out); }

 private:
  std::unique_ptr<d3d::Direct3D> Real;
  std::vector<std::string>& Log;
};

constexpr TRGBColor MAGENTA{255, 0, 255};

class SurfaceDX9Test : public ::testing::Test {
 protected:
  // A skip here leaves Surface null, and googletest still runs TearDown afterwards, which is why
  // TearDown checks Surface before using it.
  void SetUp() override {
    d3d::ResetFaults();
    dd::ResetFaults();
    SetDefaultSettings();
    Settings.ConfineFramerate = 250;  // no pacing
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window || !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
    Handle = Window.get();
    // TestEngine is given no window, yet the probe test expects its hWindow to equal Handle, so
    // this global has to be set before a probe.
    MainWindowHandle = Handle;
    // Lets TestEngine pass on a software renderer. The probe test takes the variable away again
    // and then expects the answer to depend on IsSoftwareRenderer.
    setenv("ORVEK_SOFTWARE_GL", "1", 1);
    // The lambda captures this and reaches into Log, so it must not be called once the fixture is
    // gone; TearDown resets the fault table for that reason too.
    d3d::GetFaults().Replacement = [this](unsigned Version) -> std::unique_ptr<d3d::Direct3D> {
      std::unique_ptr<d3d::Direct3D> Real = d3d::CreateOverOpenGL(Version);
      if (!Real) return nullptr;
      return std::make_unique<CRecordingDirect3D>(std::move(Real), Log);
    };
    ASSERT_TRUE(LoadDirect3D());
  }
  // ExitSurfaces comes before the object is destroyed, and both come before Window goes, since the
  // surface was set up on that window's handle.
  void TearDown() override {
    if (Surface) Surface->ExitSurfaces();
    Surface.reset();
    MainWindowHandle = nullptr;
    unsetenv("ORVEK_SOFTWARE_GL");
    d3d::ResetFaults();
    dd::ResetFaults();
    SetDefaultSettings();
  }

  // Replaces any earlier Surface, so a test that starts twice calls ExitSurfaces in between, as
  // ResetFlagAndFullScreen does.
  void Start(int VMode = WINDOWED_MODE, TGraphicsMode* GMode = nullptr) {
    Surface = std::make_unique<CSurfaceDX9>();
    Surface->InitSurfaces();
    ASSERT_TRUE(Surface->InitDevice(&Handle, VMode, GMode, false));
    ASSERT_TRUE(Surface->HasDevice());
  }
  // The engine expects InitDevice once a frame, and this is that call. It returns true even in a
  // frame that ends without a device, so tests ask IsLost and HasDevice separately.
  bool Frame(int VMode = WINDOWED_MODE, TGraphicsMode* GMode = nullptr) {
    return Surface->InitDevice(&Handle, VMode, GMode, false);
  }
  // Two 32 x 32 pictures on pages 0 and 1: red and blue.
  void UploadPages() {
    for (int Page = 0; Page < 2; ++Page) {
      std::vector<uint8_t> Pixels(32 * 32 * 3);
      // The vector starts out as zeros, so one byte in each triple is enough: offset 0 gives 255,
      // 0, 0 on page 0 and offset 2 gives 0, 0, 255 on page 1.
      for (size_t i = 0; i < Pixels.size(); i += 3) Pixels[i + (Page == 0 ? 0 : 2)] = 255;
      Surface->WritePixels(SPRITE_SURFACE + Page, TRect{0, 0, 32, 32}, Pixels.data(), false);
    }
  }
  // Queues one quad, six vertices, that puts the whole 32 x 32 picture at (X, 0) of the target.
  void CopyFrom(int Page, int To = SCREEN_SURFACE, int X = 0) {
    Surface->Copy(To, X, 0, SPRITE_SURFACE + Page, TRect{0, 0, 32, 32});
  }
  // The logged calls that start with one of the prefixes.
  std::vector<std::string> Calls(std::initializer_list<const char*> Prefixes) const {
    std::vector<std::string> Out;
    // Keeps the order of the Log. rfind with position 0 matches only at the start, so
    // "DrawPrimitiveUP" finds "DrawPrimitiveUP 20" whatever the count is. Prefixes must not
    // overlap, or a call that fits two of them is listed twice.
    for (const std::string& Call : Log)
      for (const char* Prefix : Prefixes)
        if (Call.rfind(Prefix, 0) == 0) Out.push_back(Call);
    return Out;
  }
  // ReadPixels delivers four bytes a pixel, of which the fourth is dropped here. A read that
  // yields nothing gives -1 in each channel, which equals no colour a test expects.
  TRGBColor At(int Index, int X, int Y) {
    std::vector<uint8_t> P;
    EXPECT_TRUE(Surface->ReadPixels(Index, TRect{X, Y, 1, 1}, P));
    return P.size() == 4 ? TRGBColor{P[0], P[1], P[2]} : TRGBColor{-1, -1, -1};
  }
  // Returns 0 when nothing was thrown, so 0 cannot serve as an expected error number. An exception
  // of another type passes through and fails the test.
  static int Raised(const std::function<void()>& Run) {
    try {
      Run();
    } catch (PROGRAM_ERROR Error) {
      return Error;
    }
    return 0;
  }
  // An empty string means that no TMyException came, which lets callers test for acceptance and
  // for the text of a refusal with the same helper.
  static std::string Assertion(const std::function<void()>& Run) {
    try {
      Run();
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    }
    return "";
  }

  platform::sys::FakeClock Clock;  // the frame pacing's
  std::unique_ptr<platform::window::MainWindow> Window;
  // A member and not a temporary, because InitDevice takes the address of the handle.
  TWindowHandle Handle = nullptr;
  std::unique_ptr<CSurfaceDX9> Surface;
  std::vector<std::string> Log;
};

// Copies from one page to one target are one draw; another page or another
// target in between splits the batch, and so does anything else that
// touches the device (a fill, a change of filter, Present).
TEST_F(SurfaceDX9Test, BatchesByTextureAndTarget) {
  Start();
  UploadPages();
  // Start and UploadPages have logged calls of their own, so the Log is emptied to leave only what
  // the copies cause.
  Log.clear();
  // Ten quads side by side from x = 0 to x = 288 make 10 x 6 = 60 waiting vertices; Present then
  // sends them as one draw of 20 triangles with the texture set once.
  for (int i = 0; i < 10; ++i) CopyFrom(0, SCREEN_SURFACE, 32 * i);
  EXPECT_EQ(CSurfaceDX9::BatchedVertices(), 60);
  Surface->Present();
  EXPECT_EQ(Calls({"DrawPrimitiveUP"}), (std::vector<std::string>{"DrawPrimitiveUP 20"}));
  EXPECT_EQ(Calls({"SetTexture"}).size(), 1u);

  Log.clear();
  CopyFrom(0);
  CopyFrom(0);
  CopyFrom(1);
  CopyFrom(0);
  Surface->Present();
  // No SetTexture comes first because page 0 is still bound from the part above. The third copy
  // needs page 1, so the two waiting quads are drawn (4 triangles) before the texture changes; the
  // fourth copy does the same with one quad, and Present draws the last.
  EXPECT_EQ(Calls({"DrawPrimitiveUP", "SetTexture"}),
            (std::vector<std::string>{"DrawPrimitiveUP 4", "SetTexture", "DrawPrimitiveUP 2", "SetTexture",
                                      "DrawPrimitiveUP 2"}));

  Log.clear();
  CopyFrom(0, TEMP_SURFACE);
  CopyFrom(0, SCREEN_SURFACE);
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 4, 4}, 1, 2, 3, 255);
  CopyFrom(0, SCREEN_SURFACE);
  Surface->SetSmoothing(false);
  Surface->Present();
  // Each DrawPrimitiveUP 2 is one copy pushed out by the step after it: the change of target, the
  // fill, then the change of filter. A batch has to be drawn before such a step, or its quads
  // would land on the wrong target, over the fill or with the wrong filter. Present finds nothing
  // waiting and adds no draw.
  EXPECT_EQ(Calls({"DrawPrimitiveUP", "SetRenderTarget", "ColorFill", "SetSamplerState"}),
            (std::vector<std::string>{"SetRenderTarget", "DrawPrimitiveUP 2", "SetRenderTarget", "DrawPrimitiveUP 2",
                                      "ColorFill", "DrawPrimitiveUP 2", "SetSamplerState", "SetSamplerState"}));

  // Fills of no width or height and lines of no length touch nothing.
  Log.clear();
  Surface->FillRectangle(SCREEN_SURFACE, TRect{5, 5, 0, 4}, 1, 2, 3, 255);
  Surface->FillRectangleClipped(SCREEN_SURFACE, TRect{5, 5, 4, 0}, 1, 2, 3, TRect{0, 0, 600, 500}, 255);
  Surface->DrawHorizontalLine(SCREEN_SURFACE, 5, 5, 0, 1, 2, 3);
  Surface->DrawVerticalLine(SCREEN_SURFACE, 5, 5, 0, 1, 2, 3);
  EXPECT_TRUE(Log.empty());
}

// The batch holds 9600 vertices: the 1600th quad draws it at once.
TEST_F(SurfaceDX9Test, AFullBatchIsDrawnAt9600Vertices) {
  Start();
  UploadPages();
  Log.clear();
  // 1599 x 6 = 9594 vertices, one quad short of full. The page and the target never change, so
  // nothing else can split the batch, and i % 400 keeps the right edge at 399 + 32 = 431 at most.
  for (int i = 0; i < 1599; ++i) CopyFrom(0, TEMP_SURFACE, i % 400);
  EXPECT_EQ(CSurfaceDX9::BatchedVertices(), 9594);
  EXPECT_TRUE(Calls({"DrawPrimitiveUP"}).empty());
  // The quad that fills the batch also empties it: 9600 vertices go out as 3200 triangles without
  // waiting for Present, and the next copy starts again at 6.
  CopyFrom(0, TEMP_SURFACE);
  EXPECT_EQ(CSurfaceDX9::BatchedVertices(), 0);
  EXPECT_EQ(Calls({"DrawPrimitiveUP"}), (std::vector<std::string>{"DrawPrimitiveUP 3200"}));
  CopyFrom(0, TEMP_SURFACE);
  EXPECT_EQ(CSurfaceDX9::BatchedVertices(), 6);
  Surface->Present();
  EXPECT_EQ(Calls({"DrawPrimitiveUP"}), (std::vector<std::string>{"DrawPrimitiveUP 3200", "DrawPrimitiveUP 2"}));
}

// What this engine draws its own way: uploads to the surfaces up to
// AUTOMAP_SURFACE land in AUTOMAP_SURFACE, a clear takes the copies queued
// for its target with it, partly transparent images blend, the light works
// on TEMP_SURFACE only, and a magnified copy samples only its source
// rectangle.
TEST_F(SurfaceDX9Test, DrawsItsOwnWay) {
  Settings.Antialiasing = false;
  Start();
  // Grey 9 marks the pixels that nothing has touched, so the checks below can tell an upload in
  // place from one that is spread over the surface.
  Surface->FillRectangle(AUTOMAP_SURFACE, TRect{0, 0, 106, 106}, 9, 9, 9, 255);
  Surface->SetColorKey(STRETCH_SURFACE, 1, 2, 3);
  // The second pixel equals the colour key set above, so only (3, 4) may change and (4, 4) must
  // keep its grey.
  const uint8_t Two[6] = {200, 100, 50, 1, 2, 3};
  Surface->WritePixels(STRETCH_SURFACE, TRect{3, 4, 2, 1}, Two, false);
  EXPECT_EQ(At(AUTOMAP_SURFACE, 3, 4), (TRGBColor{200, 100, 50}));
  EXPECT_EQ(At(AUTOMAP_SURFACE, 4, 4), (TRGBColor{9, 9, 9}));  // keyed: left as it was
  EXPECT_EQ(At(AUTOMAP_SURFACE, 2, 4), (TRGBColor{9, 9, 9}));
  EXPECT_EQ(At(AUTOMAP_SURFACE, 105, 105), (TRGBColor{9, 9, 9}));
  // The key is kept with full alpha in the top byte, then red, green and blue: 1, 2, 3 becomes
  // 0xFF010203.
  EXPECT_EQ(CSurfaceDX9::GetColorKey(STRETCH_SURFACE), 0xFF010203u);
  // A whole automap image arrives pixel for pixel.
  std::vector<uint8_t> Map(106 * 106 * 3);
  // Red holds twice the column and green twice the row, so each pixel is unique and a shift by one
  // shows. The largest value is 2 x 105 = 210, which still fits a byte.
  for (int i = 0; i < 106 * 106; ++i) {
    Map[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(2 * (i % 106));
    Map[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(2 * (i / 106));
    Map[static_cast<size_t>(i) * 3 + 2] = 77;
  }
  Surface->WritePixels(AUTOMAP_SURFACE, TRect{0, 0, 106, 106}, Map.data(), false);
  std::vector<uint8_t> Shown;
  ASSERT_TRUE(Surface->ReadPixels(AUTOMAP_SURFACE, TRect{0, 0, 106, 106}, Shown));
  int Wrong = 0;
  // The read-back has four bytes a pixel and the upload three, hence the two strides. Differences
  // are counted so that a failure gives one message and not thousands.
  for (int i = 0; i < 106 * 106; ++i)
    for (int c = 0; c < 3; ++c) Wrong += Shown[static_cast<size_t>(i) * 4 + c] != Map[static_cast<size_t>(i) * 3 + c];
  EXPECT_EQ(Wrong, 0);

  UploadPages();
  CopyFrom(0, CACHE_SURFACE);
  // The red copy is still waiting when the clear comes. If it were drawn after the clear, the
  // pixel at (5, 5) would be red.
  Surface->Clear(CACHE_SURFACE, 0, 50, 0, 255);
  EXPECT_EQ(At(CACHE_SURFACE, 5, 5), (TRGBColor{0, 50, 0}));

  // A store image with alpha 128 over white.
  const uint8_t Half[4] = {0, 0, 0, 128};
  Surface->WritePixels(SPRITE_SURFACE + 2, TRect{0, 0, 1, 1}, Half, true);
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 8, 8}, 255, 255, 255, 255);
  Surface->Copy(SCREEN_SURFACE, 2, 2, SPRITE_SURFACE + 2, TRect{0, 0, 1, 1});
  const TRGBColor Blended = At(SCREEN_SURFACE, 2, 2);
  // Black at alpha 128 leaves (255 - 128) / 255 of the white: 255 x 127 / 255 = 127. The tolerance
  // of 1 allows for rounding in the blend.
  EXPECT_NEAR(Blended.Red, 127, 1);

  const TRect Area{0, 0, 8, 8};
  // Zeroed, so all four corners of the one rectangle are black and the light multiplies by 0: 200
  // becomes 0 on TEMP_SURFACE and has to stay 200 on CACHE_SURFACE.
  const TRGBColor Black[4] = {};
  Surface->FillRectangle(CACHE_SURFACE, Area, 200, 200, 200, 255);
  Surface->ModulateRectangles(CACHE_SURFACE, 1, &Area, Black);
  EXPECT_EQ(At(CACHE_SURFACE, 4, 4), (TRGBColor{200, 200, 200}));
  Surface->FillRectangle(TEMP_SURFACE, Area, 200, 200, 200, 255);
  Surface->ModulateRectangles(TEMP_SURFACE, 1, &Area, Black);
  EXPECT_EQ(At(TEMP_SURFACE, 4, 4), (TRGBColor{0, 0, 0}));
  EXPECT_TRUE(Surface->CanDrawLight());

  // Red texels with a green neighbour on the page, magnified four times.
  const uint8_t Row[9] = {255, 0, 0, 255, 0, 0, 0, 255, 0};
  Surface->WritePixels(SPRITE_SURFACE + 3, TRect{0, 0, 3, 1}, Row, false);
  // The source rectangle covers the two red texels only, and x = 27 samples close to its right
  // edge. A filter that reached past the edge would mix in the green texel next to it.
  Surface->StretchCopy(SCREEN_SURFACE, TRect{20, 20, 8, 4}, SPRITE_SURFACE + 3, TRect{0, 0, 2, 1});
  for (int x = 20; x < 28; ++x) EXPECT_EQ(At(SCREEN_SURFACE, x, 21), (TRGBColor{255, 0, 0})) << x;
}

// Uploads and the light stay inside what the engine has: the 106 x 106
// staging texture, the 512 x 512 pages and the 1600 rectangles of the
// light's buffer.
TEST_F(SurfaceDX9Test, UploadsAndLightStayInBounds) {
  Start();
  const std::vector<uint8_t> Pixels(107 * 107 * 4, 7);
  // Limits are met exactly or passed by little: 100 + 7 = 107 is too wide for the 106 staging
  // texture, while 480 + 32 and 500 + 12 both end at 512 and fit. In the last case x + width does
  // not fit a 32-bit int, so a check that simply added the two could wrap and let it through.
  const struct {
    int Surface;
    TRect Area;
    bool Refused;
  } Cases[] = {
      {AUTOMAP_SURFACE, {0, 0, 106, 106}, false},
      {AUTOMAP_SURFACE, {0, 0, 107, 1}, true},
      {STRETCH_SURFACE, {100, 0, 7, 1}, true},
      {PRIMARY_SURFACE, {0, 105, 1, 2}, true},
      {TEMP_SURFACE, {-1, 0, 1, 1}, true},
      {SPRITE_SURFACE, {480, 500, 32, 12}, false},
      {SPRITE_SURFACE, {510, 0, 3, 1}, true},
      {SPRITE_SURFACE + 15, {0, 0, 1, 513}, true},
      {SPRITE_SURFACE, {0x7FFFFFF0, 0, 32, 1}, true},
  };
  for (const auto& Case : Cases) {
    const std::string Message = Assertion([&] { Surface->WritePixels(Case.Surface, Case.Area, Pixels.data(), false); });
    EXPECT_EQ(!Message.empty(), Case.Refused) << Case.Surface << " " << Case.Area.x << " " << Message;
  }
  const TRGBColor Colors[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  EXPECT_NE(Assertion([&] {
              Surface->WriteColoredPixels(SPRITE_SURFACE, TRect{511, 511, 2, 1}, Pixels.data(), nullptr, Colors);
            }).find("Rect[Surface]"),
            std::string::npos);
  // One rectangle more than the limit, with four corner colours for each. The same arrays then
  // serve the call with 1600, which has to pass.
  std::vector<TRect> Rects(1601, TRect{0, 0, 1, 1});
  std::vector<TRGBColor> Corners(4 * 1601, TRGBColor{255, 255, 255});
  EXPECT_NE(Assertion([&] {
              Surface->ModulateRectangles(TEMP_SURFACE, 1601, Rects.data(), Corners.data());
            }).find("In(Count,0,1600)"),
            std::string::npos);
  EXPECT_EQ(Assertion([&] { Surface->ModulateRectangles(TEMP_SURFACE, 1600, Rects.data(), Corners.data()); }), "");
  // A scaled keyed copy needs one column more than TEMP_SURFACE has.
  EXPECT_NE(Assertion([&] {
              Surface->StretchCopyTransparentClipped(SCREEN_SURFACE, TRect{0, 0, 100, 100}, SPRITE_SURFACE,
                                                     TRect{0, 0, 480, 10}, MAGENTA, TRGBColor{1, 2, 3},
                                                     TRect{0, 0, 600, 500});
            }).find("FromRect.width+1<=Rect[TEMP_SURFACE].right"),
            std::string::npos);
}

// Error 36 only for a device that is lost when it is made; the other
// failures of the set-up keep their numbers, and each releases everything.
TEST_F(SurfaceDX9Test, SetUpErrors) {
  // The two budgets differ in how far creation gets: 5u << 20, or 5242880 bytes, lasts past the
  // cache and runs out at the pages (19), while 2400000 already runs out at the cache (17).
  const struct {
    const char* Name;
    std::function<void()> Fault;
    int Error;
  } Cases[] = {
      {"lost at creation", [] { d3d::GetFaults().DeviceLostOnCreate = true; }, 36},
      {"refused", [] { d3d::GetFaults().RefuseDevice = true; }, 13},
      {"no object", [] { d3d::GetFaults().NoDirect3D = true; }, 13},
      {"no capabilities", [] { d3d::GetFaults().NoDeviceCaps = true; }, 13},
      {"no library",
       [] {
         // The fault alone changes nothing that is loaded already, so this case also loads again
         // while the fault is set.
         d3d::GetFaults().NoLibrary = true;
         LoadDirect3D();
       },
       13},
      {"8 bits a pixel", [] { dd::GetFaults().DisplayBitsPerPixel = 8; }, 9},
      {"no room for the pages", [] { d3d::GetFaults().VideoMemoryBudget = 5u << 20; }, 19},
      {"no room for the cache", [] { d3d::GetFaults().VideoMemoryBudget = 2400000; }, 17},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Case.Fault();
    Surface = std::make_unique<CSurfaceDX9>();
    Surface->InitSurfaces();
    EXPECT_EQ(Raised([&] { Surface->InitDevice(&Handle, WINDOWED_MODE, nullptr, false); }), Case.Error);
    // After the throw the object has to look as if InitDevice had never run, and ExitSurfaces must
    // still work on it.
    EXPECT_EQ(Surface->ViewMode, NO_VIEW_MODE);
    EXPECT_FALSE(Surface->HasDevice());
    EXPECT_EQ(Surface->GetNumberOfPages(), 0);
    Surface->ExitSurfaces();
    Surface.reset();
    d3d::ResetFaults();
    dd::ResetFaults();
    // The "no library" case loaded with its fault set, so the library is loaded again before the
    // next case needs it.
    ASSERT_TRUE(LoadDirect3D());
  }
  // Kept out of the table because this error comes from InitSurfaces, before InitDevice is
  // reached.
  dd::GetFaults().NoDriver = true;
  Surface = std::make_unique<CSurfaceDX9>();
  EXPECT_EQ(Raised([&] { Surface->InitSurfaces(); }), 8);
}

// A device lost during the run keeps drawing (into nothing) with the lost
// flag clear; once it asks for a reset, the engine resets it, gives up its
// surfaces and makes everything anew on the next InitDevice, without
// leaving a DirectDraw object behind each time.
TEST_F(SurfaceDX9Test, LostDevicesAndResets) {
  // Only the difference from this count matters, so objects that were alive before the test do no
  // harm.
  const int DirectDrawObjects = dd::Device::liveCount();
  Start();
  UploadPages();
  EXPECT_EQ(dd::Device::liveCount(), DirectDrawObjects + 1);
  d3d::LoseAllDevices();
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(Surface->IsLost());
  EXPECT_TRUE(Surface->HasDevice());
  CopyFrom(0);
  Surface->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 10, 10}, 1, 2, 3, 255);
  Surface->Present();

  // Three rounds, because an object left behind by each reset would push the live count above the
  // start value plus one.
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    d3d::LoseAllDevices();
    d3d::LetLostDevicesReset();
    Log.clear();
    ASSERT_TRUE(Frame());
    // The frame that resets the device makes no new one: it ends lost, with no device and no view
    // mode. The next Frame creates the device.
    EXPECT_EQ(Calls({"Reset", "CreateDevice"}), (std::vector<std::string>{"Reset"}));
    EXPECT_TRUE(Surface->IsLost());
    EXPECT_FALSE(Surface->HasDevice());
    EXPECT_EQ(Surface->ViewMode, NO_VIEW_MODE);
    EXPECT_EQ(dd::Device::liveCount(), DirectDrawObjects + 1);
    ASSERT_TRUE(Frame());
    // The Log was last emptied before the reset, so this counts one creation over both frames.
    EXPECT_EQ(Calls({"CreateDevice"}).size(), 1u);
    EXPECT_FALSE(Surface->IsLost());
    EXPECT_TRUE(Surface->HasDevice());
    EXPECT_TRUE(Surface->TakeResetFlag(1));
    EXPECT_EQ(Surface->GetNumberOfPages(), 16);
  }
  // The pages were made anew, so the pictures have to be uploaded again before a copy can show
  // blue.
  UploadPages();
  CopyFrom(1, SCREEN_SURFACE, 40);
  EXPECT_EQ(At(SCREEN_SURFACE, 41, 1), (TRGBColor{0, 0, 255}));
}

// The reset flag answers every asker alike until the next InitDevice; in
// full screen another refresh rate of the same mode keeps the device.
TEST_F(SurfaceDX9Test, ResetFlagAndFullScreen) {
  Start();
  for (int Type = 0; Type < 3; ++Type) EXPECT_TRUE(Surface->TakeResetFlag(Type)) << Type;
  // Asking does not use the flag up: type 1 gets the same answer a second time. Only the next
  // InitDevice clears it.
  EXPECT_TRUE(Surface->TakeResetFlag(1));
  ASSERT_TRUE(Frame());
  for (int Type = 0; Type < 3; ++Type) EXPECT_FALSE(Surface->TakeResetFlag(Type)) << Type;
  Surface->ExitSurfaces();

  // The desktop's own size, so that the display keeps its mode for the
  // other tests on the same X server.
  platform::sys::DisplayMode Desktop;
  ASSERT_TRUE(platform::sys::ReadDesktopDisplayMode(Desktop));
  const int W = Desktop.Width, H = Desktop.Height;
  // A DisplayMode holds width, height, refresh rate, bits, while a TGraphicsMode holds width,
  // height, bits, refresh rate. The 640 x 400 and the 8-bit entries are dropped, which leaves
  // three of the five.
  dd::GetFaults().ModeList = std::vector<platform::sys::DisplayMode>{
      {W, H, 60, 32}, {W, H, 75, 32}, {640, 400, 60, 32}, {1024, 768, 60, 8}, {W, H, 60, 32}};
  TGraphicsMode Mode{W, H, 32, 60};
  Log.clear();
  Start(FULLSCREEN_MODE, &Mode);
  EXPECT_EQ(Surface->ViewMode, FULLSCREEN_MODE);
  EXPECT_TRUE(Window->fullscreen());
  std::unique_ptr<TGraphicsMode[]> List;
  ASSERT_EQ(Surface->GetDisplayModes(List), 3);  // in order, duplicates kept
  EXPECT_EQ(List[1], (TGraphicsMode{W, H, 32, 75}));
  EXPECT_EQ(List[2], (TGraphicsMode{W, H, 32, 60}));
  TGraphicsMode Other{W, H, 32, 75};
  ASSERT_TRUE(Frame(FULLSCREEN_MODE, &Other));
  EXPECT_EQ(Calls({"CreateDevice"}).size(), 1u);
  // This width is not in the list, so InitDevice writes the mode it used back through the pointer.
  // This time a new device is made, which brings the count to two.
  TGraphicsMode Unknown{W + 16, H, 32, 60};
  ASSERT_TRUE(Frame(FULLSCREEN_MODE, &Unknown));
  EXPECT_EQ(Unknown, (TGraphicsMode{W, H, 32, 60}));  // the list's first
  EXPECT_EQ(Calls({"CreateDevice"}).size(), 2u);
  ASSERT_TRUE(Frame(WINDOWED_MODE));
  EXPECT_EQ(Surface->ViewMode, WINDOWED_MODE);
  EXPECT_FALSE(Window->fullscreen());
}

// The probe makes a device on the main window and drops it again; what the
// adapter said reaches the system information.
TEST_F(SurfaceDX9Test, TheProbeAndTheSystemInformation) {
  // Emptied first, so that whatever the globals hold afterwards was put there by this probe.
  Direct3DAdapterText->clear();
  Direct3DVideoMemoryMiB = 0;
  CSurfaceDX9 Probe;
  EXPECT_TRUE(Probe.TestEngine());
  EXPECT_EQ(Probe.hWindow, Handle);
  EXPECT_EQ(Calls({"CreateDevice"}).size(), 1u);
  EXPECT_FALSE(Direct3DAdapterText->empty());
  const TRenderCapabilities Caps = GetMachineSystemInformationSources().renderCapabilities();
  EXPECT_EQ(Caps.AdapterName, *Direct3DAdapterText);
  EXPECT_EQ(GetMachineSystemInformationSources().videoMemoryMiB(), Direct3DVideoMemoryMiB);
  TDisplayAdapter Adapter;
  // The system may have no adapter to report, so the name is compared only when there is one.
  if (GetMachineSystemInformationSources().displayAdapter(Adapter)) {
    EXPECT_EQ(Adapter.Name, *Direct3DAdapterText);
  }

  d3d::GetFaults().RefuseDevice = true;
  // A refused device makes the probe answer false, where InitDevice would raise error 13.
  EXPECT_FALSE(Probe.TestEngine());
  d3d::ResetFaults();
  d3d::GetFaults().NoDeviceCaps = true;
  EXPECT_FALSE(Probe.TestEngine());
  d3d::ResetFaults();
  unsetenv("ORVEK_SOFTWARE_GL");
  EXPECT_EQ(Probe.TestEngine(), !platform::window::IsSoftwareRenderer(*Direct3DAdapterText));
  // TearDown does not touch these two globals, so the test empties them itself.
  Direct3DAdapterText->clear();
  Direct3DVideoMemoryMiB = 0;
}

}  // namespace

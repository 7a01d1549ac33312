#include "platform/d3d9/Direct3D9.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/events/EventLoop.h"
#include "platform/gl/OpenGL.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"
#include "platform/window/PixelFormat.h"

namespace {

namespace d3d = platform::d3d9;

constexpr uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu;

d3d::ScreenVertex Vertex(float X, float Y, uint32_t Color, float U = 0, float V = 0) {
  return d3d::ScreenVertex{X, Y, 1.0f, 1.0f, Color, U, V};
}

// Two triangles of a list over (X0, Y0)-(X1, Y1), texture coordinates from
// (U0, V0) to (U1, V1).
std::vector<d3d::ScreenVertex> Quad(float X0, float Y0, float X1, float Y1, uint32_t Color, float U0 = 0, float V0 = 0,
                                    float U1 = 1, float V1 = 1) {
  return {Vertex(X0, Y0, Color, U0, V0), Vertex(X1, Y0, Color, U1, V0), Vertex(X1, Y1, Color, U1, V1),
          Vertex(X1, Y1, Color, U1, V1), Vertex(X0, Y1, Color, U0, V1), Vertex(X0, Y0, Color, U0, V0)};
}

class Direct3D9Test : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d::ResetFaults();
    platform::gl::ResetFaults();
    if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 64, 48, &Error);
    if (!Window || !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
    // Mesa's software rasteriser counts as a hardware device here.
    setenv("ORVEK_SOFTWARE_GL", "1", 1);
    Object = d3d::CreateOverOpenGL(d3d::SDK_VERSION);
  }
  void TearDown() override {
    Targets.clear();
    Device.reset();
    unsetenv("ORVEK_SOFTWARE_GL");
    d3d::ResetFaults();
  }

  d3d::PresentParameters Windowed() {
    d3d::PresentParameters P;
    P.BackBufferWidth = 64;
    P.BackBufferHeight = 48;
    P.Swap = d3d::SwapEffect::Copy;
    P.DeviceWindow = Window.get();
    P.PresentImmediate = true;
    return P;
  }
  void Start() {
    d3d::PresentParameters P = Windowed();
    ASSERT_EQ(Object->createDevice(0, d3d::DeviceType::Hardware, Window.get(), 0, P, Device), d3d::Result::Ok);
    ASSERT_EQ(P.BackBufferFormat, d3d::Format::X8R8G8B8);
    ASSERT_EQ(Device->setFVF(d3d::SCREEN_VERTEX_FVF), d3d::Result::Ok);
  }
  // A render-target texture, and its surface made the target.
  d3d::Surface* Target(int Width, int Height) {
    Targets.emplace_back();
    EXPECT_EQ(Device->createTexture(Width, Height, 1, d3d::USAGE_RENDERTARGET, d3d::Format::A8R8G8B8,
                                    d3d::Pool::Default, Targets.back()),
              d3d::Result::Ok);
    d3d::Surface* S = nullptr;
    EXPECT_EQ(Targets.back()->surfaceLevel(0, &S), d3d::Result::Ok);
    EXPECT_EQ(Device->setRenderTarget(0, S), d3d::Result::Ok);
    return S;
  }
  // A dynamic texture holding Pixels (Width x Height, rows from the top).
  std::unique_ptr<d3d::Texture> Picture(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    std::unique_ptr<d3d::Texture> T;
    EXPECT_EQ(Device->createTexture(Width, Height, 1, d3d::USAGE_DYNAMIC, d3d::Format::A8R8G8B8, d3d::Pool::Default, T),
              d3d::Result::Ok);
    d3d::LockedRect Locked;
    EXPECT_EQ(T->lockRect(0, Locked, nullptr, 0), d3d::Result::Ok);
    for (int y = 0; y < Height; ++y)
      std::copy_n(&Pixels[static_cast<size_t>(y * Width)], Width,
                  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Locked.Bits) + y * Locked.Pitch));
    EXPECT_EQ(T->unlockRect(0), d3d::Result::Ok);
    return T;
  }
  void Draw(const std::vector<d3d::ScreenVertex>& Vertices) {
    ASSERT_EQ(Device->beginScene(), d3d::Result::Ok);
    ASSERT_EQ(Device->drawPrimitiveUP(d3d::PrimitiveType::TriangleList, static_cast<unsigned>(Vertices.size() / 3),
                                      Vertices.data(), sizeof(d3d::ScreenVertex)),
              d3d::Result::Ok);
    ASSERT_EQ(Device->endScene(), d3d::Result::Ok);
  }
  std::vector<uint32_t> Read(d3d::Surface* S, int Width, int Height) {
    std::vector<uint32_t> Out;
    EXPECT_EQ(Device->readPixels(S, d3d::Rect{0, 0, Width, Height}, Out), d3d::Result::Ok);
    return Out;
  }
  void UseTexture(d3d::Texture* T, uint32_t Filter) {
    ASSERT_EQ(Device->setTexture(0, T), d3d::Result::Ok);
    Device->setSamplerState(0, d3d::SamplerState::MagFilter, Filter);
    Device->setSamplerState(0, d3d::SamplerState::MinFilter, Filter);
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  std::unique_ptr<d3d::Direct3D> Object;
  std::unique_ptr<d3d::Device> Device;
  std::vector<std::unique_ptr<d3d::Texture>> Targets;
};

// The loader, the object and the device each fail on their own switch; a
// software rasteriser is a hardware device only while software OpenGL is
// allowed; the adapter is known once a device was made.
TEST_F(Direct3D9Test, LoaderObjectAndDevice) {
  ASSERT_NE(d3d::LoadLibrary(), nullptr);
  d3d::GetFaults().NoLibrary = true;
  EXPECT_EQ(d3d::LoadLibrary(), nullptr);
  d3d::ResetFaults();
  d3d::GetFaults().NoCreateEntry = true;
  EXPECT_EQ(d3d::LoadLibrary(), nullptr);
  d3d::ResetFaults();
  d3d::CreateEntry Entry = d3d::LoadLibrary();
  EXPECT_NE(Entry(d3d::SDK_VERSION), nullptr);
  EXPECT_EQ(Entry(31), nullptr);
  d3d::GetFaults().NoDirect3D = true;
  EXPECT_EQ(Entry(d3d::SDK_VERSION), nullptr);
  d3d::ResetFaults();

  d3d::DeviceCaps Caps;
  EXPECT_EQ(Object->deviceCaps(0, d3d::DeviceType::Hardware, Caps), d3d::Result::Ok);
  EXPECT_NE(Caps.VertexProcessingCaps, 0u);
  EXPECT_EQ(Object->deviceCaps(1, d3d::DeviceType::Hardware, Caps), d3d::Result::InvalidCall);
  d3d::GetFaults().NoDeviceCaps = true;
  EXPECT_EQ(Object->deviceCaps(0, d3d::DeviceType::Hardware, Caps), d3d::Result::NotAvailable);
  d3d::ResetFaults();

  d3d::PresentParameters P = Windowed();
  d3d::GetFaults().DeviceLostOnCreate = true;
  EXPECT_EQ(Object->createDevice(0, d3d::DeviceType::Hardware, Window.get(), 0, P, Device), d3d::Result::DeviceLost);
  d3d::ResetFaults();
  d3d::GetFaults().RefuseDevice = true;
  EXPECT_EQ(Object->createDevice(0, d3d::DeviceType::Hardware, Window.get(), 0, P, Device), d3d::Result::NotAvailable);
  d3d::ResetFaults();
  P.DeviceWindow = nullptr;
  EXPECT_EQ(Object->createDevice(0, d3d::DeviceType::Hardware, nullptr, 0, P, Device), d3d::Result::InvalidCall);
  EXPECT_FALSE(Device);

  P = Windowed();
  P.BackBufferWidth = P.BackBufferHeight = 0;  // the client area
  ASSERT_EQ(Object->createDevice(0, d3d::DeviceType::Hardware, Window.get(), 0, P, Device), d3d::Result::Ok);
  EXPECT_EQ(P.BackBufferWidth, 64);
  EXPECT_EQ(P.BackBufferHeight, 48);
  d3d::AdapterIdentifier Adapter;
  ASSERT_EQ(Object->adapterIdentifier(0, Adapter), d3d::Result::Ok);
  EXPECT_NE(Adapter.Description.find(' '), std::string::npos) << Adapter.Description;
  EXPECT_FALSE(Adapter.Driver.empty());
  EXPECT_GE(Adapter.VideoMemoryMiB, 0);
  Device.reset();

  unsetenv("ORVEK_SOFTWARE_GL");
  const d3d::Result Software = Object->createDevice(0, d3d::DeviceType::Hardware, Window.get(), 0, P, Device);
  EXPECT_EQ(Software,
            platform::window::IsSoftwareRenderer(Adapter.Description) ? d3d::Result::NotAvailable : d3d::Result::Ok);
  Device.reset();
  EXPECT_EQ(Object->createDevice(0, d3d::DeviceType::Reference, Window.get(), 0, P, Device), d3d::Result::Ok);
}

// Pixel centres at whole coordinates: a quad from 2 to 5 covers pixels 2, 3
// and 4 in both directions, and texture coordinates (x + 0.5) / width give
// every texel exactly, even filtered linearly, while a quad whose pixels
// fall between two texels blends them linearly and picks one by the point.
TEST_F(Direct3D9Test, PixelCentresAtWholeCoordinates) {
  Start();
  d3d::Surface* S = Target(8, 8);
  ASSERT_EQ(Device->clear(0, nullptr, d3d::CLEAR_TARGET, 0xFF000000u, 1, 0), d3d::Result::Ok);
  ASSERT_EQ(Device->setTexture(0, nullptr), d3d::Result::Ok);
  Draw(Quad(2, 2, 5, 5, WHITE));
  std::vector<uint32_t> Got = Read(S, 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool Inside = x >= 2 && x < 5 && y >= 2 && y < 5;
      EXPECT_EQ(Got[static_cast<size_t>(y * 8 + x)], Inside ? WHITE : 0xFF000000u) << x << ", " << y;
    }

  // A checkerboard, copied 1:1 with linear filtering.
  std::vector<uint32_t> Board(16 * 16);
  for (int i = 0; i < 256; ++i) Board[static_cast<size_t>(i)] = ((i % 16 + i / 16) % 2) != 0 ? WHITE : 0xFF102030u;
  std::unique_ptr<d3d::Texture> Checks = Picture(16, 16, Board);
  d3d::Surface* Copy = Target(16, 16);
  UseTexture(Checks.get(), d3d::TEXF_LINEAR);
  const float Half = 0.5f / 16;
  Draw(Quad(0, 0, 16, 16, WHITE, Half, Half, 1 + Half, 1 + Half));
  EXPECT_EQ(Read(Copy, 16, 16), Board);

  // Two texels, magnified 4 times: the second and the third pixel lie
  // between them.
  std::unique_ptr<d3d::Texture> Pair = Picture(2, 1, {0xFF000000u, 0xFFFF8040u});
  d3d::Surface* Wide = Target(8, 1);
  UseTexture(Pair.get(), d3d::TEXF_LINEAR);
  Device->setSamplerState(0, d3d::SamplerState::AddressU, d3d::TADDRESS_CLAMP);
  // Pixel k samples the texel coordinate k / 4 - 0.375 (texel centres at
  // 0 and 1).
  Draw(Quad(0, 0, 8, 1, WHITE, 0.0625f, 0.5f, 1.0625f, 0.5f));
  Got = Read(Wide, 8, 1);
  EXPECT_EQ(Got[0], 0xFF000000u);
  const uint32_t Mid = Got[3];  // texel coordinate 0.375: 3/8 of the way
  EXPECT_NEAR(static_cast<int>((Mid >> 16) & 255), 255 * 3 / 8, 1);
  EXPECT_EQ(Got[7], 0xFFFF8040u);
  UseTexture(Pair.get(), d3d::TEXF_POINT);
  Draw(Quad(0, 0, 8, 1, WHITE, 0.0625f, 0.5f, 1.0625f, 0.5f));
  Got = Read(Wide, 8, 1);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Got[static_cast<size_t>(k)], k < 4 ? 0xFF000000u : 0xFFFF8040u) << k;
}

// Colour fills write colour and alpha as they are, cut to the surface;
// triangles blend by the source alpha and modulate texture and diffuse
// colour as the stage says; shading runs between the corners.
TEST_F(Direct3D9Test, FillsBlendingAndModulation) {
  Start();
  d3d::Surface* S = Target(8, 4);
  ASSERT_EQ(Device->colorFill(S, nullptr, 0xFF808080u), d3d::Result::Ok);
  const d3d::Rect Corner{-3, -3, 2, 2};
  ASSERT_EQ(Device->colorFill(S, &Corner, 0x40FF0000u), d3d::Result::Ok);
  const d3d::Rect Upside{4, 4, 2, 2};
  EXPECT_EQ(Device->colorFill(S, &Upside, RED), d3d::Result::InvalidCall);
  std::vector<uint32_t> Got = Read(S, 8, 4);
  EXPECT_EQ(Got[0], 0x40FF0000u);  // alpha written, not blended
  EXPECT_EQ(Got[1 * 8 + 1], 0x40FF0000u);
  EXPECT_EQ(Got[2 * 8 + 2], 0xFF808080u);

  // Half-transparent white over grey blends; the texture's alpha times the
  // diffuse alpha decides.
  ASSERT_EQ(Device->setRenderState(d3d::RenderState::AlphaBlendEnable, 1), d3d::Result::Ok);
  ASSERT_EQ(Device->setRenderState(d3d::RenderState::SrcBlend, d3d::BLEND_SRCALPHA), d3d::Result::Ok);
  ASSERT_EQ(Device->setRenderState(d3d::RenderState::DestBlend, d3d::BLEND_INVSRCALPHA), d3d::Result::Ok);
  EXPECT_EQ(Device->setRenderState(d3d::RenderState::DestBlend, 77), d3d::Result::InvalidCall);
  ASSERT_EQ(Device->setTextureStageState(0, d3d::TextureStageState::AlphaOp, d3d::TOP_MODULATE), d3d::Result::Ok);
  ASSERT_EQ(Device->setTextureStageState(0, d3d::TextureStageState::AlphaArg2, d3d::TA_DIFFUSE), d3d::Result::Ok);
  std::unique_ptr<d3d::Texture> Texels = Picture(2, 1, {0x80FFFFFFu, 0xFF00FF00u});
  UseTexture(Texels.get(), d3d::TEXF_POINT);
  ASSERT_EQ(Device->colorFill(S, nullptr, 0xFF808080u), d3d::Result::Ok);
  // Row 0: texel 0 (half alpha), full diffuse; row 1: texel 1 modulated by a
  // diffuse of half red; row 2: texel 1 with a transparent diffuse.
  std::vector<d3d::ScreenVertex> V = Quad(0, 0, 8, 1, WHITE, 0.25f, 0.5f, 0.25f, 0.5f);
  for (const auto& Q : {Quad(0, 1, 8, 2, 0xFF800000u, 0.75f, 0.5f, 0.75f, 0.5f),
                        Quad(0, 2, 8, 3, 0x00FFFFFFu, 0.75f, 0.5f, 0.75f, 0.5f)})
    V.insert(V.end(), Q.begin(), Q.end());
  Draw(V);
  Got = Read(S, 8, 4);
  const uint32_t Blended = Got[0];
  EXPECT_NEAR(static_cast<int>((Blended >> 16) & 255), 0x80 + (0xFF - 0x80) / 2, 2);
  EXPECT_EQ(Got[8] & 0x00FFFFFFu, 0x000000u);  // green times red: black
  EXPECT_EQ(Got[16], 0xFF808080u);             // nothing drawn
  EXPECT_EQ(Got[24], 0xFF808080u);

  // Shading between corners, without a texture: the diffuse colour passes.
  ASSERT_EQ(Device->setRenderState(d3d::RenderState::AlphaBlendEnable, 0), d3d::Result::Ok);
  ASSERT_EQ(Device->setTexture(0, nullptr), d3d::Result::Ok);
  d3d::Surface* Ramp = Target(5, 1);
  Draw({Vertex(0, 0, 0xFF000000u), Vertex(4, 0, 0xFF0000FFu), Vertex(4, 1, 0xFF0000FFu), Vertex(4, 1, 0xFF0000FFu),
        Vertex(0, 1, 0xFF000000u), Vertex(0, 0, 0xFF000000u)});
  Got = Read(Ramp, 5, 1);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<int>(Got[static_cast<size_t>(k)] & 255), 255 * k / 4, 1) << k;
}

// Locks reach only dynamic textures, cut to them, and only the locked area
// changes; vertex buffers feed drawPrimitive within their bounds; resources
// beyond the budget are refused.
TEST_F(Direct3D9Test, LocksStreamsAndBudget) {
  Start();
  std::unique_ptr<d3d::Texture> Page = Picture(4, 4, std::vector<uint32_t>(16, BLUE));
  d3d::LockedRect Locked;
  const d3d::Rect Area{2, 1, 9, 2};
  ASSERT_EQ(Page->lockRect(0, Locked, &Area, d3d::LOCK_NOSYSLOCK), d3d::Result::Ok);
  d3d::LockedRect Again;
  EXPECT_EQ(Page->lockRect(0, Again, &Area, 0), d3d::Result::InvalidCall);  // locked already
  static_cast<uint32_t*>(Locked.Bits)[0] = RED;
  static_cast<uint32_t*>(Locked.Bits)[1] = GREEN;
  ASSERT_EQ(Page->unlockRect(0), d3d::Result::Ok);
  EXPECT_EQ(Page->unlockRect(0), d3d::Result::InvalidCall);
  d3d::Surface* Level = nullptr;
  ASSERT_EQ(Page->surfaceLevel(0, &Level), d3d::Result::Ok);
  const std::vector<uint32_t> Got = Read(Level, 4, 4);
  EXPECT_EQ(Got[4 + 1], BLUE);
  EXPECT_EQ(Got[4 + 2], RED);
  EXPECT_EQ(Got[4 + 3], GREEN);
  EXPECT_EQ(Page->surfaceLevel(1, &Level), d3d::Result::InvalidCall);

  d3d::Surface* S = Target(4, 4);
  EXPECT_EQ(Targets.back()->lockRect(0, Locked, nullptr, 0), d3d::Result::InvalidCall);
  EXPECT_EQ(Device->setRenderTarget(0, nullptr), d3d::Result::InvalidCall);

  std::unique_ptr<d3d::VertexBuffer> Buffer;
  const std::vector<d3d::ScreenVertex> Q = Quad(0, 0, 4, 4, RED);
  const unsigned Bytes = static_cast<unsigned>(Q.size() * sizeof(d3d::ScreenVertex));
  ASSERT_EQ(Device->createVertexBuffer(Bytes, d3d::USAGE_DYNAMIC | d3d::USAGE_WRITEONLY, d3d::SCREEN_VERTEX_FVF,
                                       d3d::Pool::Default, Buffer),
            d3d::Result::Ok);
  void* Data = nullptr;
  EXPECT_EQ(Buffer->lock(Bytes, 1, &Data, 0), d3d::Result::InvalidCall);
  ASSERT_EQ(Buffer->lock(0, 0, &Data, d3d::LOCK_DISCARD), d3d::Result::Ok);
  std::memcpy(Data, Q.data(), Bytes);
  ASSERT_EQ(Buffer->unlock(), d3d::Result::Ok);
  ASSERT_EQ(Device->setTexture(0, nullptr), d3d::Result::Ok);
  ASSERT_EQ(Device->setStreamSource(0, Buffer.get(), 0, sizeof(d3d::ScreenVertex)), d3d::Result::Ok);
  ASSERT_EQ(Device->beginScene(), d3d::Result::Ok);
  EXPECT_EQ(Device->drawPrimitive(d3d::PrimitiveType::TriangleList, 1, 2), d3d::Result::InvalidCall);
  EXPECT_EQ(Device->drawPrimitive(d3d::PrimitiveType::TriangleList, 0, 2), d3d::Result::Ok);
  EXPECT_EQ(Device->beginScene(), d3d::Result::InvalidCall);
  ASSERT_EQ(Device->endScene(), d3d::Result::Ok);
  EXPECT_EQ(Device->drawPrimitive(d3d::PrimitiveType::TriangleList, 0, 2), d3d::Result::InvalidCall);  // no scene
  EXPECT_EQ(Read(S, 4, 4), std::vector<uint32_t>(16, RED));

  d3d::GetFaults().VideoMemoryBudget = 1024;  // 128 bytes in use
  std::unique_ptr<d3d::Texture> Big;
  EXPECT_EQ(Device->createTexture(64, 64, 1, d3d::USAGE_DYNAMIC, d3d::Format::A8R8G8B8, d3d::Pool::Default, Big),
            d3d::Result::OutOfVideoMemory);
  EXPECT_EQ(Device->createTexture(8, 8, 1, d3d::USAGE_DYNAMIC, d3d::Format::A8R8G8B8, d3d::Pool::Default, Big),
            d3d::Result::Ok);
}

// A lost device draws nothing without complaint and cannot present; once it
// may be reset, the reset needs every resource released and brings it back.
TEST_F(Direct3D9Test, LostDevicesAndTheirReset) {
  Start();
  d3d::Surface* S = Target(4, 4);
  ASSERT_EQ(Device->colorFill(S, nullptr, BLUE), d3d::Result::Ok);
  d3d::LoseAllDevices();
  EXPECT_EQ(Device->testCooperativeLevel(), d3d::Result::DeviceLost);
  EXPECT_EQ(Device->colorFill(S, nullptr, RED), d3d::Result::Ok);
  Draw(Quad(0, 0, 4, 4, RED));
  EXPECT_EQ(Device->present(nullptr, nullptr), d3d::Result::DeviceLost);
  d3d::PresentParameters P = Windowed();
  EXPECT_EQ(Device->reset(P), d3d::Result::DeviceLost);
  EXPECT_EQ(Read(S, 4, 4), std::vector<uint32_t>(16, BLUE));

  d3d::LetLostDevicesReset();
  EXPECT_EQ(Device->testCooperativeLevel(), d3d::Result::DeviceNotReset);
  EXPECT_EQ(Device->reset(P), d3d::Result::InvalidCall);  // the texture still exists
  Targets.clear();
  EXPECT_EQ(Device->reset(P), d3d::Result::Ok);
  EXPECT_EQ(Device->testCooperativeLevel(), d3d::Result::Ok);
  EXPECT_EQ(Device->present(nullptr, nullptr), d3d::Result::Ok);
}

// Present copies the back buffer into the window the right way up.
TEST_F(Direct3D9Test, PresentShowsTheBackBuffer) {
  Window->show();
  Start();
  d3d::Surface* Back = nullptr;
  ASSERT_EQ(Device->backBuffer(0, &Back), d3d::Result::Ok);
  ASSERT_EQ(Device->setRenderTarget(0, Back), d3d::Result::Ok);
  const d3d::Rect Top{0, 0, 64, 24}, Bottom{0, 24, 64, 48};
  platform::EventLoop Loop;
  platform::window::RgbImage Shot;
  auto At = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 3;
    return (Shot.rgb[i] << 16) | (Shot.rgb[i + 1] << 8) | Shot.rgb[i + 2];
  };
  // Until the whole picture shows: the X server may not have mapped the
  // window yet, and another test's window on the same display may cover
  // part of it for a while.
  Loop.RunUntil(
      [&] {
        Device->colorFill(Back, &Top, RED);
        Device->colorFill(Back, &Bottom, BLUE);
        EXPECT_EQ(Device->present(nullptr, nullptr), d3d::Result::Ok);
        return Window->capture(Shot) && Shot.width == 64 && Shot.height == 48 && At(10, 5) == 0xFF0000 &&
               At(10, 40) == 0x0000FF;
      },
      60000);
  if (Shot.width == 0) GTEST_SKIP() << "the window system cannot be read back";
  ASSERT_EQ(Shot.height, 48);
  EXPECT_EQ(At(10, 5), 0xFF0000);
  EXPECT_EQ(At(10, 40), 0x0000FF);
}

}  // namespace

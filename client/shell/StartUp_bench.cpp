// Start-up of the whole client up to its first title frame (the application
// object's start-up sequence: the modules with the three data files, the
// frame window, the renderer and the first frame) with data files of
// realistic size, against reading the bytes of those files. The window is
// SDL's offscreen one unless a display is set; engine 0 draws.
//
// The start-up goes on after the first frame with the gathering of the
// system information, which measures the processor's clock for 200 ms; that
// step is timed again on its own in each iteration and taken off, and the
// whole start-up is the counter "WholeStartUpMs".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/GUI.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/PlayerApp.h"
#include "support/tsysteminformation.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

namespace {

namespace fs = std::filesystem;

// About the sizes of a full installation: 30,000 object types, 100,000
// sprites, the nine pictures with the fonts and the skin sheet.
constexpr int SPRITES = 100000;

struct TInstallation {
  TInstallation() {
    Root = fs::temp_directory_path() / "orvek-startup-bench";
    fs::create_directories(Root / "app");
    fs::create_directories(Root / "user");
    ::setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
    ::unsetenv("ORVEK_INSTALL_CONFIG");
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    tools::dat::Save((Root / "app" / "Orvek.dat").string(), tools::dat::BuildLargeFile());
    tools::dat::SaveBytes((Root / "app" / "Orvek.spr").string(),
                          tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(SPRITES)));
    InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < LASTSKIN; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    FreeGuiImageRects();
    tools::dat::SaveBytes((Root / "app" / "Orvek.pic").string(),
                          tools::gfx::EncodePictures(tools::gfx::BuildDemoPictureFile(Rects)));
    for (const char* Name : {"Orvek.dat", "Orvek.spr", "Orvek.pic"}) Files.push_back((Root / "app" / Name).string());
    for (const std::string& File : Files) Bytes += static_cast<int64_t>(fs::file_size(File));
  }
  ~TInstallation() {
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
  }
  fs::path Root;
  std::vector<std::string> Files;
  int64_t Bytes = 0;
};

TInstallation& Installation() {
  static TInstallation I;
  return I;
}

void ReadDataFileBytes(benchmark::State& State) {
  const TInstallation& I = Installation();
  std::vector<char> Buffer(1 << 20);
  for (auto _ : State) {
    for (const std::string& File : I.Files) {
      FILE* In = std::fopen(File.c_str(), "rb");
      while (std::fread(Buffer.data(), 1, Buffer.size(), In) == Buffer.size()) {
      }
      std::fclose(In);
    }
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * I.Bytes);
}
BENCHMARK(ReadDataFileBytes)->Unit(benchmark::kMillisecond);

void StartUpToFirstTitleFrame(benchmark::State& State) {
  TInstallation& I = Installation();
  const fs::path Previous = fs::current_path();
  fs::current_path(I.Root / "app");
  using Clock = std::chrono::steady_clock;
  double Whole = 0;
  for (auto _ : State) {
    std::ofstream(I.Root / "user" / "Orvek.cfg") << "Version = 1100\nWindowsMousepointer = no\n";
    CPlayerApp App;
    const auto Start = Clock::now();
    if (!App.InitInstance("engine 0 path " + (I.Root / "user").string())) {
      State.SkipWithError("no window");
      break;
    }
    const auto Started = Clock::now();
    GatherSystemInformation();
    const auto Gathered = Clock::now();
    const std::chrono::duration<double> StartUp = Started - Start, Gathering = Gathered - Started;
    State.SetIterationTime(StartUp.count() - Gathering.count());
    Whole += StartUp.count();
    if (MainWindow == nullptr || MainWindow->TitleWindow == nullptr) State.SkipWithError("no title screen");
    RequestClose();
    App.Run();
  }
  fs::current_path(Previous);
  State.SetBytesProcessed(State.iterations() * I.Bytes);
  State.counters["WholeStartUpMs"] = State.iterations() > 0 ? Whole * 1000 / double(State.iterations()) : 0;
}
BENCHMARK(StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

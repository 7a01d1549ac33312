// Start-up of the whole client up to its first title frame (the application
// object's start-up sequence: the modules with the three data files, the
// frame window, the renderer and the first frame) with data files of
// realistic size, against reading the bytes of those files. The window is
// SDL's offscreen one unless a display is set; engine 0 draws.
#include <benchmark/benchmark.h>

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
  for (auto _ : State) {
    std::ofstream(I.Root / "user" / "Orvek.cfg") << "Version = 1100\nWindowsMousepointer = no\n";
    CPlayerApp App;
    if (!App.InitInstance("engine 0 path " + (I.Root / "user").string())) {
      State.SkipWithError("no window");
      break;
    }
    State.PauseTiming();
    if (MainWindow == nullptr || MainWindow->TitleWindow == nullptr) State.SkipWithError("no title screen");
    RequestClose();
    App.Run();
    State.ResumeTiming();
  }
  fs::current_path(Previous);
  State.SetBytesProcessed(State.iterations() * I.Bytes);
}
BENCHMARK(StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

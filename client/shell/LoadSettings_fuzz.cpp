// Loads arbitrary bytes as the settings file. Every input loads (the
// defaults when it is unreadable, whose bytes are then kept as the
// unreadable copy); a file that loaded is saved, and the saved file loads
// again and saves to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/SettingsFile.h"
#include "shell/SettingsFixture.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/ScratchUserFolder.h"

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& Path, const uint8_t* Data, size_t Size) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratchUserFolder Scratch("settings-fuzz");
  if (Size > (1u << 16)) return 0;
  const std::string Path = GetFilePath(SETTINGS_FILE, false);
  const std::string Unreadable = GetUserFilePath(UNREADABLE_SETTINGS_FILE);
  std::filesystem::remove(Unreadable);
  WriteAll(Path, Data, Size);
  ResetSettingsToProgramStart();
  int Version = 0;
  const bool Loaded = LoadSettings(Version);
  Require(SettingsLoaded);
  if (!Loaded) {
    Require(Settings.AttackMode == 2 && Settings.Engine == -1);
    Require(ReadAll(Unreadable) == std::string(reinterpret_cast<const char*>(Data), Size));
    return 0;
  }
  SaveSettings();
  const std::string First = ReadAll(Path);
  ResetSettingsToProgramStart();
  Version = 0;
  Require(LoadSettings(Version));
  Require(Version == SETTINGS_FILE_VERSION);
  SaveSettings();
  Require(ReadAll(Path) == First);
  return 0;
}

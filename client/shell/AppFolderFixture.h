// A scratch folder for tests that run the whole client: "app" holds the test
// world's "Orvek.dat", "Orvek.spr" and "Orvek.pic", "user" is empty, and the
// download cache lies beside them. The caller removes the folder. And the
// state that one run of the client leaves behind in the process, reset
// before the next.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "chat/Talk.h"
#include "graphics/GraphicsFixture.h"
#include "gui/ActionState.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/MessageQueue.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/NWin32Exception.h"
#include "shell/SettingsFixture.h"
#include "shell/Status.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "world/Creatures.h"
#include "world/Inventory.h"
#include "world/Map.h"

// What a run of the client leaves behind that the start of a program takes
// as given.
inline void ResetClientRun() {
  ForceClose = false;
  ConsoleChanged = ConsoleRelayout = false;
  QuestLogRequestPending = false;
  PendingQuestLine = -1;
  ReconnectPending = false;
  ResetSettingsToProgramStart();
  // The start-up offers the error reports it finds in a dialog.
  ClearErrorReports();
  ClearPacketTypes();
  ResetCrashReportPreparation();
  ResetGUIBoundary();
  ResetInputRouting();
  ResetPumpThrottle();
  GUIMessageQueue.ClearMessages();
  SetActionState(ACTIONSTATE_NONE);
  SetConnectionState(OFFLINE);
  // The world a run entered (the map, its creatures, the body positions,
  // containers and trade offers): a game screen drawn after it would draw
  // their objects without the object types that run had loaded.
  ClearMap();
  ClearCreatureTable();
  ResetInventory();
}

inline std::filesystem::path MakeAppFolder(const std::string& Prefix) {
  namespace fs = std::filesystem;
  ResetClientRun();
  const fs::path Root = fs::temp_directory_path() / (Prefix + std::to_string(std::random_device()()) + "-" +
                                                     std::to_string(std::random_device()()));
  fs::create_directories(Root / "app");
  fs::create_directories(Root / "user");
  ::setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
  ::unsetenv("ORVEK_INSTALL_CONFIG");
  tools::dat::world::SaveTestWorld((Root / "app" / "Orvek.dat").string());
  tools::dat::SaveBytes((Root / "app" / "Orvek.spr").string(),
                        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
  tools::dat::SaveBytes((Root / "app" / "Orvek.pic").string(),
                        tools::gfx::EncodePictures(tools::gfx::BuildDemoPictureFile(GraphicsFixture::SkinRects())));
  return Root;
}

// Test support of the game-phase dispatch's fuzz target and benchmark: the
// client started once as a run meets the game server (the test world's
// object types, the map, the standard pictures, a main window, talk, the
// connection's key), and everything that packets fill put back as after
// that start, so that each input or round begins alike.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "chat/ConsoleTabs.h"
#include "chat/Talk.h"
#include "graphics/Graphics.h"
#include "gui/GUI.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/QuestLog.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "shell/Status.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "support/ErrorReports.h"
#include "support/Paths.h"
#include "support/ScratchUserFolder.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Inventory.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace dispatch_client {

// The connection's key.
inline const uint8_t KEY[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Starts the client in a scratch folder named after Name, which goes when
// the program ends; the main window shows the title screen.
inline void StartClient(const std::string& Name) {
  static struct TFolder {
    std::filesystem::path Path;
    ~TFolder() {
      std::error_code Ignored;
      if (!Path.empty()) std::filesystem::remove_all(Path, Ignored);
    }
  } Folder;
  Folder.Path = GetScratchBase() / ("orvek-" + Name + "-" + std::to_string(getpid()));
  const std::filesystem::path& Root = Folder.Path;
  std::filesystem::create_directories(Root / "user");
  setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
  InitPaths((Root / "user").c_str());
  tools::dat::world::SaveTestWorld((Root / "Orvek.dat").string());
  LoadObjectTypes((Root / "Orvek.dat").c_str());
  InitMap();
  InitInventory();
  InitPlayerData();
  SetSymmetricKey(KEY);
  SetFrameSink([](const uint8_t*, int Length) { return Length; });
  ObjectTypesReloaded = true;
  SpritesReloaded = true;
  InitGUILook();
  InitGuiImageRects();
  // The game screen's windows measure their texts with the fonts.
  std::vector<tools::gfx::SkinRect> Rects;
  for (int Skin = 0; Skin < NumberOfSkins; ++Skin)
    Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
  FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", Root.c_str());
  tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                        tools::gfx::EncodePictures(tools::gfx::BuildPictureFile(Rects)));
  LoadPictureFile();
  MainWindow = new CMainWindow(600, 500);
  InitTalk();
}

// Talk as after the start: no channel buffers, no NPC answer, empty buffers.
inline void ResetTalkState() {
  for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i)
    if (TConsoleFilter* Entry = ConsoleFilterList.at(i)) CloseChannelBuffer(Entry->Target);
  ClearVIPNameList();
  TMessageStorage::destroyInstance();
  ResetTalk();
}

// What packets filled, as after the start.
inline void ResetClient() {
  GUIMessageQueue.ClearMessages();
  ClearErrorReports();
  DeleteErrorFile();
  ClearMap();
  PlayerPositionX = PlayerPositionY = PlayerPositionZ = 0;
  ClearCreatureTable();
  ResetInventory();
  ResetAutomapCache();
  ResetTalkState();
  ResetMarket();
  ClearQuestLines();
  TBuddyManager::getInstance().clear();
  TIngameShopManager::getInstance()->setCategories({});
  LoginChallengeAnswered = false;
  // The crash report names the last packet types: a ring of zeros shows
  // only what follows.
  for (int i = 0; i < PACKET_TYPE_RING_SIZE; ++i) RecordPacketType(0);
}

}  // namespace dispatch_client

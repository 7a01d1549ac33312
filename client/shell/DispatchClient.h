// Test support of the game-phase dispatch's fuzz target and benchmark: the
// client started once as a run meets the game server (the default settings,
// the test world's object types and sprites, the map, the standard pictures,
// a main window, talk, the connection's key), a renderer for the frames the
// pump draws, the dialogs that frames opened answered, and everything that
// packets fill put back as after that start, so that each input or round
// begins alike.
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
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/QuestLog.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/Status.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/ScratchUserFolder.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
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

// The account a game login is sent for: Modulus installed, one active
// character and its session key; forgotten again by ForgetGameLoginAccount.
inline void SetUpGameLoginAccount(const std::string& Modulus) {
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.PublicModulus = Modulus;
  SetInstallSettings(Install);
  TAccountManager& Account = TAccountManager::getInstance();
  Account.clearCharacters();
  Account.addCharacter("Lady Test", "Orvania", 0, THostData());
  Account.setActiveCharacter(0);
  Account.setSessionKey("4f2a9c");
}

inline void ForgetGameLoginAccount() {
  TAccountManager& Account = TAccountManager::getInstance();
  Account.clearCharacters();
  Account.setSessionKey("");
  SetInstallSettings(GetDefaultInstallSettings());
}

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
  SetDefaultSettings();
  // Present does not wait for a frame rate.
  Settings.ConfineFramerate = 250;
  Settings.ViewMode = WINDOWED_MODE;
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
  // The map view draws the objects' sprites.
  tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
  LoadSpriteFile();
  MainWindow = new CMainWindow(600, 500);
  InitTalk();
}

// The renderer the pump's frames are drawn with: Engine draws into Window
// (null for a surface that needs none, such as the recording surface).
inline void StartRenderer(CSurface* Engine, TWindowHandle Window) {
  ControlWindow = Window;
  SetSurfaceMaker([Engine](int) { return Engine; });
  GetCurrentSurface()->InitSurfaces();
  InitVideoCaches();
}

// The pump's passes as the idle loop runs them until the next frame
// arrives: until a pass leaves nothing it could take (the queue empty, or a
// window open that holds it), at most Limit passes. The number run.
template <typename Pass>
int PumpUntilIdle(Pass&& RunPass, int Limit) {
  int Passes = 0;
  do {
    RunPass();
    ++Passes;
  } while (Passes < Limit && ModalWindow == nullptr && !GUIMessageQueue.IsEmpty());
  return Passes;
}

// Answers what the frames opened: while a modal window is open or messages
// wait, the window ends itself (as Escape or a button ends it) and Pass runs
// the pump's next pass, at most Limit passes. Whatever is left then (a
// message that queues itself again) is closed and dropped. The number of
// passes run.
template <typename Pass>
int AnswerDialogs(Pass&& RunPass, int Limit) {
  int Passes = 0;
  for (; Passes < Limit && (ModalWindow != nullptr || !GUIMessageQueue.IsEmpty()); ++Passes) {
    if (ModalWindow != nullptr) SetActionState(ACTIONSTATE_NONE);
    RunPass();
  }
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  GUIMessageQueue.ClearMessages();
  return Passes;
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
  // What the pump and the frame and event boundary remember.
  LastMessageType = 0;
  ResetGUIBoundary();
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

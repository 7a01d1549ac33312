// Test support of the receive-function tests: a temporary user folder and
// application folder with the test world's "Orvek.dat" (written by the
// tools), the world model started, and helpers that compare the client's
// map window with the test server's world, field by field.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "graphics/FakeFonts.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"
#include "protocol/AccountManager.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/ProtocolFixture.h"
#include "protocol/Liveness.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "sidepanel/ContentWindows.h"
#include "support/Paths.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/GameWire.h"
#include "world/Animation.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Effects.h"
#include "world/Inventory.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/tcontainerview.h"
#include "world/Walking.h"

namespace protocol_test {

namespace game = tools::game;
namespace w = tools::dat::world;

constexpr uint32_t PLAYER_ID = 0x10000001;

class TGameWorldTest : public TProtocolTest {
 protected:
  // The console and the dialogs measure their texts.
  TFakeFonts FakeFonts;

  void SetUp() override {
    TProtocolTest::SetUp();
    std::random_device Random;
    Root = std::filesystem::temp_directory_path() /
           ("orvek-game-" + std::to_string(Random()) + "-" + std::to_string(Random()));
    std::filesystem::create_directories(Root / "user");
    std::filesystem::create_directories(Root / "app");
    char Buffer[4096];
    ASSERT_NE(getcwd(Buffer, sizeof(Buffer)), nullptr);
    OldFolder = Buffer;
    ASSERT_EQ(chdir((Root / "app").c_str()), 0);
    setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
    InitPaths((Root / "user").c_str());
    w::SaveTestWorld(GetFilePath(OBJECTDATA_FILE, false));
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    AnimationClock = 1000;
    InitMap();
    InitInventory();
    InitPlayerData();
    SetPlayerID(PLAYER_ID);
    RegisterTalkTextSink();
    GUIMessageQueue.ClearMessages();
    ObjectTypesReloaded = true;
    SpritesReloaded = true;
    // Requests an earlier test sent that no answer closed, the characters it
    // listed and the reconnection it left waiting.
    QuestLogRequestPending = false;
    PendingQuestLine = -1;
    TAccountManager::getInstance().clearCharacters();
    TAccountManager::getInstance().setActiveCharacter(-1);
    ReconnectPending = false;
  }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    delete MainWindow;
    MainWindow = nullptr;
    FreeGuiImageRects();
    FreeGraphics();
    ClearMap();
    ResetInventory();
    ClearCreatureTable();
    ResetAutomapCache();
    FreeObjectTypes();
    EXPECT_EQ(chdir(OldFolder.c_str()), 0);
    std::error_code Error;
    std::filesystem::remove_all(Root, Error);
    TProtocolTest::TearDown();
  }

  // The main window in title mode (the client before the world is entered),
  // or on the game screen with its side columns.
  static void ShowTitleScreen() {
    InitGUILook();
    if (Skins == nullptr) InitGuiImageRects();
    delete MainWindow;
    MainWindow = new CMainWindow(600, 500);
  }
  static void ShowGameScreen() {
    ShowTitleScreen();
    LoadGameScreenGraphics();
    MainWindow->setGameMode(true);
  }
  // The standard picture file (fonts and skins) in the application folder,
  // loaded: the game screen's windows measure their texts.
  static void LoadGameScreenGraphics() {
    if (NumberOfPictures > 0) return;  // the fake fonts alone do not count
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
    LoadPictureFile();
  }
  // The body of an open window of the side column, or null.
  template <typename Body>
  static Body* SideBody(int Identifier) {
    if (MainWindow == nullptr || MainWindow->DialogWindow == nullptr) return nullptr;
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(Identifier);
    return Window != nullptr ? dynamic_cast<Body*>(Window->getBody()) : nullptr;
  }

  // Receives one frame of packets through the game-phase steps of the
  // controller's loop, letting errors through (the loop itself turns them
  // into the end of the connection).
  void Receive(const std::vector<TBytes>& Packets) {
    TBytes Payload;
    for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
    int Type = Load(Payload);
    while (Type != -1) {
      if (ConnectionState == CONNECTED_GAME) SetConnectionState(GAME_RECEIVED);
      if (ConnectionState == GAME_RUNNING || ConnectionState == CONNECTED_PENDING ||
          ConnectionState == CHARACTER_DEAD)
        MarkConnectionAlive(Type);
      const TPacketHandler Handler = GetGamePacketHandler(Type);
      if (Handler == nullptr)
        throw TMyException(__FILE__, __LINE__, "unknown packet type during game", "Type", Type, "", 0, "");
      Handler(Type);
      Type = GetCommand();
    }
  }
  void Receive(const TBytes& Packet) { Receive(std::vector<TBytes>{Packet}); }
  // The innermost text of the error that receiving raises.
  std::string ReceiveError(const TBytes& Packet) {
    return FailureOf([&] { Receive(Packet); });
  }
  std::string ReceiveMessage(const TBytes& Packet) {
    return MessageOf([&] { Receive(Packet); });
  }

  // The client's objects of window field (rx, ry, rz) in stack order, as
  // (type, data) pairs.
  static std::vector<std::pair<int, int>> FieldObjects(int rx, int ry, int rz) {
    std::vector<std::pair<int, int>> Objects;
    const int Count = GetMapPoint(rx, ry, rz).getObjectCount();
    for (int i = 0; i < Count; ++i) {
      const TObjectInstance Object = GetFieldObject(rx, ry, rz, i);
      Objects.emplace_back(Object.Type, Object.Data);
    }
    return Objects;
  }
  // What the server's field looks like on the client.
  static std::vector<std::pair<int, int>> Expected(const game::TField* Field) {
    std::vector<std::pair<int, int>> Objects;
    if (Field == nullptr) return Objects;
    for (const game::TThing& Thing : Field->Things) {
      if (const auto* Object = std::get_if<game::TObjectThing>(&Thing))
        Objects.emplace_back(Object->Type, Types.HasData(Object->Type) ? Object->Data : 0);
      else
        Objects.emplace_back(CREATURE, int(std::get<game::TCreatureThing>(Thing).Id));
    }
    if (Objects.size() > OBJECTS_PER_POINT) Objects.resize(OBJECTS_PER_POINT);
    return Objects;
  }
  // Every field of the window floors the player sees matches the server's
  // world; the other window floors are empty. Returns the mismatches.
  static int CompareWindow(const game::TWorldMap& World) {
    int Mismatches = 0;
    const game::TPosition Player{uint16_t(PlayerPositionX), uint16_t(PlayerPositionY), uint8_t(PlayerPositionZ)};
    const std::vector<int> Floors = game::ReadFloors(PlayerPositionZ);
    for (int rz = 0; rz < MAPSIZE_Z; ++rz) {
      const bool Seen = std::find(Floors.begin(), Floors.end(), rz) != Floors.end();
      for (int rx = 0; rx < MAPSIZE_X; ++rx) {
        for (int ry = 0; ry < MAPSIZE_Y; ++ry) {
          const auto Want = Seen ? Expected(World.Find(game::WindowToWorld(Player, rx, ry, rz)))
                                 : std::vector<std::pair<int, int>>{};
          if (FieldObjects(rx, ry, rz) != Want) {
            ++Mismatches;
            ADD_FAILURE() << "field (" << rx << "," << ry << "," << rz << ")";
          }
        }
      }
    }
    return Mismatches;
  }

  static inline const game::TTypeTable Types = game::TTypeTable::TestWorld();
  std::filesystem::path Root;
  std::string OldFolder;
};

}  // namespace protocol_test

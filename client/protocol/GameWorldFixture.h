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
#include "protocol/Liveness.h"
#include "protocol/MessageQueue.h"
#include "protocol/PacketTables.h"
#include "protocol/PremiumManager.h"
#include "protocol/ProtocolFixture.h"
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
#include "world/Walking.h"
#include "world/tcontainerview.h"

namespace protocol_test {

namespace game = tools::game;
namespace w = tools::dat::world;

constexpr uint32_t PLAYER_ID = 0x10000001;

// A brown backpack with id Id: Objects gold coins counted 1, 2, 3 and so on
// on the page that starts at First, Slots a page, out of Total.
inline game::TContainerPacket Backpack(uint8_t Id, uint8_t Slots, uint16_t Total, uint16_t First, int Objects) {
  game::TContainerPacket P;
  P.Id = Id;
  P.Icon = game::Object(w::Backpack);
  P.Name = "brown backpack";
  P.SlotsPerPage = Slots;
  P.Total = Total;
  P.FirstIndex = First;
  P.Pagination = 1;
  for (int i = 0; i < Objects; ++i) P.Objects.push_back(game::Object(w::GoldCoin, uint8_t(i + 1)));
  return P;
}
inline TContainerView* ContainerView(int Id) { return TContainerViewManager::getInstance()->FindView(Id); }
// The counts of container Id's shown page, in order.
inline std::vector<int> ContainerPage(int Id) {
  std::vector<int> Data;
  TContainerView* V = ContainerView(Id);
  for (int i = 0; i < V->getNumberOfObjects(); ++i) Data.push_back(V->GetObject(V->getIndexOfFirstObject() + i).Data);
  return Data;
}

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
    // Requests an earlier test sent that no answer closed and the characters
    // it listed.
    QuestLogRequestPending = false;
    PendingQuestLine = -1;
    TAccountManager::getInstance().clearCharacters();
    TAccountManager::getInstance().setActiveCharacter(-1);
    // The store link and reminder a server gave an earlier test.
    TPremiumManager& Premium = *TPremiumManager::getInstance();
    Premium.setStoreLink(0);
    Premium.setReminderStart(0);
    Premium.setReminderDuration(0);
  }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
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

  // Receives one frame of packets through the game-phase steps of the
  // controller's loop and the game-phase table, letting errors through (the
  // loop itself turns them into the end of the connection).
  void Receive(const std::vector<TBytes>& Packets) {
    TBytes Payload;
    for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
    int Type = Load(Payload);
    while (Type != -1) {
      if (ConnectionState == CONNECTED_GAME) SetConnectionState(GAME_RECEIVED);
      if (ConnectionState == GAME_RUNNING || ConnectionState == CONNECTED_PENDING || ConnectionState == CHARACTER_DEAD)
        MarkConnectionAlive(Type);
      DispatchGamePacket(Type);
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
          const auto Want =
              Seen ? Expected(World.Find(game::WindowToWorld(Player, rx, ry, rz))) : std::vector<std::pair<int, int>>{};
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

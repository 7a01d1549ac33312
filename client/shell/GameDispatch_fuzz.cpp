// The game-phase packet dispatch on arbitrary server input: the first byte
// picks the connection state, the rest is the payload of one frame (any
// number of packets) encrypted with the connection's key. Every error must
// end the connection through the controller, never the program, and leave
// nothing leaking.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchUserFolder.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "gui/GUI.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "shell/Preferences.h"
#include "sidepanel/ContentWindowsCombat.h"
#include "sidepanel/ContentWindowsPremium.h"
#include "support/Paths.h"
#include "support/Utils.h"
#include "shell/Status.h"
#include "store/Market.h"
#include "tools/codec/FrameCodec.h"
#include "graphics/Graphics.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Inventory.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

const uint8_t KEY[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void Setup() {
  // The folder goes when the program ends.
  static struct TFolder {
    std::filesystem::path Path =
        GetScratchBase() / ("orvek-dispatch-fuzz-" + std::to_string(getpid()));
    ~TFolder() {
      std::error_code Ignored;
      std::filesystem::remove_all(Path, Ignored);
    }
  } Folder;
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
  tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false), tools::gfx::EncodePictures(tools::gfx::BuildPictureFile(Rects)));
  LoadPictureFile();
  MainWindow = new CMainWindow(600, 500);
  InitTalk();
}

// Talk as after start-up: no channel buffers, no NPC answer, empty buffers.
void ResetTalkState() {
  for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i)
    if (TConsoleFilter* Entry = ConsoleFilterList.at(i)) CloseChannelBuffer(Entry->Target);
  TMessageStorage::destroyInstance();
  ResetTalk();
}

const int States[] = {GAME_RUNNING, CONNECTED_PENDING, CHARACTER_DEAD, GAME_RECEIVED};

// The screen as a build leaves it: every component of the tree (in order,
// with its place and size) and the state packets change inside windows
// without adding or removing one. Equal snapshots mean the screen is the one
// the last build made, so the next input may reuse it instead of building
// it again.
struct TScreenSnapshot {
  bool GameMode = false;
  std::vector<const CGUIComponent*> Components;
  std::vector<TRect> Rects;
  int64_t QuietUntilTick = 0;
  bool ConsoleInput = false;
  bool StoreHighlighted = false;
  bool ExpertChecked = false;

  bool operator==(const TScreenSnapshot& Other) const {
    return GameMode == Other.GameMode && Components == Other.Components && Rects == Other.Rects &&
           QuietUntilTick == Other.QuietUntilTick && ConsoleInput == Other.ConsoleInput &&
           StoreHighlighted == Other.StoreHighlighted && ExpertChecked == Other.ExpertChecked;
  }
};

void CollectComponents(CGUIComposite* Composite, TScreenSnapshot& Snapshot) {
  for (CGUIComponent* Child = Composite->getFirstChild(); Child != nullptr; Child = Child->getNext()) {
    Snapshot.Components.push_back(Child);
    Snapshot.Rects.push_back(Child->getRect());
    if (auto* Inner = dynamic_cast<CGUIComposite*>(Child)) CollectComponents(Inner, Snapshot);
  }
}

void TakeSnapshot(TScreenSnapshot& Snapshot) {
  Snapshot.Components.clear();
  Snapshot.Rects.clear();
  Snapshot.GameMode = MainWindow->GameMode;
  CollectComponents(MainWindow, Snapshot);
  CConsoleWindow* Console = MainWindow->ConsoleWindow;
  Snapshot.QuietUntilTick = Console != nullptr ? Console->QuietUntilTick : 0;
  Snapshot.ConsoleInput = Console != nullptr && Console->getInputActive();
  CStoreButtonWindow* Store = MainWindow->FixedDialogWindow != nullptr ? MainWindow->getStoreButtonWindow() : nullptr;
  Snapshot.StoreHighlighted = Store != nullptr && Store->Highlighted;
  CCombatButtonWindow* Combat = MainWindow->FixedDialogWindow != nullptr ? MainWindow->getCombatButtonWindow() : nullptr;
  Snapshot.ExpertChecked = Combat != nullptr && Combat->ExpertToggle->Checked;
}

// The title screen and the game screen, each in a main window of its own,
// as a fresh build makes them from the settings of the start. The one wanted
// becomes MainWindow; it is built again only when the last input changed it.
void ShowScreen(bool Game) {
  static const TSettings StartSettings = Settings;
  static CMainWindow* Windows[2] = {MainWindow, new CMainWindow(600, 500)};
  static TScreenSnapshot Built[2];
  static bool Valid[2] = {false, false};
  static TScreenSnapshot Now;
  MainWindow = Windows[Game];
  if (Valid[Game]) {
    TakeSnapshot(Now);
    if (Now == Built[Game] && Now.GameMode == Game) return;
  }
  // The layout of the screen the input changed is not recorded: the new one
  // opens the windows of the start.
  MainWindow->GameMode = false;
  Settings.OpenDialogs = StartSettings.OpenDialogs;
  MainWindow->setGameMode(Game);
  TakeSnapshot(Built[Game]);
  Valid[Game] = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = (Setup(), true);
  (void)Ready;
  if (Size == 0 || Size > 60000) return 0;
  SetConnectionState(States[Data[0] % 4]);
  // The title screen, or the game screen of this connection.
  ShowScreen((Data[0] & 4) != 0);
  MainWindow->InGame = (Data[0] & 4) != 0;
  SetPlayerID(0x10000001);
  const tools::codec::TKey Key = tools::codec::KeyFromBytes(KEY);
  const std::vector<uint8_t> Frame =
      tools::codec::EncodeFrame(Key, std::vector<uint8_t>(Data + 1, Data + Size));
  NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
  NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
  EventPacketReceived();
  // The next input starts from a clean world.
  GUIMessageQueue.ClearMessages();
  ClearErrorReports();
  DeleteErrorFile();
  ClearMap();
  ClearCreatureTable();
  ResetInventory();
  ResetAutomapCache();
  ResetTalkState();
  ResetMarket();
  return 0;
}

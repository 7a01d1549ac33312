// The game-phase packet dispatch on arbitrary server input: the first byte
// picks the connection state (bits 0 and 1), the screen (bit 2) and how
// often the frame arrives in a row (bits 3 to 5: 1 to 8 times), the rest is
// the payload of that frame (any number of packets) encrypted with the
// connection's key. After each arrival the pump runs one pass, as the idle
// pass does: it takes what the frame queued until a window opens, and draws
// a frame on the recording surface. At the end the dialogs that opened end
// themselves and the pump takes what waited behind them (a bounded number
// of passes). Every error must end the connection through the controller,
// or drop its message or frame at the frame and event boundary, never the
// program, and leave nothing leaking; a frame must cost what it carries,
// also when it comes again (the registration gives each input a time and a
// memory limit).
#include <cstdint>
#include <cstring>
#include <vector>

#include "chat/ConsoleTabs.h"
#include "chat/ConsoleWindow.h"
#include "graphics/RecordingSurface.h"
#include "gui/GUI.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/DispatchClient.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/ContentWindowsCombat.h"
#include "sidepanel/ContentWindowsPremium.h"
#include "support/Preferences.h"
#include "support/XTEA.h"
#include "tools/codec/FrameCodec.h"
#include "world/Player.h"

namespace {

using dispatch_client::KEY;

const int States[] = {GAME_RUNNING, CONNECTED_PENDING, CHARACTER_DEAD, GAME_RECEIVED};
// Passes of the pump that answer the dialogs of one input at most.
constexpr int ANSWER_PASSES = 16;

// The screen as a build leaves it: the child lists (each child with its
// place and size) of the windows packets add windows to or take them from,
// and the state packets change inside windows without adding or removing
// one. A screen that still matches is the one the build made, so the next
// input may reuse it instead of building it again. Each window listed is
// owned by one listed before it: while the lists before it match, it is
// alive.
struct TBuiltScreen {
  bool GameMode = false;
  std::vector<CGUIComposite*> Windows;
  // The children of each window in turn, each list ended by a null.
  std::vector<const CGUIComponent*> Children;
  std::vector<TRect> Rects;
  CConsoleWindow* Console = nullptr;
  CStoreButtonWindow* Store = nullptr;
  CCombatButtonWindow* Combat = nullptr;
  const CConsoleTab* Tab = nullptr;
  int64_t QuietUntilTick = 0;
  bool ConsoleInput = false;
  bool StoreHighlighted = false;
  bool ExpertChecked = false;

  void take() {
    GameMode = MainWindow->GameMode;
    Windows.assign({MainWindow});
    Console = MainWindow->ConsoleWindow;
    Store = nullptr;
    Combat = nullptr;
    if (CDialogWindow* Fixed = MainWindow->FixedDialogWindow) {
      Windows.insert(Windows.end(),
                     {MainWindow->FixedDialogFrame, Fixed, MainWindow->DialogWindow, Console, Console->TabWindow});
      CGenericContentWindow* Area = Fixed->FindContentWindow(INVENTORY_WINDOW);
      if (Area == nullptr) Area = Fixed->FindContentWindow(SMALLINVENTORY_WINDOW);
      if (Area != nullptr) {
        auto* Inventory = static_cast<CBaseInventoryWidget*>(Area);
        Store = Inventory->getStoreButtonWindow();
        Combat = Inventory->getCombatButtonWindow();
        Windows.push_back(Inventory);
        if (Combat != nullptr) Windows.push_back(Combat);
        if (Store != nullptr) Windows.push_back(Store);
      }
    }
    Children.clear();
    Rects.clear();
    for (CGUIComposite* Window : Windows) {
      for (CGUIComponent* Child = Window->getFirstChild(); Child != nullptr; Child = Child->getNext()) {
        Children.push_back(Child);
        Rects.push_back(Child->getRect());
      }
      Children.push_back(nullptr);
      Rects.push_back({});
    }
    readState(Tab, QuietUntilTick, ConsoleInput, StoreHighlighted, ExpertChecked);
  }

  void readState(const CConsoleTab*& Shown, int64_t& Quiet, bool& Input, bool& Highlighted, bool& Expert) const {
    Shown = Console != nullptr ? Console->TabWindow->CurrentTab : nullptr;
    Quiet = Console != nullptr ? Console->QuietUntilTick : 0;
    Input = Console != nullptr && Console->getInputActive();
    Highlighted = Store != nullptr && Store->Highlighted;
    Expert = Combat != nullptr && Combat->ExpertToggle->Checked;
  }

  bool unchanged() const {
    if (MainWindow->GameMode != GameMode) return false;
    size_t At = 0;
    for (CGUIComposite* Window : Windows) {
      for (CGUIComponent* Child = Window->getFirstChild(); Child != nullptr; Child = Child->getNext(), ++At)
        if (Children[At] != Child || !(Rects[At] == Child->getRect())) return false;
      if (Children[At++] != nullptr) return false;
    }
    const CConsoleTab* Shown;
    int64_t Quiet;
    bool Input, Highlighted, Expert;
    readState(Shown, Quiet, Input, Highlighted, Expert);
    return Shown == Tab && Quiet == QuietUntilTick && Input == ConsoleInput && Highlighted == StoreHighlighted &&
           Expert == ExpertChecked;
  }
};

// The title screen and the game screen, each in a main window of its own,
// as a fresh build makes them from the settings of the start. The one wanted
// becomes MainWindow and the root window (show); it is built again only when
// the last input changed it. A changed screen goes before the input's lists
// are emptied (forgetChanged), while the buffers its tabs show still exist.
struct TScreens {
  TSettings StartSettings = Settings;
  CMainWindow* Windows[2] = {MainWindow, new CMainWindow(600, 500)};
  TBuiltScreen Built[2];
  bool Valid[2] = {false, false};
  bool Shown = false;

  void show(bool Game) {
    Shown = Game;
    MainWindow = Windows[Game];
    RootWindow = MainWindow;
    if (Valid[Game]) return;
    // The layout of the screen the input changed is not recorded: the new
    // one opens the windows of the start.
    MainWindow->GameMode = false;
    Settings.OpenDialogs = StartSettings.OpenDialogs;
    MainWindow->setGameMode(Game);
    Built[Game].take();
    Valid[Game] = true;
  }

  void forgetChanged() {
    if (Built[Shown].unchanged()) return;
    MainWindow->GameMode = false;
    MainWindow->setGameMode(false);
    Valid[Shown] = false;
  }
};

TScreens& Screens() {
  static TScreens All;
  return All;
}

// The frames the pump draws, whose calls are forgotten after each pass.
CRecordingSurface* Surface = nullptr;

void PumpPass() {
  ProcessGUIMessage();
  Surface->clearCalls();
}

// Writes Payload as one frame into ReceiveBuffer, as a server sends it:
// size, checksum of the enciphered body, body (payload length, payload, zero
// padding to whole blocks) enciphered with the connection's key. Returns the
// frame's length.
int WriteFrame(const uint8_t* Payload, size_t Length) {
  static const TXTEASymmetricKey Cipher = [] {
    TXTEASymmetricKey Key;
    Key.setKey(KEY);
    return Key;
  }();
  uint8_t* Body = ReceiveBuffer + 6;
  const size_t BodySize = (2 + Length + 7) / 8 * 8;
  Body[0] = static_cast<uint8_t>(Length);
  Body[1] = static_cast<uint8_t>(Length >> 8);
  std::memcpy(Body + 2, Payload, Length);
  std::memset(Body + 2 + Length, 0, BodySize - 2 - Length);
  Cipher.encryptBlocks(Body, BodySize / 8);
  const uint32_t Checksum = tools::codec::Adler32(Body, BodySize);
  ReceiveBuffer[0] = static_cast<uint8_t>(BodySize + 4);
  ReceiveBuffer[1] = static_cast<uint8_t>((BodySize + 4) >> 8);
  for (int i = 0; i < 4; ++i) ReceiveBuffer[2 + i] = static_cast<uint8_t>(Checksum >> (8 * i));
  return static_cast<int>(BodySize + 6);
}

}  // namespace

// Without the entropic schedule, whose rare-feature list libFuzzer searches
// once per feature of every input (most of the run's time on a target that
// reaches this much code), the target runs about twice the inputs in the
// same time and reaches more. A flag given on the command line still wins.
extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  static std::vector<char*> Arguments;
  static char Entropic[] = "-entropic=0";
  Arguments.assign(*Argv, *Argv + *Argc);
  Arguments.insert(Arguments.begin() + (*Argc > 0 ? 1 : 0), Entropic);
  Arguments.push_back(nullptr);
  *Argc = static_cast<int>(Arguments.size()) - 1;
  *Argv = Arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = [] {
    dispatch_client::StartClient("dispatch-fuzz");
    Surface = new CRecordingSurface;
    dispatch_client::StartRenderer(Surface, nullptr);
    return true;
  }();
  (void)Ready;
  if (Size == 0 || Size > 60000) return 0;
  SetConnectionState(States[Data[0] % 4]);
  // The title screen, or the game screen of this connection.
  Screens().show((Data[0] & 4) != 0);
  MainWindow->InGame = (Data[0] & 4) != 0;
  SetPlayerID(0x10000001);
  const int Arrivals = 1 + ((Data[0] >> 3) & 7);
  for (int i = 0; i < Arrivals && ConnectionState != OFFLINE; ++i) {
    CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    NextToWrite = CompleteBytes = WriteFrame(Data + 1, Size - 1);
    EventPacketReceived();
    PumpPass();
  }
  dispatch_client::AnswerDialogs(PumpPass, ANSWER_PASSES);
  // The next input starts from a clean world.
  Screens().forgetChanged();
  dispatch_client::ResetClient();
  return 0;
}

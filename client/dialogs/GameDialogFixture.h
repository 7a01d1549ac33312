// Test support of the imbuing, prey and outfit dialogs: the shell with its
// graphics and object types over the recording surface, the commands
// captured and decoded with the loopback server's readers, the stores
// emptied, the gold set, and clicks that go through the input routing as
// the mouse's would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DialogStack.h"
#include "dialogs/Dialogs.h"
#include "dialogs/DialogsImbuing.h"
#include "protocol/ImbuingStorage.h"
#include "dialogs/YesNoDialog.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "protocol/CommandCapture.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "shell/InputRouting.h"
#include "shell/MessagePump.h"
#include "shell/ShellFixture.h"
#include "store/IngameShop.h"
#include "world/Objects.h"
#include "world/Player.h"

class GameDialogFixture : public TCommandCapture<ShellFixture> {
 protected:
  void SetUp() override {
    TCommandCapture<ShellFixture>::SetUp();
    // The player data first: its first use builds the program's static
    // objects, the look among them, which the graphics then fill.
    InitPlayerData();
    LoadGraphics();
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    // Enough sprites for every object of the test world.
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                          tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(400)));
    LoadSpriteFile();
    MainWindow = new CEmptyMainWindow;
    TPreyStorage::destroyInstance();
    TImbuingStorage::destroyInstance();
    PlayerData.Gold = PlayerData.BankBalance = 0;
    LastImbuingMoney = 0;
  }
  void TearDown() override {
    DiscardStackedModalDialogs();
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
    TPreyStorage::destroyInstance();
    TImbuingStorage::destroyInstance();
    TIngameShopManager::destroyInstance();
    FreeObjectTypes();
    TCommandCapture<ShellFixture>::TearDown();
  }

  // Opens the dialog of a message as the pump does; its frame, or null.
  CGUIModalDialog* Pump(int Type, intptr_t Data1 = 0) {
    GUIMessageQueue.PushMessage({Type, Data1, 0});
    ProcessGUIMessage();
    return dynamic_cast<CGUIModalDialog*>(ModalWindow);
  }
  static CGUIModalDialog* Frame() { return dynamic_cast<CGUIModalDialog*>(ModalWindow); }
  template <typename T>
  static T* Content() {
    return Frame() != nullptr ? dynamic_cast<T*>(Frame()->Dialog) : nullptr;
  }
  static std::string Caption() { return Frame() != nullptr ? Frame()->Caption : ""; }
  // The text of the open box (a wrapping text or a yes/no question).
  static std::string BoxText() {
    if (Frame() == nullptr) return "";
    if (auto* Wrapped = dynamic_cast<CGUIWrappingTextRectangle*>(Frame()->Dialog)) {
      std::string Text;
      for (const std::string& Line : Wrapped->Lines) Text += (Text.empty() ? "" : "\n") + Line;
      return Text;
    }
    if (auto* Question = dynamic_cast<CGUITextRectangle*>(Frame()->Dialog)) return Question->getFullText();
    return "";
  }

  // Where a component lies in the main window's coordinates.
  static TPoint Place(CGUIComponent* Component) {
    TPoint At{0, 0};
    for (CGUIComponent* C = Component; C != nullptr; C = C->Parent) {
      At.x += C->OffsetX;
      At.y += C->OffsetY;
    }
    return At;
  }
  // A left click at the component's centre, routed like the mouse's.
  static void Click(CGUIComponent* Component) {
    const TPoint At = Place(Component);
    const int X = At.x + Component->getWidth() / 2, Y = At.y + Component->getHeight() / 2;
    HandleMouseMove(X, Y);
    HandleLeftButtonDown(X, Y, 0);
    HandleLeftButtonUp(X, Y, 0);
  }
  static void Fire(CGUIComponent* Target, int EventID) { TGUIEventTarget{Target, EventID}.fire(); }
  static void ChooseLine(CGUIListbox* List, int Line) {
    List->select(Line);
    List->SelectTarget.fire();
  }
  // Sent payloads since the last call.
  std::vector<TBytes> Commands() {
    std::vector<TBytes> Out = Sent();
    Frames.clear();
    return Out;
  }
  // Ends what the pump would end.
  static void PumpPass() { ProcessGUIMessage(); }
};

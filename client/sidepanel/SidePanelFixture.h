// Test support of the side-panel tests: the game screen with the standard
// pictures on a recording surface, and clicks into component trees.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/RecordingSurface.h"
#include "graphics/Surface.h"
#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "protocol/PremiumManager.h"
#include "shell/GameScreenFixture.h"
#include "shell/SettingsFixture.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "tools/game/OwnCharacter.h"

namespace sidepanel_test {

using protocol_test::TBytes;
namespace game = tools::game;
namespace w = tools::dat::world;

// A click of the left button at (X, Y) of Root.
inline void Click(CGUIComponent& Root, int X, int Y) {
  Root.handleLeftButtonDown(X, Y, 0);
  Root.handleLeftButtonUp(X, Y, 0);
}
// A click on Part, a descendant of Root.
inline void ClickOn(CGUIComponent& Root, CGUIComponent* Part) {
  int X = 2, Y = 2;
  for (CGUIComponent* C = Part; C != &Root && C != nullptr; C = C->Parent) {
    X += C->OffsetX;
    Y += C->OffsetY;
  }
  Click(Root, X, Y);
}

inline std::string TitleOf(CContentWindow& Window) {
  auto* Text = dynamic_cast<CGUITextRectangle*>(Window.Title);
  return Text != nullptr ? Text->getFullText() : "";
}

inline int SkinOf(CGUIComponent* Icon) {
  auto* Skin = dynamic_cast<CGUISkinDisplay*>(Icon);
  return Skin != nullptr ? Skin->Skin : -1;
}

inline TBytes Tactics(int Attack, int Chase, int Secure, int Pvp) {
  return TBytes{0xA0, uint8_t(Attack), uint8_t(Chase), uint8_t(Secure), uint8_t(Pvp)};
}

class SidePanelTest : public shell_test::TGameScreenTest {
 protected:
  void SetUp() override {
    TGameScreenTest::SetUp();
    // Every test starts from the default settings, whatever ran before (the
    // windows an earlier game screen left open among them).
    ResetSettingsToProgramStart();
    Settings.AttackMode = 2;
    Settings.ChaseMode = 0;
    Settings.SecureMode = true;
    Settings.PvPMode = 0;
    Settings.ExpertMode = false;
    GameLoginValues.ExpertPvpAllowed = true;
    SetStatusMessage(nullptr);
    // The windows draw on a recording surface with the standard pictures.
    if (Skins == nullptr) InitGuiImageRects();
    LoadGameScreenGraphics();
    tools::gfx::SpriteFile Sprites;
    // Enough sprites for every outfit and object of the test world.
    for (int i = 0; i < 400; ++i)
      Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {10, 10, 10}, {1, 2, 3}));
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false), tools::gfx::EncodeSprites(Sprites));
    SetSurfaceMaker([](int) { return new CRecordingSurface; });
    LoadSpriteFile();
    InitVideoCaches();
    ShowGameScreen();
    Sent();
  }
  void TearDown() override {
    GameLoginValues.ExpertPvpAllowed = false;
    PlayerData = TPlayerData{};
    TGameScreenTest::TearDown();
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
  }
  static CCombatButtonWindow& Combat() { return *MainWindow->getCombatButtonWindow(); }
  static CStoreButtonWindow& Store() { return *MainWindow->getStoreButtonWindow(); }
  // The object, container and creature commands sent since the last call,
  // described; a command of another kind shows as "?".
  std::vector<std::string> Commands() {
    std::vector<std::string> Lines;
    for (const TBytes& Payload : Sent()) {
      const auto Command = game::DecodeObjectCommand(Payload);
      Lines.push_back(Command ? game::DescribeObjectCommand(*Command) : "?");
    }
    return Lines;
  }
  // The GUI messages posted since the last call: type, Data1, Data2.
  static std::vector<std::vector<intptr_t>> Posted() {
    std::vector<std::vector<intptr_t>> Messages;
    while (!GUIMessageQueue.IsEmpty()) {
      CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
      Messages.push_back({Message->Type, Message->Data1, Message->Data2});
      Message->FreeMessageData();
      delete Message;
    }
    return Messages;
  }
  // Opens container Id with Objects objects of the page starting at First,
  // out of Total: gold coins counted 1, 2, 3 and so on.
  static TContainerView* OpenBag(int Id, int SlotsPerPage, int Total, int First, int Objects, bool Paginated = false,
                                 bool Drops = true, bool Parent = false) {
    TContainerView* View = TContainerViewManager::getInstance()->OpenView(
        Id, TObjectInstance(w::Backpack, 0), "bag", Parent, Drops, Paginated, SlotsPerPage, Total - Objects, First);
    for (int i = 0; i < Objects; ++i) View->InsertObject(First + i, TObjectInstance(w::GoldCoin, i + 1));
    return View;
  }
  // A click on a combat button; the commands it sent.
  std::vector<TBytes> Press(CGUIComponent* Button) {
    ClickOn(Combat(), Button);
    return Sent();
  }

  // Started at the real time; the program's elapsed time counts from it.
  platform::sys::FakeClock Clock{platform::sys::MonotonicNanoseconds()};
};

}  // namespace sidepanel_test

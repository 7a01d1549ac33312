// Test support for the console: talk started, fixed-metric fonts (every
// character 6 pixels wide), the look record, the own player "Knight" of
// level 20, a user folder of its own, every sent frame captured and read
// back as talk and channel commands with the test servers' reader, and a
// console of 600 x 200 with its two standing tabs, past its quiet period.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/ConsoleWindow.h"
#include "chat/TalkFixture.h"
#include "graphics/FakeFonts.h"
#include "gui/GUI.h"
#include "protocol/AccountManager.h"
#include "protocol/CommandCapture.h"
#include "support/ScratchUserFolder.h"
#include "tools/game/ClientCommands.h"
#include "world/Creatures.h"
#include "world/Player.h"

class ConsoleBase : public ::testing::Test {
 protected:
  static constexpr uint32_t PLAYER = 0x10000001;

  void SetUp() override {
    ClearCreatureTable();
    TCreature* Player = AssignCreatureSlot(0, PLAYER);
    std::snprintf(Player->Name, sizeof Player->Name, "%s", "Knight");
    SetPlayerID(PLAYER);
    TAccountManager::getInstance().setPassword("");
    // Last: the first use of the world's static objects resets the look.
    InitGuiImageRects();
    InitGUILook();
  }
  void TearDown() override {
    TAccountManager::getInstance().setPassword("");
    ClearCreatureTable();
    FreeGuiImageRects();
    InitGUILookRecords();
  }

  TFakeFonts Fonts;
  TScratchUserFolder Folder{"console"};
  talk_test::TTalkState Talk;
};

class ConsoleFixture : public TCommandCapture<ConsoleBase> {
 protected:
  void SetUp() override {
    TCommandCapture<ConsoleBase>::SetUp();
    Settings.TimeStamps = false;
    Settings.Levels = false;
    Settings.CooldownBar = false;
    Console = std::make_unique<CConsoleWindow>();
    Console->QuietUntilTick = 0;
    Console->setSize(600, 200);
    Console->addServerLogTab(ServerMessagesTextBuffer);
    Console->addLocalChatTab(DefaultTextBuffer);
    Frames.clear();
    GUIMessageQueue.ClearMessages();
  }
  void TearDown() override {
    Console.reset();
    TCommandCapture<ConsoleBase>::TearDown();
  }

  // Types Line into the input line and presses Enter.
  void Type(const std::string& Line) {
    Console->Input->setText(Line.c_str());
    Console->handleKey(13);
  }
  // The talk and channel commands sent since the last call, as the test
  // servers print them; other commands as "command <type>".
  std::vector<std::string> Chat() {
    std::vector<std::string> Lines;
    for (const TBytes& Payload : Sent()) {
      const auto Command = tools::game::DecodeChatCommand(Payload);
      Lines.push_back(Command ? tools::game::DescribeChatCommand(*Command)
                              : "command " + std::to_string(Payload.empty() ? 0 : Payload[0]));
    }
    Frames.clear();
    return Lines;
  }
  std::string InputText() const { return Console->Input->getText(); }

  std::unique_ptr<CConsoleWindow> Console;
};

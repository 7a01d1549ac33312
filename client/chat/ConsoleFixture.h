// Test support for the console: talk started, fixed-metric fonts (every
// character 6 pixels wide), the look record, the own player "Knight" of
// level 20, a user folder of its own, every sent frame captured and read
// back as talk and channel commands with the test servers' reader, and a
// console of 600 x 200 with its two standing tabs, past its quiet period.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chat/ConsoleWindow.h"
#include "chat/StandingConsole.h"
#include "chat/TalkFixture.h"
#include "graphics/FakeFonts.h"
#include "gui/GUI.h"
#include "protocol/AccountManager.h"
#include "protocol/CommandCapture.h"
#include "support/ScratchUserFolder.h"
#include "tools/game/ClientCommands.h"
#include "world/Creatures.h"
#include "world/Player.h"

// The display lines of a view as "indent|text|", plus "\n" when they end a
// line.
inline std::vector<std::string> DisplayLines(CGUITextWindow& View) {
  std::vector<std::string> Out;
  for (int i = 0; i <= View.getLastLineNumber(); ++i) {
    const TWrappedLine* Line = View.getDisplayLine(i);
    if (Line == nullptr) return {"(no display line " + std::to_string(i) + ")"};
    Out.push_back(std::to_string(Line->Indent) + "|" + std::string(Line->LineText, size_t(Line->LineLength)) + "|" +
                  (Line->EndsTextLine ? "\\n" : ""));
  }
  return Out;
}

// The characters of the display texts of Buffer's last Count lines.
inline int64_t DisplayCharacters(const CTextBuffer& Buffer, int Count) {
  int64_t Characters = 0;
  for (TTalkLine* Line = Buffer.last; Line != nullptr && Count-- > 0; Line = Line->previous)
    Characters += int64_t(std::strlen(Line->getText()));
  return Characters;
}

// The display lines of Buffer wrapped afresh, at Width, by a view of its
// own: the buffer's wrap state and wrap-valid flag are put aside meanwhile,
// so every line is wrapped, and back afterwards.
inline std::vector<std::string> WrappedAfresh(CTextBuffer* Buffer, int Width) {
  std::unique_ptr<TTextBufferViewState> Kept = std::move(Buffer->ViewState);
  const bool WrapValid = Buffer->WrapValid;
  CGUITextWindow View;
  View.setSize(Width, 100);
  View.setTextBuffer(Buffer);
  std::vector<std::string> Lines = DisplayLines(View);
  View.setTextBuffer(nullptr);
  Buffer->ViewState = std::move(Kept);
  Buffer->WrapValid = WrapValid;
  return Lines;
}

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
    Console = MakeStandingConsole();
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

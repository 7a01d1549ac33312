// Test support of the game dialogs' tests: the shell's fixture with the
// data files loaded (fonts, pictures, object types), a root window, every
// sent frame captured and decoded by the tools' reader, and helpers that
// open a dialog through the pump and read its frame. Used by tests only.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/CommandCapture.h"
#include "protocol/MessageQueue.h"
#include "shell/MessagePump.h"
#include "shell/ShellFixture.h"
#include "support/ErrorReports.h"
#include "support/StaticObjects.h"
#include "tools/game/ClientCommands.h"
#include "world/Objects.h"

class GameDialogsTest : public TCommandCapture<ShellFixture> {
 public:
  enum ETarget { NONE, FRAME, CONTENT };
  struct TSlot {
    const char* Label;  // null: no button in the slot
    ETarget Target;
    int EventID;
  };
  // The frame's caption, its four button slots (OK, Cancel, third, fourth)
  // and its Enter and Escape targets.
  struct TFrameRow {
    const char* Caption;
    TSlot Slots[4];
    TSlot Enter;
    TSlot Escape;
  };

 protected:
  void SetUp() override {
    TCommandCapture<ShellFixture>::SetUp();
    // Built before the look is set: building them resets it.
    ConstructStaticObjects();
    LoadGraphics();
    // Sprites enough for every object type's picture.
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false), tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(400)));
    ReloadSpriteFile();
    InitObjects();
    MainWindow = new CEmptyMainWindow;
  }
  void TearDown() override {
    CloseModalWindow();
    ExitObjects();
    TCommandCapture<ShellFixture>::TearDown();
    InitGUILookRecords();
  }

  static CGUIModalDialog* Frame() { return dynamic_cast<CGUIModalDialog*>(ModalWindow); }
  template <typename T>
  static T* Content() {
    CGUIModalDialog* F = Frame();
    return F != nullptr ? dynamic_cast<T*>(F->Dialog) : nullptr;
  }

  // Posts the message and runs one pump pass; the frame that opened, or null.
  // The frames sent so far stay.
  CGUIModalDialog* Open(const CMessageQueue::TMessageData& Message) {
    GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    return Frame();
  }
  // The lines of every error report, for a failure's message.
  static std::string ErrorReports() {
    std::string Text;
    for (int i = 0; i < GetNumberOfErrorReports(); ++i) Text += std::string(GetErrorReport(i).Lines) + "\n";
    return Text;
  }
  // The pump deletes the ended dialog.
  void Pass() { ProcessGUIMessage(); }
  static void Keys(const std::string& Text) {
    for (char C : Text) ModalWindow->handleKey(static_cast<unsigned char>(C));
  }
  static void Key(int Code) { ModalWindow->handleKey(Code); }

  static void ExpectFrame(CGUIModalDialog* F, const TFrameRow& Row) {
    ASSERT_NE(F, nullptr) << ErrorReports();
    EXPECT_STREQ(F->Caption, Row.Caption);
    const auto Kind = [F](CGUIComponent* Target) {
      return Target == nullptr ? NONE : Target == F ? FRAME : Target == F->Dialog ? CONTENT : NONE;
    };
    CGUITextButton* Buttons[4] = {F->OkButton, F->CancelButton, F->ThirdButton, F->FourthButton};
    for (int i = 0; i < 4; ++i) {
      const TSlot& Slot = Row.Slots[i];
      if (Slot.Label == nullptr) {
        EXPECT_EQ(Buttons[i], nullptr) << "slot " << i;
        continue;
      }
      ASSERT_NE(Buttons[i], nullptr) << "slot " << i;
      EXPECT_STREQ(Buttons[i]->Text, Slot.Label) << "slot " << i;
      EXPECT_EQ(Buttons[i]->ButtonUp, 13) << "slot " << i;
      EXPECT_EQ(Kind(Buttons[i]->EventTarget.Target), Slot.Target) << "slot " << i;
      EXPECT_EQ(Buttons[i]->EventTarget.EventID, Slot.EventID) << "slot " << i;
    }
    EXPECT_EQ(Kind(F->OkTarget.Target), Row.Enter.Target) << "Enter";
    EXPECT_EQ(F->OkTarget.EventID, Row.Enter.EventID) << "Enter";
    EXPECT_EQ(Kind(F->CancelTarget.Target), Row.Escape.Target) << "Escape";
    EXPECT_EQ(F->CancelTarget.EventID, Row.Escape.EventID) << "Escape";
  }

  // The chat, object and text commands sent, as the tools' reader names
  // them; a payload it cannot read shows as "?" and its type.
  std::vector<std::string> SentCommands() {
    std::vector<std::string> Lines;
    for (const TBytes& Payload : Sent()) {
      if (const auto Chat = tools::game::DecodeChatCommand(Payload))
        Lines.push_back(tools::game::DescribeChatCommand(*Chat));
      else if (const auto Object = tools::game::DecodeObjectCommand(Payload))
        Lines.push_back(tools::game::DescribeObjectCommand(*Object));
      else if (const auto Text = tools::game::DecodeTextCommand(Payload))
        Lines.push_back((Text->Type == tools::game::CMD_EDIT_TEXT ? "text " : "list " + std::to_string(Text->ListType) + " ") +
                        std::to_string(Text->Id) + " \"" + Text->Text + "\"");
      else if (const auto Quest = tools::game::DecodeQuestLineRequest(Payload))
        Lines.push_back("quest line " + std::to_string(*Quest));
      else
        Lines.push_back("? " + std::to_string(Payload.empty() ? -1 : Payload[0]));
    }
    return Lines;
  }
};

// A new[] copy of a text, as the receive functions build them.
inline char* NewText(const std::string& Text) {
  char* Copy = new char[Text.size() + 1];
  std::copy(Text.begin(), Text.end(), Copy);
  Copy[Text.size()] = 0;
  return Copy;
}

// Test support of the dialogs' tests. TDialogAccess opens a dialog through
// the pump as the program does and reads the open one; GameDialogFixture is
// the shell's fixture with the data files loaded (fonts, pictures, sprites,
// object types), a root window, the stores emptied and the gold set, every
// sent frame captured and decoded by the tools' readers, and clicks routed
// like the mouse's. Used by tests only.
#pragma once

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "dialogs/Dialogs.h"
#include "dialogs/DialogsImbuing.h"
#include "dialogs/YesNoDialog.h"
#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "protocol/CommandCapture.h"
#include "protocol/ImbuingStorage.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "shell/InputRouting.h"
#include "shell/MessagePump.h"
#include "shell/ShellFixture.h"
#include "store/IngameShop.h"
#include "support/ErrorReports.h"
#include "support/StaticObjects.h"
#include "tools/game/ClientCommands.h"
#include "world/Objects.h"
#include "world/Player.h"

// The open dialog and the pump that opens and ends dialogs.
struct TDialogAccess {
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
  // The open dialog's frame, or null.
  static CGUIModalDialog* Frame() { return dynamic_cast<CGUIModalDialog*>(ModalWindow); }
  // Its content as a T, or null.
  template <typename T>
  static T* Content() {
    CGUIModalDialog* F = Frame();
    return F != nullptr ? dynamic_cast<T*>(F->Dialog) : nullptr;
  }
  // The content, which must be a T. Otherwise the test fails with a text
  // that names T and what is open instead, and the test body ends there
  // (an exception, which GoogleTest reports too); the later tests run.
  template <typename T>
  static T& Shown() {
    if (T* Dialog = Content<T>()) return *Dialog;
    std::string Open = "nothing";
    if (CGUIModalDialog* F = Frame(); F != nullptr && F->Dialog != nullptr)
      Open = std::string("\"") + F->Caption + "\" (" + Demangled(typeid(*F->Dialog).name()) + ")";
    else if (ModalWindow != nullptr)
      Open = Demangled(typeid(*ModalWindow).name());
    const std::string Text = "no " + Demangled(typeid(T).name()) + " is open; open: " + Open;
    ADD_FAILURE() << Text;
    throw std::runtime_error(Text);
  }
  // A type's name as the source writes it.
  static std::string Demangled(const char* Name) {
    int Status = 0;
    char* Readable = abi::__cxa_demangle(Name, nullptr, nullptr, &Status);
    const std::string Text = Status == 0 && Readable != nullptr ? Readable : Name;
    std::free(Readable);
    return Text;
  }
  static std::string Caption() { return Frame() != nullptr ? Frame()->Caption : ""; }
  // Posts the message and runs one pump pass; the frame that opened, or null.
  static CGUIModalDialog* Open(const CMessageQueue::TMessageData& Message) {
    GUIMessageQueue.PushMessage(Message);
    Pass();
    return Frame();
  }
  static CGUIModalDialog* Open(int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) {
    return Open(CMessageQueue::TMessageData{Type, Data1, Data2});
  }
  // One pump pass: an ended dialog goes, the next queued message opens.
  static void Pass() { ProcessGUIMessage(); }
};

class GameDialogFixture : public TCommandCapture<ShellFixture>, public TDialogAccess {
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
    // The program's static objects first (the player data's first use
    // builds them): building them resets the look, which the graphics then
    // fill.
    InitPlayerData();
    LoadGraphics();
    // Sprites for every picture of the world.
    tools::dat::SaveBytes(
        GetFilePath(SPRITE_FILE, false),
        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
    ReloadSpriteFile();
    InitObjects();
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
    ExitObjects();
    TCommandCapture<ShellFixture>::TearDown();
    InitGUILookRecords();
  }
  // The lines of every error report, for a failure's message.
  static std::string ErrorReports() {
    std::string Text;
    for (int i = 0; i < GetNumberOfErrorReports(); ++i) Text += std::string(GetErrorReport(i).Lines) + "\n";
    return Text;
  }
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
        Lines.push_back(
            (Text->Type == tools::game::CMD_EDIT_TEXT ? "text " : "list " + std::to_string(Text->ListType) + " ") +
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

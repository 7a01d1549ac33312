// The options menu and the option dialogs through their openers and the
// pump: the frames of the openers 37 to 44, the menu's rows and its chain
// through the queue with one write of the settings file, a table per option
// dialog (setting, control, setting after "Ok"), the PvP-frames and premium
// widget rules on both screens, the display-mode lines, the advanced dialog's
// immediate frame-rate limit, and the help page.
#include "dialogs/DialogsOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "dialogs/DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "graphics/MapWindow.h"
#include "graphics/RecordingSurface.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/PremiumManager.h"
#include "shell/FrameTick.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/SettingsFile.h"
#include "sidepanel/ContentWindowsContainer.h"
#include "sidepanel/SidePanelFixture.h"
#include "support/InstallSettings.h"
#include "tools/game/ClientCommands.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace options_test {

namespace w = tools::dat::world;

// The callbacks are plain function pointers and cannot carry a fixture with them, so the two
// recorders write to these namespace-level vectors. SetUp empties both, so a count in a test
// starts at zero.
std::vector<std::string> OpenedURLs;
std::vector<int> FullScreenCalls;
void RecordURL(const char* Address) { OpenedURLs.push_back(Address); }
void RecordFullScreen(int Mode) { FullScreenCalls.push_back(Mode); }

// Nearly everything the option dialogs touch is global: the settings, the hotkey presets, the
// message queue, the action state, the login values. SetUp and TearDown therefore both put these
// back, and a new global that a dialog starts to use belongs in both.
class OptionsTest : public sidepanel_test::SidePanelTest, public TDialogAccess {
 protected:
  void SetUp() override {
    SidePanelTest::SetUp();
    SetDefaultSettings();
    ClearHotkeyPresets();
    SettingsLoaded = true;
    // These two outlive a dialog on purpose. Left over from an earlier test, they would make the
    // hotkey dialog open on another preset or give a picked object to a hotkey that the test never
    // chose.
    HotkeyAwaitingObject = -1;
    LastHotkeyPreset.clear();
    ConsoleRelayout = false;
    OpenedURLs.clear();
    FullScreenCalls.clear();
    // The dialogs keep the callback they are constructed with, so the recorders have to be in
    // place before a test opens its first dialog.
    FrameCallbacks.OpenURLCallback = &RecordURL;
    FrameCallbacks.FullScreenCallback = &RecordFullScreen;
    SetActionState(ACTIONSTATE_NONE);
    // Many tests compare the whole content of the queue, so a message left by the base fixture's
    // start would make them fail.
    GUIMessageQueue.ClearMessages();
  }
  // The dialog goes first, while the settings and presets it works on still exist, and the base
  // fixture goes last, after the globals are back to their defaults.
  void TearDown() override {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    FrameCallbacks = TFrameCallbacks();
    SettingsLoaded = false;
    ClearHotkeyPresets();
    SetConnectionState(OFFLINE);
    SetPlayerPremium(false, 0);
    GameLoginValues = TGameLoginValues();
    SetDefaultSettings();
    SidePanelTest::TearDown();
  }

  // Opened as the menu opens it: the menu's message waits behind.
  static CGUIModalDialog* OpenFromMenu(int Type) {
    // The order of the two pushes is the chain: the dialog is taken from the front and opened, and
    // the menu's message stays behind it until the dialog has closed.
    GUIMessageQueue.PushMessage({Type, 0, 0});
    GUIMessageQueue.PushMessage({MSG_OPTIONS_MENU, 0, 0});
    Pass();
    return Frame();
  }
  // Fires a content event as the dialog's own button would.
  template <typename T>
  static void Fire(int EventID) {
    // This calls the content's handler directly and goes round the button, so an event can be
    // tried that has no button or whose button is disabled. Tests of the wiring use Click or
    // EventTarget.fire instead.
    Shown<T>().handleEvent(EventID);
  }

  // The types of the queued messages, front first (the queue is kept).
  static std::vector<int> Queued() {
    // The queue is read by emptying it: each popped message belongs to the caller, so it is copied
    // and deleted, and the copies are pushed back in the same order. The data words are copied as
    // they are, so a payload pointer is neither duplicated nor freed here.
    std::vector<int> Types;
    std::vector<CMessageQueue::TMessageData> Kept;
    while (!GUIMessageQueue.IsEmpty()) {
      CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
      Types.push_back(Message->Type);
      Kept.push_back(*Message);
      delete Message;
    }
    for (const auto& Message : Kept) GUIMessageQueue.PushMessage(Message);
    return Types;
  }
  std::filesystem::path SettingsPath() const { return Root / "user" / "Orvek.cfg"; }
  // A write is recognised by the file's existence alone. A test that expects a second write, or
  // none, must call ForgetSettingsFile first, or the earlier file answers for it.
  bool SettingsWritten() const { return std::filesystem::exists(SettingsPath()); }
  void ForgetSettingsFile() const { std::filesystem::remove(SettingsPath()); }
  // The cast is unchecked. It relies on the base fixture having made a recording surface the
  // current one.
  CRecordingSurface& Recording() { return *static_cast<CRecordingSurface*>(GetCurrentSurface()); }
};

// ---------------------------------------------------------------------------
// Openers.

TEST_F(OptionsTest, OpenersBuildTheirFramesWithTheirButtonsAndKeys) {
  // FRAME means that the event goes to the modal frame itself, so the dialog's content is not
  // asked. CONTENT means that it goes to the handleEvent of the composite inside the frame.
  enum ETarget { NONE, FRAME, CONTENT };
  struct TSlot {
    const char* Label;
    ETarget Target;
    int Event;
  };
  // Ok, Cancel and Third describe buttons, while Enter and Escape describe the frame's two key
  // targets. The keys have no label to compare, hence their empty strings.
  struct TCase {
    int Type;
    const char* Caption;
    TSlot Ok, Cancel, Third;
    TSlot Enter, Escape;
  };
  // A slot with a null label demands that the button does not exist at all, which is stricter than
  // leaving it unchecked.
  const TSlot NO{nullptr, NONE, 0};
  // "Cancel" goes to the content where closing has work to do: the advanced graphics dialog
  // restores the stored frame-rate limit, and the hotkey dialog forgets its last preset. The
  // general, graphics and console dialogs have changed nothing before "Ok", so the frame closes
  // them by itself.
  const TCase Cases[] = {
      {MSG_OPTIONS_MENU, "Options", {"Ok", CONTENT, 1}, NO, NO, {"", CONTENT, 1}, {"", CONTENT, 1}},
      {MSG_GRAPHICS_OPTIONS_DIALOG,
       "Graphics Options",
       {"Ok", CONTENT, 1},
       {"Cancel", FRAME, 2},
       {"Help", CONTENT, 701},
       {"", CONTENT, 1},
       {"", FRAME, 2}},
      {MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG,
       "Advanced Graphics Options",
       {"Ok", CONTENT, 1},
       {"Cancel", CONTENT, 2},
       {"Help", CONTENT, 701},
       {"", CONTENT, 1},
       {"", CONTENT, 2}},
      {MSG_CONSOLE_OPTIONS_DIALOG,
       "Console Options",
       {"Ok", CONTENT, 1},
       {"Cancel", FRAME, 2},
       {"Help", CONTENT, 701},
       {"", CONTENT, 1},
       {"", FRAME, 2}},
      {MSG_HOTKEY_OPTIONS_DIALOG,
       "Hotkey Options",
       {"Ok", CONTENT, 1},
       {"Cancel", CONTENT, 2},
       NO,
       {"", CONTENT, 1},
       {"", CONTENT, 2}},
      {MSG_CLONE_HOTKEY_PRESET_DIALOG,
       "Clone hotkey preset",
       {"Clone", CONTENT, 1},
       {"Cancel", CONTENT, 2},
       NO,
       {"", CONTENT, 1},
       {"", CONTENT, 2}},
      {MSG_REMOVE_HOTKEY_PRESET_DIALOG,
       "Warning",
       {"Yes", CONTENT, 12},
       {"No", CONTENT, 13},
       NO,
       {"", CONTENT, 12},
       {"", CONTENT, 13}},
      {MSG_GENERAL_OPTIONS_DIALOG,
       "General Options",
       {"Ok", CONTENT, 1},
       {"Cancel", FRAME, 2},
       {"Help", CONTENT, 701},
       {"", CONTENT, 1},
       {"", FRAME, 2}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    intptr_t Data1 = 0;
    // These two openers need a payload in the first data word: a heap vector with one entry for
    // each hotkey, or the preset's name. The payload is handed over with the message and is not
    // deleted here.
    if (Case.Type == MSG_CLONE_HOTKEY_PRESET_DIALOG) Data1 = MessageWord(new std::vector<THotkey>(HOTKEYS));
    if (Case.Type == MSG_REMOVE_HOTKEY_PRESET_DIALOG) Data1 = MessageText("Knight");
    CGUIModalDialog* Dialog = Open(Case.Type, Data1);
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
    EXPECT_EQ(Caption(), Case.Caption);
    // A target that is neither the frame nor its content is reported as NONE, so an event wired to
    // some other component fails against an expected FRAME or CONTENT.
    auto Target = [&](CGUIComponent* Component) {
      return Component == nullptr ? NONE : Component == Dialog ? FRAME : Component == Dialog->Dialog ? CONTENT : NONE;
    };
    auto Check = [&](CGUITextButton* Button, const TSlot& Slot) {
      if (Slot.Label == nullptr) {
        EXPECT_EQ(Button, nullptr);
        return;
      }
      // A fatal assertion inside the lambda leaves the lambda and not the test, so a missing
      // button is reported once and the remaining slots are still checked.
      ASSERT_NE(Button, nullptr);
      EXPECT_STREQ(Button->Text, Slot.Label);
      EXPECT_EQ(Target(Button->EventTarget.Target), Slot.Target);
      EXPECT_EQ(Button->EventTarget.EventID, Slot.Event);
    };
    Check(Dialog->OkButton, Case.Ok);
    Check(Dialog->CancelButton, Case.Cancel);
    Check(Dialog->ThirdButton, Case.Third);
    // The key targets are held apart from the buttons' targets, so a frame could have correct
    // buttons and wrong keys. That is why both are compared.
    EXPECT_EQ(Target(Dialog->OkTarget.Target), Case.Enter.Target);
    EXPECT_EQ(Dialog->OkTarget.EventID, Case.Enter.Event);
    EXPECT_EQ(Target(Dialog->CancelTarget.Target), Case.Escape.Target);
    EXPECT_EQ(Dialog->CancelTarget.EventID, Case.Escape.Event);
    // The next case opens its dialog in the same test, so the window, the action state and
    // whatever was posted are cleared by hand between the cases.
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
  }
}

// ---------------------------------------------------------------------------
// The menu.

TEST_F(OptionsTest, MenuRowsPostTheirDialogThenTheMenu) {
  // Posted is the whole expected queue, front first. Rows 701 and 46 post a single message, so the
  // menu does not come back after them.
  struct TCase {
    int Event;
    std::vector<int> Posted;
  } Cases[] = {
      {404, {MSG_GENERAL_OPTIONS_DIALOG, MSG_OPTIONS_MENU}},
      {401, {MSG_GRAPHICS_OPTIONS_DIALOG, MSG_OPTIONS_MENU}},
      {402, {MSG_CONSOLE_OPTIONS_DIALOG, MSG_OPTIONS_MENU}},
      {403, {MSG_HOTKEY_OPTIONS_DIALOG, MSG_OPTIONS_MENU}},
      {701, {MSG_HELP_MENU}},
      {406, {MSG_MESSAGE_OF_THE_DAY, MSG_OPTIONS_MENU}},
      {409, {MSG_EXPORT_DATA_DIALOG, MSG_OPTIONS_MENU}},
      {46, {MSG_OPEN_URL}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Event);
    ASSERT_NE(Open(MSG_OPTIONS_MENU), nullptr);
    Fire<COptionsMenu>(Case.Event);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(Queued(), Case.Posted);
    // Leaving the menu through a row does not save, because the menu is expected back. The file is
    // written by the events 1 and 2.
    EXPECT_FALSE(SettingsWritten());
    CloseModalWindow();
    GUIMessageQueue.ClearMessages();
  }
  // "Get Premium" opens the shop page of the options menu.
  ASSERT_NE(Open(MSG_OPTIONS_MENU), nullptr);
  // Here the posted message is also delivered, to check the address and not just the type. The
  // loop above cleared its messages without pumping them, so this must be the first address
  // recorded.
  Fire<COptionsMenu>(46);
  CloseModalWindow();
  Pass();
  ASSERT_EQ(OpenedURLs.size(), 1u);
  EXPECT_EQ(OpenedURLs[0], MakeOperatorAddress("/shop/buy_points?") + "1");
  // Unknown events raise.
  ASSERT_NE(Open(MSG_OPTIONS_MENU), nullptr);
  // These numbers lie in the gaps between the rows' events. All three are tried on the same open
  // menu.
  for (int Unknown : {405, 407, 408}) EXPECT_THROW(Fire<COptionsMenu>(Unknown), TMyException) << Unknown;
}

TEST_F(OptionsTest, TheChainMenuDialogMenuWritesTheSettingsFileOnceWhenTheMenuIsLeft) {
  // 13 is Enter and 27 is Escape. The whole chain runs once for each, since both ways out of the
  // menu must save.
  for (int Key : {13, 27}) {
    SCOPED_TRACE(Key);
    // The first round leaves a settings file behind, which would make the second round's check
    // before the menu is left fail.
    ForgetSettingsFile();
    ASSERT_NE(Open(MSG_OPTIONS_MENU), nullptr);
    Fire<COptionsMenu>(402);  // "Console"
    Pass();
    EXPECT_EQ(Caption(), "Console Options");
    Shown<CConsoleOptionsDialog>().Boxes[CConsoleOptionsDialog::TIME_STAMPS]->setChecked(false);
    HandleKey(13);  // "Ok"
    // "Ok" in the dialog changes the settings in memory. The file has to wait for the menu, so
    // that several dialogs visited in a row cost one write.
    EXPECT_FALSE(SettingsWritten());
    Pass();
    EXPECT_EQ(Caption(), "Options");
    HandleKey(Key);  // Enter and Escape both leave the menu with a save
    EXPECT_TRUE(SettingsWritten());
    EXPECT_FALSE(Settings.TimeStamps);
    Pass();
    EXPECT_EQ(ModalWindow, nullptr);
    // The setting is global and the second round unticks the same box. Back at true, it can show a
    // change again.
    Settings.TimeStamps = true;
  }
}

// ---------------------------------------------------------------------------
// General options.

TEST_F(OptionsTest, GeneralOptionsShowTheirSettingsAndStoreTheBoxesOnOk) {
  using D = CGeneralOptionsDialog;
  TSettings& S = Settings;
  // Bool and Int wrap a setting as a pair of setter and getter over int, so that one table can
  // hold settings of both types. They capture references to members of the global Settings, which
  // outlives the table.
  auto Bool = [](bool& Setting) {
    return std::make_pair(std::function<void(int)>([&Setting](int V) { Setting = V != 0; }),
                          std::function<int()>([&Setting] { return Setting ? 1 : 0; }));
  };
  auto Int = [](int& Setting) {
    return std::make_pair(std::function<void(int)>([&Setting](int V) { Setting = V; }),
                          std::function<int()>([&Setting] { return Setting; }));
  };
  // Before is the stored value when the dialog opens, Shown the box's state that follows from it,
  // and After the stored value once the box has been flipped and "Ok" pressed.
  struct TRow {
    int Box;
    std::pair<std::function<void(int)>, std::function<int()>> Access;
    int Before;
    bool Shown;
    int After;
  };
  // CreatureInfo has three values behind one box. 0 shows an empty box, 1 and 2 a ticked one;
  // unticking stores 0, while ticking stores 2. A stored 1 is therefore lost once the user has
  // unticked the box and ticked it again.
  const TRow Rows[] = {
      {D::CLASSIC_CONTROL, Bool(S.ClassicControl), 0, false, 1},
      {D::AUTO_CHASE_OFF, Bool(S.AutoChaseOff), 1, true, 0},
      {D::CREATURE_INFO, Int(S.CreatureInfo), 2, true, 0},
      {D::CREATURE_INFO, Int(S.CreatureInfo), 0, false, 2},
      {D::CREATURE_INFO, Int(S.CreatureInfo), 1, true, 0},
      {D::CREATURE_MARKS, Bool(S.CreatureMarks), 1, true, 0},
      {D::PVP_FRAMES, Bool(S.CreaturePvPFrames), 1, true, 0},
      {D::CREATURE_ICONS, Bool(S.CreatureIcons), 0, false, 1},
      {D::TEXTUAL_EFFECTS, Bool(S.TextualEffects), 1, true, 0},
      {D::COOLDOWN_BAR, Bool(S.CooldownBar), 1, true, 0},
      {D::AUTO_SWITCH_PRESET, Bool(S.AutoSwitchPreset), 0, false, 1},
      {D::ASK_BEFORE_BUY, Bool(S.AskBeforeBuy), 1, true, 0},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(std::to_string(Row.Box) + " from " + std::to_string(Row.Before));
    // "Ok" stores all boxes of the dialog and not just the flipped one, so each row starts again
    // from the defaults.
    SetDefaultSettings();
    Row.Access.first(Row.Before);
    ASSERT_NE(Open(MSG_GENERAL_OPTIONS_DIALOG), nullptr);
    CGUICheckbox* Box = Shown<D>().Boxes[Row.Box];
    EXPECT_EQ(Box->isChecked(), Row.Shown);
    // "Cancel" stores nothing.
    Box->setChecked(!Row.Shown);
    // Each row opens the dialog twice with the same flip: first left with Escape, where the old
    // value must survive, then with Enter, where the new one must arrive.
    HandleKey(27);
    EXPECT_EQ(Row.Access.second(), Row.Before);
    // An empty queue shows that cancelling also leaves the premium widget alone, since "Ok" would
    // have posted a message to show or hide it.
    EXPECT_TRUE(Queued().empty());
    ASSERT_NE(Open(MSG_GENERAL_OPTIONS_DIALOG), nullptr);
    Shown<D>().Boxes[Row.Box]->setChecked(!Row.Shown);
    HandleKey(13);
    EXPECT_EQ(Row.Access.second(), Row.After);
    EXPECT_EQ(ModalWindow, nullptr);
    // Removes the widget message that "Ok" posted. Otherwise the next row's check for an empty
    // queue after Escape would fail.
    GUIMessageQueue.ClearMessages();
  }
  ASSERT_NE(Open(MSG_GENERAL_OPTIONS_DIALOG), nullptr);
  EXPECT_THROW(Fire<D>(3), TMyException);
}

TEST_F(OptionsTest, PvPFramesAndThePremiumWidgetFollowTheScreenTheWorldAndThePremium) {
  using D = CGeneralOptionsDialog;
  struct TCase {
    bool Game;
    bool Running;
    bool PvpAllowed;
    bool Premium;
    bool WidgetShown;
    bool PvpEnabled;
    bool WidgetChecked;
    bool WidgetEnabled;
    int Posted;  // by "Ok" unchanged
  };
  // The rows fit three rules. The PvP box is enabled unless a game is running in a world that
  // forbids the frames. The widget box is enabled on the game screen with premium. It is ticked if
  // the widget is also shown, so the third row, a free account with the widget on screen, has an
  // empty, disabled box.
  const TCase Cases[] = {
      {false, false, false, true, false, true, false, false, MSG_HIDE_PREMIUM_WIDGET},
      {false, true, false, true, false, false, false, false, MSG_HIDE_PREMIUM_WIDGET},
      {true, true, true, false, true, true, false, false, MSG_HIDE_PREMIUM_WIDGET},  // a free account
      {true, true, false, true, false, false, false, true, MSG_HIDE_PREMIUM_WIDGET},
      {true, true, true, true, true, true, true, true, MSG_SHOW_PREMIUM_WIDGET},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Game) + std::to_string(Case.Running) + std::to_string(Case.PvpAllowed) +
                 std::to_string(Case.Premium) + std::to_string(Case.WidgetShown));
    Settings.OpenDialogs.clear();
    if (Case.Game)
      ShowGameScreen();
    else
      ShowTitleScreen();
    SetConnectionState(Case.Running ? GAME_RUNNING : OFFLINE);
    GameLoginValues.PvpFramesAllowed = Case.PvpAllowed;
    SetPlayerPremium(Case.Premium, 0);
    // The widget is brought to the wanted state only where it differs, and only on the game
    // screen. The title-screen rows leave it alone and do not ask for it.
    if (Case.Game && Case.WidgetShown && !MainWindow->hasPremiumWindow()) ShowPremiumWindow();
    if (Case.Game && !Case.WidgetShown && MainWindow->hasPremiumWindow()) ClosePremiumWindow();
    if (Case.Game) {
      ASSERT_EQ(MainWindow->hasPremiumWindow(), Case.WidgetShown);
    }
    // Changing the screen, the premium state and the widget may itself post messages, while the
    // check below expects exactly one message, the one from "Ok".
    GUIMessageQueue.ClearMessages();
    ASSERT_NE(Open(MSG_GENERAL_OPTIONS_DIALOG), nullptr);
    D& Dialog = Shown<D>();
    EXPECT_EQ(Dialog.Boxes[D::PVP_FRAMES]->Enabled, Case.PvpEnabled);
    EXPECT_EQ(Dialog.Boxes[D::PREMIUM_WIDGET]->isChecked(), Case.WidgetChecked);
    EXPECT_EQ(Dialog.Boxes[D::PREMIUM_WIDGET]->Enabled, Case.WidgetEnabled);
    HandleKey(13);
    // "Ok" posts its show or hide message even though nobody touched the box. The receiver must
    // therefore cope with a widget that is already in the wanted state.
    EXPECT_EQ(Queued(), std::vector<int>{Case.Posted});
    GUIMessageQueue.ClearMessages();
  }
}

// ---------------------------------------------------------------------------
// Graphics options.

TEST_F(OptionsTest, DisplayModeLinesSelectTheLastEqualModeAndOkSwitchesInOrder) {
  using D = CGraphicsOptionsDialog;
  // B has a refresh rate of 0, which leaves the ", %d Hz" part out of its line. C has the size of
  // B but another depth and rate, so the size alone cannot decide a match.
  const TGraphicsMode A{800, 600, 32, 60}, B{1024, 768, 32, 0}, C{1024, 768, 16, 75};
  EXPECT_EQ(D::ModeText(A), "800*600, 32 Bits, 60 Hz");
  EXPECT_EQ(D::ModeText(B), "1024*768, 32 Bits");
  // B is listed twice, at 1 and 3, so that the first and the last equal mode can be told apart.
  Recording().DisplayModes = {A, B, C, B};
  struct TCase {
    TGraphicsMode Stored;
    int Selected;
  } Cases[] = {{TGraphicsMode(), 0}, {B, 3}, {C, 2}, {TGraphicsMode{1024, 768, 32, 60}, 0}};
  for (const TCase& Case : Cases) {
    Settings.FullscreenMode = Case.Stored;
    ASSERT_NE(Open(MSG_GRAPHICS_OPTIONS_DIALOG), nullptr);
    D& Dialog = Shown<D>();
    ASSERT_EQ(Dialog.Resolutions->Lines, 4);
    EXPECT_EQ(Dialog.Resolutions->getLineText(2), "1024*768, 16 Bits, 75 Hz");
    EXPECT_EQ(Dialog.Resolutions->getSelection(), Case.Selected);
    HandleKey(27);
  }
  // "Ok" with a line: the mode is stored, then the view mode switched.
  Settings.FullscreenMode = TGraphicsMode();
  ASSERT_NE(Open(MSG_GRAPHICS_OPTIONS_DIALOG), nullptr);
  Shown<D>().Fullscreen->setChecked(true);
  HandleKey(GUIKEY_DOWN);
  EXPECT_EQ(Shown<D>().Resolutions->getSelection(), 1);
  HandleKey(13);
  EXPECT_EQ(Settings.FullscreenMode, B);
  EXPECT_EQ(FullScreenCalls, std::vector<int>{FULLSCREEN_MODE});
  // An empty list: no selection; "Ok" switches only to the window.
  Recording().DisplayModes.clear();
  for (bool Full : {true, false}) {
    // The calls are counted per round, and the "Ok" above has already recorded one.
    FullScreenCalls.clear();
    ASSERT_NE(Open(MSG_GRAPHICS_OPTIONS_DIALOG), nullptr);
    EXPECT_EQ(Shown<D>().Resolutions->getSelection(), -1);
    Shown<D>().Fullscreen->setChecked(Full);
    HandleKey(13);
    // Without a display mode there is nothing to switch to, so a ticked box makes no call at all.
    // Going to the window needs no mode and works with an empty list too. In both rounds the
    // stored mode stays B.
    EXPECT_EQ(FullScreenCalls, Full ? std::vector<int>{} : std::vector<int>{WINDOWED_MODE});
    EXPECT_EQ(Settings.FullscreenMode, B);
  }
  // "Advanced" opens the advanced dialog, then this one again.
  ASSERT_NE(Open(MSG_GRAPHICS_OPTIONS_DIALOG), nullptr);
  // Stands for the menu that waits behind the dialog when it was opened from there.
  GUIMessageQueue.PushMessage({MSG_OPTIONS_MENU, 0, 0});
  Fire<D>(407);
  // The two new messages come before the waiting menu, not after it. Closing the dialogs then
  // leads back step by step: advanced, graphics, menu. Behind the menu's message they would open
  // in the wrong order.
  EXPECT_EQ(Queued(),
            (std::vector<int>{MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG, MSG_GRAPHICS_OPTIONS_DIALOG, MSG_OPTIONS_MENU}));
  Pass();
  EXPECT_EQ(Caption(), "Advanced Graphics Options");
  HandleKey(27);
  Pass();
  EXPECT_EQ(Caption(), "Graphics Options");
  // Any other event closes without a change.
  Fire<D>(2);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

// Direct3D 9 in a window, "Fullscreen" ticked and no display mode listed:
// "Ok" switches nothing, so nothing is resized either; the next frame draws.
TEST_F(OptionsTest, FullscreenWithoutADisplayModeChangesNothingUnderDirect3D9) {
  // The engine number is global. A destructor restores it even when one of the ASSERT lines below
  // returns from the test early. The old value is read here, before the assignment that follows.
  struct TEngine {
    int Old = curEngine;
    ~TEngine() { curEngine = Old; }
  } Engine;
  curEngine = ENGINE_DIRECTX9;
  Settings.ViewMode = WINDOWED_MODE;
  Recording().DisplayModes.clear();
  // Earlier reports are dropped, so that the count of zero at the end speaks for this test's frame
  // alone.
  ClearErrorReports();
  const int Width = MainWindow->getWidth(), Height = MainWindow->getHeight();
  ASSERT_NE(Open(MSG_GRAPHICS_OPTIONS_DIALOG), nullptr);
  // The box and the button are clicked and not set directly, so the case runs through the same
  // input path as a user's.
  Click(Shown<CGraphicsOptionsDialog>().Fullscreen);
  ASSERT_TRUE(Shown<CGraphicsOptionsDialog>().Fullscreen->isChecked());
  ASSERT_EQ(Shown<CGraphicsOptionsDialog>().Resolutions->getSelection(), -1);
  Click(Frame()->OkButton);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_TRUE(FullScreenCalls.empty());
  EXPECT_EQ(Settings.ViewMode, WINDOWED_MODE);
  EXPECT_EQ(MainWindow->getWidth(), Width);
  EXPECT_EQ(MainWindow->getHeight(), Height);
  // Drawing a full frame afterwards is the real check: a surface that had been resized or reset
  // halfway would show up here as an error report.
  RenderFrame(true);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

// ---------------------------------------------------------------------------
// Advanced graphics options, on the recording surface.

TEST_F(OptionsTest, AdvancedOptionsShowAndStoreTheirSettingsAndActOnTheFrameRateAtOnce) {
  using D = CAdvancedGraphicsOptionsDialog;
  // The texts below show 32 as 25 % and 64 as 50 %, which fits a scale on which 128 is 100 %.
  EXPECT_EQ(Settings.BasicBrightness, 32);
  Settings.ConfineFramerate = 50;
  // NoStretching is a number with three values behind one box. 2 shows an empty box, ticking
  // stores 1 and unticking stores 0, so 2 and 0 look alike in the dialog.
  Settings.NoStretching = 2;
  // The surface now answers that it has no light effects, which must disable the box for them.
  Recording().LightAnswer = false;
  ASSERT_NE(Open(MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG), nullptr);
  D& Dialog = Shown<D>();
  EXPECT_EQ(Dialog.brightnessText(), "Set ambient light: 25 %");
  EXPECT_EQ(Dialog.frameRateLimitText(), "Adjust framerate limit: 50");
  EXPECT_FALSE(Dialog.NoStretching->isChecked());
  EXPECT_FALSE(Dialog.LightEffects->Enabled);
  // The test wrote just the setting, yet by the time the dialog is open the surface already has
  // the limit of 50.
  EXPECT_EQ(Recording().FrameRateLimit, 50);
  // The frame-rate slider acts at once; "max" above 200.
  Dialog.FrameRate->Slider->setValue(201);
  // The slider's top value, 201, is not a limit of 201 frames: it is shown as "max" and passed on
  // as 0xFFFF. A value below it, such as the 120 that follows, is passed on unchanged.
  EXPECT_EQ(Dialog.frameRateLimitText(), "Adjust framerate limit: max");
  EXPECT_EQ(Recording().FrameRateLimit, 0xFFFF);
  Dialog.FrameRate->Slider->setValue(120);
  EXPECT_EQ(Recording().FrameRateLimit, 120);
  // The brightness is only shown.
  Dialog.Brightness->Slider->setValue(64);
  EXPECT_EQ(Dialog.brightnessText(), "Set ambient light: 50 %");
  EXPECT_EQ(Settings.BasicBrightness, 32);
  // "Cancel" restores the stored limit and stores nothing.
  HandleKey(27);
  // The surface still had 120 from the slider. The limit is applied while the slider moves, so
  // "Cancel" must actively put the stored 50 back; closing the window alone would leave 120 in
  // force.
  EXPECT_EQ(Recording().FrameRateLimit, 50);
  EXPECT_EQ(Settings.ConfineFramerate, 50);
  EXPECT_EQ(Settings.BasicBrightness, 32);

  // "Ok" stores every control; NoStretching 2 to 1 lays the main window out.
  ASSERT_NE(Open(MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG), nullptr);
  // A new reference is needed, because Dialog above refers to the content of the dialog that
  // Escape closed.
  D& Again = Shown<D>();
  Again.FrameRate->Slider->setValue(90);
  Again.Brightness->Slider->setValue(128);
  Again.NoStretching->setChecked(true);
  Again.Antialiasing->setChecked(false);
  Again.WindowsMousepointer->setChecked(false);
  Again.LightEffects->setChecked(false);
  const int MapHeight = MainWindow->MapFrame->getHeight();
  // The map frame is made 40 lower by hand. A new layout of the main window gives it another
  // height, so the height tells afterwards whether a layout took place.
  MainWindow->MapFrame->setSize(MainWindow->MapFrame->getWidth(), MapHeight - 40);
  // The height is read back and not computed, in case setSize does not take the requested value as
  // it is.
  const int Shrunk = MainWindow->MapFrame->getHeight();
  // With the record emptied, a "SetSmoothing(0)" found below must come from "Ok".
  Recording().clearCalls();
  HandleKey(13);
  EXPECT_EQ(Settings.ConfineFramerate, 90);
  EXPECT_EQ(Recording().FrameRateLimit, 90);
  EXPECT_EQ(Settings.BasicBrightness, 128);
  EXPECT_EQ(Settings.NoStretching, 1);
  EXPECT_FALSE(Settings.Antialiasing);
  EXPECT_FALSE(Settings.WindowsMousepointer);
  EXPECT_FALSE(Settings.LightEffects);
  EXPECT_NE(std::find(Recording().Calls.begin(), Recording().Calls.end(), "SetSmoothing(0)"), Recording().Calls.end());
  EXPECT_NE(MainWindow->MapFrame->getHeight(), Shrunk);  // laid out again
  // Unchecking stores 0 without laying out.
  ASSERT_NE(Open(MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG), nullptr);
  EXPECT_TRUE(Shown<D>().NoStretching->isChecked());
  Shown<D>().NoStretching->setChecked(false);
  // The same trick with the opposite expectation: going from 1 to 0 must not lay the window out,
  // so the frame keeps its reduced height.
  MainWindow->MapFrame->setSize(MainWindow->MapFrame->getWidth(), MapHeight - 40);
  HandleKey(13);
  EXPECT_EQ(Settings.NoStretching, 0);
  EXPECT_EQ(MainWindow->MapFrame->getHeight(), Shrunk);
  // Unknown events are ignored.
  ASSERT_NE(Open(MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG), nullptr);
  // Unlike the general dialog, which raises on event 3, this one ignores it and stays open.
  Fire<D>(3);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
}

// ---------------------------------------------------------------------------
// Console options.

TEST_F(OptionsTest, ConsoleOptionsStoreTheirBoxesAndRelayTheConsoleOut) {
  using D = CConsoleOptionsDialog;
  // The order must match the dialog's EBox, since one index picks both the box and the setting it
  // belongs to. A box added to the enum needs its member here at the same place.
  bool TSettings::*const Members[D::BOX_COUNT] = {
      &TSettings::InfoMessages, &TSettings::EventMessages, &TSettings::StatusMessages, &TSettings::StatusMsgOfOthers,
      &TSettings::TimeStamps,   &TSettings::Levels,        &TSettings::PrivateMessages};
  for (int Box = 0; Box < D::BOX_COUNT; ++Box)
    for (bool Before : {true, false}) {
      SCOPED_TRACE(std::to_string(Box) + " " + std::to_string(Before));
      SetDefaultSettings();
      Settings.*Members[Box] = Before;
      ASSERT_NE(Open(MSG_CONSOLE_OPTIONS_DIALOG), nullptr);
      EXPECT_EQ(Shown<D>().Boxes[Box]->isChecked(), Before);
      Shown<D>().Boxes[Box]->setChecked(!Before);
      HandleKey(27);
      EXPECT_EQ(Settings.*Members[Box], Before);
      // Escape must not ask for a new layout, since no setting changed that could alter the
      // console's text.
      EXPECT_FALSE(ConsoleRelayout);
      ASSERT_NE(Open(MSG_CONSOLE_OPTIONS_DIALOG), nullptr);
      Shown<D>().Boxes[Box]->setChecked(!Before);
      HandleKey(13);
      EXPECT_EQ(Settings.*Members[Box], !Before);
      EXPECT_TRUE(ConsoleRelayout);
      // In the running client the console's next drawing clears the flag. Nothing draws in this
      // loop, and the next round expects it to be false after Escape.
      ConsoleRelayout = false;
    }
  // "of Others" follows "Status Messages", at the start and on each change.
  SetDefaultSettings();
  Settings.StatusMessages = false;
  ASSERT_NE(Open(MSG_CONSOLE_OPTIONS_DIALOG), nullptr);
  D& Dialog = Shown<D>();
  EXPECT_FALSE(Dialog.Boxes[D::STATUS_OF_OTHERS]->Enabled);
  Dialog.Boxes[D::STATUS_MESSAGES]->setChecked(true);
  // The change is reported by hand, as the box would do it: event 1000 makes the dialog look at
  // the status box again. It must not close the dialog, which the action state below confirms.
  Dialog.handleEvent(1000);
  EXPECT_TRUE(Dialog.Boxes[D::STATUS_OF_OTHERS]->Enabled);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // The console's next drawing lays its text out again and clears the flag.
  Dialog.handleEvent(1);
  ASSERT_TRUE(ConsoleRelayout);
  // The console itself takes the flag back, so one "Ok" leads to one new layout and not to one
  // with every frame.
  MainWindow->ConsoleWindow->draw(0, 0, 0);
  EXPECT_FALSE(ConsoleRelayout);
}

TEST_F(OptionsTest, HelpOpensTheHelpPageAndLeavesTheDialogOpen) {
  const std::string Page = "https://" + GetInstallSettings().WebHost + "/?";
  EXPECT_EQ(HelpPageAddress(), Page);
  for (int Type : {MSG_GENERAL_OPTIONS_DIALOG, MSG_GRAPHICS_OPTIONS_DIALOG, MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG,
                   MSG_CONSOLE_OPTIONS_DIALOG}) {
    SCOPED_TRACE(Type);
    OpenedURLs.clear();
    CGUIModalDialog* Dialog = Open(Type);
    ASSERT_NE(Dialog, nullptr);
    // Fired through the third button's own target, so the test covers the wiring from the button
    // to the content as well as the handler.
    Dialog->ThirdButton->EventTarget.fire();
    EXPECT_EQ(OpenedURLs, std::vector<std::string>{Page});
    EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
    HandleKey(27);
    GUIMessageQueue.ClearMessages();
  }
}

// ---------------------------------------------------------------------------
// Hotkeys.

class HotkeyOptionsTest : public OptionsTest {
 protected:
  // Two presets that differ in every respect the tests look at: the active "Knight" with a text
  // hotkey that sends automatically at 0, and "Paladin" with a rope to use on the target at 1.
  // GetHotkey creates a preset that does not exist yet.
  void SetUp() override {
    OptionsTest::SetUp();
    GetHotkey("Knight", 0).assign("exura", true, 0, 0, 0);
    GetHotkey("Paladin", 1).assign("", false, w::Rope, 0, HOTKEY_USE_ON_TARGET);
    Settings.HotkeyActivePreset = "Knight";
    SetStatusMessage(nullptr);
  }
  void TearDown() override {
    // The views and the window that shows the bag go before the base fixture takes down what they
    // stand on.
    TContainerViewManager::getInstance()->CloseAllViews();
    Bag.reset();
    OptionsTest::TearDown();
  }
  // The dialog is looked up on each call, because many tests close and reopen it. A reference kept
  // across a Pass may belong to a dialog that is gone.
  static CHotkeyOptionsDialog& Hotkeys() { return Shown<CHotkeyOptionsDialog>(); }
  static std::vector<std::string> PresetLines() {
    std::vector<std::string> Lines;
    CGUIListbox* List = Hotkeys().PresetList;
    for (int i = 0; i < List->Lines; ++i) Lines.push_back(List->getLineText(i));
    return Lines;
  }
  static TTextStyle Style(CGUIListbox* List, int Line) { return List->LineList.at(size_t(Line))->getTextStyle(); }
  // A change of selection, as a click on the line gives it.
  static void SelectPreset(int Line) {
    // select alone moves the marked line without telling the dialog. Event 11 makes the dialog
    // load what belongs to the new line, and the same event serves both lists.
    Hotkeys().PresetList->select(Line);
    Hotkeys().handleEvent(11);
  }
  static void SelectHotkey(int Number) {
    Hotkeys().HotkeyList->select(Number);
    Hotkeys().handleEvent(11);
  }
  // A double click on preset line Line starts its in-place edit, and Name
  // is typed over the old name.
  static void StartRename(int Line, const std::string& Name) {
    CGUIPresetListbox* List = Hotkeys().PresetList;
    const TPoint At = Place(List);
    const int X = At.x + 10;
    const int Y = At.y + SkinProperties.ListBox.Inset + Line * List->getLineHeight() + List->getLineHeight() / 2;
    // A double click arrives as press, release, double click, release. The first press also
    // selects the line, so the edit starts on the line that was clicked.
    HandleLeftButtonDown(X, Y, 0);
    HandleLeftButtonUp(X, Y, 0);
    HandleLeftButtonDoubleClick(X, Y, 0);
    HandleLeftButtonUp(X, Y, 0);
    // A failure here returns from this helper alone. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that their test stops as well.
    ASSERT_TRUE(List->Editing);
    for (char Letter : Name) HandleKey(Letter);
  }
  // The hotkey lines of the settings file.
  std::string HotkeyLinesOfSettingsFile() const {
    // getline takes off the line feed and leaves the carriage return in the line, which is why the
    // expected texts end their lines with both.
    std::ifstream In(SettingsPath());
    std::string Line, Lines;
    while (std::getline(In, Line))
      if (Line.rfind("HotkeyPreset", 0) == 0 || Line.rfind("HotkeyActivePreset", 0) == 0) Lines += Line + "\n";
    return Lines;
  }
  // A click, in the pick state, on an object of an open container.
  void PickFromContainer(const TObjectInstance& Object) {
    // The view must exist and hold the object before the window for it is created. Number 9 links
    // the two, and slot 0 is the one that the release at (10, 10) falls on.
    TContainerView* View = TContainerViewManager::getInstance()->OpenView(9, TObjectInstance(w::Backpack, 0), "bag",
                                                                          false, true, false, 8, 0, 0);
    View->InsertObject(0, Object);
    Bag.reset(CreateContainerWindow(9));
    Bag->setSize(176, 300);
    // The release goes straight to the window's content and not through the input routing. The
    // caller therefore has to end the pick state itself, which the routing would otherwise do.
    static_cast<TContainerWindow*>(Bag->Body)->Content->handleLeftButtonUp(10, 10, 0);
  }
  std::unique_ptr<CContentWindow> Bag;
};

TEST_F(HotkeyOptionsTest, LinesNameTheKeyAndTheTextOrTheObjectsUseInItsColour) {
  struct TCase {
    int Number;
    THotkey Hotkey;
    const char* Text;
    TRGBColor Color;
  };
  // Each block of twelve numbers is one row of keys: 0 to 11 plain, 12 to 23 with Shift, 24 to 35
  // with Control. So 23 is 23 - 12 = 11, the twelfth key with Shift. An unknown use mode such as 7
  // reads as crosshairs, and an object that has no target reads "(use object)" whatever its mode,
  // unless that is equip.
  const TCase Cases[] = {
      {0, THotkey("hello", false, 0, 0), "F1: hello", {176, 176, 176}},
      {11, THotkey("hello", true, 0, 0), "F12: hello", {255, 255, 255}},
      {12, THotkey("", false, w::GoldCoin, HOTKEY_EQUIP), "Shift+F1: (equip object)", {192, 192, 0}},
      {23, THotkey("", false, w::Rope, HOTKEY_USE_ON_TARGET), "Shift+F12: (use object on target)", {255, 176, 176}},
      {24,
       THotkey("", false, w::Rope, HOTKEY_USE_ON_YOURSELF),
       "Control+F1: (use object on yourself)",
       {176, 255, 176}},
      {35,
       THotkey("", false, w::Rope, HOTKEY_USE_WITH_CROSSHAIRS),
       "Control+F12: (use object with crosshairs)",
       {200, 125, 125}},
      {5, THotkey("", false, w::Rope, 7), "F6: (use object with crosshairs)", {200, 125, 125}},
      {6, THotkey("", false, w::GoldCoin, HOTKEY_USE_ON_TARGET), "F7: (use object)", {176, 176, 255}},
      {7, THotkey("", false, w::Vial, HOTKEY_USE_WITH_CROSSHAIRS), "F8: (use object)", {176, 176, 255}},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(HotkeyLineText(Case.Number, Case.Hotkey), Case.Text);
    EXPECT_EQ(HotkeyLineColor(Case.Hotkey), Case.Color) << Case.Text;
  }
  // 36 and -1 are the first numbers outside the valid range on either side.
  EXPECT_THROW(HotkeyLineText(36, THotkey()), TMyException);
  EXPECT_THROW(HotkeyLineText(-1, THotkey()), TMyException);
  // The dialog shows the active preset's lines; the presets in name order,
  // the active one blue.
  ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  EXPECT_EQ(PresetLines(), (std::vector<std::string>{"Knight", "Paladin"}));
  EXPECT_EQ(Hotkeys().PresetList->getSelection(), 0);
  // The active preset differs from the others in the blue part of its colour, 255 against 176, so
  // comparing that one channel is enough.
  EXPECT_EQ(Style(Hotkeys().PresetList, 0).Blue, 255);
  EXPECT_EQ(Style(Hotkeys().PresetList, 1).Blue, 176);
  ASSERT_EQ(Hotkeys().HotkeyList->Lines, HOTKEYS);
  EXPECT_EQ(Hotkeys().HotkeyList->getLineText(0), "F1: exura");
  EXPECT_EQ(Hotkeys().HotkeyList->getLineText(35), "Control+F12: ");
  SelectPreset(1);
  EXPECT_EQ(LastHotkeyPreset, "Paladin");
  EXPECT_EQ(Hotkeys().HotkeyList->getLineText(1), "F2: (use object on target)");
  EXPECT_THROW(Hotkeys().handleEvent(3), TMyException);
}

TEST_F(HotkeyOptionsTest, PresetsAreAddedRenamedClonedRemovedAndActivated) {
  // The call is made for its side effect: asking for a hotkey creates its preset. This occupies
  // number 2.
  GetHotkey("Preset 2", 0);
  ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  // The smallest free number, though a higher one exists.
  Hotkeys().handleEvent(49);
  Hotkeys().handleEvent(49);
  // The first press takes 1, the lowest free number. The second finds 1 and 2 taken and becomes 3.
  EXPECT_EQ(PresetLines(), (std::vector<std::string>{"Knight", "Paladin", "Preset 1", "Preset 2", "Preset 3"}));
  EXPECT_EQ(Hotkeys().PresetList->getSelection(), 0);  // the active preset stays selected
  // The active preset is not removed.
  Hotkeys().handleEvent(50);
  EXPECT_STREQ(GetStatusMessage(),
               "The active hotkey preset cannot be removed! Activate another set before trying to remove it.");
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);

  // Renames by the in-place edit: empty, existing and unchanged names keep
  // the old one; a new name moves the hotkeys.
  CGUIPresetListbox& List = *Hotkeys().PresetList;
  auto Rename = [&](int Line, const char* Name) {
    // The edit works on the selected line, so the line has to be selected before the edit starts.
    SelectPreset(Line);
    List.startLineEdit();
    List.LineEdit->setText(Name);
    List.endLineEdit();
    EXPECT_FALSE(List.Editing);
  };
  // The three refusals in order: an empty name, the name of another preset, and the preset's own
  // name. The last must be refused too, since moving a preset onto itself could lose it.
  for (const char* Refused : {"", "Paladin", "Preset 1"}) {
    SCOPED_TRACE(Refused);
    Rename(2, Refused);
    EXPECT_EQ(PresetLines()[2], "Preset 1");
    EXPECT_EQ(Hotkeys().Presets.count("Preset 1"), 1u);
  }
  Rename(0, "Main");
  EXPECT_EQ(PresetLines()[0], "Main");
  // Renaming the active preset has to carry two names along, the active one and the last selected
  // one. Otherwise both would point to a preset that no longer exists.
  EXPECT_EQ(Hotkeys().ActivePreset, "Main");
  EXPECT_EQ(LastHotkeyPreset, "Main");
  EXPECT_STREQ(Hotkeys().Presets.at("Main")[0].Text, "exura");
  EXPECT_EQ(Hotkeys().Presets.count("Knight"), 0u);

  // "A" then "Cancel": the settings keep their active preset and presets.
  SelectPreset(1);
  Hotkeys().handleEvent(51);
  EXPECT_EQ(Hotkeys().ActivePreset, "Paladin");
  HandleKey(27);
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
  // The dialog works on its own copy of the presets. Escape drops that copy with all that was done
  // above: "Preset 1" and "Preset 3", the new name "Main" and the newly activated "Paladin".
  EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Knight", "Paladin", "Preset 2"}));
  EXPECT_EQ(LastHotkeyPreset, "");

  // Clone: "Ok" first, the clone dialog next, then this dialog again; the
  // name takes 29 characters.
  ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  SelectPreset(0);
  Hotkeys().handleEvent(53);
  EXPECT_EQ(Queued(), (std::vector<int>{MSG_CLONE_HOTKEY_PRESET_DIALOG, MSG_HOTKEY_OPTIONS_DIALOG}));
  Pass();
  EXPECT_EQ(Caption(), "Clone hotkey preset");
  // Thirty letters are typed and the edit takes 29 of them; the last one is dropped without a
  // message.
  for (char Letter : std::string(30, 'k')) HandleKey(Letter);
  HandleKey(13);
  const std::string Clone(29, 'k');
  ASSERT_EQ(GetHotkeyPresetNames().count(Clone), 1u);
  EXPECT_STREQ(GetHotkey(Clone, 0).Text, "exura");
  EXPECT_TRUE(GetHotkey(Clone, 0).AutoSend);
  Pass();
  EXPECT_EQ(Caption(), "Hotkey Options");
  EXPECT_EQ(PresetLines().size(), 4u);
  // A clone under an existing or empty name changes nothing.
  for (const char* Name : {"Paladin", ""}) {
    Hotkeys().handleEvent(53);
    Pass();
    for (const char* C = Name; *C != 0; ++C) HandleKey(*C);
    HandleKey(13);
    Pass();
    // Still four: "Knight", "Paladin", "Preset 2" and the clone. The next line checks the content
    // as well, because overwriting "Paladin" with the hotkeys of "Knight" would leave the count
    // unchanged.
    EXPECT_EQ(GetHotkeyPresetNames().size(), 4u) << Name;
    EXPECT_STREQ(GetHotkey("Paladin", 0).Text, "");
  }

  // Removal: "Ok" first, the box next, then this dialog again.
  SelectPreset(1);  // "Paladin"
  Hotkeys().handleEvent(50);
  EXPECT_EQ(Queued(), (std::vector<int>{MSG_REMOVE_HOTKEY_PRESET_DIALOG, MSG_HOTKEY_OPTIONS_DIALOG}));
  Pass();
  EXPECT_EQ(Caption(), "Warning");
  HandleKey('n');
  // After "No" the preset is still there, although the hotkey dialog had already committed and
  // closed before the question came.
  EXPECT_EQ(GetHotkeyPresetNames().count("Paladin"), 1u);
  Pass();
  SelectPreset(1);
  Hotkeys().handleEvent(50);
  Pass();
  HandleKey('Y');
  EXPECT_EQ(GetHotkeyPresetNames().count("Paladin"), 0u);
  Pass();
  // The names are ordered by character code, in which capital letters come before small ones. The
  // clone made of k's therefore stands after "Preset 2".
  EXPECT_EQ(PresetLines(), (std::vector<std::string>{"Knight", "Preset 2", Clone}));

  // With one preset left and none selected, the last one is refused.
  HandleKey(27);
  ClearHotkeyPresets();
  GetHotkey("Knight", 0);
  ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  // With no line selected, the check for the active preset does not apply, so this reaches the
  // second refusal, the one for the last preset.
  SelectPreset(-1);
  Hotkeys().handleEvent(50);
  EXPECT_STREQ(GetStatusMessage(), "The last hotkey preset cannot be removed!");
  EXPECT_TRUE(Queued().empty());
}

// "C" or "Remove" pressed while a preset's name is edited in place: the edit
// ends first (renaming the preset), then the clone or the removal acts on
// the renamed preset, the dialog committed and closed with its box next.
TEST_F(HotkeyOptionsTest, CloneOrRemoveDuringAnInPlaceRenameActOnTheRenamedPreset) {
  struct TCase {
    const char* Name;
    bool Clone;
  } Cases[] = {{"clone", true}, {"remove", false}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ClearHotkeyPresets();
    GetHotkey("Knight", 0).assign("exura", true, 0, 0, 0);
    GetHotkey("Paladin", 1).assign("", false, w::Rope, 0, HOTKEY_USE_ON_TARGET);
    Settings.HotkeyActivePreset = "Knight";
    ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRename(1, "Archer"));
    // The cast gives both arms of the conditional a common type, as the two buttons are of
    // different classes.
    Click(Case.Clone ? static_cast<CGUIComponent*>(Hotkeys().CloneButton) : Hotkeys().RemovePresetButton);
    // Read from the settings and not from the dialog: the rename has already been committed by the
    // time the button's action has closed the dialog.
    EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Archer", "Knight"}));
    EXPECT_EQ(GetHotkey("Archer", 1).ObjectType, w::Rope);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(Queued(), (std::vector<int>{Case.Clone ? MSG_CLONE_HOTKEY_PRESET_DIALOG : MSG_REMOVE_HOTKEY_PRESET_DIALOG,
                                          MSG_HOTKEY_OPTIONS_DIALOG}));
    Pass();
    EXPECT_EQ(Caption(), Case.Clone ? "Clone hotkey preset" : "Warning");
    if (Case.Clone) {
      for (char Letter : std::string("Ranger")) HandleKey(Letter);
    }
    // Enter confirms either box: it creates the clone "Ranger" or answers the removal with yes.
    HandleKey(13);
    Pass();
    ASSERT_EQ(Caption(), "Hotkey Options");
    EXPECT_EQ(PresetLines(), Case.Clone ? (std::vector<std::string>{"Archer", "Knight", "Ranger"})
                                        : (std::vector<std::string>{"Knight"}));
    if (Case.Clone) {
      EXPECT_EQ(GetHotkey("Ranger", 1).ObjectType, w::Rope);
    }
    HandleKey(27);
    Pass();
  }
}

// Any other control of the dialog pressed during an in-place rename ends
// the rename first: the preset keeps the typed name, and "Select Object"
// commits it before the dialog makes way for the pick.
TEST_F(HotkeyOptionsTest, EveryControlEndsAnInPlaceRenameFirst) {
  using TControl = CGUIComponent* (*)(CHotkeyOptionsDialog&);
  const struct {
    const char* Name;
    TControl Control;
  } Cases[] = {
      {"Select Object", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.SelectObject; }},
      {"Clear Object", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.ClearObject; }},
      {"Use on target", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.UseOnTarget; }},
      {"Equip", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.Equip; }},
      {"A", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.ActivateButton; }},
      {"add preset", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.AddPresetButton; }},
      {"hotkey list", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.HotkeyList; }},
      {"text edit", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.TextEdit; }},
      {"Send automatically", [](CHotkeyOptionsDialog& D) -> CGUIComponent* { return D.AutoSend; }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRename(1, "Archer"));
    // This selects without a mouse press, so the edit stays open, as the next line asserts. The
    // hotkey with the rope gives the object buttons something to act on.
    SelectHotkey(1);  // Paladin's rope
    ASSERT_TRUE(Hotkeys().PresetList->Editing);
    Click(Case.Control(Hotkeys()));
    // "Select Object" closes the dialog, so its result is looked up in the settings. The other
    // controls leave it open, and there the rename is visible in the dialog's own copy.
    if (std::string(Case.Name) == "Select Object") {
      EXPECT_EQ(GetActionState(), ACTIONSTATE_SELECT_HOTKEY_OBJECT);
      EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Archer", "Knight"}));
      EXPECT_EQ(GetHotkey("Archer", 1).ObjectType, w::Rope);
      SetActionState(ACTIONSTATE_NONE);
      Pass();
    } else {
      CHotkeyOptionsDialog& D = Hotkeys();
      EXPECT_FALSE(D.PresetList->Editing);
      EXPECT_EQ(D.Presets.count("Archer"), 1u);
      EXPECT_EQ(D.Presets.count("Paladin"), 0u);
      const std::vector<std::string> Lines = PresetLines();
      // Searched for and not expected at a fixed line: the list is sorted by name, and "add
      // preset" puts another line into it.
      EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Archer"), Lines.end());
      HandleKey(27);
      Pass();
    }
    ASSERT_EQ(ModalWindow, nullptr);
    ClearHotkeyPresets();
    GetHotkey("Knight", 0).assign("exura", true, 0, 0, 0);
    GetHotkey("Paladin", 1).assign("", false, w::Rope, 0, HOTKEY_USE_ON_TARGET);
    Settings.HotkeyActivePreset = "Knight";
  }
}

TEST_F(HotkeyOptionsTest, TypingEditsTheTextHotkeyAndEquipTogglesForObjectsWithoutTarget) {
  ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  CHotkeyOptionsDialog& D = Hotkeys();
  // Nothing selected: typing does nothing.
  HandleKey('x');
  EXPECT_EQ(D.HotkeyList->getLineText(1), "F2: ");
  SelectHotkey(1);
  EXPECT_FALSE(D.AutoSend->Enabled);
  for (char Letter : std::string("hi")) HandleKey(Letter);
  EXPECT_EQ(D.HotkeyList->getLineText(1), "F2: hi");
  EXPECT_EQ(Style(D.HotkeyList, 1).Red, 176);
  EXPECT_TRUE(D.AutoSend->Enabled);
  // Ticking the box counts on the release.
  D.AutoSend->setChecked(true);
  // The position does not matter. Any release makes the dialog copy the box into the current
  // hotkey, since the box itself reports nothing.
  D.handleLeftButtonUp(1, 1, 0);
  EXPECT_TRUE(D.Presets.at("Knight")[1].AutoSend);
  EXPECT_EQ(Style(D.HotkeyList, 1).Red, 255);
  // Deleting the whole text turns AutoSend off.
  HandleKey(8);
  HandleKey(8);
  EXPECT_EQ(D.HotkeyList->getLineText(1), "F2: ");
  // An empty text cannot be sent, so the flag must go with the last character. Otherwise the next
  // text typed here would be sent automatically without the user having asked for it.
  EXPECT_FALSE(D.Presets.at("Knight")[1].AutoSend);
  EXPECT_FALSE(D.AutoSend->isChecked());
  EXPECT_FALSE(D.AutoSend->Enabled);
  // The selected text hotkey shows its text and box.
  SelectHotkey(0);
  EXPECT_STREQ(D.TextEdit->getText(), "exura");
  EXPECT_TRUE(D.AutoSend->isChecked());
  EXPECT_FALSE(D.Equip->Enabled);

  // An object without a target: only "Equip", which toggles.
  D.Presets.at("Knight")[2].assign("", false, w::GoldCoin, 0, HOTKEY_USE_WITH_CROSSHAIRS);
  // The hotkey was changed behind the dialog's back, directly in its copy, so its line has to be
  // refreshed by hand.
  D.updateHotkeyLine("Knight", 2);
  SelectHotkey(2);
  EXPECT_EQ(D.HotkeyList->getLineText(2), "F3: (use object)");
  EXPECT_TRUE(D.Equip->Enabled);
  EXPECT_FALSE(D.UseOnTarget->Enabled);
  // The stored mode is crosshairs, but it means nothing for an object without a target, so none of
  // the group's buttons may appear pressed.
  EXPECT_EQ(D.UseModeGroup.Current, nullptr);
  EXPECT_EQ(D.ObjectDisplay->Object.Type, w::GoldCoin);
  HandleKey('x');  // keys do nothing for an object
  EXPECT_STREQ(D.Presets.at("Knight")[2].Text, "");
  Click(D.Equip);
  EXPECT_EQ(D.HotkeyList->getLineText(2), "F3: (equip object)");
  Click(D.Equip);
  EXPECT_EQ(D.HotkeyList->getLineText(2), "F3: (use object)");
  // Switching "Equip" off does not bring the earlier crosshairs mode back; the hotkey falls back
  // to the mode for using on yourself.
  EXPECT_EQ(D.Presets.at("Knight")[2].UseMode, HOTKEY_USE_ON_YOURSELF);
  EXPECT_EQ(D.UseModeGroup.Current, nullptr);
  // An object with a target: the four modes, the current one following it.
  D.Presets.at("Knight")[3].assign("", false, w::Rope, 0, HOTKEY_USE_ON_TARGET);
  SelectHotkey(3);
  EXPECT_TRUE(D.UseOnYourself->Enabled);
  EXPECT_EQ(D.UseModeGroup.Current, D.UseOnTarget);
  Click(D.WithCrosshairs);
  EXPECT_EQ(D.HotkeyList->getLineText(3), "F4: (use object with crosshairs)");
  // "Clear Object" makes it an empty text hotkey.
  Click(D.ClearObject);
  EXPECT_EQ(D.HotkeyList->getLineText(3), "F4: ");
  EXPECT_EQ(D.Presets.at("Knight")[3].ObjectType, 0);
  EXPECT_EQ(D.ObjectDisplay->Object.Type, 0);
  // "Ok" writes the copy back.
  HandleKey(13);
  EXPECT_EQ(GetHotkey("Knight", 2).ObjectType, w::GoldCoin);
  EXPECT_EQ(GetHotkey("Knight", 2).UseMode, HOTKEY_USE_ON_YOURSELF);
  EXPECT_STREQ(GetHotkey("Knight", 1).Text, "");
}

TEST_F(HotkeyOptionsTest, SelectObjectReopensOnTheSamePresetWithThePickedObject) {
  // KeptData is what the hotkey stores of the picked object's data. For the vial the 5 is kept,
  // whereas the 3 of the gold coins is dropped, so the hotkey holds 0.
  struct TCase {
    TObjectInstance Picked;
    int KeptData;
  } Cases[] = {{TObjectInstance(w::Vial, 5), 5}, {TObjectInstance(w::GoldCoin, 3), 0}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Picked.Type);
    ASSERT_NE(OpenFromMenu(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
    // A preset other than the active one is chosen, so that the reopened dialog can land on it
    // only by remembering the last selection.
    SelectPreset(1);  // "Paladin", not the active preset
    SelectHotkey(12);
    Click(Hotkeys().SelectObject);
    EXPECT_EQ(ModalWindow, nullptr);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_SELECT_HOTKEY_OBJECT);
    EXPECT_EQ(HotkeyAwaitingObject, 12);
    EXPECT_TRUE(Queued().empty());  // the menu's message is gone
    PickFromContainer(Case.Picked);
    SetActionState(ACTIONSTATE_NONE);  // as the routed release does
    // The pick has posted the hotkey dialog's message with the object, and this pass opens the
    // dialog anew. Everything the user had set before must come from the settings and the two
    // remembered values.
    Pass();
    ASSERT_EQ(Caption(), "Hotkey Options");
    CHotkeyOptionsDialog& D = Hotkeys();
    EXPECT_EQ(D.getSelectedPresetName(), "Paladin");
    EXPECT_EQ(D.CurrentHotkey, 12);
    EXPECT_EQ(D.HotkeyList->getSelection(), 12);
    const THotkey& H = D.Presets.at("Paladin")[12];
    EXPECT_EQ(H.ObjectType, Case.Picked.Type);
    EXPECT_EQ(H.ObjectData, Case.KeptData);
    EXPECT_EQ(D.ObjectDisplay->Object.Type, Case.Picked.Type);
    HandleKey(13);
    EXPECT_EQ(GetHotkey("Paladin", 12).ObjectType, Case.Picked.Type);
    EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
    // The next case opens container number 9 again, so the view of this one must be gone.
    TContainerViewManager::getInstance()->CloseAllViews();
    Pass();
  }
}

TEST_F(HotkeyOptionsTest, OkWritesTheSettingsFileUnlessTheMenuComesBack) {
  // The fields are preset, number, text, object type, object data and use mode. Sending
  // automatically has no field of its own: it is the line feed at the end of the text, which
  // "exura" has and "hi" lacks. Empty hotkeys get no line.
  const std::string Golden =
      "HotkeyPreset = (\"Knight\",0,\"exura\\n\",0,0,0)\r\n"
      "HotkeyPreset = (\"Knight\",4,\"hi\",0,0,0)\r\n"
      "HotkeyPreset = (\"Paladin\",1,\"\",115,0,1)\r\n"
      "HotkeyActivePreset = \"Knight\"\r\n";
  // From the console: the queue is empty, the dialog writes the file.
  ASSERT_NE(Open(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  SelectHotkey(4);
  for (char Letter : std::string("hi")) HandleKey(Letter);
  HandleKey(13);
  ASSERT_TRUE(SettingsWritten());
  EXPECT_EQ(HotkeyLinesOfSettingsFile(), Golden);

  // From the menu: the menu writes it when it is left.
  ForgetSettingsFile();
  ASSERT_NE(OpenFromMenu(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  HandleKey(13);
  // With the menu's message still in the queue, the dialog leaves the write to the menu, and the
  // file is not written twice.
  EXPECT_FALSE(SettingsWritten());
  Pass();
  EXPECT_EQ(Caption(), "Options");
  HandleKey(13);
  EXPECT_TRUE(SettingsWritten());

  // After "Select Object" (opened from the menu) the dialog writes it.
  ForgetSettingsFile();
  ASSERT_NE(OpenFromMenu(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  SelectHotkey(13);
  // This drops the waiting menu message. After the pick no menu comes back to save, so the
  // reopened dialog finds an empty queue and writes the file itself.
  Click(Hotkeys().SelectObject);
  PickFromContainer(TObjectInstance(w::Rope, 0));
  SetActionState(ACTIONSTATE_NONE);
  Pass();
  ASSERT_EQ(Caption(), "Hotkey Options");
  HandleKey(13);
  ASSERT_TRUE(SettingsWritten());
  // Hotkey 13 now holds the rope with use mode 0, and the text typed at hotkey 4 in the first part
  // is still there.
  EXPECT_EQ(HotkeyLinesOfSettingsFile(),
            "HotkeyPreset = (\"Knight\",0,\"exura\\n\",0,0,0)\r\n"
            "HotkeyPreset = (\"Knight\",4,\"hi\",0,0,0)\r\n"
            "HotkeyPreset = (\"Knight\",13,\"\",115,0,0)\r\n"
            "HotkeyPreset = (\"Paladin\",1,\"\",115,0,1)\r\n"
            "HotkeyActivePreset = \"Knight\"\r\n");
}

TEST_F(HotkeyOptionsTest, AServerDialogQueuedBehindTheHotkeyDialogOpensAfterSelectObject) {
  ASSERT_NE(OpenFromMenu(MSG_HOTKEY_OPTIONS_DIALOG), nullptr);
  // The record is handed over through the message's data word and is not deleted here.
  auto* Record = new TServerModalDialogData;
  Record->DialogId = 31;
  Record->Title = "Ferry";
  Record->Message = "Where to?";
  Record->Buttons = {{"North", 4}, {"South", 5}};
  Record->EnterButton = 4;
  Record->EscapeButton = 5;
  // The queue now holds the menu's message and behind it the server's.
  GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG, MessageWord(Record), 0});
  SelectHotkey(0);
  Click(Hotkeys().SelectObject);
  // "Select Object" takes out the menu's message and no other. Clearing the whole queue would lose
  // the server's dialog, and the server would wait for an answer in vain.
  EXPECT_EQ(Queued(), std::vector<int>{MSG_SERVER_MODAL_DIALOG});
  Pass();
  EXPECT_EQ(Caption(), "Ferry");
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);  // the pick ended
  // Called for its side effect: it takes away what has been sent so far, so that the payloads read
  // below come from the Enter key.
  Sent();
  HandleKey(13);
  std::vector<tools::game::TModalDialogAnswer> Answers;
  for (const auto& Payload : Sent())
    if (auto Answer = tools::game::DecodeModalDialogAnswer(Payload)) Answers.push_back(*Answer);
  // Exactly one answer may go out. It carries the dialog's number 31 and button 4, the record's
  // EnterButton, and not the position of that button in the list.
  ASSERT_EQ(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].Dialog, 31u);
  EXPECT_EQ(Answers[0].Button, 4);
}

}  // namespace options_test

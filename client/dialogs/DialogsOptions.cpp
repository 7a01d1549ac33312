/*
 * Builds the options menu, the dialogs behind it and the frames around them. Dialogs follow one
 * another through GUIMessageQueue: a handler queues what comes next and then ends the action
 * state, so the order of the pushes decides what the player sees. The settings dialogs fill their
 * widgets from Settings and write them back on event 1. The hotkey dialog edits its own copy of
 * the presets, which commit stores; its clone and remove boxes change the stored presets directly,
 * and a new hotkey dialog queued behind them loads the result.
 */
#include "dialogs/DialogsOptions.h"

#include <algorithm>

#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "gui/ScreenHooks.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/PremiumManager.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "world/Objects.h"
#include "world/Player.h"

// The number of the hotkey that "Select Object" was pressed for. It outlives that dialog, so that
// fillHotkeyList of the next one can hand the picked object to the right hotkey; -1 matches none.
int HotkeyAwaitingObject = -1;
// The preset selected last, kept between two hotkey dialogs so that the second opens on the same
// line. "Ok" and "Cancel" clear it, and when it is empty the active preset is selected.
std::string LastHotkeyPreset;

namespace {

// The menu answers this event by queueing the help menu, the dialogs by opening the help page.
constexpr int EVENT_HELP = 701;

// Ends a dialog by resetting the action state. Handlers go on using their own members afterwards
// (clonePreset reads Presets after event 1 has closed the dialog), so the object has to outlive
// this call.
void Close() { SetActionState(ACTIONSTATE_NONE); }

// The settings file is written by the shell.
void SaveSettingsFile() { ScreenHooks.SaveSettings(); }

// Throws, so nothing after the caller's switch runs: in the options menu an unknown event never
// reaches Close(). File and Line come from the caller, so that the error names the switch that met
// the number and not this helper.
[[noreturn]] void UnknownEvent(const char* File, int Line, int EventID) {
  throw TMyException(File, Line, "unknown event", "Event", EventID, "", 0, "");
}

// Adds a plain message behind those already waiting. Where a dialog must come before them, the
// code uses PushMessageFront instead.
void Post(int Type) { GUIMessageQueue.PushMessage({Type, 0, 0}); }

// Without a callback, nothing opens. The address stays in a local string because the callback gets
// a bare pointer, which must be valid during the call.
void OpenHelpPage(TURLCallback OpenURL) {
  if (OpenURL == nullptr) return;
  const std::string Address = HelpPageAddress();
  OpenURL(Address.c_str());
}

// A label in the dialogs' label style: sized to its text at (X, Y), or
// fixed at {X, Y, Width, Height} with Width or Height below 1 stretching.
CGUITextRectangle* AddLabel(CGUIComposite* Owner, const char* Text, int X, int Y) {
  auto* Label = new CGUITextRectangle(SkinProperties.LabelText, Text, 0, 0);
  Owner->addChildLast(Label);
  Owner->setChildPosition(Label, X, Y);
  return Label;
}

// The fixed box also suits labels that are built empty and get their text later, such as the
// brightness and frame rate lines that draw fills.
CGUITextRectangle* AddLabel(CGUIComposite* Owner, const char* Text, int X, int Y, int Width, int Height) {
  auto* Label = new CGUITextRectangle(SkinProperties.LabelText, Text, false, 0, 0, 1, 1);
  Owner->addChildLast(Label);
  Owner->setChildGeometry(Label, X, Y, Width, Height);
  return Label;
}

// Without a Target the box reports nothing when clicked, and its dialog reads it on confirmation.
// A Target is needed only where a click must act at once, as the status box of the console options
// does to switch another box.
CGUICheckbox* AddCheckbox(CGUIComposite* Owner, const char* Text, int Y, bool Checked, CGUIComponent* Target = nullptr,
                          int EventID = 0) {
  auto* Box = new CGUICheckbox(Text, Target, EventID);
  Owner->addChildLast(Box);
  Owner->setChildGeometry(Box, 0, Y, 0, 22);
  Box->setChecked(Checked);
  return Box;
}

// The click goes to Owner, so an EventID given here needs a case in the handleEvent of the dialog
// that adds the button.
CGUITextButton* AddButton(CGUIComposite* Owner, const char* Text, int X, int Y, int EventID, int Up = 21, int Down = 22,
                          const char* Tooltip = "") {
  auto* Button = new CGUITextButton(Text, Up, Down, Tooltip, 0, 0, Owner, EventID);
  Owner->addChildLast(Button);
  Owner->setChildPosition(Button, X, Y);
  return Button;
}

void SetSize(CGUIComposite* Owner, const TSize& Size) { Owner->setSize(Size.width, Size.height); }

}  // namespace

std::string HelpPageAddress() { return MakeOperatorAddress("/?"); }

// ---------------------------------------------------------------------------
// The menu.

COptionsMenu::COptionsMenu() {
  ORVEK_TRY {
    const auto& L = SkinProperties.OptionsMenu;
    SetSize(this, L.Size);
    struct TRow {
      // Rows stand 33 apart: 0, 33, 66, 99, then 147, 180, 213, 246. The larger gap after 99 makes
      // room for the line drawn at 132. The Event numbers are the cases of handleEvent, so a new
      // row needs a case there too.
      int Y;
      const char* Button;
      const char* Label;
      int Event;
      int Up, Down;
    };
    static const TRow Rows[] = {
        {0, "General", "Change general\ngame options", 404, 21, 22},
        {33, "Graphics", "Change graphics and\nperformance settings", 401, 21, 22},
        {66, "Console", "Customise the console", 402, 21, 22},
        {99, "Hotkeys", "Edit your hotkey texts", 403, 21, 22},
        {147, "Help", "Show the help menu", EVENT_HELP, 21, 22},
        {180, "Motd", "Show the most recent\nMessage of the Day", 406, 21, 22},
        {213, "Export", "Export your VIP list and Automap\nto the Orvek Migration Tool.", 409, 21, 22},
        {246, "Get Premium", "Gain access to all Premium features", 46, 23, 24},
    };
    for (const TRow& Row : Rows) {
      AddButton(this, Row.Button, L.ColumnX[0], Row.Y, Row.Event, Row.Up, Row.Down);
      AddLabel(this, Row.Label, L.ColumnX[1], Row.Y);
    }
    auto* Line = new CGUIDecorateLine(true);
    addChildLast(Line);
    setChildGeometry(Line, 0, 132, 0, 2);
  }
  ORVEK_CATCH0()
}

void COptionsMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    // The dialog's message, then the menu's own, so that the menu comes back.
    auto Chain = [](int Dialog) {
      Post(Dialog);
      Post(MSG_OPTIONS_MENU);
    };
    switch (EventID) {
      // The dialogs opened from here change the settings in memory; the file is written when the
      // menu itself is left. The rows that chain back to the menu can therefore skip saving.
      case 1:
      case 2: SaveSettingsFile(); break;
      case 404: Chain(MSG_GENERAL_OPTIONS_DIALOG); break;
      case 401: Chain(MSG_GRAPHICS_OPTIONS_DIALOG); break;
      case 402: Chain(MSG_CONSOLE_OPTIONS_DIALOG); break;
      case 403: Chain(MSG_HOTKEY_OPTIONS_DIALOG); break;
      // Posted without the menu's own message, so the help menu takes the place of this one and
      // nothing here brings it back.
      case EVENT_HELP: Post(MSG_HELP_MENU); break;
      case 406: Chain(MSG_MESSAGE_OF_THE_DAY); break;
      case 409: Chain(MSG_EXPORT_DATA_DIALOG); break;
      case 46:
        TPremiumManager::getInstance();
        OpenShopPage(1);
        break;
      default: UnknownEvent(__FILE__, __LINE__, EventID);
    }
    Close();
  }
  ORVEK_CATCH1(EventID)
}

void COptionsMenu::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER) handleEvent(1);
    if (Key == GUIKEY_ESCAPE) handleEvent(2);
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// General options.

CGeneralOptionsDialog::CGeneralOptionsDialog(TURLCallback _OpenURL, CGUIComposite* _Root)
    : OpenURL(_OpenURL), Root(_Root) {
  ORVEK_TRY {
    SetSize(this, SkinProperties.GeneralOptionsDialog.Size);
    const TSettings& S = Settings;
    // The widget is a choice only on the game screen and with premium; a
    // box that is not a choice shows unchecked.
    const bool Widget = Root != nullptr && GameScreenHooks.GameScreenShown() && GetPlayerPremium();
    const struct {
      // A row's position is its index in Boxes, the same index by which handleEvent reads the box
      // (CLASSIC_CONTROL, PVP_FRAMES and so on). Moving a row without its index would store one
      // setting from another one's box.
      const char* Caption;
      bool Checked;
    } Rows[BOX_COUNT] = {
        {"Orvek Classic Control", S.ClassicControl},
        {"Auto Chase Off", S.AutoChaseOff},
        {"Show Names of Creatures", S.CreatureInfo != 0},
        {"Show Marks on Creatures", S.CreatureMarks},
        {"Show PvP Frames on Creatures", S.CreaturePvPFrames},
        {"Show Icons on NPCs", S.CreatureIcons},
        {"Show Textual Effects", S.TextualEffects},
        {"Show Cooldown Bar", S.CooldownBar},
        {"Auto-Switch Hotkey Preset", S.AutoSwitchPreset},
        {"Ask Before Buying Products", S.AskBeforeBuy},
        {"Premium Widget", Widget && ScreenHooks.HasPremiumWindow()},
    };
    for (int i = 0; i < BOX_COUNT; ++i) Boxes[i] = AddCheckbox(this, Rows[i].Caption, 33 * i, Rows[i].Checked);
    // PvP frames only where the world has them; the widget only in the game
    // and with premium.
    Boxes[PVP_FRAMES]->setEnabled(ConnectionState != GAME_RUNNING || GameLoginValues.PvpFramesAllowed);
    Boxes[PREMIUM_WIDGET]->setEnabled(Widget);
  }
  ORVEK_CATCH0()
}

void CGeneralOptionsDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 1: {
        auto On = [this](int Box) { return Boxes[Box]->isChecked(); };
        TSettings& S = Settings;
        S.ClassicControl = On(CLASSIC_CONTROL);
        S.AutoChaseOff = On(AUTO_CHASE_OFF);
        // The setting is a number but the box has two states. A value other than 0 shows as
        // checked and "Ok" writes 2 or 0, so a stored 1 becomes 2 when the dialog is confirmed.
        S.CreatureInfo = On(CREATURE_INFO) ? 2 : 0;
        S.CreatureMarks = On(CREATURE_MARKS);
        S.CreaturePvPFrames = On(PVP_FRAMES);
        S.CreatureIcons = On(CREATURE_ICONS);
        S.TextualEffects = On(TEXTUAL_EFFECTS);
        S.CooldownBar = On(COOLDOWN_BAR);
        S.AutoSwitchPreset = On(AUTO_SWITCH_PRESET);
        S.AskBeforeBuy = On(ASK_BEFORE_BUY);
        // The widget is not part of Settings but is shown or hidden by a message. When it is no
        // choice, its box was built unchecked, so "Ok" posts the hide message.
        Post(On(PREMIUM_WIDGET) ? MSG_SHOW_PREMIUM_WIDGET : MSG_HIDE_PREMIUM_WIDGET);
        Close();
        break;
      }
      case 2: Close(); break;
      // No Close() here: the dialog stays open with the choices made so far.
      case EVENT_HELP: OpenHelpPage(OpenURL); break;
      default: UnknownEvent(__FILE__, __LINE__, EventID);
    }
  }
  ORVEK_CATCH1(EventID)
}

void CGeneralOptionsDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER) handleEvent(1);
    if (Key == GUIKEY_ESCAPE) handleEvent(2);
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// Graphics options.

std::string CGraphicsOptionsDialog::ModeText(const TGraphicsMode& Mode) {
  // A rate of 0 leaves this part empty, so the text ends after the depth. A mode of 1024 by 768
  // with 32 bits gives "1024*768, 32 Bits", and with a rate of 60 it gives "1024*768, 32 Bits, 60
  // Hz".
  char Rate[32] = "";
  if (Mode.RefreshRate != 0) FormatText(Rate, sizeof Rate, ", %d Hz", Mode.RefreshRate);
  char Text[96];
  FormatText(Text, sizeof Text, "%d*%d, %d Bits%s", Mode.Width, Mode.Height, Mode.Depth, Rate);
  return Text;
}

CGraphicsOptionsDialog::CGraphicsOptionsDialog(TURLCallback _OpenURL, TFullScreenCallback _FullScreen,
                                               CGUIComposite* _Root)
    : OpenURL(_OpenURL), FullScreen(_FullScreen), Root(_Root) {
  ORVEK_TRY {
    SetSize(this, SkinProperties.GraphicsOptionsDialog.Size);
    Fullscreen = AddCheckbox(this, "Fullscreen", 0, Settings.ViewMode == FULLSCREEN_MODE);
    AddLabel(this, "Available resolutions:", 0, 35, 0, 14);
    Resolutions = new CGUIListbox(nullptr, 0, nullptr, 0);
    addChildLast(Resolutions);
    setChildGeometry(Resolutions, 0, 50, 0, 104);
    AddLabel(this, "Advanced settings", 0, 171, 0, 14);
    Advanced = AddButton(this, "Advanced", -86, 167, 407);
    NumberOfModes = std::max(0, GetCurrentSurface()->GetDisplayModes(Modes));
    if (Modes == nullptr) NumberOfModes = 0;
    const TTextStyle Style = GetDefaultListboxLineStyle();
    for (int i = 0; i < NumberOfModes; ++i) {
      // No mode is left out, so a line's number equals its index in Modes. Event 1 relies on that
      // when it uses the selected line as the index; filtering or sorting the lines here would
      // make it store the wrong mode.
      const std::string Text = ModeText(Modes[i]);
      Resolutions->addLine(Text.c_str(), Style, boost::any(i));
    }
    if (NumberOfModes > 0) Resolutions->select(0);
    // The last line equal to the stored mode wins.
    for (int i = 0; i < NumberOfModes; ++i)
      if (Modes[i] == Settings.FullscreenMode) Resolutions->select(i);
  }
  ORVEK_CATCH0()
}

void CGraphicsOptionsDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 1: {
        const int Line = Resolutions->getSelection();
        // With no modes the range is 0 to -1, which holds no line, so Modes is never read when it
        // is empty.
        const bool Selected = In(Line, 0, NumberOfModes - 1);
        const bool Full = Fullscreen->isChecked();
        // The mode is stored even if the game stays windowed, so the choice is kept for later. It
        // is stored before the callback below, which is told only the view mode and not the size.
        if (Selected) SetFullscreenMode(Modes[Line]);
        // Going to a window is always possible, going to full screen only with a mode. With the
        // box checked and an empty list, Full is true and Selected false, so neither the callback
        // nor the resize runs and the dialog just closes.
        const bool Switch = !Full || Selected;
        if (Switch && FullScreen != nullptr) FullScreen(Full ? FULLSCREEN_MODE : WINDOWED_MODE);
        // Direct3D 9 takes the new full-screen size only after a switch; with
        // no mode to switch to, nothing changed.
        if (curEngine == 2 && Full && Switch) ScreenHooks.ResizeMainWindow(0, 0);
        Close();
        break;
      }
      case 407:
        // The advanced dialog next, then this one again.
        GUIMessageQueue.PushMessageFront({MSG_GRAPHICS_OPTIONS_DIALOG, 0, 0});
        // Pushed second so that it stands first. Opened from the options menu with nothing else
        // waiting, the queue is then: advanced options, graphics options, options menu.
        GUIMessageQueue.PushMessageFront({MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG, 0, 0});
        Close();
        break;
      case EVENT_HELP: OpenHelpPage(OpenURL); break;
      // Cancel and any other number close the dialog and leave the settings alone.
      default: Close(); break;
    }
  }
  ORVEK_CATCH1(EventID)
}

void CGraphicsOptionsDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else if (Key == GUIKEY_UP || Key == GUIKEY_DOWN)
      Resolutions->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// Advanced graphics options.

namespace {

// The engine buttons' renderers, in the buttons' order.
constexpr int BUTTON_ENGINE[3] = {0, 2, 1};
// Bits of RendererCapabilities, tested in updateControls. The first engine button has no bit: it
// depends only on the game being windowed.
constexpr int RENDERER_OPENGL_BIT = 1;
constexpr int RENDERER_DIRECT3D9_BIT = 2;

}  // namespace

// Stored values are limited to the slider ranges, 0 to 128 for brightness and 10 to 201 for the
// frame rate, so a stored limit of 5 shows as 10. The closing event 21 then sets the surface to
// the limit that the slider shows. Settings keeps its old value until "Ok".
CAdvancedGraphicsOptionsDialog::CAdvancedGraphicsOptionsDialog(TURLCallback _OpenURL, CGUIComposite* _Root)
    : OpenURL(_OpenURL), Root(_Root) {
  ORVEK_TRY {
    SetSize(this, SkinProperties.AdvancedGraphicsOptionsDialog.Size);
    const TSettings& S = Settings;
    AddLabel(this, "Select graphics engine:", 0, 0);
    const struct {
      const char* Text;
      const char* Tooltip;
      int X;
      int Event;
    } Engines[3] = {{"DirectX5", "Switch to DirectX 5 Engine", 0, 800},
                    {"DirectX9", "Switch to DirectX 9 Engine", 70, 801},
                    {"OpenGL", "Switch to OpenGL Engine", 140, 802}};
    for (int i = 0; i < 3; ++i) {
      EngineButtons[i] =
          AddButton(this, Engines[i].Text, Engines[i].X, 15, Engines[i].Event, 19, 20, Engines[i].Tooltip);
      EngineButtons[i]->setRadioButtonGroup(&EngineGroup);
    }
    BrightnessLabel = AddLabel(this, "", 0, 51, 0, 14);
    Brightness = new CGUIButtonSlider(0, 128, std::clamp(S.BasicBrightness, 0, 128), 8, this, 21);
    addChildLast(Brightness);
    setChildGeometry(Brightness, 0, 66, 0, 12);
    LightEffects = AddCheckbox(this, "Show Light Effects", 91, S.LightEffects);
    NoStretching = AddCheckbox(this, "Don't Stretch/Shrink Game Window", 126, S.NoStretching == 1);
    Antialiasing = AddCheckbox(this, "Antialiasing", 161, S.Antialiasing);
    WindowsMousepointer = AddCheckbox(this, "Windows Mouse Pointer", 196, S.WindowsMousepointer);
    FrameRateLimitLabel = AddLabel(this, "", 0, 234, 0, 14);
    FrameRate = new CGUIButtonSlider(10, 201, std::clamp(S.ConfineFramerate, 10, 201), 11, this, 21);
    addChildLast(FrameRate);
    setChildGeometry(FrameRate, 0, 249, 0, 12);
    FrameRateLabel = AddLabel(this, "", 0, 267, 0, 14);
    LightEffects->setEnabled(GetCurrentSurface()->CanDrawLight());
    updateControls();
    handleEvent(21);
  }
  ORVEK_CATCH0()
}

// Works out the marked engine button and the enabled controls from the current state and not from
// the last click. Because draw calls it each time, the mark returns to the engine that really runs
// if a click did not change curEngine. The engine can be switched only in a window, and
// antialiasing is a choice only with engines 1 and 2.
void CAdvancedGraphicsOptionsDialog::updateControls() {
  ORVEK_TRY {
    EngineGroup.Current = nullptr;
    for (int i = 0; i < 3; ++i)
      if (BUTTON_ENGINE[i] == curEngine) EngineGroup.Current = EngineButtons[i];
    const bool Windowed = Settings.ViewMode != FULLSCREEN_MODE;
    EngineButtons[0]->Enabled = Windowed;
    EngineButtons[1]->Enabled = Windowed && (RendererCapabilities & RENDERER_DIRECT3D9_BIT) != 0;
    EngineButtons[2]->Enabled = Windowed && (RendererCapabilities & RENDERER_OPENGL_BIT) != 0;
    const bool Smoothing = curEngine == 1 || curEngine == 2;
    if (Antialiasing->Enabled != Smoothing) Antialiasing->setEnabled(Smoothing);
  }
  ORVEK_CATCH0()
}

// Turns the slider's 0 to 128 into percent: 128 gives 100, 64 gives 50 and 100 gives 78, rounded
// down. The multiplication has to come first, since in whole numbers Value / 128 would be 0 for
// anything below 128.
std::string CAdvancedGraphicsOptionsDialog::brightnessText() const {
  char Text[64];
  FormatText(Text, sizeof Text, "Set ambient light: %d %%", Brightness->Slider->Value * 100 / 128);
  return Text;
}

std::string CAdvancedGraphicsOptionsDialog::frameRateLimitText() const {
  const int Value = FrameRate->Slider->Value;
  // 201, the slider's last position, is one above the highest limit shown as a number and reads as
  // "max"; 200 still reads as 200.
  if (Value > 200) return "Adjust framerate limit: max";
  char Text[64];
  FormatText(Text, sizeof Text, "Adjust framerate limit: %d", Value);
  return Text;
}

std::string CAdvancedGraphicsOptionsDialog::frameRateText() const {
  char Text[64];
  FormatText(Text, sizeof Text, "Current framerate: %2.2f", GetCurrentSurface()->MeasuredFrameRate);
  return Text;
}

// The three texts are made anew at each draw, which is why the constructor can leave them empty
// and the sliders' event needs no code for them. updateControls runs before the children are
// drawn, so they appear in their current state.
void CAdvancedGraphicsOptionsDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    updateControls();
    BrightnessLabel->setText(brightnessText().c_str(), false);
    FrameRateLimitLabel->setText(frameRateLimitText().c_str(), false);
    FrameRateLabel->setText(frameRateText().c_str(), false);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CAdvancedGraphicsOptionsDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      // EventID - 800 is the button's place in BUTTON_ENGINE, whose order differs from the engine
      // numbers: 801 (DirectX9) gives engine 2 and 802 (OpenGL) gives engine 1.
      case 800:
      case 801:
      case 802:
        // Immediate, and kept by "Cancel".
        ScreenHooks.ChangeEngine(BUTTON_ENGINE[EventID - 800]);
        // Asks for the current surface only after the change, so that the limit reaches the one
        // now in use.
        GetCurrentSurface()->SetFrameRateLimit(FrameRate->Slider->Value);
        break;
      // Both sliders send this event, and the brightness slider is built first. The test for null
      // covers an event that comes before the frame rate slider exists.
      case 21:
        // Only the frame rate acts at once; the brightness is only shown.
        if (FrameRate != nullptr) GetCurrentSurface()->SetFrameRateLimit(FrameRate->Slider->Value);
        break;
      case 2:
        // Event 21 has already tried out the slider's limit on the surface, so Cancel has to put
        // the stored one back. The other controls have changed nothing yet and need no undoing.
        GetCurrentSurface()->SetFrameRateLimit(Settings.ConfineFramerate);
        Close();
        break;
      case 1: {
        TSettings& S = Settings;
        // Worked out before NoStretching is overwritten below, because it compares the old setting
        // with the box. Stored 0 and a checked box give true, and the root window is arranged
        // again; stored 1 gives false whatever the box says.
        const bool Arrange = S.NoStretching != 1 && NoStretching->isChecked();
        SetBrightness(Brightness->Slider->Value);
        S.NoStretching = NoStretching->isChecked() ? 1 : 0;
        S.Antialiasing = Antialiasing->isChecked();
        S.WindowsMousepointer = WindowsMousepointer->isChecked();
        S.LightEffects = LightEffects->isChecked();
        S.ConfineFramerate = FrameRate->Slider->Value;
        CSurface* Surface = GetCurrentSurface();
        // Storing the settings does not change the running surface, so the limit and the smoothing
        // are also passed to it here.
        Surface->SetFrameRateLimit(S.ConfineFramerate);
        Surface->SetSmoothing(S.Antialiasing);
        if (Arrange && Root != nullptr) Root->arrangeChildren();
        Close();
        break;
      }
      case EVENT_HELP: OpenHelpPage(OpenURL); break;
      default: break;
    }
  }
  ORVEK_CATCH1(EventID)
}

void CAdvancedGraphicsOptionsDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER) handleEvent(1);
    if (Key == GUIKEY_ESCAPE) handleEvent(2);
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// Console options.

CConsoleOptionsDialog::CConsoleOptionsDialog(TURLCallback _OpenURL) : OpenURL(_OpenURL) {
  // The box for other players' status messages makes sense only while status messages are shown at
  // all. It starts enabled or disabled by the stored setting, and the status box, the one box here
  // with an event (1000), keeps it in step afterwards.
  ORVEK_TRY {
    SetSize(this, SkinProperties.ConsoleOptionsDialog.Size);
    const TSettings& S = Settings;
    Boxes[INFO_MESSAGES] = AddCheckbox(this, "Show Info Messages in Console", 0, S.InfoMessages);
    Boxes[EVENT_MESSAGES] = AddCheckbox(this, "Show Event Messages in Console", 35, S.EventMessages);
    Boxes[STATUS_MESSAGES] = AddCheckbox(this, "Show Status Messages in Console", 70, S.StatusMessages, this, 1000);
    Boxes[STATUS_OF_OTHERS] = AddCheckbox(this, "Show Status Messages of Others in Console", 105, S.StatusMsgOfOthers);
    Boxes[TIME_STAMPS] = AddCheckbox(this, "Show Timestamps in Console", 140, S.TimeStamps);
    Boxes[LEVELS] = AddCheckbox(this, "Show Levels in Console", 175, S.Levels);
    Boxes[PRIVATE_MESSAGES] = AddCheckbox(this, "Show Private Messages in Game Window", 210, S.PrivateMessages);
    Boxes[STATUS_OF_OTHERS]->setEnabled(S.StatusMessages);
  }
  ORVEK_CATCH0()
}

void CConsoleOptionsDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 1: {
        auto On = [this](int Box) { return Boxes[Box]->isChecked(); };
        TSettings& S = Settings;
        S.InfoMessages = On(INFO_MESSAGES);
        S.EventMessages = On(EVENT_MESSAGES);
        S.StatusMessages = On(STATUS_MESSAGES);
        S.StatusMsgOfOthers = On(STATUS_OF_OTHERS);
        S.TimeStamps = On(TIME_STAMPS);
        S.Levels = On(LEVELS);
        S.PrivateMessages = On(PRIVATE_MESSAGES);
        // Time stamps and levels change the lines' widths.
        ConsoleRelayout = true;
        Close();
        break;
      }
      case 1000: Boxes[STATUS_OF_OTHERS]->setEnabled(Boxes[STATUS_MESSAGES]->isChecked()); break;
      case EVENT_HELP: OpenHelpPage(OpenURL); break;
      default: Close(); break;
    }
  }
  ORVEK_CATCH1(EventID)
}

void CConsoleOptionsDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER) handleEvent(1);
    if (Key == GUIKEY_ESCAPE) handleEvent(2);
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// Hotkeys.

namespace {

constexpr TRGBColor PRESET_COLOR{176, 176, 176};
constexpr TRGBColor ACTIVE_PRESET_COLOR{176, 176, 255};

TTextStyle LineStyle(const TRGBColor& Color) { return TTextStyle{4, Color.Red, Color.Green, Color.Blue, LEFT_ALIGN}; }

// CurrentHotkey is -1 while nothing is selected; this check catches that number before it is used
// as an index into a preset.
void CheckHotkeyNumber(int Number) { ORVEK_CHECK(In(Number,0,HOTKEYS-1)); }

}  // namespace

// Numbers run through three blocks of twelve keys: 0 is F1, 11 is F12, 12 is Shift+F1, 23 is
// Shift+F12 and 24 is Control+F1. An object takes precedence over the text, so the line then tells
// how the object is used.
std::string HotkeyLineText(int Number, const THotkey& Hotkey) {
  ORVEK_TRY {
    CheckHotkeyNumber(Number);
    const char* What = Hotkey.Text;
    if (Hotkey.ObjectType != 0) {
      // Equip is tested first because it is possible for any object. For an object without USEWITH
      // the remaining modes make no difference, and a mode not named here reads as crosshairs.
      const bool UseWith = GetTypeFlag(Hotkey.ObjectType, USEWITH);
      if (Hotkey.UseMode == HOTKEY_EQUIP)
        What = "(equip object)";
      else if (!UseWith)
        What = "(use object)";
      else if (Hotkey.UseMode == HOTKEY_USE_ON_TARGET)
        What = "(use object on target)";
      else if (Hotkey.UseMode == HOTKEY_USE_ON_YOURSELF)
        What = "(use object on yourself)";
      else
        What = "(use object with crosshairs)";
    }
    char Text[HOTKEY_LENGTH + 32];
    if (Number < 12)
      FormatText(Text, sizeof Text, "F%d: %s", Number + 1, What);
    else if (Number < 24)
      FormatText(Text, sizeof Text, "Shift+F%d: %s", Number - 11, What);
    else
      FormatText(Text, sizeof Text, "Control+F%d: %s", Number - 23, What);
    return Text;
  }
  ORVEK_CATCH1(Number)
}

// Tests the cases in the same order as HotkeyLineText, so that a line's colour and its words
// agree; a change to one belongs in the other. Text hotkeys are white when sent automatically and
// grey otherwise.
TRGBColor HotkeyLineColor(const THotkey& Hotkey) {
  if (Hotkey.ObjectType == 0) return Hotkey.AutoSend ? TRGBColor{255, 255, 255} : TRGBColor{176, 176, 176};
  if (Hotkey.UseMode == HOTKEY_EQUIP) return {192, 192, 0};
  if (!GetTypeFlag(Hotkey.ObjectType, USEWITH)) return {176, 176, 255};
  if (Hotkey.UseMode == HOTKEY_USE_ON_TARGET) return {255, 176, 176};
  if (Hotkey.UseMode == HOTKEY_USE_ON_YOURSELF) return {176, 255, 176};
  return {200, 125, 125};
}

// Sends the same event 11 as the hotkey list. The dialog finds out which of the two lists changed
// by comparing the selected preset line with PresetIndex.
CGUIPresetListbox::CGUIPresetListbox(CHotkeyOptionsDialog* _Dialog, THotkeyPresets* _Presets)
    : CGUIListbox(_Dialog, 11, nullptr, 0), Dialog(_Dialog), Presets(_Presets) {
  LineEditable = true;
}

// Accepts a new name only if it is not empty and no preset has it yet. A line's text is the key by
// which the dialog finds the preset, so two equal lines would lead to the same one. Typing the old
// name again also counts as taken and simply ends the edit.
void CGUIPresetListbox::endLineEdit() {
  ORVEK_TRY {
    if (!Editing) return;
    const std::string New = LineEdit->getText();
    const std::string Old = getLineText(Selection);
    if (!New.empty() && Presets->count(New) == 0 && New != Old) {
      // The old name must be read from the line and the preset renamed before the base class ends
      // the edit, since the map is still keyed by the old name.
      Dialog->renamePreset(Old, New);
      CGUIListbox::endLineEdit();
      return;
    }
    // Dropped: the line keeps its text.
    Editing = false;
    removeChild(LineEdit);
  }
  ORVEK_CATCH1(Selection)
}

// Edits go into the copy in Presets and reach the stored hotkeys only through commit, so Cancel
// has nothing to undo. The preset list is filled before the hotkey list, which reads the selected
// preset's name. Picked is the object chosen after "Select Object", or an empty one when the
// dialog is opened in the ordinary way.
CHotkeyOptionsDialog::CHotkeyOptionsDialog(TURLCallback _OpenURL, const TObjectInstance& Picked) : OpenURL(_OpenURL) {
  ORVEK_TRY {
    Presets = CopyHotkeyPresets();
    ActivePreset = GetActiveHotkeyPreset();
    SetSize(this, SkinProperties.HotkeyOptionsDialog.Size);
    AddLabel(this, "Available hotkeys:", 0, 0, 0, 14);
    HotkeyList = new CGUIListbox(this, 11, nullptr, 0);
    addChildLast(HotkeyList);
    setChildGeometry(HotkeyList, 0, 15, 0, 104);
    AddLabel(this, "Edit hotkey text:", 0, 132, 0, 14);
    TextEdit = new CGUIEdit(HOTKEY_LENGTH - 1, false);
    addChildLast(TextEdit);
    setChildGeometry(TextEdit, 0, 147, 0, 16);
    AutoSend = AddCheckbox(this, "Send automatically", 176, false);
    AutoSend->setEnabled(false);
    AddLabel(this, "Edit hotkey object:", 0, 211, 0, 14);
    ObjectDisplay = new CGUIObjectDisplay(TObjectInstance(), SkinProperties.BackgroundColor);
    auto* Picture = new CGUIFrameWindow(ObjectDisplay);
    addChildLast(Picture);
    setChildGeometry(Picture, 0, 226, 53, 53);
    SelectObject = AddButton(this, "Select Object", 66, 226, 34);
    ClearObject = AddButton(this, "Clear Object", 66, 259, 35);
    UseOnYourself = AddButton(this, "Use on yourself", 165, 226, 36);
    UseOnTarget = AddButton(this, "Use on target", 165, 259, 37);
    WithCrosshairs = AddButton(this, "With crosshairs", 165, 290, 38);
    Equip = AddButton(this, "Equip", 165, 323, 54);
    for (CGUITextButton* Button : {UseOnYourself, UseOnTarget, WithCrosshairs, Equip}) {
      // The four modes share one group, so one of them at a time is marked. They stay disabled
      // until selectionChanged finds a hotkey with an object.
      Button->setRadioButtonGroup(&UseModeGroup);
      Button->Enabled = false;
    }
    PresetList = new CGUIPresetListbox(this, &Presets);
    addChildLast(PresetList);
    setChildGeometry(PresetList, 0, 290, 139, 52);
    AddPresetButton = new CGUIButton(178, 179, "Add a new hotkey preset", false, 0, 0, this, 49);
    addChildLast(AddPresetButton);
    setChildPosition(AddPresetButton, 140, 291);
    RemovePresetButton = new CGUIButton(176, 177, "Remove the selected hotkey preset (active preset cannot be removed)",
                                        false, 0, 0, this, 50);
    addChildLast(RemovePresetButton);
    setChildPosition(RemovePresetButton, 140, 304);
    CloneButton = AddButton(this, "C", 140, 317, 53, 27, 28, "Clone the selected hotkey preset");
    ActivateButton = AddButton(this, "A", 140, 330, 51, 27, 28, "Activate the selected hotkey preset");
    fillPresetList();
    const int Took = fillHotkeyList(Picked);
    if (Took >= 0) {
      // Carries on with the hotkey that has just received its object: event 11 makes it the
      // current one and loads it into the widgets.
      HotkeyList->select(Took);
      handleEvent(11);
    }
  }
  ORVEK_CATCH0()
}

// An unknown preset fails the check instead of being added, as Presets[Preset] would do. A preset
// with fewer entries is filled up to HOTKEYS on first use; later calls leave its size alone, so
// they do not move an entry that a caller still refers to.
THotkey& CHotkeyOptionsDialog::hotkey(const std::string& Preset, int Number) {
  CheckHotkeyNumber(Number);
  auto Found = Presets.find(Preset);
  ORVEK_CHECK_TEXT(Found != Presets.end(), "Presets.count(Preset)>0", "", 0, "", 0);
  if (Found->second.size() < size_t(HOTKEYS)) Found->second.resize(HOTKEYS);
  return Found->second[size_t(Number)];
}

// Needs a selected preset and a CurrentHotkey of 0 or more. Callers test CurrentHotkey first, and
// selectionChanged sets it to -1 when no preset is selected.
THotkey& CHotkeyOptionsDialog::currentHotkey() { return hotkey(getSelectedPresetName(), CurrentHotkey); }

// An index outside the list gives an empty name, which callers take to mean that no preset is
// selected.
std::string CHotkeyOptionsDialog::getSelectedPresetName() {
  if (PresetIndex < 0 || PresetIndex >= PresetList->Lines) return "";
  return PresetList->getLineText(PresetIndex);
}

void CHotkeyOptionsDialog::fillPresetList() {
  ORVEK_TRY {
    PresetList->clear();
    const std::string Wanted = !LastHotkeyPreset.empty() ? LastHotkeyPreset : ActivePreset;
    int Index = 0, Line = 0;
    for (const auto& [Name, Hotkeys] : Presets) {
      PresetList->addLine(Name.c_str(), LineStyle(Name == ActivePreset ? ACTIVE_PRESET_COLOR : PRESET_COLOR),
                          boost::any());
      if (Name == Wanted) Index = Line;
      ++Line;
    }
    PresetList->select(Index);
    PresetIndex = Index;
  }
  ORVEK_CATCH0()
}

// Fills the list with the selected preset's hotkeys and returns the number of the one that took
// the picked object, or -1. With an empty Picked, as selectionChanged passes it, no hotkey is
// altered.
int CHotkeyOptionsDialog::fillHotkeyList(const TObjectInstance& Picked) {
  ORVEK_TRY {
    const std::string Name = getSelectedPresetName();
    HotkeyList->clear();
    int Took = -1;
    if (Presets.count(Name) == 0) return Took;
    for (int n = 0; n < HOTKEYS; ++n) {
      if (n == HotkeyAwaitingObject && Picked.Type > 0) {
        THotkey& H = hotkey(Name, n);
        // Only a liquid container keeps the liquid it must hold.
        const int Data = GetTypeFlag(Picked.Type, LIQUIDCONTAINER) ? Picked.Data : 0;
        // A hotkey holds either a text or an object, so the text and automatic sending are
        // dropped. The use mode it had is kept.
        H.assign("", false, Picked.Type, Data, H.UseMode);
        Took = n;
      }
      // The empty line has to exist before updateHotkeyLine can write to it. Lines are added for 0
      // to HOTKEYS - 1 without gaps, so the line number is the hotkey's number.
      HotkeyList->addLine("", GetDefaultListboxLineStyle(), boost::any(n));
      updateHotkeyLine(Name, n);
    }
    return Took;
  }
  ORVEK_CATCH0()
}

// The list shows one preset at a time, so Preset has to be the selected one; another would put its
// text into the wrong list.
void CHotkeyOptionsDialog::updateHotkeyLine(const std::string& Preset, int Number) {
  ORVEK_TRY {
    CheckHotkeyNumber(Number);
    const THotkey& H = hotkey(Preset, Number);
    HotkeyList->setLineText(Number, HotkeyLineText(Number, H).c_str(), LineStyle(HotkeyLineColor(H)));
  }
  ORVEK_CATCH1(Number)
}

// The box sends no event, so its state has to be fetched before something else depends on it:
// before another hotkey is selected, before a commit and after a mouse release. With no current
// hotkey there is nowhere to store it.
void CHotkeyOptionsDialog::storeAutoSend() {
  if (CurrentHotkey >= 0) currentHotkey().AutoSend = AutoSend->isChecked();
}

void CHotkeyOptionsDialog::closeDialog() { Close(); }

// Loads the selected hotkey into the widgets, after a change in either list. The previous hotkey
// still gets the state of the "Send automatically" box, so storeAutoSend has to run before
// CurrentHotkey moves on.
void CHotkeyOptionsDialog::selectionChanged() {
  ORVEK_TRY {
    const int Preset = PresetList->getSelection();
    if (Preset != PresetIndex) {
      PresetIndex = Preset;
      if (Preset >= 0) LastHotkeyPreset = PresetList->getLineText(Preset);
      fillHotkeyList(TObjectInstance());
      // After a change of preset the old number would point into the new preset. With -1,
      // storeAutoSend below does nothing, and the box of the old preset's hotkey is not written
      // into the new one.
      CurrentHotkey = -1;
    }
    storeAutoSend();
    CurrentHotkey = HotkeyList->getSelection();
    if (CurrentHotkey >= HOTKEYS) CurrentHotkey = -1;
    auto DisableUseModes = [this] {
      for (CGUITextButton* Button : {UseOnYourself, UseOnTarget, WithCrosshairs, Equip}) Button->Enabled = false;
      UseModeGroup.Current = nullptr;
    };
    if (CurrentHotkey < 0 || getSelectedPresetName().empty()) {
      CurrentHotkey = -1;
      TextEdit->setFocus(true);
      AutoSend->setChecked(false);
      AutoSend->setEnabled(false);
      ObjectDisplay->setObject(TObjectInstance());
      DisableUseModes();
      return;
    }
    const THotkey& H = currentHotkey();
    TextEdit->setText(H.Text);
    if (H.ObjectType == 0) {
      TextEdit->setFocus(true);
      // An empty text cannot be sent, so automatic sending is offered only when there is one, and
      // a stored flag without text shows as unchecked.
      const bool HasText = H.Text[0] != 0;
      AutoSend->setChecked(H.AutoSend && HasText);
      AutoSend->setEnabled(HasText);
      ObjectDisplay->setObject(TObjectInstance());
      DisableUseModes();
      return;
    }
    TextEdit->setFocus(false);
    AutoSend->setChecked(false);
    AutoSend->setEnabled(false);
    ObjectDisplay->setObject(TObjectInstance(H.ObjectType, H.ObjectData));
    DisableUseModes();
    Equip->Enabled = true;
    if (GetTypeFlag(H.ObjectType, USEWITH)) {
      for (CGUITextButton* Button : {UseOnYourself, UseOnTarget, WithCrosshairs}) Button->Enabled = true;
      // Indexed by the use mode, so the order must match the numbers of the HOTKEY_ modes. A mode
      // outside 0 to 3 marks no button.
      CGUITextButton* const ByMode[4] = {WithCrosshairs, UseOnTarget, UseOnYourself, Equip};
      UseModeGroup.Current = In(H.UseMode, 0, 3) ? ByMode[H.UseMode] : nullptr;
    } else if (H.UseMode == HOTKEY_EQUIP) {
      // An object without USEWITH has only the "Equip" button enabled; in any other mode no button
      // is marked.
      UseModeGroup.Current = Equip;
    }
  }
  ORVEK_CATCH1(CurrentHotkey)
}

void CHotkeyOptionsDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 1:
        // While a preset's name is being edited, Enter or "Ok" finishes the edit and the dialog
        // stays open with nothing stored. Code that calls event 1 in order to commit therefore has
        // to end the edit first, as removePreset and clonePreset do.
        if (PresetList->Editing) {
          PresetList->handleKey(GUIKEY_ENTER);
          return;
        }
        LastHotkeyPreset.clear();
        // The box has to be in the copy before commit writes the copy out.
        storeAutoSend();
        commit();
        Close();
        // The options menu writes the file when it is left; confirmed
        // anywhere else (from the console, after "Select Object"), the
        // dialog writes it now.
        if (GUIMessageQueue.IsEmpty() || GUIMessageQueue.GetFirstMessage()->Type != MSG_OPTIONS_MENU)
          SaveSettingsFile();
        break;
      case 2:
        if (PresetList->Editing) return;
        LastHotkeyPreset.clear();
        Close();
        break;
      case 11: selectionChanged(); break;
      case 34:
        if (CurrentHotkey < 0) return;
        storeAutoSend();
        // Stored now because this dialog ends and the one that opens after the pick starts from
        // the stored presets. Unlike "Ok" and "Cancel", this case leaves LastHotkeyPreset as it
        // is, so the new dialog returns to the same preset.
        commit();
        // Only the options menu is dropped: any other message that was
        // queued (a death box, a server dialog, a connection message) opens
        // next instead of being lost.
        GUIMessageQueue.RemoveMessages(
            [](const CMessageQueue::TMessageData* Message) { return Message->Type == MSG_OPTIONS_MENU; });
        HotkeyAwaitingObject = CurrentHotkey;
        // Takes the place of Close(): the action state moves on to choosing an object instead of
        // being reset.
        SetActionState(ACTIONSTATE_SELECT_HOTKEY_OBJECT);
        break;
      case 35: {
        if (CurrentHotkey < 0 || currentHotkey().ObjectType == 0) return;
        // Leaves an empty text hotkey behind. selectionChanged then loads it again, which gives
        // the focus back to the text field and disables the mode buttons. A hotkey that holds no
        // object was turned away above and keeps its text.
        currentHotkey().assign("", false, 0, 0, 0);
        updateHotkeyLine(getSelectedPresetName(), CurrentHotkey);
        selectionChanged();
        break;
      }
      case 36:
      case 37:
      case 38:
        if (CurrentHotkey < 0) return;
        currentHotkey().UseMode = EventID == 36   ? HOTKEY_USE_ON_YOURSELF
                                  : EventID == 37 ? HOTKEY_USE_ON_TARGET
                                                  : HOTKEY_USE_WITH_CROSSHAIRS;
        break;
      case 54: {
        if (CurrentHotkey < 0) return;
        THotkey& H = currentHotkey();
        // For objects used without a target "Equip" toggles.
        if (H.UseMode == HOTKEY_EQUIP && !GetTypeFlag(H.ObjectType, USEWITH)) {
          // Any mode other than equip would do: an object without USEWITH shows as "(use object)"
          // in all of them.
          H.UseMode = HOTKEY_USE_ON_YOURSELF;
          // The mark is removed by hand, since no other button of the group takes it over.
          UseModeGroup.Current = nullptr;
        } else {
          H.UseMode = HOTKEY_EQUIP;
        }
        break;
      }
      case 49: addPreset(); break;
      case 50: removePreset(); break;
      case 51: activatePreset(); break;
      case 53: clonePreset(); break;
      default: UnknownEvent(__FILE__, __LINE__, EventID);
    }
  }
  ORVEK_CATCH1(EventID)
}

// Enter and Escape work wherever the focus is. Other keys go by the last mouse release: if it was
// on the preset list they belong to that list, which includes typing a name, otherwise they go to
// the hotkey side. A hotkey with an object ignores typed text.
void CHotkeyOptionsDialog::handleKey(int Key) {
  ORVEK_TRY {
    const bool InPresets = LastReleased == PresetList;
    if (Key == GUIKEY_ENTER) {
      handleEvent(1);
    } else if (Key == GUIKEY_ESCAPE) {
      handleEvent(2);
    } else if (Key == GUIKEY_UP || Key == GUIKEY_DOWN) {
      (InPresets ? static_cast<CGUIListbox*>(PresetList) : HotkeyList)->handleKey(Key);
    } else if (InPresets) {
      PresetList->handleKey(Key);
    } else if (CurrentHotkey >= 0 && currentHotkey().ObjectType == 0) {
      TextEdit->handleKey(Key);
      THotkey& H = currentHotkey();
      const bool HasText = TextEdit->getText()[0] != 0;
      // Each key writes the whole text into the copy at once, so no separate step is needed to
      // accept it. Deleting the last character also turns automatic sending off, and it stays off
      // when text is typed again.
      H.assign(TextEdit->getText(), HasText && H.AutoSend, 0, 0, H.UseMode);
      AutoSend->setEnabled(HasText);
      if (!HasText) AutoSend->setChecked(false);
      updateHotkeyLine(getSelectedPresetName(), CurrentHotkey);
    }
  }
  ORVEK_CATCH1(Key)
}

// A press outside the preset list ends a running name edit before the press is handled, so
// whatever it hits already works with the final name. Double clicks are treated the same way
// below.
bool CHotkeyOptionsDialog::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (!isPointInChild(X, Y, PresetList)) finishPresetEdit();
    return CGUIComposite::handleLeftButtonDown(X, Y, Modifiers);
  }
  ORVEK_CATCH2(X, Y)
}

bool CHotkeyOptionsDialog::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (!isPointInChild(X, Y, PresetList)) finishPresetEdit();
    return CGUIComposite::handleLeftButtonDoubleClick(X, Y, Modifiers);
  }
  ORVEK_CATCH2(X, Y)
}

// Notes the child under the pointer, which handleKey uses to route the keys. It is set before the
// base class handles the release, so that code run from there sees the new value; a release beside
// the children leaves null, and the keys go to the hotkey side.
bool CHotkeyOptionsDialog::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    LastReleased = nullptr;
    for (CGUIComponent* Child = getFirstChild(); Child != nullptr; Child = Child->getNext())
      if (isPointInChild(X, Y, Child)) {
        LastReleased = Child;
        break;
      }
    const bool Taken = CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    if (CurrentHotkey >= 0) {
      // Brings the copy and the line up to date with the "Send automatically" box and the mode
      // buttons, whose events do not rewrite the line themselves.
      storeAutoSend();
      updateHotkeyLine(getSelectedPresetName(), CurrentHotkey);
    }
    return Taken;
  }
  ORVEK_CATCH2(X, Y)
}

// Makes the stored presets equal to the copy: names missing from the copy are deleted, then the
// hotkeys are written. A preset renamed from "Preset 1" to "Hunt" is thus deleted under the old
// name and written under the new one. The active preset is set last, since it can be one that has
// only now been written.
void CHotkeyOptionsDialog::commit() {
  ORVEK_TRY {
    for (const std::string& Name : GetHotkeyPresetNames())
      if (Presets.count(Name) == 0) DeleteHotkeyPreset(Name);
    for (auto& [Name, Hotkeys] : Presets)
      for (int n = 0; n < HOTKEYS; ++n) {
        const THotkey& H = hotkey(Name, n);
        GetHotkey(Name, n).assign(H.Text, H.AutoSend, H.ObjectType, H.ObjectData, H.UseMode);
      }
    SetActiveHotkeyPreset(ActivePreset, false);
  }
  ORVEK_CATCH0()
}

void CHotkeyOptionsDialog::addPreset() {
  ORVEK_TRY {
    for (int N = 1;; ++N) {
      // Takes the first free number: with "Preset 1" and "Preset 3" present, the new one is
      // "Preset 2". It exists only in the copy until commit, and fillPresetList keeps the
      // selection on the preset selected last or the active one.
      const std::string Name = "Preset " + std::to_string(N);
      if (Presets.count(Name) != 0) continue;
      Presets[Name].resize(HOTKEYS);
      break;
    }
    fillPresetList();
  }
  ORVEK_CATCH0()
}

void CHotkeyOptionsDialog::finishPresetEdit() {
  if (PresetList->Editing) PresetList->endLineEdit();
}

// Refuses the active preset and the last remaining one. Otherwise the preset is not erased from
// the copy here; the warning box deletes it from the stored presets after a "Yes", and "No" leaves
// it as it is.
void CHotkeyOptionsDialog::removePreset() {
  ORVEK_TRY {
    finishPresetEdit();
    const std::string Name = getSelectedPresetName();
    if (Name == ActivePreset) {
      SetStatusMessage("The active hotkey preset cannot be removed! Activate another set before trying to remove it.");
    } else if (Presets.size() == 1) {
      SetStatusMessage("The last hotkey preset cannot be removed!");
    } else if (Presets.count(Name) != 0) {
      // Stores the other edits before the question, because this dialog ends here and the one that
      // follows it starts from the stored presets.
      handleEvent(1);
      // Pushed after event 1, whose test for a waiting options menu must see the queue as it was.
      // The question is pushed second and so opens first, with the hotkey dialog behind it.
      GUIMessageQueue.PushMessageFront({MSG_HOTKEY_OPTIONS_DIALOG, 0, 0});
      GUIMessageQueue.PushMessageFront({MSG_REMOVE_HOTKEY_PRESET_DIALOG, MessageText(Name), 0});
    }
  }
  ORVEK_CATCH0()
}

// Changes only the copy and the colours of the lines. The game's active preset changes in commit,
// so Cancel keeps the old one.
void CHotkeyOptionsDialog::activatePreset() {
  ORVEK_TRY {
    const std::string Name = getSelectedPresetName();
    if (Name.empty() || Name == ActivePreset) return;
    ActivePreset = Name;
    fillPresetList();
  }
  ORVEK_CATCH0()
}

// Stores the edits through event 1, then sends a copy of the preset's hotkeys to the dialog that
// asks for a name. The copy is made on the heap because it travels as a number in the message;
// after release() this dialog no longer owns it. As in removePreset, the hotkey dialog is pushed
// first so that it opens afterwards.
void CHotkeyOptionsDialog::clonePreset() {
  ORVEK_TRY {
    finishPresetEdit();
    const std::string Name = getSelectedPresetName();
    if (Presets.count(Name) == 0) return;
    handleEvent(1);
    auto Hotkeys = std::make_unique<std::vector<THotkey>>(Presets.at(Name));
    Hotkeys->resize(HOTKEYS);
    GUIMessageQueue.PushMessageFront({MSG_HOTKEY_OPTIONS_DIALOG, 0, 0});
    GUIMessageQueue.PushMessageFront({MSG_CLONE_HOTKEY_PRESET_DIALOG, MessageWord(Hotkeys.release()), 0});
  }
  ORVEK_CATCH0()
}

// Moves the hotkeys to the new key; an unknown old name or a taken new one changes nothing.
// ActivePreset and LastHotkeyPreset hold names and have to follow, otherwise commit would activate
// a name that it had just deleted.
void CHotkeyOptionsDialog::renamePreset(const std::string& Old, const std::string& New) {
  ORVEK_TRY {
    auto Found = Presets.find(Old);
    if (Found == Presets.end() || Presets.count(New) != 0) return;
    Presets[New] = std::move(Found->second);
    Presets.erase(Old);
    if (ActivePreset == Old) ActivePreset = New;
    if (LastHotkeyPreset == Old) LastHotkeyPreset = New;
  }
  ORVEK_CATCH0()
}

// Filled up to HOTKEYS entries because handleEvent copies that many by index, whatever length it
// was given.
CCloneHotkeyPresetDialog::CCloneHotkeyPresetDialog(const std::vector<THotkey>& _Hotkeys) : Hotkeys(_Hotkeys) {
  ORVEK_TRY {
    Hotkeys.resize(HOTKEYS);
    setSize(200, 31);
    AddLabel(this, "Enter a name for the new preset:", 0, 0, 0, 14);
    NameEdit = new CGUIEdit(29, false);
    addChildLast(NameEdit);
    setChildGeometry(NameEdit, 0, 15, 0, 16);
    NameEdit->setFocusGroup(&FocusGroup);
    FocusGroup.setActive(NameEdit);
  }
  ORVEK_CATCH0()
}

// Writes straight to the stored presets, where the hotkey dialog queued behind this one finds the
// clone. An empty name or one already in use creates nothing, and the dialog closes all the same.
void CCloneHotkeyPresetDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    const std::string Name = NameEdit->getText();
    if (EventID == 1 && !Name.empty() && GetHotkeyPresetNames().count(Name) == 0)
      for (int n = 0; n < HOTKEYS; ++n) GetHotkey(Name, n) = Hotkeys[size_t(n)];
    Close();
  }
  ORVEK_CATCH1(EventID)
}

void CCloneHotkeyPresetDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else
      NameEdit->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

CRemoveHotkeyPresetDialog::CRemoveHotkeyPresetDialog(const std::string& _Preset)
    : CGUITextRectangle(SkinProperties.LabelText, "Do you really want to delete this hotkey preset?", 0, 0),
      Preset(_Preset) {}

// Event 12 is "Yes" and deletes from the stored presets, which the hotkey dialog has committed
// before asking. Any other event just closes the box.
void CRemoveHotkeyPresetDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 12) DeleteHotkeyPreset(Preset);
    Close();
  }
  ORVEK_CATCH1(EventID)
}

void CRemoveHotkeyPresetDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER || Key == 'Y' || Key == 'y') handleEvent(12);
    if (Key == GUIKEY_ESCAPE || Key == 'N' || Key == 'n') handleEvent(13);
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// The openers.

namespace {

// The frame around Content with "Ok" (content 1) and the third button
// "Help" (content 701); Cancel stays the frame's.
CGUIModalDialog* OptionsFrame(const char* Caption, CGUIComponent* Content) {
  auto* Frame = new CGUIModalDialog(Caption, Content);
  Frame->setOkButton("Ok", 13, 14, Content, 1);
  Frame->setThirdButton("Help", 13, 14, Content, EVENT_HELP);
  return Frame;
}

}  // namespace

// The menu has no Cancel button, but cancelling the frame is directed to event 1, so leaving it
// that way saves the settings as "Ok" does.
CGUIComponent* OpenOptionsMenu() {
  ORVEK_TRY {
    auto* Content = new COptionsMenu;
    auto* Frame = new CGUIModalDialog("Options", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->setCancelButton(nullptr, nullptr, 0);
    Frame->CancelTarget = TGUIEventTarget{Content, 1};
    return Frame;
  }
  ORVEK_CATCH0()
}

CGUIComponent* OpenGeneralOptionsDialog() {
  ORVEK_TRY {
    return OptionsFrame("General Options", new CGeneralOptionsDialog(FrameCallbacks.OpenURLCallback, RootWindow));
  }
  ORVEK_CATCH0()
}

CGUIComponent* OpenGraphicsOptionsDialog() {
  ORVEK_TRY {
    return OptionsFrame("Graphics Options", new CGraphicsOptionsDialog(FrameCallbacks.OpenURLCallback,
                                                                       FrameCallbacks.FullScreenCallback, RootWindow));
  }
  ORVEK_CATCH0()
}

// Needs a Cancel button of its own with event 2, because the frame rate limit has been tried out
// on the surface and must be put back.
CGUIComponent* OpenAdvancedGraphicsOptionsDialog() {
  ORVEK_TRY {
    auto* Content = new CAdvancedGraphicsOptionsDialog(FrameCallbacks.OpenURLCallback, RootWindow);
    auto* Frame = OptionsFrame("Advanced Graphics Options", Content);
    Frame->setCancelButton("Cancel", Content, 2);
    return Frame;
  }
  ORVEK_CATCH0()
}

CGUIComponent* OpenConsoleOptionsDialog() {
  ORVEK_TRY { return OptionsFrame("Console Options", new CConsoleOptionsDialog(FrameCallbacks.OpenURLCallback)); }
  ORVEK_CATCH0()
}

// Cancel is sent to the content so that it can clear LastHotkeyPreset; the next dialog then starts
// on the active preset again.
CGUIComponent* OpenHotkeyOptionsDialog(const TObjectInstance& Object) {
  ORVEK_TRY {
    auto* Content = new CHotkeyOptionsDialog(FrameCallbacks.OpenURLCallback, Object);
    auto* Frame = new CGUIModalDialog("Hotkey Options", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Content, 2);
    return Frame;
  }
  ORVEK_CATCH2(Object.Type, Object.Data)
}

// Preset is the message's number for the pointer that clonePreset sent. The content takes the
// hotkeys by reference and keeps its own copy, so it does not need the message's vector later.
CGUIComponent* OpenCloneHotkeyPresetDialog(intptr_t Preset) {
  ORVEK_TRY {
    const auto* Hotkeys = MessagePointer<const std::vector<THotkey>>(Preset);
    ORVEK_CHECK(Hotkeys!=NULL);
    auto* Content = new CCloneHotkeyPresetDialog(*Hotkeys);
    auto* Frame = new CGUIModalDialog("Clone hotkey preset", Content);
    Frame->setOkButton("Clone", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Content, 2);
    return Frame;
  }
  ORVEK_CATCH0()
}

// Preset carries the name as a text pointer. The buttons send 12 and 13, the same events that the
// keys Y and N lead to.
CGUIComponent* OpenRemoveHotkeyPresetDialog(intptr_t Preset) {
  ORVEK_TRY {
    const char* Name = MessagePointer<const char>(Preset);
    ORVEK_CHECK(Name!=NULL);
    auto* Content = new CRemoveHotkeyPresetDialog(Name);
    auto* Frame = new CGUIModalDialog("Warning", Content);
    Frame->setOkButton("Yes", 13, 14, Content, 12);
    Frame->setCancelButton("No", Content, 13);
    return Frame;
  }
  ORVEK_CATCH0()
}

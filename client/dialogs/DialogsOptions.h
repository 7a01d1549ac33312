// The options: the menu "Options" and the dialogs it leads to (general,
// graphics with its advanced sub-dialog, console, hotkeys), and the two
// small dialogs of the hotkey presets (clone, remove). Each is the content of
// a modal frame that its opener builds. The dialogs read the settings when
// they are built and write them on "Ok"; the menu writes the settings file
// when it is left. The menu and the dialogs chain through the GUI message
// queue: a dialog that leads to another posts that one's message and then
// its own, so that it comes back when the other closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "support/Hotkeys.h"
#include "support/Utils.h"

// The help page of the operator's web site ("/?" on the web host).
std::string HelpPageAddress();

class COptionsMenu : public CGUIComposite {
 public:
  COptionsMenu();
  // 1 and 2 save the settings file; the rows post their dialog's message
  // (then MSG_OPTIONS_MENU, except "Help"); every known event closes the
  // menu; others raise "unknown event".
  void handleEvent(int EventID) override;
  // Enter is event 1, Escape event 2.
  void handleKey(int Key) override;
};

class CGeneralOptionsDialog : public CGUIComposite {
 public:
  CGeneralOptionsDialog(TURLCallback OpenURL, CGUIComposite* Root);
  // 1 stores, 2 closes, 701 opens the help page; others raise.
  void handleEvent(int EventID) override;
  void handleKey(int Key) override;

  enum EBox : int {
    CLASSIC_CONTROL,
    AUTO_CHASE_OFF,
    CREATURE_INFO,
    CREATURE_MARKS,
    PVP_FRAMES,
    CREATURE_ICONS,
    TEXTUAL_EFFECTS,
    COOLDOWN_BAR,
    AUTO_SWITCH_PRESET,
    ASK_BEFORE_BUY,
    PREMIUM_WIDGET,
    BOX_COUNT
  };
  CGUICheckbox* Boxes[BOX_COUNT] = {};
  TURLCallback OpenURL;
  CGUIComposite* Root;
};

// Who switches between window and full screen: SetFullScreen of the frame.
using TFullScreenCallback = void (*)(int ViewMode);

class CGraphicsOptionsDialog : public CGUIComposite {
 public:
  CGraphicsOptionsDialog(TURLCallback OpenURL, TFullScreenCallback FullScreen, CGUIComposite* Root);
  // 1 applies, 407 leads to the advanced dialog, 701 opens the help page;
  // every other event closes without changes.
  void handleEvent(int EventID) override;
  // Enter 1, Escape 2, Up and Down to the list.
  void handleKey(int Key) override;

  // A display mode as the list shows it: "%d*%d, %d Bits" and ", %d Hz"
  // with a refresh rate.
  static std::string ModeText(const TGraphicsMode& Mode);

  CGUICheckbox* Fullscreen = nullptr;
  CGUIListbox* Resolutions = nullptr;
  CGUITextButton* Advanced = nullptr;
  std::unique_ptr<TGraphicsMode[]> Modes;
  int NumberOfModes = 0;
  TURLCallback OpenURL;
  TFullScreenCallback FullScreen;
  CGUIComposite* Root;
};

class CAdvancedGraphicsOptionsDialog : public CGUIComposite {
 public:
  CAdvancedGraphicsOptionsDialog(TURLCallback OpenURL, CGUIComposite* Root);
  // The engine buttons follow the running renderer; the three texts show
  // the brightness, the frame-rate limit and the measured frame rate.
  void draw(int Surface, int X, int Y) override;
  // 800-802 switch the renderer, 21 applies the frame-rate limit, 1 stores,
  // 2 restores the stored limit and closes, 701 opens the help page; other
  // events are ignored.
  void handleEvent(int EventID) override;
  void handleKey(int Key) override;

  // What draw shows, from the current controls.
  std::string brightnessText() const;
  std::string frameRateLimitText() const;
  std::string frameRateText() const;
  // The radio group's current button and the enabled states, from the
  // running renderer and the view mode.
  void updateControls();

  CGUITextButton* EngineButtons[3] = {};  // DirectX5 (0), DirectX9 (2), OpenGL (1)
  TRadioButtonGroup EngineGroup;
  CGUIButtonSlider* Brightness = nullptr;
  CGUIButtonSlider* FrameRate = nullptr;
  CGUICheckbox* LightEffects = nullptr;
  CGUICheckbox* NoStretching = nullptr;
  CGUICheckbox* Antialiasing = nullptr;
  CGUICheckbox* WindowsMousepointer = nullptr;
  CGUITextRectangle* BrightnessLabel = nullptr;
  CGUITextRectangle* FrameRateLimitLabel = nullptr;
  CGUITextRectangle* FrameRateLabel = nullptr;
  TURLCallback OpenURL;
  CGUIComposite* Root;
};

class CConsoleOptionsDialog : public CGUIComposite {
 public:
  explicit CConsoleOptionsDialog(TURLCallback OpenURL);
  // 1 stores and lays the console out again, 1000 follows the status box,
  // 701 opens the help page; any other event closes without storing.
  void handleEvent(int EventID) override;
  void handleKey(int Key) override;

  enum EBox : int {
    INFO_MESSAGES,
    EVENT_MESSAGES,
    STATUS_MESSAGES,
    STATUS_OF_OTHERS,
    TIME_STAMPS,
    LEVELS,
    PRIVATE_MESSAGES,
    BOX_COUNT
  };
  CGUICheckbox* Boxes[BOX_COUNT] = {};
  TURLCallback OpenURL;
};

// The hotkey number whose "Select Object" was pressed last (-1: none), and
// the preset the user last selected in the hotkey dialog ("" after "Ok" or
// "Cancel"). Both outlive the dialog, so that it reopens on the same preset
// and hotkey with the picked object.
extern int HotkeyAwaitingObject;
extern std::string LastHotkeyPreset;

// A hotkey's line in the hotkey list ("F1: ...", "Shift+F1: ...",
// "Control+F1: ...") and its colour.
std::string HotkeyLineText(int Number, const THotkey& Hotkey);
TRGBColor HotkeyLineColor(const THotkey& Hotkey);

class CHotkeyOptionsDialog;

// The preset list: an in-place edit of a line renames its preset.
class CGUIPresetListbox : public CGUIListbox {
 public:
  CGUIPresetListbox(CHotkeyOptionsDialog* Dialog, THotkeyPresets* Presets);
  // A new name that is not empty, not a preset and not the old name renames
  // the preset; otherwise the edit is dropped.
  void endLineEdit() override;

  CHotkeyOptionsDialog* Dialog;
  THotkeyPresets* Presets;
};

class CHotkeyOptionsDialog : public CGUIComposite {
 public:
  // Picked: the object that "Select Object" chose (type 0: none).
  CHotkeyOptionsDialog(TURLCallback OpenURL, const TObjectInstance& Picked);
  void handleEvent(int EventID) override;
  void handleKey(int Key) override;
  // A press outside the preset list ends its in-place edit first, so that
  // every control acts on the name the line shows.
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  // Notes the child released over; then the "Send automatically" box goes
  // into the current hotkey.
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;

  std::string getSelectedPresetName();
  void fillPresetList();
  // The number of the hotkey that took the picked object, or -1.
  int fillHotkeyList(const TObjectInstance& Picked);
  void updateHotkeyLine(const std::string& Preset, int Number);
  void commit();
  void addPreset();
  void removePreset();
  void activatePreset();
  void clonePreset();
  void renamePreset(const std::string& Old, const std::string& New);
  // Ends an in-place edit of a preset line as Enter would (renaming the
  // preset), so that what follows acts on the name the line shows.
  void finishPresetEdit();

  // The hotkey of the preset in the dialog's copy (36 of them).
  THotkey& hotkey(const std::string& Preset, int Number);
  THotkey& currentHotkey();
  // The selection change of either list (event 11).
  void selectionChanged();
  void storeAutoSend();
  void closeDialog();

  THotkeyPresets Presets;
  std::string ActivePreset;
  int PresetIndex = 0;
  CGUIComponent* LastReleased = nullptr;
  int CurrentHotkey = -1;
  TURLCallback OpenURL;

  CGUIListbox* HotkeyList = nullptr;
  CGUIEdit* TextEdit = nullptr;
  CGUICheckbox* AutoSend = nullptr;
  CGUIObjectDisplay* ObjectDisplay = nullptr;
  CGUITextButton* SelectObject = nullptr;
  CGUITextButton* ClearObject = nullptr;
  CGUITextButton* UseOnYourself = nullptr;
  CGUITextButton* UseOnTarget = nullptr;
  CGUITextButton* WithCrosshairs = nullptr;
  CGUITextButton* Equip = nullptr;
  TRadioButtonGroup UseModeGroup;
  CGUIPresetListbox* PresetList = nullptr;
  CGUIButton* AddPresetButton = nullptr;
  CGUIButton* RemovePresetButton = nullptr;
  CGUITextButton* CloneButton = nullptr;
  CGUITextButton* ActivateButton = nullptr;
};

class CCloneHotkeyPresetDialog : public CGUIComposite {
 public:
  explicit CCloneHotkeyPresetDialog(const std::vector<THotkey>& Hotkeys);
  // 1 creates the preset under a new name; every event closes.
  void handleEvent(int EventID) override;
  void handleKey(int Key) override;

  CGUIEdit* NameEdit = nullptr;
  TFocusGroup FocusGroup;
  std::vector<THotkey> Hotkeys;
};

class CRemoveHotkeyPresetDialog : public CGUITextRectangle {
 public:
  explicit CRemoveHotkeyPresetDialog(const std::string& Preset);
  // 12 deletes the preset; every event closes.
  void handleEvent(int EventID) override;
  // Enter, Y and y are 12; Escape, N and n 13.
  void handleKey(int Key) override;

  std::string Preset;
};

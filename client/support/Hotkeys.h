// Hotkeys and hotkey presets. The twelve function keys, alone, with Shift
// and with Control, are bound to texts or to objects; a set of these 36
// bindings is a preset, kept by name. The active preset's name is the
// setting HotkeyActivePreset; "Default" stands in whenever that name is not a
// preset. A preset is created with 36 empty bindings by its first access.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

constexpr int HOTKEYS = 36;
constexpr int HOTKEY_LENGTH = 256;

// Use modes of an object hotkey.
enum EHotkeyUseMode : int {
  HOTKEY_USE_WITH_CROSSHAIRS = 0,
  HOTKEY_USE_ON_TARGET = 1,
  HOTKEY_USE_ON_YOURSELF = 2,
  HOTKEY_EQUIP = 3,
};

struct THotkey {
  THotkey();
  THotkey(const char* Text_, bool AutoSend_, int ObjectType_, int UseMode_);
  THotkey(const THotkey& Hotkey);
  THotkey& operator=(const THotkey& Hotkey);

  // Replaces all five fields; a null text or one of HOTKEY_LENGTH characters
  // or more fails its check and changes nothing.
  void assign(const char* Text_, bool AutoSend_, int ObjectType_, int ObjectData_, int UseMode_);
  // An empty binding (no text, no object) is not saved.
  bool isEmpty() const { return Text[0] == 0 && ObjectType == 0; }

  char Text[HOTKEY_LENGTH];
  bool AutoSend;
  int ObjectType;  // 0: a text hotkey
  int ObjectData;
  int UseMode;
};

// The fallback name of the active preset.
extern const char* const DEFAULT_HOTKEY_PRESET;

using THotkeyPresets = std::map<std::string, std::vector<THotkey>>;

// The names of all presets and the effective active name.
std::set<std::string> GetHotkeyPresetNames();
void DeleteHotkeyPreset(const std::string& Name);
// The active name when such a preset exists, else "Default".
std::string GetActiveHotkeyPreset();
// Switches to an existing preset that is not active; with Announce the
// status line names it.
void SetActiveHotkeyPreset(const std::string& Name, bool Announce);
// The binding Number (0 to 35) of the preset, created when missing.
THotkey& GetHotkey(const std::string& Preset, int Number);
// Milliseconds since the program start at which the hotkey was last used;
// one per number, shared by all presets, never saved.
int64_t& GetHotkeyLastUseTime(int Number);
// A copy of every preset of GetHotkeyPresetNames (which creates the effective
// active preset when it is missing).
THotkeyPresets CopyHotkeyPresets();
// A new user folder's preset for a vocation ("Knight", "Paladin",
// "Sorcerer", "Druid"); any other name gives an empty preset. An existing
// preset is left as it is.
void CreateDefaultHotkeyPreset(const std::string& Name);

// The presets in name order, for the settings file.
const THotkeyPresets& GetHotkeyPresets();
// Removes every preset and zeroes the last-use times (program start).
void ClearHotkeyPresets();

// The modifier bits of the GUI key code (GUIKEY_SHIFT, GUIKEY_CTRL) that
// choose the hotkey row.
constexpr int HOTKEY_SHIFT_BIT = 0x200;
constexpr int HOTKEY_CTRL_BIT = 0x400;

// The hotkey number of function key F1..F12 (1 to 12) with the modifier bits
// of the GUI key code: Shift wins over Control.
int GetHotkeyNumber(int FunctionKey, int Modifiers);

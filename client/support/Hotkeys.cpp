/*
 * Keeps the hotkey presets in one map by name, and beside it a row of last-use times by hotkey
 * number. Bindings are reached through TouchPreset, which creates what is missing, so even reading
 * a binding under an unknown name adds that preset. The active name lives in Settings and is
 * compared with the map at each query, so it may name a preset that no longer exists.
 */
#include "support/Hotkeys.h"

#include <algorithm>
#include <cstring>

#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/TextSink.h"
#include "support/Utils.h"

const char* const DEFAULT_HOTKEY_PRESET = "Default";

namespace {

THotkeyPresets Presets;
int64_t LastUseTimes[HOTKEYS] = {};

bool PresetExists(const std::string& Name) { return Presets.find(Name) != Presets.end(); }

// The preset's list, created and grown to HOTKEYS bindings.
std::vector<THotkey>& TouchPreset(const std::string& Name) {
  // A new name gets an empty list, which then grows to 36 bindings. Later calls find it full and
  // do not resize it, so a reference from GetHotkey holds until the preset is deleted or the map
  // is cleared.
  std::vector<THotkey>& List = Presets[Name];
  if (List.size() < size_t(HOTKEYS)) List.resize(HOTKEYS);
  return List;
}

void CheckNumber(int Number) {
  ORVEK_CHECK_TEXT(In(Number, 0, HOTKEYS - 1), "In(Number, 0, HOTKEYS - 1)", "Number", Number, "", 0);
}

// The default presets' spell words: made-up incantations of the shape the
// presets need (all share their second word; the heal is two words long).
constexpr const char* SPELL_HEAL = "elan vosk";
constexpr const char* SPELL_KNIGHT = "elan vosk dura";
constexpr const char* SPELL_PALADIN = "toru vosk fen";
constexpr const char* SPELL_SORCERER_1 = "nemi vosk kal";
constexpr const char* SPELL_SORCERER_2 = "toru vosk mar ith";
constexpr const char* SPELL_DRUID_1 = "nemi vosk lor";
constexpr const char* SPELL_DRUID_2 = "toru vosk sel ith";

// The potion objects of the first two bindings.
constexpr int HEALTH_POTION = 7876;
constexpr int MANA_POTION = 268;

}  // namespace

// ---------------------------------------------------------------------------
// Bindings.

THotkey::THotkey() : AutoSend(false), ObjectType(0), ObjectData(0), UseMode(0) { std::memset(Text, 0, sizeof Text); }

THotkey::THotkey(const char* Text_, bool AutoSend_, int ObjectType_, int UseMode_) : THotkey() {
  assign(Text_, AutoSend_, ObjectType_, 0, UseMode_);
}

THotkey::THotkey(const THotkey& Hotkey) : THotkey() { *this = Hotkey; }

THotkey& THotkey::operator=(const THotkey& Hotkey) {
  if (&Hotkey != this) assign(Hotkey.Text, Hotkey.AutoSend, Hotkey.ObjectType, Hotkey.ObjectData, Hotkey.UseMode);
  return *this;
}

void THotkey::assign(const char* Text_, bool AutoSend_, int ObjectType_, int ObjectData_, int UseMode_) {
  ORVEK_CHECK_TEXT(Text_ != nullptr, "Text_ != NULL", "", 0, "", 0);
  // 255 characters pass and 256 fail, since the buffer needs a byte for the ending zero. Both
  // checks stand before the first write; moved below it, a refused text would leave a half-changed
  // binding.
  ORVEK_CHECK_TEXT(std::strlen(Text_) < size_t(HOTKEY_LENGTH), "strlen(Text_) < HOTKEY_LENGTH", "strlen(Text_)",
                   std::strlen(Text_), "", 0);
  CopyText(Text, Text_, sizeof Text);
  AutoSend = AutoSend_;
  ObjectType = ObjectType_;
  ObjectData = ObjectData_;
  UseMode = UseMode_;
}

// ---------------------------------------------------------------------------
// Presets.

std::set<std::string> GetHotkeyPresetNames() {
  std::set<std::string> Names;
  for (const auto& [Name, List] : Presets) Names.insert(Name);
  // The effective name may have no preset yet: with an empty map the result is just "Default".
  // When it has one, the set drops the duplicate.
  Names.insert(GetActiveHotkeyPreset());
  return Names;
}

// An unknown name erases nothing. The setting keeps the deleted name, and GetActiveHotkeyPreset
// falls back from then on.
void DeleteHotkeyPreset(const std::string& Name) { Presets.erase(Name); }

std::string GetActiveHotkeyPreset() {
  return PresetExists(Settings.HotkeyActivePreset) ? Settings.HotkeyActivePreset : DEFAULT_HOTKEY_PRESET;
}

void SetActiveHotkeyPreset(const std::string& Name, bool Announce) {
  // Name is compared with the stored setting, not the effective name: with "Gone" stored and no
  // such preset, switching to an existing "Default" still counts as a change.
  ORVEK_TRY {
    if (Name == Settings.HotkeyActivePreset || !PresetExists(Name)) return;
    Settings.HotkeyActivePreset = Name;
    if (Announce) {
      const std::string Text = "Switched to hotkey preset '" + Name + "'.";
      ShowStatusText(Text.c_str());
    }
  }
  ORVEK_CATCH0()
}

THotkey& GetHotkey(const std::string& Preset, int Number) {
  // Checked before TouchPreset, so a bad number creates no preset.
  CheckNumber(Number);
  return TouchPreset(Preset)[size_t(Number)];
}

int64_t& GetHotkeyLastUseTime(int Number) {
  CheckNumber(Number);
  return LastUseTimes[Number];
}

THotkeyPresets CopyHotkeyPresets() {
  THotkeyPresets Copy;
  for (const std::string& Name : GetHotkeyPresetNames()) Copy[Name] = TouchPreset(Name);
  return Copy;
}

// TouchPreset runs before the name is compared, so an unknown vocation returns early but leaves 36
// empty bindings. The first null in Spells ends the filling loop: a Knight gets bindings 0 to 2, a
// Sorcerer 0 to 4.
void CreateDefaultHotkeyPreset(const std::string& Name) {
  ORVEK_TRY {
    if (PresetExists(Name)) return;
    std::vector<THotkey>& List = TouchPreset(Name);
    const char* Spells[3] = {};
    if (Name == "Knight") {
      Spells[0] = SPELL_KNIGHT;
    } else if (Name == "Paladin") {
      Spells[0] = SPELL_HEAL;
      Spells[1] = SPELL_PALADIN;
    } else if (Name == "Sorcerer") {
      Spells[0] = SPELL_HEAL;
      Spells[1] = SPELL_SORCERER_1;
      Spells[2] = SPELL_SORCERER_2;
    } else if (Name == "Druid") {
      Spells[0] = SPELL_HEAL;
      Spells[1] = SPELL_DRUID_1;
      Spells[2] = SPELL_DRUID_2;
    } else {
      return;
    }
    List[0] = THotkey("", false, HEALTH_POTION, HOTKEY_USE_ON_YOURSELF);
    List[1] = THotkey("", false, MANA_POTION, HOTKEY_USE_ON_YOURSELF);
    for (int i = 0; i < 3 && Spells[i] != nullptr; ++i) List[size_t(2 + i)] = THotkey(Spells[i], true, 0, 0);
  }
  ORVEK_CATCH0()
}

const THotkeyPresets& GetHotkeyPresets() { return Presets; }

void ClearHotkeyPresets() {
  Presets.clear();
  std::fill(std::begin(LastUseTimes), std::end(LastUseTimes), 0);
}

// Shift is tested first, so F3 with both bits gives 2 + 12 = 14, and with Control alone 2 + 24 =
// 26. F12 with Control gives 35, the last valid number.
int GetHotkeyNumber(int FunctionKey, int Modifiers) {
  ORVEK_CHECK1(In(FunctionKey, 1, 12), FunctionKey);
  const int Key = FunctionKey - 1;
  if (Modifiers & HOTKEY_SHIFT_BIT) return Key + 12;
  if (Modifiers & HOTKEY_CTRL_BIT) return Key + 24;
  return Key;
}

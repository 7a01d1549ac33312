#include "shell/SettingsFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "shell/Script.h"
#include "support/Hotkeys.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/Utils.h"

bool SettingsLoaded = false;

namespace {

// ---------------------------------------------------------------------------
// Reading.

class TSettingsReader {
 public:
  explicit TSettingsReader(TScriptReader& Script) : Script(Script) {}

  // One "key = value" line whose key has been read.
  void ReadValue(const std::string& Key, int& Version);

 private:
  void Read(const TSettingKey& Entry, int& Version);
  void ReadOlderKey(const std::string& Key);
  bool YesNo() { return std::strcmp(Script.ReadIdentifier(), "yes") == 0; }
  int Number() { return Script.ReadNumber(); }
  std::string Text() { return Script.ReadString(); }
  void Symbol(char Character) { Script.ReadSymbol(Character); }

  // Numbers of a tuple, with ',' between them.
  std::vector<int> Numbers(int Count) {
    std::vector<int> Values;
    Symbol('(');
    for (int i = 0; i < Count; ++i) {
      if (i > 0) Symbol(',');
      Values.push_back(Number());
    }
    Symbol(')');
    return Values;
  }

  // The tokens of a set up to '}'; ',' is skipped wherever it stands.
  template <typename F>
  void Set(F Each) {
    Symbol('{');
    for (;;) {
      Script.NextToken();
      if (Script.Token == TOKEN_SPECIAL && Script.Special == '}') return;
      if (Script.Token == TOKEN_SPECIAL && Script.Special == ',') continue;
      Each();
    }
  }

  void SkipSet() {
    Symbol('{');
    for (;;) {
      Script.NextToken();
      if (Script.Token == TOKEN_END) Script.Error("unexpected end of file");
      if (Script.Token == TOKEN_SPECIAL && Script.Special == '}') return;
    }
  }

  void FullscreenMode();
  void Hotkey(bool Named);

  TScriptReader& Script;
};

void TSettingsReader::FullscreenMode() {
  Symbol('(');
  TGraphicsMode& Mode = Settings.FullscreenMode;
  Mode.Width = Number();
  Symbol(',');
  Mode.Height = Number();
  Symbol(',');
  Mode.Depth = Number();
  const char Next = Script.ReadSpecial();
  if (Next == ',') {
    Mode.RefreshRate = Number();
    Symbol(')');
  } else if (Next != ')') {
    throw TMyException(__FILE__, __LINE__, "Unexpected symbol in FullscreenMode", "Symbol", Next, "", 0, "");
  }
}

void TSettingsReader::Hotkey(bool Named) {
  Symbol('(');
  std::string Preset = DEFAULT_HOTKEY_PRESET;
  if (Named) {
    Preset = Text();
    Symbol(',');
  }
  const int Number_ = Number();
  if (!In(Number_, 0, HOTKEYS - 1)) Script.Error("Illegal number");
  Symbol(',');
  // The line break that marks a text sent at once is taken before the text
  // is cut, so that a text of the longest length keeps its flag.
  std::string Words = Text();
  bool AutoSend = false;
  if (!Words.empty() && Words.back() == '\n') {
    AutoSend = true;
    Words.pop_back();
  }
  if (Words.size() > size_t(HOTKEY_LENGTH - 1)) Words.resize(HOTKEY_LENGTH - 1);
  for (char& c : Words)
    if (c == '\n') c = ' ';
  int ObjectType = 0, ObjectData = 0, UseMode = 0;
  const char Next = Script.ReadSpecial();
  if (Next == ',') {
    ObjectType = Number();
    Symbol(',');
    ObjectData = Number();
    Symbol(',');
    UseMode = Number();
    Symbol(')');
  } else if (Next != ')') {
    throw TMyException(__FILE__, __LINE__, "closing bracket expected", "Script.getSpecial()", Next, "", 0, "");
  }
  GetHotkey(Preset, Number_).assign(Words.c_str(), AutoSend, ObjectType, ObjectData, UseMode);
}

void TSettingsReader::ReadValue(const std::string& Key, int& Version) {
  if (const TSettingKey* Entry = FindSettingKey(Key.c_str()))
    Read(*Entry, Version);
  else
    ReadOlderKey(Key);
}

void TSettingsReader::Read(const TSettingKey& Entry, int& Version) {
  TSettings& S = Settings;
  switch (Entry.Kind) {
    case SETTING_YES_NO: S.*Entry.Flag = YesNo(); return;
    case SETTING_ONE_ZERO: S.*Entry.Flag = Number() == 1; return;
    case SETTING_NUMBER: S.*Entry.Number = Number(); return;
    case SETTING_CLAMPED: S.*Entry.Number = std::clamp(Number(), Entry.Min, Entry.Max); return;
    case SETTING_IN_RANGE: {
      const int Value = Number();
      S.*Entry.Number = In(Value, Entry.Min, Entry.Max) ? Value : Entry.Default;
      return;
    }
    case SETTING_YES_NO_INT: S.*Entry.Number = YesNo() ? 1 : 0; return;
    case SETTING_VERSION: Version = Number(); return;
    case SETTING_FULLSCREEN_MODE: FullscreenMode(); return;
    case SETTING_HOTKEY_PRESET: Hotkey(true); return;
    case SETTING_HOTKEY_ACTIVE_PRESET: S.HotkeyActivePreset = Text(); return;
    case SETTING_WINDOWED_MODE: {
      Symbol('(');
      const int x = Number();
      Symbol(',');
      const int y = Number();
      Symbol(',');
      const int Width = Number();
      Symbol(',');
      const int Height = Number();
      Symbol(',');
      const bool Maximised = YesNo();
      Symbol(')');
      SetWindowedMode(x, y, Width, Height, Maximised);
      return;
    }
    case SETTING_CONTENT_WINDOW: {
      const std::vector<int> Values = Numbers(2);
      S.ContentWindow.at(S.ContentWindowCount) = TContentWindowHeight{Values[0], Values[1]};
      ++S.ContentWindowCount;
      return;
    }
    case SETTING_BUDDY_SORT_METHODS:
      for (int Method : Numbers(3)) TBuddyManager::getInstance().setSortMethod(Method);
      return;
    case SETTING_BUDDY_HIDE_OFFLINE:
      TBuddyManager::getInstance().HideOffline = YesNo();
      TBuddyManager::getInstance().sortBuddies();
      return;
    case SETTING_OPEN_DIALOGS: {
      const int Identifier = Number();
      bool Known = false;
      for (int Open : S.OpenDialogs) Known = Known || Open == Identifier;
      if (!Known) AddOpenDialog(Identifier);
      return;
    }
    case SETTING_OPEN_CHANNEL: AddOpenChannel(Number()); return;
    case SETTING_WHITE: Set([&] { AddToWhiteList(Script.GetString(), true); }); return;
    case SETTING_IGNORE: Set([&] { AddToIgnoreList(Script.GetString(), true); }); return;
    case SETTING_KNOWN_TUTORIAL_HINTS:
      Set([&] {
        const int Hint = Script.GetNumber();
        if (In(Hint, 1, TUTORIAL_HINT_COUNT - 1)) S.KnownTutorialHints.at(Hint) = true;
      });
      return;
    case SETTING_SKILL_BARS:
      for (int Skill = 0; Skill < SKILL_BAR_COUNT; ++Skill) SetSkillBar(Skill, false);
      Set([&] { SetSkillBar(Script.GetNumber(), true); });
      return;
    case SETTING_SHOP_IMAGES_PROXY:
      S.ShopImagesProxy.Text = Text();
      S.ShopImagesProxy.Present = true;
      return;
    case SETTING_SURVEY: {
      const std::vector<int> Values = Numbers(2);
      S.Survey = TSurvey{Values[0], Values[1]};
      return;
    }
  }
}

// Keys that older clients wrote: read and dropped, but for the hotkeys of the
// preset "Default". Any other key reads nothing: its value is taken as the
// next key and the read fails there.
void TSettingsReader::ReadOlderKey(const std::string& Key) {
  if (Key == "testserver" || Key == "loginmessages" || Key == "shownewhints" || Key == "experiencebar") {
    Script.ReadIdentifier();
  } else if (Key == "serveraddress") {
    Text();
  } else if (Key == "serverport") {
    Number();
  } else if (Key == "buddy") {
    Symbol('(');
    Number();
    Symbol(',');
    Number();
    Symbol(',');
    Text();
    Symbol(',');
    Script.ReadIdentifier();
    Symbol(')');
  } else if (Key == "knownhints") {
    SkipSet();
  } else if (Key == "hotkey") {
    Hotkey(false);
  }
}

void ReadSettingsFile(const std::string& Path, int& Version) {
  TScriptReader Script;
  Script.Open(Path.c_str());
  TSettingsReader Reader(Script);
  for (;;) {
    Script.NextToken();
    if (Script.Token == TOKEN_END) break;
    if (Script.Token != TOKEN_IDENTIFIER) Script.Error("Identifier expected");
    const std::string Key = Script.GetIdentifier();
    Script.ReadSymbol('=');
    Reader.ReadValue(Key, Version);
  }
  Script.Close();
}

// ---------------------------------------------------------------------------
// Writing.

class TSettingsWriter {
 public:
  explicit TSettingsWriter(TScriptWriter& Script) : Script(Script) {}

  // The line or lines of one key.
  void Write(const TSettingKey& Entry);

 private:
  void Number(const char* Key, int Value) {
    Begin(Key);
    Script.WriteNumber(Value);
    Script.WriteLn();
  }
  void YesNo(const char* Key, bool Value) {
    Begin(Key);
    Script.WriteText(Value ? "yes" : "no");
    Script.WriteLn();
  }
  void Text(const char* Key, const std::string& Value) {
    Begin(Key);
    Script.WriteString(Value.c_str());
    Script.WriteLn();
  }
  void Tuple(const char* Key, const std::vector<int>& Values) {
    Begin(Key);
    Script.WriteText("(");
    for (size_t i = 0; i < Values.size(); ++i) {
      if (i > 0) Script.WriteText(",");
      Script.WriteNumber(Values[i]);
    }
    Script.WriteText(")");
    Script.WriteLn();
  }
  // The permanent names of a list as a set of strings.
  void Names(const char* Key, char* (*GetNames)(), bool (*IsPermanent)(const char*)) {
    Begin(Key);
    Script.WriteText("{");
    const std::unique_ptr<char[]> All(GetNames());
    bool First = true;
    if (All != nullptr) {
      for (const std::string& Name : SplitString(All.get(), '\n')) {
        if (Name.empty() || !IsPermanent(Name.c_str())) continue;
        if (!First) Script.WriteText(",");
        Script.WriteString(Name.c_str());
        First = false;
      }
    }
    Script.WriteText("}");
    Script.WriteLn();
  }
  void HotkeyPresets(const char* Key);

  void Begin(const char* Key) {
    Script.WriteText(Key);
    Script.WriteText(" = ");
  }

  TScriptWriter& Script;
};

void TSettingsWriter::Write(const TSettingKey& Entry) {
  const TSettings& S = Settings;
  const char* Key = Entry.Key;
  switch (Entry.Kind) {
    case SETTING_YES_NO: YesNo(Key, S.*Entry.Flag); return;
    case SETTING_ONE_ZERO: Number(Key, S.*Entry.Flag ? 1 : 0); return;
    case SETTING_NUMBER:
    case SETTING_CLAMPED:
    case SETTING_IN_RANGE: Number(Key, S.*Entry.Number); return;
    case SETTING_YES_NO_INT: YesNo(Key, S.*Entry.Number == 1); return;
    case SETTING_VERSION: Number(Key, SETTINGS_FILE_VERSION); return;
    case SETTING_FULLSCREEN_MODE: {
      const TGraphicsMode& Mode = S.FullscreenMode;
      if (Mode.Width != 0) Tuple(Key, {Mode.Width, Mode.Height, Mode.Depth, Mode.RefreshRate});
      return;
    }
    case SETTING_HOTKEY_PRESET: HotkeyPresets(Key); return;
    case SETTING_HOTKEY_ACTIVE_PRESET: Text(Key, GetActiveHotkeyPreset()); return;
    case SETTING_WINDOWED_MODE:
      Begin(Key);
      Script.WriteText("(");
      for (int Value : {S.WindowedMode.x, S.WindowedMode.y, S.WindowedMode.Width, S.WindowedMode.Height}) {
        Script.WriteNumber(Value);
        Script.WriteText(",");
      }
      Script.WriteText(S.WindowedMode.Maximised ? "yes" : "no");
      Script.WriteText(")");
      Script.WriteLn();
      return;
    case SETTING_CONTENT_WINDOW:
      for (int i = 0; i < S.ContentWindowCount; ++i) {
        const TContentWindowHeight Height = Settings.ContentWindow.at(i);
        Tuple(Key, {Height.Identifier, Height.Height});
      }
      return;
    case SETTING_BUDDY_SORT_METHODS: {
      const TBuddyManager& Buddies = TBuddyManager::getInstance();
      Tuple(Key, {Buddies.getSortMethod(0), Buddies.getSortMethod(1), Buddies.getSortMethod(2)});
      return;
    }
    case SETTING_BUDDY_HIDE_OFFLINE: YesNo(Key, TBuddyManager::getInstance().HideOffline); return;
    case SETTING_OPEN_DIALOGS:
      for (int Identifier : S.OpenDialogs) Number(Key, Identifier);
      return;
    case SETTING_OPEN_CHANNEL:
      for (int Channel : S.OpenChannel) Number(Key, Channel);
      return;
    case SETTING_WHITE: Names(Key, GetWhiteListNames, IsWhiteListedPermanently); return;
    case SETTING_IGNORE: Names(Key, GetIgnoreListNames, IsIgnoredPermanently); return;
    case SETTING_KNOWN_TUTORIAL_HINTS: {
      Begin(Key);
      Script.WriteText("{");
      bool First = true;
      for (int Hint = 1; Hint < TUTORIAL_HINT_COUNT; ++Hint) {
        if (!Settings.KnownTutorialHints.at(Hint)) continue;
        if (!First) Script.WriteText(",");
        Script.WriteNumber(Hint);
        First = false;
      }
      Script.WriteText("}");
      Script.WriteLn();
      return;
    }
    case SETTING_SKILL_BARS:
      Begin(Key);
      Script.WriteText("{");
      for (int Skill = 0; Skill < SKILL_BAR_COUNT; ++Skill) {
        if (!S.SkillBars[Skill]) continue;
        if (Skill > 0) Script.WriteText(",");
        Script.WriteNumber(Skill);
      }
      Script.WriteText("}");
      Script.WriteLn();
      return;
    case SETTING_SHOP_IMAGES_PROXY:
      if (S.ShopImagesProxy.Present) Text(Key, S.ShopImagesProxy.Text);
      return;
    case SETTING_SURVEY:
      if (S.Survey.Id != 0) Tuple(Key, {S.Survey.Id, S.Survey.State});
      return;
  }
}

// Every binding with a text or an object, presets in name order.
void TSettingsWriter::HotkeyPresets(const char* Key) {
  std::vector<std::string> PresetNames;
  for (const auto& [Name, List] : GetHotkeyPresets()) PresetNames.push_back(Name);
  for (const std::string& Name : PresetNames) {
    // Empty hotkeys are left out, but a preset whose hotkeys are all empty
    // still gets its first one: without a line it would be gone on the next
    // start, and the active preset with it.
    bool AllEmpty = true;
    for (int n = 0; n < HOTKEYS; ++n) AllEmpty = AllEmpty && GetHotkey(Name, n).isEmpty();
    for (int n = 0; n < HOTKEYS; ++n) {
      const THotkey& Hotkey = GetHotkey(Name, n);
      if (Hotkey.isEmpty() && !(AllEmpty && n == 0)) continue;
      Begin(Key);
      Script.WriteText("(");
      Script.WriteString(Name.c_str());
      Script.WriteText(",");
      Script.WriteNumber(n);
      Script.WriteText(",");
      Script.WriteString((std::string(Hotkey.Text) + (Hotkey.AutoSend ? "\n" : "")).c_str());
      Script.WriteText(",");
      Script.WriteNumber(Hotkey.ObjectType);
      Script.WriteText(",");
      Script.WriteNumber(Hotkey.ObjectData);
      Script.WriteText(",");
      Script.WriteNumber(Hotkey.UseMode);
      Script.WriteText(")");
      Script.WriteLn();
    }
  }
}

void WriteSettingsFile(TScriptWriter& Script) {
  Script.WriteText("# Orvek - graphical Multi-User-Dungeon");
  Script.WriteLn();
  Script.WriteText("# DO NOT EDIT THIS FILE");
  Script.WriteLn();
  Script.WriteLn();
  TSettingsWriter Writer(Script);
  for (const TSettingKey& Entry : SettingKeys) Writer.Write(Entry);
}

}  // namespace

bool LoadSettings(int& Version) {
  SetDefaultSettings();
  const std::string Path = GetFilePath(SETTINGS_FILE, false);
  if (!FileExists(Path.c_str())) {
    Version = SETTINGS_FILE_VERSION;
    for (const char* Vocation : {"Knight", "Paladin", "Sorcerer", "Druid"}) CreateDefaultHotkeyPreset(Vocation);
    SetActiveHotkeyPreset("Knight", false);
    SettingsLoaded = true;
    return true;
  }
  try {
    ReadSettingsFile(Path, Version);
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (...) {
    SetDefaultSettings();
    // Keep the file the defaults are going to replace; without a copy the
    // run must not save over it.
    SettingsLoaded = CopyFileSafely(Path, GetUserFilePath(UNREADABLE_SETTINGS_FILE));
    return false;
  }
  if (Version <= SETTINGS_BACKUP_VERSION) CopyFileSafely(Path, GetFilePath(SETTINGS_FILE, true));
  SettingsLoaded = true;
  return true;
}

void SaveSettings() {
  if (!SettingsLoaded) return;
  std::string Temporary;
  try {
    const std::string Path = GetFilePath(SETTINGS_FILE, false);
    Temporary = GetSaveTemporaryPath(Path);
    TScriptWriter Script;
    Script.Open(Temporary.c_str());
    try {
      WriteSettingsFile(Script);
      Script.Close();
    } catch (...) {
      Script.Close();
      throw;
    }
    CommitSavedFile(Temporary, Path);
    Temporary.clear();
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (...) {
    // The old file stays; the settings in memory are unaffected.
  }
  if (!Temporary.empty()) std::remove(Temporary.c_str());
}

#include "shell/SettingsFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "support/Hotkeys.h"
#include "support/Preferences.h"
#include "shell/Script.h"
#include "support/MyException.h"
#include "support/Paths.h"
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
  TSettings& S = Settings;
  if (Key == "version") {
    Version = Number();
  } else if (Key == "engine") {
    S.Engine = Number();
  } else if (Key == "fullscreenmode") {
    FullscreenMode();
  } else if (Key == "basicbrightness") {
    SetBrightness(Number());
  } else if (Key == "windowsmousepointer") {
    S.WindowsMousepointer = YesNo();
  } else if (Key == "lighteffects") {
    S.LightEffects = YesNo();
  } else if (Key == "textualeffects") {
    S.TextualEffects = YesNo();
  } else if (Key == "creatureinfo") {
    S.CreatureInfo = Number();
  } else if (Key == "creaturemarks") {
    S.CreatureMarks = YesNo();
  } else if (Key == "creatureicons") {
    S.CreatureIcons = YesNo();
  } else if (Key == "creaturepvpframes") {
    S.CreaturePvPFrames = YesNo();
  } else if (Key == "nostretching") {
    S.NoStretching = YesNo() ? 1 : 0;
  } else if (Key == "antialiasing") {
    S.Antialiasing = YesNo();
  } else if (Key == "confineframerate") {
    S.ConfineFramerate = Number();
  } else if (Key == "hotkeypreset") {
    Hotkey(true);
  } else if (Key == "hotkeyactivepreset") {
    S.HotkeyActivePreset = Text();
  } else if (Key == "autoswitchpreset") {
    S.AutoSwitchPreset = YesNo();
  } else if (Key == "windowedmode") {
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
  } else if (Key == "consoleheight") {
    S.ConsoleHeight = Number();
  } else if (Key == "automapzoom") {
    S.AutomapZoom = Number();
  } else if (Key == "contentwindow") {
    const std::vector<int> Values = Numbers(2);
    S.ContentWindow.at(S.ContentWindowCount) = TContentWindowHeight{Values[0], Values[1]};
    ++S.ContentWindowCount;
  } else if (Key == "buddysortmethods") {
    const std::vector<int> Methods = Numbers(3);
    for (int Method : Methods) TBuddyManager::getInstance().setSortMethod(Method);
  } else if (Key == "buddyhideoffline") {
    TBuddyManager::getInstance().HideOffline = YesNo();
    TBuddyManager::getInstance().sortBuddies();
  } else if (Key == "opendialogs") {
    const int Identifier = Number();
    bool Known = false;
    for (int Open : S.OpenDialogs) Known = Known || Open == Identifier;
    if (!Known) AddOpenDialog(Identifier);
  } else if (Key == "linkedauthenticator") {
    S.LinkedAuthenticator = YesNo();
  } else if (Key == "stayloggeddefault") {
    S.StayLoggedDefault = YesNo();
  } else if (Key == "lastmotd") {
    S.LastMotD = Number();
  } else if (Key == "cooldownbar") {
    S.CooldownBar = YesNo();
  } else if (Key == "infomessages") {
    S.InfoMessages = YesNo();
  } else if (Key == "eventmessages") {
    S.EventMessages = YesNo();
  } else if (Key == "statusmessages") {
    S.StatusMessages = YesNo();
  } else if (Key == "statusmsgofothers") {
    S.StatusMsgOfOthers = YesNo();
  } else if (Key == "timestamps") {
    S.TimeStamps = YesNo();
  } else if (Key == "levels") {
    S.Levels = YesNo();
  } else if (Key == "privatemessages") {
    S.PrivateMessages = YesNo();
  } else if (Key == "openchannel") {
    AddOpenChannel(Number());
  } else if (Key == "classiccontrol") {
    S.ClassicControl = YesNo();
  } else if (Key == "autochaseoff") {
    S.AutoChaseOff = YesNo();
  } else if (Key == "attackmode") {
    S.AttackMode = Number();
  } else if (Key == "chasemode") {
    const int Mode = Number();
    S.ChaseMode = In(Mode, 0, 1) ? Mode : 0;
  } else if (Key == "securemode") {
    S.SecureMode = Number() == 1;
  } else if (Key == "white") {
    Set([&] { AddToWhiteList(Script.GetString(), true); });
  } else if (Key == "ignore") {
    Set([&] { AddToIgnoreList(Script.GetString(), true); });
  } else if (Key == "knowntutorialhints") {
    Set([&] {
      const int Hint = Script.GetNumber();
      if (In(Hint, 1, TUTORIAL_HINT_COUNT - 1)) S.KnownTutorialHints.at(Hint) = true;
    });
  } else if (Key == "levelbar") {
    S.LevelBar = YesNo();
  } else if (Key == "staminabar") {
    S.StaminaBar = YesNo();
  } else if (Key == "maglevelbar") {
    S.MagLevelBar = YesNo();
  } else if (Key == "skillbars") {
    for (int Skill = 0; Skill < SKILL_BAR_COUNT; ++Skill) SetSkillBar(Skill, false);
    Set([&] { SetSkillBar(Script.GetNumber(), true); });
  } else if (Key == "offlinetrainingbar") {
    S.OfflineTrainingBar = YesNo();
  } else if (Key == "sortorderbuy") {
    S.SortOrderBuy = Number();
  } else if (Key == "sortordersell") {
    S.SortOrderSell = Number();
  } else if (Key == "buywithbackpacks") {
    S.BuyWithBackpacks = YesNo();
  } else if (Key == "ignorecapacity") {
    S.IgnoreCapacity = YesNo();
  } else if (Key == "sellequipped") {
    S.SellEquipped = YesNo();
  } else if (Key == "askbeforebuy") {
    S.AskBeforeBuy = YesNo();
  } else if (Key == "shopimagesproxy") {
    S.ShopImagesProxy.Text = Text();
    S.ShopImagesProxy.Present = true;
  } else if (Key == "survey") {
    const std::vector<int> Values = Numbers(2);
    S.Survey = TSurvey{Values[0], Values[1]};
  } else if (Key == "maxreconnectionattempts") {
    S.MaxReconnectionAttempts = Number();
  }
  // Older keys: read and dropped.
  else if (Key == "testserver" || Key == "loginmessages" || Key == "shownewhints" ||
           Key == "experiencebar") {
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
  // Any other key reads nothing: its value is taken as the next key and
  // the read fails there.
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

  void Begin(const char* Key) {
    Script.WriteText(Key);
    Script.WriteText(" = ");
  }

  TScriptWriter& Script;
};

void WriteSettingsFile(TScriptWriter& Script) {
  const TSettings& S = Settings;
  TSettingsWriter W(Script);
  Script.WriteText("# Orvek - graphical Multi-User-Dungeon");
  Script.WriteLn();
  Script.WriteText("# DO NOT EDIT THIS FILE");
  Script.WriteLn();
  Script.WriteLn();

  W.Number("Version", SETTINGS_FILE_VERSION);
  W.Number("Engine", S.Engine);
  if (S.FullscreenMode.Width != 0) {
    const TGraphicsMode& Mode = S.FullscreenMode;
    W.Tuple("FullscreenMode", {Mode.Width, Mode.Height, Mode.Depth, Mode.RefreshRate});
  }
  W.Number("BasicBrightness", S.BasicBrightness);
  W.YesNo("WindowsMousepointer", S.WindowsMousepointer);
  W.YesNo("LightEffects", S.LightEffects);
  W.YesNo("TextualEffects", S.TextualEffects);
  W.Number("CreatureInfo", S.CreatureInfo);
  W.YesNo("CreatureMarks", S.CreatureMarks);
  W.YesNo("CreatureIcons", S.CreatureIcons);
  W.YesNo("CreaturePvPFrames", S.CreaturePvPFrames);
  W.YesNo("NoStretching", S.NoStretching == 1);
  W.YesNo("Antialiasing", S.Antialiasing);
  W.Number("ConfineFramerate", S.ConfineFramerate);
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
      W.Begin("HotkeyPreset");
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
  W.Text("HotkeyActivePreset", GetActiveHotkeyPreset());
  W.YesNo("AutoSwitchPreset", S.AutoSwitchPreset);
  W.Begin("WindowedMode");
  Script.WriteText("(");
  for (int Value : {S.WindowedMode.x, S.WindowedMode.y, S.WindowedMode.Width, S.WindowedMode.Height}) {
    Script.WriteNumber(Value);
    Script.WriteText(",");
  }
  Script.WriteText(S.WindowedMode.Maximised ? "yes" : "no");
  Script.WriteText(")");
  Script.WriteLn();
  W.Number("ConsoleHeight", S.ConsoleHeight);
  W.Number("AutomapZoom", S.AutomapZoom);
  for (int i = 0; i < S.ContentWindowCount; ++i) {
    const TContentWindowHeight Entry = Settings.ContentWindow.at(i);
    W.Tuple("ContentWindow", {Entry.Identifier, Entry.Height});
  }
  const TBuddyManager& Buddies = TBuddyManager::getInstance();
  W.Tuple("BuddySortmethods", {Buddies.getSortMethod(0), Buddies.getSortMethod(1), Buddies.getSortMethod(2)});
  W.YesNo("BuddyHideOffline", Buddies.HideOffline);
  for (int Identifier : S.OpenDialogs) W.Number("OpenDialogs", Identifier);
  W.YesNo("LinkedAuthenticator", S.LinkedAuthenticator);
  W.YesNo("StayLoggedDefault", S.StayLoggedDefault);
  W.Number("LastMotD", S.LastMotD);
  W.YesNo("CooldownBar", S.CooldownBar);
  W.YesNo("InfoMessages", S.InfoMessages);
  W.YesNo("EventMessages", S.EventMessages);
  W.YesNo("StatusMessages", S.StatusMessages);
  W.YesNo("StatusMsgOfOthers", S.StatusMsgOfOthers);
  W.YesNo("TimeStamps", S.TimeStamps);
  W.YesNo("Levels", S.Levels);
  W.YesNo("PrivateMessages", S.PrivateMessages);
  for (int Channel : S.OpenChannel) W.Number("OpenChannel", Channel);
  W.YesNo("ClassicControl", S.ClassicControl);
  W.YesNo("AutoChaseOff", S.AutoChaseOff);
  W.Number("AttackMode", S.AttackMode);
  W.Number("ChaseMode", S.ChaseMode);
  W.Number("SecureMode", S.SecureMode ? 1 : 0);
  W.Names("White", GetWhiteListNames, IsWhiteListedPermanently);
  W.Names("Ignore", GetIgnoreListNames, IsIgnoredPermanently);
  W.Begin("KnownTutorialHints");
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
  W.YesNo("LevelBar", S.LevelBar);
  W.YesNo("StaminaBar", S.StaminaBar);
  W.YesNo("MagLevelBar", S.MagLevelBar);
  W.Begin("SkillBars");
  Script.WriteText("{");
  for (int Skill = 0; Skill < SKILL_BAR_COUNT; ++Skill) {
    if (!S.SkillBars[Skill]) continue;
    if (Skill > 0) Script.WriteText(",");
    Script.WriteNumber(Skill);
  }
  Script.WriteText("}");
  Script.WriteLn();
  W.YesNo("OfflineTrainingBar", S.OfflineTrainingBar);
  W.Number("SortOrderBuy", S.SortOrderBuy);
  W.Number("SortOrderSell", S.SortOrderSell);
  W.YesNo("BuyWithBackpacks", S.BuyWithBackpacks);
  W.YesNo("IgnoreCapacity", S.IgnoreCapacity);
  W.YesNo("SellEquipped", S.SellEquipped);
  W.YesNo("AskBeforeBuy", S.AskBeforeBuy);
  if (S.ShopImagesProxy.Present) W.Text("ShopImagesProxy", S.ShopImagesProxy.Text);
  if (S.Survey.Id != 0) W.Tuple("Survey", {S.Survey.Id, S.Survey.State});
  W.Number("MaxReconnectionAttempts", S.MaxReconnectionAttempts);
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

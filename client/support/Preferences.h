// The user's settings: display, console, combat, trade and store choices,
// window geometry, the side-panel layout, the channels to rejoin, the last
// message of the day and the state of a survey invitation. They are one
// program-wide record that every subsystem reads and writes directly; only a
// few settings have operations of their own. Each member bears the name of
// its key in the settings file.
#pragma once

#include <list>
#include <span>
#include <string>

#include "support/Container.h"
#include "support/Utils.h"

// How the frame window is shown (not stored in the settings file).
enum EViewMode : int {
  WINDOWED_MODE = 1,
  FULLSCREEN_MODE = 2,
};

// One skill progress bar per skill.
constexpr int SKILL_BAR_COUNT = 13;
// BasicBrightness runs from 0 to this.
constexpr int MAX_BASIC_BRIGHTNESS = 128;
// Known tutorial hints: flags 0 to 39 at start; only 1 to 39 are stored.
constexpr int TUTORIAL_HINT_COUNT = 40;

// Survey answer states.
enum ESurveyState : int {
  SURVEY_NOT_ANSWERED = 0,
  SURVEY_ASK_LATER = 1,
  SURVEY_ANSWERED = 2,
};

struct TWindowedMode {
  int x = 0;
  int y = 0;
  int Width = 600;
  int Height = 400;
  bool Maximised = false;
};

// A saved height of a side-panel window.
struct TContentWindowHeight {
  int Identifier = 0;
  int Height = 0;
};

struct TSurvey {
  int Id = 0;
  int State = SURVEY_ANSWERED;
};

struct TShopImagesProxy {
  std::string Text;
  bool Present = false;
};

// The members that the settings file keeps as plain keys take their defaults
// from SettingKeys (Preferences.cpp), both at construction and in
// SetDefaultSettings.
struct TSettings {
  TSettings();

  int Engine;  // 0 DirectDraw, 1 OpenGL, 2 Direct3D 9, -1 choose at start
  TGraphicsMode FullscreenMode;
  int BasicBrightness;
  bool WindowsMousepointer;
  bool LightEffects;
  bool TextualEffects;
  int CreatureInfo;
  bool CreatureMarks;
  bool CreatureIcons;
  bool CreaturePvPFrames;
  int NoStretching;  // 2: not decided yet
  bool Antialiasing;
  int ConfineFramerate;
  bool AutoSwitchPreset;
  TWindowedMode WindowedMode;
  int ConsoleHeight;
  int AutomapZoom;
  bool LinkedAuthenticator;
  bool StayLoggedDefault;
  int LastMotD;
  bool CooldownBar;
  bool InfoMessages;
  bool EventMessages;
  bool StatusMessages;
  bool StatusMsgOfOthers;
  bool TimeStamps;
  bool Levels;
  bool PrivateMessages;
  bool ClassicControl;
  bool AutoChaseOff;
  int AttackMode;
  int ChaseMode;
  bool SecureMode;
  bool LevelBar;
  bool StaminaBar;
  bool MagLevelBar;
  bool OfflineTrainingBar;
  int SortOrderBuy;
  int SortOrderSell;
  bool BuyWithBackpacks;
  bool IgnoreCapacity;
  bool SellEquipped;
  bool AskBeforeBuy;
  int MaxReconnectionAttempts;

  // Not stored in the settings file.
  int ViewMode = WINDOWED_MODE;
  int PvPMode = 0;
  // The combat controls show the expert PvP buttons.
  bool ExpertMode = false;

  // Entries 0 .. ContentWindowCount-1 are in use.
  TGrowableArray<TContentWindowHeight> ContentWindow;
  int ContentWindowCount = 0;
  std::list<int> OpenDialogs;
  std::list<int> OpenChannel;
  TGrowableArray<bool> KnownTutorialHints;
  bool SkillBars[SKILL_BAR_COUNT];
  TShopImagesProxy ShopImagesProxy;
  TSurvey Survey;
  // The name of the active hotkey preset.
  std::string HotkeyActivePreset;
};

// How a key of the settings file holds its value. A plain key is one member
// of TSettings; the keys after them have a form of their own, which the
// settings file reads and writes with code of its own.
enum ESettingKind : int {
  SETTING_YES_NO,      // bool as "yes" or "no"
  SETTING_ONE_ZERO,    // bool as the number 1 or 0; any number but 1 reads as off
  SETTING_NUMBER,      // int as read
  SETTING_CLAMPED,     // int; a number read is held to Min..Max
  SETTING_IN_RANGE,    // int; a number read outside Min..Max gives the default
  SETTING_YES_NO_INT,  // int: "yes" reads as 1, "no" as 0; written "yes" only for 1
  SETTING_VERSION,
  SETTING_FULLSCREEN_MODE,
  SETTING_HOTKEY_PRESET,
  SETTING_HOTKEY_ACTIVE_PRESET,
  SETTING_WINDOWED_MODE,
  SETTING_CONTENT_WINDOW,
  SETTING_BUDDY_SORT_METHODS,
  SETTING_BUDDY_HIDE_OFFLINE,
  SETTING_OPEN_DIALOGS,
  SETTING_OPEN_CHANNEL,
  SETTING_WHITE,
  SETTING_IGNORE,
  SETTING_KNOWN_TUTORIAL_HINTS,
  SETTING_SKILL_BARS,
  SETTING_SHOP_IMAGES_PROXY,
  SETTING_SURVEY,
};

struct TSettingKey {
  const char* Key;  // as the file spells it; read in any case
  ESettingKind Kind;
  bool TSettings::*Flag = nullptr;   // SETTING_YES_NO, SETTING_ONE_ZERO
  int TSettings::*Number = nullptr;  // the other plain kinds
  int Default = 0;
  int Min = 0, Max = 0;  // SETTING_CLAMPED, SETTING_IN_RANGE
};

// Every key of the settings file, in the order written.
extern const std::span<const TSettingKey> SettingKeys;
// The key that matches Key in any case; null when none does.
const TSettingKey* FindSettingKey(const char* Key);

// The program's settings.
extern TSettings Settings;

// The member of that name, which the connection module reads: the failed
// connects to the game server allowed before the error is shown.
extern int& MaxReconnectionAttempts;

// Steps that the settings reset runs beside its own values: the owners of the
// buddy list, the ignore list and the quest records register theirs. Each
// step is registered once.
using TSettingsResetStep = void (*)();
void AddSettingsResetStep(TSettingsResetStep Step);
void RemoveSettingsResetStep(TSettingsResetStep Step);

// Every setting to its default. The lists OpenDialogs and OpenChannel, the
// known hints, the window rectangle, the full-screen size and the store image
// proxy text keep their contents.
void SetDefaultSettings();

void SetFullscreenMode(const TGraphicsMode& Mode);
// BasicBrightness = Value clamped to 0..MAX_BASIC_BRIGHTNESS.
void SetBrightness(int Value);
// Decides NoStretching once: only while it still holds 2.
void InitNoStretching(bool Flag);
void SetWindowedMode(int x, int y, int Width, int Height, bool Maximised);
// One entry per identifier: an existing one gets the new height.
void SetContentWindowHeight(int Identifier, int Height);
// 0 when no entry has the identifier.
int GetContentWindowHeight(int Identifier);
void AddOpenDialog(int Identifier);
std::list<int> CopyOpenDialogs();
void AddOpenChannel(int Identifier);
bool GetSkillBar(int SkillNumber);
void SetSkillBar(int SkillNumber, bool Shown);
std::string GetShopImagesProxy();

// Takes the login server's "number, line feed, message". Stores the number as
// LastMotD and keeps a copy of the message; true when the number differs from
// the one stored before. Without a line feed nothing changes and the result is
// false.
bool SetMessageOfTheDay(const char* Text);
// The kept message; empty when none was received.
std::string GetMessageOfTheDay();
// Frees the kept message (at shut-down).
void FreeMessageOfTheDay();

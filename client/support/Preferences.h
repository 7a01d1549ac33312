// The user's settings: display, console, combat, trade and store choices,
// window geometry, the side-panel layout, the channels to rejoin, the last
// message of the day and the state of a survey invitation. They are one
// program-wide record that every subsystem reads and writes directly; only a
// few settings have operations of their own. Each member bears the name of
// its key in the settings file.
#pragma once

#include <list>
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

struct TSettings {
  TSettings();

  int Engine = -1;  // 0 DirectDraw, 1 OpenGL, 2 Direct3D 9, -1 choose at start
  TGraphicsMode FullscreenMode;
  int BasicBrightness = 32;
  bool WindowsMousepointer = true;
  bool LightEffects = true;
  bool TextualEffects = true;
  int CreatureInfo = 2;
  bool CreatureMarks = true;
  bool CreatureIcons = true;
  bool CreaturePvPFrames = true;
  int NoStretching = 2;  // 2: not decided yet
  bool Antialiasing = true;
  int ConfineFramerate = 50;
  bool AutoSwitchPreset = false;
  TWindowedMode WindowedMode;
  int ConsoleHeight = 0;
  int AutomapZoom = 2;
  bool LinkedAuthenticator = false;
  bool StayLoggedDefault = true;
  int LastMotD = 0;
  bool CooldownBar = true;
  bool InfoMessages = true;
  bool EventMessages = true;
  bool StatusMessages = true;
  bool StatusMsgOfOthers = true;
  bool TimeStamps = true;
  bool Levels = true;
  bool PrivateMessages = true;
  bool ClassicControl = false;
  bool AutoChaseOff = true;
  int AttackMode = 2;
  int ChaseMode = 0;
  bool SecureMode = true;
  bool LevelBar = true;
  bool StaminaBar = true;
  bool MagLevelBar = true;
  bool OfflineTrainingBar = true;
  int SortOrderBuy = 0;
  int SortOrderSell = 2;
  bool BuyWithBackpacks = false;
  bool IgnoreCapacity = false;
  bool SellEquipped = false;
  bool AskBeforeBuy = true;
  // The same variable as MaxReconnectionAttempts below.
  int& MaxReconnectionAttempts;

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

// The program's settings.
extern TSettings Settings;

// The setting of that name, which the connection module reads: the failed
// connects to the game server allowed before the error is shown.
extern int MaxReconnectionAttempts;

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
// BasicBrightness = Value clamped to 0..128.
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

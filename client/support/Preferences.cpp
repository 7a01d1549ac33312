#include "support/Preferences.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "support/MyException.h"

TSettings::TSettings()
    : MaxReconnectionAttempts(::MaxReconnectionAttempts),
      ContentWindow(0, 9, 10), KnownTutorialHints(0, TUTORIAL_HINT_COUNT - 1, 10, false) {
  std::fill(std::begin(SkillBars), std::end(SkillBars), true);
}

int MaxReconnectionAttempts = 10;
TSettings Settings;

namespace {

std::vector<TSettingsResetStep>& ResetSteps() {
  static std::vector<TSettingsResetStep> Steps;
  return Steps;
}

bool MessageOfTheDayKept = false;
std::string MessageOfTheDay;

// The decimal number at the start of a text as atoi reads it (blanks, a sign,
// digits), held to the range of an int instead of overflowing.
int LeadingNumber(const char* Text) {
  while (*Text == ' ' || (*Text >= '\t' && *Text <= '\r')) ++Text;
  bool Negative = false;
  if (*Text == '+' || *Text == '-') Negative = *Text++ == '-';
  int64_t Value = 0;
  for (; *Text >= '0' && *Text <= '9'; ++Text) {
    Value = Value * 10 + (*Text - '0');
    if (Value > int64_t{INT_MAX} + 1) Value = int64_t{INT_MAX} + 1;
  }
  if (Negative) Value = -Value;
  return static_cast<int>(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}

}  // namespace

void AddSettingsResetStep(TSettingsResetStep Step) {
  auto& Steps = ResetSteps();
  if (Step != nullptr && std::find(Steps.begin(), Steps.end(), Step) == Steps.end())
    Steps.push_back(Step);
}

void RemoveSettingsResetStep(TSettingsResetStep Step) {
  auto& Steps = ResetSteps();
  Steps.erase(std::remove(Steps.begin(), Steps.end(), Step), Steps.end());
}

void SetDefaultSettings() {
  ORVEK_TRY {
    TSettings& S = Settings;
    S.Engine = -1;
    S.FullscreenMode.Width = 0;
    S.BasicBrightness = 32;
    S.WindowsMousepointer = true;
    S.LightEffects = true;
    S.TextualEffects = true;
    S.CreatureInfo = 2;
    S.CreatureMarks = true;
    S.CreatureIcons = true;
    S.CreaturePvPFrames = true;
    S.NoStretching = 2;
    S.Antialiasing = true;
    S.ConfineFramerate = 50;
    S.AutoSwitchPreset = false;
    S.WindowedMode.Maximised = false;
    S.ConsoleHeight = 0;
    S.AutomapZoom = 2;
    S.LinkedAuthenticator = false;
    S.StayLoggedDefault = true;
    S.LastMotD = 0;
    S.CooldownBar = true;
    S.InfoMessages = true;
    S.EventMessages = true;
    S.StatusMessages = true;
    S.StatusMsgOfOthers = true;
    S.TimeStamps = true;
    S.Levels = true;
    S.PrivateMessages = true;
    S.ClassicControl = false;
    S.AutoChaseOff = true;
    S.AttackMode = 2;
    S.ChaseMode = 0;
    S.SecureMode = true;
    S.LevelBar = true;
    S.StaminaBar = true;
    S.MagLevelBar = true;
    S.OfflineTrainingBar = true;
    S.SortOrderBuy = 0;
    S.SortOrderSell = 2;
    S.BuyWithBackpacks = false;
    S.IgnoreCapacity = false;
    S.SellEquipped = false;
    S.AskBeforeBuy = true;
    S.MaxReconnectionAttempts = 10;
    S.ViewMode = WINDOWED_MODE;
    S.PvPMode = 0;
    S.ExpertMode = false;
    S.ContentWindowCount = 0;
    std::fill(std::begin(S.SkillBars), std::end(S.SkillBars), true);
    S.ShopImagesProxy.Present = false;
    S.Survey = TSurvey();
    S.HotkeyActivePreset = "Default";
    FreeMessageOfTheDay();
    for (TSettingsResetStep Step : ResetSteps()) Step();
  }
  ORVEK_CATCH0()
}

void SetFullscreenMode(const TGraphicsMode& Mode) {
  if (&Mode == &Settings.FullscreenMode) return;
  Settings.FullscreenMode = Mode;
}

void SetBrightness(int Value) { Settings.BasicBrightness = std::clamp(Value, 0, 128); }

void InitNoStretching(bool Flag) {
  if (Settings.NoStretching == 2) Settings.NoStretching = Flag ? 1 : 0;
}

void SetWindowedMode(int x, int y, int Width, int Height, bool Maximised) {
  Settings.WindowedMode = TWindowedMode{x, y, Width, Height, Maximised};
}

void SetContentWindowHeight(int Identifier, int Height) {
  ORVEK_TRY {
    for (int i = 0; i < Settings.ContentWindowCount; ++i) {
      TContentWindowHeight& Entry = Settings.ContentWindow.at(i);
      if (Entry.Identifier == Identifier) {
        Entry.Height = Height;
        return;
      }
    }
    Settings.ContentWindow.at(Settings.ContentWindowCount) = TContentWindowHeight{Identifier, Height};
    ++Settings.ContentWindowCount;
  }
  ORVEK_CATCH2(Identifier, Height)
}

int GetContentWindowHeight(int Identifier) {
  for (int i = 0; i < Settings.ContentWindowCount; ++i) {
    const TContentWindowHeight& Entry = Settings.ContentWindow.at(i);
    if (Entry.Identifier == Identifier) return Entry.Height;
  }
  return 0;
}

void AddOpenDialog(int Identifier) {
  ORVEK_CHECK1(Identifier>=0, Identifier);
  Settings.OpenDialogs.push_back(Identifier);
}

std::list<int> CopyOpenDialogs() { return Settings.OpenDialogs; }

void AddOpenChannel(int Identifier) {
  ORVEK_CHECK1(Identifier>=0, Identifier);
  Settings.OpenChannel.push_back(Identifier);
}

bool GetSkillBar(int SkillNumber) {
  ORVEK_CHECK_TEXT(In(SkillNumber, 0, SKILL_BAR_COUNT - 1), "In(SkillNumber,0,SKILLS-1)",
                   "SkillNumber", SkillNumber, "", 0);
  return Settings.SkillBars[SkillNumber];
}

void SetSkillBar(int SkillNumber, bool Shown) {
  ORVEK_CHECK_TEXT(In(SkillNumber, 0, SKILL_BAR_COUNT - 1), "In(SkillNumber,0,SKILLS-1)",
                   "SkillNumber", SkillNumber, "", 0);
  Settings.SkillBars[SkillNumber] = Shown;
}

std::string GetShopImagesProxy() { return Settings.ShopImagesProxy.Text; }

bool SetMessageOfTheDay(const char* Text) {
  ORVEK_CHECK_TEXT(Text != nullptr, "Text != NULL", "", 0, "", 0);
  const char* LineBreak = std::strchr(Text, '\n');
  if (LineBreak == nullptr) return false;
  const int Number = LeadingNumber(Text);
  const int Old = Settings.LastMotD;
  Settings.LastMotD = Number;
  MessageOfTheDay.assign(LineBreak + 1);
  MessageOfTheDayKept = true;
  return Number != Old;
}

std::string GetMessageOfTheDay() { return MessageOfTheDayKept ? MessageOfTheDay : std::string(); }

void FreeMessageOfTheDay() {
  MessageOfTheDay.clear();
  MessageOfTheDay.shrink_to_fit();
  MessageOfTheDayKept = false;
}

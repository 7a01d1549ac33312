/*
 * Holds the client's settings in one global object, with a table that ties key names to members
 * and defaults. The constructor and SetDefaultSettings both take the plain defaults from that
 * table, then set by hand values that do not fit into a row. Other modules can register steps that
 * run at the end of a reset, to bring their own state back as well. The setters keep ranges and
 * list counts in order. The message of the day lives beside the settings, and only its number is
 * stored among them.
 */
#include "support/Preferences.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "support/MyException.h"

namespace {

// The values are positional and must follow the field order of TSettingKey, in this helper and the
// two below. The bool default shares the numeric Default field, and SetPlainDefaults turns it back
// with a comparison to 0.
constexpr TSettingKey Flag(const char* Key, bool TSettings::*Member, bool Default, ESettingKind Kind = SETTING_YES_NO) {
  return {Key, Kind, Member, nullptr, Default};
}
// Min and Max stay 0 for kinds that carry no range; the rows for BasicBrightness and ChaseMode are
// the ones that pass them.
constexpr TSettingKey Number(const char* Key, int TSettings::*Member, int Default, ESettingKind Kind = SETTING_NUMBER,
                             int Min = 0, int Max = 0) {
  return {Key, Kind, nullptr, Member, Default, Min, Max};
}
// For a key whose value is more than one bool or int. It names no member and no default, so its
// starting value has to come from the TSettings constructor or SetDefaultSettings.
constexpr TSettingKey Shaped(const char* Key, ESettingKind Kind) { return {Key, Kind}; }

// A new plain key needs its member and one row here, and both the constructor and a reset then
// pick up its default. NoStretching starts at 2, which is neither yes nor no but "not decided yet"
// until InitNoStretching replaces it.
constexpr TSettingKey SETTING_KEYS[] = {
    Shaped("Version", SETTING_VERSION),
    Number("Engine", &TSettings::Engine, -1),
    Shaped("FullscreenMode", SETTING_FULLSCREEN_MODE),
    Number("BasicBrightness", &TSettings::BasicBrightness, 32, SETTING_CLAMPED, 0, MAX_BASIC_BRIGHTNESS),
    Flag("WindowsMousepointer", &TSettings::WindowsMousepointer, true),
    Flag("LightEffects", &TSettings::LightEffects, true),
    Flag("TextualEffects", &TSettings::TextualEffects, true),
    Number("CreatureInfo", &TSettings::CreatureInfo, 2),
    Flag("CreatureMarks", &TSettings::CreatureMarks, true),
    Flag("CreatureIcons", &TSettings::CreatureIcons, true),
    Flag("CreaturePvPFrames", &TSettings::CreaturePvPFrames, true),
    Number("NoStretching", &TSettings::NoStretching, 2, SETTING_YES_NO_INT),
    Flag("Antialiasing", &TSettings::Antialiasing, true),
    Number("ConfineFramerate", &TSettings::ConfineFramerate, 50),
    Shaped("HotkeyPreset", SETTING_HOTKEY_PRESET),
    Shaped("HotkeyActivePreset", SETTING_HOTKEY_ACTIVE_PRESET),
    Flag("AutoSwitchPreset", &TSettings::AutoSwitchPreset, false),
    Shaped("WindowedMode", SETTING_WINDOWED_MODE),
    Number("ConsoleHeight", &TSettings::ConsoleHeight, 0),
    Number("AutomapZoom", &TSettings::AutomapZoom, 2),
    Shaped("ContentWindow", SETTING_CONTENT_WINDOW),
    Shaped("BuddySortmethods", SETTING_BUDDY_SORT_METHODS),
    Shaped("BuddyHideOffline", SETTING_BUDDY_HIDE_OFFLINE),
    Shaped("OpenDialogs", SETTING_OPEN_DIALOGS),
    Flag("LinkedAuthenticator", &TSettings::LinkedAuthenticator, false),
    Flag("StayLoggedDefault", &TSettings::StayLoggedDefault, true),
    Number("LastMotD", &TSettings::LastMotD, 0),
    Flag("CooldownBar", &TSettings::CooldownBar, true),
    Flag("InfoMessages", &TSettings::InfoMessages, true),
    Flag("EventMessages", &TSettings::EventMessages, true),
    Flag("StatusMessages", &TSettings::StatusMessages, true),
    Flag("StatusMsgOfOthers", &TSettings::StatusMsgOfOthers, true),
    Flag("TimeStamps", &TSettings::TimeStamps, true),
    Flag("Levels", &TSettings::Levels, true),
    Flag("PrivateMessages", &TSettings::PrivateMessages, true),
    Shaped("OpenChannel", SETTING_OPEN_CHANNEL),
    Flag("ClassicControl", &TSettings::ClassicControl, false),
    Flag("AutoChaseOff", &TSettings::AutoChaseOff, true),
    Number("AttackMode", &TSettings::AttackMode, 2),
    Number("ChaseMode", &TSettings::ChaseMode, 0, SETTING_IN_RANGE, 0, 1),
    Flag("SecureMode", &TSettings::SecureMode, true, SETTING_ONE_ZERO),
    Shaped("White", SETTING_WHITE),
    Shaped("Ignore", SETTING_IGNORE),
    Shaped("KnownTutorialHints", SETTING_KNOWN_TUTORIAL_HINTS),
    Flag("LevelBar", &TSettings::LevelBar, true),
    Flag("StaminaBar", &TSettings::StaminaBar, true),
    Flag("MagLevelBar", &TSettings::MagLevelBar, true),
    Shaped("SkillBars", SETTING_SKILL_BARS),
    Flag("OfflineTrainingBar", &TSettings::OfflineTrainingBar, true),
    Number("SortOrderBuy", &TSettings::SortOrderBuy, 0),
    Number("SortOrderSell", &TSettings::SortOrderSell, 2),
    Flag("BuyWithBackpacks", &TSettings::BuyWithBackpacks, false),
    Flag("IgnoreCapacity", &TSettings::IgnoreCapacity, false),
    Flag("SellEquipped", &TSettings::SellEquipped, false),
    Flag("AskBeforeBuy", &TSettings::AskBeforeBuy, true),
    Shaped("ShopImagesProxy", SETTING_SHOP_IMAGES_PROXY),
    Shaped("Survey", SETTING_SURVEY),
    Number("MaxReconnectionAttempts", &TSettings::MaxReconnectionAttempts, 10),
};

// Every plain key's member to its default; the other keys keep their values.
void SetPlainDefaults(TSettings& S) {
  // A row has a bool member, an int member or neither, so at most one of the two assignments
  // applies. BasicBrightness, for example, gets 32.
  for (const TSettingKey& Key : SETTING_KEYS) {
    if (Key.Flag != nullptr) S.*Key.Flag = Key.Default != 0;
    if (Key.Number != nullptr) S.*Key.Number = Key.Default;
  }
}

}  // namespace

// constinit makes the span ready before any dynamic initialisation runs, so initialisers in other
// source files may already use it. It views the table without copying it.
constinit const std::span<const TSettingKey> SettingKeys{SETTING_KEYS};

// Searches in table order and returns the first row that CompareTextNoCase finds equal, or null
// for an unknown key. The pointer leads into the constant table, so it stays valid and must not be
// freed.
const TSettingKey* FindSettingKey(const char* Key) {
  for (const TSettingKey& Entry : SETTING_KEYS)
    if (CompareTextNoCase(Entry.Key, Key, -1) == 0) return &Entry;
  return nullptr;
}

// Builds on constant data alone, so it works during static initialisation. Unlike
// SetDefaultSettings it runs no reset steps.
TSettings::TSettings() : ContentWindow(0, 9, 10), KnownTutorialHints(0, TUTORIAL_HINT_COUNT - 1, 10, false) {
  SetPlainDefaults(*this);
  std::fill(std::begin(SkillBars), std::end(SkillBars), true);
}

TSettings Settings;
// A second name for the member, not a copy: a reset or a change through either name shows in both.
int& MaxReconnectionAttempts = Settings.MaxReconnectionAttempts;

namespace {

// A static inside a function is built at the first call, so steps can be registered from
// initialisers in other source files, whatever order those run in.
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
    // Capping at INT_MAX + 1 keeps the next multiplication by ten well inside int64_t, however
    // many digits follow. The extra one lets a negative number reach INT_MIN: "-9999999999" gives
    // -2147483648, while "9999999999" gives 2147483647.
    if (Value > int64_t{INT_MAX} + 1) Value = int64_t{INT_MAX} + 1;
  }
  if (Negative) Value = -Value;
  return static_cast<int>(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}

}  // namespace

// A null step is ignored, and one added twice still runs once. Steps run in the order they were
// added. A step must not add or remove steps while it runs, because SetDefaultSettings is then
// looping over this same vector.
void AddSettingsResetStep(TSettingsResetStep Step) {
  auto& Steps = ResetSteps();
  if (Step != nullptr && std::find(Steps.begin(), Steps.end(), Step) == Steps.end()) Steps.push_back(Step);
}

// Removing a step that was never added changes nothing.
void RemoveSettingsResetStep(TSettingsResetStep Step) {
  auto& Steps = ResetSteps();
  Steps.erase(std::remove(Steps.begin(), Steps.end(), Step), Steps.end());
}

// The registered steps run last, so they see the defaults already in place. Setting
// ContentWindowCount to 0 is enough to forget the window heights, since lookups stop at the count.
// The plain defaults also put LastMotD back to 0.
void SetDefaultSettings() {
  ORVEK_TRY {
    TSettings& S = Settings;
    SetPlainDefaults(S);
    S.FullscreenMode.Width = 0;
    S.WindowedMode.Maximised = false;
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

// Values outside the range are moved to its nearer end, so -5 becomes 0. The limits are those of
// the BasicBrightness row in the table.
void SetBrightness(int Value) { Settings.BasicBrightness = std::clamp(Value, 0, MAX_BASIC_BRIGHTNESS); }

// Applies only while the value is still the default 2, so a choice of 0 or 1 already made is kept
// and a second call has no effect.
void InitNoStretching(bool Flag) {
  if (Settings.NoStretching == 2) Settings.NoStretching = Flag ? 1 : 0;
}

void SetWindowedMode(int x, int y, int Width, int Height, bool Maximised) {
  Settings.WindowedMode = TWindowedMode{x, y, Width, Height, Maximised};
}

// An identifier already in the list has its height replaced, so it takes up one entry however
// often it is set. A new one is written at index ContentWindowCount, and the count goes up after
// that, so it never covers an entry that has not been filled.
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

// Gives 0 for an identifier that has no entry, which looks the same as a stored height of 0.
int GetContentWindowHeight(int Identifier) {
  for (int i = 0; i < Settings.ContentWindowCount; ++i) {
    const TContentWindowHeight& Entry = Settings.ContentWindow.at(i);
    if (Entry.Identifier == Identifier) return Entry.Height;
  }
  return 0;
}

// Identifiers are kept in the order they were added and duplicates stay. 0 is valid, a negative
// one fails the check.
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
  // The number is checked before it is used as an index; the valid ones are 0 to SKILL_BAR_COUNT -
  // 1.
  ORVEK_CHECK_TEXT(In(SkillNumber, 0, SKILL_BAR_COUNT - 1), "In(SkillNumber,0,SKILLS-1)", "SkillNumber", SkillNumber,
                   "", 0);
  return Settings.SkillBars[SkillNumber];
}

void SetSkillBar(int SkillNumber, bool Shown) {
  ORVEK_CHECK_TEXT(In(SkillNumber, 0, SKILL_BAR_COUNT - 1), "In(SkillNumber,0,SKILLS-1)", "SkillNumber", SkillNumber,
                   "", 0);
  Settings.SkillBars[SkillNumber] = Shown;
}

std::string GetShopImagesProxy() { return Settings.ShopImagesProxy.Text; }

// Expects a number, a line break and the message: "12\nHello" stores 12 in LastMotD and keeps
// "Hello". Without a line break it returns false and changes nothing. The result is true when the
// number differs from the previous one, but the message is replaced in either case.
bool SetMessageOfTheDay(const char* Text) {
  ORVEK_CHECK_TEXT(Text != nullptr, "Text != NULL", "", 0, "", 0);
  const char* LineBreak = std::strchr(Text, '\n');
  if (LineBreak == nullptr) return false;
  const int Number = LeadingNumber(Text);
  // Read before the assignment below, which would otherwise make the comparison at the end always
  // equal.
  const int Old = Settings.LastMotD;
  Settings.LastMotD = Number;
  MessageOfTheDay.assign(LineBreak + 1);
  MessageOfTheDayKept = true;
  return Number != Old;
}

std::string GetMessageOfTheDay() { return MessageOfTheDayKept ? MessageOfTheDay : std::string(); }

// Drops the text and leaves Settings.LastMotD alone, so the same message arriving again does not
// count as new.
void FreeMessageOfTheDay() {
  MessageOfTheDay.clear();
  MessageOfTheDay.shrink_to_fit();
  MessageOfTheDayKept = false;
}

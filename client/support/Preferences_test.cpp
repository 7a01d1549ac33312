/*
 * Checks the settings record and its operations: the reset, clamps and index checks, lists, the
 * message of the day, whole-record assignment and the table of file keys. The tests share the one
 * global Settings, so the fixture resets it before and after each of them. Since the reset keeps
 * the open lists, these are emptied by hand first. Refused arguments surface as TMyException,
 * whose text a helper hands back for comparison.
 */
#include "support/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <type_traits>

#include "support/MyException.h"

namespace {

// Known hints, the window rectangle and the store proxy text survive both resets here and carry
// over into the next test, so a test that reads one must set it first.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.OpenDialogs.clear();
    Settings.OpenChannel.clear();
    SetDefaultSettings();
  }
  void TearDown() override { SetDefaultSettings(); }
};

// Takes a plain function pointer, so the lambdas passed in cannot capture. When F throws nothing
// the result is empty and a find in it gives npos, which makes the checks for a text fail.
// Exceptions of other types pass through.
std::string ErrorOf(void (*F)()) {
  try {
    F();
  } catch (const TMyException& E) {
    return E.getErrorMessage();
  }
  return "";
}

TEST_F(PreferencesTest, DefaultsOfTheResetAndWhatItKeeps) {
  // Members are first moved off their defaults, since a reset that skipped one would otherwise go
  // unnoticed.
  Settings.AttackMode = 3;
  Settings.StayLoggedDefault = false;
  Settings.LastMotD = 12;
  Settings.Survey = TSurvey{7, SURVEY_NOT_ANSWERED};
  Settings.NoStretching = 0;
  Settings.ShopImagesProxy = TShopImagesProxy{"proxy:1", true};
  Settings.FullscreenMode = TGraphicsMode{1024, 768, 32, 60};
  SetWindowedMode(5, 6, 700, 500, true);
  SetContentWindowHeight(3, 120);
  AddOpenDialog(4);
  AddOpenChannel(7);
  Settings.KnownTutorialHints.at(5) = true;
  Settings.HotkeyActivePreset = "Knight";
  SetSkillBar(4, false);

  SetDefaultSettings();

  EXPECT_EQ(Settings.AttackMode, 2);
  EXPECT_EQ(Settings.ChaseMode, 0);
  EXPECT_TRUE(Settings.SecureMode);
  EXPECT_TRUE(Settings.StayLoggedDefault);
  EXPECT_FALSE(Settings.LinkedAuthenticator);
  EXPECT_EQ(Settings.LastMotD, 0);
  EXPECT_EQ(Settings.Survey.Id, 0);
  EXPECT_EQ(Settings.Survey.State, SURVEY_ANSWERED);
  EXPECT_EQ(Settings.NoStretching, 2);
  EXPECT_EQ(Settings.MaxReconnectionAttempts, 10);
  EXPECT_EQ(Settings.HotkeyActivePreset, "Default");
  EXPECT_TRUE(GetSkillBar(4));
  EXPECT_EQ(GetContentWindowHeight(3), 0);
  EXPECT_FALSE(Settings.ShopImagesProxy.Present);
  EXPECT_FALSE(Settings.WindowedMode.Maximised);
  // The reset treats the two sides of the mode differently: width 1024 becomes 0, height 768
  // stays.
  EXPECT_EQ(Settings.FullscreenMode.Width, 0);
  // Kept by the reset.
  EXPECT_EQ(Settings.ShopImagesProxy.Text, "proxy:1");
  EXPECT_EQ(Settings.FullscreenMode.Height, 768);
  EXPECT_EQ(Settings.WindowedMode.x, 5);
  EXPECT_EQ(Settings.WindowedMode.Width, 700);
  EXPECT_EQ(CopyOpenDialogs(), std::list<int>{4});
  EXPECT_EQ(Settings.OpenChannel, std::list<int>{7});
  EXPECT_TRUE(Settings.KnownTutorialHints.at(5));
}

int ResetStepCalls = 0;
void CountResetStep() { ++ResetStepCalls; }

TEST_F(PreferencesTest, ResetRunsRegisteredStepsOnce) {
  ResetStepCalls = 0;
  AddSettingsResetStep(CountResetStep);
  // Registering the same function again must not add a second call, or the count below would be 2.
  AddSettingsResetStep(CountResetStep);
  SetDefaultSettings();
  EXPECT_EQ(ResetStepCalls, 1);
  // One removal has to be enough after two registrations; a step left behind would also run in the
  // resets of later tests.
  RemoveSettingsResetStep(CountResetStep);
  SetDefaultSettings();
  EXPECT_EQ(ResetStepCalls, 1);
}

TEST_F(PreferencesTest, ReconnectionAttemptsAreTheConnectionModulesValue) {
  Settings.MaxReconnectionAttempts = 3;
  // The global name is a reference to the member, so a write to the member shows here without any
  // copying.
  EXPECT_EQ(MaxReconnectionAttempts, 3);
  SetDefaultSettings();
  EXPECT_EQ(MaxReconnectionAttempts, 10);
}

TEST_F(PreferencesTest, BrightnessIsClamped) {
  const struct { int In, Out; } Cases[] = {{-5, 0}, {0, 0}, {64, 64}, {128, 128}, {500, 128}};
  for (const auto& C : Cases) {
    SetBrightness(C.In);
    EXPECT_EQ(Settings.BasicBrightness, C.Out) << C.In;
  }
}

TEST_F(PreferencesTest, NoStretchingIsDecidedOnce) {
  // SetUp left the value at 2, undecided, so this call decides it: true gives 1. The later false
  // finds 1 and changes nothing, and a 0 holds against true in the same way.
  InitNoStretching(true);
  EXPECT_EQ(Settings.NoStretching, 1);
  InitNoStretching(false);
  EXPECT_EQ(Settings.NoStretching, 1);
  Settings.NoStretching = 0;  // as a settings file sets it
  InitNoStretching(true);
  EXPECT_EQ(Settings.NoStretching, 0);
}

TEST_F(PreferencesTest, ContentWindowHeightsOneEntryPerIdentifier) {
  SetContentWindowHeight(8, 100);
  SetContentWindowHeight(8, 150);
  EXPECT_EQ(Settings.ContentWindowCount, 1);
  EXPECT_EQ(GetContentWindowHeight(8), 150);
  EXPECT_EQ(GetContentWindowHeight(9), 0);
  // Beyond the ten entries reserved at start the array grows.
  for (int i = 100; i < 115; ++i) SetContentWindowHeight(i, i);
  // One entry for identifier 8 and fifteen for 100 to 114 make 16; the second height for 8 reused
  // its entry.
  EXPECT_EQ(Settings.ContentWindowCount, 16);
  EXPECT_EQ(GetContentWindowHeight(114), 114);
}

TEST_F(PreferencesTest, OpenListsKeepDuplicatesAndRefuseNegatives) {
  AddOpenChannel(5);
  AddOpenChannel(5);
  EXPECT_EQ(Settings.OpenChannel, (std::list<int>{5, 5}));
  EXPECT_NE(ErrorOf([] { AddOpenChannel(-1); }).find("Identifier>=0"), std::string::npos);
  EXPECT_NE(ErrorOf([] { AddOpenDialog(-2); }).find("(Identifier = -2)"), std::string::npos);
  // The refused calls must leave the lists as they were: still the two 5s, and no dialog.
  EXPECT_EQ(Settings.OpenChannel.size(), 2u);
  EXPECT_TRUE(Settings.OpenDialogs.empty());
}

TEST_F(PreferencesTest, SkillBarIndexIsChecked) {
  // 12 is the last valid index, as SKILL_BAR_COUNT is 13; 13 and -1 are the nearest values outside
  // on either side.
  SetSkillBar(12, false);
  EXPECT_FALSE(GetSkillBar(12));
  const std::string Error = ErrorOf([] { GetSkillBar(13); });
  EXPECT_NE(Error.find("(SkillNumber = 13), reason:\nIn(SkillNumber,0,SKILLS-1)"), std::string::npos) << Error;
  EXPECT_NE(ErrorOf([] { SetSkillBar(-1, true); }), "");
}

TEST_F(PreferencesTest, MessageOfTheDayIsNewOncePerNumber) {
  EXPECT_TRUE(SetMessageOfTheDay("17\nWelcome"));
  EXPECT_EQ(Settings.LastMotD, 17);
  EXPECT_EQ(GetMessageOfTheDay(), "Welcome");
  // The result depends on the number alone: 17 is already stored, so the message is not new, yet
  // its text still replaces the kept one.
  EXPECT_FALSE(SetMessageOfTheDay("17\nWelcome again"));
  EXPECT_EQ(GetMessageOfTheDay(), "Welcome again");
  // Without a line break nothing changes.
  EXPECT_FALSE(SetMessageOfTheDay("18 no break"));
  EXPECT_EQ(Settings.LastMotD, 17);
  // No leading digits read as 0; a huge number does not overflow.
  EXPECT_TRUE(SetMessageOfTheDay("x\nA"));
  EXPECT_EQ(Settings.LastMotD, 0);
  EXPECT_TRUE(SetMessageOfTheDay("99999999999999999999\nB"));
  EXPECT_EQ(Settings.LastMotD, INT_MAX);
  EXPECT_NE(ErrorOf([] { SetMessageOfTheDay(nullptr); }).find("Text != NULL"), std::string::npos);
}

TEST_F(PreferencesTest, SettingsAreAssignedWhole) {
  static_assert(std::is_copy_assignable_v<TSettings>);
  const TSettings Defaults = Settings;
  Settings.AttackMode = 3;
  Settings.MaxReconnectionAttempts = 4;
  Settings.HotkeyActivePreset = "Knight";
  AddOpenChannel(6);
  Settings.KnownTutorialHints.at(45) = true;  // beyond the hints of the start: the array grows
  SetContentWindowHeight(3, 120);
  TSettings Changed;
  // Changed is built first and assigned afterwards so that copy assignment is exercised; Defaults
  // above covers copy construction.
  Changed = Settings;

  Settings = Defaults;
  EXPECT_EQ(Settings.AttackMode, 2);
  EXPECT_EQ(MaxReconnectionAttempts, 10);
  EXPECT_EQ(Settings.HotkeyActivePreset, "Default");
  // Unlike the reset, which keeps this list, assignment replaces it with the empty one of
  // Defaults.
  EXPECT_TRUE(Settings.OpenChannel.empty());
  EXPECT_EQ(GetContentWindowHeight(3), 0);

  Settings = Changed;
  EXPECT_EQ(Settings.AttackMode, 3);
  EXPECT_EQ(MaxReconnectionAttempts, 4);  // the connection module's variable is the member
  EXPECT_EQ(Settings.HotkeyActivePreset, "Knight");
  EXPECT_EQ(Settings.OpenChannel, std::list<int>{6});
  EXPECT_TRUE(Settings.KnownTutorialHints.at(45));
  EXPECT_EQ(GetContentWindowHeight(3), 120);
  // A copy owns its lists.
  Changed.OpenChannel.push_back(7);
  Changed.KnownTutorialHints.at(45) = false;
  EXPECT_EQ(Settings.OpenChannel, std::list<int>{6});
  EXPECT_TRUE(Settings.KnownTutorialHints.at(45));
}

// The keys of the settings file: each once, in any case; a plain key names
// one member of its type, which no other key names; a key of its own shape
// names none.
TEST_F(PreferencesTest, EachSettingKeyOnceWithItsOwnMember) {
  // A key added to or taken from the table needs this number changed as well.
  EXPECT_EQ(SettingKeys.size(), 58u);
  std::set<std::string> Keys;
  for (size_t i = 0; i < SettingKeys.size(); ++i) {
    const TSettingKey& Key = SettingKeys[i];
    std::string Lower = Key.Key, Upper = Key.Key;
    for (char& c : Lower) c = ToLowerLatin1(c);
    for (char& c : Upper) c = ToUpperLatin1(c);
    // The lower-case form goes into the set, so two keys that differ only in case count as
    // duplicates.
    EXPECT_TRUE(Keys.insert(Lower).second) << Key.Key;
    // Comparing addresses shows that the lookup returns this very table entry, not an equal one
    // elsewhere.
    EXPECT_EQ(FindSettingKey(Lower.c_str()), &Key);
    EXPECT_EQ(FindSettingKey(Upper.c_str()), &Key);
    const bool Flag = Key.Kind == SETTING_YES_NO || Key.Kind == SETTING_ONE_ZERO;
    const bool Number = Key.Kind == SETTING_NUMBER || Key.Kind == SETTING_CLAMPED || Key.Kind == SETTING_IN_RANGE ||
                        Key.Kind == SETTING_YES_NO_INT;
    EXPECT_EQ(Key.Flag != nullptr, Flag) << Key.Key;
    EXPECT_EQ(Key.Number != nullptr, Number) << Key.Key;
    if (Key.Kind == SETTING_CLAMPED || Key.Kind == SETTING_IN_RANGE) {
      EXPECT_TRUE(In(Key.Default, Key.Min, Key.Max)) << Key.Key;
    }
    // Looking only at earlier entries compares each pair once. Null members are skipped, because
    // keys of other kinds share null without conflict.
    for (size_t j = 0; j < i; ++j) {
      if (Key.Flag != nullptr) {
        EXPECT_NE(SettingKeys[j].Flag, Key.Flag) << Key.Key;
      }
      if (Key.Number != nullptr) {
        EXPECT_NE(SettingKeys[j].Number, Key.Number) << Key.Key;
      }
    }
  }
  EXPECT_EQ(FindSettingKey("testserver"), nullptr);
  EXPECT_EQ(FindSettingKey(""), nullptr);
}

}  // namespace

/*
 * Tests the preset store, the vocations' default presets, the checks on bindings and numbers, and
 * the numbering of the function keys. Presets, settings and the status message are global, so the
 * fixture resets them before and after a test. A switch of presets is observed through
 * GetStatusMessage, a failed check through the message of the TMyException it throws.
 */
#include "support/Hotkeys.h"

#include <gtest/gtest.h>

#include <string>

#include "chat/Talk.h"
#include "platform/Compiler.h"
#include "support/MyException.h"
#include "support/Preferences.h"

namespace {

class HotkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHotkeyPresets();
    SetDefaultSettings();
    // The store announces a switch through ShowStatusText; this registration connects that call
    // with the status message the tests read.
    RegisterTalkTextSink();
    SetStatusMessage(nullptr);
  }
  void TearDown() override {
    ClearHotkeyPresets();
    SetDefaultSettings();
    SetStatusMessage(nullptr);
  }
};

// Returns the message of the TMyException that Action throws, or an empty text when nothing is
// thrown, so that the caller's find fails. Action is a plain function pointer, so lambdas passed
// here cannot capture.
std::string Failure(void (*Action)()) {
  try {
    Action();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

TEST_F(HotkeyTest, DefaultStandsInForAMissingActivePreset) {
  EXPECT_EQ(GetActiveHotkeyPreset(), "Default");
  EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Default"}));
  // Asking for the names added "Default" to the answer only. The map stays empty until GetHotkey
  // touches the preset.
  EXPECT_TRUE(GetHotkeyPresets().empty());
  THotkey& First = GetHotkey("Default", 0);
  EXPECT_TRUE(First.isEmpty());
  ASSERT_EQ(GetHotkeyPresets().count("Default"), 1u);
  EXPECT_EQ(GetHotkeyPresets().at("Default").size(), size_t(HOTKEYS));

  // An active name that is not a preset still shows as "Default", and a copy
  // creates that preset.
  ClearHotkeyPresets();
  Settings.HotkeyActivePreset = "Gone";
  CreateDefaultHotkeyPreset("Knight");
  EXPECT_EQ(GetActiveHotkeyPreset(), "Default");
  // Neither creating "Knight" nor asking for the active name made this preset. The copy below
  // does, in the store as well as in its result.
  EXPECT_EQ(GetHotkeyPresets().count("Default"), 0u);
  EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Default", "Knight"}));
  const THotkeyPresets Copy = CopyHotkeyPresets();
  EXPECT_EQ(Copy.size(), 2u);
  EXPECT_EQ(Copy.at("Default").size(), size_t(HOTKEYS));
  EXPECT_EQ(GetHotkeyPresets().count("Default"), 1u);
}

TEST_F(HotkeyTest, SwitchingAnnouncesOnlyARealChange) {
  CreateDefaultHotkeyPreset("Knight");
  CreateDefaultHotkeyPreset("Druid");
  SetActiveHotkeyPreset("Knight", true);
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
  EXPECT_STREQ(GetStatusMessage(), "Switched to hotkey preset 'Knight'.");
  SetStatusMessage(nullptr);
  // The name equals the stored one, so the call returns before it announces and the cleared
  // message stays empty.
  SetActiveHotkeyPreset("Knight", true);
  EXPECT_STREQ(GetStatusMessage(), "");
  SetActiveHotkeyPreset("knight", true);  // names compare byte for byte
  SetActiveHotkeyPreset("Nobody", true);
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
  EXPECT_STREQ(GetStatusMessage(), "");
  SetActiveHotkeyPreset("Druid", false);
  EXPECT_EQ(Settings.HotkeyActivePreset, "Druid");
  EXPECT_STREQ(GetStatusMessage(), "");
  // Deleting the active preset is the dialog's to refuse; the store does it.
  DeleteHotkeyPreset("Druid");
  DeleteHotkeyPreset("Nobody");
  // The setting still holds "Druid", but no preset carries that name now.
  EXPECT_EQ(GetActiveHotkeyPreset(), "Default");
}

TEST_F(HotkeyTest, DefaultPresetsOfTheVocations) {
  for (const char* Name : {"Knight", "Paladin", "Sorcerer", "Druid", "Other"}) CreateDefaultHotkeyPreset(Name);
  const THotkeyPresets& All = GetHotkeyPresets();
  ASSERT_EQ(All.size(), 5u);
  // Collects a preset's texts in binding order. The potion bindings have no text and drop out, so
  // index 0 is the first spell.
  auto Spells = [&](const std::string& Name) {
    std::vector<std::string> Texts;
    for (const THotkey& Hotkey : All.at(Name))
      if (Hotkey.Text[0] != 0) {
        EXPECT_TRUE(Hotkey.AutoSend);
        EXPECT_EQ(Hotkey.ObjectType, 0);
        Texts.push_back(Hotkey.Text);
      }
    return Texts;
  };
  for (const char* Name : {"Knight", "Paladin", "Sorcerer", "Druid"}) {
    const auto& List = All.at(Name);
    EXPECT_EQ(List[0].ObjectType, 7876) << Name;
    EXPECT_EQ(List[1].ObjectType, 268) << Name;
    EXPECT_EQ(List[0].UseMode, HOTKEY_USE_ON_YOURSELF);
    EXPECT_FALSE(List[1].AutoSend);
    EXPECT_STREQ(List[1].Text, "");
  }
  // Splits at single blanks. Without a further blank the end is the text's size, and the step past
  // it ends the loop: "elan vosk" gives characters 0 to 3, then 5 to 8, and At = 10 exceeds the
  // size of 9.
  auto Words = [](const std::string& Text) {
    std::vector<std::string> Result;
    for (size_t At = 0; At <= Text.size();) {
      const size_t Blank = std::min(Text.find(' ', At), Text.size());
      Result.push_back(Text.substr(At, Blank - At));
      At = Blank + 1;
    }
    return Result;
  };
  const auto Knight = Spells("Knight"), Paladin = Spells("Paladin"), Sorcerer = Spells("Sorcerer"),
             Druid = Spells("Druid");
  ASSERT_EQ(Knight.size(), 1u);
  ASSERT_EQ(Paladin.size(), 2u);
  ASSERT_EQ(Sorcerer.size(), 3u);
  ASSERT_EQ(Druid.size(), 3u);
  const std::string Heal = Paladin[0];
  EXPECT_EQ(Sorcerer[0], Heal);
  EXPECT_EQ(Druid[0], Heal);
  EXPECT_EQ(Words(Heal).size(), 2u);
  // rfind with position 0 can match only at the start, so 0 means that the knight's spell begins
  // with the heal and a blank.
  EXPECT_EQ(Knight[0].rfind(Heal + " ", 0), 0u);
  EXPECT_EQ(Words(Knight[0]).size(), 3u);
  for (const std::string& Spell : {Paladin[1], Sorcerer[1], Druid[1]}) EXPECT_EQ(Words(Spell).size(), 3u);
  for (const std::string& Spell : {Sorcerer[2], Druid[2]}) EXPECT_EQ(Words(Spell).size(), 4u);
  for (const std::string& Spell : {Knight[0], Paladin[1], Sorcerer[1], Sorcerer[2], Druid[1], Druid[2]})
    EXPECT_EQ(Words(Spell)[1], Words(Heal)[1]) << Spell;
  // First words are shared across vocations: "toru" by the paladin's second spell and the third of
  // sorcerer and druid, "nemi" by the second of those two.
  EXPECT_EQ(Words(Paladin[1])[0], Words(Sorcerer[2])[0]);
  EXPECT_EQ(Words(Paladin[1])[0], Words(Druid[2])[0]);
  EXPECT_EQ(Words(Sorcerer[1])[0], Words(Druid[1])[0]);
  EXPECT_TRUE(Spells("Other").empty());
  EXPECT_EQ(All.at("Other").size(), size_t(HOTKEYS));

  // An existing preset is left as it is.
  GetHotkey("Druid", 4).assign("changed", false, 0, 0, 0);
  CreateDefaultHotkeyPreset("Druid");
  EXPECT_STREQ(GetHotkey("Druid", 4).Text, "changed");
}

TEST_F(HotkeyTest, BindingChecks) {
  THotkey Hotkey("old", true, 0, 0);
  Hotkey.assign(std::string(255, 'x').c_str(), false, 5, 6, 3);
  EXPECT_EQ(std::string(Hotkey.Text), std::string(255, 'x'));
  EXPECT_EQ(Hotkey.ObjectData, 6);
  try {
    Hotkey.assign(std::string(256, 'y').c_str(), true, 1, 1, 1);
    ADD_FAILURE();
  } catch (const TMyException& Error) {
    // The searched text comes from the arguments of ORVEK_CHECK_TEXT in THotkey::assign, so
    // rewording the check there means changing it here.
    EXPECT_NE(Error.getErrorMessage().find("(strlen(Text_) = 256), reason:\nstrlen(Text_) < HOTKEY_LENGTH"),
              std::string::npos)
        << Error.getErrorMessage();
  }
  // The refused call must leave the values of the one before it: object type 5, not 1.
  EXPECT_EQ(std::string(Hotkey.Text), std::string(255, 'x'));
  EXPECT_EQ(Hotkey.ObjectType, 5);
  EXPECT_NE(Failure([] { THotkey(nullptr, false, 0, 0); }).find("Text_ != NULL"), std::string::npos);
  EXPECT_NE(Failure([] { GetHotkey("Default", 36); }).find("(Number = 36), reason:\nIn(Number, 0, HOTKEYS - 1)"),
            std::string::npos);
  EXPECT_NE(Failure([] { GetHotkeyLastUseTime(-1); }).find("In(Number, 0, HOTKEYS - 1)"), std::string::npos);
  // The value needs more than 32 bits, so a narrower store would lose it. It is written through
  // the returned reference, and the next line reads it back by a second call.
  GetHotkeyLastUseTime(35) = int64_t{1} << 40;  // past 24.8 days of milliseconds
  EXPECT_EQ(GetHotkeyLastUseTime(35), int64_t{1} << 40);
  THotkey Copy;
  Copy = Hotkey;
  // The self-assignment is what is tested.
  ORVEK_CLANG_IGNORE("-Wself-assign-overloaded")
  Copy = Copy;
  ORVEK_CLANG_RESTORE
  EXPECT_EQ(Copy.UseMode, 3);
}

// The rows are 0 to 11 plain, 12 to 23 with Shift and 24 to 35 with Control: F12 with Shift is 11
// + 12 = 23.
TEST_F(HotkeyTest, FunctionKeysAndModifiers) {
  EXPECT_EQ(GetHotkeyNumber(1, 0), 0);
  EXPECT_EQ(GetHotkeyNumber(12, 0x200), 23);
  EXPECT_EQ(GetHotkeyNumber(3, 0x400), 26);
  EXPECT_EQ(GetHotkeyNumber(3, 0x600), 14);  // Shift wins over Control
}

}  // namespace

#include "shell/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "protocol/TalkModes.h"
#include "shell/SettingsFixture.h"
#include "shell/UserFolderFixture.h"
#include "support/Hotkeys.h"
#include "support/Preferences.h"

namespace {

std::string Lines(const std::vector<std::string>& Each) {
  std::string Text;
  for (const std::string& Line : Each) Text += Line + "\r\n";
  return Text;
}

class SettingsFileTest : public UserFolderTest {
 protected:
  void SetUp() override {
    UserFolderTest::SetUp();
    ResetSettingsToProgramStart();
  }
  void TearDown() override {
    ResetSettingsToProgramStart();
    UserFolderTest::TearDown();
  }
  // Loads a settings file of Content; the version read in Version.
  bool Load(const std::string& Content) {
    WriteFile("Orvek.cfg", Content);
    Version = 0;
    return LoadSettings(Version);
  }

  int Version = 0;
};

TEST_F(SettingsFileTest, NewUserFolderGetsTheVocationPresets) {
  ASSERT_TRUE(LoadSettings(Version));
  EXPECT_EQ(Version, 1100);
  EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Druid", "Knight", "Paladin", "Sorcerer"}));
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
  EXPECT_FALSE(Exists("Orvek.cfg"));  // nothing is written until the first save
  SaveSettings();
  EXPECT_NE(ReadFile("Orvek.cfg").find("HotkeyActivePreset = \"Knight\"\r\n"), std::string::npos);
  EXPECT_FALSE(Exists("Orvek.cfg.tmp"));
}

TEST_F(SettingsFileTest, VersionAloneGivesTheDefaults) {
  Settings.AttackMode = 3;
  ASSERT_TRUE(Load("Version = 1100\n"));
  EXPECT_EQ(Version, 1100);
  EXPECT_EQ(Settings.AttackMode, 2);
  EXPECT_TRUE(GetHotkeyPresets().empty());
  EXPECT_EQ(GetActiveHotkeyPreset(), "Default");
  EXPECT_FALSE(Exists("Orvek.cfg.bak"));
}

TEST_F(SettingsFileTest, ValuesAreReadAsTheirKeysSay) {
  ASSERT_TRUE(
      Load("# a comment\n"
           "VERSION = 1100\nengine = -1\nEngine = 2\n"
           "WindowsMousepointer = Yes\nLightEffects = nein\n"
           "FullscreenMode = (1024,768,32)\n"
           "NoStretching = yes\nBasicBrightness = 500\n"
           "ChaseMode = 5\nSecureMode = 2\n"
           "KnownTutorialHints = {0,5,40}\n"
           "SkillBars = {,3}\n"
           "OpenDialogs = 4\nOpenDialogs = 4\nOpenDialogs = 9\n"
           "OpenChannel = 5\nOpenChannel = 5\n"
           "ContentWindow = (3,100)\nContentWindow = (3,120)\n"
           "BuddySortmethods = (2,1,0)\nBuddyHideOffline = yes\n"
           "White = {\"Ann\",\"Bob\"}\nIgnore = {,\"Eve\",}\n"
           "HotkeyPreset = (\"Zed\",4,\"exura\\n\",0,0,0)\n"
           "HotkeyPreset = (\"Zed\",5,\"two\\nlines\")\n"
           "hotkey = (7,\"old style\",3031,2,1)\n"
           "HotkeyActivePreset = \"Nobody\"\n"
           "ShopImagesProxy = \"proxy.example:8080\"\n"
           "Survey = (42,1)\n"
           "WindowedMode = (10,20,800,600,YES)\n"
           "testserver = no\nserveraddress = \"x\"\nserverport = 7171\nloginmessages = yes\n"
           "shownewhints = yes\nexperiencebar = no\nbuddy = (1,2,\"Ann\",yes)\nknownhints = {1 2 \"x\"}\n"));
  EXPECT_EQ(Settings.Engine, 2);
  EXPECT_TRUE(Settings.WindowsMousepointer);
  EXPECT_FALSE(Settings.LightEffects);
  EXPECT_EQ(Settings.FullscreenMode, (TGraphicsMode{1024, 768, 32, 0}));
  EXPECT_EQ(Settings.NoStretching, 1);
  EXPECT_EQ(Settings.BasicBrightness, 128);
  EXPECT_EQ(Settings.ChaseMode, 0);
  EXPECT_FALSE(Settings.SecureMode);
  for (int Hint = 0; Hint < TUTORIAL_HINT_COUNT; ++Hint) EXPECT_EQ(Settings.KnownTutorialHints.at(Hint), Hint == 5);
  for (int Skill = 0; Skill < SKILL_BAR_COUNT; ++Skill) EXPECT_EQ(GetSkillBar(Skill), Skill == 3);
  EXPECT_EQ(Settings.OpenDialogs, (std::list<int>{4, 9}));
  EXPECT_EQ(Settings.OpenChannel, (std::list<int>{5, 5}));
  EXPECT_EQ(Settings.ContentWindowCount, 2);
  const TBuddyManager& Buddies = TBuddyManager::getInstance();
  EXPECT_EQ(Buddies.getSortMethod(0), 2);
  EXPECT_EQ(Buddies.getSortMethod(2), 0);
  EXPECT_TRUE(Buddies.HideOffline);
  EXPECT_TRUE(IsWhiteListedPermanently("ann"));
  EXPECT_TRUE(IsIgnoredPermanently("Eve"));
  const THotkey& Spell = GetHotkey("Zed", 4);
  EXPECT_STREQ(Spell.Text, "exura");
  EXPECT_TRUE(Spell.AutoSend);
  EXPECT_STREQ(GetHotkey("Zed", 5).Text, "two lines");
  EXPECT_FALSE(GetHotkey("Zed", 5).AutoSend);
  const THotkey& Old = GetHotkey("Default", 7);
  EXPECT_EQ(Old.ObjectType, 3031);
  EXPECT_EQ(Old.ObjectData, 2);
  EXPECT_EQ(Old.UseMode, 1);
  EXPECT_EQ(Settings.HotkeyActivePreset, "Nobody");
  EXPECT_EQ(Settings.ShopImagesProxy.Text, "proxy.example:8080");
  EXPECT_TRUE(Settings.ShopImagesProxy.Present);
  EXPECT_EQ(Settings.Survey.Id, 42);
  EXPECT_TRUE(Settings.WindowedMode.Maximised);
  EXPECT_EQ(Settings.WindowedMode.Width, 800);
}

TEST_F(SettingsFileTest, LongestHotkeyTextKeepsItsSendFlag) {
  ASSERT_TRUE(Load("Version = 1100\n"));
  const std::string Longest(HOTKEY_LENGTH - 1, 'w');
  GetHotkey("Zed", 1).assign(Longest.c_str(), true, 0, 0, 0);
  SaveSettings();
  ResetSettingsToProgramStart();
  ASSERT_TRUE(LoadSettings(Version));
  EXPECT_EQ(std::string(GetHotkey("Zed", 1).Text), Longest);
  EXPECT_TRUE(GetHotkey("Zed", 1).AutoSend);
  // A longer text is cut to the longest.
  ASSERT_TRUE(Load("HotkeyPreset = (\"Zed\",2,\"" + std::string(300, 'v') + "\\n\")\n"));
  EXPECT_EQ(std::string(GetHotkey("Zed", 2).Text), std::string(HOTKEY_LENGTH - 1, 'v'));
  EXPECT_TRUE(GetHotkey("Zed", 2).AutoSend);
}

TEST_F(SettingsFileTest, APresetOfEmptyHotkeysSurvivesASave) {
  ASSERT_TRUE(Load("Version = 1100\nHotkeyPreset = (\"Bare\",2,\"\")\nHotkeyActivePreset = \"Bare\"\n"));
  ASSERT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Bare"}));
  SaveSettings();
  ResetSettingsToProgramStart();
  ASSERT_TRUE(LoadSettings(Version));
  EXPECT_EQ(GetHotkeyPresetNames(), (std::set<std::string>{"Bare"}));
  EXPECT_EQ(GetActiveHotkeyPreset(), "Bare");
  EXPECT_TRUE(GetHotkey("Bare", 2).isEmpty());
}

TEST_F(SettingsFileTest, ANameWithALineBreakIsHeldForTheRunButNotSaved) {
  // The lists hand their names out one a line, and the file is written from
  // them: such a name would come back as two (or as another name in
  // another case). The lists hold it for this run; the file leaves it out.
  ASSERT_TRUE(Load("Ignore = {\"Mal\\n\",\"Ann\",\"mal\"}\nWhite = {\"Bob\\nBob\"}\n"));
  EXPECT_TRUE(IsIgnored(TALK_SAY, "Mal\n"));
  EXPECT_TRUE(IsWhiteListedPermanently("Bob\nBob"));
  const std::unique_ptr<char[]> Ignored(GetIgnoreListNames());
  ASSERT_NE(Ignored, nullptr);
  EXPECT_STREQ(Ignored.get(), "Ann\nmal\n");
  const std::unique_ptr<char[]> Allowed(GetWhiteListNames());
  ASSERT_NE(Allowed, nullptr);
  EXPECT_STREQ(Allowed.get(), "");
  SaveSettings();
  const std::string Saved = ReadFile("Orvek.cfg");
  EXPECT_NE(Saved.find("Ignore = {\"Ann\",\"mal\"}\r\n"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("White = {}\r\n"), std::string::npos) << Saved;
}

TEST_F(SettingsFileTest, MalformedFilesFallBackToTheDefaults) {
  const std::vector<std::string> Broken = {
      "WindowsMousepointer = 1\n",
      "FullscreenMode = (1024,768,32;\n",
      "FullscreenMode = (1024,768,32,60\n",
      "HotkeyPreset = (\"Zed\",36,\"x\")\n",
      "HotkeyPreset = (\"Zed\",1,\"x\";\n",
      "SkillBars = {13}\n",
      "knownhints = {1 2\n",
      "White = {5}\n",
      "Version = 1100\nUnknownKey = 5\n",
      "= 5\n",
      "AttackMode 3\n",
      "AttackMode = 99999999999\n",
      "\"text\"\n",
  };
  for (const std::string& Content : Broken) {
    ResetSettingsToProgramStart();
    Settings.AttackMode = 3;
    EXPECT_FALSE(Load(Content)) << Content;
    EXPECT_EQ(Settings.AttackMode, 2) << Content;
    EXPECT_TRUE(SettingsLoaded) << Content;
    EXPECT_EQ(ReadFile(UNREADABLE_SETTINGS_FILE), Content);
  }

  // What the reader took into the lists before the error stays.
  ResetSettingsToProgramStart();
  EXPECT_FALSE(
      Load("Version = 1100\nHotkeyPreset = (\"Zed\",3,\"kept\")\nSecureMode = 0\n"
           "OpenChannel = 8\nShopImagesProxy = \"p\"\nHotkeyPreset = (\"Zed\",36,\"x\")\n"));
  EXPECT_EQ(Version, 1100);
  EXPECT_STREQ(GetHotkey("Zed", 3).Text, "kept");
  EXPECT_TRUE(Settings.SecureMode);
  EXPECT_EQ(Settings.OpenChannel, std::list<int>{8});
  EXPECT_EQ(Settings.ShopImagesProxy.Text, "p");
  EXPECT_FALSE(Settings.ShopImagesProxy.Present);
  EXPECT_FALSE(Exists("Orvek.cfg.bak"));

  // The next save replaces the broken file by the current values.
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg").find("36"), std::string::npos);
  int Again = 0;
  EXPECT_TRUE(LoadSettings(Again));
}

TEST_F(SettingsFileTest, NewerClientsFileIsKeptAsTheUnreadableCopy) {
  const std::string Newer = "Version = 1200\nEngine = 1\nShinyNewKey = yes\n";
  WriteFile(UNREADABLE_SETTINGS_FILE, "an older unreadable file");
  EXPECT_FALSE(Load(Newer));
  EXPECT_EQ(Version, 1200);  // the caller tells a newer client's file by it
  EXPECT_EQ(Settings.Engine, -1);
  EXPECT_EQ(ReadFile(UNREADABLE_SETTINGS_FILE), Newer);  // the next one replaces the copy
  EXPECT_FALSE(Exists("Orvek.cfg.bak"));
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg").find("ShinyNewKey"), std::string::npos);
  EXPECT_EQ(ReadFile(UNREADABLE_SETTINGS_FILE), Newer);
}

TEST_F(SettingsFileTest, WithoutACopyOfAnUnreadableFileNothingIsSaved) {
  const std::string Broken = "Version = 1100\nEngine = x\n";
  // A folder in the copy's place makes the copy fail.
  std::filesystem::create_directories(Folder / UNREADABLE_SETTINGS_FILE / "inside");
  EXPECT_FALSE(Load(Broken));
  EXPECT_FALSE(SettingsLoaded);
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg"), Broken);
}

TEST_F(SettingsFileTest, OldFilesAreCopiedToTheBackupWhenRead) {
  const std::string Old = "Version = 900\r\nEngine = 0\r\n# \"quotes\" and \\ backslashes\r\n";
  WriteFile("Orvek.cfg.bak", "an older backup");
  ASSERT_TRUE(Load(Old));
  EXPECT_EQ(Version, 900);
  EXPECT_EQ(Settings.Engine, 0);
  EXPECT_EQ(ReadFile("Orvek.cfg.bak"), Old);
  // A file without a Version key counts as version 0.
  std::filesystem::remove(Folder / "Orvek.cfg.bak");
  ASSERT_TRUE(Load("Engine = 1\n"));
  EXPECT_EQ(Version, 0);
  EXPECT_EQ(ReadFile("Orvek.cfg.bak"), "Engine = 1\n");
  // Version 962 is new enough.
  std::filesystem::remove(Folder / "Orvek.cfg.bak");
  ASSERT_TRUE(Load("Version = 962\n"));
  EXPECT_FALSE(Exists("Orvek.cfg.bak"));
}

TEST_F(SettingsFileTest, NothingIsSavedBeforeTheSettingsAreLoaded) {
  WriteFile("Orvek.cfg", "Version = 1100\nEngine = 2\n");
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg"), "Version = 1100\nEngine = 2\n");
  EXPECT_FALSE(Exists("Orvek.cfg.tmp"));
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(Load("Version = 1100\nEngine = 2\n"));
  Settings.Engine = 0;
  std::filesystem::create_directories(Folder / "Orvek.cfg.tmp");
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg"), "Version = 1100\nEngine = 2\n");
}

TEST_F(SettingsFileTest, GoldenSaveReadsBackTheSame) {
  ASSERT_TRUE(Load("Version = 1100\n"));
  TSettings& S = Settings;
  S.Engine = 1;
  SetFullscreenMode(TGraphicsMode{1024, 768, 32, 60});
  S.BasicBrightness = 40;
  S.WindowsMousepointer = false;
  S.CreatureInfo = 1;
  S.CreatureMarks = false;
  S.ConfineFramerate = 30;
  CreateDefaultHotkeyPreset("Knight");
  GetHotkey("Zed", 0).assign("", false, 3031, 5, HOTKEY_USE_ON_TARGET);
  GetHotkey("Zed", 13).assign("hi \"there\"", false, 0, 0, 0);
  SetActiveHotkeyPreset("Knight", false);
  S.AutoSwitchPreset = true;
  SetWindowedMode(10, -20, 800, 600, true);
  S.ConsoleHeight = 140;
  S.AutomapZoom = 3;
  SetContentWindowHeight(3, 120);
  SetContentWindowHeight(7, 200);
  AddOpenDialog(4);
  AddOpenDialog(9);
  S.LastMotD = 17;
  AddOpenChannel(5);
  AddOpenChannel(5);
  S.ChaseMode = 1;
  AddToWhiteList("Ann", true);
  AddToWhiteList("Bob", false);
  AddToIgnoreList("Mal", true);
  S.KnownTutorialHints.at(5) = true;
  S.KnownTutorialHints.at(7) = true;
  SetSkillBar(0, false);
  SetSkillBar(4, false);
  S.ShopImagesProxy = TShopImagesProxy{"proxy.example:8080", true};
  S.Survey = TSurvey{42, SURVEY_ASK_LATER};
  SaveSettings();

  const std::string Golden = Lines({
      "# Orvek - graphical Multi-User-Dungeon",
      "# DO NOT EDIT THIS FILE",
      "",
      "Version = 1100",
      "Engine = 1",
      "FullscreenMode = (1024,768,32,60)",
      "BasicBrightness = 40",
      "WindowsMousepointer = no",
      "LightEffects = yes",
      "TextualEffects = yes",
      "CreatureInfo = 1",
      "CreatureMarks = no",
      "CreatureIcons = yes",
      "CreaturePvPFrames = yes",
      "NoStretching = no",
      "Antialiasing = yes",
      "ConfineFramerate = 30",
      "HotkeyPreset = (\"Knight\",0,\"\",7876,0,2)",
      "HotkeyPreset = (\"Knight\",1,\"\",268,0,2)",
      "HotkeyPreset = (\"Knight\",2,\"elan vosk dura\\n\",0,0,0)",
      "HotkeyPreset = (\"Zed\",0,\"\",3031,5,1)",
      "HotkeyPreset = (\"Zed\",13,\"hi \\\"there\\\"\",0,0,0)",
      "HotkeyActivePreset = \"Knight\"",
      "AutoSwitchPreset = yes",
      "WindowedMode = (10,-20,800,600,yes)",
      "ConsoleHeight = 140",
      "AutomapZoom = 3",
      "ContentWindow = (3,120)",
      "ContentWindow = (7,200)",
      "BuddySortmethods = (1,0,2)",
      "BuddyHideOffline = no",
      "OpenDialogs = 4",
      "OpenDialogs = 9",
      "LinkedAuthenticator = no",
      "StayLoggedDefault = yes",
      "LastMotD = 17",
      "CooldownBar = yes",
      "InfoMessages = yes",
      "EventMessages = yes",
      "StatusMessages = yes",
      "StatusMsgOfOthers = yes",
      "TimeStamps = yes",
      "Levels = yes",
      "PrivateMessages = yes",
      "OpenChannel = 5",
      "OpenChannel = 5",
      "ClassicControl = no",
      "AutoChaseOff = yes",
      "AttackMode = 2",
      "ChaseMode = 1",
      "SecureMode = 1",
      "White = {\"Ann\"}",
      "Ignore = {\"Mal\"}",
      "KnownTutorialHints = {5,7}",
      "LevelBar = yes",
      "StaminaBar = yes",
      "MagLevelBar = yes",
      "SkillBars = {,1,2,3,5,6,7,8,9,10,11,12}",
      "OfflineTrainingBar = yes",
      "SortOrderBuy = 0",
      "SortOrderSell = 2",
      "BuyWithBackpacks = no",
      "IgnoreCapacity = no",
      "SellEquipped = no",
      "AskBeforeBuy = yes",
      "ShopImagesProxy = \"proxy.example:8080\"",
      "Survey = (42,1)",
      "MaxReconnectionAttempts = 10",
  });
  ASSERT_EQ(ReadFile("Orvek.cfg"), Golden);

  // Read back into a fresh state and written again: the same bytes.
  ResetSettingsToProgramStart();
  ASSERT_TRUE(LoadSettings(Version));
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
  EXPECT_TRUE(GetHotkey("Knight", 2).AutoSend);
  std::filesystem::remove(Folder / "Orvek.cfg");
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg"), Golden);
}

// Every key of the file at a value other than its default.
void ChangeEveryKey() {
  TSettings& S = Settings;
  S.Engine = 2;
  SetFullscreenMode(TGraphicsMode{1280, 1024, 16, 75});
  S.BasicBrightness = 128;
  S.WindowsMousepointer = false;
  S.LightEffects = false;
  S.TextualEffects = false;
  S.CreatureInfo = 0;
  S.CreatureMarks = false;
  S.CreatureIcons = false;
  S.CreaturePvPFrames = false;
  S.NoStretching = 1;
  S.Antialiasing = false;
  S.ConfineFramerate = 75;
  GetHotkey("Zed", 35).assign("bye", true, 0, 0, 0);
  SetActiveHotkeyPreset("Zed", false);
  S.AutoSwitchPreset = true;
  SetWindowedMode(-8, 0, 1024, 700, false);
  S.ConsoleHeight = 90;
  S.AutomapZoom = -1;
  SetContentWindowHeight(2, 64);
  TBuddyManager::getInstance().setSortMethod(BUDDYSORT_TYPE);
  TBuddyManager::getInstance().HideOffline = true;
  AddOpenDialog(0);
  S.LinkedAuthenticator = true;
  S.StayLoggedDefault = false;
  S.LastMotD = -3;
  S.CooldownBar = false;
  S.InfoMessages = false;
  S.EventMessages = false;
  S.StatusMessages = false;
  S.StatusMsgOfOthers = false;
  S.TimeStamps = false;
  S.Levels = false;
  S.PrivateMessages = false;
  AddOpenChannel(0);
  S.ClassicControl = true;
  S.AutoChaseOff = false;
  S.AttackMode = 3;
  S.ChaseMode = 1;
  S.SecureMode = false;
  AddToWhiteList("Wendy", true);
  AddToIgnoreList("Ivan", true);
  S.KnownTutorialHints.at(39) = true;
  S.LevelBar = false;
  S.StaminaBar = false;
  S.MagLevelBar = false;
  SetSkillBar(12, false);
  S.OfflineTrainingBar = false;
  S.SortOrderBuy = 1;
  S.SortOrderSell = 0;
  S.BuyWithBackpacks = true;
  S.IgnoreCapacity = true;
  S.SellEquipped = true;
  S.AskBeforeBuy = false;
  S.ShopImagesProxy = TShopImagesProxy{"", true};
  S.Survey = TSurvey{-1, SURVEY_NOT_ANSWERED};
  S.MaxReconnectionAttempts = 0;
}

// Text with every line ending in CR LF, as the settings file has it.
std::string WithCrLf(const std::string& Text) {
  std::string Result;
  for (char c : Text) Result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return Result;
}

// The file of the defaults and the file of every key changed, byte for byte.
TEST_F(SettingsFileTest, DefaultAndChangedFilesKeepTheirBytes) {
  ASSERT_TRUE(Load("Version = 1100\n"));
  SaveSettings();
  const std::string Defaults = WithCrLf(R"(# Orvek - graphical Multi-User-Dungeon
# DO NOT EDIT THIS FILE

Version = 1100
Engine = -1
BasicBrightness = 32
WindowsMousepointer = yes
LightEffects = yes
TextualEffects = yes
CreatureInfo = 2
CreatureMarks = yes
CreatureIcons = yes
CreaturePvPFrames = yes
NoStretching = no
Antialiasing = yes
ConfineFramerate = 50
HotkeyActivePreset = "Default"
AutoSwitchPreset = no
WindowedMode = (0,0,600,400,no)
ConsoleHeight = 0
AutomapZoom = 2
BuddySortmethods = (1,0,2)
BuddyHideOffline = no
LinkedAuthenticator = no
StayLoggedDefault = yes
LastMotD = 0
CooldownBar = yes
InfoMessages = yes
EventMessages = yes
StatusMessages = yes
StatusMsgOfOthers = yes
TimeStamps = yes
Levels = yes
PrivateMessages = yes
ClassicControl = no
AutoChaseOff = yes
AttackMode = 2
ChaseMode = 0
SecureMode = 1
White = {}
Ignore = {}
KnownTutorialHints = {}
LevelBar = yes
StaminaBar = yes
MagLevelBar = yes
SkillBars = {0,1,2,3,4,5,6,7,8,9,10,11,12}
OfflineTrainingBar = yes
SortOrderBuy = 0
SortOrderSell = 2
BuyWithBackpacks = no
IgnoreCapacity = no
SellEquipped = no
AskBeforeBuy = yes
MaxReconnectionAttempts = 10
)");

  EXPECT_EQ(ReadFile("Orvek.cfg"), Defaults);

  ChangeEveryKey();
  SaveSettings();
  const std::string Changed = WithCrLf(R"(# Orvek - graphical Multi-User-Dungeon
# DO NOT EDIT THIS FILE

Version = 1100
Engine = 2
FullscreenMode = (1280,1024,16,75)
BasicBrightness = 128
WindowsMousepointer = no
LightEffects = no
TextualEffects = no
CreatureInfo = 0
CreatureMarks = no
CreatureIcons = no
CreaturePvPFrames = no
NoStretching = yes
Antialiasing = no
ConfineFramerate = 75
HotkeyPreset = ("Zed",35,"bye\n",0,0,0)
HotkeyActivePreset = "Zed"
AutoSwitchPreset = yes
WindowedMode = (-8,0,1024,700,no)
ConsoleHeight = 90
AutomapZoom = -1
ContentWindow = (2,64)
BuddySortmethods = (0,2,1)
BuddyHideOffline = yes
OpenDialogs = 0
LinkedAuthenticator = yes
StayLoggedDefault = no
LastMotD = -3
CooldownBar = no
InfoMessages = no
EventMessages = no
StatusMessages = no
StatusMsgOfOthers = no
TimeStamps = no
Levels = no
PrivateMessages = no
OpenChannel = 0
ClassicControl = yes
AutoChaseOff = no
AttackMode = 3
ChaseMode = 1
SecureMode = 0
White = {"Wendy"}
Ignore = {"Ivan"}
KnownTutorialHints = {39}
LevelBar = no
StaminaBar = no
MagLevelBar = no
SkillBars = {0,1,2,3,4,5,6,7,8,9,10,11}
OfflineTrainingBar = no
SortOrderBuy = 1
SortOrderSell = 0
BuyWithBackpacks = yes
IgnoreCapacity = yes
SellEquipped = yes
AskBeforeBuy = no
ShopImagesProxy = ""
Survey = (-1,0)
MaxReconnectionAttempts = 0
)");
  EXPECT_EQ(ReadFile("Orvek.cfg"), Changed);
}

// The settings model as the file keeps it: the member of every plain key and
// the keys of their own shape that live in the settings.
void ExpectSameModel(TSettings Read, TSettings Written, const std::string& Label) {
  for (const TSettingKey& Key : SettingKeys) {
    if (Key.Flag != nullptr) {
      EXPECT_EQ(Read.*Key.Flag, Written.*Key.Flag) << Label << ": " << Key.Key;
    }
    if (Key.Number != nullptr) {
      EXPECT_EQ(Read.*Key.Number, Written.*Key.Number) << Label << ": " << Key.Key;
    }
  }
  EXPECT_EQ(Read.FullscreenMode, Written.FullscreenMode) << Label;
  const TWindowedMode& R = Read.WindowedMode;
  const TWindowedMode& W = Written.WindowedMode;
  EXPECT_EQ(std::vector<int>({R.x, R.y, R.Width, R.Height, R.Maximised}),
            std::vector<int>({W.x, W.y, W.Width, W.Height, W.Maximised}))
      << Label;
  ASSERT_EQ(Read.ContentWindowCount, Written.ContentWindowCount) << Label;
  for (int i = 0; i < Read.ContentWindowCount; ++i) {
    EXPECT_EQ(Read.ContentWindow.at(i).Identifier, Written.ContentWindow.at(i).Identifier) << Label;
    EXPECT_EQ(Read.ContentWindow.at(i).Height, Written.ContentWindow.at(i).Height) << Label;
  }
  EXPECT_EQ(Read.OpenDialogs, Written.OpenDialogs) << Label;
  EXPECT_EQ(Read.OpenChannel, Written.OpenChannel) << Label;
  for (int Hint = 0; Hint < TUTORIAL_HINT_COUNT; ++Hint)
    EXPECT_EQ(Read.KnownTutorialHints.at(Hint), Written.KnownTutorialHints.at(Hint)) << Label << ": " << Hint;
  for (int Skill = 0; Skill < SKILL_BAR_COUNT; ++Skill)
    EXPECT_EQ(Read.SkillBars[Skill], Written.SkillBars[Skill]) << Label << ": " << Skill;
  EXPECT_EQ(Read.ShopImagesProxy.Text, Written.ShopImagesProxy.Text) << Label;
  EXPECT_EQ(Read.ShopImagesProxy.Present, Written.ShopImagesProxy.Present) << Label;
  EXPECT_EQ(Read.Survey.Id, Written.Survey.Id) << Label;
  EXPECT_EQ(Read.Survey.State, Written.Survey.State) << Label;
  EXPECT_EQ(Read.HotkeyActivePreset, Written.HotkeyActivePreset) << Label;
}

TEST_F(SettingsFileTest, EveryKeyChangedReadsBackTheSameModel) {
  ASSERT_TRUE(Load("Version = 1100\n"));
  ChangeEveryKey();
  const TSettings Written = Settings;
  SaveSettings();
  const std::string File = ReadFile("Orvek.cfg");
  ResetSettingsToProgramStart();
  ASSERT_TRUE(LoadSettings(Version));
  ExpectSameModel(Settings, Written, "every key");
  // The hotkeys and the lists outside the settings: the same file again.
  std::filesystem::remove(Folder / "Orvek.cfg");
  SaveSettings();
  EXPECT_EQ(ReadFile("Orvek.cfg"), File);
}

// Each plain key alone away from its default: it reads back into its own
// member and leaves every other setting as it was.
TEST_F(SettingsFileTest, EachPlainKeyReadsBackIntoItsOwnMember) {
  for (const TSettingKey& Key : SettingKeys) {
    if (Key.Flag == nullptr && Key.Number == nullptr) continue;
    ResetSettingsToProgramStart();
    ASSERT_TRUE(Load("Version = 1100\n"));
    InitNoStretching(true);  // the undecided value is written as a decided one
    if (Key.Flag != nullptr) Settings.*Key.Flag = Key.Default == 0;
    if (Key.Number != nullptr) {
      int& Value = Settings.*Key.Number;
      if (Key.Kind == SETTING_YES_NO_INT)
        Value = Value == 1 ? 0 : 1;
      else if (Key.Kind == SETTING_CLAMPED || Key.Kind == SETTING_IN_RANGE)
        Value = Value == Key.Max ? Key.Min : Key.Max;
      else
        Value = Key.Default + 7;
    }
    const TSettings Written = Settings;
    SaveSettings();
    ResetSettingsToProgramStart();
    ASSERT_TRUE(LoadSettings(Version)) << Key.Key;
    ExpectSameModel(Settings, Written, Key.Key);
  }
}

}  // namespace

/*
 * Checks the own character's values through their public functions, with a fake clock in place of
 * real time. The fixture rebuilds the static objects and resets the player data before each of its
 * tests, so no test depends on what another left behind. Experience tests move the wall clock in
 * whole minutes, cooldown tests advance it in milliseconds, and failed checks are recognised by
 * the condition text in the exception. Main window and connection state are touched by the premium
 * test and put back in the teardown.
 */
#include "world/Player.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/GraphicsFixture.h"
#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "protocol/PremiumManager.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "sidepanel/DialogWindow.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"
#include "world/Creatures.h"
#include "world/Walking.h"

namespace {

using platform::sys::FakeClock;

// Takes a plain function pointer, so the actions are lambdas without captures, turned into
// pointers by the leading +. An action that raises nothing gives an empty text; exceptions of
// other types pass through.
std::string ErrorText(void (*Action)()) {
  try {
    Action();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

// Looks for the reason line with the condition right behind it. The text is compared literally, so
// spacing inside the condition counts.
bool FailsWith(void (*Action)(), const std::string& Reason) {
  return ErrorText(Action).find("reason:\n" + Reason) != std::string::npos;
}

// One minute in nanoseconds, the unit the fake wall clock is set in.
constexpr int64_t Minute = 60LL * 1000000000LL;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static objects have to exist before InitPlayerData, which fills the cooldown lists held
    // in them.
    DestroyStaticObjects();
    ConstructStaticObjects();
    // Starting a cooldown demands a time above 0, so the clock is moved on before any test does
    // so.
    Clock.advanceMilliseconds(5000);
    InitPlayerData();
    RegisterGamePhase();  // the shell's premium window updater
  }
  void TearDown() override {
    // Most tests create no window, and deleting a null pointer does nothing. The pointer is
    // cleared so that the next test doesn't find a deleted window.
    delete MainWindow;
    MainWindow = nullptr;
    FreeGuiImageRects();
    SetConnectionState(OFFLINE);
    DestroyStaticObjects();
  }
  // The wall clock at the start of minute M after the start.
  void AtMinute(int64_t M) { Clock.setWallClockNanoseconds(Start + M * Minute); }

  // 1700000040 is 28333334 x 60, so AtMinute lands exactly on minute borders and a minute can't
  // change in the middle of a step.
  static constexpr int64_t Start = 1700000040LL * 1000000000LL;  // a whole minute
  // As a member it exists before SetUp runs and outlives TearDown.
  FakeClock Clock{1000000000ULL * 3600, Start};
};

TEST(Experience, ForLevel) {
  struct Case {
    int Level;
    int64_t Experience;
  };
  // Levels below 1 give the fixed number, level 1 needs nothing, and INT_MAX overflows the formula
  // and gets the cap. For level 100 the steps are 9400, 9417, 941700, 941688, 156948 and 15694800.
  for (const Case& C : {Case{-5, 2147483647}, Case{0, 2147483647}, Case{1, 0}, Case{2, 100}, Case{8, 4200},
                        Case{100, 15694800}, Case{INT_MAX, INT64_MAX}}) {
    EXPECT_EQ(ExperienceForLevel(C.Level), C.Experience) << C.Level;
  }
}

TEST_F(PlayerTest, GainsOfTheLastFifteenMinutesMakeTheRate) {
  AtMinute(0);
  SetPlayerExperience(10, 0, 10000);  // the first value adds no gain
  int Needed = 0;
  int64_t PerHour = 0, Minutes = 0;
  // This query already sets the rate for minute 0, so the first gain below meets a slot that isn't
  // of this minute yet and takes the path that sums all slots.
  GetExperienceStatistics(Needed, PerHour, Minutes);
  EXPECT_EQ(PerHour, 0);
  EXPECT_EQ(Minutes, 0);
  for (int M = 0; M < 3; ++M) {
    AtMinute(M);
    // A gain of 100 in each of three minutes: 300 in the window, times 4, makes 1200 an hour.
    SetPlayerExperience(10, 0, 10000 + 100 * (M + 1));
  }
  GetExperienceStatistics(Needed, PerHour, Minutes);
  EXPECT_EQ(PerHour, 1200);
  // Level 11 needs 13000, so 2700 are missing, and at 1200 an hour that takes 135 minutes.
  EXPECT_EQ(Needed, ExperienceForLevel(11) - 10300);
  EXPECT_EQ(Minutes, int64_t{Needed} * 60 / 1200);
  // Two gains within one minute add up.
  SetPlayerExperience(10, 0, 10400);
  GetExperienceStatistics(Needed, PerHour, Minutes);
  EXPECT_EQ(PerHour, 1600);
  // The newest gain is from minute 2 and has left the window by minute 18. No new experience
  // arrives, so this shows that the query alone refreshes the rate.
  AtMinute(2 + 16);
  GetExperienceStatistics(Needed, PerHour, Minutes);
  EXPECT_EQ(PerHour, 0);
}

TEST_F(PlayerTest, FallingExperienceClearsTheHistory) {
  AtMinute(0);
  SetPlayerExperience(10, 0, 10000);
  SetPlayerExperience(10, 0, 10500);
  // The loss discards the 500 gained just before, and the new level, progress and total are stored
  // all the same.
  SetPlayerExperience(9, 50, 9000);
  int Needed = 0;
  int64_t PerHour = 0, Minutes = 0;
  GetExperienceStatistics(Needed, PerHour, Minutes);
  EXPECT_EQ(PerHour, 0);
  EXPECT_EQ(GetPlayerLevel(), 9);
  EXPECT_EQ(GetPlayerLevelProgress(), 50);
  EXPECT_EQ(GetPlayerExperience(), 9000u);
}

TEST_F(PlayerTest, MinutesToTheNextLevelDoNotWrap) {
  AtMinute(0);
  const auto Base = static_cast<uint64_t>(ExperienceForLevel(6000));
  SetPlayerExperience(6000, 0, Base);
  // The smallest possible gain gives the slowest rate above 0, which makes the time to the next
  // level as long as it can be here.
  SetPlayerExperience(6000, 0, Base + 1);  // 4 experience an hour
  int Needed = 0;
  int64_t PerHour = 0, Minutes = 0;
  GetExperienceStatistics(Needed, PerHour, Minutes);
  const int64_t Expected = ExperienceForLevel(6001) - int64_t(Base) - 1;
  // 1799100199 still fits in an int, but times 60 it doesn't. The check comes first because the
  // minutes below are worked out from the same number.
  ASSERT_EQ(Needed, Expected);
  EXPECT_EQ(PerHour, 4);
  EXPECT_EQ(Minutes, Expected * 60 / 4);
  // About 27 thousand million minutes, so a 32-bit result would have wrapped.
  EXPECT_GT(Minutes, INT_MAX);
}

TEST_F(PlayerTest, ProgressChecks) {
  // Progress is tried just outside its range: 101 is too high, and -2 is too low where -1 is still
  // allowed.
  EXPECT_TRUE(FailsWith(
      +[] { SetPlayerExperience(1, 101, 0); }, "In(Progress,-1,100) [bug0000038]"));
  EXPECT_TRUE(FailsWith(
      +[] { SetPlayerMagicLevel(1, 1, -2); }, "In(Progress,-1,100) [bug0000038]"));
  EXPECT_TRUE(FailsWith(
      +[] { SetPlayerSkill(3, 10, 10, 101); }, "In(Progress,0,100)"));
  // The progress of 1 is legal, so it is the skill number that fails.
  EXPECT_TRUE(FailsWith(
      +[] { SetPlayerSkill(13, 10, 10, 1); }, "In(SkillNumber,0,SKILLS-1)"));
  // -1 passes for the magic level and is stored unchanged.
  SetPlayerMagicLevel(4, 3, -1);
  EXPECT_EQ(GetPlayerMagicLevel(), 4);
  EXPECT_EQ(GetPlayerMagicLevelBase(), 3);
  EXPECT_EQ(GetPlayerMagicLevelProgress(), -1);
}

TEST_F(PlayerTest, Skills) {
  // 0 and 12 are the first and last skill numbers.
  SetPlayerSkill(0, 12, 10, 55);
  SetPlayerSkill(12, 3, 2, 0);
  EXPECT_EQ(GetPlayerSkillLevel(0), 12);
  EXPECT_EQ(GetPlayerSkillBase(0), 10);
  EXPECT_EQ(GetPlayerSkillProgress(0), 55);
  EXPECT_EQ(GetPlayerSkillLevel(12), 3);
  EXPECT_STREQ(GetSkillName(0), "Fist Fighting");
  EXPECT_STREQ(GetSkillName(6), "Fishing");
  EXPECT_STREQ(GetSkillName(12), "Mana Leech");
  EXPECT_TRUE(FailsWith(
      +[] { GetSkillName(13); }, "In(SkillNumber,0,SKILLS-1)"));
  // This getter's condition text has spaces, the other two have none.
  EXPECT_TRUE(FailsWith(
      +[] { GetPlayerSkillBase(-1); }, "In(SkillNumber, 0, SKILLS - 1)"));
  EXPECT_TRUE(FailsWith(
      +[] { GetPlayerSkillLevel(13); }, "In(SkillNumber,0,SKILLS-1)"));
}

TEST_F(PlayerTest, StaminaClasses) {
  struct Case {
    int Minutes, Level;
  };
  // Both sides of each limit are covered, and negative minutes fall into the same class as 0.
  for (const Case& C :
       {Case{-1, -2}, Case{0, -2}, Case{1, -1}, Case{840, -1}, Case{841, 0}, Case{2400, 0}, Case{2401, 1}}) {
    PlayerData.Stamina = C.Minutes;
    EXPECT_EQ(GetStaminaLevel(), C.Level) << C.Minutes;
  }
}

TEST_F(PlayerTest, XpGainRateInfo) {
  PlayerData.Stamina = 2500;
  PlayerData.ExperienceBoostTime = 61;
  int Bonus = -1;
  unsigned Hours = 0;
  bool Paused = false;
  GetXpGainRateInfo(Bonus, Hours, Paused);
  // 2500 minutes are 100 above the limit of 2400, but they count once premium is set, as the
  // second query shows.
  EXPECT_EQ(Bonus, 0);  // without premium
  // 61 is just past a multiple of 60 and is rounded up to 2.
  EXPECT_EQ(Hours, 2u);
  // The reset left the boost factor at 0 while boost time remains, which is what counts as paused.
  EXPECT_TRUE(Paused);  // the boost factor is 0
  SetPlayerPremium(true, 1800000000);
  PlayerData.ExperienceFactors[EXPERIENCE_FACTOR_BOOST] = 0.5;
  GetXpGainRateInfo(Bonus, Hours, Paused);
  EXPECT_EQ(Bonus, 100);
  EXPECT_FALSE(Paused);
}

TEST_F(PlayerTest, PremiumAndTheFeaturesWindow) {
  SetPlayerPremium(true, 1700000040 + 3 * 86400);  // no main window: nothing to show it in
  // The expiry answer depends on the premium data and is available without a window.
  EXPECT_TRUE(IsPremiumExpiring());
  InitGUILook();
  InitGuiImageRects();
  TStandardPicturesLoaded Pictures;
  // Owned by the global pointer and deleted in TearDown, also when an assertion ends the test
  // early.
  MainWindow = new CMainWindow(600, 500);
  SetConnectionState(CONNECTED_PENDING);
  SetPlayerPremium(true, 1700000040 + 3 * 86400);
  EXPECT_FALSE(IsPremiumWindowOpen());  // the title screen has no side column
  MainWindow->setGameMode(true);
  SetConnectionState(CONNECTING_GAME);
  // Ten days left is too far off to count as expiring; three days, in the next call, is near
  // enough for the window but the connection state still holds it back.
  SetPlayerPremium(true, 1700000040 + 10 * 86400);
  EXPECT_FALSE(IsGratisPremium());
  EXPECT_FALSE(IsPremiumExpiring());
  SetPlayerPremium(true, 1700000040 + 3 * 86400);
  EXPECT_FALSE(IsPremiumWindowOpen());  // not connected far enough
  SetConnectionState(CONNECTED_PENDING);
  // The data is sent again because it is SetPlayerPremium that runs the window updater; the state
  // change alone isn't relied on here.
  SetPlayerPremium(true, 1700000040 + 3 * 86400);
  // An ASSERT, since the next line looks the window up inside the dialog column.
  ASSERT_TRUE(IsPremiumWindowOpen());  // three days left
  EXPECT_EQ(MainWindow->DialogWindow->getFirstChild(), MainWindow->DialogWindow->FindContentWindow(PREMIUM_WINDOW));
  // Premium with an end before its arrival is gratis premium: the window goes.
  SetPlayerPremium(true, 1600000000);
  EXPECT_TRUE(IsGratisPremium());
  EXPECT_FALSE(IsPremiumWindowOpen());
  SetPlayerPremium(false, 0);
  // Without premium the window is shown again, although no end date is near.
  EXPECT_TRUE(IsPremiumWindowOpen());
  EXPECT_EQ(GetPlayerPremiumReceiveTime(), platform::sys::WallClockSeconds());
}

TEST_F(PlayerTest, Money) {
  // Above the 32-bit range, so a narrower sum would show up.
  PlayerData.BankBalance = 5000000000ULL;
  PlayerData.Gold = 17;
  EXPECT_EQ(GetPlayerMoneyTotal(), 5000000017ULL);
}

TEST_F(PlayerTest, SpellCooldownsAreNeverShortened) {
  // The fake clock stands still between calls, so the end times can be compared exactly.
  const int64_t Now = GetElapsedMilliseconds();
  SetSpellCooldown(7, 2000);
  // This would end at Now + 1000, before the running end of Now + 2000, and is therefore ignored.
  SetSpellCooldown(7, 1000);
  ASSERT_EQ(GetSpellCooldowns().size(), 1u);
  EXPECT_EQ(GetSpellCooldowns()[0].EndTime, Now + 2000);
  // A later end replaces the entry instead of adding a second one.
  SetSpellCooldown(7, 3000);
  ASSERT_EQ(GetSpellCooldowns().size(), 1u);
  EXPECT_EQ(GetSpellCooldowns()[0].EndTime, Now + 3000);
  // 180 is the highest spell number accepted.
  SetSpellCooldown(180, 500);
  EXPECT_EQ(GetSpellCooldowns().size(), 2u);
  // An entry goes when its end is before the given time: Now + 500 is, Now + 3000 isn't.
  PurgeSpellCooldowns(Now + 501);
  ASSERT_EQ(GetSpellCooldowns().size(), 1u);
  EXPECT_EQ(GetSpellCooldowns()[0].m_Spell, 7);
  // Ended cooldowns also go when a new one comes.
  Clock.advanceMilliseconds(3001);
  SetSpellCooldown(1, 10);
  ASSERT_EQ(GetSpellCooldowns().size(), 1u);
  EXPECT_EQ(GetSpellCooldowns()[0].m_Spell, 1);
  EXPECT_TRUE(FailsWith(
      +[] { SetSpellCooldown(7, 0); }, "Delay > 0"));
  EXPECT_TRUE(FailsWith(
      +[] { SetSpellCooldown(181, 10); }, "Spell < SPELL_BEYONDLAST"));
  EXPECT_TRUE(FailsWith(
      +[] { SetSpellCooldown(0, 10); }, "Spell > SPELL_NONE"));
  // The refused calls changed nothing; their checks come before the list is touched.
  EXPECT_EQ(GetSpellCooldowns().size(), 1u);
}

TEST_F(PlayerTest, SpellGroupCooldowns) {
  // Groups 1 to 4 exist from the reset on, with group g at position g - 1. The positions used
  // below rely on that.
  ASSERT_EQ(GetSpellGroupCooldowns().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetSpellGroupCooldowns()[static_cast<size_t>(i)].m_SpellGroup, i + 1);
    EXPECT_EQ(GetSpellGroupCooldowns()[static_cast<size_t>(i)].EndTime, 0);
  }
  const int64_t Now = GetElapsedMilliseconds();
  SetSpellGroupCooldown(2, 1500);
  SetSpellGroupCooldown(2, 500);  // a group's cooldown is simply replaced
  EXPECT_EQ(GetSpellGroupCooldowns()[1].StartTime, Now);
  EXPECT_EQ(GetSpellGroupCooldowns()[1].EndTime, Now + 500);
  EXPECT_TRUE(FailsWith(
      +[] { SetSpellGroupCooldown(0, 10); }, "SpellGroup > SPELLGROUP_NONE"));
  EXPECT_TRUE(FailsWith(
      +[] { SetSpellGroupCooldown(5, 10); }, "SpellGroup < SPELLGROUP_BEYONDLAST"));
  EXPECT_TRUE(FailsWith(
      +[] { SetSpellGroupCooldown(1, 0); }, "Delay > 0"));
  // Calls Start directly, since SetSpellGroupCooldown supplies the time itself.
  EXPECT_TRUE(FailsWith(
      +[] { TSpellGroupCooldown(1).Start(0, 5); }, "Now > 0"));
  // Cooldown ends past 24.8 days of running time.
  Clock.advanceMilliseconds(30LL * 24 * 3600 * 1000);
  SetSpellGroupCooldown(3, 1000);
  EXPECT_EQ(GetSpellGroupCooldowns()[2].EndTime, GetElapsedMilliseconds() + 1000);
  EXPECT_GT(GetSpellGroupCooldowns()[2].EndTime, INT_MAX);
}

TEST_F(PlayerTest, PartyAndMountNeedTheOwnCreature) {
  // With no own creature the guild question answers false, while party and mount raise an error.
  EXPECT_FALSE(HasPlayerGuildFlag());
  EXPECT_TRUE(FailsWith(
      +[] { IsPlayerInParty(); }, "Player != NULL"));
  EXPECT_TRUE(FailsWith(
      +[] { IsPlayerMounted(); }, "Player != NULL"));
  // The id and a table entry with the same id are both needed before the own creature is found.
  SetPlayerID(0x1234);
  TCreature& Player = *AssignCreatureSlot(0, 0x1234);
  struct Case {
    int Flag;
    bool Leader, InParty, Shared;
  };
  // Covers the gap at 2, the step from 4 to 5 where sharing begins, and 11 just past the end of
  // the range.
  for (const Case& C : {Case{0, false, false, false}, Case{1, true, true, false}, Case{2, false, false, false},
                        Case{3, false, true, false}, Case{4, true, true, false}, Case{5, false, true, true},
                        Case{6, true, true, true}, Case{10, true, true, true}, Case{11, false, false, false}}) {
    Player.PARTYFlag = C.Flag;
    EXPECT_EQ(IsPlayerPartyLeader(), C.Leader) << C.Flag;
    EXPECT_EQ(IsPlayerInParty(), C.InParty) << C.Flag;
    EXPECT_EQ(IsSharedExperienceActive(), C.Shared) << C.Flag;
    EXPECT_EQ(GetPlayerPartyFlag(), C.Flag);
  }
  // 0 and 4 are the two values that count as no guild flag.
  for (int Guild : {0, 4}) {
    Player.GUILDFlag = Guild;
    EXPECT_FALSE(HasPlayerGuildFlag()) << Guild;
  }
  Player.GUILDFlag = 3;
  EXPECT_TRUE(HasPlayerGuildFlag());
  EXPECT_FALSE(IsPlayerMounted());
  Player.Mount = 368;
  EXPECT_TRUE(IsPlayerMounted());
}

TEST_F(PlayerTest, ResetSetsEverythingBack) {
  SetPlayerID(0x1234);
  AssignCreatureSlot(0, 0x1234);
  // Six different values, so that two statistics sharing a slot would be noticed.
  SetPlayerHitPoints(150);
  SetPlayerMaxHitPoints(185);
  SetPlayerMana(20);
  SetPlayerMaxMana(35);
  SetPlayerCapacity(400000);
  // Beyond the int range, to show that capacity stays unsigned on its way through the mask.
  SetPlayerMaxCapacity(4000000000u);
  EXPECT_EQ(GetPlayerHitPoints(), 150);
  EXPECT_EQ(GetPlayerMaxHitPoints(), 185);
  EXPECT_EQ(GetPlayerMana(), 20);
  EXPECT_EQ(GetPlayerMaxMana(), 35);
  EXPECT_EQ(GetPlayerCapacity(), 400000u);
  EXPECT_EQ(GetPlayerMaxCapacity(), 4000000000u);
  SetPlayerExperience(20, 5, 90000);
  SetPlayerSkill(4, 50, 40, 3);
  SetPlayerPremium(true, 1800000000);
  SetSpellCooldown(3, 100);
  SetSpellGroupCooldown(1, 100);
  PlayerData.Stamina = 2000;
  PlayerData.ExperienceFactors[0] = 1.5;
  PlayerData.BoostOffer = false;
  UnjustPoints.ProgressWeek = 40;
  UnjustPoints.SkullDays = 3;
  AttackTarget = 0x40000010;
  FollowTarget = 0x40000011;
  // Walking state that lives outside Player.cpp; the reset clears it through ClearPlayerPath and
  // ClearPredictedPlayerStep.
  DestX = 100;
  WalkStepCount = 3;
  PredictedStepX = 1;
  ResetPlayerData();
  EXPECT_EQ(GetPlayerID(), 0u);
  EXPECT_EQ(GetCreature(0x1234), nullptr);
  // Zero read under the new mask, which shows that the statistics were written again after the
  // mask changed.
  EXPECT_EQ(GetPlayerHitPoints(), 0);
  EXPECT_EQ(GetPlayerMaxCapacity(), 0u);
  EXPECT_EQ(GetPlayerExperience(), 0u);
  EXPECT_EQ(GetPlayerLevel(), 0);
  EXPECT_EQ(GetPlayerSkillLevel(4), 0);
  EXPECT_EQ(GetPlayerSkillProgress(4), 0);
  EXPECT_FALSE(GetPlayerPremium());
  EXPECT_EQ(GetPlayerPremiumEnd(), 0);
  EXPECT_TRUE(GetSpellCooldowns().empty());
  // The group list is refilled rather than left empty, with its entries stopped.
  EXPECT_EQ(GetSpellGroupCooldowns().size(), 4u);
  EXPECT_EQ(GetSpellGroupCooldowns()[0].EndTime, 0);
  EXPECT_EQ(PlayerData.Stamina, 0);
  EXPECT_EQ(PlayerData.ExperienceFactors[0], 0.0);
  // The one flag that comes out of the reset set, after the test had switched it off.
  EXPECT_TRUE(PlayerData.BoostOffer);
  EXPECT_EQ(UnjustPoints.ProgressWeek, 0);
  EXPECT_EQ(UnjustPoints.SkullDays, 0);
  EXPECT_EQ(AttackTarget, 0u);
  EXPECT_EQ(FollowTarget, 0u);
  EXPECT_EQ(DestX, 0);
  EXPECT_EQ(WalkStepCount, 0);
  EXPECT_EQ(PredictedStepX, 0);
  // The masked values read back through the new mask.
  SetPlayerHitPoints(77);
  EXPECT_EQ(GetPlayerHitPoints(), 77);
}

}  // namespace

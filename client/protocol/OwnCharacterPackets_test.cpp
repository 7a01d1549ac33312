/*
 * Feeds the client built packets about the player's own character and compares the resulting
 * global state (PlayerData, UnjustPoints, the targets, Settings, the spell cooldowns) with the
 * values put in. One test only measures that each listed packet is read to its last byte; the
 * others check stored values and the text of the errors that bad values raise. The cooldown
 * packets depend on the fake clock, which therefore has to stand past the program's start before
 * they arrive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui/ActionState.h"
#include "platform/sys/Clock.h"
#include "protocol/Commands.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/PremiumManager.h"
#include "support/Hotkeys.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "tools/game/OwnCharacter.h"

namespace {

using protocol_test::TBytes;
using protocol_test::TGameWorldTest;
using ::testing::HasSubstr;
namespace game = tools::game;

class OwnCharacterPacketsTest : public TGameWorldTest {
 protected:
  // The delays start cooldowns at the elapsed time, which a cooldown needs
  // past the program's start.
  void SetUp() override {
    TGameWorldTest::SetUp();
    Clock.advanceMilliseconds(1000);
  }
  platform::sys::FakeClock Clock;
  // Handles Packet alone; true when its receive function read it to the
  // last byte (reading past it fails).
  bool ReadsExactly(const TBytes& Packet) {
    // Load makes the packet the current frame and returns its type byte, so the handler starts at
    // the first field.
    const int Type = Load(Packet);
    DispatchGamePacket(Type);
    // A field that the receive function forgets to read leaves bytes behind and the count above 0.
    return Unread() == 0;
  }
};

TEST_F(OwnCharacterPacketsTest, EachPacketReadsExactlyItsFields) {
  // A second after the start: the delays take the elapsed time, which is 0
  // in the program's first millisecond.
  platform::sys::FakeClock Clock;
  // This local clock hides the fixture's member of the same name. It is set to an absolute time,
  // one second after the recorded program start.
  Clock.setMilliseconds(GetProgramStartTime() + 1000);
  const TBytes Packets[] = {
      game::Blessings(1),
      game::PremiumTrigger({1, 2, 3}),
      game::PlayerDataBasic({1, 1800000000, 2, 1, {7, 8, 9}}),
      game::PlayerDataCurrent({}),
      game::PlayerSkills({}),
      game::PlayerState(0x80),
      game::ClearTarget(0),
      game::SpellDelay(5, 2000),
      game::SpellGroupDelay(1, 1000),
      game::MultiUseDelay(1000),
      game::SetTacticsPacket(1, 1, 0, 3),
      game::UnjustifiedPoints({}),
      game::PvpSituations(2),
  };
  for (const TBytes& Packet : Packets) {
    // The first byte is the packet type, so a failure in the loop names its packet; the cast
    // prints it as a number instead of a character.
    SCOPED_TRACE(int(Packet[0]));
    EXPECT_TRUE(ReadsExactly(Packet));
  }
  // The skills are 13 x 4 + 7 bytes after the type.
  EXPECT_EQ(game::PlayerSkills({}).size(), 1u + 59u);
}

TEST_F(OwnCharacterPacketsTest, TheStatisticsReachThePlayerData) {
  game::TPlayerDataCurrent Data;
  Data.HitPoints = 50;
  Data.MaxHitPoints = 150;
  Data.Capacity = 12345;
  // More than 32 bits: a reader that kept only the low half would report 5.
  Data.Experience = 0x1'0000'0005ULL;
  Data.Level = 300;
  Data.LevelProgress = 40;
  // The wire carries percentages and PlayerData holds them as fractions: 150 becomes 1.5 and 120
  // becomes 1.2.
  Data.Factors = {150, 50, 0, 25, 120};
  Data.Mana = 7;
  Data.MaxMana = 65535;
  Data.MagicLevel = 9;
  Data.SoulPoints = 200;
  Data.Stamina = 2400;
  Data.BoostOffer = 2;
  Receive(game::PlayerDataCurrent(Data));
  EXPECT_EQ(GetPlayerHitPoints(), 50);
  EXPECT_EQ(GetPlayerMaxHitPoints(), 150);
  EXPECT_EQ(GetPlayerCapacity(), 12345u);
  EXPECT_EQ(GetPlayerExperience(), 0x1'0000'0005ULL);
  EXPECT_EQ(GetPlayerLevel(), 300);
  EXPECT_EQ(GetPlayerMaxMana(), 65535);
  EXPECT_EQ(GetPlayerMagicLevel(), 9);
  EXPECT_DOUBLE_EQ(PlayerData.ExperienceFactors[0], 1.5);
  EXPECT_DOUBLE_EQ(PlayerData.ExperienceFactors[4], 1.2);
  EXPECT_EQ(PlayerData.SoulPoints, 200);
  EXPECT_FALSE(PlayerData.BoostOffer);  // only 1 sets it
  Data.BoostOffer = 1;
  Receive(game::PlayerDataCurrent(Data));
  EXPECT_TRUE(PlayerData.BoostOffer);
  // A progress above 100 fails before anything is stored.
  Data.HitPoints = 1;
  Data.LevelProgress = 101;
  EXPECT_THAT(ReceiveError(game::PlayerDataCurrent(Data)), HasSubstr("In(Progress,-1,100) [bug0000038]"));
}

TEST_F(OwnCharacterPacketsTest, SkillsBasicDataAndState) {
  std::array<game::TSkill, 13> Skills{};
  // Every skill gets different values so that a shifted field shows: skill 12 has level 22, skill
  // 3 has base 8, skill 6 has progress 42. Skill 7 is given 49, but only the first seven skills
  // send a progress byte, so it reads as 0.
  for (int i = 0; i < 13; ++i) Skills[i] = {uint16_t(10 + i), uint16_t(5 + i), uint8_t(i * 7)};
  Receive(game::PlayerSkills(Skills));
  EXPECT_EQ(GetPlayerSkillLevel(12), 22);
  EXPECT_EQ(GetPlayerSkillBase(3), 8);
  EXPECT_EQ(GetPlayerSkillProgress(6), 42);
  EXPECT_EQ(GetPlayerSkillProgress(7), 0);  // no progress byte
  // One above the limit, in a skill that does send its progress; the message must name the index.
  Skills[4].Progress = 101;
  EXPECT_THAT(ReceiveMessage(game::PlayerSkills(Skills)), HasSubstr("(i = 4)"));
  // Vocation 5 counts as none.
  Receive(game::PlayerDataBasic({1, 1800000000, 5, 0, {}}));
  EXPECT_EQ(PlayerData.Vocation, 0);
  EXPECT_TRUE(GetPlayerPremium());
  EXPECT_FALSE(PlayerData.PreyAllowed);
  Receive(game::PlayerDataBasic({0, 0, 4, 1, {}}));
  EXPECT_EQ(PlayerData.Vocation, 4);
  Receive(game::PlayerState(0x1234));
  EXPECT_EQ(PlayerData.ConditionFlags, 0x1234);
}

TEST_F(OwnCharacterPacketsTest, TheChecksOnServerValuesFail) {
  // Starts at a valid value other than the rejected 2, so that storing before checking would be
  // noticed.
  PlayerData.Blessings = 1;
  EXPECT_THAT(ReceiveError(game::Blessings(2)),
              HasSubstr("BlessingsBitfield == BLESSING_NONE || BlessingsBitfield == BLESSING_ADVENTURER"));
  EXPECT_EQ(PlayerData.Blessings, 1);
  Receive(game::Blessings(0));
  EXPECT_EQ(PlayerData.Blessings, 0);
  EXPECT_THAT(ReceiveMessage(game::SwitchPreset(5)), HasSubstr("SwitchPreset: Invalid preset ID"));
  game::TUnjustPointsPacket Points;
  Points.ProgressWeek = 101;
  EXPECT_THAT(ReceiveError(game::UnjustifiedPoints(Points)), HasSubstr("In(UnjustPoints.ProgressWeek, 0, 100)"));
  EXPECT_EQ(UnjustPoints.ProgressWeek, 0);
  // The upper limit itself is accepted, where 101 was refused and left the old 0 in place.
  Points.ProgressWeek = 100;
  Points.SkullDays = 9;
  Receive(game::UnjustifiedPoints(Points));
  EXPECT_EQ(UnjustPoints.ProgressWeek, 100);
  EXPECT_EQ(UnjustPoints.SkullDays, 9);
}

TEST_F(OwnCharacterPacketsTest, TargetsCooldownsAndTactics) {
  // A clear with the number 7 is older than request 8 and is ignored; 8 matches, and 0 clears
  // whatever the current number is.
  TargetSequenceNumber = 8;
  AttackTarget = FollowTarget = 5;
  Receive(game::ClearTarget(7));  // one below the current request
  EXPECT_EQ(AttackTarget, 5u);
  Receive(game::ClearTarget(8));
  EXPECT_EQ(AttackTarget, 0u);
  EXPECT_EQ(FollowTarget, 0u);
  AttackTarget = 5;
  Receive(game::ClearTarget(0));
  EXPECT_EQ(AttackTarget, 0u);
  // The multi-use cooldown ends 64-bit past 24.8 days.
  Clock.setMilliseconds(GetProgramStartTime() + (int64_t{1} << 32));
  // Both the elapsed time and the delay need more than 31 bits. Their sum is 8589934591, which a
  // 32-bit addition would cut to 4294967295.
  Receive(game::MultiUseDelay(0xFFFFFFFF));
  EXPECT_EQ(PlayerData.MultiUseCooldownEnd, (int64_t{1} << 32) + 0xFFFFFFFFLL);
  Receive(game::SetTacticsPacket(3, 1, 0, 2));
  EXPECT_EQ(Settings.AttackMode, 3);
  EXPECT_EQ(Settings.ChaseMode, 1);
  EXPECT_FALSE(Settings.SecureMode);
  EXPECT_EQ(Settings.PvPMode, 2);
  Receive(game::SpellDelay(5, 2000));
  // Must stop the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(GetSpellCooldowns().empty());
  EXPECT_EQ(GetSpellCooldowns().back().EndTime - GetSpellCooldowns().back().StartTime, 2000);
  // Settings is global and outlives the test, so the tactics that the packet wrote are overwritten
  // for the tests that follow.
  Settings.AttackMode = 2;
  Settings.ChaseMode = 0;
  Settings.SecureMode = true;
  Settings.PvPMode = 0;
}

}  // namespace

// The packets that keep the own character's data current: statistics,
// skills, conditions, cooldowns, combat settings, blessings, premium state
// and hints, the hotkey preset and the unjustified points. Each reads all of
// its fields before it stores anything; a value the client cannot show
// (a blessing, preset or progress out of range) fails its check, which ends
// the connection at the packet dispatch.
#include <vector>

#include "protocol/Commands.h"
#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "protocol/PremiumManager.h"
#include "support/Hotkeys.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Player.h"

namespace {

// The field is 16 bits wide, but ReceiveBlessings accepts just these two whole values: 2 or 3
// fails the check even though 3 contains bit 1.
constexpr int BLESSING_NONE = 0;
constexpr int BLESSING_ADVENTURER = 1;
// Skills 0 to 6 carry a progress byte.
constexpr int SKILLS_WITH_PROGRESS = 7;

// Returns null for an unknown number, which ReceiveSwitchPreset must test before using the name.
// The names are the keys handed to SetActiveHotkeyPreset, so changing one here changes which
// preset is looked up.
const char* PresetName(uint32_t PresetID) {
  switch (PresetID) {
    case 1: return "Knight";
    case 2: return "Paladin";
    case 3: return "Sorcerer";
    case 4: return "Druid";
    default: return nullptr;
  }
}

}  // namespace

// The check stands before the assignment, so a refused value leaves the former blessings in place.
void ReceiveBlessings() {
  ORVEK_TRY {
    const int BlessingsBitfield = GetU16();
    ORVEK_CHECK_TEXT(BlessingsBitfield == BLESSING_NONE || BlessingsBitfield == BLESSING_ADVENTURER,
                     "BlessingsBitfield == BLESSING_NONE || BlessingsBitfield == BLESSING_ADVENTURER",
                     "BlessingsBitfield", BlessingsBitfield, "", 0);
    PlayerData.Blessings = BlessingsBitfield;
  }
  ORVEK_CATCH0()
}

// The unknown number is put into the exception as PresetID, and the active preset is not touched.
void ReceiveSwitchPreset() {
  ORVEK_TRY {
    const uint32_t PresetID = GetU32();
    const char* Name = PresetName(PresetID);
    if (Name == nullptr)
      throw TMyException(__FILE__, __LINE__, "SwitchPreset: Invalid preset ID", "PresetID", PresetID, "", 0, "");
    SetActiveHotkeyPreset(Name, true);
  }
  ORVEK_CATCH0()
}

// A count byte followed by that many one-byte numbers, at most 255. A count of 0 still calls
// SetTriggers, with an empty list.
void ReceivePremiumTrigger() {
  ORVEK_TRY {
    const int Count = GetByte();
    std::vector<int> Numbers;
    for (int i = 0; i < Count; ++i) Numbers.push_back(GetByte());
    TPremiumManager::getInstance()->SetTriggers(Numbers);
  }
  ORVEK_CATCH0()
}

// The counted bytes in the middle are read and dropped: they have no use here, but skipping the
// reads would leave the frame reader inside this packet and the next command type would be taken
// from them. A vocation outside 1 to 4 is stored as 0, so 9 becomes 0 instead of failing.
void ReceivePlayerDataBasic() {
  ORVEK_TRY {
    const bool Premium = GetByte() != 0;
    const uint32_t PremiumEnd = GetU32();
    const int Vocation = GetByte();
    const bool PreyAllowed = GetByte() != 0;
    const int Count = GetU16();
    for (int i = 0; i < Count; ++i) GetByte();
    SetPlayerPremium(Premium, PremiumEnd);
    PlayerData.Vocation = In(Vocation, 1, 4) ? Vocation : 0;
    PlayerData.PreyAllowed = PreyAllowed;
  }
  ORVEK_CATCH0()
}

// The reads follow the wire order and must not be rearranged; the setters below can be, as far as
// the reader is concerned. Because every field goes into a local first, a frame that ends too
// early throws before any statistic changes. The experience factors arrive in hundredths, so 150
// becomes 1.5. BoostOffer is true for exactly 1, unlike the flags in the other packets, which
// accept any value but 0.
void ReceivePlayerDataCurrent() {
  ORVEK_TRY {
    const int HitPoints = GetU16();
    const int MaxHitPoints = GetU16();
    const uint32_t Capacity = GetU32();
    const uint32_t MaxCapacity = GetU32();
    const uint64_t Experience = GetU64();
    const int Level = GetU16();
    const int LevelProgress = GetByte();
    double Factors[EXPERIENCE_FACTORS];
    for (double& Factor : Factors) Factor = GetU16() / 100.0;
    const int Mana = GetU16();
    const int MaxMana = GetU16();
    const int MagicLevel = GetByte();
    const int MagicLevelBase = GetByte();
    const int MagicLevelProgress = GetByte();
    const int SoulPoints = GetByte();
    const int Stamina = GetU16();
    const int BaseSpeed = GetU16();
    const int FoodSeconds = GetU16();
    const int OfflineTraining = GetU16();
    const int BoostSeconds = GetU16();
    const bool BoostOffer = GetByte() == 1;

    SetPlayerHitPoints(HitPoints);
    SetPlayerMaxHitPoints(MaxHitPoints);
    SetPlayerCapacity(Capacity);
    SetPlayerMaxCapacity(MaxCapacity);
    SetPlayerExperience(Level, LevelProgress, Experience);
    for (int i = 0; i < EXPERIENCE_FACTORS; ++i) PlayerData.ExperienceFactors[i] = Factors[i];
    SetPlayerMana(Mana);
    SetPlayerMaxMana(MaxMana);
    SetPlayerMagicLevel(MagicLevel, MagicLevelBase, MagicLevelProgress);
    PlayerData.SoulPoints = SoulPoints;
    PlayerData.Stamina = Stamina;
    PlayerData.BaseSpeed = BaseSpeed;
    PlayerData.FoodSeconds = FoodSeconds;
    PlayerData.OfflineTrainingMinutes = OfflineTraining;
    PlayerData.ExperienceBoostTime = BoostSeconds;
    PlayerData.BoostOffer = BoostOffer;
  }
  ORVEK_CATCH0()
}

// i is declared outside the try block so that the catch can still name the skill at which reading
// failed.
void ReceivePlayerSkills() {
  int i = 0;
  ORVEK_TRY {
    for (i = 0; i < SKILLS; ++i) {
      const int Level = GetU16();
      const int Base = GetU16();
      // Skills 0 to 6 take five bytes and the later ones four. Reading a progress byte for a later
      // skill would shift all fields after it.
      const int Progress = i < SKILLS_WITH_PROGRESS ? GetByte() : 0;
      SetPlayerSkill(i, Level, Base, Progress);
    }
  }
  ORVEK_CATCH1(i)
}

// The 16 bits replace the whole set of conditions, so a condition missing from the new value is
// over.
void ReceivePlayerState() {
  ORVEK_TRY { PlayerData.ConditionFlags = GetU16(); }
  ORVEK_CATCH0()
}

// Sequence 0 clears the target unconditionally; any other number must equal the current
// TargetSequenceNumber. With 8 as the current number, 0 and 8 clear it, while a packet carrying 7
// is read and has no effect.
void ReceiveClearTarget() {
  ORVEK_TRY {
    const uint32_t Sequence = GetU32();
    if (Sequence == 0 || Sequence == TargetSequenceNumber) {
      // Attacking and following end together, whichever of the two was active.
      AttackTarget = 0;
      FollowTarget = 0;
    }
  }
  ORVEK_CATCH0()
}

// The fields are read in separate statements on purpose: C++ does not fix the order in which
// function arguments are evaluated, so reading inside the call could swap them.
void ReceiveSpellDelay() {
  ORVEK_TRY {
    const int Spell = GetByte();
    const uint32_t Delay = GetU32();
    SetSpellCooldown(Spell, Delay);
  }
  ORVEK_CATCH0()
}

// Same layout as the single spell's delay, but the byte names a group and the cooldown is kept per
// group.
void ReceiveSpellGroupDelay() {
  ORVEK_TRY {
    const int Group = GetByte();
    const uint32_t Delay = GetU32();
    SetSpellGroupCooldown(Group, Delay);
  }
  ORVEK_CATCH0()
}

// The packet carries a duration, while the stored value is a point on the client's millisecond
// clock: a delay of 1000 received at 5000 ends at 6000. Widening Delay to 64 bits keeps the sum
// from wrapping at 32 bits.
void ReceiveMultiUseDelay() {
  ORVEK_TRY {
    const uint32_t Delay = GetU32();
    PlayerData.MultiUseCooldownEnd = GetElapsedMilliseconds() + int64_t{Delay};
  }
  ORVEK_CATCH0()
}

// The hook runs after all four settings are stored, so the buttons are updated from the complete
// new state.
void ReceiveSetTactics() {
  ORVEK_TRY {
    const int AttackMode = GetByte();
    const int ChaseMode = GetByte();
    const bool SecureMode = GetByte() != 0;
    const int PvPMode = GetByte();
    Settings.AttackMode = AttackMode;
    Settings.ChaseMode = ChaseMode;
    Settings.SecureMode = SecureMode;
    Settings.PvPMode = PvPMode;
    GameScreenHooks.UpdateExpertPvPButtons();
  }
  ORVEK_CATCH0()
}

void ReceiveSetStoreDeepLink() {
  ORVEK_TRY { TPremiumManager::getInstance()->StartReminder(GetByte()); }
  ORVEK_CATCH0()
}

// Fills a local copy and checks its three progress values before replacing UnjustPoints. A
// progress of 101 therefore throws with the old points still in place and the window not updated.
void ReceiveUnjustifiedPoints() {
  ORVEK_TRY {
    TUnjustPoints Read;
    Read.ProgressDay = GetByte();
    Read.OpenDay = GetByte();
    Read.ProgressWeek = GetByte();
    Read.OpenWeek = GetByte();
    Read.ProgressMonth = GetByte();
    Read.OpenMonth = GetByte();
    Read.SkullDays = GetByte();
    ORVEK_CHECK_TEXT(In(Read.ProgressDay, 0, 100), "In(UnjustPoints.ProgressDay, 0, 100)", "UnjustPoints.ProgressDay",
                     Read.ProgressDay, "", 0);
    ORVEK_CHECK_TEXT(In(Read.ProgressWeek, 0, 100), "In(UnjustPoints.ProgressWeek, 0, 100)",
                     "UnjustPoints.ProgressWeek", Read.ProgressWeek, "", 0);
    ORVEK_CHECK_TEXT(In(Read.ProgressMonth, 0, 100), "In(UnjustPoints.ProgressMonth, 0, 100)",
                     "UnjustPoints.ProgressMonth", Read.ProgressMonth, "", 0);
    UnjustPoints = Read;
    GameScreenHooks.UpdateUnjustPointsWindow();
  }
  ORVEK_CATCH0()
}

// Updates the same window as the unjustified points, so both packets must call the hook after
// storing their values.
void ReceivePvpSituations() {
  ORVEK_TRY {
    PlayerData.OpenPvpSituations = GetByte();
    GameScreenHooks.UpdateUnjustPointsWindow();
  }
  ORVEK_CATCH0()
}

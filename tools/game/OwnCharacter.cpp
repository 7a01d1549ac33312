/*
 * Turns plain values and structs into complete packets, each a byte buffer that begins with its
 * type. Most builders open the buffer with Start and append the fields through the codec's Put
 * functions; packets made of single bytes are written as one braced list. The fields carry no
 * tags, so their order and widths are the format, and reordering a call changes the meaning of all
 * that follows. No state is kept between calls.
 */
#include "tools/game/OwnCharacter.h"

#include "tools/codec/FrameCodec.h"

namespace tools::game {

using tools::codec::PutU16;
using tools::codec::PutU32;
using tools::codec::PutU64;
using tools::codec::PutU8;

namespace {

// The braces matter: they make a buffer of one byte with this value, where parentheses would ask a
// vector for that many zero bytes.
TBytes Start(uint8_t Type) { return TBytes{Type}; }

}  // namespace

TBytes Blessings(uint16_t Bitfield) {
  TBytes Out = Start(BLESSINGS);
  PutU16(Out, Bitfield);
  return Out;
}

TBytes SwitchPreset(uint32_t PresetId) {
  TBytes Out = Start(SWITCH_PRESET);
  PutU32(Out, PresetId);
  return Out;
}

// The count is one byte, so count and entries agree for up to 255 triggers. An empty list gives
// two bytes, the type and 0.
TBytes PremiumTrigger(const std::vector<uint8_t>& Triggers) {
  TBytes Out = Start(PREMIUM_TRIGGER);
  PutU8(Out, uint8_t(Triggers.size()));
  for (uint8_t Trigger : Triggers) PutU8(Out, Trigger);
  return Out;
}

TBytes PlayerDataBasic(const TPlayerDataBasic& Data) {
  TBytes Out = Start(PLAYER_DATA_BASIC);
  PutU8(Out, Data.Premium);
  PutU32(Out, Data.PremiumEnd);
  PutU8(Out, Data.Vocation);
  PutU8(Out, Data.PreyAllowed);
  // This count takes two bytes although each spell takes one; without spells the packet is 10
  // bytes long.
  PutU16(Out, uint16_t(Data.Spells.size()));
  for (uint8_t Spell : Data.Spells) PutU8(Out, Spell);
  return Out;
}

// The length is fixed at 53 bytes, type included, so a field that is added or widened moves
// everything after it.
TBytes PlayerDataCurrent(const TPlayerDataCurrent& D) {
  TBytes Out = Start(PLAYER_DATA_CURRENT);
  PutU16(Out, D.HitPoints);
  PutU16(Out, D.MaxHitPoints);
  PutU32(Out, D.Capacity);
  PutU32(Out, D.MaxCapacity);
  PutU64(Out, D.Experience);
  PutU16(Out, D.Level);
  PutU8(Out, D.LevelProgress);
  for (uint16_t Factor : D.Factors) PutU16(Out, Factor);
  PutU16(Out, D.Mana);
  PutU16(Out, D.MaxMana);
  PutU8(Out, D.MagicLevel);
  PutU8(Out, D.MagicLevelBase);
  PutU8(Out, D.MagicLevelProgress);
  PutU8(Out, D.SoulPoints);
  // The list is in wire order, and its members must all be uint16_t, or the element type cannot be
  // deduced and the loop does not compile.
  for (uint16_t Value : {D.Stamina, D.BaseSpeed, D.FoodSeconds, D.OfflineTraining, D.BoostSeconds}) PutU16(Out, Value);
  PutU8(Out, D.BoostOffer);
  return Out;
}

TBytes PlayerSkills(const std::array<TSkill, 13>& Skills) {
  TBytes Out = Start(PLAYER_SKILLS);
  for (size_t i = 0; i < Skills.size(); ++i) {
    PutU16(Out, Skills[i].Level);
    PutU16(Out, Skills[i].Base);
    // Records 0 to 6 take five bytes and the rest four, so record 7 starts at offset 1 + 7 x 5 =
    // 36. Progress set on a later skill is ignored.
    if (i < 7) PutU8(Out, Skills[i].Progress);
  }
  return Out;
}

TBytes PlayerState(uint16_t Flags) {
  TBytes Out = Start(PLAYER_STATE);
  PutU16(Out, Flags);
  return Out;
}

TBytes ClearTarget(uint32_t Sequence) {
  TBytes Out = Start(CLEAR_TARGET);
  PutU32(Out, Sequence);
  return Out;
}

TBytes SpellDelay(uint8_t Spell, uint32_t Milliseconds) {
  TBytes Out = Start(SPELL_DELAY);
  PutU8(Out, Spell);
  PutU32(Out, Milliseconds);
  return Out;
}

TBytes SpellGroupDelay(uint8_t Group, uint32_t Milliseconds) {
  TBytes Out = Start(SPELL_GROUP_DELAY);
  PutU8(Out, Group);
  PutU32(Out, Milliseconds);
  return Out;
}

TBytes MultiUseDelay(uint32_t Milliseconds) {
  TBytes Out = Start(MULTI_USE_DELAY);
  PutU32(Out, Milliseconds);
  return Out;
}

TBytes SetTacticsPacket(uint8_t Attack, uint8_t Chase, uint8_t Secure, uint8_t PvpMode) {
  return TBytes{SET_TACTICS, Attack, Chase, Secure, PvpMode};
}

TBytes SetStoreDeepLink(uint8_t Target) { return TBytes{SET_STORE_DEEP_LINK, Target}; }

TBytes UnjustifiedPoints(const TUnjustPointsPacket& P) {
  // Progress and open kills alternate for day, week and month. The braces reject a narrowing
  // conversion, so widening a member of the struct stops the build here.
  return TBytes{UNJUSTIFIED_POINTS, P.ProgressDay,   P.OpenDay,   P.ProgressWeek,
                P.OpenWeek,         P.ProgressMonth, P.OpenMonth, P.SkullDays};
}

TBytes PvpSituations(uint8_t Open) { return TBytes{PVP_SITUATIONS, Open}; }

}  // namespace tools::game

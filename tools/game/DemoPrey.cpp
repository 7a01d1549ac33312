/*
 * Plays the server side of the prey, imbuing and outfit dialogs from state held in memory, with
 * outcomes computed from a running count instead of chance. Answer tries the decoders in turn and
 * hands a match to Imbue, Clear or PreyAction, which check the request, take any payment, then
 * change the slot and report it. Gold comes from the shared character sheet, while astral sources,
 * bonus rerolls and slots are kept here. Outfit and mount changes are written to the caller's
 * creature, and the last mount chosen is remembered in the sheet.
 */
#include "tools/game/DemoPrey.h"

#include <algorithm>

#include "platform/Compiler.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/ClientCommands.h"

namespace tools::game {

namespace w = tools::dat::world;

namespace {

constexpr uint8_t CMD_REQUEST_OUTFIT = 0xD2;
// Mount (1) or dismount (0).
constexpr uint8_t CMD_MOUNT = 0xD4;
// Twenty hours, set after a list reroll whether it was free or paid.
constexpr uint16_t FREE_REROLL_MINUTES = 1200;

// Two colours fill four places: Head goes to the first and the last, Body to the two between.
TPreyMonsterWire DemoMonster(const std::string& Name, uint16_t Outfit, uint8_t Head, uint8_t Body) {
  TPreyMonsterWire M;
  M.Name = Name;  // lower case: the client capitalises each word
  M.OutfitType = Outfit;
  M.Colors[0] = Head;
  M.Colors[1] = Body;
  M.Colors[2] = Body;
  M.Colors[3] = Head;
  return M;
}

// Built on the first call and kept, so the returned reference stays valid. The constructor picks
// entries by index, so a new order changes the slots' first monsters.
const std::vector<TPreyMonsterWire>& Bestiary() {
  static const std::vector<TPreyMonsterWire> All = {
      DemoMonster("rat", w::Rat, 0, 0),
      DemoMonster("cave rat", w::Rat, 0, 0),
      DemoMonster("bandit", w::Human, 78, 94),
      DemoMonster("grey wolf", w::WalkerOnly, 0, 0),
      DemoMonster("forest troll", w::Human, 60, 21),
      DemoMonster("swamp rat", w::Rat, 0, 0),
      DemoMonster("dark knight", w::Human, 114, 0),
      DemoMonster("pond lurker", w::Rat, 0, 0),
  };
  return All;
}

// Protection costs half the base price, rounded down: 7500 gives 3750.
TImbuementWire DemoImbuement(uint32_t Id, const std::string& Name, const std::string& Group, bool Premium,
                             std::vector<TImbuementWire::TItem> Required, uint32_t Price, uint8_t Rate,
                             const std::string& Description) {
  TImbuementWire I;
  I.Id = Id;
  I.Name = Name;
  I.Description = Description;
  I.Group = Group;
  I.Value16 = static_cast<uint16_t>(Id);
  I.Value32 = 72000;
  I.PremiumOnly = Premium;
  I.Required = std::move(Required);
  I.BasePrice = Price;
  I.SuccessRate = Rate;
  I.ProtectionPrice = Price / 2;
  return I;
}

}  // namespace

TDemoPrey::TDemoPrey(TPosition _Shrine, uint32_t _PlayerId, TDemoCharacter& _Sheet)
    : Shrine(_Shrine), PlayerId(_PlayerId), Sheet(_Sheet) {
  // Slot states, as PreyAction treats them: 0 is locked, 2 has a monster and a bonus, 3 waits for
  // a choice that brings a new bonus, and 4 waits for a choice that keeps the old one.
  Slots[0].Slot = 0;
  Slots[0].State = 2;
  Slots[0].Monster = Bestiary()[2];
  Slots[0].BonusType = 2;
  Slots[0].BonusValue = 25;
  Slots[0].BonusGrade = 6;
  Slots[0].TimeLeft = 5400;
  Slots[0].FreeRerollTime = 600;
  Slots[1].Slot = 1;
  Slots[1].State = 3;
  Slots[1].Monsters = {Bestiary()[0], Bestiary()[1], Bestiary()[3], Bestiary()[4]};
  // Zero makes this slot's first list reroll free, while slot 0 starts at 600 and has to pay.
  Slots[1].FreeRerollTime = 0;
  Slots[2].Slot = 2;
  Slots[2].State = 0;
  Slots[2].UnlockOption = 0;
  Imbuements = {
      DemoImbuement(1, "Basic Vampirism", "Life Leech", false, {{w::Vial, "5 vials of blood", 5}}, 7500, 90,
                    "Converts 5% of the damage you deal into hit points."),
      DemoImbuement(2, "Intricate Vampirism", "Life Leech", true,
                    {{w::Vial, "10 vials of blood", 10}, {w::Rope, "a rope of sinew", 1}}, 60000, 70,
                    "Converts 10% of the damage you deal into hit points."),
      DemoImbuement(3, "Basic Strike", "Critical Hit", false, {{w::Arrow, "20 sharp arrows", 20}}, 5000, 50,
                    "Raises your chance of a critical hit by 5%."),
  };
  // Copied from the list, which therefore has to be filled first.
  ImbuingSlots[1].Imbuement = Imbuements[2];
  ImbuingSlots[1].RemainingTime = 7260;
  ImbuingSlots[1].ClearingCost = 15000;
  // Enough for Basic Vampirism and Basic Strike once each. Intricate Vampirism needs 10 vials and
  // is refused with these 8.
  Sources = {{w::Vial, 8}, {w::Arrow, 30}, {w::Rope, 1}};
}

std::vector<TBytes> TDemoPrey::Enter() const {
  std::vector<TBytes> Packets;
  for (const TPreySlotWire& Slot : Slots) Packets.push_back(PreyData(Slot));
  Packets.push_back(PreyRerollPrice(ListRerollPrice));
  for (TBytes& Packet : Sheet.Balances()) Packets.push_back(std::move(Packet));
  Packets.push_back(ResourceBalance(10, BonusRerolls));
  return Packets;
}

TBytes TDemoPrey::Imbuing() const {
  return ImbuingData(w::Rope, {ImbuingSlots.begin(), ImbuingSlots.end()}, Imbuements, Sources);
}

// The pointer leads into Imbuements and holds only while that list is left unchanged. Null stands
// for an unknown id, which Imbue refuses.
const TImbuementWire* TDemoPrey::FindImbuement(uint32_t Id) const {
  for (const TImbuementWire& I : Imbuements)
    if (I.Id == Id) return &I;
  return nullptr;
}

std::vector<TBytes> TDemoPrey::Imbue(const TApplyImbuement& Apply) {
  const TImbuementWire* I = FindImbuement(Apply.Id);
  // The slot number is tested before it indexes the array. An occupied slot is refused, so it has
  // to go through Clear first.
  if (Apply.Slot >= ImbuingSlots.size() || I == nullptr || ImbuingSlots[Apply.Slot].Imbuement)
    return {ImbuingOrPreyMessage(3, "This imbuement cannot be applied.")};
  // Goes through all requirements before anything is spent, so a lack of the second source leaves
  // the first untouched. It also keeps the subtraction below from passing zero, as long as an
  // imbuement names each source type once.
  for (const auto& Need : I->Required) {
    const auto Have = std::find_if(Sources.begin(), Sources.end(), [&](const auto& S) { return S.first == Need.Type; });
    if (Have == Sources.end() || Have->second < Need.Count)
      return {ImbuingOrPreyMessage(3, "You do not have all the astral sources.")};
  }
  // Basic Vampirism costs 7500, or 11250 with protection. The sum is made in 64 bits, so two large
  // prices cannot overflow it.
  const uint64_t Cost = uint64_t{I->BasePrice} + (Apply.Protection ? I->ProtectionPrice : 0);
  if (!Sheet.Pay(Cost)) return {ImbuingOrPreyMessage(2, "You do not have enough gold.")};
  // The sources are used up before the outcome is known, so a failed attempt loses them as well.
  for (const auto& Need : I->Required)
    for (auto& Have : Sources)
      if (Have.first == Need.Type) Have.second = static_cast<uint16_t>(Have.second - Need.Count);
  // The demo's fates: the protection charm or a roll below the rate.
  const bool Success = Apply.Protection || (Rolls++ * 37) % 100 < I->SuccessRate;
  std::vector<TBytes> Packets = Sheet.Balances();
  // Protection skips the roll and leaves Rolls as it was. Without it, Rolls at 2 gives 74, which
  // fails Basic Strike's rate of 50 but passes Basic Vampirism's 90.
  if (Success) {
    ImbuingSlots[Apply.Slot].Imbuement = *I;
    ImbuingSlots[Apply.Slot].RemainingTime = 72000;
    // What Clear will charge for this slot: 2500 after a Basic Strike.
    ImbuingSlots[Apply.Slot].ClearingCost = I->BasePrice / 2;
  }
  Packets.push_back(Imbuing());
  Packets.push_back(Success ? ImbuingOrPreyMessage(0, "Congratulations! The imbuement was successful.")
                            : ImbuingOrPreyMessage(1, "The imbuement attempt failed. The astral sources are gone."));
  return Packets;
}

std::vector<TBytes> TDemoPrey::Clear(uint8_t Slot) {
  if (Slot >= ImbuingSlots.size() || !ImbuingSlots[Slot].Imbuement)
    return {ImbuingOrPreyMessage(3, "This slot holds no imbuement.")};
  // The cost has to be read and paid before the reset below wipes it. The sources spent on the
  // imbuement are not given back.
  if (!Sheet.Pay(ImbuingSlots[Slot].ClearingCost)) return {ImbuingOrPreyMessage(2, "You do not have enough gold.")};
  ImbuingSlots[Slot] = TImbuingSlotWire();
  std::vector<TBytes> Packets = Sheet.Balances();
  Packets.push_back(Imbuing());
  Packets.push_back(ImbuingOrPreyMessage(10, "The imbuement was cleared from your item."));
  return Packets;
}

std::vector<TBytes> TDemoPrey::PreyAction(const TPreyAction& Action) {
  // An unknown slot, like an unknown action below, gets no packets, yet Answer still reports the
  // command as handled.
  if (Action.Slot >= Slots.size()) return {};
  TPreySlotWire& Slot = Slots[Action.Slot];
  std::vector<TBytes> Packets;
  switch (Action.Action) {
    case 0: {  // list reroll
      if (Slot.State == 0) return {ImbuingOrPreyMessage(21, "This prey slot is locked.")};
      if (Slot.FreeRerollTime != 0) {
        if (!Sheet.Pay(ListRerollPrice)) return {ImbuingOrPreyMessage(21, "You do not have enough gold.")};
        Packets = Sheet.Balances();
      }
      Slot.FreeRerollTime = FREE_REROLL_MINUTES;
      // Taken from the old state before the next line overwrites it.
      const bool KeepBonus = Slot.State == 2;
      Slot.State = KeepBonus ? 4 : 3;
      Slot.Monsters.clear();
      // Steps of 3 through 8 monsters give four different ones: Rolls at 0 picks the entries 0, 3,
      // 6 and 1. In a list of 9 the fourth would repeat the first.
      for (size_t i = 0; i < 4; ++i) Slot.Monsters.push_back(Bestiary()[(Rolls + i * 3) % Bestiary().size()]);
      ++Rolls;
      break;
    }
    case 1:  // bonus reroll
      if (Slot.State != 2 || BonusRerolls == 0) return {ImbuingOrPreyMessage(21, "No bonus reroll is possible.")};
      --BonusRerolls;
      // The first reroll of slot 0 as it starts turns type 2 into 3 and grade 6 into 8, worth 5 +
      // 4 * 8 = 37. Types wrap around after 3, and the grade stops at 10, worth 45.
      Slot.BonusType = static_cast<uint8_t>((Slot.BonusType + 1) % 4);
      Slot.BonusGrade = static_cast<uint8_t>(std::min(10, Slot.BonusGrade + 2));
      Slot.BonusValue = static_cast<uint16_t>(5 + 4 * Slot.BonusGrade);
      Slot.TimeLeft = 7200;
      Packets.push_back(ResourceBalance(10, BonusRerolls));
      break;
    case 2:  // choose
      if ((Slot.State != 3 && Slot.State != 4) || Action.Index >= Slot.Monsters.size())
        return {ImbuingOrPreyMessage(20, "This monster cannot be chosen.")};
      // Copied before the list it comes from is cleared below.
      Slot.Monster = Slot.Monsters[Action.Index];
      // In state 4 the old bonus stays as it is. A new one starts at grade 3, whose 17 follows the
      // formula of the bonus reroll, 5 + 4 * 3.
      if (Slot.State == 3) {
        Slot.BonusType = static_cast<uint8_t>(Rolls++ % 4);
        Slot.BonusGrade = 3;
        Slot.BonusValue = 17;
      }
      Slot.State = 2;
      Slot.TimeLeft = 7200;
      Slot.Monsters.clear();
      break;
    default: return {};
  }
  Packets.push_back(PreyData(Slot));
  return Packets;
}

TBytes TDemoPrey::OutfitOffer(const TCreatureThing& Own) const {
  TOutfitChoice Choice;
  Choice.Type = Own.Outfit.Type;
  Choice.Head = Own.Outfit.Head;
  Choice.Primary = Own.Outfit.Body;
  Choice.Secondary = Own.Outfit.Legs;
  Choice.Detail = Own.Outfit.Feet;
  Choice.Addons = Own.Outfit.Addons;
  Choice.Mount = Own.Outfit.Mount;
  Choice.Outfits = {{w::Human, "Citizen", 3}, {w::WalkerOnly, "Wolf", 0}};
  Choice.Mounts = {{w::Rat, "Giant Rat", 0}, {w::WalkerOnly, "Shadow Wolf", 0}};
  return OutfitChoice(Choice);
}

std::vector<TBytes> TDemoPrey::Answer(const TCommand& Command, TCreatureThing& Own, bool& Handled) {
  Handled = true;
  if (const auto Apply = DecodeApplyImbuement(Command.Payload)) return Imbue(*Apply);
  if (const auto Slot = DecodeClearImbuement(Command.Payload)) return Clear(*Slot);
  if (const auto Action = DecodePreyAction(Command.Payload)) return PreyAction(*Action);
  // Needs no packets but counts as handled.
  if (Command.Type == CMD_OPEN_PREY_DIALOG) return {};
  if (Command.Type == CMD_REQUEST_OUTFIT) return {OutfitOffer(Own)};
  if (const auto Outfit = DecodeSetOutfit(Command.Payload)) {
    Own.Outfit.Type = Outfit->Type;
    Own.Outfit.Head = Outfit->Colors[0];
    Own.Outfit.Body = Outfit->Colors[1];
    Own.Outfit.Legs = Outfit->Colors[2];
    Own.Outfit.Feet = Outfit->Colors[3];
    Own.Outfit.Addons = Outfit->Addons;
    Own.Outfit.Mount = Outfit->Mount;
    // Choosing no mount keeps the remembered one, so a later CMD_MOUNT can still ride it.
    if (Outfit->Mount != 0) Sheet.Mount = Outfit->Mount;
    return {CreatureOutfit(PlayerId, Own.Outfit)};
  }
  if (Command.Type == CMD_MOUNT && Command.Payload.size() == 2) {
    // Only the citizen's outfit has a look for riding.
    const bool Mount = Command.Payload[1] != 0;
    // Only mounting depends on the outfit; dismounting works in any.
    if (Mount && Own.Outfit.Type != w::Human) return {StatusLine("You cannot ride in this outfit.")};
    Own.Outfit.Mount = Mount ? Sheet.Mount : 0;
    return {CreatureOutfit(PlayerId, Own.Outfit)};
  }
  if (Command.Type == CMD_USE_OBJECT) {
    const auto Use = DecodeObjectCommand(Command.Payload);
    // Only the place is compared, not the object's type. A use elsewhere falls through to Handled
    // = false, so another handler can take it.
    if (Use && Use->From == TWirePlace{Shrine.X, Shrine.Y, Shrine.Z}) return {Imbuing()};
  }
  Handled = false;
  return {};
}

// Writes the values after the name, each led by a space: "imbue 0 2 1" is slot 0, imbuement 2,
// with protection. A command it does not know gives an empty string.
std::string DescribeDialogCommand(const TCommand& Command) {
  // GCC 12 reports an overlapping copy of 2^63 bytes inside std::string
  // here (a false -Wrestrict of its string code); the copy is a few bytes.
  ORVEK_GCC_IGNORE("-Wrestrict")
  const auto N = [](int Value) { return " " + std::to_string(Value); };
  ORVEK_GCC_RESTORE
  if (const auto Apply = DecodeApplyImbuement(Command.Payload))
    return "imbue" + N(Apply->Slot) + N(static_cast<int>(Apply->Id)) + N(Apply->Protection);
  if (const auto Slot = DecodeClearImbuement(Command.Payload)) return "clear imbuement" + N(*Slot);
  if (const auto Action = DecodePreyAction(Command.Payload))
    return "prey action" + N(Action->Slot) + N(Action->Action) + N(Action->Index);
  if (Command.Type == CMD_OPEN_PREY_DIALOG) return "prey open";
  // The size is tested before Payload[1], the byte after the command code, is read.
  if (Command.Type == CMD_OPEN_SHOP && Command.Payload.size() >= 2) return "store open" + N(Command.Payload[1]);
  if (Command.Type == CMD_REQUEST_OUTFIT && Command.Payload.size() == 1) return "request outfit";
  if (Command.Type == CMD_MOUNT && Command.Payload.size() == 2) return "mount" + N(Command.Payload[1]);
  if (const auto Outfit = DecodeSetOutfit(Command.Payload)) {
    std::string Text = "set outfit" + N(Outfit->Type);
    for (uint8_t Color : Outfit->Colors) Text += N(Color);
    return Text + N(Outfit->Addons) + N(Outfit->Mount);
  }
  return "";
}

}  // namespace tools::game

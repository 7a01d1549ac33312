// The demo world's prey, imbuing, outfit and mount answers, decoded with the
// builders' own wire format: the entry packets, the shrine, an imbuing paid
// from the gold first, a clearing, the prey actions, the outfit change and
// mounting.
#include "tools/game/DemoPrey.h"

#include <gtest/gtest.h>

#include "tools/datfile/TestWorld.h"
#include "tools/game/ClientCommands.h"

namespace {

using namespace tools::game;
namespace w = tools::dat::world;

TCommand Of(const TBytes& Payload) { return TCommand{Payload.at(0), Payload}; }

class DemoPreyTest : public ::testing::Test {
 protected:
  TDemoCharacter Sheet = DemoCharacter("Demo Knight");
  TDemoPrey Prey{{32102, 32198, 7}, 0x10000001, Sheet};
  TCreatureThing Own = NewCreature(0x10000001, "Ann", w::Human);
  std::vector<TBytes> Answer(const TBytes& Payload, bool Expect = true) {
    bool Handled = false;
    std::vector<TBytes> Packets = Prey.Answer(Of(Payload), Own, Handled);
    EXPECT_EQ(Handled, Expect);
    return Packets;
  }
  static std::vector<int> Types(const std::vector<TBytes>& Packets) {
    std::vector<int> Out;
    for (const TBytes& P : Packets) Out.push_back(P.at(0));
    return Out;
  }
};

TEST_F(DemoPreyTest, EnteringSendsTheSlotsThePriceAndTheResources) {
  EXPECT_EQ(Types(Prey.Enter()), (std::vector<int>{PREY_DATA, PREY_DATA, PREY_DATA, PREY_REROLL_PRICE, RESOURCE_BALANCE,
                                                   RESOURCE_BALANCE, RESOURCE_BALANCE}));
  EXPECT_EQ(Prey.Enter()[2], PreyData(Prey.Slots[2]));
}

TEST_F(DemoPreyTest, TheShrineOffersTheRopeAndImbuingPaysFromTheGoldFirst) {
  // A use of the shrine's field (object command 0x82: position, type, stack
  // position, window).
  const TBytes Use = {CMD_USE_OBJECT, 0x66, 0x7D, 0xC6, 0x7D, 7, w::Chest, 0, 1, 0};
  ASSERT_EQ(Types(Answer(Use)), std::vector<int>{IMBUING_DATA});
  const TBytes Elsewhere = {CMD_USE_OBJECT, 0x65, 0x7D, 0xC6, 0x7D, 7, w::Chest, 0, 1, 0};
  Answer(Elsewhere, false);
  const auto Imbued = Answer({CMD_APPLY_IMBUEMENT, 0, 1, 0, 0, 0, 0});
  EXPECT_EQ(Types(Imbued),
            (std::vector<int>{RESOURCE_BALANCE, RESOURCE_BALANCE, IMBUING_DATA, IMBUING_OR_PREY_MESSAGE}));
  EXPECT_EQ(Sheet.Gold, 0u);
  EXPECT_EQ(Sheet.Bank, 30000u - 5000u);
  ASSERT_TRUE(Prey.ImbuingSlots[0].Imbuement);
  EXPECT_EQ(Prey.Sources[0].second, 3);
  // A second imbuing into the occupied slot is refused with a message.
  EXPECT_EQ(Types(Answer({CMD_APPLY_IMBUEMENT, 0, 1, 0, 0, 0, 0})), std::vector<int>{IMBUING_OR_PREY_MESSAGE});
  EXPECT_EQ(Types(Answer({CMD_CLEAR_IMBUEMENT, 1})),
            (std::vector<int>{RESOURCE_BALANCE, RESOURCE_BALANCE, IMBUING_DATA, IMBUING_OR_PREY_MESSAGE}));
  EXPECT_FALSE(Prey.ImbuingSlots[1].Imbuement);
  EXPECT_EQ(Sheet.Bank, 30000u - 5000u - 15000u);
}

TEST_F(DemoPreyTest, PreyActionsAndTheOutfit) {
  // The selecting slot takes its second monster and becomes active.
  EXPECT_EQ(Types(Answer({CMD_PREY_ACTION, 1, 2, 1})), std::vector<int>{PREY_DATA});
  EXPECT_EQ(Prey.Slots[1].State, 2);
  EXPECT_EQ(Prey.Slots[1].Monster.Name, "cave rat");
  // A bought list reroll of the active slot keeps its bonus.
  EXPECT_EQ(Types(Answer({CMD_PREY_ACTION, 0, 0})), (std::vector<int>{RESOURCE_BALANCE, RESOURCE_BALANCE, PREY_DATA}));
  EXPECT_EQ(Prey.Slots[0].State, 4);
  EXPECT_EQ(Sheet.Money(), 32500u - 1500u);
  EXPECT_EQ(Types(Answer({CMD_PREY_ACTION, 2, 0})), std::vector<int>{IMBUING_OR_PREY_MESSAGE});  // locked
  EXPECT_EQ(Types(Answer({CMD_PREY_ACTION, 1, 1})), (std::vector<int>{RESOURCE_BALANCE, PREY_DATA}));
  EXPECT_EQ(Prey.BonusRerolls, 1u);
  // The outfit offer and the change.
  EXPECT_EQ(Types(Answer({0xD2})), std::vector<int>{OUTFIT_CHOICE});
  const auto Changed = Answer({CMD_SET_OUTFIT, 2, 0, 1, 2, 3, 4, 0, 3, 0});
  ASSERT_EQ(Types(Changed), std::vector<int>{CREATURE_OUTFIT});
  EXPECT_EQ(Own.Outfit.Type, 2);
  EXPECT_EQ(Own.Outfit.Legs, 3);
  EXPECT_EQ(Own.Outfit.Mount, 3);
  EXPECT_EQ(DescribeDialogCommand(Of({CMD_SET_OUTFIT, 2, 0, 1, 2, 3, 4, 0, 3, 0})), "set outfit 2 1 2 3 4 0 3");
  EXPECT_EQ(DescribeDialogCommand(Of({0xFA, 7, 0, 0})), "store open 7");
  EXPECT_EQ(DescribeDialogCommand(Of({0xD6, 2, 9})), "");
}

// Mounting rides the sheet's mount, or the one last chosen with the outfit;
// dismounting takes it away; an outfit without a look for riding cannot.
TEST_F(DemoPreyTest, MountingRidesTheCharactersMount) {
  Own.Outfit = Sheet.Outfit;
  TOutfit Riding = Sheet.Outfit;
  Riding.Mount = w::Rat;
  EXPECT_EQ(Answer({0xD4, 1}), std::vector<TBytes>{CreatureOutfit(0x10000001, Riding)});
  EXPECT_EQ(Own.Outfit.Mount, w::Rat);
  EXPECT_EQ(Answer({0xD4, 0}), std::vector<TBytes>{CreatureOutfit(0x10000001, Sheet.Outfit)});
  EXPECT_EQ(Own.Outfit.Mount, 0);
  // The outfit dialog's mount becomes the one mounting rides.
  Answer({CMD_SET_OUTFIT, w::Human, 0, 1, 2, 3, 4, 0, w::WalkerOnly, 0});
  Answer({0xD4, 0});
  Answer({0xD4, 1});
  EXPECT_EQ(Own.Outfit.Mount, w::WalkerOnly);
  EXPECT_EQ(DescribeDialogCommand(Of({0xD4, 1})), "mount 1");
  EXPECT_EQ(DescribeDialogCommand(Of({0xD4, 0})), "mount 0");
  EXPECT_EQ(DescribeDialogCommand(Of({0xD4})), "");
  // The wanderer's outfit has no look for riding.
  Answer({CMD_SET_OUTFIT, w::WalkerOnly, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Answer({0xD4, 1}), std::vector<TBytes>{StatusLine("You cannot ride in this outfit.")});
  EXPECT_EQ(Own.Outfit.Mount, 0);
}

}  // namespace

// The prey, imbuing and resource packets as the loopback server builds them:
// the name capitalisation, each prey state with its trailing reroll time,
// the imbuing data with its slots and the queued dialog, the close and
// result messages, the balances, and packets cut short.
#include <gmock/gmock.h>

#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "platform/Compiler.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/ImbuingStorage.h"
#include "protocol/Stores.h"
#include "tools/game/PreyWire.h"

namespace {

using namespace protocol_test;
using ::testing::ElementsAre;

// Feeds packets built by the game:: helpers through Receive and checks the two stores, PlayerData
// and the GUI message queue. The stores are singletons, so they are destroyed before and after
// each test; the next getInstance then starts from default values.
class PreyPacketsTest : public TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    TPreyStorage::destroyInstance();
    TImbuingStorage::destroyInstance();
    PlayerData.BankBalance = PlayerData.Gold = 0;
  }
  void TearDown() override {
    // Stacked dialogs go first, then the window left in ModalWindow. The pointer is cleared after
    // the delete so that no later test meets a deleted window.
    DiscardStackedModalDialogs();
    if (ModalWindow != nullptr) DeleteComponent(ModalWindow);
    ModalWindow = nullptr;
    SetActionState(ACTIONSTATE_NONE);
    TPreyStorage::destroyInstance();
    TImbuingStorage::destroyInstance();
    TGameWorldTest::TearDown();
  }
  static TPreyStorage* Prey() { return TPreyStorage::getInstance(); }
  static TImbuingStorage* Imbuing() { return TImbuingStorage::getInstance(); }
  // Fills both the colours and the object type, though a packet carries only one of them: with an
  // outfit the reader takes five bytes, with outfit 0 it takes one 16-bit object type into
  // Values[0].
  static game::TPreyMonsterWire Monster(const std::string& Name, uint16_t Outfit = w::Rat) {
    game::TPreyMonsterWire M;
    M.Name = Name;
    M.OutfitType = Outfit;
    M.Colors[0] = 1, M.Colors[1] = 2, M.Colors[2] = 3, M.Colors[3] = 4, M.Colors[4] = 2;
    M.ObjectType = 3031;
    return M;
  }
  // Several values follow from the id: even ids are premium only, and id 3 costs 3000. 70000 does
  // not fit into 16 bits and 4000000000 not into a signed 32-bit number, so a field read too
  // narrow or as signed shows up.
  static game::TImbuementWire Imbuement(uint32_t Id, const std::string& Name, const std::string& Group) {
    game::TImbuementWire I;
    I.Id = Id;
    I.Name = Name;
    I.Description = Name + " text";
    I.Group = Group;
    I.Value16 = 7;
    I.Value32 = 70000;
    I.PremiumOnly = Id % 2 == 0;
    I.Required = {{w::Vial, "vial", 5}, {w::Rope, "rope", 1}};
    I.BasePrice = 1000 * Id;
    I.SuccessRate = 50;
    I.ProtectionPrice = 4000000000u;
    return I;
  }
};

// Only a blank starts a new word, so the "a" in "z-a" stays small, and capitals are never lowered.
// Accented letters are single bytes moved down by 0x20, as 0xE9 to 0xC9. When adding cases, note
// that a hex escape swallows any hex digits that follow it: "\xE9a" would be one escape, not two
// characters.
TEST_F(PreyPacketsTest, NamesGetACapitalAtTheStartOfEachWord) {
  const std::pair<std::string, std::string> Cases[] = {
      {"rotworm queen lord", "Rotworm Queen Lord"},
      {"DRAGON LORD", "DRAGON LORD"},
      {"", ""},
      {"  two  blanks", "  Two  Blanks"},
      {"1st rat", "1st Rat"},
      {"\xE9lan \xF7x \xFEn \xFFy", "\xC9lan \xF7x \xDEn \xFFy"},  // 0xF7 is no letter, 0xFF lies outside
      {"z-a", "Z-a"},
  };
  for (const auto& [Name, Expected] : Cases) EXPECT_EQ(CapitalisePreyName(Name), Expected) << Name;
}

TEST_F(PreyPacketsTest, EachStateReadsItsDataAndTheTrailingRerollTime) {
  game::TPreySlotWire Locked;
  Locked.Slot = 0, Locked.State = 0, Locked.UnlockOption = 1, Locked.FreeRerollTime = 11;
  game::TPreySlotWire Inactive;
  Inactive.Slot = 1, Inactive.State = 1, Inactive.FreeRerollTime = 12;
  game::TPreySlotWire Active;
  Active.Slot = 2, Active.State = 2, Active.Monster = Monster("demon skeleton"), Active.BonusType = 2;
  Active.BonusValue = 25, Active.BonusGrade = 7, Active.TimeLeft = 3600, Active.FreeRerollTime = 0;
  game::TPreySlotWire Selection;
  Selection.Slot = 0, Selection.State = 3, Selection.FreeRerollTime = 5;
  Selection.Monsters = {Monster("rat"), Monster("cave rat", 0)};
  // Takes over slot 0, the two monsters and the reroll time, and adds only the bonus fields that
  // state 4 sends before the list.
  game::TPreySlotWire Change = Selection;
  Change.State = 4, Change.BonusType = 1, Change.BonusValue = 13, Change.BonusGrade = 3;
  game::TPreySlotWire Unknown;
  Unknown.Slot = 1, Unknown.State = 7, Unknown.FreeRerollTime = 99;

  // The flags packet behind each slot works as a guard: if the prey reader took a byte too many or
  // too few, the next packet would start at the wrong place.
  for (const game::TPreySlotWire* Slot : {&Locked, &Inactive})
    Receive({game::PreyData(*Slot), game::IgnoredFlags(1, 2)});
  // Two of the three slots have arrived; the store is complete only once each has been marked as
  // received.
  EXPECT_FALSE(Prey()->isComplete());
  Receive(game::PreyData(Active));
  EXPECT_EQ(Unread(), 0);
  EXPECT_TRUE(Prey()->isComplete());
  // These entries lead to the live slots, so the checks after later packets see the new values
  // without fetching them again. That ends with destroyInstance below.
  const auto Slots = Prey()->getSlots();
  EXPECT_EQ(Slots[0]->getState(), PREY_STATE_LOCKED);
  EXPECT_EQ(Slots[0]->getUnlockOption(), 1);
  EXPECT_EQ(Slots[0]->getFreeRerollTime(), 11);
  EXPECT_EQ(Slots[1]->getState(), PREY_STATE_INACTIVE);
  EXPECT_EQ(Slots[1]->getFreeRerollTime(), 12);
  EXPECT_EQ(Slots[2]->getState(), PREY_STATE_ACTIVE);
  EXPECT_EQ(Slots[2]->getMonster().Name, "Demon Skeleton");
  EXPECT_EQ(Slots[2]->getMonster().OutfitType, w::Rat);
  EXPECT_THAT(Slots[2]->getMonster().Values, ElementsAre(1, 2, 3, 4, 2));
  EXPECT_EQ(Slots[2]->getBonusType(), 2);
  EXPECT_EQ(Slots[2]->getBonusValue(), 25);
  EXPECT_EQ(Slots[2]->getBonusGrade(), 7);
  EXPECT_EQ(Slots[2]->getTimeLeft(), 3600);

  Receive(game::PreyData(Selection));
  ASSERT_EQ(Slots[0]->getState(), PREY_STATE_SELECTION);
  ASSERT_EQ(Slots[0]->getMonsterList().size(), 2u);
  EXPECT_EQ(Slots[0]->getMonsterList()[1].Name, "Cave Rat");
  EXPECT_EQ(Slots[0]->getMonsterList()[1].OutfitType, 0);
  EXPECT_EQ(Slots[0]->getMonsterList()[1].Values[0], 3031);  // the object shown
  Receive(game::PreyData(Change));
  EXPECT_EQ(Slots[0]->getState(), PREY_STATE_SELECTION_CHANGE_MONSTER);
  EXPECT_EQ(Slots[0]->getBonusType(), 1);
  // The packet sends value before grade, while the store's setter takes grade before value. The
  // different numbers 13 and 3 would reveal a swap.
  EXPECT_EQ(Slots[0]->getBonusValue(), 13);
  EXPECT_EQ(Slots[0]->getBonusGrade(), 3);

  // An unknown state carries nothing more; its reroll time still counts.
  TPreyStorage::destroyInstance();
  // The store is new here, so slot 1 still has its default state, inactive, and the 99 can only
  // come from this packet.
  Receive({game::PreyData(Unknown), game::IgnoredFlags(0, 0)});
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(Prey()->getSlots()[1]->getFreeRerollTime(), 99);
  EXPECT_EQ(Prey()->getSlots()[1]->getState(), PREY_STATE_INACTIVE);
}

// Valid slots are 0 to 2. A packet for slot 3 must still be read to its end, monster list and
// times included, or the packets after it would be misread; the store then ignores it without a
// signal.
TEST_F(PreyPacketsTest, ASlotOfThreeChangesNothing) {
  int Signals = 0;
  // The scoped connections disconnect when the vector goes. It is declared after Signals, so it is
  // destroyed first and no handler outlives the counter it refers to.
  std::vector<boost::signals2::scoped_connection> Connections;
  for (const auto& Slot : Prey()->getSlots())
    for (TSignal* S :
         {&Slot->StateChanged, &Slot->FreeRerollChanged, &Slot->TimeLeftChanged, &Slot->MonsterListChanged})
      Connections.emplace_back(S->connect([&] { ++Signals; }));
  game::TPreySlotWire Beyond;
  Beyond.Slot = 3, Beyond.State = 3, Beyond.Monsters = {Monster("rat")}, Beyond.FreeRerollTime = 4;
  Receive({game::PreyData(Beyond), game::PreyTimeLeft(3, 9), game::PreyFreeRerollTime(3, 8)});
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(Signals, 0);
  EXPECT_FALSE(Prey()->isComplete());
}

TEST_F(PreyPacketsTest, TimesPriceAndIgnoredFlagsReadTheirBytes) {
  Receive({game::PreyFreeRerollTime(1, 1200), game::PreyTimeLeft(2, 59), game::PreyRerollPrice(3000000000u),
           game::IgnoredFlags(0xFF, 0xFF)});
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(Prey()->getSlots()[1]->getFreeRerollTime(), 1200);
  EXPECT_EQ(Prey()->getSlots()[2]->getTimeLeft(), 59);
  // The price is kept as a signed 32-bit number, so 3000000000 is stored as -1294967296. The cast
  // back shows that no bit was lost.
  EXPECT_EQ(static_cast<uint32_t>(Prey()->getListRerollPrice()), 3000000000u);
  EXPECT_NE(ReceiveError({0x19, 1}), "no error");
}

TEST_F(PreyPacketsTest, ImbuingDataWithNoneOneAndThreeSlots) {
  int Updates = 0;
  // Counts one update for each complete packet, however many slots it has; after the third packet
  // below it stands at 3.
  boost::signals2::scoped_connection C = Imbuing()->m_UpdateSignal.connect([&] { ++Updates; });
  Receive(game::ImbuingData(w::Vial, {}, {}, {}));
  EXPECT_EQ(Updates, 1);
  EXPECT_EQ(Imbuing()->getItemType(), w::Vial);
  EXPECT_TRUE(Imbuing()->getSlots().empty());
  EXPECT_TRUE(Imbuing()->getGroupNames().empty());

  Receive(game::ImbuingData(w::Rope, {{Imbuement(1, "Vampirism", "Life Leech"), 600, 15000}},
                            {Imbuement(1, "Vampirism", "Life Leech")}, {{w::Vial, 3}}));
  ASSERT_EQ(Imbuing()->getSlots().size(), 1u);
  EXPECT_FALSE(Imbuing()->getSlots()[0].Empty);
  EXPECT_EQ(Imbuing()->getSlots()[0].RemainingTime, 600u);
  EXPECT_EQ(Imbuing()->getSlots()[0].ClearingCost, 15000u);
  const TImbuement Read = Imbuing()->getSlots()[0].Imbuement;
  EXPECT_EQ(Read.Name, "Vampirism");
  EXPECT_EQ(Read.Description, "Vampirism text");
  EXPECT_EQ(Read.Value16, 7);
  EXPECT_EQ(Read.Value32, 70000u);
  EXPECT_FALSE(Read.PremiumOnly);
  ASSERT_EQ(Read.RequiredItems.size(), 2u);
  EXPECT_EQ(Read.RequiredItems[1].Name, "rope");
  EXPECT_EQ(Read.RequiredItems[0].Count, 5u);
  EXPECT_EQ(Read.BasePrice, 1000u);
  EXPECT_EQ(Read.SuccessRate, 50);
  EXPECT_EQ(Read.ProtectionPrice, 4000000000u);

  // The first slot empty: a single flag byte, then two filled ones.
  Receive(
      {game::ImbuingData(
           w::Rope, {{}, {Imbuement(2, "Strike", "Critical"), 59, 1}, {Imbuement(3, "Void", "Mana"), 0, 2}},
           {Imbuement(2, "Strike", "Critical"), Imbuement(3, "Void", "Mana"), Imbuement(4, "Strike II", "Critical")},
           {{w::Vial, 5}, {w::Rope, 0}}),
       game::IgnoredFlags(0, 0)});
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(Updates, 3);
  const auto Slots = Imbuing()->getSlots();
  ASSERT_EQ(Slots.size(), 3u);
  // For an empty slot the reader takes just the flag byte, so the time, the cost and the imbuement
  // keep their default values.
  EXPECT_TRUE(Slots[0].Empty);
  EXPECT_EQ(Slots[0].RemainingTime, 0u);
  EXPECT_EQ(Slots[0].Imbuement.Id, 0u);
  EXPECT_EQ(Slots[1].Imbuement.Name, "Strike");
  EXPECT_TRUE(Slots[1].Imbuement.PremiumOnly);
  EXPECT_EQ(Slots[2].ClearingCost, 2u);
  EXPECT_EQ(Imbuing()->getItem(w::Vial).Count, 5u);
  // An item type the packet did not list is reported with count 0, not as an error.
  EXPECT_EQ(Imbuing()->getItem(w::Torch).Count, 0u);
}

TEST_F(PreyPacketsTest, GroupNamesAndRequiredItems) {
  auto Three = Imbuement(3, "Three", "B");
  // An imbuement that requires nothing, for the case where an empty result still means that all is
  // present.
  Three.Required = {};
  Receive(game::ImbuingData(w::Rope, {},
                            {Imbuement(1, "One", "B"), Imbuement(2, "Two", "A"), Three, Imbuement(4, "Four", "B")},
                            {{w::Rope, 1}, {w::Vial, 4}, {w::Vial, 9}}));
  // Groups come in the order of their first imbuement, each once, not sorted: "B" appears three
  // times but is listed once, ahead of "A".
  EXPECT_THAT(Imbuing()->getGroupNames(), ElementsAre("B", "A"));
  std::vector<std::string> Names;
  for (const TImbuement& I : Imbuing()->getImbuementsOfGroup("B")) Names.push_back(I.Name);
  EXPECT_THAT(Names, ElementsAre("One", "Three", "Four"));
  // The group name must match exactly, including case.
  EXPECT_TRUE(Imbuing()->getImbuementsOfGroup("b").empty());

  struct TCase {
    uint32_t Id;
    std::vector<std::pair<uint16_t, uint32_t>> Owned;  // what the player's records say
    bool AllPresent;
  };
  auto Check = [&](const TCase& Case) {
    // Starts as the opposite of the expected answer, so the check fails if getRequiredItems leaves
    // the flag untouched.
    bool All = !Case.AllPresent;
    std::vector<std::pair<uint16_t, uint32_t>> Got;
    for (const TImbuementItem& Item : Imbuing()->getRequiredItems(Case.Id, All))
      Got.emplace_back(Item.ObjectType, Item.Count);
    EXPECT_EQ(Got, Case.Owned) << Case.Id;
    EXPECT_EQ(All, Case.AllPresent) << Case.Id;
  };
  // The first vial stack counts (4 of 5 needed).
  Check({1, {{w::Vial, 4}, {w::Rope, 1}}, false});
  Check({3, {}, true});
  // An unknown id gives an empty list as well, but with the flag false; only the flag tells it
  // from id 3, which needs nothing.
  Check({99, {}, false});
  Receive(game::ImbuingData(w::Rope, {}, {Imbuement(1, "One", "B")}, {{w::Vial, 5}}));
  Check({1, {{w::Vial, 5}}, false});  // the rope is missing
  Receive(game::ImbuingData(w::Rope, {}, {Imbuement(1, "One", "B")}, {{w::Rope, 2}, {w::Vial, 5}}));
  // The result follows the order of the requirements, vial then rope, although the packet lists
  // the rope first. The count is the number owned, 2, not the one rope needed.
  Check({1, {{w::Vial, 5}, {w::Rope, 2}}, true});
}

TEST_F(PreyPacketsTest, TheImbuingDialogIsQueuedOnlyWithoutAModalWindow) {
  Receive(game::ImbuingData(w::Rope, {}, {}, {}));
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_IMBUING_DIALOG);
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Data1, 0);
  // Emptied so that the count of 0 below proves that the second packet queued nothing.
  GUIMessageQueue.ClearMessages();
  // Any modal window holds the dialog back, not just the imbuing one. TearDown deletes this window
  // through ModalWindow.
  ModalWindow = new CGUIComposite;
  int Updates = 0;
  boost::signals2::scoped_connection C = Imbuing()->m_UpdateSignal.connect([&] { ++Updates; });
  Receive(game::ImbuingData(w::Vial, {{}}, {}, {}));
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 0u);
  // Only the dialog message depends on the modal window; the store takes the new data either way.
  EXPECT_EQ(Updates, 1);
  EXPECT_EQ(Imbuing()->getItemType(), w::Vial);
}

TEST_F(PreyPacketsTest, TheCloseMessageEndsAnOpenImbuingDialogAndTheBoxOverIt) {
  // Without the dialog nothing happens.
  auto* Other = new CGUIComposite;
  ModalWindow = Other;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Receive(game::CloseImbuingWindow());
  // The packet looks at m_OpenDialog, which is still null, so an unrelated modal window stays
  // open.
  EXPECT_EQ(ModalWindow, Other);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // The dialog alone: it ends.
  Imbuing()->m_OpenDialog = Other;
  Receive(game::CloseImbuingWindow());
  // Ending a modal dialog resets the action state but leaves ModalWindow set, so the action state
  // is what shows that the dialog has ended.
  EXPECT_EQ(ModalWindow, Other);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // Under a box: the box goes at once, the dialog ends.
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // Puts a second window over Other. The close packet has to remove that box and end the dialog
  // beneath it, after which ModalWindow is Other again.
  ShowStackedModalDialog(Other, new CGUIComposite);
  ASSERT_TRUE(IsModalDialogStacked());
  Receive(game::CloseImbuingWindow());
  EXPECT_FALSE(IsModalDialogStacked());
  EXPECT_EQ(ModalWindow, Other);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // TearDown deletes Other through ModalWindow; the store must not keep a pointer to it.
  Imbuing()->m_OpenDialog = nullptr;
}

// Tries the kinds in use and the numbers next to them. A kind that belongs to no store still has
// its text read, which the flags packet behind each message confirms, and then the text is
// dropped.
TEST_F(PreyPacketsTest, MessageKindsGoToTheirStores) {
  std::vector<std::string> Imbuings, Preys;
  boost::signals2::scoped_connection A = Imbuing()->m_MessageSignal.connect(
      [&](uint8_t Kind, const std::string& Text) { Imbuings.push_back(std::to_string(Kind) + ":" + Text); });
  boost::signals2::scoped_connection B =
      Prey()->PreyMessage.connect([&](const std::string& Text) { Preys.push_back(Text); });
  // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
  ORVEK_GCC_IGNORE("-Wrestrict")
  for (uint8_t Kind : {0, 1, 2, 3, 4, 9, 10, 11, 12, 19, 20, 21, 22, 255})
    Receive({game::ImbuingOrPreyMessage(Kind, "m" + std::to_string(Kind)), game::IgnoredFlags(0, 0)});
  ORVEK_GCC_RESTORE
  EXPECT_THAT(Imbuings, ElementsAre("0:m0", "1:m1", "2:m2", "3:m3", "10:m10", "11:m11"));
  // The prey signal passes on the text alone, so its handler cannot tell kind 20 from 21.
  EXPECT_THAT(Preys, ElementsAre("m20", "m21"));
}

TEST_F(PreyPacketsTest, ResourceKinds) {
  int Balances = 0, Rerolls = 0;
  boost::signals2::scoped_connection A = Prey()->BalanceChanged.connect([&] { ++Balances; });
  boost::signals2::scoped_connection B = Prey()->BonusRerollsChanged.connect([&] { ++Rerolls; });
  // The amount takes 40 bits, so a balance cut to 32 bits would fail the check.
  Receive(game::ResourceBalance(0, 0xFFFFFFFFFFull));
  EXPECT_EQ(PlayerData.BankBalance, 0xFFFFFFFFFFull);
  EXPECT_EQ(Balances, 1);
  Receive(game::ResourceBalance(1, 1234));
  EXPECT_EQ(PlayerData.Gold, 1234u);
  EXPECT_EQ(Balances, 2);
  Receive(game::ResourceBalance(10, 0x1700000005ull));  // the low 32 bits
  EXPECT_EQ(Prey()->getBonusRerolls(), 5);
  EXPECT_EQ(Rerolls, 1);
  // Kind 2 has no meaning to the reader: its eight amount bytes are consumed, but neither balance
  // changes and no signal fires.
  Receive({game::ResourceBalance(2, 77), game::IgnoredFlags(0, 0)});
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(Balances, 2);
  EXPECT_EQ(PlayerData.BankBalance, 0xFFFFFFFFFFull);
  EXPECT_EQ(PlayerData.Gold, 1234u);
}

TEST_F(PreyPacketsTest, ImbuingDataCutShortLeavesTheStoreAsItWas) {
  // Gives the store a known content, the torch with one empty slot, which must survive every
  // broken packet below.
  Receive(game::ImbuingData(w::Torch, {{}}, {}, {}));
  GUIMessageQueue.ClearMessages();
  int Updates = 0;
  boost::signals2::scoped_connection C = Imbuing()->m_UpdateSignal.connect([&] { ++Updates; });
  const TBytes Whole = game::ImbuingData(w::Rope, {{}, {Imbuement(2, "Strike", "Critical"), 59, 1}},
                                         {Imbuement(3, "Void", "Mana")}, {{w::Vial, 5}});
  // Cuts the packet at each possible length. Even the longest cut fails, because the item list
  // comes last and the store and the queue are touched only after it has been read in full.
  for (size_t Length = 1; Length < Whole.size(); ++Length) {
    SCOPED_TRACE(Length);
    EXPECT_NE(ReceiveError(TBytes(Whole.begin(), Whole.begin() + static_cast<long>(Length))), "no error");
  }
  EXPECT_EQ(Updates, 0);
  EXPECT_EQ(Imbuing()->getItemType(), w::Torch);
  EXPECT_EQ(Imbuing()->getSlots().size(), 1u);
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 0u);
  // Counts far beyond the bytes: an error, not an allocation.
  TBytes Huge = game::ImbuingData(w::Rope, {}, {}, {});
  // With no items the packet ends in its 32-bit item count, so these four bytes raise it from 0 to
  // 4294967295. Reading the first item then runs out of data.
  Huge[Huge.size() - 4] = Huge[Huge.size() - 3] = Huge[Huge.size() - 2] = Huge[Huge.size() - 1] = 0xFF;
  EXPECT_NE(ReceiveError(Huge), "no error");
  EXPECT_EQ(Imbuing()->getItemType(), w::Torch);
}

TEST_F(PreyPacketsTest, APreyStateCutInItsTrailingTimeKeepsTheStateUnreceived) {
  game::TPreySlotWire Active;
  Active.Slot = 1, Active.State = 2, Active.Monster = Monster("rat"), Active.BonusType = 0, Active.FreeRerollTime = 3;
  const TBytes Whole = game::PreyData(Active);
  // Drops one byte of the two-byte reroll time at the end. By then the active state has already
  // been stored, as prey data goes in piece by piece, unlike imbuing data; the reroll time stays 0
  // instead of 3.
  EXPECT_NE(ReceiveError(TBytes(Whole.begin(), Whole.end() - 1)), "no error");
  EXPECT_EQ(Prey()->getSlots()[1]->getState(), PREY_STATE_ACTIVE);
  EXPECT_EQ(Prey()->getSlots()[1]->getFreeRerollTime(), 0);
}

}  // namespace

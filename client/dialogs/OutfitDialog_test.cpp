// The outfit dialog: the lists built from the offer (add-on masks, no match,
// no mounts), wrapping, the palette, the add-on boxes, the set-outfit bytes
// and the store buttons; an offer without outfits opens nothing.
#include <gmock/gmock.h>

#include "dialogs/DialogFixture.h"
#include "dialogs/DialogsSelectOutfit.h"
#include "protocol/MessagePayloads.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/PreyWire.h"

namespace {

namespace game = tools::game;
namespace w = tools::dat::world;

class OutfitDialogTest : public GameDialogFixture {
 protected:
  // Human (two add-ons), Rat (none) and the walker; two mounts.
  static TOutfitData* Offer(uint16_t Current = w::Human, uint8_t Addons = 2, bool Mounts = true) {
    auto* Data = new TOutfitData;
    Data->OutfitType = Current;
    Data->Head = 10, Data->Primary = 20, Data->Secondary = 30, Data->Detail = 132;
    Data->Addons = Addons;
    Data->MountType = 2;
    Data->Outfits = {{w::Human, "Citizen", 7}, {w::Rat, "Rat", 7}, {w::WalkerOnly, "Walker", 1}};
    if (Mounts) Data->Mounts = {{1, "Horse", 0}, {2, "Bear", 0}};
    return Data;
  }
  CSelectOutfitDialog* Open(TOutfitData* Data) {
    TDialogAccess::Open(MSG_SELECT_OUTFIT_DIALOG, MessageWord(Data));
    return Content<CSelectOutfitDialog>();
  }
  std::optional<game::TSetOutfit> SentOutfit() {
    const auto Sent = Commands();
    if (Sent.size() != 1) return std::nullopt;
    return game::DecodeSetOutfit(Sent[0]);
  }
  static std::vector<std::pair<bool, bool>> Boxes(CSelectOutfitDialog* D) {
    std::vector<std::pair<bool, bool>> Out;
    for (CGUICheckbox* Box : D->m_AddOnBoxes) Out.emplace_back(Box->Enabled, Box->isChecked());
    return Out;
  }
};

TEST_F(OutfitDialogTest, TheListsTakeTheMasksAndTheCurrentChoice) {
  CSelectOutfitDialog* D = Open(Offer());
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(Caption(), "Select Outfit");
  EXPECT_EQ(D->getWidth(), 461);
  EXPECT_EQ(D->getHeight(), 267);
  EXPECT_EQ(D->m_OutfitAddOns, (std::vector<int>{3, 0, 1 & GetOutfitAddOnMask(w::WalkerOnly)}));
  EXPECT_EQ(D->m_SelectedOutfit, 0);
  EXPECT_EQ(D->m_AddOns, 2);
  EXPECT_EQ(Boxes(D), (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, false}}));
  EXPECT_EQ(D->m_SelectedMount, 1);
  EXPECT_EQ(D->m_MountName->getFullText(), "Bear");
  EXPECT_EQ(D->m_OutfitName->getFullText(), "Citizen");
  Click(Frame()->OkButton);
  const auto Sent = SentOutfit();
  ASSERT_TRUE(Sent);
  EXPECT_EQ(Sent->Type, w::Human);
  EXPECT_EQ(std::vector<int>(Sent->Colors, Sent->Colors + 4), (std::vector<int>{10, 20, 30, 132}));
  EXPECT_EQ(Sent->Addons, 2);
  EXPECT_EQ(Sent->Mount, 2);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(OutfitDialogTest, NoMatchAndNoMounts) {
  CSelectOutfitDialog* D = Open(Offer(99, 3, false));
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->m_SelectedOutfit, 0);
  EXPECT_EQ(D->m_AddOns, 0);
  EXPECT_EQ(D->m_MountName->getFullText(), "No Mount");
  EXPECT_EQ(D->m_MountCount, 1);
  Fire(D, 4);
  EXPECT_EQ(D->m_SelectedMount, 0);
  Fire(D, 1);
  const auto Sent = SentOutfit();
  ASSERT_TRUE(Sent);
  EXPECT_EQ(Sent->Mount, 0);
  EXPECT_EQ(Sent->Addons, 0);
}

TEST_F(OutfitDialogTest, ArrowsWrapAndAnOutfitChangeTakesAllItsAddOns) {
  CSelectOutfitDialog* D = Open(Offer(w::Rat, 0));
  ASSERT_EQ(D->m_SelectedOutfit, 1);
  EXPECT_EQ(Boxes(D), (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}, {false, false}}));
  Fire(D, 5);
  Fire(D, 5);  // past the first: the last
  EXPECT_EQ(D->m_SelectedOutfit, 2);
  Fire(D, 6);
  EXPECT_EQ(D->m_SelectedOutfit, 0);
  EXPECT_EQ(D->m_OutfitDisplay->OutfitType, w::Human);
  EXPECT_EQ(D->m_AddOns, 3);
  EXPECT_EQ(D->m_OutfitDisplay->AddOns, 3);
  EXPECT_EQ(Boxes(D), (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}, {false, false}}));
  EXPECT_EQ(D->m_OutfitName->getFullText(), "Citizen");
  // Unticking the first box drops its bit.
  D->m_AddOnBoxes[0]->setChecked(false);
  Fire(D, 3000);
  EXPECT_EQ(D->m_AddOns, 2);
  // The last mount's next is the first.
  EXPECT_EQ(D->m_SelectedMount, 1);
  Fire(D, 4);
  EXPECT_EQ(D->m_SelectedMount, 0);
  EXPECT_EQ(D->m_MountDisplay->OutfitType, 1);
  Fire(D, 3);
  EXPECT_EQ(D->m_SelectedMount, 1);
  Fire(D, 1);
  const auto Sent = SentOutfit();
  ASSERT_TRUE(Sent);
  EXPECT_EQ(Sent->Addons, 2);
}

TEST_F(OutfitDialogTest, ThePaletteColoursTheChosenPart) {
  CSelectOutfitDialog* D = Open(Offer());
  ASSERT_EQ(D->m_PaletteButtons.size(), 133u);
  EXPECT_EQ(D->m_PaletteButtons[0]->getRect().x, 212);
  EXPECT_EQ(D->m_PaletteButtons[20]->getRect(),
            (TRect{212 + 13, 13, D->m_PaletteButtons[20]->getWidth(), D->m_PaletteButtons[20]->getHeight()}));
  const TRGBColor Expected = MakeOutfitColor(57);
  EXPECT_EQ(static_cast<CGUIColoredButton*>(D->m_PaletteButtons[57])->Color, Expected);
  // Head is chosen at the start, the palette marks its colour.
  EXPECT_EQ(D->m_PartGroup.Current, D->m_PartButtons[0]);
  EXPECT_EQ(D->m_PaletteGroup.Current, D->m_PaletteButtons[10]);
  Click(D->m_PartButtons[1]);
  EXPECT_EQ(D->m_SelectedPart, 1);
  EXPECT_EQ(D->m_PaletteGroup.Current, D->m_PaletteButtons[20]);
  Click(D->m_PaletteButtons[57]);
  EXPECT_EQ(D->m_OutfitDisplay->Colors[1], 57);
  Click(D->m_PartButtons[3]);
  EXPECT_EQ(D->m_PaletteGroup.Current, D->m_PaletteButtons[132]);
  Fire(D, 2140);  // beyond the palette: no button marks it
  Fire(D, 1003);
  EXPECT_EQ(D->m_PaletteGroup.Current, nullptr);
  Fire(D, 1);
  const auto Sent = SentOutfit();
  ASSERT_TRUE(Sent);
  EXPECT_EQ(Sent->Colors[1], 57);
  EXPECT_EQ(Sent->Colors[3], 140);
}

TEST_F(OutfitDialogTest, StoreButtonsOpenTheStoreWithTheirReasons) {
  for (const auto& [Event, Reason] : {std::pair{4000, 3}, std::pair{5000, 4}}) {
    Open(Offer());
    Commands();
    Fire(Content<CSelectOutfitDialog>(), Event);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    const auto Sent = Commands();
    ASSERT_EQ(Sent.size(), 1u);
    const auto Store = game::DecodeStoreCommand(Sent[0]);
    ASSERT_TRUE(Store);
    EXPECT_EQ(Store->Byte, Reason);
    Pass();
  }
}

TEST_F(OutfitDialogTest, AnOfferWithoutOutfitsOpensNothingAndTheNextDialogOpens) {
  auto* Empty = new TOutfitData;
  Empty->Mounts = {{1, "Horse", 0}};
  GUIMessageQueue.PushMessage({MSG_SELECT_OUTFIT_DIALOG, MessageWord(Empty), 0});
  GUIMessageQueue.PushMessage(MessageBoxMessage("Next", "x"));
  ProcessGUIMessage();
  EXPECT_EQ(Caption(), "Next");
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_EQ(ErrorOf([] { OpenSelectOutfitDialog(nullptr); }).find("Data!=NULL") != std::string::npos, true);
}

}  // namespace

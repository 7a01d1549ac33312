#include "sidepanel/ContentWindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sidepanel/SidePanelFixture.h"

namespace {

using namespace sidepanel_test;

using protocol_test::TBytes;
using ::testing::HasSubstr;
namespace game = tools::game;
namespace w = tools::dat::world;

TEST_F(SidePanelTest, TheFactoriesBuildTheirTitledWindows) {
  struct TCase {
    int Id;
    const char* Title;
    int Icon;
    bool Resizable;
    int Height;
  };
  const TCase Cases[] = {
      {SKILLS_WINDOW, "Skills", 182, true, -1},       {BATTLE_WINDOW, "Battle", 184, true, 57},
      {TRADE_WINDOW, "Trade", 185, true, 97},         {VIP_WINDOW, "VIP", 183, true, 19 + 38},
      {NPCTRADE_WINDOW, "NPC Trade", 185, true, 161}, {UNJUSTPOINTS_WINDOW, "Unjustified Points", 187, false, 71},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    std::unique_ptr<CContentWindow> W(CreateContentWindow(Case.Id));
    EXPECT_EQ(W->Identifier, Case.Id);
    EXPECT_EQ(TitleOf(*W), Case.Title);
    EXPECT_EQ(SkinOf(W->Icon), Case.Icon);
    EXPECT_EQ(W->GripResizer != nullptr, Case.Resizable);
    EXPECT_EQ(W->getWidth(), 176);
    // The skills window opens showing all of its lines.
    const int Height = Case.Height >= 0 ? Case.Height : 19 + W->getBody()->getMaximumHeight();
    EXPECT_EQ(W->getHeight(), Height);
    // Close and minimise talk to the frame.
    EXPECT_EQ(W->CloseButton->EventTarget.Target, W.get());
    EXPECT_EQ(W->CloseButton->EventTarget.EventID, 10);
    EXPECT_EQ(W->MinimizeButton->EventTarget.EventID, 9);
    EXPECT_EQ(W->CloseButton->getRect(), (TRect{176 - 15, 2, 12, 12}));
  }
  EXPECT_THAT(protocol_test::TProtocolTest::MessageOf([] { CreateContentWindow(11); }),
              HasSubstr("unknown identifier"));
  // A container: its name, the sprite of its icon, and the extra button,
  // which talks to the body.
  EXPECT_THAT(protocol_test::TProtocolTest::MessageOf([] { CreateContainerWindow(4); }),
              HasSubstr("ContainerView != NULL"));
  TContainerViewManager::getInstance()->OpenView(4, TObjectInstance(w::Backpack, 0), "bag", true, true, false, 8, 0, 0);
  std::unique_ptr<CContentWindow> Bag(CreateContainerWindow(4));
  EXPECT_EQ(Bag->Identifier, CONTAINER_WINDOW + 4);
  EXPECT_EQ(TitleOf(*Bag), "bag");
  EXPECT_NE(dynamic_cast<CGUISpriteResizer*>(Bag->Icon), nullptr);
  EXPECT_EQ(Bag->ExtraButton->EventTarget.Target, Bag->Body);
  EXPECT_EQ(Bag->ExtraButton->EventTarget.EventID, 3);
  TContainerViewManager::getInstance()->CloseAllViews();
}

TEST_F(SidePanelTest, TheInventoryAreasHoldTheirInnerWindows) {
  std::unique_ptr<CBaseInventoryWidget> Big(CreateInventoryArea(MainWindow));
  EXPECT_EQ(Big->getRect(), (TRect{0, 0, 176, 181}));
  EXPECT_EQ(Big->getCombatButtonWindow()->getRect(), (TRect{124, 4, 43, 190}));
  // As high as the inbox button and 4 more: to the area's bottom.
  EXPECT_EQ(Big->getStoreButtonWindow()->getRect(), (TRect{0, 164, 176, 17}));
  EXPECT_TRUE(Big->getCombatButtonWindow()->isChild(Big->getCombatButtonWindow()->ExpertToggle));
  std::unique_ptr<CBaseInventoryWidget> Small(CreateSmallInventoryArea(MainWindow));
  auto& S = static_cast<CSmallInventoryWindow&>(*Small);
  EXPECT_EQ(S.getRect(), (TRect{0, 0, 176, 78}));
  EXPECT_EQ(S.getCombatButtonWindow()->getRect(), (TRect{56, 4, 111, 62}));
  EXPECT_EQ(S.getStoreButtonWindow()->OffsetY, 61);
  EXPECT_FALSE(S.getCombatButtonWindow()->isChild(S.getCombatButtonWindow()->ExpertToggle));
  EXPECT_EQ(S.ExpertButton->EventTarget.Target, S.getCombatButtonWindow());
  EXPECT_EQ(S.ExpertButton->EventTarget.EventID, 117);
  // The "E" follows the server's flag.
  GameLoginValues.ExpertPvpAllowed = false;
  S.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_FALSE(S.ExpertButton->Enabled);
}

TEST_F(SidePanelTest, TheBarButtonsLookPressedWhileTheirWindowIsOpen) {
  CButtonWindow* Bar = MainWindow->getCommandButtonWindow();
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->getRect().height, 26);
  // The bar's buttons report to the main window, which toggles the windows.
  ClickOn(*MainWindow, Bar->SkillsButton);
  ClickOn(*MainWindow, Bar->UnjustPointsButton);
  EXPECT_TRUE(MainWindow->DialogWindow->hasContentWindow(SKILLS_WINDOW));
  EXPECT_TRUE(MainWindow->DialogWindow->hasContentWindow(UNJUSTPOINTS_WINDOW));
  MainWindow->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(Bar->SkillsButton->ButtonUp, 149);
  EXPECT_EQ(Bar->UnjustPointsButton->ButtonUp, 153);
  EXPECT_EQ(Bar->BattleButton->ButtonUp, 140);
  // Closed by its own close button: the normal look on the next frame.
  auto* Skills = static_cast<CContentWindow*>(MainWindow->DialogWindow->FindContentWindow(SKILLS_WINDOW));
  ClickOn(*MainWindow, Skills->CloseButton);
  MainWindow->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(Bar->SkillsButton->ButtonUp, 148);
  EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(SKILLS_WINDOW));
  // The bar's help covers the bar.
  HelpAnchor = TRect{};
  EXPECT_TRUE(Bar->handleHelpRequest(3, 3));
  EXPECT_EQ(HelpContext, HELP_CONTROL_BUTTONS);
}

TEST_F(SidePanelTest, EveryCombatChangeSendsOneTacticsCommand) {
  CCombatButtonWindow& C = Combat();
  EXPECT_EQ(C.AttackGroup.Current, C.BalancedButton);
  EXPECT_EQ(C.ChaseGroup.Current, C.StandButton);
  EXPECT_EQ(Press(C.OffensiveButton), (std::vector<TBytes>{Tactics(1, 0, 1, 0)}));
  EXPECT_EQ(Press(C.ChaseButton), (std::vector<TBytes>{Tactics(1, 1, 1, 0)}));
  EXPECT_EQ(Press(C.SecureButton), (std::vector<TBytes>{Tactics(1, 1, 0, 0)}));
  EXPECT_EQ(Settings.AttackMode, 1);
  EXPECT_FALSE(Settings.SecureMode);
  // The experts: hidden until the toggle shows them.
  EXPECT_FALSE(C.isChild(C.RedFistButton));
  EXPECT_TRUE(Press(C.ExpertToggle).empty());
  EXPECT_TRUE(C.isChild(C.RedFistButton));
  // From Dove at (0, 96) to Red Fist's far corner, (23, 118) and its 20 x 20.
  EXPECT_EQ(C.ExpertArea, (TRect{0, 96, 43, 42}));
}

TEST_F(SidePanelTest, RefusedPvPModesOnlyShowTheirTexts) {
  CCombatButtonWindow& C = Combat();
  Press(C.ExpertToggle);
  // Without a vocation only dove mode.
  PlayerData.Vocation = 0;
  for (CGUIButton* Button : {C.WhiteHandButton, C.YellowHandButton, C.RedFistButton}) {
    EXPECT_TRUE(Press(Button).empty());
    EXPECT_STREQ(GetStatusMessage(), "Sorry, only dove mode allowed without a vocation.");
    EXPECT_EQ(C.ExpertGroup.Current, C.DoveButton);
  }
  // A knight: yellow hand goes out; red fist not with a black skull.
  PlayerData.Vocation = 1;
  EXPECT_EQ(Press(C.YellowHandButton), (std::vector<TBytes>{Tactics(2, 0, 1, 2)}));
  AssignCreatureSlot(0, protocol_test::PLAYER_ID)->PKFlag = 5;
  SetStatusMessage(nullptr);
  EXPECT_TRUE(Press(C.RedFistButton).empty());
  EXPECT_STREQ(GetStatusMessage(), "Sorry, not possible due to excessive player killing.");
  EXPECT_EQ(C.ExpertGroup.Current, C.YellowHandButton);
  EXPECT_EQ(Settings.PvPMode, 2);
}

TEST_F(SidePanelTest, HidingTheExpertsInRedFistSendsDove) {
  CCombatButtonWindow& C = Combat();
  PlayerData.Vocation = 3;
  Press(C.ExpertToggle);
  EXPECT_EQ(Press(C.RedFistButton), (std::vector<TBytes>{Tactics(2, 0, 1, 3)}));
  EXPECT_EQ(Press(C.ExpertToggle), (std::vector<TBytes>{Tactics(2, 0, 1, 0)}));
  EXPECT_FALSE(C.isChild(C.RedFistButton));
  EXPECT_EQ(C.ExpertArea, TRect{});
  // Hiding them in dove mode sends nothing.
  Press(C.ExpertToggle);
  EXPECT_TRUE(Press(C.ExpertToggle).empty());
  // The stop button reports to the main window, which sends the stop.
  AttackTarget = 7;
  EXPECT_EQ(Press(C.FirstChild), (std::vector<TBytes>{{0xBE}}));
  EXPECT_EQ(AttackTarget, 0u);
}

TEST_F(SidePanelTest, ATacticsPacketPressesTheButtonsAndAModeOutOfRangePressesNone) {
  Settings.ExpertMode = true;
  Receive(game::SetTacticsPacket(3, 1, 0, 2));
  CCombatButtonWindow& C = Combat();
  EXPECT_EQ(C.AttackGroup.Current, C.DefensiveButton);
  EXPECT_EQ(C.ChaseGroup.Current, C.ChaseButton);
  EXPECT_TRUE(C.SecureButton->Checked);
  EXPECT_EQ(C.ExpertGroup.Current, C.YellowHandButton);
  EXPECT_TRUE(Sent().empty());
  // Out of range: no button of the group is pressed, and drawing is fine.
  Receive(game::SetTacticsPacket(7, 9, 1, 200));
  EXPECT_EQ(C.AttackGroup.Current, nullptr);
  EXPECT_EQ(C.ChaseGroup.Current, nullptr);
  EXPECT_EQ(C.ExpertGroup.Current, nullptr);
  MainWindow->draw(SCREEN_SURFACE, 0, 0);
  // An "AttackMode" out of range from the settings builds a window with
  // none pressed either.
  Settings.AttackMode = -4;
  MainWindow->minimizeInventory(false);
  EXPECT_EQ(Combat().AttackGroup.Current, nullptr);
  EXPECT_EQ(Combat().ChaseGroup.Current, nullptr);
}

TEST_F(SidePanelTest, TheStoreQuestionInAFightEndsAfter30SecondsPast24Days) {
  platform::sys::FakeClock Clock;
  Clock.setMilliseconds(GetProgramStartTime() + (int64_t{1} << 31) + 5);
  PlayerData.ConditionFlags = 0x80;
  CStoreButtonWindow& S = Store();
  // The store button deletes itself with its click (the question takes its
  // place); ASan watches that it goes only afterwards.
  ClickOn(S, S.StoreButton);
  EXPECT_TRUE(S.Confirming);
  EXPECT_EQ(S.StoreButton, nullptr);
  EXPECT_EQ(S.ConfirmStart, (int64_t{1} << 31) + 5);
  EXPECT_TRUE(Sent().empty());
  Clock.advanceMilliseconds(30000);
  S.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_TRUE(S.Confirming);
  Clock.advanceMilliseconds(1);
  S.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_FALSE(S.Confirming);
  EXPECT_NE(S.StoreButton, nullptr);
  EXPECT_TRUE(Sent().empty());
  // "No" brings the buttons back; "Yes" opens the store with the deep link.
  ClickOn(S, S.StoreButton);
  ClickOn(S, S.FirstChild);  // "No", added last
  EXPECT_FALSE(S.Confirming);
  EXPECT_TRUE(Sent().empty());
  TPremiumManager::getInstance()->StartReminder(3);
  EXPECT_TRUE(S.Highlighted);
  ClickOn(S, S.StoreButton);
  ClickOn(S, S.FirstChild->Next);  // "Yes"
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xFA, 3, 0, 0}}));
  EXPECT_FALSE(S.Confirming);
  EXPECT_FALSE(S.Highlighted);
  EXPECT_EQ(TPremiumManager::getInstance()->getStoreLink(), 0);
  // Out of a fight the store opens at once.
  PlayerData.ConditionFlags = 0;
  ClickOn(S, S.StoreButton);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xFA, 0, 0, 0}}));
}

TEST_F(SidePanelTest, TheInboxButtonUsesTheStoreInbox) {
  TContainerViewManager::getInstance()->OpenView(0, TObjectInstance(w::Backpack, 0), "bag", false, true, false, 8, 0,
                                                 0);
  GetInventoryObject(11) = TObjectInstance(w::Backpack, 0);
  CStoreButtonWindow& S = Store();
  ClickOn(S, S.FirstChild);  // the inbox button, added last
  const TBytes Use{0x82, 0xFF, 0xFF, 11, 0, 0, uint8_t(w::Backpack & 0xFF), uint8_t(w::Backpack >> 8), 0, 1};
  EXPECT_EQ(Sent(), std::vector<TBytes>{Use});
  TContainerViewManager::getInstance()->CloseAllViews();
}

TEST_F(SidePanelTest, TheStoreHighlightEndsAtItsTime) {
  platform::sys::FakeClock Clock;
  Clock.setMilliseconds(GetProgramStartTime() + (int64_t{1} << 32));
  CStoreButtonWindow& S = Store();
  S.startHighlight(1000);
  EXPECT_EQ(S.StoreButton->ButtonUp, 415);
  EXPECT_EQ(S.StoreButton->getRect(), (TRect{29, 1, 66, 15}));
  Clock.advanceMilliseconds(1001);
  S.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_FALSE(S.Highlighted);
  EXPECT_EQ(S.StoreButton->getRect(), (TRect{30, 2, 64, 13}));
  // Not while asking.
  PlayerData.ConditionFlags = 0x80;
  ClickOn(S, S.StoreButton);
  S.startHighlight(1000);
  EXPECT_FALSE(S.Highlighted);
}

TEST_F(SidePanelTest, AFreeAccountsPremiumWindowCannotBeMovedOrClosed) {
  SetPlayerPremium(false, 0);
  TPremiumManager::getInstance()->SetTriggers({1, 2});
  ShowPremiumWindow();
  auto* Premium = static_cast<CPremiumWindow*>(MainWindow->DialogWindow->FindContentWindow(PREMIUM_WINDOW));
  ASSERT_NE(Premium, nullptr);
  EXPECT_TRUE(Premium->IsMinimized);
  EXPECT_FALSE(Premium->CloseButton->Enabled);
  EXPECT_FALSE(Premium->isRemovable());
  MainWindow->openContentWindow(SKILLS_WINDOW);
  CDialogWindow& Column = *MainWindow->DialogWindow;
  const int Y = Premium->OffsetY;
  // A press on its bar starts no drag, the close button closes nothing.
  Column.handleLeftButtonDown(60, Y + 5, 0);
  EXPECT_FALSE(Premium->Dragging);
  Column.handleMouseMove(60, Y + 200);
  Column.handleLeftButtonUp(60, Y + 200, 0);
  EXPECT_EQ(Premium->OffsetY, Y);
  ClickOn(Column, Premium->CloseButton);
  EXPECT_TRUE(MainWindow->DialogWindow->hasContentWindow(PREMIUM_WINDOW));
  // Shrinking the column deletes the skills window, not this one.
  Column.setSize(176, 30);
  EXPECT_TRUE(Column.hasContentWindow(PREMIUM_WINDOW));
  EXPECT_FALSE(Column.hasContentWindow(SKILLS_WINDOW));
}

TEST_F(SidePanelTest, ThePremiumBodyListsItsFeatures) {
  TPremiumManager::getInstance()->SetTriggers({});
  CPremiumWindowBody Empty;
  EXPECT_EQ(Empty.getHeight(), 50);
  TPremiumManager::getInstance()->SetTriggers({1, 2});
  CPremiumWindowBody Two;
  int Lines = 0;
  for (CGUIComponent* Part = Two.FirstChild; Part != nullptr; Part = Part->Next)
    if (dynamic_cast<CGUIDecorateLine*>(Part) != nullptr) {
      ++Lines;
      EXPECT_EQ(Part->getWidth(), 166);
      EXPECT_EQ(Part->getHeight(), 2);
    }
  EXPECT_EQ(Lines, 1);
  EXPECT_EQ(Two.getHeight(), std::max(50, Two.ContentHeight));
  // "{0}": the whole days left, 0 after the end, "unlimited" for an end
  // before the time it arrived.
  static const TPremiumTrigger DaysLeft{"{0} days left", 0};
  platform::sys::FakeClock Clock(1000000000ULL, 1800000000LL * 1000000000LL);
  const auto Text = [](CPremiumWindowBody& Body) {
    return static_cast<CGUITextRectangle*>(Body.FirstChild)->getFullText();
  };
  SetPlayerPremium(true, 1800000000LL + 3 * 86400 + 5);
  Two.setFeatures({&DaysLeft});
  EXPECT_EQ(Text(Two), "3 days left");
  // Without an icon the text starts at x 4.
  EXPECT_EQ(Two.FirstChild->OffsetX, 4);
  SetPlayerPremium(false, 1700000000LL);
  Two.setFeatures({&DaysLeft});
  EXPECT_EQ(Text(Two), "0 days left");
  SetPlayerPremium(true, 100);
  Two.setFeatures({&DaysLeft});
  EXPECT_EQ(Text(Two), "unlimited days left");
}

TEST_F(SidePanelTest, TheUnjustifiedPointsFollowTheirPackets) {
  AssignCreatureSlot(0, protocol_test::PLAYER_ID)->PKFlag = 5;
  MainWindow->openContentWindow(UNJUSTPOINTS_WINDOW);
  auto* Body = SideBody<CUnjustPointsWindowBody>(UNJUSTPOINTS_WINDOW);
  ASSERT_NE(Body, nullptr);
  game::TUnjustPointsPacket Points;
  Points.ProgressDay = 50;
  Points.OpenDay = 3;
  Points.ProgressWeek = 120 - 20;
  Points.OpenWeek = 2;
  Points.ProgressMonth = 7;
  Points.OpenMonth = 1;
  Points.SkullDays = 12;
  Receive({game::UnjustifiedPoints(Points), game::PvpSituations(4)});
  EXPECT_EQ(Body->OpenText->getFullText(), "Open: 4");
  EXPECT_EQ(Body->Bars[0]->Value, 50);
  EXPECT_EQ(Body->Bars[1]->Value, 100);
  const int Fills[3] = {445, 446, 447};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Body->Bars[i]->FillSkin, Fills[i]);
    EXPECT_EQ(Body->Bars[i]->RightSkin, 301);  // black skull
  }
  EXPECT_EQ(SkinOf(Body->SkullIcon), 301);
  EXPECT_EQ(Body->SkullTime->getFullText(), "12 days");
  EXPECT_EQ(Body->Bars[1]->getHoverText(1), "UPs gained in 7 days. 1 full kill left.");
  EXPECT_EQ(Body->Bars[2]->getHoverText(0), "UPs gained in 30 days. 0 full kills left.");
  // A yellow skull: no skull display, red skulls at the bars' ends.
  GetCreature(protocol_test::PLAYER_ID)->PKFlag = 1;
  Points.SkullDays = 1;
  Receive(game::UnjustifiedPoints(Points));
  EXPECT_EQ(Body->SkullIcon, nullptr);
  EXPECT_EQ(Body->Bars[0]->RightSkin, 300);
  GetCreature(protocol_test::PLAYER_ID)->PKFlag = 4;
  Receive(game::PvpSituations(0));
  EXPECT_EQ(Body->SkullTime->getFullText(), "1 day");
  EXPECT_THAT(MessageOf([&] { Body->Bars[0]->setBarColor(3); }), HasSubstr("Invalid bar color"));
}

}  // namespace

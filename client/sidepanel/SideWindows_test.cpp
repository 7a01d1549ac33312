// The VIP list, the skills window and the automap window with their menus,
// and the NPC wares menu: drawn on a recording surface with the standard
// pictures, driven through their mouse handlers on a fake clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/RecordingSurface.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "protocol/Commands.h"
#include "shell/GameControl.h"
#include "shell/GameScreenFixture.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/SideMenus.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Markers.h"
#include "world/Player.h"

namespace {

using protocol_test::TBytes;
namespace game = tools::game;

// Lists the menu's children in order. A child that is not an action, such as a separator, appears
// as "-", so positions in the result match positions in the menu.
std::vector<std::string> Entries(CGUIComposite& Menu) {
  std::vector<std::string> Out;
  for (CGUIComponent* Child = Menu.getFirstChild(); Child != nullptr; Child = Child->getNext())
    if (auto* Entry = dynamic_cast<CGUIContextMenuAction*>(Child))
      Out.push_back(Entry->Text);
    else
      Out.push_back("-");
  return Out;
}

bool Same(TRGBColor A, TRGBColor B) { return A.Red == B.Red && A.Green == B.Green && A.Blue == B.Blue; }

class SideWindowsTest : public shell_test::TGameScreenTest {
 protected:
  void SetUp() override {
    TGameScreenTest::SetUp();
    // Every test starts from the default settings, whatever ran before.
    SetDefaultSettings();
    // The rectangles outlive a single test, so they are made only when none exist yet;
    // StandardPictures below comes after them.
    if (Skins == nullptr) InitGuiImageRects();
    // The standard pictures, loaded anew: the windows draw their skins.
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
    LoadPictureFile();
    tools::gfx::SpriteFile Sprites;
    Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {10, 10, 10}, {1, 2, 3}));
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false), tools::gfx::EncodeSprites(Sprites));
    // The maker hands out this one object, and the test keeps the pointer to read the recorded
    // calls. It must not be used after SurfaceExitInstance in TearDown.
    Surface = new CRecordingSurface;
    SetSurfaceMaker([this](int) { return Surface; });
    LoadSpriteFile();
    InitVideoCaches();
    ShowGameScreen();
    TBuddyManager::getInstance().clear();
    TBuddyManager::getInstance().HideOffline = false;
    // Taken after ShowGameScreen, so whatever showing the screen changed in the settings is part
    // of what TearDown restores.
    Saved = Settings;
    SetTooltipText("");
    GUIMessageQueue.ClearMessages();
    // Discards what the setup sent; the next call returns only what the test itself caused.
    Sent();
  }
  void TearDown() override {
    TBuddyManager::getInstance().clear();
    TBuddyManager::getInstance().HideOffline = false;
    Settings = Saved;
    PlayerData = TPlayerData{};
    AutomapHighlightUntil = 0;
    SetTooltipText("");
    GUIMessageQueue.ClearMessages();
    // The game screen goes before the surface it draws on; the maker is reset last, as it holds a
    // pointer to this test object.
    TGameScreenTest::TearDown();
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
  }
  // What a command sends, for comparison with what a window sent.
  template <typename F>
  std::vector<TBytes> SentBy(F Command) {
    // Drops earlier traffic first, so the result holds the bytes of Command alone. Call it before
    // the action under test, or that action's bytes are lost.
    Sent();
    Command();
    return Sent();
  }
  static TBuddyData& AddBuddy(uint32_t Id, const char* Name, int State, int Type = 0) {
    TBuddyData& Entry = TBuddyManager::getInstance().getOrAddBuddy(Id);
    Entry.Name = Name;
    Entry.Type = uint8_t(Type);
    Entry.NotifyLogin = true;
    Entry.setState(State, false);
    // The tests address buddies by row, so the order must be brought up to date after each change.
    TBuddyManager::getInstance().sortBuddies();
    return Entry;
  }
  // The message the window posted, taken from the queue.
  static CMessageQueue::TMessageData TakeMessage() {
    CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
    // An empty queue gives type -1, which matches no message, so a missing message fails the type
    // check.
    if (M == nullptr) return {-1, 0, 0};
    CMessageQueue::TMessageData Copy = *M;
    // Deletes the queue's record without FreeMessageData, so a payload behind Data1 or Data2 stays
    // alive. The caller must free it or pass it to a menu that does.
    delete M;
    return Copy;
  }
  // Counts recorded calls whose first argument is Target. The bracket and the comma are part of
  // the search text, so target 3 does not match "(13," or "(30,".
  int CallsOn(int Target) {
    const std::string Mark = "(" + std::to_string(Target) + ",";
    return int(std::count_if(Surface->Calls.begin(), Surface->Calls.end(),
                             [&](const std::string& C) { return C.find(Mark) != std::string::npos; }));
  }
  // The bracket ends the name, so "Copy" does not count a call whose name merely begins with it.
  int CallsNamed(const std::string& Name) {
    return int(std::count_if(Surface->Calls.begin(), Surface->Calls.end(),
                             [&](const std::string& C) { return C.rfind(Name + "(", 0) == 0; }));
  }

  CRecordingSurface* Surface = nullptr;
  // The settings as the test found them: the windows and menus change them.
  TSettings Saved;
  // Started at the real time; the program's elapsed time counts from it.
  platform::sys::FakeClock Clock{platform::sys::MonotonicNanoseconds()};
};

// ---------------------------------------------------------------------------
// VIP list.

class VIPWindowTest : public SideWindowsTest {
 protected:
  void SetUp() override {
    SideWindowsTest::SetUp();
    // Turns the program's own exception into a failure that shows its message.
    try {
      Window.reset(CreateVIPWindow());
    } catch (const TMyException& E) {
      FAIL() << E.getErrorMessage();
    }
    Window->setSize(SkinProperties.ContentWindowWidth, 19 + 80);
    Body = dynamic_cast<CBuddylistWindow*>(Window->getBody());
    ASSERT_NE(Body, nullptr);
  }
  void TearDown() override {
    // The window goes while the game screen and the surface still exist. Body points into it and
    // is dangling from here on.
    Window.reset();
    SideWindowsTest::TearDown();
  }
  std::unique_ptr<CContentWindow> Window;
  CBuddylistWindow* Body = nullptr;
};

TEST_F(VIPWindowTest, ALoginIsWhiteForASecondThenGreen) {
  AddBuddy(5, "Ilse", BUDDYSTATE_OFFLINE);
  TBuddyData& Ilse = TBuddyManager::getInstance().getBuddy(5);
  EXPECT_TRUE(Same(GetBuddyNameColor(Ilse), {248, 96, 96}));
  Ilse.setState(BUDDYSTATE_ONLINE, true);  // a login the server reports
  EXPECT_TRUE(Same(GetBuddyNameColor(Ilse), {248, 248, 248}));
  // White holds at 999 ms after the login and has turned green at 999 + 2 = 1001 ms.
  Clock.advanceMilliseconds(999);
  EXPECT_TRUE(Same(GetBuddyNameColor(Ilse), {248, 248, 248}));
  Clock.advanceMilliseconds(2);
  EXPECT_TRUE(Same(GetBuddyNameColor(Ilse), {96, 248, 96}));
  // Only the login has a white phase: pending is orange and offline red at once, even when
  // reported by the server.
  Ilse.setState(BUDDYSTATE_PENDING, true);
  EXPECT_TRUE(Same(GetBuddyNameColor(Ilse), {255, 152, 84}));
  Ilse.setState(BUDDYSTATE_OFFLINE, true);
  EXPECT_TRUE(Same(GetBuddyNameColor(Ilse), {248, 96, 96}));
}

TEST_F(VIPWindowTest, AnEmptyListAndHiddenOfflineRows) {
  // The 10 pixels are there without any row; each row adds 16, so the three buddies below give 58.
  EXPECT_EQ(Body->getContentHeight(), 10);
  Body->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(Body->Scrollbar->Bar->Max, 0);
  // A click on the empty part is handled too and posts id 0, which gives the menu without the
  // entries for a buddy.
  EXPECT_TRUE(Body->handleRightButtonUp(20, 5, 0));
  CMessageQueue::TMessageData M = TakeMessage();
  EXPECT_EQ(M.Type, MSG_VIP_CONTEXT_MENU);
  EXPECT_EQ(M.Data1, 0);

  AddBuddy(1, "Amber", BUDDYSTATE_OFFLINE);
  AddBuddy(2, "Bert", BUDDYSTATE_ONLINE);
  AddBuddy(3, "Cleo", BUDDYSTATE_ONLINE);
  EXPECT_EQ(Body->getContentHeight(), 3 * 16 + 10);
  TBuddyManager::getInstance().HideOffline = true;
  TBuddyManager::getInstance().sortBuddies();
  // Rows count visible entries only. With Amber hidden, y = 19 falls in row 1, while y = 35 would
  // be row 2 and finds nothing; an x left of the list finds nothing either.
  EXPECT_EQ(Body->rowAt(20, 16 + 3), 1);
  EXPECT_EQ(Body->rowAt(20, 2 * 16 + 3), -1);
  EXPECT_EQ(Body->rowAt(-1, 3), -1);
  Body->handleRightButtonUp(20, 16 + 3, 0);
  M = TakeMessage();
  EXPECT_EQ(M.Type, MSG_VIP_CONTEXT_MENU);
  // Looked up by visible row, because an index into the full list would name a different buddy
  // while Amber is hidden.
  EXPECT_EQ(M.Data1, intptr_t(TBuddyManager::getInstance().getVisibleBuddy(1).CharacterID));
  EXPECT_NE(TBuddyManager::getInstance().getVisibleBuddy(1).State, BUDDYSTATE_OFFLINE);
}

TEST_F(VIPWindowTest, OnlyTypesOneToTenDrawAnIcon) {
  AddBuddy(1, "Amber", BUDDYSTATE_ONLINE, 0);
  // Measures an icon by the number of surface calls a draw makes, with everything but the type
  // unchanged.
  auto CallsWithType = [&](int Type) {
    TBuddyManager::getInstance().getBuddy(1).Type = uint8_t(Type);
    Surface->clearCalls();
    Body->draw(SCREEN_SURFACE, 0, 0);
    return Surface->Calls.size();
  };
  CallsWithType(0);  // the first draw fills the caches
  const size_t None = CallsWithType(0);
  EXPECT_GT(CallsWithType(1), None);
  EXPECT_GT(CallsWithType(10), None);
  // Types beyond 10 must cost exactly as many calls as type 0, up to large byte values such as
  // 200.
  EXPECT_EQ(CallsWithType(11), None);
  EXPECT_EQ(CallsWithType(200), None);
}

TEST_F(VIPWindowTest, AShortenedNameShowsItselfWholeAsTooltip) {
  const std::string Long(28, 'W');
  AddBuddy(1, Long.c_str(), BUDDYSTATE_ONLINE);
  AddBuddy(2, "Zed", BUDDYSTATE_ONLINE);
  // y = 20 lies in row 1; the long name stands in row 0 and is tested second, so the empty tooltip
  // here can't be a leftover.
  Body->handleMouseIdle(30, 16 + 4);  // "Zed" fits
  EXPECT_TRUE(TooltipLines.empty());
  Body->handleMouseIdle(30, 4);
  EXPECT_EQ(TooltipLines, std::vector<std::string>{Long});
  EXPECT_EQ(MessageOf([&] { Body->draw(SCREEN_SURFACE, 0, 0); }), "no error");
}

TEST_F(VIPWindowTest, ADoubleClickAsksForAPrivateConversation) {
  AddBuddy(1, "Amber", BUDDYSTATE_OFFLINE);
  // The expected bytes come from the command function itself, so the test does not depend on the
  // layout of the message.
  const std::vector<TBytes> Expected = SentBy([] { SendOpenPrivateChannel("Amber"); });
  EXPECT_TRUE(Body->handleLeftButtonDoubleClick(30, 4, 0));
  EXPECT_EQ(Sent(), Expected);
  // With one buddy, y = 40 is past row 0. The click still counts as handled but sends nothing.
  EXPECT_TRUE(Body->handleLeftButtonDoubleClick(30, 40, 0));  // below the rows
  EXPECT_TRUE(Sent().empty());
}

TEST_F(VIPWindowTest, TheMenuOffersByEntryAndRemovesAtOnce) {
  AddBuddy(5, "Ilse", BUDDYSTATE_ONLINE);
  // This entry has the player's own id, for which the menu leaves out the message entry; the
  // separator moves up to index 2.
  AddBuddy(uint32_t(protocol_test::PLAYER_ID), "Me", BUDDYSTATE_ONLINE);
  {
    CBuddylistContextMenu Menu(5, 10, 10, 800, 600);
    EXPECT_EQ(Entries(Menu), (std::vector<std::string>{"Edit Ilse", "Remove Ilse", "Message to Ilse", "-",
                                                       "Add new VIP", "Sort by name", "Sort by type", "Sort by status",
                                                       "Hide offline VIPs", "-", "Report Name", "-", "Copy Name"}));
  }
  {
    CBuddylistContextMenu Menu(protocol_test::PLAYER_ID, 10, 10, 800, 600);
    EXPECT_EQ(Entries(Menu)[2], "-");  // no message to oneself
  }
  TBuddyManager::getInstance().HideOffline = true;
  {
    CBuddylistContextMenu Menu(0, 10, 10, 800, 600);
    // Id 0 drops the entries that need a buddy. While offline buddies are hidden, sorting by
    // status is missing as well and the switch reads "Show".
    EXPECT_EQ(Entries(Menu),
              (std::vector<std::string>{"Add new VIP", "Sort by name", "Sort by type", "Show offline VIPs"}));
    Menu.handleEvent(10307);
    EXPECT_FALSE(TBuddyManager::getInstance().HideOffline);
  }
  // Recorded while the buddy is still listed. The menu then has to send the same bytes and drop
  // the entry without waiting for an answer from the server.
  const std::vector<TBytes> Expected = SentBy([] { SendRemoveBuddy(5); });
  CBuddylistContextMenu Menu(5, 10, 10, 800, 600);
  Menu.handleEvent(10301);
  EXPECT_FALSE(TBuddyManager::getInstance().hasBuddy(5));
  EXPECT_EQ(Sent(), Expected);
  Menu.handleEvent(10300);
  EXPECT_EQ(TakeMessage().Type, MSG_ADD_VIP_DIALOG);
  // An event id the menu does not know throws; it is not ignored.
  EXPECT_THROW(Menu.handleEvent(4711), TMyException);
}

// ---------------------------------------------------------------------------
// Skills.

class SkillsWindowTest : public SideWindowsTest {
 protected:
  void SetUp() override {
    SideWindowsTest::SetUp();
    Window.reset(CreateSkillsWindow());
    Body = dynamic_cast<CSkillsWindow*>(Window->getBody());
    ASSERT_NE(Body, nullptr);
  }
  void TearDown() override {
    Window.reset();
    SideWindowsTest::TearDown();
  }
  // The height of one skills line without its bar, from which the tests work out content heights
  // and scroll positions.
  static int LH() { return GetFontLineHeight(4) + 1; }
  std::unique_ptr<CContentWindow> Window;
  CSkillsWindow* Body = nullptr;
};

TEST_F(SkillsWindowTest, ValuesAgainstTheirBase) {
  EXPECT_EQ(FormatSkillTooltip(50, 55, -1), "55 = 50+5");
  // The arguments are base, value and progress in percent. A progress of 30 leaves 100 - 30 = 70
  // to go, and -1 leaves the second line out, so an unchanged value without progress has no
  // tooltip.
  EXPECT_EQ(FormatSkillTooltip(50, 45, 30), "45 = 50-5\nYou have 70 percent to go");
  EXPECT_EQ(FormatSkillTooltip(50, 50, -1), "");
  EXPECT_TRUE(Same(GetSkillValueColor(55, 50), {68, 173, 37}));
  EXPECT_TRUE(Same(GetSkillValueColor(45, 50), {255, 152, 84}));
  // Zero has a red of its own, although it is also below the base, which otherwise gives orange.
  EXPECT_TRUE(Same(GetSkillValueColor(0, 50), {211, 60, 60}));
  EXPECT_TRUE(Same(GetSkillValueColor(50, 50), {176, 176, 176}));
  SetPlayerSkill(2, 55, 50, 10);
  const CSkillsWindow::LineInfo Sword = Body->getLineInfo(16, true, true);
  EXPECT_EQ(Sword.Label, "Sword Fighting");
  EXPECT_EQ(Sword.Value, 55);
  EXPECT_TRUE(Same(Sword.ValueColor, {68, 173, 37}));
  EXPECT_EQ(Sword.Tooltip, "55 = 50+5\nYou have 90 percent to go");
  struct TCase {
    int Line;
    int64_t Value;
    const char* Text;
  };
  for (const TCase& C : {TCase{9, 125, " 0:02"}, TCase{10, 2520, " 42:00"}, TCase{7, 1234567, "1,234,567"},
                         TCase{23, 5, "+5%"}, TCase{23, 0, "0%"}, TCase{2, 150, "150%"}})
    EXPECT_EQ(GetSkillValueText(C.Line, C.Value), C.Text) << C.Line;
}

TEST_F(SkillsWindowTest, TheExperienceLabelAndHugeExperience) {
  SetPlayerExperience(5, 10, 999999999);
  EXPECT_EQ(Body->getLineInfo(1, true, false).Label, "Experience");
  // The label gets shorter from 1,000,000,000 on; one point less still shows the long word.
  SetPlayerExperience(5, 10, 1000000000);
  EXPECT_EQ(Body->getLineInfo(1, true, false).Label, "XP");
  // 2^63 is one more than a signed 64-bit value can hold. The line must stop at INT64_MAX, since a
  // plain conversion would show a negative number.
  SetPlayerExperience(5, 10, uint64_t(1) << 63);
  EXPECT_EQ(Body->getLineInfo(1, true, true).Value, INT64_MAX);
  SetPlayerExperience(5, 10, UINT64_MAX);
  EXPECT_EQ(Body->getLineInfo(1, true, true).Value, INT64_MAX);
  EXPECT_EQ(FailureOf([&] { Body->draw(SCREEN_SURFACE, 0, 0); }), "no error");
  // Moves the pointer down the whole body, so the tooltips are built with the huge value as well.
  for (int Y = 0; Y < Body->getHeight(); Y += 5)
    EXPECT_EQ(FailureOf([&] { Body->handleMouseIdle(20, Y); }), "no error");
}

TEST_F(SkillsWindowTest, StaminaClassesAndTheirBars) {
  // 840 minutes, exactly 14 hours, still belong to the class with less experience; one minute more
  // leaves it, as the second half shows.
  PlayerData.Stamina = 840;
  EXPECT_THAT(Body->getLineInfo(10, false, true).Tooltip, ::testing::HasSubstr("50% less experience"));
  Surface->clearCalls();
  Body->draw(SCREEN_SURFACE, 0, 0);
  // Looks for a colour among the arguments of the recorded fills. The commas around the numbers
  // keep them from matching parts of longer ones.
  const auto Has = [&](const std::string& Colour) {
    return std::any_of(Surface->Calls.begin(), Surface->Calls.end(), [&](const std::string& C) {
      return C.rfind("FillRectangleClipped(", 0) == 0 && C.find(Colour) != std::string::npos;
    });
  };
  EXPECT_TRUE(Has(", 255, 0, 0,"));
  PlayerData.Stamina = 841;
  EXPECT_EQ(Body->getLineInfo(10, false, true).Tooltip, "You have 14 hours and 1 minutes left");
  // Without this the red fill of the first draw would still be found below.
  Surface->clearCalls();
  Body->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_TRUE(Has(", 192, 96, 0,"));
  EXPECT_FALSE(Has(", 255, 0, 0,"));
}

TEST_F(SkillsWindowTest, TheContentHeightIsTheDrawnHeight) {
  // With each bar off, the content is 28 plain lines, which gives the base for the count below.
  Settings.LevelBar = Settings.StaminaBar = Settings.OfflineTrainingBar = Settings.MagLevelBar = false;
  for (int Skill = 0; Skill < SKILLS; ++Skill) SetSkillBar(Skill, false);
  EXPECT_EQ(Body->getContentHeight(), 28 * LH());
  CSkillsContextMenu Menu(Body, 10, 10, 800, 600);
  Menu.handleEvent(10512);  // all bars on: 4 + 7 bars of 10 more pixels each
  EXPECT_EQ(Body->getContentHeight(), 28 * LH() + 11 * 10);
  Window->setSize(SkinProperties.ContentWindowWidth, 5000);
  // The body does not grow beyond its content however tall the window is asked to be, so nothing
  // is left to scroll.
  EXPECT_EQ(Body->getHeight(), Body->getMaximumHeight());
  EXPECT_EQ(Body->Scrollbar->Bar->Max, 0);
  Body->draw(SCREEN_SURFACE, 0, 0);
  // The rectangles are filled in by draw, so they must be read after it; index 27 is the last of
  // the 28 lines.
  const TRect Last = SkillLineRects[27];
  EXPECT_EQ(Last.y + Last.height, Body->getHeight() - 10);
  // A shorter window scrolls far enough to show the last line.
  Window->setSize(SkinProperties.ContentWindowWidth, 19 + 100);
  Body->Scrollbar->Bar->Value = Body->Scrollbar->Bar->Max;
  Body->draw(SCREEN_SURFACE, 0, 0);
  // A height above 0 shows that the line was laid out; the next check shows that it ends inside
  // the body.
  EXPECT_GT(SkillLineRects[27].height, 0);
  EXPECT_LE(SkillLineRects[27].y + SkillLineRects[27].height, Body->getHeight());
}

TEST_F(SkillsWindowTest, TheBoostButtonStandsOnLineThreeOnly) {
  Window->setSize(SkinProperties.ContentWindowWidth, 19 + 100);
  PlayerData.BoostOffer = true;
  Body->draw(SCREEN_SURFACE, 0, 0);
  // draw itself adds and removes the button, so each change of the player data or the scroll
  // position needs a draw before the check.
  EXPECT_TRUE(Body->isChild(Body->BoostButton));
  PlayerData.ExperienceBoostTime = 30;  // a running boost: nothing to buy
  Body->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_FALSE(Body->isChild(Body->BoostButton));
  PlayerData.ExperienceBoostTime = 0;
  Body->draw(SCREEN_SURFACE, 0, 0);
  ASSERT_TRUE(Body->isChild(Body->BoostButton));
  Body->Scrollbar->Bar->Value = 8 * LH();  // line 3 scrolled out
  Body->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_FALSE(Body->isChild(Body->BoostButton));
  const std::vector<TBytes> Expected = SentBy([] { SendOpenPremiumShop(6, ""); });
  Body->handleEvent(SKILLS_BOOST_EVENT);
  EXPECT_EQ(Sent(), Expected);
}

TEST_F(SkillsWindowTest, TheMenuSwitchesBarsAndOutlivesTheWindow) {
  Settings.LevelBar = true;
  // On the heap, because the test deletes the menu and the window separately, once in each order.
  auto* Menu = new CSkillsContextMenu(Body, 10, 10, 800, 600);
  EXPECT_EQ(Body->ContextMenu, Menu);
  std::vector<std::string> Shown = Entries(*Menu);
  EXPECT_EQ(Shown.front(), "Reset Experience Counter");
  EXPECT_EQ(Shown[1], "Hide Level");
  Menu->handleEvent(10513);
  delete Menu;
  EXPECT_EQ(Body->ContextMenu, nullptr);
  Menu = new CSkillsContextMenu(Body, 10, 10, 800, 600);
  Shown = Entries(*Menu);
  // After event 10513 has switched the bars off, the eleven entries behind the counter reset offer
  // to show them.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(Shown[size_t(i)].rfind("Show ", 0), 0u) << Shown[size_t(i)];
  EXPECT_EQ(Shown[12], "-");
  Window.reset();  // the window closes while its menu is open
  // The window cleared the menu's link when it closed; without that the events below would reach a
  // deleted window.
  EXPECT_EQ(Menu->SkillsWindow, nullptr);
  Menu->handleEvent(10502);
  // The bars were off, so the switch turns this one on: the setting changes with no window left to
  // refresh.
  EXPECT_TRUE(Settings.LevelBar);
  Menu->handleEvent(10512);
  for (int Skill = 0; Skill < SKILLS; ++Skill) EXPECT_TRUE(GetSkillBar(Skill));
  delete Menu;
  EXPECT_EQ(Body = nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Automap.

class AutomapWindowTest : public SideWindowsTest {
 protected:
  void SetUp() override {
    SideWindowsTest::SetUp();
    // Set before the window is made, which starts centred on this field; the expected coordinates
    // below are offsets from it.
    PlayerPositionX = 32000, PlayerPositionY = 32100, PlayerPositionZ = 7;
    Window = std::make_unique<CAutomapWindow>();
  }
  void TearDown() override {
    Window.reset();
    SideWindowsTest::TearDown();
  }
  // Draws the map once and returns how often its pixels were written: 1 when the picture was
  // rebuilt, 0 when the old one was used again. The calls are cleared first, so later counts in a
  // test refer to this draw alone.
  int Rebuild() {
    Surface->clearCalls();
    Window->Display->draw(SCREEN_SURFACE, 9, 5);
    return CallsNamed("WritePixels");
  }
  std::unique_ptr<CAutomapWindow> Window;
};

TEST_F(AutomapWindowTest, PixelsMapToFieldsAtEveryZoom) {
  struct TCase {
    int Zoom, dx, Field;
  };
  // Pixel 53 is the centre, and a distance of dx pixels is dx * 2 / Zoom fields. At zoom 8, 20 / 8
  // gives 2 and -20 / 8 gives -2, so the division drops the fraction towards zero on both sides.
  for (const TCase& C : {TCase{1, 10, 20}, TCase{2, 10, 10}, TCase{4, 10, 5}, TCase{8, 10, 2}, TCase{8, -10, -2}}) {
    Window->Zoom = C.Zoom;
    int x = 0, y = 0, z = 0;
    Window->Display->fieldAt(53 + C.dx, 53, x, y, z);
    EXPECT_EQ(x, 32000 + C.Field) << C.Zoom;
    EXPECT_EQ(y, 32100);
    EXPECT_EQ(z, 7);
  }
  // A saved zoom of 3 starts at 2; the zoom goes back into the setting.
  Settings.AutomapZoom = 3;
  // The new window is built, and reads the 3, before the assignment destroys the old one, which
  // writes its own zoom into the setting as it goes.
  Window = std::make_unique<CAutomapWindow>();
  EXPECT_EQ(Window->Zoom, 2);
  Window->Zoom = 8;
  Window.reset();
  EXPECT_EQ(Settings.AutomapZoom, 8);
}

TEST_F(AutomapWindowTest, ZoomLimitsAndScrollSteps) {
  Window->Zoom = 8;
  Window->Dirty = false;
  Window->handleEvent(AUTOMAP_ZOOM_IN);
  // Action 1 zooms in and action 2 out, as the two buttons do. At a limit neither may mark the map
  // dirty, or each further turn would cost a rebuild.
  Window->Display->handleMouseAction(0, 0, 1);
  EXPECT_EQ(Window->Zoom, 8);
  EXPECT_FALSE(Window->Dirty);
  Window->handleEvent(AUTOMAP_SCROLL_NORTH);
  EXPECT_FALSE(Window->Centred);
  // A step is 24 / Zoom fields, here 24 / 8 = 3 and at zoom 1 below 24, so the picture moves by
  // the same distance at either zoom.
  EXPECT_EQ(Window->ViewY, 32100 - 3);
  EXPECT_TRUE(Window->Dirty);
  Window->handleEvent(AUTOMAP_CENTRE);
  Window->Zoom = 1;
  Window->Dirty = false;
  Window->handleEvent(AUTOMAP_ZOOM_OUT);
  Window->Display->handleMouseAction(0, 0, 2);
  EXPECT_EQ(Window->Zoom, 1);
  EXPECT_FALSE(Window->Dirty);
  Window->handleEvent(AUTOMAP_SCROLL_WEST);
  EXPECT_EQ(Window->ViewX, 32000 - 24);
  // The Alt keys reach the window.
  Window->handleEvent(AUTOMAP_ZOOM_IN);
  EXPECT_EQ(Window->Zoom, 2);
}

TEST_F(AutomapWindowTest, TheCrossOnAnotherFloorAndTheSnapBack) {
  Rebuild();
  // The cross for the player is drawn with 24 single pixels, so the count tells whether it is
  // there.
  EXPECT_EQ(CallsNamed("PutPixel"), 24);
  Window->handleEvent(AUTOMAP_FLOOR_UP);
  // Going up lowers z. The player stays on floor 7, so his cross must not appear on this picture.
  EXPECT_EQ(Window->ViewZ, 6);
  EXPECT_EQ(Rebuild(), 1);
  EXPECT_EQ(CallsNamed("PutPixel"), 0);
  // The player takes a step: the view follows him again.
  PlayerPositionX += 1;
  // His move alone triggers the rebuild and returns the view to his floor, as the cross shows
  // again.
  EXPECT_EQ(Rebuild(), 1);
  EXPECT_TRUE(Window->Centred);
  EXPECT_EQ(CallsNamed("PutPixel"), 24);
}

TEST_F(AutomapWindowTest, TheRebuildRunsOnlyOnItsTriggers) {
  EXPECT_EQ(Rebuild(), 1);
  // The picture is copied to the screen in each draw, whether rebuilt or not.
  EXPECT_EQ(CallsNamed("Copy"), 1);
  Rebuild();  // the blocks the first rebuild brought into the cache changed it
  EXPECT_EQ(Rebuild(), 0);
  EXPECT_EQ(CallsNamed("Copy"), 1);
  AutomapChanged = true;
  EXPECT_EQ(Rebuild(), 1);
  Surface->ResetAnswer = true;
  // Nothing in the view has changed here; the surface's answer alone forces the rebuild.
  EXPECT_EQ(Rebuild(), 1);
  Surface->ResetAnswer = false;
  Window->handleEvent(AUTOMAP_ZOOM_IN);
  EXPECT_EQ(Rebuild(), 1);
  // The window ignores an unknown event and stays clean, unlike the menus, which throw.
  Window->handleEvent(4711);
  EXPECT_EQ(Rebuild(), 0);
}

TEST_F(AutomapWindowTest, MarkersAtThePictureEdgeAndTheHighlight) {
  Rebuild();
  // The calls of a rebuild without markers, against which the markers are counted.
  const int Plain = CallsOn(AUTOMAP_SURFACE);
  // At zoom 2 a marker 52 fields east stands at pixel 105, one at 53 at 106.
  AddAutomapFlag({32000 + 53, 32100, 7}, "far", 1);
  // The new marker triggers a rebuild although it falls outside the picture and adds no call.
  EXPECT_EQ(Rebuild(), 1);
  EXPECT_EQ(CallsOn(AUTOMAP_SURFACE), Plain);
  AddAutomapFlag({32000 + 52, 32100, 7}, "edge", 1);
  Rebuild();
  const int OneMarker = CallsOn(AUTOMAP_SURFACE);
  EXPECT_GT(OneMarker, Plain);
  // The server's new mark: the highlight blinks for ten seconds.
  AutomapHighlightUntil = GetElapsedMilliseconds() + 10000;
  int Rebuilds = 0, WithHighlight = 0;
  // Twenty steps of 250 ms are 5 seconds, so the highlight does not run out within the loop.
  for (int Step = 0; Step < 20; ++Step) {
    Clock.advanceMilliseconds(250);
    TimerTicks += 3;  // the blink phase turns
    Rebuilds += Rebuild();
    if (CallsOn(AUTOMAP_SURFACE) > OneMarker) ++WithHighlight;
  }
  EXPECT_GT(WithHighlight, 0);
  // The dark phases need rebuilds too, to take the highlight off the picture again.
  EXPECT_GT(Rebuilds, WithHighlight);
  Clock.advanceMilliseconds(10000);
  Rebuild();
  // 15 seconds have passed. The first draw after the end clears the time and removes the mark; the
  // draw after that leaves the map surface alone.
  EXPECT_EQ(AutomapHighlightUntil, 0);
  Rebuild();
  EXPECT_EQ(CallsOn(AUTOMAP_SURFACE), 0);
}

TEST_F(AutomapWindowTest, RoseArmsCentreAndCorners) {
  struct TCase {
    int X, Y;
    int dx, dy;
  };
  // At zoom 2 an arm scrolls by 24 / 2 = 12 fields. The points at 16 and 26 test the inner ends of
  // the arms; the corner points belong to no arm and must not scroll.
  for (const TCase& C : {TCase{21, 0, 0, -12}, TCase{21, 16, 0, -12}, TCase{21, 43, 0, 12}, TCase{0, 21, -12, 0},
                         TCase{43, 21, 12, 0}, TCase{26, 21, 12, 0}, TCase{0, 0, 0, 0}, TCase{40, 40, 0, 0}}) {
    Window->handleEvent(AUTOMAP_CENTRE);
    Window->Zoom = 2;
    Window->Rose->handleLeftButtonUp(C.X, C.Y, 0);
    // A scrolled view must stay where it is here, since the player has not moved.
    Window->followPlayer();
    EXPECT_EQ(Window->ViewX - 32000, C.dx) << C.X << "," << C.Y;
    EXPECT_EQ(Window->ViewY - 32100, C.dy) << C.X << "," << C.Y;
  }
  Window->handleEvent(AUTOMAP_SCROLL_EAST);
  Window->Rose->handleLeftButtonUp(21, 21, 0);
  EXPECT_TRUE(Window->Centred);
}

TEST_F(AutomapWindowTest, SetEditAndDeleteAMark) {
  Window->Display->handleRightButtonUp(53 + 4, 53, 0);
  CMessageQueue::TMessageData M = TakeMessage();
  ASSERT_EQ(M.Type, MSG_AUTOMAP_CONTEXT_MENU);
  auto* Data = reinterpret_cast<TAutomapContextData*>(M.Data1);
  EXPECT_EQ(Data->x, 32004);
  // An x of 0 stands for no marker at the clicked place.
  EXPECT_EQ(Data->Marker.x, 0);
  {
    // Data is gone once the menu is built, so it must not be read or freed afterwards.
    CAutomapContextMenu Menu(Data, 10, 10, 800, 600);  // takes the record
    EXPECT_EQ(Entries(Menu), std::vector<std::string>{"Set Mark"});
    Menu.handleEvent(10400);
    M = TakeMessage();
    ASSERT_EQ(M.Type, MSG_SET_AUTOMAP_MARK_DIALOG);
    EXPECT_EQ(reinterpret_cast<TCoordinate*>(M.Data1)->x, 32004);
    M.FreeMessageData();
  }
  AddAutomapFlag({32004, 32100, 7}, "Cave", 2);
  // The map lies at (9, 5) in the window. The mark is at map pixel 53 + 4, and the pointer one
  // pixel off in both directions still finds it.
  Window->handleMouseIdle(9 + 53 + 5, 5 + 53 + 1);
  EXPECT_EQ(TooltipLines, std::vector<std::string>{"Cave"});
  Window->Display->handleRightButtonUp(53 + 6, 53, 0);
  M = TakeMessage();
  Data = reinterpret_cast<TAutomapContextData*>(M.Data1);
  // The click lies two pixels, so two fields, east of the mark, but the record carries the mark
  // itself.
  ASSERT_EQ(Data->Marker.x, 32004);
  CAutomapContextMenu Menu(Data, 10, 10, 800, 600);
  EXPECT_EQ(Entries(Menu), (std::vector<std::string>{"Edit Mark", "Delete Mark"}));
  Menu.handleEvent(10401);
  M = TakeMessage();
  ASSERT_EQ(M.Type, MSG_EDIT_AUTOMAP_MARK_DIALOG);
  EXPECT_STREQ(reinterpret_cast<TAutomapMarker*>(M.Data2)->description, "Cave");
  // Frees the message's own copy; the menu keeps another, so the delete event below still knows
  // its mark.
  M.FreeMessageData();
  Menu.handleEvent(10403);
  EXPECT_EQ(Window->Display->getMarkerAt(53 + 4, 53).x, 0);
  EXPECT_THROW(Menu.handleEvent(10402), TMyException);
}

// ---------------------------------------------------------------------------
// NPC wares.

TEST_F(SideWindowsTest, TheWaresMenuNeverOffersTheActiveOrder) {
  Settings.SortOrderBuy = 1;
  Settings.BuyWithBackpacks = true;
  CWaresListContextMenu Buy(true, 10, 10, 800, 600);
  // Order 1 is by price, so that entry is missing. A switch already on is offered by its opposite,
  // "Buy no backpacks".
  EXPECT_EQ(Entries(Buy),
            (std::vector<std::string>{"Sort by name", "Sort by weight", "-", "Buy no backpacks", "Ignore capacity"}));
  Buy.handleEvent(10602);
  EXPECT_EQ(Settings.SortOrderBuy, 2);
  EXPECT_EQ(TakeMessage().Type, MSG_NPC_TRADE_REFRESH);
  Settings.SortOrderSell = 2;
  CWaresListContextMenu Sell(false, 10, 10, 800, 600);
  // Order 2 is by weight, and the sell list has a switch of its own in place of the two for
  // buying.
  EXPECT_EQ(Entries(Sell), (std::vector<std::string>{"Sort by name", "Sort by price", "-", "Sell equipped"}));
  Sell.handleEvent(10608);
  EXPECT_TRUE(Settings.SellEquipped);
  EXPECT_EQ(TakeMessage().Type, MSG_NPC_TRADE_REFRESH);
  EXPECT_THROW(Sell.handleEvent(10609), TMyException);
  // The refused event must not have asked the trade window for a refresh either.
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

}  // namespace

// The text, outfit, VIP, hint, automap-mark, quest-log and item-list packets:
// what each reads and where it goes, and that a packet cut short posts
// nothing, keeps no half-built record and ends a pending quest request.
#include <gmock/gmock.h>

#include "chat/Buddies.h"
#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/MessagePayloads.h"
#include "protocol/QuestLog.h"
#include "support/SysInc.h"
#include "world/Markers.h"

namespace {

using namespace protocol_test;
using ::testing::HasSubstr;

class SocialPacketsTest : public TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    TBuddyManager::getInstance().clear();
    ClearQuestLines();
    ClearQuestFlags();
    QuestLogRequestPending = false;
    PendingQuestLine = -1;
  }
  void TearDown() override {
    TBuddyManager::getInstance().clear();
    TInventoryStorage::getInstance()->Clear();
    TGameWorldTest::TearDown();
  }
  // The first message, which the test then owns and frees.
  static std::unique_ptr<CMessageQueue::TMessageData, void (*)(CMessageQueue::TMessageData*)> Take() {
    CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
    return {M, [](CMessageQueue::TMessageData* P) {
              if (P == nullptr) return;
              P->FreeMessageData();
              delete P;
            }};
  }
  static game::TBuddy Buddy(uint32_t Id, const std::string& Name, uint32_t Icon = 1, uint8_t State = 1) {
    game::TBuddy B;
    B.Id = Id;
    B.Name = Name;
    B.Description = "friend";
    B.Icon = Icon;
    B.Notify = 1;
    B.State = State;
    return B;
  }
  // Count (up to 3) of the test world's outfits and mounts on offer; the
  // current outfit and mount are only compared with the offers.
  static game::TOutfitChoice Outfits(int Count) {
    game::TOutfitChoice C;
    C.Type = 128;
    C.Head = 1, C.Primary = 2, C.Secondary = 3, C.Detail = 4, C.Addons = 3;
    C.Mount = 368;
    for (int i = 0; i < Count; ++i) {
      C.Outfits.push_back({uint16_t(w::Human + i), "Outfit " + std::to_string(i), uint8_t(i % 4)});
      C.Mounts.push_back({uint16_t(w::Rat - i), "Mount " + std::to_string(i), 0});
    }
    return C;
  }
};

// Every packet reads exactly its own bytes: a second packet behind it in the
// same frame is read as well.
TEST_F(SocialPacketsTest, EveryPacketConsumesItsBytes) {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  const std::vector<std::pair<const char*, TBytes>> Packets = {
      {"edit text", game::EditText(7, {w::Vial, 255, 3}, 400, "Dear diary", "Ilse", "today", Types)},
      {"edit list", game::EditList(2, 99, "Ilse\nTamo")},
      {"simple edit text", game::SimpleEditText("note")},
      {"outfit", game::OutfitChoice(Outfits(3))},
      {"buddy data", game::BuddyData(Buddy(5, "Ilse"))},
      {"buddy status", game::BuddyStatusChange(5, 0)},
      {"tutorial hint", game::TutorialHint(12)},
      {"automap flag", game::AutomapFlag({100, 200, 7}, 3, "Cave")},
      {"quest log", game::QuestLog({{1, "Rats", 0}, {2, "Bats", 1}})},
      {"quest line", game::QuestLine(1, {{"First", "Go"}, {"Second", "Come back"}})},
      {"object info", game::ObjectInfo({{w::Vial, 0, "vial"}, {w::Border, 1, "border"}})},
      {"player inventory", game::PlayerInventory({{w::Vial, 0, 2}, {w::Border, 0, 5}})},
  };
  for (const auto& [Name, Packet] : Packets) {
    SCOPED_TRACE(Name);
    GUIMessageQueue.ClearMessages();
    EXPECT_NO_THROW(Receive({Packet, game::TutorialHint(1)}));
    EXPECT_EQ(Unread(), 0);
  }
  GUIMessageQueue.ClearMessages();
}

TEST_F(SocialPacketsTest, TheDialogRecordsHoldTheirFields) {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  // The vial's details carry a data byte before the maximum length.
  Receive(game::EditText(7, {w::Vial, 255, 3}, 400, "Dear diary", "Ilse", "today", Types));
  {
    auto M = Take();
    ASSERT_EQ(M->Type, MSG_EDIT_TEXT_DIALOG);
    const auto& R = *reinterpret_cast<const TEditTextData*>(M->Data1);
    EXPECT_EQ(R.TextId, 7u);
    EXPECT_EQ(R.ObjectType, w::Vial);
    EXPECT_EQ(R.MaxLength, 400);
    EXPECT_STREQ(R.Text, "Dear diary");
    EXPECT_STREQ(R.Author, "Ilse");
    EXPECT_STREQ(R.Date, "today");
  }
  Receive(game::EditList(2, 99, "Ilse"));
  {
    auto M = Take();
    ASSERT_EQ(M->Type, MSG_EDIT_LIST_DIALOG);
    const auto& R = *reinterpret_cast<const TEditListData*>(M->Data1);
    EXPECT_EQ(R.ListType, 2);
    EXPECT_EQ(R.Id, 99u);
    EXPECT_STREQ(R.Text, "Ilse");
  }
  Receive(game::SimpleEditText("note"));
  {
    auto M = Take();
    ASSERT_EQ(M->Type, MSG_SIMPLE_EDIT_TEXT_DIALOG);
    EXPECT_STREQ(reinterpret_cast<const char*>(M->Data1), "note");
    EXPECT_EQ(M->Data2, 255);
  }
  for (int Count : {0, 2}) {
    Receive(game::OutfitChoice(Outfits(Count)));
    auto M = Take();
    ASSERT_EQ(M->Type, MSG_SELECT_OUTFIT_DIALOG);
    const auto& R = *reinterpret_cast<const TOutfitData*>(M->Data1);
    EXPECT_EQ(R.OutfitType, 128);
    EXPECT_EQ(R.Detail, 4);
    EXPECT_EQ(R.Addons, 3);
    EXPECT_EQ(R.MountType, 368);
    ASSERT_EQ(R.Outfits.size(), size_t(Count));
    ASSERT_EQ(R.Mounts.size(), size_t(Count));
    if (Count > 0) {
      EXPECT_EQ(R.Outfits[1].Name, "Outfit 1");
      EXPECT_EQ(R.Outfits[1].Addons, 1);
      EXPECT_EQ(R.Mounts[1].Type, w::WalkerOnly);
    }
  }
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(SocialPacketsTest, BuddyDataAddsOnceThenUpdates) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Receive(game::BuddyData(Buddy(5, "Ilse", 300, 1)));
  ASSERT_TRUE(Buddies.hasBuddy(5));
  EXPECT_EQ(Buddies.getBuddy(5).Type, 255);
  EXPECT_EQ(Buddies.getBuddy(5).State, BUDDYSTATE_ONLINE);
  EXPECT_TRUE(Buddies.getBuddy(5).NotifyLogin);
  EXPECT_EQ(Buddies.getBuddy(5).Description, "friend");
  // The login arrives with the entry itself: no login highlight.
  EXPECT_FALSE(Buddies.getBuddy(5).hasJustLoggedIn());
  {
    auto M = Take();
    ASSERT_EQ(M->Type, MSG_ADD_VIP_NAME);
    EXPECT_STREQ(reinterpret_cast<const char*>(M->Data1), "Ilse");
  }
  Receive(game::BuddyData(Buddy(5, "Ilse", 4, 0)));
  EXPECT_EQ(Buddies.getBuddies().size(), 1u);
  EXPECT_EQ(Buddies.getBuddy(5).Type, 4);
  EXPECT_EQ(Buddies.getBuddy(5).State, BUDDYSTATE_OFFLINE);
  Receive(game::BuddyData(Buddy(3, "Amber", 254)));
  EXPECT_EQ(Buddies.getBuddy(3).Type, 254);
  EXPECT_EQ(Buddies.getBuddies().size(), 2u);
  Receive(game::BuddyStatusChange(5, BUDDYSTATE_PENDING));
  EXPECT_EQ(Buddies.getBuddy(5).State, BUDDYSTATE_PENDING);
  // A description of 129 characters or more is refused.
  game::TBuddy Long = Buddy(9, "Long");
  Long.Description = std::string(140, 'd');
  EXPECT_NO_THROW(Receive(game::BuddyData(Long)));
  EXPECT_EQ(Buddies.getBuddy(9).Description.size(), 128u);
  GUIMessageQueue.ClearMessages();
}

TEST_F(SocialPacketsTest, AnAutomapMarkHighlightsForTenSeconds) {
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  AutomapHighlightUntil = 0;
  Receive(game::AutomapFlag({32100, 32200, 7}, 3, "Cave"));
  EXPECT_EQ(AutomapHighlightUntil, GetElapsedMilliseconds() + 10000);
  TGrowableArray<TAutomapMarker> Markers(0, 0, 10);
  int Count = 0;
  GetAutomapFlags(32100 / 256, 32200 / 256, 7, Markers, Count);
  bool Found = false;
  for (int i = 0; i < Count; ++i) {
    const TAutomapMarker& M = Markers.at(i);
    if (M.x == 32100 && M.y == 32200) {
      Found = true;
      EXPECT_EQ(M.type, 3);
      EXPECT_STREQ(M.description, "Cave");
    }
  }
  EXPECT_TRUE(Found);
  AutomapHighlightUntil = 0;
}

TEST_F(SocialPacketsTest, QuestLogAndLines) {
  SendRequestQuestLog();
  EXPECT_TRUE(QuestLogRequestPending);
  Receive(game::QuestLog({{1, "Rats", 0}, {9, "Bats", 1}}));
  EXPECT_FALSE(QuestLogRequestPending);
  ASSERT_EQ(GetNumberOfQuestLines(), 2);
  // The quest log keeps its lines in name order.
  EXPECT_EQ(GetQuestLineID(0), 9);
  EXPECT_EQ(GetQuestLineName(0), "Bats");
  EXPECT_TRUE(IsQuestLineCompleted(0));
  EXPECT_FALSE(IsQuestLineCompleted(1));
  // Another quest's line stores nothing and ends the request.
  SendRequestQuestLine(9);
  Receive(game::QuestLine(7, {{"First", "Go"}}));
  EXPECT_EQ(GetNumberOfQuestFlags(), 0);
  EXPECT_EQ(PendingQuestLine, -1);
  SendRequestQuestLine(9);
  Receive(game::QuestLine(9, {{"First", "Go"}, {"Second", "Back"}}));
  ASSERT_EQ(GetNumberOfQuestFlags(), 2);
  EXPECT_EQ(GetQuestFlagDescription(1), "Back");
  // A second answer for the same quest stores nothing.
  Receive(game::QuestLine(9, {{"Third", "Again"}}));
  EXPECT_EQ(GetNumberOfQuestFlags(), 2);
}

// A quest log cut short ends the connection; the request it answered must
// not stay pending, or no later request would go out.
TEST_F(SocialPacketsTest, ACutShortQuestAnswerStillEndsTheRequest) {
  SendRequestQuestLog();
  const TBytes Log = game::QuestLog({{1, "Rats", 0}, {2, "Bats", 1}});
  EXPECT_THAT(ReceiveError(TBytes(Log.begin(), Log.end() - 3)), HasSubstr(""));
  EXPECT_FALSE(QuestLogRequestPending);
  Sent();
  SendRequestQuestLog();
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xF0}}));
  SendRequestQuestLine(4);
  const TBytes Line = game::QuestLine(4, {{"First", "Go"}});
  ReceiveError(TBytes(Line.begin(), Line.end() - 2));
  EXPECT_EQ(PendingQuestLine, -1);
}

TEST_F(SocialPacketsTest, TheItemListReplacesTheStorageInOrder) {
  TInventoryStorage& Storage = *TInventoryStorage::getInstance();
  Receive(game::PlayerInventory({{300, 1, 4}, {200, 0, 7}, {300, 0, 2}}));
  ASSERT_EQ(Storage.GetItems().size(), 3u);
  EXPECT_EQ(Storage.GetItems()[0].Type, 200);
  EXPECT_EQ(Storage.GetItems()[1].Data, 0);
  EXPECT_EQ(Storage.GetCount(300, 1), 4);
  EXPECT_EQ(Storage.GetCount(300, 0), 2);
  EXPECT_EQ(Storage.GetCount(200, 0), 7);
  Receive(game::PlayerInventory({}));
  EXPECT_TRUE(Storage.GetItems().empty());
  // The object names are read and dropped.
  Receive(game::ObjectInfo({{300, 0, "lamp"}}));
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

// Cut at every byte, no packet posts a message or changes a list, and the
// sanitizer sees no record left behind.
TEST_F(SocialPacketsTest, APacketCutShortPostsAndKeepsNothing) {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  const std::vector<TBytes> Packets = {
      game::EditText(7, {w::Vial, 255, 3}, 400, "Dear diary", "Ilse", "today", Types),
      game::EditList(2, 99, "Ilse"),
      game::SimpleEditText("note"),
      game::OutfitChoice(Outfits(2)),
      game::BuddyData(Buddy(5, "Ilse")),
      game::AutomapFlag({100, 200, 7}, 3, "Cave"),
      game::PlayerInventory({{300, 1, 4}, {200, 0, 7}}),
  };
  for (const TBytes& Whole : Packets) {
    for (size_t Cut = 1; Cut < Whole.size(); ++Cut) {
      SCOPED_TRACE(std::to_string(Whole[0]) + " cut at " + std::to_string(Cut));
      GUIMessageQueue.ClearMessages();
      EXPECT_NE(ReceiveError(TBytes(Whole.begin(), Whole.begin() + long(Cut))), "");
      EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    }
  }
  EXPECT_FALSE(TBuddyManager::getInstance().hasBuddy(5));
  EXPECT_TRUE(TInventoryStorage::getInstance()->GetItems().empty());
}

}  // namespace

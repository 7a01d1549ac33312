// The channel dialogs: the list with "NPCs" after the server's channels, a
// typed name that wins over the selection, the own name in another case,
// the NPC tab, the own channel and a channel by id; a channel list of no
// channels through the pump; the invite and exclude dialogs.
#include "dialogs/DialogsChannelManagement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chat/Talk.h"
#include "dialogs/DialogFixture.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

class ChannelDialogsTest : public GameDialogFixture {
 protected:
  // handleEvent looks up the player's creature to compare a typed name with the own one, so the id
  // and a creature under that id must both exist.
  void SetUp() override {
    GameDialogFixture::SetUp();
    ClearCreatureTable();
    SetPlayerID(PLAYER);
    TCreature* Own = AssignCreatureSlot(0, PLAYER);
    CopyText(Own->Name, "Demo Knight", sizeof Own->Name);
  }
  // The creature table and the player id are global and would otherwise carry over into the next
  // test.
  void TearDown() override {
    ClearCreatureTable();
    SetPlayerID(0);
    GameDialogFixture::TearDown();
  }
  // The channel list message as the receive function builds it.
  static CMessageQueue::TMessageData ChannelList(const std::vector<std::pair<int, std::string>>& Channels) {
    // Ids[0] holds the count and the ids follow: the list of OpenList becomes 3, 3, 65535, 7.
    // Names has one zero-filled slot for each channel, or is null for an empty list. Neither array
    // is freed here, as the message carries the pointers on.
    int* Ids = new int[Channels.size() + 1];
    Ids[0] = static_cast<int>(Channels.size());
    char* Names = Channels.empty() ? nullptr : new char[Channels.size() * CHANNEL_LIST_NAME_SIZE]();
    for (size_t i = 0; i < Channels.size(); ++i) {
      Ids[i + 1] = Channels[i].first;
      CopyText(Names + i * CHANNEL_LIST_NAME_SIZE, Channels[i].second.c_str(), CHANNEL_LIST_NAME_SIZE);
    }
    return {MSG_CHANNEL_DIALOG, MessageWord(Ids), MessageWord(Names)};
  }
  CChannelDialog* OpenList() {
    Open(ChannelList({{3, "Trade"}, {0xFFFF, "Private Chat Channel"}, {7, "Help"}}));
    return Content<CChannelDialog>();
  }
  static constexpr uint32_t PLAYER = 0x10000001;
};

// The frame is checked once, with a single channel; the table then runs each choice on a freshly
// opened list of three.
TEST_F(ChannelDialogsTest, OpeningAChannel) {
  ExpectFrame(Open(ChannelList({{3, "Trade"}})), {"New Channel",
                                                  {{"Open", CONTENT, 1}, {"Cancel", FRAME, 2}, {}, {}},
                                                  {nullptr, CONTENT, 1},
                                                  {nullptr, FRAME, 2}});
  CloseModalWindow();
  const struct {
    const char* Name;
    int Line;           // -1: none selected
    const char* Typed;  // the name edit
    int Event;
    std::vector<std::string> Sent;
    bool NpcTab;
    const char* Status;
  } Cases[] = {
      {"a typed name wins", 0, "Bram", 1, {"open private channel Bram"}, false, ""},
      {"the own name in another case",
       0,
       "demo KNIGHT",
       1,
       {},
       false,
       "You cannot set up a private message channel with yourself."},
      {"a channel by id", 2, "", 1, {"join channel 7"}, false, ""},
      {"the own channel", 1, "", 301, {"open own channel"}, false, ""},
      {"NPCs", 3, "", 301, {}, true, ""},
      {"nothing selected, no name", -1, "", 1, {}, false, ""},
      {"cancel", 2, "Bram", 2, {}, false, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Every case compares the status message, so the text left by the refused own name has to be
    // cleared first.
    SetStatusMessage("");
    Frames.clear();
    CChannelDialog* C = OpenList();
    ASSERT_NE(C, nullptr) << ErrorReports();
    ASSERT_EQ(C->Channels->Lines, 4);
    EXPECT_EQ(C->Channels->getLineText(1), "Private Chat Channel");
    EXPECT_EQ(C->Channels->getLineText(3), "NPCs");
    if (Case.Line >= 0) C->Channels->select(Case.Line);
    Keys(Case.Typed);
    // Cancelling goes through the Escape key and so covers handleKey as well. The other cases call
    // handleEvent directly, since 301 stands for a double click and has no key.
    if (Case.Event == 2)
      Key(27);
    else
      C->handleEvent(Case.Event);
    // The dialog ends in each case, also when the own name was refused or nothing was chosen.
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(SentCommands(), Case.Sent);
    EXPECT_EQ(QueuedTypes(), Case.NpcTab ? std::vector<int>{MSG_OPEN_NPC_CHANNEL} : std::vector<int>{});
    EXPECT_STREQ(GetStatusMessage(), Case.Status);
    // The NPC tab request is only queued by the dialog, so it is dropped here and cannot show up
    // in the next case.
    GUIMessageQueue.ClearMessages();
    Pass();
  }
}

// Two messages wait in the queue. The first fails in the dialog's constructor, and the same
// ProcessGUIMessage call must still get to the second.
TEST_F(ChannelDialogsTest, AListOfNoChannelsOpensNothingAndTheNextDialogOpens) {
  GUIMessageQueue.PushMessage(ChannelList({}));
  GUIMessageQueue.PushMessage({MSG_ACCOUNT_DATA_WARNING, 0, 0});
  ProcessGUIMessage();
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  // The report quotes the checked expression as it is written in the constructor, so renaming that
  // parameter changes the text looked for here.
  EXPECT_NE(GetErrorReportText(0).find("_NumberOfChannels>0"), std::string::npos) << GetErrorReportText(0);
  ClearErrorReports();
  EXPECT_EQ(ModalCaption(), "Account Data Warning");
  // With a count of 1, the null id array is what makes the constructor throw.
  EXPECT_THROW(CChannelDialog(1, nullptr, "x"), TMyException);
}

// The channel id travels as the message's first value: 513 goes in with the message and comes back
// in the command.
TEST_F(ChannelDialogsTest, InviteAndExcludeSendTheNameWithTheChannel) {
  const struct {
    int Type;
    const char* Caption;
    const char* Sent;
  } Cases[] = {
      {MSG_INVITE_TO_CHANNEL_DIALOG, "Invite player to selected chat channel", "invite Bram to 513"},
      {MSG_EXCLUDE_FROM_CHANNEL_DIALOG, "Exclude player from selected chat channel", "exclude Bram from 513"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    Frames.clear();
    ExpectFrame(
        Open({Case.Type, 513, 0}),
        {Case.Caption, {{"Ok", CONTENT, 1}, {"Cancel", FRAME, 2}, {}, {}}, {nullptr, CONTENT, 1}, {nullptr, FRAME, 2}});
    Keys("Bram");
    Key(13);
    EXPECT_EQ(SentCommands(), (std::vector<std::string>{Case.Sent}));
    Pass();
    Frames.clear();
    // An empty name or Escape sends nothing.
    ASSERT_NE(Open({Case.Type, 513, 0}), nullptr);
    // Enter with an empty name reaches event 1, which skips the command but still ends the dialog.
    Key(13);
    Pass();
    ASSERT_NE(Open({Case.Type, 513, 0}), nullptr);
    Keys("Bram");
    Key(27);
    Pass();
    // Frames was cleared before these two openings, so one check covers both.
    EXPECT_TRUE(Sent().empty());
  }
}

}  // namespace

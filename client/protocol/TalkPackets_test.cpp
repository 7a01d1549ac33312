// The talk, message and channel packets: what each chat-message code reads
// and where its text goes (talk boxes, status line, console buffers, the NPC
// block, the GUI messages), ignored speakers, the market message's queue and
// the channel packets.
#include <gmock/gmock.h>

#include "chat/TalkFixture.h"
#include "gui/ActionState.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/MessagePayloads.h"
#include "protocol/Stores.h"
#include "store/Market.h"
#include "support/SysInc.h"

namespace {

using namespace protocol_test;
using namespace talk_test;
using ::testing::HasSubstr;

// Where a text went.
enum EPlace { NOWHERE, LOCAL, LOG, NPC, CHANNEL };

// Gives each test fresh talk state on top of the game world. The handlers write to globals
// (console buffers, effects, the NPC blocks, the market dialog), so what the base class does not
// reset must be reset here, or one test's text would count in the next.
class TalkPacketsTest : public TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    // Built after the base class has set up the world, and held by pointer so that TearDown can
    // end it at a chosen moment.
    Talk = std::make_unique<TTalkState>();
    ClearEffects();
  }
  void TearDown() override {
    // Talk state goes first and the world last, the reverse of SetUp.
    Talk.reset();
    // The storage is a singleton that would carry an NPC's block into the next test.
    TMessageStorage::destroyInstance();
    MarketDialog = MARKETDIALOG_NONE;
    TGameWorldTest::TearDown();
  }
  // Frees every effect slot, so that AnimatedTexts counts only what came after this call.
  static void ClearEffects() {
    TEffect* Effects = GetEffects();
    for (int i = 0; i < EFFECTS; ++i) Effects[i].Status = EFFECT_FREE;
  }
  static int AnimatedTexts() {
    int Count = 0;
    // The comparison adds 1 for a slot with a text and 0 for any other.
    for (int i = 0; i < EFFECTS; ++i) Count += GetEffects()[i].Status == EFFECT_TEXT;
    return Count;
  }
  // The buffer whose last line is Text, or NOWHERE.
  static EPlace WhereIs(const std::string& Text, CTextBuffer* Channel) {
    // Guards two cases: a buffer that does not exist, as when the caller passes no channel, and
    // one that has no line yet.
    auto Has = [&](CTextBuffer* Buffer) {
      return Buffer != nullptr && Buffer->last != nullptr && Text == Buffer->last->Text;
    };
    // The first match wins and only last lines are compared. A text therefore has to be unique
    // within a test, which is why the tables build it from the code.
    if (Has(DefaultTextBuffer)) return LOCAL;
    if (Has(ServerMessagesTextBuffer)) return LOG;
    if (Has(SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID))) return NPC;
    if (Has(Channel)) return CHANNEL;
    return NOWHERE;
  }
  // Position and channel are both filled in whatever the code is, though the client reads at most
  // one of them. Channel 8 is the id under which the tests open their "Trade" buffer.
  static game::TTalk TalkOf(uint8_t Code, const std::string& Text) {
    game::TTalk T;
    T.Statement = 77;
    T.Speaker = "Ann";
    T.Level = 12;
    T.Code = Code;
    T.Position = {32000, 32001, 7};
    T.Channel = 8;
    T.Text = Text;
    return T;
  }
  std::unique_ptr<TTalkState> Talk;
};

// Runs every row through a complete packet and checks the box, the place of the text and the
// error. Rows with an error text are codes that CheckChatMessageMode refuses.
TEST_F(TalkPacketsTest, EveryTalkCode) {
  const struct {
    int Code;
    bool Box;
    EPlace Place;  // NOWHERE with an error text: refused
    const char* Error;
  } Rows[] = {
      {1, true, LOCAL, nullptr},
      {2, true, LOCAL, nullptr},
      {3, true, LOCAL, nullptr},
      {4, true, LOCAL, nullptr},
      {7, false, CHANNEL, nullptr},
      {8, false, CHANNEL, nullptr},
      {9, true, LOCAL, nullptr},
      {10, true, NPC, nullptr},
      {11, false, NOWHERE, nullptr},
      {13, true, LOG, nullptr},
      {14, false, CHANNEL, nullptr},
      {15, true, LOG, nullptr},
      {36, true, NOWHERE, nullptr},
      {37, true, NOWHERE, nullptr},
      {5, false, NOWHERE, "ChatMessageMode < CHATMESSAGE_BEYONDLAST"},
      {12, false, NOWHERE, "ChatMessageMode < CHATMESSAGE_BEYONDLAST"},
      {16, false, NOWHERE, "ChatMessageMode < CHATMESSAGE_BEYONDLAST"},
      {40, false, NOWHERE, "ChatMessageMode < CHATMESSAGE_BEYONDLAST"},
      {44, false, NOWHERE, "ChatMessageMode < CHATMESSAGE_BEYONDLAST"},
      {255, false, NOWHERE, "ChatMessageMode < CHATMESSAGE_BEYONDLAST"},
  };
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Code);
    ClearTalkboxes();
    // Codes 7, 8 and 14 reach a channel buffer only if one exists for id 8, so it is opened for
    // each row.
    CTextBuffer* Trade = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8);
    const std::string Text = "text of code " + std::to_string(Row.Code);
    // The failure holds the text of the broken check, while the message fetched below holds the
    // code's value. Hence a refused packet is received twice.
    const std::string Error = FailureOf([&] { Receive(game::Talk(TalkOf(uint8_t(Row.Code), Text))); });
    if (Row.Error != nullptr) {
      EXPECT_THAT(Error, HasSubstr(Row.Error));
      EXPECT_THAT(MessageOf([&] { Receive(game::Talk(TalkOf(uint8_t(Row.Code), Text))); }),
                  HasSubstr("(ChatMessageMode = " + std::to_string(Row.Code) + ")"));
    } else {
      EXPECT_EQ(Error, "no error");
    }
    EXPECT_EQ(GetNumberOfTalkboxes(), Row.Box ? 1 : 0);
    EXPECT_EQ(WhereIs(Text, Trade), Row.Place);
    // Leftover bytes are checked only where the text reached a local, log or channel buffer. A
    // refused packet stops right after its code and leaves the rest unread.
    if (Row.Place != NOWHERE && Row.Place != NPC) {
      EXPECT_EQ(Unread(), 0);
    }
    CloseChannelBuffer(Trade);
    // Needed between rows: code 10 opens a block for Ann, and without this the text of code 11
    // would join it instead of going nowhere.
    TMessageStorage::destroyInstance();
    GUIMessageQueue.ClearMessages();
  }
  // Codes without talk of their own from a speaker.
  for (int Code : {0, 6, 17, 18, 19, 20, 21, 22, 23, 30, 33, 38, 39, 41, 42, 43}) {
    // These codes pass the range check and fail later, when no case fits their talk mode.
    EXPECT_THAT(MessageOf([&] { Receive(game::Talk(TalkOf(uint8_t(Code), "x"))); }), HasSubstr("unknown talk mode"))
        << Code;
  }
}

TEST_F(TalkPacketsTest, SpeakerLevelStatementAndTheNPCBlock) {
  // With this setting the speaker's level becomes part of the line, as in "Ann [12]: hello".
  Settings.Levels = true;
  Receive(game::Talk(TalkOf(1, "hello")));
  TTalkLine* Line = LastLine(DefaultTextBuffer);
  ASSERT_NE(Line, nullptr);
  EXPECT_STREQ(Line->getText(), "Ann [12]: hello");
  EXPECT_EQ(Line->StatementID, 77u);
  EXPECT_TRUE(Line->hasType(TALKTYPE_REPORT_STATEMENT));
  int x = 0, y = 0, z = 0;
  // Talk boxes are counted from 1. The box keeps the map position exactly as the packet gave it.
  GetTalkboxPosition(1, x, y, z);
  EXPECT_EQ(std::vector<int>({x, y, z}), std::vector<int>({32000, 32001, 7}));
  // An NPC's answer: the first statement starts the block, a further one of
  // the same speaker joins it, another speaker's is dropped.
  game::TTalk Sam = TalkOf(10, "Welcome!");
  Sam.Speaker = "Sam";
  Receive(game::Talk(Sam));
  // Code 11 carries no position, so this packet can only add text to the block that code 10
  // opened.
  Sam.Code = 11;
  Sam.Text = "Need anything?";
  Receive(game::Talk(Sam));
  // Differs from "Sam" only in case, which shows that a block is found by the exact name.
  Sam.Speaker = "SAM";
  Sam.Text = "dropped";
  Receive(game::Talk(Sam));
  EXPECT_EQ(Messages(SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID)),
            (std::vector<std::string>{"Welcome!", "Need anything?"}));
  ASSERT_NE(TMessageStorage::getInstance()->findBlock("Sam"), nullptr);
  // The X comes from the first statement and is not changed by the second.
  EXPECT_EQ(TMessageStorage::getInstance()->findBlock("Sam")->X, 32000);
  // The NPC tab comes first, then the block's own messages.
  EXPECT_EQ(QueuedTypes().front(), MSG_SHOW_NPC_CHANNEL);
  EXPECT_EQ(QueuedTypes().back(), MSG_NPC_MESSAGE_TICK);
}

TEST_F(TalkPacketsTest, AnIgnoredSpeakerFlashesTheButtonAndShowsNothing) {
  // Listed in lower case while the packets say "Ann": the ignore list does not care about case.
  AddToIgnoreList("ann", false);
  // Covers codes with a position (1 and 36), with a channel (7) and with neither (4).
  for (int Code : {1, 4, 36, 7}) {
    // Cleared for each code, or the deadline set by the one before could satisfy the check.
    IgnoreFlashUntil = 0;
    Receive(game::Talk(TalkOf(uint8_t(Code), "ignored")));
    // An exact comparison, which holds only while the clock stands still between the packet and
    // this line.
    EXPECT_EQ(IgnoreFlashUntil, GetElapsedMilliseconds() + 1000) << Code;
    EXPECT_EQ(GetNumberOfTalkboxes(), 0) << Code;
    EXPECT_EQ(DefaultTextBuffer->LineCount, 0) << Code;
  }
  // Gamemasters and NPCs are never ignored.
  Receive(game::Talk(TalkOf(15, "warning")));
  EXPECT_EQ(WhereIs("warning", nullptr), LOG);
  // Bob is not on the list; his text is dropped because yelling as a whole is ignored.
  IgnoreMode(TALK_YELL);
  game::TTalk Bob = TalkOf(3, "HEY");
  Bob.Speaker = "Bob";
  Receive(game::Talk(Bob));
  EXPECT_EQ(WhereIs("HEY", nullptr), NOWHERE);
}

// The counterpart of EveryTalkCode for messages without a speaker. Known and Unknown differ only
// for codes 6 and 33 to 35, the ones that carry a channel id.
TEST_F(TalkPacketsTest, EveryMessageCode) {
  const struct {
    int Code;
    EPlace Known, Unknown;  // with and without a buffer for channel 8
    bool Status;
    // A value of -1 stands for a box that depends on the channel and is resolved in the loop.
    int Box;  // the mode of the message talk box, 0 none
  } Rows[] = {
      {0, NOWHERE, NOWHERE, false, 0},
      {1, LOCAL, LOCAL, false, 0},
      {2, LOCAL, LOCAL, false, 0},
      {3, LOCAL, LOCAL, false, 0},
      {4, LOCAL, LOCAL, false, 0},
      {6, CHANNEL, LOG, false, -1},
      {7, NOWHERE, NOWHERE, false, 0},
      {8, NOWHERE, NOWHERE, false, 0},
      {9, LOCAL, LOCAL, false, 0},
      {10, LOCAL, LOCAL, false, 0},
      {11, LOCAL, LOCAL, false, 0},
      {13, LOG, LOG, false, 0},
      {14, NOWHERE, NOWHERE, false, 0},
      {15, LOG, LOG, false, 0},
      {17, LOG, LOG, true, 0},
      {18, LOG, LOG, false, 0},
      {19, LOG, LOG, false, TALK_EVENT_MESSAGE},
      {20, LOG, LOG, false, 0},
      {21, NOWHERE, NOWHERE, true, 0},
      {22, LOG, LOG, false, TALK_INFO_MESSAGE},
      {23, LOG, LOG, false, 0},
      {24, LOG, LOG, false, 0},
      {25, LOG, LOG, false, 0},
      {26, LOG, LOG, false, 0},
      {27, LOG, LOG, false, 0},
      {28, LOG, LOG, false, 0},
      {29, LOG, LOG, false, 0},
      {30, LOG, LOG, true, 0},
      {31, LOG, LOG, false, TALK_INFO_MESSAGE},
      {32, LOG, LOG, false, TALK_INFO_MESSAGE},
      {33, CHANNEL, LOG, false, -1},
      {34, CHANNEL, LOG, false, -1},
      {35, CHANNEL, LOG, false, -1},
      {36, LOCAL, LOCAL, false, 0},
      {37, LOCAL, LOCAL, false, 0},
      {38, LOG, LOG, false, TALK_EVENT_MESSAGE},
      {39, LOG, LOG, false, TALK_INFO_MESSAGE},
      {41, LOG, LOG, false, TALK_EVENT_MESSAGE},
      {42, NOWHERE, NOWHERE, false, 0},
      {43, LOG, LOG, false, 0},
  };
  for (bool Known : {true, false}) {
    for (const auto& Row : Rows) {
      SCOPED_TRACE(std::to_string(Row.Code) + (Known ? " known" : " unknown"));
      ClearTalkboxes();
      // Clears the status line, so that a row without status text is not compared with the one
      // left by an earlier row.
      SetStatusMessage(nullptr);
      CTextBuffer* Trade = Known ? OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8) : nullptr;
      game::TMessage M;
      M.Code = uint8_t(Row.Code);
      M.Channel = 8;
      M.Text = "message of code " + std::to_string(Row.Code);
      EXPECT_EQ(FailureOf([&] { Receive(game::Message(M)); }), "no error");
      // Checked for every row: the branch for each code must consume its optional fields exactly,
      // up to the end of the text.
      EXPECT_EQ(Unread(), 0);
      EXPECT_EQ(WhereIs(M.Text, Trade), Known ? Row.Known : Row.Unknown);
      EXPECT_STREQ(GetStatusMessage(), Row.Status ? M.Text.c_str() : "");
      // Code 33 shows no box when channel 8 is open. Without the channel it becomes an info
      // message and gets a box, so -1 turns into 0 or TALK_INFO_MESSAGE.
      const int Box = Row.Box == -1 ? (Known ? 0 : TALK_INFO_MESSAGE) : Row.Box;
      EXPECT_EQ(GetNumberOfTalkboxes(), Box != 0 ? 1 : 0);
      // The mode is asked for only if a box exists; a missing one has already failed the line
      // above.
      if (Box != 0 && GetNumberOfTalkboxes() == 1) {
        EXPECT_EQ(GetTalkboxMode(1), Box);
      }
      if (Trade != nullptr) CloseChannelBuffer(Trade);
      GUIMessageQueue.ClearMessages();
    }
  }
  // Refused codes are kept out of the table because they throw before any text is read.
  for (int Code : {5, 12, 16, 40, 44}) {
    game::TMessage M;
    M.Code = uint8_t(Code);
    EXPECT_THAT(MessageOf([&] { Receive(game::Message(M)); }), HasSubstr("(ChatMessageMode = " + std::to_string(Code)))
        << Code;
  }
}

TEST_F(TalkPacketsTest, AnimatedNumbersOnlyForValuesAboveZero) {
  PlayerPositionX = 32000, PlayerPositionY = 32000, PlayerPositionZ = 7;
  game::TMessage M;
  M.Code = 23;
  M.Position = {32001, 32000, 7};
  M.Text = "You lose nothing.";
  const TBytes Packet = game::Message(M);
  // One byte of packet type, one of code, then 5 for the position and two pairs of 4 + 1 for
  // number and colour, and 2 for the text length.
  EXPECT_EQ(Packet.size(), 1u + 1 + 15 + 2 + M.Text.size());  // 15 bytes between the code and the text
  Receive(Packet);
  // Both numbers are zero here, so their bytes are read but no text rises.
  EXPECT_EQ(AnimatedTexts(), 0);
  M.Value = 25;
  M.Color = 180;
  M.SecondValue = 7;
  M.SecondColor = 35;
  Receive(game::Message(M));
  EXPECT_EQ(AnimatedTexts(), 2);
  // Without this the two texts just counted would be added to the next count.
  ClearEffects();
  M.Code = 25;  // one value only
  M.SecondValue = 0;
  Receive(game::Message(M));
  EXPECT_EQ(AnimatedTexts(), 1);
  // Codes 27 to 29 are about others: shown only with the setting.
  Settings.StatusMsgOfOthers = false;
  M.Code = 28;
  M.Text = "of another";
  Receive(game::Message(M));
  // The message has no other place to go, so with the setting off it leaves no trace in the
  // console.
  EXPECT_EQ(WhereIs("of another", nullptr), NOWHERE);
}

TEST_F(TalkPacketsTest, AStatusLineTextIsCutTo511Characters) {
  game::TMessage M;
  M.Code = 17;
  // Longer than the status line but within the talk text limit, so only the status line has to cut
  // it.
  M.Text = std::string(600, 's');
  Receive(game::Message(M));
  EXPECT_EQ(std::string(GetStatusMessage()), std::string(511, 's'));
  EXPECT_EQ(std::string(LastLine(ServerMessagesTextBuffer)->Text), M.Text);  // the console keeps it whole
  // 511 characters are the most the status line accepts, so the handler must cut before it calls
  // SetStatusMessage.
  EXPECT_THAT(FailureOf([] { SetStatusMessage(std::string(512, 's').c_str()); }),
              HasSubstr("strlen(Message)<STATUSMESSAGE_LENGTH"));
}

TEST_F(TalkPacketsTest, EventsTheReportWaitAndTheStartArea) {
  game::TMessage M;
  M.Code = 38;
  M.Text = "Your report has been processed.";
  // Any value but zero will do; it makes the reset by code 38 visible.
  LastReportTime = 1234;
  PlayerPositionX = 32000, PlayerPositionY = 32000, PlayerPositionZ = 7;
  Receive(game::Message(M));
  EXPECT_EQ(LastReportTime, 0);
  // Code 38 is an event too, but y = 32000 lies outside the start area, so no tab message is
  // queued.
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // In the start area (its corners included) an event shows "Local Chat".
  for (auto [x, y, z, In] :
       {std::tuple{31968, 32252, 4, true}, std::tuple{32103, 32300, 9, true}, std::tuple{31967, 32252, 4, false},
        std::tuple{32000, 32301, 7, false}, std::tuple{32000, 32260, 10, false}}) {
    // The first two rows are opposite corners of the area. Each of the others breaks a single
    // limit: x by one too low, y by one too high, z by one too high.
    PlayerPositionX = x, PlayerPositionY = y, PlayerPositionZ = z;
    M.Code = 19;
    Receive(game::Message(M));
    EXPECT_EQ(QueuedTypes(), In ? std::vector<int>{MSG_SHOW_DEFAULT_TAB} : std::vector<int>{})
        << x << " " << y << " " << z;
    GUIMessageQueue.ClearMessages();
  }
}

// Goes through all six combinations of the open dialog and a dialog already waiting in the queue.
TEST_F(TalkPacketsTest, TheMarketMessageGoesBeforeTheMarketDialog) {
  game::TMessage M;
  M.Code = 42;
  M.Text = "Your offer was accepted.";
  for (int Open : {MARKETDIALOG_NONE, MARKETDIALOG_BROWSE, MARKETDIALOG_OWN_OFFERS}) {
    for (bool Queued : {false, true}) {
      SCOPED_TRACE(std::to_string(Open) + (Queued ? " queued" : ""));
      GUIMessageQueue.ClearMessages();
      // An unrelated message at the front shows that the box goes before the market dialog only,
      // not before everything.
      GUIMessageQueue.PushMessage({MSG_SHOW_DEFAULT_TAB, 0, 0});
      if (Queued) GUIMessageQueue.PushMessage({MSG_MARKET_OWN_OFFERS_DIALOG, 0, 0});
      MarketDialog = Open;
      MarketRequestPending = true;
      // Matches the action state to the open dialog, so that the handler's reset to none can be
      // seen.
      SetActionState(Open != MARKETDIALOG_NONE ? ACTIONSTATE_MODAL_DIALOG : ACTIONSTATE_NONE);
      Receive(game::Message(M));
      EXPECT_FALSE(MarketRequestPending);
      EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
      std::vector<int> Expected = {MSG_SHOW_DEFAULT_TAB, MSG_MESSAGE_BOX};
      if (Queued)
        Expected.push_back(MSG_MARKET_OWN_OFFERS_DIALOG);
      else if (Open == MARKETDIALOG_BROWSE)
        Expected.push_back(MSG_MARKET_DIALOG);
      else if (Open == MARKETDIALOG_OWN_OFFERS)
        Expected.push_back(MSG_MARKET_OWN_OFFERS_DIALOG);
      EXPECT_EQ(QueuedTypes(), Expected);
      delete GUIMessageQueue.PopMessage();  // the tab message, which owns nothing
      // With the tab message gone the box is first. Data1 holds its caption and Data2 its text.
      const CMessageQueue::TMessageData* Box = GUIMessageQueue.GetFirstMessage();
      EXPECT_STREQ(MessagePointer<const char>(Box->Data1), "Market Message");
      EXPECT_STREQ(MessagePointer<const char>(Box->Data2), M.Text.c_str());
    }
  }
  // Code 42 maps to no talk mode, so the console gets no line from any of the six passes.
  EXPECT_EQ(DefaultTextBuffer->LineCount + ServerMessagesTextBuffer->LineCount, 0);
}

TEST_F(TalkPacketsTest, AnInvitationOfAnIgnoredPlayerIsDropped) {
  AddToIgnoreList("Eve", false);
  const struct {
    const char* Text;
    bool Shown;
  } Rows[] = {
      {"Eve invites you to her private chat channel.", false},
      {"Bob invites you to his private chat channel.", true},
      {"You have been excluded from the channel Eve's Channel.", false},
      {"You have been excluded from the channel Bob's Channel.", true},
      {"Eve has logged in.", true},
  };
  for (const auto& Row : Rows) {
    game::TMessage M;
    M.Code = 6;
    // No buffer is opened for channel 3, so a message that is shown lands in the server log.
    M.Channel = 3;
    M.Text = Row.Text;
    Receive(game::Message(M));
    // The last row names Eve too, but its text has neither known form. No name is found, and the
    // line is shown.
    EXPECT_EQ(WhereIs(Row.Text, nullptr), Row.Shown ? LOG : NOWHERE) << Row.Text;
  }
  EXPECT_EQ(ParseChannelEventText("Ann invites you to x"), "Ann");
  // The owner phrase occurs twice and the last one ends the name.
  EXPECT_EQ(ParseChannelEventText("You have been excluded from the channel A's Channel.'s Channel."), "A's Channel.");
  // The owner phrase is at 0 and the name would begin at 52, so there is nothing between them.
  EXPECT_EQ(ParseChannelEventText("'s Channel. You have been excluded from the channel "), "");
  EXPECT_EQ(ParseChannelEventText("nothing"), "");
}

TEST_F(TalkPacketsTest, AChannelOpenedTalkedInAndClosed) {
  Receive(game::OpenChannel(game::OPEN_CHANNEL, 8, "Trade", {"Ann", "Bob"}, {"Eve"}));
  ASSERT_EQ(QueuedTypes(), std::vector<int>{MSG_OPEN_CHANNEL});
  // The pointer is good only while the message is in the queue, because the record belongs to it.
  const auto* Data = MessagePointer<const TChannelData>(GUIMessageQueue.GetFirstMessage()->Data2);
  EXPECT_EQ(Data->m_ChannelID, 8);
  EXPECT_EQ(Data->m_ChannelName, "Trade");
  EXPECT_EQ(Data->m_Participants, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Data->m_InvitedPlayers, (std::vector<std::string>{"Eve"}));
  // Copied out of the record, since the buffer is still used after the queue has been cleared.
  CTextBuffer* Trade = Data->m_TextBuffer;
  EXPECT_EQ(Trade, SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 8));
  Receive(game::Talk(TalkOf(7, "selling a sword")));
  Receive(game::ChannelEvent(8, "Cid", 0));
  Receive(game::ChannelEvent(8, "Bob", 1));
  Receive(game::ChannelEvent(8, "Bob", 3));  // no effect
  // 5 is the first type past the known ones. It throws before any line is written, so the list of
  // lines below has nothing from it.
  EXPECT_THAT(MessageOf([&] { Receive(game::ChannelEvent(8, "Bob", 5)); }),
              HasSubstr("unknown channel event type (Type = 5)"));
  // Opened again (the own channel's packet): the same buffer.
  Receive(game::OpenChannel(game::OPEN_OWN_CHANNEL, 8, "Trade", {}, {}));
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_OPEN_CHANNEL, MSG_OPEN_OWN_CHANNEL}));
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 2u);
  Receive(game::CloseChannel(8));
  Receive(game::CloseChannel(99));  // unknown: ignored
  EXPECT_EQ(Messages(Trade), (std::vector<std::string>{
                                 "selling a sword", "Cid has entered the channel.", "Bob has left the channel.",
                                 "The channel has been closed. You need to re-join the channel if you get invited."}));
  // The closing line has the admin mode, unlike the entered and left lines, which are channel
  // messages.
  EXPECT_EQ(LastLine(Trade)->Mode, TALK_ADMIN_MESSAGE);
  GUIMessageQueue.ClearMessages();  // the records go, the buffer stays with talk
  EXPECT_EQ(SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 8), Trade);
  // A private channel: joined no more.
  Receive(game::OpenChannel(game::OPEN_OWN_CHANNEL, 10, "Ann's Channel", {}, {}));
  CTextBuffer* Own = SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 10);
  Receive(game::CloseChannel(10));
  // The buffer can still be reached through the old pointer after closing; only its joined flag
  // has changed.
  EXPECT_FALSE(Own->isJoined());
  // An empty channel name is refused when the record is built, so no message is queued for it.
  EXPECT_THAT(MessageOf([&] { Receive(game::OpenChannel(game::OPEN_CHANNEL, 9, "", {}, {})); }),
              HasSubstr("ChannelName.size() > 0"));
}

TEST_F(TalkPacketsTest, TheChannelListAndAPrivateConversation) {
  Receive(game::Channels({}));
  ASSERT_EQ(QueuedTypes(), std::vector<int>{MSG_CHANNEL_DIALOG});
  const CMessageQueue::TMessageData* List = GUIMessageQueue.GetFirstMessage();
  EXPECT_EQ(MessagePointer<int>(List->Data1)[0], 0);
  // With no channels there is no name array at all, so a reader has to look at the count first.
  EXPECT_EQ(List->Data2, 0);
  GUIMessageQueue.ClearMessages();
  Receive(game::Channels({{5, "Advertising"}, {65534, std::string(40, 'n')}}));
  List = GUIMessageQueue.GetFirstMessage();
  const int* Ids = MessagePointer<int>(List->Data1);
  // The count comes first, then the ids. 65534 shows that an id is read as unsigned 16 bits.
  EXPECT_EQ(std::vector<int>(Ids, Ids + 3), (std::vector<int>{2, 5, 65534}));
  const char* Names = MessagePointer<char>(List->Data2);
  EXPECT_STREQ(Names, "Advertising");
  // The second slot starts at byte 30. A name of 40 characters is cut to 29, which leaves room for
  // the terminating zero.
  EXPECT_EQ(std::string(Names + 30), std::string(29, 'n'));
  GUIMessageQueue.ClearMessages();
  Receive(game::PrivateChannel("Bob"));
  ASSERT_EQ(QueuedTypes(), std::vector<int>{MSG_OPEN_PRIVATE_CHANNEL});
  EXPECT_STREQ(MessagePointer<char>(GUIMessageQueue.GetFirstMessage()->Data2), "Bob");
}

// Holds the handlers to reading everything before they push: a packet that ends early must fail
// and leave the queue empty.
TEST_F(TalkPacketsTest, ATruncatedPacketPostsNothingAndLeaksNothing) {
  const std::vector<TBytes> Whole = {game::OpenChannel(game::OPEN_CHANNEL, 8, "Trade", {"Ann", "Bob"}, {"Eve"}),
                                     game::Channels({{5, "Advertising"}, {6, "Trade"}}), game::PrivateChannel("Bob"),
                                     game::Talk(TalkOf(1, "hi")), game::Message(game::TMessage{})};
  for (const TBytes& Packet : Whole) {
    // Tries every third length. For PrivateChannel("Bob"), 6 bytes long, the cuts are 2, inside
    // the length field, and 5, inside the name.
    for (size_t Cut = 2; Cut < Packet.size(); Cut += 3) {
      const TBytes Part(Packet.begin(), Packet.begin() + long(Cut));
      EXPECT_NE(FailureOf([&] { Receive(Part); }), "no error") << int(Packet[0]) << " " << Cut;
      EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    }
  }
}

}  // namespace

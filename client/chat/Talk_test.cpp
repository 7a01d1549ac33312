/*
 * Checks the console talk module through its public functions: white and ignore lists, talk modes,
 * filters, text lines, buffers, routing to channels and paced NPC answers. Most of that state is
 * global, so tests that create text buffers or look at the message queue hold a TTalkState for
 * their whole length, and they fill lists, settings and buffers before asking what came out.
 * Names() and Failure() turn owned arrays and thrown errors into strings that can be compared.
 * Many cases sit in tables whose rows are replayed in a loop, where the switches are set anew for
 * each row.
 */
#include "chat/Talk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/TalkFixture.h"
#include "shell/GameControl.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Walking.h"

namespace {

using namespace talk_test;

// The unique_ptr takes over the array and releases it with delete[], so pass only getters that
// hand out a new[] array or null.
std::string Names(char* (*Get)()) {
  std::unique_ptr<char[]> Text(Get());
  // A null result becomes "(null)" and stays distinct from an empty text. The characters are
  // copied into the returned string before Text frees the array.
  return Text == nullptr ? "(null)" : Text.get();
}

// Returns the message of a TMyException, or "" when Call returns normally. Searching "" for a
// message part gives npos, so a test that expects a part also proves that something was thrown.
// Exceptions of other types pass through to the test framework.
std::string Failure(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

// The two lists are global, so they are emptied before a test as well as after it: entries left by
// earlier tests can't disturb these, and these leave none behind.
class NameListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearWhiteList();
    ClearIgnoreList();
  }
  void TearDown() override {
    ClearWhiteList();
    ClearIgnoreList();
  }
};

TEST_F(NameListTest, OneEntryPerNameWhateverItsCase) {
  EXPECT_EQ(Names(GetWhiteListNames), "(null)");
  AddToWhiteList("Ann", false);
  AddToWhiteList("Bob", true);
  AddToWhiteList("ANN", true);  // replaces the entry in its place
  EXPECT_EQ(Names(GetWhiteListNames), "ANN\nBob\n");
  // Ann came in as not permanent and ANN as permanent, so this shows that the replacement took
  // over the flag along with the new spelling.
  EXPECT_TRUE(IsWhiteListedPermanently("ann"));
  EXPECT_FALSE(IsWhiteListedPermanently("Eve"));
  EXPECT_FALSE(IsWhiteListedPermanently(nullptr));
  // Names are cut to 29 characters, Latin-1 letters fold.
  AddToIgnoreList(std::string(40, 'x').c_str(), true);
  // 0xC4 and 0xE4 are the capital and small form of one Latin-1 letter, so the next call replaces
  // this entry. A \x escape swallows every hex digit that follows; these strings work because r
  // and R are not hex digits.
  AddToIgnoreList("\xC4rger", false);
  AddToIgnoreList("\xE4RGER", true);
  EXPECT_EQ(Names(GetIgnoreListNames), std::string(29, 'x') + "\n\xE4RGER\n");
  // The stored name was cut from 40 to 29 characters. A lookup with 35 still finds it, so
  // characters beyond the limit don't count in a search either.
  EXPECT_TRUE(IsIgnoredPermanently(std::string(35, 'x').c_str()));
  EXPECT_FALSE(IsWhiteListedPermanently("\xE4rger"));
}

TEST_F(NameListTest, TheSettingsResetEmptiesTheIgnoreListOnly) {
  AddToWhiteList("Ann", true);
  AddToIgnoreList("Eve", true);
  // Both entries are permanent, so the loss of Eve shows that the permanent flag does not protect
  // an ignore entry from the reset.
  SetDefaultSettings();
  EXPECT_TRUE(IsWhiteListedPermanently("Ann"));
  EXPECT_EQ(Names(GetIgnoreListNames), "(null)");
}

// ---------------------------------------------------------------------------
// Talk modes, colours and filters.

TEST(TalkModes, EveryReceivedModeMapsAsTheTableSays) {
  // Received modes 0 to 44: the talk mode with and without a known channel.
  const int Known[45] = {0,  1,  2,  3,  7,  22, 9,  8,  13, 1,  5, 6, 4, 10, 11, 12, 22, 18, 16, 17, 16, 21, 20,
                         19, 19, 19, 19, 19, 19, 19, 19, 20, 20, 9, 9, 9, 14, 15, 17, 20, 18, 17, 0,  19, 0};
  for (int Wire = 0; Wire <= 44; ++Wire) {
    SCOPED_TRACE(Wire);
    EXPECT_EQ(MapReceivedTalkMode(true, Wire), Known[Wire]);
    // These four received modes are the ones the table maps to 9. Without a known channel they
    // become TALK_INFO_MESSAGE; the other modes map the same way in both cases.
    const bool ChannelMessage = Wire == 6 || (Wire >= 33 && Wire <= 35);
    EXPECT_EQ(MapReceivedTalkMode(false, Wire), ChannelMessage ? int(TALK_INFO_MESSAGE) : Known[Wire]);
  }
}

TEST(TalkModes, ColoursAndTheirErrors) {
  EXPECT_EQ(GetTalkModeColor(TALK_SAY), (TRGBColor{240, 240, 0}));
  EXPECT_EQ(GetTalkModeColor(TALK_INFO_MESSAGE), (TRGBColor{0, 240, 0}));
  for (int Mode : {10, 11, 12, 16, 23, 24}) EXPECT_EQ(GetTalkModeColor(Mode), (TRGBColor{248, 96, 96})) << Mode;
  const struct {
    int Mode;
    const char* Text;
  } Errors[] = {{0, "none is talking"},
                {25, "something wrong is talking"},
                {26, "something unknown is talking"},
                {-1, "something unknown is talking"}};
  // 0 and 25 have messages of their own, while 26 and -1 share one. The number is checked as well,
  // so for -1 the message must contain "(TalkMode = -1)".
  for (const auto& Error : Errors) {
    const std::string Message = Failure([&] { GetTalkModeColor(Error.Mode); });
    EXPECT_NE(Message.find(Error.Text), std::string::npos) << Message;
    EXPECT_NE(Message.find("(TalkMode = " + std::to_string(Error.Mode) + ")"), std::string::npos) << Message;
  }
}

TEST(TalkFilters, MatchesByModeNameAndChannel) {
  // Fields left at their defaults restrict nothing: with just a name set, this filter matches
  // TALK_NONE without a channel as well as TALK_SAY on channel 5.
  TConsoleFilter Named;
  CopyText(Named.Name, "\xC4rger", sizeof Named.Name);
  TConsoleFilter Yelling;
  Yelling.Mode = TALK_YELL;
  TConsoleFilter NPCs;
  NPCs.Mode = TALK_FROM_NPC;
  // A filter for TALK_FROM_NPC takes TALK_TO_NPC too, but the channel must still agree: the same
  // mode with channel -1 is no match.
  NPCs.Channel = NPC_CHANNEL_ID;
  TConsoleFilter Channel8;
  Channel8.Mode = TALK_CHANNEL_CALL;
  Channel8.Channel = 8;
  const struct {
    const TConsoleFilter* Filter;
    int Mode;
    const char* Name;
    int Channel;
    bool Match;
  } Cases[] = {
      {&Named, TALK_NONE, "\xE4RGER", -1, true},  // Latin-1 case folding
      {&Named, TALK_SAY, "\xE4rger", 5, true},
      {&Named, TALK_SAY, nullptr, -1, false},  // a named filter wants a name
      {&Named, TALK_SAY, "Eve", -1, false},
      {&Named, TALK_GAMEMASTER_MESSAGE, "\xC4rger", -1, false},  // gamemaster modes never match
      {&Named, TALK_GAMEMASTER_BROADCAST, "\xC4rger", -1, false},
      {&Named, TALK_GAMEMASTER_CHANNELCALL, "\xC4rger", -1, false},
      {&Yelling, TALK_YELL, "Anyone", -1, true},
      {&Yelling, TALK_SAY, "Anyone", -1, false},
      {&NPCs, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID, true},  // own talk to NPCs
      {&NPCs, TALK_TO_NPC, nullptr, -1, false},
      {&NPCs, TALK_FROM_NPC, "Sam", NPC_CHANNEL_ID, true},
      {&Channel8, TALK_CHANNEL_CALL, "Ann", 8, true},
      {&Channel8, TALK_CHANNEL_CALL, "Ann", 9, false},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Filter->matches(Case.Mode, Case.Name, Case.Channel), Case.Match)
        << Case.Mode << " " << (Case.Name ? Case.Name : "(null)") << " " << Case.Channel;
}

TEST(TalkFilters, TheIgnoreDecision) {
  TTalkState Talk;
  // Eve ends up on both lists, and Vic is on the ignore list and a VIP. The spellings differ in
  // case on purpose, so the table below also covers lookups that ignore case.
  AddToIgnoreList("Eve", false);
  AddToIgnoreList("Vic", false);
  AddToWhiteList("EVE", false);
  AddVIPName("vic");
  IgnoreMode(TALK_YELL);  // "Ignore Yelling"
  // Each row sets the three switches and asks about one speaker. Vic's rows show that gamemaster
  // and NPC talk gets through even from an ignored name, and the last row shows that a
  // white-listed Eve may yell although yelling is ignored.
  const struct {
    bool WhiteActive, VIPs, IgnoreActive;
    int Mode;
    const char* Speaker;
    bool Ignored;
  } Cases[] = {
      {true, false, true, TALK_SAY, "Eve", false},  // white-listed
      {false, false, true, TALK_SAY, "Eve", true},  // the white list is off
      {true, false, true, TALK_SAY, "Vic", true},   // VIPs are not allowed
      {true, true, true, TALK_SAY, "Vic", false},
      {false, true, true, TALK_SAY, "Vic", true},    // both switches needed
      {true, false, false, TALK_SAY, "Vic", false},  // the ignore list is off
      {true, false, true, TALK_GAMEMASTER_MESSAGE, "Vic", false},
      {true, false, true, TALK_FROM_NPC, "Vic", false},
      {true, false, true, TALK_YELL, "Bob", true},  // every yell
      {true, false, true, TALK_SAY, "Bob", false},
      {true, false, true, TALK_WHISPER, "Bob", false},
      {true, false, true, TALK_YELL, "Eve", false},  // the white list wins over the mode
  };
  for (const auto& Case : Cases) {
    WhiteListActive = Case.WhiteActive;
    VIPsAllowed = Case.VIPs;
    IgnoreListActive = Case.IgnoreActive;
    EXPECT_EQ(IsIgnored(Case.Mode, Case.Speaker), Case.Ignored)
        << Case.WhiteActive << Case.VIPs << Case.IgnoreActive << " " << Case.Mode << " " << Case.Speaker;
  }
  EXPECT_TRUE(IsModeIgnored(TALK_YELL));
  // An ignored mode is an entry in the same list as the names. Eve and Vic hold slots 0 and 1, so
  // yelling got slot 2, and the removing call returns the slot it emptied.
  EXPECT_EQ(UnignoreMode(TALK_YELL), 2);
  EXPECT_FALSE(IsModeIgnored(TALK_YELL));
  // Vic is still in slot 1, since removing an entry does not move the others. The second attempt
  // finds nothing and returns -1.
  EXPECT_EQ(RemoveFromIgnoreList("vic"), 1);
  EXPECT_EQ(RemoveFromIgnoreList("vic"), -1);
}

TEST(TalkFilters, EmptySlotsAreReusedBeforeTheListGrows) {
  TTalkState Talk;
  for (const char* Name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) AddToIgnoreList(Name, false);
  // high() is the highest index of the range and getSpace() the number of slots allocated, so ten
  // names give 9 and 10.
  EXPECT_EQ(IgnoreList.high(), 9);
  EXPECT_EQ(IgnoreList.getSpace(), 10);
  EXPECT_EQ(RemoveFromIgnoreList("C"), 2);
  AddToIgnoreList("K", false);  // into slot 2
  EXPECT_EQ(FindConsoleFilter(TALK_NONE, "K", -1, IgnoreList), 2);
  EXPECT_EQ(IgnoreList.getSpace(), 10);
  AddToIgnoreList("L", true);  // all full: the list grows by 10
  EXPECT_EQ(FindConsoleFilter(TALK_NONE, "L", -1, IgnoreList), 10);
  EXPECT_EQ(IgnoreList.getSpace(), 20);
  // A mode-only list yields an empty text, an emptied list none.
  ClearIgnoreList();
  // Clearing empties the slots without shrinking the range, so a walk from 0 to high() has to
  // expect empty slots.
  EXPECT_EQ(IgnoreList.high(), 10);  // the range stays
  EXPECT_EQ(Names(GetIgnoreListNames), "(null)");
  IgnoreMode(TALK_PRIVATE_MESSAGE);
  // An ignored mode has no name to print but counts as an entry, hence "" here and a null result
  // for the emptied list above. Names() keeps the two apart.
  EXPECT_EQ(Names(GetIgnoreListNames), "");
}

// ---------------------------------------------------------------------------
// Lines and buffers.

TEST(TalkLines, TimeStampsAndLevelsAsTheSettingsSay) {
  TTalkState Talk;
  // 1700000000 s is 22:13:20 UTC.
  TTalkLine Line(7, TALK_SAY, "Ann", 65535, "hi");
  // The last argument shifts the time in seconds: 22:13:20 plus 120 s is 22:15:20, shown as 22:15.
  TTalkLine Plain(0, TALK_EVENT_NOTICE, "notice", 120);  // two minutes on
  // Level 0 is left out of the text even when levels are switched on, which the last column
  // checks.
  TTalkLine Novice(0, TALK_SAY, "Bob", 0, "yo");
  const struct {
    bool TimeStamps, Levels;
    const char *Speaking, *Notice, *Zero;
  } Cases[] = {
      {false, false, "Ann: hi", "notice", "Bob: yo"},
      {false, true, "Ann [65535]: hi", "notice", "Bob: yo"},
      {true, false, "22:13 Ann: hi", "22:15 notice", "22:13 Bob: yo"},
      {true, true, "22:13 Ann [65535]: hi", "22:15 notice", "22:13 Bob: yo"},
  };
  // The three lines are built once and read under four settings. getText() must therefore follow
  // the settings of the moment and not those in force when the line was made.
  for (const auto& Case : Cases) {
    Settings.TimeStamps = Case.TimeStamps;
    Settings.Levels = Case.Levels;
    EXPECT_STREQ(Line.getText(), Case.Speaking);
    EXPECT_STREQ(Plain.getText(), Case.Notice);
    EXPECT_STREQ(Novice.getText(), Case.Zero);
  }
  // Stamp, speaker and level appear in the result of getText() alone; the stored Text is still the
  // bare message.
  EXPECT_STREQ(Line.Text, "hi");
  TTalkLine Long(0, TALK_SAY, std::string(35, 'n').c_str(), 1, "x");
  EXPECT_EQ(std::string(Long.Speaker), std::string(29, 'n'));
  // If the local time can't be determined, the stamp turns into question marks and the message
  // itself is still shown.
  Talk.Clock.setLocalTimeFails(true);
  Settings.TimeStamps = true;
  TTalkLine Unknown(0, TALK_SAY, "x", 0);
  EXPECT_STREQ(Unknown.getText(), "??:?? x");
}

TEST(TalkLines, RefusedArgumentsAndTypeBits) {
  // The messages are expected to quote the violated condition word for word, spacing included.
  // Whoever rewords a condition in the talk code has to change the text here too.
  EXPECT_NE(Failure([] { TTalkLine(0, 25, "x", 0); }).find("_Mode<TALK_MODE_BEYONDLAST"), std::string::npos);
  EXPECT_NE(Failure([] { TTalkLine(0, 1, nullptr, 0); }).find("_Text!=NULL"), std::string::npos);
  EXPECT_NE(Failure([] { TTalkLine(0, 1, nullptr, 0, "x"); }).find("_Speaker!=NULL"), std::string::npos);
  EXPECT_NE(Failure([] { TTalkLine(0, 1, "A", -1, "x"); }).find("_SpeakerLevel>=0"), std::string::npos);
  TTalkLine Line(0, TALK_SAY, "x", 0);
  // Type numbers run from 0 to 30 and are marked independently: setting 30 leaves 0 unset, and 31
  // is refused.
  Line.setType(30);
  EXPECT_TRUE(Line.hasType(30));
  EXPECT_FALSE(Line.hasType(0));
  EXPECT_NE(Failure([&] { Line.setType(31); }).find("In(TypeID,0,30)"), std::string::npos);
}

TEST(TextBuffers, TheThousandAndFirstLinePushesOutTheOldest) {
  TTalkState Talk;
  CTextBuffer Buffer(TALK_SAY);
  // The texts are the running numbers, so the ends of the list tell which lines survived: after
  // 1001 additions "1" is gone and "2" comes first.
  for (int i = 1; i <= 1001; ++i) Buffer.addText(TALK_SAY, std::to_string(i).c_str(), 0);
  EXPECT_EQ(Buffer.LineCount, 1000);
  EXPECT_STREQ(Buffer.first->Text, "2");
  EXPECT_STREQ(Buffer.last->Text, "1001");
  EXPECT_FALSE(Buffer.WrapValid);
  // Reading the flag also resets it, so a change is reported once, however many lines were added
  // since the last call.
  EXPECT_TRUE(Buffer.fetchChanged());
  EXPECT_FALSE(Buffer.fetchChanged());
}

TEST(TalkLines, AMessageKeepsWhatAReceivedTalkTextHolds) {
  TTalkState Talk;
  const std::string Frame(65000, 'p');
  TTalkLine Plain(0, TALK_CHANNEL_MESSAGE, Frame.c_str(), 0);
  TTalkLine Spoken(0, TALK_SAY, "Ann", 12, Frame.c_str());
  for (TTalkLine* Line : {&Plain, &Spoken}) {
    EXPECT_EQ(std::string(Line->Text), Frame.substr(0, TALK_TEXT_LENGTH));
    // A line may need up to 255 bytes more than the text limit. The byte bound test below uses the
    // same 256 as its margin for one line.
    EXPECT_LT(Line->getSize(), TALK_TEXT_LENGTH + 256);
  }
  // The limit applies to the message alone. The speaker's name comes on top, so the composed text
  // can be longer than TALK_TEXT_LENGTH.
  EXPECT_STREQ(Spoken.getText(), ("Ann: " + Frame.substr(0, TALK_TEXT_LENGTH)).c_str());
}

TEST(TextBuffers, AllBuffersTogetherHoldABoundedNumberOfBytesAndTheOldestLinesGoFirst) {
  TTalkState Talk;
  // Buffers outside this test may already hold counted bytes, so the totals are compared with this
  // starting value and not with zero.
  const size_t Start = GetTextBufferBytes();
  auto Old = std::make_unique<CTextBuffer>(TALK_SAY);
  // The player's own lines (as the input history keeps them) older still.
  auto Own = std::make_unique<CTextBuffer>(TALK_NONE, CTextBuffer::TByteBound::OWN);
  for (int i = 0; i < 10; ++i) Own->addText(TALK_SAY, ("typed " + std::to_string(i)).c_str(), 0);
  // Lines in a buffer created with OWN are not added to the shared total, and for that reason they
  // don't fall to the byte bound either.
  EXPECT_EQ(GetTextBufferBytes(), Start);
  for (int i = 0; i < 10; ++i) Old->addText(TALK_SAY, ("old " + std::to_string(i)).c_str(), 0);
  // Resets the change flag, so that the later check can show that losing lines to the byte bound
  // does not set it again.
  Old->fetchChanged();
  // Lines of the longest kind, spread over five buffers: more than all
  // buffers may hold, though each keeps fewer lines than its line bound.
  std::vector<std::unique_ptr<CTextBuffer>> Long;
  for (int i = 0; i < 5; ++i) Long.push_back(std::make_unique<CTextBuffer>(TALK_SAY));
  const std::string Longest(TALK_TEXT_LENGTH, 'x');
  // 900 lines go to each of five buffers, fewer than the 1000 a buffer may keep, so any line
  // missing afterwards was removed by the byte bound.
  const int Lines = 5 * 900;
  for (int i = 0; i < Lines; ++i) {
    // The number stands in front because the text exceeds the limit and is cut at its end.
    // std::stoi() later reads it back from the stored line.
    Long[size_t(i % 5)]->addText(TALK_SAY, (std::to_string(i) + " " + Longest).c_str(), 0);
    ASSERT_LE(GetTextBufferBytes(), TEXT_BUFFER_BYTE_LIMIT);
  }
  // The old buffer's lines went first, and were no news there; the player's
  // own lines stay.
  EXPECT_EQ(Own->LineCount, 10);
  EXPECT_EQ(Old->LineCount, 0);
  EXPECT_FALSE(Old->fetchChanged());
  EXPECT_FALSE(Old->WrapValid);
  // Then the oldest long lines: what is left runs without a gap to the last.
  int Kept = 0;
  for (const auto& Buffer : Long) {
    Kept += Buffer->LineCount;
    EXPECT_LT(Buffer->LineCount, CTextBuffer::LINE_LIMIT);
  }
  // Eviction must not go further than needed: what remains lies within the room of two lines of
  // the longest kind below the limit.
  EXPECT_GT(GetTextBufferBytes(), TEXT_BUFFER_BYTE_LIMIT - 2 * (TALK_TEXT_LENGTH + 256));
  int Oldest = Lines;
  for (int i = 0; i < 5; ++i) {
    // The lines were dealt out in turn, so the last round gave 4495 to buffer 0 and 4499 to buffer
    // 4.
    const int Newest = Lines - 5 + i;
    EXPECT_EQ(std::stoi(Long[size_t(i)]->last->Text), Newest);
    // Neighbouring lines in one buffer are 5 apart. If buffer 0 kept 800 lines, its first would be
    // 4495 - 5 x 799 = 500.
    EXPECT_EQ(std::stoi(Long[size_t(i)]->first->Text), Newest - 5 * (Long[size_t(i)]->LineCount - 1));
    Oldest = std::min(Oldest, std::stoi(Long[size_t(i)]->first->Text));
  }
  // Lines Oldest to 4499 are 4500 - Oldest in number. This equals the count kept only if eviction
  // followed age across all five buffers, without skipping a line.
  EXPECT_EQ(Oldest, Lines - Kept);
  // What a buffer held goes with it.
  Long.clear();
  Old.reset();
  Own.reset();
  EXPECT_EQ(GetTextBufferBytes(), Start);
}

TEST(TextBuffers, CursorRules) {
  TTalkState Talk;
  CTextBuffer Buffer(TALK_SAY);
  // Seeking in an empty buffer is allowed for index 0 and gives null, whereas nextLine() without a
  // cursor and removeLineAt() on an empty list throw.
  EXPECT_EQ(Buffer.seekLine(0), nullptr);
  EXPECT_EQ(Buffer.cursor, nullptr);
  EXPECT_NE(Failure([&] { Buffer.nextLine(); }).find("cursor!=NULL"), std::string::npos);
  EXPECT_NE(Failure([&] { Buffer.removeLineAt(0); }).find("first!=NULL"), std::string::npos);
  for (const char* Text : {"a", "b", "c", "d"}) Buffer.addText(TALK_SAY, Text, 0);
  // seekLine() also places the cursor, which the removal below relies on.
  EXPECT_STREQ(Buffer.seekLine(1)->Text, "b");
  Buffer.removeLine(Buffer.cursor);  // the cursor moves to the next line
  EXPECT_STREQ(Buffer.cursor->Text, "c");
  EXPECT_STREQ(Buffer.nextLine()->Text, "d");
  Buffer.removeLineAt(2);  // the last line under the cursor: back to the first
  EXPECT_STREQ(Buffer.cursor->Text, "a");
  EXPECT_EQ(Messages(&Buffer), (std::vector<std::string>{"a", "c"}));
  // Two lines are left, so index 2 is just past the end. In a buffer with lines, seekLine() throws
  // for such an index as well.
  EXPECT_NE(Failure([&] { Buffer.removeLineAt(2); }).find("Search!=NULL"), std::string::npos);
  EXPECT_NE(Failure([&] { Buffer.seekLine(2); }).find("Search!=NULL"), std::string::npos);
  TTalkLine Stranger(0, TALK_SAY, "z", 0);
  Buffer.addText(TALK_SAY, "e", 0);
  // Stranger was never added to Buffer. removeLine() looks for the line in its own list and
  // refuses one it doesn't find there.
  EXPECT_NE(Failure([&] { Buffer.removeLine(&Stranger); }).find("Search != NULL"), std::string::npos);
  Buffer.clear();
  EXPECT_EQ(Buffer.LineCount, 0);
  // The lines added above were never fetched as a change, so clear() has to drop a pending change
  // as well.
  EXPECT_FALSE(Buffer.fetchChanged());
  Buffer.addText(TALK_SAY, "only", 0);
  // Removing the sole line must reset both ends of the list, or last would still point at the
  // removed line.
  Buffer.removeLineAt(0);
  EXPECT_EQ(Buffer.first, nullptr);
  EXPECT_EQ(Buffer.last, nullptr);
}

TEST(TextBuffers, TheFamilyAnswersItsQuestions) {
  TTalkState Talk;
  CTextBufferAddressee Partner(TALK_PRIVATE_MESSAGE, std::string(35, 'p').c_str());
  EXPECT_EQ(std::string(Partner.getAddressee()), std::string(29, 'p'));
  EXPECT_EQ(Partner.getChannelID(), -1);
  EXPECT_FALSE(Partner.usesLocalTalk());
  CTextBufferPrivateChatChannel Own(TALK_CHANNEL_CALL, 20000);
  EXPECT_FALSE(Own.isPrivateChatChannel());  // only 10 to 9999 count
  EXPECT_FALSE(Own.usesLocalTalk());
  // The return value is the state after the call. A private chat can be left, and from then on its
  // buffer uses local talk; the joined flag, like the text flag, is reported once.
  EXPECT_FALSE(Own.setJoined(false));
  EXPECT_TRUE(Own.fetchJoinedChanged());
  EXPECT_FALSE(Own.fetchJoinedChanged());
  EXPECT_TRUE(Own.usesLocalTalk());
  CTextBufferChannel Guild(TALK_CHANNEL_CALL, 10000);
  // An ordinary channel buffer ignores the request and stays joined, hence true although false was
  // asked for.
  EXPECT_TRUE(Guild.setJoined(false));
  EXPECT_TRUE(Guild.isJoined());
  CTextBufferNPCsChannel NPCs;
  EXPECT_EQ(NPCs.getChannelID(), NPC_CHANNEL_ID);
  EXPECT_EQ(NPCs.getSendMode(), TALK_TO_NPC);
  EXPECT_TRUE(DefaultTextBuffer->usesLocalTalk());
  EXPECT_TRUE(ServerMessagesTextBuffer->isServerMessages());
  EXPECT_FALSE(ServerMessagesTextBuffer->isDefault());
  // -1 is what getChannelID() answers for a buffer without a channel, so it can't serve as a
  // channel number.
  EXPECT_NE(Failure([] { CTextBufferChannel(8, -1); }).find("_ChannelID!=-1"), std::string::npos);
  EXPECT_NE(Failure([] { CTextBufferAddressee(7, nullptr); }).find("_Addressee!=NULL"), std::string::npos);
  Settings.TimeStamps = true;
  Guild.addText(TALK_CHANNEL_MESSAGE, "one", 0);
  Guild.addText(TALK_CHANNEL_MESSAGE, "two", 0);
  FILE* File = tmpfile();
  Guild.save(File);
  // A stream opened for update needs a repositioning between writing and reading, and the reading
  // has to start at the front anyway.
  rewind(File);
  char Read[64] = {};
  // Two lines of 10 bytes each, "22:13 one" and "22:13 two" with their line ends. One byte less
  // than the array is requested, so the zero at its end survives for the string comparison.
  EXPECT_EQ(fread(Read, 1, sizeof Read - 1, File), 20u);
  EXPECT_STREQ(Read, "22:13 one\n22:13 two\n");
  fclose(File);
}

// ---------------------------------------------------------------------------
// Routing and channels.

TEST(TalkRouting, ServerMessagesBySettingAndTheirCopies) {
  TTalkState Talk;
  CTextBuffer* Trade = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8);
  CTextBuffer* Help = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 9);
  // Help is to receive copies of the server messages. Trade keeps its default and must stay empty
  // in every row.
  Help->ShowServerMessages = true;
  // Broadcasts and admin messages appear with all four settings off, and a status line message
  // stays out of the console with all four on. The rows between show which setting governs which
  // mode.
  const struct {
    int Mode;
    bool OfOthers;
    bool EventMessages, StatusMessages, StatusOfOthers, InfoMessages;
    bool Shown;
  } Cases[] = {
      {TALK_GAMEMASTER_BROADCAST, false, false, false, false, false, true},
      {TALK_ADMIN_MESSAGE, false, false, false, false, false, true},
      {TALK_EVENT_NOTICE, false, false, true, true, true, false},
      {TALK_EVENT_MESSAGE, false, true, false, false, false, true},
      {TALK_STATUS_MESSAGE, false, true, true, false, true, true},  // StatusMessages alone
      {TALK_STATUS_MESSAGE, true, true, true, false, true, false},  // of others needs both
      {TALK_STATUS_MESSAGE, true, true, true, true, true, true},
      {TALK_INFO_MESSAGE, false, true, true, true, false, false},
      {TALK_STATUS_LINE_MESSAGE, false, true, true, true, true, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Mode);
    Settings.EventMessages = Case.EventMessages;
    Settings.StatusMessages = Case.StatusMessages;
    Settings.StatusMsgOfOthers = Case.StatusOfOthers;
    Settings.InfoMessages = Case.InfoMessages;
    // The comparisons below take the whole content of a buffer, so nothing from the previous row
    // may remain.
    ClearConsoleBuffers();
    ClearTextBuffer(Help);
    AddTextToConsole(0, "news", Case.Mode, nullptr, 0, -1, Case.OfOthers);
    const std::vector<std::string> Expected =
        Case.Shown ? std::vector<std::string>{"news"} : std::vector<std::string>{};
    EXPECT_EQ(Messages(ServerMessagesTextBuffer), Expected);
    EXPECT_EQ(Messages(Help), Expected);  // the copy
    EXPECT_EQ(Messages(Trade), std::vector<std::string>{});
    // A message that is switched off is dropped and does not fall back to local chat.
    EXPECT_EQ(Messages(DefaultTextBuffer), std::vector<std::string>{});
  }
}

TEST(TalkRouting, FiltersDecideAndTheLastMatchWins) {
  TTalkState Talk;
  CTextBuffer* Ann = OpenChannelBuffer(TALK_PRIVATE_MESSAGE, TALK_PRIVATE_MESSAGE, "Ann", -1);
  CTextBuffer* Trade = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8);
  // A second filter that also takes Ann's private messages, at a higher index.
  CTextBuffer Later(TALK_PRIVATE_MESSAGE);
  const int Slot = AddConsoleFilter(TALK_PRIVATE_MESSAGE, nullptr, -1, &Later, ConsoleFilterList, false);
  AddTextToConsole(1, "psst", TALK_PRIVATE_MESSAGE, "ANN", 3, -1, false);
  EXPECT_EQ(Messages(&Later), std::vector<std::string>{"psst"});
  EXPECT_EQ(Messages(Ann), std::vector<std::string>{});
  // With the later filter gone, Ann's own filter is the last match again, and the next message
  // reaches her tab.
  ConsoleFilterList.remove(Slot);
  AddTextToConsole(2, "psst", TALK_PRIVATE_MESSAGE, "ANN", 3, -1, false);
  AddTextToConsole(3, "hey", TALK_PRIVATE_MESSAGE, "Bob", 3, -1, false);  // no tab: local chat
  EXPECT_EQ(Messages(Ann), std::vector<std::string>{"psst"});
  AddTextToConsole(4, "sell", TALK_CHANNEL_CALL, "Bob", 3, 8, false);
  AddTextToConsole(5, "gone", TALK_CHANNEL_CALL, "Bob", 3, 9, false);  // no tab: dropped
  AddTextToConsole(0, "Bob has entered the channel.", TALK_CHANNEL_MESSAGE, "Bob", 0, 8, false);
  AddTextToConsole(6, "hi", TALK_SAY, "Bob", 3, -1, false);
  EXPECT_EQ(Messages(Trade), (std::vector<std::string>{"sell", "Bob has entered the channel."}));
  EXPECT_STREQ(LastLine(Trade)->Speaker, "");  // channel messages have no speaker
  EXPECT_EQ(Messages(DefaultTextBuffer), (std::vector<std::string>{"hey", "hi"}));
  // The echo of a private message goes to the partner's tab as TALK_OWN_MESSAGE. A gamemaster
  // message to the same Ann goes to local chat instead.
  EchoOwnTalk("Me", 5, "to you", TALK_PRIVATE_MESSAGE, "Ann", -1);
  EchoOwnTalk("Me", 5, "warning", TALK_GAMEMASTER_MESSAGE, "Ann", -1);
  EXPECT_EQ(LastLine(Ann)->Mode, TALK_OWN_MESSAGE);
  EXPECT_STREQ(LastLine(Ann)->Text, "to you");
  EXPECT_STREQ(LastLine(DefaultTextBuffer)->Text, "warning");
  EXPECT_NE(Failure([] { AddTextToConsole(0, nullptr, TALK_SAY, nullptr, 0, -1, false); }).find("Text!=NULL"),
            std::string::npos);
}

TEST(TalkRouting, TheNPCBufferOnDemandAtTheQueuesFront) {
  TTalkState Talk;
  // Something must already be waiting, or the test couldn't tell whether the NPC message went to
  // the front or the back.
  GUIMessageQueue.PushMessage({MSG_SHOW_DEFAULT_TAB, 0, 0});
  AddTextToConsole(0, "Hello.", TALK_FROM_NPC, "Sam", 0, NPC_CHANNEL_ID, false);
  ASSERT_EQ(QueuedTypes(), (std::vector<int>{MSG_SHOW_NPC_CHANNEL, MSG_SHOW_DEFAULT_TAB}));
  // The message carries the pointer to the new buffer in Data1. The buffer takes further lines
  // while the message is still queued.
  CTextBuffer* NPCs = MessagePointer<CTextBuffer>(GUIMessageQueue.GetFirstMessage()->Data1);
  ASSERT_NE(NPCs, nullptr);
  EXPECT_EQ(NPCs->getChannelID(), NPC_CHANNEL_ID);
  EXPECT_EQ(Messages(NPCs), std::vector<std::string>{"Hello."});
  AddTextToConsole(0, "Bye.", TALK_FROM_NPC, "Sam", 0, NPC_CHANNEL_ID, false);
  EchoOwnTalk("Me", 1, "trade", TALK_TO_NPC, nullptr, NPC_CHANNEL_ID);
  EXPECT_EQ(Messages(NPCs), (std::vector<std::string>{"Hello.", "Bye.", "trade"}));
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 2u);  // one buffer, one message
  // Dropping the message closes the buffer with its filter.
  GUIMessageQueue.ClearMessages();
  // The lookup goes through the filters because the NPCs pointer is no longer valid: its buffer
  // went with the message.
  EXPECT_EQ(SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID), nullptr);
}

TEST(TalkChannels, BuffersByClassWelcomeTextsAndClosing) {
  TTalkState Talk;
  Settings.EventMessages = false;  // welcome texts are written all the same
  CTextBuffer* Advertising = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 5);
  CTextBuffer* Help = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 7);
  // Opening a channel a second time gives null and not the buffer that is already there, so
  // callers have to check the result.
  EXPECT_EQ(OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 7), nullptr);
  ASSERT_EQ(Advertising->LineCount, 1);
  EXPECT_EQ(std::string(Advertising->first->Text),
            "Here you can advertise all kinds of things. Among others, you can trade Orvek items, advertise "
            "ingame events, seek characters for a quest or a hunting group, find members for your guild or look "
            "for somebody to help you with something.\nIt goes without saying that all advertisements must "
            "conform to the Orvek Rules. Keep in mind that it is illegal to advertise trades including real "
            "money or Orvek characters.");
  EXPECT_EQ(std::string(Help->first->Text),
            "Welcome to the help channel.\nIn this channel you can ask questions about Orvek. Experienced players "
            "will gladly help you to the best of their knowledge. If their answer was helpful, reward them with a "
            "\"Thank You!\" which you can select by right-clicking on their statement.\nFor detailed information "
            "about quests and other game content, please take a look at our supported fansites in the community "
            "section of the official Orvek website.");
  EXPECT_EQ(Help->first->Mode, TALK_EVENT_NOTICE);
  EXPECT_TRUE(Help->fetchHighlight());
  EXPECT_FALSE(Help->fetchHighlight());
  // 10 is the lowest number of the private chat range and 10000 the first above it, so the two
  // calls must produce different classes.
  CTextBuffer* Own = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 10);
  CTextBuffer* Guild = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 10000);
  EXPECT_NE(dynamic_cast<CTextBufferPrivateChatChannel*>(Own), nullptr);
  EXPECT_EQ(dynamic_cast<CTextBufferPrivateChatChannel*>(Guild), nullptr);
  EXPECT_EQ(Guild->LineCount, 0);
  int Channel = 0;
  // Having a private chat open is not enough: the channel counts as the player's own once
  // setOwnChannel(true) was called.
  EXPECT_FALSE(FindOwnPrivateChannel(&Channel));
  Own->setOwnChannel(true);
  EXPECT_TRUE(FindOwnPrivateChannel(&Channel));
  EXPECT_EQ(Channel, 10);
  // Two mode pairs without a fitting buffer class: local talk with differing modes, and the NPC
  // modes with a channel other than the NPC channel.
  EXPECT_NE(Failure([] { OpenChannelBuffer(TALK_SAY, TALK_YELL, nullptr, -1); }).find("can't create text buffer"),
            std::string::npos);
  EXPECT_NE(Failure([] { OpenChannelBuffer(TALK_FROM_NPC, TALK_TO_NPC, nullptr, 8); }).find("can't create"),
            std::string::npos);
  CloseChannelBuffer(DefaultTextBuffer);  // nothing happens
  EXPECT_NE(DefaultTextBuffer, nullptr);
  CloseChannelBuffer(Guild);
  // Guild is not touched after closing; the null answer shows that the filter leading to it was
  // removed too.
  EXPECT_EQ(SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 10000), nullptr);
  CTextBuffer Stray(TALK_SAY);
  // Closing finds the buffer through its filter. Stray was created directly and has none, so the
  // call throws.
  EXPECT_NE(Failure([&] { CloseChannelBuffer(&Stray); }).find("Filter!=-1"), std::string::npos);
}

TEST(TalkRouting, Reportability) {
  TTalkState Talk;
  CTextBuffer* Help = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 7);
  CTextBuffer* Trade = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8);
  CTextBuffer* Ann = OpenChannelBuffer(TALK_PRIVATE_MESSAGE, TALK_PRIVATE_MESSAGE, "Ann", -1);
  const struct {
    CTextBuffer* Target;
    uint32_t Statement;
    int Mode;
    int Level;
    bool Name, Statement_;
  } Cases[] = {
      {DefaultTextBuffer, 9, TALK_SAY, 1, true, true},
      {DefaultTextBuffer, 0, TALK_YELL, 1, true, false},  // no statement to report
      {DefaultTextBuffer, 9, TALK_SAY, 0, false, false},  // level 0
      {Help, 9, TALK_CHANNEL_CALL, 0, true, true},        // channel 7 needs no level
      {Trade, 9, TALK_CHANNEL_CALL_HIGHLIGHTED, 2, true, true},
      {Trade, 9, TALK_SAY, 2, false, false},
      {Ann, 9, TALK_PRIVATE_MESSAGE, 2, true, true},
      {ServerMessagesTextBuffer, 9, TALK_SAY, 2, false, false},
  };
  // The marks are set while the line is appended and read back from the last line. Statement 0
  // leaves the name reportable but not the statement; level 0 rules out both in local chat, though
  // not in channel 7.
  for (const auto& Case : Cases) {
    AppendToTextBuffer(Case.Target, Case.Statement, "x", Case.Mode, "Bob", Case.Level);
    EXPECT_EQ(LastLine(Case.Target)->hasType(TALKTYPE_REPORT_NAME), Case.Name) << Case.Mode << " " << Case.Level;
    EXPECT_EQ(LastLine(Case.Target)->hasType(TALKTYPE_REPORT_STATEMENT), Case.Statement_) << Case.Mode;
  }
  EXPECT_NE(Failure([] { AppendToTextBuffer(nullptr, 0, "x", 1, nullptr, 0); }).find("TargetBuffer!=NULL"),
            std::string::npos);
}

TEST(TalkChannels, TheChannelRecord) {
  TTalkState Talk;
  CTextBuffer Buffer(TALK_CHANNEL_CALL);
  TChannelData Data(8, "Trade", &Buffer);
  EXPECT_NE(Failure([&] { Data.getParticipant(0); }).find("In(Index, 0, m_Participants.size() - 1)"),
            std::string::npos);  // an empty list refuses every index
  // Comparing with "" only asks that something was thrown, since the wording was checked above.
  EXPECT_NE(Failure([&] { Data.getParticipant(-1); }), "");
  Data.m_Participants = {"Ann", "Bob"};
  EXPECT_EQ(Data.getParticipant(1), "Bob");
  EXPECT_NE(Failure([&] { Data.getParticipant(2); }), "");
  EXPECT_NE(Failure([] { TChannelData(8, "x", nullptr); }).find("TextBuffer != nullptr"), std::string::npos);
  EXPECT_NE(Failure([&] { TChannelData(8, "", &Buffer); }).find("ChannelName.size() > 0"), std::string::npos);
}

TEST(TalkLifecycle, ResetKeepsChannelsAndTheNoticeFollowsPermanentNames) {
  TTalkState Talk;
  CTextBuffer* Trade = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8);
  AppendToTextBuffer(Trade, 0, "kept", TALK_CHANNEL_MESSAGE, nullptr, 0);
  AppendToTextBuffer(DefaultTextBuffer, 0, "gone", TALK_SAY, nullptr, 0);
  SetStatusMessage("status");
  SetMessageTalkbox(TALK_INFO_MESSAGE, "box");
  WhiteListActive = false;
  ResetTalk();
  EXPECT_EQ(DefaultTextBuffer->LineCount, 0);
  EXPECT_EQ(Trade->LineCount, 1);
  EXPECT_STREQ(GetStatusMessage(), "");
  EXPECT_EQ(GetNumberOfTalkboxes(), 0);
  // The switch was turned off before the reset and must still be off, while InitTalk() further
  // down turns it on.
  EXPECT_FALSE(WhiteListActive);  // only InitTalk sets the switches
  // Neither an ignored mode nor a name without the permanent flag triggers the notice. Only Vic,
  // added as permanent, does.
  IgnoreMode(TALK_YELL);
  AddToIgnoreList("Eve", false);
  ShowPermanentIgnoreNotice();
  EXPECT_EQ(ServerMessagesTextBuffer->LineCount, 0);
  AddToIgnoreList("Vic", true);
  ShowPermanentIgnoreNotice();
  EXPECT_EQ(Messages(ServerMessagesTextBuffer), std::vector<std::string>{"You are permanently ignoring players."});
  EXPECT_EQ(LastLine(ServerMessagesTextBuffer)->Mode, TALK_EVENT_NOTICE);
  InitTalk();
  EXPECT_TRUE(WhiteListActive);
  ExitTalk();
  EXPECT_EQ(GetServerMessagesTextBuffer(), nullptr);
  EXPECT_EQ(Names(GetIgnoreListNames), "(null)");
  // The list is empty after ExitTalk(), so a permanent name has to be added first. Without one the
  // notice would have nothing to report and wouldn't need the missing buffer.
  EXPECT_NE(Failure([] {
              AddToIgnoreList("Vic", true);
              ShowPermanentIgnoreNotice();
            }).find("GetServerMessagesTextBuffer()!=NULL"),
            std::string::npos);
  // Starts the module again after the explicit ExitTalk(), since Talk is destroyed only when the
  // test ends.
  InitTalk();
}

// ---------------------------------------------------------------------------
// NPC answers.

class NPCBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One timer tick stands for 100 ms, so 1000 ticks put the clock at 100000 ms, the base of the
    // times expected below.
    TimerTicks = 1000;
    ClearMap();
    PlayerPositionX = 100, PlayerPositionY = 100, PlayerPositionZ = 7;
    PredictedStepX = PredictedStepY = 0;
    Place(SamId, "Sam", 102, 100, 7);
    Place(TomId, "Tom", 99, 99, 7);
    // The console's NPC tab is open (its buffer was made on demand before).
    NPCs = OpenChannelBuffer(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID);
  }
  void TearDown() override {
    ClearMap();
    // The storage is a single shared instance. Destroying it keeps a block of this test from
    // reaching the next one.
    TMessageStorage::destroyInstance();
  }
  // Gives the creature a name and a position, since nearness to a speaker is later asked for by
  // name alone.
  static void Place(uint32_t Id, const char* Name, int x, int y, int z) {
    TCreature* Creature = AssignCreatureSlot(0, Id);
    CopyText(Creature->Name, Name, sizeof Creature->Name);
    Creature->SetPosition(x, y, z);
  }
  // The last line shown over the NPC, or "" when none.
  static std::string Shown(const char* Speaker) {
    for (int n = 1; n <= GetNumberOfTalkboxes(); ++n) {
      const int Lines = GetNumberOfTalkboxLines(n);
      if (Lines >= 2 && std::string(GetTalkboxLine(n, 0)) == std::string(Speaker) + ":")
        return GetTalkboxLine(n, Lines - 1);
    }
    return "";
  }
  // One pass of the pump over the NPC ticks.
  static void Tick() {
    // The ticks are counted and the queue is emptied before any update() runs, because an update
    // may queue the next tick, which belongs to the next pass. Other queued messages are dropped
    // along the way.
    int Count = 0;
    for (int Type : QueuedTypes()) Count += Type == MSG_NPC_MESSAGE_TICK;
    GUIMessageQueue.ClearMessages();
    // The current block is fetched again in every round, and a round without one does nothing.
    for (int i = 0; i < Count; ++i)
      if (TMessageBlock* Block = TMessageStorage::getInstance()->getCurrentBlock()) Block->update();
  }
  void Wait(int Ticks) {
    for (int i = 0; i < Ticks; ++i) {
      // Time moves before the tick is handled, so after Wait(n) the last update has seen the full
      // n x 100 ms.
      ++TimerTicks;
      Tick();
    }
  }

  static constexpr uint32_t SamId = 0x40000001, TomId = 0x40000002;
  // As a member, Talk is constructed before SetUp() and destroyed after TearDown(), so the storage
  // is gone before the talk state is.
  TTalkState Talk;
  CTextBuffer* NPCs = nullptr;
};

TEST_F(NPCBlockTest, StatementsArePacedByTheirLength) {
  TMessageStorage* Storage = TMessageStorage::getInstance();
  // 17 characters: 4000 + 17 x 4000 / 256 = 4265 ms (the remainder dropped).
  Storage->startBlock("Sam", {102, 100, 7}, "Hello, traveller.");
  EXPECT_EQ(Shown("Sam"), "Hello, traveller.");
  TMessageBlock* Block = Storage->findBlock("Sam");
  ASSERT_NE(Block, nullptr);
  EXPECT_EQ(Block->NextTime, 100000u + 4265u);
  // A single statement is shown at once and leaves nothing to wait for, so no tick is queued until
  // a second one is added.
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_SHOW_NPC_CHANNEL}));
  Block->addTextToBlock("Second.");
  EXPECT_EQ(QueuedTypes().back(), MSG_NPC_MESSAGE_TICK);
  // Tick 42 is at 104200 ms, still short of 104265. The one after it, at 104300 ms, is the first
  // to reach the due time and shows the second statement.
  Wait(42);  // 4200 ms
  // NextLine is the index of the statement to show next, so 1 means that just the first has been
  // shown.
  EXPECT_EQ(Block->NextLine, 1);
  EXPECT_EQ(Shown("Sam"), "Hello, traveller.");
  Wait(1);
  EXPECT_EQ(Block->NextLine, 2);
  EXPECT_EQ(Shown("Sam"), "Second.");
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());  // no tick is left
  // Both are in the NPC channel.
  EXPECT_EQ(Messages(NPCs), (std::vector<std::string>{"Hello, traveller.", "Second."}));
  EXPECT_EQ(Storage->findBlock("sam"), nullptr);  // letter case counts
}

TEST_F(NPCBlockTest, WalkingAwayEndsTheTalkBoxes) {
  TMessageStorage* Storage = TMessageStorage::getInstance();
  Storage->startBlock("Sam", {102, 100, 7}, "One.");
  TMessageBlock* Block = Storage->getCurrentBlock();
  Block->addTextToBlock("Two.");
  Block->addTextToBlock("Three.");
  PlayerPositionX = 98;
  // At 98 the player is 4 fields from Sam at 102. The predicted step counts as taken, which makes
  // it 97 and a distance of 5, and that is too far.
  PredictedStepX = -1;  // 5 fields once the step is taken
  // 10 seconds are enough for both waiting statements, even at the usual pause of a little over 4
  // s after each short one.
  Wait(100);
  EXPECT_EQ(Block->NextLine, 3);
  // Statements due while the player is away get no talk box, so the first is still the one shown,
  // but they all reach the NPC channel.
  EXPECT_EQ(Shown("Sam"), "One.");
  EXPECT_EQ(NPCs->LineCount, 3);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // Another floor counts as away too.
  PlayerPositionX = 100, PredictedStepX = 0, PlayerPositionZ = 6;
  EXPECT_FALSE(IsSpeakerNearPlayer("Sam"));
  PlayerPositionZ = 7;
  EXPECT_TRUE(IsSpeakerNearPlayer("Sam"));
  EXPECT_FALSE(IsSpeakerNearPlayer("Nobody"));
}

TEST_F(NPCBlockTest, AnotherAnswerReplacesTheBlock) {
  TMessageStorage* Storage = TMessageStorage::getInstance();
  Storage->startBlock("Sam", {102, 100, 7}, "Old answer.");
  Storage->startBlock("Sam", {102, 100, 7}, "New answer.");  // the old box goes at once
  EXPECT_EQ(GetNumberOfTalkboxes(), 1);
  EXPECT_EQ(Shown("Sam"), "New answer.");
  Storage->startBlock("Tom", {99, 99, 7}, "Mine.");  // another NPC's answer leaves the box
  EXPECT_EQ(GetNumberOfTalkboxes(), 2);
  // The storage keeps one block at a time: Tom's answer ended Sam's block, although Sam's box is
  // still on the screen.
  EXPECT_EQ(Storage->findBlock("Sam"), nullptr);
  EXPECT_NE(Storage->findBlock("Tom"), nullptr);
}

}  // namespace

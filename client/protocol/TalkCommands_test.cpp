// Talk and channel commands: bytes, the wire modes of the talk modes, the
// mode and text checks and the cut of the guild message.
#include "protocol/CommandCapture.h"
#include "protocol/TalkModes.h"

namespace {

// Adds nothing to the fixture and gives the tests below their own suite name.
class TalkCommands : public CommandCapture {};

TEST_F(TalkCommands, EachCommandSendsItsBytes) {
  // A row holds a name, a call and the bytes expected from it. The wire modes are written as plain
  // numbers, so a changed value in the wire enum fails here. The ids 9999, 10000, 19999 and 20000
  // lie on both sides of each end of the guild range; the NPC channel, 0xFFFE or 65534, lies above
  // it and goes out as an ordinary channel message with 35.
  const std::vector<TCase> Cases = {
      {"say", [] { SendTalk(TALK_SAY, "hi"); }, Cat({{0x96, 1}, Str("hi")})},
      {"whisper", [] { SendTalk(TALK_WHISPER, "psst"); }, Cat({{0x96, 2}, Str("psst")})},
      {"yell", [] { SendTalk(TALK_YELL, "HEY"); }, Cat({{0x96, 3}, Str("HEY")})},
      {"to an NPC", [] { SendTalk(TALK_TO_NPC, "trade"); }, Cat({{0x96, 12}, Str("trade")})},
      {"broadcast", [] { SendTalk(TALK_GAMEMASTER_BROADCAST, "reboot"); }, Cat({{0x96, 13}, Str("reboot")})},
      {"empty say", [] { SendTalk(TALK_SAY, ""); }, Cat({{0x96, 1}, Str("")})},
      {"private", [] { SendPrivateTalk(TALK_PRIVATE_MESSAGE, "Ann", "yo"); }, Cat({{0x96, 5}, Str("Ann"), Str("yo")})},
      {"gamemaster message", [] { SendPrivateTalk(TALK_GAMEMASTER_MESSAGE, "Bob", "warn"); },
       Cat({{0x96, 16}, Str("Bob"), Str("warn")})},
      {"channel call", [] { SendChannelTalk(TALK_CHANNEL_CALL, 5, "x"); }, Cat({{0x96, 7}, U16(5), Str("x")})},
      {"gamemaster channel call", [] { SendChannelTalk(TALK_GAMEMASTER_CHANNELCALL, 7, "x"); },
       Cat({{0x96, 14}, U16(7), Str("x")})},
      {"channel 9999", [] { SendChannelTalk(TALK_CHANNEL_MESSAGE, 9999, "x"); },
       Cat({{0x96, 35}, U16(9999), Str("x")})},
      {"guild channel 10000", [] { SendChannelTalk(TALK_CHANNEL_MESSAGE, 10000, "x"); },
       Cat({{0x96, 33}, U16(10000), Str("x")})},
      {"guild channel 19999", [] { SendChannelTalk(TALK_CHANNEL_MESSAGE, 19999, "x"); },
       Cat({{0x96, 33}, U16(19999), Str("x")})},
      {"channel 20000", [] { SendChannelTalk(TALK_CHANNEL_MESSAGE, 20000, "x"); },
       Cat({{0x96, 35}, U16(20000), Str("x")})},
      {"NPC channel", [] { SendChannelTalk(TALK_CHANNEL_MESSAGE, NPC_CHANNEL_ID, "x"); },
       Cat({{0x96, 35}, U16(0xFFFE), Str("x")})},
      {"request channels", [] { SendRequestChannels(); }, {0x97}},
      {"join", [] { SendJoinChannel(7); }, Cat({{0x98}, U16(7)})},
      {"leave", [] { SendLeaveChannel(10002); }, Cat({{0x99}, U16(10002)})},
      {"open private", [] { SendOpenPrivateChannel("Cid"); }, Cat({{0x9A}, Str("Cid")})},
      {"edit guild message", [] { SendEditGuildMessage(); }, {0x9B}},
      {"guild message", [] { SendGuildMessage("Meet at noon"); }, Cat({{0x9C}, Str("Meet at noon")})},
      {"close NPC channel", [] { SendCloseNpcChannel(); }, {0x9E}},
      {"open own channel", [] { SendOpenOwnChannel(); }, {0xAA}},
      {"invite", [] { SendInviteToChannel("Dee", 0x1234); }, Cat({{0xAB}, Str("Dee"), U16(0x1234)})},
      {"exclude", [] { SendExcludeFromChannel("Eve", 0x1234); }, Cat({{0xAC}, Str("Eve"), U16(0x1234)})},
  };
  RunTable(Cases);
}

TEST_F(TalkCommands, AModeOfAnotherFunctionIsRefused) {
  // These texts must match the conditions in the talk functions character for character, because a
  // failed check reports its condition as text. Turning the condition into text shrinks a line
  // break with its indentation to one space, hence the single spaces where the pieces join.
  // Reordering or rewording a condition means changing it here too.
  const std::string Say =
      "(TalkMode == TALK_SAY) || (TalkMode == TALK_WHISPER) || (TalkMode == TALK_YELL) || "
      "(TalkMode == TALK_TO_NPC) || (TalkMode == TALK_GAMEMASTER_BROADCAST)";
  const std::string Private = "(TalkMode == TALK_PRIVATE_MESSAGE) || (TalkMode == TALK_GAMEMASTER_MESSAGE)";
  const std::string Channel =
      "(TalkMode == TALK_CHANNEL_CALL) || (TalkMode == TALK_CHANNEL_MESSAGE) || "
      "(TalkMode == TALK_GAMEMASTER_CHANNELCALL)";
  struct TModeCase {
    const char* Name;
    std::function<void()> Call;
    std::string Reason;
    std::string Named;  // the values the errors carry
  };
  // The numbers are talk modes, not wire modes: a private message shows as 7, although it is sent
  // as 5. Each function is given modes that belong to another one, and SendTalk also gets 0, which
  // is TALK_NONE.
  const std::vector<TModeCase> Cases = {
      {"talk private", [] { SendTalk(TALK_PRIVATE_MESSAGE, "x"); }, Say, "(TalkMode = 7)"},
      {"talk channel", [] { SendTalk(TALK_CHANNEL_MESSAGE, "x"); }, Say, "(TalkMode = 9)"},
      {"talk zero", [] { SendTalk(0, "x"); }, Say, "(TalkMode = 0)"},
      {"private say", [] { SendPrivateTalk(TALK_SAY, "A", "x"); }, Private, "(TalkMode = 1)"},
      {"private channel call", [] { SendPrivateTalk(TALK_CHANNEL_CALL, "A", "x"); }, Private, "(TalkMode = 8)"},
      {"channel say", [] { SendChannelTalk(TALK_SAY, 5, "x"); }, Channel, "(ChannelID = 5) (TalkMode = 1)"},
      {"channel private", [] { SendChannelTalk(TALK_PRIVATE_MESSAGE, 5, "x"); }, Channel,
       "(ChannelID = 5) (TalkMode = 7)"},
  };
  for (const TModeCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Message = FailureOf(Case.Call);
    // The innermost reason must be the failed condition itself; the values are looked for in the
    // whole message, where the catch at the end of the function adds them.
    EXPECT_EQ(Innermost(Message), Case.Reason);
    EXPECT_NE(Message.find("exception occurred " + Case.Named), std::string::npos) << Message;
  }
  // TALK_YELL + 100 is 103, a number outside the enum. This looks at the text of the check itself,
  // which carries the mode as well, not only at what the catch adds.
  EXPECT_NE(FailureOf([] { SendTalk(TALK_YELL + 100, "x"); }).find("assertion failed (TalkMode = 103)"),
            std::string::npos);
}

TEST_F(TalkCommands, TextsMustBePresent) {
  EXPECT_EQ(Innermost(FailureOf([] { SendTalk(TALK_SAY, nullptr); })), "Text != NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendPrivateTalk(TALK_PRIVATE_MESSAGE, nullptr, "x"); })), "Addressee != NULL");
  // With both texts null the addressee is reported, as it is checked first.
  EXPECT_EQ(Innermost(FailureOf([] { SendPrivateTalk(TALK_PRIVATE_MESSAGE, nullptr, nullptr); })), "Addressee != NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendPrivateTalk(TALK_PRIVATE_MESSAGE, "A", nullptr); })), "Text != NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendChannelTalk(TALK_CHANNEL_CALL, 1, nullptr); })), "Text != NULL");
  // The mode is checked before the text.
  EXPECT_EQ(Innermost(FailureOf([] { SendTalk(TALK_PRIVATE_MESSAGE, nullptr); })).substr(0, 22),
            "(TalkMode == TALK_SAY)");
  // The missing spaces matter: this reason comes from adding the string to the command, as these
  // three functions have no check of their own. It says Text even where the argument is a name.
  EXPECT_EQ(Innermost(FailureOf([] { SendGuildMessage(nullptr); })), "Text!=NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendOpenPrivateChannel(nullptr); })), "Text!=NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendInviteToChannel(nullptr, 1); })), "Text!=NULL");
}

TEST_F(TalkCommands, TheGuildMessageIsCutTo255Characters) {
  std::string Long;
  // The letters repeat from a to z, so the text sent shows where it was cut: the 255th character
  // has index 254, and 254 % 26 is 20, a u.
  for (int I = 0; I < 300; ++I) Long += static_cast<char>('a' + I % 26);
  struct TCutCase {
    size_t Length;
    size_t Sent;
  };
  // 256 is the shortest length that loses a character; 255 just fits and 254 passes whole.
  for (const TCutCase& Case : {TCutCase{300, 255}, TCutCase{256, 255}, TCutCase{255, 255}, TCutCase{254, 254}}) {
    SCOPED_TRACE(Case.Length);
    // Drops the command of the previous case, so that the count below covers this one alone.
    Frames.clear();
    const std::string Text = Long.substr(0, Case.Length);
    SendGuildMessage(Text.c_str());
    // Has to be an ASSERT, since the next line reads the first element and must not run on an
    // empty result.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Cat({{0x9C}, Str(Long.substr(0, Case.Sent))}));
  }
}

}  // namespace

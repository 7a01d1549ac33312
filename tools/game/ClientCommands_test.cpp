/*
 * Writes payloads out byte by byte, decodes them and compares the result with a log line or with
 * single fields. Text and Join put the payloads together from raw bytes and length-prefixed
 * strings. The type bytes are literals, not the header's constants, so a constant changed by
 * mistake shows up as a failure.
 */
#include "tools/game/ClientCommands.h"

#include <gtest/gtest.h>

#include "tools/codec/FrameCodec.h"

namespace {

using tools::game::DecodeChatCommand;
using tools::game::DescribeChatCommand;
using tools::game::TBytes;

// A string field: its length (two bytes) and its characters.
TBytes Text(const std::string& S) {
  TBytes Out;
  tools::codec::PutString(Out, S);
  return Out;
}

// A part such as {0x96, 1} becomes a vector of those two bytes, since braces prefer the list
// constructor to the one with count and value.
TBytes Join(std::initializer_list<TBytes> Parts) {
  TBytes Out;
  for (const TBytes& Part : Parts) Out.insert(Out.end(), Part.begin(), Part.end());
  return Out;
}

TEST(ChatCommands, DecodeEveryKindAndRefuseWhatIsNotExactlyOne) {
  // Numbers that fill more than one byte also check the byte order: 10 27 must read as 0x2710,
  // 10000, and 01 02 00 00 as 513.
  const std::vector<std::pair<TBytes, std::string>> Cases = {
      {Join({{0x96, 1}, Text("hello")}), "talk say \"hello\""},
      {Join({{0x96, 3}, Text("HEY")}), "talk yell \"HEY\""},
      {Join({{0x96, 5}, Text("Anna"), Text("hi")}), "talk private to Anna \"hi\""},
      {Join({{0x96, 35, 0x07, 0x00}, Text("help")}), "talk channel in 7 \"help\""},
      {Join({{0x96, 33, 0x10, 0x27}, Text("g")}), "talk guild channel in 10000 \"g\""},
      {Join({{0x96, 12}, Text("hi")}), "talk to npc \"hi\""},
      {{0x97}, "request channels"},
      {{0x99, 0x05, 0x00}, "leave channel 5"},
      {{0x98, 0x05, 0x00}, "join channel 5"},
      {{0xAA}, "open own channel"},
      {Join({{0x9C}, Text("Meet at noon")}), "guild message \"Meet at noon\""},
      {Join({{0xDE, 0x11, 0, 0, 0x10}, Text("guild"), {4, 0, 0, 0, 1}}),
       "edit buddy 268435473 \"guild\" icon 4 notify"},
      {Join({{0xDE, 7, 0, 0, 0}, Text(""), {0, 0, 0, 0, 0}}), "edit buddy 7 \"\" icon 0"},
      {{0x9E}, "close npc channel"},
      {Join({{0x9A}, Text("Bo")}), "open private channel Bo"},
      {Join({{0xAB}, Text("Bo"), {0x0A, 0x00}}), "invite Bo to 10"},
      {Join({{0xAC}, Text("Bo"), {0x0A, 0x00}}), "exclude Bo from 10"},
      {Join({{0xDC}, Text("Bo")}), "add buddy Bo"},
      {{0xE7, 0x01, 0x02, 0x00, 0x00}, "thank you 513"},
  };
  for (const auto& [Payload, Line] : Cases) {
    const auto Command = DecodeChatCommand(Payload);
    // Stops the test here, as the next line dereferences the optional; Line tells which case
    // failed.
    ASSERT_TRUE(Command) << Line;
    EXPECT_EQ(DescribeChatCommand(*Command), Line);
    // Cut short or with a byte too many: refused.
    EXPECT_FALSE(DecodeChatCommand(TBytes(Payload.begin(), Payload.end() - 1))) << Line;
    TBytes Longer = Payload;
    Longer.push_back(0);
    EXPECT_FALSE(DecodeChatCommand(Longer)) << Line;
  }
  EXPECT_FALSE(DecodeChatCommand(Join({{0x96, 99}, Text("x")})));  // no such mode
  EXPECT_FALSE(DecodeChatCommand({0x14}));                         // not a chat command
  // The missing type byte reads as 0, which is no command.
  EXPECT_FALSE(DecodeChatCommand({}));
}

TEST(TextCommands, ObjectTextsListsAndQuestLines) {
  using tools::game::DecodeQuestLineRequest;
  using tools::game::DecodeTextCommand;
  const auto Book = DecodeTextCommand(Join({{0x89, 4, 3, 2, 1}, Text("Once upon")}));
  ASSERT_TRUE(Book);
  EXPECT_EQ(Book->Type, 0x89);
  // Four different bytes, so any mix-up of their order would change the id.
  EXPECT_EQ(Book->Id, 0x01020304u);
  EXPECT_EQ(Book->Text, "Once upon");
  const auto List = DecodeTextCommand(Join({{0x8A, 2, 9, 0, 0, 0}, Text("Ann\nBo")}));
  ASSERT_TRUE(List);
  EXPECT_EQ(List->ListType, 2);
  EXPECT_EQ(List->Id, 9u);
  EXPECT_EQ(List->Text, "Ann\nBo");
  EXPECT_FALSE(DecodeTextCommand(Join({{0x89, 4, 3, 2, 1}, Text("x"), {0}})));
  // Ends inside the id, one byte short and without a text.
  EXPECT_FALSE(DecodeTextCommand({0x8A, 2, 9, 0, 0}));
  EXPECT_FALSE(DecodeTextCommand(Join({{0x9C}, Text("x")})));
  // Comparing with an optional checks in one step that there is a value and that it is 0x012C,
  // 300.
  EXPECT_EQ(DecodeQuestLineRequest({0xF1, 0x2C, 0x01}), std::optional<uint16_t>(300));
  EXPECT_FALSE(DecodeQuestLineRequest({0xF1, 0x2C}));
  EXPECT_FALSE(DecodeQuestLineRequest({0xF1, 0x2C, 0x01, 0}));
  // Refused for its type, before the missing id matters.
  EXPECT_FALSE(DecodeQuestLineRequest({0xF0}));
}

}  // namespace

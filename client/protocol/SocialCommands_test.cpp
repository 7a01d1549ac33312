// Party, buddy, outfit and thanks commands: bytes, the outfit request that
// goes out once, and the checks on the outfit colours and the buddy name.
#include "protocol/CommandCapture.h"

namespace {

class SocialCommands : public CommandCapture {};

// Each row holds a label, the call and the exact frame expected, so a changed field width or order
// shows up as a byte difference.
TEST_F(SocialCommands, EachCommandSendsItsBytes) {
  // Static, so the lambdas in the table can use the arrays without capturing them.
  static const int Colors[4] = {1, 2, 3, 4};
  // Has a value above 127 and a zero in the middle, which must both arrive as plain bytes.
  static const int Palette[4] = {132, 0, 94, 114};
  const std::vector<TCase> Cases = {
      {"invite", [] { SendInviteToParty(0x10000001); }, Cat({{0xA3}, U32(0x10000001)})},
      {"join", [] { SendJoinParty(0x10000002); }, Cat({{0xA4}, U32(0x10000002)})},
      {"revoke", [] { SendRevokePartyInvitation(0x10000003); }, Cat({{0xA5}, U32(0x10000003)})},
      {"pass leadership", [] { SendPassPartyLeadership(0x10000004); }, Cat({{0xA6}, U32(0x10000004)})},
      {"leave", [] { SendLeaveParty(); }, {0xA7}},
      {"share experience", [] { SendShareExperience(true); }, {0xA8, 1, 0, 0, 0}},
      {"stop sharing experience", [] { SendShareExperience(false); }, {0xA8, 0, 0, 0, 0}},
      {"request outfit", [] { SendRequestOutfit(); }, {0xD2}},
      {"set outfit", [] { SendSetOutfit(0x0080, Colors, 3, 0); }, {0xD3, 0x80, 0x00, 1, 2, 3, 4, 3, 0x00, 0x00}},
      {"set outfit and mount",
       [] { SendSetOutfit(0x0200, Palette, 0, 0x0170); },
       {0xD3, 0x00, 0x02, 132, 0, 94, 114, 0, 0x70, 0x01}},
      {"mount", [] { SendMount(true); }, {0xD4, 1}},
      {"dismount", [] { SendMount(false); }, {0xD4, 0}},
      {"add buddy", [] { SendAddBuddy("Fay"); }, Cat({{0xDC}, Str("Fay")})},
      {"remove buddy", [] { SendRemoveBuddy(0x10000005); }, Cat({{0xDD}, U32(0x10000005)})},
      {"edit buddy", [] { SendEditBuddy(0x10000006, "guild mate", 10, true); },
       Cat({{0xDE}, U32(0x10000006), Str("guild mate"), U32(10), {1}})},
      {"edit buddy quietly", [] { SendEditBuddy(7, "", 0xFF, false); }, Cat({{0xDE}, U32(7), Str(""), U32(0xFF), {0}})},
      {"thank you", [] { SendThankYou(0xCAFEBABE); }, Cat({{0xE7}, U32(0xCAFEBABE)})},
  };
  RunTable(Cases);
}

// Relies on the flag being false at the start; otherwise neither of the first two calls would
// send.
TEST_F(SocialCommands, TheOutfitIsRequestedOnceUntilTheFlagIsCleared) {
  SendRequestOutfit();
  SendRequestOutfit();
  // Two calls, one frame: the second returned before BeginCommand.
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_TRUE(OutfitRequested);
  // What the controller does on a new game connection or when the dialog opens.
  OutfitRequested = false;
  SendRequestOutfit();
  // The frame counted earlier is still in the list, so the two entries are one request from before
  // the flag was cleared and one from after.
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xD2}, {0xD2}}));
}

TEST_F(SocialCommands, ARequestThatFailedToGoOutDoesNotBlockTheNext) {
  // The sink throws instead of taking the frame, so SendRequestOutfit is left before it reaches
  // the line that sets the flag.
  SetFrameSink(
      [](const uint8_t*, int) -> int { throw TMyException(__FILE__, __LINE__, "socket gone", "", 0, "", 0, ""); });
  // The failure must also reach the caller, not just leave the flag alone.
  EXPECT_THROW(SendRequestOutfit(), TMyException);
  EXPECT_FALSE(OutfitRequested);
}

TEST_F(SocialCommands, OutfitColoursAndBuddyNameMustBePresent) {
  const std::string Message = FailureOf([] { SendSetOutfit(128, nullptr, 0, 0); });
  EXPECT_EQ(Innermost(Message), "Colors!=NULL");
  // With no array to read, the catch clause reports 0 for the first colour instead of
  // dereferencing null.
  EXPECT_NE(Message.find("exception occurred (PlayerOutfitType = 128) (Colors[0] = 0)"), std::string::npos) << Message;
  EXPECT_EQ(Innermost(FailureOf([] { SendAddBuddy(nullptr); })), "Name!=NULL");
  // The failed condition names Text, not Description, because the check that fires is the one in
  // AddString.
  EXPECT_EQ(Innermost(FailureOf([] { SendEditBuddy(1, nullptr, 0, false); })), "Text!=NULL");
}

}  // namespace

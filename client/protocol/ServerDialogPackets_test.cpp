// The server dialog packet: its record and the two messages, a dialog that
// is still open ended first, and truncated packets refused.
#include <gmock/gmock.h>

#include "gui/ActionState.h"
#include "platform/Compiler.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/MessagePayloads.h"

namespace {

using namespace protocol_test;

// The dialogs go through the real receive path into the global GUI queue and action state, so the
// tests clear both themselves where they changed them.
class ServerDialogPacketsTest : public TGameWorldTest {
 protected:
  // Button ids start at 10 and choice ids at 20, so with the counts used here the two ranges never
  // meet: 6 buttons give 10 to 15, 12 choices give 20 to 31. The escape button 99 matches no entry
  // and must still arrive unchanged.
  static game::TServerDialog Dialog(int Buttons, int Choices) {
    game::TServerDialog D;
    D.Id = 0x01020304;
    D.Title = "Ferry";
    D.Message = "Where to?";
    // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
    ORVEK_GCC_IGNORE("-Wrestrict")
    for (int i = 0; i < Buttons; ++i) D.Buttons.push_back({"B" + std::to_string(i), uint8_t(10 + i)});
    for (int i = 0; i < Choices; ++i) D.Choices.push_back({"C" + std::to_string(i), uint8_t(20 + i)});
    ORVEK_GCC_RESTORE
    D.EscapeButton = 99;
    D.EnterButton = 10;
    D.Priority = 1;
    return D;
  }
};

TEST_F(ServerDialogPacketsTest, TheRecordHoldsEveryFieldInPacketOrder) {
  // The pairs cover both lists empty and either one being the longer, so a mix-up of the two
  // counts shows.
  for (auto [Buttons, Choices] : {std::pair{0, 0}, std::pair{4, 1}, std::pair{6, 3}, std::pair{1, 12}}) {
    SCOPED_TRACE(std::to_string(Buttons) + " buttons, " + std::to_string(Choices) + " choices");
    GUIMessageQueue.ClearMessages();
    Receive(game::ShowModalDialog(Dialog(Buttons, Choices)));
    ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 2u);
    const CMessageQueue::TMessageData* First = GUIMessageQueue.GetFirstMessage();
    ASSERT_EQ(First->Type, MSG_SERVER_MODAL_DIALOG);
    // Data1 carries the record's address as an integer word; the record belongs to the message, so
    // this reference is valid only until the message data is freed below.
    const auto& Record = *reinterpret_cast<const TServerModalDialogData*>(First->Data1);
    EXPECT_EQ(Record.DialogId, 0x01020304u);
    EXPECT_EQ(Record.Title, "Ferry");
    EXPECT_EQ(Record.Message, "Where to?");
    ASSERT_EQ(Record.Buttons.size(), size_t(Buttons));
    ASSERT_EQ(Record.Choices.size(), size_t(Choices));
    for (int i = 0; i < Buttons; ++i) {
      // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
      ORVEK_GCC_IGNORE("-Wrestrict")
      EXPECT_EQ(Record.Buttons[size_t(i)].Text, "B" + std::to_string(i));
      ORVEK_GCC_RESTORE
      EXPECT_EQ(Record.Buttons[size_t(i)].Id, 10 + i);
    }
    for (int i = 0; i < Choices; ++i) EXPECT_EQ(Record.Choices[size_t(i)].Id, 20 + i);
    EXPECT_EQ(Record.EscapeButton, 99);
    EXPECT_EQ(Record.EnterButton, 10);
    // A popped message belongs to the caller: its data is freed first, then the message itself.
    // This brings the end marker to the front.
    CMessageQueue::TMessageData* Dialog = GUIMessageQueue.PopMessage();
    Dialog->FreeMessageData();
    delete Dialog;
    const CMessageQueue::TMessageData* End = GUIMessageQueue.GetFirstMessage();
    EXPECT_EQ(End->Type, MSG_SERVER_MODAL_DIALOG_END);
    // The marker carries the dialog's priority, 1 here.
    EXPECT_EQ(End->Data1, 1);
  }
  GUIMessageQueue.ClearMessages();
}

TEST_F(ServerDialogPacketsTest, ASecondDialogEndsTheOpenOneWhoseMarkerWaits) {
  // A marker at the front with no dialog message before it stands for a dialog already taken from
  // the queue and still open.
  GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG_END, 0, 0});
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Receive(game::ShowModalDialog(Dialog(1, 0)));
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The old marker stays queued: 1 waiting message plus the new dialog and its own marker make 3.
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 3u);
  // Anything else first: the state stays.
  GUIMessageQueue.ClearMessages();
  GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Receive(game::ShowModalDialog(Dialog(1, 0)));
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  GUIMessageQueue.ClearMessages();
  // The action state outlives the test, so it is put back for the next one.
  SetActionState(ACTIONSTATE_NONE);
}

TEST_F(ServerDialogPacketsTest, ATruncatedPacketPostsNothing) {
  const TBytes Whole = game::ShowModalDialog(Dialog(2, 2));
  // A cut at 3 ends inside the four-byte dialog id; the last cut drops only the final byte, which
  // is read as the priority, when the record is otherwise complete.
  for (size_t Cut : {size_t(3), size_t(10), Whole.size() - 1}) {
    GUIMessageQueue.ClearMessages();
    const TBytes Part(Whole.begin(), Whole.begin() + long(Cut));
    EXPECT_NE(ReceiveError(Part), "") << Cut;
    EXPECT_TRUE(GUIMessageQueue.IsEmpty()) << Cut;
  }
}

}  // namespace

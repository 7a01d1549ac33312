// The VIP dialogs: adding sends the name and nothing without one; editing
// starts on the entry's icon, keeps Enter in the description, changes the
// entry and sends the change, also for an entry removed meanwhile.
#include "dialogs/DialogsBuddyManagement.h"

#include <gtest/gtest.h>

#include "chat/Buddies.h"
#include "dialogs/DialogFixture.h"

namespace {

class BuddyDialogsTest : public GameDialogFixture {
 protected:
  // The entry's icon 4 and switched-on notice let the edit test tell a dialog that reads the entry
  // from one that shows the first icon and an empty box.
  void SetUp() override {
    GameDialogFixture::SetUp();
    TBuddyManager::getInstance().clear();
    TBuddyData& Entry = TBuddyManager::getInstance().addBuddy(ID);
    Entry.Name = "Ilse";
    Entry.Description = "from the guild";
    Entry.Type = 4;
    Entry.NotifyLogin = true;
  }
  // The manager is a singleton that outlives the test, so the entry goes here, before the base
  // fixture is torn down.
  void TearDown() override {
    TBuddyManager::getInstance().clear();
    GameDialogFixture::TearDown();
  }
  // In decimal this is 268435473, the form it takes in the expected commands.
  static constexpr uint32_t ID = 0x10000011;
};

// The sent commands are compared once, at the end, so the single "add buddy Bram" also proves that
// the three later dialogs sent nothing.
TEST_F(BuddyDialogsTest, AddSendsANameAndNothingWithoutOne) {
  const TFrameRow Row = {"Add to VIP list",
                         {{"Add", CONTENT, 1}, {"Cancel", FRAME, 2}, {}, {}},
                         {nullptr, CONTENT, 1},
                         {nullptr, FRAME, 2}};
  ExpectFrame(Open({MSG_ADD_VIP_DIALOG, 0, 0}), Row);
  Keys("Bram");
  Key(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  // An empty name, Escape and "Cancel" send nothing.
  ASSERT_NE(Open({MSG_ADD_VIP_DIALOG, 0, 0}), nullptr);
  Key(13);
  Pass();
  ASSERT_NE(Open({MSG_ADD_VIP_DIALOG, 0, 0}), nullptr);
  Keys("Tamo");
  Key(27);
  Pass();
  ASSERT_NE(Open({MSG_ADD_VIP_DIALOG, 0, 0}), nullptr);
  // Of 40 typed characters the edit keeps 29, its limit.
  Keys(std::string(40, 'n'));
  EXPECT_EQ(Content<CAddBuddyDialog>()->Name->getTextLength(), 29);
  Frame()->CancelButton->EventTarget.fire();
  Pass();
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"add buddy Bram"}));
}

TEST_F(BuddyDialogsTest, EditStartsOnTheEntryAndChangesItAndTheServersRecord) {
  // The third row is the frame's OkTarget: empty here, where the add dialog has event 1 for its
  // content. The Ok button aims at the content in both.
  ExpectFrame(Open({MSG_EDIT_VIP_DIALOG, ID, 0}), {"Change player in VIP list",
                                                   {{"Ok", CONTENT, 1}, {"Cancel", FRAME, 2}, {}, {}},
                                                   {nullptr, NONE, 0},
                                                   {nullptr, FRAME, 2}});
  auto* C = Content<CEditBuddyDialog>();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Icons.Current, C->IconButtons[4]);
  EXPECT_EQ(C->IconButtons[0]->TextureSkin, 0);
  // The last icon: 264 + 10 - 1 = 273.
  EXPECT_EQ(C->IconButtons[10]->TextureSkin, 273);
  EXPECT_EQ(std::string(C->Description->getText()), "from the guild");
  EXPECT_TRUE(C->Notify->isChecked());
  // Enter makes a new line.
  Keys("\rsells");
  // The typed \r is key 13. Had it counted as Ok, the state would be ACTIONSTATE_NONE by now; the
  // description checked below holds it as \n.
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  C->Icons.Current = C->IconButtons[0];
  C->Notify->setChecked(false);
  Frame()->OkButton->EventTarget.fire();
  const TBuddyData& Entry = TBuddyManager::getInstance().getBuddy(ID);
  EXPECT_EQ(Entry.Description, "from the guild\nsells");
  EXPECT_EQ(Entry.Type, 0);
  EXPECT_FALSE(Entry.NotifyLogin);
  // With the notice switched off the command text ends after the icon; the next test shows the
  // same command with "notify".
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"edit buddy 268435473 \"from the guild\nsells\" icon 0"}));
  Pass();
  Frames.clear();
  // Escape sends nothing.
  ASSERT_NE(Open({MSG_EDIT_VIP_DIALOG, ID, 0}), nullptr);
  Key(27);
  Pass();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(BuddyDialogsTest, AnEntryRemovedMeanwhileStillSendsTheChange) {
  ASSERT_NE(Open({MSG_EDIT_VIP_DIALOG, ID, 0}), nullptr);
  // Removed between opening and Ok. The id kept in the dialog and the values in its controls are
  // enough for the command.
  TBuddyManager::getInstance().removeBuddy(ID);
  Content<CEditBuddyDialog>()->Icons.Current = Content<CEditBuddyDialog>()->IconButtons[7];
  Frame()->OkButton->EventTarget.fire();
  // Ok must not bring the removed entry back into the local list.
  EXPECT_FALSE(TBuddyManager::getInstance().hasBuddy(ID));
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"edit buddy 268435473 \"from the guild\" icon 7 notify"}));
  Pass();
  // An id the list does not know opens nothing.
  EXPECT_EQ(Open({MSG_EDIT_VIP_DIALOG, ID, 0}), nullptr);
  // Building the content directly shows the constructor's own check, which the null result of Open
  // above does not tell apart from other failures.
  EXPECT_THROW(CEditBuddyDialog{ID}, TMyException);
}

}  // namespace

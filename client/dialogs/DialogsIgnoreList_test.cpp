// The ignore and white list dialog: the lists as it opens them (sorted
// without regard to case, 29-character records, colours by permanence),
// "Add", "Delete" and "Ok" with the "new entry" placeholder, the permanence
// box that recolours a name, typed and renamed names that outlive a
// "Delete" of another line, and "Cancel" that changes nothing.
#include "dialogs/DialogsIgnoreList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chat/Talk.h"
#include "dialogs/DialogFixture.h"
#include "protocol/TalkModes.h"
#include "shell/InputRouting.h"

namespace {

class IgnoreListTest : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    ClearIgnoreList();
    ClearWhiteList();
    IgnoreListActive = WhiteListActive = true;
    VIPsAllowed = false;
  }
  void TearDown() override {
    ClearIgnoreList();
    ClearWhiteList();
    GameDialogFixture::TearDown();
  }
  CIgnoreListDialog* OpenDialog() {
    Open({MSG_IGNORE_LIST_DIALOG, 0, 0});
    return Content<CIgnoreListDialog>();
  }
  static std::vector<std::string> Lines(CGUIListbox* List) {
    std::vector<std::string> Texts;
    for (int i = 0; i < List->Lines; ++i) Texts.push_back(List->getLineText(i));
    return Texts;
  }
  // "r,g,b" of a line's style, font 4.
  static std::string ColourOf(CGUIListbox* List, int Line) {
    const TTextStyle S = List->LineList.at(static_cast<size_t>(Line))->getTextStyle();
    if (S.FontNumber != 4) return "font " + std::to_string(S.FontNumber);
    return std::to_string(S.Red) + "," + std::to_string(S.Green) + "," + std::to_string(S.Blue);
  }
  static std::string Names(char* Text) {
    std::unique_ptr<char[]> Owned(Text);
    return Text != nullptr ? Text : "";
  }
  // A click on the permanence box of a side, released on it.
  void ClickBox(CIgnoreListDialog* C, CGUICheckbox* Box) {
    const int X = Box->OffsetX + 5, Y = Box->OffsetY + 5;
    C->handleLeftButtonDown(X, Y, 0);
    C->handleLeftButtonUp(X, Y, 0);
  }
};

TEST_F(IgnoreListTest, OpeningSortsWithoutCaseCutsTheRecordsAndColoursByPermanence) {
  const std::string Long(35, 'x');
  AddToIgnoreList("zed", false);
  AddToIgnoreList("Anna", true);
  AddToIgnoreList(Long.c_str(), false);
  AddToIgnoreList("bob", false);
  AddToWhiteList("Mira", true);
  IgnoreMode(TALK_YELL);
  VIPsAllowed = true;
  CIgnoreListDialog* C = OpenDialog();
  ASSERT_NE(C, nullptr);
  ExpectFrame(Frame(), {"Edit Ignore List and White List",
                        {{"Ok", CONTENT, 602}, {"Cancel", CONTENT, 2}, {}, {}},
                        {nullptr, NONE, 0},
                        {nullptr, CONTENT, 2}});
  // The list keeps 29 characters of a name, as the records do.
  EXPECT_EQ(Lines(C->Ignore.List), (std::vector<std::string>{"Anna", "bob", std::string(29, 'x'), "zed"}));
  EXPECT_EQ(std::string(C->Ignore.Records.at(2).Name), std::string(29, 'x'));
  EXPECT_TRUE(C->Ignore.Records.at(0).Permanent);
  EXPECT_EQ(ColourOf(C->Ignore.List, 0), "248,96,96");
  EXPECT_EQ(ColourOf(C->Ignore.List, 1), "224,224,224");
  EXPECT_EQ(ColourOf(C->White.List, 0), "96,248,96");
  EXPECT_EQ(C->Ignore.List->getSelection(), 0);
  EXPECT_TRUE(C->Ignore.Permanent->isChecked());  // line 0's record
  EXPECT_TRUE(C->IgnoreYelling->isChecked());
  EXPECT_FALSE(C->IgnorePrivate->isChecked());
  EXPECT_TRUE(C->AllowVIPs->isChecked());
  // Selecting another line shows its permanence.
  C->Ignore.List->select(1);
  C->handleEvent(11);
  EXPECT_FALSE(C->Ignore.Permanent->isChecked());
  // Ticking the box recolours the selected name at once.
  ClickBox(C, C->Ignore.Permanent);
  EXPECT_TRUE(C->Ignore.Permanent->isChecked());
  EXPECT_EQ(ColourOf(C->Ignore.List, 1), "248,96,96");
  EXPECT_TRUE(C->Ignore.Records.at(1).Permanent);
}

TEST_F(IgnoreListTest, AddDeleteAndOk) {
  AddToIgnoreList("Anna", true);
  AddToIgnoreList("Bob", false);
  AddToWhiteList("Mira", false);
  IgnoreMode(TALK_YELL);
  CIgnoreListDialog* C = OpenDialog();
  ASSERT_NE(C, nullptr);
  // Add on the ignore side: "new entry" in edit, typed over; a second Add
  // left as it is; Add on the white side with its name typed in another
  // case of the placeholder.
  C->handleEvent(709);
  EXPECT_EQ(Lines(C->Ignore.List).back(), "new entry");
  EXPECT_TRUE(C->Ignore.List->Editing);
  EXPECT_FALSE(C->Ignore.Permanent->isChecked());
  C->Ignore.List->LineEdit->setText("Carl");
  C->Ignore.Permanent->setChecked(true);
  C->handleEvent(709);
  EXPECT_EQ(Lines(C->Ignore.List), (std::vector<std::string>{"Anna", "Bob", "Carl", "new entry"}));
  EXPECT_TRUE(C->Ignore.Records.at(2).Permanent);
  C->handleEvent(712);
  C->White.List->LineEdit->setText("New Entry");
  // Delete "Bob".
  C->Ignore.List->select(1);
  C->handleEvent(11);
  C->handleEvent(710);
  EXPECT_EQ(Lines(C->Ignore.List), (std::vector<std::string>{"Anna", "Carl", "new entry"}));
  EXPECT_EQ(C->Ignore.List->getSelection(), -1);
  EXPECT_TRUE(C->Ignore.Records.at(1).Permanent);
  EXPECT_EQ(ColourOf(C->Ignore.List, 1), "248,96,96");
  // Untick yelling, tick private messages, switch the white list off.
  C->IgnoreYelling->setChecked(false);
  C->IgnorePrivate->setChecked(true);
  C->WhiteActive->setChecked(false);
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Names(GetIgnoreListNames()), "Anna\nCarl\n");
  EXPECT_TRUE(IsIgnoredPermanently("Anna"));
  EXPECT_TRUE(IsIgnoredPermanently("Carl"));
  EXPECT_FALSE(IsModeIgnored(TALK_YELL));
  EXPECT_TRUE(IsModeIgnored(TALK_PRIVATE_MESSAGE));
  EXPECT_EQ(Names(GetWhiteListNames()), "Mira\nNew Entry\n");
  EXPECT_FALSE(WhiteListActive);
  EXPECT_TRUE(IgnoreListActive);
  Pass();
  EXPECT_TRUE(Sent().empty());

  // Deleting the only line leaves nothing; "Ok" empties the list.
  ClearWhiteList();
  AddToWhiteList("Solo", false);
  C = OpenDialog();
  C->handleEvent(713);
  EXPECT_TRUE(Lines(C->White.List).empty());
  EXPECT_EQ(C->White.List->getSelection(), -1);
  C->handleEvent(602);
  EXPECT_EQ(GetWhiteListNames(), nullptr);
}

// A name holding a line break, which the menus ignore for the run, cannot
// be shown as one line: the dialog lists the others, and "Ok" keeps it.
TEST_F(IgnoreListTest, ANameWithALineBreakIsNotShownAndOkKeepsIt) {
  AddToIgnoreList("Mal\nory", false);
  AddToIgnoreList("Anna", false);
  AddToWhiteList("Bob\nBob", true);
  CIgnoreListDialog* C = OpenDialog();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(Lines(C->Ignore.List), std::vector<std::string>{"Anna"});
  EXPECT_TRUE(Lines(C->White.List).empty());
  C->Ignore.List->select(0);
  C->handleEvent(11);
  C->handleEvent(710);  // "Anna" goes
  C->handleEvent(602);
  EXPECT_EQ(Names(GetIgnoreListNames()), "");
  EXPECT_TRUE(IsIgnored(TALK_SAY, "Mal\nory"));
  EXPECT_FALSE(IsIgnored(TALK_SAY, "Anna"));
  EXPECT_TRUE(IsWhiteListedPermanently("Bob\nBob"));
}

TEST_F(IgnoreListTest, ADeleteKeepsEachNameWithItsOwnPermanence) {
  AddToIgnoreList("Anna", false);
  AddToIgnoreList("Bob", false);
  AddToIgnoreList("Carl", true);
  CIgnoreListDialog* C = OpenDialog();
  ASSERT_NE(C, nullptr);
  // A line emptied in place and stored by "Add", then "Bob" deleted: the
  // lines after the empty one keep their own records.
  C->Ignore.List->select(0);
  C->handleEvent(11);
  C->Ignore.List->startLineEdit();
  C->Ignore.List->LineEdit->setText("");
  C->handleEvent(709);
  C->Ignore.List->select(1);
  C->handleEvent(11);
  C->handleEvent(710);
  EXPECT_EQ(Lines(C->Ignore.List), (std::vector<std::string>{"Carl", "new entry"}));
  EXPECT_EQ(ColourOf(C->Ignore.List, 0), "248,96,96");
  C->handleEvent(602);
  EXPECT_EQ(Names(GetIgnoreListNames()), "Carl\n");
  EXPECT_TRUE(IsIgnoredPermanently("Carl"));
}

// Typed and renamed names survive deleting another line: the mouse and the
// keys go through the input routing, and "Ok" saves what the lines show.
class IgnoreListRoutedTest : public IgnoreListTest {
 protected:
  // A click (or a double click) on line N of a list.
  static void ClickLine(CGUIListbox* List, int N, bool Double = false) {
    const TPoint At = Place(List);
    const int X = At.x + 20;
    const int Y = At.y + SkinProperties.ListBox.Inset + N * List->getLineHeight() + List->getLineHeight() / 2;
    HandleLeftButtonDown(X, Y, 0);
    HandleLeftButtonUp(X, Y, 0);
    if (!Double) return;
    HandleLeftButtonDoubleClick(X, Y, 0);
    HandleLeftButtonUp(X, Y, 0);
  }
  static void Type(const std::string& Text) {
    for (char C : Text) HandleKey(static_cast<unsigned char>(C));
    HandleKey(13);
  }
  // The dialog's caption button that sends EventID.
  static CGUIComponent* Button(CIgnoreListDialog* C, int EventID) {
    for (CGUIComponent* Child = C->getFirstChild(); Child != nullptr; Child = Child->getNext())
      if (auto* B = dynamic_cast<CGUITextButton*>(Child); B != nullptr && B->EventTarget.EventID == EventID) return B;
    ADD_FAILURE() << "no button " << EventID;
    return C;
  }
};

TEST_F(IgnoreListRoutedTest, TypedAndRenamedNamesSurviveDeletingAnotherLine) {
  AddToIgnoreList("Anna", false);
  AddToIgnoreList("Bob", true);
  AddToIgnoreList("Carl", false);
  AddToWhiteList("Mira", false);
  AddToWhiteList("Nils", false);
  CIgnoreListDialog* C = OpenDialog();
  ASSERT_NE(C, nullptr);
  // Ignore side: a new line typed, "Carl" renamed, then "Anna" deleted.
  Click(Button(C, 709));
  ASSERT_TRUE(C->Ignore.List->Editing);
  Type("Dora");
  EXPECT_EQ(Lines(C->Ignore.List), (std::vector<std::string>{"Anna", "Bob", "Carl", "Dora"}));
  ClickLine(C->Ignore.List, 2, true);
  ASSERT_TRUE(C->Ignore.List->Editing);
  Type("Cleo");
  ClickLine(C->Ignore.List, 0);
  Click(Button(C, 710));
  EXPECT_EQ(Lines(C->Ignore.List), (std::vector<std::string>{"Bob", "Cleo", "Dora"}));
  EXPECT_EQ(ColourOf(C->Ignore.List, 0), "248,96,96");
  // White side: a new line typed, then "Mira" deleted.
  Click(Button(C, 712));
  Type("Olga");
  ClickLine(C->White.List, 0);
  Click(Button(C, 713));
  EXPECT_EQ(Lines(C->White.List), (std::vector<std::string>{"Nils", "Olga"}));
  Click(Frame()->OkButton);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(Names(GetIgnoreListNames()), "Bob\nCleo\nDora\n");
  EXPECT_TRUE(IsIgnoredPermanently("Bob"));
  EXPECT_FALSE(IsIgnoredPermanently("Dora"));
  EXPECT_EQ(Names(GetWhiteListNames()), "Nils\nOlga\n");
}

TEST_F(IgnoreListTest, CancelAndEscapeChangeNothing) {
  AddToIgnoreList("Anna", false);
  for (bool Escape : {false, true}) {
    CIgnoreListDialog* C = OpenDialog();
    ASSERT_NE(C, nullptr);
    C->handleEvent(709);
    C->Ignore.List->LineEdit->setText("Zoe");
    C->IgnoreYelling->setChecked(true);
    C->AllowVIPs->setChecked(true);
    if (Escape)
      Key(27);
    else
      Frame()->CancelButton->EventTarget.fire();
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    Pass();
    EXPECT_EQ(Names(GetIgnoreListNames()), "Anna\n");
    EXPECT_FALSE(IsModeIgnored(TALK_YELL));
    EXPECT_FALSE(VIPsAllowed);
  }
}

}  // namespace

// The text dialogs: the object text's caption, buttons and header by its
// type and record, the editable or read-only rule, what "Ok" sends (and
// that reading sends nothing), the list's 1999 characters, the plain edit
// request's callback, and the automap mark dialog's cut description, icons
// and in-place edit.
#include "dialogs/DialogsEditText.h"

#include <gtest/gtest.h>

#include <string>

#include "chat/Talk.h"
#include "dialogs/DialogFixture.h"
#include "protocol/MessagePayloads.h"
#include "tools/datfile/TestWorld.h"
#include "world/Markers.h"

namespace {

namespace w = tools::dat::world;

class EditTextTest : public GameDialogFixture {
 protected:
  static TEditTextData* Record(int Type, const char* Text, const char* Author, const char* Date) {
    auto* R = new TEditTextData;
    R->TextId = 0x01020304;
    R->ObjectType = static_cast<uint16_t>(Type);
    R->MaxLength = 100;
    R->Text = Text != nullptr ? NewText(Text) : nullptr;
    R->Author = Author != nullptr ? NewText(Author) : nullptr;
    R->Date = Date != nullptr ? NewText(Date) : nullptr;
    return R;
  }
  CGUIModalDialog* OpenText(int Type, const char* Text, const char* Author = nullptr, const char* Date = nullptr) {
    return Open({MSG_EDIT_TEXT_DIALOG, MessageWord(Record(Type, Text, Author, Date)), 0});
  }
};

const GameDialogFixture::TFrameRow EDIT_ROW = {
    "Edit Text",
    {{"Ok", GameDialogFixture::CONTENT, 1}, {"Cancel", GameDialogFixture::FRAME, 2}, {}, {}},
    {nullptr, GameDialogFixture::NONE, 0},
    {nullptr, GameDialogFixture::FRAME, 2}};
const GameDialogFixture::TFrameRow SHOW_ROW = {"Show Text",
                                               {{"Ok", GameDialogFixture::CONTENT, 2}, {}, {}, {}},
                                               {nullptr, GameDialogFixture::NONE, 0},
                                               {nullptr, GameDialogFixture::FRAME, 2}};

TEST_F(EditTextTest, TheObjectTextsCaptionButtonsAndHeader) {
  const struct {
    const char* Name;
    int Type;
    const char* Text;
    const char* Author;
    const char* Date;
    bool Edit;
    const char* Header;
  } Cases[] = {
      {"empty, edit", w::Blackboard, "", nullptr, nullptr, true, "It is currently empty.\nYou can enter new text."},
      {"no text record, edit", w::Blackboard, nullptr, "Ann", "today", true,
       "It is currently empty.\nYou can enter new text."},
      {"no author, edit", w::Blackboard, "Hi", "", "", true, "You read the following.\nYou can enter new text."},
      {"author and date, edit", w::Blackboard, "Hi", "Ann", "31.12.2026", true,
       "You read the following, written by\nAnn\non 31.12.2026.\nYou can enter new text."},
      {"author without date, edit", w::Blackboard, "Hi", "Ann", nullptr, true,
       "You read the following, written by\nAnn.\nYou can enter new text."},
      {"empty, show", w::Parcel, "", nullptr, nullptr, false, "It is empty."},
      {"no author, show", w::Parcel, "Hi", nullptr, nullptr, false, "You read the following."},
      {"author and date, show", w::Parcel, "Hi", "Ann", "31.12.2026", false,
       "You read the following, written by\nAnn\non 31.12.2026."},
      {"author without date, show", w::Parcel, "Hi", "Ann", "", false, "You read the following, written by\nAnn."},
      {"written once, empty", w::Book, "", nullptr, nullptr, true, "It is currently empty.\nYou can enter new text."},
      {"written once, with a text", w::Book, "Done.", "Bo", "", false, "You read the following, written by\nBo."},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    CGUIModalDialog* F = OpenText(Case.Type, Case.Text, Case.Author, Case.Date);
    ExpectFrame(F, Case.Edit ? EDIT_ROW : SHOW_ROW);
    auto* C = Content<CEditTextDialog>();
    ASSERT_NE(C, nullptr);
    ASSERT_NE(C->HeaderText, nullptr);
    EXPECT_EQ(C->HeaderText->getFullText(), Case.Header);
    EXPECT_EQ(C->TextArea->ReadOnly, !Case.Edit);
    EXPECT_EQ(std::string(C->TextArea->getText()), Case.Text != nullptr ? Case.Text : "");
    EXPECT_EQ(C->Picture->Object.Type, Case.Type);
    SetActionState(ACTIONSTATE_NONE);
    Pass();
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << ErrorReports();
}

TEST_F(EditTextTest, AServersLongAuthorIsCutToTheHeader) {
  const std::string Author(300, 'A');
  for (bool Edit : {true, false}) {
    SCOPED_TRACE(Edit ? "edit" : "show");
    const std::string Header = TextDialogHeader(Edit, "text", Author.c_str(), "today");
    EXPECT_EQ(Header.size(), Edit ? 254u : 255u);
    EXPECT_EQ(Header, ("You read the following, written by\n" + Author).substr(0, Header.size()));
    ASSERT_NE(OpenText(Edit ? w::Blackboard : w::Parcel, "text", Author.c_str(), "today"), nullptr);
    EXPECT_EQ(Content<CEditTextDialog>()->HeaderText->getFullText(), Header);
    CloseModalWindow();
  }
}

TEST_F(EditTextTest, TheEditableOrReadOnlyRule) {
  EXPECT_TRUE(IsTextEditable(w::Blackboard, ""));
  EXPECT_TRUE(IsTextEditable(w::Blackboard, "written"));
  EXPECT_TRUE(IsTextEditable(w::Book, ""));
  EXPECT_TRUE(IsTextEditable(w::Book, nullptr));
  EXPECT_FALSE(IsTextEditable(w::Book, "written"));
  EXPECT_FALSE(IsTextEditable(w::Parcel, ""));
  EXPECT_FALSE(IsTextEditable(w::Parcel, "written"));
}

TEST_F(EditTextTest, OkOfEditTextSendsTheTextAndOkOfShowTextNothing) {
  ASSERT_NE(OpenText(w::Blackboard, "Hello"), nullptr);
  auto* C = Content<CEditTextDialog>();
  // The cursor at the end; Enter reaches the text and breaks the line.
  EXPECT_EQ(C->TextArea->Cursor, 5);
  EXPECT_TRUE(C->TextArea->HasFocus);
  Keys("\rWorld");
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"text 16909060 \"Hello\nWorld\""}));
  Pass();
  Frames.clear();

  ASSERT_NE(OpenText(w::Parcel, "Read me"), nullptr);
  C = Content<CEditTextDialog>();
  EXPECT_FALSE(C->TextArea->HasFocus);
  EXPECT_EQ(C->TextArea->getFirstVisibleLine(), 0);
  Keys("x\r");
  EXPECT_EQ(std::string(C->TextArea->getText()), "Read me");
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  // Cancel and Escape of the editable variant send nothing either.
  ASSERT_NE(OpenText(w::Blackboard, "Hello"), nullptr);
  Key(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(EditTextTest, ATextThatFillsItsLimitShowsTheCursorAtTheEnd) {
  const std::string Full(100, 'z');
  ASSERT_NE(OpenText(w::Blackboard, Full.c_str()), nullptr);
  auto* Area = Content<CEditTextDialog>()->TextArea;
  EXPECT_EQ(Area->Cursor, 100);
  EXPECT_EQ(Area->getFirstVisibleLine(), Area->ScrollBar->Bar->Max);
}

TEST_F(EditTextTest, AListOf1999CharactersOpensAnd2000FailUnderTheBoundary) {
  const auto OpenList = [](const std::string& Text) {
    auto* R = new TEditListData;
    R->ListType = 3;
    R->Id = 77;
    R->Text = NewText(Text);
    return Open({MSG_EDIT_LIST_DIALOG, MessageWord(R), 0});
  };
  std::string Long(1999, 'n');
  Long[10] = '\n';
  ExpectFrame(
      OpenList(Long),
      {"Edit List", {{"Ok", CONTENT, 1}, {"Cancel", FRAME, 2}, {}, {}}, {nullptr, NONE, 0}, {nullptr, FRAME, 2}});
  auto* C = Content<CEditListDialog>();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->TextArea->getTextLength(), 1999);
  EXPECT_EQ(C->DrawingList[0], TDrawingListEntry(263, 0, 0));
  Frame()->OkButton->EventTarget.fire();
  ASSERT_EQ(SentCommands().size(), 1u);
  EXPECT_EQ(SentCommands()[0], "list 3 77 \"" + Long + "\"");
  Pass();

  // One more character: an error report, the message dropped, the next one opens.
  auto* R = new TEditListData;
  R->Text = NewText(std::string(2000, 'n'));
  GUIMessageQueue.PushMessage({MSG_EDIT_LIST_DIALOG, MessageWord(R), 0});
  GUIMessageQueue.PushMessage({MSG_ACCOUNT_DATA_WARNING, 0, 0});
  ProcessGUIMessage();
  ASSERT_EQ(GetNumberOfErrorReports(), 1) << ErrorReports();
  EXPECT_NE(GetErrorReportText(0).find("(int)strlen(Text)<MaxLength"), std::string::npos) << ErrorReports();
  ClearErrorReports();
  EXPECT_EQ(ModalCaption(), "Account Data Warning");
}

TEST_F(EditTextTest, ThePlainEditRequestSendsTheGuildMessage) {
  ExpectFrame(
      Open({MSG_SIMPLE_EDIT_TEXT_DIALOG, MessageText("Old news"), 255}),
      {"Edit Text", {{"Ok", CONTENT, 1}, {"Cancel", FRAME, 2}, {}, {}}, {nullptr, NONE, 0}, {nullptr, FRAME, 2}});
  auto* C = Content<CSimpleEditTextDialog>();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->TextArea->MaxLength, 255);
  Keys("!");
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"guild message \"Old news!\""}));
}

class EditMarkTest : public EditTextTest {
 protected:
  void SetUp() override {
    EditTextTest::SetUp();
    ResetAutomapCache();
  }
  static TAutomapMarker MarkAt(int X, int Y) {
    TGrowableArray<TAutomapMarker> Marks(0, 0, 10);
    int Count = 0;
    GetAutomapFlags(X / 256, Y / 256, 7, Marks, Count);
    for (int i = 0; i < Count; ++i)
      if (Marks.at(i).x == X && Marks.at(i).y == Y) return Marks.at(i);
    return TAutomapMarker();
  }
  CGUIModalDialog* OpenMark(int X, int Y, const TAutomapMarker* Existing) {
    auto* Position = new TCoordinate{X, Y, 7};
    if (Existing == nullptr) return Open({MSG_SET_AUTOMAP_MARK_DIALOG, MessageWord(Position), 0});
    return Open({MSG_EDIT_AUTOMAP_MARK_DIALOG, MessageWord(Position), MessageWord(new TAutomapMarker(*Existing))});
  }
};

TEST_F(EditMarkTest, ANewMarkStartsWithIconZeroAndStoresTheCutDescription) {
  ExpectFrame(OpenMark(32100, 32200, nullptr), {"Edit Mark",
                                                {{"Ok", CONTENT, 1}, {"Cancel", CONTENT, 2}, {}, {}},
                                                {nullptr, CONTENT, 1},
                                                {nullptr, CONTENT, 2}});
  auto* C = Content<CEditAutomapFlagDialog>();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Icons.Current, C->IconButtons[0]);
  EXPECT_EQ(C->Description->getTextLength(), 0);
  // The icons' places: two rows of seven, then three columns of two.
  const int Places[20][2] = {{0, 61},   {20, 61},  {40, 61},  {60, 61},  {80, 61},  {100, 61}, {120, 61},
                             {0, 81},   {20, 81},  {40, 81},  {60, 81},  {80, 81},  {100, 81}, {120, 81},
                             {140, 61}, {140, 81}, {160, 61}, {160, 81}, {180, 61}, {180, 81}};
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(C->IconButtons[i]->OffsetX, Places[i][0]) << i;
    EXPECT_EQ(C->IconButtons[i]->OffsetY, Places[i][1]) << i;
    EXPECT_EQ(C->IconButtons[i]->TextureSkin, 79 + i) << i;
  }
  Keys(std::string(120, 'd'));
  C->Icons.Current = C->IconButtons[15];
  Key(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  const TAutomapMarker Stored = MarkAt(32100, 32200);
  EXPECT_EQ(std::string(Stored.description), std::string(99, 'd'));
  EXPECT_EQ(Stored.type, 15);
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
}

// A part of the map that holds as many marks as its file may takes no new
// one: the status line says so. An existing mark there can still be edited.
TEST_F(EditMarkTest, AFullPartOfTheMapTakesNoNewMarkButEditsOne) {
  const TMapCoordinate First{32000, 32000, 7};
  for (uint32_t i = 0; i < AUTOMAP_MARKERS_LIMIT; ++i)
    AddAutomapFlag(TMapCoordinate{int(32000 + i % 256), int(32000 + i / 256), 7}, "m", 1);
  SetStatusMessage(nullptr);
  ASSERT_NE(OpenMark(32001, 32001, nullptr), nullptr);
  Keys("more");
  Key(13);
  EXPECT_STREQ(GetStatusMessage(), NO_ROOM_FOR_MARK_TEXT);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_STREQ(MarkAt(32001, 32001).description, "m");
  Pass();

  const TAutomapMarker Old = MarkAt(First.x, First.y);
  ASSERT_NE(OpenMark(First.x, First.y, &Old), nullptr);
  Keys(" 2");
  Key(13);
  EXPECT_STREQ(MarkAt(First.x, First.y).description, "m 2");
  Pass();
}

TEST_F(EditMarkTest, AnExistingMarkIsEditedInPlaceAndEscapeChangesNothing) {
  const TAutomapMarker Old = AddAutomapFlag(TMapCoordinate{32102, 32203, 7}, "Well", 4);
  // Opened from a field beside it: the mark stays where it was.
  ASSERT_NE(OpenMark(32101, 32201, &Old), nullptr);
  auto* C = Content<CEditAutomapFlagDialog>();
  EXPECT_EQ(C->Icons.Current, C->IconButtons[4]);
  EXPECT_EQ(std::string(C->Description->getText()), "Well");
  Keys(" 2");
  Key(13);
  EXPECT_EQ(std::string(MarkAt(32102, 32203).description), "Well 2");
  EXPECT_EQ(MarkAt(32102, 32203).type, 4);
  EXPECT_EQ(MarkAt(32101, 32201).x, 0);
  Pass();

  ASSERT_NE(OpenMark(32102, 32203, &Old), nullptr);
  Keys("xyz");
  Key(27);
  Pass();
  EXPECT_EQ(std::string(MarkAt(32102, 32203).description), "Well 2");
  EXPECT_THROW(CEditAutomapFlagDialog(nullptr, nullptr), TMyException);
}

}  // namespace

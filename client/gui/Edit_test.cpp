#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "protocol/MessageQueue.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "support/ErrorReports.h"
#include "support/Paths.h"
#include "support/SysInc.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class EditTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
  }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    EditFixture::TearDown();
  }
  // The x at which character Index of the field's text begins, in the
  // field's coordinates (nothing scrolled).
  static int xOf(const CGUIEdit& Field, int Index) {
    return 3 + GetTextWidth(Field.TextStyle.FontNumber, Field.getText(), Index);
  }
  // The glyph copies of the last drawing (skins are copied unclipped).
  std::vector<CCopyRecorder::TCopy> glyphs() const {
    std::vector<CCopyRecorder::TCopy> Glyphs;
    for (const auto& C : Surface->Copies)
      if (C.Clipped) Glyphs.push_back(C);
    return Glyphs;
  }

  CProbeComposite Root{0, 0, 600, 400};
};

constexpr int SHIFT = GUIKEY_SHIFT, CTRL = GUIKEY_CTRL, ALT = GUIKEY_ALT;

// Key, field state and text before; text, cursor and selection after.
TEST_F(EditTest, KeyTable) {
  struct TCase {
    const char* Text;
    int Cursor, Anchor, Length;  // the selection before (anchor -1: none)
    int Key;
    const char* After;
    int CursorAfter;
    int StartAfter, CountAfter;  // the selection after
    int Flags = 0;               // 1 read-only, 2 disabled, 4 Shift extends the selection
  };
  const TCase Cases[] = {
      {"abc", 3, -1, 0, 'd', "abcd", 4, 0, 0},
      {"abc", 1, -1, 0, 'A' | SHIFT, "aAbc", 2, 0, 0},
      {"abc", 1, -1, 0, 0xE9,
       "a\xE9"
       "bc",
       2, 0, 0},                                             // Latin-1 letters type
      {"abc", 1, -1, 0, 'q' | CTRL | ALT, "aqbc", 2, 0, 0},  // AltGr types
      {"abc", 1, -1, 0, 'd' | CTRL, "abc", 1, 0, 0},         // Ctrl alone does not
      {"abc", 1, -1, 0, 13, "abc", 1, 0, 0},                 // control characters never
      {"abc", 1, -1, 0, 27, "abc", 1, 0, 0},
      {"abc", 1, -1, 0, GUIKEY_F1, "abc", 1, 0, 0},
      {"0123456789", 4, -1, 0, 'x', "0123456789", 4, 0, 0},  // full
      {"0123456789", 4, 2, 2, 'x', "0123456789", 4, 2, 2},   // full, even over a selection
      {"abc", 1, -1, 0, GUIKEY_LEFT, "abc", 0, 0, 0},
      {"abc", 0, -1, 0, GUIKEY_LEFT, "abc", 0, 0, 0},
      {"abc", 3, -1, 0, GUIKEY_RIGHT, "abc", 3, 0, 0},
      {"abc", 2, -1, 0, GUIKEY_HOME, "abc", 0, 0, 0},
      {"abc", 0, -1, 0, GUIKEY_END | CTRL, "abc", 3, 0, 0},   // by the low bits
      {"abc", 2, 0, 2, GUIKEY_LEFT | SHIFT, "abc", 1, 0, 0},  // without the extend keys: dropped
      {"abc", 3, -1, 0, GUIKEY_LEFT | SHIFT, "abc", 2, 2, 1, 4},
      {"abc", 2, 3, -1, GUIKEY_HOME | SHIFT, "abc", 0, 0, 3, 4},
      {"abc", 2, -1, 0, 8, "ac", 1, 0, 0},
      {"abc", 0, -1, 0, 8, "abc", 0, 0, 0},
      {"abcdef", 4, 1, 3, 8, "aef", 1, 0, 0},  // Backspace takes exactly the selection
      {"abc", 1, -1, 0, GUIKEY_DELETE, "ac", 1, 0, 0},
      {"abc", 3, -1, 0, GUIKEY_DELETE, "abc", 3, 0, 0},
      {"abcdef", 4, 4, -3, GUIKEY_DELETE, "aef", 1, 0, 0},
      {"abcdef", 1, 1, 3, 'x', "axef", 2, 0, 0},
      {"abcdef", 1, 1, 3, GUIKEY_DELETE | CTRL, "aef", 1, 0, 0},
      {"abcdef", 1, 1, 3, 'x' | CTRL, "aef", 1, 0, 0},
      {"abcdef", 1, 1, 3, GUIKEY_DELETE | SHIFT, "aef", 1, 0, 0},
      {"abcdef", 1, 1, 3, 'c' | CTRL, "abcdef", 1, 1, 3},
      {"abcdef", 1, -1, 0, 'a' | CTRL, "abcdef", 6, 0, 6},
      {"abc", 1, -1, 0, 'v' | CTRL, "aXYbc", 3, 0, 0},
      {"abc", 1, -1, 0, GUIKEY_INSERT | SHIFT, "aXYbc", 3, 0, 0},
      {"abcdef", 1, 1, 3, 'v' | CTRL, "aXYef", 3, 0, 0},
      // Read-only: copying and selecting only.
      {"abc", 1, -1, 0, 'x', "abc", 1, 0, 0, 1},
      {"abc", 1, -1, 0, 8, "abc", 1, 0, 0, 1},
      {"abc", 1, -1, 0, GUIKEY_DELETE, "abc", 1, 0, 0, 1},
      {"abc", 1, -1, 0, 'v' | CTRL, "abc", 1, 0, 0, 1},
      {"abc", 1, 0, 2, 'x' | CTRL, "abc", 1, 0, 2, 1},
      {"abc", 1, -1, 0, 'a' | CTRL, "abc", 3, 0, 3, 1},
      {"abc", 1, -1, 0, GUIKEY_RIGHT, "abc", 2, 0, 0, 1},
      // Disabled: nothing.
      {"abc", 1, -1, 0, 'x', "abc", 1, 0, 0, 2},
      {"abc", 1, -1, 0, GUIKEY_LEFT, "abc", 1, 0, 0, 2},
      {"abc", 1, -1, 0, 'a' | CTRL, "abc", 1, 0, 0, 2},
  };
  for (const TCase& C : Cases) {
    Clipboard.Text = "XY";
    CGUIEdit Field(10, (C.Flags & 1) != 0);
    Field.setSize(200, 20);
    Field.setText(C.Text);
    Field.setCursor(C.Cursor);
    if (C.Anchor >= 0) {
      Field.setSelectionAnchor(C.Anchor);
      Field.setSelectionEnd(C.Anchor + C.Length);
    }
    Field.setDisabled((C.Flags & 2) != 0);
    if ((C.Flags & 4) != 0) Field.ExtendSelectionKeys = SHIFT;
    Field.handleKey(C.Key);
    const std::string Row = std::string(C.Text) + " key " + std::to_string(C.Key) + " flags " + std::to_string(C.Flags);
    EXPECT_STREQ(Field.getText(), C.After) << Row;
    EXPECT_EQ(Field.Cursor, C.CursorAfter) << Row;
    EXPECT_EQ(Field.hasSelection() ? Field.getSelectionStart() : 0, C.StartAfter) << Row;
    EXPECT_EQ(Field.hasSelection() ? Field.getSelectionCount() : 0, C.CountAfter) << Row;
  }
}

TEST_F(EditTest, ClipboardCommands) {
  CGUIEdit Field(20, 0, 0, 200, 20);
  Field.setText("hello world");
  Field.setSelectionAnchor(6);
  Field.setSelectionEnd(11);
  Field.handleKey('c' | CTRL);
  EXPECT_EQ(Clipboard.Text, "world");
  Field.handleKey('x' | CTRL);
  EXPECT_STREQ(Field.getText(), "hello ");
  EXPECT_EQ(Clipboard.Writes, 2);
  // Nothing selected: copy and cut do nothing.
  Field.handleEvent(16);
  Field.handleEvent(17);
  EXPECT_EQ(Clipboard.Writes, 2);
  // An empty or unreachable clipboard pastes nothing, a selection stays.
  Field.setSelectionAnchor(0);
  Field.setSelectionEnd(5);
  Clipboard.Text = std::string();
  Field.handleEvent(18);
  Clipboard.Text = std::nullopt;
  Field.handleEvent(18);
  EXPECT_STREQ(Field.getText(), "hello ");
  EXPECT_TRUE(Field.hasSelection());
  EXPECT_THAT(ErrorOf([&] { Field.handleEvent(21); }), HasSubstr("unknown event (Event = 21)"));
  // A copied link goes to the link warning, not to the clipboard.
  bool Warned = false;
  static bool* WarnedFlag;
  WarnedFlag = &Warned;
  void (*Before)() = linkwarningeventhandler;
  linkwarningeventhandler = [] { *WarnedFlag = true; };
  Field.setText("see www.orvek.com now");
  Field.handleEvent(20);
  Field.handleEvent(16);
  linkwarningeventhandler = Before;
  EXPECT_TRUE(Warned);
  EXPECT_EQ(Clipboard.Writes, 2);
}

TEST_F(EditTest, PasteIsCutToTheRoomLeft) {
  CGUIEdit Field(10, 0, 0, 200, 20);
  // Three pasted into eight at cursor 2 with room for ten: the pasted text
  // stays whole and the old text's last character goes.
  Field.setText("abcdefgh");
  Field.setCursor(2);
  Clipboard.Text = "XYZ";
  Field.handleKey('v' | CTRL);
  EXPECT_STREQ(Field.getText(), "abXYZcdefg");
  EXPECT_EQ(Field.Cursor, 5);
  // A paste longer than the room: only what fits, the old tail gone.
  Field.setText("abcdefgh");
  Field.setCursor(6);
  Clipboard.Text = "0123456789";
  Field.handleEvent(18);
  EXPECT_STREQ(Field.getText(), "abcdef0123");
  EXPECT_EQ(Field.Cursor, 10);
  // Into a full field at its end: nothing.
  Field.handleEvent(18);
  EXPECT_STREQ(Field.getText(), "abcdef0123");
  // Lines become blanks in a one-line field, carriage returns go.
  Field.clear();
  Clipboard.Text = "a\r\nb\nc";
  Field.handleEvent(18);
  EXPECT_STREQ(Field.getText(), "a b c");
  // Every byte past the text is zero, after each change.
  Field.setText("0123456789");
  Field.setText("ab");
  Field.deleteChar(0);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Field.Text[i], 0) << i;
  EXPECT_THAT(ErrorOf([&] { Field.setText(nullptr); }), HasSubstr("_Text!=NULL"));
  EXPECT_THAT(ErrorOf([] { CGUIEdit Bad(-1, false); }), HasSubstr("_MaxLength>=0"));
  CGUIEdit Empty(0, false);
  Empty.setSize(50, 20);
  Empty.handleKey('a');
  Empty.handleEvent(18);
  EXPECT_STREQ(Empty.getText(), "");
}

TEST_F(EditTest, MouseSelectionDoubleClickAndContextMenu) {
  auto* Field = new CGUIEdit(30, 10, 10, 300, 20);
  Root.addChildLast(Field);
  Field->setText("one two three");
  // Press inside a character lands before it; the drag selects.
  Root.handleLeftButtonDown(10 + xOf(*Field, 4) + 1, 15, 0);
  EXPECT_TRUE(Field->HasFocus);
  EXPECT_EQ(Field->Cursor, 4);
  EXPECT_EQ(Root.getCapture(), Field);
  Root.handleMouseMove(10 + xOf(*Field, 7), 15);
  Root.handleMouseMove(10 + 500, 15);  // beyond the field: the end
  EXPECT_EQ(Field->Cursor, 13);
  Root.handleLeftButtonUp(10 + 500, 15, 0);
  EXPECT_EQ(Root.getCapture(), nullptr);
  EXPECT_EQ(Field->getSelectionStart(), 4);
  EXPECT_EQ(Field->getSelectionCount(), 9);
  // A double click on the blank after "two" selects "two".
  Root.handleLeftButtonDoubleClick(10 + xOf(*Field, 7), 15, 0);
  EXPECT_EQ(Field->getSelectionStart(), 4);
  EXPECT_EQ(Field->getSelectionCount(), 3);
  EXPECT_EQ(Field->Cursor, 7);
  // The right button asks for the context menu, not while a dialog is open.
  Root.handleRightButtonUp(20, 15, 0);
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_EDIT_CONTEXT_MENU);
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Data1, MessageWord(Field));
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Root.handleRightButtonUp(20, 15, 0);
  SetActionState(ACTIONSTATE_NONE);
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  // Disabled: no clicks.
  Field->setDisabled(true);
  Field->setFocus(false);
  Root.handleLeftButtonDown(20, 15, 0);
  EXPECT_FALSE(Field->HasFocus);
  EXPECT_EQ(Root.getCapture(), nullptr);
}

TEST_F(EditTest, DrawingScrollsToTheCursor) {
  CGUIEdit Field(60, 0, 0, 60, 20);
  Field.setText("abcdefghijklmnopqrstuvwxyz");  // cursor at the end
  Field.setFocus(true);
  Field.draw(SCREEN_SURFACE, 0, 0);
  const int Offset = Field.ScrollOffset;
  const char* T = Field.getText();
  // The smallest offset that shows the cursor.
  EXPECT_GE(Offset + GetTextIndexAtWidth(4, T + Offset, 54), 26);
  EXPECT_LT(Offset - 1 + GetTextIndexAtWidth(4, T + Offset - 1, 54), 26);
  EXPECT_EQ(static_cast<int>(glyphs().size()), 26 - Offset);
  // The cursor blinks: drawn for 5 ticks, then not for 5.
  const auto CursorLines = [&] {
    int Count = 0;
    for (const std::string& Call : Surface->Calls) Count += Call.rfind("DrawVerticalLine", 0) == 0 ? 1 : 0;
    return Count;
  };
  EXPECT_EQ(CursorLines(), 1);
  TimerTicks = 5;
  Surface->clear();
  Field.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(CursorLines(), 0);
  TimerTicks = 0;
  // Home scrolls back.
  Field.handleKey(GUIKEY_HOME);
  Surface->clear();
  Field.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(Field.ScrollOffset, 0);
  // A disabled field draws its background and frame only.
  Field.setDisabled(true);
  Surface->clear();
  Field.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(Surface->Calls.front(), "FillRectangle(1, {0,0,60,20}, 71, 71, 71, 255)");
  EXPECT_TRUE(glyphs().empty());
}

TEST_F(EditTest, FocusGroupMovesWithTab) {
  TFocusGroup Group;
  CGUIEdit A(10, 0, 0, 50, 20), B(10, 0, 0, 50, 20), C(10, 0, 0, 50, 20);
  A.setFocusGroup(&Group);
  B.setFocusGroup(&Group);
  C.setFocusGroup(&Group);
  EXPECT_THAT(ErrorOf([&] { Group.addMember(&A); }), HasSubstr("MemberList(i) != Member"));
  EXPECT_THAT(ErrorOf([&] { Group.activateNext(); }), HasSubstr("Active!=NULL"));
  Group.setActive(&C);
  C.setText("abc");
  C.handleKey('a' | CTRL);
  B.setDisabled(true);  // not skipped, and Tab still works in it
  C.handleKey(9);
  EXPECT_EQ(Group.Active, &A);
  EXPECT_FALSE(C.HasFocus);
  EXPECT_FALSE(C.hasSelection());
  A.handleKey(9);
  EXPECT_EQ(Group.Active, &B);
  B.handleKey(9 | SHIFT);
  EXPECT_EQ(Group.Active, &A);
  A.handleKey(9 | SHIFT);
  EXPECT_EQ(Group.Active, &C);
  // Without a group, Tab is just a control character.
  CGUIEdit Alone(10, 0, 0, 50, 20);
  Alone.handleKey(9);
  EXPECT_STREQ(Alone.getText(), "");
}

// ---------------------------------------------------------------------------
// Password field.

TEST_F(EditTest, PasswordFieldRestrictions) {
  auto* Field = new CGUIPasswordEdit(20);
  Root.addChildLast(Field);
  Field->setPosition(10, 10);
  Field->setSize(200, 20);
  Field->setText("open sesame");
  Field->handleKey('a' | CTRL);
  EXPECT_FALSE(Field->hasSelection());
  Field->setSelectionAnchor(0);
  Field->setSelectionEnd(4);
  Field->handleKey('c' | CTRL);
  Field->handleKey('x' | CTRL);
  Field->handleEvent(16);
  EXPECT_EQ(Clipboard.Writes, 0);
  EXPECT_STREQ(Field->getText(), "open sesame");
  Root.handleRightButtonUp(20, 15, 0);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // A double click still selects a word of the hidden text. With it,
  // Backspace only moves the cursor, Delete does nothing, and typing
  // inserts at the cursor and drops the selection.
  Root.handleLeftButtonDoubleClick(10 + 4, 15, 0);
  EXPECT_EQ(Field->getSelectionCount(), 4);
  EXPECT_EQ(Field->Cursor, 4);
  Field->handleKey(8);
  EXPECT_EQ(Field->Cursor, 3);
  EXPECT_TRUE(Field->hasSelection());
  Field->handleKey(GUIKEY_DELETE);
  EXPECT_STREQ(Field->getText(), "open sesame");
  Field->handleKey('!');
  EXPECT_STREQ(Field->getText(), "ope!n sesame");
  EXPECT_FALSE(Field->hasSelection());
  // Paste works.
  Clipboard.Text = "42";
  Field->handleKey('v' | CTRL);
  EXPECT_STREQ(Field->getText(), "ope!42n sesame");
  // It draws one star a character and keeps its text, also when the
  // drawing fails.
  Surface->clear();
  Field->draw(SCREEN_SURFACE, 0, 0);
  const auto Stars = glyphs();
  ASSERT_EQ(Stars.size(), 14u);
  for (const auto& Star : Stars) EXPECT_EQ(Star.FromRect, Stars.front().FromRect);
  EXPECT_STREQ(Field->getText(), "ope!42n sesame");
  EXPECT_NE(ErrorOf([&] { Field->draw(SCREEN_SURFACE, -50, 0); }), "");
  EXPECT_STREQ(Field->getText(), "ope!42n sesame");
  // Both buffers are wiped when the text is replaced or cleared.
  Field->setText("ab");
  for (int i = 2; i <= 20; ++i) EXPECT_EQ(Field->Text[i], 0) << i;
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(Field->MaskedText[i], 0) << i;
  Field->draw(SCREEN_SURFACE, 0, 0);
  Field->clear();
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(Field->Text[i] | Field->MaskedText[i], 0) << i;
}

// A field whose relayout fails while it is told to, as a fault in the
// middle of typing would.
template <typename Field>
class CFailingField : public Field {
 public:
  explicit CFailingField(int MaxLength) : Field(MaxLength) {}
  void updateDrawingList() override {
    if (Fails) throw TMyException("Probe.cpp", 1, "layout failed");
    Field::updateDrawingList();
  }
  bool Fails = false;
};

class CPlainField : public CGUIEdit {
 public:
  explicit CPlainField(int MaxLength) : CGUIEdit(MaxLength, false) {}
};

TEST_F(EditTest, AFailureWhileAPasswordIsTypedReportsNoTypedCharacter) {
  ClearErrorReports();
  ResetGUIBoundary();
  CFailingField<CGUIPasswordEdit> Password(20);
  Password.setSize(200, 20);
  Password.setText("hunter");
  Password.Fails = true;
  EXPECT_FALSE(RunAtGUIBoundary(BOUNDARY_EVENT, [&] { Password.handleKey('q'); }));
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  const std::string Report = GetErrorReportText(0);
  EXPECT_THAT(Report, HasSubstr("layout failed"));
  EXPECT_THAT(Report, Not(HasSubstr("Key")));
  EXPECT_THAT(Report, Not(HasSubstr("113")));
  EXPECT_THAT(Report, Not(HasSubstr("hunter")));
  std::ifstream File(GetFilePath(ERRORLOG_FILE, false));
  std::stringstream Written;
  Written << File.rdbuf();
  EXPECT_THAT(Written.str(), HasSubstr("layout failed"));
  EXPECT_THAT(Written.str(), Not(HasSubstr("113")));
  // A plain field names the key.
  CFailingField<CPlainField> Plain(20);
  Plain.setSize(200, 20);
  Plain.Fails = true;
  EXPECT_FALSE(RunAtGUIBoundary(BOUNDARY_EVENT, [&] { Plain.handleKey('q'); }));
  EXPECT_THAT(GetErrorReportText(GetNumberOfErrorReports() - 1), HasSubstr("(Key = 113)"));
  ClearErrorReports();
  ResetGUIBoundary();
}

}  // namespace

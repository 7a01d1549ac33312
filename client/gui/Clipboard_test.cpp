/*
 * Runs the clipboard functions against a fake clipboard and the GUI message queue: a plain text
 * has to arrive at once, a text with a link only after the confirming call. The queue, the action
 * state and the kept copy are globals, so the fixture resets them around the test.
 */
#include "gui/Clipboard.h"

#include <gtest/gtest.h>

#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GUIMessageQueue.ClearMessages();
    linkwarningeventhandler = ShowLinkCopyWarning;
    ClearTaintedClipboardText();
  }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    SetActionState(ACTIONSTATE_NONE);
    ClearTaintedClipboardText();
  }
  CFakeClipboard Clipboard;
};

TEST_F(ClipboardTest, LinksOnTheClipboardAskFirst) {
  // Length 11 ends the copy after "words": 5 + 1 + 5 characters.
  CopyTextToClipboard("plain words and more", 11);
  EXPECT_EQ(Clipboard.Text, "plain words");
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 0u);

  SetActionState(ACTIONSTATE_POPUP_MENU);
  // The byte F6 is not allowed in a link; the search sees '_' in its place and the kept copy gets
  // '?'.
  CopyStringToClipboard("go to sh\xF6p.com now");
  EXPECT_EQ(Clipboard.Text, "plain words");  // unchanged until "Yes"
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_LINK_COPY_WARNING);
  EXPECT_STREQ(GetTaintedClipboardText(), "go to sh?p.com now");
  CopyTaintedTextToClipboard();
  EXPECT_EQ(Clipboard.Text, "go to sh?p.com now");

  // A length beyond the text's end stops at its end.
  CopyTextToClipboard("short", 100);
  EXPECT_EQ(Clipboard.Text, "short");
  auto Fails = [](auto Action) {
    try {
      Action();
    } catch (const TMyException&) {
      return true;
    }
    return false;
  };
  EXPECT_TRUE(Fails([] { CopyTextToClipboard(nullptr, 1); }));
  EXPECT_TRUE(Fails([] { CopyTextToClipboard("x", -1); }));
  EXPECT_TRUE(Fails([] { ContainsLink(nullptr); }));
  ClearTaintedClipboardText();
  // With the kept copy freed there is nothing to send, and that is refused.
  EXPECT_TRUE(Fails([] { CopyTaintedTextToClipboard(); }));
}

}  // namespace

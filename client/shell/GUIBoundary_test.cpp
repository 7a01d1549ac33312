#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "gui/GUI.h"
#include "platform/sys/ChildProcess.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "shell/Control.h"
#include "shell/UserFolderFixture.h"
#include "support/ActionStateWord.h"
#include "support/ErrorReports.h"

using ::testing::HasSubstr;

namespace {

// A window whose drawing and key handling fail while told to.
class CFaultyWindow : public CGUIComposite {
 public:
  void draw(int Surface, int X, int Y) override {
    ++Draws;
    if (DrawFails) throw TMyException("Faulty.cpp", 10, "outfit out of range", "Surface", Surface, "X", X, "");
  }
  void handleKey(int Key) override {
    ++Keys;
    if (KeyFails) throw std::out_of_range("vector index");
  }
  bool DrawFails = false;
  bool KeyFails = false;
  int Draws = 0;
  int Keys = 0;
};

class GUIBoundaryTest : public UserFolderTest {
 protected:
  void SetUp() override {
    UserFolderTest::SetUp();
    ClearErrorReports();
    ResetGUIBoundary();
  }
  void TearDown() override {
    ResetGUIBoundary();
    UserFolderTest::TearDown();
  }
  bool frame() {
    return RunAtGUIBoundary(BOUNDARY_FRAME, [&] { Window.draw(1, 0, 0); });
  }
  bool key(int Key) {
    return RunAtGUIBoundary(BOUNDARY_EVENT, [&] { Window.handleKey(Key); });
  }
  CFaultyWindow Window;
};

TEST_F(GUIBoundaryTest, AFaultyFrameIsDroppedAndRecordedOnce) {
  Window.DrawFails = true;
  for (int Frame = 0; Frame < 5; ++Frame) EXPECT_FALSE(frame());
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_THAT(GetErrorReportText(0), HasSubstr("outfit out of range"));
  EXPECT_THAT(ReadFile("Error.txt"), HasSubstr("outfit out of range"));
  Window.DrawFails = false;
  EXPECT_TRUE(frame());
  // The same fault coming back later is not recorded again either.
  Window.DrawFails = true;
  EXPECT_FALSE(frame());
  EXPECT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_EQ(Window.Draws, 7);
  ClearErrorReports();
}

TEST_F(GUIBoundaryTest, AFaultyEventIsDroppedAndTheNextOneGoesThrough) {
  Window.KeyFails = true;
  EXPECT_FALSE(key('a'));
  EXPECT_FALSE(key('a'));
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_THAT(GetErrorReportText(0), HasSubstr("standard exception occurred"));
  EXPECT_THAT(GetErrorReportText(0), HasSubstr("vector index"));
  Window.KeyFails = false;
  EXPECT_TRUE(key('b'));
  EXPECT_EQ(Window.Keys, 3);
  // A frame fault is a report of its own.
  Window.DrawFails = true;
  EXPECT_FALSE(frame());
  ASSERT_EQ(GetNumberOfErrorReports(), 2);
  EXPECT_THAT(GetErrorReportText(1), HasSubstr("outfit out of range"));
  ClearErrorReports();
}

TEST_F(GUIBoundaryTest, ANumberedFatalErrorStillEndsTheProgram) {
  EXPECT_THROW(RunAtGUIBoundary(BOUNDARY_EVENT, [] { throw PROGRAM_ERROR(13); }), PROGRAM_ERROR);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

TEST_F(GUIBoundaryTest, AComponentDeletedInsideTheBoundaryGoesAfterTheBody) {
  class CSelfClosing : public CGUIElement {
   public:
    explicit CSelfClosing(bool& Gone) : Gone(Gone) {}
    ~CSelfClosing() override { Gone = true; }
    void handleKey(int) override {
      Parent->deleteChild(this);
      Seen = !Gone;
    }
    bool& Gone;
    bool Seen = false;
  };
  bool Gone = false;
  auto* Dialog = new CSelfClosing(Gone);
  Window.addChildLast(Dialog);
  bool SeenBeforeTheEnd = false;
  EXPECT_TRUE(RunAtGUIBoundary(BOUNDARY_EVENT, [&] {
    Dialog->handleKey(27);
    SeenBeforeTheEnd = Dialog->Seen && !Gone;
  }));
  EXPECT_TRUE(SeenBeforeTheEnd);
  EXPECT_TRUE(Gone);
}

// Run only by the test below, in a process of their own and in this order: a
// test that ends with an error caught at the GUI boundary that it did not
// expect (and leaves the rest of the state behind too), and the one after it.
// Neither resets the boundary or the reports: the test main puts them back.
class LeftStateProbe : public GUIBoundaryTest {
 protected:
  void SetUp() override { UserFolderTest::SetUp(); }
  void TearDown() override { UserFolderTest::TearDown(); }
};

TEST_F(LeftStateProbe, DISABLED_1LeavesAFault) {
  Window.DrawFails = true;
  EXPECT_FALSE(frame());
  GUIMessageQueue.PushMessage({MSG_EXIT_DIALOG, 0, 0});
  ModalWindow = new CGUIComposite;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  SetConnectionState(GAME_RUNNING);
}

TEST_F(LeftStateProbe, DISABLED_2ComesNext) {
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(ConnectionState, OFFLINE);
  // The same fault in this test is recorded again.
  Window.DrawFails = true;
  EXPECT_FALSE(frame());
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_THAT(GetErrorReportText(0), HasSubstr("outfit out of range"));
  ClearErrorReports();
}

// The test main fails the test that ends with an error report it did not
// clear, naming the report, and the test that leaves any other state; it
// puts everything back, so that the next test passes.
TEST(LeftStateCheck, OnlyTheLeakingTestFailsAndItsFailureNamesTheReport) {
  auto Run = platform::sys::ChildProcess::Start(
      "/proc/self/exe", {"--gtest_also_run_disabled_tests", "--gtest_filter=LeftStateProbe.*"}, {});
  ASSERT_NE(Run, nullptr);
  EXPECT_EQ(Run->wait(std::chrono::seconds(120)), 1);
  const std::string Output = Run->output();
  EXPECT_THAT(Output, HasSubstr("LeftStateProbe.DISABLED_1LeavesAFault ended with 1 error report(s) "
                                "that it did not clear:\n  Debug Assertion 1100 Faulty.cpp 10\n"));
  EXPECT_THAT(Output, HasSubstr("\n    Faulty.cpp 10: outfit out of range (Surface = 1) (X = 0)\n"));
  EXPECT_THAT(Output, HasSubstr("LeftStateProbe.DISABLED_1LeavesAFault left for the tests after it: 1 "
                                "queued message(s); an open dialog; action state 11; connection state 11;"));
  EXPECT_THAT(Output, HasSubstr("[  FAILED  ] LeftStateProbe.DISABLED_1LeavesAFault ("));
  EXPECT_THAT(Output, HasSubstr("[       OK ] LeftStateProbe.DISABLED_2ComesNext ("));
  EXPECT_THAT(Output, HasSubstr("[  FAILED  ] 1 test, listed below:"));
}

}  // namespace

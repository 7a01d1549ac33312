#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/GUI.h"
#include "shell/Control.h"
#include "shell/UserFolderFixture.h"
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
    ClearErrorReports();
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
  EXPECT_EQ(GetNumberOfErrorReports(), 2);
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

}  // namespace

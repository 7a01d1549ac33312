#include "gui/DialogsGeneric.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "shell/MainWindow.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ModalDialogTest : public LookFixture {
 protected:
  void SetUp() override {
    LookFixture::SetUp();
    MainWindowWidth = 600;
    MainWindowHeight = 500;
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
  }
  void TearDown() override {
    SetActionState(ACTIONSTATE_NONE);
    LookFixture::TearDown();
  }
  // A frame around a content probe of Width x Height that logs what it gets.
  std::unique_ptr<CGUIModalDialog> frame(int Width, int Height, const char* Caption = "Caption") {
    Content = new CKeyProbe(J, Width, Height);
    return std::make_unique<CGUIModalDialog>(Caption, Content);
  }
  class CKeyProbe : public CProbeElement {
   public:
    CKeyProbe(TJournal& J, int W, int H) : CProbeElement(J, "C", 0, 0, W, H) {}
    void handleKey(int Key) override { Journal.add(Name, "key", Key, 0); }
  };

  TJournal J;
  CKeyProbe* Content = nullptr;
  CProbeElement Owner{J, "O", 0, 0, 1, 1};
};

TEST_F(ModalDialogTest, Geometry) {
  auto Frame = frame(100, 50);
  // 36 wider and 92 higher than the content, but at least 162 x 68; the
  // layout then widens the content.
  EXPECT_EQ(Frame->getRect(), (TRect{0, 0, 162, 142}));
  EXPECT_EQ(Content->getRect(), (TRect{18, 32, 126, 50}));
  EXPECT_EQ(Frame->CaptionRectangle->getRect(), (TRect{5, 5, 152, 10}));
  EXPECT_EQ(Frame->SeparatorLine->getRect(), (TRect{13, 142 - 40, 136, 2}));
  // The buttons from the right: Cancel 16 pixels in, OK 10 left of it, both
  // 30 above the bottom.
  EXPECT_EQ(Frame->CancelButton->getRect(), (TRect{162 - 16 - 43, 142 - 30, 43, 20}));
  EXPECT_EQ(Frame->OkButton->getRect(), (TRect{162 - 16 - 43 - 10 - 43, 142 - 30, 43, 20}));
  EXPECT_STREQ(Frame->OkButton->Text, "Ok");
  EXPECT_STREQ(Frame->CancelButton->Text, "Cancel");
  const int W = 162, H = 142;
  EXPECT_THAT(
      std::vector<TDrawingListEntry>(Frame->DrawingList.get(), Frame->DrawingList.get() + 9),
      ElementsAre(TDrawingListEntry(48, 0, 0), TDrawingListEntry(54, 4, 0, W - 8, 17), TDrawingListEntry(49, W - 4, 0),
                  TDrawingListEntry(52, 0, 17, 4, H - 21), TDrawingListEntry(53, W - 4, 17, 4, H - 21),
                  TDrawingListEntry(50, 0, H - 4), TDrawingListEntry(55, 4, H - 4, W - 8, 4),
                  TDrawingListEntry(51, W - 4, H - 4), TDrawingListEntry(56, 4, 17, W - 8, H - 21)));
  // A larger content: the frame follows it exactly.
  auto Large = frame(300, 200);
  EXPECT_EQ(Large->getRect(), (TRect{0, 0, 336, 292}));
  // A third and a fourth button go left of OK; a missing one leaves no gap.
  Large->setThirdButton("Help", 13, 14, &Owner, 7);
  Large->setFourthButton("More", &Owner, 8, 13, 14);
  Large->setOkButton(nullptr, 0, 0, nullptr, 0);
  EXPECT_EQ(Large->OkButton, nullptr);
  EXPECT_EQ(Large->CancelButton->OffsetX, 336 - 16 - 43);
  EXPECT_EQ(Large->ThirdButton->OffsetX, 336 - 16 - 43 - 10 - 43);
  EXPECT_EQ(Large->FourthButton->OffsetX, 336 - 16 - 43 - 2 * (10 + 43));
  EXPECT_THAT(ErrorOf([&] { Large->setOkButton(nullptr, 0, 0, nullptr, 0); }), HasSubstr("OkButton!=NULL"));
  Large->setThirdButton(nullptr, 0, 0, nullptr, 0);
  EXPECT_THAT(ErrorOf([&] { Large->setThirdButton(nullptr, 0, 0, nullptr, 0); }), HasSubstr("ThirdButton!=NULL"));
  EXPECT_EQ(Large->getMinimumWidth(), 162);
  EXPECT_EQ(Large->getMinimumHeight(), 68);
}

TEST_F(ModalDialogTest, ConstructionChecks) {
  const std::string Longest(99, 'c');
  EXPECT_EQ(ErrorOf([&] { frame(10, 10, Longest.c_str()); }), "");
  const std::string TooLong(100, 'c');
  // The content given to a frame that fails is deleted with it.
  bool Deleted = false;
  EXPECT_THAT(ErrorOf([&] {
                auto* Probe = new CKeyProbe(J, 10, 10);
                Probe->Destroyed = &Deleted;
                CGUIModalDialog Frame(TooLong.c_str(), Probe);
              }),
              HasSubstr("(strlen(_Caption) = 100), reason:\nstrlen(_Caption)<100"));
  EXPECT_TRUE(Deleted);
  EXPECT_THAT(ErrorOf([&] { CGUIModalDialog Frame(nullptr, new CKeyProbe(J, 1, 1)); }), HasSubstr("_Caption!=NULL"));
  EXPECT_THAT(ErrorOf([&] { CGUIModalDialog Frame("x", nullptr); }), HasSubstr("_Dialog!=NULL"));
  EXPECT_THAT(ErrorOf([&] { CGUIModalDialog Frame("x", new CKeyProbe(J, 0, 10)); }), HasSubstr("Child->getWidth()>0"));
}

TEST_F(ModalDialogTest, EnterAndEscape) {
  auto Frame = frame(100, 50);
  // A fresh frame: Enter and Escape end it through its own events 1 and 2.
  Frame->handleKey(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Frame->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // Buttons given to a target fire it; Enter fires the OK target.
  Frame->setOkButton("Yes", 13, 14, &Owner, 33);
  Frame->setCancelButton("No", &Owner, 34);
  Frame->handleKey(13);
  Frame->handleKey(27);
  // Enter with a modifier and every other key reach the content.
  Frame->handleKey(13 | GUIKEY_SHIFT);
  Frame->handleKey('a');
  EXPECT_THAT(J.Lines, ElementsAre("O:event(33,0,0)", "O:event(34,0,0)", "C:key(525,0,0)", "C:key(97,0,0)"));
  // No Cancel button: Escape still ends the dialog with event 2 at the frame.
  J.Lines.clear();
  Frame->setCancelButton(nullptr, nullptr, 0);
  EXPECT_EQ(Frame->CancelTarget.Target, Frame.get());
  EXPECT_EQ(Frame->CancelTarget.EventID, 2);
  Frame->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // No OK button, or OK aimed at nothing: Enter goes to the content.
  Frame->setOkButton(nullptr, 0, 0, nullptr, 0);
  Frame->handleKey(13);
  Frame->setOkButton("Ok", 13, 14, &Owner, 1);
  Frame->OkTarget = TGUIEventTarget{};
  Frame->handleKey(13);
  // Both cleared: Enter and Escape reach the content.
  Frame->OkTarget = TGUIEventTarget{&Owner, 1};
  Frame->EnterEnabled = Frame->EscapeEnabled = false;
  Frame->handleKey(13);
  Frame->handleKey(27);
  EXPECT_THAT(J.Lines, ElementsAre("C:key(13,0,0)", "C:key(13,0,0)", "C:key(13,0,0)", "C:key(27,0,0)"));
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // An OK button set with the empty target: Enter fires the frame's event 1.
  Frame->EnterEnabled = true;
  Frame->setOkButton("Ok", 13, 14, nullptr, 0);
  EXPECT_EQ(Frame->OkTarget.Target, Frame.get());
  Frame->handleKey(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(ModalDialogTest, DraggingByTheCaptionBar) {
  auto Frame = frame(100, 50);
  Frame->setPosition(200, 150);
  // A press on the caption text starts a drag; the release reaches no child.
  Frame->handleLeftButtonDown(80, 8, 0);
  EXPECT_TRUE(Frame->Dragging);
  Frame->handleMouseMove(90, 13);
  EXPECT_EQ(Frame->OffsetX, 210);
  EXPECT_EQ(Frame->OffsetY, 155);
  // Never off the main window: clamped into 0 .. main size - frame size.
  Frame->handleMouseMove(80 - 1000, 8 - 1000);
  EXPECT_EQ(Frame->OffsetX, 0);
  EXPECT_EQ(Frame->OffsetY, 0);
  Frame->handleMouseMove(80 + 2000, 8 + 2000);
  EXPECT_EQ(Frame->OffsetX, 600 - 162);
  EXPECT_EQ(Frame->OffsetY, 500 - 142);
  J.Lines.clear();
  EXPECT_TRUE(Frame->handleLeftButtonUp(50, 40, 0));
  EXPECT_FALSE(Frame->Dragging);
  EXPECT_TRUE(J.Lines.empty());
  // A press on the content or on a button starts no drag; nor one below
  // the 17-pixel bar.
  Frame->handleLeftButtonDown(30, 40, 0);
  EXPECT_FALSE(Frame->Dragging);
  Frame->handleLeftButtonUp(30, 40, 0);
  Frame->handleLeftButtonDown(Frame->OkButton->OffsetX + 3, Frame->OkButton->OffsetY + 3, 0);
  EXPECT_FALSE(Frame->Dragging);
  Frame->handleLeftButtonUp(Frame->OkButton->OffsetX + 3, Frame->OkButton->OffsetY + 3, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);  // the OK click ended the dialog
  Frame->handleLeftButtonDown(3, 17, 0);
  EXPECT_FALSE(Frame->Dragging);
  // A frame larger than the main window stays at 0 on that axis: with its
  // corner off the main window it could not be drawn.
  MainWindowWidth = 100;
  Frame->handleLeftButtonDown(80, 3, 0);
  Frame->handleMouseMove(500, 3);
  EXPECT_EQ(Frame->OffsetX, 0);
  Frame->handleMouseMove(-500, 3);
  EXPECT_EQ(Frame->OffsetX, 0);
}

}  // namespace

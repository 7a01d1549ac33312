#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "platform/sys/Clock.h"
#include "shell/GameControl.h"
#include "support/SysInc.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Buttons inside a root composite (which holds their capture), reporting to
// a probe owner.
class ButtonTest : public LookFixture {
 protected:
  void SetUp() override {
    LookFixture::SetUp();
    TimerTicks = 0;
  }
  void TearDown() override {
    TimerTicks = 0;
    LookFixture::TearDown();
  }
  template <typename T>
  T* add(T* Component) {
    Root.addChildLast(Component);
    return Component;
  }
  // The owner's events, in order.
  std::vector<int> events() const { return J.eventsOf("O"); }
  // Root coordinates: the root routes each event to the child under the
  // point, or to the one that holds the capture.
  void press(int X, int Y) { Root.handleLeftButtonDown(X, Y, 0); }
  void move(int X, int Y) { Root.handleMouseMove(X, Y); }
  void release(int X, int Y) { Root.handleLeftButtonUp(X, Y, 0); }

  TJournal J;
  CProbeElement Owner{J, "O", 0, 0, 1, 1};
  CProbeComposite Root{0, 0, 400, 300};
};

TEST_F(ButtonTest, TakesItsUpSkinsSizeAndChecksItsSkins) {
  CGUIButton Button(13, 14, "tip", false, 5, 6, &Owner, 7);
  EXPECT_EQ(Button.getRect(), (TRect{5, 6, 43, 20}));
  EXPECT_EQ(Button.EventTarget.EventID, 7);
  EXPECT_THAT(ErrorOf([&] { Button.setSkins(463, 14); }), HasSubstr("_ButtonUp<NumberOfSkins"));
  EXPECT_THAT(ErrorOf([&] { Button.setSkins(13, 463); }), HasSubstr("_ButtonDown<NumberOfSkins"));
  EXPECT_THAT(ErrorOf([&] { Button.setInactiveSkin(500); }), HasSubstr("InactiveSkin<NumberOfSkins"));
  EXPECT_EQ(Button.ButtonUp, 13);
  Button.setSkins(27, 28);
  EXPECT_EQ(Button.getWidth(), 43);  // the size stays
  EXPECT_THAT(ErrorOf([&] { CGUITextButton Long(0, 0, std::string(50, 'x').c_str(), &Owner, 1, ""); }),
              HasSubstr("(strlen(_Text) = 50), reason:\nstrlen(_Text)<50"));
  EXPECT_THAT(ErrorOf([&] { CGUITextButton Null(0, 0, nullptr, &Owner, 1, ""); }), HasSubstr("_Text!=NULL"));
  EXPECT_EQ(ErrorOf([&] { CGUITextButton Longest(0, 0, std::string(49, 'x').c_str(), &Owner, 1, ""); }), "");
}

// Press, move out and back in, release: the look follows the mouse, and
// only a release inside clicks.
TEST_F(ButtonTest, MouseSequences) {
  struct TStep {
    char Kind;  // p press, m move, r release
    int X, Y;
    bool Down;  // isDown afterwards
  };
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    int Clicks;
  };
  const TCase Cases[] = {
      {"press and release inside", {{'p', 15, 15, true}, {'r', 16, 16, false}}, 1},
      {"released outside", {{'p', 15, 15, true}, {'m', 200, 200, false}, {'r', 200, 200, false}}, 0},
      {"out and back in", {{'p', 15, 15, true}, {'m', 100, 15, false}, {'m', 52, 29, true}, {'r', 52, 29, false}}, 1},
      // The button spans 10 .. 52 and 10 .. 29; its last column and row are
      // inside, the next ones are not.
      {"released just beyond", {{'p', 10, 10, true}, {'r', 53, 29, false}}, 0},
      {"pressed elsewhere", {{'p', 300, 200, false}, {'m', 20, 20, false}, {'r', 20, 20, false}}, 0},
  };
  for (const TCase& Case : Cases) {
    J.Lines.clear();
    auto* Button = add(new CGUIButton(13, 14, "", false, 10, 10, &Owner, 3));
    for (const TStep& Step : Case.Steps) {
      if (Step.Kind == 'p') press(Step.X, Step.Y);
      if (Step.Kind == 'm') move(Step.X, Step.Y);
      if (Step.Kind == 'r') release(Step.X, Step.Y);
      EXPECT_EQ(Button->isDown(), Step.Down) << Case.Name << " after " << Step.Kind << Step.X;
    }
    EXPECT_EQ(static_cast<int>(events().size()), Case.Clicks) << Case.Name;
    EXPECT_EQ(Root.getCapture(), nullptr) << Case.Name;
    EXPECT_FALSE(Button->Pressed) << Case.Name;
    Root.deleteChild(Button);
  }
}

TEST_F(ButtonTest, ACancelledCaptureEndsWithTheNextRelease) {
  auto* Button = add(new CGUIButton(13, 14, "", false, 10, 10, &Owner, 3));
  press(15, 15);
  Root.cancelCapture();
  EXPECT_TRUE(Button->Pressed);  // only a release clears it
  EXPECT_EQ(ErrorOf([&] { release(15, 15); }), "");
  EXPECT_FALSE(Button->Pressed);
  EXPECT_THAT(events(), ElementsAre(3));
}

// The controller sends action 6 on every tick from the 7th after the press;
// the button fires on each while held inside, pauses outside, and clicks
// once more on the release.
TEST_F(ButtonTest, AutoRepeatTickSequence) {
  add(new CGUIButton(199, 200, "", true, 0, 0, &Owner, 3));
  auto* Plain = add(new CGUIButton(201, 202, "", false, 0, 20, &Owner, 4));
  // Held for Ticks ticks at (X, Y).
  const auto Hold = [&](int X, int Y, int Ticks) {
    press(X, Y);
    for (int Tick = 7; Tick <= Ticks; ++Tick) Root.handleMouseAction(X, Y, 6);
  };
  // Held inside for 9 ticks: ticks 7, 8 and 9, then the click.
  Hold(5, 5, 9);
  EXPECT_THAT(events(), ElementsAre(3, 3, 3));
  release(5, 5);
  EXPECT_THAT(events(), ElementsAre(3, 3, 3, 3));
  // Out at tick 8, back in at tick 10: ticks 8 and 9 fire nothing.
  J.Lines.clear();
  press(5, 5);
  for (int Tick = 1; Tick <= 11; ++Tick) {
    if (Tick == 8) move(200, 5);
    if (Tick == 10) move(5, 5);
    if (Tick >= 7) Root.handleMouseAction(Tick == 8 || Tick == 9 ? 200 : 5, 5, 6);
  }
  release(5, 5);
  EXPECT_THAT(events(), ElementsAre(3, 3, 3, 3));  // ticks 7, 10, 11 and the click
  // A button without auto-repeat takes the ticks but fires only on release.
  J.Lines.clear();
  Hold(5, 25, 12);
  release(5, 25);
  EXPECT_THAT(events(), ElementsAre(4));
  // Other actions (the wheel) pass through a button.
  EXPECT_FALSE(Plain->handleMouseAction(5, 5, 1));
  EXPECT_TRUE(Plain->handleMouseAction(5, 5, 6));
}

TEST_F(ButtonTest, DisabledButtonsAndRadioGroups) {
  TRadioButtonGroup Group;
  auto* A = add(new CGUIButton(13, 14, "", false, 0, 0, &Owner, 1));
  auto* B = add(new CGUIButton(13, 14, "", false, 50, 0, &Owner, 2));
  A->setRadioButtonGroup(&Group);
  B->setRadioButtonGroup(&Group);
  EXPECT_EQ(Group.Members, 2);
  EXPECT_THAT(ErrorOf([&] { A->setRadioButtonGroup(&Group); }), HasSubstr("RadioButtonGroup==NULL"));
  press(5, 5);
  release(5, 5);
  EXPECT_TRUE(A->isDown());  // stays down after the release
  press(55, 5);
  release(55, 5);
  EXPECT_FALSE(A->isDown());
  EXPECT_TRUE(B->isDown());
  // Released outside: the group stays.
  press(5, 5);
  release(300, 200);
  EXPECT_EQ(Group.Current, B);
  // Disabled: presses are ignored, the group's Current still shows down.
  B->Enabled = false;
  press(55, 5);
  release(55, 5);
  EXPECT_THAT(events(), ElementsAre(1, 2));
  EXPECT_TRUE(B->isDown());
  // The look: down skin, inactive skin, or up without one.
  Surface->clear();
  Group.Current = nullptr;
  const auto SkinDrawn = [&](CGUIButton& Button) {
    Surface->clear();
    Button.draw(SCREEN_SURFACE, 0, 0);
    EXPECT_FALSE(Surface->Copies.empty());
    return Surface->Copies.front().FromRect;
  };
  const TRect Up = SkinDrawn(*B);
  B->setInactiveSkin(27);
  EXPECT_NE(SkinDrawn(*B), Up);
  B->Enabled = true;
  EXPECT_EQ(SkinDrawn(*B), Up);
  EXPECT_THAT(ErrorOf([&] { B->draw(SCREEN_SURFACE, -1, 0); }), HasSubstr("x>=0"));
}

TEST_F(ButtonTest, CheckRotateAndTextButtons) {
  auto* Check = add(new CGUICheckButton(0, 0, 13, 14, &Owner, 5, "off", "on"));
  bool SeenChecked = false;
  Owner.OnEvent = [&](int Event) {
    if (Event == 5) SeenChecked = Check->Checked;
  };
  press(5, 5);
  release(5, 5);
  EXPECT_TRUE(SeenChecked);  // the event comes after the flag changed
  EXPECT_TRUE(Check->isDown());
  Check->handleMouseIdle(1, 1);
  EXPECT_THAT(TooltipLines, ElementsAre("on"));
  press(5, 5);
  release(5, 5);
  EXPECT_FALSE(Check->isDown());
  Check->handleMouseIdle(1, 1);
  EXPECT_THAT(TooltipLines, ElementsAre("off"));

  J.Lines.clear();
  const CGUIRotateButton::TState States[3] = {{13, 14, &Owner, 10}, {27, 28, &Owner, 11}, {29, 30, &Owner, 12}};
  auto* Rotate = add(new CGUIRotateButton(100, 100, "", States));
  for (int Click = 0; Click < 3; ++Click) {
    press(105, 105);
    release(105, 105);
  }
  EXPECT_THAT(events(), ElementsAre(10, 11, 12));
  EXPECT_EQ(Rotate->CurrentState, 0);
  EXPECT_EQ(Rotate->ButtonUp, 13);

  // The label is centred, one pixel lower right while down, grey when
  // disabled.
  auto* Text = add(new CGUITextButton(200, 10, "Ok", &Owner, 1, ""));
  const auto Glyphs = [&] {
    Surface->clear();
    Text->draw(SCREEN_SURFACE, 200, 10);
    std::vector<CCopyRecorder::TCopy> Label;
    for (const auto& C : Surface->Copies)
      if (C.Clipped) Label.push_back(C);  // glyphs; skins are drawn unclipped
    return Label;
  };
  const auto UpLabel = Glyphs();
  ASSERT_EQ(UpLabel.size(), 2u);
  Text->Pressed = Text->MouseInside = true;
  const auto DownLabel = Glyphs();
  ASSERT_EQ(DownLabel.size(), 2u);
  EXPECT_EQ(DownLabel[0].ToX, UpLabel[0].ToX + 1);
  EXPECT_EQ(DownLabel[0].ToY, UpLabel[0].ToY + 1);
  Text->setText("Yes");
  Text->Pressed = false;
  EXPECT_EQ(Glyphs().size(), 3u);
  EXPECT_STREQ(Text->Text, "Yes");
}

TEST_F(ButtonTest, HighlightBlinksUntilItsDeadline) {
  platform::sys::FakeClock Clock;
  Clock.setMilliseconds(GetProgramStartTime() + 1000);
  CGUIButton Button(13, 14, "", false, 0, 0, &Owner, 1);
  // Far beyond 24.8 days of running time.
  Clock.setMilliseconds(GetProgramStartTime() + (int64_t{1} << 33));
  Button.HighlightUntil = GetElapsedMilliseconds() + 10000;
  const auto Frames = [&] {
    Surface->clear();
    Button.draw(SCREEN_SURFACE, 20, 30);
    int Count = 0;
    for (const std::string& Call : Surface->Calls)
      if (Call == "DrawFrame(1, {20,30,43,20}, 1, 255, 160, 0)") ++Count;
    return Count;
  };
  TimerTicks = 3;  // blink phase on
  EXPECT_EQ(Frames(), 1);
  TimerTicks = 6;  // off
  EXPECT_EQ(Frames(), 0);
  TimerTicks = 9;
  Clock.advanceMilliseconds(10000);
  EXPECT_EQ(Frames(), 1);  // the deadline itself still counts
  Clock.advanceMilliseconds(1);
  EXPECT_EQ(Frames(), 0);
  EXPECT_EQ(Button.HighlightUntil, 0);
}

TEST_F(ButtonTest, ColoredAndTextureButtons) {
  CGUIColoredButton Colored(0, 0, TRGBColor{10, 20, 30}, &Owner, 2000);
  EXPECT_EQ(Colored.getRect(), (TRect{0, 0, 12, 12}));
  Colored.draw(SCREEN_SURFACE, 4, 5);
  ASSERT_FALSE(Surface->Calls.empty());
  EXPECT_EQ(Surface->Calls[0], "FillRectangle(1, {4,5,12,12}, 10, 20, 30, 255)");
  CGUITextureButton Texture(0, 0, 192, &Owner, 1, "tip");
  EXPECT_EQ(Texture.getWidth(), 16);
  Surface->clear();
  Texture.draw(SCREEN_SURFACE, 10, 10);
  // The texture's first piece starts 2 pixels in.
  EXPECT_TRUE(std::any_of(Surface->Copies.begin(), Surface->Copies.end(),
                          [](const CCopyRecorder::TCopy& C) { return C.ToX == 12 && C.ToY == 12; }));
}

// ---------------------------------------------------------------------------
// Check box and link.

TEST_F(ButtonTest, CheckBoxFrameToggleAndDisabledLook) {
  auto* Box = add(new CGUICheckbox("Sound", &Owner, 9));
  CGUITextRectangle* Label = Box->Label;
  const TRect L = Label->getRect();
  EXPECT_EQ(L.x, 24);
  EXPECT_EQ(L.y, 4);
  EXPECT_EQ(Box->getWidth(), 24 + L.width + 10);
  EXPECT_EQ(Box->getHeight(), 4 + L.height + 6);
  const int W = Box->getWidth(), H = Box->getHeight();
  EXPECT_EQ(Box->DrawingList[0], TDrawingListEntry(190, 0, 0, W, 1));
  EXPECT_EQ(Box->DrawingList[1], TDrawingListEntry(188, 0, 1, 1, H - 1));
  EXPECT_EQ(Box->DrawingList[2], TDrawingListEntry(189, W - 1, 1, 1, H - 1));
  EXPECT_EQ(Box->DrawingList[3], TDrawingListEntry(191, 1, H - 1, W - 2, 1));
  release(5, 5);  // anywhere over it, no press needed
  EXPECT_TRUE(Box->isChecked());
  EXPECT_THAT(events(), ElementsAre(9));
  // The first piece of the tick box, drawn at (6, 5).
  const auto BoxSkin = [&] {
    Surface->clear();
    Box->draw(SCREEN_SURFACE, 0, 0);
    for (const auto& C : Surface->Copies)
      if (C.ToX == 6 && C.ToY == 5) return C;
    ADD_FAILURE() << "no tick box";
    return CCopyRecorder::TCopy{};
  };
  const auto Ticked = BoxSkin();
  Box->setEnabled(false);
  EXPECT_NE(Box->Label, Label);
  EXPECT_EQ(Box->Label->getRect(), L);
  EXPECT_EQ(Box->Label->TextStyle.Red, 112);
  EXPECT_EQ(Box->Label->getFullText(), "Sound");
  EXPECT_NE(BoxSkin().FromRect, Ticked.FromRect);  // a disabled box shows the empty box
  release(5, 5);
  EXPECT_TRUE(Box->isChecked());
  EXPECT_THAT(events(), ElementsAre(9));
  Box->setChecked(false);
  EXPECT_THAT(events(), ElementsAre(9));  // no event
}

std::vector<std::string> Opened;
void RecordAddress(const char* Address) { Opened.push_back(Address); }

TEST_F(ButtonTest, LinkLayoutAndCallback) {
  Opened.clear();
  auto* Link =
      new CGUILink("Official Website", "Go", "https://www.orvek.example/", RecordAddress, SkinProperties.LabelText);
  // The button is the standard text button (skin 21).
  const int ButtonWidth = SkinWidth(21);
  EXPECT_EQ(Link->getMinimumWidth(), ButtonWidth);
  EXPECT_EQ(Link->getMinimumHeight(), 20);
  EXPECT_THAT(ErrorOf([&] { Link->setSize(ButtonWidth, 20); }), HasSubstr("(Width = 0), reason:\nWidth>0"));
  add(Link);
  Link->setPosition(10, 10);
  Link->setSize(150, 20);
  // The button (20 high) is the taller: at the top at the right edge; the
  // label (14 high) centred beside it.
  const int LabelHeight = Link->Label->getHeight();
  EXPECT_EQ(Link->Label->getRect(), (TRect{0, (20 - LabelHeight) / 2, 150 - ButtonWidth, LabelHeight}));
  EXPECT_EQ(Link->Button->getRect(), (TRect{150 - ButtonWidth, 0, ButtonWidth, 20}));
  Link->Button->handleMouseIdle(0, 0);
  EXPECT_THAT(TooltipLines, ElementsAre("https://www.orvek.example/"));
  press(10 + 100, 10 + 5);
  release(10 + 100, 10 + 5);
  EXPECT_THAT(Opened, ElementsAre("https://www.orvek.example/"));
  Link->handleEvent(2);
  EXPECT_EQ(Opened.size(), 1u);
  EXPECT_THAT(ErrorOf([&] { CGUILink Bad("a", "b", nullptr, RecordAddress, SkinProperties.LabelText); }),
              HasSubstr("_Destination!=NULL"));
}

}  // namespace

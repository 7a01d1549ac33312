#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

class SliderTest : public LookFixture {
 protected:
  // The slider's value at each of its events.
  void watch(CGUISlider* Slider) {
    Owner.OnEvent = [this, Slider](int) { Reported.push_back(Slider->Value); };
  }
  // The thumb's three entries (start, middle, end) of a slider or a bar.
  static std::vector<TDrawingListEntry> thumb(const CGUIComponent& C) {
    return {C.DrawingList[1], C.DrawingList[2], C.DrawingList[3]};
  }

  TJournal J;
  CProbeElement Owner{J, "O", 0, 0, 1, 1};
  CProbeComposite Root{0, 0, 600, 400};
  std::vector<int> Reported;
};

TEST_F(SliderTest, SliderGeometry) {
  struct TCase {
    int Width, Min, Max, Value, PageSize;
    int ThumbWidth, ThumbPos;
  };
  const TCase Cases[] = {
      {200, 1, 100, 1, 11, 20, 0},      // a page of a tenth of the range: a tenth of the width
      {200, 1, 100, 100, 11, 20, 180},  // at the end
      {200, 1, 100, 50, 11, 20, 89},    // 49 x 180 / 99, truncated
      {60, 0, 100, 0, 1, 12, 0},        // never shorter than its two end skins
      {60, 0, 100, 100, 1, 12, 48},
      {100, 0, 10, 5, 100, 90, 5},  // a page larger than the range
      {100, 0, 1, 1, 0, 12, 88},
      // A range that does not fit 32 bits: the 64-bit product.
      {200, INT_MIN, INT_MAX, INT_MAX, 1, 12, 188},
      {200, INT_MIN, INT_MAX, 0, 1, 12, 94},
  };
  for (const TCase& C : Cases) {
    CGUISlider Slider(TRect{0, 0, C.Width, 12}, C.Min, C.Max, C.Value, 1, C.PageSize, &Owner, 1);
    EXPECT_EQ(Slider.ThumbWidth, C.ThumbWidth) << C.Width << " " << C.Value << " " << C.PageSize;
    EXPECT_EQ(Slider.ThumbPos, C.ThumbPos) << C.Width << " " << C.Value << " " << C.PageSize;
    EXPECT_EQ(Slider.DrawingList[0], TDrawingListEntry(203, 0, 0, C.Width, 12));
    EXPECT_THAT(thumb(Slider), ElementsAre(TDrawingListEntry(204, C.ThumbPos, 0),
                                           TDrawingListEntry(205, C.ThumbPos + 6, 0, C.ThumbWidth - 12, 12),
                                           TDrawingListEntry(206, C.ThumbPos + C.ThumbWidth - 6, 0)));
  }
  // Min = Max: the track alone, all input ignored.
  CGUISlider Flat(TRect{0, 0, 100, 12}, 5, 5, 5, 1, 11, &Owner, 1);
  EXPECT_FALSE(Flat.Enabled);
  EXPECT_THAT(thumb(Flat), Each(TDrawingListEntry()));
  Flat.handleKey(GUIKEY_RIGHT);
  Flat.handleMouseAction(5, 5, 2);
  EXPECT_TRUE(J.Lines.empty());
  EXPECT_EQ(Flat.getMinimumWidth(), 14);
  EXPECT_EQ(Flat.getMinimumHeight(), 12);
}

TEST_F(SliderTest, ScrollbarGeometry) {
  struct TCase {
    int Height, Max, Value, PageSize;
    int ThumbHeight, ThumbPos;
  };
  const TCase Cases[] = {
      {200, 90, 0, 10, 20, 0},  // 100 lines, 10 shown: a tenth of the height
      {200, 90, 45, 10, 20, 90},
      {200, 90, 90, 10, 20, 180},
      {100, 90, 90, 10, 12, 88},   // never shorter than 12
      {100, 90, 200, 10, 12, 88},  // clamped into the range
      // A long list: the product needs 64 bits.
      {200, 2000000000, 2000000000, 1, 12, 188},
      {200, 2000000000, 1000000000, 1, 12, 94},
  };
  for (const TCase& C : Cases) {
    CGUIScrollbar Bar(TRect{0, 0, 12, C.Height});
    Bar.setRange(0, C.Max, C.Value, C.PageSize);
    EXPECT_EQ(Bar.ThumbHeight, C.ThumbHeight) << C.Height << " " << C.Value;
    EXPECT_EQ(Bar.ThumbPos, C.ThumbPos) << C.Height << " " << C.Value;
    EXPECT_EQ(Bar.DrawingList[0], TDrawingListEntry(195, 0, 0, 12, C.Height));
    EXPECT_THAT(thumb(Bar), ElementsAre(TDrawingListEntry(196, 0, C.ThumbPos),
                                        TDrawingListEntry(197, 0, C.ThumbPos + 6, 12, C.ThumbHeight - 12),
                                        TDrawingListEntry(198, 0, C.ThumbPos + C.ThumbHeight - 6)));
  }
  // A new bar is disabled until its owner sets a range; 0 .. 0 disables it
  // again.
  CGUIScrollbar Bar(TRect{0, 0, 12, 100});
  EXPECT_FALSE(Bar.Enabled);
  EXPECT_THAT(thumb(Bar), Each(TDrawingListEntry()));
  Bar.setRange(0, 10, 4, 5);
  EXPECT_TRUE(Bar.Enabled);
  Bar.setRange(0, 0, 4, 0);
  EXPECT_FALSE(Bar.Enabled);
  EXPECT_EQ(Bar.Value, 0);
  Bar.handleKey(GUIKEY_DOWN);
  EXPECT_EQ(Bar.Value, 0);
  EXPECT_THAT(ErrorOf([&] { Bar.setRange(5, 4, 4, 0); }), HasSubstr("_Min<=_Max"));
}

TEST_F(SliderTest, ConstructionAndStepChecks) {
  EXPECT_THAT(ErrorOf([&] { CGUISlider S(TRect{0, 0, 100, 12}, 5, 4, 4, 1, 1, &Owner, 1); }), HasSubstr("_Min<=_Max"));
  EXPECT_THAT(ErrorOf([&] {
                CGUISlider S(TRect{0, 0, 100, 12}, 0, 4, 7, 1, 1, &Owner, 1);
              }),
              HasSubstr("In(_Value,_Min,_Max)"));
  // A step of 0 is refused, in the constructor and in setRange.
  EXPECT_THAT(ErrorOf([&] { CGUISlider S(TRect{0, 0, 100, 12}, 0, 4, 2, 0, 1, &Owner, 1); }), HasSubstr("Step>0"));
  CGUISlider Slider(TRect{0, 0, 100, 12}, 0, 100, 50, 5, 11, &Owner, 1);
  EXPECT_THAT(ErrorOf([&] { Slider.setRange(0, 10, 3, 0); }), HasSubstr("Step>0"));
  EXPECT_EQ(Slider.Max, 100);
  EXPECT_EQ(Slider.Step, 5);
  EXPECT_THAT(ErrorOf([&] { CGUIButtonSlider B(0, 0, 100, 12, 0, 10, 0, 1, 11, 0, &Owner, 1); }),
              HasSubstr("_ButtonRange>0"));
  EXPECT_THAT(ErrorOf([&] { CGUIButtonScrollbar B(0, TRect{0, 0, 12, 50}); }), HasSubstr("_ButtonRange>0"));
  // setRange stores the range, rounds the value and sets the page to 11,
  // without an event.
  Slider.setRange(0, 50, 23, 10);
  EXPECT_EQ(Slider.Value, 20);
  EXPECT_EQ(Slider.PageSize, 11);
  EXPECT_TRUE(J.Lines.empty());
}

TEST_F(SliderTest, DraggingReportsEveryMoveOnTheStep) {
  auto* Slider = new CGUISlider(TRect{10, 10, 200, 12}, 0, 100, 0, 5, 11, &Owner, 1);
  Root.addChildLast(Slider);
  watch(Slider);
  Root.handleLeftButtonDown(10 + 5, 15, 0);  // on the thumb
  EXPECT_TRUE(Slider->Dragging);
  for (int X = 0; X <= 260; X += 7) Root.handleMouseMove(X, 15);
  for (int Value : Reported) EXPECT_EQ(Value % 5, 0) << Value;
  EXPECT_EQ(Reported.front(), 0);
  EXPECT_EQ(Reported.back(), 100);
  EXPECT_EQ(Reported.size(), 38u);  // every move, changed or not
  // setValue and setRange leave the value alone while the thumb is held.
  Slider->setValue(10);
  Slider->setRange(0, 200, 10, 5);
  EXPECT_EQ(Slider->Value, 100);
  Root.handleLeftButtonUp(400, 15, 0);  // outside: only the capture ends
  EXPECT_FALSE(Slider->Dragging);
  EXPECT_EQ(Root.getCapture(), nullptr);
}

TEST_F(SliderTest, ClicksWheelKeysAndTheBounds) {
  auto* Slider = new CGUISlider(TRect{0, 0, 200, 12}, 0, 100, 50, 1, 11, &Owner, 1);
  Root.addChildLast(Slider);
  watch(Slider);
  const int Thumb = Slider->ThumbPos;
  // A click on the thumb without moving reports the value once, on release.
  Root.handleLeftButtonDown(Thumb + 3, 5, 0);
  EXPECT_TRUE(Reported.empty());
  Root.handleLeftButtonUp(Thumb + 3, 5, 0);
  EXPECT_THAT(Reported, ElementsAre(50));
  // Beside the thumb: one step (a bare slider), on the release.
  Root.handleLeftButtonDown(2, 5, 0);
  Root.handleLeftButtonUp(2, 5, 0);
  Root.handleLeftButtonDown(199, 5, 0);
  Root.handleLeftButtonUp(199, 5, 0);
  EXPECT_THAT(Reported, ElementsAre(50, 49, 50));
  // Wheel and keys by ButtonRange; other keys still report.
  Reported.clear();
  Slider->ButtonRange = 10;
  Slider->handleMouseAction(0, 0, 1);
  Slider->handleMouseAction(0, 0, 2);
  Slider->handleMouseAction(0, 0, 2);
  Slider->handleKey(GUIKEY_LEFT);
  Slider->handleKey('x');
  Slider->handleKey(GUIKEY_LEFT | GUIKEY_SHIFT);  // exact codes only
  EXPECT_THAT(Reported, ElementsAre(40, 50, 60, 50, 50, 50));
  // At Max, Right reports Max, never more.
  Reported.clear();
  Slider->setValue(100);
  Slider->handleKey(GUIKEY_RIGHT);
  Slider->setValue(INT_MAX);
  Slider->handleMouseAction(0, 0, 2);
  EXPECT_THAT(Reported, ElementsAre(100, 100, 100, 100));
}

TEST_F(SliderTest, ButtonSliderSizeArrowsAndWheel) {
  auto* Bar = new CGUIButtonSlider(20, 30, 20, 40, 0, 100, 50, 1, 11, 5, &Owner, 1);
  Root.addChildLast(Bar);
  watch(Bar->Slider);
  // Always 12 high; never narrower than 38.
  EXPECT_EQ(Bar->getRect(), (TRect{20, 30, 38, 12}));
  Bar->setSize(150, 40);
  EXPECT_EQ(Bar->getRect(), (TRect{20, 30, 150, 12}));
  EXPECT_EQ(Bar->LeftButton->getRect(), (TRect{0, 0, 12, 12}));
  EXPECT_EQ(Bar->Slider->getRect(), (TRect{12, 0, 126, 12}));
  EXPECT_EQ(Bar->RightButton->getRect(), (TRect{138, 0, 12, 12}));
  // The arrows step by ButtonRange; the wheel over an arrow works too.
  Root.handleLeftButtonDown(25, 35, 0);
  Root.handleLeftButtonUp(25, 35, 0);
  Root.handleMouseAction(25, 35, 2);
  Root.handleMouseAction(20 + 145, 35, 1);
  Bar->handleKey(GUIKEY_RIGHT);
  EXPECT_THAT(Reported, ElementsAre(45, 50, 45, 50));
  // A held arrow repeats from the 7th tick.
  Reported.clear();
  Root.handleLeftButtonDown(20 + 145, 35, 0);
  for (int Tick = 7; Tick <= 9; ++Tick) Root.handleMouseAction(20 + 145, 35, 6);
  Root.handleLeftButtonUp(20 + 145, 35, 0);
  EXPECT_THAT(Reported, ElementsAre(55, 60, 65, 70));
  // A click beside the thumb of a button slider moves by a page less one.
  Reported.clear();
  Root.handleLeftButtonDown(20 + 13, 35, 0);
  Root.handleLeftButtonUp(20 + 13, 35, 0);
  EXPECT_THAT(Reported, ElementsAre(60));
}

TEST_F(SliderTest, HeldPressBesideTheThumbScrollsUntilTheThumbReachesTheMouse) {
  auto* Bar = new CGUIButtonScrollbar(1, TRect{0, 0, 12, 238});
  Root.addChildLast(Bar);
  EXPECT_EQ(Bar->Bar->getRect(), (TRect{0, 12, 12, 214}));
  Bar->Bar->setRange(0, 90, 90, 10);
  // Above the thumb, 5 pixels into the bar.
  Root.handleLeftButtonDown(6, 12 + 5, 0);
  EXPECT_FALSE(Bar->Bar->Dragging);
  std::vector<int> Values;
  for (int Tick = 7; Tick <= 20; ++Tick) {
    Root.handleMouseAction(6, 12 + 5, 6);
    Values.push_back(Bar->Bar->Value);
  }
  EXPECT_THAT(Values, ElementsAre(81, 72, 63, 54, 45, 36, 27, 18, 9, 0, 0, 0, 0, 0));
  Root.handleLeftButtonUp(6, 12 + 5, 0);
  EXPECT_EQ(Bar->Bar->Value, 0);
  EXPECT_EQ(Root.getCapture(), nullptr);
  // The arrows and the wheel move one line; the bar's keys too.
  Root.handleLeftButtonDown(6, 238 - 5, 0);
  Root.handleLeftButtonUp(6, 238 - 5, 0);
  Root.handleMouseAction(6, 5, 2);
  Bar->handleKey(GUIKEY_DOWN);
  Bar->handleKey(GUIKEY_DOWN | GUIKEY_CTRL);
  EXPECT_EQ(Bar->Bar->Value, 3);
  // A bare scroll bar steps by one.
  CGUIScrollbar Bare(TRect{0, 0, 12, 200});
  Root.addChildLast(&Bare);
  Bare.setRange(0, 90, 90, 10);
  Bare.setPosition(100, 0);
  Root.handleLeftButtonDown(105, 3, 0);
  Root.handleMouseAction(105, 3, 6);
  Root.handleLeftButtonUp(105, 3, 0);
  EXPECT_EQ(Bare.Value, 88);
  Root.removeChild(&Bare);
  // Dragging: the value follows the thumb, clamped.
  Bar->Bar->setValue(0);
  Root.handleLeftButtonDown(6, 12 + 3, 0);
  EXPECT_TRUE(Bar->Bar->Dragging);
  Root.handleMouseMove(6, 12 + 3 + 97);
  EXPECT_EQ(Bar->Bar->Value, 45);  // 97 x 91 / 194, truncated
  Root.handleMouseMove(6, 1000);
  EXPECT_EQ(Bar->Bar->Value, 90);
  Root.handleLeftButtonUp(6, 1000, 0);
  EXPECT_EQ(Bar->getMinimumHeight(), 38);
  Bar->setSize(40, 10);
  EXPECT_EQ(Bar->getRect(), (TRect{0, 0, 12, 38}));
}

}  // namespace

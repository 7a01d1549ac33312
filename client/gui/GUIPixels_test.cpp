// The GUI drawn on the pixel-copying engine: a framed help text and a
// tooltip, and a modal dialog with one widget of each kind, pixel by pixel,
// with pictures of the screen in test-output.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/SurfaceDX.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "gui/PixelWindowFixture.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "support/Preferences.h"
#include "tools/image/PngWriter.h"

namespace {

class GUIPixelsTest : public PixelWindowFixture {
 protected:
  void SetUp() override {
    OpenPixelWindow();
    if (!PixelWindowOpen()) return;
    tools::gfx::SpriteFile Sprites;
    Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {10, 10, 10}, {1, 2, 3}));
    WriteSprites(Sprites);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    InitGUILook();
    MainWindowWidth = 600;
    MainWindowHeight = 500;
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 48, 0, 255);
  }
  void TearDown() override {
    SetTooltipText("");
    MainWindowWidth = MainWindowHeight = 0;
    InitGUILookRecords();
    ClosePixelWindow();
  }
};

// Within 8 of the wanted colour on every channel (a 16-bit screen rounds).
void ExpectNear(TRGBColor Got, TRGBColor Want, const char* What) {
  EXPECT_NEAR(Got.Red, Want.Red, 8) << What;
  EXPECT_NEAR(Got.Green, Want.Green, 8) << What;
  EXPECT_NEAR(Got.Blue, Want.Blue, 8) << What;
}

TEST_F(GUIPixelsTest, AFramedHelpTextAndATooltip) {
  auto* Text = new CGUIFormatTextRectangle(
      "<B>Stairs<N>\n<br=5>To climb stairs just move your character onto them.<br=8>\n"
      "<h>Highlighted<n> and <c=30>coloured<n> words, then a skin:<skin=47>");
  Text->setSize(220, 300);
  Text->fitToChildrenWithMargins(4, 4, 4, 4, false);
  CGUIFrameWindow Frame(Text);
  Frame.fitToWindow();
  Frame.setPosition(20, 30);
  Frame.draw(SCREEN_SURFACE, Frame.OffsetX, Frame.OffsetY);
  SetTooltipText("Low lag\nthe second line");
  TooltipX = 590;
  TooltipY = 480;
  DrawTooltip();
  Save("client_gui", "GUI-frame-and-tooltip.png");

  // The frame's corners and edges are drawn from their skins: nothing of
  // the green background is left on the border.
  const TRect F = Frame.getRect();
  for (const TPoint P :
       {TPoint{F.x, F.y}, TPoint{F.x + F.width - 1, F.y + F.height - 1}, TPoint{F.x + 50, F.y}, TPoint{F.x, F.y + 20}})
    EXPECT_NE(At(P.x, P.y), At(5, 5)) << P.x << "," << P.y;
  // The headline's ink in its colour somewhere in its rectangle.
  const CGUIComponent* Headline = Text->getLastChild();  // the first made
  bool RedInk = false;
  for (int Y = 0; Y < Headline->getHeight(); ++Y)
    for (int X = 0; X < Headline->getWidth(); ++X) {
      const TRGBColor C = At(F.x + Text->OffsetX + Headline->OffsetX + X, F.y + Text->OffsetY + Headline->OffsetY + Y);
      RedInk = RedInk || (C.Red > 230 && C.Green > 100 && C.Green < 150);
    }
  EXPECT_TRUE(RedInk);
  // The tooltip near the bottom-right corner: moved left and kept above the
  // mouse, filled grey inside a black line.
  const int Height = 2 * GetTextHeight(1, "Low lag") + 3 * 4;
  const int Width = GetTextWidth(1, "the second line") + 8;
  const int X = 600 - Width - 1, Y = 480 - Height;
  ExpectNear(At(X, Y), {0, 0, 0}, "frame corner");
  ExpectNear(At(X + Width - 1, Y + Height - 1), {0, 0, 0}, "frame corner");
  ExpectNear(At(X + 1, Y + 1), {192, 192, 192}, "box");
  ExpectNear(At(X + Width, Y), {0, 48, 0}, "the free column");
}

TEST_F(GUIPixelsTest, AModalDialogWithWidgets) {
  auto* Content = new CGUIComposite;
  Content->setSize(300, 200);
  auto* Box = new CGUICheckbox("Show names", nullptr, 0);
  Box->setChecked(true);
  Content->addChildLast(Box);
  auto* Button = new CGUITextButton(220, 0, "Apply", nullptr, 0, "");
  Content->addChildLast(Button);
  auto* Edit = new CGUIEdit(30, 0, 30, 200, 20);
  Edit->setText("Brannoc");
  Edit->setFocus(true);
  Content->addChildLast(Edit);
  auto* Slider = new CGUIButtonSlider(0, 60, 200, 12, 0, 100, 40, 1, 11, 5, nullptr, 0);
  Content->addChildLast(Slider);
  auto* List = new CGUIListbox(true, 0, 80, 200, 76, nullptr, 0, nullptr, 0);
  for (const char* Name : {"Brannoc", "Maren", "Halvard", "Ysolde", "Tobin", "Orla", "Wenna"})
    List->addLine(Name, SkinProperties.Text, boost::any());
  List->select(1);
  Content->addChildLast(List);
  auto* Bar = new CGUIProgressbar;
  Content->addChildLast(Bar);
  Bar->setPosition(0, 170);
  Bar->setSize(200, 11);
  Bar->setCurrent(70);
  CGUIModalDialog Dialog("Options", Content);
  Dialog.setPosition(100, 80);
  Dialog.draw(SCREEN_SURFACE, Dialog.OffsetX, Dialog.OffsetY);
  Save("client_gui", "GUI-modal-dialog.png");

  const int CX = 100 + Content->OffsetX, CY = 80 + Content->OffsetY;
  const auto Skin = [](int Number) {
    const tools::gfx::Rgb C = tools::gfx::SkinColor(Number);
    return TRGBColor{C.R, C.G, C.B};
  };
  // The caption bar, the content's neighbourhood and the edit's background.
  ExpectNear(At(100 + 60, 80 + 3), Skin(54), "caption bar");
  ExpectNear(At(CX - 6, CY + 60), Skin(56), "dialog centre");
  ExpectNear(At(CX + 150, CY + 35), {54, 54, 54}, "edit background");
  // The selected line's highlight, right of its text; another line's
  // background.
  ExpectNear(At(CX + 150, CY + 80 + 3 + 14 + 5), {88, 88, 88}, "selection");
  ExpectNear(At(CX + 150, CY + 80 + 3 + 2 * 14 + 5), {64, 64, 64}, "list background");
  // The progress bar: filled to 70 %, the frame beyond.
  ExpectNear(At(CX + 100, CY + 175), Skin(328), "progress fill");
  ExpectNear(At(CX + 170, CY + 175), Skin(325), "progress frame");
  // The slider's thumb at 40 of 0 .. 100.
  const CGUISlider* Track = Slider->Slider;
  ExpectNear(At(CX + Track->OffsetX + Track->ThumbPos + Track->ThumbWidth / 2, CY + 60 + 6), Skin(205), "thumb");
}

}  // namespace

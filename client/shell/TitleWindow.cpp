/*
 * Draws the title screen, turns its six buttons into actions, and resizes the console when the bar
 * above it is dragged. The title window passes itself to the buttons with an event number from one
 * table, and handleEvent switches on the same numbers to queue a dialog message, open a page or
 * close the program. The separator bar carries its drag state from button down through the moves
 * to button up or a lost capture.
 */
#include "shell/TitleWindow.h"

#include <algorithm>
#include <memory>

#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PremiumManager.h"
#include "shell/MainWindow.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/SysInc.h"

namespace {

// Event needs a case in CTitleWindow::handleEvent; a number without one falls to the default
// there, and the button then does no more than end a connection.
struct TTitleButton {
  const char* Text;
  int Up;
  int Down;
  int Event;
};
// The order matters: entry i is placed at Look.Buttons[i] of the skin, so moving an entry here
// also moves it on the screen.
constexpr TTitleButton TitleButtons[6] = {
    {"Enter Game", 21, 22, 501}, {"Get Premium", 23, 24, 46}, {"Access Account", 21, 22, 508},
    {"Options", 21, 22, 503},    {"Info", 21, 22, 502},       {"Exit Game", 21, 22, 7},
};

}  // namespace

TRect GetTitlePictureRect(int W, int H) {
  const double Ratio = double(TITLE_PICTURE_WIDTH) / TITLE_PICTURE_HEIGHT;
  int DW = 0;
  int DH = 0;
  // The ratio is 1.25. A window of 800 x 600 would need a height of 640, so the height rules and
  // the picture is 750 x 600 at (25, 0); 600 x 800 needs just 480, so the width rules and it lies
  // at (0, 160).
  if (W / Ratio > H) {
    DH = H;
    DW = int(H * Ratio);
  } else {
    DW = W;
    DH = int(W / Ratio);
  }
  return TRect{(W - DW) / 2, (H - DH) / 2, DW, DH};
}

const char* GetAccountPagePath() { return "/account/management?"; }

CTitleWindow::CTitleWindow() {
  ORVEK_TRY {
    const auto& Look = SkinProperties.TitleWindow;
    auto Panel = std::make_unique<CGUIComposite>();
    Panel->setSize(Look.Size.width, Look.Size.height);
    for (int i = 0; i < 6; ++i) {
      const TTitleButton& B = TitleButtons[i];
      Panel->addChildLast(
          new CGUITextButton(B.Text, B.Up, B.Down, "", Look.Buttons[i].x, Look.Buttons[i].y, this, B.Event));
    }
    const int* F = Look.FrameSkins;
    ButtonPanel = new CGUIFrameWindow(Panel.release(), F[0], F[1], F[2], F[3], F[4], F[5], F[6], F[7],
                                      Look.BackgroundSkin, Look.FrameMargin);
    ButtonPanel->fitToWindow();
    addChildFirst(ButtonPanel);
  }
  ORVEK_CATCH0()
}

void CTitleWindow::setSize(int NewWidth, int NewHeight) {
  const int Width = NewWidth;
  const int Height = NewHeight;
  ORVEK_TRY {
    CGUIComponent::setSize(Width, Height);
    setChildPosition(ButtonPanel, SkinProperties.TitleWindow.Position.x, SkinProperties.TitleWindow.Position.y);
  }
  ORVEK_CATCH2(Width, Height)
}

// The order makes the layers: the fill covers the whole window, so the scaled picture, the logo
// and the buttons must follow it. The picture has to be on the stretch surface before StretchCopy
// reads it.
void CTitleWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CSurface* Screen = GetCurrentSurface();
    Screen->UpdateWindowRect();
    const TRect Picture = GetTitlePictureRect(Width, Height);
    DrawPicture(STRETCH_SURFACE, 0, 0, 1);
    Screen->FillRectangle(Surface, TRect{0, 0, Width, Height}, 4, 16, 32, 255);
    Screen->StretchCopy(Surface, Picture, STRETCH_SURFACE, TRect{0, 0, TITLE_PICTURE_WIDTH, TITLE_PICTURE_HEIGHT});
    DrawPicture(Surface, Width - 216, 15, 2);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(Surface)
}

bool CTitleWindow::handleMouseMove(int X, int Y) {
  // The low byte is what goes in: X = 300 adds 44.
  AddRandomSeed(X & 0xFF);
  AddRandomSeed(Y & 0xFF);
  return false;
}

void CTitleWindow::handleEvent(int Event) {
  ORVEK_TRY {
    if (ConnectionState != OFFLINE) {
      Disconnect(true);
      SetConnectionState(OFFLINE);
    }
    switch (Event) {
      case 501: GUIMessageQueue.PushMessage({MSG_ENTER_GAME_DIALOG, 0, 0}); break;
      case 502: GUIMessageQueue.PushMessage({MSG_WEBSITE_INFO, 0, 0}); break;
      case 503: GUIMessageQueue.PushMessage({MSG_OPTIONS_MENU, 0, 0}); break;
      // The address is a temporary string that lives until this statement ends, so the pointer is
      // good for the length of the callback and no longer.
      case 508: FrameCallbacks.OpenURLCallback(MakeOperatorAddress(GetAccountPagePath()).c_str()); break;
      case 46:
        TPremiumManager::getInstance();
        OpenShopPage(0);
        break;
      case 7: FrameCallbacks.CloseCallback(); break;
      default: break;
    }
  }
  ORVEK_CATCH1(Event)
}

// ---------------------------------------------------------------------------

CSeparatorBar::CSeparatorBar() { allocateDrawingList(3); }

// With edges of 5 pixels each and a height of 20 the middle gets 10, starting at 5. At a height of
// 6 the middle would be -4 and is held at 0, and the bottom edge starts at 1, over the top one.
void CSeparatorBar::updateDrawingList() {
  allocateDrawingList(3);
  const int Top = SkinHeight(9);
  const int Bottom = SkinHeight(10);
  DrawingList[0] = TDrawingListEntry(9, 0, 0, Width, Top);
  DrawingList[1] = TDrawingListEntry(7, 0, Top, Width, std::max(Height - Bottom - Top, 0));
  DrawingList[2] = TDrawingListEntry(10, 0, std::max(Height - Bottom, 0), Width, Bottom);
}

bool CSeparatorBar::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    DefaultCursorKind = CURSOR_RESIZE_VERTICAL;
    if (Dragging && MainWindow != nullptr) {
      // Moving up makes the console taller: grabbed at Y = 3 with the pointer now at 1, a height
      // of 150 becomes 152.
      SetConsoleHeight(GetConsoleHeight() + GrabY - Y);
      // The size is unchanged; the call is there to lay the window out again with the new console
      // height.
      MainWindow->setSize(MainWindow->getWidth(), MainWindow->getHeight());
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CSeparatorBar::handleLeftButtonDown(int X, int Y, int) {
  captureMouse(this);
  Dragging = true;
  GrabX = X;
  GrabY = Y;
  return true;
}

// The release goes through the override below, which clears Dragging before the base class gives
// the capture up.
bool CSeparatorBar::handleLeftButtonUp(int, int, int) {
  if (Dragging) releaseMouse(this);
  return true;
}

void CSeparatorBar::releaseMouse(CGUIComponent* Component) {
  Dragging = false;
  CGUIElement::releaseMouse(Component);
}

void CSeparatorBar::cancelCapture() { Dragging = false; }

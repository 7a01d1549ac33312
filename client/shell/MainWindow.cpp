#include "shell/MainWindow.h"

#include "gui/ActionState.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "support/MyException.h"

CMainWindow* MainWindow = nullptr;
int MainWindowWidth = 0;
int MainWindowHeight = 0;
void (*CloseCallback)() = nullptr;
void (*FullScreenCallback)(int ViewMode) = nullptr;
void (*OpenURLCallback)(const char* Address) = nullptr;
void (*SetTitleCallback)(const char* Text) = nullptr;

namespace {

// The mode without a window (the world model's tests) and the window's.
bool GameModeFlag = false;

}  // namespace

CMainWindow::CMainWindow(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    setGameMode(false);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void CMainWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    MainWindowWidth = Width;
    MainWindowHeight = Height;
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The whole area in the look's background colour, so that every frame
// starts from a clean screen.
void CMainWindow::updateDrawingList() {
  ORVEK_TRY {
    allocateDrawingList(1);
    DrawingList[0] = TDrawingListEntry(1, 0, 0, Width, Height);
  }
  ORVEK_CATCH0()
}

void CMainWindow::setGameMode(bool Game) {
  ORVEK_TRY {
    while (FirstChild != nullptr) deleteChild(FirstChild);
    GameMode = Game;
    GameModeFlag = Game;
    setSize(Width, Height);
    setConsoleInputActive(ModalWindow == nullptr);
  }
  ORVEK_CATCH1(Game)
}

void CMainWindow::closeContentWindow(int) {}

void CreateMainWindow(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(GetActionState() == ACTIONSTATE_NONE, "GetActionState()==ACTIONSTATE_NONE",
                     "GetActionState()", GetActionState(), "", 0);
    ModalWindow = nullptr;
    MainWindow = new CMainWindow(NewWidth, NewHeight);
    CloseCallback = RequestClose;
    FullScreenCallback = SetFullScreen;
    OpenURLCallback = OpenURL;
    SetTitleCallback = SetWindowTitle;
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

bool IsMainWindowInGameMode() { return MainWindow != nullptr ? MainWindow->getGameMode() : GameModeFlag; }

void SetMainWindowGameMode(bool GameMode) {
  if (MainWindow != nullptr)
    MainWindow->setGameMode(GameMode);
  else
    GameModeFlag = GameMode;
}

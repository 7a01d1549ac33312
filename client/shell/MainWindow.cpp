#include "shell/MainWindow.h"

#include "chat/ConsoleWindow.h"
#include "gui/ActionState.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/ContentWindowsTrade.h"
#include "sidepanel/DialogWindow.h"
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
    ConsoleWindow = nullptr;
    DialogWindow = nullptr;
    GameMode = Game;
    GameModeFlag = Game;
    setSize(Width, Height);
    setConsoleInputActive(ModalWindow == nullptr);
  }
  ORVEK_CATCH1(Game)
}

void CMainWindow::openContentWindow(int Identifier) {
  ORVEK_TRY {
    if (DialogWindow == nullptr || DialogWindow->hasContentWindow(Identifier)) return;
    CContentWindow* Window = nullptr;
    switch (Identifier) {
      case BATTLE_WINDOW: Window = CreateBattleWindow(); break;
      case NPCTRADE_WINDOW: Window = CreateNPCTradeWindow(); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown identifier", "Identifier", Identifier, "", 0, "");
    }
    DialogWindow->addChildLast(Window);
  }
  ORVEK_CATCH1(Identifier)
}

void CMainWindow::closeContentWindow(int Identifier) {
  ORVEK_TRY {
    if (DialogWindow == nullptr) return;
    if (CContentWindow* Window = DialogWindow->FindContentWindow(Identifier)) DialogWindow->deleteChild(Window);
  }
  ORVEK_CATCH1(Identifier)
}

void CMainWindow::rearrangeSidePanel() {}

namespace {

CDialogWindow& SideColumn() {
  ORVEK_CHECK_TEXT(MainWindow != nullptr && MainWindow->DialogWindow != nullptr, "DialogWindow != NULL", "", 0, "",
                   0);
  return *MainWindow->DialogWindow;
}

// The open NPC trade window's body, or null when the window is not open.
CNPCTradeWindow* NPCTradeBody() {
  CContentWindow* Window = SideColumn().FindContentWindow(NPCTRADE_WINDOW);
  if (Window == nullptr) return nullptr;
  auto* Body = dynamic_cast<CNPCTradeWindow*>(Window->getBody());
  ORVEK_CHECK_TEXT(Body != nullptr, "NPCTradeWindow != NULL", "", 0, "", 0);
  return Body;
}

}  // namespace

void OpenNPCTradeWindow(int NumberOfWares, TNPCWare* Wares) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Wares != nullptr, "Wares != NULL", "", 0, "", 0);
    SideColumn();
    MainWindow->openContentWindow(NPCTRADE_WINDOW);
    CNPCTradeWindow* Body = NPCTradeBody();
    ORVEK_CHECK_TEXT(Body != nullptr, "NPCTradeWindow != NULL", "", 0, "", 0);
    Body->setWares(NumberOfWares, Wares);
  }
  ORVEK_CATCH1(NumberOfWares)
}

bool SetNPCTradePlayerGoods(uint64_t Money, int NumberOfGoods, TNPCGood* Goods) {
  ORVEK_TRY {
    CNPCTradeWindow* Body = NPCTradeBody();
    if (Body == nullptr) return false;
    Body->setPlayerGoods(Money, NumberOfGoods, Goods);
    return true;
  }
  ORVEK_CATCH1(NumberOfGoods)
}

void RefreshNPCTradeWares() {
  ORVEK_TRY {
    if (CNPCTradeWindow* Body = NPCTradeBody()) Body->refreshWares();
  }
  ORVEK_CATCH0()
}

void CloseNPCTradeWindow() {
  ORVEK_TRY {
    SideColumn();
    MainWindow->closeContentWindow(NPCTRADE_WINDOW);
    MainWindow->rearrangeSidePanel();
  }
  ORVEK_CATCH0()
}

void ShowBattleWindow() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(MainWindow != nullptr && MainWindow->DialogWindow != nullptr, "DialogWindow!=NULL", "", 0, "",
                     0);
    MainWindow->openContentWindow(BATTLE_WINDOW);
  }
  ORVEK_CATCH0()
}

void StartPremiumWindowHighlight(int64_t) {}

void ClearPremiumWindowHighlight() {}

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

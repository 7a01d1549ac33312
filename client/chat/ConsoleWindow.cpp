#include "chat/ConsoleWindow.h"

#include "shell/Preferences.h"
#include "support/MyException.h"

CConsoleWindow::CConsoleWindow() { allocateDrawingList(1); }

CConsoleWindow::~CConsoleWindow() {
  if (Height > 0) Settings.ConsoleHeight = Height;
}

int CConsoleWindow::getMinimumHeight() { return SkinProperties.ConsoleWindow.MinimumHeight; }

void CConsoleWindow::updateDrawingList() {
  ORVEK_TRY {
    allocateDrawingList(1);
    DrawingList[0] = TDrawingListEntry(1, 0, 0, Width, Height);
  }
  ORVEK_CATCH0()
}

void CConsoleWindow::handleKey(int Key) { Keys.push_back(Key); }

void CConsoleWindow::addServerLogTab(CTextBuffer* Buffer) { Tabs.push_back({"Server Log", Buffer}); }

void CConsoleWindow::addLocalChatTab(CTextBuffer* Buffer) { Tabs.push_back({"Local Chat", Buffer}); }

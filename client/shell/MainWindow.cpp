#include "shell/MainWindow.h"

int MainWindowWidth = 0;
int MainWindowHeight = 0;

namespace {

bool GameMode = false;

}  // namespace

bool IsMainWindowInGameMode() { return GameMode; }
void SetMainWindowGameMode(bool NewGameMode) { GameMode = NewGameMode; }

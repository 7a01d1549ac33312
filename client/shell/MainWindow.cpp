#include "shell/MainWindow.h"

namespace {

bool GameMode = false;

}  // namespace

bool IsMainWindowInGameMode() { return GameMode; }
void SetMainWindowGameMode(bool NewGameMode) { GameMode = NewGameMode; }

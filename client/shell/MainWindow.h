// The main window's mode as far as the world model needs it: whether it
// shows the game screen (map, console, side panel) or the title screen.
#pragma once

bool IsMainWindowInGameMode();
void SetMainWindowGameMode(bool GameMode);

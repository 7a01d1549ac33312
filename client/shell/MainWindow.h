// The main window's mode as far as the world model needs it: whether it
// shows the game screen (map, console, side panel) or the title screen; and
// its current size, which dragged dialogs and the tooltip stay inside.
#pragma once

bool IsMainWindowInGameMode();
void SetMainWindowGameMode(bool GameMode);

// The root window's width and height as its last setSize gave them.
extern int MainWindowWidth;
extern int MainWindowHeight;

// The content windows of the side panel that the server's packets open,
// refresh and close: one per open container (identifier 64 + container id)
// and the trade window (identifier 8). The windows themselves draw from the
// container views and trade offers of the world model; here the main window
// keeps which of them are open and how often each was shown anew.
#pragma once

constexpr int TRADE_WINDOW = 8;
constexpr int CONTAINER_WINDOW = 64;

// Opens the container's window, or refreshes it when it is open.
void ShowContainerWindow(int ContainerID);
// Removes the container's window when it is present.
void CloseContainerWindow(int ContainerID);
// Opens the trade window, or refreshes it when it is open.
void OpenTradeWindow();
// Refreshes the trade window when it is open.
void RefreshTradeWindow();
void CloseTradeWindow();

bool IsContentWindowOpen(int Identifier);
// How often the window was opened or refreshed since it was opened; 0 when
// it is not open.
int GetContentWindowUpdates(int Identifier);
// Leaving the game closes every content window.
void CloseAllContentWindows();

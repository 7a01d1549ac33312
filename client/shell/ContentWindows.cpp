/*
 * Keeps the open content windows in one map that all functions here share: a key that is present
 * means an open window, and its value counts openings and refreshes.
 */
#include "shell/ContentWindows.h"

#include <map>

namespace {

// Open windows by identifier, with their opening and refresh count.
std::map<int, int> OpenWindows;

void Show(int Identifier) { ++OpenWindows[Identifier]; }

}  // namespace

void ShowContainerWindow(int ContainerID) { Show(CONTAINER_WINDOW + ContainerID); }

void CloseContainerWindow(int ContainerID) { OpenWindows.erase(CONTAINER_WINDOW + ContainerID); }

void OpenTradeWindow() { Show(TRADE_WINDOW); }

void RefreshTradeWindow() {
  // A lookup with operator[] would insert the missing key and thereby open the trade window.
  auto Found = OpenWindows.find(TRADE_WINDOW);
  if (Found != OpenWindows.end()) ++Found->second;
}

void CloseTradeWindow() { OpenWindows.erase(TRADE_WINDOW); }

bool IsContentWindowOpen(int Identifier) { return OpenWindows.count(Identifier) != 0; }

int GetContentWindowUpdates(int Identifier) {
  auto Found = OpenWindows.find(Identifier);
  return Found == OpenWindows.end() ? 0 : Found->second;
}

void CloseAllContentWindows() { OpenWindows.clear(); }

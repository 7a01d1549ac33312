// Test support: the console as the main window makes it in the game, 600 x
// 200 without the cooldown bar, with its two standing tabs on talk's
// buffers ("Local Chat" current) and past its quiet period. Talk must be
// started (talk_test::TTalkState), the look set and fonts there.
#pragma once

#include <memory>

#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "support/Preferences.h"

inline std::unique_ptr<CConsoleWindow> MakeStandingConsole() {
  Settings.CooldownBar = false;
  auto Console = std::make_unique<CConsoleWindow>();
  Console->QuietUntilTick = 0;
  Console->setSize(600, 200);
  Console->addServerLogTab(ServerMessagesTextBuffer);
  Console->addLocalChatTab(DefaultTextBuffer);
  return Console;
}

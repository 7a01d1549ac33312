/*
 * Turns the engine option into a number once the command line is parsed.
 */
#include "shell/Player.h"

#include <cstdlib>

#include "support/CommandLineHelper.h"

int EngineOption = -1;

void ReadEngineOption() {
  const std::string& Key = GetCommandLineKeys().Engine;
  EngineOption = HasCommandLineParameter(Key) ? std::atoi(GetCommandLineParameter(Key).c_str()) : -1;
}

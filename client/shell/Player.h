// The application object's start-up values.
#pragma once

// The command-line option "engine" as a number (no digits give 0); -1 when
// it was not given. The renderer choice takes 0, 1 and 2 in place of the
// "Engine" setting.
extern int EngineOption;
// EngineOption := the "engine" value of the parsed command line.
void ReadEngineOption();

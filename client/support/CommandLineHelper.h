// The program's command line as a table of parameters asked for by key.
// Keys are flags ("gamemaster", "nodeadconnectiondetection"), keys whose
// value is the next word ("host", "port", "engine") or keys whose value is the
// rest of the line ("path", "configfile"); they are matched without regard to
// case.
#pragma once

#include <map>
#include <string>

// The key texts of the command line, built with the other static objects.
struct TCommandLineKeys {
  std::string GameMaster = "gamemaster";
  std::string NoDeadConnectionDetection = "nodeadconnectiondetection";
  std::string Host = "host";
  std::string Port = "port";
  std::string Engine = "engine";
  std::string Path = "path";
  std::string ConfigFile = "configfile";
  // Known keys that nothing parses or asks for.
  std::string Login = "login";
  std::string Password = "password";
  std::string Character = "character";
  std::string AutoExit = "autoexit";
  std::string NoAutomapSave = "noautomapsave";
  std::string NoConfigurationSave = "noconfigurationsave";
  std::string ShowSystemInfo = "showsysteminfo";
};
const TCommandLineKeys& GetCommandLineKeys();

// The table of parameters: key -> value (empty for a flag).
using TCommandLineParameters = std::map<std::string, std::string>;
// The one table of the program, created empty on the first call.
TCommandLineParameters& GetCommandLineHelper();

// The program's arguments after its own path, joined with blanks into one
// line, the form ParseCommandLine reads.
std::string JoinCommandLine(int argc, const char* const* argv);

// Replaces the table's contents by the parameters of the line.
void ParseCommandLine(const std::string& CommandLine);
// Whether the key was given.
bool HasCommandLineParameter(const std::string& Key);
// The key's value; throws TMyException "Parameter Key is invalid" with the
// key as reason when it was not given.
std::string GetCommandLineParameter(const std::string& Key);

// The command-line option "engine" as a number (no digits give 0); -1 when
// it was not given. The renderer choice takes 0, 1 and 2 in place of the
// "Engine" setting.
extern int EngineOption;
// EngineOption := the "engine" value of the parsed command line.
void ReadEngineOption();

/*
 * Turns the command line into the program's one table of parameters and answers questions about
 * it. JoinCommandLine makes one line of the arguments, ParseCommandLine empties the table and
 * refills it, and the lookups and ReadEngineOption read what the last parse left, so they belong
 * after it.
 */
#include "support/CommandLineHelper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/Utils.h"

namespace {

TStaticObject<TCommandLineKeys> CommandLineKeys(EStaticSource::CommandLineHelper, 1);

constexpr size_t COMMAND_LINE_BUFFER = 1024;
// The quote separates words too, so host "a b" stores just a.
constexpr const char* SEPARATORS = " \t\n\"";

// Keeps the length, so an index found in the lowered text is valid in the original; RestOfLine
// relies on this.
std::string LowerCase(std::string Text) {
  for (char& C : Text) C = ToLowerLatin1(C);
  return Text;
}

// The rest of the line behind the first occurrence of Key (in any case),
// leading white space and every double quote removed.
std::string RestOfLine(const std::string& Line, const std::string& Key) {
  const size_t Found = LowerCase(Line).find(Key);
  if (Found == std::string::npos) return {};
  size_t Start = Found + Key.size();
  while (Start < Line.size() && IsWhiteSpace(Line[Start])) ++Start;
  // Trailing blanks stay, and so do blanks behind an opening quote.
  std::string Value;
  for (size_t i = Start; i < Line.size(); ++i)
    if (Line[i] != '"') Value += Line[i];
  return Value;
}

}  // namespace

const TCommandLineKeys& GetCommandLineKeys() { return CommandLineKeys.get(); }

TCommandLineParameters& GetCommandLineHelper() {
  static TCommandLineParameters Parameters;
  return Parameters;
}

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string Line;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) break;
    // Arguments are not quoted, so one that contains blanks looks like several words afterwards.
    if (i > 1) Line += ' ';
    Line += argv[i];
  }
  return Line;
}

void ParseCommandLine(const std::string& CommandLine) {
  const TCommandLineKeys& Keys = GetCommandLineKeys();
  TCommandLineParameters& Parameters = GetCommandLineHelper();
  Parameters.clear();

  // The line ends at a terminator, as a C text does.
  const std::string Line = CommandLine.substr(0, std::strlen(CommandLine.c_str()));
  // Only the first 1023 characters are split into words.
  const std::string Copy = Line.substr(0, std::min(Line.size(), COMMAND_LINE_BUFFER - 1));
  // The key waiting for a value, pointing into Keys and therefore compared by address. A key that
  // ends the line stores nothing.
  const std::string* Pending = nullptr;
  size_t Pos = 0;
  for (;;) {
    Pos = Copy.find_first_not_of(SEPARATORS, Pos);
    if (Pos == std::string::npos) break;
    size_t End = Copy.find_first_of(SEPARATORS, Pos);
    if (End == std::string::npos) End = Copy.size();
    const std::string Word = Copy.substr(Pos, End - Pos);
    const std::string Lower = LowerCase(Word);
    Pos = End;

    if (Lower == Keys.GameMaster || Lower == Keys.NoDeadConnectionDetection) {
      Parameters.emplace(Lower, std::string());
    } else if (Lower == Keys.Host || Lower == Keys.Port || Lower == Keys.Engine) {
      // A second key replaces the waiting one: "host port 7171" stores only port.
      Pending = Lower == Keys.Host ? &Keys.Host : Lower == Keys.Port ? &Keys.Port : &Keys.Engine;
    } else if (Lower == Keys.Path || Lower == Keys.ConfigFile) {
      Pending = Lower == Keys.Path ? &Keys.Path : &Keys.ConfigFile;
    } else if (Pending == &Keys.Path || Pending == &Keys.ConfigFile) {
      // The value reaches to the end of the whole line, blanks included.
      Parameters.emplace(*Pending, RestOfLine(Line, *Pending));
      return;
    } else if (Pending != nullptr) {
      // emplace keeps an existing entry, so the first value of a repeated key wins.
      Parameters.emplace(*Pending, Word);
      Pending = nullptr;
    }
  }
}

// The lookup is exact; the table holds lower-case keys, so "Host" is not found.
bool HasCommandLineParameter(const std::string& Key) { return GetCommandLineHelper().count(Key) != 0; }

std::string GetCommandLineParameter(const std::string& Key) {
  const TCommandLineParameters& Parameters = GetCommandLineHelper();
  const auto Found = Parameters.find(Key);
  if (Found == Parameters.end()) throw TMyException(__FILE__, __LINE__, "Parameter Key is invalid", "", 0, "", 0, Key);
  return Found->second;
}

int EngineOption = -1;

void ReadEngineOption() {
  const std::string& Key = GetCommandLineKeys().Engine;
  // atoi stops at the first character that is no digit: "2x" gives 2.
  EngineOption = HasCommandLineParameter(Key) ? std::atoi(GetCommandLineParameter(Key).c_str()) : -1;
}

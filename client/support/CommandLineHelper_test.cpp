/*
 * Tests the command-line parser through the table it fills: which words become keys, which become
 * values, where the line is cut, and how the arguments are joined beforehand. The table is shared
 * by the whole program, so each test that looks into it parses a line of its own first and depends
 * on no other test.
 */
#include "support/CommandLineHelper.h"

#include <gtest/gtest.h>

#include "support/MyException.h"

namespace {

TEST(CommandLine, ParameterTables) {
  // The rows fix the rules between words: the first of two equal keys wins, a key behind a waiting
  // key takes its place, a key without a value leaves no entry, and values keep their case while
  // keys are stored in lower case.
  const struct {
    std::string Line;
    TCommandLineParameters Expected;
  } Cases[] = {
      {"", {}},
      {"GameMaster", {{"gamemaster", ""}}},
      {"gAMEmASTER nodeadconnectiondetection", {{"gamemaster", ""}, {"nodeadconnectiondetection", ""}}},
      {"engine 2 host X", {{"engine", "2"}, {"host", "X"}}},
      {"host port 7171", {{"port", "7171"}}},
      {"engine 1 engine 2", {{"engine", "1"}}},
      {"HOST Login.Example.ORG", {{"host", "Login.Example.ORG"}}},
      {"host gamemaster X", {{"gamemaster", ""}, {"host", "X"}}},  // a flag keeps the key pending
      {"stray words host", {}},
      {"path D:\\My Games\\Data", {{"path", "D:\\My Games\\Data"}}},
      {"path \"D:\\My Games\" engine 1", {{"path", "D:\\My Games engine 1"}}},
      {"engine 1 Path   /home/u/My Data gamemaster", {{"engine", "1"}, {"path", "/home/u/My Data gamemaster"}}},
      {"configfile \t/etc/orvek.cfg", {{"configfile", "/etc/orvek.cfg"}}},
      {"gamemaster path", {{"gamemaster", ""}}},
      {"xpath 1 path C:\\x", {{"path", "1 path C:\\x"}}},
      {"\"host\"\"X\"", {{"host", "X"}}},
      {"login a password b character c", {}},
      {"host\nX\tport\t1", {{"host", "X"}, {"port", "1"}}},
  };
  for (const auto& C : Cases) {
    ParseCommandLine(C.Line);
    // Whole tables are compared, so an unexpected extra entry fails as well as a missing one.
    EXPECT_EQ(GetCommandLineHelper(), C.Expected) << C.Line;
  }
}

// The limit is tested to the character. 1015 letters and a blank put "engine" at 1016 to 1021, a
// blank at 1022 and X at 1023, the first index that is cut off. In the second line "path" starts
// at 1020, so three of its letters remain.
TEST(CommandLine, OnlyTheFirst1023CharactersAreSplit) {
  // The value of "engine" starts at character 1023 and is not seen.
  ParseCommandLine(std::string(1015, 'x') + " engine X");
  EXPECT_EQ(GetCommandLineHelper(), (TCommandLineParameters{}));
  // A key cut by the limit ("pat") is no key.
  ParseCommandLine(std::string(1019, 'x') + " path /x");
  EXPECT_EQ(GetCommandLineHelper(), (TCommandLineParameters{}));
  // A rest-of-line value still reaches the very end of the line.
  ParseCommandLine("path " + std::string(1200, 'a') + " b");
  // The cut word only triggers the storing; the value itself is taken from the uncut line.
  EXPECT_EQ(GetCommandLineParameter("path"), std::string(1200, 'a') + " b");
}

TEST(CommandLine, ParsingReplacesTheTable) {
  ParseCommandLine("gamemaster host A");
  ParseCommandLine("port 1");
  EXPECT_FALSE(HasCommandLineParameter("gamemaster"));
  // The entry comes from the second line alone, as the parser clears the table before it reads.
  EXPECT_EQ(GetCommandLineParameter("port"), "1");
}

TEST(CommandLine, MissingKeyIsAnError) {
  ParseCommandLine("engine 2");
  EXPECT_TRUE(HasCommandLineParameter("engine"));
  EXPECT_FALSE(HasCommandLineParameter("host"));
  try {
    GetCommandLineParameter("host");
    // Reached only if the lookup returned without throwing.
    FAIL();
  } catch (const TMyException& E) {
    // Searched for, not compared whole, so that what stands before the text does not matter. The
    // key that was asked for has to appear as the reason.
    EXPECT_NE(E.getErrorMessage().find(": Parameter Key is invalid, reason:\nhost"), std::string::npos)
        << E.getErrorMessage();
  }
}

// A count of 0 never touches the array, which is why a null pointer is accepted with it. The last
// step joins and parses together: the blank in the directory survives because "path" takes the
// rest of the line.
TEST(CommandLine, ArgumentsAfterTheProgramPathJoined) {
  const char* Argv[] = {"/opt/orvek/Orvek", "path", "/home/u/My Games", "engine", "1", nullptr};
  EXPECT_EQ(JoinCommandLine(5, Argv), "path /home/u/My Games engine 1");
  EXPECT_EQ(JoinCommandLine(1, Argv), "");
  EXPECT_EQ(JoinCommandLine(0, nullptr), "");
  ParseCommandLine(JoinCommandLine(3, Argv));
  EXPECT_EQ(GetCommandLineParameter("path"), "/home/u/My Games");
}

// The parser lowers the words of the line but not these texts, so a capital letter in one of them
// would make that key impossible to match.
TEST(CommandLine, KeyTexts) {
  const TCommandLineKeys& K = GetCommandLineKeys();
  const std::string All[] = {K.GameMaster,
                             K.NoDeadConnectionDetection,
                             K.Host,
                             K.Port,
                             K.Engine,
                             K.Path,
                             K.ConfigFile,
                             K.Login,
                             K.Password,
                             K.Character,
                             K.AutoExit,
                             K.NoAutomapSave,
                             K.NoConfigurationSave,
                             K.ShowSystemInfo};
  const std::string Expected[] = {"gamemaster",
                                  "nodeadconnectiondetection",
                                  "host",
                                  "port",
                                  "engine",
                                  "path",
                                  "configfile",
                                  "login",
                                  "password",
                                  "character",
                                  "autoexit",
                                  "noautomapsave",
                                  "noconfigurationsave",
                                  "showsysteminfo"};
  // Both arrays list the 14 keys in the same order; a new key has to be added to each, and to this
  // count.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(All[i], Expected[i]);
}

}  // namespace

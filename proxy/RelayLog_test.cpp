#include "RelayLog.h"

#include <gtest/gtest.h>

namespace {

TEST(LoggableText, EscapesWhatIsNotPrintableAndCutsLongTexts) {
  struct Case {
    std::string text;
    size_t limit;
    std::string logged;
  } cases[] = {
      {"enabled", 256, "enabled"},
      {"", 256, ""},
      {"ok\nInjected line\r\n", 256, "ok\\nInjected line\\r\\n"},
      {"a\tb\\c", 256, "a\\tb\\\\c"},
      {std::string("\x1b[2J\0\x7f\xc3\xa4", 8), 256, "\\x1b[2J\\x00\\x7f\\xc3\\xa4"},
      {"abcdef", 3, "abc... (6 bytes)"},
      {"abc", 3, "abc"},
      {"\n\n\n\n", 2, "\\n\\n... (4 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoggableText(c.text, c.limit), c.logged) << c.logged;
  EXPECT_EQ(LoggableText(std::string(10000, 'x')), std::string(256, 'x') + "... (10000 bytes)");
}

}  // namespace

/*
 * Tests the name parser and table lookup with fixed texts, then the whole path through the
 * environment, with ScopedVariable setting and restoring the variables around it.
 */
#include "platform/sys/Locale.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>

namespace {

using namespace platform::sys;

TEST(Locale, CountryOfLocaleNames) {
  const std::pair<const char*, const char*> Cases[] = {
      {"de_DE.UTF-8", "DEU"}, {"en_GB", "GBR"},        {"en_US.ISO-8859-1", "USA"},
      {"sr_RS@latin", "SRB"}, {"pt_BR.utf8@x", "BRA"}, {"C", ""},
      {"C.UTF-8", ""},        {"POSIX", ""},           {"", ""},
      {"en_XX.UTF-8", ""},    {"en_usa", ""},          {"_", ""},
  };
  for (const auto& [Name, Code] : Cases) EXPECT_EQ(CountryCodeOfLocaleName(Name), Code) << Name;
  // AD and ZW are the first and last table entries, the edges of the binary search.
  EXPECT_EQ(CountryAlpha3("AD"), "AND");
  EXPECT_EQ(CountryAlpha3("ZW"), "ZWE");
  EXPECT_EQ(CountryAlpha3("KR"), "KOR");
  EXPECT_EQ(CountryAlpha3("de"), "");
}

// Sets an environment variable for the scope of a test.
class ScopedVariable {
 public:
  // A null Value unsets the variable. The old value is copied before the change, since setenv may
  // invalidate the text from getenv.
  ScopedVariable(const char* Name, const char* Value) : Name(Name) {
    if (const char* Old = getenv(Name)) Previous = Old;
    if (Value != nullptr)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  ~ScopedVariable() {
    if (Previous)
      setenv(Name, Previous->c_str(), 1);
    else
      unsetenv(Name);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the string literals used here do.
  const char* Name;
  std::optional<std::string> Previous;
};

TEST(Locale, CountryOfTheEnvironment) {
  // Cleared for both blocks, as it ranks between LC_ALL and LANG and would hide the latter.
  ScopedVariable Address("LC_ADDRESS", nullptr);
  {
    ScopedVariable All("LC_ALL", "fr_CH.UTF-8");
    ScopedVariable Lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(LocaleCountryCode(), "CHE");  // installed or not, the name tells
  }
  {
    ScopedVariable All("LC_ALL", nullptr);
    ScopedVariable Lang("LANG", "C");
    EXPECT_EQ(LocaleCountryCode(), "");
  }
}

}  // namespace

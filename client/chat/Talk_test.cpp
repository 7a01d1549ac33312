#include "chat/Talk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/Preferences.h"

namespace {

class NameListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearWhiteList();
    ClearIgnoreList();
  }
  void TearDown() override {
    ClearWhiteList();
    ClearIgnoreList();
  }
  static std::string Names(char* (*Get)()) {
    std::unique_ptr<char[]> Text(Get());
    return Text == nullptr ? "(null)" : Text.get();
  }
};

TEST_F(NameListTest, OneEntryPerNameWhateverItsCase) {
  EXPECT_EQ(Names(GetWhiteListNames), "(null)");
  AddToWhiteList("Ann", false);
  AddToWhiteList("Bob", true);
  AddToWhiteList("ANN", true);  // replaces the entry in its place
  EXPECT_EQ(Names(GetWhiteListNames), "ANN\nBob\n");
  EXPECT_TRUE(IsWhiteListedPermanently("ann"));
  EXPECT_FALSE(IsWhiteListedPermanently("Eve"));
  EXPECT_FALSE(IsWhiteListedPermanently(nullptr));
  // Names are cut to 29 characters, Latin-1 letters fold.
  AddToIgnoreList(std::string(40, 'x').c_str(), true);
  AddToIgnoreList("\xC4rger", false);
  AddToIgnoreList("\xE4RGER", true);
  EXPECT_EQ(Names(GetIgnoreListNames), std::string(29, 'x') + "\n\xE4RGER\n");
  EXPECT_TRUE(IsIgnoredPermanently(std::string(35, 'x').c_str()));
  EXPECT_FALSE(IsWhiteListedPermanently("\xE4rger"));
}

TEST_F(NameListTest, TheSettingsResetEmptiesTheIgnoreListOnly) {
  AddToWhiteList("Ann", true);
  AddToIgnoreList("Eve", true);
  SetDefaultSettings();
  EXPECT_TRUE(IsWhiteListedPermanently("Ann"));
  EXPECT_EQ(Names(GetIgnoreListNames), "(null)");
}

}  // namespace

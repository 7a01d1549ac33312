/*
 * Checks the account store through its public interface: the length limits of the credentials, the
 * add-or-update rule of the character list, the choice of the active character and the session
 * key. GoogleTest builds a new fixture object for each test, so each starts with its own
 * TAccountManager. Refused values are recognised by the message of the TMyException they raise,
 * which a helper turns into a string to search.
 */
#include "protocol/AccountManager.h"

#include <gtest/gtest.h>

#include "support/MyException.h"

namespace {

// Gives "" when F raises nothing, so a later search for the expected reason fails instead of
// passing by accident. Exceptions of other types are not caught here and reach the test framework.
std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const TMyException& E) {
    return E.getErrorMessage();
  }
  return "";
}

class AccountTest : public ::testing::Test {
 protected:
  void SetUp() override { Account.clearCharacters(); }
  TAccountManager Account;
};

TEST_F(AccountTest, CredentialLimits) {
  const struct {
    // Pointers to member functions let one loop drive the three setter and getter pairs. Limit is
    // the first length that is refused, not the longest one allowed.
    void (TAccountManager::*Set)(const std::string&);
    std::string (TAccountManager::*Get)() const;
    size_t Limit;
    const char* Reason;
  } Cases[] = {
      {&TAccountManager::setLogin, &TAccountManager::getLogin, 31,
       "(Login.length() = 31), reason:\nLogin.length()<TAccountManager::ACCOUNT_NAME_LENGTH"},
      {&TAccountManager::setPassword, &TAccountManager::getPassword, 30,
       "(Password.length() = 30), reason:\nPassword.length()<TAccountManager::ACCOUNT_PASSWORD_LENGTH"},
      {&TAccountManager::setToken, &TAccountManager::getToken, 9,
       "(Token.length() = 9), reason:\nToken.length() < TAccountManager::ACCOUNT_TOKEN_LENGTH"},
  };
  for (const auto& C : Cases) {
    // One character below the limit must still fit: 30 for the login, 29 for the password, 8 for
    // the token.
    const std::string Longest(C.Limit - 1, 'x');
    (Account.*C.Set)(Longest);
    EXPECT_EQ((Account.*C.Get)(), Longest);
    // The refused value uses another letter than the stored one, so a "yyy" in the message could
    // only come from the value itself.
    const std::string Error = ErrorOf([&] { (Account.*C.Set)(std::string(C.Limit, 'y')); });
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << Error;
    // The error names the length only, never the value.
    EXPECT_EQ(Error.find("yyy"), std::string::npos);
    // The failed call must leave the earlier value in place.
    EXPECT_EQ((Account.*C.Get)(), Longest);
  }
}

TEST_F(AccountTest, CharactersAreAddedOrUpdatedInOrder) {
  THostData First;
  First.setHostName("one.example");
  First.setPort(7172);
  Account.addCharacter("Ann", "Alpha", 0, First);
  Account.addCharacter("Bob", "Alpha", 1, First);
  THostData Second;
  Second.setHostName("two.example");
  Second.setPort(7173);
  // Disabling the second host shows that an update takes over the whole host record, with its
  // enabled state and last error, and not just name and port.
  Second.disable(10061);
  // Ann is already at index 0, so this updates her entry there and Bob stays at index 1.
  Account.addCharacter("Ann", "Beta", 2, Second);
  // The getter returns a copy of the list, so it has to be taken after the last change that is to
  // be checked.
  const auto Characters = Account.getCharacters();
  ASSERT_EQ(Characters.size(), 2u);
  EXPECT_EQ(Characters[0].getName(), "Ann");
  EXPECT_EQ(Characters[0].getWorldName(), "Beta");
  EXPECT_EQ(Characters[0].PreviewState, 2);
  EXPECT_EQ(Characters[0].Host.getHostName(), "two.example");
  EXPECT_EQ(Characters[0].Host.getPort(), 7173);
  EXPECT_FALSE(Characters[0].Host.isEnabled());
  EXPECT_EQ(Characters[0].Host.getLastError(), 10061);
  EXPECT_EQ(Characters[1].getName(), "Bob");

  // 29 characters is the longest name accepted and makes the list grow from 2 to 3; the refused
  // name of 30 must leave it at 3.
  Account.addCharacter(std::string(29, 'n'), "W", 0, First);
  EXPECT_NE(ErrorOf([&] {
              Account.addCharacter(std::string(30, 'n'), "W", 0, First);
            }).find("(Name.length() = 30), reason:\nName.length()<CHARACTER_NAME_LENGTH"),
            std::string::npos);
  EXPECT_EQ(Account.getCharacters().size(), 3u);
}

TEST_F(AccountTest, ActiveCharacter) {
  EXPECT_EQ(Account.getActiveCharacter(), Account.charactersEnd());
  THostData Host;
  Account.addCharacter("Ann", "W", 0, Host);
  Account.addCharacter("Bob", "W", 0, Host);
  // Names match by exact bytes: neither another case nor a trailing space finds Ann.
  EXPECT_EQ(Account.findCharacter("ann"), Account.charactersEnd());
  EXPECT_EQ(Account.findCharacter("Ann "), Account.charactersEnd());
  EXPECT_EQ(Account.findCharacter("Ann")->Name, "Ann");
  Account.selectCharacterByName("Bob");
  EXPECT_EQ(Account.getActiveCharacter()->Name, "Bob");
  Account.selectCharacterByName("Nobody");
  EXPECT_EQ(Account.getActiveCharacter()->Name, "Bob");
  Account.setActiveCharacter(0);
  EXPECT_EQ(Account.getActiveCharacter()->Name, "Ann");
  // Two characters have the indexes 0 and 1, so 2 is the first one outside the list.
  Account.setActiveCharacter(2);
  EXPECT_EQ(Account.getActiveCharacter(), Account.charactersEnd());
  // Index 1 is valid before the list is emptied, so the check below proves that clearing also
  // drops the choice.
  Account.setActiveCharacter(1);
  Account.clearCharacters();
  EXPECT_EQ(Account.getActiveCharacter(), Account.charactersEnd());
}

TEST_F(AccountTest, SessionKey) {
  Account.setSessionKey("key");
  EXPECT_EQ(Account.getSessionKey(), "key");
  Account.clearSessionKey();
  EXPECT_EQ(Account.getSessionKey(), "");
}

}  // namespace

/*
 * Keeps the login data and the account's character list for the whole program in one instance,
 * created on first use. The setters check the length of login, password and token before storing
 * them; password, token and session key are wiped before they are replaced and at destruction. The
 * active character is an index into the list, with -1 for none.
 */
#include "protocol/AccountManager.h"

#include "support/MyException.h"
#include "support/Wipe.h"

bool MatchCharacterName(const std::string& A, const std::string& B) { return A == B; }

// The limit itself is already too long: at most CHARACTER_NAME_LENGTH - 1 characters pass.
TAccountCharacterData::TAccountCharacterData(const std::string& Name) : Name(Name) {
  ORVEK_CHECK_TEXT(Name.length() < CHARACTER_NAME_LENGTH, "Name.length()<CHARACTER_NAME_LENGTH", "Name.length()",
                   Name.length(), "", 0);
}

TAccountManager& TAccountManager::getInstance() {
  static TAccountManager Instance;
  return Instance;
}

TAccountManager::~TAccountManager() {
  WipeText(Password);
  WipeText(Token);
  WipeText(SessionKey);
}

namespace {

// Replaces a secret: the old bytes are overwritten first.
void Replace(std::string& Stored, const std::string& Value) {
  // A plain assignment could leave old bytes behind in the buffer. Value must not be Stored
  // itself, or it would be wiped before it is copied.
  WipeText(Stored);
  Stored = Value;
}

}  // namespace

void TAccountManager::setLogin(const std::string& NewLogin) {
  ORVEK_CHECK_TEXT(NewLogin.length() < ACCOUNT_NAME_LENGTH, "Login.length()<TAccountManager::ACCOUNT_NAME_LENGTH",
                   "Login.length()", NewLogin.length(), "", 0);
  Login = NewLogin;
}

void TAccountManager::setPassword(const std::string& NewPassword) {
  ORVEK_CHECK_TEXT(NewPassword.length() < ACCOUNT_PASSWORD_LENGTH,
                   "Password.length()<TAccountManager::ACCOUNT_PASSWORD_LENGTH", "Password.length()",
                   NewPassword.length(), "", 0);
  Replace(Password, NewPassword);
}

void TAccountManager::setToken(const std::string& NewToken) {
  ORVEK_CHECK_TEXT(NewToken.length() < ACCOUNT_TOKEN_LENGTH, "Token.length() < TAccountManager::ACCOUNT_TOKEN_LENGTH",
                   "Token.length()", NewToken.length(), "", 0);
  Replace(Token, NewToken);
}

void TAccountManager::clearSessionKey() { WipeText(SessionKey); }

// Unlike the other setters, this one sets no limit on the length.
void TAccountManager::setSessionKey(const std::string& Key) { Replace(SessionKey, Key); }

// A known name is updated in place, so the list holds no name twice and the active index stays
// right.
void TAccountManager::addCharacter(const std::string& Name, const std::string& WorldName, int32_t PreviewState,
                                   const THostData& Host) {
  TPosition Target = findCharacter(Name);
  if (Target == Characters.end()) {
    Characters.emplace_back(Name);
    // Adding an element invalidates the iterator found before, so it is taken anew.
    Target = Characters.end() - 1;
  }
  Target->WorldName = WorldName;
  Target->PreviewState = PreviewState;
  Target->Host = Host;
}

void TAccountManager::clearCharacters() {
  Characters.clear();
  ActiveCharacter = -1;
}

TAccountManager::TPosition TAccountManager::findCharacter(const std::string& Name) {
  for (TPosition Character = Characters.begin(); Character != Characters.end(); ++Character)
    if (MatchCharacterName(Character->Name, Name)) return Character;
  return Characters.end();
}

// With three characters, 0 to 2 are accepted; 3 or -5 clears the selection.
void TAccountManager::setActiveCharacter(int32_t Index) {
  ActiveCharacter = Index >= 0 && static_cast<size_t>(Index) < Characters.size() ? Index : -1;
}

// An unknown name leaves the selection as it was.
void TAccountManager::selectCharacterByName(const std::string& Name) {
  const TPosition Found = findCharacter(Name);
  if (Found != Characters.end()) ActiveCharacter = static_cast<int32_t>(Found - Characters.begin());
}

// Callers must compare the result with the list's end before using it.
TAccountManager::TPosition TAccountManager::getActiveCharacter() {
  if (ActiveCharacter < 0) return Characters.end();
  return Characters.begin() + ActiveCharacter;
}

// The account that is logging in or playing: the account name, password and
// authenticator token typed into the enter-game dialog, the session key the
// login server handed out, and the character list with the game world of
// each character, one of which is the active character. A plain store with
// length limits; it does no network work of its own.
//
// The credentials are kept for the whole run: a retry on the next login host
// sends them again. A value that is replaced is overwritten before its memory
// is given up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/HostManager.h"
#include "world/CharacterName.h"

class TAccountCharacterData {
 public:
  static constexpr size_t CHARACTER_NAME_LENGTH = ::CHARACTER_NAME_LENGTH;

  // Name must have fewer than CHARACTER_NAME_LENGTH characters.
  explicit TAccountCharacterData(const std::string& Name);
  TAccountCharacterData(const TAccountCharacterData&) = default;
  TAccountCharacterData& operator=(const TAccountCharacterData&) = default;
  virtual ~TAccountCharacterData() = default;

  std::string getName() const { return Name; }
  std::string getWorldName() const { return WorldName; }

  std::string Name;
  std::string WorldName;
  // 0 a regular world, 1 a preview world without an active preview phase,
  // 2 a preview world with one (not playable with this client).
  int32_t PreviewState = 0;
  THostData Host;
};

class TAccountManager {
 public:
  static constexpr size_t ACCOUNT_NAME_LENGTH = 31;
  static constexpr size_t ACCOUNT_PASSWORD_LENGTH = 30;
  static constexpr size_t ACCOUNT_TOKEN_LENGTH = 9;

  using TCharacters = std::vector<TAccountCharacterData>;
  using TPosition = TCharacters::iterator;

  static TAccountManager& getInstance();

  TAccountManager() = default;
  ~TAccountManager();
  TAccountManager(const TAccountManager&) = delete;
  TAccountManager& operator=(const TAccountManager&) = delete;

  // Each stores a value below its limit; a longer one fails and the stored
  // value stays.
  void setLogin(const std::string& Login);
  void setPassword(const std::string& Password);
  void setToken(const std::string& Token);

  std::string getLogin() const { return Login; }
  std::string getPassword() const { return Password; }
  std::string getToken() const { return Token; }
  std::string getSessionKey() const { return SessionKey; }
  std::string getPreselectedCharacter() const { return PreselectedCharacter; }

  // Emptied when a connection to a login server is established; assigned by
  // the login server's session-key packet.
  void clearSessionKey();
  void setSessionKey(const std::string& Key);

  void setPreselectedCharacter(const std::string& Name) { PreselectedCharacter = Name; }

  TCharacters getCharacters() const { return Characters; }
  // Adds a character, or updates the one of that name (world name, preview
  // state and host); the list keeps its order.
  void addCharacter(const std::string& Name, const std::string& WorldName, int32_t PreviewState, const THostData& Host);
  // Every character removed, no active character.
  void clearCharacters();
  // The first character of that name (exact bytes), or charactersEnd().
  TPosition findCharacter(const std::string& Name);
  // An index outside the list leaves no active character.
  void setActiveCharacter(int32_t Index);
  // An unknown name leaves the active character as it is.
  void selectCharacterByName(const std::string& Name);
  TPosition getActiveCharacter();
  TPosition charactersEnd() { return Characters.end(); }

 private:
  TCharacters Characters;
  std::string Login;
  std::string Password;
  std::string Token;
  std::string SessionKey;
  std::string PreselectedCharacter;
  int32_t ActiveCharacter = -1;
};

// Two character names are equal when they have the same bytes.
bool MatchCharacterName(const std::string& A, const std::string& B);

// The account being logged in or played: here only the character list with
// the game world of each character and the active character, as far as the
// connect to a game server needs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/HostManager.h"

class TAccountCharacterData {
 public:
  static constexpr size_t CHARACTER_NAME_LENGTH = 30;
  explicit TAccountCharacterData(const std::string& Name);
  TAccountCharacterData(const TAccountCharacterData&) = default;
  TAccountCharacterData& operator=(const TAccountCharacterData&) = default;
  virtual ~TAccountCharacterData() = default;

  std::string getName() const { return Name; }
  std::string getWorldName() const { return WorldName; }

  std::string Name;
  std::string WorldName;
  int32_t PreviewState = 0;
  THostData Host;
};

class TAccountManager {
 public:
  using TCharacters = std::vector<TAccountCharacterData>;
  using TPosition = TCharacters::iterator;

  static TAccountManager& getInstance();

  // Adds a character, or updates the one of that name.
  void addCharacter(const std::string& Name, const std::string& WorldName, int32_t PreviewState,
                    const THostData& Host);
  void clearCharacters();
  // An index outside the list leaves no active character.
  void setActiveCharacter(int32_t Index);
  TPosition getActiveCharacter();
  TPosition charactersEnd() { return Characters.end(); }

 private:
  TCharacters Characters;
  int32_t ActiveCharacter = -1;
};

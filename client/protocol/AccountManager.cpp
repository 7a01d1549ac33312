#include "protocol/AccountManager.h"

#include "support/MyException.h"

TAccountCharacterData::TAccountCharacterData(const std::string& Name) : Name(Name) {
  ORVEK_CHECK_TEXT(Name.length() < CHARACTER_NAME_LENGTH, "Name.length()<CHARACTER_NAME_LENGTH",
                   "Name.length()", Name.length(), "", 0);
}

TAccountManager& TAccountManager::getInstance() {
  static TAccountManager Instance;
  return Instance;
}

void TAccountManager::addCharacter(const std::string& Name, const std::string& WorldName,
                                   int32_t PreviewState, const THostData& Host) {
  TAccountCharacterData* Target = nullptr;
  for (auto& Character : Characters) {
    if (Character.Name == Name) {
      Target = &Character;
      break;
    }
  }
  if (Target == nullptr) {
    Characters.emplace_back(Name);
    Target = &Characters.back();
  }
  Target->WorldName = WorldName;
  Target->PreviewState = PreviewState;
  Target->Host = Host;
}

void TAccountManager::clearCharacters() {
  Characters.clear();
  ActiveCharacter = -1;
}

void TAccountManager::setActiveCharacter(int32_t Index) {
  ActiveCharacter = Index >= 0 && static_cast<size_t>(Index) < Characters.size() ? Index : -1;
}

TAccountManager::TPosition TAccountManager::getActiveCharacter() {
  if (ActiveCharacter < 0) return Characters.end();
  return Characters.begin() + ActiveCharacter;
}

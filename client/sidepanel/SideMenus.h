// The menus of the VIP list, the automap, the skills window and the NPC
// trade window's wares list.
#pragma once

#include <cstdint>

#include "protocol/MessagePayloads.h"
#include "sidepanel/ContextMenus.h"

class CSkillsWindow;

// Data1 of the VIP menu: the entry's character id, 0 on the empty part.
class CBuddylistContextMenu : public CGUIContextMenu {
 public:
  CBuddylistContextMenu(uint32_t _CharacterID, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  uint32_t CharacterID;
};

// Copies the clicked field and its marker, then frees the passed record.
class CAutomapContextMenu : public CGUIContextMenu {
 public:
  CAutomapContextMenu(TAutomapContextData* _Data, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  TAutomapContextData Data;
};

// The skills window and its open menu refer to each other; whichever goes
// first clears the other's link, so that a choice made after the window
// closed still changes the settings and refreshes nothing.
class CSkillsContextMenu : public CGUIContextMenu {
 public:
  CSkillsContextMenu(CSkillsWindow* _SkillsWindow, int X, int Y, int MainWidth, int MainHeight);
  ~CSkillsContextMenu() override;
  void handleEvent(int EventID) override;

  CSkillsWindow* SkillsWindow;
};

// The sort orders and switches of the buy list (Buy) or the sell list; a
// change asks the NPC trade window to apply them.
class CWaresListContextMenu : public CGUIContextMenu {
 public:
  CWaresListContextMenu(bool Buy, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;
};

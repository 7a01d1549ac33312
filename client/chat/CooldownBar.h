// The cooldown bar at the top of the console: the spell groups and the
// spells the player cannot use yet, each as an icon with a shrinking bar
// below it, read from the player's cooldown lists on every frame. Resting the
// pointer on an icon names the group, or the spell with its cooldown.
#pragma once

#include "gui/GUI.h"

// "Attack", "Healing", "Support", "Special" for groups 1 to 4, else
// "Unknown".
const char* GetSpellGroupName(int Group);
// The spell's name, "Unknown" for a number without one.
const char* GetSpellName(int Spell);
// The spell's icon skin (338 to 407), 0 for a spell without an icon.
int GetSpellIconSkin(int Spell);

class CCooldownBarWindow : public CGUIElement {
 public:
  CCooldownBarWindow();
  void setSize(int NewWidth, int NewHeight) override;
  // The background, the group cells, a separator and the spell cells while
  // they fit; ended spell cooldowns are purged.
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  // The tooltip of the cell under the pointer (not of the gaps between).
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;

  // The left edges of the group and the spell cells as last drawn.
  int GroupIconsX = 0;
  int SpellIconsX = 0;
};

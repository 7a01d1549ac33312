// The combat controls inside both inventory areas: attack mode, chase mode,
// secure mode, the four expert PvP modes with their toggle, and the stop
// button. Every change sends the four combat values with one tactics
// command; a refused PvP mode only shows its status text.
#pragma once

#include "graphics/Geometry.h"
#include "gui/DialogElements.h"

class CCombatButtonWindow : public CGUIComposite {
 public:
  // The big layout (the full inventory area) or the small one; the stop
  // button reports ROOT_EVENT_STOP to Owner.
  CCombatButtonWindow(CGUIComponent* Owner, bool _Big);
  ~CCombatButtonWindow() override;

  void draw(int Surface, int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  void handleEvent(int Event) override;
  // Shows or hides the expert PvP buttons by the setting, and presses the
  // buttons of the current modes.
  void updateExpertPvPButtons();

  bool Big;
  TRect ExpertArea{};
  TRadioButtonGroup AttackGroup, ChaseGroup, ExpertGroup;
  CGUIButton* OffensiveButton = nullptr;
  CGUIButton* BalancedButton = nullptr;
  CGUIButton* DefensiveButton = nullptr;
  CGUIButton* StandButton = nullptr;
  CGUIButton* ChaseButton = nullptr;
  CGUIButton* DoveButton = nullptr;
  CGUIButton* WhiteHandButton = nullptr;
  CGUIButton* YellowHandButton = nullptr;
  CGUIButton* RedFistButton = nullptr;
  CGUICheckButton* SecureButton = nullptr;
  CGUICheckButton* ExpertToggle = nullptr;

 private:
  // The group's button of a mode; none for a mode out of range.
  CGUIButton* attackButton(int Mode) const;
  CGUIButton* chaseButton(int Mode) const;
  CGUIButton* expertButton(int Mode) const;
  void pressCurrentModes();
};

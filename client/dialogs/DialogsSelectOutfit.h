// The outfit dialog: the offered outfits and mounts with previous and next
// buttons, the four colour parts and the palette of 133 colours, the three
// add-on boxes and the store buttons; "Ok" sends the choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUI.h"

struct TOutfitData;

class CSelectOutfitDialog : public CGUIComposite {
 public:
  // The record is read here only; a record without outfits must not reach
  // the dialog (the opener refuses it).
  explicit CSelectOutfitDialog(const TOutfitData* Data);
  void handleEvent(int EventID) override;

  void showOutfit();
  void showMount();

  std::vector<uint16_t> m_OutfitTypes;
  std::vector<int> m_OutfitAddOns;  // the available add-ons of each outfit
  std::vector<std::string> m_OutfitNames;
  int m_OutfitCount = 0;
  std::vector<uint16_t> m_MountTypes;
  std::vector<std::string> m_MountNames;
  int m_MountCount = 0;
  int m_SelectedOutfit = 0;
  int m_SelectedMount = 0;
  int m_Colors[4] = {};
  int m_AddOns = 0;
  int m_SelectedPart = 0;

  CGUICreatureDisplay* m_OutfitDisplay = nullptr;
  CGUICreatureDisplay* m_MountDisplay = nullptr;
  CGUITextRectangle* m_OutfitName = nullptr;
  CGUITextRectangle* m_MountName = nullptr;
  CGUIButton* m_PartButtons[4] = {};
  std::vector<CGUIButton*> m_PaletteButtons;
  CGUICheckbox* m_AddOnBoxes[3] = {};
  TRadioButtonGroup m_PartGroup;
  TRadioButtonGroup m_PaletteGroup;

 private:
  // Each box enabled and ticked as its bit of Available and Current says.
  void setAddOnBoxes(int Available, int Current);
};

/*
 * Lets the player pick an outfit, its four colours, its add-ons and a mount, and sends the choice
 * as one command. The constructor copies the offers into parallel vectors, so one index addresses
 * the type, the name and, for outfits, the add-ons of an entry. From then on each click arrives in
 * handleEvent as a number, which changes the selection members and brings the previews in line
 * with them. Event 1 sends those members and does not read the widgets, so a handler that changes
 * a widget has to update its member too.
 */
#include "dialogs/DialogsSelectOutfit.h"

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "protocol/Commands.h"
#include "protocol/MessagePayloads.h"
#include "store/IngameShop.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Objects.h"

namespace {

constexpr TRGBColor DISPLAY_BACKGROUND{71, 71, 71};
constexpr int PALETTE_SIZE = 133;
constexpr int PALETTE_COLUMNS = 19;
const char* const PART_NAMES[4] = {"Head", "Primary", "Secondary", "Detail"};
const char* const INFO_TEXT =
    "Select an outfit by clicking on the arrows below the\ncharacter box. Individualise the single parts by\nusing "
    "the colour palette. If you are premium and\nhave earned an outfit addon, you can activate it by\nchecking the "
    "corresponding box. Mounts earned in\nthe game can be selected from the right-hand box.";

// Returns the widget with its own type, so that a caller can create, attach and go on configuring
// it through one pointer.
template <typename TWidget>
TWidget* AddChild(CGUIComposite* Owner, TWidget* Widget) {
  Owner->addChildLast(Widget);
  return Widget;
}

// A framed display at (X, Y), 140 x 140, with the store button inside its
// top-right corner.
CGUICreatureDisplay* AddDisplay(CGUIComposite* Owner, int X, int Y, int Type, const int* Colors, int AddOns,
                                int StoreEvent) {
  // The display goes into the frame, and only the frame becomes a child of Owner. The returned
  // pointer serves the later updates of type, colours and add-ons.
  auto* Display = new CGUICreatureDisplay(Type, Colors, AddOns, DISPLAY_BACKGROUND);
  auto* Frame = AddChild(Owner, new CGUIFrameWindow(Display));
  Frame->setPosition(X, Y);
  Frame->setSize(140, 140);
  auto* Store = AddChild(Owner, new CGUIButton(419, 420, "Open the Store", false, 0, 0, Owner, StoreEvent));
  // Keeps the button 2 pixels from the right and upper edges: at X = 318 a button 20 wide starts
  // at 318 + 140 - 2 - 20 = 436.
  Store->setPosition(X + 140 - 2 - Store->getWidth(), Y + 2);
  return Display;
}

// The text starts empty; the constructor fills it after the selected entry is known.
CGUITextRectangle* AddName(CGUIComposite* Owner, int X, int Y) {
  auto* Name = new CGUITextRectangle(4, 192, 192, 192, CENTER_ALIGN, "", true, 0, 0, 92, 20);
  auto* Frame = AddChild(Owner, new CGUIFrameWindow(Name));
  Frame->setPosition(X, Y);
  Frame->setSize(92, 20);
  return Name;
}

// The % operator keeps the sign of its left side, so -1 % 5 is -1; adding Count and reducing again
// gives 4, and 5 gives 0. Count must not be 0: the constructor checks for an outfit and adds a
// placeholder to an empty mount list.
int Wrapped(int Index, int Count) { return ((Index % Count) + Count) % Count; }

}  // namespace

// The order of the steps matters. The lists come first because the displays and names index them,
// and handleEvent(1000) comes last because it looks into m_PaletteButtons.
CSelectOutfitDialog::CSelectOutfitDialog(const TOutfitData* Data) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Data != nullptr, "Data!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Data->Outfits.empty(), "!Data->Outfits.empty()", "", 0, "", 0);
    setSize(461, 267);
    bool OutfitFound = false;
    for (const TOutfitData::TOffer& Offer : Data->Outfits) {
      // An add-on counts as available only where both the offer and the mask of the type have its
      // bit: an offer of 3 with a mask of 1 leaves 1.
      const int Available = Offer.Addons & GetOutfitAddOnMask(Offer.Type);
      // The first match wins if a type is offered twice. Without a match the index and m_AddOns
      // both stay 0, so the first outfit appears without add-ons.
      if (Offer.Type == Data->OutfitType && !OutfitFound) {
        OutfitFound = true;
        m_SelectedOutfit = m_OutfitCount;
        m_AddOns = Available & Data->Addons;
      }
      m_OutfitTypes.push_back(Offer.Type);
      m_OutfitAddOns.push_back(Available);
      m_OutfitNames.push_back(Offer.Name.substr(0, 30));
      ++m_OutfitCount;
    }
    bool MountFound = false;
    for (const TOutfitData::TOffer& Offer : Data->Mounts) {
      if (Offer.Type == Data->MountType && !MountFound) {
        MountFound = true;
        m_SelectedMount = m_MountCount;
      }
      m_MountTypes.push_back(Offer.Type);
      m_MountNames.push_back(Offer.Name);
      ++m_MountCount;
    }
    if (m_MountCount == 0) {
      // With this entry index 0 is valid and Wrapped has a count to divide by; event 1 then sends
      // mount type 0.
      m_MountTypes.push_back(0);
      m_MountNames.push_back("No Mount");
      m_MountCount = 1;
    }
    m_Colors[0] = Data->Head;
    m_Colors[1] = Data->Primary;
    m_Colors[2] = Data->Secondary;
    m_Colors[3] = Data->Detail;

    m_OutfitDisplay = AddDisplay(this, 0, 0, m_OutfitTypes[size_t(m_SelectedOutfit)], m_Colors, m_AddOns, 4000);
    m_OutfitName = AddName(this, 24, 144);
    AddChild(this, new CGUIButton(75, 76, "Previous outfit", false, 0, 144, this, 5));
    AddChild(this, new CGUIButton(77, 78, "Next outfit", false, 120, 144, this, 6));
    for (int Part = 0; Part < 4; ++Part) {
      m_PartButtons[Part] =
          AddChild(this, new CGUITextButton(PART_NAMES[Part], 19, 20, nullptr, 150, 24 * Part, this, 1000 + Part));
      m_PartButtons[Part]->setRadioButtonGroup(&m_PartGroup);
    }
    for (int i = 0; i < PALETTE_SIZE; ++i) {
      // Fills seven rows of 19 from left to right. Colour 20 falls in column 1 of row 1, at (225,
      // 13), and fires event 2020.
      auto* Button = AddChild(this, new CGUIColoredButton(212 + 13 * (i % PALETTE_COLUMNS), 13 * (i / PALETTE_COLUMNS),
                                                          MakeOutfitColor(i), this, 2000 + i));
      Button->setRadioButtonGroup(&m_PaletteGroup);
      // Kept in palette order, so that a colour value is also the index of its button.
      m_PaletteButtons.push_back(Button);
    }
    for (int i = 0; i < 3; ++i) {
      char Label[8];
      FormatText(Label, sizeof Label, "Addon %d", i + 1);
      // The boxes share one event; its handler reads all three again and need not know which one
      // was clicked.
      m_AddOnBoxes[i] = AddChild(this, new CGUICheckbox(Label, this, 3000));
      m_AddOnBoxes[i]->setPosition(150, 102 + 26 * i);
      m_AddOnBoxes[i]->setSize(158, 22);
    }
    AddChild(this, new CGUITextRectangle(SkinProperties.MessageText, INFO_TEXT, 0, 186));
    const int NoColors[4] = {0, 0, 0, 0};
    m_MountDisplay = AddDisplay(this, 318, 102, m_MountTypes[size_t(m_SelectedMount)], NoColors, 0, 5000);
    m_MountName = AddName(this, 342, 247);
    AddChild(this, new CGUIButton(75, 76, "Previous mount", false, 318, 247, this, 3));
    AddChild(this, new CGUIButton(77, 78, "Next mount", false, 438, 247, this, 4));

    m_OutfitName->setText(m_OutfitNames[size_t(m_SelectedOutfit)].c_str(), true);
    m_MountName->setText(m_MountNames[size_t(m_SelectedMount)].c_str(), true);
    setAddOnBoxes(m_OutfitAddOns[size_t(m_SelectedOutfit)], m_AddOns);
    m_PartGroup.Current = m_PartButtons[0];
    handleEvent(1000);
  }
  ORVEK_CATCH0()
}

void CSelectOutfitDialog::setAddOnBoxes(int Available, int Current) {
  for (int i = 0; i < 3; ++i) {
    // An unavailable add-on is unticked even if Current has its bit. Available 5 with Current 1
    // gives box 0 ticked, box 1 disabled and box 2 enabled but unticked.
    const bool Has = (Available & (1 << i)) != 0;
    m_AddOnBoxes[i]->setEnabled(Has);
    m_AddOnBoxes[i]->setChecked(Has && (Current & (1 << i)) != 0);
  }
}

void CSelectOutfitDialog::showOutfit() {
  const auto Index = size_t(m_SelectedOutfit);
  m_OutfitDisplay->OutfitType = m_OutfitTypes[Index];
  // Changing the outfit turns on everything the new one has available, whatever was ticked before.
  // m_AddOns has to follow here because event 1 sends it.
  m_AddOns = m_OutfitAddOns[Index];
  setAddOnBoxes(m_AddOns, m_AddOns);
  m_OutfitDisplay->setAddOns(m_AddOns);
  m_OutfitName->setText(m_OutfitNames[Index].c_str(), true);
}

void CSelectOutfitDialog::showMount() {
  const auto Index = size_t(m_SelectedMount);
  m_MountDisplay->OutfitType = m_MountTypes[Index];
  m_MountName->setText(m_MountNames[Index].c_str(), true);
}

void CSelectOutfitDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID >= 1000 && EventID <= 1003) {
      m_SelectedPart = EventID - 1000;
      const int Color = m_Colors[m_SelectedPart];
      // A colour outside the palette leaves no button marked; without the range test it would
      // index past the vector.
      m_PaletteGroup.Current = Color >= 0 && Color < PALETTE_SIZE ? m_PaletteButtons[size_t(Color)] : nullptr;
      return;
    }
    if (EventID >= 2000 && EventID <= 2215) {
      m_Colors[m_SelectedPart] = EventID - 2000;
      // The display is given part numbers from 1 while m_Colors counts from 0: event 2040 with
      // part 1 selected stores m_Colors[1] = 40 and passes part 2.
      m_OutfitDisplay->setOutfitColor(m_SelectedPart + 1, m_Colors[m_SelectedPart]);
      return;
    }
    switch (EventID) {
      case 1:
        SendSetOutfit(m_OutfitTypes[size_t(m_SelectedOutfit)], m_Colors, m_AddOns,
                      m_MountTypes[size_t(m_SelectedMount)]);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case 2: SetActionState(ACTIONSTATE_NONE); break;
      case 3:
        m_SelectedMount = Wrapped(m_SelectedMount - 1, m_MountCount);
        showMount();
        break;
      case 4:
        m_SelectedMount = Wrapped(m_SelectedMount + 1, m_MountCount);
        showMount();
        break;
      case 5:
        m_SelectedOutfit = Wrapped(m_SelectedOutfit - 1, m_OutfitCount);
        showOutfit();
        break;
      case 6:
        m_SelectedOutfit = Wrapped(m_SelectedOutfit + 1, m_OutfitCount);
        showOutfit();
        break;
      case 3000: {
        int Bits = 0;
        for (int i = 0; i < 3; ++i)
          if (m_AddOnBoxes[i]->Enabled && m_AddOnBoxes[i]->isChecked()) Bits |= 1 << i;
        // Boxes 0 and 2 ticked give 1 + 4 = 5. The mask keeps m_AddOns within what the selected
        // outfit has available.
        m_AddOns = Bits & m_OutfitAddOns[size_t(m_SelectedOutfit)];
        m_OutfitDisplay->setAddOns(m_AddOns);
        break;
      }
      case 4000:
        // The dialog ends without SendSetOutfit, so a choice not yet sent is dropped.
        OpenStore(true, 3, "");
        SetActionState(ACTIONSTATE_NONE);
        break;
      case 5000:
        OpenStore(true, 4, "");
        SetActionState(ACTIONSTATE_NONE);
        break;
      default: break;
    }
  }
  ORVEK_CATCH1(EventID)
}

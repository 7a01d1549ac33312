/*
 * Builds the content of the two VIP list dialogs, and the openers at the end wrap it in a
 * CGUIModalDialog whose Ok button fires event 1 back at the content. Keys and buttons meet in
 * handleEvent, which sends the command and then sets ACTIONSTATE_NONE. Adding only asks the
 * server, while editing also writes the local entry through TBuddyManager. The edit dialog keeps
 * the character id instead of a reference to the entry and looks it up again on Ok, because the
 * list can change while the dialog is open.
 */
#include "dialogs/DialogsBuddyManagement.h"

#include "chat/Buddies.h"
#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/Commands.h"
#include "support/MyException.h"

namespace {

constexpr int NAME_LENGTH = 29;
constexpr int DESCRIPTION_LENGTH = 128;
constexpr int FIRST_ICON_SKIN = 264;

void AddText(CGUIComposite* Owner, const TTextStyle& Style, const char* Text, int Y) {
  auto* Label = new CGUITextRectangle(Style, Text, false, 0, 0, 1, 14);
  Owner->addChildLast(Label);
  Owner->setChildGeometry(Label, 0, Y, 0, 14);
}

}  // namespace

CAddBuddyDialog::CAddBuddyDialog() {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.AddBuddyDialog.Size;
    setSize(Size.width, Size.height);
    AddText(this, SkinProperties.LabelText, "Please enter a character name:", 0);
    Name = new CGUIEdit(NAME_LENGTH, false);
    addChildLast(Name);
    setChildGeometry(Name, 0, 15, 0, 16);
    Name->setFocus(true);
  }
  ORVEK_CATCH0()
}

void CAddBuddyDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else
      Name->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void CAddBuddyDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1 && Name->getTextLength() > 0) SendAddBuddy(Name->getText());
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// An id without an entry yields the shared NULL_BUDDY, so the check compares addresses and throws
// before a child is built. A stored Type of 11 or more preselects no button, as IconButtons ends
// at index 10.
CEditBuddyDialog::CEditBuddyDialog(uint32_t _CharacterID) : CharacterID(_CharacterID) {
  ORVEK_TRY {
    TBuddyManager& Manager = TBuddyManager::getInstance();
    const TBuddyData& BuddyData = Manager.getBuddy(CharacterID);
    ORVEK_CHECK_TEXT(&BuddyData != &NULL_BUDDY.get(), "BuddyData != TBuddyManager::NULL_BUDDY", "CharacterID",
                     CharacterID, "", 0);
    const TSize& Size = SkinProperties.EditBuddyDialog.Size;
    setSize(Size.width, Size.height);
    AddText(this, SkinProperties.ModalDialog.CaptionStyle, BuddyData.getName(), 0);
    auto* Line = new CGUIDecorateLine(true);
    addChildLast(Line);
    setChildGeometry(Line, 0, 15, 0, 2);
    AddText(this, SkinProperties.LabelText, "Select a type:", 32);
    for (int i = 0; i < ICON_COUNT; ++i) {
      // Icon 0 has skin 0 and the others run on from FIRST_ICON_SKIN: i 4 gives 264 + 4 - 1 = 267
      // at x 80, i 10 gives 273 at x 200.
      auto* Button = new CGUITextureButton(20 * i, 47, i == 0 ? 0 : FIRST_ICON_SKIN + i - 1, nullptr, 0, nullptr);
      addChildLast(Button);
      Button->setRadioButtonGroup(&Icons);
      // Kept by index so that handleEvent can turn the selected button back into an icon number.
      IconButtons[i] = Button;
    }
    if (BuddyData.Type < ICON_COUNT) Icons.Current = IconButtons[BuddyData.Type];
    AddText(this, SkinProperties.LabelText, "Enter a short description:", 76);
    Description = new CGUIEditArea(DESCRIPTION_LENGTH, false);
    addChildLast(Description);
    setChildGeometry(Description, 0, 91, 0, 48);
    Description->requestFocus(true);
    Description->setTextAndScroll(BuddyData.Description.c_str(), false);
    Notify = new CGUICheckbox("Notify at login", nullptr, 0);
    addChildLast(Notify);
    setChildGeometry(Notify, 0, 152, 0, 22);
    Notify->setChecked(BuddyData.NotifyLogin);
  }
  ORVEK_CATCH1(_CharacterID)
}

void CEditBuddyDialog::handleKey(int Key) {
  ORVEK_TRY { Description->handleKey(Key); }
  ORVEK_CATCH1(Key)
}

void CEditBuddyDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1) {
      // Stays 0 when Icons.Current is none of the eleven buttons.
      uint8_t Icon = 0;
      for (int i = 0; i < ICON_COUNT; ++i)
        if (Icons.Current == IconButtons[i]) Icon = static_cast<uint8_t>(i);
      const char* Text = Description->getText();
      const bool NotifyLogin = Notify->isChecked();
      TBuddyManager& Manager = TBuddyManager::getInstance();
      if (Manager.hasBuddy(CharacterID)) {
        TBuddyData& Entry = Manager.getBuddy(CharacterID);
        Entry.setDescription(Text);
        Entry.Type = Icon;
        Entry.NotifyLogin = NotifyLogin;
        // Sorting can reorder the list, so it comes after the writes and Entry is not used again;
        // the command below takes its values from the locals.
        Manager.sortBuddies();
      }
      // Also when the entry went meanwhile: the server keeps its own record.
      SendEditBuddy(CharacterID, Text, Icon, NotifyLogin);
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// setOkButton also fills the frame's OkTarget. It stays set here, since Enter in a one-line name
// means "Add".
CGUIComponent* OpenAddBuddyDialog() {
  ORVEK_TRY {
    auto* Content = new CAddBuddyDialog;
    auto* Frame = new CGUIModalDialog("Add to VIP list", Content);
    Frame->setOkButton("Add", 13, 14, Content, 1);
    return Frame;
  }
  ORVEK_CATCH0()
}

// Emptying OkTarget leaves Enter to the description; the Ok button itself still carries event 1.
// An id the list does not know makes the content's constructor throw, before a frame exists.
CGUIComponent* OpenEditBuddyDialog(uint32_t Id) {
  ORVEK_TRY {
    auto* Content = new CEditBuddyDialog(Id);
    auto* Frame = new CGUIModalDialog("Change player in VIP list", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->OkTarget = TGUIEventTarget();
    return Frame;
  }
  ORVEK_CATCH1(Id)
}

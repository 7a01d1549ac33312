/*
 * Runs the channel list dialog and the invite and exclude dialogs, each a content composite that
 * an opener puts into a CGUIModalDialog. In the list dialog, ids and listbox lines are filled in
 * step, so that a selected line number finds its id. handleEvent then chooses between a typed
 * name, the NPC tab, the own channel and a join. Inviting and excluding share one class and differ
 * in caption and Mode. The choices go out as server commands, except the NPC tab, which is queued
 * as a GUI message.
 */
#include "dialogs/DialogsChannelManagement.h"

#include <string>

#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

constexpr int NAME_LENGTH = 29;
constexpr const char* SELF_CHANNEL_TEXT = "You cannot set up a private message channel with yourself.";

void AddLabel(CGUIComposite* Owner, const char* Text, const TRect& Place) {
  auto* Label = new CGUITextRectangle(SkinProperties.LabelText, Text, false, 0, 0, 1, Place.height);
  Owner->addChildLast(Label);
  Owner->setChildGeometry(Label, Place.x, Place.y, Place.width, Place.height);
}

// The edit takes the focus as soon as it is placed, so the player can type without a click.
CGUIEdit* AddNameEdit(CGUIComposite* Owner, const TRect& Place) {
  auto* Edit = new CGUIEdit(NAME_LENGTH, false);
  Owner->addChildLast(Edit);
  Owner->setChildGeometry(Edit, Place.x, Place.y, Place.width, Place.height);
  Edit->setFocus(true);
  return Edit;
}

}  // namespace

// Ids and names are copied, so the arrays are not needed once the constructor returns. A count of
// 0 fails the check and throws: the dialog does not open with "NPCs" alone.
CChannelDialog::CChannelDialog(int _NumberOfChannels, const int* _ChannelIDs, const char* ChannelNames) {
  ORVEK_TRY {
    ORVEK_CHECK(_ChannelIDs!=NULL);
    ORVEK_CHECK1(_NumberOfChannels>0, _NumberOfChannels);
    ORVEK_CHECK(ChannelNames!=NULL);
    const auto& Look = SkinProperties.ChannelDialog;
    setSize(Look.Size.width, Look.Size.height);
    AddLabel(this, "Select a channel:", Look.Prompt);
    Channels = new CGUIListbox(nullptr, 0, this, 301);
    addChildLast(Channels);
    setChildGeometry(Channels, Look.List.x, Look.List.y, Look.List.width, Look.List.height);
    const TTextStyle Style = GetDefaultListboxLineStyle();
    for (int i = 0; i < _NumberOfChannels; ++i) {
      char Channel[CHANNEL_LIST_NAME_SIZE];
      // Names lie in slots of fixed size: name 2 starts at 2 * CHANNEL_LIST_NAME_SIZE, however
      // short the ones before it are.
      CopyText(Channel, ChannelNames + static_cast<size_t>(i) * CHANNEL_LIST_NAME_SIZE, sizeof Channel);
      // Id and line must be added together, because handleEvent uses the line number as index into
      // ChannelIDs.
      ChannelIDs.push_back(_ChannelIDs[i]);
      Channels->addLine(Channel, Style, boost::any());
    }
    ChannelIDs.push_back(NPC_CHANNEL_LIST_ID);
    Channels->addLine("NPCs", Style, boost::any());
    AddLabel(this, "Open a private message channel:", Look.NameLabel);
    Name = AddNameEdit(this, Look.NameEdit);
  }
  ORVEK_CATCH1(_NumberOfChannels)
}

// Enter has no case of its own; the frame from OpenNewChannelDialog holds event 1 for this content
// as its OkTarget.
void CChannelDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else
      Name->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void CChannelDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1 && Name->getTextLength() > 0) {
      // Needed for the player's own name. The comparison ignores case, so "demo KNIGHT" is refused
      // for a player called "Demo Knight".
      const TCreature* Creature = GetCreature(GetPlayerID());
      ORVEK_CHECK(Creature!=NULL);
      if (CompareTextNoCase(Name->getText(), Creature->Name, -1) == 0)
        SetStatusMessage(SELF_CHANNEL_TEXT);
      else
        SendOpenPrivateChannel(Name->getText());
    } else if (EventID == 1 || EventID == 301) {
      const int Line = Channels->getSelection();
      if (Line >= 0 && Line < static_cast<int>(ChannelIDs.size())) {
        const int Id = ChannelIDs[static_cast<size_t>(Line)];
        // The two special list ids are tested first, so that SendJoinChannel gets neither of them
        // as a channel to join.
        if (Id == NPC_CHANNEL_LIST_ID)
          GUIMessageQueue.PushMessage({MSG_OPEN_NPC_CHANNEL, 0, 0});
        else if (Id == OWN_CHANNEL_LIST_ID)
          SendOpenOwnChannel();
        else
          SendJoinChannel(Id);
      }
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

CChannelInvitationDialog::CChannelInvitationDialog(int _ChannelID, int _Mode) : ChannelID(_ChannelID), Mode(_Mode) {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.ChannelInvitationDialog.Size;
    setSize(Size.width, Size.height);
    AddLabel(this, "Please enter a character name:", TRect{0, 0, 0, 14});
    Name = AddNameEdit(this, TRect{0, 15, 0, 16});
  }
  ORVEK_CATCH2(_ChannelID, _Mode)
}

void CChannelInvitationDialog::handleKey(int Key) {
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

void CChannelInvitationDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1 && Name->getTextLength() > 0) {
      // A mode other than EXCLUDE invites.
      if (Mode == EXCLUDE)
        SendExcludeFromChannel(Name->getText(), ChannelID);
      else
        SendInviteToChannel(Name->getText(), ChannelID);
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH2(EventID, Mode)
}

namespace {

// Has no catch of its own: both callers wrap it, so that an error is reported with the channel id.
CGUIComponent* OpenInvitationDialog(const char* Caption, int ChannelId, int Mode) {
  auto* Content = new CChannelInvitationDialog(ChannelId, Mode);
  auto* Frame = new CGUIModalDialog(Caption, Content);
  Frame->setOkButton("Ok", 13, 14, Content, 1);
  return Frame;
}

}  // namespace

CGUIComponent* OpenNewChannelDialog(int Count, const int* Ids, const char* Names) {
  ORVEK_TRY {
    auto* Content = new CChannelDialog(Count, Ids, Names);
    auto* Frame = new CGUIModalDialog("New Channel", Content);
    Frame->setOkButton("Open", 13, 14, Content, 1);
    return Frame;
  }
  ORVEK_CATCH1(Count)
}

CGUIComponent* OpenChannelInviteDialog(int ChannelId) {
  // The last argument is the mode: 0 is INVITE here, and 1 in the next opener is EXCLUDE.
  ORVEK_TRY { return OpenInvitationDialog("Invite player to selected chat channel", ChannelId, 0); }
  ORVEK_CATCH1(ChannelId)
}

CGUIComponent* OpenChannelExcludeDialog(int ChannelId) {
  ORVEK_TRY { return OpenInvitationDialog("Exclude player from selected chat channel", ChannelId, 1); }
  ORVEK_CATCH1(ChannelId)
}

/*
 * Reads each social packet field by field in wire order and hands the result on: dialog contents
 * go through GUIMessageQueue, while buddies, marks, quests and items go to their own stores. The
 * dialog, buddy, mark and inventory readers take all their fields before they post or store, so a
 * packet cut short changes nothing there. The quest readers store entry by entry and reset their
 * pending request on success and failure alike. Fields without a use are still read, because the
 * next packet in the frame starts right behind them.
 */
#include <memory>
#include <string>

#include "chat/Buddies.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PacketPosition.h"
#include "protocol/QuestLog.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Automap.h"
#include "world/Inventory.h"
#include "world/Markers.h"
#include "world/ObjectInstance.h"
#include "world/Objects.h"

namespace {

// Size handed to GetString for buddy, outfit and mount names. Buddy names are compared over one
// character less, 29.
constexpr int NAME_BUFFER = 30;
constexpr int MARK_TEXT_BUFFER = 4096;
constexpr int QUEST_NAME_BUFFER = 50;
constexpr int MISSION_DESCRIPTION_BUFFER = 200;
constexpr int OBJECT_NAME_BUFFER = 35;
// Icons arrive as a U32 but are kept in a uint8_t, so larger values are capped before the cast:
// 300 becomes 255 instead of wrapping to 44.
constexpr uint32_t HIGHEST_BUDDY_ICON = 255;
// Goes out as Data2 of the message, since this packet carries no maximum length of its own.
constexpr intptr_t SIMPLE_TEXT_MAXIMUM = 255;

// Posts a copy of the text in Data1; the queue owns it from then on.
void PostText(int Type, const char* Text) { GUIMessageQueue.PushMessage({Type, MessageText(Text), 0}); }

// Posts the record; the queue owns it from then on.
template <typename T>
void PostRecord(int Type, std::unique_ptr<T> Record) {
  // Ownership passes only after the push has returned: if PushMessage throws, Record still holds
  // the object and frees it.
  GUIMessageQueue.PushMessage({Type, MessageWord(Record.get()), 0});
  Record.release();
}

// The outfits (with their add-ons) or the mounts on offer; the outfit dialog
// shows each, so each must be in the outfit table (a mount of 0 is none).
void ReadOffers(std::vector<TOutfitData::TOffer>& Offers, bool Outfits) {
  char Name[NAME_BUFFER];
  // A count of 0 leaves the list empty, which is a valid offer.
  for (int Count = GetByte(); Count > 0; --Count) {
    TOutfitData::TOffer Offer;
    Offer.Type = GetU16();
    if (Outfits)
      CheckOutfitType(Offer.Type, "Offer.Type");
    else
      CheckMountType(Offer.Type, "Offer.Type");
    GetString(Name, NAME_BUFFER);
    Offer.Name = Name;
    // Mounts have no add-on byte in the packet; reading one for them would swallow the first byte
    // of whatever comes next.
    if (Outfits) Offer.Addons = GetByte();
    Offers.push_back(std::move(Offer));
  }
}

}  // namespace

// The details must be consumed although they are dropped, because their length depends on the
// object type and MaxLength follows directly behind them.
void ReceiveEditText() {
  ORVEK_TRY {
    auto Record = std::make_unique<TEditTextData>();
    Record->TextId = GetU32();
    Record->ObjectType = GetU16();
    // The object's details follow its type as everywhere; only the type is kept.
    TObjectInstance Object(Record->ObjectType, 0);
    Object.ReadDetails();
    Record->MaxLength = GetU16();
    Record->Text = GetNewString();
    Record->Author = GetNewString();
    Record->Date = GetNewString();
    PostRecord(MSG_EDIT_TEXT_DIALOG, std::move(Record));
  }
  ORVEK_CATCH0()
}

void ReceiveEditList() {
  ORVEK_TRY {
    auto Record = std::make_unique<TEditListData>();
    Record->ListType = GetByte();
    Record->Id = GetU32();
    Record->Text = GetNewString();
    PostRecord(MSG_EDIT_LIST_DIALOG, std::move(Record));
  }
  ORVEK_CATCH0()
}

// Text stays the owner until the push has returned, as in PostRecord, so a failing push does not
// leak it.
void ReceiveSimpleEditText() {
  ORVEK_TRY {
    std::unique_ptr<char[]> Text(GetNewString());
    GUIMessageQueue.PushMessage({MSG_SIMPLE_EDIT_TEXT_DIALOG, MessageWord(Text.get()), SIMPLE_TEXT_MAXIMUM});
    Text.release();
  }
  ORVEK_CATCH0()
}

// The two offer lists follow the current outfit, outfits first. The record is posted after both
// are complete, so the dialog does not see a partial list.
void ReceiveOutfit() {
  ORVEK_TRY {
    auto Record = std::make_unique<TOutfitData>();
    Record->OutfitType = GetU16();
    Record->Head = GetByte();
    Record->Primary = GetByte();
    Record->Secondary = GetByte();
    Record->Detail = GetByte();
    Record->Addons = GetByte();
    Record->MountType = GetU16();
    ReadOffers(Record->Outfits, true);
    ReadOffers(Record->Mounts, false);
    PostRecord(MSG_SELECT_OUTFIT_DIALOG, std::move(Record));
  }
  ORVEK_CATCH0()
}

// Adds the buddy or updates the existing entry with that number. The old name is copied before it
// is overwritten, because it decides which names to post: changing "Ilse" to "Amber" posts a
// removal of "Ilse" (if no other entry has it) and then an addition of "Amber", while "ILSE" posts
// the addition alone.
void ReceiveBuddyData() {
  // Declared outside the try block so that the catch clause can name it; it stays 0 when the
  // number itself could not be read.
  uint32_t CharacterID = 0;
  ORVEK_TRY {
    CharacterID = GetU32();
    char Name[NAME_BUFFER];
    GetString(Name, NAME_BUFFER);
    char Description[TBuddyData::MAX_DESCRIPTION_LENGTH];
    GetString(Description, int(TBuddyData::MAX_DESCRIPTION_LENGTH));
    const uint32_t Icon = GetU32();
    const bool Notify = GetByte() != 0;
    const int State = GetByte();
    TBuddyManager& Buddies = TBuddyManager::getInstance();
    TBuddyData& Entry = Buddies.getOrAddBuddy(CharacterID);
    const std::string OldName = Entry.Name;
    Entry.Name = Name;
    Entry.setDescription(Description);
    Entry.Type = static_cast<uint8_t>(Icon < HIGHEST_BUDDY_ICON ? Icon : HIGHEST_BUDDY_ICON);
    Entry.NotifyLogin = Notify;
    Entry.setState(State, false);
    Buddies.sortBuddiesLater();
    // A renamed entry's old name leaves the VIP names unless another entry
    // has it, so that they hold no more names than the list holds entries.
    if (!OldName.empty() && CompareTextNoCase(OldName.c_str(), Name, NAME_BUFFER - 1) != 0 &&
        !Buddies.hasBuddyNamedInAnyCase(OldName.c_str()))
      PostText(MSG_REMOVE_VIP_NAME, OldName.c_str());
    PostText(MSG_ADD_VIP_NAME, Name);
  }
  ORVEK_CATCH1(CharacterID)
}

void ReceiveBuddyStatusChange() {
  uint32_t CharacterID = 0;
  ORVEK_TRY {
    CharacterID = GetU32();
    const int State = GetByte();
    TBuddyManager::getInstance().setBuddyState(CharacterID, State);
  }
  ORVEK_CATCH1(CharacterID)
}

// The hint is read and not used further; -1 in an error report means that the byte was missing.
void ReceiveTutorialHint() {
  int TutorialHint = -1;
  ORVEK_TRY { TutorialHint = GetByte(); }
  ORVEK_CATCH1(TutorialHint)
}

void ReceiveAutomapFlag() {
  // Plain ints outside the try block, for the error report; they are copied into Position after
  // the read.
  int x = -1, y = -1;
  ORVEK_TRY {
    TMapCoordinate Position;
    ReadMapPosition(x, y, Position.z);
    Position.x = x;
    Position.y = y;
    const int Icon = GetByte();
    char Text[MARK_TEXT_BUFFER];
    GetString(Text, MARK_TEXT_BUFFER);
    AddAutomapFlag(Position, Text, Icon);
    AutomapHighlightUntil = GetElapsedMilliseconds() + AUTOMAP_HIGHLIGHT_MS;
  }
  ORVEK_CATCH2(x, y)
}

void ReceiveQuestLog() {
  ORVEK_TRY {
    try {
      char Name[QUEST_NAME_BUFFER];
      // Each line is stored as soon as it is read, so a log cut short keeps the lines before the
      // cut.
      for (int Count = GetU16(); Count > 0; --Count) {
        const int QuestID = GetU16();
        GetString(Name, QUEST_NAME_BUFFER);
        const bool Completed = GetByte() != 0;
        AddQuestLine(QuestID, Name, Completed);
      }
    } catch (...) {
      // Without this reset a broken log would leave the request pending and block later ones. The
      // rethrow lets the outer handler still report the error.
      QuestLogRequestPending = false;
      throw;
    }
    QuestLogRequestPending = false;
  }
  ORVEK_CATCH0()
}

void ReceiveQuestLine() {
  ORVEK_TRY {
    try {
      const int QuestID = GetU16();
      // Decided once, before the loop. With no request pending, PendingQuestLine is -1, which no
      // U16 equals, so an unrequested answer stores nothing.
      const bool Requested = QuestID == PendingQuestLine;
      char Name[QUEST_NAME_BUFFER];
      char Description[MISSION_DESCRIPTION_BUFFER];
      for (int Count = GetByte(); Count > 0; --Count) {
        GetString(Name, QUEST_NAME_BUFFER);
        GetString(Description, MISSION_DESCRIPTION_BUFFER);
        // Both texts are read even for an unwanted quest, to get past them. If 9 is pending and 7
        // arrives, nothing is stored, yet the request still ends.
        if (Requested) AddQuestFlag(Name, Description);
      }
    } catch (...) {
      PendingQuestLine = -1;
      throw;
    }
    PendingQuestLine = -1;
  }
  ORVEK_CATCH0()
}

void ReceiveObjectInfo() {
  ORVEK_TRY {
    char Name[OBJECT_NAME_BUFFER];
    for (int Count = GetByte(); Count > 0; --Count) {
      // The three fields are read only to move past them; nothing is kept.
      GetU16();
      GetByte();
      GetString(Name, OBJECT_NAME_BUFFER);
    }
  }
  ORVEK_CATCH0()
}

// The list is built locally and replaces the stored one in a single call, so a packet cut short
// leaves the old items in place. A count of 0 empties the storage.
void ReceivePlayerInventory() {
  ORVEK_TRY {
    std::vector<TInventoryItem> Items;
    for (int Count = GetU16(); Count > 0; --Count) {
      TInventoryItem Item;
      Item.Type = GetU16();
      Item.Data = GetByte();
      Item.Count = GetU16();
      Items.push_back(Item);
    }
    TInventoryStorage::getInstance()->SetItems(std::move(Items));
  }
  ORVEK_CATCH0()
}

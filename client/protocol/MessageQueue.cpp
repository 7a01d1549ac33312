/*
 * Queues typed messages of two data words and looks after the heap payloads those words may point
 * to. Every way in goes through make, which measures the message and allocates its record; every
 * way out goes through take, which subtracts the stored figure from m_HeldBytes. How a type is
 * measured and freed is decided by a registered pair of functions or, without one, by two switches
 * that have to agree: TablePayloadBytes and FreeMessageData. A taken record belongs to the caller,
 * who detaches what a window kept, frees the rest and deletes the record.
 */
#include "protocol/MessageQueue.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/MessagePayloads.h"
#include "support/HeapBytes.h"
#include "support/Hotkeys.h"
#include "support/MyException.h"

CMessageQueue GUIMessageQueue;

namespace {

// The word carries no type, so T must be the very type the poster allocated with new; arrays go
// through DeleteArray, as delete and delete[] are not interchangeable. With the word at 0, a
// second call deletes a null pointer, which does nothing.
template <typename T>
void DeleteRecord(intptr_t& Word) {
  delete MessagePointer<T>(Word);
  Word = 0;
}

template <typename T>
void DeleteArray(intptr_t& Word) {
  delete[] MessagePointer<T>(Word);
  Word = 0;
}

// For error texts: a word may be a pointer, a count or unset, so it is printed as a plain number
// and never followed.
std::string WordText(intptr_t Word) { return Word == 0 ? std::string("NULL") : std::to_string(Word); }

// The registered ways of freeing and counting, by type.
// Constant-initialised: parts register before main.
constexpr int MESSAGE_TYPE_LIMIT = MSG_OPEN_URL + 1;
// Either both members are null (not registered) or both are set. SetMessagePayload enforces this,
// so testing Free alone is enough before calling Bytes.
struct TRegisteredPayload {
  CMessageQueue::TPayloadFree Free;
  CMessageQueue::TPayloadBytes Bytes;
};
// Indexed directly by type: MSG_OPEN_URL is 103, so there are 104 slots, 0 to 103. A type numbered
// higher needs a larger MESSAGE_TYPE_LIMIT, or SetMessagePayload refuses it.
TRegisteredPayload Registered[MESSAGE_TYPE_LIMIT] = {};

const TRegisteredPayload* RegisteredPayload(int Type) {
  if (Type < 0 || Type >= MESSAGE_TYPE_LIMIT || Registered[Type].Free == nullptr) return nullptr;
  return &Registered[Type];
}

// The heap bytes of a record of T that a word points to, with what
// T's own members hold (Members), and of a text.
template <typename T>
size_t RecordBytes(intptr_t Word, size_t (*Members)(const T&) = nullptr) {
  const T* Record = MessagePointer<const T>(Word);
  if (Record == nullptr) return 0;
  return HeapBlockBytes(sizeof(T)) + (Members != nullptr ? Members(*Record) : 0);
}

size_t TextBytes(intptr_t Word) {
  const char* Text = MessagePointer<const char>(Word);
  return Text != nullptr ? HeapBlockBytes(std::strlen(Text) + 1) : 0;
}

template <typename T>
size_t ArrayBytes(intptr_t Word, intptr_t Count) {
  // Count is tested before the cast, since a negative one would turn into a huge size_t.
  return Word != 0 && Count > 0 ? HeapBlockBytes(size_t(Count) * sizeof(T)) : 0;
}

size_t OfferBytes(const std::vector<TOutfitData::TOffer>& Offers) {
  size_t Bytes = VectorHeapBytes(Offers);
  for (const TOutfitData::TOffer& Offer : Offers) Bytes += StringHeapBytes(Offer.Name);
  return Bytes;
}

size_t EntryBytes(const std::vector<TServerModalDialogData::TEntry>& Entries) {
  size_t Bytes = VectorHeapBytes(Entries);
  for (const TServerModalDialogData::TEntry& Entry : Entries) Bytes += StringHeapBytes(Entry.Text);
  return Bytes;
}

// What the table's types own, as FreeMessageData frees it.
size_t TablePayloadBytes(const CMessageQueue::TMessageData& M) {
  // Each case must read the same words as the same types as its counterpart in FreeMessageData; a
  // change to one switch belongs in the other too, or the held bytes no longer describe what gets
  // freed.
  switch (M.Type) {
    case MSG_MESSAGE_BOX:
    case MSG_FORMATTED_MESSAGE_BOX:
    case MSG_OPEN_PRIVATE_CHANNEL: return TextBytes(M.Data2);
    case MSG_LOGIN_WAIT:
      return RecordBytes<TLoginWaitData>(M.Data1, [](const TLoginWaitData& R) { return StringHeapBytes(R.Text); });
    case MSG_EDIT_TEXT_DIALOG:
      return RecordBytes<TEditTextData>(M.Data1, [](const TEditTextData& R) {
        return TextBytes(MessageWord(R.Text)) + TextBytes(MessageWord(R.Author)) + TextBytes(MessageWord(R.Date));
      });
    case MSG_EDIT_LIST_DIALOG:
      return RecordBytes<TEditListData>(M.Data1, [](const TEditListData& R) { return TextBytes(MessageWord(R.Text)); });
    case MSG_SELECT_OUTFIT_DIALOG:
      return RecordBytes<TOutfitData>(
          M.Data1, [](const TOutfitData& R) { return OfferBytes(R.Outfits) + OfferBytes(R.Mounts); });
    case MSG_CHANNEL_DIALOG: {
      // The ids after their count, and a name slot for each.
      const int* Ids = MessagePointer<const int>(M.Data1);
      // Ids[0] is the number of ids after it. With 3, the blocks are 4 ints and 3 name slots; with
      // 0, or a negative number raised to 0, one int remains and no names. A null Data1 makes both
      // sizes 0.
      const intptr_t Count = Ids != nullptr ? std::max(Ids[0], 0) : 0;
      return ArrayBytes<int>(M.Data1, Count + 1) + ArrayBytes<char>(M.Data2, Count * CHANNEL_LIST_NAME_SIZE);
    }
    case MSG_ADD_VIP_NAME:
    case MSG_REMOVE_VIP_NAME:
    case MSG_SIMPLE_EDIT_TEXT_DIALOG:
    case MSG_OPEN_URL:
    case MSG_REMOVE_HOTKEY_PRESET_DIALOG: return TextBytes(M.Data1);
    case MSG_BUG_REPORT_DIALOG:
      return RecordBytes<TCoordinate>(M.Data1) + RecordBytes<TBugReportText>(M.Data2, [](const TBugReportText& R) {
               return StringHeapBytes(R.Speaker) + StringHeapBytes(R.Text);
             });
    case MSG_SET_AUTOMAP_MARK_DIALOG: return RecordBytes<TCoordinate>(M.Data1);
    case MSG_CLONE_HOTKEY_PRESET_DIALOG:
      return RecordBytes<std::vector<THotkey>>(M.Data1,
                                               [](const std::vector<THotkey>& R) { return VectorHeapBytes(R); });
    case MSG_EDIT_AUTOMAP_MARK_DIALOG: return RecordBytes<TCoordinate>(M.Data1) + RecordBytes<TAutomapMarker>(M.Data2);
    case MSG_SURVEY_INVITATION_DIALOG:
      return RecordBytes<TSurveyInvitationData>(
          M.Data1, [](const TSurveyInvitationData& R) { return StringHeapBytes(R.Text) + StringHeapBytes(R.Link); });
    // Data1 is the number of wares here, not a pointer.
    case MSG_NPC_TRADE_OPEN: return ArrayBytes<TNPCWare>(M.Data2, M.Data1);
    case MSG_NPC_TRADE_GOODS: {
      const TNPCGoodsData* Goods = MessagePointer<const TNPCGoodsData>(M.Data1);
      // The length of the goods array is known only from the record in Data1, so without that
      // record the array counts as 0.
      return RecordBytes<TNPCGoodsData>(M.Data1) + ArrayBytes<TNPCGood>(M.Data2, Goods != nullptr ? Goods->Count : 0);
    }
    case MSG_REPORT_DIALOG: return RecordBytes<TReportData>(M.Data2);
    case MSG_SERVER_MODAL_DIALOG:
      return RecordBytes<TServerModalDialogData>(M.Data1, [](const TServerModalDialogData& R) {
        return StringHeapBytes(R.Title) + StringHeapBytes(R.Message) + EntryBytes(R.Buttons) + EntryBytes(R.Choices);
      });
    case MSG_AUTOMAP_CONTEXT_MENU: return RecordBytes<TAutomapContextData>(M.Data1);
    default: return 0;
  }
}

}  // namespace

// The registration is looked up when a message is measured and again when it is freed, so it has
// to be in place before the first message of its type is queued and stay until the last one is
// freed.
void SetMessagePayload(int Type, CMessageQueue::TPayloadFree Free, CMessageQueue::TPayloadBytes Bytes) {
  ORVEK_CHECK1(Type >= 0 && Type < MESSAGE_TYPE_LIMIT, Type);
  ORVEK_CHECK1((Free == nullptr) == (Bytes == nullptr), Type);
  Registered[Type] = {Free, Bytes};
}

size_t MessageHeapBytes(const CMessageQueue::TMessageData& Message) {
  const TRegisteredPayload* Payload = RegisteredPayload(Message.Type);
  const size_t Owned = Payload != nullptr ? Payload->Bytes(Message) : TablePayloadBytes(Message);
  // The record, and the queue's entry for it (its two words).
  return HeapBlockBytes(sizeof(CMessageQueue::TMessageData)) + 2 * sizeof(void*) + Owned;
}

intptr_t MessageText(std::string_view Text) {
  // string_view::copy writes no terminator, hence the extra byte. An empty text still gives a
  // one-byte array and a word other than 0. The array form has to match the delete[] in
  // FreeMessageText.
  char* Copy = new char[Text.size() + 1];
  Text.copy(Copy, Text.size());
  Copy[Text.size()] = 0;
  return MessageWord(Copy);
}

// The result points into the message's own array and is valid only until that payload is freed.
const char* MessageTextOf(intptr_t Word) {
  const char* Text = MessagePointer<const char>(Word);
  return Text != nullptr ? Text : "";
}

void FreeMessageText(intptr_t& Word) { DeleteArray<char>(Word); }

// Caption is kept as a bare pointer and not freed, so it has to outlive the message, as a string
// literal does; Text is copied and may go at once.
CMessageQueue::TMessageData MessageBoxMessage(const char* Caption, std::string_view Text) {
  return {MSG_MESSAGE_BOX, MessageWord(Caption), MessageText(Text)};
}

// What each type owns; a word of 0 is skipped. Types not listed and not
// registered own nothing.
void CMessageQueue::TMessageData::FreeMessageData() {
  // Copied first because the deletes below set the words to 0, and the error text is to show what
  // they held.
  const int FreedType = Type;
  const intptr_t Word1 = Data1;
  const intptr_t Word2 = Data2;
  try {
    if (const TRegisteredPayload* Payload = RegisteredPayload(Type)) {
      Payload->Free(*this);
      return;
    }
    switch (Type) {
      case MSG_MESSAGE_BOX:
      case MSG_FORMATTED_MESSAGE_BOX:
      case MSG_OPEN_PRIVATE_CHANNEL:
        FreeMessageText(Data2);  // Data1 of a message box is a constant caption
        break;
      case MSG_LOGIN_WAIT: DeleteRecord<TLoginWaitData>(Data1); break;
      case MSG_EDIT_TEXT_DIALOG: DeleteRecord<TEditTextData>(Data1); break;
      case MSG_EDIT_LIST_DIALOG: DeleteRecord<TEditListData>(Data1); break;
      case MSG_SELECT_OUTFIT_DIALOG: DeleteRecord<TOutfitData>(Data1); break;
      case MSG_CHANNEL_DIALOG:
        DeleteArray<int>(Data1);
        DeleteArray<char>(Data2);
        break;
      case MSG_ADD_VIP_NAME:
      case MSG_REMOVE_VIP_NAME:
      case MSG_SIMPLE_EDIT_TEXT_DIALOG: FreeMessageText(Data1); break;
      case MSG_BUG_REPORT_DIALOG:
        DeleteRecord<TCoordinate>(Data1);
        DeleteRecord<TBugReportText>(Data2);
        break;
      case MSG_SET_AUTOMAP_MARK_DIALOG: DeleteRecord<TCoordinate>(Data1); break;
      case MSG_OPEN_URL:
      case MSG_REMOVE_HOTKEY_PRESET_DIALOG: FreeMessageText(Data1); break;
      case MSG_CLONE_HOTKEY_PRESET_DIALOG: DeleteRecord<std::vector<THotkey>>(Data1); break;
      case MSG_EDIT_AUTOMAP_MARK_DIALOG:
        DeleteRecord<TCoordinate>(Data1);
        DeleteRecord<TAutomapMarker>(Data2);
        break;
      case MSG_SURVEY_INVITATION_DIALOG: DeleteRecord<TSurveyInvitationData>(Data1); break;
      case MSG_NPC_TRADE_OPEN: DeleteArray<TNPCWare>(Data2); break;
      case MSG_NPC_TRADE_GOODS:
        DeleteRecord<TNPCGoodsData>(Data1);
        DeleteArray<TNPCGood>(Data2);
        break;
      case MSG_REPORT_DIALOG: DeleteRecord<TReportData>(Data2); break;
      case MSG_SERVER_MODAL_DIALOG: DeleteRecord<TServerModalDialogData>(Data1); break;
      case MSG_AUTOMAP_CONTEXT_MENU: DeleteRecord<TAutomapContextData>(Data1); break;
      default: break;
    }
  } catch (PROGRAM_ERROR) {
    // Passed on as it is; only a TMyException gets the message's type and words added, with the
    // first error handed along.
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__,
                       "failed to clear messages (Type: " + std::to_string(FreedType) + " Data1: " + WordText(Word1) +
                           " Data2: " + WordText(Word2) + ")",
                       "", 0, "", 0, Error);
  }
}

// FreeMessageData skips a word of 0, so what is cleared here stays alive for its new owner. It has
// to run before FreeMessageData; without a new owner the payload would be lost.
void CMessageQueue::TMessageData::DetachMessageData() {
  switch (Type) {
    case MSG_SET_AUTOMAP_MARK_DIALOG:
    case MSG_SHOW_NPC_CHANNEL:
    case MSG_SERVER_MODAL_DIALOG:
    case MSG_SERVER_MODAL_DIALOG_END:
    case MSG_AUTOMAP_CONTEXT_MENU: Data1 = 0; break;
    case MSG_EDIT_AUTOMAP_MARK_DIALOG:
      Data1 = 0;
      Data2 = 0;
      break;
    case MSG_NPC_TRADE_OPEN:
    case MSG_NPC_TRADE_GOODS:
    // For the trade types only the array moves on: Data1 is the count in MSG_NPC_TRADE_OPEN, and
    // in MSG_NPC_TRADE_GOODS a record that FreeMessageData still deletes.
    case MSG_REPORT_DIALOG: Data2 = 0; break;
    default: break;
  }
}

CMessageQueue::~CMessageQueue() {
  // Freeing a payload may throw, and an exception that leaves a destructor would terminate the
  // program.
  try {
    ClearMessages();
  } catch (...) {
    // At exit there is nobody left to tell; the rest is left to the system.
  }
}

// The figure is stored with the entry so that take subtracts exactly what was added, even if the
// payload changes while queued. The record copies the words, not the payloads: from here on the
// queue's copy owns them.
CMessageQueue::TQueued CMessageQueue::make(const TMessageData& Message) {
  const size_t Bytes = MessageHeapBytes(Message);
  TQueued Queued{new TMessageData(Message), Bytes};
  m_HeldBytes += Bytes;
  return Queued;
}

// Position is read before the erase, which invalidates it. The record passes to the caller with
// its payloads untouched.
CMessageQueue::TMessageData* CMessageQueue::take(std::deque<TQueued>::iterator Position) {
  TMessageData* Message = Position->Message;
  m_HeldBytes -= Position->Bytes;
  m_Queue.erase(Position);
  return Message;
}

void CMessageQueue::PushMessage(TMessageData Message) { m_Queue.push_back(make(Message)); }

void CMessageQueue::PushMessageFront(TMessageData Message) { m_Queue.push_front(make(Message)); }

void CMessageQueue::InsertMessage(const TPredicate& Predicate, TMessageData Message) {
  auto Position = m_Queue.begin();
  while (Position != m_Queue.end() && !Predicate(Position->Message)) ++Position;
  // make does not touch m_Queue, so Position still holds. When nothing matched it is end(), and
  // this appends.
  m_Queue.insert(Position, make(Message));
}

bool CMessageQueue::ContainsMessage(const TPredicate& Predicate) const {
  for (const TQueued& Queued : m_Queue) {
    if (Predicate(Queued.Message)) return true;
  }
  return false;
}

CMessageQueue::TMessageData* CMessageQueue::PopMessage() {
  ORVEK_CHECK(m_Queue.empty() == false);
  return take(m_Queue.begin());
}

CMessageQueue::TMessageData* CMessageQueue::GetFirstMessage() {
  ORVEK_CHECK(m_Queue.empty() == false);
  // The queue still owns the record; the pointer is good only until that message is taken or
  // removed.
  return m_Queue.front().Message;
}

size_t CMessageQueue::GetFirstMessageBytes() const {
  ORVEK_CHECK(m_Queue.empty() == false);
  return m_Queue.front().Bytes;
}

void FreeTakenMessage(CMessageQueue::TMessageData* Message) {
  try {
    // The record is deleted even if this throws, and the error goes on to the caller. Message must
    // already be out of its queue, or the entry would point to a deleted record.
    Message->FreeMessageData();
  } catch (...) {
    delete Message;
    throw;
  }
  delete Message;
}

void CMessageQueue::RemoveMessages(const TPredicate& Predicate) {
  // Goes by index because erasing invalidates the deque's iterators. After a removal i stays, as
  // the next message moves into its place: in A B C with B removed at 1, C is looked at next, also
  // at 1.
  for (size_t i = 0; i < m_Queue.size();) {
    if (!Predicate(m_Queue[i].Message)) {
      ++i;
      continue;
    }
    FreeTakenMessage(take(m_Queue.begin() + std::ptrdiff_t(i)));
  }
}

// Each message leaves the queue before it is freed, so if freeing throws, the others are still
// queued and the byte count still fits them.
void CMessageQueue::ClearMessages() {
  while (!m_Queue.empty()) FreeTakenMessage(take(m_Queue.begin()));
}

#include "protocol/MessageQueue.h"

#include <string>
#include <vector>

#include "protocol/Connection.h"
#include "protocol/MessagePayloads.h"
#include "support/Hotkeys.h"
#include "support/MyException.h"

CMessageQueue GUIMessageQueue;

namespace {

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

std::string WordText(intptr_t Word) { return Word == 0 ? std::string("NULL") : std::to_string(Word); }

// The registered ways of freeing, by type. Constant-initialised: parts
// register before main.
constexpr int MESSAGE_TYPE_LIMIT = MSG_OPEN_URL + 1;
CMessageQueue::TPayloadFree PayloadFrees[MESSAGE_TYPE_LIMIT] = {};

}  // namespace

void SetMessagePayloadFree(int Type, CMessageQueue::TPayloadFree Free) {
  ORVEK_CHECK1(Type >= 0 && Type < MESSAGE_TYPE_LIMIT, Type);
  PayloadFrees[Type] = Free;
}

intptr_t MessageText(std::string_view Text) {
  char* Copy = new char[Text.size() + 1];
  Text.copy(Copy, Text.size());
  Copy[Text.size()] = 0;
  return MessageWord(Copy);
}

const char* MessageTextOf(intptr_t Word) {
  const char* Text = MessagePointer<const char>(Word);
  return Text != nullptr ? Text : "";
}

void FreeMessageText(intptr_t& Word) { DeleteArray<char>(Word); }

CMessageQueue::TMessageData MessageBoxMessage(const char* Caption, std::string_view Text) {
  return {MSG_MESSAGE_BOX, MessageWord(Caption), MessageText(Text)};
}

// What each type owns; a word of 0 is skipped. Types not listed and not
// registered own nothing.
void CMessageQueue::TMessageData::FreeMessageData() {
  const int FreedType = Type;
  const intptr_t Word1 = Data1;
  const intptr_t Word2 = Data2;
  try {
    if (Type >= 0 && Type < MESSAGE_TYPE_LIMIT && PayloadFrees[Type] != nullptr) {
      PayloadFrees[Type](*this);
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
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__,
                       "failed to clear messages (Type: " + std::to_string(FreedType) + " Data1: " + WordText(Word1) +
                           " Data2: " + WordText(Word2) + ")",
                       "", 0, "", 0, Error);
  }
}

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
    case MSG_REPORT_DIALOG: Data2 = 0; break;
    default: break;
  }
}

CMessageQueue::~CMessageQueue() {
  try {
    ClearMessages();
  } catch (...) {
    // At exit there is nobody left to tell; the rest is left to the system.
  }
}

void CMessageQueue::PushMessage(TMessageData Message) { m_Queue.push_back(new TMessageData(Message)); }

void CMessageQueue::PushMessageFront(TMessageData Message) { m_Queue.push_front(new TMessageData(Message)); }

void CMessageQueue::InsertMessage(const TPredicate& Predicate, TMessageData Message) {
  auto Position = m_Queue.begin();
  while (Position != m_Queue.end() && !Predicate(*Position)) ++Position;
  m_Queue.insert(Position, new TMessageData(Message));
}

bool CMessageQueue::ContainsMessage(const TPredicate& Predicate) const {
  for (const TMessageData* Message : m_Queue) {
    if (Predicate(Message)) return true;
  }
  return false;
}

CMessageQueue::TMessageData* CMessageQueue::PopMessage() {
  ORVEK_CHECK(m_Queue.empty() == false);
  TMessageData* Message = m_Queue.front();
  m_Queue.pop_front();
  return Message;
}

CMessageQueue::TMessageData* CMessageQueue::GetFirstMessage() {
  ORVEK_CHECK(m_Queue.empty() == false);
  return m_Queue.front();
}

void CMessageQueue::RemoveMessages(const TPredicate& Predicate) {
  for (auto Position = m_Queue.begin(); Position != m_Queue.end();) {
    TMessageData* Message = *Position;
    if (!Predicate(Message)) {
      ++Position;
      continue;
    }
    Position = m_Queue.erase(Position);
    try {
      Message->FreeMessageData();
    } catch (...) {
      delete Message;
      throw;
    }
    delete Message;
  }
}

void CMessageQueue::ClearMessages() {
  while (!m_Queue.empty()) {
    TMessageData* Message = m_Queue.front();
    m_Queue.pop_front();
    try {
      Message->FreeMessageData();
    } catch (...) {
      delete Message;
      throw;
    }
    delete Message;
  }
}

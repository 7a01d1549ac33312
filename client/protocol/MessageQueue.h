// The GUI message queue: any part of the program that needs a dialog, a
// window change or an action that must not run inside the current call posts
// a message here; the controller's message pump takes them one at a time on
// the GUI thread. A message is a type and two pointer-sized data words; when
// a word points to a payload, the poster allocated it with new (or new[] for
// texts and arrays) and the message owns it until the pump has handled it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

// The message types the pump knows.
enum EMessageType : int {
  MSG_MESSAGE_BOX = 1,
  MSG_FORMATTED_MESSAGE_BOX = 2,
  MSG_CONNECTING_LOGIN = 3,
  MSG_CONNECTING_GAME = 4,
  MSG_CONNECTION_LOST = 5,
  MSG_LOGIN_WAIT = 6,
  MSG_CONFIRM_LEAVE_GAME = 7,
  MSG_EXIT_DIALOG = 8,
  MSG_ENTER_GAME_DIALOG = 9,
  MSG_WAIT_CHARACTER_LIST = 10,
  MSG_SELECT_CHARACTER_DIALOG = 11,
  MSG_DEATH_DIALOG = 12,
  MSG_LINK_COPY_WARNING = 13,
  MSG_ACCOUNT_DATA_WARNING = 14,
  MSG_MOVE_OBJECTS_DIALOG = 15,
  MSG_EDIT_TEXT_DIALOG = 16,
  MSG_EDIT_LIST_DIALOG = 17,
  MSG_SELECT_OUTFIT_DIALOG = 18,
  MSG_SHOW_PREMIUM_WIDGET = 19,
  MSG_HIDE_PREMIUM_WIDGET = 20,
  MSG_BUG_REPORT_DIALOG = 21,
  MSG_CHANNEL_DIALOG = 22,
  MSG_INVITE_TO_CHANNEL_DIALOG = 23,
  MSG_EXCLUDE_FROM_CHANNEL_DIALOG = 24,
  MSG_IGNORE_LIST_DIALOG = 25,
  MSG_ADD_VIP_DIALOG = 26,
  MSG_EDIT_VIP_DIALOG = 27,
  MSG_ADD_VIP_NAME = 28,
  MSG_REMOVE_VIP_NAME = 29,
  MSG_QUEST_LOG_DIALOG = 30,
  MSG_QUEST_LINE_DIALOG = 31,
  MSG_WEBSITE_INFO = 32,
  MSG_SET_AUTOMAP_MARK_DIALOG = 33,
  MSG_EDIT_AUTOMAP_MARK_DIALOG = 34,
  MSG_HELP_MENU = 35,
  MSG_TUTORIAL_HINTS_MENU = 36,
  MSG_OPTIONS_MENU = 37,
  MSG_GRAPHICS_OPTIONS_DIALOG = 38,
  MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG = 39,
  MSG_CONSOLE_OPTIONS_DIALOG = 40,
  MSG_HOTKEY_OPTIONS_DIALOG = 41,
  MSG_CLONE_HOTKEY_PRESET_DIALOG = 42,
  MSG_REMOVE_HOTKEY_PRESET_DIALOG = 43,
  MSG_GENERAL_OPTIONS_DIALOG = 44,
  MSG_MESSAGE_OF_THE_DAY = 45,
  MSG_SURVEY_INVITATION_DIALOG = 46,
  MSG_EXPORT_DATA_DIALOG = 47,
  MSG_EXPORT_DATA = 48,
  MSG_EXPORT_SUCCESSFUL = 49,
  MSG_DOWNLOAD_DIALOG = 50,
  MSG_ERROR_REPORT_DIALOG = 51,
  MSG_START_USE_WITH = 52,
  MSG_START_TRADE_WITH = 53,
  MSG_START_LENS_HELP = 54,
  MSG_NPC_MESSAGE_TICK = 55,
  MSG_OPEN_PRIVATE_CHANNEL = 56,
  MSG_OPEN_CHANNEL = 57,
  MSG_OPEN_OWN_CHANNEL = 58,
  MSG_OPEN_NPC_CHANNEL = 59,
  MSG_SHOW_NPC_CHANNEL = 60,
  MSG_SHOW_SERVER_LOG_TAB = 61,
  MSG_SHOW_DEFAULT_TAB = 62,
  MSG_SIMPLE_EDIT_TEXT_DIALOG = 63,
  MSG_NPC_TRADE_OPEN = 64,
  MSG_NPC_TRADE_GOODS = 65,
  MSG_NPC_TRADE_REFRESH = 66,
  MSG_NPC_TRADE_CLOSE = 67,
  MSG_REARRANGE_SIDE_PANEL = 68,
  MSG_TUTORIAL_HINT = 69,
  MSG_REPORT_DIALOG = 70,
  MSG_MARKET_DIALOG = 71,
  MSG_MARKET_OWN_OFFERS_DIALOG = 72,
  MSG_SERVER_MODAL_DIALOG = 73,
  MSG_SERVER_MODAL_DIALOG_END = 74,
  MSG_STORE_DIALOG = 75,
  MSG_TOKEN_DIALOG = 76,
  MSG_CLIENT_UPDATE_NOTICE = 77,
  MSG_INSTALLER_DOWNLOAD_DIALOG = 78,
  MSG_PREY_DIALOG = 79,
  MSG_IMBUING_DIALOG = 80,
  MSG_OBJECT_CONTEXT_MENU = 81,
  MSG_ATTACK_CONTEXT_MENU = 82,
  MSG_VIP_CONTEXT_MENU = 83,
  MSG_CONSOLE_CONTEXT_MENU = 84,
  MSG_CONSOLE_TAB_CONTEXT_MENU = 85,
  MSG_EDIT_CONTEXT_MENU = 86,
  MSG_AUTOMAP_CONTEXT_MENU = 87,
  MSG_SKILLS_CONTEXT_MENU = 88,
  MSG_WARES_CONTEXT_MENU = 89,
  MSG_CONNECT_LOGIN_SERVER = 90,
  MSG_CONNECT_GAME_SERVER = 91,
  MSG_RECONNECT_LOGIN_SERVER = 92,
  MSG_WAIT_FOR_DISCONNECT = 93,
  MSG_INSTALL_OBJECT_TYPE_FILE = 94,
  MSG_INSTALL_SPRITE_FILE = 95,
  MSG_INSTALL_PICTURE_FILE = 96,
  MSG_RELOAD_OBJECT_TYPES = 97,
  MSG_RELOAD_SPRITES = 98,
  MSG_RELOAD_PICTURES = 99,
  MSG_PATCH_AND_RESTART = 100,
  MSG_EXIT_FOR_PATCH = 101,
  MSG_EXIT_CLIENT = 102,
  MSG_OPEN_URL = 103,
};

class CMessageQueue {
 public:
  struct TMessageData {
    int Type;
    intptr_t Data1;
    intptr_t Data2;

    // Frees the payloads this type owns (as its part registered them, else
    // the table in MessageQueue.cpp); the record itself stays.
    void FreeMessageData();
    // Forgets (sets to 0) the payloads that the handler of this type hands on
    // to a dialog or window; called only when a window took them.
    void DetachMessageData();
  };
  using TPredicate = std::function<bool(const TMessageData*)>;
  // Frees what a message of one type owns and sets the freed words to 0.
  using TPayloadFree = void (*)(TMessageData& Message);
  // The heap bytes that what a message of one type owns takes.
  using TPayloadBytes = size_t (*)(const TMessageData& Message);

  CMessageQueue() = default;
  // Clears the queue, freeing every payload.
  virtual ~CMessageQueue();
  CMessageQueue(const CMessageQueue&) = delete;
  CMessageQueue& operator=(const CMessageQueue&) = delete;

  void PushMessage(TMessageData Message);
  void PushMessageFront(TMessageData Message);
  // Before the first message for which Predicate is true, else at the back.
  void InsertMessage(const TPredicate& Predicate, TMessageData Message);
  bool ContainsMessage(const TPredicate& Predicate) const;
  // Removes and frees every message for which Predicate is true; the others
  // keep their order.
  void RemoveMessages(const TPredicate& Predicate);
  // Removes the front record; the caller owns it (and frees it with delete
  // after DetachMessageData and FreeMessageData).
  TMessageData* PopMessage();
  TMessageData* GetFirstMessage();
  // The heap bytes of the front message (as GetHeldBytes counts them).
  size_t GetFirstMessageBytes() const;
  size_t GetMessageCount() const { return m_Queue.size(); }
  bool IsEmpty() const { return m_Queue.empty(); }
  // The heap bytes the queued messages hold: their records and what they
  // own (MessageHeapBytes of each, taken when it was queued).
  size_t GetHeldBytes() const { return m_HeldBytes; }
  // Frees every message with its payloads.
  void ClearMessages();

 private:
  struct TQueued {
    TMessageData* Message;
    size_t Bytes;
  };
  TQueued make(const TMessageData& Message);
  TMessageData* take(std::deque<TQueued>::iterator Position);

  std::deque<TQueued> m_Queue;
  size_t m_HeldBytes = 0;
};

// The program's one queue.
extern CMessageQueue GUIMessageQueue;

// Frees a message taken from a queue: its payloads, then its record.
void FreeTakenMessage(CMessageQueue::TMessageData* Message);

// How the payloads of a message type are freed and what they take on the
// heap, registered by the part whose records they are (chat's channel
// records and buffers), in place of the queue's own table; nulls give the
// type back to the table. Type is one of EMessageType.
void SetMessagePayload(int Type, CMessageQueue::TPayloadFree Free, CMessageQueue::TPayloadBytes Bytes);

// The heap bytes of a message queued: its record, its place in the queue and
// the blocks of the payloads it owns (not what it only points to, such as the
// console's buffers).
size_t MessageHeapBytes(const CMessageQueue::TMessageData& Message);

// The packet dispatch refuses server input that leaves more messages queued,
// or queued messages that hold more heap bytes (they wait while a modal
// dialog is open, as long as the server keeps its own dialog open): a
// payload may hold many times its bytes on the wire, a name of 2 bytes a
// string of 32.
constexpr size_t GUI_MESSAGE_LIMIT = 2000;
constexpr size_t GUI_MESSAGE_BYTES_LIMIT = size_t{16} << 20;

// Data words from pointers and back.
template <typename T>
intptr_t MessageWord(T* Pointer) {
  return reinterpret_cast<intptr_t>(Pointer);
}
template <typename T>
T* MessagePointer(intptr_t Word) {
  return reinterpret_cast<T*>(Word);
}

// Texts that a message owns. MessageText makes a word that owns a copy of
// Text (new[]); put it into the message in the push call itself. A text that
// is already a new[] array (read from a packet) may be handed over as it is.
// The handler reads a text word with MessageTextOf ("" for a word of 0), and
// FreeMessageData frees it with FreeMessageText.
intptr_t MessageText(std::string_view Text);
const char* MessageTextOf(intptr_t Word);
void FreeMessageText(intptr_t& Word);
// A message box (MSG_MESSAGE_BOX) with a constant caption and its own copy of
// Text.
CMessageQueue::TMessageData MessageBoxMessage(const char* Caption, std::string_view Text);

/*
 * Checks who owns a message's payloads, how many heap bytes the queue says it holds and in which
 * order messages come out. The global operators new and delete are replaced by versions that
 * record what a thread allocates while a TScope lives on it, so a test can ask what is still live,
 * how large it is and whether new[] was met by delete[]. The builders make messages with fresh
 * payloads, which a test then has to queue or free. Scope matters throughout: what should not be
 * counted is created before the TScope or destroyed before the count is read.
 */
#include "protocol/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "chat/Talk.h"
#include "protocol/Connection.h"
#include "protocol/MessagePayloads.h"
#include "support/HeapBytes.h"
#include "support/MyException.h"

// A counting allocator for this test program: while a thread counts, every
// allocation it makes is recorded with its form (single or array) and size,
// and every release is checked against that record.
namespace counting {

// The form is kept because releasing a new[] block with plain delete is undefined behaviour that
// may go unnoticed; Release compares the two.
struct TAllocation {
  bool Array;
  size_t Size;
};

// Live maps each recorded pointer to its form and size until it is released, and Mismatches counts
// releases in the wrong form. One ledger serves all threads, hence Lock.
struct TLedger {
  std::mutex Lock;
  std::unordered_map<void*, TAllocation> Live;
  long Allocations = 0;
  long Releases = 0;
  long Mismatches = 0;
};

TLedger& Ledger() {
  static TLedger* Instance = new TLedger;  // never destroyed: used until the very end
  return *Instance;
}

// Per thread, so that what other threads allocate during a test does not reach the ledger.
thread_local bool Counting = false;
// Set while the ledger itself is at work. Its map gets and frees its nodes through the replaced
// operators, which would otherwise enter the ledger again and lock a mutex this thread already
// holds.
thread_local bool Inside = false;

void* Allocate(size_t Size, bool Array) {
  // malloc(0) may return null, which operator new must not, so one byte is asked for; the ledger
  // still records the size requested.
  void* Pointer = std::malloc(Size == 0 ? 1 : Size);
  if (Pointer == nullptr) throw std::bad_alloc();
  if (Counting && !Inside) {
    Inside = true;
    {
      std::lock_guard<std::mutex> Guard(Ledger().Lock);
      Ledger().Live[Pointer] = {Array, Size};
      ++Ledger().Allocations;
    }
    Inside = false;
  }
  return Pointer;
}

void Release(void* Pointer, bool Array) {
  if (Pointer == nullptr) return;
  // Counting is not asked here: a block recorded within a TScope is still struck off when it is
  // released after the scope or by another thread. Pointers the ledger does not know are just
  // freed.
  if (!Inside) {
    Inside = true;
    {
      std::lock_guard<std::mutex> Guard(Ledger().Lock);
      auto It = Ledger().Live.find(Pointer);
      if (It != Ledger().Live.end()) {
        if (It->second.Array != Array) ++Ledger().Mismatches;
        // Struck off before std::free, because a freed address may be handed out again at once and
        // recorded by another thread as a new block.
        Ledger().Live.erase(It);
        ++Ledger().Releases;
      }
    }
    Inside = false;
  }
  std::free(Pointer);
}

// Counts the allocations of this thread while it lives.
class TScope {
 public:
  TScope() {
    Inside = true;  // the ledger's own releases are not counted
    {
      std::lock_guard<std::mutex> Guard(Ledger().Lock);
      // There is one ledger for all scopes and a new scope wipes it, so scopes must not be nested
      // or overlap.
      Ledger().Live.clear();
      Ledger().Allocations = Ledger().Releases = Ledger().Mismatches = 0;
    }
    Inside = false;
    Counting = true;
  }
  ~TScope() { Counting = false; }
  // The readers take the lock without setting Inside, so nothing done under it may allocate or
  // release through the replaced operators; that would lock the mutex twice.
  long Live() {
    std::lock_guard<std::mutex> Guard(Ledger().Lock);
    return static_cast<long>(Ledger().Live.size());
  }
  long Mismatches() {
    std::lock_guard<std::mutex> Guard(Ledger().Lock);
    return Ledger().Mismatches;
  }
  // What the live allocations take as the heap holds them.
  size_t LiveHeapBytes() {
    std::lock_guard<std::mutex> Guard(Ledger().Lock);
    size_t Bytes = 0;
    // HeapBlockBytes is also the measure that MessageHeapBytes uses, so the two totals can be
    // compared exactly.
    for (const auto& Entry : Ledger().Live) Bytes += HeapBlockBytes(Entry.second.Size);
    return Bytes;
  }
};

}  // namespace counting

void* operator new(size_t Size) { return counting::Allocate(Size, false); }
void* operator new[](size_t Size) { return counting::Allocate(Size, true); }
void operator delete(void* Pointer) noexcept { counting::Release(Pointer, false); }
void operator delete[](void* Pointer) noexcept { counting::Release(Pointer, true); }
void operator delete(void* Pointer, size_t) noexcept { counting::Release(Pointer, false); }
void operator delete[](void* Pointer, size_t) noexcept { counting::Release(Pointer, true); }
// Every other form goes through the same ledger, so that no pair is split
// between this allocator and the runtime's.
void* operator new(size_t Size, const std::nothrow_t&) noexcept {
  // Allocate reports failure with bad_alloc, which must not leave a noexcept function; callers of
  // this form expect null.
  try {
    return counting::Allocate(Size, false);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t Size, const std::nothrow_t&) noexcept {
  try {
    return counting::Allocate(Size, true);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* Pointer, const std::nothrow_t&) noexcept { counting::Release(Pointer, false); }
void operator delete[](void* Pointer, const std::nothrow_t&) noexcept { counting::Release(Pointer, true); }

namespace {

using TMessage = CMessageQueue::TMessageData;

// Made with new[] as MessageText does it, to fit a release with delete[].
char* NewText(const char* Text) {
  char* Copy = new char[std::strlen(Text) + 1];
  std::strcpy(Copy, Text);
  return Copy;
}

// A channel's text buffer belongs to the console, not to the message.
CTextBuffer ConsoleBuffer(TALK_CHANNEL_CALL);

// One message of every owning type, with its payloads.
std::vector<TMessage> EveryOwningMessage() {
  // Each call allocates everything anew, so the caller has to queue or free each message returned,
  // and not both.
  auto* Wait = new TLoginWaitData;
  Wait->Text = "a text long enough to need its own allocation";
  auto* EditText = new TEditTextData;
  EditText->Text = NewText("text");
  EditText->Author = NewText("author");
  EditText->Date = NewText("date");
  auto* EditList = new TEditListData;
  EditList->Text = NewText("list");
  auto* Outfit = new TOutfitData;
  Outfit->Outfits.push_back({128, "Citizen", 0});
  auto* Channel = new TChannelData(7, "Trade", &ConsoleBuffer);
  Channel->m_Participants.push_back("a participant name longer than short strings");
  auto* OwnChannel = new TChannelData(8, "Own", &ConsoleBuffer);
  auto* Reports = new TReportData("Bob", false);
  Reports->createReport();
  auto* Dialog = new TServerModalDialogData;
  Dialog->Buttons.push_back({"Ok", 1});
  // MSG_OPEN_CHANNEL, MSG_OPEN_OWN_CHANNEL and MSG_SHOW_NPC_CHANNEL have no case in the queue's
  // own table, so their payloads are freed only through functions registered with
  // SetMessagePayload. In the MSG_CHANNEL_DIALOG row a count of 2 goes with two ids and 60
  // characters, 30 for each name. The last row checks that a text word of 0 is skipped.
  return {
      {MSG_MESSAGE_BOX, MessageWord("Caption"), MessageText("box")},
      {MSG_FORMATTED_MESSAGE_BOX, MessageWord("Caption"), MessageText("formatted")},
      {MSG_LOGIN_WAIT, MessageWord(Wait), 0},
      {MSG_EDIT_TEXT_DIALOG, MessageWord(EditText), 0},
      {MSG_EDIT_LIST_DIALOG, MessageWord(EditList), 0},
      {MSG_SELECT_OUTFIT_DIALOG, MessageWord(Outfit), 0},
      {MSG_CHANNEL_DIALOG, MessageWord(new int[3]{2, 4, 5}), MessageWord(new char[60])},
      {MSG_ADD_VIP_NAME, MessageText("name"), 0},
      {MSG_REMOVE_VIP_NAME, MessageText("name"), 0},
      {MSG_SET_AUTOMAP_MARK_DIALOG, MessageWord(new TCoordinate), 0},
      {MSG_EDIT_AUTOMAP_MARK_DIALOG, MessageWord(new TCoordinate), MessageWord(new TAutomapMarker)},
      {MSG_SURVEY_INVITATION_DIALOG, MessageWord(new TSurveyInvitationData), 0},
      {MSG_OPEN_PRIVATE_CHANNEL, 0, MessageText("partner")},
      {MSG_OPEN_CHANNEL, 0, MessageWord(Channel)},
      {MSG_OPEN_OWN_CHANNEL, 0, MessageWord(OwnChannel)},
      {MSG_SHOW_NPC_CHANNEL, MessageWord(OpenChannelBuffer(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID)), 0},
      {MSG_SIMPLE_EDIT_TEXT_DIALOG, MessageText("simple"), 255},
      {MSG_REMOVE_HOTKEY_PRESET_DIALOG, MessageText("preset"), 0},
      {MSG_OPEN_URL, MessageText("https://www.orvek.example/"), 0},
      {MSG_NPC_TRADE_OPEN, 2, MessageWord(new TNPCWare[2])},
      {MSG_NPC_TRADE_GOODS, MessageWord(new TNPCGoodsData), MessageWord(new TNPCGood[3])},
      {MSG_REPORT_DIALOG, 0, MessageWord(Reports)},
      {MSG_SERVER_MODAL_DIALOG, MessageWord(Dialog), 0},
      {MSG_AUTOMAP_CONTEXT_MENU, MessageWord(new TAutomapContextData), 0},
      // Types that own nothing.
      {MSG_SERVER_MODAL_DIALOG_END, 1, 0},
      {MSG_SELECT_CHARACTER_DIALOG, 300, 0},
      {MSG_MESSAGE_BOX, MessageWord("Caption"), 0},
  };
}

TEST(MessageQueue, ClearingFreesEveryPayloadOnceAndInItsForm) {
  counting::TScope Count;
  {
    CMessageQueue Queue;
    for (const auto& Message : EveryOwningMessage()) Queue.PushMessage(Message);
    // Shows that the ledger is really recording; otherwise the zero at the end would prove
    // nothing.
    EXPECT_GT(Count.Live(), 30);
    Queue.ClearMessages();
    EXPECT_TRUE(Queue.IsEmpty());
    for (const auto& Message : EveryOwningMessage()) Queue.PushMessage(Message);
  }  // the destructor clears as well
  // The queue is gone by now, so its own storage has to be released as well as the payloads.
  EXPECT_EQ(Count.Live(), 0);
  EXPECT_EQ(Count.Mismatches(), 0);
}

TEST(MessageQueue, HandledMessagesKeepWhatTheirHandlerTookOver) {
  // The pump's order: pop, handle, detach, free, delete the record.
  struct TKept {
    EMessageType Type;
    int KeptAllocations;  // what a dialog or window now owns (a channel buffer comes with its filter)
  };
  // For MSG_SERVER_MODAL_DIALOG the 2 are the record and its Buttons buffer, as "Ok" fits inside
  // its string; for MSG_EDIT_AUTOMAP_MARK_DIALOG they are the coordinate and the marker. The rows
  // with 0 are types that DetachMessageData leaves alone, so everything they own is freed.
  const TKept Rows[] = {
      {MSG_SET_AUTOMAP_MARK_DIALOG, 1},
      {MSG_EDIT_AUTOMAP_MARK_DIALOG, 2},
      {MSG_SHOW_NPC_CHANNEL, 2},
      {MSG_NPC_TRADE_OPEN, 1},
      {MSG_NPC_TRADE_GOODS, 1},
      {MSG_REPORT_DIALOG, 3},
      {MSG_SERVER_MODAL_DIALOG, 2},
      {MSG_AUTOMAP_CONTEXT_MENU, 1},
      {MSG_LOGIN_WAIT, 0},
      {MSG_MESSAGE_BOX, 0},
      {MSG_OPEN_CHANNEL, 0},
  };
  for (const auto& Row : Rows) {
    counting::TScope Count;
    TMessage* Taken = nullptr;
    {
      CMessageQueue Queue;
      for (auto Message : EveryOwningMessage()) {
        // There are two MSG_MESSAGE_BOX rows, so IsEmpty picks only the first. The other messages
        // are freed at once, which leaves just the chosen one's blocks in the ledger.
        if (Message.Type == Row.Type && Queue.IsEmpty()) {
          Queue.PushMessage(Message);
        } else {
          Message.FreeMessageData();
        }
      }
      ASSERT_EQ(Queue.GetMessageCount(), 1u) << Row.Type;
      Taken = Queue.PopMessage();
    }
    // Copies the words, not the payloads. Compared with Detached below, a word that has become 0
    // is one the handler passed on.
    const TMessage Original = *Taken;
    Taken->DetachMessageData();
    const TMessage Detached = *Taken;
    Taken->FreeMessageData();
    delete Taken;
    // Read after the record is deleted and before Owner frees anything, so only the detached
    // blocks are left.
    const long Kept = Count.Live();
    // The new owner lets go of what it took over.
    TMessage Owner{Original.Type, Detached.Data1 == 0 ? Original.Data1 : 0, Detached.Data2 == 0 ? Original.Data2 : 0};
    // Owner carries just the detached words. For MSG_NPC_TRADE_GOODS that is {65, 0, array}: the
    // goods record already went with Taken, the array goes here, and neither is deleted twice.
    Owner.FreeMessageData();
    EXPECT_EQ(Kept, Row.KeptAllocations) << Row.Type;
    EXPECT_EQ(Count.Live(), 0) << Row.Type;
    EXPECT_EQ(Count.Mismatches(), 0) << Row.Type;
  }
}

// The payloads that server packets fill, with lists and texts long enough to
// take blocks of their own and short ones kept inside their strings: the
// queue holds the heap bytes that building and queueing each one allocated,
// the record included (and its place in the queue), not its bytes on the
// wire.
TEST(MessageQueue, ItHoldsTheHeapBytesOfItsMessages) {
  // Made before counting starts, so it is not counted itself; 300 characters are too many to be
  // kept inside the string object.
  const std::string Long(300, 'x');
  const std::function<TMessage()> Makers[] = {
      [&] { return MessageBoxMessage("Caption", Long); },
      [&] {
        auto* Wait = new TLoginWaitData;
        Wait->Text = Long;
        return TMessage{MSG_LOGIN_WAIT, MessageWord(Wait), 0};
      },
      [&] {
        auto* Record = new TEditTextData;
        Record->Text = NewText(Long.c_str());
        Record->Author = NewText("author");
        Record->Date = NewText("");
        return TMessage{MSG_EDIT_TEXT_DIALOG, MessageWord(Record), 0};
      },
      [&] {
        auto* Record = new TEditListData;
        Record->Text = NewText(Long.c_str());
        return TMessage{MSG_EDIT_LIST_DIALOG, MessageWord(Record), 0};
      },
      [] {
        auto* Outfit = new TOutfitData;
        // Odd entries get a name with a block of its own, even ones a short name, 20 of each.
        // Growing by push_back may leave room for more than 40 offers, and that spare room was
        // allocated too, so it has to be counted.
        for (int i = 0; i < 40; ++i)
          Outfit->Outfits.push_back({1, i % 2 ? "a name longer than a short one" : "Short", 0});
        Outfit->Mounts.push_back({1, "", 0});
        return TMessage{MSG_SELECT_OUTFIT_DIALOG, MessageWord(Outfit), 0};
      },
      [] {
        return TMessage{MSG_CHANNEL_DIALOG, MessageWord(new int[4]{3, 7, 8, 9}), MessageWord(new char[3 * 30])};
      },
      [] {
        // No channels: the array still holds its count, so one int is owned while Data2 stays 0.
        return TMessage{MSG_CHANNEL_DIALOG, MessageWord(new int[1]{0}), 0};
      },
      [&] {
        return TMessage{MSG_ADD_VIP_NAME, MessageText("Tamo"), 0};
      },
      [&] {
        return TMessage{MSG_OPEN_PRIVATE_CHANNEL, 0, MessageText(Long)};
      },
      [&] {
        // 255 is a plain number in Data2 and must be neither measured nor freed.
        return TMessage{MSG_SIMPLE_EDIT_TEXT_DIALOG, MessageText(Long), 255};
      },
      [&] {
        auto* Survey = new TSurveyInvitationData;
        Survey->Text = Long;
        Survey->Link = "https://www.orvek.example/survey";
        return TMessage{MSG_SURVEY_INVITATION_DIALOG, MessageWord(Survey), 0};
      },
      // A thousand empty names: 2 bytes each on the wire, a string each here.
      [&] {
        auto* Channel = new TChannelData(7, "Trade", &ConsoleBuffer);
        for (int i = 0; i < 1000; ++i) Channel->m_Participants.emplace_back();
        Channel->m_InvitedPlayers.push_back(Long);
        return TMessage{MSG_OPEN_CHANNEL, 0, MessageWord(Channel)};
      },
      [] {
        return TMessage{MSG_OPEN_OWN_CHANNEL, 0,
                        MessageWord(new TChannelData(8, "a channel name of length", &ConsoleBuffer))};
      },
      [] {
        return TMessage{MSG_NPC_TRADE_OPEN, 100, MessageWord(new TNPCWare[100])};
      },
      [] {
        auto* Goods = new TNPCGoodsData;
        // Has to match the length of the array, since the queue takes the number of goods from
        // here.
        Goods->Count = 7;
        return TMessage{MSG_NPC_TRADE_GOODS, MessageWord(Goods), MessageWord(new TNPCGood[7])};
      },
      [&] {
        auto* Dialog = new TServerModalDialogData;
        Dialog->Title = "Title";
        Dialog->Message = Long;
        Dialog->Buttons = {{"Ok", 1}, {Long, 2}};
        Dialog->Choices = {{"", 3}};
        return TMessage{MSG_SERVER_MODAL_DIALOG, MessageWord(Dialog), 0};
      },
  };
  for (const auto& Make : Makers) {
    // Outside the TScope, so whatever the deque allocates on construction is not counted.
    CMessageQueue Queue;
    size_t Built = 0, Queued = 0;
    int Type = 0;
    {
      counting::TScope Count;
      const TMessage Message = Make();
      Type = Message.Type;
      // The payload alone: Message is a local variable, and its heap record is made only by
      // PushMessage.
      Built = Count.LiveHeapBytes();
      Queue.PushMessage(Message);
      Queued = Count.LiveHeapBytes();
    }
    EXPECT_EQ(Queued, Built + HeapBlockBytes(sizeof(TMessage))) << Type;
    // The entry inside the deque is no block of its own in the ledger, so its two words are added
    // by hand: 16 bytes where a pointer takes 8.
    EXPECT_EQ(Queue.GetHeldBytes(), Queued + 2 * sizeof(void*)) << Type;
    EXPECT_EQ(Queue.GetHeldBytes(), MessageHeapBytes(*Queue.GetFirstMessage())) << Type;
    Queue.ClearMessages();
    EXPECT_EQ(Queue.GetHeldBytes(), 0u) << Type;
  }
}

// What the queue holds follows every way in and out.
TEST(MessageQueue, ItsHeldBytesFollowEveryWayInAndOut) {
  CMessageQueue Queue;
  const auto Box = [](size_t Length) { return MessageBoxMessage("Caption", std::string(Length, 'x')); };
  // Measures a box without queueing it, so it has to free the text itself.
  const auto Bytes = [&Box](size_t Length) {
    TMessage Message = Box(Length);
    const size_t Held = MessageHeapBytes(Message);
    Message.FreeMessageData();
    return Held;
  };
  const size_t Small = Bytes(10), Large = Bytes(1000);
  EXPECT_LT(Small, Large);
  Queue.PushMessage(Box(10));
  Queue.PushMessageFront(Box(1000));
  // A predicate that is true at once inserts at the front; the texts now have 10, 1000 and 10
  // characters in queue order.
  Queue.InsertMessage([](const TMessage*) { return true; }, Box(10));
  EXPECT_EQ(Queue.GetHeldBytes(), 2 * Small + Large);
  // The unique_ptr deletes only the record, so the text needs FreeMessageData. The held bytes drop
  // at the pop already: 2 * Small + Large less the Small at the front.
  std::unique_ptr<TMessage> Taken(Queue.PopMessage());
  Taken->FreeMessageData();
  EXPECT_EQ(Queue.GetHeldBytes(), Small + Large);
  // Matches only the box with 1000 characters, which leaves a single Small.
  Queue.RemoveMessages([](const TMessage* M) { return std::strlen(MessageTextOf(M->Data2)) == 1000; });
  EXPECT_EQ(Queue.GetHeldBytes(), Small);
  Queue.ClearMessages();
  EXPECT_EQ(Queue.GetHeldBytes(), 0u);
}

TEST(MessageQueue, AMessageTextIsACopyOfWhatItWasGiven) {
  const std::string Source = "first line\nsecond line";
  counting::TScope Count;
  // The view covers 10 of the 22 characters and is followed by a line break, not a terminator, so
  // the copy has to end the text itself.
  intptr_t Word = MessageText(std::string_view(Source).substr(0, 10));
  EXPECT_NE(MessagePointer<const char>(Word), Source.c_str());
  EXPECT_STREQ(MessageTextOf(Word), "first line");
  FreeMessageText(Word);
  EXPECT_EQ(Word, 0);
  EXPECT_STREQ(MessageTextOf(Word), "");
  TMessage Box = MessageBoxMessage("Caption", Source);
  EXPECT_EQ(Box.Type, MSG_MESSAGE_BOX);
  EXPECT_STREQ(MessageTextOf(Box.Data1), "Caption");
  EXPECT_STREQ(MessageTextOf(Box.Data2), Source.c_str());
  // Frees Data2 alone; the caption in Data1 is a literal and must not reach delete[].
  Box.FreeMessageData();
  EXPECT_EQ(Count.Live(), 0);
  EXPECT_EQ(Count.Mismatches(), 0);
}

TEST(MessageQueue, OrderOfTakingMessages) {
  CMessageQueue Queue;
  // The data words are 0 in all of these messages, so they own nothing whatever their type.
  for (int Type : {10, 11, 12}) Queue.PushMessage({Type, 0, 0});
  Queue.PushMessageFront({20, 0, 0});
  Queue.PushMessageFront({21, 0, 0});
  // Gives 21 20 10 30 11 12. The next insertion finds no match and lands at the back; the last one
  // goes ahead of the 21 at the front.
  Queue.InsertMessage([](const TMessage* M) { return M->Type == 11; }, {30, 0, 0});
  Queue.InsertMessage([](const TMessage*) { return false; }, {31, 0, 0});
  Queue.InsertMessage([](const TMessage* M) { return M->Type == 21; }, {32, 0, 0});
  EXPECT_TRUE(Queue.ContainsMessage([](const TMessage* M) { return M->Type == 30; }));
  EXPECT_FALSE(Queue.ContainsMessage([](const TMessage* M) { return M->Type == 99; }));
  // Looking does not take: both calls have to return the same record.
  EXPECT_EQ(Queue.GetFirstMessage(), Queue.GetFirstMessage());
  std::vector<int> Order;
  while (!Queue.IsEmpty()) {
    TMessage* Message = Queue.PopMessage();
    Order.push_back(Message->Type);
    // Deleting the record is enough here, as there are no payloads to free.
    delete Message;
  }
  EXPECT_EQ(Order, (std::vector<int>{32, 21, 20, 10, 30, 11, 12, 31}));
}

TEST(MessageQueue, TakingFromAnEmptyQueueFails) {
  CMessageQueue Queue;
  // Both methods have the same signature, so one loop can call them through a pointer to member.
  for (auto Take : {&CMessageQueue::PopMessage, &CMessageQueue::GetFirstMessage}) {
    try {
      (Queue.*Take)();
      ADD_FAILURE() << "no error";
    } catch (const TMyException& Error) {
      const std::string Text = Error.getErrorMessage();
      // The last line of the error text is the condition as written in ORVEK_CHECK, so rewording
      // it in PopMessage or GetFirstMessage makes this fail.
      EXPECT_EQ(Text.substr(Text.rfind('\n') + 1), "m_Queue.empty() == false");
    }
  }
}

}  // namespace

// Test support for the talk module: a fresh talk state (standing buffers,
// empty filter lists, default settings, an empty message queue, a fake
// clock) and readers of buffers.
#pragma once

#include <string>
#include <vector>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "platform/sys/Clock.h"
#include "protocol/MessageQueue.h"
#include "support/Preferences.h"

namespace talk_test {

// The message texts of a buffer's lines, first to last ("(none)" for null).
inline std::vector<std::string> Messages(const CTextBuffer* Buffer) {
  std::vector<std::string> Result;
  if (Buffer == nullptr) return {"(none)"};
  for (const TTalkLine* Line = Buffer->first; Line != nullptr; Line = Line->next) Result.emplace_back(Line->Text);
  return Result;
}

// The last line of a buffer, or null.
inline TTalkLine* LastLine(const CTextBuffer* Buffer) { return Buffer != nullptr ? Buffer->last : nullptr; }

// Closes every channel buffer and empties the four lists.
inline void CloseAllChannels() {
  for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
    if (TConsoleFilter* Entry = ConsoleFilterList.at(i)) {
      CTextBuffer* Buffer = Entry->Target;
      ConsoleFilterList.remove(i);
      delete Buffer;
    }
  }
  ClearIgnoreList();
  ClearWhiteList();
  ClearVIPNameList();
}

// The talk module as after start-up; gone again at the end of the test.
class TTalkState {
 public:
  TTalkState() {
    SetDefaultSettings();
    Settings.TimeStamps = false;
    Settings.Levels = false;
    GUIMessageQueue.ClearMessages();
    CloseAllChannels();
    InitTalk();
    ConsoleChanged = false;
  }
  ~TTalkState() {
    GUIMessageQueue.ClearMessages();
    CloseAllChannels();
    ExitTalk();
    ClearTalkboxes();
  }
  TTalkState(const TTalkState&) = delete;
  TTalkState& operator=(const TTalkState&) = delete;

  // Monotonic time far past the program's start; the wall clock at
  // 2023-11-14 22:13:20 UTC, and the fake local time is UTC.
  platform::sys::FakeClock Clock{1000000000ULL * 3600 * 24 * 1000};
};

// The types of the queued messages, first to last.
inline std::vector<int> QueuedTypes() {
  std::vector<int> Types;
  CMessageQueue Kept;
  while (!GUIMessageQueue.IsEmpty()) {
    CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
    Types.push_back(Message->Type);
    Kept.PushMessage(*Message);
    delete Message;
  }
  while (!Kept.IsEmpty()) {
    CMessageQueue::TMessageData* Message = Kept.PopMessage();
    GUIMessageQueue.PushMessage(*Message);
    delete Message;
  }
  return Types;
}

}  // namespace talk_test

#include "chat/Talk.h"

#include <cstring>
#include <vector>

#include "chat/Talkboxes.h"
#include "shell/Preferences.h"
#include "support/MyException.h"
#include "support/Utils.h"

CTextBuffer* ServerMessagesTextBuffer = nullptr;
CTextBuffer* DefaultTextBuffer = nullptr;
bool ConsoleChanged = false;
char StatusMessageText[STATUSMESSAGE_LENGTH] = {};
int StatusMessageTicks = 0;

namespace {

// Names are cut to this many characters.
constexpr unsigned NAME_SIZE = 30;

struct TNameEntry {
  char Name[NAME_SIZE];
  bool Permanent;
};

std::vector<TNameEntry> WhiteList;
std::vector<TNameEntry> IgnoreList;
std::vector<TNameEntry> VIPNameList;

// The entry of Name (compared as cut), or null.
TNameEntry* FindName(std::vector<TNameEntry>& List, const char* Name) {
  char Cut[NAME_SIZE];
  CopyText(Cut, Name, sizeof Cut);
  for (TNameEntry& Entry : List)
    if (CompareTextNoCase(Entry.Name, Cut, -1) == 0) return &Entry;
  return nullptr;
}

void AddName(std::vector<TNameEntry>& List, const char* Name, bool Permanent) {
  ORVEK_CHECK(Name != nullptr);
  TNameEntry Entry{};
  CopyText(Entry.Name, Name, sizeof Entry.Name);
  Entry.Permanent = Permanent;
  if (TNameEntry* Old = FindName(List, Name))
    *Old = Entry;
  else
    List.push_back(Entry);
}

bool IsPermanent(std::vector<TNameEntry>& List, const char* Name) {
  if (Name == nullptr) return false;
  const TNameEntry* Entry = FindName(List, Name);
  return Entry != nullptr && Entry->Permanent;
}

char* Names(const std::vector<TNameEntry>& List) {
  if (List.empty()) return nullptr;
  std::string Text;
  for (const TNameEntry& Entry : List) {
    if (Entry.Name[0] == 0) continue;
    Text += Entry.Name;
    Text += '\n';
  }
  char* Result = new char[Text.size() + 1];
  std::memcpy(Result, Text.c_str(), Text.size() + 1);
  return Result;
}

// A settings reset empties the ignore list.
struct TIgnoreListResetStep {
  TIgnoreListResetStep() { AddSettingsResetStep(ClearIgnoreList); }
} IgnoreListResetStep;

}  // namespace

void CTextBuffer::AddLine(uint32_t StatementID, const char* Text, int Mode, const char* Speaker,
                          int Level) {
  TLine Line;
  Line.StatementID = StatementID;
  Line.Text = Text != nullptr ? Text : "";
  Line.Mode = Mode;
  Line.Speaker = Speaker != nullptr ? Speaker : "";
  Line.Level = Level;
  Lines.push_back(std::move(Line));
}

CTextBuffer* GetServerMessagesTextBuffer() { return ServerMessagesTextBuffer; }

void AppendToTextBuffer(CTextBuffer* Buffer, uint32_t StatementID, const char* Text, int Mode,
                        const char* Speaker, int Level) {
  if (Buffer == nullptr) return;
  Buffer->AddLine(StatementID, Text, Mode, Speaker, Level);
  ConsoleChanged = true;
}

TRGBColor GetTalkModeColor(int Mode) {
  ORVEK_TRY {
    if (Mode == TALK_NONE) throw TMyException(__FILE__, __LINE__, "none is talking", "TalkMode", Mode, "", 0, "");
    if (Mode == TALK_MODE_BEYONDLAST)
      throw TMyException(__FILE__, __LINE__, "something wrong is talking", "TalkMode", Mode, "", 0, "");
    if (!In(Mode, 1, TALK_MODE_BEYONDLAST - 1))
      throw TMyException(__FILE__, __LINE__, "something unknown is talking", "TalkMode", Mode, "", 0, "");
    switch (Mode) {
      case TALK_SAY:
      case TALK_WHISPER:
      case TALK_YELL:
      case TALK_CHANNEL_CALL:
        return {240, 240, 0};
      case TALK_TO_NPC:
      case TALK_OWN_MESSAGE:
        return {160, 160, 255};
      case TALK_FROM_NPC_START:
      case TALK_FROM_NPC:
      case TALK_PRIVATE_MESSAGE:
        return {96, 248, 248};
      case TALK_CHANNEL_MESSAGE:
      case TALK_EVENT_MESSAGE:
      case TALK_EVENT_NOTICE:
      case TALK_STATUS_MESSAGE:
      case TALK_STATUS_LINE_MESSAGE:
        return {240, 240, 240};
      case TALK_CHANNEL_CALL_HIGHLIGHTED:
        return {240, 180, 0};
      case TALK_ANIMAL_LOW:
      case TALK_ANIMAL_LOUD:
        return {255, 102, 0};
      case TALK_INFO_MESSAGE:
        return {0, 240, 0};
      default:  // the gamemaster and admin modes, 23 and 24
        return {248, 96, 96};
    }
  }
  ORVEK_CATCH("Mode", Mode, "", 0)
}

void SetStatusMessage(const char* Text) {
  ORVEK_TRY {
    MapViewChanged = true;
    if (Text == nullptr) {
      StatusMessageTicks = 0;
      return;
    }
    ORVEK_CHECK_TEXT(strlen(Text) < STATUSMESSAGE_LENGTH, "strlen(Message)<STATUSMESSAGE_LENGTH",
                     "strlen(Message)", strlen(Text), "", 0);
    CopyText(StatusMessageText, Text, STATUSMESSAGE_LENGTH);
    StatusMessageTicks = STATUSMESSAGE_TICKS;
  }
  ORVEK_CATCH0()
}

void TickStatusMessage() {
  if (StatusMessageTicks <= 0) return;
  if (--StatusMessageTicks == 0) MapViewChanged = true;
}

const char* GetStatusMessage() { return StatusMessageTicks > 0 ? StatusMessageText : ""; }

void InitTalk() {
  ORVEK_TRY {
    SetStatusMessage(nullptr);
    delete DefaultTextBuffer;
    delete ServerMessagesTextBuffer;
    DefaultTextBuffer = new CTextBuffer;
    ServerMessagesTextBuffer = new CTextBuffer;
  }
  ORVEK_CATCH0()
}

void ExitTalk() {
  ORVEK_TRY {
    ClearWhiteList();
    ClearVIPNameList();
    ClearIgnoreList();
    delete DefaultTextBuffer;
    delete ServerMessagesTextBuffer;
    DefaultTextBuffer = nullptr;
    ServerMessagesTextBuffer = nullptr;
  }
  ORVEK_CATCH0()
}

void ResetTalk() {
  ORVEK_TRY {
    SetStatusMessage(nullptr);
    if (DefaultTextBuffer != nullptr) DefaultTextBuffer->Clear();
    if (ServerMessagesTextBuffer != nullptr) ServerMessagesTextBuffer->Clear();
  }
  ORVEK_CATCH0()
}

void ShowPermanentIgnoreNotice() {
  ORVEK_TRY {
    for (const TNameEntry& Entry : IgnoreList) {
      if (Entry.Permanent && Entry.Name[0] != 0) {
        AppendToTextBuffer(ServerMessagesTextBuffer, 0, "You are permanently ignoring players.",
                           TALK_EVENT_NOTICE, nullptr, 0);  // a line of the server log itself
        return;
      }
    }
  }
  ORVEK_CATCH0()
}

void AddToWhiteList(const char* Name, bool Permanent) { AddName(WhiteList, Name, Permanent); }
void AddToIgnoreList(const char* Name, bool Permanent) { AddName(IgnoreList, Name, Permanent); }
bool IsWhiteListedPermanently(const char* Name) { return IsPermanent(WhiteList, Name); }
bool IsIgnoredPermanently(const char* Name) { return IsPermanent(IgnoreList, Name); }
char* GetWhiteListNames() { return Names(WhiteList); }
char* GetIgnoreListNames() { return Names(IgnoreList); }
void ClearWhiteList() { WhiteList.clear(); }
void ClearIgnoreList() { IgnoreList.clear(); }

void AddVIPName(const char* Name) { AddName(VIPNameList, Name, false); }

void RemoveVIPName(const char* Name) {
  ORVEK_CHECK(Name != nullptr);
  if (TNameEntry* Entry = FindName(VIPNameList, Name)) VIPNameList.erase(VIPNameList.begin() + (Entry - VIPNameList.data()));
}

void ClearVIPNameList() { VIPNameList.clear(); }

bool IsVIPName(const char* Name) { return Name != nullptr && FindName(VIPNameList, Name) != nullptr; }

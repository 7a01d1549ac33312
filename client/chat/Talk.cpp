/*
 * Routes received and own talk into console text buffers, and runs the status line and the paced
 * talkboxes of NPC answers. The talk mode decides whether a line goes to the server log or is
 * matched against the filter list, whose entries point to target buffers; the same filter type
 * also serves the ignore, white and VIP lists. Buffers own linked lists of rendered lines and
 * share one byte total, so an append to one can drop lines from another. InitTalk must run before
 * text arrives, because routing checks that the two standing buffers exist.
 */
#include "chat/Talk.h"

#include <cstring>

#include "chat/Talkboxes.h"
#include "platform/sys/Clock.h"
#include "protocol/MessageQueue.h"
#include "support/HeapBytes.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/TextSink.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Walking.h"

// Pairs each filter with the buffer that receives what it matches. InitTalk gives the default and
// server message buffers no entry here; routing reaches them through the two pointers below.
TConsoleFilterList ConsoleFilterList(4, 5);
TConsoleFilterList IgnoreList(9, 10);
TConsoleFilterList WhiteList(9, 10);
TConsoleFilterList VIPNameList(9, 10);
bool IgnoreListActive = true;
bool WhiteListActive = true;
bool VIPsAllowed = false;

CTextBuffer* DefaultTextBuffer = nullptr;
CTextBuffer* ServerMessagesTextBuffer = nullptr;
bool ConsoleChanged = false;
bool ConsoleRelayout = false;
int64_t IgnoreFlashUntil = 0;
char StatusMessageText[STATUSMESSAGE_LENGTH] = {};
// The text above counts only while this is above zero. Clearing the message sets it to zero and
// leaves the old characters in place.
int StatusMessageTicks = 0;

namespace {

// A settings reset empties the ignore list.
struct TIgnoreListResetStep {
  // Runs while the program loads. IgnoreList is defined earlier in the same file, so it is
  // constructed before the step that empties it is registered.
  TIgnoreListResetStep() { AddSettingsResetStep(ClearIgnoreList); }
} IgnoreListResetStep;

bool IsGamemasterMode(int Mode) {
  return Mode == TALK_GAMEMASTER_BROADCAST || Mode == TALK_GAMEMASTER_CHANNELCALL || Mode == TALK_GAMEMASTER_MESSAGE;
}

bool IsChannelMode(int Mode) {
  // These modes have no fallback: AddTextToConsole starts without a candidate buffer for them, so
  // a line that no filter matches is dropped instead of showing in the default buffer.
  return Mode == TALK_CHANNEL_CALL || Mode == TALK_CHANNEL_MESSAGE || Mode == TALK_GAMEMASTER_CHANNELCALL ||
         Mode == TALK_CHANNEL_CALL_HIGHLIGHTED;
}

// Deletes the entry for (Mode, Name) and adds a new one.
void ReplaceEntry(TConsoleFilterList& List, int Mode, const char* Name, bool Permanent) {
  // Removing first means that adding a name twice leaves one entry, and the Permanent flag of the
  // later call wins.
  const int Old = FindConsoleFilter(Mode, Name, -1, List);
  if (Old != -1) List.remove(Old);
  AddConsoleFilter(Mode, Name, -1, nullptr, List, Permanent);
}

bool IsPermanentName(TConsoleFilterList& List, const char* Name) {
  if (Name == nullptr) return false;
  // A query for TALK_NONE finds only entries that are themselves stored with TALK_NONE, so a name
  // ignored in a single mode does not count here.
  const int Index = FindConsoleFilter(TALK_NONE, Name, -1, List);
  return Index != -1 && List.at(Index)->Permanent;
}

// Puts a newline after each name, as in "Ann\nBob\n". Null means that the list has no entries at
// all, while entries without a listable name give an empty string. The caller owns the array and
// must free it with delete[].
char* ListNames(TConsoleFilterList& List) {
  bool Any = false;
  std::string Text;
  for (int i = List.low(); i <= List.high(); ++i) {
    const TConsoleFilter* Entry = List.at(i);
    if (Entry == nullptr) continue;
    Any = true;
    if (Entry->Name[0] == 0 || !ListableName(Entry->Name)) continue;
    Text += Entry->Name;
    Text += '\n';
  }
  if (!Any) return nullptr;
  char* Result = new char[Text.size() + 1];
  std::memcpy(Result, Text.c_str(), Text.size() + 1);
  return Result;
}

// The hour and minute of now plus DiffTime seconds, or "??:?? ".
void FormatTimeStamp(char (&TimeStamp)[8], int DiffTime) {
  int Hour = 0;
  int Minute = 0;
  // A negative DiffTime dates the stamp back: at 12:34:50, -60 gives "12:33 ". The fallback text
  // has the same six characters, so the prefix keeps its width when no local time is available.
  const int64_t When = platform::sys::WallClockSeconds() + DiffTime;
  if (platform::sys::LocalTimeOfDay(When, Hour, Minute))
    FormatText(TimeStamp, 7, "%02d:%02d ", Hour, Minute);
  else
    CopyText(TimeStamp, "??:?? ", sizeof TimeStamp);
}

}  // namespace

// ---------------------------------------------------------------------------
// Talk modes and colours.

int MapReceivedTalkMode(bool ChannelKnown, int WireMode) {
  switch (WireMode) {
    case 1:
    case 9: return TALK_SAY;
    case 2: return TALK_WHISPER;
    case 3: return TALK_YELL;
    case 12: return TALK_TO_NPC;
    case 10: return TALK_FROM_NPC_START;
    case 11: return TALK_FROM_NPC;
    case 4: return TALK_PRIVATE_MESSAGE;
    case 7: return TALK_CHANNEL_CALL;
    case 6:
    case 33:
    case 34:
    // Channel talk without a matching filter would be dropped. As TALK_INFO_MESSAGE the text goes
    // to the server log instead, subject to Settings.InfoMessages.
    case 35: return ChannelKnown ? TALK_CHANNEL_MESSAGE : TALK_INFO_MESSAGE;
    case 13: return TALK_GAMEMASTER_BROADCAST;
    case 14: return TALK_GAMEMASTER_CHANNELCALL;
    case 15: return TALK_GAMEMASTER_MESSAGE;
    case 8: return TALK_CHANNEL_CALL_HIGHLIGHTED;
    case 36: return TALK_ANIMAL_LOW;
    case 37: return TALK_ANIMAL_LOUD;
    case 18:
    case 20: return TALK_ADMIN_MESSAGE;
    case 19:
    case 38:
    case 41: return TALK_EVENT_MESSAGE;
    case 17:
    case 40: return TALK_EVENT_NOTICE;
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 43: return TALK_STATUS_MESSAGE;
    case 22:
    case 31:
    case 32:
    case 39: return TALK_INFO_MESSAGE;
    case 21: return TALK_STATUS_LINE_MESSAGE;
    case 5:
    case 16: return TALK_OWN_MESSAGE;
    // Callers have to sort this value out before they ask for a colour, because GetTalkModeColor
    // throws for it.
    default: return TALK_NONE;  // 0, 42 and 44
  }
}

// Values outside the valid range throw, so the default branch sees only valid modes. A mode added
// to the enum without a case here gets the default colour without any error.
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
      case TALK_CHANNEL_CALL: return {240, 240, 0};
      case TALK_TO_NPC:
      case TALK_OWN_MESSAGE: return {160, 160, 255};
      case TALK_FROM_NPC_START:
      case TALK_FROM_NPC:
      case TALK_PRIVATE_MESSAGE: return {96, 248, 248};
      case TALK_CHANNEL_MESSAGE:
      case TALK_EVENT_MESSAGE:
      case TALK_EVENT_NOTICE:
      case TALK_STATUS_MESSAGE:
      case TALK_STATUS_LINE_MESSAGE: return {240, 240, 240};
      case TALK_CHANNEL_CALL_HIGHLIGHTED: return {240, 180, 0};
      case TALK_ANIMAL_LOW:
      case TALK_ANIMAL_LOUD: return {255, 102, 0};
      case TALK_INFO_MESSAGE: return {0, 240, 0};
      default:  // the gamemaster and admin modes, 23 and 24
        return {248, 96, 96};
    }
  }
  ORVEK_CATCH("Mode", Mode, "", 0)
}

// ---------------------------------------------------------------------------
// Filters.

bool TConsoleFilter::matches(int QueryMode, const char* QueryName, int QueryChannel) const {
  // No filter can catch gamemaster talk, and so no ignore entry can either. To reach a channel's
  // buffer, AddTextToConsole asks for TALK_GAMEMASTER_CHANNELCALL as TALK_CHANNEL_CALL.
  if (IsGamemasterMode(QueryMode)) return false;
  // The NPC channel's filter is stored under TALK_FROM_NPC. This case lets the player's words to
  // an NPC find the same buffer in EchoOwnTalk.
  if (QueryMode == TALK_TO_NPC && QueryChannel == NPC_CHANNEL_ID && Mode == TALK_FROM_NPC && Channel == NPC_CHANNEL_ID)
    return true;
  // TALK_NONE, channel -1 and an empty name are wildcards in the entry but plain values in the
  // query. An entry (TALK_NONE, "Bob", -1) matches Bob on any channel, whereas a query with
  // channel -1 does not match an entry for channel 5.
  if (Mode != QueryMode && Mode != TALK_NONE) return false;
  if (Channel != QueryChannel && Channel != -1) return false;
  if (Name[0] != 0 && QueryName == nullptr) return false;
  if (Name[0] == 0) return true;
  // Names are compared as stored: cut to 29 characters.
  return CompareTextNoCase(Name, QueryName, TALK_NAME_SIZE - 1) == 0;
}

TConsoleFilterList::~TConsoleFilterList() { clear(); }

// The slot stays behind as a null hole and the other entries keep their index, so a loop may
// remove while it walks, and everyone who walks a list must test for null. The filter's Target is
// not freed here.
void TConsoleFilterList::remove(int Index) {
  TConsoleFilter*& Slot = Slots.at(Index);
  delete Slot;
  Slot = nullptr;
}

void TConsoleFilterList::clear() {
  for (int i = low(); i <= high(); ++i) remove(i);
}

// Returns the lowest matching index, or -1. AddTextToConsole and EchoOwnTalk do their own walk and
// take the last match.
int FindConsoleFilter(int Mode, const char* Name, int Channel, TConsoleFilterList& List) {
  ORVEK_TRY {
    for (int i = List.low(); i <= List.high(); ++i) {
      const TConsoleFilter* Entry = List.at(i);
      if (Entry != nullptr && Entry->matches(Mode, Name, Channel)) return i;
    }
    return -1;
  }
  ORVEK_CATCH2(Mode, Channel)
}

int FindConsoleFilterByBuffer(const CTextBuffer* Buffer) {
  ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
  for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
    const TConsoleFilter* Entry = ConsoleFilterList.at(i);
    if (Entry != nullptr && Entry->Target == Buffer) return i;
  }
  return -1;
}

// Fills the first hole, or else the slot after high(): with 0 and 2 taken, the new entry goes to
// 1. The list owns the entry but not Target. A null name is stored as an empty one, which matches
// any speaker.
int AddConsoleFilter(int Mode, const char* Name, int Channel, CTextBuffer* Target, TConsoleFilterList& List,
                     bool Permanent) {
  ORVEK_TRY {
    auto Entry = std::make_unique<TConsoleFilter>();
    Entry->Target = Target;
    CopyText(Entry->Name, Name != nullptr ? Name : "", TALK_NAME_SIZE);
    Entry->Mode = Mode;
    Entry->Channel = Channel;
    Entry->Permanent = Permanent;
    int Slot = List.high() + 1;
    for (int i = List.low(); i <= List.high(); ++i) {
      if (List.at(i) == nullptr) {
        Slot = i;
        break;
      }
    }
    List.set(Slot, Entry.release());
    return Slot;
  }
  ORVEK_CATCH2(Mode, Channel)
}

// Names are handed out separated by newlines, so a name that contains one would read as two.
bool ListableName(const char* Name) { return std::strchr(Name, '\n') == nullptr; }

// Entries that ListNames has to leave out because of a newline survive this call.
void ClearListedNames(TConsoleFilterList& List) {
  for (int i = List.low(); i <= List.high(); ++i) {
    const TConsoleFilter* Entry = List.at(i);
    if (Entry != nullptr && ListableName(Entry->Name)) List.remove(i);
  }
}

void AddIgnoreEntry(int Mode, const char* Name, bool Permanent) { ReplaceEntry(IgnoreList, Mode, Name, Permanent); }
void AddToIgnoreList(const char* Name, bool Permanent) {
  ORVEK_CHECK(Name != nullptr);
  AddIgnoreEntry(TALK_NONE, Name, Permanent);
}
// Without a name the entry matches every speaker, so the whole mode is ignored.
void IgnoreMode(int Mode) { AddIgnoreEntry(Mode, nullptr, false); }

int RemoveIgnoreEntry(int Mode, const char* Name) {
  const int Index = FindConsoleFilter(Mode, Name, -1, IgnoreList);
  if (Index != -1) IgnoreList.remove(Index);
  return Index;
}
int RemoveFromIgnoreList(const char* Name) {
  ORVEK_CHECK(Name != nullptr);
  return RemoveIgnoreEntry(TALK_NONE, Name);
}
int UnignoreMode(int Mode) { return RemoveIgnoreEntry(Mode, nullptr); }
// With no speaker in the query only nameless entries can match, so ignored players do not make a
// mode look ignored.
bool IsModeIgnored(int Mode) { return FindConsoleFilter(Mode, nullptr, -1, IgnoreList) != -1; }
bool IsIgnoredPermanently(const char* Name) { return IsPermanentName(IgnoreList, Name); }
char* GetIgnoreListNames() { return ListNames(IgnoreList); }
void ClearIgnoreList() { IgnoreList.clear(); }

void AddToWhiteList(const char* Name, bool Permanent) {
  ORVEK_CHECK(Name != nullptr);
  ReplaceEntry(WhiteList, TALK_NONE, Name, Permanent);
}
bool IsWhiteListedPermanently(const char* Name) { return IsPermanentName(WhiteList, Name); }
char* GetWhiteListNames() { return ListNames(WhiteList); }
void ClearWhiteList() { WhiteList.clear(); }

void AddVIPName(const char* Name) {
  ORVEK_CHECK(Name != nullptr);
  ReplaceEntry(VIPNameList, TALK_NONE, Name, false);
}

void RemoveVIPName(const char* Name) {
  ORVEK_CHECK(Name != nullptr);
  const int Index = FindConsoleFilter(TALK_NONE, Name, -1, VIPNameList);
  if (Index != -1) VIPNameList.remove(Index);
}

void ClearVIPNameList() { VIPNameList.clear(); }

// The order decides: NPC answers are never ignored, and the white list overrules the ignore list,
// so a name on both is heard. VIP names count only while the white list is active too.
// AddTextToConsole does not ask this function; a caller that wants talk ignored has to ask before
// routing it.
bool IsIgnored(int Mode, const char* Speaker) {
  ORVEK_TRY {
    if (Mode == TALK_FROM_NPC) return false;
    if (WhiteListActive) {
      if (VIPsAllowed && FindConsoleFilter(Mode, Speaker, -1, VIPNameList) != -1) return false;
      if (FindConsoleFilter(Mode, Speaker, -1, WhiteList) != -1) return false;
    }
    return IgnoreListActive && FindConsoleFilter(Mode, Speaker, -1, IgnoreList) != -1;
  }
  ORVEK_CATCH1(Mode)
}

// ---------------------------------------------------------------------------
// Console lines.

uint64_t NextTalkLineSerial() {
  static uint64_t Made = 0;
  return ++Made;
}

TTalkLine::TTalkLine(uint32_t StatementID, int Mode, const char* Text, int DiffTime) {
  ORVEK_TRY { build(StatementID, Mode, nullptr, 0, Text, DiffTime); }
  ORVEK_CATCH("Mode", Mode, "DiffTime", DiffTime)
}

TTalkLine::TTalkLine(uint32_t StatementID, int Mode, const char* Speaker, int SpeakerLevel, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Speaker != nullptr, "_Speaker!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(SpeakerLevel >= 0, "_SpeakerLevel>=0", "_SpeakerLevel", SpeakerLevel, "", 0);
    build(StatementID, Mode, Speaker, SpeakerLevel, Text, 0);
  }
  ORVEK_CATCH("Mode", Mode, "StatementID", StatementID)
}

// Lays the text at the end of one allocation, with room in front for the longest prefix, so render
// can switch parts on and off without allocating. For Ann, level 8, saying "hi" at 12:34, the
// prefix takes 4 for " [8]", 3 for "Ann", 6 for "12:34 " and 2 for ": ", which is 15, and
// BufferSize is 15 + 2 + 1 = 18.
void TTalkLine::build(uint32_t StatementID_, int Mode_, const char* Speaker_, int SpeakerLevel_, const char* Text_,
                      int DiffTime) {
  ORVEK_CHECK_TEXT(Mode_ < TALK_MODE_BEYONDLAST, "_Mode<TALK_MODE_BEYONDLAST", "_Mode", Mode_, "", 0);
  ORVEK_CHECK_TEXT(Text_ != nullptr, "_Text!=NULL", "", 0, "", 0);
  StatementID = StatementID_;
  Mode = Mode_;
  FormatTimeStamp(TimeStamp, DiffTime);
  TimeStampLength = static_cast<int>(std::strlen(TimeStamp));
  CopyText(Speaker, Speaker_ != nullptr ? Speaker_ : "", TALK_NAME_SIZE);
  SpeakerLength = static_cast<int>(std::strlen(Speaker));
  SpeakerLevel = SpeakerLevel_;
  FormatText(SpeakerLevelText, sizeof SpeakerLevelText, " [%d]", SpeakerLevel);
  SpeakerLevelTextLength = static_cast<int>(std::strlen(SpeakerLevelText));
  const size_t Prefix = size_t(SpeakerLevelTextLength) + size_t(SpeakerLength) + size_t(TimeStampLength) + 2;
  // Text beyond TALK_TEXT_LENGTH is cut without an error, and strnlen does not read past that
  // limit.
  const size_t Length = strnlen(Text_, TALK_TEXT_LENGTH);
  BufferSize = Prefix + Length + 1;
  Buffer = std::make_unique<char[]>(BufferSize);  // zero-filled: the cut text ends too
  std::memcpy(&Buffer[Prefix], Text_, Length);
  Text = &Buffer[Prefix];
  render();
}

// Works backwards from Text, so the parts are prepended in the reverse of their display order:
// with everything on, the result is "12:34 Ann [8]: hi". With time stamps off, Line starts six
// characters into that buffer. The settings used are remembered for getText to compare.
void TTalkLine::render() {
  RenderedTimeStamps = Settings.TimeStamps;
  RenderedLevels = Settings.Levels;
  Line = Text;
  auto Prepend = [this](const char* Part, int Length) {
    Line -= Length;
    std::memcpy(Line, Part, size_t(Length));
  };
  const bool HasSpeaker = SpeakerLength > 0;
  if (HasSpeaker) Prepend(": ", 2);
  if (HasSpeaker && RenderedLevels && SpeakerLevel > 0) Prepend(SpeakerLevelText, SpeakerLevelTextLength);
  if (HasSpeaker) Prepend(Speaker, SpeakerLength);
  if (RenderedTimeStamps) Prepend(TimeStamp, TimeStampLength);
  ORVEK_CHECK_TEXT(Line >= Buffer.get(), "(int) Line >= (int) Buffer", "", 0, "", 0);
}

// Renders again only when a display setting has changed since the last rendering. The pointer
// leads into the line's own buffer: it dies with the line, and the text in front of it is
// rewritten by a later rendering.
const char* TTalkLine::getText() {
  if (RenderedTimeStamps != Settings.TimeStamps || RenderedLevels != Settings.Levels) render();
  return Line;
}

void TTalkLine::setType(int TypeID) {
  ORVEK_CHECK_TEXT(In(TypeID, 0, 30), "In(TypeID,0,30)", "TypeID", TypeID, "", 0);
  TypeMask |= 1u << TypeID;
}

bool TTalkLine::hasType(int TypeID) const {
  ORVEK_CHECK_TEXT(In(TypeID, 0, 30), "In(TypeID,0,30)", "TypeID", TypeID, "", 0);
  return (TypeMask & (1u << TypeID)) != 0;
}

// ---------------------------------------------------------------------------
// Text buffers.

namespace {

// The buffers that exist, newest first, and what their lines hold.
CTextBuffer* Buffers = nullptr;
// Covers only the buffers linked in Buffers; one built without the shared bound is neither linked
// nor counted.
size_t BufferBytes = 0;
// Numbers the appended lines across all buffers, so that the ages of lines in different buffers
// can be compared.
uint64_t LinesAppended = 0;

}  // namespace

size_t GetTextBufferBytes() { return BufferBytes; }

CTextBuffer::CTextBuffer(int Mode, TByteBound Bound)
    : ReceiveMode(Mode), SendMode(Mode), SharesByteBound(Bound == TByteBound::SHARED) {
  if (!SharesByteBound) return;
  NextBuffer = Buffers;
  if (Buffers != nullptr) Buffers->PreviousBuffer = this;
  Buffers = this;
}

CTextBuffer::~CTextBuffer() {
  try {
    // Clearing comes before unlinking, so that the lines' bytes leave the shared total. An
    // exception must not get out of a destructor, and the unlinking below has to happen, or the
    // list would keep a pointer to a dead buffer.
    clear();
  } catch (...) {
    // A buffer goes away whatever its lines do.
  }
  if (!SharesByteBound) return;
  if (PreviousBuffer != nullptr)
    PreviousBuffer->NextBuffer = NextBuffer;
  else
    Buffers = NextBuffer;
  if (NextBuffer != nullptr) NextBuffer->PreviousBuffer = PreviousBuffer;
}

// Reading takes the flag down, so each change is reported to one reader only.
bool CTextBuffer::fetchChanged() {
  const bool Result = Changed;
  Changed = false;
  return Result;
}

bool CTextBuffer::fetchHighlight() {
  const bool Result = Highlight;
  Highlight = false;
  return Result;
}

void CTextBuffer::setHighlight() { Highlight = true; }
bool CTextBuffer::setJoined(bool) { return true; }
bool CTextBuffer::isJoined() { return true; }
bool CTextBuffer::fetchJoinedChanged() { return false; }

// Takes ownership of NewLine, which dropLine deletes later. The line is counted before the limits
// apply: first this buffer's line limit, which costs at most one line per call, then the shared
// byte limit. Either can delete older lines, so pointers to them must not be kept across this
// call.
void CTextBuffer::appendLine(TTalkLine* NewLine) {
  ORVEK_CHECK_TEXT(NewLine != nullptr, "line!=NULL", "", 0, "", 0);
  if (first != nullptr) {
    ORVEK_CHECK_TEXT(last != nullptr, "last!=NULL", "", 0, "", 0);
    NewLine->previous = last;
    NewLine->next = nullptr;
    last->next = NewLine;
    last = NewLine;
  } else {
    NewLine->previous = NewLine->next = nullptr;
    first = last = NewLine;
  }
  ++LineCount;
  NewLine->Sequence = ++LinesAppended;
  if (SharesByteBound) BufferBytes += NewLine->getSize();
  if (LineCount > LineLimit) removeLine(first);
  Changed = true;
  ViewUpdate = true;
  if (SharesByteBound) keepWithinByteLimit(NewLine);
}

void CTextBuffer::keepWithinByteLimit(const TTalkLine* Kept) {
  while (BufferBytes > TEXT_BUFFER_BYTE_LIMIT) {
    CTextBuffer* Oldest = nullptr;
    for (CTextBuffer* Buffer = Buffers; Buffer != nullptr; Buffer = Buffer->NextBuffer)
      if (Buffer->first != nullptr && (Oldest == nullptr || Buffer->first->Sequence < Oldest->first->Sequence))
        Oldest = Buffer;
    if (Oldest == nullptr || Oldest->first == Kept) return;
    // News is false for another buffer, so losing an old line does not raise that buffer's Changed
    // flag as if talk had arrived there.
    Oldest->dropLine(Oldest->first, Oldest == this);
    // The console lays out again the buffer it shows, which may be Oldest.
    if (Oldest != this) ConsoleChanged = true;
  }
}

void CTextBuffer::addText(int Mode, const char* Text, int DiffTime) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "text!=NULL", "", 0, "", 0);
    appendLine(new TTalkLine(0, Mode, Text, DiffTime));
  }
  ORVEK_CATCH("Mode", Mode, "DiffTime", DiffTime)
}

// Counts from 0 at the oldest line. A number past the end fails the check, and nothing is removed.
void CTextBuffer::removeLineAt(int LineNumber) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(first != nullptr, "first!=NULL", "", 0, "", 0);
    TTalkLine* Search = first;
    for (int i = 0; i < LineNumber; ++i) {
      Search = Search->next;
      ORVEK_CHECK_TEXT(Search != nullptr, "Search!=NULL", "i", i, "", 0);
    }
    removeLine(Search);
  }
  ORVEK_CATCH("lineNumber", LineNumber, "", 0)
}

void CTextBuffer::removeLine(TTalkLine* Needle) { dropLine(Needle, true); }

// Unlinks and deletes a line and settles the counters, so lines must leave a buffer through here.
// The line has to belong to this buffer; for one in the middle the list is searched to prove it.
void CTextBuffer::dropLine(TTalkLine* Needle, bool News) {
  ORVEK_CHECK_TEXT(Needle != nullptr, "Needle!=NULL", "", 0, "", 0);
  if (Needle == first && Needle == last) {
    first = last = nullptr;
  } else if (Needle == first) {
    first = Needle->next;
    first->previous = nullptr;
  } else if (Needle == last) {
    last = Needle->previous;
    last->next = nullptr;
  } else {
    TTalkLine* Search = first;
    while (Search != nullptr && Search != Needle) Search = Search->next;
    ORVEK_CHECK_TEXT(Search != nullptr, "Search != NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Needle->previous != nullptr, "Needle->previous != NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Needle->next != nullptr, "Needle->next != NULL", "", 0, "", 0);
    Needle->previous->next = Needle->next;
    Needle->next->previous = Needle->previous;
  }
  // Has to happen before the delete, because it reads Needle->next. If the removed line was the
  // last one, the cursor falls back to the first line further down, or stays null in an empty
  // buffer.
  if (cursor == Needle) cursor = Needle->next;
  // Must be the amount that appendLine added. A size that changed in between would make the shared
  // total drift.
  if (SharesByteBound) BufferBytes -= Needle->getSize();
  delete Needle;
  --LineCount;
  if (cursor == nullptr) cursor = first;
  if (News) Changed = true;
  WrapValid = false;
  ViewUpdate = true;
}

bool CTextBuffer::isDefault() { return this == DefaultTextBuffer; }
bool CTextBuffer::isServerMessages() { return this == ServerMessagesTextBuffer; }
bool CTextBuffer::usesLocalTalk() { return isDefault() || isServerMessages(); }
bool CTextBuffer::isPrivateChatChannel() { return false; }
bool CTextBuffer::isOwnChannel() { return OwnChannel; }
void CTextBuffer::setOwnChannel(bool Own) { OwnChannel = Own; }
void CTextBuffer::setClosed(bool Closed_) { Closed = Closed_; }
bool CTextBuffer::isClosed() { return Closed; }
int CTextBuffer::getReceiveMode() { return ReceiveMode; }
int CTextBuffer::getSendMode() { return SendMode; }
const char* CTextBuffer::getAddressee() { return nullptr; }
int CTextBuffer::getChannelID() { return -1; }

void CTextBuffer::clear() {
  while (first != nullptr) removeLine(first);
  // Each removal raised the flag, but an emptied buffer has no news to report. ClearConsoleBuffers
  // and ClearTextBuffer therefore raise ConsoleChanged themselves.
  Changed = false;
}

// Sets the cursor from which nextLine goes on. An empty buffer gives null for any number; in a
// filled one, a number past the end fails the check.
TTalkLine* CTextBuffer::seekLine(int LineNumber) {
  ORVEK_TRY {
    if (first == nullptr) {
      cursor = nullptr;
      return nullptr;
    }
    TTalkLine* Search = first;
    for (int i = 0; i < LineNumber; ++i) {
      Search = Search->next;
      ORVEK_CHECK_TEXT(Search != nullptr, "Search!=NULL", "i", i, "", 0);
    }
    cursor = Search;
    return Search;
  }
  ORVEK_CATCH("lineNumber", LineNumber, "", 0)
}

// Returns null after the last line and leaves the cursor null, so a reader has to stop there or
// seek again; one more call would fail the check.
TTalkLine* CTextBuffer::nextLine() {
  ORVEK_CHECK_TEXT(cursor != nullptr, "cursor!=NULL", "", 0, "", 0);
  cursor = cursor->next;
  return cursor;
}

// Goes through getText, so the file shows time stamps and levels according to the settings at the
// time of saving.
void CTextBuffer::save(FILE* File) {
  ORVEK_CHECK_TEXT(File != nullptr, "F!=NULL", "", 0, "", 0);
  for (TTalkLine* Line = first; Line != nullptr; Line = Line->next) {
    std::fputs(Line->getText(), File);
    std::fputc('\n', File);
  }
}

CTextBufferAddressee::CTextBufferAddressee(int Mode, const char* Addressee_) : CTextBuffer(Mode) {
  ORVEK_CHECK_TEXT(Addressee_ != nullptr, "_Addressee!=NULL", "", 0, "", 0);
  CopyText(Addressee, Addressee_, TALK_NAME_SIZE);
}

CTextBufferChannel::CTextBufferChannel(int Mode, int ChannelID_) : CTextBuffer(Mode), ChannelID(ChannelID_) {
  ORVEK_CHECK_TEXT(ChannelID_ != -1, "_ChannelID!=-1", "", 0, "", 0);
}

bool CTextBufferPrivateChatChannel::setJoined(bool Joined_) {
  // Setting the same state again reports nothing. The flag stays up until it is fetched, even if
  // the state has changed back by then.
  if (Joined != Joined_) JoinedChanged = true;
  Joined = Joined_;
  return Joined;
}

bool CTextBufferPrivateChatChannel::fetchJoinedChanged() {
  const bool Result = JoinedChanged;
  JoinedChanged = false;
  return Result;
}

// The base constructor uses one mode for both directions, but this buffer receives TALK_FROM_NPC
// and sends TALK_TO_NPC.
CTextBufferNPCsChannel::CTextBufferNPCsChannel() : CTextBuffer(TALK_FROM_NPC) { SendMode = TALK_TO_NPC; }

// ---------------------------------------------------------------------------
// Routing and channels.

namespace {

const char* const ADVERTISING_TEXT =
    "Here you can advertise all kinds of things. Among others, you can trade Orvek items, advertise ingame "
    "events, seek characters for a quest or a hunting group, find members for your guild or look for somebody "
    "to help you with something.\n"
    "It goes without saying that all advertisements must conform to the Orvek Rules. Keep in mind that it is "
    "illegal to advertise trades including real money or Orvek characters.";
const char* const HELP_TEXT =
    "Welcome to the help channel.\n"
    "In this channel you can ask questions about Orvek. Experienced players will gladly help you to the best of "
    "their knowledge. If their answer was helpful, reward them with a \"Thank You!\" which you can select by "
    "right-clicking on their statement.\n"
    "For detailed information about quests and other game content, please take a look at our supported "
    "fansites in the community section of the official Orvek website.";

bool IsReportable(CTextBuffer* Target, int Mode, int SpeakerLevel) {
  const int Channel = Target->getChannelID();
  // Speakers of level 0 or below can be reported only in channel 7. A level 8 whisper in the
  // default buffer passes this line and the next test; the same whisper at level 0 stops here.
  if (Channel != 7 && SpeakerLevel <= 0) return false;
  if (Target->isDefault() &&
      (Mode == TALK_SAY || Mode == TALK_WHISPER || Mode == TALK_YELL || Mode == TALK_PRIVATE_MESSAGE))
    return true;
  if (In(Channel, 2, 65533) &&
      (Mode == TALK_CHANNEL_CALL || Mode == TALK_GAMEMASTER_CHANNELCALL || Mode == TALK_CHANNEL_CALL_HIGHLIGHTED))
    return true;
  return Target->getAddressee() != nullptr && Mode == TALK_PRIVATE_MESSAGE;
}

// Whether the mode goes to the server log (Shown) or nowhere; false for the
// modes that the filters route.
bool IsServerLogMode(int Mode, bool OfOthers, bool& Shown) {
  switch (Mode) {
    case TALK_GAMEMASTER_BROADCAST:
    case TALK_GAMEMASTER_MESSAGE:
    case TALK_ADMIN_MESSAGE: Shown = true; return true;
    case TALK_EVENT_MESSAGE:
    case TALK_EVENT_NOTICE: Shown = Settings.EventMessages; return true;
    // A status message about others needs both settings, any other status message only the first.
    case TALK_STATUS_MESSAGE: Shown = Settings.StatusMessages && (!OfOthers || Settings.StatusMsgOfOthers); return true;
    case TALK_INFO_MESSAGE: Shown = Settings.InfoMessages; return true;
    // Claiming the mode without showing it makes AddTextToConsole drop the line instead of
    // offering it to the filters.
    case TALK_STATUS_LINE_MESSAGE: Shown = false; return true;
    default: return false;
  }
}

// Opens the NPC channel's buffer when there is none; the console is told
// before anything else.
void EnsureNPCChannel() {
  try {
    for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
      const TConsoleFilter* Entry = ConsoleFilterList.at(i);
      if (Entry != nullptr && Entry->Target != nullptr && Entry->Target->getChannelID() == NPC_CHANNEL_ID) return;
    }
    CTextBuffer* Buffer = OpenChannelBuffer(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID);
    // Data1 carries the new buffer, and FreeNPCChannelBuffer closes that buffer if the queue frees
    // the message. The messages of this kind that addTextToBlock posts carry 0 and close nothing.
    GUIMessageQueue.PushMessageFront({MSG_SHOW_NPC_CHANNEL, MessageWord(Buffer), 0});
  } catch (PROGRAM_ERROR) {
    // Program errors pass through unwrapped; the handler below adds context to the other errors.
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to check whether NPC channel exists and if necessary create it", "",
                       0, "", 0, Error);
  }
}

}  // namespace

CTextBuffer* GetServerMessagesTextBuffer() { return ServerMessagesTextBuffer; }

void AppendToTextBuffer(CTextBuffer* Target, uint32_t StatementID, const char* Text, int Mode, const char* Speaker,
                        int SpeakerLevel) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Target != nullptr, "TargetBuffer!=NULL", "", 0, "", 0);
    std::unique_ptr<TTalkLine> Line;
    if (Speaker == nullptr) {
      Line = std::make_unique<TTalkLine>(StatementID, Mode, Text, 0);
    } else {
      Line = std::make_unique<TTalkLine>(StatementID, Mode, Speaker, SpeakerLevel, Text);
      if (IsReportable(Target, Mode, SpeakerLevel)) {
        // Without a statement ID only the speaker's name can be reported, not the statement.
        if (StatementID != 0) Line->setType(TALKTYPE_REPORT_STATEMENT);
        Line->setType(TALKTYPE_REPORT_NAME);
      }
    }
    Target->appendLine(Line.release());
    ConsoleChanged = true;
  }
  ORVEK_CATCH("(int)StatementID", int(StatementID), "TalkMode", Mode)
}

void AddTextToConsole(uint32_t StatementID, const char* Text, int Mode, const char* Speaker, int SpeakerLevel,
                      int Channel, bool OfOthers) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text!=NULL", "", 0, "", 0);
    bool Shown = false;
    if (IsServerLogMode(Mode, OfOthers, Shown)) {
      if (!Shown) return;
      ORVEK_CHECK_TEXT(ServerMessagesTextBuffer != nullptr, "TargetBuffer != NULL", "", 0, "", 0);
      AppendToTextBuffer(ServerMessagesTextBuffer, StatementID, Text, Mode, Speaker, SpeakerLevel);
      // Besides the server log, each channel buffer that asks for server messages gets a line of
      // its own, since a line belongs to exactly one buffer.
      for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
        const TConsoleFilter* Entry = ConsoleFilterList.at(i);
        if (Entry == nullptr) continue;
        ORVEK_CHECK_TEXT(Entry->Target != nullptr, "TargetBuffer!=NULL", "", 0, "", 0);
        if (Entry->Target->ShowServerMessages)
          AppendToTextBuffer(Entry->Target, StatementID, Text, Mode, Speaker, SpeakerLevel);
      }
      return;
    }
    ORVEK_CHECK_TEXT(DefaultTextBuffer != nullptr, "TargetBuffer != NULL", "", 0, "", 0);
    CTextBuffer* Candidate = IsChannelMode(Mode) ? nullptr : DefaultTextBuffer;
    if (Mode == TALK_FROM_NPC_START || Mode == TALK_FROM_NPC) EnsureNPCChannel();
    if (Mode == TALK_CHANNEL_MESSAGE) Speaker = nullptr;
    const int MatchMode =
        Mode == TALK_CHANNEL_MESSAGE || Mode == TALK_GAMEMASTER_CHANNELCALL || Mode == TALK_CHANNEL_CALL_HIGHLIGHTED
            ? TALK_CHANNEL_CALL
            : Mode;
    for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
      const TConsoleFilter* Entry = ConsoleFilterList.at(i);
      // There is no break, so the last matching entry wins over earlier ones and over the default
      // buffer. Matching uses MatchMode, but the line keeps its real mode: a highlighted call in
      // channel 5 is found as TALK_CHANNEL_CALL and still gets its own colour.
      if (Entry != nullptr && Entry->matches(MatchMode, Speaker, Channel)) Candidate = Entry->Target;
    }
    if (Candidate != nullptr) AppendToTextBuffer(Candidate, StatementID, Text, Mode, Speaker, SpeakerLevel);
  }
  ORVEK_CATCH("Mode", Mode, "Channel", Channel)
}

// The filters are asked with the mode and addressee the words were sent with, so a private message
// to Ann lands in Ann's buffer if one is open, and otherwise in the default buffer. The line
// itself is stored as TALK_OWN_MESSAGE, a mode that IsReportable never accepts.
void EchoOwnTalk(const char* Speaker, int SpeakerLevel, const char* Text, int Mode, const char* Addressee,
                 int Channel) {
  ORVEK_TRY {
    CTextBuffer* Candidate = DefaultTextBuffer;
    for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
      const TConsoleFilter* Entry = ConsoleFilterList.at(i);
      if (Entry != nullptr && Entry->matches(Mode, Addressee, Channel)) Candidate = Entry->Target;
    }
    AppendToTextBuffer(Candidate, 0, Text, TALK_OWN_MESSAGE, Speaker, SpeakerLevel);
  }
  ORVEK_CATCH("Mode", Mode, "Channel", Channel)
}

CTextBuffer* SelectConsoleBuffer(int Mode, const char* Name, int Channel) {
  const int Index = FindConsoleFilter(Mode, Name, Channel, ConsoleFilterList);
  return Index != -1 ? ConsoleFilterList.at(Index)->Target : nullptr;
}

// Counts filter entries. OpenChannelBuffer adds one per buffer, so the standing default and server
// message buffers do not use up the limit.
bool ChannelBuffersFull() {
  int Buffers = 0;
  for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i)
    if (ConsoleFilterList.at(i) != nullptr) ++Buffers;
  return Buffers >= CHANNEL_BUFFER_LIMIT;
}

// Null means that a matching filter already exists, not that opening failed; too many buffers or
// an unsupported combination throws. The filter is added while the unique_ptr still holds the
// buffer, so a failed add frees it. Afterwards CloseChannelBuffer is the way to end the buffer.
CTextBuffer* OpenChannelBuffer(int ReceiveMode, int SendMode, const char* Name, int Channel) {
  ORVEK_TRY {
    if (FindConsoleFilter(ReceiveMode, Name, Channel, ConsoleFilterList) != -1) return nullptr;
    ORVEK_CHECK_TEXT(!ChannelBuffersFull(), "!ChannelBuffersFull()", "CHANNEL_BUFFER_LIMIT", CHANNEL_BUFFER_LIMIT, "",
                     0);
    std::unique_ptr<CTextBuffer> Buffer;
    if (Name != nullptr) {
      // A name goes only with channel -1 and equal modes. Other combinations leave Buffer null and
      // end in the exception below.
      if (Channel == -1 && ReceiveMode == SendMode) Buffer = std::make_unique<CTextBufferAddressee>(ReceiveMode, Name);
    } else if (Channel == -1) {
      if (ReceiveMode == SendMode) Buffer = std::make_unique<CTextBuffer>(ReceiveMode);
    } else if (ReceiveMode != SendMode) {
      if (ReceiveMode == TALK_FROM_NPC && SendMode == TALK_TO_NPC && Channel == NPC_CHANNEL_ID)
        Buffer = std::make_unique<CTextBufferNPCsChannel>();
    } else if (In(Channel, 10, 9999) || In(Channel, 20000, 65533)) {
      // The two ranges decide the type: 500 and 20000 become private chat channels, while 5 and
      // 10000 become plain ones.
      Buffer = std::make_unique<CTextBufferPrivateChatChannel>(ReceiveMode, Channel);
    } else {
      Buffer = std::make_unique<CTextBufferChannel>(ReceiveMode, Channel);
    }
    if (Buffer == nullptr)
      throw TMyException(__FILE__, __LINE__, "can't create text buffer", "ReceiveTalkMode", ReceiveMode, "Channel",
                         Channel, "");
    AddConsoleFilter(ReceiveMode, Name, Channel, Buffer.get(), ConsoleFilterList, false);
    CTextBuffer* Result = Buffer.release();
    const char* Welcome = Channel == 5 || Channel == 6 ? ADVERTISING_TEXT : Channel == 7 ? HELP_TEXT : nullptr;
    if (Welcome != nullptr) {
      AppendToTextBuffer(Result, 0, Welcome, TALK_EVENT_NOTICE, nullptr, 0);
      Result->setHighlight();
    }
    return Result;
  }
  ORVEK_CATCH("Mode", ReceiveMode, "Channel", Channel)
}

// The two standing buffers are left alone without an error. For others the filter goes first, so
// that no entry is left pointing to a deleted buffer. A buffer without a filter fails the check
// and is not deleted.
void CloseChannelBuffer(CTextBuffer* Buffer) {
  ORVEK_TRY {
    if (Buffer == DefaultTextBuffer || Buffer == ServerMessagesTextBuffer) return;
    const int Filter = FindConsoleFilterByBuffer(Buffer);
    ORVEK_CHECK_TEXT(Filter != -1, "Filter!=-1", "", 0, "", 0);
    ConsoleFilterList.remove(Filter);
    delete Buffer;
  }
  ORVEK_CATCH0()
}

// ChannelID may be null when only the answer matters, and is left untouched when the result is
// false.
bool FindOwnPrivateChannel(int* ChannelID) {
  for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i) {
    const TConsoleFilter* Entry = ConsoleFilterList.at(i);
    if (Entry == nullptr || Entry->Target == nullptr) continue;
    if (Entry->Target->isOwnChannel() && Entry->Target->isPrivateChatChannel()) {
      if (ChannelID != nullptr) *ChannelID = Entry->Target->getChannelID();
      return true;
    }
  }
  return false;
}

// Channel buffers keep their lines. The null tests matter because InitTalk calls ResetTalk before
// it has made the buffers for the first time.
void ClearConsoleBuffers() {
  if (DefaultTextBuffer != nullptr) DefaultTextBuffer->clear();
  if (ServerMessagesTextBuffer != nullptr) ServerMessagesTextBuffer->clear();
  ConsoleChanged = true;
}

void ClearTextBuffer(CTextBuffer* Buffer) {
  ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
  Buffer->clear();
  ConsoleChanged = true;
}

void ShowPermanentIgnoreNotice() {
  ORVEK_TRY {
    for (int i = IgnoreList.low(); i <= IgnoreList.high(); ++i) {
      const TConsoleFilter* Entry = IgnoreList.at(i);
      if (Entry != nullptr && Entry->Name[0] != 0 && Entry->Permanent) {
        ORVEK_CHECK_TEXT(GetServerMessagesTextBuffer() != nullptr, "GetServerMessagesTextBuffer()!=NULL", "", 0, "", 0);
        AppendToTextBuffer(GetServerMessagesTextBuffer(), 0, "You are permanently ignoring players.", TALK_EVENT_NOTICE,
                           nullptr, 0);
        // One permanent name is enough; going on would repeat the notice for each further entry.
        return;
      }
    }
  }
  ORVEK_CATCH0()
}

void RegisterTalkTextSink() {
  TTextSink Sink;
  Sink.StatusMessage = SetStatusMessage;
  Sink.ServerLogLine = [](const char* Text) {
    // Looked up on each call instead of captured, because InitTalk replaces the buffer. Text that
    // comes while there is none is dropped.
    CTextBuffer* Buffer = GetServerMessagesTextBuffer();
    if (Buffer != nullptr) AppendToTextBuffer(Buffer, 0, Text, TALK_EVENT_NOTICE, nullptr, 0);
  };
  SetTextSink(Sink);
}

void InitTalk() {
  ORVEK_TRY {
    RegisterTalkTextSink();
    WhiteListActive = true;
    VIPsAllowed = false;
    IgnoreListActive = true;
    ResetTalk();
    delete DefaultTextBuffer;
    DefaultTextBuffer = new CTextBuffer(TALK_SAY);
    delete ServerMessagesTextBuffer;
    ServerMessagesTextBuffer = new CTextBuffer(TALK_SAY);
  }
  ORVEK_CATCH0()
}

void ResetTalk() {
  ORVEK_TRY {
    ClearTalkboxes();
    SetStatusMessage(nullptr);
    ClearConsoleBuffers();
  }
  ORVEK_CATCH0()
}

// Each pointer is cleared before its buffer is deleted, so code that looks for the buffer
// meanwhile finds none rather than one being destroyed.
void ExitTalk() {
  ORVEK_TRY {
    ClearWhiteList();
    ClearVIPNameList();
    ClearIgnoreList();
    CTextBuffer* Gone = DefaultTextBuffer;
    DefaultTextBuffer = nullptr;
    delete Gone;
    Gone = ServerMessagesTextBuffer;
    ServerMessagesTextBuffer = nullptr;
    delete Gone;
  }
  ORVEK_CATCH0()
}

TChannelData::TChannelData(int ChannelID, const std::string& ChannelName, CTextBuffer* TextBuffer)
    : m_ChannelID(ChannelID), m_ChannelName(ChannelName), m_TextBuffer(TextBuffer) {
  ORVEK_CHECK_TEXT(TextBuffer != nullptr, "TextBuffer != nullptr", "", 0, "", 0);
  ORVEK_CHECK_TEXT(ChannelName.size() > 0, "ChannelName.size() > 0", "", 0, "", 0);
}

std::string TChannelData::getParticipant(int Index) const {
  // Compared wide, so that an empty list refuses every index.
  const int64_t Count = static_cast<int64_t>(m_Participants.size());
  ORVEK_CHECK_TEXT(Index >= 0 && int64_t{Index} < Count, "In(Index, 0, m_Participants.size() - 1)", "Index", Index, "",
                   0);
  return m_Participants[size_t(Index)];
}

namespace {

// The queue frees and counts chat's payloads as chat says, whichever part
// posted them: the record of an opened channel, and the NPC channel's
// buffer, which is closed. Registered as the program loads, so that no
// payload of chat's is ever queued before its way of freeing.
void FreeChannelData(CMessageQueue::TMessageData& Message) {
  delete MessagePointer<TChannelData>(Message.Data2);
  // With the word at zero, freeing the message a second time does nothing.
  Message.Data2 = 0;
}

size_t ChannelDataBytes(const CMessageQueue::TMessageData& Message) {
  const TChannelData* Channel = MessagePointer<const TChannelData>(Message.Data2);
  if (Channel == nullptr) return 0;
  // Counts the record and the heap memory of its name and player lists. The text buffer it points
  // to is left out.
  return HeapBlockBytes(sizeof(TChannelData)) + StringHeapBytes(Channel->m_ChannelName) +
         VectorHeapBytes(Channel->m_Participants) + VectorHeapBytes(Channel->m_InvitedPlayers);
}

void FreeNPCChannelBuffer(CMessageQueue::TMessageData& Message) {
  if (Message.Data1 == 0) return;
  CTextBuffer* Buffer = MessagePointer<CTextBuffer>(Message.Data1);
  // Taken out of the message before closing, so a failure in CloseChannelBuffer cannot lead to a
  // second attempt on the same pointer.
  Message.Data1 = 0;
  CloseChannelBuffer(Buffer);
}

// The buffer's record; its lines are the console's, within the console's
// bounds.
size_t NPCChannelBufferBytes(const CMessageQueue::TMessageData& Message) {
  return Message.Data1 != 0 ? HeapBlockBytes(sizeof(CTextBuffer)) : 0;
}

[[maybe_unused]] const bool TalkPayloadsRegistered = [] {
  SetMessagePayload(MSG_OPEN_CHANNEL, FreeChannelData, ChannelDataBytes);
  SetMessagePayload(MSG_OPEN_OWN_CHANNEL, FreeChannelData, ChannelDataBytes);
  SetMessagePayload(MSG_SHOW_NPC_CHANNEL, FreeNPCChannelBuffer, NPCChannelBufferBytes);
  return true;
}();

}  // namespace

// ---------------------------------------------------------------------------
// Status line.

void SetStatusMessage(const char* Text) {
  ORVEK_TRY {
    MapViewChanged = true;
    if (Text == nullptr) {
      // Null ends the message at once. A text of STATUSMESSAGE_LENGTH characters or more is not
      // cut but fails the check below.
      StatusMessageTicks = 0;
      return;
    }
    ORVEK_CHECK_TEXT(strlen(Text) < STATUSMESSAGE_LENGTH, "strlen(Message)<STATUSMESSAGE_LENGTH", "strlen(Message)",
                     strlen(Text), "", 0);
    CopyText(StatusMessageText, Text, STATUSMESSAGE_LENGTH);
    StatusMessageTicks = STATUSMESSAGE_TICKS;
  }
  ORVEK_CATCH0()
}

void TickStatusMessage() {
  if (StatusMessageTicks <= 0) return;
  // The map view is marked once, on the step from 1 to 0, when the message has to disappear.
  if (--StatusMessageTicks == 0) MapViewChanged = true;
}

const char* GetStatusMessage() { return StatusMessageTicks > 0 ? StatusMessageText : ""; }

// ---------------------------------------------------------------------------
// NPC answers.

uint64_t GetTalkTimerClock() { return static_cast<uint64_t>(TimerTicks) * 100u; }

bool IsSpeakerNearPlayer(const char* Speaker) {
  const TCreature* Creature = FindCreatureByName(Speaker);
  // A speaker who can no longer be found counts as out of reach, so update gives up the remaining
  // lines.
  if (Creature == nullptr) return false;
  int x = 0, y = 0, z = 0;
  GetPlayerPosition(x, y, z);
  if (Creature->RealZ != z) return false;
  // Measures from where the predicted step puts the player, in 64 bits so that extreme coordinates
  // cannot overflow. With the player at x 100, a step of 1 and the speaker at 98, dx is 3 and
  // still near; at 97 it is 4 and too far.
  const int64_t dx = int64_t{x} + PredictedStepX - Creature->RealX;
  const int64_t dy = int64_t{y} + PredictedStepY - Creature->RealY;
  return dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3;
}

TMessageBlock::TMessageBlock(const std::string& Speaker_, TMapPosition Position)
    : Speaker(Speaker_), X(Position.X), Y(Position.Y), Z(Position.Z) {}

// The console gets the statement at once; only the talkboxes are paced. When the wait is over, the
// next unshown statement appears, which may be an older one than Text. Otherwise the call posts
// one tick message.
void TMessageBlock::addTextToBlock(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text != nullptr);
    ORVEK_CHECK_TEXT(Statements.size() < STATEMENT_LIMIT, "Statements.size() < TMessageBlock::STATEMENT_LIMIT",
                     "Statements", Statements.size(), "", 0);
    Statements.emplace_back(Text);
    AddTextToConsole(0, Text, TALK_FROM_NPC, Speaker.c_str(), 0, NPC_CHANNEL_ID, false);
    GUIMessageQueue.PushMessage({MSG_SHOW_NPC_CHANNEL, 0, 0});
    if (NextLine == 0 || GetTalkTimerClock() > NextTime)
      showNextLine();
    else
      GUIMessageQueue.PushMessage({MSG_NPC_MESSAGE_TICK, 0, 0});
  }
  ORVEK_CATCH0()
}

void TMessageBlock::showNextLine() {
  if (size_t(NextLine) >= Statements.size()) return;
  const std::string& Statement = Statements[size_t(NextLine)];
  TalkboxIndex = SetTalkbox(TALK_FROM_NPC, Speaker.c_str(), X, Y, Z, Statement.c_str());
  ++NextLine;
  // The wait grows with the length: 128 characters give 4000 + 2000 = 6000, which is 60 timer
  // ticks at 100 each. Callers compare with a strict "greater than", so the next line comes after
  // the 60th tick, not on it.
  NextTime = GetTalkTimerClock() + 4000u + (uint64_t{Statement.size()} * 4000u) / 256u;
}

// Each call with lines left does one thing: it shows one line, posts another tick while the wait
// lasts, or gives up the rest.
void TMessageBlock::update() {
  ORVEK_TRY {
    if (size_t(NextLine) >= Statements.size()) return;
    if (IsSpeakerNearPlayer(Speaker.c_str())) {
      if (GetTalkTimerClock() > NextTime)
        showNextLine();
      else
        GUIMessageQueue.PushMessage({MSG_NPC_MESSAGE_TICK, 0, 0});
    } else {
      // Marks everything as shown, so the remaining talkboxes stay away even if the player comes
      // back. The console already has the text.
      NextLine = static_cast<int>(Statements.size());
    }
  }
  ORVEK_CATCH0()
}

// Only one block exists at a time, so a new one discards whatever the old one still had to show. A
// talkbox still up is deleted only when the same speaker starts again. Same points into
// CurrentBlock and must be used before the replacement destroys it.
void TMessageStorage::startBlock(const char* Speaker, TMapPosition Position, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Speaker != nullptr);
    const TMessageBlock* Same = findBlock(Speaker);
    if (Same != nullptr && Same->TalkboxIndex >= 0) DeleteTalkbox(Same->TalkboxIndex);
    CurrentBlock = std::make_unique<TMessageBlock>(Speaker, Position);
    CurrentBlock->addTextToBlock(Text);
  }
  ORVEK_CATCH0()
}

// Compares the name exactly, case included. The result stays valid only until CurrentBlock is
// replaced, as startBlock does.
TMessageBlock* TMessageStorage::findBlock(const char* Speaker) {
  if (CurrentBlock == nullptr || Speaker == nullptr) return nullptr;
  return CurrentBlock->Speaker == Speaker ? CurrentBlock.get() : nullptr;
}

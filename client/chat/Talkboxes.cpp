#include "chat/Talkboxes.h"

#include <cstring>

#include "chat/Talk.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Map.h"

TTalkbox Talkboxes[TALKBOXES];
int TalkboxSequence = 0;

namespace {

// The clock of the previous UpdateTalkboxes, once it has run.
bool TalkboxClockStarted = false;
int64_t LastTalkboxUpdate = 0;

bool IsSpokenMode(int Mode) {
  return Mode == TALK_SAY || Mode == TALK_WHISPER || Mode == TALK_YELL || Mode == TALK_FROM_NPC;
}
bool IsAnimalMode(int Mode) { return Mode == TALK_ANIMAL_LOW || Mode == TALK_ANIMAL_LOUD; }
// The server messages that queue behind each other.
bool IsAnnouncementMode(int Mode) {
  return Mode == TALK_GAMEMASTER_BROADCAST || Mode == TALK_GAMEMASTER_MESSAGE || Mode == TALK_ADMIN_MESSAGE ||
         Mode == TALK_EVENT_MESSAGE;
}
// The modes drawn at a fixed place of the view, without speaker position.
bool IsScreenMode(int Mode) {
  return Mode == TALK_PRIVATE_MESSAGE || IsAnnouncementMode(Mode) || Mode == TALK_INFO_MESSAGE;
}

bool SamePosition(const TTalkbox& A, const TTalkbox& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; }

// Whether Other belongs behind (or before) Box: the same speaker and kind of
// talk, or the same kind of screen message. Info messages never queue.
bool SameKind(const TTalkbox& Box, const TTalkbox& Other) {
  if (IsSpokenMode(Box.Mode))
    return Other.Mode == Box.Mode && std::strcmp(Other.BoxLines[0], Box.BoxLines[0]) == 0 && SamePosition(Box, Other);
  if (IsAnimalMode(Box.Mode)) return IsAnimalMode(Other.Mode) && SamePosition(Box, Other);
  if (IsAnnouncementMode(Box.Mode)) return IsAnnouncementMode(Other.Mode);
  if (Box.Mode == TALK_PRIVATE_MESSAGE) return Other.Mode == TALK_PRIVATE_MESSAGE;
  return false;
}

void AddLine(TTalkbox& Box, const char* Text, size_t Length) {
  if (Length > TALKBOX_LINE_LENGTH - 1) Length = TALKBOX_LINE_LENGTH - 1;
  std::memcpy(Box.BoxLines[Box.LineCount], Text, Length);
  Box.BoxLines[Box.LineCount][Length] = 0;
  ++Box.LineCount;
}

// Appends the text's lines behind those already there while there is room:
// at most 39 characters a line, broken at the last white space of the next
// 40 characters or at a line feed, or after 38 characters with a "-".
void WrapTalkboxText(TTalkbox& Box, const char* Text) {
  const char* p = Text;
  while (Box.LineCount < TALKBOX_LINES && *p != 0) {
    int LastSpace = -1;
    int i = 0;
    for (; i < TALKBOX_LINE_LENGTH; ++i) {
      if (p[i] == 0 || p[i] == '\n') break;
      if (IsWhiteSpace(p[i])) LastSpace = i;
    }
    if (i < TALKBOX_LINE_LENGTH && p[i] == 0) {
      AddLine(Box, p, static_cast<size_t>(i));
      return;
    }
    if (i < TALKBOX_LINE_LENGTH) {  // a line feed
      AddLine(Box, p, static_cast<size_t>(i));
      p += i + 1;
    } else if (LastSpace >= 0) {
      AddLine(Box, p, static_cast<size_t>(LastSpace));
      p += LastSpace + 1;
    } else {
      char Line[TALKBOX_LINE_LENGTH];
      std::memcpy(Line, p, 38);
      Line[38] = '-';
      AddLine(Box, Line, 39);
      p += 38;
    }
  }
}

int ComputeTimeToLive(int Mode, const char* Text) {
  const int Length = static_cast<int>(std::strlen(Text));
  int Result = Length / 2 * 100 + 3000;
  if (Mode == TALK_ADMIN_MESSAGE || Mode == TALK_EVENT_MESSAGE) Result *= 2;
  return Result;
}

int GetFreeTalkbox() {
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (int i = 0; i < TALKBOXES; ++i)
      if (Talkboxes[i].State == TALKBOX_FREE) return i;
    DeleteOldestTalkbox();
  }
  throw TMyException(__FILE__, __LINE__, "should never happen");
}

// A fresh box of Mode at index returned, shown, without lines.
TTalkbox& FillTalkbox(int& Index, int Mode, int X, int Y, int Z, const char* Text) {
  Index = GetFreeTalkbox();
  TTalkbox& Box = Talkboxes[Index];
  Box = TTalkbox();
  Box.Sequence = TalkboxSequence++;
  Box.Mode = Mode;
  Box.X = X;
  Box.Y = Y;
  Box.Z = Z;
  Box.TimeToLive = ComputeTimeToLive(Mode, Text);
  return Box;
}

// The new box waits behind every box of its kind: its time to live is halved
// once and grows by the longest time of those it waits for.
void QueueBehindOthers(int Index) {
  TTalkbox& Box = Talkboxes[Index];
  int Longest = 0;
  for (int i = 0; i < TALKBOXES; ++i) {
    const TTalkbox& Other = Talkboxes[i];
    if (i == Index || Other.State == TALKBOX_FREE || !SameKind(Box, Other)) continue;
    if (Box.State != TALKBOX_APPENDED) {
      Box.TimeToLive /= 2;
      Box.State = TALKBOX_APPENDED;
    }
    if (Other.TimeToLive > Longest) Longest = Other.TimeToLive;
  }
  Box.TimeToLive += Longest;
}

// The new box's lines from FirstLine on are copied into every box of the same
// speaker, as far as each has room; the new box then waits.
void JoinWithOthers(int Index, int FirstLine) {
  TTalkbox& Box = Talkboxes[Index];
  bool Joined = false;
  for (int i = 0; i < TALKBOXES; ++i) {
    TTalkbox& Other = Talkboxes[i];
    if (i == Index || Other.State == TALKBOX_FREE || !SameKind(Box, Other)) continue;
    for (int Line = FirstLine; Line < Box.LineCount && Other.LineCount < TALKBOX_LINES; ++Line)
      AddLine(Other, Box.BoxLines[Line], std::strlen(Box.BoxLines[Line]));
    Joined = true;
  }
  if (Joined) Box.State = TALKBOX_APPENDED;
}

void CheckTalkboxNumber(int Number) {
  ORVEK_CHECK_TEXT(In(Number, 1, GetNumberOfTalkboxes()), "In(Number,1,GetNumberOfTalkboxes())", "Number", Number, "",
                   0);
}

}  // namespace

int SetTalkbox(int Mode, const char* Speaker, int X, int Y, int Z, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Mode==TALK_SAY || Mode==TALK_WHISPER || Mode==TALK_YELL || Mode==TALK_FROM_NPC ||
                Mode==TALK_PRIVATE_MESSAGE || Mode==TALK_GAMEMASTER_BROADCAST || Mode==TALK_GAMEMASTER_MESSAGE ||
                Mode==TALK_ANIMAL_LOW || Mode==TALK_ANIMAL_LOUD);
    ORVEK_CHECK(Speaker!=NULL);
    ORVEK_CHECK(Text!=NULL);
    if ((Mode == TALK_FROM_NPC || Mode == TALK_PRIVATE_MESSAGE) && !Settings.PrivateMessages) return -1;

    int Index = 0;
    TTalkbox& Box = FillTalkbox(Index, Mode, X, Y, Z, Text);
    char Header[TALKBOX_LINE_LENGTH] = {};
    bool HasHeader = true;
    switch (Mode) {
      case TALK_SAY: FormatText(Header, sizeof Header, "%s says:", Speaker); break;
      case TALK_WHISPER: FormatText(Header, sizeof Header, "%s whispers:", Speaker); break;
      case TALK_YELL: FormatText(Header, sizeof Header, "%s yells:", Speaker); break;
      case TALK_ANIMAL_LOW:
      case TALK_ANIMAL_LOUD: HasHeader = false; break;
      default: FormatText(Header, sizeof Header, "%s:", Speaker); break;
    }
    if (HasHeader) AddLine(Box, Header, std::strlen(Header));
    WrapTalkboxText(Box, Text);
    Box.State = TALKBOX_SHOWN;

    if (IsSpokenMode(Mode))
      JoinWithOthers(Index, 1);
    else if (IsAnimalMode(Mode))
      JoinWithOthers(Index, 0);
    else
      QueueBehindOthers(Index);
    MapViewChanged = true;
    return Index;
  }
  ORVEK_CATCH("Mode", Mode, "", 0)
}

int SetMessageTalkbox(int Mode, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Mode==TALK_INFO_MESSAGE || Mode==TALK_EVENT_MESSAGE || Mode==TALK_ADMIN_MESSAGE);
    ORVEK_CHECK(Text!=NULL);
    if (Mode == TALK_INFO_MESSAGE)
      for (int i = 0; i < TALKBOXES; ++i)
        if (Talkboxes[i].State != TALKBOX_FREE && Talkboxes[i].Mode == TALK_INFO_MESSAGE) DeleteTalkbox(i);

    int Index = 0;
    TTalkbox& Box = FillTalkbox(Index, Mode, 0, 0, 0, Text);
    WrapTalkboxText(Box, Text);
    Box.State = TALKBOX_SHOWN;
    if (Mode != TALK_INFO_MESSAGE) QueueBehindOthers(Index);
    MapViewChanged = true;
    return Index;
  }
  ORVEK_CATCH("Mode", Mode, "", 0)
}

void DeleteTalkbox(int Position) {
  ORVEK_TRY {
    ORVEK_CHECK(In(Position,0,TALKBOXES-1));
    TTalkbox& Box = Talkboxes[Position];
    if (Box.State == TALKBOX_SHOWN) {
      int Successor = -1;
      for (int i = 0; i < TALKBOXES; ++i) {
        const TTalkbox& Other = Talkboxes[i];
        if (i == Position || Other.State != TALKBOX_APPENDED || !SameKind(Box, Other)) continue;
        if (Successor < 0 || Other.Sequence < Talkboxes[Successor].Sequence) Successor = i;
      }
      if (Successor >= 0) Talkboxes[Successor].State = TALKBOX_SHOWN;
    }
    Box.State = TALKBOX_FREE;
    MapViewChanged = true;
  }
  ORVEK_CATCH1(Position)
}

void DeleteOldestTalkbox() {
  int Oldest = -1;
  for (int i = 0; i < TALKBOXES; ++i)
    if (Talkboxes[i].State != TALKBOX_FREE && (Oldest < 0 || Talkboxes[i].Sequence < Talkboxes[Oldest].Sequence))
      Oldest = i;
  if (Oldest >= 0) DeleteTalkbox(Oldest);
}

void UpdateTalkboxes() {
  int i = 0;
  ORVEK_TRY {
    const int64_t Now = GetElapsedMilliseconds();
    if (TalkboxClockStarted) {
      const int64_t Elapsed = Now > LastTalkboxUpdate ? Now - LastTalkboxUpdate : 0;
      for (i = 0; i < TALKBOXES; ++i) {
        TTalkbox& Box = Talkboxes[i];
        if (Box.State == TALKBOX_FREE) continue;
        // In 64 bits: a long pause cannot wrap the time to live around.
        const int64_t Left = int64_t{Box.TimeToLive} - Elapsed;
        Box.TimeToLive = Left <= 0 ? 0 : static_cast<int>(Left);
        if (Box.TimeToLive <= 0) DeleteTalkbox(i);
      }
    }
    TalkboxClockStarted = true;
    LastTalkboxUpdate = Now;
  }
  ORVEK_CATCH1(i)
}

void ClearTalkboxes() {
  for (TTalkbox& Box : Talkboxes) Box = TTalkbox();
  TalkboxSequence = 0;
  // The next update only notes the time again.
  TalkboxClockStarted = false;
  MapViewChanged = true;
}

int GetNumberOfTalkboxes() {
  int Count = 0;
  for (const TTalkbox& Box : Talkboxes)
    if (Box.State == TALKBOX_SHOWN) ++Count;
  return Count;
}

TTalkbox* GetTalkbox(int Number) {
  ORVEK_TRY {
    CheckTalkboxNumber(Number);
    int Count = 0;
    for (TTalkbox& Box : Talkboxes)
      if (Box.State == TALKBOX_SHOWN && ++Count == Number) return &Box;
    throw TMyException(__FILE__, __LINE__, "should never happen");
  }
  ORVEK_CATCH1(Number)
}

int GetTalkboxMode(int Number) { return GetTalkbox(Number)->Mode; }

void GetTalkboxPosition(int Number, int& X, int& Y, int& Z) {
  const TTalkbox* Box = GetTalkbox(Number);
  if (IsScreenMode(Box->Mode)) {
    X = Y = Z = 0;
    return;
  }
  X = Box->X;
  Y = Box->Y;
  Z = Box->Z;
}

TRGBColor GetTalkboxColor(int Number) { return GetTalkModeColor(GetTalkbox(Number)->Mode); }

int GetNumberOfTalkboxLines(int Number) { return GetTalkbox(Number)->LineCount; }

const char* GetTalkboxLine(int Number, int Line) {
  ORVEK_TRY {
    const TTalkbox* Box = GetTalkbox(Number);
    ORVEK_CHECK2(In(Line, 0, Box->LineCount - 1), Number, Line);
    return Box->BoxLines[Line];
  }
  ORVEK_CATCH2(Number, Line)
}

void SetTalkboxRectangle(int Number, int X, int Y, int Alignment, int Flags) {
  TTalkbox* Box = GetTalkbox(Number);
  Box->Rectangle[0] = X;
  Box->Rectangle[1] = Y;
  Box->Rectangle[2] = Alignment;
  Box->Rectangle[3] = Flags;
}

void GetTalkboxRectangle(int Number, int& X, int& Y, int& Alignment, int& Flags) {
  const TTalkbox* Box = GetTalkbox(Number);
  X = Box->Rectangle[0];
  Y = Box->Rectangle[1];
  Alignment = Box->Rectangle[2];
  Flags = Box->Rectangle[3];
}

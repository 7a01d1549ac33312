// The least of the console that the world model needs: the server-log text
// buffer with its lines, the console's changed flag, the colours of the talk
// modes and the status line; and the white and ignore lists of names that the
// settings file keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chat/TalkModes.h"
#include "world/ObjectInstance.h"

// A buffer of console lines.
class CTextBuffer {
 public:
  struct TLine {
    uint32_t StatementID = 0;
    std::string Text;
    int Mode = 0;
    std::string Speaker;
    int Level = 0;
  };

  void AddLine(uint32_t StatementID, const char* Text, int Mode, const char* Speaker, int Level);
  const std::vector<TLine>& GetLines() const { return Lines; }
  void Clear() { Lines.clear(); }
  // Marks the buffer as the player's own private chat channel.
  void setOwnChannel(bool Own) { OwnChannel = Own; }
  bool isOwnChannel() const { return OwnChannel; }

 private:
  std::vector<TLine> Lines;
  bool OwnChannel = false;
};

// The talk static that holds the server-log buffer, and the default ("Local
// Chat") buffer; made by InitTalk, null before it and after ExitTalk.
extern CTextBuffer* ServerMessagesTextBuffer;
extern CTextBuffer* DefaultTextBuffer;
// Set when the console has a new line to show; the console tests and clears it.
extern bool ConsoleChanged;

CTextBuffer* GetServerMessagesTextBuffer();
// Appends one line and sets the console's changed flag. A null buffer is
// ignored; a null text or speaker counts as empty.
void AppendToTextBuffer(CTextBuffer* Buffer, uint32_t StatementID, const char* Text, int Mode,
                        const char* Speaker, int Level);

// The colour of console lines and talk boxes of a talk mode. Mode 0 fails
// with "none is talking", 25 with "something wrong is talking" and any other
// mode outside 1 to 24 with "something unknown is talking".
TRGBColor GetTalkModeColor(int Mode);

// ---------------------------------------------------------------------------
// Status line: one text at the bottom of the map view for 50 timer ticks.

constexpr int STATUSMESSAGE_LENGTH = 512;
constexpr int STATUSMESSAGE_TICKS = 50;

extern char StatusMessageText[STATUSMESSAGE_LENGTH];
// Timer ticks for which the text stays visible; 0: hidden.
extern int StatusMessageTicks;

// Shows Text for 50 timer ticks; null hides the status line. A text of 512
// characters or more fails its check. Sets MapViewChanged.
void SetStatusMessage(const char* Text);
// On every 100 ms tick: the shown text loses one tick; when it runs out,
// MapViewChanged is set.
void TickStatusMessage();
// The text shown in the status line now (empty when none).
const char* GetStatusMessage();

// Talk at start-up: the status line cleared and new default and server-log
// buffers. At shut-down: the white and ignore lists emptied and both buffers
// deleted. On entering the game: the status line and both buffers emptied.
void InitTalk();
void ExitTalk();
void ResetTalk();
// "You are permanently ignoring players." in the server log when the ignore
// list holds a permanent entry.
void ShowPermanentIgnoreNotice();

// ---------------------------------------------------------------------------
// White list and ignore list: names (cut to 29 characters) with a permanent
// flag each. Names compare without regard to Latin-1 case; adding a name that
// a list holds replaces its entry. Only the permanent entries are saved.

// A settings reset empties the ignore list; the white list stays.
void AddToWhiteList(const char* Name, bool Permanent);
void AddToIgnoreList(const char* Name, bool Permanent);
bool IsWhiteListedPermanently(const char* Name);
bool IsIgnoredPermanently(const char* Name);
// Every name of the list in order, each followed by a line feed, in a new
// text the caller deletes with delete[]; null when the list is empty.
char* GetWhiteListNames();
char* GetIgnoreListNames();
void ClearWhiteList();
void ClearIgnoreList();

// The VIP names, which the white list lets through: the server's VIP entries
// add them (an entry of the same name is replaced, never permanent), and
// they go at exit.
void AddVIPName(const char* Name);
void RemoveVIPName(const char* Name);
void ClearVIPNameList();
bool IsVIPName(const char* Name);

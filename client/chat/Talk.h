// The least of the console that the world model needs: the server-log text
// buffer with its lines, the console's changed flag and the status line; and
// the white and ignore lists of names that the settings file keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Talk mode of the lines that the automap writes to the server log.
constexpr int TALK_AUTOMAP_MESSAGE = 18;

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

 private:
  std::vector<TLine> Lines;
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

// Status line: shows Text for 50 timer ticks; null clears it. A text of 512
// characters or more fails its check.
void SetStatusMessage(const char* Text);
// The text shown in the status line now (empty when none).
const char* GetStatusMessage();
// One timer tick of the status line: its text goes when its ticks run out.
void TickStatusMessage();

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

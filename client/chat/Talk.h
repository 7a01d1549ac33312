// The least of the console that the world model needs: the server-log text
// buffer with its lines, the console's changed flag and the status line.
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

// The talk static that holds the server-log buffer; null until the console
// builds it.
extern CTextBuffer* ServerMessagesTextBuffer;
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

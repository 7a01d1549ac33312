#include "chat/Talk.h"

#include "support/MyException.h"

#include <cstring>

CTextBuffer* ServerMessagesTextBuffer = nullptr;
bool ConsoleChanged = false;

namespace {

// Status lines are kept for this many timer ticks.
constexpr int STATUS_MESSAGE_TICKS = 50;
constexpr size_t STATUS_MESSAGE_SIZE = 512;

std::string StatusMessage;
int StatusMessageTicks = 0;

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

void SetStatusMessage(const char* Text) {
  if (Text == nullptr) {
    StatusMessage.clear();
    StatusMessageTicks = 0;
    return;
  }
  ORVEK_CHECK(strlen(Text)<STATUS_MESSAGE_SIZE);
  StatusMessage = Text;
  StatusMessageTicks = STATUS_MESSAGE_TICKS;
}

const char* GetStatusMessage() { return StatusMessage.c_str(); }

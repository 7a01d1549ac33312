#include "chat/Talk.h"

#include <cstring>

#include "support/MyException.h"

char StatusMessageText[STATUSMESSAGE_LENGTH];
int StatusMessageTicks = 0;

void SetStatusMessage(const char* Message) {
  ORVEK_TRY {
    if (Message == nullptr) {
      StatusMessageTicks = 0;
      return;
    }
    const size_t Length = strlen(Message);
    ORVEK_CHECK_TEXT(Length < STATUSMESSAGE_LENGTH, "strlen(Message)<STATUSMESSAGE_LENGTH",
                     "strlen(Message)", static_cast<uint64_t>(Length), "", 0);
    std::memcpy(StatusMessageText, Message, Length + 1);
    StatusMessageTicks = 50;
  }
  ORVEK_CATCH0()
}

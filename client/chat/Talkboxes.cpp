#include "chat/Talkboxes.h"

bool TalkboxLayoutChanged = false;
int64_t ConsoleTabActivationDeadline = 0;

void UpdateTalkboxes() {}

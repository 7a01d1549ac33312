// Where the folders below chat send the texts they show the player: the
// status line under the map and the console's server log. Chat registers
// its two functions at start-up (InitTalk), as the shell registers the
// world's premium window updater; until then the texts go nowhere.
#pragma once

#include "support/Hook.h"

struct TTextSink {
  // Shows the text in the status line.
  THook<void(const char* Text)> StatusMessage;
  // Appends the text as a notice line to the server log, when there is one.
  THook<void(const char* Text)> ServerLogLine;
};
void SetTextSink(const TTextSink& Sink);

// The text to the registered sink's function, if any.
void ShowStatusText(const char* Text);
void AddServerLogText(const char* Text);

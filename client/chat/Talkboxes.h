// What the map packets tell the talk boxes over the map and the console.
#pragma once

#include <cstdint>

// Set when the map window moved or was read anew: the talk boxes over the
// map are placed again before they are drawn next.
extern bool TalkboxLayoutChanged;
// Timer tick before which a channel tab that opens does not become the
// active tab (0: none).
extern int64_t ConsoleTabActivationDeadline;

// One timer tick: every talk box's time to live goes down by the time since
// the last call, and the boxes that reach 0 go. There are no talk boxes yet.
void UpdateTalkboxes();

// What the map packets tell the talk boxes over the map and the console.
#pragma once

#include <cstdint>

// Set when the map window moved or was read anew: the talk boxes over the
// map are placed again before they are drawn next.
extern bool TalkboxLayoutChanged;
// Timer tick before which a channel tab that opens does not become the
// active tab (0: none).
extern int64_t ConsoleTabActivationDeadline;

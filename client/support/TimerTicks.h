// The client's 100 ms clock: the timer ticks that the controller's timer
// counts since start. Blinking, hover, key repeat, delays and time-outs of
// every subsystem are measured in it.
#pragma once

#include <cstdint>

// The 100 ms timer ticks since start.
extern int64_t TimerTicks;

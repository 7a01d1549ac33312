/*
 * Defines the shared tick counter, which starts at zero.
 */
#include "support/TimerTicks.h"

int64_t TimerTicks = 0;

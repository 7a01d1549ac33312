// Boost's signals, which the stores and their dialogs use, included here
// alone: GCC 12 at -O3 with the sanitizers takes the empty optional in the
// key of a slot without a group, inside a signal's connect, for a value that
// may be read uninitialised (a false -Wmaybe-uninitialized of Boost's code:
// the optional is compared only when it holds a value). It is silenced for
// the lines of Boost's signals alone.
#pragma once

#include "platform/Compiler.h"

ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
#include <boost/signals2.hpp>
ORVEK_GCC_RESTORE

// The standard regular expressions, included here alone: GCC 12 at -O3 with
// the sanitizers takes the function object of a state that the expression
// compiler moves for one that may be read uninitialised (a false
// -Wmaybe-uninitialized of the standard library's code: the moved-from state
// holds none). It is silenced for the lines of <regex> alone.
#pragma once

#include "platform/Compiler.h"

ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
#include <regex>
ORVEK_GCC_RESTORE

// Silencing one compiler warning for the lines between ORVEK_GCC_IGNORE and
// ORVEK_GCC_RESTORE, for a false positive of GCC that those lines trigger
// (its reason goes in a comment beside them). Every other compiler builds
// the lines unchanged: clang does not know several of GCC's warnings and
// would warn about the pragma itself.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define ORVEK_PRAGMA(Text) _Pragma(#Text)
#define ORVEK_GCC_IGNORE(Warning) ORVEK_PRAGMA(GCC diagnostic push) ORVEK_PRAGMA(GCC diagnostic ignored Warning)
#define ORVEK_GCC_RESTORE ORVEK_PRAGMA(GCC diagnostic pop)
#else
#define ORVEK_GCC_IGNORE(Warning)
#define ORVEK_GCC_RESTORE
#endif

// Silencing one compiler warning for the lines between ORVEK_GCC_IGNORE and
// ORVEK_GCC_RESTORE, where it does not apply: a false positive of GCC that
// those lines trigger, or what a test does there on purpose (the reason goes
// in a comment beside them). Every other compiler builds the lines
// unchanged: clang does not know several of GCC's warnings and would warn
// about the pragma itself. ORVEK_CLANG_IGNORE and ORVEK_CLANG_RESTORE do the
// same for a warning of clang's.
#pragma once

#define ORVEK_PRAGMA(Text) _Pragma(#Text)

#if defined(__GNUC__) && !defined(__clang__)
#define ORVEK_GCC_IGNORE(Warning) ORVEK_PRAGMA(GCC diagnostic push) ORVEK_PRAGMA(GCC diagnostic ignored Warning)
#define ORVEK_GCC_RESTORE ORVEK_PRAGMA(GCC diagnostic pop)
#else
#define ORVEK_GCC_IGNORE(Warning)
#define ORVEK_GCC_RESTORE
#endif

#if defined(__clang__)
#define ORVEK_CLANG_IGNORE(Warning) ORVEK_PRAGMA(clang diagnostic push) ORVEK_PRAGMA(clang diagnostic ignored Warning)
#define ORVEK_CLANG_RESTORE ORVEK_PRAGMA(clang diagnostic pop)
#else
#define ORVEK_CLANG_IGNORE(Warning)
#define ORVEK_CLANG_RESTORE
#endif

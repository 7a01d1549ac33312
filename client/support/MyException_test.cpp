/*
 * Pins the exact texts that errors carry: the layout of place, values and reason, and the chain
 * that grows as an error leaves nested catch wrappers. Small functions throw; the tests catch and
 * compare the messages, so a changed blank or line break in the layout fails here. Errors that
 * escape a test are checked from outside, by running this same program again and reading its
 * output.
 */
#include "support/MyException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "platform/sys/ChildProcess.h"

namespace {

// Same form as MakeLocation gives for __FILE__, so the name here must follow the file's own.
std::string Location(int Line) { return "MyException_test.cpp " + std::to_string(Line); }

TEST(MyException, TextConstructorLayout) {
  struct Case {
    const char* Name1;
    int Value1;
    const char* Name2;
    int Value2;
    const char* Reason;
    std::string Tail;
  } Cases[] = {
      {"", 0, "", 0, "", ": text"},
      {"", 7, "", 0, "", ": text"},  // an empty name hides a value
      {"A", 0, "", 0, "", ": text (A = 0)"},
      {"A", -1, "B", 2, "", ": text (A = -1) (B = 2)"},
      {"", 0, "B", 2, "why", ": text (B = 2), reason:\nwhy"},
  };
  for (const auto& C : Cases) {
    TMyException E("some/dir\\file.cpp", 12, "text", C.Name1, C.Value1, C.Name2, C.Value2, C.Reason);
    EXPECT_EQ(E.getErrorMessage(), "file.cpp 12" + C.Tail);
    EXPECT_EQ(E.getErrorLocation(), "file.cpp 12");
  }
}

TEST(MyException, PrintedForms) {
  auto Text = [](auto A, auto B) { return TMyException("f", 1, "t", "a", A, "b", B, "").getErrorMessage(); };
  // The signed and unsigned overloads part here: with 32 bits, -1u is 4294967295 and must not
  // print as -1.
  EXPECT_EQ(Text(-1, -1u), "f 1: t (a = -1) (b = 4294967295)");
  EXPECT_EQ(Text(uint16_t(65535), int64_t(-9000000000LL)), "f 1: t (a = 65535) (b = -9000000000)");
  EXPECT_EQ(Text('A', true), "f 1: t (a = A) (b = 1)");
  EXPECT_EQ(Text("txt", std::string("str")), "f 1: t (a = txt) (b = str)");
  const void* P = reinterpret_cast<const void*>(uintptr_t(0xABCDEF12));
  // An address takes 16 digits with leading zeros, while the int 0 prints as a plain number.
  EXPECT_EQ(Text(0, P), "f 1: t (a = 0) (b = 00000000ABCDEF12)");
  enum E { EV = 3 };
  EXPECT_EQ(Text(EV, false), "f 1: t (a = 3) (b = 0)");
}

TEST(MyException, ExtractFileName) {
  EXPECT_EQ(ExtractFileName("plain"), "plain");
  EXPECT_EQ(ExtractFileName("ends/"), "ends/");
  EXPECT_EQ(ExtractFileName("a\\b/c\\d.cpp"), "d.cpp");
  EXPECT_EQ(ExtractFileName("a/b\\c"), "c");
  EXPECT_EQ(ExtractFileName(""), "");
}

// Throws for a Position up to 100. The check's text is taken from the source as written, so
// spacing out d>100 would change the message that ChainOfPlaces expects.
int Failing(int Position) {
  ORVEK_TRY {
    int d = Position;
    ORVEK_CHECK1(d>100, d);
    return d;
  }
  ORVEK_CATCH1(Position)
}

int Outer(int Position) {
  ORVEK_TRY { return Failing(Position); }
  ORVEK_CATCH0()
}

TEST(MyException, ChainOfPlaces) {
  int CheckLine = 0, InnerLine = 0, OuterLine = 0;
  try {
    Outer(5);
    FAIL();
  } catch (const TMyException& E) {
    // The lines of the check and of the two wrappers, found from the texts.
    const std::string M = E.getErrorMessage();
    // Links stand outermost first, each on a new line after "reason:", so the text behind a line
    // break begins with the next place inward.
    ASSERT_EQ(std::sscanf(M.c_str(), "MyException_test.cpp %d", &OuterLine), 1);
    auto Second = M.find('\n') + 1;
    ASSERT_EQ(std::sscanf(M.c_str() + Second, "MyException_test.cpp %d", &InnerLine), 1);
    auto Third = M.find('\n', Second) + 1;
    ASSERT_EQ(std::sscanf(M.c_str() + Third, "MyException_test.cpp %d", &CheckLine), 1);
    EXPECT_EQ(M, Location(OuterLine) + ": exception occurred, reason:\n" + Location(InnerLine) +
                     ": exception occurred (Position = 5), reason:\n" + Location(CheckLine) +
                     ": assertion failed (d = 5), reason:\nd>100");
    // Wrapping adds places to the message but keeps the location of the first throw.
    EXPECT_EQ(E.getErrorLocation(), Location(CheckLine));
    EXPECT_LT(CheckLine, InnerLine);
  }
}

int ThrowsStandard(const char* What) {
  ORVEK_TRY { throw std::runtime_error(What); }
  ORVEK_CATCH("Count", 3, "", 0)
}

TEST(MyException, StandardExceptionBecomesChainLink) {
  try {
    ThrowsStandard("bad thing");
  } catch (const TMyException& E) {
    EXPECT_NE(E.getErrorMessage().find(": standard exception occurred (Count = 3), reason:\nbad thing"),
              std::string::npos);
  }
  try {
    ThrowsStandard("");
  } catch (const TMyException& E) {
    // Cutting at the first colon leaves out file and line. An empty what() adds no reason part.
    const auto M = E.getErrorMessage();
    EXPECT_EQ(M.substr(M.find(':')), ": standard exception occurred (Count = 3)");
  }
}

// With Depth 5 the number is thrown at depth 0 and leaves through six wrappers, none of which may
// chain it.
int ThrowsNumbered(int Depth) {
  ORVEK_TRY {
    if (Depth == 0) throw static_cast<PROGRAM_ERROR>(4);
    return ThrowsNumbered(Depth - 1);
  }
  ORVEK_CATCH1(Depth)
}

TEST(MyException, ProgramErrorPassesUnchanged) {
  try {
    ThrowsNumbered(5);
    FAIL();
  } catch (PROGRAM_ERROR Number) {
    EXPECT_EQ(Number, 4);
  }
}

TEST(MyException, OtherExceptionsPassThrough) {
  auto Body = []() -> int {
    ORVEK_TRY { throw 42; }
    ORVEK_CATCH0()
  };
  EXPECT_THROW(Body(), int);
}

// Run only by the test below, in a process of its own: errors that escape.
TEST(EscapedError, DISABLED_TMyException) {
  throw TMyException("support/Escape.cpp", 12, "the reason", "Count", 3, "", 0, "");
}
TEST(EscapedError, DISABLED_ProgramError) { throw static_cast<PROGRAM_ERROR>(13); }

// The tests' main prints what an escaped error of the client says.
TEST(EscapedError, TheFailureShowsTheErrorsText) {
  const struct {
    const char* Test;
    const char* Shown;
  } Cases[] = {
      {"TMyException", "The exception is a TMyException:\nEscape.cpp 12: the reason (Count = 3)\n"},
      {"ProgramError", "The exception is PROGRAM_ERROR 13.\n"},
  };
  for (const auto& Case : Cases) {
    // /proc/self/exe is the running test program, so the child holds the same tests and the filter
    // picks the disabled one.
    auto Run = platform::sys::ChildProcess::Start(
        "/proc/self/exe",
        {"--gtest_also_run_disabled_tests", std::string("--gtest_filter=EscapedError.DISABLED_") + Case.Test}, {});
    ASSERT_NE(Run, nullptr);
    EXPECT_EQ(Run->wait(std::chrono::seconds(120)), 1) << Case.Test;
    const std::string Output = Run->output();
    // GoogleTest prints this line for types not derived from std::exception, which holds for both
    // errors; the error's own text must follow directly.
    EXPECT_NE(Output.find("Unknown C++ exception thrown in the test body.\n" + std::string(Case.Shown)),
              std::string::npos)
        << Output;
  }
}

TEST(MyException, RangeCheck) {
  EXPECT_TRUE(In(5, 5, 5));
  EXPECT_TRUE(In(-1, -1, 3));
  EXPECT_FALSE(In(4, 0, 3));
  EXPECT_FALSE(In(-1, 0, 3));
}

}  // namespace

/*
 * Checks text, colour, number, duration and checksum helpers against tables of inputs and expected
 * results. The table tests declare a local Case struct, list rows around the edges of a rule and
 * run the same checks on each row. Where a helper writes into a caller's buffer, some tests fill
 * it with '#' first, so that bytes the helper must leave alone can be told from bytes it wrote.
 * Errors are caught by ErrorOf, and EndsWith then matches the reason at the end of the message.
 * Adler-32 results are compared with zlib as a second implementation. No test depends on another
 * having run.
 */
#include "support/Utils.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/MyException.h"

namespace {

// The message of the error F raises; fails the test when it raises none.
std::string ErrorOf(const std::function<void()>& F) {
  // Only TMyException is caught here; an exception of another type leaves the helper and fails the
  // calling test.
  try {
    F();
  } catch (const TMyException& E) {
    return E.getErrorMessage();
  }
  // ADD_FAILURE does not stop the test, so the caller goes on with an empty message.
  ADD_FAILURE() << "no error raised";
  return "";
}

// The size test comes first because Text.size() - End.size() is unsigned and would wrap for a text
// shorter than End.
bool EndsWith(const std::string& Text, const std::string& End) {
  return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

// Bytes from 0x80 up turn negative where char is signed. Results and expected values both pass
// through this cast, so they compare equal on either kind of platform.
char C(int Byte) { return static_cast<char>(Byte); }

// ---------------------------------------------------------------------------
// Character classes and case mapping.

TEST(Latin1, CharacterClassesAndCase) {
  // The ASCII rows sit on both sides of each range, such as '@' before 'A' and '[' after 'Z'.
  // Above 0x7F the letter test and the case mapping differ: 0xC0 and 0xE9 are no letters here yet
  // still change case, and 0xD7 and 0xF7 map to each other although they are signs. 0xDF and 0xFF
  // have no partner and stay as they are.
  struct Case {
    int Byte;
    bool White, Letter;
    int Lower, Upper;
  } Cases[] = {
      {0, false, false, 0, 0},          {8, false, false, 8, 8},          {9, true, false, 9, 9},
      {13, true, false, 13, 13},        {14, false, false, 14, 14},       {32, true, false, 32, 32},
      {'@', false, false, '@', '@'},    {'A', false, true, 'a', 'A'},     {'Z', false, true, 'z', 'Z'},
      {'[', false, false, '[', '['},    {'`', false, false, '`', '`'},    {'a', false, true, 'a', 'A'},
      {'z', false, true, 'z', 'Z'},     {'{', false, false, '{', '{'},    {0xA0, true, false, 0xA0, 0xA0},
      {0xBF, false, false, 0xBF, 0xBF}, {0xC0, false, false, 0xE0, 0xC0}, {0xC4, false, true, 0xE4, 0xC4},
      {0xD6, false, true, 0xF6, 0xD6},  {0xD7, false, false, 0xF7, 0xD7}, {0xDC, false, true, 0xFC, 0xDC},
      {0xDE, false, false, 0xFE, 0xDE}, {0xDF, false, true, 0xDF, 0xDF},  {0xE0, false, false, 0xE0, 0xC0},
      {0xE4, false, true, 0xE4, 0xC4},  {0xE9, false, false, 0xE9, 0xC9}, {0xF7, false, false, 0xF7, 0xD7},
      {0xFC, false, true, 0xFC, 0xDC},  {0xFE, false, false, 0xFE, 0xDE}, {0xFF, false, false, 0xFF, 0xFF},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Byte);
    EXPECT_EQ(IsWhiteSpace(C(K.Byte)), K.White);
    EXPECT_EQ(IsLetter(C(K.Byte)), K.Letter);
    EXPECT_EQ(ToLowerLatin1(C(K.Byte)), C(K.Lower));
    EXPECT_EQ(ToUpperLatin1(C(K.Byte)), C(K.Upper));
  }
}

// ---------------------------------------------------------------------------
// In-place text functions.

TEST(Latin1, InPlaceFunctions) {
  // CapitalizeWords raises a letter that follows a non-letter and leaves the rest alone, so "aBC"
  // becomes "ABC". Since 0xE9 does not count as a letter, the y after it is raised. Tags do not
  // nest: in "1<2<3>4>5" the first '>' ends the tag, 4 stays, the second '>' is dropped as a
  // stray, and "145" remains.
  struct Case {
    const char* Name;
    void (*F)(char*);
    std::string In, Out;
  } Cases[] = {
      {"lower", LowerCaseText, "AbC \xC4\xD7\xDF\xDE", "abc \xE4\xF7\xDF\xFE"},
      {"capitalize", CapitalizeWords, "ab cd-ef 9gh aBC", "Ab Cd-Ef 9Gh ABC"},
      {"capitalize latin1", CapitalizeWords, "\xE4x \xE9y", "\xC4x \xE9Y"},
      {"line breaks", ReplaceLineBreaks, "a\nb\r\n\n", "a b\r  "},
      {"carriage returns", RemoveCarriageReturns, "\ra\r\nb\r", "a\nb"},
      {"tags", RemoveTags, "a<b>c", "ac"},
      {"tags unclosed", RemoveTags, "x<y", "x"},
      {"tags stray close", RemoveTags, "x>y", "xy"},
      {"tags nested", RemoveTags, "1<2<3>4>5", "145"},
      {"braces", RemoveBraces, "{x}", "x"},
      {"braces none", RemoveBraces, "plain", "plain"},
      {"empty", RemoveTags, "", ""},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Name);
    // The functions write into their argument, so each row gets a writable copy; the terminator is
    // added by hand because the string's range leaves it out.
    std::vector<char> Buffer(K.In.begin(), K.In.end());
    Buffer.push_back(0);
    K.F(Buffer.data());
    EXPECT_EQ(std::string(Buffer.data()), K.Out);
    // The markup and brace removers zero the bytes they free.
    if (K.F == RemoveTags || K.F == RemoveBraces) {
      // "a<b>c" takes six bytes with its terminator and shrinks to "ac", so bytes 2 to 5 must all
      // be 0, not just byte 2.
      for (size_t i = K.Out.size(); i < Buffer.size(); ++i) EXPECT_EQ(Buffer[i], 0) << i;
    }
  }
}

TEST(Latin1, AbbreviateText) {
  // The dots count towards MaxLength: with 6, three letters and three dots remain. Limits below 3,
  // negative ones included, still give three dots, but never more characters than the text had, so
  // "ab" becomes ".." and the buffer cannot overflow. An empty text is left alone and reported as
  // not shortened.
  struct Case {
    const char* In;
    int MaxLength;
    const char* Out;
    bool Shortened;
  } Cases[] = {
      {"abcdefghij", 6, "abc...", true},
      {"abcdefghij", 10, "abcdefghij", false},
      {"abcdefghij", 11, "abcdefghij", false},
      {"abcdefghij", 9, "abcdef...", true},
      {"abcdefghij", 3, "...", true},
      {"abcdefghij", 2, "...", true},
      {"abcdefghij", 0, "...", true},
      {"abcdefghij", -1, "...", true},
      {"ab", 1, "..", true},
      {"a", 0, ".", true},
      {"", 0, "", false},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::string(K.In) + " " + std::to_string(K.MaxLength));
    std::string Buffer = K.In;
    EXPECT_EQ(AbbreviateText(Buffer.data(), K.MaxLength), K.Shortened);
    // Compared as a C string because the std::string keeps its old size of 10 when the helper
    // writes an earlier terminator.
    EXPECT_STREQ(Buffer.c_str(), K.Out);
  }
}

TEST(Latin1, ReplaceDisallowedCharacters) {
  // MaxLength bounds how far the text is scanned: with 2, the '#' at index 1 of "a#b#c" is
  // replaced and the one at index 3 stays. unsigned(-1) is the largest unsigned value and so sets
  // no practical limit. Closing parenthesis, space and line feed are kept, while the opening
  // parenthesis is replaced.
  struct Case {
    const char* In;
    unsigned MaxLength;
    const char* Out;
  } Cases[] = {
      {"http://a.b/c?d=e&f_g@h;i:j$k+l-m)", unsigned(-1), "http://a.b/c?d=e&f_g@h;i:j$k+l-m)"},
      {"(x) \n#%\xE4!,", unsigned(-1), "_x) \n_____"},
      {"a#b#c", 2, "a_b#c"},
      {"a#b", 0, "a#b"},
  };
  for (const auto& K : Cases) {
    std::string Buffer = K.In;
    ReplaceDisallowedCharacters(Buffer.data(), '_', K.MaxLength);
    EXPECT_EQ(Buffer, K.Out);
  }
}

// A null format can only arrive through a pointer; the compiler would refuse
// a literal null.
const char* volatile NullFormat = nullptr;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
TEST(Latin1, NullTextsFailTheirChecks) {
  char Buffer[8] = "x";
  // The reasons repeat the asserted expressions letter for letter, so the spacing in "Text!=NULL"
  // and "Text != NULL" matters. Rows with several bad arguments also fix the order of the checks:
  // CopyText with two nulls and a zero Count reports Destination, whereas TrimText reports Source
  // first. std::function is used because some of the lambdas capture Buffer.
  struct Case {
    const char* Reason;
    std::function<void()> F;
  } Cases[] = {
      {"s!=NULL", [] { LowerCaseText(nullptr); }},
      {"s!=NULL", [] { CapitalizeWords(nullptr); }},
      {"Text!=NULL", [] { ReplaceLineBreaks(nullptr); }},
      {"Text!=NULL", [] { RemoveCarriageReturns(nullptr); }},
      {"Text!=NULL", [] { RemoveTags(nullptr); }},
      {"Text!=NULL", [] { RemoveBraces(nullptr); }},
      {"Text!=NULL", [] { AbbreviateText(nullptr, 3); }},
      {"Text != NULL", [] { ReplaceDisallowedCharacters(nullptr, '_', 5); }},
      {"s1!=NULL", [] { CompareTextNoCase(nullptr, nullptr, -1); }},
      {"s2!=NULL", [] { CompareTextNoCase("a", nullptr, -1); }},
      {"Destination!=NULL", [] { CopyText(nullptr, nullptr, 0); }},
      {"Source!=NULL", [&] { CopyText(Buffer, nullptr, 0); }},
      {"Count>0", [&] { CopyText(Buffer, "abc", 0); }},
      {"Destination!=NULL", [] { FormatText(nullptr, 0, "%d", 1); }},
      {"Format!=NULL", [&] { FormatText(Buffer, 8, NullFormat, 1); }},
      {"Count<=INT_MAX", [&] { FormatText(Buffer, 1u + INT_MAX, "%d", 1); }},
      {"Count>0", [&] { FormatText(Buffer, 0, "%d", 1); }},
      {"Source!=NULL", [] { TrimText(nullptr, nullptr, 0); }},
      {"Destination!=NULL", [] { TrimText(nullptr, "a", 8); }},
  };
  for (const auto& K : Cases) {
    const std::string Message = ErrorOf(K.F);
    // The reason must close the message, so text added after it would fail this check.
    EXPECT_TRUE(EndsWith(Message, ": assertion failed, reason:\n" + std::string(K.Reason))) << Message;
    // The body's catch wrapper names its place in the helpers' source.
    EXPECT_EQ(Message.rfind("Utils.cpp ", 0), 0u) << Message;
    // The match stops before any parenthesis, since a wrapper may add values there, as the next
    // test shows.
    EXPECT_NE(Message.find(": exception occurred"), std::string::npos) << Message;
  }
  EXPECT_STREQ(Buffer, "x");  // failed checks leave the text unchanged
}
#pragma GCC diagnostic pop

TEST(Latin1, WrappersNameTheirValues) {
  // The null source makes the copy fail, and the message must carry the Count that was passed.
  const std::string Copy = ErrorOf([] {
    char B[4];
    CopyText(B, nullptr, 4);
  });
  EXPECT_NE(Copy.find(": exception occurred (Count = 4), reason:\n"), std::string::npos) << Copy;
  const std::string Compare = ErrorOf([] { CompareTextNoCase("a", nullptr, 7); });
  // The wrapper reports the index i, still 0 because no character was compared, and the given
  // limit 7 under the name Pos.
  EXPECT_NE(Compare.find(": exception occurred (i = 0) (Pos = 7), reason:\n"), std::string::npos) << Compare;
}

// ---------------------------------------------------------------------------
// Copying and formatting.

TEST(Latin1, CopyText) {
  // Count includes the terminator: 5 leaves room for "abcd", 1 only for an empty text, and 4 is
  // exactly enough for "abc".
  struct Case {
    const char* Source;
    unsigned Count;
    const char* Out;
  } Cases[] = {
      {"abcdefghij", 5, "abcd"}, {"abcdefghij", 1, ""}, {"abc", 8, "abc"}, {"abc", 4, "abc"}, {"", 3, ""},
  };
  for (const auto& K : Cases) {
    char Buffer[16];
    // The filler makes both a missing zero and a write past Count visible.
    std::memset(Buffer, '#', sizeof(Buffer));
    CopyText(Buffer, K.Source, K.Count);
    EXPECT_STREQ(Buffer, K.Out);
    // For "abc" with Count 8, bytes 3 to 7 must be 0, so callers can rely on no old bytes
    // remaining within Count.
    for (unsigned i = static_cast<unsigned>(std::strlen(K.Out)); i < K.Count; ++i)
      EXPECT_EQ(Buffer[i], 0) << i;  // rest of Count zero-filled
    for (unsigned i = K.Count; i < sizeof(Buffer); ++i) EXPECT_EQ(Buffer[i], '#') << i;
  }
}

TEST(Latin1, FormatTextCutsToCount) {
  // The result is the number of characters stored, not the length the full text would need as with
  // snprintf: 123456 in four bytes gives "123" and 3, not 6.
  struct Case {
    unsigned Count;
    int Value;
    const char* Out;
    int Result;
  } Cases[] = {
      {4, 123456, "123", 3}, {4, 12, "12", 2}, {4, 123, "123", 3}, {4, 1234, "123", 3}, {1, 5, "", 0},
  };
  for (const auto& K : Cases) {
    char Buffer[16];
    std::memset(Buffer, '#', sizeof(Buffer));
    EXPECT_EQ(FormatText(Buffer, K.Count, "%d", K.Value), K.Result);
    EXPECT_STREQ(Buffer, K.Out);
    for (unsigned i = K.Count; i < sizeof(Buffer); ++i) EXPECT_EQ(Buffer[i], '#') << i;
  }
  // 64-bit values take the standard size prefix; outside text goes in by "%s".
  char Buffer[64];
  // 16 is 11 characters for the number, one for the bar and four for "%n%s", whose percent signs
  // are copied as plain text.
  EXPECT_EQ(FormatText(Buffer, sizeof(Buffer), "%lld|%s", -9000000000LL, "%n%s"), 16);
  EXPECT_STREQ(Buffer, "-9000000000|%n%s");
}

TEST(Latin1, TrimTextChecksItsDestination) {
  // The trimmed length must be below Count to leave room for the terminator: "abc" passes with 4
  // since 3 < 4, "abcd" fails since 4 < 4 is false, and even an empty text needs a Count of 1.
  struct Case {
    const char* Source;
    unsigned Count;
    const char* Out;  // null: the destination is too small
  } Cases[] = {
      {"  ab c \t\n", 16, "ab c"}, {"\xA0x\xA0", 16, "x"}, {"     ", 1, ""}, {"", 1, ""},
      {"  abc  ", 4, "abc"},  // the trimmed text fits, the source would not
      {"  abcd  ", 4, nullptr},    {"a", 1, nullptr},      {"", 0, nullptr},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Source);
    char Buffer[16];
    std::memset(Buffer, '#', sizeof(Buffer));
    if (K.Out != nullptr) {
      TrimText(Buffer, K.Source, K.Count);
      EXPECT_STREQ(Buffer, K.Out);
      // Starts one past the terminator: unlike CopyText, TrimText does not zero the rest of the
      // destination.
      for (size_t i = std::strlen(K.Out) + 1; i < sizeof(Buffer); ++i) EXPECT_EQ(Buffer[i], '#');
    } else {
      const std::string Message = ErrorOf([&] { TrimText(Buffer, K.Source, K.Count); });
      EXPECT_TRUE(EndsWith(Message, "reason:\nLength<Count")) << Message;
      for (char B : Buffer) EXPECT_EQ(B, '#');  // nothing written
    }
  }
}

// ---------------------------------------------------------------------------
// Comparison and standard strings.

TEST(Latin1, CompareTextNoCase) {
  // A Count of -1 compares whole texts, 0 makes any two equal, and 3 stops before the differing X
  // and Y. Results are exactly -1, 0 or 1. The order of high bytes is that of signed chars, where
  // 0xE9 is -23 and so lies below both 'a' and the terminator's 0.
  struct Case {
    const char* A;
    const char* B;
    int Count, Result;
  } Cases[] = {
      {"Hello", "hELLO", -1, 0},    {"\xC4rger", "\xE4RGER", -1, 0}, {"abc", "ab", -1, 1}, {"ab", "abc", -1, -1},
      {"\xE9t\xE9", "abc", -1, -1},  // bytes from 0x80 up order first
      {"ab", "ab\xE9", -1, 1},       // ... even before the terminator
      {"abcX", "abcY", 3, 0},       {"abcX", "abcY", 4, -1},         {"x", "y", 0, 0},     {"b", "a", -1, 1},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::string(K.A) + "|" + K.B);
    EXPECT_EQ(CompareTextNoCase(K.A, K.B, K.Count), K.Result);
  }
}

TEST(Strings, SplitString) {
  using V = std::vector<std::string>;
  // A separator at the end adds no empty last piece, so "a,,b," gives three pieces, while empty
  // pieces at the start or in the middle are kept. Both "" and "," give one empty piece, so the
  // result cannot tell them apart.
  struct Case {
    std::string Text;
    V Pieces;
  } Cases[] = {
      {"a,,b,", {"a", "", "b"}}, {"", {""}}, {",a", {"", "a"}}, {",", {""}}, {"abc", {"abc"}}, {"a,b", {"a", "b"}},
  };
  for (const auto& K : Cases) EXPECT_EQ(SplitString(K.Text, ','), K.Pieces) << K.Text;
}

TEST(Strings, ReplaceAll) {
  // Inserted text is not searched again, otherwise replacing "a" by "aa" would never end. Matches
  // do not overlap: "aaaa" holds two of "aa", giving "bb".
  struct Case {
    const char *Text, *Search, *Replacement, *Out;
  } Cases[] = {
      {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "bc", "", "aa"}, {"xyz", "q", "r", "xyz"},
      {"aaaa", "aa", "b", "bb"},    {"", "a", "b", ""},
  };
  for (const auto& K : Cases) EXPECT_EQ(ReplaceAll(K.Text, K.Search, K.Replacement), K.Out);
}

// ---------------------------------------------------------------------------
// Outfit colours.

TEST(OutfitColors, TellingRows) {
  // A colour number is row * 19 + column, so this row covers 0 to 18 and Row4 covers 76 to 94.
  // Column 0 is a grey, the others run through the hues.
  const int Row0[19][3] = {{255, 255, 255}, {255, 212, 191}, {255, 233, 191}, {255, 255, 191}, {233, 255, 191},
                           {212, 255, 191}, {191, 255, 191}, {191, 255, 212}, {191, 255, 233}, {191, 255, 255},
                           {191, 233, 255}, {191, 212, 255}, {191, 191, 255}, {212, 191, 255}, {233, 191, 255},
                           {255, 191, 255}, {255, 191, 233}, {255, 191, 212}, {255, 191, 191}};
  // The values 84, 169 and 254 stand beside 85, 170 and 255 and must match exactly, so a
  // calculation that evens them out fails here.
  const int Row4[19][3] = {{109, 109, 109}, {255, 85, 0},  {255, 170, 0}, {255, 255, 0}, {170, 255, 0},
                           {84, 255, 0},    {0, 255, 0},   {0, 255, 84},  {0, 255, 170}, {0, 255, 255},
                           {0, 169, 255},   {0, 85, 255},  {0, 0, 255},   {85, 0, 255},  {169, 0, 255},
                           {254, 0, 255},   {255, 0, 170}, {255, 0, 85},  {255, 0, 0}};
  auto Check = [](int Number, const int(&Expected)[3]) {
    // -1 is no expected component, so an output the function leaves unset is noticed.
    int R = -1, G = -1, B = -1;
    OutfitColorToRGB(Number, R, G, B);
    EXPECT_EQ(R, Expected[0]) << Number;
    EXPECT_EQ(G, Expected[1]) << Number;
    EXPECT_EQ(B, Expected[2]) << Number;
  };
  for (int Column = 0; Column < 19; ++Column) {
    Check(Column, Row0[Column]);
    Check(4 * 19 + Column, Row4[Column]);
  }
  // Column 0 of each of the seven rows, that is the numbers 0, 19, 38 and so on up to 114.
  const int Greys[7] = {255, 218, 182, 145, 109, 72, 36};
  for (int Row = 0; Row < 7; ++Row) Check(Row * 19, {Greys[Row], Greys[Row], Greys[Row]});
  // The last number of the table: 6 * 19 + 18 = 132.
  Check(132, {127, 0, 0});
}

TEST(OutfitColors, NumbersOutsideTheTableCountAsZero) {
  // 133 is the first number past the seven rows of 19. The negative numbers and both int limits
  // must also end up at colour 0, which is white.
  for (int Number : {133, 200, -1, -19, INT_MIN, INT_MAX}) {
    int R = 0, G = 0, B = 0;
    OutfitColorToRGB(Number, R, G, B);
    EXPECT_EQ(R, 255) << Number;
    EXPECT_EQ(G, 255) << Number;
    EXPECT_EQ(B, 255) << Number;
  }
}

// ---------------------------------------------------------------------------
// Number and duration texts.

TEST(Texts, FormatNumber) {
  // Sign adds a plus to zero and positive numbers; a minus appears either way. INT64_MIN is
  // included because its absolute value does not fit int64_t, so simply negating it would
  // overflow.
  struct Case {
    bool Sign;
    int64_t Value;
    const char* Out;
  } Cases[] = {
      {false, 1234567, "1,234,567"},
      {true, 0, "+0"},
      {true, -5, "-5"},
      {false, 999, "999"},
      {false, 1000, "1,000"},
      {true, 1000, "+1,000"},
      {false, -1234, "-1,234"},
      {false, INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& K : Cases) EXPECT_EQ(FormatNumber(K.Sign, K.Value), K.Out);
}

TEST(Texts, FormatFixed2) {
  // All these values are exact in binary floating point, so no rounding blurs the expected digits.
  // -0.25 checks that the minus survives when the whole part is 0.
  struct Case {
    float Value;
    const char* Out;
  } Cases[] = {{1234.5f, "1,234.50"}, {0.0f, "0.00"}, {-0.25f, "-0.25"}, {1000000.0f, "1,000,000.00"}};
  for (const auto& K : Cases) EXPECT_EQ(FormatFixed2(K.Value), K.Out);
}

TEST(Texts, FormatHoursMinutes) {
  // The number is in minutes: 125 is 2 * 60 + 5, written with a leading space and two minute
  // digits. Hours do not wrap at 24, so 6000 gives 100:00. A Count of 4 cuts " 12:05" to three
  // characters and the terminator.
  struct Case {
    int64_t Number;
    unsigned Count;
    const char* Out;
  } Cases[] = {
      {125, 16, " 2:05"}, {725, 16, " 12:05"}, {0, 16, " 0:00"}, {6000, 16, " 100:00"}, {725, 4, " 12"},
  };
  for (const auto& K : Cases) {
    char Buffer[16];
    FormatHoursMinutes(Buffer, K.Count, K.Number);
    EXPECT_STREQ(Buffer, K.Out);
  }
  char Buffer[16];
  const std::string Negative = ErrorOf([&] { FormatHoursMinutes(Buffer, 16, -1); });
  // The failed check on a negative number also shows the value itself, which the check on a null
  // buffer does not.
  EXPECT_TRUE(EndsWith(Negative, ": assertion failed (Number = -1), reason:\nNumber >= 0")) << Negative;
  EXPECT_TRUE(
      EndsWith(ErrorOf([] { FormatHoursMinutes(nullptr, 16, 1); }), ": assertion failed, reason:\nBuffer != NULL"));
}

TEST(Texts, Durations) {
  // Hours are left out below 60 minutes, but zero minutes are always written.
  EXPECT_EQ(FormatHoursAndMinutes(59), "59min");
  EXPECT_EQ(FormatHoursAndMinutes(0), "0min");
  EXPECT_EQ(FormatHoursAndMinutes(60), "1h 0min");
  EXPECT_EQ(FormatHoursAndMinutes(125), "2h 5min");
  // Exactly one day still reads as 24 hours; days begin at 1441, which is 1440 + 0 * 60 + 1.
  // Likewise 3000 is 2 * 1440 + 2 * 60 + 0.
  EXPECT_EQ(FormatDuration(1440), "24h 0min");
  EXPECT_EQ(FormatDuration(1441), "1d 0h 1min");
  EXPECT_EQ(FormatDuration(3000), "2d 2h 0min");
  EXPECT_EQ(FormatDuration(59), "59min");
}

TEST(Texts, FormatMoneyText) {
  EXPECT_EQ(FormatMoneyText(1000, 0), "Cash: 1,000 gold\nBank: 0 gold");
  // The first argument is the cash and the second the bank balance; unequal values would reveal a
  // swap.
  EXPECT_EQ(FormatMoneyText(-5, 1234567), "Cash: -5 gold\nBank: 1,234,567 gold");
}

// ---------------------------------------------------------------------------
// Adler-32.

uint32_t ZlibAdler(const uint8_t* Data, size_t Length) {
  // Called with a null buffer, zlib's adler32 returns the start value of the checksum, which is 1.
  return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), Data, static_cast<uInt>(Length)));
}

TEST(Adler32, MatchesZlibOnAllOnesAcrossRunBoundaries) {
  // Bytes of 0xFF make the running sums grow fastest, so a modulo step taken too late would
  // overflow 32 bits here. 5552 is the longest run zlib sums before reducing; the lengths lie just
  // below, at and above one run, two runs and a 16-byte step.
  for (size_t Length : {1, 15, 16, 17, 5551, 5552, 5553, 11104, 11105, 65536, 100000}) {
    const std::vector<uint8_t> Data(Length, 0xFF);
    EXPECT_EQ(ComputeAdler32(Data.data(), static_cast<unsigned>(Length)), ZlibAdler(Data.data(), Length)) << Length;
  }
  const uint8_t Text[] = "Wikipedia";
  // Length 9 leaves out the terminator that the array also holds.
  EXPECT_EQ(ComputeAdler32(Text, 9), 0x11E60398u);  // the well-known value
}

TEST(Adler32, MatchesZlibOnRandomBuffers) {
  // The fixed seed repeats the same buffer on every run, so a failing length and offset can be
  // reproduced.
  std::mt19937 Random(20240611);
  // The extra 16 bytes leave room for the largest start, 15, plus the largest length, 70000.
  std::vector<uint8_t> Data(70000 + 16);
  for (auto& B : Data) B = static_cast<uint8_t>(Random());
  std::uniform_int_distribution<size_t> Length(1, 70000);
  for (int Round = 0; Round < 300; ++Round) {
    const size_t Offset = Round % 16;  // unaligned starts too
    // The first 64 rounds take each length from 1 to 64 once, where the handling of short tails
    // matters; later rounds draw theirs at random.
    const size_t N = Round < 64 ? size_t(Round + 1) : Length(Random);
    EXPECT_EQ(ComputeAdler32(Data.data() + Offset, static_cast<unsigned>(N)), ZlibAdler(Data.data() + Offset, N))
        << N << " at " << Offset;
  }
}

TEST(Adler32, RefusesNullAndEmpty) {
  // A valid pointer is needed for the second call, so that the length is what gets refused.
  const uint8_t Byte = 0;
  EXPECT_TRUE(EndsWith(ErrorOf([] { ComputeAdler32(nullptr, 4); }), ": data pointer of Adler-32 checksum is NULL"));
  EXPECT_TRUE(EndsWith(ErrorOf([&] { ComputeAdler32(&Byte, 0); }), ": length of Adler-32 checksum is 0"));
}

// ---------------------------------------------------------------------------

TEST(GraphicsMode, AssignmentAndEquality) {
  const TGraphicsMode Mode{1024, 768, 32, 60};
  TGraphicsMode Copy;
  Copy = Mode;
  EXPECT_TRUE(Copy == Mode);
  // Assigning through a reference tests self-assignment without the compiler warning that a plain
  // Copy = Copy can raise.
  const TGraphicsMode& Self = Copy;
  Copy = Self;
  EXPECT_TRUE(Copy == Mode);
  TGraphicsMode Other = Mode;
  // One differing field must be enough to make two modes unequal.
  Other.RefreshRate = 75;
  EXPECT_FALSE(Other == Mode);
}

}  // namespace

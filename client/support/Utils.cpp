/*
 * Works on Latin-1 bytes in zero-terminated buffers, builds number and duration texts, converts
 * outfit colour numbers and computes Adler-32 sums. The functions that remove characters compact a
 * text in place: the write position never passes the read position, so no second buffer is needed.
 * Longer texts are put together from the shorter formatters, and the checksum takes its input in
 * runs short enough for 32-bit sums. No function here keeps results between calls, so they can be
 * called in any order.
 */
#include "support/Utils.h"

#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

#include "support/MyException.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Plain char may be signed, in which case 0xA0 would compare as -96 and miss the range tests above
// 127.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

}  // namespace

// ---------------------------------------------------------------------------
// Character classes and case mapping.

bool IsWhiteSpace(char c) {
  const unsigned char b = Byte(c);
  return (b >= 9 && b <= 13) || b == 32 || b == 0xA0;
}

bool IsControlCharacter(char c) {
  const unsigned char b = Byte(c);
  return b < 32 || (b >= 127 && b < 160);
}

// Other accented letters do not count, so 0xE9 ends a word for CapitalizeWords although
// ToUpperLatin1 would map it.
bool IsLetter(char c) {
  const unsigned char b = Byte(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
  switch (b) {
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
    case 0xE4:
    case 0xF6:
    case 0xFC: return true;
    default: return false;
  }
}

char ToLowerLatin1(char c) {
  const unsigned char b = Byte(c);
  // The upper range stops at 0xDE because 0xDF, the German sharp s, is already a small letter.
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE)) return static_cast<char>(b + 32);
  return c;
}

char ToUpperLatin1(char c) {
  const unsigned char b = Byte(c);
  // 0xFF stays as it is: its capital is not in Latin-1, and 32 below it lies the sharp s.
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE)) return static_cast<char>(b - 32);
  return c;
}

// ---------------------------------------------------------------------------
// In-place text functions.

void LowerCaseText(char* s) {
  ORVEK_TRY {
    ORVEK_CHECK(s!=NULL);
    for (; *s != 0; ++s) *s = ToLowerLatin1(*s);
  }
  ORVEK_CATCH0()
}

void CapitalizeWords(char* s) {
  ORVEK_TRY {
    ORVEK_CHECK(s!=NULL);
    bool WordStart = true;
    for (; *s != 0; ++s) {
      // Every byte that is not a letter starts a new word, digits and apostrophes too: "it's 2nd"
      // becomes "It'S 2Nd".
      if (!IsLetter(*s)) {
        WordStart = true;
      } else if (WordStart) {
        *s = ToUpperLatin1(*s);
        WordStart = false;
      }
    }
  }
  ORVEK_CATCH0()
}

void ReplaceLineBreaks(char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    for (; *Text != 0; ++Text)
      if (*Text == '\n') *Text = ' ';
  }
  ORVEK_CATCH0()
}

// Only a new terminator is written behind the shortened text; unlike in RemoveTags, the bytes
// after it keep their old values.
void RemoveCarriageReturns(char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    char* Out = Text;
    for (const char* In = Text; *In != 0; ++In)
      if (*In != '\r') *Out++ = *In;
    *Out = 0;
  }
  ORVEK_CATCH0()
}

// A "<" without a closing mark drops the rest of the text, and a lone ">" is dropped by itself:
// "a<b" gives "a", "a>b" gives "ab". Tags do not nest, since the first ">" ends the run.
void RemoveTags(char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    char* Out = Text;
    const char* In = Text;
    bool Inside = false;
    for (; *In != 0; ++In) {
      if (*In == '<') {
        Inside = true;
      } else if (*In == '>') {
        Inside = false;
      } else if (!Inside) {
        *Out++ = *In;
      }
    }
    std::memset(Out, 0, static_cast<size_t>(In - Out));
  }
  ORVEK_CATCH0()
}

// The fill covers the bytes from the new end up to the old terminator, which is still in place. A
// text without braces therefore gets a fill of length zero and stays terminated.
void RemoveBraces(char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    char* Out = Text;
    const char* In = Text;
    for (; *In != 0; ++In)
      if (*In != '{' && *In != '}') *Out++ = *In;
    std::memset(Out, 0, static_cast<size_t>(In - Out));
  }
  ORVEK_CATCH0()
}

// The dots count towards MaxLength: 10 turns "Hello wonderful" into "Hello w...". Below 3 the text
// becomes dots only, at most three and never more than it had characters, so the buffer always
// suffices. A negative MaxLength is tested before the cast, which would turn it into a huge limit.
bool AbbreviateText(char* Text, int MaxLength) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    const size_t Length = std::strlen(Text);
    if (MaxLength >= 0 && static_cast<size_t>(MaxLength) >= Length) return false;
    const size_t Start = MaxLength >= 3 ? static_cast<size_t>(MaxLength) - 3 : 0;
    const size_t Dots = Length < 3 ? Length : 3;
    std::memset(Text + Start, '.', Dots);
    Text[Start + Dots] = 0;
    return true;
  }
  ORVEK_CATCH0()
}

void ReplaceDisallowedCharacters(char* Text, char Replacement, unsigned MaxLength) {
  ORVEK_TRY {
    ORVEK_CHECK(Text != NULL);
    for (unsigned i = 0; i < MaxLength && Text[i] != 0; ++i) {
      const unsigned char c = Byte(Text[i]);
      // Letters here are plain ASCII, so umlauts are replaced even though IsLetter accepts them.
      // strchr would also find the zero byte, but the loop has ended before one gets here.
      const bool Allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\n' ||
                           c == ' ' || std::strchr("$&)+-./:;=?@_", c) != nullptr;
      if (!Allowed) Text[i] = Replacement;
    }
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Copying and formatting.

void CopyText(char* Destination, const char* Source, unsigned Count) {
  // Count has to be checked before Count - 1 serves as an index, because 0 - 1 would wrap to the
  // largest unsigned value.
  ORVEK_TRY {
    ORVEK_CHECK(Destination!=NULL);
    ORVEK_CHECK(Source!=NULL);
    ORVEK_CHECK(Count>0);
    // strncpy reads no further than Source's terminator and zero-fills the rest.
    std::strncpy(Destination, Source, Count);
    Destination[Count - 1] = 0;
  }
  ORVEK_CATCH1(Count)
}

// vsnprintf returns the length the whole text would have had, so a result of Count or more means
// it was cut: ten characters into 8 bytes return 7. The INT_MAX check lets Count - 1 fit the
// return type.
int FormatText(char* Destination, unsigned Count, const char* Format, ...) {
  ORVEK_TRY {
    ORVEK_CHECK(Destination!=NULL);
    ORVEK_CHECK(Format!=NULL);
    ORVEK_CHECK(Count<=INT_MAX);
    ORVEK_CHECK(Count>0);
    va_list Arguments;
    va_start(Arguments, Format);
    const int Length = std::vsnprintf(Destination, Count, Format, Arguments);
    va_end(Arguments);
    Destination[Count - 1] = 0;
    if (Length < 0 || static_cast<unsigned>(Length) >= Count) return static_cast<int>(Count - 1);
    return Length;
  }
  ORVEK_CATCH0()
}

// A text of white space only gives the empty text, as Begin then stops at the terminator. "  ab "
// needs a Count of at least 3. Because memmove allows overlap, Destination may be the same buffer
// as Source.
void TrimText(char* Destination, const char* Source, unsigned Count) {
  ORVEK_TRY {
    ORVEK_CHECK(Source!=NULL);
    ORVEK_CHECK(Destination!=NULL);
    const char* Begin = Source;
    while (*Begin != 0 && IsWhiteSpace(*Begin)) ++Begin;
    const char* End = Begin + std::strlen(Begin);
    while (End > Begin && IsWhiteSpace(End[-1])) --End;
    const size_t Length = static_cast<size_t>(End - Begin);
    // The trimmed text and its terminator must fit the destination.
    ORVEK_CHECK2(Length<Count, Length, Count);
    std::memmove(Destination, Begin, Length);
    Destination[Length] = 0;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Comparison.

int CompareTextNoCase(const char* s1, const char* s2, int Count) {
  // Declared before the guarded block because the catch line at the end uses it.
  int i = 0;
  ORVEK_TRY {
    ORVEK_CHECK(s1!=NULL);
    ORVEK_CHECK(s2!=NULL);
    for (; i != Count; ++i) {
      // As signed values the bytes from 0x80 up are negative: 0xE4 is -28 and sorts before 'a',
      // which is 97.
      const auto a = static_cast<signed char>(ToLowerLatin1(s1[i]));
      const auto b = static_cast<signed char>(ToLowerLatin1(s2[i]));
      if (a > b) return 1;
      if (a < b) return -1;
      // Reached only when both characters are equal, so both texts end here. A negative Count
      // relies on this exit, as i does not meet it before.
      if (s1[i] == 0) return 0;
    }
    return 0;
  }
  ORVEK_CATCH("i", i, "Pos", Count)
}

// ---------------------------------------------------------------------------
// Standard strings.

std::vector<std::string> SplitString(const std::string& Text, char Separator) {
  std::vector<std::string> Pieces;
  size_t Start = 0;
  for (;;) {
    const size_t Found = Text.find(Separator, Start);
    if (Found == std::string::npos) {
      Pieces.push_back(Text.substr(Start));
      break;
    }
    Pieces.push_back(Text.substr(Start, Found - Start));
    Start = Found + 1;
    // Leaves out the empty piece after a final separator: "a,b," gives "a" and "b". Separators
    // elsewhere do give empty pieces, so ",," yields two.
    if (Start == Text.size()) break;
  }
  return Pieces;
}

std::string ReplaceAll(const std::string& Text, const std::string& Search, const std::string& Replacement) {
  // An empty Search would be found at Start again and again without moving it on, and the loop
  // would not end.
  if (Search.empty()) return Text;
  std::string Result;
  size_t Start = 0;
  for (;;) {
    const size_t Found = Text.find(Search, Start);
    if (Found == std::string::npos) break;
    Result.append(Text, Start, Found - Start);
    Result += Replacement;
    // The search goes on behind the match in Text, not in Result, so replacing "a" by "aa" ends.
    // Matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
    Start = Found + Search.size();
  }
  Result.append(Text, Start, std::string::npos);
  return Result;
}

// ---------------------------------------------------------------------------
// Outfit colours.

void OutfitColorToRGB(int number, int& red, int& green, int& blue) {
  // The numbers form 7 rows of 19. Column 0 holds a grey step, columns 1 to 18 hold hues, and the
  // row selects saturation and brightness.
  if (number < 0 || number > 132) number = 0;
  const int row = number / 19;
  const int column = number % 19;
  // The greys fall by a seventh per row: 0 gives 255, 19 gives 218 and 114 gives 36, with
  // fractions cut off.
  if (column == 0) {
    const double value = 1.0 - (number / 19.0) / 7.0;
    red = green = blue = static_cast<int>(value * 255);
    return;
  }
  static const double Saturation[7] = {0.25, 0.25, 0.5, 0.667, 1.0, 1.0, 1.0};
  static const double Value[7] = {1.0, 0.75, 0.75, 0.75, 1.0, 0.75, 0.5};
  // The factor is 1/18, so the hue runs from 1/18 in column 1 to a full turn in column 18.
  const double hue = column * 0.05555555555555555;
  const double saturation = Saturation[row];
  const double value = Value[row];
  double r, g, b;
  if (value == 0) {
    r = g = b = 0;
  } else if (saturation == 0) {
    r = g = b = value;
  } else {
    // In each sixth of the hue circle one channel stands at value, one at low, and the third
    // slides between them. Number 20 is row 1, column 1: value 0.75, low 0.5625, green 0.5625 +
    // 0.1875 / 3 = 0.625, which gives 191, 159, 143.
    const double low = value * (1 - saturation);
    const double span = value - low;
    if (hue < 1.0 / 6.0) {
      r = value;
      g = low + span * hue * 6;
      b = low;
    } else if (hue < 1.0 / 3.0) {
      r = value - span * (hue - 1.0 / 6.0) * 6;
      g = value;
      b = low;
    } else if (hue < 1.0 / 2.0) {
      r = low;
      g = value;
      b = low + span * (hue - 1.0 / 3.0) * 6;
    } else if (hue < 2.0 / 3.0) {
      r = low;
      g = value - span * (hue - 1.0 / 2.0) * 6;
      b = value;
    } else if (hue < 5.0 / 6.0) {
      r = low + span * (hue - 2.0 / 3.0) * 6;
      g = low;
      b = value;
    } else {
      r = value;
      g = low;
      b = value - span * (hue - 5.0 / 6.0) * 6;
    }
  }
  red = static_cast<int>(r * 255);
  green = static_cast<int>(g * 255);
  blue = static_cast<int>(b * 255);
}

// ---------------------------------------------------------------------------
// Number and duration texts.

namespace {

// Digit grouping of the client's number texts, whatever the user's locale.
class TNumberPunctuation : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return '.'; }
  char do_thousands_sep() const override { return ','; }
  // The character with the value 3, not the digit; the last group size given repeats for all
  // higher groups.
  std::string do_grouping() const override { return "\3"; }
};

std::ostringstream NumberStream() {
  std::ostringstream Stream;
  // The locale takes ownership of the facet and deletes it with its last copy, so there is no
  // delete here.
  Stream.imbue(std::locale(std::locale::classic(), new TNumberPunctuation));
  return Stream;
}

}  // namespace

// The magnitude is formed in unsigned arithmetic because the smallest int64_t has no positive
// counterpart.
std::string FormatNumber(bool showSign, int64_t value) {
  // Grouped by hand: a stream with a grouping locale costs about a
  // microsecond a number, and market lists format thousands at once.
  uint64_t Magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Enough for the longest text: 19 digits, 6 commas and a sign make 26 characters.
  char Buffer[32];
  char* const End = Buffer + sizeof(Buffer);
  char* Digit = End;
  int Digits = 0;
  do {
    // Digits are written from the right, and the comma comes only when another digit follows: 1234
    // writes 4, 3, 2, the comma and 1, while 123 gets none. Testing at the loop's end makes 0 give
    // "0".
    if (Digits > 0 && Digits % 3 == 0) *--Digit = ',';
    *--Digit = static_cast<char>('0' + Magnitude % 10);
    Magnitude /= 10;
    ++Digits;
  } while (Magnitude != 0);
  if (value < 0)
    *--Digit = '-';
  else if (showSign)
    *--Digit = '+';
  return std::string(Digit, End);
}

std::string FormatFixed2(float value) {
  ORVEK_TRY {
    std::ostringstream Stream = NumberStream();
    Stream.setf(std::ios::fixed, std::ios::floatfield);
    Stream.precision(2);
    Stream << value;
    return Stream.str();
  }
  ORVEK_CATCH0()
}

void FormatHoursMinutes(char* Buffer, unsigned Count, int64_t Number) {
  ORVEK_CHECK(Buffer != NULL);
  ORVEK_CHECK1(Number >= 0, Number);
  // The blank flag reserves a place for the sign even with two-digit hours: 125 gives " 2:05" and
  // 750 gives " 12:30".
  FormatText(Buffer, Count, "% 2" PRId64 ":%02" PRId64, Number / 60, Number % 60);
}

std::string FormatHoursAndMinutes(unsigned minutes) {
  const unsigned Hours = minutes / 60;
  if (Hours > 0) return std::to_string(Hours) + "h " + std::to_string(minutes % 60) + "min";
  return std::to_string(minutes) + "min";
}

std::string FormatDuration(unsigned minutes) {
  // Exactly one day still reads "24h 0min"; 1441 is the first to read "1d 0h 1min".
  if (minutes <= 1440) return FormatHoursAndMinutes(minutes);
  return std::to_string(minutes / 1440) + "d " + std::to_string((minutes % 1440) / 60) + "h " +
         std::to_string(minutes % 60) + "min";
}

std::string FormatMoneyText(int64_t cash, int64_t bank) {
  return "Cash: " + FormatNumber(false, cash) + " gold\nBank: " + FormatNumber(false, bank) + " gold";
}

// ---------------------------------------------------------------------------
// Adler-32.

namespace {

// The largest prime below 65536, so a reduced sum fits in 16 bits.
constexpr uint32_t AdlerBase = 65521;
// The most bytes after which b still fits in 32 bits before it is reduced.
constexpr unsigned AdlerRun = 5552;

#if defined(__SSE2__)
// Sums whole 16-byte blocks of one run into a and b (both below AdlerBase on
// entry, reduced on exit). Per block: a grows by the byte sum S; b grows by
// 16 times a before the block plus the bytes weighted 16, 15, ..., 1.
void AddBlocks(const uint8_t* data, unsigned Blocks, uint32_t& a, uint32_t& b) {
  const __m128i Zero = _mm_setzero_si128();
  const __m128i WeightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i WeightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i Sum = Zero;        // byte sum of the blocks so far
  __m128i PrefixSum = Zero;  // sum over blocks of the byte sum before each
  __m128i Weighted = Zero;   // weighted sums of the blocks
  for (unsigned k = 0; k < Blocks; ++k, data += 16) {
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    // Must come before Sum takes in the current block, since PrefixSum counts only the bytes of
    // earlier blocks.
    PrefixSum = _mm_add_epi32(PrefixSum, Sum);
    // The sum of absolute differences from zero is the plain byte sum, given as one total for each
    // half of the block.
    Sum = _mm_add_epi32(Sum, _mm_sad_epu8(Bytes, Zero));
    // The bytes are widened to 16 bits for the multiplication; the first byte weighs 16 because it
    // stays in a for all sixteen additions to b.
    Weighted = _mm_add_epi32(Weighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(Bytes, Zero), WeightsLow),
                                                     _mm_madd_epi16(_mm_unpackhi_epi8(Bytes, Zero), WeightsHigh)));
  }
  auto Lanes = [](__m128i v) {
    alignas(16) uint32_t Out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(Out), v);
    return uint64_t{Out[0]} + Out[1] + Out[2] + Out[3];
  };
  const uint64_t S = Lanes(Sum);
  const uint64_t P = Lanes(PrefixSum);
  const uint64_t W = Lanes(Weighted);
  // Sixteen bytes of value 1 with a = 1 and b = 0 give S = 16, P = 0 and W = 136, so b becomes 16
  // + 136 = 152 and a becomes 17, the same as adding byte by byte.
  const uint64_t NewB = b + uint64_t{16} * Blocks * a + 16 * P + W;
  a = static_cast<uint32_t>((a + S) % AdlerBase);
  b = static_cast<uint32_t>(NewB % AdlerBase);
}
#endif

}  // namespace

uint32_t ComputeAdler32(const uint8_t* data, unsigned length) {
  if (data == nullptr) throw TMyException(__FILE__, __LINE__, "data pointer of Adler-32 checksum is NULL");
  if (length == 0) throw TMyException(__FILE__, __LINE__, "length of Adler-32 checksum is 0");
  uint32_t a = 1, b = 0;
  while (length > 0) {
    unsigned n = length < AdlerRun ? length : AdlerRun;
    length -= n;
#if defined(__SSE2__)
    // AdlerRun is a multiple of 16, so only the last run has a tail.
    const unsigned Blocks = n / 16;
    AddBlocks(data, Blocks, a, b);
    data += Blocks * 16;
    n %= 16;
#endif
    // Takes the up to 15 bytes left after the blocks, or the whole run in a build without SSE2.
    for (; n > 0; --n) {
      a += *data++;
      b += a;
    }
    // Reducing once per run instead of once per byte is enough, because AdlerRun bounds the growth
    // of b.
    a %= AdlerBase;
    b %= AdlerBase;
  }
  // Both sums are below 65521 here, so the halves cannot overlap: the single byte 97 gives a = b =
  // 98 and the result 0x00620062.
  return a | (b << 16);
}

// Latin-1 text helpers on zero-terminated buffers, two helpers on standard
// strings, the shared number and duration texts, the outfit colours, the
// Adler-32 checksum of the protocol frames and the display-mode record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Character classes and case mapping (Latin-1).

// 9 to 13, blank and the no-break space 0xA0.
bool IsWhiteSpace(char c);
// The control characters of Latin-1: 0 to 31 (line breaks among them), 127
// and 128 to 159.
bool IsControlCharacter(char c);
// A to Z, a to z and the seven German letters of Latin-1 only.
bool IsLetter(char c);
// Moves 'A'..'Z' and 0xC0..0xDE down the table by 32; all else unchanged.
char ToLowerLatin1(char c);
// Moves 'a'..'z' and 0xE0..0xFE up the table by 32; all else unchanged.
char ToUpperLatin1(char c);

// ---------------------------------------------------------------------------
// In-place text functions. Each refuses a null text; none lengthens a text.

void LowerCaseText(char* s);
// Upper-cases the first letter of every run of letters.
void CapitalizeWords(char* s);
// Line feeds become blanks.
void ReplaceLineBreaks(char* Text);
// Carriage returns are removed.
void RemoveCarriageReturns(char* Text);
// Markup runs "<...>" are removed; the freed bytes are zeroed.
void RemoveTags(char* Text);
// "{" and "}" are removed; the freed bytes are zeroed.
void RemoveBraces(char* Text);
// Shortens a text longer than MaxLength so that it ends in three dots; true
// when it was shortened.
bool AbbreviateText(char* Text, int MaxLength);
// Within the first MaxLength characters, every character other than letters,
// digits, line feed, blank and the marks $&)+-./:;=?@_ becomes Replacement.
void ReplaceDisallowedCharacters(char* Text, char Replacement, unsigned MaxLength);

// ---------------------------------------------------------------------------
// Copying and formatting into buffers of Count bytes.

// Copies at most Count-1 characters and zero-fills the rest of the Count bytes.
void CopyText(char* Destination, const char* Source, unsigned Count);
// printf-style formatting into Count bytes, cut to Count-1 characters. Returns
// the length written, or Count-1 when the text was cut. The format must be a
// literal: a text from outside is passed as a "%s" argument.
int FormatText(char* Destination, unsigned Count, const char* Format, ...) __attribute__((format(printf, 3, 4)));
// Copies Source without leading and trailing white space into Destination, a
// buffer of Count bytes; a result that does not fit fails the check and leaves
// Destination untouched.
void TrimText(char* Destination, const char* Source, unsigned Count);

// ---------------------------------------------------------------------------
// Comparison.

// -1, 0 or 1; compares at most Count characters without regard to case, bytes
// ordered as signed values. A negative Count compares whole texts.
int CompareTextNoCase(const char* s1, const char* s2, int Count);

// ---------------------------------------------------------------------------
// Standard strings.

// The pieces between separators; a separator at the very end gives no empty
// last piece, the empty text gives one empty piece.
std::vector<std::string> SplitString(const std::string& Text, char Separator);
// Every occurrence of Search (not empty), left to right, never searching a
// replacement again.
std::string ReplaceAll(const std::string& Text, const std::string& Search, const std::string& Replacement);

// ---------------------------------------------------------------------------
// Shared texts and colours.

// The colour of an outfit colour number 0 to 132; any other number counts as 0.
void OutfitColorToRGB(int number, int& red, int& green, int& blue);

// Decimal with "," between groups of three; "+" before values >= 0 when
// showSign is set.
std::string FormatNumber(bool showSign, int64_t value);
// Two decimals, "." as the point, grouped like FormatNumber.
std::string FormatFixed2(float value);
// Hours and minutes, " H:MM", into a buffer of Count bytes (cut to fit).
void FormatHoursMinutes(char* Buffer, unsigned Count, int64_t Number);
// "Hh Mmin", or "Mmin" under an hour.
std::string FormatHoursAndMinutes(unsigned minutes);
// As FormatHoursAndMinutes up to one day; above it "Dd Hh Mmin".
std::string FormatDuration(unsigned minutes);
// "Cash: N gold", a line feed, "Bank: N gold".
std::string FormatMoneyText(int64_t cash, int64_t bank);

// ---------------------------------------------------------------------------
// Checksum.

// The Adler-32 sum of RFC 1950 over length bytes; refuses a null pointer and
// an empty range.
uint32_t ComputeAdler32(const uint8_t* data, unsigned length);

// ---------------------------------------------------------------------------
// Display mode of the render surfaces.

struct TGraphicsMode {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Depth = 0;  // bits per pixel
  int32_t RefreshRate = 0;

  bool operator==(const TGraphicsMode&) const = default;
};

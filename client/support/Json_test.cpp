/*
 * Pins the exact text that TJsonObject, EscapeJsonString and EncodeBase64 produce. Most tests
 * compare with literal strings, so a change in member order, spacing or escaping shows up at once.
 * Two tests work by property instead: one scans the output for all 256 byte values as a JSON
 * reader would, the other decodes Base64 with a separate decoder and compares the bytes.
 */
#include "support/Json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes the length from the string, so zero bytes inside it survive.
Bytes Of(const std::string& Text) { return Bytes(Text.begin(), Text.end()); }

TEST(Json, ObjectsSerialiseInKeyOrder) {
  TJsonObject Empty;
  EXPECT_EQ(Empty.ToString(), "{}");

  TJsonObject Two;
  Two.SetString("b", "x");
  Two.SetNumber("a", 1);
  EXPECT_EQ(Two.ToString(), "{\"a\":1,\"b\":\"x\"}");

  // Bytes compare as unsigned values: upper case first, a prefix first, and
  // Latin-1 letters after every ASCII letter.
  TJsonObject Order;
  for (const char* Key : {"\xE4", "ab", "a", "B", "z", ""}) Order.SetNumber(Key, 0);
  EXPECT_EQ(Order.ToString(), "{\"\":0,\"B\":0,\"a\":0,\"ab\":0,\"z\":0,\"\xE4\":0}");
}

// The kind changes along with the value: "k" goes from string to number and back to string, and
// its quotes must go and return accordingly. Its place depends on the key alone, not on when it
// was set.
TEST(Json, SettingAKeyAgainReplacesItsValue) {
  TJsonObject O;
  O.SetNumber("c", 3);
  O.SetString("k", "first");
  O.SetNumber("k", 2);
  O.SetNumber("a", 1);
  EXPECT_EQ(O.ToString(), "{\"a\":1,\"c\":3,\"k\":2}");
  O.SetBase64("k", Of("foo"));
  EXPECT_EQ(O.ToString(), "{\"a\":1,\"c\":3,\"k\":\"Zm9v\"}");
}

TEST(Json, Numbers) {
  // INT_MIN and INT_MAX cover both ends of the range SetNumber accepts.
  struct Case {
    int Number;
    const char* Text;
  } Cases[] = {{0, "0"}, {-5, "-5"}, {1234567, "1234567"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const auto& C : Cases) {
    TJsonObject O;
    O.SetNumber("n", C.Number);
    EXPECT_EQ(O.ToString(), std::string("{\"n\":") + C.Text + "}");
  }
}

TEST(Json, Arrays) {
  TJsonObject O;
  O.SetArray("none", {});
  O.SetArray("two", {TJsonObject(), TJsonObject()});
  TJsonObject Inner;
  Inner.SetNumber("x", 1);
  O.SetArray("nested", {Inner});
  // The array holds the elements' texts: a later change of the element does
  // not reach it.
  Inner.SetNumber("y", 2);
  EXPECT_EQ(O.ToString(), "{\"nested\":[{\"x\":1}],\"none\":[],\"two\":[{},{}]}");

  TJsonObject Outer;
  // O is serialised here with its arrays already fixed as text, so its nested element still lacks
  // "y", while Inner itself, set as the second element, shows it.
  Outer.SetArray("list", {O, Inner});
  EXPECT_EQ(Outer.ToString(), "{\"list\":[{\"nested\":[{\"x\":1}],\"none\":[],\"two\":[{},{}]},{\"x\":1,\"y\":2}]}");
}

TEST(Json, EscapeJsonString) {
  // Text is a std::string, not a plain pointer, so that a row can hold a zero byte by giving its
  // length.
  struct Case {
    std::string Text;
    std::string Escaped;
  } Cases[] = {
      {"plain text", "plain text"},
      {"", ""},
      {"a\"b/c\nd", "a\\\"b\\/c\\nd"},
      {"\\", "\\\\"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      // The other control bytes as \u00XX.
      {std::string("\x00", 1), "\\u0000"},
      {"\x01\x07\x0B\x0E\x1A\x1F", "\\u0001\\u0007\\u000b\\u000e\\u001a\\u001f"},
      // DEL and Latin-1 bytes stay raw.
      {"\x7F\x80\xA0\xE4\xFF", "\x7F\x80\xA0\xE4\xFF"},
      {" ~", " ~"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(EscapeJsonString(C.Text), C.Escaped);
    // Repeats the row through an object: escaping a second time in ToString would double the
    // backslashes and fail here.
    TJsonObject O;
    O.SetString("v", C.Text);
    EXPECT_EQ(O.ToString(), "{\"v\":\"" + C.Escaped + "\"}");
  }
}

TEST(Json, KeysAreEscapedWhenSerialised) {
  TJsonObject O;
  O.SetNumber("say \"hi\"\t/", 1);
  EXPECT_EQ(O.ToString(), "{\"say \\\"hi\\\"\\t\\/\":1}");
}

// Every byte value in keys and strings gives text that a strict JSON reader
// accepts: no raw control byte, and a backslash only before a valid escape.
TEST(Json, OutputHasOnlyValidStringContent) {
  std::string All;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) All += static_cast<char>(b);
  TJsonObject O;
  O.SetString(All, All);
  std::string Text = O.ToString();
  ASSERT_EQ(Text.front(), '{');
  for (size_t i = 1; i + 1 < Text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(Text[i]);
    ASSERT_GE(c, 0x20) << "at " << i;
    if (c == '\\') {
      // Steps onto the escaped character, so the second backslash of an escaped backslash is not
      // taken for the start of another escape.
      char Next = Text[++i];
      ASSERT_NE(std::string("\"\\/bfnrtu").find(Next), std::string::npos) << "at " << i;
      if (Next == 'u') {
        ASSERT_LE(i + 4, Text.size());
        for (int k = 1; k <= 4; ++k) ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(Text[i + k])));
        // Passes the four hex digits; the loop's own step then moves to the character after them.
        i += 4;
      }
    }
  }
}

// The inputs cover all three remainders of the length modulo 3. The last one splits into 62, 63,
// 62, 63 and so reaches the final two letters of the alphabet.
TEST(Base64, Rfc4648TestVectors) {
  struct Case {
    std::string Input;
    const char* Encoded;
  } Cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00", 1), "AA=="},
      {"\x01\x02\x03", "AQID"},
      {"\xFF\xFF", "//8="},
      {"\xFB\xFF\xBF", "+/+/"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(EncodeBase64(Of(C.Input)), C.Encoded);
    Bytes B = Of(C.Input);
    EXPECT_EQ(EncodeBase64(B.data(), B.size()), C.Encoded);
  }
  // A null pointer is accepted when the count is zero.
  EXPECT_EQ(EncodeBase64(nullptr, 0), "");
}

// An independent decoder for the round trip below.
Bytes DecodeBase64(const std::string& Text) {
  const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Bytes Out;
  uint32_t Bits = 0;
  int Count = 0;
  for (char c : Text) {
    if (c == '=') break;
    // Older bits may shift out at the top, which is harmless: at most 12 bits are pending at a
    // time, and the rest were already written.
    Bits = Bits << 6 | static_cast<uint32_t>(Alphabet.find(c));
    Count += 6;
    if (Count >= 8) {
      Count -= 8;
      // For "Zg" the bits are 25 * 64 + 32 = 1632; shifted right by 4 they give 102, the letter
      // "f". The four bits left over are zero fill and are dropped.
      Out.push_back(static_cast<uint8_t>(Bits >> Count));
    }
  }
  return Out;
}

TEST(Base64, LengthsAndRoundTrip) {
  // The fixed seed gives the same bytes on every run, so a failing length can be repeated.
  std::mt19937 Random(12345);
  for (size_t Length = 0; Length < 200; ++Length) {
    Bytes B(Length);
    for (auto& Byte : B) Byte = static_cast<uint8_t>(Random());
    std::string Text = EncodeBase64(B);
    ASSERT_EQ(Text.size(), (Length + 2) / 3 * 4);
    ASSERT_EQ(Text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    ASSERT_EQ(DecodeBase64(Text), B) << Length;
  }
  // (65536 + 2) / 3 = 21846 groups of four characters make 87384.
  EXPECT_EQ(EncodeBase64(Bytes(65536, 0x5A)).size(), 87384u);
}

TEST(Base64, MembersAreStrings) {
  TJsonObject O;
  const uint8_t Layer[4] = {0, 0xFF, 0x10, 0x80};
  O.SetBase64("colors", Layer, 4);
  // Empty data still yields a member, with an empty string as its value.
  O.SetBase64("empty", Bytes());
  EXPECT_EQ(O.ToString(), "{\"colors\":\"AP8QgA==\",\"empty\":\"\"}");
}

}  // namespace

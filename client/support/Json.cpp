/*
 * Builds JSON objects as text, with each value rendered when it is set and the whole object joined
 * by ToString. String values are therefore stored already escaped, while keys stay raw in the map
 * and are escaped only on output. Nested objects enter an array as finished text, so they must be
 * complete before SetArray is called.
 */
#include "support/Json.h"

#include "support/MyException.h"

void TJsonObject::SetString(const std::string& Key, const std::string& Value) {
  Members[Key] = TJsonValue{JSON_STRING, EscapeJsonString(Value)};
}

// Skips EscapeJsonString: the Base64 alphabet has no quote, backslash or control byte, and its "/"
// may stand raw in JSON.
void TJsonObject::SetBase64(const std::string& Key, const uint8_t* Bytes, size_t Count) {
  Members[Key] = TJsonValue{JSON_STRING, EncodeBase64(Bytes, Count)};
}

void TJsonObject::SetBase64(const std::string& Key, const std::vector<uint8_t>& Bytes) {
  SetBase64(Key, Bytes.data(), Bytes.size());
}

void TJsonObject::SetNumber(const std::string& Key, int Number) {
  Members[Key] = TJsonValue{JSON_RAW, std::to_string(Number)};
}

void TJsonObject::SetArray(const std::string& Key, const std::vector<TJsonObject>& Objects) {
  std::string Text = "[";
  for (size_t i = 0; i < Objects.size(); ++i) {
    if (i > 0) Text += ',';
    Text += Objects[i].ToString();
  }
  Text += ']';
  Members[Key] = TJsonValue{JSON_RAW, std::move(Text)};
}

std::string TJsonObject::ToString() const {
  // Two braces, then per member four quotes, a colon and a comma. {"b":"x"} reserves 2 + 1 + 1 + 6
  // = 10 for 9 characters. Escaped keys can exceed this; the string then simply grows.
  size_t Length = 2;
  for (const auto& [Key, Value] : Members) Length += Key.size() + Value.Text.size() + 6;
  std::string Out;
  Out.reserve(Length);
  Out += '{';
  bool First = true;
  for (const auto& [Key, Value] : Members) {
    if (!First) Out += ',';
    First = false;
    Out += '"';
    Out += EscapeJsonString(Key);
    Out += "\":";
    if (Value.Kind == JSON_STRING) {
      Out += '"';
      Out += Value.Text;
      Out += '"';
    } else {
      Out += Value.Text;
    }
  }
  Out += '}';
  return Out;
}

std::string EscapeJsonString(const std::string& Text) {
  static const char Hex[] = "0123456789abcdef";
  std::string Out;
  Out.reserve(Text.size());
  for (char c : Text) {
    // Where char is signed, 0xE4 would be negative and fall into the control-byte branch below.
    unsigned char Byte = static_cast<unsigned char>(c);
    switch (Byte) {
      case 0x08: Out += "\\b"; break;
      case 0x09: Out += "\\t"; break;
      case 0x0A: Out += "\\n"; break;
      case 0x0C: Out += "\\f"; break;
      case 0x0D: Out += "\\r"; break;
      case 0x22: Out += "\\\""; break;
      case 0x2F: Out += "\\/"; break;
      case 0x5C: Out += "\\\\"; break;
      default:
        if (Byte < 0x20) {
          // JSON allows no raw control byte inside a string.
          Out += "\\u00";
          Out += Hex[Byte >> 4];
          Out += Hex[Byte & 15];
        } else {
          Out += c;  // Latin-1 bytes from 0x80 up stay raw
        }
    }
  }
  return Out;
}

std::string EncodeBase64(const uint8_t* Bytes, size_t Count) {
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Comes before the pointer check, since an empty vector's data() may be null.
  if (Count == 0) return std::string();
  ORVEK_CHECK(Bytes!=NULL);
  std::string Out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8. The
  // writes through P rely on this exact size.
  Out.resize((Count + 2) / 3 * 4);
  char* P = Out.data();
  size_t i = 0;
  for (; i + 3 <= Count; i += 3) {
    // "foo" is 0x666F6F, which splits into 25, 38, 61, 47: "Zm9v".
    uint32_t Group = uint32_t{Bytes[i]} << 16 | uint32_t{Bytes[i + 1]} << 8 | Bytes[i + 2];
    *P++ = Alphabet[Group >> 18];
    *P++ = Alphabet[(Group >> 12) & 63];
    *P++ = Alphabet[(Group >> 6) & 63];
    *P++ = Alphabet[Group & 63];
  }
  if (i < Count) {
    // One or two bytes remain, and the missing low bits count as zero. "f" gives 25 and 32, then
    // two pads: "Zg==".
    bool Two = Count - i == 2;
    uint32_t Group = uint32_t{Bytes[i]} << 16 | (Two ? uint32_t{Bytes[i + 1]} << 8 : 0);
    *P++ = Alphabet[Group >> 18];
    *P++ = Alphabet[(Group >> 12) & 63];
    *P++ = Two ? Alphabet[(Group >> 6) & 63] : '=';
    *P++ = '=';
  }
  return Out;
}

std::string EncodeBase64(const std::vector<uint8_t>& Bytes) { return EncodeBase64(Bytes.data(), Bytes.size()); }

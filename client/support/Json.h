// A small builder of JSON text: a set of named members, held in key order and
// serialised in one go. It produces text only; it parses nothing. Texts stay
// in the client's 8-bit Latin-1 encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum : int {
  JSON_STRING = 0,  // Text is the escaped body of a string, written in quotes
  JSON_RAW = 1,     // Text is JSON written unchanged (a number or an array)
};

struct TJsonValue {
  int Kind;
  std::string Text;
};

class TJsonObject {
 public:
  TJsonObject() = default;

  // Setting a key that is present replaces its value.
  void SetString(const std::string& Key, const std::string& Value);
  void SetBase64(const std::string& Key, const uint8_t* Bytes, size_t Count);
  void SetBase64(const std::string& Key, const std::vector<uint8_t>& Bytes);
  void SetNumber(const std::string& Key, int Number);
  // The array of the objects' texts, in list order.
  void SetArray(const std::string& Key, const std::vector<TJsonObject>& Objects);

  // The members in ascending byte order of their keys, with no white space.
  std::string ToString() const;

 private:
  // std::string compares its bytes as unsigned values, a prefix first.
  std::map<std::string, TJsonValue> Members;
};

// The body of a JSON string for a text of bytes: the quote, the backslash, the
// slash and the control bytes are escaped; bytes from 0x7F up stay as they are.
std::string EscapeJsonString(const std::string& Text);

// Base64 with the standard alphabet and "=" padding, without line breaks.
std::string EncodeBase64(const uint8_t* Bytes, size_t Count);
std::string EncodeBase64(const std::vector<uint8_t>& Bytes);

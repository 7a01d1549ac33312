// The script format of the client's settings file: tokens (identifiers,
// numbers, strings, byte sequences, coordinates and special characters)
// separated by white space, with comments from '#' to the end of the line.
// TScriptReader takes a file apart one token at a time, strictly forwards;
// TScriptWriter writes the same format, so that a written string reads back
// as the same text. Both work on Latin-1 bytes.
#pragma once

#include <cstdint>
#include <cstdio>

enum ETokenKind : int {
  TOKEN_END = 0,
  TOKEN_IDENTIFIER = 1,
  TOKEN_NUMBER = 2,
  TOKEN_STRING = 3,
  TOKEN_BYTESEQUENCE = 4,
  TOKEN_COORDINATES = 5,
  TOKEN_SPECIAL = 6,
};

// Room for the name kept for error messages, terminator included.
constexpr int SCRIPT_FILE_NAME_SIZE = 260;
// Room for a token's text, terminator included.
constexpr int SCRIPT_TEXT_SIZE = 1000;

class TScriptReader {
 public:
  TScriptReader();
  ~TScriptReader();
  TScriptReader(const TScriptReader&) = delete;
  TScriptReader& operator=(const TScriptReader&) = delete;

  // Opens the file for reading; Line becomes 1. "file still open" while a
  // file is open (which stays open), "failed to open file" when it cannot be
  // opened.
  void Open(const char* FileName);
  // Closes the file, if any, and resets every field.
  void Close();

  // Reads the next token into the fields below. "no file open" without a file.
  void NextToken();
  // Closes the file and raises the script error "error in script file '%s' in
  // line %d" with Message as its reason. Never returns.
  [[noreturn]] void Error(const char* Message);

  // Take the next token and demand its kind.
  char* ReadIdentifier();  // lower-cased in place
  int ReadNumber();        // a '-' token before a number negates it
  char* ReadString();
  char ReadSpecial();
  void ReadSymbol(char Symbol);

  // The current token, without advancing.
  char* GetIdentifier();  // lower-cased in place
  int GetNumber();
  char* GetString();
  char GetSpecial();

  ETokenKind Token;
  FILE* File;
  char FileName[SCRIPT_FILE_NAME_SIZE];
  int Line;
  char Text[SCRIPT_TEXT_SIZE];
  uint8_t* Bytes;  // byte-sequence values; always the start of Text
  int Number;
  int X, Y, Z;
  char Special;

 private:
  // The value of the current number token, which may be 2^31 (the magnitude
  // of the smallest int behind a '-').
  int64_t Magnitude;
  // Next character, or -1 at the end of the file.
  int Next();
  void PushBack(int Character);
  // Adds a digit to Value; a value beyond 2^31 is the script error
  // "number too big".
  void AddDigit(int64_t& Value, int Digit);
  int DigitsValue(int64_t Value);
};

class TScriptWriter {
 public:
  TScriptWriter();
  ~TScriptWriter();  // closes a file still open, reporting nothing
  TScriptWriter(const TScriptWriter&) = delete;
  TScriptWriter& operator=(const TScriptWriter&) = delete;

  // Creates or empties the file. "file still open" while one is open,
  // "failed to open file" when it cannot be created.
  void Open(const char* FileName);
  // Closes the file if one is open. "failed to write file" when the stream
  // could not write everything (a full disk); the file is closed either way.
  void Close();

  void WriteLn();                      // CR LF
  void WriteText(const char* Text);    // the bytes unchanged
  void WriteString(const char* Text);  // quoted, with the reader's escapes
  void WriteNumber(int Value);         // "%d"

  FILE* File;
  char FileName[SCRIPT_FILE_NAME_SIZE];

 private:
  void Put(const char* Data, size_t Size);
};

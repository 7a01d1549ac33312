#include "shell/Script.h"

#include <climits>
#include <cstring>

#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// The script error text is formatted into this many bytes.
constexpr unsigned SCRIPT_ERROR_SIZE = 290;
// An identifier holds at most this many characters less one.
constexpr size_t IDENTIFIER_LIMIT = 100;
// A string reaching this many stored bytes is too long.
constexpr size_t TEXT_LIMIT = SCRIPT_TEXT_SIZE - 1;
// The largest magnitude a number may have: that of INT_MIN.
constexpr int64_t MAGNITUDE_LIMIT = int64_t{INT_MAX} + 1;

bool IsDigitCharacter(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------
// Reader.

TScriptReader::TScriptReader() : File(nullptr) { Close(); }

TScriptReader::~TScriptReader() {
  if (File != nullptr) std::fclose(File);
}

void TScriptReader::Open(const char* Name) {
  if (File != nullptr) throw TMyException(__FILE__, __LINE__, "file still open", "", 0, "", 0, FileName);
  ORVEK_CHECK(Name != nullptr);
  File = std::fopen(Name, "rb");
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, Name);
  CopyText(FileName, Name, sizeof FileName);
  Line = 1;
}

void TScriptReader::Close() {
  if (File != nullptr) std::fclose(File);
  File = nullptr;
  Token = TOKEN_END;
  FileName[0] = 0;
  Line = 0;
  std::memset(Text, 0, sizeof Text);
  Bytes = reinterpret_cast<uint8_t*>(Text);
  Number = X = Y = Z = 0;
  Magnitude = 0;
  Special = '#';
}

void TScriptReader::Error(const char* Message) {
  if (File != nullptr) std::fclose(File);
  File = nullptr;
  char Head[SCRIPT_ERROR_SIZE];
  FormatText(Head, sizeof Head, "error in script file '%s' in line %d", FileName, Line);
  throw TMyException(__FILE__, __LINE__, Head, "", 0, "", 0, Message != nullptr ? Message : "(unknown)");
}

int TScriptReader::Next() { return std::getc(File); }

void TScriptReader::PushBack(int Character) {
  if (Character >= 0) std::ungetc(Character, File);
}

void TScriptReader::AddDigit(int64_t& Value, int Digit) {
  Value = Value * 10 + Digit;
  if (Value > MAGNITUDE_LIMIT) Error("number too big");
}

int TScriptReader::DigitsValue(int64_t Value) {
  if (Value > INT_MAX) Error("number too big");
  return static_cast<int>(Value);
}

void TScriptReader::NextToken() {
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "no file open");
  std::memset(Text, 0, sizeof Text);
  size_t Count = 0;
  Number = 0;
  Magnitude = 0;

  int c;
  for (;;) {
    c = Next();
    if (c < 0) {
      Token = TOKEN_END;
      return;
    }
    if (c == '\n') {
      ++Line;
    } else if (c == '#') {
      do {
        c = Next();
        if (c < 0) {
          Token = TOKEN_END;
          return;
        }
      } while (c != '\n');
      ++Line;
    } else if (!IsWhiteSpace(static_cast<char>(c))) {
      break;
    }
  }

  if (IsLetter(static_cast<char>(c))) {
    Text[Count++] = static_cast<char>(c);
    for (;;) {
      c = Next();
      if (Count >= IDENTIFIER_LIMIT) Error("identifier too long");
      if (c < 0) break;
      if (IsLetter(static_cast<char>(c)) || IsDigitCharacter(c) || c == '_') {
        Text[Count++] = static_cast<char>(c);
        continue;
      }
      PushBack(c);
      break;
    }
    Token = TOKEN_IDENTIFIER;
    return;
  }

  if (IsDigitCharacter(c)) {
    int64_t Value = c - '0';
    bool Sequence = false;
    for (;;) {
      c = Next();
      if (IsDigitCharacter(c)) {
        AddDigit(Value, c - '0');
      } else if (c == '-') {
        Sequence = true;
        Bytes[Count++] = static_cast<uint8_t>(Value & 0xFF);
        if (Count >= TEXT_LIMIT) Error("string too long");
        c = Next();
        if (c < 0) Error("unexpected end of file");
        if (!IsDigitCharacter(c)) Error("syntax error");
        Value = c - '0';
      } else {
        PushBack(c);
        break;
      }
      Number = static_cast<int>(Value & 0xFFFFFFFF);
    }
    if (Sequence) {
      Bytes[Count++] = static_cast<uint8_t>(Value & 0xFF);
      Number = DigitsValue(Value);
      Token = TOKEN_BYTESEQUENCE;
    } else {
      Magnitude = Value;
      Number = static_cast<int>(Value & 0xFFFFFFFF);
      Token = TOKEN_NUMBER;
    }
    return;
  }

  if (c == '"') {
    for (;;) {
      c = Next();
      if (c < 0) Error("unexpected end of file");
      if (c == '"') break;
      if (c == '\\') {
        c = Next();
        if (c < 0) Error("unexpected end of file");
        if (c == 'n') {
          Text[Count++] = '\n';
        } else {
          if (c == '\n') ++Line;
          Text[Count++] = static_cast<char>(c);
        }
      } else {
        if (c == '\n') ++Line;
        Text[Count++] = static_cast<char>(c);
      }
      if (Count >= TEXT_LIMIT) Error("string too long");
    }
    Token = TOKEN_STRING;
    return;
  }

  if (c == '[') {
    c = Next();
    if (!IsDigitCharacter(c)) {
      PushBack(c);
      Special = '[';
      Token = TOKEN_SPECIAL;
      return;
    }
    int* const Targets[3] = {&X, &Y, &Z};
    for (int Part = 0; Part < 3; ++Part) {
      if (Part > 0) {
        c = Next();
        if (c < 0) Error("unexpected end of file");
        if (!IsDigitCharacter(c)) Error("syntax error");
      }
      int64_t Value = c - '0';
      const char Ending = Part < 2 ? ',' : ']';
      for (;;) {
        c = Next();
        if (c < 0) Error("unexpected end of file");
        if (IsDigitCharacter(c)) {
          AddDigit(Value, c - '0');
          Number = static_cast<int>(Value & 0xFFFFFFFF);
        } else if (c == Ending) {
          break;
        } else {
          Error("syntax error");
        }
      }
      *Targets[Part] = DigitsValue(Value);
    }
    Token = TOKEN_COORDINATES;
    return;
  }

  // Special characters, two of which may fold into one code.
  int Follower = -1;
  Special = static_cast<char>(c);
  if (c == '<' || c == '>' || c == '-') Follower = Next();
  if (c == '<' && Follower == '=') {
    Special = 'L';
  } else if (c == '<' && Follower == '>') {
    Special = 'N';
  } else if (c == '>' && Follower == '=') {
    Special = 'G';
  } else if (c == '-' && Follower == '>') {
    Special = 'I';
  } else {
    PushBack(Follower);
  }
  Token = TOKEN_SPECIAL;
}

char* TScriptReader::ReadIdentifier() {
  NextToken();
  return GetIdentifier();
}

int TScriptReader::ReadNumber() {
  NextToken();
  if (Token == TOKEN_SPECIAL && Special == '-') {
    NextToken();
    if (Token != TOKEN_NUMBER) Error("number expected");
    return static_cast<int>(-Magnitude);
  }
  return GetNumber();
}

char* TScriptReader::ReadString() {
  NextToken();
  return GetString();
}

char TScriptReader::ReadSpecial() {
  NextToken();
  return GetSpecial();
}

void TScriptReader::ReadSymbol(char Symbol) {
  NextToken();
  if (Token != TOKEN_SPECIAL || Special != Symbol) Error("special-char expected");
}

char* TScriptReader::GetIdentifier() {
  if (Token != TOKEN_IDENTIFIER) Error("identifier expected");
  LowerCaseText(Text);
  return Text;
}

int TScriptReader::GetNumber() {
  if (Token != TOKEN_NUMBER) Error("number expected");
  return DigitsValue(Magnitude);
}

char* TScriptReader::GetString() {
  if (Token != TOKEN_STRING) Error("string expected");
  return Text;
}

char TScriptReader::GetSpecial() {
  if (Token != TOKEN_SPECIAL) Error("special-char expected");
  return Special;
}

// ---------------------------------------------------------------------------
// Writer.

TScriptWriter::TScriptWriter() : File(nullptr) { FileName[0] = 0; }

TScriptWriter::~TScriptWriter() {
  if (File != nullptr) std::fclose(File);
}

void TScriptWriter::Open(const char* Name) {
  if (File != nullptr) throw TMyException(__FILE__, __LINE__, "file still open", "", 0, "", 0, FileName);
  ORVEK_CHECK(Name != nullptr);
  File = std::fopen(Name, "wb");
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, Name);
  CopyText(FileName, Name, sizeof FileName);
}

void TScriptWriter::Close() {
  if (File == nullptr) return;
  bool Written = std::fflush(File) == 0 && std::ferror(File) == 0;
  Written = std::fclose(File) == 0 && Written;
  File = nullptr;
  if (!Written) throw TMyException(__FILE__, __LINE__, "failed to write file", "", 0, "", 0, FileName);
}

void TScriptWriter::Put(const char* Data, size_t Size) {
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "no file open");
  if (std::fwrite(Data, 1, Size, File) != Size)
    throw TMyException(__FILE__, __LINE__, "failed to write file", "", 0, "", 0, FileName);
}

void TScriptWriter::WriteLn() { Put("\r\n", 2); }

void TScriptWriter::WriteText(const char* Text) {
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "no file open");
  if (Text == nullptr) throw TMyException(__FILE__, __LINE__, "no text");
  Put(Text, std::strlen(Text));
}

void TScriptWriter::WriteString(const char* Text) {
  if (File == nullptr) throw TMyException(__FILE__, __LINE__, "no file open");
  if (Text == nullptr) throw TMyException(__FILE__, __LINE__, "no text");
  Put("\"", 1);
  for (const char* c = Text; *c != 0; ++c) {
    if (*c == '"' || *c == '\\') {
      const char Escaped[2] = {'\\', *c};
      Put(Escaped, 2);
    } else if (*c == '\n') {
      Put("\\n", 2);
    } else {
      Put(c, 1);
    }
  }
  Put("\"", 1);
}

void TScriptWriter::WriteNumber(int Value) {
  char Digits[16];
  FormatText(Digits, sizeof Digits, "%d", Value);
  WriteText(Digits);
}

/*
 * Checks TScriptReader and TScriptWriter against real files in the folder that the fixture
 * supplies. The helpers Tokens and Read write a text to a file, read it with a new reader and turn
 * tokens or errors into short strings, so that a whole reading compares as one value. Message does
 * the same for a single action that is expected to fail. The writer's output is compared byte by
 * byte first and then read back through the reader, which ties the two classes to one format.
 */
#include "shell/Script.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Compiler.h"
#include "shell/UserFolderFixture.h"
#include "support/MyException.h"

namespace {

// The reason of a script error and the line it names, as "reason@line".
std::string ScriptError(const TMyException& Error) {
  const std::string Message = Error.getErrorMessage();
  const std::string Head = "in line ";
  const size_t At = Message.find(Head);
  const size_t Reason = Message.rfind("reason:\n");
  // Without both markers the whole message is returned, so that a failed comparison shows what was
  // really raised.
  if (At == std::string::npos || Reason == std::string::npos) return Message;
  return Message.substr(Reason + 8) + "@" + std::to_string(std::atoi(Message.c_str() + At + Head.size()));
}

// The message of the error that Action raises; empty when it raises none.
template <typename F>
std::string Message(F Action) {
  try {
    Action();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  // An action that raises nothing yields "", in which find() meets no expected text, so the
  // callers' EXPECT_NE against npos fails.
  return std::string();
}

class ScriptTest : public UserFolderTest {
 protected:
  // Every token of Text until the end, or the error that ends the reading.
  std::vector<std::string> Tokens(const std::string& Text) {
    // Both helpers open the file outside their try block: a file that cannot be opened ends the
    // test instead of passing as a token result.
    WriteFile("script.txt", Text);
    TScriptReader Reader;
    Reader.Open(PathOf("script.txt").c_str());
    std::vector<std::string> Result;
    try {
      for (;;) {
        Reader.NextToken();
        switch (Reader.Token) {
          case TOKEN_END: return Result;
          case TOKEN_IDENTIFIER: Result.push_back("I:" + std::string(Reader.GetIdentifier())); break;
          case TOKEN_NUMBER: Result.push_back("N:" + std::to_string(Reader.GetNumber())); break;
          case TOKEN_STRING: Result.push_back("S:" + std::string(Reader.Text)); break;
          case TOKEN_BYTESEQUENCE: {
            // Bytes is the start of Text, so strlen counts the values. A value of 0 would end the
            // list early; sequences in the cases must not contain one.
            std::string Bytes = "B:";
            // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
            ORVEK_GCC_IGNORE("-Wrestrict")
            for (size_t i = 0; i < std::strlen(Reader.Text); ++i)
              Bytes += (i > 0 ? "," : "") + std::to_string(Reader.Bytes[i]);
            ORVEK_GCC_RESTORE
            Result.push_back(Bytes);
            break;
          }
          case TOKEN_COORDINATES:
            Result.push_back("C:" + std::to_string(Reader.X) + "," + std::to_string(Reader.Y) + "," +
                             std::to_string(Reader.Z));
            break;
          case TOKEN_SPECIAL: Result.push_back(std::string("P:") + Reader.Special); break;
        }
      }
    } catch (const TMyException& Error) {
      // The tokens read before the error stay in the result. The line has to come from the
      // message, because closing the file has already reset Reader.Line.
      Result.push_back("E:" + ScriptError(Error));
      EXPECT_EQ(Reader.File, nullptr) << "a script error closes the file";
    }
    return Result;
  }

  // The result of one read operation on Text, or its error.
  template <typename F>
  std::string Read(const std::string& Text, F Operation) {
    WriteFile("read.txt", Text);
    TScriptReader Reader;
    Reader.Open(PathOf("read.txt").c_str());
    try {
      // Operation must return a std::string of its own: the reader, and the Text its pointers lead
      // into, is gone when Read returns.
      return Operation(Reader);
    } catch (const TMyException& Error) {
      return "E:" + ScriptError(Error);
    }
  }
};

using Strings = std::vector<std::string>;

TEST_F(ScriptTest, Tokens) {
  const struct {
    std::string Text;
    Strings Expected;
  } Cases[] = {
      {"", {}},
      {" \t\r\n\v\f\xA0  # only a comment\n# and one at the end without a line break", {}},
      {"Version = 1100", {"I:version", "P:=", "N:1100"}},
      {"abc_1 _abc a-b", {"I:abc_1", "P:_", "I:abc", "I:a", "P:-", "I:b"}},
      {"12-5-300 12 - 5", {"B:12,5,44", "N:12", "P:-", "N:5"}},
      {"[1,2,3] [ 1,2,3]", {"C:1,2,3", "P:[", "N:1", "P:,", "N:2", "P:,", "N:3", "P:]"}},
      {"\"a\\\"b\\nc\" \"\\x\\\\\"", {"S:a\"b\nc", "S:x\\"}},
      {"x\xA0y \xE4rger", {"I:x", "I:y", "I:\xE4rger"}},
      {"<= <> >= -> < > - (", {"P:L", "P:N", "P:G", "P:I", "P:<", "P:>", "P:-", "P:("}},
      {"<", {"P:<"}},
      {"[", {"P:["}},
      {"12-", {"E:unexpected end of file@1"}},
      {"12-x", {"E:syntax error@1"}},
      {"[1, 2,3]", {"E:syntax error@1"}},
      {"[1,2;3]", {"E:syntax error@1"}},
      {"[1,2,3", {"E:unexpected end of file@1"}},
      {"a\n\"open\nstring", {"I:a", "E:unexpected end of file@3"}},
      {"2147483647 2147483648", {"N:2147483647", "E:number too big@1"}},
      {"\n\n99999999999", {"E:number too big@3"}},
      {"1-99999999999", {"E:number too big@1"}},
      {"[1,99999999999,3]", {"E:number too big@1"}},
  };
  for (const auto& Case : Cases) EXPECT_EQ(Tokens(Case.Text), Case.Expected) << Case.Text;
}

TEST_F(ScriptTest, LengthLimits) {
  const std::string Identifier99(99, 'k');
  EXPECT_EQ(Tokens(Identifier99 + " x"), (Strings{"I:" + Identifier99, "I:x"}));
  EXPECT_EQ(Tokens(std::string(100, 'k') + " "), (Strings{"E:identifier too long@1"}));
  EXPECT_EQ(Tokens(std::string(100, 'k')), (Strings{"E:identifier too long@1"}));
  // A string holds 998 characters at most, one fewer than the values of a byte sequence, although
  // both are kept in Text.
  const std::string String998(998, 's');
  EXPECT_EQ(Tokens("\"" + String998 + "\""), (Strings{"S:" + String998}));
  EXPECT_EQ(Tokens("\"" + std::string(999, 's') + "\""), (Strings{"E:string too long@1"}));
  std::string Sequence = "1";
  // The loop adds 998 values to the first, 999 in all, which with a terminator fill the 1000 bytes
  // of Text.
  for (int i = 1; i < 999; ++i) Sequence += "-1";
  EXPECT_EQ(Tokens(Sequence).size(), 1u) << "999 values";
  EXPECT_EQ(Tokens(Sequence + "-1"), (Strings{"E:string too long@1"}));
}

TEST_F(ScriptTest, TypedReads) {
  auto Number = [](TScriptReader& R) { return std::to_string(R.ReadNumber()); };
  EXPECT_EQ(Read("-5", Number), "-5");
  EXPECT_EQ(Read("- 5", Number), "-5");
  // The magnitude 2147483648 is accepted only behind a '-'; the same digits alone are "number too
  // big" in the Tokens cases.
  EXPECT_EQ(Read("-2147483648", Number), std::to_string(INT_MIN));
  // "->" is a single special token, not a '-' followed by something, so no negation begins.
  EXPECT_EQ(Read("->", Number), "E:number expected@1");
  EXPECT_EQ(Read("- x", Number), "E:number expected@1");
  EXPECT_EQ(Read("\n\"5\"", Number), "E:number expected@2");
  EXPECT_EQ(Read("VeRsIoN", [](TScriptReader& R) { return std::string(R.ReadIdentifier()); }), "version");
  EXPECT_EQ(Read("5", [](TScriptReader& R) { return std::string(R.ReadIdentifier()); }), "E:identifier expected@1");
  EXPECT_EQ(Read("x", [](TScriptReader& R) { return std::string(R.ReadString()); }), "E:string expected@1");
  EXPECT_EQ(Read("x", [](TScriptReader& R) { return std::string(1, R.ReadSpecial()); }), "E:special-char expected@1");
  EXPECT_EQ(Read("<=",
                 [](TScriptReader& R) {
                   R.ReadSymbol('L');
                   return std::string("ok");
                 }),
            "ok");
  EXPECT_EQ(Read("<",
                 [](TScriptReader& R) {
                   // A wrong special character gives the same error as a token that is not special
                   // at all.
                   R.ReadSymbol('=');
                   return std::string("ok");
                 }),
            "E:special-char expected@1");
  EXPECT_EQ(Read("x",
                 [](TScriptReader& R) {
                   R.Error(nullptr);
                   // Never reached, but it gives the lambda the std::string result that Read
                   // returns.
                   return std::string();
                 }),
            "E:(unknown)@1");
}

TEST_F(ScriptTest, FileStatesAndTheirErrors) {
  TScriptReader Reader;
  EXPECT_EQ(Reader.Special, '#');
  EXPECT_EQ(Reader.Bytes, reinterpret_cast<uint8_t*>(Reader.Text));
  EXPECT_NE(Message([&] { Reader.NextToken(); }).find("no file open"), std::string::npos);
  EXPECT_NE(Message([&] { Reader.ReadNumber(); }).find("no file open"), std::string::npos);
  EXPECT_NE(Message([&] { Reader.Open(PathOf("missing").c_str()); }).find("failed to open file"), std::string::npos);
  EXPECT_EQ(Reader.File, nullptr);

  WriteFile("a", "one two");
  WriteFile("b", "three");
  Reader.Open(PathOf("a").c_str());
  EXPECT_EQ(Reader.Line, 1);
  const std::string StillOpen = Message([&] { Reader.Open(PathOf("b").c_str()); });
  EXPECT_NE(StillOpen.find("file still open"), std::string::npos);
  // The message names the file that is open, not the one that was asked for.
  EXPECT_NE(StillOpen.find(PathOf("a")), std::string::npos);
  EXPECT_STREQ(Reader.ReadIdentifier(), "one");  // the first file stays open
  Reader.Close();
  EXPECT_EQ(Reader.File, nullptr);
  EXPECT_EQ(Reader.Line, 0);
  EXPECT_STREQ(Reader.FileName, "");
}

TEST_F(ScriptTest, WriterEscapesAndReadsBack) {
  const std::string Text = "a\"b\\c\nd\r\t\xE4\xFF";
  {
    TScriptWriter Writer;
    Writer.Open(PathOf("out.txt").c_str());
    Writer.WriteText("key = ");
    Writer.WriteString(Text.c_str());
    Writer.WriteLn();
    // The closing quote ends the string, so the number may follow directly; the numbers after it
    // need a space. "1100" and "-2147483648" without one would read as a byte sequence.
    Writer.WriteString("");
    Writer.WriteNumber(-5);
    Writer.WriteText(" ");
    Writer.WriteNumber(1100);
    Writer.WriteText(" ");
    Writer.WriteNumber(INT_MIN);
    Writer.WriteLn();
    Writer.Close();
    Writer.Close();  // nothing more to close
  }
  // Quote, backslash and line feed are escaped, while CR, tab and bytes above 127 go out
  // unchanged.
  EXPECT_EQ(ReadFile("out.txt"), "key = \"a\\\"b\\\\c\\nd\r\t\xE4\xFF\"\r\n\"\"-5 1100 -2147483648\r\n");

  TScriptReader Reader;
  Reader.Open(PathOf("out.txt").c_str());
  EXPECT_STREQ(Reader.ReadIdentifier(), "key");
  Reader.ReadSymbol('=');
  EXPECT_EQ(std::string(Reader.ReadString()), Text);
  EXPECT_STREQ(Reader.ReadString(), "");
  EXPECT_EQ(Reader.ReadNumber(), -5);
  EXPECT_EQ(Reader.ReadNumber(), 1100);
  EXPECT_EQ(Reader.ReadNumber(), INT_MIN);
  Reader.NextToken();
  EXPECT_EQ(Reader.Token, TOKEN_END);
}

TEST_F(ScriptTest, WriterErrors) {
  TScriptWriter Writer;
  EXPECT_NE(Message([&] { Writer.WriteLn(); }).find("no file open"), std::string::npos);
  EXPECT_NE(Message([&] { Writer.WriteNumber(1); }).find("no file open"), std::string::npos);
  EXPECT_NE(Message([&] { Writer.Open((Folder / "no" / "such").c_str()); }).find("failed to open file"),
            std::string::npos);
  Writer.Open(PathOf("w.txt").c_str());
  EXPECT_NE(Message([&] { Writer.Open(PathOf("x.txt").c_str()); }).find("file still open"), std::string::npos);
  EXPECT_NE(Message([&] { Writer.WriteText(nullptr); }).find("no text"), std::string::npos);
  EXPECT_NE(Message([&] { Writer.WriteString(nullptr); }).find("no text"), std::string::npos);
  Writer.Close();
  // Still empty: WriteString refuses a null text before it writes the opening quote.
  EXPECT_EQ(ReadFile("w.txt"), "");

  // A full disk is reported, at the latest when the file is closed.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string Full = Message([&] {
    Writer.Open("/dev/full");
    // So few bytes may stay in the stream's buffer, in which case the failure shows only when
    // Close flushes them; the action therefore covers both calls.
    Writer.WriteText(std::string(100, 'x').c_str());
    Writer.Close();
  });
  EXPECT_NE(Full.find("failed to write file"), std::string::npos) << Full;
  EXPECT_EQ(Writer.File, nullptr);
}

}  // namespace

/*
 * Checks the section type and the splitting into lines. Lines are turned into plain strings with a
 * colour mark, so that a whole layout can be compared and printed at once. The layout tests load
 * the generated pictures first, because splitting measures glyphs, and they derive their widths
 * from the same font.
 */
#include "graphics/FormattedText.h"

#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"

namespace {

// Lines as texts with a colour mark per word: "word |" for the default
// colour, "word |r" for red, "word |g" for green.
using TLines = std::vector<std::vector<std::string>>;

constexpr TRGBColor RED{255, 0, 0};
constexpr TRGBColor GREEN{0, 255, 0};

TLines Show(const std::vector<std::vector<TTextSection>>& Lines) {
  TLines Out;
  for (const auto& Line : Lines) {
    Out.emplace_back();
    // A colour other than the two test colours shows as "?", so a mixed-up colour fails the
    // comparison instead of passing unseen.
    for (const TTextSection& S : Line)
      Out.back().push_back(S.Text + "|" + (!S.Color ? "" : *S.Color == RED ? "r" : *S.Color == GREEN ? "g" : "?"));
  }
  return Out;
}

class FormattedTextTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    WritePictures(StandardPictures());
    LoadPictureFile();
  }
  // Measures in font 4, the one the splitter uses, so that the widths in the cases are exact.
  static int WidthOf(const std::string& Text) { return GetTextWidth(4, Text.c_str()); }
};

// Sections and their text need no font, so this test does without the fixture and its picture
// file.
TEST(FormattedText, SectionsAndTheirText) {
  const TFormattedText Plain("plain text");
  ASSERT_EQ(Plain.getSections().size(), 1u);
  EXPECT_FALSE(Plain.getSections()[0].Color);
  const TFormattedText Coloured({{"ab", RED}, {"cd", std::nullopt}});
  EXPECT_EQ(Coloured.getText(), "abcd");
  const TFormattedText Copy = Coloured;
  EXPECT_EQ(Copy.getSections().size(), 2u);
}

TEST_F(FormattedTextTest, WordsIntoLines) {
  const int Wide = 10000;
  struct TCase {
    const char* Name;
    TFormattedText Text;
    int Width;
    TLines Lines;
  };
  // Each word carries its own trailing blank, so the width of "ab cd" is too small for "ab " and
  // "cd " together. A word may be just a blank, as between two blanks or two line feeds. A line
  // feed at the end of a piece gives no break: "ab\n cd" stays on one line.
  const TCase Cases[] = {
      {"empty", TFormattedText(""), Wide, {{" |"}}},
      {"two words", TFormattedText("ab cd"), Wide, {{"ab |", "cd |"}}},
      {"width of the first word only", TFormattedText("ab cd"), WidthOf("ab "), {{"ab |"}, {"cd |"}}},
      {"the blank counts", TFormattedText("ab cd"), WidthOf("ab cd"), {{"ab |"}, {"cd |"}}},
      {"a word wider than the line", TFormattedText("abcdefgh"), 3, {{"abcdefgh |"}}},
      {"two blanks give an empty word", TFormattedText("ab  cd"), Wide, {{"ab |", " |", "cd |"}}},
      {"a leading blank", TFormattedText(" ab"), Wide, {{" |", "ab |"}}},
      {"line feed inside a piece", TFormattedText("ab\ncd"), Wide, {{"ab |"}, {"cd |"}}},
      {"line feed ending a word", TFormattedText("ab\n cd"), Wide, {{"ab |", "cd |"}}},
      {"two line feeds", TFormattedText("ab\n\ncd"), Wide, {{"ab |"}, {" |"}, {"cd |"}}},
      {"line feed at the start", TFormattedText("\nab"), Wide, {{" |"}, {"ab |"}}},
      {"colours kept across a break",
       TFormattedText({{"ab c", RED}, {"d\nef", GREEN}}),
       Wide,
       {{"ab |r", "c |r", "d |g"}, {"ef |g"}}},
      {"colours kept across a wrap",
       TFormattedText({{"ab ", RED}, {"cd", GREEN}}),
       WidthOf("ab "),
       {{"ab |r"}, {"cd |g"}}},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Show(C.Text.splitIntoLines(C.Width)), C.Lines) << C.Name;
}

TEST_F(FormattedTextTest, LinesFillUpToTheirWidth) {
  const TFormattedText Text("one two three four five six seven eight nine ten");
  // The width fits exactly three words, trailing blank included, so lines can be filled to the
  // last pixel.
  const int Width = WidthOf("one two three ");
  const auto Lines = Text.splitIntoLines(Width);
  // Without several lines the check on the next line's first word would have little to compare.
  ASSERT_GT(Lines.size(), 2u);
  for (size_t L = 0; L < Lines.size(); ++L) {
    // Each word is measured alone, its trailing blank included.
    int Used = 0;
    for (const TTextSection& S : Lines[L]) Used += WidthOf(S.Text);
    EXPECT_LE(Used, Width) << L;
    // The next line's first word would not have fitted.
    if (L + 1 < Lines.size()) {
      EXPECT_GT(Used + WidthOf(Lines[L + 1][0].Text), Width) << L;
    }
  }
}

}  // namespace

/*
 * Holds a text as coloured sections and lays it out into lines. The layout first cuts all sections
 * into words that carry their section's colour, then fills lines from that queue until a word does
 * not fit or a break is met. Widths come from the loaded fonts, so the fonts must be there before
 * a text is split.
 */
#include "graphics/FormattedText.h"

#include <deque>

#include "graphics/Graphics.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// The font the splitter measures in.
constexpr int SPLIT_FONT = 4;

}  // namespace

TFormattedText::TFormattedText(const std::string& Text) : m_Sections{TTextSection{Text, std::nullopt}} {}

TFormattedText::TFormattedText(std::vector<TTextSection> Sections) : m_Sections(std::move(Sections)) {}

std::string TFormattedText::getText() const {
  std::string Text;
  for (const TTextSection& Section : m_Sections) Text += Section.Text;
  return Text;
}

std::vector<std::vector<TTextSection>> TFormattedText::splitIntoLines(int Width) const {
  ORVEK_TRY {
    std::deque<TTextSection> Words;
    for (const TTextSection& Section : m_Sections) {
      for (const std::string& Piece : SplitString(Section.Text, ' ')) {
        const std::vector<std::string> Parts = SplitString(Piece, '\n');
        for (size_t I = 0; I < Parts.size(); ++I) {
          // A break travels as a word of its own: "ab\ncd" becomes "ab ", "\n ", "cd ". The layout
          // loop recognises it by its line feed.
          if (I > 0) Words.push_back({"\n ", Section.Color});
          Words.push_back({Parts[I] + " ", Section.Color});
        }
      }
    }
    std::vector<std::vector<TTextSection>> Lines;
    std::vector<TTextSection> Line;
    size_t LineLength = 0;
    int Remaining = Width;
    while (!Words.empty()) {
      // This refers into the queue, so the word has to be copied into the line before pop_front
      // destroys it.
      const TTextSection& Word = Words.front();
      const int Length = static_cast<int>(Word.Text.size());
      const bool Fits = GetTextIndexAtWidth(SPLIT_FONT, Word.Text.c_str(), Remaining, false) >= Length;
      const bool Break = Word.Text.find('\n') != std::string::npos;
      // The first word of a line is taken even when it is too wide. Otherwise the loop would put
      // out empty lines forever without using the word up.
      if ((Fits || LineLength == 0) && !Break) {
        Remaining -= GetTextWidth(SPLIT_FONT, Word.Text.c_str(), Length, false);
        LineLength += Word.Text.size();
        Line.push_back(Word);
        Words.pop_front();
        continue;
      }
      // The line ends here; a line break is used up, never shown.
      if (Break) Words.pop_front();
      Lines.push_back(std::move(Line));
      // A vector that was moved from has unspecified contents; clearing it makes it a proper empty
      // line again.
      Line.clear();
      LineLength = 0;
      Remaining = Width;
    }
    if (LineLength > 0) Lines.push_back(std::move(Line));
    return Lines;
  }
  ORVEK_CATCH1(Width)
}

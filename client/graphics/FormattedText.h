// Texts made of coloured sections (list-box lines, store texts, coloured
// text drawing) and their layout into lines of a pixel width.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/ObjectInstance.h"

// A run of text in one colour; no colour means the drawing call's default.
struct TTextSection {
  std::string Text;
  std::optional<TRGBColor> Color;
};

class TFormattedText {
 public:
  // One section holding the whole text, in the default colour.
  explicit TFormattedText(const std::string& Text = "");
  explicit TFormattedText(std::vector<TTextSection> Sections);

  const std::vector<TTextSection>& getSections() const { return m_Sections; }
  // The texts of all sections, in order.
  std::string getText() const;

  // The text's words laid into lines of at most Width pixels in the GUI's
  // font 4: one section per word, each word with a blank appended and the
  // colour of the section it came from. Words are cut at blanks; a line feed
  // inside a word breaks the line; a word wider than Width stands alone on
  // its line.
  std::vector<std::vector<TTextSection>> splitIntoLines(int Width) const;

 private:
  std::vector<TTextSection> m_Sections;
};

// The "Reporting" dialog: a bug of the game with its category, a comment
// and, by category, the map position or the console line concerned.
#pragma once

#include <string>

#include "gui/DialogElements.h"

// "Map", "Typo", "Technical", "Other": a category's number is its index.
constexpr int BUG_CATEGORY_COUNT = 4;
extern const char* const BUG_CATEGORIES[BUG_CATEGORY_COUNT];

class CBugreportDialog : public CGUIComposite {
 public:
  // "Other" selected.
  CBugreportDialog();
  // Keeps the position and selects "Map".
  void presetPosition(int X, int Y, int Z);
  // Keeps the speaker and the line and selects "Typo".
  void presetMessage(const std::string& Speaker, const std::string& Text);
  // Every key goes to the comment.
  void handleKey(int Key) override;
  // 1 sends a report with a comment; every event ends the dialog.
  void handleEvent(int EventID) override;

  CGUIListbox* Categories = nullptr;
  CGUIEditArea* Comment = nullptr;
  std::string Speaker;
  std::string Message;
  int PositionX = 0, PositionY = 0, PositionZ = 0;  // x 0: none given
};

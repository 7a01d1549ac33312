// The "Help" menu: six buttons to the help lens, the tutorial hints seen
// before, the tutors' channel, a note on rule-violation reports and two
// pages of the operator's web site.
#pragma once

#include "gui/DialogElements.h"

extern const char* const RULE_VIOLATIONS_CAPTION;
extern const char* const RULE_VIOLATIONS_TEXT;
// The tutors' help channel.
constexpr int HELP_CHANNEL = 7;

class CHelpMenu : public CGUIComposite {
 public:
  explicit CHelpMenu(TURLCallback OpenURL);
  // Enter is event 1, Escape event 2; other keys are ignored.
  void handleKey(int Key) override;
  // 702 to 707 the rows, 1 and 2 close; others are refused.
  void handleEvent(int EventID) override;

  TURLCallback OpenURL;
  CGUITextButton* Buttons[6] = {};
};

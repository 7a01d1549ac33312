// The tutorial hints: one hint with its text (closing it copies the text
// into the console), the list of the hints seen before, and the survey
// invitation that the login server announces.
#pragma once

#include <cstdint>
#include <string>

#include "gui/DialogElements.h"

struct TSurveyInvitationData;

class CTutorialHintMenuDialog : public CGUIComposite {
 public:
  // Selected: a hint id to select, -1 for none.
  explicit CTutorialHintMenuDialog(int Selected);
  void handleKey(int Key) override;
  // 1 opens the chosen hint and then this menu again; every event ends it.
  void handleEvent(int EventID) override;

  CGUIListbox* Hints = nullptr;
};

class CTutorialHintDialog : public CGUIComposite {
 public:
  explicit CTutorialHintDialog(int Hint);
  // Enter and Escape close.
  void handleKey(int Key) override;
  // 2 closes; others are ignored.
  void handleEvent(int EventID) override;

  int Hint;
};

class CSurveyInvitationDialog : public CGUIComposite {
 public:
  CSurveyInvitationDialog(const TSurveyInvitationData& Invitation, TURLCallback OpenURL);
  // Unanswered, a state of 0 becomes 1.
  ~CSurveyInvitationDialog() override;
  void handleKey(int Key) override;
  // 12 "Yes" opens the survey, 13 "No", 1000 "Ask later"; every event
  // answers and ends the dialog.
  void handleEvent(int EventID) override;

  uint32_t SurveyId;
  std::string Token;
  TURLCallback OpenURL;
  bool Answered = false;
};

// The invitation's text with the end date ("%B %d, %Y" in local time, the
// month in English; "?" for a time local time cannot convert).
std::string SurveyInvitationText(const TSurveyInvitationData& Invitation);
// The survey page: the web host's "/?", the id in decimal, "/lang-en?token="
// and the token percent-encoded; empty when that is no address of the web
// host.
std::string SurveyAddress(uint32_t SurveyId, const std::string& Token);

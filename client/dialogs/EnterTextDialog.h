// A one-line text entry of at most 8 characters that is its own frame: an
// optional message, a label and the edit field, "Ok" and "Cancel". Each of
// the two hands the entered text to its callback, which answers whether the
// dialog may close; a dialog deleted unanswered runs the Cancel callback.
#pragma once

#include <functional>
#include <string>

#include "gui/DialogsGeneric.h"

class CEnterTextDialog : public CGUIModalDialog {
 public:
  using TCallback = std::function<bool(const std::string& Text)>;

  CEnterTextDialog(const char* Caption, const char* Message, const TTextStyle& Style, const char* Label);
  ~CEnterTextDialog() override;
  // Enter is event 1, Escape event 2; other keys go to the edit field.
  void handleKey(int Key) override;
  // 1 the OK callback, 2 the Cancel callback; any other event ends it.
  void handleEvent(int EventID) override;
  void setOkCallback(TCallback Callback) { OkCallback = std::move(Callback); }
  void setCancelCallback(TCallback Callback) { CancelCallback = std::move(Callback); }

  CGUIEdit* Edit = nullptr;
  TCallback OkCallback;
  TCallback CancelCallback;
  bool Answered = false;
};

/*
 * Holds one private copy of the latest text meant for the clipboard and decides whether it may go
 * out at once. CopyStringToClipboard only measures the text and passes it to CopyTextToClipboard,
 * which stores the copy and lets ContainsLink search and alter that copy. A hit hands control to
 * linkwarningeventhandler instead of SetClipboardText. The copy then waits for
 * CopyTaintedTextToClipboard, until a newer text replaces it or ClearTaintedClipboardText frees
 * it.
 */
#include "gui/Clipboard.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "gui/ActionState.h"
#include "gui/LinkPattern.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"

void (*linkwarningeventhandler)() = ShowLinkCopyWarning;

namespace {

// The text last handed to the clipboard functions.
std::unique_ptr<char[]> TaintedClipboardText;

}  // namespace

void ShowLinkCopyWarning() {
  ORVEK_TRY {
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.PushMessage({MSG_LINK_COPY_WARNING, 0, 0});
  }
  ORVEK_CATCH0()
}

// The search runs on a lower-cased copy with '_' for disallowed characters, while the '?' are
// written into Text itself. Begin and End are offsets found in the copy but used in Text, so both
// must have the same length.
bool ContainsLink(char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text", "", 0, "", 0);
    const size_t TextLength = std::strlen(Text);
    std::string Copy(Text, TextLength);
    LowerCaseText(Copy.data());
    ReplaceDisallowedCharacters(Copy.data(), '_', unsigned(-1));
    const size_t CopyLength = std::strlen(Copy.c_str());
    ORVEK_CHECK_TEXT(CopyLength == TextLength, "(CopyEnd - CopyBegin) == (TextEnd - TextBegin)", "CopyLength",
                     CopyLength, "TextLength", TextLength);
    const TLinkPattern Pattern(Copy);
    bool Found = false;
    size_t Position = 0, Begin = 0, End = 0;
    while (Pattern.find(Position, Begin, End)) {
      Found = true;
      // An empty match would leave Position where it is, and the loop would not end.
      if (Begin >= End) break;
      ReplaceDisallowedCharacters(Text + Begin, '?', unsigned(End - Begin));
      Position = End;
    }
    return Found;
  }
  ORVEK_CATCH0()
}

// The buffer has Length + 1 zeroed bytes, so the copy is terminated even when Text has no zero
// within Length. "short" with Length 100 copies 5 bytes and leaves 96 zeros.
void CopyTextToClipboard(const char* Text, int Length) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "text", "", 0, "", 0);
    ORVEK_CHECK1(Length >= 0, Length);
    // A length beyond the text's end takes the text up to its end.
    const void* End = std::memchr(Text, 0, size_t(Length));
    const size_t Count = End != nullptr ? size_t(static_cast<const char*>(End) - Text) : size_t(Length);
    TaintedClipboardText.reset(new char[size_t(Length) + 1]());
    std::memcpy(TaintedClipboardText.get(), Text, Count);
    if (ContainsLink(TaintedClipboardText.get())) {
      if (linkwarningeventhandler != nullptr) linkwarningeventhandler();
    } else {
      SetClipboardText(TaintedClipboardText.get());
    }
  }
  ORVEK_CATCH1(Length)
}

void CopyStringToClipboard(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "text", "", 0, "", 0);
    CopyTextToClipboard(Text, int(std::min<size_t>(std::strlen(Text), INT_MAX)));
  }
  ORVEK_CATCH0()
}

void CopyTaintedTextToClipboard() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(TaintedClipboardText != nullptr, "TaintedClipboardText", "", 0, "", 0);
    SetClipboardText(TaintedClipboardText.get());
  }
  ORVEK_CATCH0()
}

const char* GetTaintedClipboardText() { return TaintedClipboardText.get(); }

void ClearTaintedClipboardText() { TaintedClipboardText.reset(); }

// The system clipboard as plain Latin-1 text. The desktop's clipboard holds
// UTF-8 with line feeds; this converts both ways. Characters that Latin-1
// lacks become '?', and a carriage return before a line feed is dropped when
// text goes to the desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::window {

// The desktop's clipboard, in UTF-8.
class ClipboardDevice {
 public:
  virtual ~ClipboardDevice() = default;
  // The clipboard's text ("" when it holds none); nothing when the
  // clipboard cannot be reached.
  virtual std::optional<std::string> readUtf8() = 0;
  // False when the text could not be put on the clipboard.
  virtual bool writeUtf8(const std::string& Text) = 0;
  // Whether the clipboard holds text, without fetching it; by default a
  // read that gives a text that is not empty.
  virtual bool hasText();
};

// Installs Device in place of the desktop's clipboard (SDL's); nullptr
// restores it. Returns the device that was installed before.
ClipboardDevice* SetClipboardDevice(ClipboardDevice* Device);

// The clipboard's text in Latin-1; nothing when the clipboard cannot be
// reached (no display, or SDL's video not started).
std::optional<std::string> ReadClipboardText();
// Whether the clipboard can be reached and holds text.
bool ClipboardHoldsText();
// Puts Latin-1 text on the clipboard; false when that failed.
bool WriteClipboardText(std::string_view Latin1);

// The conversions, for tests.
std::string Latin1ToUtf8(std::string_view Latin1);
// Malformed sequences and characters above U+00FF become '?' each.
std::string Utf8ToLatin1(std::string_view Utf8);

}  // namespace platform::window

/*
 * Converts text between Latin-1 and UTF-8 and passes it to whichever clipboard device is current.
 * A write first drops carriage returns, then converts and hands the result to the device; a read
 * takes the device's UTF-8 and converts it back. The installed device is the only state the calls
 * share, and it is looked up anew on each call.
 */
#include "platform/window/Clipboard.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform::window {

namespace {

// SDL's clipboard; it needs SDL's video to be started (by the main window).
class SdlClipboard final : public ClipboardDevice {
 public:
  std::optional<std::string> readUtf8() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    // An empty clipboard gives an empty string, so that callers can tell it from one that is out
    // of reach.
    if (SDL_HasClipboardText() == SDL_FALSE) return std::string();
    char* Text = SDL_GetClipboardText();
    if (Text == nullptr) return std::nullopt;
    std::string Result(Text);
    // SDL hands over a buffer the caller must release with SDL_free, hence the copy first.
    SDL_free(Text);
    return Result;
  }
  bool writeUtf8(const std::string& Text) override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(Text.c_str()) == 0;
  }
  bool hasText() override { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE; }
};

SdlClipboard SystemClipboard;
// Null stands for SystemClipboard. The pointer is not owned: a device must stay alive while it is
// installed.
std::atomic<ClipboardDevice*> Installed{nullptr};

ClipboardDevice& Current() {
  // Pairs with the exchange in SetClipboardDevice, so a thread that sees a new pointer also sees
  // what was written to the device before it was installed.
  ClipboardDevice* Device = Installed.load(std::memory_order_acquire);
  return Device != nullptr ? *Device : SystemClipboard;
}

}  // namespace

ClipboardDevice* SetClipboardDevice(ClipboardDevice* Device) {
  return Installed.exchange(Device, std::memory_order_acq_rel);
}

std::string Latin1ToUtf8(std::string_view Latin1) {
  std::string Out;
  Out.reserve(Latin1.size());
  for (char C : Latin1) {
    const auto Byte = static_cast<uint8_t>(C);
    if (Byte < 0x80) {
      Out += C;
    } else {
      // Two bytes cover 0x80 to 0xFF: 0xFC gives 0xC0 | 3 = 0xC3, then 0x80 | 0x3C = 0xBC.
      Out += static_cast<char>(0xC0 | (Byte >> 6));
      Out += static_cast<char>(0x80 | (Byte & 0x3F));
    }
  }
  return Out;
}

std::string Utf8ToLatin1(std::string_view Utf8) {
  std::string Out;
  Out.reserve(Utf8.size());
  size_t i = 0;
  while (i < Utf8.size()) {
    const auto Lead = static_cast<uint8_t>(Utf8[i]);
    if (Lead < 0x80) {
      Out += static_cast<char>(Lead);
      ++i;
      continue;
    }
    // The length and the smallest code point a sequence of that length may
    // carry (anything smaller is an overlong form).
    size_t Length = 0;
    uint32_t Code = 0, Minimum = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. Length then stays 0
    // and the byte counts as broken by itself.
    if (Lead >= 0xC2 && Lead <= 0xDF) {
      Length = 2, Code = Lead & 0x1F, Minimum = 0x80;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
      Length = 3, Code = Lead & 0x0F, Minimum = 0x800;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
      Length = 4, Code = Lead & 0x07, Minimum = 0x10000;
    }
    size_t Taken = 1;
    bool Valid = Length != 0;
    while (Valid && Taken < Length) {
      if (i + Taken >= Utf8.size()) {
        Valid = false;
        break;
      }
      const auto Next = static_cast<uint8_t>(Utf8[i + Taken]);
      if ((Next & 0xC0) != 0x80) {
        Valid = false;
        break;
      }
      // Each continuation byte adds six bits: 0xC3 0xBC starts with 3 and becomes (3 << 6) | 0x3C
      // = 0xFC.
      Code = (Code << 6) | (Next & 0x3F);
      ++Taken;
    }
    if (Valid && (Code < Minimum || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))) Valid = false;
    Out += Valid && Code <= 0xFF ? static_cast<char>(Code) : '?';
    // Taken is at least 1, so the loop always advances. It leaves out the byte that broke the
    // sequence, which is then read as a new lead: 0xC3 'a' gives "?a".
    i += Valid ? Length : Taken;  // a broken sequence gives one '?' per attempt
  }
  return Out;
}

bool ClipboardDevice::hasText() {
  const std::optional<std::string> Text = readUtf8();
  return Text && !Text->empty();
}

bool ClipboardHoldsText() { return Current().hasText(); }

std::optional<std::string> ReadClipboardText() {
  std::optional<std::string> Text = Current().readUtf8();
  if (!Text) return std::nullopt;
  return Utf8ToLatin1(*Text);
}

bool WriteClipboardText(std::string_view Latin1) {
  // The desktop ends lines with a line feed alone.
  std::string Text;
  Text.reserve(Latin1.size());
  for (size_t i = 0; i < Latin1.size(); ++i) {
    // Only the carriage return directly before a line feed goes: "\r\r\n" becomes "\r\n", and one
    // at the very end stays.
    if (Latin1[i] == '\r' && i + 1 < Latin1.size() && Latin1[i + 1] == '\n') continue;
    Text += Latin1[i];
  }
  return Current().writeUtf8(Latin1ToUtf8(Text));
}

}  // namespace platform::window

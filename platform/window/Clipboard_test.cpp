/*
 * Checks the conversions on fixed byte strings, then the clipboard calls through a fake device,
 * without SDL's video, and on the real desktop. The fake installs itself for its lifetime, so the
 * tests after it reach SDL's clipboard again.
 */
#include "platform/window/Clipboard.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

using namespace platform::window;

TEST(Clipboard, Latin1AndUtf8) {
  EXPECT_EQ(Latin1ToUtf8("abc"), "abc");
  // The literal is split because a hex escape would otherwise take the following 'e' as another
  // digit.
  EXPECT_EQ(Latin1ToUtf8("Gr\xFC\xDF"
                         "e \xA0\xFF"),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xC2\xA0\xC3\xBF");
  const std::pair<std::string, std::string> Cases[] = {
      {"plain\n", "plain\n"},
      {"\xC3\xBC\xC3\xBF", "\xFC\xFF"},
      {"\xE2\x82\xAC 5", "? 5"},    // the euro sign is not Latin-1
      {"\xF0\x9F\x98\x80!", "?!"},  // nor is an emoji
      {"\xC0\xBC", "??"},           // overlong forms are refused
      {"\xE0\x80\xBC", "?"},
      {"\xED\xA0\x80", "?"},      // a surrogate
      {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
      {"\xC3", "?"},              // cut short
      {"\xC3"
       "a",
       "?a"},
      {"\xBF\xBF", "??"},  // stray continuation bytes
      {"\xFF", "?"},
  };
  for (const auto& [Utf8, Latin1] : Cases) EXPECT_EQ(Utf8ToLatin1(Utf8), Latin1) << Utf8;
  std::string All;
  // Covers each byte value from 1 to 255, so both the one-byte and the two-byte forms make the
  // round trip.
  for (int i = 1; i < 256; ++i) All += static_cast<char>(i);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(All)), All);
}

// Leaves hasText to the base class, so ClipboardHoldsText runs the default that is built on
// readUtf8.
class FakeDevice : public ClipboardDevice {
 public:
  FakeDevice() : Previous(SetClipboardDevice(this)) {}
  // Puts back what was installed before, which is null if that was SDL's clipboard. Nested fakes
  // must therefore end in reverse order.
  ~FakeDevice() override { SetClipboardDevice(Previous); }
  std::optional<std::string> readUtf8() override {
    if (!Reachable) return std::nullopt;
    return Text;
  }
  bool writeUtf8(const std::string& Value) override {
    if (!Reachable) return false;
    Text = Value;
    return true;
  }
  bool Reachable = true;
  std::string Text;
  // Declared last so that it is initialised last: the constructor installs the device only once
  // Reachable and Text have their values.
  ClipboardDevice* Previous;
};

TEST(Clipboard, ThroughADevice) {
  FakeDevice Device;
  // Holds the carriage return in four places: before a line feed, before another "\r\n", between
  // letters and at the end. Only the ones right before a line feed are dropped.
  EXPECT_TRUE(WriteClipboardText("a\r\nb\xE4\r\r\nc\rd\r"));
  EXPECT_EQ(Device.Text, "a\nb\xC3\xA4\r\nc\rd\r");
  Device.Text = "x\xC3\xB6y";
  EXPECT_EQ(ReadClipboardText(), std::optional<std::string>("x\xF6y"));
  EXPECT_TRUE(ClipboardHoldsText());
  Device.Text.clear();
  EXPECT_FALSE(ClipboardHoldsText());
  Device.Reachable = false;
  EXPECT_EQ(ReadClipboardText(), std::nullopt);
  EXPECT_FALSE(WriteClipboardText("z"));
  EXPECT_FALSE(ClipboardHoldsText());
}

TEST(Clipboard, WithoutVideoTheClipboardIsOutOfReach) {
  // If the video is already running in this process, the clipboard may be reachable and the
  // expectations would not hold.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP();
  EXPECT_EQ(ReadClipboardText(), std::nullopt);
  EXPECT_FALSE(ClipboardHoldsText());
  EXPECT_FALSE(WriteClipboardText("z"));
}

// The desktop's own clipboard, on the display the test runs on.
TEST(Clipboard, DesktopClipboard) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  EXPECT_TRUE(
      WriteClipboardText("Gr\xFC\xDF"
                         "e\r\nzwei \x80"));
  // Reads through SDL directly to check the UTF-8 bytes on the desktop, which ReadClipboardText
  // would convert back.
  char* Raw = SDL_GetClipboardText();
  ASSERT_NE(Raw, nullptr);
  EXPECT_STREQ(Raw,
               "Gr\xC3\xBC\xC3\x9F"
               "e\nzwei \xC2\x80");
  SDL_free(Raw);
  // Reading does not restore the carriage return that the write dropped.
  EXPECT_EQ(ReadClipboardText(), std::optional<std::string>("Gr\xFC\xDF"
                                                            "e\nzwei \x80"));
  EXPECT_EQ(SDL_SetClipboardText("\xE2\x82\xAC"), 0);
  EXPECT_EQ(ReadClipboardText(), std::optional<std::string>("?"));
  // Only this test's start of the video: a main window's keeps it to the end
  // of the program.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

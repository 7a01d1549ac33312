/*
 * Checks the running time, the seeding of the random generator and the clipboard text buffer
 * against replaceable devices. A fake clock, a zero entropy source and a fake clipboard stand in
 * for the system, and each is put back after use. The time and random tests rebuild the static
 * objects around each test, while the clipboard tests create and free the shared buffer.
 */
#include "support/SysInc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/Clock.h"
#include "platform/sys/Entropy.h"
#include "platform/window/Clipboard.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/Stopwatch.h"
#include "support/TRandomNumberGenerator.h"

namespace {

using platform::sys::FakeClock;

bool ZeroEntropy(void* Buffer, size_t Size) {
  std::memset(Buffer, 0, Size);
  return true;
}

// A fake clock from the building of the static objects on, and zeros in
// place of the kernel's random bytes.
class SysIncTest : public ::testing::Test {
 protected:
  // The Clock member already exists when SetUp runs, so the rebuilt objects take their start time
  // from it. The entropy source is replaced first, so that whatever the objects draw comes from
  // the zeros.
  void SetUp() override {
    PreviousEntropy = platform::sys::SetEntropySource(ZeroEntropy);
    DestroyStaticObjects();
    ConstructStaticObjects();
  }
  void TearDown() override {
    // Destroys the objects while the fake clock and the zero source are still in place, so the
    // next test cannot inherit them.
    DestroyStaticObjects();
    platform::sys::SetEntropySource(PreviousEntropy);
  }
  // One hour, which makes the start time 3600000 ms.
  FakeClock Clock{1000000000ULL * 3600};
  platform::sys::EntropySource PreviousEntropy = nullptr;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture. Without an exception
// the result is empty, and the callers' searches for a message then fail.
std::string ErrorOf(void (*Function)()) {
  try {
    Function();
  } catch (const TMyException& E) {
    return E.getErrorMessage();
  }
  return "";
}

TEST_F(SysIncTest, ElapsedMillisecondsRunPast24Days) {
  EXPECT_EQ(GetProgramStartTime(), 3600000u);
  EXPECT_EQ(GetElapsedMilliseconds(), 0);
  // The largest signed 32-bit value; one more millisecond would turn negative in a 32-bit count.
  Clock.advanceMilliseconds(2147483647);
  EXPECT_EQ(GetElapsedMilliseconds(), 2147483647);
  Clock.advanceMilliseconds(1);
  EXPECT_EQ(GetElapsedMilliseconds(), 2147483648LL);
  // The LL suffix keeps the product, 34560000000, from overflowing int.
  Clock.advanceMilliseconds(400LL * 24 * 3600 * 1000);  // 400 more days
  EXPECT_EQ(GetElapsedMilliseconds(), 2147483648LL + 400LL * 24 * 3600 * 1000);
}

TEST_F(SysIncTest, AClockBeforeTheStartIsAnError) {
  // One millisecond before the start. Setting the time does not begin a new run of the clock, so
  // the stored start still applies and the subtraction is refused.
  Clock.setMilliseconds(3599999);
  const std::string Message = ErrorOf([] { GetElapsedMilliseconds(); });
  EXPECT_NE(Message.find(": Orvek was running too long"), std::string::npos) << Message;
}

// The static objects built under one clock, a test's fake clock installed
// later: each clock's run starts the program anew, whether its time lies
// before or after the other's, and the system clocks keep their own start.
TEST(ProgramStartTime, EveryRunOfAClockStartsTheProgramAnew) {
  ConstructStaticObjects();
  {
    FakeClock Later{5000000000ULL};
    Later.advanceMilliseconds(20);
    // The start is where the clock's run began, 5000, and not its present 5020.
    EXPECT_EQ(GetProgramStartTime(), 5000u);
    EXPECT_EQ(GetElapsedMilliseconds(), 20);
    {
      FakeClock Earlier;
      EXPECT_EQ(GetProgramStartTime(), 1000u);
      EXPECT_EQ(GetElapsedMilliseconds(), 0);
    }
    // With Earlier gone, Later is the current clock again and still has its own start.
    EXPECT_EQ(GetElapsedMilliseconds(), 20);
  }
  const uint64_t Start = GetProgramStartTime();
  EXPECT_LE(Start, GetClockMilliseconds());
  { FakeClock Again{1000000000ULL * 3600 * 24 * 1000}; }
  // A clock that came and went in between leaves the start under the system clocks unchanged.
  EXPECT_EQ(GetProgramStartTime(), Start);
  EXPECT_GE(GetElapsedMilliseconds(), 0);
}

TEST_F(SysIncTest, SeedingAndDrawing) {
  Clock.setMilliseconds(0x12345ABCDULL);  // the timer's two lowest bytes: CD, AB
  SeedRandomWithTime();
  // Only the lowest byte counts: 0x1FF and -1 both add 0xFF.
  AddRandomSeed(0x1FF);
  AddRandomSeed(-1);
  TRandomNumberGenerator& Generator = GetRandomNumberGenerator();
  EXPECT_EQ(Generator.getSeedWord(0), 0xCDu);
  EXPECT_EQ(Generator.getSeedWord(1), 0xABu);
  EXPECT_EQ(Generator.getSeedWord(2), 0xFFu);
  EXPECT_EQ(Generator.getSeedWord(3), 0xFFu);
  EXPECT_EQ(Generator.getSeedPosition(), 4);

  // A second generator fed the same four bytes must give the same numbers, which shows that the
  // helpers add nothing else to the seed.
  TRandomNumberGenerator Expected(nullptr);
  for (int Byte : {0xCD, 0xAB, 0xFF, 0xFF}) Expected.addSeedByte(Byte);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(GetRandomNumber(), Expected.getNumber()) << i;
}

// Installs itself for its lifetime and then puts the previous device back, so nested ones must end
// in reverse order. Busy plays a clipboard that cannot be reached: reads give no text, and writes
// fail and leave Text alone.
class FakeClipboard : public platform::window::ClipboardDevice {
 public:
  FakeClipboard() : Previous(platform::window::SetClipboardDevice(this)) {}
  ~FakeClipboard() override { platform::window::SetClipboardDevice(Previous); }
  std::optional<std::string> readUtf8() override {
    if (Busy) return std::nullopt;
    return Text;
  }
  bool writeUtf8(const std::string& Value) override {
    if (Busy) return false;
    Text = Value;
    return true;
  }
  bool Busy = false;
  std::string Text;
  // Declared last, so that Busy and Text are initialized before the device is installed.
  platform::window::ClipboardDevice* Previous;
};

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { GrowClipboardBuffer(1024); }
  // The buffer is global and never shrinks, so without this its size would carry over into the
  // next test.
  void TearDown() override { FreeClipboardBuffer(); }
  FakeClipboard Clipboard;
};

TEST_F(ClipboardTest, LineEnds) {
  Clipboard.Text = "a\r\nb";
  EXPECT_STREQ(GetClipboardText(false), "a\nb");
  EXPECT_STREQ(GetClipboardText(true), "a b");
  Clipboard.Text = "\xC3\xA4\r\r\n\xE2\x82\xAC";  // UTF-8 on the desktop
  // Both carriage returns go, not just the one before the line feed. The two-byte letter becomes
  // the single byte E4, and the euro sign, which has no such byte here, becomes a question mark.
  EXPECT_STREQ(GetClipboardText(false), "\xE4\n?");
}

TEST_F(ClipboardTest, EmptyAndUnreachable) {
  Clipboard.Text.clear();
  char* Text = GetClipboardText(false);
  // An empty clipboard gives the buffer with an empty text, an unreachable one gives null; callers
  // can tell them apart.
  ASSERT_EQ(Text, ClipboardBuffer);
  EXPECT_STREQ(Text, "");
  Clipboard.Busy = true;
  EXPECT_EQ(GetClipboardText(false), nullptr);
  EXPECT_FALSE(SetClipboardText("x"));
}

TEST_F(ClipboardTest, BufferGrowsAndTheTextIsAlwaysTerminated) {
  // Filled with 'x' so that a terminator can only come from the read itself.
  std::memset(ClipboardBuffer, 'x', ClipboardBufferSize);
  Clipboard.Text = std::string(1023, 'a');
  EXPECT_EQ(std::strlen(GetClipboardText(false)), 1023u);
  // 1023 characters and the terminator fit 1024 bytes exactly; one character more makes the buffer
  // grow to 1025.
  EXPECT_EQ(ClipboardBufferSize, 1024u);

  Clipboard.Text = std::string(1024, 'b');
  const char* Text = GetClipboardText(false);
  EXPECT_EQ(ClipboardBufferSize, 1025u);
  EXPECT_EQ(Text[1024], 0);
  EXPECT_EQ(std::string(Text), Clipboard.Text);

  Clipboard.Text = "short";
  EXPECT_STREQ(GetClipboardText(false), "short");
  EXPECT_EQ(ClipboardBufferSize, 1025u);
}

TEST_F(ClipboardTest, WithoutABuffer) {
  FreeClipboardBuffer();
  Clipboard.Text = "";
  EXPECT_STREQ(GetClipboardText(false), "");
  // Even an empty text needs one byte, for its terminator.
  EXPECT_EQ(ClipboardBufferSize, 1u);
}

TEST_F(ClipboardTest, GrowKeepsTheText) {
  std::strcpy(ClipboardBuffer, "kept");
  char* Before = ClipboardBuffer;
  GrowClipboardBuffer(1024);
  // A smaller request does nothing, so pointers into the buffer stay valid.
  GrowClipboardBuffer(10);
  EXPECT_EQ(ClipboardBuffer, Before);
  EXPECT_EQ(ClipboardBufferSize, 1024u);
  // Growing moves the text to a new block and frees the old one; Before must not be used from here
  // on.
  GrowClipboardBuffer(5000);
  EXPECT_EQ(ClipboardBufferSize, 5000u);
  EXPECT_STREQ(ClipboardBuffer, "kept");
}

TEST_F(ClipboardTest, SetText) {
  // Line feeds are written with a carriage return before them; the desktop's
  // clipboard takes line feeds alone, so one carriage return that was
  // already there survives.
  EXPECT_TRUE(SetClipboardText("a\nb"));
  EXPECT_EQ(Clipboard.Text, "a\nb");
  // Written as "a\r\r\nb": the line feed gains a carriage return, the desktop side removes one,
  // and the original remains.
  EXPECT_TRUE(SetClipboardText("a\r\nb \xE4"));
  EXPECT_EQ(Clipboard.Text, "a\r\nb \xC3\xA4");
  EXPECT_TRUE(SetClipboardText(""));
  EXPECT_EQ(Clipboard.Text, "");

  // Null is refused with an error, unlike the empty text above, which is written.
  const std::string Message = ErrorOf([] { SetClipboardText(nullptr); });
  EXPECT_NE(Message.find(": assertion failed, reason:\ntext != NULL"), std::string::npos) << Message;
}

}  // namespace

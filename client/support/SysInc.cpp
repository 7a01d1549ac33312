#include "support/SysInc.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/sys/Clock.h"
#include "platform/window/Clipboard.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/Stopwatch.h"
#include "support/TRandomNumberGenerator.h"
#include "support/Utils.h"

char* ClipboardBuffer = nullptr;
uint32_t ClipboardBufferSize = 0;

namespace {

// The millisecond clock when the static objects were built, and the clocks
// it was read from.
struct TProgramStartTime {
  uint64_t Milliseconds;
  uint64_t ClockSerial;
};

uint64_t RoundedMilliseconds(uint64_t Nanoseconds) { return (Nanoseconds + 500000ULL) / 1000000ULL; }

TStaticObject<TProgramStartTime> ProgramStartTime(EStaticSource::SysInc, 1, [] {
  return TProgramStartTime{GetClockMilliseconds(), platform::sys::CurrentClockRun().Serial};
});

}  // namespace

uint64_t GetProgramStartTime() {
  ORVEK_TRY {
    const TProgramStartTime& Start = ProgramStartTime.get();
    // Tests put other clocks in place: under clocks other than those the
    // start was read from, the program started when their time began.
    const platform::sys::ClockRun Clocks = platform::sys::CurrentClockRun();
    if (Clocks.Serial == Start.ClockSerial) return Start.Milliseconds;
    return RoundedMilliseconds(Clocks.StartNanoseconds);
  }
  ORVEK_CATCH0()
}

int64_t GetElapsedMilliseconds() {
  ORVEK_TRY {
    // The start time first: its first use builds the static objects, which
    // takes the time, so that the clock read after it is never earlier.
    const uint64_t Start = GetProgramStartTime();
    const uint64_t Now = GetClockMilliseconds();
    if (Now < Start || Now - Start > static_cast<uint64_t>(INT64_MAX))
      throw TMyException(__FILE__, __LINE__, "Orvek was running too long");
    return static_cast<int64_t>(Now - Start);
  }
  ORVEK_CATCH0()
}

void SeedRandomWithTime() {
  ORVEK_TRY {
    const auto Timer = static_cast<uint32_t>(platform::sys::MonotonicMilliseconds());
    TRandomNumberGenerator& Generator = GetRandomNumberGenerator();
    Generator.addSeedByte(static_cast<int>(Timer & 0xFF));
    Generator.addSeedByte(static_cast<int>((Timer >> 8) & 0xFF));
  }
  ORVEK_CATCH0()
}

void AddRandomSeed(int Value) {
  ORVEK_TRY { GetRandomNumberGenerator().addSeedByte(Value & 0xFF); }
  ORVEK_CATCH0()
}

uint32_t GetRandomNumber() {
  ORVEK_TRY { return GetRandomNumberGenerator().getNumber(); }
  ORVEK_CATCH0()
}

void GrowClipboardBuffer(uint32_t Size) {
  ORVEK_TRY {
    if (ClipboardBufferSize >= Size) return;
    char* help = new (std::nothrow) char[Size];
    ORVEK_CHECK_TEXT(help != nullptr, "help!=NULL", "", 0, "", 0);
    if (ClipboardBuffer != nullptr) std::memcpy(help, ClipboardBuffer, ClipboardBufferSize);
    delete[] ClipboardBuffer;
    ClipboardBuffer = help;
    ClipboardBufferSize = Size;
  }
  ORVEK_CATCH0()
}

void FreeClipboardBuffer() {
  delete[] ClipboardBuffer;
  ClipboardBuffer = nullptr;
  ClipboardBufferSize = 0;
}

char* GetClipboardText(bool LineFeedsToBlanks) {
  ORVEK_TRY {
    std::optional<std::string> Text = platform::window::ReadClipboardText();
    if (!Text) return nullptr;
    // The data and a terminator, which the buffer always gets.
    if (Text->size() > UINT32_MAX - 1) Text->resize(UINT32_MAX - 1);
    const auto Size = static_cast<uint32_t>(Text->size() + 1);
    GrowClipboardBuffer(Size);
    std::memcpy(ClipboardBuffer, Text->c_str(), Size);
    if (ClipboardBuffer != nullptr && ClipboardBufferSize > 0) {
      RemoveCarriageReturns(ClipboardBuffer);
      if (LineFeedsToBlanks) ReplaceLineBreaks(ClipboardBuffer);
    }
    return ClipboardBuffer;
  }
  ORVEK_CATCH0()
}

bool SetClipboardText(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "text != NULL", "", 0, "", 0);
    std::string TempText;
    TempText.reserve(2 * std::strlen(Text) + 1);
    for (const char* p = Text; *p != 0; ++p) {
      if (*p == '\n') TempText += '\r';
      TempText += *p;
    }
    return platform::window::WriteClipboardText(TempText);
  }
  ORVEK_CATCH0()
}

// The command-line parser on arbitrary lines: it must not crash, and every
// value it stores comes from the line.
#include "support/CommandLineHelper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Line(reinterpret_cast<const char*>(Data), Size);
  ParseCommandLine(Line);
  for (const auto& [Key, Value] : GetCommandLineHelper()) {
    if (Value.size() > Line.size()) std::abort();
    (void)Key;
  }
  if (HasCommandLineParameter("path")) (void)GetCommandLineParameter("path");
  return 0;
}

// The UTF-8 reader of clipboard text on arbitrary bytes: it never reads past
// the input, never gives more characters than bytes, and Latin-1 text
// survives the way there and back.
#include "platform/window/Clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  const std::string Latin1 = platform::window::Utf8ToLatin1(Input);
  if (Latin1.size() > Input.size()) std::abort();
  if (platform::window::Utf8ToLatin1(platform::window::Latin1ToUtf8(Input)) != Input) std::abort();
  return 0;
}

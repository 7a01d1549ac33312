// ContainsLink on arbitrary text: the text keeps its length, only characters
// that are not allowed in a link change and only to '?', a text without a
// link stays as it is; and the scan of the pattern finds the spans that a
// backtracking matcher finds (on short texts, which its recursion can take).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui/Clipboard.h"
#include "gui/LinkPattern.h"
#include "support/Regex.h"
#include "support/Utils.h"

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

bool Allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("\n $&)+-./:;=?@_", c) != nullptr;
}

const std::regex& Oracle() {
  static const std::regex Pattern(TLinkPattern::Expression());
  return Pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > 65535) return 0;
  std::string Text(reinterpret_cast<const char*>(Data), Size);
  Text.erase(std::remove(Text.begin(), Text.end(), '\0'), Text.end());
  const std::string Before = Text;
  const bool Found = ContainsLink(Text.data());
  Require(Text.size() == Before.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == Before[i]) continue;
    Require(Found && Text[i] == '?' && !Allowed(Before[i]));
  }

  if (Text.size() > 200) return 0;
  std::string Copy = Before;
  LowerCaseText(Copy.data());
  ReplaceDisallowedCharacters(Copy.data(), '_', unsigned(-1));
  const TLinkPattern Pattern(Copy);
  size_t Position = 0, Begin = 0, End = 0;
  std::smatch Match;
  bool Any = false;
  for (;;) {
    const bool Scanned = Pattern.find(Position, Begin, End);
    const bool Searched =
        Position < Copy.size() && std::regex_search(Copy.cbegin() + long(Position), Copy.cend(), Match, Oracle());
    Require(Scanned == Searched);
    if (!Scanned) break;
    Any = true;
    Require(Begin == Position + size_t(Match.position(0)) && End == Begin + size_t(Match.length(0)));
    Position = End;
  }
  Require(Any == Found);
  return 0;
}

// The web-address pattern of the client status,
//
//   (([a-z0-9_$\+-]+\.)+(<top-level names>)|[0-9][0-9]?[0-9]?\.[0-9][0-9]?[0-9]?\.
//    [0-9][0-9]?[0-9]?\.[0-9][0-9]?[0-9]?)
//
// matched the way a backtracking matcher matches it (the leftmost match, the
// first alternative that fits, greedy repetition), but in linear time and
// without recursion: the text is scanned once from the right, so that every
// start position is decided in constant time. The top-level names are tried
// in the pattern's order, so at one position the first listed name that
// begins there wins ("com" before "co").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLinkPattern {
 public:
  // The top-level names of the pattern, in its order.
  static const std::vector<std::string_view>& TopLevelNames();
  // The pattern as a regular expression of the usual syntax (for a
  // backtracking matcher to compare with).
  static std::string Expression();

  // Prepares the scan of Text (lower-case, as the copy that ContainsLink
  // makes).
  explicit TLinkPattern(std::string_view Text);

  // The leftmost match that starts at From or later: true with its span
  // [Begin, End).
  bool find(size_t From, size_t& Begin, size_t& End) const;

 private:
  static constexpr int32_t NONE = -1;

  bool isLabelCharacter(size_t i) const;
  // The position after "label." that starts at i, or NONE.
  int32_t nextLabel(size_t i) const;
  // The end of the first listed top-level name that begins at i, or NONE.
  int32_t topLevelEnd(size_t i) const;
  // The end of the dotted-quad match at i, or NONE.
  int32_t addressEnd(size_t i) const;

  std::string_view Text;
  std::vector<int32_t> RunEnd;    // first position from i on outside a label
  std::vector<int32_t> LinkEnd;   // after a dot: the end of the labels' match from there
  std::vector<uint8_t> DigitRun;  // digits from i on, at most 4
};

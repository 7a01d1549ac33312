/*
 * Finds web addresses by lookup instead of backtracking. The constructor walks the text from right
 * to left and stores, for each position, where its label run and digit run end and, after each
 * dot, where a match of the remaining labels would end. The search then goes left to right and
 * combines these tables at each candidate start. The name table is built once and shared by all
 * patterns.
 */
#include "gui/LinkPattern.h"

#include <array>
#include <cstring>

namespace {

// Order decides matches: a name must stand before its own prefixes, as "coop" and "com" do before
// "co". Exactly one blank separates names, also across the literal pieces, since the splitter
// reads the first character of each piece.
constexpr const char* TOP_LEVEL_NAMES =
    "xn--hlcj6aya9esc7a xn--hgbk6aj7f53bba xn--11b5bs3a9aj6g xn--80akhbyknj4f xn--9t4b11yi5a "
    "xn--kgbechtv xn--jxalpdlp xn--g6w251d xn--deba0ad xn--0zwm56d xn--zckzah "
    "travel museum name mobi jobs info coop asia arpa aero tel pro org net mil int gov edu com cat biz "
    "zw zm za yu yt ye ws wf vu vn vi vg ve vc va uz uy us uk ug ua tz tw tv tt tr tp to tn tm tl tk tj "
    "th tg tf td tc sz sy sv su st sr so sn sm sl sk sj si sh sg se sd sc sb sa rw ru rs ro re qa py pw "
    "pt ps pr pn pm pl pk ph pg pf pe pa om nz nu nr np no nl ni ng nf ne nc na mz my mx mw mv mu mt ms "
    "mr mq mp mo mn mm ml mk mh mg me md mc ma ly lv lu lt ls lr lk li lc lb la kz ky kw kr kp kn km ki "
    "kh kg ke jp jo jm je it is ir iq io in im il ie id hu ht hr hn hm hk gy gw gu gt gs gr gq gp gn gm "
    "gl gi gh gg gf ge gd gb ga fr fo fm fk fj fi eu et es er eg ee ec dz do dm dk dj de cz cy cx cv cu "
    "cr co cn cm cl ck ci ch cg cf cd cc ca bz by bw bv bt bs br bo bn bm bj bi bh bg bf be bd bb ba az "
    "ax aw au at as ar aq ao an am al ai ag af ae ad ac";

// The names by their first character, each list in the pattern's order.
struct TNameTable {
  TNameTable() {
    std::string_view All(TOP_LEVEL_NAMES);
    while (!All.empty()) {
      const size_t Blank = All.find(' ');
      const std::string_view Name = All.substr(0, Blank);
      Names.push_back(Name);
      ByFirst[static_cast<uint8_t>(Name[0])].push_back(Name);
      // The last name has no blank after it; npos + 1 would wrap to 0 and restart the list
      // forever.
      All = Blank == std::string_view::npos ? std::string_view() : All.substr(Blank + 1);
    }
  }
  std::vector<std::string_view> Names;
  std::array<std::vector<std::string_view>, 256> ByFirst;
};

const TNameTable& Table() {
  static const TNameTable Names;
  return Names;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [a-z0-9_$\+-]
bool IsLabel(char c) {
  return (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_' || c == '$' || c == '\\' || c == '+' || c == '-';
}

}  // namespace

const std::vector<std::string_view>& TLinkPattern::TopLevelNames() { return Table().Names; }

std::string TLinkPattern::Expression() {
  std::string Names;
  for (const std::string_view& Name : TopLevelNames()) {
    if (!Names.empty()) Names += '|';
    Names += Name;
  }
  return "(([a-z0-9_$\\\\+-]+\\.)+(" + Names +
         ")|[0-9][0-9]?[0-9]?\\.[0-9][0-9]?[0-9]?\\.[0-9][0-9]?[0-9]?\\.[0-9][0-9]?[0-9]?)";
}

// Text is only a view, so the caller's characters must outlive the pattern. The extra entry at n
// lets the scan read i + 1 and look up a position just past a final dot.
TLinkPattern::TLinkPattern(std::string_view Text_)
    : Text(Text_), RunEnd(Text.size() + 1), LinkEnd(Text.size() + 1, NONE), DigitRun(Text.size() + 1) {
  const size_t n = Text.size();
  RunEnd[n] = static_cast<int32_t>(n);
  for (size_t i = n; i-- > 0;) {
    RunEnd[i] = IsLabel(Text[i]) ? RunEnd[i + 1] : static_cast<int32_t>(i);
    // Saturates at 4, enough to tell a group of 1 to 3 digits from a longer run: "12345" gives 4,
    // 4, 3, 2, 1.
    DigitRun[i] = IsDigit(Text[i]) ? static_cast<uint8_t>(DigitRun[i + 1] < 4 ? DigitRun[i + 1] + 1 : 4) : 0;
  }
  // At a position after a dot, ([label]+\.)+ has matched up to here: it
  // repeats greedily, so a further "label." is tried first and the name
  // here only when the rest fails.
  for (size_t p = n; p >= 1; --p) {
    if (Text[p - 1] != '.') continue;
    const int32_t Next = nextLabel(p);
    // Next lies right of p, so its entry is already final. In "a.com.zz9.q" the entries at 10 and
    // 6 are NONE, so position 2 falls back to "com" and ends at 5.
    const int32_t Further = Next != NONE ? LinkEnd[size_t(Next)] : NONE;
    LinkEnd[p] = Further != NONE ? Further : topLevelEnd(p);
  }
}

bool TLinkPattern::isLabelCharacter(size_t i) const { return i < Text.size() && IsLabel(Text[i]); }

int32_t TLinkPattern::nextLabel(size_t i) const {
  const size_t End = size_t(RunEnd[i]);
  if (End == i || End >= Text.size() || Text[End] != '.') return NONE;
  return static_cast<int32_t>(End + 1);
}

int32_t TLinkPattern::topLevelEnd(size_t i) const {
  if (i >= Text.size()) return NONE;
  const std::string_view Rest = Text.substr(i);
  // Nothing is required after the name, so "x.cop" matches up to 4 through "co".
  for (const std::string_view& Name : Table().ByFirst[static_cast<uint8_t>(Text[i])])
    if (Rest.substr(0, Name.size()) == Name) return static_cast<int32_t>(i + Name.size());
  return NONE;
}

int32_t TLinkPattern::addressEnd(size_t i) const {
  for (int Group = 0; Group < 3; ++Group) {
    const size_t Digits = DigitRun[i];
    if (Digits < 1 || Digits > 3 || i + Digits >= Text.size() || Text[i + Digits] != '.') return NONE;
    i += Digits + 1;
  }
  const size_t Digits = DigitRun[i];
  if (Digits < 1) return NONE;
  // The last group needs no dot after it and simply stops after three digits: "1.2.3.4567" ends at
  // 9.
  return static_cast<int32_t>(i + (Digits < 3 ? Digits : 3));
}

bool TLinkPattern::find(size_t From, size_t& Begin, size_t& End) const {
  for (size_t s = From; s < Text.size(); ++s) {
    if (!isLabelCharacter(s)) continue;
    const int32_t Next = nextLabel(s);
    int32_t Match = Next != NONE ? LinkEnd[size_t(Next)] : NONE;
    // Digits are label characters too, so the address is tried only once the labels fail:
    // "1.2.3.4.com" matches whole.
    if (Match == NONE && IsDigit(Text[s])) Match = addressEnd(s);
    if (Match != NONE) {
      Begin = s;
      End = size_t(Match);
      return true;
    }
  }
  return false;
}

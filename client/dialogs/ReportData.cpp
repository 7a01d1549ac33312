/*
 * Holds the data behind a rule-violation report: a TReportData record with the name and, for a
 * statement, its id and text, and the TReport it owns with the chosen reason, the comment and the
 * translation. The record's constructors copy the texts, getReportKind() derives the kind from
 * what is filled in, and createReport() makes the matching subclass. Each subclass supplies one of
 * the reason tables below, and the TReport base checks and looks up its ReasonIndex against that
 * table. One record at a time is installed in CurrentReportData through makeCurrent(), which
 * deletes the one before it.
 */
#include <cstring>

#include "protocol/MessagePayloads.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// A name reason's explanation: which names it covers, then names that are
// illegal under it and similar ones that are legal and must not be reported.
#define NAME_EXPLANATION(Covers, Illegal, Legal) \
  Covers "\n\nExamples:\nIllegal: " Illegal "\nLegal, do not report: " Legal

// The position of a row is the ReasonIndex of a report, so a new or moved row shifts the indices
// after it. The number at the end of a row is its code, which is what the sent report carries;
// several rows share one, for example the first six with 0. The report tests expect 15 rows and
// the word "Examples:" in each explanation, which the macro supplies.
const TReportReason NAME_REASONS[] = {
    {"insulting",
     NAME_EXPLANATION("Names that insult other players, groups of people or the staff of the game.",
                      "Stupid Noob, Ugly Face", "Noble Squire, Fair Face"),
     0},
    {"racist",
     NAME_EXPLANATION("Names that attack people for their origin, skin colour, ethnic group or nationality.",
                      "names that belittle a people", "names of peoples and places, such as Nordic Rider"),
     0},
    {"sexually related",
     NAME_EXPLANATION("Names that refer to sexual acts, sexual body parts or sexual preferences.",
                      "names built on sexual terms", "Lover of Songs, Sweetheart"),
     0},
    {"drug-related",
     NAME_EXPLANATION("Names that refer to illegal drugs or promote their use.", "names of illegal drugs",
                      "Herb Collector, Brewmaster"),
     0},
    {"harassing",
     NAME_EXPLANATION("Names that pick on, threaten or stalk a certain player or member of staff.",
                      "Killer of Ann, Bob Must Die", "Ann the Brave, Friend of Bob"),
     0},
    {"generally objectionable",
     NAME_EXPLANATION("Names that are offensive in any other way, such as names that glorify violence or crime.",
                      "Child Slayer, Mass Murderer", "Dragon Slayer, Orc Hunter"),
     0},
    {"parts of sentence",
     NAME_EXPLANATION("Names that are sentences or parts of sentences rather than names.", "Give Me Gold, I Am Here",
                      "Goldhand, Herewald"),
     1},
    {"badly formatted words",
     NAME_EXPLANATION("Names with words in odd letter case, doubled letters or words run together.",
                      "ThE kNiGhT, Kniiiiight", "The Knight, Knight of Dawn"),
     1},
    {"nonsensical combination of letters",
     NAME_EXPLANATION("Names that are random strings of letters without meaning.", "Xqzt Bvrk, Asdf Jkl",
                      "Xandor, Bjork"),
     1},
    {"advertising brand, product or service of a third party",
     NAME_EXPLANATION("Names that name or promote a brand, product or service outside the game.",
                      "names of companies or their products", "Smith, Baker, Miller"),
     2},
    {"advertising content which is not related to the game",
     NAME_EXPLANATION("Names that promote web sites, channels or other content outside the game.",
                      "names with web addresses", "Webweaver, Channel Keeper"),
     2},
    {"advertising a trade for real money",
     NAME_EXPLANATION("Names that offer game items, gold or characters for real money.", "Gold For Cash, Buy Chars",
                      "Goldsmith, Merchant Tom"),
     2},
    {"religious or political view",
     NAME_EXPLANATION("Names that promote a religion, a political party or a political view of the real world.",
                      "names of parties or political slogans", "Priest of Light, Mayor Tom"),
     3},
    {"not fitting Orvek's medieval fantasy setting",
     NAME_EXPLANATION("Names of modern people, things or places that do not fit the world of the game.",
                      "Laptop User, Rocket Man", "Scroll Reader, Fire Mage"),
     3},
    {"supporting rule violation",
     NAME_EXPLANATION("Names that call for, glorify or support a violation of the game's rules.",
                      "Bot User, Account Thief", "Bold User, Treasure Thief"),
     4},
};

// The codes go on where the name table ends: names use 0 to 4, statements 5 to 20. The same title
// can therefore have two codes: "racist" is 0 for a name and 5 for a statement. The tests expect
// 28 rows and explanations that begin with "Statements can be reported if".
const TReportReason STATEMENT_REASONS[] = {
    {"insulting", "Statements can be reported if they insult other players, groups of people or the staff of the game.",
     5},
    {"racist",
     "Statements can be reported if they attack people for their origin, skin colour, ethnic group or nationality.", 5},
    {"sexually related",
     "Statements can be reported if they refer to sexual acts, sexual body parts or sexual preferences in an offensive "
     "way.",
     5},
    {"drug-related", "Statements can be reported if they promote illegal drugs or their use.", 5},
    {"harassing", "Statements can be reported if they pick on, threaten or stalk a certain player or member of staff.",
     5},
    {"generally objectionable",
     "Statements can be reported if they are offensive in any other way, such as glorifying violence or crime.", 5},
    {"excessively repeating identical or similar statements",
     "Statements can be reported if the same or similar text is repeated again and again, flooding a channel or the "
     "local chat.",
     6},
    {"using badly formatted or nonsensical text",
     "Statements can be reported if they consist of badly formatted or meaningless text written to disturb others.", 6},
    {"advertising brand, product or service of a third party",
     "Statements can be reported if they promote a brand, product or service outside the game.", 7},
    {"advertising content which is not related to the game",
     "Statements can be reported if they promote web sites, channels or other content that has nothing to do with the "
     "game.",
     7},
    {"advertising a trade for real money",
     "Statements can be reported if they offer or ask for game items, gold, characters or services for real money.", 7},
    {"religious or political view",
     "Statements can be reported if they promote a religion, a political party or a political view of the real world.",
     8},
    {"off-topic public statements in a channel or board",
     "Statements can be reported if they have nothing to do with the topic of the public channel or board they were "
     "made in.",
     8},
    {"violating language restriction",
     "Statements can be reported if they are not in the language that the channel or the game world asks for.", 9},
    {"disclosing personal data of other people",
     "Statements can be reported if they reveal names, addresses, pictures or other personal data of other people.",
     10},
    {"supporting a rule violation",
     "Statements can be reported if they call for, glorify or support a violation of the game's rules.", 11},
    {"bug abuse", "Statements can be reported if they spread or explain ways to abuse a fault of the game.", 12},
    {"using unofficial software to play",
     "Statements can be reported if they show that the speaker plays with a bot, a macro or another unofficial "
     "program.",
     13},
    {"pretending to be Brennik",
     "Statements can be reported if the speaker pretends to be a member or representative of Brennik.", 14},
    {"publishing clearly wrong information about Brennik",
     "Statements can be reported if they spread information about Brennik that is plainly false.", 15},
    {"calling a boycott against Brennik or its services",
     "Statements can be reported if they call on others to boycott Brennik or its services.", 15},
    {"false information to Brennik",
     "Statements can be reported if they knowingly give Brennik false information, for example in a report.", 16},
    {"account trading or sharing",
     "Statements can be reported if they offer, ask for or arrange the trading or sharing of accounts.", 17},
    {"stealing other players' account or personal data",
     "Statements can be reported if they try to obtain other players' account data, passwords or personal data.", 18},
    {"attacking a Brennik service",
     "Statements can be reported if they call for or announce attacks on the servers or services of Brennik.", 19},
    {"violating applicable law",
     "Statements can be reported if they break the law that applies to the game and its players.", 20},
    {"violating the Orvek Service Agreement", "Statements can be reported if they break the Orvek Service Agreement.",
     20},
    {"violating a right of a third party",
     "Statements can be reported if they violate a right of someone else, such as a copyright.", 20},
};

// A single reason with the same title and code, 13, as its counterpart among the statement
// reasons, but with an explanation that speaks of a character instead of a statement.
const TReportReason BOT_REASONS[] = {
    {"using unofficial software to play",
     "Report a character that plays with unofficial software, such as a bot, a macro program or a manipulated "
     "client.",
     13},
};

// Takes the array by reference, so the size comes from its type and follows the table when rows
// are added. A pointer does not compile here, which rules out a wrong count. The result is an int
// to match ReasonIndex.
template <size_t N>
constexpr int CountOf(const TReportReason (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

// ---------------------------------------------------------------------------
// TReport.

TReport::TReport(const TReportData* Data, int TranslationLimit) : Data(Data), TranslationLimit(TranslationLimit) {
  // The extra byte is for the terminating zero, and the empty parentheses zero the buffer, so the
  // translation reads as an empty string from the start. With a limit of 300 this takes 301 bytes.
  // A limit of 0, as bot reports have, allocates nothing, and Translation then has to be checked
  // for null before it is read.
  if (TranslationLimit != 0) Translation = new char[static_cast<size_t>(TranslationLimit) + 1]();
}

TReport::~TReport() { delete[] Translation; }

// Data is tested first because a report without a record has no Name to read.
bool TReport::hasName() const { return Data != nullptr && Data->Name[0] != 0; }

// Valid indices run from 0 to the count minus one: with the 28 statement reasons, 27 is valid and
// 28 is not. A negative index means that nothing is chosen, which is also where a new report
// starts.
bool TReport::hasValidReason() const { return ReasonIndex >= 0 && ReasonIndex <= getNumberOfReasons() - 1; }

bool TReport::isComplete() const { return true; }

// Looks at the first character alone, so a comment of blanks would count as one; whoever fills the
// field has to trim the text first.
bool TReport::hasComment() const { return Comment[0] != 0; }

// The result points into a static table: it outlives the report and must not be deleted. It is
// null while no valid reason is chosen, so callers have to check it.
const TReportReason* TReport::getSelectedReason() const {
  return hasValidReason() ? &getReasons()[ReasonIndex] : nullptr;
}

// A text that does not fit leaves the former translation as it was instead of being cut. The
// length is taken before trimming, so 299 letters with two blanks around them are refused at a
// limit of 300, though they would fit once trimmed. Without a buffer, as in a bot report, the call
// does nothing.
void TReport::setTranslation(const char* Text) {
  ORVEK_TRY {
    if (Translation == nullptr || Text == nullptr) return;
    if (std::strlen(Text) > static_cast<size_t>(TranslationLimit)) return;
    TrimText(Translation, Text, static_cast<unsigned>(TranslationLimit) + 1);
  }
  ORVEK_CATCH0()
}

// For each class, getReasons() and getNumberOfReasons() must name the same table: the base checks
// ReasonIndex against the count and then uses it in the array, so a count from a longer table
// would let it read past the end.
const TReportReason* TNameReport::getReasons() const { return NAME_REASONS; }
int TNameReport::getNumberOfReasons() const { return CountOf(NAME_REASONS); }
const TReportReason* TStatementReport::getReasons() const { return STATEMENT_REASONS; }
int TStatementReport::getNumberOfReasons() const { return CountOf(STATEMENT_REASONS); }
const TReportReason* TBotReport::getReasons() const { return BOT_REASONS; }
int TBotReport::getNumberOfReasons() const { return CountOf(BOT_REASONS); }

// ---------------------------------------------------------------------------
// TReportData.

TReportData::TReportData(const char* GivenName, bool Bot) : BotFlag(Bot) {
  // A name of NAME_LENGTH characters or more is dropped, not cut, since a shortened name could
  // belong to someone else: with a length of 30, 29 characters are stored and 30 leave Name empty.
  // NoNameGiven stays false in that case, which tells an unusable name from a missing one. The
  // length is measured before the blanks are trimmed.
  ORVEK_TRY {
    NoNameGiven = GivenName == nullptr || GivenName[0] == 0;
    if (!NoNameGiven && std::strlen(GivenName) < NAME_LENGTH) TrimText(Name, GivenName, NAME_LENGTH);
  }
  ORVEK_CATCH1(Bot)
}

// Unlike the constructor for names, this one still takes a speaker that is too long: a speaker of
// 40 characters leaves a shorter text in Name, and the record still counts as a statement. Null
// texts become empty strings.
TReportData::TReportData(uint32_t Statement, const char* Speaker, const char* Line) : StatementId(Statement) {
  NoNameGiven = Speaker == nullptr || Speaker[0] == 0;
  CopyText(Name, Speaker != nullptr ? Speaker : "", NAME_LENGTH);
  CopyText(Text, Line != nullptr ? Line : "", TEXT_LENGTH);
}

// The record owns its report, so a pointer returned by createReport() is dead once the record is
// gone.
TReportData::~TReportData() { delete Report; }

// The order of the checks decides. A statement needs both an id and a text; id 5 with an empty
// text, or id 0 with "hello", falls through and becomes a report of the speaker's name. The bot
// check comes before the name check because a bot record has a name too and would otherwise be
// taken for a name report. Without a name there is nothing left to report: -1.
int TReportData::getReportKind() const {
  if (StatementId != 0 && Text[0] != 0) return TReport::STATEMENT_REPORT;
  if (Name[0] != 0 && BotFlag) return TReport::BOT_REPORT;
  if (Name[0] != 0) return TReport::NAME_REPORT;
  return -1;
}

// Starts afresh on each call: the former report is deleted with its reason, comment and
// translation, and pointers to it become invalid. The new report keeps a pointer back to this
// record.
TReport* TReportData::createReport() {
  deleteReport();
  switch (getReportKind()) {
    case TReport::NAME_REPORT: Report = new TNameReport(this); break;
    case TReport::STATEMENT_REPORT: Report = new TStatementReport(this); break;
    case TReport::BOT_REPORT: Report = new TBotReport(this); break;
    // For kind -1 nothing is created. Report is null at this point because deleteReport() has
    // cleared it, so the caller gets null and not the deleted report.
    default: break;
  }
  return Report;
}

// Hands the record over to CurrentReportData, which is deleted when the next one is installed. The
// record therefore has to come from new, never from the stack.
void TReportData::makeCurrent() {
  // Without this check, installing the current record again would delete it and leave the pointer
  // to freed memory.
  if (CurrentReportData == this) return;
  delete CurrentReportData;
  CurrentReportData = this;
}

void TReportData::deleteReport() {
  delete Report;
  // Cleared so that a second call, or the destructor afterwards, does not delete the same report
  // twice.
  Report = nullptr;
}

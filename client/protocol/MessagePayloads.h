// The payload records that GUI messages carry and own. The receive functions
// build them with new (arrays with new[]); CMessageQueue::TMessageData::
// FreeMessageData destroys them by message type. Each record frees its own
// texts and lists. The dialogs and windows that read them add what they need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/Automap.h"

// MSG_EDIT_TEXT_DIALOG (16), Data1: a readable or writable text.
struct TEditTextData {
  uint32_t TextId = 0;
  uint16_t ObjectType = 0;
  uint16_t MaxLength = 0;
  char* Text = nullptr;  // new[] strings, freed with the record
  char* Author = nullptr;
  char* Date = nullptr;
  TEditTextData() = default;
  TEditTextData(const TEditTextData&) = delete;
  TEditTextData& operator=(const TEditTextData&) = delete;
  ~TEditTextData();
};

// MSG_EDIT_LIST_DIALOG (17), Data1.
struct TEditListData {
  uint8_t ListType = 0;
  uint32_t Id = 0;
  char* Text = nullptr;  // new[] string, freed with the record
  TEditListData() = default;
  TEditListData(const TEditListData&) = delete;
  TEditListData& operator=(const TEditListData&) = delete;
  ~TEditListData();
};

// MSG_SELECT_OUTFIT_DIALOG (18), Data1: the current outfit and what is offered.
struct TOutfitData {
  struct TOffer {
    uint16_t Type = 0;
    std::string Name;
    uint8_t Addons = 0;
  };
  uint16_t OutfitType = 0;
  uint8_t Head = 0, Primary = 0, Secondary = 0, Detail = 0, Addons = 0;
  uint16_t MountType = 0;
  std::vector<TOffer> Outfits;
  std::vector<TOffer> Mounts;
  virtual ~TOutfitData() = default;
};

// MSG_SURVEY_INVITATION_DIALOG (46), Data1.
struct TSurveyInvitationData {
  uint32_t SurveyId = 0;
  std::string Text;
  std::string Link;
  int64_t EndDate = 0;
  virtual ~TSurveyInvitationData() = default;
};

// MSG_CHANNEL_DIALOG (22): Data1 an array (new[]) of ints, the number of
// channels and then their ids; Data2 the names (new[]), each in
// CHANNEL_LIST_NAME_SIZE bytes.
constexpr int CHANNEL_LIST_NAME_SIZE = 30;

// MSG_OPEN_CHANNEL (57) and MSG_OPEN_OWN_CHANNEL (58), Data2: TChannelData
// (chat/Talk.h), which chat frees and counts (SetMessagePayload).

// MSG_NPC_TRADE_OPEN (64), Data2: an array (new[]) of wares.
struct TNPCWare {
  uint16_t ObjectType = 0;
  uint8_t Data = 0;
  char Name[35] = {};
  uint32_t Weight = 0;
  uint32_t BuyPrice = 0;
  uint32_t SellPrice = 0;
  uint32_t Amount = 0;        // for the NPC trade window's own use
  int32_t ListPosition = -1;  // for the NPC trade window's own use
};

// MSG_NPC_TRADE_GOODS (65): Data1 the record, Data2 an array (new[]) of goods.
struct TNPCGoodsData {
  uint64_t Money = 0;
  int Count = 0;
};
struct TNPCGood {
  uint16_t ObjectType = 0;
  uint8_t Data = 0;
  uint32_t Amount = 0;
};

// MSG_REPORT_DIALOG (70), Data2: a report record (new) for step 0; the
// report dialog's opener makes it the current one.
struct TReportData;

// One rule that a report can name: the list line, the explanation shown
// beside the list, and the code the report sends.
struct TReportReason {
  const char* Title;
  const char* Explanation;
  uint32_t Code;
};

// A rule-violation report of one kind: the reasons of that kind with the
// chosen one, the player's comment and, for name and statement reports, a
// translation. It belongs to its TReportData.
class TReport {
 public:
  enum : int { NAME_REPORT = 0, STATEMENT_REPORT = 1, BOT_REPORT = 2 };
  static constexpr int COMMENT_LENGTH = 300;

  TReport(const TReportData* Data, int TranslationLimit);
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;
  virtual ~TReport();
  virtual int getKind() const = 0;
  virtual const TReportReason* getReasons() const = 0;
  virtual int getNumberOfReasons() const = 0;
  virtual bool hasName() const;
  virtual bool hasValidReason() const;
  virtual bool isComplete() const;
  virtual bool hasComment() const;

  // Null when no valid reason is chosen.
  const TReportReason* getSelectedReason() const;
  // Text without leading and trailing white space, when the report has a
  // translation and Text has at most TranslationLimit characters.
  void setTranslation(const char* Text);
  // Command 0xF2, only for a report with a name, a chosen reason and a
  // comment; true when it went out.
  bool sendReport() const;

  const TReportData* Data;  // not owned
  char Comment[COMMENT_LENGTH + 1] = {};
  int TranslationLimit;
  char* Translation = nullptr;  // TranslationLimit + 1 bytes; null without
  int ReasonIndex = -1;
};

class TNameReport : public TReport {
 public:
  explicit TNameReport(const TReportData* Data) : TReport(Data, 300) {}
  int getKind() const override { return NAME_REPORT; }
  const TReportReason* getReasons() const override;
  int getNumberOfReasons() const override;
};

class TStatementReport : public TReport {
 public:
  explicit TStatementReport(const TReportData* Data) : TReport(Data, 300) {}
  int getKind() const override { return STATEMENT_REPORT; }
  const TReportReason* getReasons() const override;
  int getNumberOfReasons() const override;
};

class TBotReport : public TReport {
 public:
  explicit TBotReport(const TReportData* Data) : TReport(Data, 0) {}
  int getKind() const override { return BOT_REPORT; }
  const TReportReason* getReasons() const override;
  int getNumberOfReasons() const override;
};

// What a context menu reports: a character's name (with the bot flag for a
// bot or macro report) or a console statement with its speaker and id.
struct TReportData {
  static constexpr int NAME_LENGTH = 30;
  static constexpr int TEXT_LENGTH = 256;

  // Name without leading and trailing white space; a name of 30 characters
  // or more leaves the name empty.
  TReportData(const char* Name, bool BotFlag);
  // A console line: at most 29 characters of the speaker, 255 of the text.
  TReportData(uint32_t StatementId, const char* Speaker, const char* Text);
  TReportData(const TReportData&) = delete;
  TReportData& operator=(const TReportData&) = delete;
  virtual ~TReportData();

  // 1 statement (id and text given), 2 bot (name and bot flag), 0 name, -1
  // nothing to report.
  int getReportKind() const;
  // A new report of the data's kind in place of the old; null for kind -1.
  TReport* createReport();
  // Replaces (and frees) the client's current report data.
  void makeCurrent();
  void deleteReport();

  char Name[NAME_LENGTH] = {};
  bool NoNameGiven = true;
  char Text[TEXT_LENGTH] = {};
  uint32_t StatementId = 0;
  bool BotFlag = false;
  TReport* Report = nullptr;  // owned
};

// The rule-violation report being prepared (owned), or null.
extern TReportData* CurrentReportData;

// MSG_SERVER_MODAL_DIALOG (73), Data1.
struct TServerModalDialogData {
  struct TEntry {
    std::string Text;
    uint8_t Id = 0;
  };
  uint32_t DialogId = 0;
  std::string Title;
  std::string Message;
  std::vector<TEntry> Buttons;
  std::vector<TEntry> Choices;
  uint8_t EscapeButton = 0;
  uint8_t EnterButton = 0;
  virtual ~TServerModalDialogData() = default;
};

// MSG_BUG_REPORT_DIALOG (21): Data1 an optional TCoordinate (below), Data2
// an optional speaker and the text of a console line.
struct TBugReportText {
  std::string Speaker;
  std::string Text;
};

// MSG_SET_AUTOMAP_MARK_DIALOG (33) Data1, MSG_EDIT_AUTOMAP_MARK_DIALOG (34)
// Data1: a world position; 34 Data2: the marker.
struct TCoordinate {
  int x = 0, y = 0, z = 0;
};
// The marker is the automap's (world/Automap.h).

// MSG_AUTOMAP_CONTEXT_MENU (87), Data1: the clicked field and the marker there.
struct TAutomapContextData {
  int x = 0, y = 0, z = 0;
  TAutomapMarker Marker;
  void* Window = nullptr;
};

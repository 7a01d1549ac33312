#include "protocol/QuestLog.h"

#include <cstring>

#include "support/Preferences.h"
#include "support/MyException.h"
#include "support/Utils.h"

TGrowableArray<TQuestLine> QuestLines(0, 24, 25, TQuestLine());
TGrowableArray<TQuestFlag> QuestFlags(0, 24, 25, TQuestFlag());
bool QuestLinesChanged = false;
bool QuestFlagsChanged = false;

namespace {

// A settings reset empties both lists.
struct TQuestLogResetSteps {
  TQuestLogResetSteps() {
    AddSettingsResetStep(ClearQuestLines);
    AddSettingsResetStep(ClearQuestFlags);
  }
} QuestLogResetSteps;

}  // namespace

// ---------------------------------------------------------------------------
// Records.

TQuestLine::TQuestLine(const TQuestLine& QuestLine) { *this = QuestLine; }

TQuestLine& TQuestLine::operator=(const TQuestLine& QuestLine) {
  ORVEK_CHECK(&QuestLine != this);
  ID = QuestLine.ID;
  std::memcpy(Name, QuestLine.Name, sizeof(Name));
  Completed = QuestLine.Completed;
  return *this;
}

void TQuestLine::clear() {
  ID = 0;
  std::memset(Name, 0, sizeof(Name));
  Completed = false;
}

void TQuestLine::assign(int32_t _ID, const char* _Name, bool _Completed) {
  ORVEK_CHECK(_Name != NULL);
  ID = _ID;
  CopyText(Name, _Name, sizeof(Name));
  Completed = _Completed;
}

TQuestFlag::TQuestFlag(const TQuestFlag& QuestFlag) { *this = QuestFlag; }

TQuestFlag& TQuestFlag::operator=(const TQuestFlag& QuestFlag) {
  ORVEK_CHECK(&QuestFlag != this);
  std::memcpy(Name, QuestFlag.Name, sizeof(Name));
  std::memcpy(Description, QuestFlag.Description, sizeof(Description));
  return *this;
}

void TQuestFlag::clear() {
  std::memset(Name, 0, sizeof(Name));
  std::memset(Description, 0, sizeof(Description));
}

void TQuestFlag::assign(const char* _Name, const char* _Description) {
  ORVEK_CHECK(_Name != NULL);
  ORVEK_CHECK(_Description != NULL);
  CopyText(Name, _Name, sizeof(Name));
  CopyText(Description, _Description, sizeof(Description));
}

namespace {

// Moves entry i towards the front while its name sorts before its
// predecessor's; equal names keep their order of arrival.
template <typename T>
void SortIntoPlace(TGrowableArray<T>& List, int i) {
  while (i > 0 && CompareTextNoCase(List.at(i).Name, List.at(i - 1).Name, QUEST_NAME_SIZE) < 0) {
    T Help = List.at(i);
    List.at(i) = List.at(i - 1);
    List.at(i - 1) = Help;
    --i;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Quest lines.

void ClearQuestLines() {
  ORVEK_TRY {
    QuestLinesChanged = true;
    for (int i = QuestLines.min; i <= QuestLines.max; ++i) QuestLines.at(i).clear();
  }
  ORVEK_CATCH0()
}

void AddQuestLine(int ID, const char* Name, bool Completed) {
  ORVEK_TRY {
    QuestLinesChanged = true;
    int i = QuestLines.min;
    while (i <= QuestLines.max && QuestLines.at(i).ID != 0) ++i;
    QuestLines.at(i).assign(ID, Name, Completed);
    SortIntoPlace(QuestLines, i);
  }
  ORVEK_CATCH0()
}

int GetNumberOfQuestLines() {
  ORVEK_TRY {
    for (int i = QuestLines.max; i >= QuestLines.min; --i) {
      if (QuestLines.at(i).Name[0] != 0) return i + 1;
    }
    return 0;
  }
  ORVEK_CATCH0()
}

int GetQuestLineID(int QuestLineIndex) {
  ORVEK_TRY {
    QuestLinesChanged = false;
    if (QuestLineIndex < QuestLines.min || QuestLineIndex > QuestLines.max) return 0;
    return QuestLines.at(QuestLineIndex).ID;
  }
  ORVEK_CATCH1(QuestLineIndex)
}

std::string GetQuestLineName(int QuestLineIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestLineIndex >= 0, QuestLineIndex);
    QuestLinesChanged = false;
    if (QuestLineIndex > QuestLines.max) return std::string();
    return QuestLines.at(QuestLineIndex).Name;
  }
  ORVEK_CATCH1(QuestLineIndex)
}

bool IsQuestLineCompleted(int QuestLineIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestLineIndex >= 0, QuestLineIndex);
    QuestLinesChanged = false;
    if (QuestLineIndex > QuestLines.max) return false;
    return QuestLines.at(QuestLineIndex).Completed;
  }
  ORVEK_CATCH1(QuestLineIndex)
}

// ---------------------------------------------------------------------------
// Missions.

void ClearQuestFlags() {
  ORVEK_TRY {
    QuestFlagsChanged = true;
    for (int i = QuestFlags.min; i <= QuestFlags.max; ++i) QuestFlags.at(i).clear();
  }
  ORVEK_CATCH0()
}

void AddQuestFlag(const char* Name, const char* Description) {
  ORVEK_TRY {
    QuestFlagsChanged = true;
    int i = QuestFlags.min;
    while (i <= QuestFlags.max && !QuestFlags.at(i).isFree()) ++i;
    QuestFlags.at(i).assign(Name, Description);
    SortIntoPlace(QuestFlags, i);
  }
  ORVEK_CATCH0()
}

int GetNumberOfQuestFlags() {
  ORVEK_TRY {
    for (int i = QuestFlags.max; i >= QuestFlags.min; --i) {
      if (!QuestFlags.at(i).isFree()) return i + 1;
    }
    return 0;
  }
  ORVEK_CATCH0()
}

TQuestFlag GetQuestFlag(int QuestFlagIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestFlagIndex >= 0, QuestFlagIndex);
    QuestFlagsChanged = false;
    if (QuestFlagIndex > QuestFlags.max) return TQuestFlag();
    return QuestFlags.at(QuestFlagIndex);
  }
  ORVEK_CATCH1(QuestFlagIndex)
}

std::string GetQuestFlagDescription(int QuestFlagIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestFlagIndex >= 0, QuestFlagIndex);
    QuestFlagsChanged = false;
    if (QuestFlagIndex > QuestFlags.max) return std::string();
    return QuestFlags.at(QuestFlagIndex).Description;
  }
  ORVEK_CATCH1(QuestFlagIndex)
}

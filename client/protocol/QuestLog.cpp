#include "protocol/QuestLog.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"

TGrowableArray<TQuestLine> QuestLines(0, 24, 25, TQuestLine());
TGrowableArray<TQuestFlag> QuestFlags(0, 24, 25, TQuestFlag());
bool QuestLinesChanged = false;
bool QuestFlagsChanged = false;

namespace {

uint64_t RecordCopies = 0;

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
  ++RecordCopies;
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
  ++RecordCopies;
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

uint64_t QuestRecordCopies() { return RecordCopies; }

namespace {

bool LessByName(const char* Left, const char* Right) { return CompareTextNoCase(Left, Right, QUEST_NAME_SIZE) < 0; }

// One of the two lists, sorted by name when it is read. An entry is added
// behind the others, or in the place of the one entry that counts as free
// (the last one added, when it was free itself), so that adding costs the
// same however long the list is; a read first sorts the entries added since
// the last read into the list, once, equal names keeping their order of
// arrival. An entry that the list has no room for is refused.
template <typename T>
class TNameOrderedList {
 public:
  TNameOrderedList(TGrowableArray<T>& _Entries, bool (*_IsFree)(const T&), int _Limit, const char* _LimitText)
      : Entries(_Entries), IsFree(_IsFree), Limit(_Limit), LimitText(_LimitText) {}

  void clear() {
    for (int i = Entries.min; i <= Entries.max; ++i) Entries.at(i).clear();
    Count = Sorted = 0;
    Free = -1;
  }

  void add(const T& Entry) {
    int i = Free;
    if (Free < Sorted) {
      // A free entry among the sorted ones leaves the list; the new one
      // goes behind the others.
      if (Free >= 0) remove(Free);
      if (Count >= Limit) throw TMyException(__FILE__, __LINE__, LimitText, "Limit", Limit, "", 0, "");
      i = Count++;
    }
    Entries.at(i) = Entry;
    Free = IsFree(Entry) ? i : -1;
  }

  // Sorts the entries added since the last read into the list.
  void settle() {
    if (Sorted == Count) return;
    std::vector<int> Added(static_cast<size_t>(Count - Sorted));
    std::iota(Added.begin(), Added.end(), Sorted);
    std::stable_sort(Added.begin(), Added.end(),
                     [this](int a, int b) { return LessByName(Entries.at(a).Name, Entries.at(b).Name); });
    std::vector<T> Merged;
    Merged.reserve(static_cast<size_t>(Count));
    int Old = 0;
    size_t New = 0;
    while (Old < Sorted || New < Added.size()) {
      const bool TakeNew =
          New < Added.size() && (Old == Sorted || LessByName(Entries.at(Added[New]).Name, Entries.at(Old).Name));
      Merged.push_back(Entries.at(TakeNew ? Added[New++] : Old++));
    }
    Free = -1;
    for (int i = 0; i < Count; ++i) {
      Entries.at(i) = Merged[static_cast<size_t>(i)];
      if (IsFree(Entries.at(i))) Free = i;
    }
    Sorted = Count;
  }

  // The number of the last entry in use whose Used is true, plus one.
  template <typename F>
  int countUpTo(F&& Used) {
    settle();
    for (int i = Count - 1; i >= 0; --i)
      if (Used(Entries.at(i))) return i + 1;
    return 0;
  }

 private:
  void remove(int i) {
    for (int k = i; k + 1 < Count; ++k) Entries.at(k) = Entries.at(k + 1);
    Entries.at(Count - 1).clear();
    --Count;
    if (i < Sorted) --Sorted;
  }

  TGrowableArray<T>& Entries;
  bool (*IsFree)(const T&);
  int Limit;
  const char* LimitText;
  int Count = 0;   // entries 0 .. Count - 1 are in use, those above are empty
  int Sorted = 0;  // entries 0 .. Sorted - 1 are in name order
  int Free = -1;   // the entry in use that counts as free, or -1
};

TNameOrderedList<TQuestLine> Lines(
    QuestLines, [](const TQuestLine& Line) { return Line.ID == 0; }, QUEST_LINES_LIMIT, "too many quest lines");
TNameOrderedList<TQuestFlag> Flags(
    QuestFlags, [](const TQuestFlag& Flag) { return Flag.isFree(); }, QUEST_FLAGS_LIMIT, "too many missions");

}  // namespace

// ---------------------------------------------------------------------------
// Quest lines.

void ClearQuestLines() {
  ORVEK_TRY {
    QuestLinesChanged = true;
    Lines.clear();
  }
  ORVEK_CATCH0()
}

void AddQuestLine(int ID, const char* Name, bool Completed) {
  ORVEK_TRY {
    QuestLinesChanged = true;
    TQuestLine Line;
    Line.assign(ID, Name, Completed);
    Lines.add(Line);
  }
  ORVEK_CATCH0()
}

int GetNumberOfQuestLines() {
  ORVEK_TRY {
    return Lines.countUpTo([](const TQuestLine& Line) { return Line.Name[0] != 0; });
  }
  ORVEK_CATCH0()
}

int GetQuestLineID(int QuestLineIndex) {
  ORVEK_TRY {
    QuestLinesChanged = false;
    Lines.settle();
    if (QuestLineIndex < QuestLines.min || QuestLineIndex > QuestLines.max) return 0;
    return QuestLines.at(QuestLineIndex).ID;
  }
  ORVEK_CATCH1(QuestLineIndex)
}

std::string GetQuestLineName(int QuestLineIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestLineIndex >= 0, QuestLineIndex);
    QuestLinesChanged = false;
    Lines.settle();
    if (QuestLineIndex > QuestLines.max) return std::string();
    return QuestLines.at(QuestLineIndex).Name;
  }
  ORVEK_CATCH1(QuestLineIndex)
}

bool IsQuestLineCompleted(int QuestLineIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestLineIndex >= 0, QuestLineIndex);
    QuestLinesChanged = false;
    Lines.settle();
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
    Flags.clear();
  }
  ORVEK_CATCH0()
}

void AddQuestFlag(const char* Name, const char* Description) {
  ORVEK_TRY {
    QuestFlagsChanged = true;
    TQuestFlag Flag;
    Flag.assign(Name, Description);
    Flags.add(Flag);
  }
  ORVEK_CATCH0()
}

int GetNumberOfQuestFlags() {
  ORVEK_TRY {
    return Flags.countUpTo([](const TQuestFlag& Flag) { return !Flag.isFree(); });
  }
  ORVEK_CATCH0()
}

TQuestFlag GetQuestFlag(int QuestFlagIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestFlagIndex >= 0, QuestFlagIndex);
    QuestFlagsChanged = false;
    Flags.settle();
    if (QuestFlagIndex > QuestFlags.max) return TQuestFlag();
    return QuestFlags.at(QuestFlagIndex);
  }
  ORVEK_CATCH1(QuestFlagIndex)
}

std::string GetQuestFlagDescription(int QuestFlagIndex) {
  ORVEK_TRY {
    ORVEK_CHECK1(QuestFlagIndex >= 0, QuestFlagIndex);
    QuestFlagsChanged = false;
    Flags.settle();
    if (QuestFlagIndex > QuestFlags.max) return std::string();
    return QuestFlags.at(QuestFlagIndex).Description;
  }
  ORVEK_CATCH1(QuestFlagIndex)
}

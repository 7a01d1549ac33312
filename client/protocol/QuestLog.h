// The quest log as the server last sent it: the quest lines and the missions
// of the quest line last requested, each list read in name order (equal names
// in their order of arrival), with a changed flag per list that the quest
// dialogs poll.
#pragma once

#include <cstdint>
#include <string>

#include "support/Container.h"

constexpr int QUEST_NAME_SIZE = 50;
constexpr int QUEST_DESCRIPTION_SIZE = 200;

struct TQuestLine {
  int32_t ID = 0;  // 0 marks a free entry
  char Name[QUEST_NAME_SIZE] = {};
  bool Completed = false;

  TQuestLine() = default;
  TQuestLine(const TQuestLine& QuestLine);
  TQuestLine& operator=(const TQuestLine& QuestLine);
  void clear();
  void assign(int32_t _ID, const char* _Name, bool _Completed);
};

struct TQuestFlag {
  char Name[QUEST_NAME_SIZE] = {};
  char Description[QUEST_DESCRIPTION_SIZE] = {};

  TQuestFlag() = default;
  TQuestFlag(const TQuestFlag& QuestFlag);
  TQuestFlag& operator=(const TQuestFlag& QuestFlag);
  void clear();
  void assign(const char* _Name, const char* _Description);
  bool isFree() const { return Name[0] == 0 && Description[0] == 0; }
};

// The most quest lines the log holds: as many as one answer can announce
// (a 16-bit count). The missions of the quest line last requested come in one
// answer of at most 255 (an 8-bit count). What lies beyond is refused.
constexpr int QUEST_LINES_LIMIT = 65535;
constexpr int QUEST_FLAGS_LIMIT = 255;

// Room for 25 entries at start, growing by 25 (or by half once larger). Both
// lists are read through the functions below, which give them in name order.
extern TGrowableArray<TQuestLine> QuestLines;
extern TGrowableArray<TQuestFlag> QuestFlags;
extern bool QuestLinesChanged;
extern bool QuestFlagsChanged;

void ClearQuestLines();
void AddQuestLine(int ID, const char* Name, bool Completed);
int GetNumberOfQuestLines();
int GetQuestLineID(int QuestLineIndex);
std::string GetQuestLineName(int QuestLineIndex);
bool IsQuestLineCompleted(int QuestLineIndex);

// The quest records copied since the program started: the work of adding
// lines and missions and of sorting them, which a test can count per line.
uint64_t QuestRecordCopies();

void ClearQuestFlags();
void AddQuestFlag(const char* Name, const char* Description);
int GetNumberOfQuestFlags();
TQuestFlag GetQuestFlag(int QuestFlagIndex);
std::string GetQuestFlagDescription(int QuestFlagIndex);

// Client commands that keep the game connection going and carry the
// player's reports: entering the world, logging out, the ping and its
// answer, the performance report, bug, crash and rule-violation reports,
// and the requests of the quest log and of one quest line.
#pragma once

#include <cstdint>

// Set while a quest-log request is unanswered; the quest-log packet clears it.
extern bool QuestLogRequestPending;
// The quest id of the last quest-line request, -1 when none.
extern int PendingQuestLine;

void SendEnterWorld();
void SendLogout();
void SendPing();
void SendPingBack();
// The two frame statistics of the map view and the surface's frame-rate limit.
void SendPerformanceReport(int FrameRateLimit);
// Category 0 (map) adds the position, 1 (typo) the two texts; 2 and 3 nothing.
void SendBugReport(int Category, const char* Comment, int X, int Y, int Z, const char* Text1, const char* Text2);
void SendErrorReport(const char* Title, const char* Date, const char* Lines, const char* Comment);
void SendRequestQuestLog();
void SendRequestQuestLine(int QuestID);

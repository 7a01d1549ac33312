// Talk boxes: the short-lived texts that the map view draws over a speaker
// (local talk, NPC answers, creature speech) or at fixed places of the view
// (private, gamemaster, admin, event and info messages). Ten fixed records;
// boxes of the same speaker or kind queue behind each other and count their
// time to live down on the timer tick. The map view places and draws the
// shown ones through the questions below; the change flag tells it when.
#pragma once

#include <cstdint>

#include "world/ObjectInstance.h"

constexpr int TALKBOXES = 10;
constexpr int TALKBOX_LINES = 15;
constexpr int TALKBOX_LINE_LENGTH = 40;  // with the terminator

enum ETalkboxState : int {
  TALKBOX_FREE = 0,
  TALKBOX_SHOWN = 1,     // the map view shows it
  TALKBOX_APPENDED = 2,  // waits behind a shown box and is shown when that one goes
};

struct TTalkbox {
  int State = TALKBOX_FREE;
  int Sequence = 0;    // TalkboxSequence when the box was filled; lower is older
  int TimeToLive = 0;  // milliseconds left
  int Mode = 0;
  int X = 0, Y = 0, Z = 0;  // the speaker's map position; unused for the screen modes
  int LineCount = 0;
  // For the modes with a header, line 0 is the header.
  char BoxLines[TALKBOX_LINES][TALKBOX_LINE_LENGTH] = {};
  // The placement that the map view stores and reads back: x, top y,
  // alignment and edge flags.
  int Rectangle[4] = {};
};

extern TTalkbox Talkboxes[TALKBOXES];
extern int TalkboxSequence;

// Fills a box over the speaker at (X, Y, Z), or for a private or gamemaster
// message at its place on the screen; returns its index, or -1 when the
// PrivateMessages setting keeps NPC and private talk off the map. Modes:
// say, whisper, yell, from NPC, private, gamemaster broadcast and message,
// animal low and loud.
int SetTalkbox(int Mode, const char* Speaker, int X, int Y, int Z, const char* Text);
// An info, event or admin message without speaker; a new info message
// removes the old ones. Returns the index.
int SetMessageTalkbox(int Mode, const char* Text);

// Position 0 to 9. A shown box hands over to the oldest box of its kind that
// waits behind it.
void DeleteTalkbox(int Position);
// The box with the lowest sequence, shown or waiting; nothing when all are
// free.
void DeleteOldestTalkbox();
// On every timer tick: the milliseconds since the previous call come off
// every box's time to live (the first call only notes the time); a box
// whose time has run out is deleted.
void UpdateTalkboxes();
// All ten free, the sequence back to 0.
void ClearTalkboxes();

// The map view's questions. Number counts the shown boxes in index order,
// from 1 to GetNumberOfTalkboxes().
int GetNumberOfTalkboxes();
TTalkbox* GetTalkbox(int Number);
int GetTalkboxMode(int Number);
// (0, 0, 0) for the screen modes.
void GetTalkboxPosition(int Number, int& X, int& Y, int& Z);
TRGBColor GetTalkboxColor(int Number);
int GetNumberOfTalkboxLines(int Number);
const char* GetTalkboxLine(int Number, int Line);
void SetTalkboxRectangle(int Number, int X, int Y, int Alignment, int Flags);
void GetTalkboxRectangle(int Number, int& X, int& Y, int& Alignment, int& Flags);

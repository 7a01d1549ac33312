// Map effects: graphical effects, animated texts and missiles, in a fixed pool
// of EFFECTS records. A record in use is linked into the doubly linked effect
// chain of the window field where it is shown. Effects read the animation
// clock of the current frame, never the system clock.
#pragma once

#include <cstdint>

#include "world/Animation.h"
#include "world/Map.h"

enum : int {
  EFFECT_FREE = 0,
  EFFECT_GRAPHICAL = 1,
  EFFECT_TEXT = 2,
  EFFECT_MISSILE = 3,
};

// Room of an animated text, terminator included.
constexpr int EFFECT_TEXT_SIZE = 10;
// 100 ms ticks after which an animated text ends.
constexpr int EFFECT_TEXT_TICKS = 10;

struct TEffect {
  int Status = EFFECT_FREE;
  int Type = 0;  // graphical effect: effect type
  // Animated text.
  int Color = 0;
  char Text[EFFECT_TEXT_SIZE] = {};
  int Counter = 0;
  // Missile.
  int MissileType = 0;
  int Direction = 0;
  int TargetX = 0, TargetY = 0, TargetZ = 0;
  int CurrentX = 0, CurrentY = 0;
  int OffsetX = 0, OffsetY = 0;  // pixels from the target field to the missile
  int64_t ArrivalTime = 0;       // animation clock at the end of the flight
  int TotalX = 0, TotalY = 0;    // whole distance in pixels per axis
  int Duration = 0;              // flight time in milliseconds
  // Chain of the field that shows the record.
  int PointNumber = 0;
  int Previous = -1, Next = -1;
  TAnimationRef Animation;  // graphical effect: its own animation, or none
};

// The pool: EFFECTS records, numbered 0 .. EFFECTS - 1.
TEffect* GetEffects();

// The one effect iteration of the program.
extern int EffectIteratorField;
extern int EffectIteratorCount;

int NewEffect(int iStatus, int rx, int ry, int rz, bool AtEnd);
void AddGraphicalEffect(int rx, int ry, int rz, int Type);
void AddAnimatedText(int rx, int ry, int rz, int Color, const char* Text);
void AddMissile(int sx, int sy, int sz, int tx, int ty, int tz, int Type);
void DeleteEffect(int Number);
void ProcessEffects(bool Graphical, bool Texts);
void MoveMissiles();

int GetFirstFieldEffect(int rx, int ry, int rz);
int GetNextFieldEffect();

int GetEffectStatus(int EffectNumber);
int GetGraphicalEffectType(int EffectNumber);
int GetGraphicalEffectPhase(int EffectNumber);
int GetTextEffectColor(int EffectNumber);
const char* GetTextEffectText(int EffectNumber);
int GetTextEffectCounter(int EffectNumber);
int GetMissileType(int EffectNumber);
int GetMissileDirection(int EffectNumber);
int GetMissileOffsetX(int EffectNumber);
int GetMissileOffsetY(int EffectNumber);

// The direction (0 north .. 7 north-west) and the flight time in
// milliseconds of a missile from window field (sx, sy) to (tx, ty).
int GetMissileDirectionOf(int sx, int sy, int tx, int ty);
int GetMissileDuration(int sx, int sy, int tx, int ty);

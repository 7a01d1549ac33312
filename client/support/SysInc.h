// Small system helpers shared by the whole client: the program's running
// time in milliseconds, the entry points that feed and draw the random
// generator, and the text clipboard with its shared text buffer.
#pragma once

#include <cstdint>

// The shared text buffer: holds the text of the last clipboard read. Created
// (with new[]) by GrowClipboardBuffer, freed by FreeClipboardBuffer; it only
// grows.
extern char* ClipboardBuffer;
extern uint32_t ClipboardBufferSize;

// The millisecond clock's value when the static objects were built. Under
// clocks installed since (a test's fake clock), the time at which their time
// began, so that every run of a clock starts the program anew.
uint64_t GetProgramStartTime();
// Milliseconds since the program start time, in 64 bits, so that the client
// runs on past 24.8 days. Throws TMyException "Orvek was running too long"
// only when the clock reads less than the start time.
int64_t GetElapsedMilliseconds();

// Adds the two lowest bytes of the system's millisecond timer to the random
// seed, the lowest first.
void SeedRandomWithTime();
// Adds the value's lowest byte to the random seed.
void AddRandomSeed(int Value);
// The random generator's next number.
uint32_t GetRandomNumber();

// Makes the shared text buffer at least Size bytes long, keeping its bytes.
void GrowClipboardBuffer(uint32_t Size);
// Frees the shared text buffer and sets it to null and 0 bytes.
void FreeClipboardBuffer();

// The clipboard's text in the shared text buffer, without carriage returns
// and, when LineFeedsToBlanks is set, with blanks for line feeds; always
// terminated. Null when the clipboard cannot be reached. Valid until the next
// call of GetClipboardText or GrowClipboardBuffer.
char* GetClipboardText(bool LineFeedsToBlanks);
// Puts the text on the clipboard, each line feed written as carriage return
// and line feed; true when that worked.
bool SetClipboardText(const char* Text);

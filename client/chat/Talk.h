// The talk module: the colours of the talk modes and the translation of the
// server's chat-message modes; the console filter list and the ignore, white
// and VIP-name lists with the ignore decision; the console lines and text
// buffers; the routing of every message into its buffer, the channel
// buffers and the record that carries a channel to the console; the status
// line; and the pacing of NPC answers into talk boxes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "protocol/TalkModes.h"
#include "support/Container.h"
#include "support/Singleton.h"
#include "world/ObjectInstance.h"

class CTextBuffer;

// ---------------------------------------------------------------------------
// Talk modes and colours.

// The talk mode of a chat-message mode received from the server (0 to 44).
// Modes 6 and 33 to 35 are channel messages when the console has a buffer
// for their channel (ChannelKnown), else info messages.
int MapReceivedTalkMode(bool ChannelKnown, int WireMode);

// The colour of console lines and talk boxes of a talk mode. Mode 0 fails
// with "none is talking", 25 with "something wrong is talking" and any other
// mode outside 1 to 24 with "something unknown is talking".
TRGBColor GetTalkModeColor(int Mode);

// ---------------------------------------------------------------------------
// Filters: the console filter list (which channel buffer receives what) and
// the ignore, white and VIP-name lists.

// Names are cut to 29 characters.
constexpr unsigned TALK_NAME_SIZE = 30;

struct TConsoleFilter {
  CTextBuffer* Target = nullptr;  // not owned; null in the three name lists
  char Name[32] = {};             // empty: any name
  int Mode = TALK_NONE;           // 0: any mode
  int Channel = -1;               // -1: any channel
  bool Permanent = false;

  // Whether a message of Mode from Name (null: none) in Channel falls under
  // the filter. Gamemaster modes never do; the player's talk to NPCs falls
  // under the NPC channel's filter.
  bool matches(int Mode, const char* Name, int Channel) const;
};

// A growable array of filter slots (empty slots hold null) that owns its
// entries. The used index range (min to max) only grows.
class TConsoleFilterList {
 public:
  TConsoleFilterList(int High, int Block) : Slots(0, High, Block, nullptr) {}
  ~TConsoleFilterList();
  TConsoleFilterList(const TConsoleFilterList&) = delete;
  TConsoleFilterList& operator=(const TConsoleFilterList&) = delete;

  int low() const { return Slots.min; }
  int high() const { return Slots.max; }
  TConsoleFilter* at(int Index) { return Slots.at(Index); }
  void set(int Index, TConsoleFilter* Entry) { Slots.at(Index) = Entry; }
  // Deletes the entry at Index and empties its slot.
  void remove(int Index);
  // Deletes every entry; the index range stays.
  void clear();
  // The allocated slots (for tests of the growth rule).
  int getSpace() const { return Slots.getSpace(); }

 private:
  TGrowableArray<TConsoleFilter*> Slots;
};

// Channel buffers (indices 0 to 4 at first, growing by 5), ignored names and
// modes, white-listed names, VIP names (0 to 9 at first, growing by 10).
extern TConsoleFilterList ConsoleFilterList;
extern TConsoleFilterList IgnoreList;
extern TConsoleFilterList WhiteList;
extern TConsoleFilterList VIPNameList;

// The ignore-list dialog's switches; InitTalk sets them to true, true, false.
extern bool IgnoreListActive;
extern bool WhiteListActive;
extern bool VIPsAllowed;

// The index of the first entry, from the lowest index in use up, that matches
// (Mode, Name, Channel); -1 when none.
int FindConsoleFilter(int Mode, const char* Name, int Channel, TConsoleFilterList& List);
// The index of the ConsoleFilterList entry whose Target is Buffer, -1 when
// none. A null Buffer fails.
int FindConsoleFilterByBuffer(const CTextBuffer* Buffer);
// A new entry in the first empty slot from the lowest index in use up, or
// behind the highest (the list grows). Returns its index.
int AddConsoleFilter(int Mode, const char* Name, int Channel, CTextBuffer* Target, TConsoleFilterList& List,
                     bool Permanent);

// The names texts of the ignore and white lists hand the names out one a
// line, so a name holding a line break cannot be told apart from two there:
// the lists hold such a name (for this run, it is ignored or allowed), but
// the texts leave it out, and so does the settings file written from them.
bool ListableName(const char* Name);
// Deletes the entries of List but those of names the names texts leave out:
// the ignore list dialog, which shows the texts and writes its lines back,
// keeps what it could not show.
void ClearListedNames(TConsoleFilterList& List);

// The ignore list. Adding an entry replaces the one for the same name (in any
// Latin-1 letter case) or the same mode.
void AddIgnoreEntry(int Mode, const char* Name, bool Permanent);
void AddToIgnoreList(const char* Name, bool Permanent);
// Ignores every message of Mode ("Ignore Yelling", "Ignore Private Messages").
void IgnoreMode(int Mode);
// The index of the entry removed, -1 when none.
int RemoveIgnoreEntry(int Mode, const char* Name);
int RemoveFromIgnoreList(const char* Name);
int UnignoreMode(int Mode);
bool IsModeIgnored(int Mode);
bool IsIgnoredPermanently(const char* Name);
// Every name of the list in index order (but those holding a line break),
// each followed by a line feed, in a new text the caller deletes with
// delete[]; null when the list is empty.
char* GetIgnoreListNames();
void ClearIgnoreList();

// The white list, which exempts names from the ignore list.
void AddToWhiteList(const char* Name, bool Permanent);
bool IsWhiteListedPermanently(const char* Name);
char* GetWhiteListNames();
void ClearWhiteList();

// The names of the VIP list, which the white list lets through when VIPs are
// allowed; never permanent.
void AddVIPName(const char* Name);
void RemoveVIPName(const char* Name);
void ClearVIPNameList();

// Whether incoming talk of Mode from Speaker is suppressed.
bool IsIgnored(int Mode, const char* Speaker);

// ---------------------------------------------------------------------------
// Console lines.

// Type bits of a line.
constexpr int TALKTYPE_REPORT_NAME = 0;       // the speaker may be reported
constexpr int TALKTYPE_REPORT_STATEMENT = 1;  // the statement may be reported

// The serial of the next console line made (1, 2, ...).
uint64_t NextTalkLineSerial();

// A console line's message holds at most as many characters as a received
// talk text (read into 4,096 bytes); a longer text is cut there.
constexpr size_t TALK_TEXT_LENGTH = 4095;

// One console line: the message, its mode, speaker and level, the time stamp
// and the server's statement id, with the display text built in front of
// the message in the line's own storage.
class TTalkLine {
 public:
  // A line without speaker; the time stamp is now plus DiffTime seconds.
  // Both constructors keep at most TALK_TEXT_LENGTH characters of Text.
  TTalkLine(uint32_t StatementID, int Mode, const char* Text, int DiffTime);
  // A line with speaker (cut to 29 characters) and level (0 or more).
  TTalkLine(uint32_t StatementID, int Mode, const char* Speaker, int SpeakerLevel, const char* Text);
  TTalkLine(const TTalkLine&) = delete;
  TTalkLine& operator=(const TTalkLine&) = delete;

  // The display text: time stamp, speaker, level text, ": " and message,
  // each part as the TimeStamps and Levels settings and the line ask;
  // rebuilt when those settings changed since it was last built.
  const char* getText();
  // TypeID 0 to 30.
  void setType(int TypeID);
  bool hasType(int TypeID) const;
  // The heap the line holds: the record and its character storage.
  size_t getSize() const { return sizeof(TTalkLine) + BufferSize; }

  // Tells this line from every other line of the run: a right click names
  // it, so that its menu finds it again or finds it gone.
  const uint64_t Serial = NextTalkLineSerial();
  uint32_t StatementID = 0;
  int Mode = TALK_NONE;
  char TimeStamp[8] = {};  // "hh:mm " in local time, or "??:?? "
  int TimeStampLength = 0;
  char Speaker[32] = {};  // empty: no speaker
  int SpeakerLength = 0;
  int SpeakerLevel = 0;
  // " [level]"; wide enough for any level a server can send.
  char SpeakerLevelText[16] = {};
  int SpeakerLevelTextLength = 0;
  // The prefix area for the display text, then the message and its zero.
  std::unique_ptr<char[]> Buffer;
  size_t BufferSize = 0;
  char* Line = nullptr;  // the display text, inside Buffer
  char* Text = nullptr;  // the message, inside Buffer
  bool RenderedTimeStamps = false;
  bool RenderedLevels = false;
  TTalkLine* previous = nullptr;
  TTalkLine* next = nullptr;
  uint32_t TypeMask = 0;
  // When the line went into its buffer, counted over all buffers (1, 2,
  // ...); 0 before. A buffer's lines are in this order, oldest first.
  uint64_t Sequence = 0;

 private:
  void build(uint32_t StatementID, int Mode, const char* Speaker, int SpeakerLevel, const char* Text, int DiffTime);
  void render();
};

// ---------------------------------------------------------------------------
// Text buffers: the lines of one console channel, oldest first.

// All text buffers together hold at most this many bytes of lines (records
// and characters). 16 MiB keep some 70 buffers full of ordinary chat (lines
// of 60 characters, 240 bytes), far more than a player keeps open, or almost
// four full of the longest lines a server can send (4.3 KB). An append that
// goes past it drops the oldest line of all buffers, from whichever buffer
// holds it.
constexpr size_t TEXT_BUFFER_BYTE_LIMIT = size_t{16} << 20;
// What the lines of all buffers hold now.
size_t GetTextBufferBytes();

// What a text view keeps of a buffer between its layouts (the wrapped
// lines); it lives and goes with the buffer.
class TTextBufferViewState {
 public:
  virtual ~TTextBufferViewState() = default;
};

class CTextBuffer {
 public:
  static constexpr int LINE_LIMIT = 1000;

  // Which bound a buffer's bytes fall under: received text shares
  // TEXT_BUFFER_BYTE_LIMIT; the player's own lines (the input history) are
  // bounded by their count alone, so that no flood of received text pushes
  // them out.
  enum class TByteBound { SHARED, OWN };

  // Mode is the receive and the send mode.
  explicit CTextBuffer(int Mode, TByteBound Bound = TByteBound::SHARED);
  virtual ~CTextBuffer();
  CTextBuffer(const CTextBuffer&) = delete;
  CTextBuffer& operator=(const CTextBuffer&) = delete;

  // Returns the flag and clears it.
  virtual bool fetchChanged();
  virtual bool fetchHighlight();
  virtual void setHighlight();
  // Private chat channels keep the flag; others answer true.
  virtual bool setJoined(bool Joined);
  virtual bool isJoined();
  virtual bool fetchJoinedChanged();
  // Takes the line; past LINE_LIMIT lines the oldest goes, and past
  // TEXT_BUFFER_BYTE_LIMIT the oldest lines of all buffers. A line that
  // goes from another buffer for the byte bound is no news there: it sets
  // that buffer's view flags, not Changed.
  virtual void appendLine(TTalkLine* Line);
  virtual void addText(int Mode, const char* Text, int DiffTime);
  virtual void removeLineAt(int LineNumber);
  virtual void removeLine(TTalkLine* Needle);
  // The "Local Chat" and the "Server Log" buffer.
  virtual bool isDefault();
  virtual bool isServerMessages();
  // Text typed in the buffer's tab goes out as local talk.
  virtual bool usesLocalTalk();
  virtual bool isPrivateChatChannel();
  virtual bool isOwnChannel();
  virtual void setOwnChannel(bool Own);
  virtual void setClosed(bool Closed);
  virtual bool isClosed();
  virtual int getReceiveMode();
  virtual int getSendMode();
  // The partner of a private conversation, else null.
  virtual const char* getAddressee();
  // The channel id; -1 for buffers of no channel.
  virtual int getChannelID();

  // Removes every line and clears Changed.
  void clear();
  // The line LineNumber steps after the first, which becomes the cursor;
  // null (and no cursor) on an empty buffer.
  TTalkLine* seekLine(int LineNumber);
  // Moves the cursor on and returns its line (null after the last).
  TTalkLine* nextLine();
  // Every display text, first to last, each followed by a line feed.
  void save(FILE* File);

  int ReceiveMode;
  int SendMode;
  bool Changed = true;
  bool Highlight = false;
  TTalkLine* first = nullptr;
  TTalkLine* last = nullptr;
  TTalkLine* cursor = nullptr;
  int LineCount = 0;
  int LineLimit = LINE_LIMIT;
  bool ShowServerMessages = false;
  bool WrapValid = true;
  bool ViewUpdate = true;
  bool Closed = false;
  bool OwnChannel = false;
  std::unique_ptr<TTextBufferViewState> ViewState;

 private:
  // Unlinks and frees one line; News sets Changed.
  void dropLine(TTalkLine* Needle, bool News);
  // Drops the oldest lines of all buffers while they hold more than the
  // byte bound; Kept (the line just appended) stays.
  void keepWithinByteLimit(const TTalkLine* Kept);

  // Every buffer that shares the byte bound.
  const bool SharesByteBound;
  CTextBuffer* PreviousBuffer = nullptr;
  CTextBuffer* NextBuffer = nullptr;
};

// A private conversation with one player.
class CTextBufferAddressee : public CTextBuffer {
 public:
  CTextBufferAddressee(int Mode, const char* Addressee);
  const char* getAddressee() override { return Addressee; }

  char Addressee[32] = {};
};

// A chat channel.
class CTextBufferChannel : public CTextBuffer {
 public:
  CTextBufferChannel(int Mode, int ChannelID);
  int getChannelID() override { return ChannelID; }

  int ChannelID;
};

// A private chat channel (ids 10 to 9999 and 20000 to 65533).
class CTextBufferPrivateChatChannel : public CTextBufferChannel {
 public:
  CTextBufferPrivateChatChannel(int Mode, int ChannelID) : CTextBufferChannel(Mode, ChannelID) {}
  bool setJoined(bool Joined) override;
  bool isJoined() override { return Joined; }
  bool fetchJoinedChanged() override;
  bool usesLocalTalk() override { return !Joined; }
  // Only ids 10 to 9999 count.
  bool isPrivateChatChannel() override { return ChannelID >= 10 && ChannelID <= 9999; }

  bool Joined = true;
  bool JoinedChanged = false;
};

// The NPC conversation: receives TALK_FROM_NPC, sends TALK_TO_NPC.
class CTextBufferNPCsChannel : public CTextBuffer {
 public:
  CTextBufferNPCsChannel();
  int getChannelID() override { return NPC_CHANNEL_ID; }
};

// ---------------------------------------------------------------------------
// Routing and channels.

// The "Local Chat" and "Server Log" buffers; made by InitTalk, null before it
// and after ExitTalk.
extern CTextBuffer* DefaultTextBuffer;
extern CTextBuffer* ServerMessagesTextBuffer;
// Set whenever console text is appended or cleared; the console clears it.
extern bool ConsoleChanged;
// Set when the options change how lines read (time stamps, levels): the
// console lays every buffer's text out again when it next draws, and clears
// it.
extern bool ConsoleRelayout;
// Elapsed milliseconds until which the console's ignore button flashes: a
// message of an ignored speaker was dropped.
extern int64_t IgnoreFlashUntil;

CTextBuffer* GetServerMessagesTextBuffer();
// One line into Target, reportable by the rules of local, channel and
// private talk; sets ConsoleChanged.
void AppendToTextBuffer(CTextBuffer* Target, uint32_t StatementID, const char* Text, int Mode, const char* Speaker,
                        int SpeakerLevel);
// Routes one message: server messages to the server log (and the buffers
// that show them), the rest by the console filters, last match winning.
// OfOthers marks a status message about another player.
void AddTextToConsole(uint32_t StatementID, const char* Text, int Mode, const char* Speaker, int SpeakerLevel,
                      int Channel, bool OfOthers);
// The player's own outgoing talk, as a TALK_OWN_MESSAGE line.
void EchoOwnTalk(const char* Speaker, int SpeakerLevel, const char* Text, int Mode, const char* Addressee, int Channel);
CTextBuffer* SelectConsoleBuffer(int Mode, const char* Name, int Channel);
// The console holds at most this many channel buffers (chat channels,
// private conversations and the NPC channel; the two standing buffers do not
// count).
constexpr int CHANNEL_BUFFER_LIMIT = 256;
bool ChannelBuffersFull();
// A new channel buffer with its filter entry; null when one exists already.
// Beyond CHANNEL_BUFFER_LIMIT it fails.
CTextBuffer* OpenChannelBuffer(int ReceiveMode, int SendMode, const char* Name, int Channel);
// Deletes a channel buffer and its filter entry; the standing buffers stay.
void CloseChannelBuffer(CTextBuffer* Buffer);
// Whether a channel buffer is the player's own private chat channel; its id.
bool FindOwnPrivateChannel(int* ChannelID);
void ClearConsoleBuffers();
void ClearTextBuffer(CTextBuffer* Buffer);
// "You are permanently ignoring players." in the server log when the ignore
// list holds a permanent name.
void ShowPermanentIgnoreNotice();

// Talk at start-up (switches, status line, talk boxes and new standing
// buffers), on entering the game (talk boxes, status line and standing
// buffers cleared) and at exit (name lists emptied, standing buffers gone).
void InitTalk();
// The status line (SetStatusMessage) and the server log become the text
// sink of the folders below (support/TextSink.h); InitTalk does this.
void RegisterTalkTextSink();
void ResetTalk();
void ExitTalk();

// An opened chat channel, from its packet to the console (the payload of
// MSG_OPEN_CHANNEL and MSG_OPEN_OWN_CHANNEL).
struct TChannelData {
  // A null buffer or an empty name fails.
  TChannelData(int ChannelID, const std::string& ChannelName, CTextBuffer* TextBuffer);
  virtual ~TChannelData() = default;
  // Index within the participants, else it fails.
  std::string getParticipant(int Index) const;

  int m_ChannelID;
  std::string m_ChannelName;
  std::vector<std::string> m_Participants;
  std::vector<std::string> m_InvitedPlayers;
  CTextBuffer* m_TextBuffer;  // not owned
};

// ---------------------------------------------------------------------------
// Status line: one text at the bottom of the map view for 50 timer ticks.

constexpr int STATUSMESSAGE_LENGTH = 512;
constexpr int STATUSMESSAGE_TICKS = 50;

extern char StatusMessageText[STATUSMESSAGE_LENGTH];
// Timer ticks for which the text stays visible; 0: hidden.
extern int StatusMessageTicks;

// Shows Text for 50 timer ticks; null hides the status line. A text of 512
// characters or more fails its check. Sets MapViewChanged.
void SetStatusMessage(const char* Text);
// On every 100 ms tick: the shown text loses one tick; when it runs out,
// MapViewChanged is set.
void TickStatusMessage();
// The text shown in the status line now (empty when none).
const char* GetStatusMessage();

// ---------------------------------------------------------------------------
// NPC answers: every statement goes into the NPC channel at once, and into a
// talk box over the NPC one after another, each held back for 4 seconds
// plus 15.625 ms a character of the one before, while the player stays
// within 3 fields of the NPC on its floor.

struct TMapPosition {
  int X = 0, Y = 0, Z = 0;
};

class TMessageBlock {
 public:
  // An answer holds at most this many statements; addTextToBlock fails
  // beyond them.
  static constexpr size_t STATEMENT_LIMIT = 256;

  TMessageBlock(const std::string& Speaker, TMapPosition Position);

  void addTextToBlock(const char* Text);
  // The GUI message MSG_NPC_MESSAGE_TICK: the next statement when its time
  // has come and the player is near, else the tick is posted again.
  void update();

  std::vector<std::string> Statements;
  std::string Speaker;
  int X, Y, Z;
  int TalkboxIndex = -1;
  int NextLine = 0;
  uint64_t NextTime = 0;  // on the timer clock

 private:
  void showNextLine();
};

// The timer clock of the NPC pacing: timer ticks times 100 ms.
uint64_t GetTalkTimerClock();
bool IsSpeakerNearPlayer(const char* Speaker);

class TMessageStorage : public TSingleton<TMessageStorage> {
 public:
  ~TMessageStorage() override = default;
  // A new answer; the talk box of the same NPC's previous answer goes.
  void startBlock(const char* Speaker, TMapPosition Position, const char* Text);
  // The current block when its speaker is exactly Speaker, else null.
  TMessageBlock* findBlock(const char* Speaker);
  TMessageBlock* getCurrentBlock() const { return CurrentBlock.get(); }

 private:
  std::unique_ptr<TMessageBlock> CurrentBlock;
};

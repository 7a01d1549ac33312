// The game server's packets that describe and change the world, and those
// of the connection phase: their types and receive functions. The packet
// dispatch reads the type byte and calls the function, which reads exactly
// the rest of its packet from the current frame. A receive function does not
// repair a disagreement between the packet and the client's picture of the
// world: it throws TMyException with a dump of the field or move.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum EServerPacketType : int {
  SPENDINGSTATEENTERED = 0x0A,
  SWORLDENTERED = 0x0F,
  SLOGINERROR = 0x14,
  SLOGINADVICE = 0x15,
  SLOGINWAIT = 0x16,
  SLOGINSUCCESS = 0x17,
  SPING = 0x1D,
  SPINGBACK = 0x1E,
  SLOGINCHALLENGE = 0x1F,
  SDEAD = 0x28,
  SFULLMAP = 0x64,
  STOPROW = 0x65,
  SRIGHTROW = 0x66,
  SBOTTOMROW = 0x67,
  SLEFTROW = 0x68,
  SFIELDDATA = 0x69,
  SCREATEONMAP = 0x6A,
  SCHANGEONMAP = 0x6B,
  SDELETEONMAP = 0x6C,
  SMOVECREATURE = 0x6D,
  SCONTAINER = 0x6E,
  SCLOSECONTAINER = 0x6F,
  SCREATEINCONTAINER = 0x70,
  SCHANGEINCONTAINER = 0x71,
  SDELETEINCONTAINER = 0x72,
  SSETINVENTORY = 0x78,
  SDELETEINVENTORY = 0x79,
  SNPCOFFER = 0x7A,
  SPLAYERGOODS = 0x7B,
  SCLOSENPCTRADE = 0x7C,
  SOWNOFFER = 0x7D,
  SCOUNTEROFFER = 0x7E,
  SCLOSETRADE = 0x7F,
  SAMBIENTE = 0x82,
  SGRAPHICALEFFECT = 0x83,
  SMISSILEEFFECT = 0x85,
  SCREATUREHEALTH = 0x8C,
  SCREATURELIGHT = 0x8D,
  SCREATUREOUTFIT = 0x8E,
  SCREATURESPEED = 0x8F,
  SCREATURESKULL = 0x90,
  SCREATUREPARTY = 0x91,
  SCREATUREUNPASS = 0x92,
  SCREATUREMARKS = 0x93,
  SCREATUREPVPHELPERS = 0x94,
  SCREATURETYPE = 0x95,
  SBLESSINGS = 0x9C,
  SSWITCHPRESET = 0x9D,
  SPREMIUMTRIGGER = 0x9E,
  SPLAYERDATABASIC = 0x9F,
  SPLAYERDATACURRENT = 0xA0,
  SPLAYERSKILLS = 0xA1,
  SPLAYERSTATE = 0xA2,
  SCLEARTARGET = 0xA3,
  SSPELLDELAY = 0xA4,
  SSPELLGROUPDELAY = 0xA5,
  SMULTIUSEDELAY = 0xA6,
  SSETTACTICS = 0xA7,
  SSETSTOREDEEPLINK = 0xA8,
  STALK = 0xAA,
  SCHANNELS = 0xAB,
  SOPENCHANNEL = 0xAC,
  SPRIVATECHANNEL = 0xAD,
  SOPENOWNCHANNEL = 0xB2,
  SCLOSECHANNEL = 0xB3,
  SMESSAGE = 0xB4,
  SSNAPBACK = 0xB5,
  SWAIT = 0xB6,
  SUNJUSTIFIEDPOINTS = 0xB7,
  SPVPSITUATIONS = 0xB8,
  STOPFLOOR = 0xBE,
  SBOTTOMFLOOR = 0xBF,
  SCHANNELEVENT = 0xF3,
};

// Thing markers of creature descriptions.
constexpr int UNKNOWNCREATURE = 0x61;
constexpr int OUTDATEDCREATURE = 0x62;
// (CREATURE, 0x63, is the creature object type of world/ObjectInstance.h.)

// ---------------------------------------------------------------------------
// Map packets.

// Fields the field reader still treats as empty without reading anything.
extern int FieldSkipCount;

// Returns the creature id read, or 0 when Marker is no creature marker. A
// window x of NO_FIELD names no field: the creature's position stays.
constexpr int NO_FIELD = 0xFFFF;
uint32_t ReadCreature(int Marker, int rx, int ry, int rz);
void ReadField(int rx, int ry, int rz);
void ReadMapArea(int xmin, int ymin, int xmax, int ymax);
// The 18 x 14 fields of one window floor.
void ReadFloor(int rz);

void ReceiveFullMap();
void ReceiveTopRow();
void ReceiveRightRow();
void ReceiveBottomRow();
void ReceiveLeftRow();
void ReceiveFieldData();

// ---------------------------------------------------------------------------
// Changes on the map.

void ReceiveCreateOnMap();
void ReceiveChangeOnMap();
void ReceiveDeleteOnMap();
void ReceiveMoveCreature();
void MoveCreatureFromField(int sx, int sy, int sz, int Position, int dx, int dy, int dz);
void MoveCreatureById(uint32_t CreatureID, int dx, int dy, int dz);

// ---------------------------------------------------------------------------
// Containers, inventory and trade.

// Both return the container id.
int ReceiveContainer();
int ReceiveCloseContainer();
void ReceiveContainerObject(int MessageType);
void ReceiveSetInventory();
void ReceiveDeleteInventory();
void ReceiveNpcOffer();
void ReceivePlayerGoods();
void ReceiveCloseNpcTrade();
void ReceiveOwnOffer();
void ReceiveCounterOffer();
void ReceiveCloseTrade();

// ---------------------------------------------------------------------------
// Game-login results and the connection phase.

void ReceivePendingStateEntered();
void ReceiveWorldEntered();
void ReceiveLoginError();
void ReceiveLoginAdvice();
void ReceiveLoginWait();
void ReceiveLoginSuccess();
void ReceivePing();
void ReceiveLoginChallenge(int& ChallengeValue, int& ChallengeByte);
void ReceiveDead();

// What the shell does on two of these packets, registered at start-up (each
// may be null): the login success names the active character ("" when there
// is none) for the frame's title; the world entered delays the console's tab
// activation while the game screen is shown.
struct TGameLoginHooks {
  void (*LoginSucceeded)(const char* CharacterName) = nullptr;
  void (*WorldEntered)() = nullptr;
};
void SetGameLoginHooks(const TGameLoginHooks& Hooks);

// What the packets make the game screen do, registered by the shell's main
// window (each may be null: then there is no screen to act on).
struct TPremiumTrigger;
struct TGameScreenHooks {
  // Whether the main window shows the game screen.
  bool (*GameScreenShown)() = nullptr;
  // The combat controls follow the expert PvP values; the unjustified points
  // window its points.
  void (*UpdateExpertPvPButtons)() = nullptr;
  void (*UpdateUnjustPointsWindow)() = nullptr;
  // The open Premium Features window shows these hints.
  void (*SetPremiumWindowFeatures)(const std::vector<const TPremiumTrigger*>& Features) = nullptr;
  // The store button (and the minimised Premium Features window) is
  // highlighted for Duration milliseconds.
  void (*StartPremiumWindowHighlight)(int64_t Duration) = nullptr;
};
extern TGameScreenHooks GameScreenHooks;

// The values of the last login success (until the next one).
struct TGameLoginValues {
  bool BugReportsAllowed = false;
  bool PvpFramesAllowed = false;
  bool ExpertPvpAllowed = false;
};
extern TGameLoginValues GameLoginValues;

// ---------------------------------------------------------------------------
// Effects and creature states.

void ReceiveAmbiente();
void ReceiveGraphicalEffect();
void ReceiveMissileEffect();
void ReceiveCreatureHealth();
void ReceiveCreatureLight();
void ReceiveCreatureOutfit();
void ReceiveCreatureSpeed();
void ReceiveCreatureSkull();
void ReceiveCreatureParty();
void ReceiveCreatureUnpass();
void ReceiveCreatureMarks();
void ReceiveCreaturePvpHelpers();
void ReceiveCreatureType();

// ---------------------------------------------------------------------------
// Walking corrections and floor changes.

// The snap-back repeat detector: the key of the last snap-back and how often
// it came again in a row.
struct TSnapBackKey {
  int x = 0, y = 0, z = 0;
  int Repeats = 0;
};
extern TSnapBackKey SnapBackKey;

void ReceiveSnapBack();
void ReceiveWait();
void ReceiveTopFloor();
void ReceiveBottomFloor();

// ---------------------------------------------------------------------------
// The server dialog.

// Posts the dialog and its end marker; a server dialog still open (its end
// marker first in the queue) is ended unanswered first.
void ReceiveShowModalDialog();

// ---------------------------------------------------------------------------
// The own character's data packets.

void ReceiveBlessings();
void ReceiveSwitchPreset();
void ReceivePremiumTrigger();
void ReceivePlayerDataBasic();
void ReceivePlayerDataCurrent();
void ReceivePlayerSkills();
void ReceivePlayerState();
void ReceiveClearTarget();
void ReceiveSpellDelay();
void ReceiveSpellGroupDelay();
void ReceiveMultiUseDelay();
void ReceiveSetTactics();
void ReceiveSetStoreDeepLink();
void ReceiveUnjustifiedPoints();
void ReceivePvpSituations();

// ---------------------------------------------------------------------------
// Talk, messages and channels.

// Chat-message modes as the server sends them (0 to 43); the four named ones
// are the client's own and are refused from the server.
enum EChatMessageMode : int {
  CHATMESSAGE_NONE = 0,
  CHATMESSAGE_PRIVATE_TO = 5,
  CHATMESSAGE_NPC_TO = 12,
  CHATMESSAGE_GAMEMASTER_PRIVATE_TO = 16,
  CHATMESSAGE_TUTORIAL_HINT = 40,
  CHATMESSAGE_BEYONDLAST = 44,
};

// Spoken and channel talk: a talk box, the console or the NPC answer.
void ReceiveTalk();
// A message without speaker: talk boxes, status line, animated numbers,
// console, the market's message box and the start area's tab.
void ReceiveMessage();
// The channel list for the channel dialog.
void ReceiveChannels();
void ReceiveOpenChannel();
void ReceiveOpenOwnChannel();
void ReceivePrivateChannel();
void ReceiveCloseChannel();
// A member entered or left a channel.
void ReceiveChannelEvent();
// The inviter or the channel owner named in a channel notice, else "".
std::string ParseChannelEventText(const std::string& Text);

// ---------------------------------------------------------------------------
// Texts, outfits, the VIP list, hints, automap marks and the quest log.

enum : int {
  SEDITTEXT = 0x96,
  SEDITLIST = 0x97,
  SSIMPLEEDITTEXT = 0xAE,
  SOUTFIT = 0xC8,
  SBUDDYDATA = 0xD2,
  SBUDDYSTATUSCHANGE = 0xD3,
  STUTORIALHINT = 0xDC,
  SAUTOMAPFLAG = 0xDD,
  SQUESTLOG = 0xF0,
  SQUESTLINE = 0xF1,
  SOBJECTINFO = 0xF4,
  SPLAYERINVENTORY = 0xF5,
};

// A marker the server adds makes the automap window highlight its markers
// this long.
constexpr int64_t AUTOMAP_HIGHLIGHT_MS = 10000;

void ReceiveEditText();
void ReceiveEditList();
void ReceiveSimpleEditText();
void ReceiveOutfit();
void ReceiveBuddyData();
void ReceiveBuddyStatusChange();
void ReceiveTutorialHint();
void ReceiveAutomapFlag();
// Both end the pending request whether or not the packet could be read: a
// failure ends the connection, and a request left pending would block every
// later one.
void ReceiveQuestLog();
void ReceiveQuestLine();

// The object names (read and dropped) and the item counts of the character.
void ReceiveObjectInfo();
void ReceivePlayerInventory();

// ---------------------------------------------------------------------------
// The market.

enum : int {
  SMARKETENTER = 0xF6,
  SMARKETLEAVE = 0xF7,
  SMARKETDETAIL = 0xF8,
  SMARKETBROWSE = 0xF9,
};

// The balance, the active offers and the depot items; the browse dialog is
// queued when no market dialog is open.
void ReceiveMarketEnter();
// Empties the offer lists and ends an open market dialog.
void ReceiveMarketLeave();
// The detail lines and both sides' statistics of one object type.
void ReceiveMarketDetail();
// Offers of the history (request 0xFFFF), of the own offers (0xFFFE) or of
// an object type.
void ReceiveMarketBrowse();

// ---------------------------------------------------------------------------
// The store.

// The balance and the category tree; then the store dialog is queued. A
// subcategory of a parent that is no top-level category is an error, and
// the old tree stays.
void ReceivePremiumShop();
// A category's offers; a packet without visible offers changes nothing.
void ReceivePremiumShopOffers();
void ReceiveTransactionHistory();
void ReceiveShopSuccess();
void ReceiveCreditBalance();
void ReceiveShopError();
// Service type 1 only.
void ReceiveRequestPurchaseData();
void ReceiveUpdatingBalance();

// ---------------------------------------------------------------------------
// Prey, imbuing and the player's resources.

enum : int {
  SIGNOREDFLAGS = 0x19,
  SPREYFREEREROLLTIME = 0xE6,
  SPREYTIMELEFT = 0xE7,
  SPREYDATA = 0xE8,
  SPREYREROLLPRICE = 0xE9,
  SIMBUINGDATA = 0xEB,
  SCLOSEIMBUINGWINDOW = 0xEC,
  SIMBUINGORPREYMESSAGE = 0xED,
  SRESOURCEBALANCE = 0xEE,
};

struct TPreyMonster;
struct TImbuement;

// The first letter of each word of a prey monster's name in upper case
// (a to z and the Latin-1 small letters; 0xF7 is no letter).
std::string CapitalisePreyName(std::string Name);
TPreyMonster ReadPreyMonster();
TImbuement ReadImbuement();

void ReceiveIgnoredFlags();
void ReceivePreyFreeRerollTime();
void ReceivePreyTimeLeft();
// The slot's state in the prey store, then its free reroll time; the slot
// counts as received once the whole packet is read.
void ReceivePreyData();
void ReceivePreyRerollPrice();
// The imbuing store gets the data once the packet is read whole; the
// imbuing dialog is queued only when no modal window is open.
void ReceiveImbuingData();
void ReceiveCloseImbuingWindow();
void ReceiveImbuingOrPreyMessage();
void ReceiveResourceBalance();

// The game server's side of the game protocol, written from the wire format
// alone: the encodings of objects, creatures and map fields, and builders of
// the server packets that the loopback game server and the protocol tests
// send. It knows object types only through the test support's own model of
// "Orvek.dat" (tools/datfile), never through the client.
//
// Every builder returns one packet: its type byte and its fields. Several
// packets may go into one frame back to back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Compiler.h"
#include "tools/datfile/DatWriter.h"

namespace tools::game {

using TBytes = std::vector<uint8_t>;

// Map window size and the reference field of the player in it.
constexpr int MAP_X = 18;
constexpr int MAP_Y = 14;
constexpr int MAP_FLOORS = 8;
constexpr int PLAYER_RX = 8;
constexpr int PLAYER_RY = 6;

// Thing markers.
constexpr uint16_t UNKNOWN_CREATURE = 0x61;
constexpr uint16_t OUTDATED_CREATURE = 0x62;
constexpr uint16_t KNOWN_CREATURE = 0x63;
// Value of a field's end marker; the low byte counts following empty fields.
constexpr uint16_t FIELD_END = 0xFF00;
// An x of 0xFFFF names a creature by its id instead of a field.
constexpr uint16_t BY_ID = 0xFFFF;

// Server packet types.
enum : uint8_t {
  PENDING_STATE_ENTERED = 0x0A,
  WORLD_ENTERED = 0x0F,
  LOGIN_ERROR = 0x14,
  LOGIN_ADVICE = 0x15,
  LOGIN_WAIT = 0x16,
  LOGIN_SUCCESS = 0x17,
  PING = 0x1D,
  PING_BACK = 0x1E,
  LOGIN_CHALLENGE = 0x1F,
  DEAD = 0x28,
  FULL_MAP = 0x64,
  TOP_ROW = 0x65,
  RIGHT_ROW = 0x66,
  BOTTOM_ROW = 0x67,
  LEFT_ROW = 0x68,
  FIELD_DATA = 0x69,
  CREATE_ON_MAP = 0x6A,
  CHANGE_ON_MAP = 0x6B,
  DELETE_ON_MAP = 0x6C,
  MOVE_CREATURE = 0x6D,
  CONTAINER = 0x6E,
  CLOSE_CONTAINER = 0x6F,
  CREATE_IN_CONTAINER = 0x70,
  CHANGE_IN_CONTAINER = 0x71,
  DELETE_IN_CONTAINER = 0x72,
  SET_INVENTORY = 0x78,
  DELETE_INVENTORY = 0x79,
  NPC_OFFER = 0x7A,
  PLAYER_GOODS = 0x7B,
  CLOSE_NPC_TRADE = 0x7C,
  OWN_OFFER = 0x7D,
  COUNTER_OFFER = 0x7E,
  CLOSE_TRADE = 0x7F,
  AMBIENTE = 0x82,
  GRAPHICAL_EFFECT = 0x83,
  MISSILE_EFFECT = 0x85,
  CREATURE_HEALTH = 0x8C,
  CREATURE_LIGHT = 0x8D,
  CREATURE_OUTFIT = 0x8E,
  CREATURE_SPEED = 0x8F,
  CREATURE_SKULL = 0x90,
  CREATURE_PARTY = 0x91,
  CREATURE_UNPASS = 0x92,
  CREATURE_MARKS = 0x93,
  CREATURE_PVP_HELPERS = 0x94,
  CREATURE_TYPE = 0x95,
  SNAP_BACK = 0xB5,
  WAIT = 0xB6,
  TOP_FLOOR = 0xBE,
  BOTTOM_FLOOR = 0xBF,
};

// What the encoder needs of the object types: which carry a count or fluid
// byte and which an animation phase byte.
class TTypeTable {
 public:
  TTypeTable() = default;
  explicit TTypeTable(const tools::dat::File& File);
  // The test world of tools/datfile.
  static TTypeTable TestWorld();

  bool Known(int Type) const;
  // CUMULATIVE, LIQUIDCONTAINER or LIQUIDPOOL.
  bool HasData(int Type) const;
  // More than one phase in frame group 0.
  bool HasPhase(int Type) const;
  int Phases(int Type) const;
  bool IsBank(int Type) const;
  uint16_t GroundSpeed(int Type) const;
  // BLOCKWALK: a creature cannot step onto a field that holds it.
  bool BlocksWalk(int Type) const;
  // The stack class: bit 3 BANK, bit 2 STACKCLASS1, bit 1 STACKCLASS2, bit 0
  // STACKCLASS3; 0 for plain objects.
  int StackClass(int Type) const;

 private:
  struct TInfo {
    bool Data = false;
    int Phases = 1;
    bool Bank = false;
    uint16_t Speed = 0;
    int Class = 0;
    bool Blocks = false;
  };
  std::vector<TInfo> Types;  // index Type - 100
};

struct TPosition {
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Z = 0;
  auto operator<=>(const TPosition&) const = default;
};

// An object as a thing: its type and details. Data and Phase are written only
// when the type carries them.
struct TObjectThing {
  uint16_t Type = 0;
  uint8_t Mark = 255;
  uint8_t Data = 0;
  uint8_t Phase = 255;
};

struct TOutfit {
  uint16_t Type = 0;
  uint8_t Head = 0, Body = 0, Legs = 0, Feet = 0, Addons = 0;  // Type != 0
  uint16_t ObjectType = 0;                                     // Type == 0
  uint16_t Mount = 0;
};

// A creature description in one of its three forms: UNKNOWN_CREATURE carries
// everything, OUTDATED_CREATURE all but the forget id, the unused byte, the
// name and the guild emblem, KNOWN_CREATURE the id, direction and unpassable
// flag only.
//
// GCC 12 follows this struct's move constructor on a thing that holds an
// object (the variant's other alternative) and reports its fields, every
// one of which has an initialiser, as maybe uninitialised wherever such a
// thing is moved: a false -Wmaybe-uninitialized, silenced here once.
ORVEK_GCC_IGNORE("-Wmaybe-uninitialized")
struct TCreatureThing {
  uint16_t Form = UNKNOWN_CREATURE;
  uint32_t ForgetId = 0;
  uint32_t Id = 0;
  uint8_t Unused = 0;
  std::string Name;
  uint8_t Health = 100;
  uint8_t Direction = 2;
  TOutfit Outfit;
  uint8_t LightBrightness = 0;
  uint8_t LightColor = 0;
  uint16_t Speed = 220;
  uint8_t Skull = 0;
  uint8_t Party = 0;
  uint8_t Guild = 0;
  uint8_t CreatureType = 0;
  uint8_t Speech = 0;
  uint8_t Mark = 255;
  uint16_t PvpHelper = 0;
  uint8_t Unpassable = 1;
};
ORVEK_GCC_RESTORE

using TThing = std::variant<TObjectThing, TCreatureThing>;

TObjectThing Object(uint16_t Type, uint8_t Data = 0);
TCreatureThing NewCreature(uint32_t Id, const std::string& Name, uint16_t OutfitType = 1, uint32_t ForgetId = 0);
TCreatureThing OutdatedCreature(uint32_t Id, uint16_t OutfitType = 1);
TCreatureThing KnownCreature(uint32_t Id, uint8_t Direction = 2, uint8_t Unpassable = 1);

// One field: a header value (read and not used by the client) and its things
// in stack order from the bottom.
struct TField {
  uint16_t Header = 0;
  std::vector<TThing> Things;
  bool Empty() const { return Things.empty(); }
};

// Puts a thing where the server's stack order puts a new thing: by its stack
// class (ground first, then the three classes), a new object before the
// first object of its class, a new creature behind the creatures of the
// plain class. Returns its stack position.
size_t AddThing(TField& Field, const TThing& Thing, const TTypeTable& Types);

// The server's world: fields by world position; absent fields are empty.
class TWorldMap {
 public:
  TField& At(TPosition Position) { return Fields[Position]; }
  const TField* Find(TPosition Position) const;
  void Set(TPosition Position, TField Field) { Fields[Position] = std::move(Field); }
  void Clear(TPosition Position) { Fields.erase(Position); }
  size_t Size() const { return Fields.size(); }

 private:
  std::map<TPosition, TField> Fields;
};

// The window floor of the player's world floor: 7 - z above ground, 2 below.
int PlayerWindowZ(int PlayerZ);
// The window floors read for a player on world floor PlayerZ, in reading order.
std::vector<int> ReadFloors(int PlayerZ);
// World position of window field (rx, ry, rz) for a player at Player.
TPosition WindowToWorld(TPosition Player, int RX, int RY, int RZ);
// Window field of a world position; false when it lies outside the window.
bool WorldToWindow(TPosition Player, TPosition Position, int* RX, int* RY, int* RZ);

void PutPosition(TBytes& Out, TPosition Position);
// An object: its type and the details its type carries.
void PutObject(TBytes& Out, const TObjectThing& Object, const TTypeTable& Types);
// A creature: marker and description.
void PutCreature(TBytes& Out, const TCreatureThing& Creature);
void PutThing(TBytes& Out, const TThing& Thing, const TTypeTable& Types);

// Field descriptions of a sequence of fields in reading order, each non-empty
// field as its header and things, each run of empty fields as end markers
// whose counts cover up to 256 fields each.
void PutFields(TBytes& Out, const std::vector<const TField*>& Fields, const TTypeTable& Types);
// The fields of the window rectangle xmin..xmax by ymin..ymax (inclusive) on
// every floor the player sees, in the client's reading order; empty runs go
// on across floors.
void PutMapArea(TBytes& Out, const TWorldMap& Map, TPosition Player, int XMin, int YMin, int XMax, int YMax,
                const TTypeTable& Types);
// The fields of window floors, each floor closed on its own (no run reaches
// into the next floor).
void PutFloors(TBytes& Out, const TWorldMap& Map, TPosition Player, const std::vector<int>& WindowFloors,
               const TTypeTable& Types);

// The decimal of the wire: u8 decimal places and u32 value + 2147483647.
void PutDecimal(TBytes& Out, uint8_t Places, int64_t ScaledValue);

// ---------------------------------------------------------------------------
// Connection-phase packets.
TBytes LoginChallenge(uint32_t Value, uint8_t Byte);
struct TLoginSuccess {
  uint32_t PlayerId = 0x10000001;
  uint16_t Beat = 50;
  uint8_t Places = 3;
  int64_t M = 857360, A = 261290, K = -4795010;  // scaled by 10^Places
  uint8_t BugReports = 1;
  uint8_t PvpFrames = 1;
  uint8_t ExpertPvp = 0;
  std::string StoreImageBase = "http://127.0.0.1/store/";
  uint16_t CoinStep = 25;
};
TBytes LoginSuccess(const TLoginSuccess& Values);
TBytes LoginError(const std::string& Text);
TBytes LoginAdvice(const std::string& Text);
TBytes LoginWait(const std::string& Text, uint8_t Seconds);
TBytes PendingStateEntered();
TBytes WorldEntered();
TBytes Ping();
TBytes PingBack();
TBytes Dead(uint8_t Reason, std::optional<uint8_t> Penalty = std::nullopt);

// Map packets. The row packets take the player position after the move.
TBytes FullMap(const TWorldMap& Map, TPosition Player, const TTypeTable& Types);
TBytes TopRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types);
TBytes RightRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types);
TBytes BottomRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types);
TBytes LeftRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types);
TBytes FieldData(TPosition Position, const TField& Field, const TTypeTable& Types);
// The floor changes; they take the player position after the move.
TBytes TopFloor(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types);
TBytes BottomFloor(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types);

// Changes on the map.
TBytes CreateOnMap(TPosition Position, uint8_t StackPosition, const TThing& Thing, const TTypeTable& Types);
TBytes ChangeOnMap(TPosition Position, uint8_t StackPosition, const TThing& Thing, const TTypeTable& Types);
TBytes ChangeOnMapById(uint32_t Id, const TCreatureThing& Creature);
TBytes DeleteOnMap(TPosition Position, uint8_t StackPosition);
TBytes DeleteOnMapById(uint32_t Id);
TBytes MoveCreature(TPosition From, uint8_t StackPosition, TPosition To);
TBytes MoveCreatureById(uint32_t Id, TPosition To);

// Containers, inventory and trade.
struct TContainerPacket {
  uint8_t Id = 0;
  TObjectThing Icon;
  std::string Name;
  uint8_t SlotsPerPage = 20;
  uint8_t HasParent = 0;
  uint8_t AcceptsDrops = 1;
  uint8_t Pagination = 0;
  uint16_t Total = 0;
  uint16_t FirstIndex = 0;
  std::vector<TObjectThing> Objects;
};
TBytes Container(const TContainerPacket& Packet, const TTypeTable& Types);
TBytes CloseContainer(uint8_t Id);
// Type CREATE_IN_CONTAINER, CHANGE_IN_CONTAINER or DELETE_IN_CONTAINER; no
// object writes the type 0.
TBytes ContainerObject(uint8_t Type, uint8_t Id, uint16_t Index, const std::optional<TObjectThing>& Object,
                       const TTypeTable& Types);
TBytes SetInventory(uint8_t Position, const TObjectThing& Object, const TTypeTable& Types);
TBytes DeleteInventory(uint8_t Position);
struct TWare {
  uint16_t Type = 0;
  uint8_t Data = 0;
  std::string Name;
  uint32_t Weight = 0;
  uint32_t BuyPrice = 0;
  uint32_t SellPrice = 0;
};
TBytes NpcOffer(const std::string& Name, const std::vector<TWare>& Wares);
TBytes PlayerGoods(uint64_t Money, const std::vector<std::pair<uint16_t, uint8_t>>& Goods);
TBytes CloseNpcTrade();
TBytes OwnOffer(const std::string& Partner, const std::vector<TObjectThing>& Objects, const TTypeTable& Types);
TBytes CounterOffer(const std::string& Partner, const std::vector<TObjectThing>& Objects, const TTypeTable& Types);
TBytes CloseTrade();

// Effects and creature states.
TBytes Ambiente(uint8_t Intensity, uint8_t Color);
TBytes GraphicalEffect(TPosition Position, uint8_t Effect);
TBytes MissileEffect(TPosition From, TPosition To, uint8_t Missile);
TBytes CreatureHealth(uint32_t Id, uint8_t Health);
TBytes CreatureLight(uint32_t Id, uint8_t Intensity, uint8_t Color);
TBytes CreatureOutfit(uint32_t Id, const TOutfit& Outfit);
TBytes CreatureSpeed(uint32_t Id, uint16_t BaseSpeed, uint16_t Speed);
TBytes CreatureSkull(uint32_t Id, uint8_t Skull);
TBytes CreatureParty(uint32_t Id, uint8_t Party);
TBytes CreatureUnpass(uint32_t Id, uint8_t Unpassable);
TBytes CreatureMarks(uint32_t Id, uint8_t Kind, uint8_t Color);
TBytes CreaturePvpHelpers(uint32_t Id, uint16_t Value);
TBytes CreatureType(uint32_t Id, uint8_t Type);

// Walking corrections.
TBytes SnapBack(uint8_t Direction);
TBytes Wait(uint16_t Milliseconds);

// The server dialog (packet 0xFA).
constexpr uint8_t SHOW_MODAL_DIALOG = 0xFA;
struct TServerDialog {
  uint32_t Id = 0;
  std::string Title;
  std::string Message;
  std::vector<std::pair<std::string, uint8_t>> Buttons;
  std::vector<std::pair<std::string, uint8_t>> Choices;
  uint8_t EscapeButton = 0;
  uint8_t EnterButton = 0;
  uint8_t Priority = 0;
};
TBytes ShowModalDialog(const TServerDialog& Dialog);

// Talk, messages and channels.
enum : uint8_t {
  TALK = 0xAA,
  CHANNELS = 0xAB,
  OPEN_CHANNEL = 0xAC,
  PRIVATE_CHANNEL = 0xAD,
  OPEN_OWN_CHANNEL = 0xB2,
  CLOSE_CHANNEL = 0xB3,
  MESSAGE = 0xB4,
  CHANNEL_EVENT = 0xF3,
};
// Spoken or channel talk. The chat-message code decides which of position
// and channel go on the wire: a position for codes 1, 2, 3, 9, 10, 36 and 37,
// the channel for 7, 8 and 14, neither for the others.
struct TTalk {
  uint32_t Statement = 0;
  std::string Speaker;
  uint16_t Level = 0;
  uint8_t Code = 1;
  TPosition Position;
  uint16_t Channel = 0;
  std::string Text;
};
TBytes Talk(const TTalk& Talk);
// A message without speaker. Codes 23 to 29 and 43 carry a position and a
// value with its colour, codes 23, 24 and 27 a second value and colour;
// codes 6 and 33 to 35 carry the channel.
struct TMessage {
  uint8_t Code = 22;
  TPosition Position;
  uint32_t Value = 0;
  uint8_t Color = 0;
  uint32_t SecondValue = 0;
  uint8_t SecondColor = 0;
  uint16_t Channel = 0;
  std::string Text;
};
TBytes Message(const TMessage& Message);
// A message the client shows in the status line only (code 21).
TBytes StatusLine(const std::string& Text);
// The channel list: (id, name) each.
TBytes Channels(const std::vector<std::pair<uint16_t, std::string>>& List);
// OPEN_CHANNEL or OPEN_OWN_CHANNEL.
TBytes OpenChannel(uint8_t Type, uint16_t Id, const std::string& Name, const std::vector<std::string>& Participants,
                   const std::vector<std::string>& Invited);
TBytes PrivateChannel(const std::string& Partner);
TBytes CloseChannel(uint16_t Id);
// Event 0 entered, 1 left, 2 to 4 without effect.
TBytes ChannelEvent(uint16_t Id, const std::string& Player, uint8_t Event);

// The store (packets 0xFB to 0xFE, 0xDF, 0xE0, 0xE1 and 0xF2).
constexpr uint8_t PREMIUM_SHOP = 0xFB;
constexpr uint8_t PREMIUM_SHOP_OFFERS = 0xFC;
constexpr uint8_t TRANSACTION_HISTORY = 0xFD;
constexpr uint8_t SHOP_SUCCESS = 0xFE;
constexpr uint8_t CREDIT_BALANCE = 0xDF;
constexpr uint8_t SHOP_ERROR = 0xE0;
constexpr uint8_t REQUEST_PURCHASE_DATA = 0xE1;
constexpr uint8_t UPDATING_BALANCE = 0xF2;

// Both balances; none: the balance flag 0.
struct TShopBalance {
  uint32_t Total = 0;
  uint32_t Transferable = 0;
};
struct TShopCategory {
  std::string Name;
  std::string Description;
  uint8_t State = 0;
  std::vector<std::string> Icons;
  std::string Parent;  // empty: top level
};
struct TShopProduct {
  std::string Name;
  std::string Description;
  std::vector<std::string> Icons;
  std::string Extra;
};
struct TShopOffer {
  uint32_t Id = 0;
  std::string Name;
  std::string Description;
  uint32_t Price = 0;
  uint8_t Badge = 0;  // 2: the sale fields follow
  uint32_t SaleEnd = 0;
  uint32_t OriginalPrice = 0;
  uint8_t Availability = 0;  // 0 available, 1 not (a reason follows), 2 hidden
  std::string Reason;
  std::vector<std::string> Icons;
  std::vector<TShopProduct> Products;
};
struct TShopHistoryEntry {
  uint32_t Time = 0;
  uint8_t Kind = 0;
  uint32_t Amount = 0;
  std::string Description;
};
TBytes PremiumShop(const std::optional<TShopBalance>& Balance, const std::vector<TShopCategory>& Categories);
TBytes PremiumShopOffers(const std::string& Category, const std::vector<TShopOffer>& Offers);
TBytes TransactionHistory(uint32_t Page, uint32_t PageCount, const std::vector<TShopHistoryEntry>& Entries);
TBytes ShopSuccess(uint8_t Kind, const std::string& Message, TShopBalance Balance);
TBytes CreditBalance(const std::optional<TShopBalance>& Balance);
TBytes ShopError(uint8_t Kind, const std::string& Message);
TBytes RequestPurchaseData(uint32_t OfferId, uint8_t ServiceType);
TBytes UpdatingBalance(uint8_t State);

// Texts, outfits, the VIP list, hints, automap marks, the quest log and the
// item lists.
enum : uint8_t {
  EDIT_TEXT = 0x96,
  EDIT_LIST = 0x97,
  SIMPLE_EDIT_TEXT = 0xAE,
  OUTFIT_CHOICE = 0xC8,
  BUDDY_DATA = 0xD2,
  BUDDY_STATUS_CHANGE = 0xD3,
  TUTORIAL_HINT = 0xDC,
  AUTOMAP_FLAG = 0xDD,
  QUEST_LOG = 0xF0,
  QUEST_LINE = 0xF1,
  OBJECT_INFO = 0xF4,
  PLAYER_INVENTORY = 0xF5,
};
// The readable object's type and details come from Object.
TBytes EditText(uint32_t TextId, const TObjectThing& Object, uint16_t MaxLength, const std::string& Text,
                const std::string& Author, const std::string& Date, const TTypeTable& Types);
TBytes EditList(uint8_t ListType, uint32_t Id, const std::string& Text);
TBytes SimpleEditText(const std::string& Text);
struct TOutfitChoice {
  uint16_t Type = 0;
  uint8_t Head = 0, Primary = 0, Secondary = 0, Detail = 0, Addons = 0;
  uint16_t Mount = 0;
  struct TOffer {
    uint16_t Type = 0;
    std::string Name;
    uint8_t Addons = 0;  // outfits only
  };
  std::vector<TOffer> Outfits;
  std::vector<TOffer> Mounts;
};
TBytes OutfitChoice(const TOutfitChoice& Choice);
struct TBuddy {
  uint32_t Id = 0;
  std::string Name;
  std::string Description;
  uint32_t Icon = 0;
  uint8_t Notify = 0;
  uint8_t State = 0;
};
TBytes BuddyData(const TBuddy& Buddy);
TBytes BuddyStatusChange(uint32_t Id, uint8_t State);
TBytes TutorialHint(uint8_t Hint);
TBytes AutomapFlag(TPosition Position, uint8_t Icon, const std::string& Text);
struct TQuest {
  uint16_t Id = 0;
  std::string Name;
  uint8_t Completed = 0;
};
TBytes QuestLog(const std::vector<TQuest>& Quests);
// (mission name, description) each.
TBytes QuestLine(uint16_t Id, const std::vector<std::pair<std::string, std::string>>& Missions);
struct TObjectName {
  uint16_t Type = 0;
  uint8_t Data = 0;
  std::string Name;
};
TBytes ObjectInfo(const std::vector<TObjectName>& Names);
struct TItemCount {
  uint16_t Type = 0;
  uint8_t Data = 0;
  uint16_t Amount = 0;
};
TBytes PlayerInventory(const std::vector<TItemCount>& Items);

// The market.
enum : uint8_t {
  MARKET_ENTER = 0xF6,
  MARKET_LEAVE = 0xF7,
  MARKET_DETAIL = 0xF8,
  MARKET_BROWSE = 0xF9,
};
// The browse request values of the own history and the own offers.
constexpr uint16_t MARKET_REQUEST_HISTORY = 0xFFFF;
constexpr uint16_t MARKET_REQUEST_OWN_OFFERS = 0xFFFE;
struct TDepotCount {
  uint16_t Type = 0;
  uint16_t Amount = 0;
};
TBytes MarketEnter(uint64_t Gold, uint8_t ActiveOffers, const std::vector<TDepotCount>& Depot);
TBytes MarketLeave();
// One side's statistics record.
struct TMarketRecord {
  uint32_t Transactions = 0;
  uint32_t TotalPrice = 0;
  uint32_t HighestPrice = 0;
  uint32_t LowestPrice = 0;
};
// Details: the 16 values in the wire's order ("Armor" to "Imbuement
// Slots"); fewer are filled with empty values.
TBytes MarketDetail(uint16_t Type, const std::vector<std::string>& Details, const std::vector<TMarketRecord>& Buy,
                    const std::vector<TMarketRecord>& Sell);
struct TMarketOfferWire {
  uint32_t Timestamp = 0;
  uint16_t Counter = 0;
  uint16_t Type = 0;  // history and own offers only
  uint16_t Amount = 0;
  uint32_t Price = 0;
  uint8_t State = 0;   // history only
  std::string Trader;  // browsed offers only
};
// The fields each offer carries follow from Request.
TBytes MarketBrowse(uint16_t Request, const std::vector<TMarketOfferWire>& Buy,
                    const std::vector<TMarketOfferWire>& Sell);

}  // namespace tools::game

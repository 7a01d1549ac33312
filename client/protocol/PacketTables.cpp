/*
 * Finds the handler of a packet by its type number, with separate tables for the login and the
 * game phase. Two constant lists are checked for duplicates and expanded into 256-slot arrays at
 * compile time, and the live tables start as copies of these arrays. The setters change only the
 * live tables, which are what the dispatch functions read. The questions about a game packet's
 * name or whether it is known are answered from the constant arrays, so replacing a handler does
 * not alter them.
 */
#include "protocol/PacketTables.h"

#include <array>
#include <cstddef>

#include "protocol/GamePackets.h"
#include "protocol/LoginPackets.h"
#include "support/MyException.h"

namespace {

// One slot for each value that a type byte can have, 0 to 255.
constexpr int PACKET_TYPES = 256;
using TTable = std::array<TPacketHandler, PACKET_TYPES>;

// Adapts a receive function without parameters to the handler signature. The function is a
// template argument, so each use is an ordinary function whose address fits in a constant table;
// the type is dropped because such a function serves one packet.
template <void (*Receive)()>
void Plain(int) {
  Receive();
}

// What these receive functions return serves the controller's steps alone.
void Container(int) { ReceiveContainer(); }
void CloseContainer(int) { ReceiveCloseContainer(); }
// The two values are output parameters that the receive function needs, and they are discarded
// here. A handler that wants them has to take over the slot and call the receive function itself.
void LoginChallenge(int) {
  int ChallengeValue = 0;
  int ChallengeByte = 0;
  ReceiveLoginChallenge(ChallengeValue, ChallengeByte);
}
// The ping's answer has no receive function: only the liveness check before
// the dispatch reacts to it.
void PingBack(int) {}

// Has no name field, since the name look-up covers the game phase alone.
struct TLoginPacket {
  int Type;
  TPacketHandler Receive;
};

struct TGamePacket {
  int Type;
  const char* Name;  // null: no name of its own
  TPacketHandler Receive;
};

// Entries may stand in any order, as each is placed by its number. A type that is not listed keeps
// a null slot, and dispatching it throws until a handler is set.
constexpr TLoginPacket LoginPackets[] = {
    {SLOGINSERVERERROR, Plain<ReceiveLoginServerError>},
    {SLOGINERRORMESSAGE, Plain<ReceiveLoginErrorMessage>},
    {SPERFORMANCEREPORTFLAG, Plain<ReceivePerformanceReportFlag>},
    {SLOGININFORMATIONREQUEST, Plain<ReceiveLoginInformationRequest>},
    {SMESSAGEOFTHEDAY, Plain<ReceiveMessageOfTheDay>},
    {SSURVEYINVITATION, Plain<ReceiveSurveyInvitation>},
    {SPATCHFILEBEGIN, Plain<ReceivePatchFileBegin>},
    {SPATCHFILEBEGINBACKUP, Plain<ReceivePatchFileBeginBackup>},
    // SPATCHDATA takes the signatures of the data files: the controller
    // enters its handler.
    {SSESSIONKEY, Plain<ReceiveSessionKey>},
    {SCHARACTERLIST, Plain<ReceiveCharacterList>},
};

constexpr TGamePacket GamePackets[] = {
    {10, "SPENDINGSTATEENTERED", Plain<ReceivePendingStateEntered>},
    {15, "SWORLDENTERED", Plain<ReceiveWorldEntered>},
    {20, "SLOGINERROR", Plain<ReceiveLoginError>},
    {21, "SLOGINADVICE", Plain<ReceiveLoginAdvice>},
    {22, "SLOGINWAIT", Plain<ReceiveLoginWait>},
    {23, "SLOGINSUCCESS", Plain<ReceiveLoginSuccess>},
    {25, nullptr, Plain<ReceiveIgnoredFlags>},
    {29, "SPING", Plain<ReceivePing>},
    {30, "SPINGBACK", PingBack},
    {31, "SLOGINCHALLENGE", LoginChallenge},
    {40, "SDEAD", Plain<ReceiveDead>},
    {100, "SFULLMAP", Plain<ReceiveFullMap>},
    {101, "STOPROW", Plain<ReceiveTopRow>},
    {102, "SRIGHTROW", Plain<ReceiveRightRow>},
    {103, "SBOTTOMROW", Plain<ReceiveBottomRow>},
    {104, "SLEFTROW", Plain<ReceiveLeftRow>},
    {105, "SFIELDDATA", Plain<ReceiveFieldData>},
    {106, "SCREATEONMAP", Plain<ReceiveCreateOnMap>},
    {107, "SCHANGEONMAP", Plain<ReceiveChangeOnMap>},
    {108, "SDELETEONMAP", Plain<ReceiveDeleteOnMap>},
    {109, "SMOVECREATURE", Plain<ReceiveMoveCreature>},
    {110, "SCONTAINER", Container},
    {111, "SCLOSECONTAINER", CloseContainer},
    {112, "SCREATEINCONTAINER", ReceiveContainerObject},
    {113, "SCHANGEINCONTAINER", ReceiveContainerObject},
    {114, "SDELETEINCONTAINER", ReceiveContainerObject},
    {120, "SSETINVENTORY", Plain<ReceiveSetInventory>},
    {121, "SDELETEINVENTORY", Plain<ReceiveDeleteInventory>},
    {122, "SNPCOFFER", Plain<ReceiveNpcOffer>},
    {123, "SPLAYERGOODS", Plain<ReceivePlayerGoods>},
    {124, "SCLOSENPCTRADE", Plain<ReceiveCloseNpcTrade>},
    {125, "SOWNOFFER", Plain<ReceiveOwnOffer>},
    {126, "SCOUNTEROFFER", Plain<ReceiveCounterOffer>},
    {127, "SCLOSETRADE", Plain<ReceiveCloseTrade>},
    {130, "SAMBIENTE", Plain<ReceiveAmbiente>},
    {131, "SGRAPHICALEFFECT", Plain<ReceiveGraphicalEffect>},
    {133, "SMISSILEEFFECT", Plain<ReceiveMissileEffect>},
    {140, "SCREATUREHEALTH", Plain<ReceiveCreatureHealth>},
    {141, "SCREATURELIGHT", Plain<ReceiveCreatureLight>},
    {142, "SCREATUREOUTFIT", Plain<ReceiveCreatureOutfit>},
    {143, "SCREATURESPEED", Plain<ReceiveCreatureSpeed>},
    {144, "SCREATURESKULL", Plain<ReceiveCreatureSkull>},
    {145, "SCREATUREPARTY", Plain<ReceiveCreatureParty>},
    {146, "SCREATUREUNPASS", Plain<ReceiveCreatureUnpass>},
    {147, "SCREATUREMARKS", Plain<ReceiveCreatureMarks>},
    {148, "SCREATUREPVPHELPERS", Plain<ReceiveCreaturePvpHelpers>},
    {149, "SCREATURETYPE", Plain<ReceiveCreatureType>},
    {150, "SEDITTEXT", Plain<ReceiveEditText>},
    {151, "SEDITLIST", Plain<ReceiveEditList>},
    {156, "SBLESSINGS", Plain<ReceiveBlessings>},
    {157, "SSWITCHPRESET", Plain<ReceiveSwitchPreset>},
    {158, "SPREMIUMTRIGGER", Plain<ReceivePremiumTrigger>},
    {159, "SPLAYERDATABASIC", Plain<ReceivePlayerDataBasic>},
    {160, "SPLAYERDATACURRENT", Plain<ReceivePlayerDataCurrent>},
    {161, "SPLAYERSKILLS", Plain<ReceivePlayerSkills>},
    {162, "SPLAYERSTATE", Plain<ReceivePlayerState>},
    {163, "SCLEARTARGET", Plain<ReceiveClearTarget>},
    {164, "SSPELLDELAY", Plain<ReceiveSpellDelay>},
    {165, "SSPELLGROUPDELAY", Plain<ReceiveSpellGroupDelay>},
    {166, "SMULTIUSEDELAY", Plain<ReceiveMultiUseDelay>},
    {167, "SSETTACTICS", Plain<ReceiveSetTactics>},
    {168, "SSETSTOREDEEPLINK", Plain<ReceiveSetStoreDeepLink>},
    {170, "STALK", Plain<ReceiveTalk>},
    {171, "SCHANNELS", Plain<ReceiveChannels>},
    {172, "SOPENCHANNEL", Plain<ReceiveOpenChannel>},
    {173, "SPRIVATECHANNEL", Plain<ReceivePrivateChannel>},
    {174, nullptr, Plain<ReceiveSimpleEditText>},
    {178, "SOPENOWNCHANNEL", Plain<ReceiveOpenOwnChannel>},
    {179, "SCLOSECHANNEL", Plain<ReceiveCloseChannel>},
    {180, "SMESSAGE", Plain<ReceiveMessage>},
    {181, "SSNAPBACK", Plain<ReceiveSnapBack>},
    {182, "SWAIT", Plain<ReceiveWait>},
    {183, "SUNJUSTIFIEDPOINTS", Plain<ReceiveUnjustifiedPoints>},
    {184, "SPVPSITUATIONS", Plain<ReceivePvpSituations>},
    {190, "STOPFLOOR", Plain<ReceiveTopFloor>},
    {191, "SBOTTOMFLOOR", Plain<ReceiveBottomFloor>},
    {200, "SOUTFIT", Plain<ReceiveOutfit>},
    {210, "SBUDDYDATA", Plain<ReceiveBuddyData>},
    {211, "SBUDDYSTATUSCHANGE", Plain<ReceiveBuddyStatusChange>},
    {220, "STUTORIALHINT", Plain<ReceiveTutorialHint>},
    {221, "SAUTOMAPFLAG", Plain<ReceiveAutomapFlag>},
    {223, "SCREDITBALANCE", Plain<ReceiveCreditBalance>},
    {224, "SSHOPERROR", Plain<ReceiveShopError>},
    {225, "SREQUESTPURCHASEDATA", Plain<ReceiveRequestPurchaseData>},
    {230, nullptr, Plain<ReceivePreyFreeRerollTime>},
    {231, nullptr, Plain<ReceivePreyTimeLeft>},
    {232, nullptr, Plain<ReceivePreyData>},
    {233, nullptr, Plain<ReceivePreyRerollPrice>},
    {235, nullptr, Plain<ReceiveImbuingData>},
    {236, nullptr, Plain<ReceiveCloseImbuingWindow>},
    {237, nullptr, Plain<ReceiveImbuingOrPreyMessage>},
    {238, nullptr, Plain<ReceiveResourceBalance>},
    {240, "SQUESTLOG", Plain<ReceiveQuestLog>},
    {241, "SQUESTLINE", Plain<ReceiveQuestLine>},
    {242, "SUPDATINGBALANCE", Plain<ReceiveUpdatingBalance>},
    {243, "SCHANNELEVENT", Plain<ReceiveChannelEvent>},
    {244, "SOBJECTINFO", Plain<ReceiveObjectInfo>},
    {245, "SPLAYERINVENTORY", Plain<ReceivePlayerInventory>},
    {246, "SMARKETENTER", Plain<ReceiveMarketEnter>},
    {247, "SMARKETLEAVE", Plain<ReceiveMarketLeave>},
    {248, "SMARKETDETAIL", Plain<ReceiveMarketDetail>},
    {249, "SMARKETBROWSE", Plain<ReceiveMarketBrowse>},
    {250, "SSHOWMODALDIALOG", Plain<ReceiveShowModalDialog>},
    {251, "SPREMIUMSHOP", Plain<ReceivePremiumShop>},
    {252, "SPREMIUMSHOPOFFERS", Plain<ReceivePremiumShopOffers>},
    {253, "STRANSACTIONHISTORY", Plain<ReceiveTransactionHistory>},
    {254, "SSHOPSUCCESS", Plain<ReceiveShopSuccess>},
};

template <typename Packet, size_t Count>
constexpr TTable TableOf(const Packet (&Packets)[Count]) {
  // The empty braces set all slots to null, which is how an unlisted type is recognised later. If
  // two entries had the same type, the later one would silently win; the Distinct assertions below
  // rule that out.
  TTable Table{};
  for (const Packet& P : Packets) Table[static_cast<size_t>(P.Type)] = P.Receive;
  return Table;
}

// A listed packet without a name and a type that is not listed both end up as null here and cannot
// be told apart by name.
template <size_t Count>
constexpr std::array<const char*, PACKET_TYPES> NamesOf(const TGamePacket (&Packets)[Count]) {
  std::array<const char*, PACKET_TYPES> Names{};
  for (const TGamePacket& P : Packets) Names[static_cast<size_t>(P.Type)] = P.Name;
  return Names;
}

// Each type in its own slot, once.
template <typename Packet, size_t Count>
constexpr bool Distinct(const Packet (&Packets)[Count]) {
  std::array<bool, PACKET_TYPES> Seen{};
  for (const Packet& P : Packets) {
    // The range is tested first, so that Seen is never indexed outside its slots; a type of -1
    // would turn into a huge index after the cast. A second entry with the same number finds its
    // flag set and gives false.
    if (P.Type < 0 || P.Type >= PACKET_TYPES || Seen[static_cast<size_t>(P.Type)]) return false;
    Seen[static_cast<size_t>(P.Type)] = true;
  }
  return true;
}
// Each list is checked on its own, because the phases may use the same number: 20 is valid in
// both. A clash within one list stops the build.
static_assert(Distinct(LoginPackets));
static_assert(Distinct(GamePackets));

constexpr TTable LOGIN_RECEIVE = TableOf(LoginPackets);
constexpr TTable GAME_RECEIVE = TableOf(GamePackets);
constexpr std::array<const char*, PACKET_TYPES> GAME_NAMES = NamesOf(GamePackets);

// Writable copies, which the setters change. They are initialised at compile time, so they are
// complete before any code runs, and no later start-up step can overwrite a handler that was set
// early.
constinit TTable LoginTable = LOGIN_RECEIVE;
constinit TTable GameTable = GAME_RECEIVE;

// The entry of Type in Table; empty outside the slots.
template <typename Entry>
Entry SlotOf(const std::array<Entry, PACKET_TYPES>& Table, int Type) {
  // Serves handlers and names alike: Entry{} is a null pointer for both. Testing the range before
  // the cast makes -1 and 256 give null instead of reading outside the array.
  return In(Type, 0, PACKET_TYPES - 1) ? Table[static_cast<size_t>(Type)] : Entry{};
}

}  // namespace

// A type outside the slots fails the check here, whereas a look-up answers null, since there is no
// slot to write to. Passing null as the handler makes the type unknown to the login phase.
void SetLoginPacketHandler(int Type, TPacketHandler Handler) {
  ORVEK_CHECK1(In(Type, 0, PACKET_TYPES - 1), Type);
  LoginTable[static_cast<size_t>(Type)] = Handler;
}

// The new handler replaces the old one completely and stays until the next call for the same type.
// Code that wants to extend the old handler must fetch it with GetGamePacketHandler first and call
// it itself.
void SetGamePacketHandler(int Type, TPacketHandler Handler) {
  ORVEK_CHECK1(In(Type, 0, PACKET_TYPES - 1), Type);
  GameTable[static_cast<size_t>(Type)] = Handler;
}

// Reads the live table, so it returns a handler set at run time as well as an initial one.
TPacketHandler GetGamePacketHandler(int Type) { return SlotOf(GameTable, Type); }

void DispatchLoginPacket(int Type) {
  // The pointer is copied before the call, so a handler may replace its own slot while it runs;
  // the change counts from the next packet.
  const TPacketHandler Handler = SlotOf(LoginTable, Type);
  if (Handler == nullptr)
    throw TMyException(__FILE__, __LINE__, "unknown packet type during login", "Type", Type, "", 0, "");
  Handler(Type);
}

void DispatchGamePacket(int Type) {
  // The look-up stands outside the guarded call, so an unknown type is reported directly, as in
  // "unknown packet type during game (Type = 26)". Only errors from the handler itself are
  // wrapped.
  const TPacketHandler Handler = SlotOf(GameTable, Type);
  if (Handler == nullptr)
    throw TMyException(__FILE__, __LINE__, "unknown packet type during game", "Type", Type, "", 0, "");
  // An error raised while reading gets the type added on its way out: a cut-short packet 140 is
  // reported as "exception occurred (Type = 140), reason:" followed by the cause.
  ORVEK_TRY { Handler(Type); }
  ORVEK_CATCH1(Type)
}

// Never returns null, so the result can go straight into a message. It is no test for a known
// type, because 25 has a handler and still gives the unknown text; IsGamePacketType answers that
// question.
const char* GetPacketTypeName(int Type) {
  const char* Name = SlotOf(GAME_NAMES, Type);
  return Name != nullptr ? Name : "unknown packet type during game";
}

// Looks at the constant table, not the live one. A type that only received a handler through
// SetGamePacketHandler still gives false, and a listed type whose slot was set to null still gives
// true.
bool IsGamePacketType(int Type) { return SlotOf(GAME_RECEIVE, Type) != nullptr; }

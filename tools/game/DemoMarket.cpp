/*
 * Adds the market's object types to the test world and runs a market on one character's money.
 * Answer decodes a command and passes it to a method that returns the packets to send. Accept,
 * Create and Cancel change the offer lists, the depot counts and the sheet's money together, then
 * report the new state. Offers holds what others trade, Own what the player has open and History
 * what is over; a cancelled offer moves from Own to History. Furnish has to run before a use of
 * the stand can be recognised, because it records the stand's position.
 */
#include "tools/game/DemoMarket.h"

#include <algorithm>

#include "tools/datfile/TestWorld.h"

namespace tools::game {

namespace {

namespace m = demo_market;
namespace dat = tools::dat;

constexpr uint8_t MARKET_MESSAGE_CODE = 42;
// In seconds, the unit in which the offers' timestamps are counted from Now.
constexpr uint32_t DAY = 24 * 3600;

// Gives the entry a group in any case, which DemoWorldTypes relies on when it alters Groups[0] of
// the filler.
dat::Entry Plain(std::vector<dat::Flag> Flags = {}) {
  dat::Entry E;
  E.Flags = std::move(Flags);
  E.Groups.push_back(dat::SimpleGroup());
  return E;
}

// Professions is a mask with one bit for each vocation number: 1 << 1 marks the sword for knights,
// 1 << 3 the wand for sorcerers. Slot 0 is a real clothes slot, used by the axe, so -1 stands for
// no clothes flag.
dat::Entry Market(uint16_t Category, int Id, const char* Name, uint16_t Professions = 0, uint16_t Level = 0,
                  int ClothSlot = -1, bool Stackable = false) {
  std::vector<dat::Flag> Flags;
  if (Stackable) Flags.push_back(dat::MakeFlag(dat::FLAG_CUMULATIVE));
  if (ClothSlot >= 0) Flags.push_back(dat::MakeFlag(dat::FLAG_CLOTHES, {static_cast<uint16_t>(ClothSlot)}));
  Flags.push_back(dat::MakeMarket(Category, static_cast<uint16_t>(Id), 0, Name, Professions, Level));
  return Plain(std::move(Flags));
}

// Supplies the names in the market entries as well as those in the messages, so the two agree.
const char* NameOf(int Type) {
  switch (Type) {
    case m::Sword: return "Knight Sword";
    case m::Axe: return "Battle Axe";
    case m::Helmet: return "Iron Helmet";
    case m::Potion: return "Health Potion";
    case m::Wand: return "Wand of Embers";
    case m::Armor: return "Chain Armor";
    case m::Coins: return "Orvek Coin";
    case dat::world::Arrow: return "arrow";
    case dat::world::Backpack: return "backpack";
    case dat::world::Rope: return "rope";
    default: return "object";
  }
}

// Puts a comma wherever the number of digits still to come is a multiple of three: 12000 has three
// left at i = 2 and becomes 12,000. The test on i keeps a comma from leading a number such as 900.
std::string Group(uint64_t Value) {
  std::string Digits = std::to_string(Value), Out;
  for (size_t i = 0; i < Digits.size(); ++i) {
    if (i > 0 && (Digits.size() - i) % 3 == 0) Out += ',';
    Out += Digits[i];
  }
  return Out;
}

}  // namespace

dat::File DemoWorldTypes() {
  dat::File F = dat::world::BuildTestWorld();
  // The ids after the test world's last one.
  F.Objects.resize(static_cast<size_t>(dat::world::HighestObject - 99));
  // An object's id is its index plus 100, so the pushes take the ids that follow HighestObject one
  // by one. Their order has to match the demo_market constants, or a constant would point at
  // another type's entry.
  F.Objects.push_back(Plain({dat::MakeFlag(dat::FLAG_CONTAINER), dat::MakeFlag(dat::FLAG_UNMOVABLE)}));  // depot
  F.Objects.push_back(Plain({dat::MakeFlag(dat::FLAG_UNMOVABLE), dat::MakeFlag(dat::FLAG_BLOCKWALK)}));  // stand
  F.Objects.push_back(Market(20, m::Sword, NameOf(m::Sword), 1 << 1, 8, 6));
  F.Objects.push_back(Market(17, m::Axe, NameOf(m::Axe), 0, 0, 0));
  F.Objects.push_back(Market(7, m::Helmet, NameOf(m::Helmet), 0, 0, 1));
  F.Objects.push_back(Market(10, m::Potion, NameOf(m::Potion), 0, 0, -1, true));
  F.Objects.push_back(Market(21, m::Wand, NameOf(m::Wand), 1 << 3, 20, 6));
  F.Objects.push_back(Market(1, m::Armor, NameOf(m::Armor), 0, 0, 4));
  // Fillers without sprites up to the coins.
  dat::Entry Filler = Plain();
  Filler.Groups[0].Sprites = {0};
  // Leaves 22018 entries, the ids 100 to 22117, so that the next push gets the id of Coins, 22118.
  F.Objects.resize(static_cast<size_t>(m::Coins - 100), Filler);
  F.Objects.push_back(Market(23, m::Coins, NameOf(m::Coins), 0, 0, -1, true));
  return F;
}

// Sheet is kept as a reference, so it has to outlive the market, and what is paid here is gone for
// everything else that uses the same sheet.
TDemoMarket::TDemoMarket(uint32_t _Now, TDemoCharacter& _Sheet) : Now(_Now), Sheet(_Sheet) {
  DepotItems = {{m::Sword, 2}, {m::Potion, 150}, {m::Helmet, 1}, {dat::world::Rope, 3}};
  const struct {
    int Type;
    bool Buy;
    uint16_t Amount;
    uint32_t Price;
    const char* Trader;
  } Seed[] = {
      {m::Sword, false, 1, 4500, "Tamo"},      {m::Sword, false, 2, 5200, "Elwin"}, {m::Sword, false, 1, 9000, "Grut"},
      {m::Sword, true, 3, 3800, "Elwin"},      {m::Sword, true, 1, 2500, "Tamo"},   {m::Potion, false, 100, 48, "Mira"},
      {m::Potion, true, 500, 40, "Grut"},      {m::Axe, false, 1, 12000, "Tamo"},   {m::Helmet, true, 2, 800, "Elwin"},
      {m::Coins, false, 250, 95, "Elwin"},     {m::Coins, true, 100, 80, "Tamo"},   {m::Wand, false, 1, 15000, "Grut"},
      {dat::world::Rope, true, 10, 40, "Mira"}};
  for (const auto& S : Seed) {
    TOffer O;
    // NextCounter is read here before the next line raises it. The first offer has counter 1 and
    // ends seven days and 60 seconds after Now, the second a minute later.
    O.Timestamp = Now + 7 * DAY + NextCounter * 60;
    O.Counter = NextCounter++;
    O.Type = S.Type;
    O.Amount = S.Amount;
    O.Price = S.Price;
    O.Buy = S.Buy;
    O.Trader = S.Trader;
    Offers.push_back(O);
  }
  TOffer Old;
  Old.Timestamp = Now - 3 * DAY;
  Old.Counter = NextCounter++;
  Old.Type = m::Potion;
  Old.Amount = 20;
  Old.Price = 45;
  Old.State = 3;
  History.push_back(Old);
  // The same object serves for the second entry, so a field that is not set again would carry over
  // from the potion offer.
  Old.Timestamp = Now - 2 * DAY;
  Old.Counter = NextCounter++;
  Old.Type = m::Helmet;
  Old.Amount = 1;
  Old.Price = 900;
  Old.Buy = true;
  Old.State = 2;
  History.push_back(Old);
}

void TDemoMarket::Furnish(TWorldMap& World, TPosition Player) {
  const TPosition DepotPosition{uint16_t(Player.X + 2), uint16_t(Player.Y - 1), Player.Z};
  StandPosition = TPosition{uint16_t(Player.X + 2), Player.Y, Player.Z};
  World.At(DepotPosition).Things.push_back(Object(m::Depot));
  World.At(StandPosition).Things.push_back(Object(m::Stand));
}

TBytes TDemoMarket::Text(const std::string& Line) {
  TMessage Message;
  Message.Code = MARKET_MESSAGE_CODE;
  Message.Text = Line;
  return tools::game::Message(Message);
}

// Packets must not be empty, since end() - 1 is where each balance goes in. Inserting before the
// last packet every time keeps the order: browse, enter, message becomes browse, enter, bank,
// gold, message.
std::vector<TBytes> TDemoMarket::WithBalances(std::vector<TBytes> Packets) const {
  for (TBytes& Balance : Sheet.Balances()) Packets.insert(Packets.end() - 1, std::move(Balance));
  return Packets;
}

TBytes TDemoMarket::Enter() const {
  std::vector<TDepotCount> Depot;
  // Accept and Create look counts up with operator[], which leaves a zero entry for a type the
  // player does not own; such entries are passed over.
  for (const auto& [Type, Amount] : DepotItems)
    if (Amount > 0) Depot.push_back({static_cast<uint16_t>(Type), Amount});
  // The cap makes the count fit its byte and equals the limit that Create sets on open offers.
  return MarketEnter(Sheet.Money(), static_cast<uint8_t>(std::min<size_t>(Own.size(), 100)), Depot);
}

TBytes TDemoMarket::Browse(uint16_t Request) const {
  std::vector<TMarketOfferWire> Buy, Sell;
  const auto Wire = [](const TOffer& O) {
    return TMarketOfferWire{O.Timestamp, O.Counter, static_cast<uint16_t>(O.Type), O.Amount, O.Price,
                            O.State,     O.Trader};
  };
  const std::vector<TOffer>& Source = Request == MARKET_REQUEST_HISTORY      ? History
                                      : Request == MARKET_REQUEST_OWN_OFFERS ? Own
                                                                             : Offers;
  for (const TOffer& O : Source) {
    // A request below MARKET_REQUEST_OWN_OFFERS is an object type and filters the list; from that
    // value on the list goes out whole. At the start, a request for the sword finds three sell and
    // two buy offers.
    if (Request < MARKET_REQUEST_OWN_OFFERS && O.Type != Request) continue;
    (O.Buy ? Buy : Sell).push_back(Wire(O));
  }
  return MarketBrowse(Request, Buy, Sell);
}

TBytes TDemoMarket::Detail(int Type) const {
  // The texts are told apart by their index alone, so one that does not apply stays in place as an
  // empty string.
  std::vector<std::string> Values(16);
  Values[4] = std::string("A ") + NameOf(Type) + " from the demo world's market";
  Values[14] = Type == m::Potion || Type == m::Coins ? "0.20 oz" : "35.00 oz";
  if (Type == m::Sword) {
    Values[1] = "24";
    Values[3] = "14";
    Values[7] = "8";
    Values[9] = "Knights";
    Values[13] = "sword";
  } else if (Type == m::Axe) {
    Values[1] = "36";
    Values[13] = "axe";
  } else if (Type == m::Helmet || Type == m::Armor) {
    Values[0] = Type == m::Helmet ? "5" : "10";
  } else if (Type == m::Wand) {
    Values[7] = "20";
    Values[9] = "Sorcerers";
    Values[12] = "100";
  }
  std::vector<TMarketRecord> Buy, Sell;
  for (uint32_t Day = 0; Day < 6; ++Day) {
    const uint32_t Base = Type == m::Potion ? 45 : Type == m::Coins ? 90 : 4000 + static_cast<uint32_t>(Type) * 10;
    Sell.push_back({2 + Day % 2, (2 + Day % 2) * (Base + Day * 10), Base + 200, Base - 100});
    if (Day < 3) Buy.push_back({1, Base - 300, Base - 300, Base - 300});
  }
  return MarketDetail(static_cast<uint16_t>(Type), Values, Buy, Sell);
}

std::vector<TBytes> TDemoMarket::Accept(uint32_t Timestamp, uint16_t Counter, uint16_t Amount) {
  // Timestamp and counter together identify an offer. The search covers other traders' offers
  // only, so the player cannot accept one of their own.
  const auto Found = std::find_if(Offers.begin(), Offers.end(),
                                  [&](const TOffer& O) { return O.Timestamp == Timestamp && O.Counter == Counter; });
  if (Found == Offers.end() || Amount == 0 || Amount > Found->Amount)
    return {Text("The offer is no longer available.")};
  TOffer& O = *Found;
  // Widened before multiplying, because 65535 pieces at a high price do not fit 32 bits.
  const uint64_t Total = static_cast<uint64_t>(Amount) * O.Price;
  uint16_t& InDepot = DepotItems[O.Type];
  std::string Line;
  if (!O.Buy) {
    // Pay is the last check of a purchase and takes the money at once, so nothing after it may
    // refuse. For one sword at 4500, a fresh knight's 2500 carried gold goes first and 2000 comes
    // from the bank.
    if (!Sheet.Pay(Total)) return {Text("You do not have enough gold.")};
    // The sum is an int, so the cap at 65535 applies before the value is narrowed to 16 bits.
    if (O.Type != m::Coins) InDepot = static_cast<uint16_t>(std::min(InDepot + Amount, 0xFFFF));
    Line = "You bought " + std::to_string(Amount) + "x " + NameOf(O.Type) + " for " + Group(Total) + " gold.";
  } else {
    if (O.Type != m::Coins && InDepot < Amount) return {Text("You do not have enough objects in your depot.")};
    if (O.Type != m::Coins) InDepot = static_cast<uint16_t>(InDepot - Amount);
    Sheet.Bank += Total;
    Line = "You sold " + std::to_string(Amount) + "x " + NameOf(O.Type) + " for " + Group(Total) + " gold.";
  }
  O.Amount = static_cast<uint16_t>(O.Amount - Amount);
  // Type, the wire copy and Buy are taken out before the erase below, after which O no longer
  // refers to this offer.
  const int Type = O.Type;
  // The changed offer (amount 0 removes it), then the new balance and depot.
  std::vector<TMarketOfferWire> Changed = {TMarketOfferWire{O.Timestamp, O.Counter, 0, O.Amount, O.Price, 0, O.Trader}};
  const bool Buy = O.Buy;
  if (O.Amount == 0) Offers.erase(Found);
  return WithBalances({MarketBrowse(static_cast<uint16_t>(Type), Buy ? Changed : std::vector<TMarketOfferWire>{},
                                    Buy ? std::vector<TMarketOfferWire>{} : Changed),
                       Enter(), Text(Line)});
}

std::vector<TBytes> TDemoMarket::Create(bool Buy, int Type, uint16_t Amount, uint32_t Price) {
  const uint64_t Total = static_cast<uint64_t>(Amount) * Price;
  // One percent rounded up, held between 20 and 1000: a total of 12000 costs 120, 150 costs 20
  // instead of 2, and 500000 costs 1000.
  const uint64_t Fee = std::clamp<uint64_t>((Total + 99) / 100, 20, 1000);
  uint16_t& InDepot = DepotItems[Type];
  if (Own.size() >= 100) return {Text("You cannot create more offers.")};
  if (Buy && Total + Fee > Sheet.Money()) return {Text("You do not have enough gold.")};
  if (!Buy && (Fee > Sheet.Money() || (Type != m::Coins && InDepot < Amount)))
    return {Text("You cannot create this offer.")};
  // Cannot fall short, since the checks above compared the same sums with Money(). A buy offer
  // ties up its full price now and a sell offer its goods on the next line, so neither can be used
  // twice while the offer is open.
  Sheet.Pay(Buy ? Total + Fee : Fee);
  if (!Buy && Type != m::Coins) InDepot = static_cast<uint16_t>(InDepot - Amount);
  TOffer O;
  // Now does not advance, so all own offers share this end time and the counter alone tells them
  // apart.
  O.Timestamp = Now + 30 * DAY;
  O.Counter = NextCounter++;
  O.Type = Type;
  O.Amount = Amount;
  O.Price = Price;
  O.Buy = Buy;
  Own.push_back(O);
  return WithBalances({Enter(), Text(std::string("Your offer to ") + (Buy ? "buy " : "sell ") + std::to_string(Amount) +
                                     "x " + NameOf(Type) + " was created.")});
}

std::vector<TBytes> TDemoMarket::Cancel(uint32_t Timestamp, uint16_t Counter) {
  const auto Found = std::find_if(Own.begin(), Own.end(),
                                  [&](const TOffer& O) { return O.Timestamp == Timestamp && O.Counter == Counter; });
  if (Found == Own.end()) return {Text("The offer is no longer available.")};
  // Copied because the refund, the history entry and the packet still need the offer after it is
  // erased.
  TOffer O = *Found;
  Own.erase(Found);
  // Gives back what Create set aside, but not the fee. A buy offer of 2 at 800 returns 1600 to the
  // bank, even if it was paid from carried gold, and its fee of 20 stays spent.
  if (O.Buy)
    Sheet.Bank += static_cast<uint64_t>(O.Amount) * O.Price;
  else if (O.Type != m::Coins)
    DepotItems[O.Type] = static_cast<uint16_t>(std::min(DepotItems[O.Type] + O.Amount, 0xFFFF));
  O.State = 1;
  History.insert(History.begin(), O);
  // The cancelled offer leaves the own list (amount 0).
  TMarketOfferWire Gone{O.Timestamp, O.Counter, static_cast<uint16_t>(O.Type), 0, O.Price, 0, ""};
  const std::vector<TMarketOfferWire> Left = {Gone}, None;
  return WithBalances({MarketBrowse(MARKET_REQUEST_OWN_OFFERS, O.Buy ? Left : None, O.Buy ? None : Left), Enter(),
                       Text("Your offer was cancelled.")});
}

// Handled stays true for a market command that is refused with a message. It turns false for uses
// of other objects and for commands that do not decode as market commands.
std::vector<TBytes> TDemoMarket::Answer(const TCommand& Command, bool& Handled) {
  Handled = true;
  if (Command.Type == CMD_USE_OBJECT) {
    const auto Use = DecodeObjectCommand(Command.Payload);
    // Place and type both have to match, so another object lying on the stand's field does not
    // open the market.
    if (Use && Use->From == TWirePlace{StandPosition.X, StandPosition.Y, StandPosition.Z} &&
        Use->ObjectType == m::Stand)
      return {Enter()};
    Handled = false;
    return {};
  }
  const auto Market = DecodeMarketCommand(Command.Payload);
  if (!Market) {
    Handled = false;
    return {};
  }
  switch (Market->Type) {
    case CMD_LEAVE_MARKET: return {MarketLeave()};
    case CMD_BROWSE_MARKET:
      if (Market->Request >= MARKET_REQUEST_OWN_OFFERS) return {Browse(Market->Request)};
      // An object type gets its details ahead of its offers; the own offers and the history are
      // lists over several types and have none.
      return {Detail(Market->Request), Browse(Market->Request)};
    case CMD_ACCEPT_MARKET_OFFER: return Accept(Market->Timestamp, Market->Counter, Market->Amount);
    case CMD_CREATE_MARKET_OFFER: return Create(Market->Kind == 0, Market->ObjectType, Market->Amount, Market->Price);
    case CMD_CANCEL_MARKET_OFFER: return Cancel(Market->Timestamp, Market->Counter);
    default: Handled = false; return {};
  }
}

std::string TDemoMarket::Describe(const TCommand& Command) {
  const auto Market = DecodeMarketCommand(Command.Payload);
  return Market ? DescribeMarketCommand(*Market) : "";
}

}  // namespace tools::game

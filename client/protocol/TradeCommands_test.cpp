// Trade, market, store, prey, imbuing and dialog commands: bytes and the
// market checks.
#include "protocol/CommandCapture.h"
#include "protocol/MarketOffers.h"

namespace {

class TradeCommands : public CommandCapture {};

// Every row pairs a call with the exact bytes it has to send, command byte first. A change to the
// width, order or presence of a field shows up here as a failing row.
TEST_F(TradeCommands, EachCommandSendsItsBytes) {
  // Some bytes do not simply copy the arguments. Selling with equipped objects included (true)
  // sends 0, and keeping them (false) sends 1. A buy offer (true) sends 0, a sell offer 1. A prey
  // action sends its third argument only with action 2: (0, 2, 5) ends in 5, while (2, 3, 9) drops
  // the 9.
  const std::vector<TCase> Cases = {
      {"look at ware", [] { SendLookAtNpcWare(3031, 0); }, Cat({{0x79}, U16(3031), {0}})},
      {"buy, both options off", [] { SendBuyFromNpc(2160, 0, 100, false, false); },
       Cat({{0x7A}, U16(2160), {0, 100, 0, 0}})},
      {"buy ignoring capacity", [] { SendBuyFromNpc(2160, 1, 5, true, false); },
       Cat({{0x7A}, U16(2160), {1, 5, 1, 0}})},
      {"buy in backpacks", [] { SendBuyFromNpc(2160, 1, 5, false, true); }, Cat({{0x7A}, U16(2160), {1, 5, 0, 1}})},
      {"sell, equipped kept", [] { SendSellToNpc(2400, 2, 1, false); }, Cat({{0x7B}, U16(2400), {2, 1, 1}})},
      {"sell equipped too", [] { SendSellToNpc(2400, 2, 1, true); }, Cat({{0x7B}, U16(2400), {2, 1, 0}})},
      {"close NPC trade", [] { SendCloseNpcTrade(); }, {0x7C}},
      {"trade request", [] { SendTradeRequest(0xFFFF, 65, 3, 2160, 3, 0x10000010); },
       Cat({{0x7D}, U16(0xFFFF), U16(65), {3}, U16(2160), {3}, U32(0x10000010)})},
      {"look at trade object", [] { SendLookAtTradeObject(1, 7); }, {0x7E, 1, 7}},
      {"accept trade", [] { SendAcceptTrade(); }, {0x7F}},
      {"close trade", [] { SendCloseTrade(); }, {0x80}},
      {"apply imbuement", [] { SendApplyImbuement(2, 0x00010203, true); }, Cat({{0xD5, 2}, U32(0x00010203), {1}})},
      {"apply unprotected", [] { SendApplyImbuement(0, 9, false); }, Cat({{0xD5, 0}, U32(9), {0}})},
      {"clear imbuement", [] { SendClearImbuement(1); }, {0xD6, 1}},
      {"store category", [] { SendSelectPremiumShopCategory(0x12345678); }, Cat({{0xE9, 0}, U32(0x12345678)})},
      {"prey action", [] { SendPreyAction(1, 0, 9); }, {0xEB, 1, 0}},
      {"prey action 3", [] { SendPreyAction(2, 3, 9); }, {0xEB, 2, 3}},
      {"prey list choice", [] { SendPreyAction(0, 2, 5); }, {0xEB, 0, 2, 5}},
      {"open prey dialog", [] { SendOpenPreyDialog(); }, {0xED, 1}},
      {"transfer coins", [] { SendTransferCoins("Gil", 250); }, Cat({{0xEF}, Str("Gil"), U32(250)})},
      {"leave market", [] { SendLeaveMarket(); }, {0xF4}},
      {"browse own history", [] { SendBrowseMarket(MARKETOFFERTYPE_OWNHISTORY, 0); }, {0xF5, 0xFF, 0xFF}},
      {"browse own offers", [] { SendBrowseMarket(MARKETOFFERTYPE_OWNOFFER, 0); }, {0xF5, 0xFE, 0xFF}},
      {"browse a type", [] { SendBrowseMarket(MARKETOFFERTYPE_BROWSEOFFER, 3031); }, Cat({{0xF5}, U16(3031)})},
      {"sell offer", [] { SendCreateMarketOffer(false, 3031, 5, 100, false); },
       Cat({{0xF6, 1}, U16(3031), U16(5), U32(100), {0}})},
      {"anonymous buy offer", [] { SendCreateMarketOffer(true, 3031, 64000, 0xFFFFFFFF, true); },
       Cat({{0xF6, 0}, U16(3031), U16(64000), U32(0xFFFFFFFF), {1}})},
      {"cancel offer",
       [] {
         // The id goes out as its two members in order, the first in 32 bits and the second in 16.
         SendCancelMarketOffer(TMarketOfferID{0x5F000000, 7});
       },
       Cat({{0xF7}, U32(0x5F000000), U16(7)})},
      {"cancel offer of time 0",
       [] {
         // A zero first member alone does not make the id null, so this one passes the check and
         // is sent.
         SendCancelMarketOffer(TMarketOfferID{0, 1});
       },
       Cat({{0xF7}, U32(0), U16(1)})},
      {"accept offer",
       [] {
         // Here the second member is 0 and the id still counts as present; the amount follows it
         // in 16 bits.
         SendAcceptMarketOffer(TMarketOfferID{0x5F000001, 0}, 20);
       },
       Cat({{0xF8}, U32(0x5F000001), U16(0), U16(20)})},
      {"modal dialog answer", [] { SendModalDialogAnswer(0x00ABCDEF, 2, 4); }, Cat({{0xF9}, U32(0x00ABCDEF), {2, 4}})},
      {"open store", [] { SendOpenPremiumShop(6, "Boosts"); }, Cat({{0xFA, 6}, Str("Boosts")})},
      {"store offers", [] { SendRequestPremiumShopOffers(""); }, Cat({{0xFB, 0}, Str("")})},
      {"buy store offer", [] { SendBuyPremiumShopOffer(0x11223344); }, Cat({{0xFC}, U32(0x11223344), {0}})},
      {"buy a new name", [] { SendBuyPremiumShopOfferWithName(0x11223344, "Hal"); },
       Cat({{0xFC}, U32(0x11223344), {1}, Str("Hal")})},
      {"transaction history", [] { SendOpenTransactionHistory(); }, {0xFD, 16}},
      {"history page", [] { SendRequestTransactionHistoryPage(3); }, Cat({{0xFE}, U32(3), {16}})},
  };
  RunTable(Cases);
}

// Several rows break more than one rule at once, which pins the order of the checks. The offer of
// type 0 also has amount 0 and price 0, yet the type is reported; the offer of 0 objects has price
// 0 too, yet the amount is reported. Accepting the null id with amount 0 reports the id.
TEST_F(TradeCommands, MarketArgumentsAreChecked) {
  struct TCheckCase {
    const char* Name;
    std::function<void()> Call;
    // The text of the failed condition, compared exactly, so rewording an assertion in the code
    // means changing its row here.
    std::string Reason;
    std::string Named;  // the assertion's values, or empty when it names none
  };
  const std::vector<TCheckCase> Cases = {
      {"browse type 0", [] { SendBrowseMarket(MARKETOFFERTYPE_BROWSEOFFER, 0); },
       "(OfferType != MARKETOFFERTYPE_BROWSEOFFER) || (ObjectType > 0)", " (ObjectType = 0)"},
      {"browse negative type", [] { SendBrowseMarket(MARKETOFFERTYPE_BROWSEOFFER, -4); },
       "(OfferType != MARKETOFFERTYPE_BROWSEOFFER) || (ObjectType > 0)", " (ObjectType = -4)"},
      {"browse unknown kind", [] { SendBrowseMarket(3, 0); }, "Temp != 0", ""},
      {"offer of type 0", [] { SendCreateMarketOffer(false, 0, 0, 0, false); }, "ObjectType > 0", " (ObjectType = 0)"},
      {"offer of 0 objects", [] { SendCreateMarketOffer(false, 3031, 0, 0, false); }, "Amount != 0", " (Amount = 0)"},
      {"offer for nothing", [] { SendCreateMarketOffer(true, 3031, 1, 0, false); }, "PricePerObject != 0", ""},
      {"cancel the null id", [] { SendCancelMarketOffer(TMarketOfferID{}); }, "!OfferID.isNull()", ""},
      {"accept the null id", [] { SendAcceptMarketOffer(TMarketOfferID{}, 0); }, "!OfferID.isNull()", ""},
      {"accept nothing",
       [] {
         // The id is not null, so the call gets past the id check and reaches the one for the
         // amount.
         SendAcceptMarketOffer(TMarketOfferID{1, 0}, 0);
       },
       "Amount > 0", " (Amount = 0)"},
      {"accept less than nothing",
       [] {
         // The amount is checked while still signed; cut to the 16 bits that are sent, -1 would
         // become 65535.
         SendAcceptMarketOffer(TMarketOfferID{1, 0}, -1);
       },
       "Amount > 0", " (Amount = -1)"},
  };
  for (const TCheckCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Message = FailureOf(Case.Call);
    EXPECT_EQ(Innermost(Message), Case.Reason);
    // With values named, the text sought is "assertion failed (Amount = -1), reason:" and "Amount
    // > 0" on the next line; without them the comma follows "failed" directly. A search is enough
    // because the message may hold more around it.
    EXPECT_NE(Message.find("assertion failed" + Case.Named + ", reason:\n" + Case.Reason), std::string::npos)
        << Message;
  }
}

// A trade request drops the steps still to be walked, while looking at a trade object and
// accepting the trade leave them alone.
TEST_F(TradeCommands, ATradeRequestForgetsThePath) {
  SetPath({1, 2});
  SendTradeRequest(32000, 100, 7, 2160, 1, 0x10000001);
  EXPECT_EQ(WalkStepCount, 0);
  // The request has emptied the path, so it is set again; otherwise the last check would find 0
  // steps whatever the next two commands do.
  SetPath({1, 2});
  SendLookAtTradeObject(0, 0);
  SendAcceptTrade();
  EXPECT_EQ(WalkStepCount, 2);
}

// All four commands that take a text refuse a null pointer with the same condition.
TEST_F(TradeCommands, TextsMustBePresent) {
  EXPECT_EQ(Innermost(FailureOf([] { SendTransferCoins(nullptr, 1); })), "Text!=NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendOpenPremiumShop(0, nullptr); })), "Text!=NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendRequestPremiumShopOffers(nullptr); })), "Text!=NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendBuyPremiumShopOfferWithName(1, nullptr); })), "Text!=NULL");
}

}  // namespace

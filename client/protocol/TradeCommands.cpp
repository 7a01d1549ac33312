// Trade with NPCs and players, the market, the store, prey, imbuing and the
// answer to the server's modal dialog.
#include "protocol/Commands.h"
#include "protocol/MarketOffers.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "world/Walking.h"

namespace {

// For commands that consist of their type alone. It has no try block of its own, so the callers
// wrap it.
void SendTypeOnly(int CommandType) {
  BeginCommand(CommandType);
  FinishCommand(true);
}

// Six bytes: the 32-bit timestamp, then the 16-bit counter. Cancelling and accepting share it, so
// both send the id in the same order. Callers check for a null id first.
void AddOfferID(const TMarketOfferID& OfferID) {
  AddU32(OfferID.getTimestamp());
  AddU16(OfferID.getCounter());
}

}  // namespace

void SendLookAtNpcWare(int ObjectType, int Data) {
  ORVEK_TRY {
    BeginCommand(0x79);
    AddU16(ObjectType);
    AddByte(Data);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// The amount travels in a single byte, which has room for 0 to 255. Market amounts have 16 bits.
void SendBuyFromNpc(int ObjectType, int Data, int Amount, bool IgnoreCapacity, bool BuyWithBackpacks) {
  ORVEK_TRY {
    BeginCommand(0x7A);
    AddU16(ObjectType);
    AddByte(Data);
    AddByte(Amount);
    AddBool(IgnoreCapacity);
    AddBool(BuyWithBackpacks);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendSellToNpc(int ObjectType, int Data, int Amount, bool SellEquipped) {
  ORVEK_TRY {
    BeginCommand(0x7B);
    AddU16(ObjectType);
    AddByte(Data);
    AddByte(Amount);
    // The flag asks the server to keep equipped objects.
    AddBool(!SellEquipped);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendCloseNpcTrade() {
  ORVEK_TRY { SendTypeOnly(0x7C); }
  ORVEK_CATCH0()
}

void SendTradeRequest(int x, int y, int z, int ObjectType, int Position, uint32_t CreatureID) {
  ORVEK_TRY {
    ClearPlayerPath();
    BeginCommand(0x7D);
    AddU16(x);
    AddU16(y);
    AddByte(z);
    AddU16(ObjectType);
    AddByte(Position);
    AddU32(CreatureID);
    FinishCommand(true);
  }
  ORVEK_CATCH2(ObjectType, Position)
}

void SendLookAtTradeObject(int Side, int Position) {
  ORVEK_TRY {
    BeginCommand(0x7E);
    AddByte(Side);
    AddByte(Position);
    FinishCommand(true);
  }
  ORVEK_CATCH2(Side, Position)
}

void SendAcceptTrade() {
  ORVEK_TRY { SendTypeOnly(0x7F); }
  ORVEK_CATCH0()
}

void SendCloseTrade() {
  ORVEK_TRY { SendTypeOnly(0x80); }
  ORVEK_CATCH0()
}

void SendApplyImbuement(int Slot, uint32_t ImbuementID, bool Flag) {
  ORVEK_TRY {
    BeginCommand(0xD5);
    AddByte(Slot);
    AddU32(ImbuementID);
    AddBool(Flag);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendClearImbuement(int Slot) {
  ORVEK_TRY {
    BeginCommand(0xD6);
    AddByte(Slot);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendSelectPremiumShopCategory(uint32_t CategoryID) {
  ORVEK_TRY {
    BeginCommand(0xE9);
    AddByte(0);
    AddU32(CategoryID);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Index is sent for action 2 only. For any other action the command is one byte shorter and the
// argument has no effect.
void SendPreyAction(int Slot, int Action, int Index) {
  ORVEK_TRY {
    BeginCommand(0xEB);
    AddByte(Slot);
    AddByte(Action);
    if (Action == 2) AddByte(Index);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendOpenPreyDialog() {
  ORVEK_TRY {
    BeginCommand(0xED);
    AddByte(1);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendTransferCoins(const char* Recipient, uint32_t Amount) {
  ORVEK_TRY {
    BeginCommand(0xEF);
    AddString(Recipient);
    AddU32(Amount);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendLeaveMarket() {
  ORVEK_TRY { SendTypeOnly(0xF4); }
  ORVEK_CATCH0()
}

// One 16-bit field says what to browse. An object type stands for itself, while the player's own
// history and own offers use 0xFFFF and 0xFFFE in its place, so ObjectType 0 is fine for those
// two. Browsing offers needs a positive type. The checks come before BeginCommand, so a refused
// call leaves no half-built command.
void SendBrowseMarket(int OfferType, int ObjectType) {
  ORVEK_TRY {
    ORVEK_CHECK1((OfferType != MARKETOFFERTYPE_BROWSEOFFER) || (ObjectType > 0), ObjectType);
    int Temp = ObjectType;
    if (OfferType == MARKETOFFERTYPE_OWNHISTORY) Temp = 0xFFFF;
    if (OfferType == MARKETOFFERTYPE_OWNOFFER) Temp = 0xFFFE;
    ORVEK_CHECK(Temp != 0);
    BeginCommand(0xF5);
    AddU16(Temp);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Type, amount and price are checked before the command is begun. The kind of offer goes out as 0
// for buying and 1 for selling, the reverse of what the bool suggests.
void SendCreateMarketOffer(bool Buy, int ObjectType, int Amount, uint32_t PricePerObject, bool Anonymous) {
  ORVEK_TRY {
    ORVEK_CHECK1(ObjectType > 0, ObjectType);
    ORVEK_CHECK1(Amount != 0, Amount);
    ORVEK_CHECK(PricePerObject != 0);
    BeginCommand(0xF6);
    AddByte(Buy ? 0 : 1);
    AddU16(ObjectType);
    AddU16(Amount);
    AddU32(PricePerObject);
    AddBool(Anonymous);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// A null id is refused here, because AddOfferID would write it like any other.
void SendCancelMarketOffer(const TMarketOfferID& OfferID) {
  ORVEK_TRY {
    ORVEK_CHECK(!OfferID.isNull());
    BeginCommand(0xF7);
    AddOfferID(OfferID);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Sends the id in the same form as a cancellation, followed by a 16-bit amount that must be above
// zero.
void SendAcceptMarketOffer(const TMarketOfferID& OfferID, int Amount) {
  ORVEK_TRY {
    ORVEK_CHECK(!OfferID.isNull());
    ORVEK_CHECK1(Amount > 0, Amount);
    BeginCommand(0xF8);
    AddOfferID(OfferID);
    AddU16(Amount);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// DialogID tells the server which dialog is answered; button and choice take one byte each.
void SendModalDialogAnswer(uint32_t DialogID, int Button, int Choice) {
  ORVEK_TRY {
    BeginCommand(0xF9);
    AddU32(DialogID);
    AddByte(Button);
    AddByte(Choice);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendOpenPremiumShop(int Reason, const char* Category) {
  ORVEK_TRY {
    BeginCommand(0xFA);
    AddByte(Reason);
    AddString(Category);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendRequestPremiumShopOffers(const char* Category) {
  ORVEK_TRY {
    // The trace point "Request Shop Offers: %d, %s" has no output in this program.
    BeginCommand(0xFB);
    AddByte(0);
    AddString(Category);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Shares its command type with SendBuyPremiumShopOfferWithName. The byte after the offer id tells
// them apart: 0 here, as no name follows.
void SendBuyPremiumShopOffer(uint32_t OfferID) {
  ORVEK_TRY {
    BeginCommand(0xFC);
    AddU32(OfferID);
    AddByte(0);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// The 1 announces the name string behind it. Sending one without the other would make the server
// misread the command.
void SendBuyPremiumShopOfferWithName(uint32_t OfferID, const char* Name) {
  ORVEK_TRY {
    BeginCommand(0xFC);
    AddU32(OfferID);
    AddByte(1);
    AddString(Name);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Sends the same page size as SendRequestTransactionHistoryPage. Change it only through the shared
// constant, or page numbers would count in different units.
void SendOpenTransactionHistory() {
  ORVEK_TRY {
    BeginCommand(0xFD);
    AddByte(TRANSACTION_HISTORY_PAGE_SIZE);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// The page number comes before the page size, and it has 32 bits where the size has one byte.
void SendRequestTransactionHistoryPage(uint32_t Page) {
  ORVEK_TRY {
    BeginCommand(0xFE);
    AddU32(Page);
    AddByte(TRANSACTION_HISTORY_PAGE_SIZE);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}
